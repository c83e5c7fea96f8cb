/*
 * Builds the full-page credit note as a Report. title() picks the heading from the VAT flag and
 * the bill language. build() sets up letter paper, binds the credit note's header as master and
 * its lines as rows, then fills three bands. The page header holds the seller, buyer, the original
 * document's reference and the reason. The detail band prints one row per line. The footer holds a
 * column of amounts and two signature lines. Footer rows are collected in a list first, so the
 * optional ones (earlier credits, VAT) push the later rows down rather than leaving gaps.
 */
#include "print/CreditNoteLayout.h"

#include "core/Lang.h"
#include "print/LineItem.h"
#include "print/Report.h"
#include "print/TextItem.h"

#include <QLocale>

namespace CreditNoteLayout {

namespace {

constexpr double LetterWidthMm = 215.9;
constexpr double LetterHeightMm = 279.4;
// Length of the horizontal frame lines, in band units rather than millimetres.
constexpr double Rule = 765;

QString money(double v)
{
    // The English locale keeps the group separator and decimal point fixed whatever the system
    // locale is, e.g. 1234.5 becomes "1,234.50".
    return QLocale(QLocale::English).toString(v, 'f', 2);
}

} // namespace

QString title(bool vatDocument, const QString &language)
{
    const QString thai = vatDocument ? QStringLiteral("ใบลดหนี้") : QStringLiteral("ใบรับคืนสินค้า");
    // Bill language "1" adds English beside the Thai and "2" adds Lao; any other value, empty
    // included, leaves the Thai title alone.
    if (language == QLatin1String("1"))
        return thai + QStringLiteral(" / ")
               + (vatDocument ? QStringLiteral("Credit Note") : QStringLiteral("Goods Returned"));
    if (language == QLatin1String("2"))
        return thai + QStringLiteral(" / ") + (vatDocument ? QStringLiteral("ໃບຫຼຸດໜີ້") : QStringLiteral("ໃບຮັບຄືນສິນຄ້າ"));
    return thai;
}

std::unique_ptr<Report> build(const CreditNotePrintData &data)
{
    const DocumentPrintData &d = data.document;
    const PrintSettings &s = d.settings;
    const PrintContext &c = d.context;
    const QString &lang = s.langBill;
    // Chooses the Thai, English or Lao text by the bill language, so every caption below follows
    // the same choice.
    auto pick = [&lang](const char *th, const char *en, const char *lo) { return Lang::pickIn(lang, th, en, lo); };

    auto r = std::make_unique<Report>();
    r->setPaperMm(LetterWidthMm, LetterHeightMm);
    r->setMarginsMm(s.leftMarginMm(), s.topMarginMm(), 3, 2);
    r->setMaster(d.header);
    r->setRows(d.lines);
    r->setDocumentName(c.number);

    Band &h = r->pageHeader();
    h.setHeight(300);
    h.addText(150, 4, 470, title(data.vatDocument, lang)).alignCenter().px(24).bold().named(QStringLiteral("title"));
    if (c.copy)
        h.addText(7, 4, 0, PrintText::copyMark(lang)).px(16).bold().named(QStringLiteral("copyMark"));
    h.addText(7, 44, 540, c.shopName).px(16).bold().named(QStringLiteral("shopName"));
    h.addText(7, 68, 560, c.shopAddress).named(QStringLiteral("shopAddress"));
    h.addText(7, 88, 560, c.sellerTaxLine).named(QStringLiteral("sellerTax"));
    h.addText(560, 44, 90, pick("เลขที่", "No.", "ເລກທີ")).alignRight().bold();
    h.addText(655, 44, 110, c.number).named(QStringLiteral("number"));
    h.addText(560, 66, 90, pick("วันที่", "Date", "ວັນທີ")).alignRight();
    h.addText(655, 66, 110, c.date).named(QStringLiteral("date"));

    h.addText(7, 120, 80, pick("ลูกค้า", "Customer", "ລູກຄ້າ")).bold();
    h.addText(90, 120, 660, c.customerName).named(QStringLiteral("customerName"));
    h.addText(90, 140, 660, c.customerAddress).named(QStringLiteral("customerAddress"));
    h.addText(90, 160, 660, c.buyerTaxLine).named(QStringLiteral("buyerTax"));

    // %1 names the original as a tax invoice or a sales document, following vatDocument; %2 and %3
    // are its number and date as given.
    h.addText(7, 190, 760,
              pick("อ้างถึง %1 เลขที่ %2 ลงวันที่ %3", "Refers to %1 no. %2 of %3", "ອ້າງເຖິງ %1 ເລກທີ %2 ລົງວັນທີ %3")
                  .arg(data.vatDocument ? pick("ใบกำกับภาษี", "tax invoice", "ໃບກຳກັບພາສີ")
                                        : pick("เอกสารขาย", "sales document", "ເອກະສານຂາຍ"),
                       data.originalNumber, data.originalDate))
        .named(QStringLiteral("original"));
    h.addText(7, 212, 760, pick("เหตุผลในการลดหนี้: %1", "Reason: %1", "ເຫດຜົນ: %1").arg(data.reason))
        .named(QStringLiteral("reason"));

    h.addHLine(0, 244, Rule);
    h.addText(7, 256, 100, pick("รหัส", "Code", "ລະຫັດ"));
    h.addText(110, 256, 280, pick("รายการ", "Description", "ລາຍການ"));
    h.addText(390, 256, 70, pick("จำนวน", "Qty", "ຈຳນວນ")).alignRight();
    h.addText(465, 256, 70, pick("หน่วย", "Unit", "ໜ່ວຍ")).alignRight();
    h.addText(540, 256, 100, pick("ราคาต่อหน่วย", "Unit price", "ລາຄາ/ໜ່ວຍ")).alignRight();
    h.addText(650, 256, 103, pick("จำนวนเงิน", "Amount", "ຈຳນວນເງິນ")).alignRight();
    h.addHLine(0, 280, Rule);

    Band &l = r->detail();
    l.setHeight(21);
    // Each field is looked up by name in the current row; only the unit price and amount columns
    // get a grouping mask.
    l.addField(7, 3, 100, QStringLiteral("PRO_NO")).named(QStringLiteral("code"));
    l.addField(110, 3, 280, QStringLiteral("PRO_NAME")).named(QStringLiteral("name"));
    l.addField(390, 3, 70, QStringLiteral("PRO_QTY")).alignRight().named(QStringLiteral("qty"));
    l.addField(465, 3, 70, QStringLiteral("PRO_UNIT")).alignRight().named(QStringLiteral("unit"));
    l.addField(540, 3, 100, QStringLiteral("UNIT_PRICE"), QStringLiteral("###,###,##0.00"))
        .alignRight()
        .named(QStringLiteral("unitPrice"));
    l.addField(650, 3, 103, QStringLiteral("PRICE"), QStringLiteral("###,###,##0.00"))
        .alignRight()
        .named(QStringLiteral("amount"));

    Band &f = r->pageFooter();
    f.setHeight(260);
    f.addHLine(0, 2, Rule);
    // One footer amount: its caption in three languages, the value, and the item name under which
    // the value can be found later.
    struct Row
    {
        const char *th, *en, *lo;
        double value;
        const char *name;
    };
    QList<Row> rows{
        {"มูลค่าสินค้าตามเอกสารเดิม", "Value on the original", "ມູນຄ່າຕາມເອກະສານເດີມ", data.originalValue, "originalValue"}};
    // Earlier credits print only when nonzero. The correct value is original minus earlier credits
    // minus this difference, e.g. 1000 − 200 − 300 = 500.
    if (data.earlierCredits != 0)
        rows.append({"ลดหนี้ครั้งก่อน", "Earlier credit notes", "ຫຼຸດໜີ້ຄັ້ງກ່ອນ", data.earlierCredits, "earlierCredits"});
    rows.append({"มูลค่าที่ถูกต้อง", "Correct value", "ມູນຄ່າທີ່ຖືກຕ້ອງ", data.correctValue(), "correctValue"});
    rows.append({"ผลต่าง", "Difference", "ຜົນຕ່າງ", data.difference, "difference"});
    if (data.vatDocument) {
        rows.append({"ภาษีมูลค่าเพิ่ม", "VAT", "ພາສີມູນຄ່າເພີ່ມ", data.vat, "vat"});
        // The total credited is the difference plus its VAT, e.g. 300 + 21 = 321.
        rows.append({"รวมลดหนี้", "Total credited", "ລວມຫຼຸດໜີ້", data.difference + data.vat, "total"});
    }
    // Rows start at y 8 and are 22 apart, so with all six rows present the last one starts at y
    // 118, well above the signature captions at y 200.
    double y = 8;
    for (const Row &row : rows) {
        f.addText(380, y, 265, Lang::pickIn(lang, row.th, row.en, row.lo)).alignRight();
        f.addText(650, y, 103, money(row.value)).alignRight().named(QString::fromLatin1(row.name));
        y += 22;
    }
    f.addText(34, 200, 200, pick("ผู้รับคืน / ผู้อนุมัติ", "Received / approved by", "ຜູ້ຮັບຄືນ / ຜູ້ອະນຸມັດ")).bold();
    f.addText(423, 200, 200, pick("ลูกค้า", "Customer", "ລູກຄ້າ")).bold();
    f.addHLine(34, 240, 160);
    f.addHLine(423, 240, 160);
    return r;
}

} // namespace CreditNoteLayout
