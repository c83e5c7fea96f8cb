/*
 * Holds the whole main menu as one static table of entries and picks each entry's caption for a
 * screen language. Each row names the submenu that holds it by objectName. Every submenu row in
 * the table sits above the rows that name it, so reading top to bottom always finds the parent
 * first. A caption falls back to the design text whenever the column for the chosen language is
 * empty. The window title banner is picked from the language code alone.
 */
#include "MenuTable.h"

namespace MenuTable {

// Builds the list once, on the first call, and hands every caller a reference to that same list,
// which lives until the program ends. Each string field is a UTF-8 literal that caption() reads
// with fromUtf8. None of them is null: a missing caption is written as an empty string, which is
// exactly what the fallback in caption() tests for, so a null pointer here would be dereferenced
// there.
const QList<MenuEntry> &entries()
{
    // Rows sit in menu order. Three Submenu rows, mmrep_analysis, mmtools and mmexport, are marked
    // hidden while their own items carry false, so the flag marks only the parent. The four
    // Heading rows in the report menu (mmrep_m_product, mmrep_m_bs, mmrep_m_table, mmrep_m_in_out)
    // carry dashed captions that head the report rows below them. mmcashdrawer under P.O.S and
    // mmcash under the back office share a Thai caption but keep distinct objectNames, so a lookup
    // by name tells them apart. The ampersand in the mmEXIT caption marks its following character
    // as the Qt menu mnemonic.
    static const QList<MenuEntry> table = {
        {"mmlogin", "", MenuEntry::Submenu, false, "เริ่ม - เลิก", "เริ่ม - เลิก", "Start - End", "ເລິ່ມ-ເລິກ"},
        {"mmlogin1", "mmlogin", MenuEntry::Action, false, "Login / Logout", "", "Login / Logout", ""},
        {"mmCheck_Head", "mmlogin", MenuEntry::Action, false, "กำหนดเลขใบสำคัญ (Fix Head Bill)", "", "Fix Head Bill",
         "ກຳຫນົດເລກໃບສຳຄັນ"},
        {"mmchoose_database", "mmlogin", MenuEntry::Action, true, "เลือกฐานข้อมูล", "", "", ""},
        {"mmcut", "mmlogin", MenuEntry::Action, true, "ลดขนาดข้อมูล", "", "", ""},
        {"mmoverview", "mmlogin", MenuEntry::Action, true, "ภาพรวมของโปรแกรม", "", "", ""},
        {"mmlan", "mmlogin", MenuEntry::Action, true, "คำแนะนำการใช้งานบนระบบ LAN", "", "", ""},
        {"mmrestore", "mmlogin", MenuEntry::Action, false, "นำข้อมูลสำรองกลับมาใช้ (Restore)", "", "Restore from a backup",
         "ນຳຂໍ້ມູນສຳຮອງກັບມາໃຊ້ (Restore)"},
        {"mmEXIT", "mmlogin", MenuEntry::Action, false, "เ&ลิกการทำงาน ( EXIT )", "", "Exit", "ເລິກການທຳງານ(EXIT)"},
        {"mmpos", "", MenuEntry::Submenu, false, "ຫນ້າຮ້ານ P.O.S", "ระบบหน้าร้าน P.O.S", "P.O.S", "ຂາຍຫນ້າຮ້ານ P.O.S"},
        {"mmpos_quick", "mmpos", MenuEntry::Submenu, false, "POS ขายหน้าร้าน", "P.O.S ขายหน้าร้าน", "P.O.S quick", "P.O.S"},
        {"mmpos_include", "mmpos_quick", MenuEntry::Action, false, "P.O.S โดยภาษีเหมาจ่าย", "", "P.O.S flat-rate tax",
         "P.O.S ໂດຍພາສີເໝົາຈ່າຍ"},
        {"pos_tax", "mmpos_quick", MenuEntry::Action, false, "P.O.S โดยภาษีมูลค่าเพิ่ม", "", "P.O.S VAT",
         "P.O.S ໂດຍພາສີມູນຄ່າເພີ່ມ"},
        {"mmpos_sql", "mmpos", MenuEntry::Action, true, "POS แบบละเอียด", "P.O.S ละเอียด", "", ""},
        {"mmcashdrawer", "mmpos", MenuEntry::Action, false, "เปิดลิ้นชักเก็บเงิน", "เปิดลิ้นชักเก็บเงิน", "Open Cashdrawer",
         "ເປີດລີ້ນຊັກເກັບເງຶນ"},
        {"mmback", "", MenuEntry::Submenu, false, "หลังร้าน", "", "Back Office", "ຫລັງຮ້ານ Back Office"},
        {"mminstock", "mmback", MenuEntry::Submenu, false, "รับสินค้าเข้า Stock", "", "In - Buy", "ນຳສິນຄ້າເຂ້າສະຕ່ອກ"},
        {"mminstocknovat", "mminstock", MenuEntry::Action, false, "ซื้อ โดยภาษีเหมาจ่าย", "", "Buy, flat-rate tax",
         "ຊື້ ໂດຍພາສີເໝົາຈ່າຍ"},
        {"mminstockvat", "mminstock", MenuEntry::Action, false, "ซื้อ โดยภาษีมูลค่าเพิ่ม", "", "Buy, VAT", "ຊື້ ໂດຍພາສີມູນຄ່າເພີ່ມ"},
        {"mmoutstock", "mmback", MenuEntry::Submenu, false, "ขายสินค้า", "", "Out - Sell", "ຂາຍສິນຄ້າ"},
        {"mmsale_include", "mmoutstock", MenuEntry::Action, false, "ขาย โดยภาษีเหมาจ่าย", "", "Sell, flat-rate tax",
         "ຂາຍ ໂດຍພາສີເໝົາຈ່າຍ"},
        {"mmsale_tax", "mmoutstock", MenuEntry::Action, false, "ขาย โดยภาษีมูลค่าเพิ่ม", "", "Sell, VAT",
         "ຂາຍ ໂດຍພາສີມູນຄ່າເພີ່ມ"},
        {"mmcredit_note", "mmback", MenuEntry::Action, false, "ใบลดหนี้ / รับคืนสินค้า", "", "Credit Note / Goods Returned",
         "ໃບຫຼຸດໜີ້ / ຮັບຄືນສິນຄ້າ"},
        {"mmorder", "mmback", MenuEntry::Action, true, "ใบสั่งซื้อ", "", "", ""},
        {"mmquotation", "mmback", MenuEntry::Action, true, "ใบเสนอราคา", "", "", ""},
        {"mmpbill", "mmback", MenuEntry::Action, true, "ใบวางบิล", "", "", ""},
        {"mmrbill", "mmback", MenuEntry::Action, true, "ใบรับวางบิล", "", "", ""},
        {"mmcash", "mmback", MenuEntry::Action, false, "เปิดลิ้นชักเก็บเงิน", "", "Open CashDrawer", "ເປີດລີ້ນຊັກເກັບເງຶນ"},
        {"mmref", "", MenuEntry::Submenu, false, "อ้างอิง", "", "Reference", "ອ້າງອຶງ"},
        {"mmref_product", "mmref", MenuEntry::Action, false, "ทะเบียนสินค้า  /  Lot No. - S/N", "",
         "Product Lot No. - S/N", "ທະບຽນສິນຄ້າ Lot No. - S/N"},
        {"mmref_how", "mmref", MenuEntry::Action, false, "ฉลาก วิธีการใช้งาน เอกสารกำกับ", "", "How To Use", "ເອກສານກຳກັບ"},
        {"mmproduct_group", "mmref", MenuEntry::Action, false, "กำหนดสินค้าจัดเป็นชุด", "", "Product Sets",
         "ກຳຫນົດສິນຄ້າຈັດເປັນຊຸດ"},
        {"mmref_customer", "mmref", MenuEntry::Action, false, "ทะเบียนลูกค้า - สมาชิก  (Customer)", "", "Customer",
         "ທະບຽນລູກຄ້າ"},
        {"mmref_supply", "mmref", MenuEntry::Action, false, "ทะเบียนผู้ขาย  (Supplyer)", "", "Vendor", "ທະບຽນຜູ້ຂາຍ"},
        {"mmref_sale", "mmref", MenuEntry::Action, false, "ทะเบียนพนักงาน (Sales)", "", "Sale/Officer", "ທະບຽນພະນັກງານ"},
        {"mmref_scale", "mmref", MenuEntry::Action, false, "ระดับราคาสินค้า", "", "Scale Price", "ລະດັບລາຄາສິນຄ້າ"},
        {"mmref_scale_mix", "mmref", MenuEntry::Action, true, "ระดับราคาสินค้าแบบคละ", "", "", ""},
        {"mmref_short", "mmref", MenuEntry::Action, false, "กำหนดปุ่มขายด่วน", "", "Hot Sell", "ກຳຫນົດປຸ່ມຂາຍດ່ວນ"},
        {"mmref_print", "mmref", MenuEntry::Action, false, "ตั้งค่าการพิมพ์", "", "Set Printing", "ຕັ້ງຄ່າການພຶມ"},
        {"mmref_exc_mon", "mmref", MenuEntry::Action, false, "กำหนดอัตราแลกเปลี่ยนเงิน", "", "Set Exchance Money",
         "ຕັ້ງຄ່າການແລກເງິນ"},
        {"mmref_office", "mmref", MenuEntry::Action, false, "ข้อมูลสถานประกอบการ / ลงทะเบียน", "", "Office Register",
         "ສຳນັກງານ / ລງທະບຽນ"},
        {"mmbranch", "mmref", MenuEntry::Action, true, "สาขา", "", "", ""},
        {"mmref_sys", "mmref", MenuEntry::Action, false, "ตั้งค่าระบบการทำงาน / Setup", "", "System SETUP",
         "ຕັ້ງຄ່າລະບົບການທຳງານ SETUP"},
        {"mmref_scale_label", "mmref", MenuEntry::Action, false, "ฉลากจากเครื่องชั่ง (บาร์โค้ดน้ำหนัก / ราคา)", "",
         "Scale Labels", "ສະຫຼາກຈາກເຄື່ອງຊັ່ງ"},
        {"mmref_product_import", "mmref", MenuEntry::Action, false, "นำเข้าทะเบียนสินค้าจาก CSV", "",
         "Import Products (CSV)", "ນຳເຂົ້າທະບຽນສິນຄ້າຈາກ CSV"},
        {"mmimport_csv", "mmref", MenuEntry::Action, true, "นำเข้าข้อมูลจาก CSV", "", "", ""},
        {"mmreport", "", MenuEntry::Submenu, false, "รายงาน", "", "Report", "ລາຍງານ"},
        {"mmrep_m_product", "mmreport", MenuEntry::Heading, false, "------  สินค้า", "", "-----PRODUCT", "-----ຫມວດສິນຄ້າ"},
        {"mmrep_product", "mmreport", MenuEntry::Submenu, false, "สินค้า", "", "Product", "ສິມຄ້າ"},
        {"mmrep_pro", "mmrep_product", MenuEntry::Action, false, "ทะเบียนสินค้า", "", "Product", "ສິມຄ້າ"},
        {"mmrep_best_buy", "mmrep_product", MenuEntry::Action, false, "สินค้าที่ซื้อมาก", "", "Best Buy", "ຊື້ຫລາຍ"},
        {"mmrep_best_sale", "mmrep_product", MenuEntry::Action, false, "สินค้าที่ขายดี", "", "Best Sell", "ຂາຍດີ"},
        {"mmrep_point", "mmrep_product", MenuEntry::Action, false, "สินค้าที่ถึงจุดต้องสั่งซื้อ", "", "Product Low limit",
         "Product Low limit"},
        {"mmrep_expire", "mmrep_product", MenuEntry::Action, false, "สินค้าที่หมดอายุ", "", "Expire Product", "ສິນຄ້າຫມົດອາຍູ"},
        {"mmrep_cost", "mmrep_product", MenuEntry::Action, true, "ต้นทุนสินค้า", "", "", ""},
        {"mmrep_m_bs", "mmreport", MenuEntry::Heading, false, "------  ซื้อ - ขาย", "", "-----BUY - SELL",
         "----------ຫມວດ ຊື້ - ຂາຍ"},
        {"mmrep_buy", "mmreport", MenuEntry::Submenu, false, "ซื้อ", "", "BUY", "ຊື້"},
        {"mmrep_in_stock_sn", "mmrep_buy", MenuEntry::Action, false, "รายการซื้อ / S/N", "", "IN STOCK By S/N",
         "ຊື້ By S/N"},
        {"mmrep_tax_in_stock", "mmrep_buy", MenuEntry::Action, false, "รายงานภาษีซื้อ", "", "IN STOCK Tax",
         "IN STOCK Tax"},
        {"mmrep_in_stock", "mmrep_buy", MenuEntry::Action, true, "รายการซื้อ", "", "", ""},
        {"mmrep_sale", "mmreport", MenuEntry::Submenu, false, "ขาย", "", "SELL", "ຂາຍ"},
        {"mmrep_out_stock_sn", "mmrep_sale", MenuEntry::Action, false, "รายการขาย / S/N", "", "OUT STOCK By S/N",
         "ຂາຍ By S/N"},
        {"mmrep_tax_out_stock", "mmrep_sale", MenuEntry::Action, false, "รายงานภาษีขาย", "", "OUT STOCK Tax",
         "OUT STOCK Tax"},
        {"mmrep_out_stock_date", "mmrep_sale", MenuEntry::Action, false,
         "รายงานการขาย กำหนดตามวันที่ / เวลา / พนักงานขาย - ลูกค้า", "", "Out Stock by (Date Time and Sale)",
         "ຂາຍ By Date Time and Sale"},
        {"mmrep_out_stock_pro", "mmrep_sale", MenuEntry::Action, false,
         "รายงานการขาย กำหนดตามวันที่ / เวลา / พนักงานขาย - ลูกค้า /  สินค้า", "", "Out Stock by (Date Time, Sale and Product)",
         "ຂາຍ By Date Time, Sale and Product"},
        {"mmrep_out_stock", "mmrep_sale", MenuEntry::Action, true, "รายการขาย", "", "", ""},
        {"mmrep_commission", "mmrep_sale", MenuEntry::Action, true, "ค่าคอมมิชชั่นพนักงานขาย", "", "", ""},
        {"mmrep_m_table", "mmreport", MenuEntry::Heading, false, "------  ทะเบียน", "", "----Org Ref.", "----ຫມວດທະບຽນ"},
        {"mmrep_cust", "mmreport", MenuEntry::Action, false, "ลูกค้า - สมาชิก", "", "Rep. Customer Register",
         "ລຼກຄ້າ / ສະມາຊິກ"},
        {"mmrep_supply", "mmreport", MenuEntry::Action, false, "ผู้ขาย", "", "Rep. Supply Register", "ຜຼ້ຂາຍ"},
        {"mmrep_sale_person", "mmreport", MenuEntry::Submenu, false, "พนักงานขาย", "", "Rep. Sale", "ພະນັກງານຂາຍ"},
        {"mmrep_sale_per", "mmrep_sale_person", MenuEntry::Action, false, "ทะเบียนพนักงาน", "", "Rep. Sale Register",
         "ພະນັກງານຂາຍ"},
        {"mmrep_m_in_out", "mmreport", MenuEntry::Heading, false, "------  รายรับ - รายจ่าย", "", "----INCOME",
         "----ຫມວດລາຍໄດ້ - ຄ່າໃຊ້ຈ່າຍ"},
        {"mmrep_in_out", "mmreport", MenuEntry::Action, false, "รายรับ - รายจ่าย", "", "IN - OUT", "ລາຍໄດ້ - ຄ່າໃຊ້ຈ່າຍ"},
        {"mmrep_analysis", "mmreport", MenuEntry::Submenu, true, "วิเคราะห์", "", "", ""},
        {"mmrep_profit", "mmrep_analysis", MenuEntry::Action, false, " รายงานกำไร-ขาดทุนเบื้องต้น ( ยอดก่อน Vat )", "", "",
         ""},
        {"mmrep_stockcard", "mmrep_analysis", MenuEntry::Action, false, "วิเคราะห์สินค้าและวัตถุดิบคงเหลือ (Stock Card)", "",
         "", ""},
        {"mmrep_ana_in", "mmrep_analysis", MenuEntry::Action, false, "วิเคราะห์การซื้อ", "", "", ""},
        {"mmrep_ana_out", "mmrep_analysis", MenuEntry::Action, false, "วิเคราะห์การขาย", "", "", ""},
        {"mmrep_ana_name", "mmrep_analysis", MenuEntry::Action, false, "วิเคราะห์การขายตามพนักงาน", "", "", ""},
        {"mmrep_ana_cust", "mmrep_analysis", MenuEntry::Action, false, "วิเคราะห์การขายตามลูกค้า", "", "", ""},
        {"mmrep_ana_group_supply", "mmrep_analysis", MenuEntry::Action, false, "วิเคราะห์การซื้อตามผู้ขาย", "", "", ""},
        {"mmrep_ana_group", "mmrep_analysis", MenuEntry::Action, false, "วิเคราะห์การขายตามกลุ่มสินค้า", "", "", ""},
        {"mmtools", "", MenuEntry::Submenu, true, "เครื่องมือ", "", "", ""},
        {"mmsearch", "mmtools", MenuEntry::Action, false, "ค้นหาสินค้า", "", "", ""},
        {"mmprint_barcode", "mmtools", MenuEntry::Action, false, "พิมพ์สติ๊กเกอร์บาร์โค้ด", "", "", ""},
        {"mmprint_cheque", "mmtools", MenuEntry::Action, false, "พิมพ์เช็ค", "", "", ""},
        {"mmexport", "", MenuEntry::Submenu, true, "ส่งข้อมูลไป สนง.ใหญ่", "", "", ""},
        {"mmt_product_count", "mmexport", MenuEntry::Action, false, "ส่งยอดสินค้าคงเหลือ", "", "", ""},
        {"mmt_buy_sale", "mmexport", MenuEntry::Action, false, "ส่งรายการซื้อ - ขาย", "", "", ""},
        {"mmr_product_import", "mmexport", MenuEntry::Action, false, "รับข้อมูลสินค้า", "", "", ""},
        {"mmr_product_ref", "mmexport", MenuEntry::Action, false, "รับทะเบียนสินค้า", "", "", ""},
        {"mmabout", "", MenuEntry::Submenu, false, "Help", "", "", ""},
        {"mmbook", "mmabout", MenuEntry::Action, false, "คู่มือการใช้งาน", "", "Hand Book", "HandBOOK"},
        {"mmabout_about", "mmabout", MenuEntry::Action, false, "About ME", "", "", ""},
    };
    // The reference stays valid after return because the list is a function-local static, not a
    // temporary.
    return table;
}

// The result depends only on the entry and the code, so the same pair always gives the same
// caption.
QString caption(const MenuEntry &e, const QString &language)
{
    // Starts from the design caption and swaps in a language's column only when its first
    // character is not the terminating zero, so an empty string means no translation. Only the
    // column of the chosen language is tried: for mmrep_profit under "2" the Lao text is empty, so
    // the Thai design caption shows, not the English one. For mmlogin1 under "0" thaiMode is empty
    // and "Login / Logout" stays; for mmpos under "1" the English "P.O.S" replaces the design
    // text. Any other code, the empty string included, keeps the design caption.
    const char *chosen = e.thai;
    if (language == QLatin1String("0") && *e.thaiMode)
        chosen = e.thaiMode;
    else if (language == QLatin1String("1") && *e.english)
        chosen = e.english;
    else if (language == QLatin1String("2") && *e.lao)
        chosen = e.lao;
    // Builds a new QString from the chosen literal on every call; nothing is cached, so a language
    // change means asking again for each entry.
    return QString::fromUtf8(chosen);
}

// Only the code "2" picks the Lao banner; "0", "1" and any other value all get the same English
// banner, unlike caption(), which gives "0" a column of its own.
QString banner(const QString &language)
{
    if (language == QLatin1String("2"))
        return QStringLiteral("Rankha ລະບົບຂາຍໜ້າຮ້ານ ແລະ ຫຼັງຮ້ານ — Rankha developers");
    return QStringLiteral("Rankha POS & Back Office — Rankha developers");
}

} // namespace MenuTable
