/*
 * Prints a credit note on the counter's narrow slip. read() loads the note through DocumentPrinter
 * and stamps its context with the counter caller, the POS id and the copy flag. The text helpers
 * and summary() word the lines in the bill's language. build() lays out a Report with a title
 * band, one detail row per line and a summary band. print() runs these in order and decides
 * whether the slip goes out and how.
 */
#include "pos/CreditNoteSlip.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "core/PosId.h"
#include "print/LineItem.h"
#include "print/Report.h"
#include "print/TextItem.h"

#include <QLocale>

namespace CreditNoteSlip {

namespace {

// Amounts use English digits and grouping with two decimals whatever the system locale, e.g.
// 1234.5 becomes "1,234.50".
QString money(double v)
{
    return QLocale(QLocale::English).toString(v, 'f', 2);
}

} // namespace

// Returns nothing when the note cannot be loaded; otherwise the context is stamped before any
// layout reads it.
std::optional<CreditNotePrintData> read(Database &db, const QString &number, bool copy)
{
    std::optional<CreditNotePrintData> d = DocumentPrinter(db).loadCreditNote(number);
    if (!d)
        return std::nullopt;
    PrintContext &c = d->document.context;
    c.caller = QStringLiteral("pos_quick");
    c.posId = PosId::read();
    c.copy = copy;
    return d;
}

// Depends on whether the note is a VAT document and on the bill's language.
QString title(const CreditNotePrintData &d)
{
    return CreditNoteLayout::title(d.vatDocument, d.document.settings.langBill);
}

// Worded in the bill's language from the print settings, not the screen language.
QString originalLine(const CreditNotePrintData &d)
{
    const QString &lang = d.document.settings.langBill;
    return Lang::pickIn(lang, QStringLiteral("อ้างถึงบิล %1 วันที่ %2"), QStringLiteral("Bill %1 of %2"),
                        QStringLiteral("ອ້າງເຖິງບິນ %1 ວັນທີ %2"))
        .arg(d.originalNumber, d.originalDate);
}

QString reasonLine(const CreditNotePrintData &d)
{
    const QString &lang = d.document.settings.langBill;
    return Lang::pickIn(lang, QStringLiteral("เหตุผล: %1"), QStringLiteral("Reason: %1"), QStringLiteral("ເຫດຜົນ: %1"))
        .arg(d.reason);
}

double paidBack(const CreditNotePrintData &d)
{
    return -PrintText::number(d.document.header, QStringLiteral("SUM_TOTAL"));
}

// Rows in print order: earlier credits appear only when non-zero and VAT only on a VAT document,
// and the cash paid back is always last, which build() prints in bold.
QList<Row> summary(const CreditNotePrintData &d)
{
    const QString &lang = d.document.settings.langBill;
    auto pick = [&lang](const char *th, const char *en, const char *lo) { return Lang::pickIn(lang, th, en, lo); };
    QList<Row> rows;
    rows << Row{pick("มูลค่าตามบิลเดิม", "Original value", "ມູນຄ່າຕາມບິນເດີມ"), d.originalValue,
                QStringLiteral("originalValue")};
    if (d.earlierCredits != 0)
        rows << Row{pick("ลดหนี้ครั้งก่อน", "Earlier returns", "ຫຼຸດໜີ້ຄັ້ງກ່ອນ"), d.earlierCredits,
                    QStringLiteral("earlierCredits")};
    rows << Row{pick("มูลค่าที่ถูกต้อง", "Correct value", "ມູນຄ່າທີ່ຖືກຕ້ອງ"), d.correctValue(), QStringLiteral("correctValue")};
    rows << Row{pick("ผลต่าง", "Difference", "ຜົນຕ່າງ"), d.difference, QStringLiteral("difference")};
    if (d.vatDocument)
        rows << Row{pick("ภาษีมูลค่าเพิ่ม", "VAT", "ພາສີມູນຄ່າເພີ່ມ"), d.vat, QStringLiteral("vat")};
    rows << Row{pick("คืนเงินสด", "Cash paid back", "ຄືນເງິນສົດ"), paidBack(d), QStringLiteral("paidBack")};
    return rows;
}

// Positions are in report units across a 240-wide text area on 75 by 150 mm paper. y moves down by
// each row's height, so the optional rows (copy mark, tax id and branch, POS id, customer) push
// everything below them down.
std::unique_ptr<Report> build(const CreditNotePrintData &data)
{
    const DocumentPrintData &d = data.document;
    const PrintSettings &s = d.settings;
    const PrintContext &c = d.context;
    const QString &lang = s.langBill;
    auto pick = [&lang](const char *th, const char *en, const char *lo) { return Lang::pickIn(lang, th, en, lo); };
    const double width = 240;

    auto r = std::make_unique<Report>();
    r->setPaperMm(75, 150);
    r->setMarginsMm(s.leftMarginMm(), s.topMarginMm(), 5, 0);
    r->setMaster(d.header);
    r->setRows(d.lines);
    r->setDocumentName(c.number);

    Band &t = r->title();
    double y = 2;
    t.addText(3, y, width, title(data)).alignCenter().px(16).bold().named(QStringLiteral("title"));
    y += 23;
    if (c.copy) {
        t.addText(3, y, width, PrintText::copyMark(lang)).alignCenter().px(13).bold().named(QStringLiteral("copyMark"));
        y += 18;
    }
    t.addText(3, y, width, c.shopName).alignCenter().bold().named(QStringLiteral("shopName"));
    y += 20;
    if (data.vatDocument) {
        // The seller's tax id and branch words on rows of their own, as the bill's slip has them.
        t.addText(3, y, width, pick("เลขประจำตัวผู้เสียภาษี ", "Tax ID ", "ເລກປະຈຳຕົວຜູ້ເສຍອາກອນ ") + s.ofTaxId)
            .alignCenter()
            .px(12)
            .named(QStringLiteral("shopTaxId"));
        y += 17;
        // A blank office number falls back to "000" before the branch wording is built.
        const QString office = s.ofNo.trimmed().isEmpty() ? QStringLiteral("000") : s.ofNo;
        t.addText(3, y, width, PrintText::branchLabel(office, lang))
            .alignCenter()
            .px(12)
            .named(QStringLiteral("shopBranch"));
        y += 17;
    }
    if (!c.posId.isEmpty()) {
        t.addText(3, y, width, QStringLiteral("POS ID : ") + c.posId).px(12).named(QStringLiteral("posId"));
        y += 17;
    }
    t.addText(3, y, width, pick("เลขที่ : ", "No. : ", "ເລກທີ : ") + c.number).named(QStringLiteral("number"));
    y += 19;
    t.addText(3, y, width, pick("วันที่ : ", "Date : ", "ວັນທີ : ") + c.date).named(QStringLiteral("date"));
    y += 19;
    t.addText(3, y, width, originalLine(data)).px(12).named(QStringLiteral("original"));
    y += 17;
    if (!c.customerName.isEmpty()) {
        t.addText(3, y, width, c.customerName).px(12).named(QStringLiteral("customer"));
        y += 17;
    }
    // The rule sits 3 units below the last row and the band ends 3 units below the rule, so the
    // band's height follows the optional rows.
    t.addHLine(2, y + 3, 241);
    t.setHeight(y + 6);

    Band &l = r->detail();
    l.setHeight(19);
    // Detail fields are bound by column name to each row given to setRows(); the amount uses a
    // grouped two-decimal format.
    l.addField(3, 1, 36, QStringLiteral("PRO_QTY")).named(QStringLiteral("qty"));
    l.addField(41, 1, 146, QStringLiteral("PRO_NAME")).named(QStringLiteral("name"));
    l.addField(189, 1, 54, QStringLiteral("PRICE"), QStringLiteral("#,##0.00"))
        .alignRight()
        .named(QStringLiteral("amount"));

    Band &f = r->summary();
    f.addHLine(2, 3, 241);
    double fy = 8;
    const QList<Row> rows = summary(data);
    // Each summary row takes 19 units, and only the last row, the cash paid back, is set in bold.
    for (int i = 0; i < rows.size(); ++i) {
        const Row &row = rows.at(i);
        TextItem &caption = f.addText(3, fy, 160, row.caption).alignRight();
        TextItem &value = f.addText(165, fy, 78, money(row.value)).alignRight().named(row.name);
        if (i == rows.size() - 1) {
            caption.bold();
            value.bold();
        }
        fy += 19;
    }
    f.addText(3, fy + 2, width, reasonLine(data)).px(12).named(QStringLiteral("reason"));
    // 40 units leave room after the reason line before the customer's signature line.
    fy += 40;
    f.addText(
         3, fy, width,
         pick("ลายมือชื่อลูกค้า ....................", "Customer ....................", "ລາຍເຊັນລູກຄ້າ ...................."))
        .px(12);
    f.setHeight(fy + 20);
    return r;
}

// Returns NotFound when no note loads, and NotPrinted unless view1 is "0" or "1". Returns Stopped
// when DocumentPrinter does not accept the shop's tax id for this kind of note. Otherwise the
// built report goes to DocumentPrinter::output, with view1 choosing how.
PrintOutcome print(Database &db, const QString &number, bool copy)
{
    const std::optional<CreditNotePrintData> data = read(db, number, copy);
    if (!data)
        return PrintOutcome::NotFound;
    const QString &view1 = data->document.settings.view1;
    if (view1 != QLatin1String("0") && view1 != QLatin1String("1"))
        return PrintOutcome::NotPrinted;
    if (!DocumentPrinter::shopTaxIdAccepted(data->document.settings, data->vatDocument))
        return PrintOutcome::Stopped;
    // The report is built only after both checks pass.
    const std::unique_ptr<Report> report = build(*data);
    return DocumentPrinter::output(*report, view1);
}

} // namespace CreditNoteSlip
