/*
 * Supplies the texts the quick and detailed counter screens show: messages, button and column
 * captions, and the payment page's labels. Most functions hand a Thai, an English and sometimes a
 * Lao form to Lang::pickIn together with the screen language code. A few take no language and
 * return one fixed text. The caption builders fill a whole struct in one call, choosing the kind's
 * name from the window's kind and the currency items from the shop's own currency. None of these
 * functions keeps state, so any of them may be called at any time.
 */
#include "QuickPosTexts.h"

#include "pos/QuickPosPayment.h"

#include "core/Lang.h"

namespace QuickPosTexts {

// Takes no language, so every screen language gets the same Thai text; customerGone below does
// follow the language.
QString customerNotFound()
{
    return QStringLiteral("ไม่พบข้อมูลนี้...");
}

QString customerGone(const QString &language)
{
    return Lang::pickIn(language, "ไม่พบลูกค้านี้", "Cannot find data...");
}

QString productNotFound(const QString &language)
{
    return Lang::pickIn(language, "ไม่พบรหัสนี้... ", "Not found... ");
}

// Takes no language and always gives the Thai text; lineLock below gives the same Thai text for
// Thai but an English one for English.
QString billLock()
{
    return QStringLiteral("ยังไม่สามารถบันทึกได้ตอนนี้ USER อื่น กำลัง  LOCK  ข้อมูลอยู่ รอสักครู่.  แล้วลองใหม่อีกครั้ง ... ");
}

QString lineLock(const QString &language)
{
    return Lang::pickIn(language, "ยังไม่สามารถบันทึกได้ตอนนี้ USER อื่น กำลัง  LOCK  ข้อมูลอยู่ รอสักครู่.  แล้วลองใหม่อีกครั้ง ... ",
                        "Cannot post bill now ...  another user in used.   Please do in again ... ");
}

// Shown when work whose commit's answer was lost turns out saved (see
// QuickPosSession::takeEarlierSaved); it carries a Lao form as its fourth argument.
QString earlierWorkSaved(const QString &language)
{
    return Lang::pickIn(language,
                        "รายการที่ป้อนไว้ก่อนการเชื่อมต่อกับเซิร์ฟเวอร์ขาดหาย ได้บันทึกไว้แล้ว และแสดงอยู่ในบิลแล้ว"
                        " กรุณาตรวจดูบิลก่อนป้อนซ้ำ",
                        "What was entered before the connection to the server was lost had been saved; the bill now"
                        " shows it. Check the bill before entering it again.",
                        "ລາຍການທີ່ປ້ອນໄວ້ກ່ອນການເຊື່ອມຕໍ່ກັບເຊີບເວີຂາດຫາຍ ໄດ້ບັນທຶກໄວ້ແລ້ວ ແລະ ສະແດງຢູ່ໃນບິນແລ້ວ"
                        " ກະລຸນາກວດເບິ່ງບິນກ່ອນປ້ອນຊ້ຳ");
}

// This entry message and the three that follow each carry a Lao form as well as Thai and English.
QString quantityNotNumber(const QString &language)
{
    return Lang::pickIn(language, "จำนวนสินค้าต้องเป็นตัวเลข เช่น 1 หรือ 2.5", "The quantity must be a number, e.g. 1 or 2.5",
                        "ຈຳນວນສິນຄ້າຕ້ອງເປັນຕົວເລກ ເຊັ່ນ 1 ຫຼື 2.5");
}

QString discountNotNumber(const QString &language)
{
    return Lang::pickIn(language, "ส่วนลดต้องเป็นตัวเลข เช่น 0 หรือ 5", "The discount must be a number, e.g. 0 or 5",
                        "ສ່ວນຫຼຸດຕ້ອງເປັນຕົວເລກ ເຊັ່ນ 0 ຫຼື 5");
}

QString quantityNotPositive(const QString &language)
{
    return Lang::pickIn(language, "จำนวนสินค้าต้องมากกว่า 0", "The quantity must be more than 0", "ຈຳນວນສິນຄ້າຕ້ອງຫຼາຍກວ່າ 0");
}

QString discountOutOfRange(const QString &language)
{
    return Lang::pickIn(language, "ส่วนลดเป็นเปอร์เซ็นต์ต้องอยู่ระหว่าง 0 ถึง 100", "The discount percent must be from 0 to 100",
                        "ສ່ວນຫຼຸດເປັນເປີເຊັນຕ້ອງຢູ່ລະຫວ່າງ 0 ຫາ 100");
}

// One text covers both ends of the range that the session's OutOfRange status gives for a cash
// discount: below 0 and above the bill total.
QString cashDiscountOutOfRange(const QString &language)
{
    return Lang::pickIn(language, "ส่วนลดเงินสดต้องไม่ติดลบ และไม่เกินยอดรวมของบิล",
                        "The cash discount cannot be negative or more than the bill total",
                        "ສ່ວນຫຼຸດເງິນສົດຕ້ອງບໍ່ຕິດລົບ ແລະ ບໍ່ເກີນຍອດລວມຂອງບິນ");
}

QString numberTooLarge(const QString &language)
{
    return Lang::pickIn(language, "ตัวเลขนี้ใหญ่เกินกว่าที่โปรแกรมรับได้", "This number is too large for the program",
                        "ຕົວເລກນີ້ໃຫຍ່ເກີນກວ່າທີ່ໂປຣແກຣມຮັບໄດ້");
}

// Meant for a stored row holding a number out of range, which the session reports as Unreadable
// for a customer or a product.
QString storedValueUnreadable(const QString &language)
{
    return Lang::pickIn(language, "มีตัวเลขที่บันทึกไว้อ่านไม่ได้ (เกินขนาด) กรุณาตรวจสอบข้อมูลนี้",
                        "A stored number cannot be read (out of range); please check this record",
                        "ມີຕົວເລກທີ່ບັນທຶກໄວ້ອ່ານບໍ່ໄດ້ (ເກີນຂະໜາດ) ກະລຸນາກວດສອບຂໍ້ມູນນີ້");
}

QString deleteLineQuestion(const QString &language)
{
    // The Lao form is passed as a third text, like the other three-form calls here.
    return Lang::pickIn(language, "ลบข้อมูลรายการนี้ จำนวนสินค้าจะกลับคืน STOCK", "Delete item now...", "ລບຮາຍກາຮນີ້");
}

QString deleteLineCaption(const QString &language)
{
    return Lang::pickIn(language, "ตกลง", "Delete");
}

QString deleteLineCancelled(const QString &language)
{
    return Lang::pickIn(language, "คุณ ยกเลิก การลบรายการนี้... ข้อมูลจะไม่ถูกลบออกจากระบบ ", "Cancel delete ... ");
}

// Unlike deleteOpenBillQuestion further down, no bill number is added to the question.
QString deleteBillQuestion(const QString &language)
{
    return Lang::pickIn(language, "ยืนยันการลบใบสำคัญ .. ", "Confirm delete Bill .. ", "ຍືນຍັນລບບຶລນີ້");
}

QString billDeleted(const QString &language)
{
    return Lang::pickIn(language, "ลบข้อมูลแล้ว...", "Deleted...");
}

QString cannotProcess(const QString &language)
{
    return Lang::pickIn(language, "ไม่สามารถดำเนินการได้ขณะนี้...", "Cannot process now ...");
}

QString endQuestion(const QString &language)
{
    return Lang::pickIn(language, "ต้องการจบรายการขายนี้...", "End Process now ?...", "ຕ້ອງການຈບການຂາຍນີ້?");
}

QString endCaption(const QString &language)
{
    return Lang::pickIn(language, "จบรายการขาย", "End Process");
}

// The Lao argument is the English text, so Lao screens see English here.
QString cannotEnd(const QString &language)
{
    return Lang::pickIn(language, "ไม่สามารถจบรายการขายนี้ ได้ ตอนนี้  กรุณาลองใหม่...",
                        "Cannot end process now... Please do it again.",
                        "Cannot end process now... Please do it again.");
}

// The leading and trailing spaces of each form are kept as stored.
QString cashShort(const QString &language)
{
    return Lang::pickIn(language, " จำนวนเงินไม่พอชำระค่าสินค้า.. ", " Cash is not enought.. ", " ຈຳນວນເງີນໄມ່ພອຈ່າຍ.. ");
}

// A fixed English text in every language; detailedCashError gives the detailed counter's own fixed
// text.
QString cashError()
{
    return QStringLiteral("Cash Error...");
}

QString printQuestion(const QString &language)
{
    return Lang::pickIn(language, "ต้องการพิมพ์ หรือไม่", "Print Bill ?", "ຕ້ອງກາຮພຶມຫຮືອໄມ່ ?");
}

// Lao gets the English word.
QString printCaption(const QString &language)
{
    return Lang::pickIn(language, "พิมพ์", "Print", "Print");
}

// The hold question and its caption are fixed Thai texts whatever the screen language.
QString holdQuestion()
{
    return QStringLiteral("ต้องการพักรายการขายนี้...");
}

QString holdCaption()
{
    return QStringLiteral("จบรายการขาย");
}

QString noDataToPrint(const QString &language)
{
    return Lang::pickIn(language, "ไม่มีรายการให้พิมพ์...", "No data to print...");
}

QString pictureNotFound()
{
    return QStringLiteral("ไม่พบรูป ...");
}

// For language "1" the result is an empty text, returned without calling Lang::pickIn; Thai and
// Lao get their questions.
QString closeQuestion(const QString &language)
{
    if (language == QLatin1String("1"))
        return QString();
    return Lang::pickIn(language, "ต้องการเลิกการทำงาน ?", "", "ເລິກການທຳງານ ?");
}

QString loading()
{
    return QStringLiteral("กำลัง Load ข้อมูล ...");
}

// Fills every caption of the quick counter window for one screen language and one document kind.
Captions captions(const QString &language, int kind)
{
    Captions c;
    // p passes the three forms to Lang::pickIn with the language captured by reference.
    auto p = [&language](const char *th, const char *en, const char *lo) { return Lang::pickIn(language, th, en, lo); };
    // Kind 2 names the VAT sale; any other kind value names the flat-rate sale. The window title
    // below appends this name to a fixed prefix, so with kind 2 and language "1" the title ends in
    // "Sale with VAT".
    c.kindName = kind == 2 ? p("ขายโดยภาษีมูลค่าเพิ่ม", "Sale with VAT", "ຂາຍໂດຍອາກອນມູນຄ່າເພີ່ມ")
                           : p("ขายโดยภาษีเหมาจ่าย", "Sale with flat-rate tax", "ຂາຍໂດຍອາກອນເໝົາຈ່າຍ");
    c.windowTitle = QStringLiteral("Rankha P.O.S  -  ") + c.kindName;
    c.customerCode = p("รหัสลูกค้า", "Customer No", "ລະຫັດລູກຄ້າ");
    c.walkIn = p("สด ", "Cash ", "ສົດ ");
    c.productCode = p("รหัสสินค้า", "Product No", "ລະຫັດສິນຄ້າ");
    c.quantity = p("F9, * จำนวน", "F9 Qty", "F9, * ຈຳນວນ");
    c.lineDiscount = p("F11, - ส่วนลด %", "F11 Discount %", "F11, - ສ່ວນຫຼຸດ %");
    c.customerSearch = p("F5 &ค้นหา", "F5 Search", "F5 &ຄົ້ນຫາ");
    c.reprint = p("&Print พิมพ์", "&Print Bill", "&Print ພິມ");
    c.deleteBill = p("ESC ลบใบสำคัญ", "ESC Delete Bill", "ESC ລຶບບິນ");
    c.productSearch = p("F8  ค้&น", "F8 Search", "F8  ຄົ້&ນ");
    c.deleteLine = p("DELETE  ลบรายการย่อย", "Delete", "DELETE  ລຶບລາຍການ");
    c.cashDiscount = p("F3  ลดรวมเงิน&สด บาท", "F3 Discount Bath", "F3  ຫຼຸດເງິນ&ສົດ");
    c.percentDiscount = p("F4  ลดรวมเงิน&สด เปอร์เซ็นต์", "F3 Discount %", "F4  ຫຼຸດເງິນສົດ ເປີເຊັນ");
    c.close = p("F12  &จบการขาย", "F12 Post Bill", "F12  &ຈົບການຂາຍ");
    // The hold and resume captions are fixed Thai texts with their shortcut keys, the same in
    // every language.
    c.hold = QStringLiteral("Ctrl+F1  พักบิล");
    c.resume = QStringLiteral("Ctrl+F2  ต่อบิล");
    c.cashDiscountLabel = p("ลดเงินสด", "Discount", "ຫຼຸດເງິນສົດ");
    c.cashDiscountUnit = p("บาท", "Bath", "ກີບ");
    c.percentLabel = p("ลดเปอร์เซ็นต์", "Discount", "ຫຼຸດເປີເຊັນ");
    c.percentUnit = QStringLiteral("%");
    c.credit = p("เครดิต", "Credit", "ເຄຣດິດ");
    c.dueDate = p("วันครบชำระ", "Due Date", "ວັນຄົບກຳນົດ");
    c.tax = p("ภาษี", "Tax", "ອາກອນ");
    c.discountTotal = p("ลดเงินสด (บาท)", "Discount Bath", "ຫຼຸດເງິນສົດ");
    c.grandTotal = p("รวมเงิน", "Grand Total", "ລວມເງິນ");
    // Column headings are picked by exact code: "1" English, "2" Lao, and any other code, not only
    // "0", Thai. Each list holds seven headings in the same order, product code through line
    // total, so a table that uses them by position sees the same columns in every language.
    if (language == QLatin1String("1"))
        c.lineColumns = {QStringLiteral("Product No"), QStringLiteral("Product Name"), QStringLiteral("Qty"),
                         QStringLiteral("Unit"),       QStringLiteral("Unit Price"),   QStringLiteral("Disc %"),
                         QStringLiteral("Total")};
    else if (language == QLatin1String("2"))
        c.lineColumns = {QStringLiteral("ລະຫັດສິນຄ້າ"), QStringLiteral("ຊື່ສິນຄ້າ"), QStringLiteral("ຈຳນວນ"),
                         QStringLiteral("ຫົວໜ່ວຍ"),    QStringLiteral("ລາຄາ"),  QStringLiteral("ຫຼຸດ%"),
                         QStringLiteral("ເປັນເງິນ")};
    else
        c.lineColumns = {QStringLiteral("รหัสสินค้า"), QStringLiteral("ชื่อสินค้า"), QStringLiteral("จำนวน"),
                         QStringLiteral("หน่วยนับ"),  QStringLiteral("ราคา"),   QStringLiteral("ลด%"),
                         QStringLiteral("เป็นเงิน")};
    c.searchText = p("ข้อมูลที่ต้องการค้นหา", "Search", "ຂໍ້ມູນທີ່ຕ້ອງການຄົ້ນຫາ");
    c.searchBy = p("ค้นหาโดย", " Search By ", "ຄົ້ນຫາໂດຍ");
    c.searchUse = p("กลับ / ใช้งาน", "Back / Use", "ກັບ / ໃຊ້ງານ");
    c.searchCancel = p("ESC ยกเลิก", "Cancel / Back", "ESC ຍົກເລີກ");
    // The same word in every language.
    c.refresh = QStringLiteral("Refresh");
    c.productByCode = p("รหัสสินค้า", "Product No", "ລະຫັດສິນຄ້າ");
    c.productByName = p("ชื่อสินค้า", "Product Name", "ຊື່ສິນຄ້າ");
    c.customerByCode = p("รหัสลูกค้า", "Customer No", "ລະຫັດລູກຄ້າ");
    c.customerByName = p("ชื่อลูกค้า", "Customer Name", "ຊື່ລູກຄ້າ");
    c.customerByTel = p("เบอร์โทร", "Telephone", "ເບີໂທ");
    // These lists follow the field order the session's customerRows and productRows state for
    // their rows: code, name and telephone for customers; code, name, brand and storage place for
    // products.
    c.customerColumns = {p("รหัสลูกค้า", "Customer No", "ລະຫັດລູກຄ້າ"), p("ชื่อลูกค้า", "Customer Name", "ຊື່ລູກຄ້າ"),
                         p("เบอร์โทรศัพท์", "Telephone", "ເບີໂທລະສັບ")};
    c.productColumns = {p("รหัสสินค้า", "Product No", "ລະຫັດສິນຄ້າ"), p("ชื่อสินค้า", "Product Name", "ຊື່ສິນຄ້າ"),
                        p("ยี่ห้อ", "Brand", "ຍີ່ຫໍ້"), p("ที่เก็บ", "Storage", "ບ່ອນເກັບ")};
    // Both reprint notes are fixed Thai lines in every language.
    c.reprintNote1 = QStringLiteral("ในกรณีที่ขณะพิมพ์ใบสำคัญแล้วเกิดปัญหา เช่นไฟดับ กระดาษติดขัด ");
    c.reprintNote2 = QStringLiteral("หรือเครื่องพิมพ์มีปัญหา    สามารถค้นใบสำคัญที่ต้องการ แล้วสั่งพิมพ์ได้ที่นี่");
    c.reprintPrint = p("พิมพ์ ใบสำคัญนี้", "Print Bill", "ພິມບິນນີ້");
    c.reprintClose = p("ปิด หน้านี้", "Exit", "ປິດໜ້ານີ້");
    c.reprintColumns = {p("เลขที่ใบสำคัญ", "Bill No", "ເລກທີ່ບິນ"), p("วันที่", "Bill Date", "ວັນທີ"),
                        p("ชื่อลูกค้า", "Customer Name", "ຊື່ລູກຄ້າ"), p("จำนวนเงิน", "Grand Total", "ຈຳນວນເງິນ")};
    // A fixed Thai hint whatever the language.
    c.productLookupHint = QStringLiteral("สินค้า / ราคา");
    c.helpHint = p("คู่มือการขายหน้าร้าน", "P.O.S manual", "ຄູ່ມືການຂາຍໜ້າຮ້ານ");
    return c;
}

// Holds only the captions the detailed counter adds; taxId is the same text in every language.
DetailedCaptions detailedCaptions(const QString &language)
{
    auto p = [&language](const char *th, const char *en, const char *lo) { return Lang::pickIn(language, th, en, lo); };
    DetailedCaptions c;
    c.windowTitle = QStringLiteral("Rankha P.O.S  -  ") + p("ขายหน้าร้านแบบละเอียด", "Detailed P.O.S", "ຂາຍໜ້າຮ້ານແບບລະອຽດ");
    c.customerName = p("ชื่อลูกค้า", "Customer", "ຊື່ລູກຄ້າ");
    c.taxId = QStringLiteral("Tax ID.");
    c.staff = p("พนักงาน", "Sale", "ພະນັກງານ");
    c.openBills = p("Ctrl+F3  บิลค้าง", "Ctrl+F3  Open bills", "Ctrl+F3  ບິນຄ້າງ");
    // Each form names the keys of the open-bill page and notes that these unpaid bills still have
    // their stock taken out.
    c.openBillsNote =
        p("บิลที่ยังไม่ได้รับเงินของจุดขายนี้ (ยังตัดสต็อกอยู่) : Enter ต่อบิล,  Delete ลบบิล,  Esc กลับ",
          "Unpaid bills of this counter (their stock is still out): Enter resumes, Delete removes, Esc goes back",
          "ບິນທີ່ຍັງບໍ່ໄດ້ຮັບເງິນຂອງຈຸດຂາຍນີ້ (ຍັງຕັດສະຕັອກຢູ່) : Enter ຕໍ່ບິນ,  Delete ລົບບິນ,  Esc ກັບ");
    // Five headings, one for each OpenBillRow field and in the same order: number, date, time,
    // customer, total.
    c.openBillColumns = {p("เลขที่บิล", "Bill No.", "ເລກທີບິນ"), p("วันที่", "Date", "ວັນທີ"), p("เวลา", "Time", "ເວລາ"),
                         p("ลูกค้า", "Customer", "ລູກຄ້າ"), p("ยอดรวม", "Total", "ຍອດລວມ")};
    c.openBillResume = p("ต่อบิลนี้", "Resume", "ຕໍ່ບິນນີ້");
    c.openBillDelete = p("ลบบิลนี้", "Delete", "ລົບບິນນີ້");
    c.openBillsClose = p("ESC กลับ", "ESC Back", "ESC ກັບ");
    return c;
}

// Thai and English are the same as printQuestion's; only the Lao form differs.
QString detailedPrintQuestion(const QString &language)
{
    return Lang::pickIn(language, "ต้องการพิมพ์ หรือไม่", "Print Bill ?", "ຕ້ອງການພຶມບຶລຫຮືອໄມ່ ");
}

// A fixed text joining English and Thai, the same for every language.
QString detailedCustomerNotFound()
{
    return QStringLiteral("Not Found ไม่พบข้อมูลนี้...");
}

QString detailedCashError()
{
    return QStringLiteral("error cash no#01782");
}

QString noOpenBills(const QString &language)
{
    return Lang::pickIn(language, "ไม่มีบิลค้าง", "No open bills", "ບໍ່ມີບິນຄ້າງ");
}

// The bill number is appended after the question in every language; for example language "1" and
// bill B001 gives the English question followed by B001.
QString deleteOpenBillQuestion(const QString &language, const QString &billNo)
{
    return Lang::pickIn(language, "ยืนยันการลบใบสำคัญ .. ", "Confirm delete Bill .. ", "ຍືນຍັນລບບຶລນີ້ ") + billNo;
}

QString heldBillGone(const QString &language)
{
    return Lang::pickIn(language, "ไม่พบบิลที่พักไว้", "The held bill is no longer there", "ບໍ່ພົບບິນທີ່ພັກໄວ້");
}

// Builds the payment page's labels for one screen language and the shop's own currency.
PaymentCaptions paymentCaptions(const QString &language, ShopCurrency::Currency own)
{
    using ShopCurrency::Currency;
    PaymentCaptions c;
    // Computed once because the currency items below depend on it as well.
    const bool english = language == QLatin1String("1");
    if (english) {
        // Brace-initialises every member at once: seven texts for this language, then three empty
        // values.
        c = {QStringLiteral("Total"),
             QStringLiteral("Cash"),
             QStringLiteral("Change"),
             QStringLiteral("<--EXIT"),
             QStringLiteral("Delate"),
             QStringLiteral("OK"),
             QStringLiteral("Thankyou"),
             {},
             {},
             {}};
    } else if (language == QLatin1String("2")) {
        c = {QStringLiteral("ລວມເງິນ"),
             QStringLiteral("ຮັບເງິນ"),
             QStringLiteral("ເງິນທອນ"),
             QStringLiteral("<--ກລັບ"),
             QStringLiteral("ລຶບ"),
             QStringLiteral("ຕກລງ"),
             QStringLiteral("ຂອບໃຈຫລາຍເດ້ອ"),
             {},
             {},
             {}};
    } else {
        // Any code other than "1" and "2" gets the Thai labels.
        c = {QStringLiteral("รวมเงิน"),
             QStringLiteral("รับเงิน"),
             QStringLiteral("เงินทอน"),
             QStringLiteral("<--- กลับ"),
             QStringLiteral("ลบ"),
             QStringLiteral("ตกลง"),
             QStringLiteral("   ขอบคุณทุกท่านที่ใช้บริการ"),
             {},
             {},
             {}};
    }
    // Each choice names its currency; the shop's own one comes first.
    for (const Currency currency : ShopCurrency::choices(own)) {
        QString item;
        switch (currency) {
        // In English baht always reads "Thai Baht". In the other languages it reads "Original
        // (THB)" only when baht is the shop's own currency, so with language "0" and baht as the
        // shop's currency the baht item is "Original (THB)".
        case Currency::Baht:
            item = english           ? QStringLiteral("Thai Baht")
                   : currency == own ? QStringLiteral("Original (THB)")
                                     : QStringLiteral("Thai BAHT");
            break;
        case Currency::Dollar:
            // The dollar item does not depend on the shop's currency.
            item = english ? QStringLiteral("US Dollar") : QStringLiteral("USD Dollar");
            break;
        case Currency::Kip:
            // Marked "Original (LAK)" only outside English and only when kip is the shop's
            // currency, as it is with bill language "2"; in every other case, English included,
            // the kip item carries the Lao-script label.
            item = !english && currency == own ? QStringLiteral("Original (LAK)") : QStringLiteral("Lak ລາວ (ກີບ)");
            break;
        }
        c.exchangeItems << item;
    }
    // The opening title comes from QuickPosPayment for the same language and currency, while the
    // exchange group title is one Thai text in every language.
    c.openingTitle = QuickPosPayment::openingTitle(language, own);
    c.exchangeGroup = QStringLiteral(" ใช้อัตราแลกเปลี่ยนเงินตรา  ");
    return c;
}

} // namespace QuickPosTexts
