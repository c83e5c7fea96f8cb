/*
 * Prints a stored document by its number: its kind digit picks the invoice or order0/order1
 * tables, load() gathers the header, lines, print settings and the current customer or supplier
 * row into a DocumentPrintData, and a layout builds the report. output() then previews or prints
 * it as view1 says. Sales documents and credit notes ask before printing a VAT document when the
 * shop's tax ID is not valid, and after a preview or print they add one to prn_count so the next
 * print is a copy. Credit notes (kind "9") are read with their original bill and shown with the
 * stored negative figures turned positive.
 */
#include "DocumentPrinter.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "core/Prompter.h"
#include "core/TaxId.h"
#include "print/Report.h"
#include "print/ReportDataSource.h"
#include "print/ReportOutput.h"

#include <QSqlQuery>

namespace {

// Which header and line tables a document number is kept in; None means neither, and callers
// return not found.
enum class Tables { Sales, Receipts, None };

// The table pair of a document follows its kind digit.
Tables tablesOf(const QString &number)
{
    // The kind is the fifth character; "XXXX2…" gives "2", so Sales, while a number shorter than
    // five characters gives an empty kind and so None.
    const QString kind = number.mid(4, 1);
    if (kind == QLatin1String("1") || kind == QLatin1String("2") || kind == QLatin1String("9"))
        return Tables::Sales;
    if (kind == QLatin1String("3") || kind == QLatin1String("4"))
        return Tables::Receipts;
    return Tables::None;
}

// An empty map stands for no row, which header() turns into not found and load() passes on as an
// empty customer or supplier.
QVariantMap firstRow(QSqlQuery &q)
{
    const QList<QVariantMap> rows = ReportDataSource::readAll(q);
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

} // namespace

DocumentPrinter::DocumentPrinter(Database &db)
    : m_db(db)
{ }

// An unknown kind returns nullopt without querying; a number with no header row does too.
std::optional<QVariantMap> DocumentPrinter::header(const QString &number)
{
    const Tables t = tablesOf(number);
    if (t == Tables::None)
        return std::nullopt;
    QSqlQuery q = m_db.exec(t == Tables::Sales ? QStringLiteral("select * from invoice where inv_no = :no")
                                               : QStringLiteral("select * from order0 where inv_no = :no"),
                            {{QStringLiteral(":no"), number}});
    QVariantMap row = firstRow(q);
    if (row.isEmpty())
        return std::nullopt;
    return row;
}

// Ordered by the auto column so the printed rows follow the order they were entered in; an unknown
// kind gives an empty list.
QList<QVariantMap> DocumentPrinter::lines(const QString &number)
{
    const Tables t = tablesOf(number);
    if (t == Tables::None)
        return {};
    QSqlQuery q =
        m_db.exec(t == Tables::Sales ? QStringLiteral("select * from invoice1 where inv_no = :no order by auto")
                                     : QStringLiteral("select * from order1 where inv_no = :no order by auto"),
                  {{QStringLiteral(":no"), number}});
    return ReportDataSource::readAll(q);
}

// The header is read first, so a missing document stops before settings, lines or the customer are
// read.
std::optional<DocumentPrintData> DocumentPrinter::load(const QString &number, int printKind)
{
    const std::optional<QVariantMap> head = header(number);
    if (!head)
        return std::nullopt;
    DocumentPrintData d;
    d.settings = PrintSettings::read(m_db);
    d.header = *head;
    d.lines = lines(number);
    // The customer (sales) or supplier (receipts) as the register holds it now.
    const QVariantMap binds{{QStringLiteral(":no"), PrintText::field(d.header, QStringLiteral("CUST_NO"))}};
    // header() has already excluded Tables::None, so anything not Sales here is a receipt and
    // reads the supplier register.
    QSqlQuery q = tablesOf(number) == Tables::Sales
                      ? m_db.exec(QStringLiteral("select * from customer where cust_no = :no"), binds)
                      : m_db.exec(QStringLiteral("select * from supply where cust_no = :no"), binds);
    d.context = MakeDocumentContext(d.settings, d.header, firstRow(q), printKind);
    // A sales document printed before prints as a copy.
    d.context.copy = tablesOf(number) == Tables::Sales && PrintText::number(d.header, QStringLiteral("PRN_COUNT")) > 0;
    return d;
}

// Null when line5 chooses no layout (for example "4"); printSale then reports NotPrinted without
// asking anything.
std::unique_ptr<Report> DocumentPrinter::buildSale(const DocumentPrintData &data) const
{
    const std::optional<DocumentLayouts::Layout> layout = DocumentLayouts::forSetting(data.settings.line5);
    if (!layout)
        return nullptr;
    return DocumentLayouts::build(*layout, data);
}

// Only "0" and "1" prepare the report; any other view1 leaves it untouched and returns NotPrinted.
// A failed print shows the output's error text and returns Failed.
PrintOutcome DocumentPrinter::output(Report &report, const QString &view1)
{
    if (view1 == QLatin1String("0")) {
        report.prepare();
        ReportOutput::instance().preview(report);
        return PrintOutcome::Previewed;
    }
    if (view1 == QLatin1String("1")) {
        report.prepare();
        QString error;
        if (!ReportOutput::instance().print(report, &error)) {
            Prompter::instance().info(error);
            return PrintOutcome::Failed;
        }
        return PrintOutcome::Printed;
    }
    return PrintOutcome::NotPrinted;
}

// An empty trimmed ID gets the "no tax ID" question; anything else gets the "not valid" question
// with the trimmed ID filled in, in the language Lang::pick chooses.
QString DocumentPrinter::shopTaxIdQuestion(const QString &taxId)
{
    if (taxId.trimmed().isEmpty())
        return Lang::pick(
            QStringLiteral("ร้านยังไม่มีเลขประจำตัวผู้เสียภาษี (ข้อมูลสถานประกอบการ) ใบกำกับภาษีที่พิมพ์จะไม่ครบตามกฎหมาย "
                           "ต้องการพิมพ์หรือไม่ ?"),
            QStringLiteral("The shop has no tax ID (shop data): the tax invoice will not be complete. Print anyway?"),
            QStringLiteral("ຮ້ານຍັງບໍ່ມີເລກປະຈຳຕົວຜູ້ເສຍອາກອນ (ຂໍ້ມູນສະຖານປະກອບການ) ໃບເກັບເງິນອາກອນຈະບໍ່ຄົບ "
                           "ຕ້ອງການພິມບໍ່ ?"));
    return Lang::pick(
        QStringLiteral("เลขประจำตัวผู้เสียภาษีของร้าน %1 ไม่ถูกต้อง (ต้องมี 13 หลัก และเลขตรวจสอบถูกต้อง) "
                       "ใบกำกับภาษีที่พิมพ์จะใช้ไม่ได้ ต้องการพิมพ์หรือไม่ ?")
            .arg(taxId.trimmed()),
        QStringLiteral("The shop's tax ID %1 is not valid (13 digits with a right check digit): the tax "
                       "invoice will not be valid. Print anyway?")
            .arg(taxId.trimmed()),
        QStringLiteral("ເລກປະຈຳຕົວຜູ້ເສຍອາກອນຂອງຮ້ານ %1 ບໍ່ຖືກຕ້ອງ ໃບເກັບເງິນອາກອນຈະໃຊ້ບໍ່ໄດ້ ຕ້ອງການພິມບໍ່ ?").arg(taxId.trimmed()));
}

// A document without VAT, or a shop ID that passes TaxId::valid after trimming, goes ahead without
// a question; otherwise only a Yes answer lets it print.
bool DocumentPrinter::shopTaxIdAccepted(const PrintSettings &settings, bool vatDocument)
{
    if (!vatDocument || TaxId::valid(settings.ofTaxId.trimmed()))
        return true;
    return Prompter::instance().ask(shopTaxIdQuestion(settings.ofTaxId)) == Prompter::Answer::Yes;
}

// Receipt numbers and unknown kinds are NotFound here even when the row exists. The layout is
// built before the tax-ID question, so a line5 with no layout never asks.
PrintOutcome DocumentPrinter::printSale(const QString &number, int printKind)
{
    if (tablesOf(number) != Tables::Sales)
        return PrintOutcome::NotFound;
    const std::optional<DocumentPrintData> data = load(number, printKind);
    if (!data)
        return PrintOutcome::NotFound;
    const std::unique_ptr<Report> report = buildSale(*data);
    if (!report)
        return PrintOutcome::NotPrinted;
    const QString &view1 = data->settings.view1;
    // The question is asked only when output() would actually preview or print.
    const bool prints = view1 == QLatin1String("0") || view1 == QLatin1String("1");
    if (prints && !shopTaxIdAccepted(data->settings, data->context.isVatDocument()))
        return PrintOutcome::Stopped;
    const PrintOutcome outcome = output(*report, data->settings.view1);
    // A Failed or NotPrinted outcome leaves the count as it was.
    if (outcome == PrintOutcome::Previewed || outcome == PrintOutcome::Printed) {
        // Issued (a preview can be printed from): the next print is a copy. The paper is out
        // already, so a database that cannot take the count now leaves the print as it was.
        try {
            m_db.exec(QStringLiteral("update invoice set prn_count = coalesce(prn_count, 0) + 1 where inv_no = :no"),
                      {{QStringLiteral(":no"), number}});
        } catch (const DbError &) { }
    }
    return outcome;
}

// Only kind "9" numbers are credit notes; they are loaded with the delivery-note print kind, and
// REF_BILL must name an original bill whose header exists, else nullopt.
std::optional<CreditNotePrintData> DocumentPrinter::loadCreditNote(const QString &number)
{
    if (number.mid(4, 1) != QLatin1String("9"))
        return std::nullopt;
    std::optional<DocumentPrintData> d = load(number, PrintKind::DeliveryNote);
    if (!d)
        return std::nullopt;
    CreditNotePrintData c;
    c.originalNumber = PrintText::field(d->header, QStringLiteral("REF_BILL"));
    const std::optional<QVariantMap> original = header(c.originalNumber);
    if (!original)
        return std::nullopt;
    // The credit note is a VAT document when its original's kind digit is "2".
    c.vatDocument = c.originalNumber.mid(4, 1) == QLatin1String("2");
    c.originalDate = PrintText::field(*original, QStringLiteral("INV_DATE"));
    c.reason = PrintText::field(d->header, QStringLiteral("REF_ORDER"));
    // A counter bill keeps no amount after its discount: it is the total less the discount.
    c.originalValue = PrintText::field(*original, QStringLiteral("AFTER_DISCOUNT")).isEmpty()
                          ? PrintText::number(*original, QStringLiteral("TOTAL"))
                                - PrintText::number(*original, QStringLiteral("DISCOUNT"))
                          : PrintText::number(*original, QStringLiteral("AFTER_DISCOUNT"));
    // The stored amounts are negative, so an AFTER_DISCOUNT of -200 shows a difference of 200.
    c.difference = -PrintText::number(d->header, QStringLiteral("AFTER_DISCOUNT"));
    c.vat = -PrintText::number(d->header, QStringLiteral("TAX"));
    // Earlier credit notes are the kind-"9" invoices on the same original whose number sorts
    // before this one as text; stored sums such as -100 and -50 give 150.
    c.earlierCredits =
        -m_db.scalar(QStringLiteral("select coalesce(sum(after_discount), 0) from invoice where ref_bill = :o "
                                    "and substr(inv_no, 5, 1) = '9' and inv_no < :no"),
                     {{QStringLiteral(":o"), c.originalNumber}, {QStringLiteral(":no"), number}})
             .toDouble();
    // The stored figures are negative; the paper shows what comes back.
    d->context.vatDocument = c.vatDocument ? QStringLiteral("1") : QStringLiteral("0");
    // (Column names come in the engine's case.)
    for (QVariantMap &line : d->lines) {
        // A line with no product number is a price reduction.
        const bool reduction = PrintText::field(line, QStringLiteral("PRO_NO")).isEmpty();
        for (auto it = line.begin(); it != line.end(); ++it) {
            // Upper-cased because the engine may return the column names in either case; PRO_QTY
            // -2 and TOTAL -300 print as 2 and 300.
            const QString key = it.key().toUpper();
            if (key == QLatin1String("PRO_QTY") || key == QLatin1String("PRICE") || key == QLatin1String("TOTAL"))
                it.value() = -it.value().toDouble();
            // A price reduction has no product: neither quantity nor unit price.
            if (reduction && (key == QLatin1String("PRO_QTY") || key == QLatin1String("UNIT_PRICE")))
                it.value() = QVariant();
        }
    }
    // The document copy carries the changed VAT flag and the positive lines into the layout.
    c.document = *d;
    return c;
}

// The tax-ID check uses the original bill's VAT flag, and the count is added to the credit note's
// own invoice row.
PrintOutcome DocumentPrinter::printCreditNote(const QString &number)
{
    const std::optional<CreditNotePrintData> data = loadCreditNote(number);
    if (!data)
        return PrintOutcome::NotFound;
    const std::unique_ptr<Report> report = CreditNoteLayout::build(*data);
    const QString &view1 = data->document.settings.view1;
    const bool prints = view1 == QLatin1String("0") || view1 == QLatin1String("1");
    if (prints && !shopTaxIdAccepted(data->document.settings, data->vatDocument))
        return PrintOutcome::Stopped;
    const PrintOutcome outcome = output(*report, view1);
    if (outcome == PrintOutcome::Previewed || outcome == PrintOutcome::Printed) {
        try {
            m_db.exec(QStringLiteral("update invoice set prn_count = coalesce(prn_count, 0) + 1 where inv_no = :no"),
                      {{QStringLiteral(":no"), number}});
        } catch (const DbError &) { }
    }
    return outcome;
}

// Only kinds "3" and "4"; a stock receipt gets no tax-ID question and no print count, and the
// outcome comes straight from output().
PrintOutcome DocumentPrinter::printStockIn(const QString &number)
{
    if (tablesOf(number) != Tables::Receipts)
        return PrintOutcome::NotFound;
    const std::optional<DocumentPrintData> data = load(number, PrintKind::DeliveryNote);
    if (!data)
        return PrintOutcome::NotFound;
    const std::unique_ptr<Report> report = DocumentLayouts::stockIn(*data);
    return output(*report, data->settings.view1);
}
