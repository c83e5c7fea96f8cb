/*
 * Checks how sale and stock-in documents are printed. It covers the titles, the payment-term and
 * amount-in-words texts, the print context loaded from the database, and how each layout paginates
 * and places its items. Helpers write a shop, a customer and documents straight into the tables of
 * a TestShop database. Reports are built through DocumentPrinter or DocumentLayouts and read back
 * as prepared items by design name, as page texts, or as a PDF's text. RecordingOutput is
 * installed with ReportOutputGuard, so printSale's preview or print requests are recorded instead
 * of shown. Settings in the tanisys row are changed before a report is built, because the layout
 * and output read them.
 */
#include "PdfText.h"
#include "TestShop.h"

#include "core/AmountWords.h"
#include "core/Paths.h"
#include "core/SchemaUpkeep.h"
#include "print/DocumentLayouts.h"
#include "print/DocumentPrinter.h"
#include "print/PictureItem.h"
#include "print/Report.h"
#include "print/ReportOutput.h"
#include "print/ui/ReportPreview.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records what a print asked for instead of showing a window or reaching a printer.
class RecordingOutput : public ReportOutput
{
public:
    // One entry per preview or print request, in call order. settingsChooseLayoutAndOutput
    // compares the whole list against a single expected call.
    QStringList calls;
    // Texts of every page of every recorded report, appended in order. With one-page documents,
    // index n is the n-th print, which reprintIsACopy relies on.
    QList<QStringList> pages;
    // Holds the size of the most recently recorded report only.
    QSizeF pageSize;
    // When false, print reports failure and supplies the error text.
    // unknownDocumentAndPrinterFailure expects that text to reach the user.
    bool printerWorks = true;

    void preview(Report &r) override
    {
        calls << QStringLiteral("preview");
        keep(r);
    }
    bool print(Report &r, QString *error) override
    {
        calls << QStringLiteral("print");
        keep(r);
        // The message is written only when the caller passes somewhere to put it. The return value
        // alone still signals the failure.
        if (!printerWorks && error)
            *error = QStringLiteral("No printer is installed");
        return printerWorks;
    }

private:
    // Copies the page size and every page's texts out of the report, so the checks can read them
    // after the print call has returned.
    void keep(Report &r)
    {
        pageSize = r.pageSize();
        for (int i = 0; i < r.pageCount(); ++i)
            pages << r.pageTexts(i);
    }
};

// addDocument reads the fifth character of a number. The '1' here makes a plain invoice without
// VAT, and the '2' in VatNo makes an invoice with 7 % VAT.
const QString FlatNo = QStringLiteral("IVNO1000001");
const QString VatNo = QStringLiteral("IVVA2000001");

void setSetting(Database &db, const QString &column, const QVariant &value)
{
    // The column name is spliced into the SQL text while the value is bound. Only the settings row
    // with of_id 1 changes.
    db.exec(QStringLiteral("update tanisys set %1 = :v where of_id = 1").arg(column), {{QStringLiteral(":v"), value}});
}

// The shop name is stored with blanks around it, and contextLines expects them trimmed. The tax id
// here is the valid one that shopTaxIdCheckedBeforeATaxInvoice treats as needing no question.
void setShop(Database &db)
{
    setSetting(db, QStringLiteral("OF_NAME"), QStringLiteral("  ร้านรุ่งเรืองพาณิชย์  "));
    setSetting(db, QStringLiteral("OF_ADD1"), QStringLiteral("99/1 ถนนสุขุมวิท"));
    setSetting(db, QStringLiteral("OF_ADD2"), QStringLiteral("แขวงคลองเตย เขตคลองเตย"));
    setSetting(db, QStringLiteral("OF_ADD4"), QStringLiteral("กรุงเทพฯ"));
    setSetting(db, QStringLiteral("OF_ZIP"), QStringLiteral("10110"));
    setSetting(db, QStringLiteral("OF_TEL"), QStringLiteral("02-555-0101"));
    setSetting(db, QStringLiteral("OF_TAXID"), QStringLiteral("0105551234567"));
}

void addCustomer(Database &db)
{
    // Customer C001 has credit code '5', which the print context turns into the 30-day payment
    // term. cust_attn is the branch text printed beside the customer's tax id.
    db.exec(QStringLiteral("insert into customer (cust_no, cust_name, cust_card, cust_attn, cust_add1, cust_add2, "
                           "cust_add4, cust_zip, cust_tel, cust_fax, cust_cre) values ('C001', 'บริษัท สมหวัง จำกัด', "
                           "'0105559999999', 'สำนักงานใหญ่', '12 ถนนพระราม 4', 'แขวงสีลม', 'กรุงเทพฯ', '10500', "
                           "'081-234-5678', '02-111-2222', '5')"));
}

// Per-line lot (attrib) and detail (attrib2). Lines beyond the given list get empty values,
// because QList::value returns a default LineDetail.
struct LineDetail
{
    QString attrib;
    QString attrib2;
};

// A document of n lines, each 2 x 125.50 = 251.00; flat-rate or VAT (7 %) by the kind digit.
void addDocument(Database &db, const QString &no, int n, const QList<LineDetail> &details = {})
{
    // The fifth character selects the kind. '2' and '4' mean VAT, '3' and '4' mean a stock receipt
    // stored in order0/order1, and anything else goes to invoice/invoice1. RCVV4000001 is
    // therefore a VAT receipt in order0.
    const bool vat = no.mid(4, 1) == QLatin1String("2") || no.mid(4, 1) == QLatin1String("4");
    const double total = 251.0 * n;
    // Two lines give 502.00, VAT 35.14 and a sum of 537.14. Without VAT the tax is 0 and the sum
    // equals the total.
    const double tax = vat ? total * 0.07 : 0;
    const bool receipt = no.mid(4, 1) == QLatin1String("3") || no.mid(4, 1) == QLatin1String("4");
    const QString head = receipt ? QStringLiteral("order0") : QStringLiteral("invoice");
    const QString body = receipt ? QStringLiteral("order1") : QStringLiteral("invoice1");
    // The table name is spliced in and the values are bound. inv_type stores the same kind digit
    // the number carries.
    db.exec(QStringLiteral("insert into %1 (inv_no, inv_type, inv_date, cust_no, cust_name, cust_card, sale_name, "
                           "ref_order, tax_rate, total, discount, after_discount, tax, sum_total, due_date, cust_cre) "
                           "values (:no, :type, '15/01/2024', 'C001', 'บริษัท สมหวัง จำกัด', '0105559999999', "
                           "'สมชาย', 'PO-778', :rate, :total, 0, :total, :tax, :sum, '14/02/2024', '5')")
                .arg(head),
            {{QStringLiteral(":no"), no},
             {QStringLiteral(":type"), no.mid(4, 1)},
             {QStringLiteral(":rate"), vat ? 7.0 : 0.0},
             {QStringLiteral(":total"), total},
             {QStringLiteral(":tax"), tax},
             {QStringLiteral(":sum"), total + tax}});
    // Each line is 2 units at 125.5, a price of 251, with codes P001, P002 and so on. With n = 0
    // only the header is written, which documentWithoutLines uses.
    for (int i = 0; i < n; ++i) {
        const LineDetail detail = details.value(i);
        db.exec(QStringLiteral("insert into %1 (inv_no, pro_no, pro_name, attrib, attrib2, pro_qty, pro_unit, "
                               "unit_price, discount, price, stk_post) values (:no, :code, :name, :a1, :a2, 2, "
                               "'ชิ้น', 125.5, 0, 251, 1)")
                    .arg(body),
                {{QStringLiteral(":no"), no},
                 {QStringLiteral(":code"), QStringLiteral("P%1").arg(i + 1, 3, 10, QLatin1Char('0'))},
                 {QStringLiteral(":name"), QStringLiteral("สินค้าทดสอบ %1").arg(i + 1)},
                 {QStringLiteral(":a1"), detail.attrib},
                 {QStringLiteral(":a2"), detail.attrib2}});
    }
}

// Keeps the prepared items in page order, so the first match is the first line printed. Items
// without a design item are skipped.
QList<PreparedItem> itemsNamed(Report &r, int page, const QString &name)
{
    QList<PreparedItem> out;
    for (const PreparedItem &i : r.pages().at(page).items) {
        if (i.item && i.item->name() == name)
            out << i;
    }
    return out;
}

// Every horizontal rule that runs through or touches a text of the same page, by item names.
QStringList rulesClearOfText(Report &r)
{
    // Collects a readable message for each offending rule, so a failure lists every collision on
    // every page rather than only the first.
    QStringList touching;
    for (int page = 0; page < r.pageCount(); ++page) {
        const QList<PreparedItem> &items = r.pages().at(page).items;
        for (const PreparedItem &rule : items) {
            if (!rule.item || rule.item->kind() != ReportItem::Kind::Line)
                continue;
            const QRectF line = rule.rect.normalized();
            // A vertical side has real height. Only rules at most half a unit tall are treated as
            // horizontal.
            if (line.height() > 0.5)
                continue; // frame sides
            for (const PreparedItem &text : items) {
                if (!text.item || text.item->kind() != ReportItem::Kind::Text
                    || (text.text.isEmpty() && text.lines.isEmpty()))
                    continue;
                // a memo reaches as far as its lines, not its designed height
                QRectF box = text.rect;
                // A memo designed 60 units tall holding 2 lines of 14 is checked as 28 tall. A
                // rule lower in its empty space is allowed.
                if (!text.lines.isEmpty())
                    box.setHeight(std::min(box.height(), text.lines.size() * text.lineHeight));
                // The horizontal overlap is strict, so a rule that only meets a text's edge does
                // not count as crossing it.
                const bool across = line.left() < box.right() && line.right() > box.left();
                // The rule's top may not lie within one unit of the text box. For a box from 100
                // to 118, a rule at 119 touches it and one at 119.5 is clear.
                const bool within = line.top() >= box.top() - 1 && line.top() <= box.bottom() + 1;
                if (across && within)
                    touching << QStringLiteral("page %1: rule at y %2 touches \"%3\" (%4, %5 to %6)")
                                    .arg(page + 1)
                                    .arg(line.top())
                                    .arg(text.text.isEmpty() ? text.lines.join(u' ') : text.text, text.item->name())
                                    .arg(box.top())
                                    .arg(box.bottom());
            }
        }
    }
    return touching;
}

// Counts every rule, frame sides included. The pre-printed form checks expect this count to be
// zero.
int lineItems(Report &r, int page)
{
    int n = 0;
    for (const PreparedItem &i : r.pages().at(page).items) {
        if (i.item && i.item->kind() == ReportItem::Kind::Line)
            ++n;
    }
    return n;
}

// Returns null when the document is not found for this print kind, or when no report could be
// built. A returned report is already prepared, so its pages and texts are filled.
std::unique_ptr<Report> saleReport(Database &db, const QString &no, int printKind)
{
    DocumentPrinter printer(db);
    const std::optional<DocumentPrintData> d = printer.load(no, printKind);
    if (!d)
        return nullptr;
    auto r = printer.buildSale(*d);
    if (r)
        r->prepare();
    return r;
}

} // namespace

class TestLayouts : public QObject
{
    Q_OBJECT

private slots:
    // Kind 0 is the document set, 1 the delivery note and 2 the receipt, as the row names read.
    // Language 0 is Thai, 1 English and 2 Lao. vat is the string "1" or "0".
    void titles_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("requisition");
        QTest::addColumn<QString>("title");
        const int full = int(DocumentLayouts::Layout::FullPage);
        const int half = int(DocumentLayouts::Layout::HalfPage);
        QTest::newRow("flat delivery th") << full << "0" << 1 << "0" << false << "ใบส่งสินค้า";
        QTest::newRow("flat receipt en full") << full << "0" << 2 << "1" << false << "Recieve";
        QTest::newRow("flat receipt en half") << half << "0" << 2 << "1" << false << "Reciept";
        QTest::newRow("flat set th full") << full << "0" << 0 << "0" << false << "ใบส่งของ/ใบเสร็จ";
        // A document without VAT is never called a tax invoice.
        QTest::newRow("flat set th half") << half << "0" << 0 << "0" << false << "ใบส่งของ/ใบเสร็จ";
        QTest::newRow("flat set en half") << half << "0" << 0 << "1" << false << "Inv/Recv";
        QTest::newRow("flat set lo") << full << "0" << 0 << "2" << false << "ໃບຮັບເງິນ";
        // A VAT document names itself "ใบกำกับภาษี" in every bill language, the English or Lao beside it.
        QTest::newRow("vat delivery th full") << full << "1" << 1 << "0" << false << "ใบส่งสินค้า/ใบกำกับภาษี";
        QTest::newRow("vat delivery en full") << full << "1" << 1 << "1" << false << "ใบกำกับภาษี / Tax Invoice";
        QTest::newRow("vat delivery en half") << half << "1" << 1 << "1" << false << "ใบกำกับภาษี / Reciept Tax Invoice";
        QTest::newRow("vat delivery lo full") << full << "1" << 1 << "2" << false << "ใบกำกับภาษี / ໃບສົ່ງສິນຄ້າ/ໃບອາກອນ";
        QTest::newRow("vat delivery lo half") << half << "1" << 1 << "2" << false << "ใบกำกับภาษี / ໃບສົ່ງສິນຄ້າ";
        QTest::newRow("vat receipt th") << full << "1" << 2 << "0" << false << "ใบเสร็จรับเงิน/ใบกำกับภาษี";
        QTest::newRow("vat receipt en half") << half << "1" << 2 << "1" << false << "ใบกำกับภาษี / Tax Invoice";
        QTest::newRow("vat set full th") << full << "1" << 0 << "0" << false << "ใบกำกับภาษี";
        QTest::newRow("vat set full en") << full << "1" << 0 << "1" << false << "ใบกำกับภาษี / Tax Invoice";
        QTest::newRow("vat set half th") << half << "1" << 0 << "0" << false << "ใบกำกับภาษี";
        QTest::newRow("vat set half en") << half << "1" << 0 << "1" << false << "ใบกำกับภาษี / SUIT TAX";
        QTest::newRow("vat set half lo") << half << "1" << 0 << "2" << false << "ใบกำกับภาษี / ເອກສານຊູດ";
        QTest::newRow("requisition th") << half << "1" << 2 << "0" << true << "ใบเบิก";
        QTest::newRow("requisition en") << half << "0" << 1 << "1" << true << "Lading";
        // The requisition title applies only to the half page. A full page with the flag set gets
        // the ordinary delivery-note title.
        QTest::newRow("requisition only on half") << full << "0" << 1 << "0" << true << "ใบส่งสินค้า";
    }
    void titles()
    {
        QFETCH(int, layout);
        QFETCH(QString, vat);
        QFETCH(int, kind);
        QFETCH(QString, lang);
        QFETCH(bool, requisition);
        QFETCH(QString, title);
        // documentTitle takes all five inputs and needs no database.
        QCOMPARE(DocumentLayouts::documentTitle(DocumentLayouts::Layout(layout), vat, kind, lang, requisition), title);
    }

    void narrowTitles_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("title");
        // Counter callers (pos_quick, pos_sql) and the editor caller (mobile) get different narrow
        // titles. A counter delivery note is titled as a receipt, while the editor keeps the
        // delivery-note title.
        QTest::newRow("editor delivery th") << "mobile" << 1 << "0"
                                            << "ใบส่งสินค้า";
        QTest::newRow("editor set th") << "mobile" << 0 << "0"
                                       << "ใบเสร็จรับเงิน";
        QTest::newRow("counter delivery th") << "pos_quick" << 1 << "0"
                                             << "ใบเสร็จรับเงิน";
        QTest::newRow("counter receipt en") << "pos_sql" << 2 << "1"
                                            << "Recieve";
        QTest::newRow("counter set en") << "pos_quick" << 0 << "1"
                                        << "Inv/Recv";
        QTest::newRow("editor delivery en") << "mobile" << 1 << "1"
                                            << "Invoice";
        QTest::newRow("lao") << "mobile" << 1 << "2"
                             << "ໃບຮັບເງິນ";
    }
    void narrowTitles()
    {
        QFETCH(QString, caller);
        QFETCH(int, kind);
        QFETCH(QString, lang);
        QFETCH(QString, title);
        // Only the caller and kind are set. vatDocument keeps its default here, unlike
        // narrowTaxTitles, which sets it to "1".
        PrintContext c;
        c.caller = caller;
        c.printKind = kind;
        QCOMPARE(DocumentLayouts::narrowTitle(c, lang), title);
    }

    void narrowTaxTitles_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        // For a VAT document the counter callers print the abbreviated tax-invoice title and the
        // editor prints the full one. The second language appears as a subtitle, which is empty
        // for Thai.
        QTest::newRow("counter th") << "pos_quick"
                                    << "0"
                                    << "ใบกำกับภาษีอย่างย่อ"
                                    << "";
        QTest::newRow("counter en") << "pos_quick"
                                    << "1"
                                    << "ใบกำกับภาษีอย่างย่อ"
                                    << "Abbreviated Tax Invoice";
        QTest::newRow("counter lo") << "pos_sql"
                                    << "2"
                                    << "ใบกำกับภาษีอย่างย่อ"
                                    << "ໃບອາກອນແບບຫຍໍ້";
        QTest::newRow("editor th") << "mobile"
                                   << "0"
                                   << "ใบกำกับภาษี"
                                   << "";
        QTest::newRow("editor en") << "mobile"
                                   << "1"
                                   << "ใบกำกับภาษี"
                                   << "Tax Invoice";
    }
    void narrowTaxTitles()
    {
        QFETCH(QString, caller);
        QFETCH(QString, lang);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        PrintContext c;
        c.caller = caller;
        c.vatDocument = QStringLiteral("1");
        // The print kind must not change either text. All three kinds are expected to give the
        // same title and subtitle.
        for (int kind : {PrintKind::DocumentSet, PrintKind::DeliveryNote, PrintKind::Receipt}) {
            c.printKind = kind;
            QCOMPARE(DocumentLayouts::narrowTitle(c, lang), title);
            QCOMPARE(DocumentLayouts::narrowSubtitle(c, lang), subtitle);
        }
    }

    // Every title of a VAT document holds the Thai words; no title of another document does.
    void taxInvoiceWordsInEveryTitle()
    {
        // Goes through every layout, kind and language with documentTitle's four-argument form,
        // which leaves the requisition flag at its default.
        for (auto layout : {DocumentLayouts::Layout::FullPage, DocumentLayouts::Layout::HalfPage}) {
            for (int kind : {PrintKind::DocumentSet, PrintKind::DeliveryNote, PrintKind::Receipt}) {
                for (const char *lang : {"0", "1", "2"}) {
                    const QString vat =
                        DocumentLayouts::documentTitle(layout, QStringLiteral("1"), kind, QString::fromLatin1(lang));
                    const QString flat =
                        DocumentLayouts::documentTitle(layout, QStringLiteral("0"), kind, QString::fromLatin1(lang));
                    QVERIFY2(vat.contains(QStringLiteral("ใบกำกับภาษี")), qPrintable(vat));
                    // A flat title must not contain "Tax" either, so an English tax title without
                    // the Thai words would also fail.
                    QVERIFY2(!flat.contains(QStringLiteral("ใบกำกับภาษี")) && !flat.contains(QStringLiteral("Tax")),
                             qPrintable(flat));
                }
            }
        }
    }

    void paymentTermText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("text");
        // The stored value is an index into the credit list. 0 is cash, 5 is 30 days, 9 is 120
        // days with its trailing blank kept, 13 is 240 days and stays Thai even for Lao, 20 is two
        // months, and 24 is the last entry. 25, -1 and non-numbers give empty text.
        QTest::newRow("cash th") << "0"
                                 << "0"
                                 << "สด";
        QTest::newRow("cash en") << "0"
                                 << "1"
                                 << "Cash";
        QTest::newRow("30 days en") << "5"
                                    << "1"
                                    << "30 d.";
        QTest::newRow("120 days keeps its blank") << "9"
                                                  << "1"
                                                  << "120 d. ";
        QTest::newRow("240 days lo is thai") << "13"
                                             << "2"
                                             << "240 ว.";
        QTest::newRow("2 months en") << "20"
                                     << "1"
                                     << "2 m.";
        QTest::newRow("last") << "24"
                              << "0"
                              << "6 ด.";
        QTest::newRow("outside") << "25"
                                 << "0"
                                 << "";
        QTest::newRow("negative") << "-1"
                                  << "1"
                                  << "";
        QTest::newRow("not a number") << "x"
                                      << "0"
                                      << "";
    }
    void paymentTermText()
    {
        QFETCH(QString, stored);
        QFETCH(QString, lang);
        QFETCH(QString, text);
        QCOMPARE(PrintText::paymentTerm(stored, lang), text);
    }

    void amountInWordsFollowsBillLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("words");
        // The Thai words end in a blank and the English words have no blanks between them. The Lao
        // row takes its expected text from AmountInWordsLao itself, so it checks the routing by
        // language rather than the Lao wording.
        QTest::newRow("thai") << "0"
                              << "หนึ่งพันสองร้อยสามสิบสี่บาทห้าสิบสตางค์ ";
        QTest::newRow("english") << "1"
                                 << "OnethousandTwohundredThirty-fourBahtAndFiftyStang";
        QTest::newRow("lao") << "2" << AmountInWordsLao(QStringLiteral("1234.50"));
    }
    void amountInWordsFollowsBillLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, words);
        // 1234.495 is held as slightly less; the two-place formatting still gives 1234.50.
        QCOMPARE(DocumentLayouts::amountInWords(1234.495, lang), words);
    }

    void contextLines()
    {
        TestShop shop;
        auto db = shop.connect();
        setShop(*db);
        addCustomer(*db);
        addDocument(*db, FlatNo, 1);
        // Only the flat invoice exists. It is loaded as a receipt to see which fields the context
        // fills from the header, customer and shop rows.
        const std::optional<DocumentPrintData> d = DocumentPrinter(*db).load(FlatNo, PrintKind::Receipt);
        QVERIFY(d);
        const PrintContext &c = d->context;
        // Documents loaded through DocumentPrinter::load carry the editor caller, not a counter
        // one.
        QCOMPARE(c.caller, QStringLiteral("mobile"));
        QCOMPARE(c.vatDocument, QStringLiteral("0"));
        QCOMPARE(c.printKind, PrintKind::Receipt);
        QCOMPARE(c.number, FlatNo);
        QCOMPARE(c.date, QStringLiteral("15/01/2024"));
        QCOMPARE(c.dueDate, QStringLiteral("14/02/2024"));
        // Credit code '5' from the header gives the 30-day term in Thai words, the default bill
        // language.
        QCOMPARE(c.paymentTerm, QStringLiteral("30 ว."));
        // The name stored with surrounding blanks comes back trimmed.
        QCOMPARE(c.shopName, QStringLiteral("ร้านรุ่งเรืองพาณิชย์"));
        // The first address line joins OF_ADD1 and OF_ADD2 with one space. OF_ADD4, the zip code,
        // the phone and the tax id form the second line with the wider gaps shown.
        QCOMPARE(c.shopAddress, QStringLiteral("99/1 ถนนสุขุมวิท แขวงคลองเตย เขตคลองเตย"));
        QCOMPARE(c.shopSecondLine,
                 QStringLiteral("กรุงเทพฯ 10110  โทร. 02-555-0101  เลขประจำตัวผู้เสียภาษี   0105551234567"));
        QCOMPARE(c.customerName, QStringLiteral("บริษัท สมหวัง จำกัด"));
        QCOMPARE(c.customerAddress,
                 QStringLiteral("12 ถนนพระราม 4 แขวงสีลม กรุงเทพฯ 10500  โทร. 081-234-5678 02-111-2222"));
        // The customer's cust_attn goes first as the branch text, followed by the tax-id caption
        // and the id from cust_card.
        QCOMPARE(c.customerBranch, QStringLiteral("สำนักงานใหญ่    เลขประจำตัวผู้เสียภาษี  0105559999999"));
        QVERIFY(!c.cashPayment);
        QCOMPARE(d->lines.size(), 1);
        // VatNo was never written in this test, so loading it finds nothing.
        QCOMPARE(DocumentPrinter(*db).load(VatNo, 1).has_value(), false);
    }

    void fullPageTwoPagesTotalsOnLastPage()
    {
        TestShop shop;
        auto db = shop.connect();
        setShop(*db);
        addCustomer(*db);
        // Twenty lines at 251.00 make 5,020.00. They do not fit on one full page, so the report
        // needs two pages.
        addDocument(*db, FlatNo, 20);
        auto r = saleReport(*db, FlatNo, PrintKind::DeliveryNote);
        QVERIFY(r);
        QCOMPARE(r->pageCount(), 2);
        const QString words = QStringLiteral("ห้าพันยี่สิบบาทถ้วน");
        const QStringList first = r->pageTexts(0);
        const QStringList second = r->pageTexts(1);
        QVERIFY(first.contains(QStringLiteral("Page ( 1 / 2 )")));
        QVERIFY(second.contains(QStringLiteral("Page ( 2 / 2 )")));
        QVERIFY(!first.contains(words));
        QVERIFY(!first.contains(QStringLiteral("5,020.00")));
        QVERIFY(second.contains(words));
        // The total, the amount after discount and the grand total all show 5,020.00, and they
        // appear only on the last page.
        QCOMPARE(second.count(QStringLiteral("5,020.00")), 3); // total, after discount, grand total
        // The captions stay on both pages.
        QVERIFY(first.contains(QStringLiteral("รวมทั้งสิ้น")));
        QVERIFY(second.contains(QStringLiteral("รวมทั้งสิ้น")));
        // Every line printed once, in AUTO order.
        QStringList codes;
        // Line codes are gathered across both pages in order. A line repeated or lost at the page
        // break would change the count or the first and last codes.
        for (int p = 0; p < 2; ++p) {
            for (const PreparedItem &i : itemsNamed(*r, p, QStringLiteral("code")))
                codes << i.text;
        }
        QCOMPARE(codes.size(), 20);
        QCOMPARE(codes.first(), QStringLiteral("P001"));
        QCOMPARE(codes.last(), QStringLiteral("P020"));

        // The same through the PDF's text.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
        // pdfPageText numbers pages from 1. The Thai words are compared only after readableThai
        // has processed the extracted text.
        QVERIFY(r->exportPdf(pdf));
        const QString pdf1 = pdfPageText(pdf, 1);
        const QString pdf2 = pdfPageText(pdf, 2);
        QVERIFY2(pdf1.contains(QStringLiteral("Page ( 1 / 2 )")), qPrintable(pdf1));
        QVERIFY(!readableThai(pdf1).contains(words));
        QVERIFY(!pdf1.contains(QStringLiteral("5,020.00")));
        QVERIFY2(readableThai(pdf2).contains(words), qPrintable(pdf2));
        QVERIFY(pdf2.contains(QStringLiteral("5,020.00")));
    }

    void preprintedFormPrintsDataAtSamePlaces()
    {
        TestShop shop;
        auto db = shop.connect();
        setShop(*db);
        addCustomer(*db);
        addDocument(*db, VatNo, 3);
        // The first report is built with the default LINE1 and the second after LINE1 is set to
        // "0", which selects the pre-printed form.
        auto blank = saleReport(*db, VatNo, PrintKind::Receipt);
        setSetting(*db, QStringLiteral("LINE1"), QStringLiteral("0"));
        auto form = saleReport(*db, VatNo, PrintKind::Receipt);
        QVERIFY(blank && form);

        const QStringList data{QStringLiteral("title"),
                               QStringLiteral("shopName"),
                               QStringLiteral("number"),
                               QStringLiteral("date"),
                               QStringLiteral("customerCode"),
                               QStringLiteral("customerName"),
                               QStringLiteral("customerAddress"),
                               QStringLiteral("paymentTerm"),
                               QStringLiteral("dueDate"),
                               QStringLiteral("code"),
                               QStringLiteral("name"),
                               QStringLiteral("amount"),
                               QStringLiteral("total"),
                               QStringLiteral("tax"),
                               QStringLiteral("taxRate"),
                               QStringLiteral("words"),
                               QStringLiteral("grandTotal"),
                               QStringLiteral("page")};
        // Every data item must appear the same number of times, at the very same rectangle and
        // with the same text, on both forms. Paper already printed with the captions then lines up
        // with the data.
        for (const QString &name : data) {
            const QList<PreparedItem> a = itemsNamed(*blank, 0, name);
            const QList<PreparedItem> b = itemsNamed(*form, 0, name);
            QVERIFY2(!a.isEmpty(), qPrintable(name));
            QCOMPARE(b.size(), a.size());
            for (int i = 0; i < a.size(); ++i) {
                QCOMPARE(b.at(i).rect, a.at(i).rect);
                QCOMPARE(b.at(i).text, a.at(i).text);
            }
        }
        const QStringList captions{QStringLiteral("เลขที่"),   QStringLiteral("วันที่"),    QStringLiteral("ชื่อลูกค้า"),
                                   QStringLiteral("รายการ"), QStringLiteral("รวมเงิน"), QStringLiteral("รวมทั้งสิ้น"),
                                   QStringLiteral("ผู้รับของ"), QStringLiteral("ผู้จัดการ")};
        const QStringList blankTexts = blank->pageTexts(0);
        const QStringList formTexts = form->pageTexts(0);
        // The pre-printed form drops the captions and every rule, because the paper already
        // carries them.
        for (const QString &c : captions) {
            QVERIFY2(blankTexts.contains(c), qPrintable(c));
            QVERIFY2(!formTexts.contains(c), qPrintable(c));
        }
        QVERIFY(lineItems(*blank, 0) > 0);
        QCOMPARE(lineItems(*form, 0), 0);
    }

    void titleAndSignatures_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("signatures");
        // The document set prints no signature captions. The delivery note and the receipt print
        // all three.
        QTest::newRow("flat delivery") << FlatNo << 1 << "ใบส่งสินค้า" << true;
        QTest::newRow("flat set") << FlatNo << 0 << "ใบส่งของ/ใบเสร็จ" << false;
        QTest::newRow("vat receipt") << VatNo << 2 << "ใบเสร็จรับเงิน/ใบกำกับภาษี" << true;
        QTest::newRow("vat set") << VatNo << 0 << "ใบกำกับภาษี" << false;
    }
    void titleAndSignatures()
    {
        QFETCH(QString, number);
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(bool, signatures);
        TestShop shop;
        auto db = shop.connect();
        // No shop or customer rows are written. The title and signature blocks must still come out
        // from the document alone.
        addDocument(*db, number, 2);
        auto r = saleReport(*db, number, kind);
        QVERIFY(r);
        const QList<PreparedItem> titles = itemsNamed(*r, 0, QStringLiteral("title"));
        QCOMPARE(titles.isEmpty(), title.isEmpty());
        if (!title.isEmpty())
            QCOMPARE(titles.first().text, title);
        const QStringList texts = r->pageTexts(0);
        for (const QString &s : {QStringLiteral("ผู้รับของ"), QStringLiteral("ผู้ส่งของ"), QStringLiteral("ผู้จัดการ")})
            QCOMPARE(texts.contains(s), signatures);
        // The signature lines stay.
        QVERIFY(lineItems(*r, 0) >= 4);
        // Tax rate and "%" only on VAT documents.
        QCOMPARE(itemsNamed(*r, 0, QStringLiteral("taxRate")).isEmpty(), number == FlatNo);
        // Only the VAT document carries a taxRate item, and its text is the 7 stored by
        // addDocument.
        if (number == VatNo)
            QCOMPARE(itemsNamed(*r, 0, QStringLiteral("taxRate")).first().text, QStringLiteral("7"));
    }

    void lotRow_data()
    {
        QTest::addColumn<QString>("fgSn");
        QTest::addColumn<QString>("attrib");
        QTest::addColumn<QString>("attrib2");
        QTest::addColumn<QString>("row");
        // FG_SN "1" turns on the lot row. That row joins lot and detail with a blank, shows either
        // one alone, and is absent when both are empty or when FG_SN is "0".
        QTest::newRow("lot and detail") << "1"
                                        << "L01"
                                        << "red"
                                        << "L01 red";
        QTest::newRow("lot alone") << "1"
                                   << "L01"
                                   << ""
                                   << "L01";
        QTest::newRow("detail alone") << "1"
                                      << ""
                                      << "red"
                                      << "red";
        QTest::newRow("neither") << "1"
                                 << ""
                                 << ""
                                 << "";
        QTest::newRow("setting off") << "0"
                                     << "L01"
                                     << "red"
                                     << "";
    }
    void lotRow()
    {
        QFETCH(QString, fgSn);
        QFETCH(QString, attrib);
        QFETCH(QString, attrib2);
        QFETCH(QString, row);
        TestShop shop;
        auto db = shop.connect();
        setSetting(*db, QStringLiteral("FG_SN"), fgSn);
        // Only the first line gets the lot and detail, so at most one lot row is expected.
        addDocument(*db, FlatNo, 2, {{attrib, attrib2}});
        auto r = saleReport(*db, FlatNo, 1);
        QVERIFY(r);
        const QList<PreparedItem> names = itemsNamed(*r, 0, QStringLiteral("name"));
        const QList<PreparedItem> lots = itemsNamed(*r, 0, QStringLiteral("lot"));
        QCOMPARE(names.size(), 2);
        // Without a lot row the line pitch is 22 units. With one, the row sits 18 units under the
        // name at the same x, and the next name moves to 42 units below the first.
        if (row.isEmpty()) {
            QVERIFY(lots.isEmpty());
            QCOMPARE(names.at(1).rect.top() - names.at(0).rect.top(), 22.0);
            return;
        }
        QCOMPARE(lots.size(), 1);
        QCOMPARE(lots.first().text, row);
        // Under the product name, at its x.
        QCOMPARE(lots.first().rect.left(), names.first().rect.left());
        QCOMPARE(lots.first().rect.top() - names.first().rect.top(), 18.0);
        QCOMPARE(names.at(1).rect.top() - names.at(0).rect.top(), 42.0);
    }

    void lineNumbersOrCodes_data()
    {
        QTest::addColumn<QString>("view2");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<double>("nameX");
        // VIEW2 "1" prints line numbers in the lineNo column and moves the name column to 52
        // units. "0" prints codes and puts names at 109 units.
        QTest::newRow("codes") << "0" << QStringList{"P001", "P002", "P003"} << 109.0;
        QTest::newRow("numbers") << "1" << QStringList{"1", "2", "3"} << 52.0;
    }
    void lineNumbersOrCodes()
    {
        QFETCH(QString, view2);
        QFETCH(QStringList, first);
        QFETCH(double, nameX);
        TestShop shop;
        auto db = shop.connect();
        setSetting(*db, QStringLiteral("VIEW2"), view2);
        addDocument(*db, FlatNo, 3);
        auto r = saleReport(*db, FlatNo, 1);
        QVERIFY(r);
        const QString column = view2 == QLatin1String("1") ? QStringLiteral("lineNo") : QStringLiteral("code");
        QStringList texts;
        for (const PreparedItem &i : itemsNamed(*r, 0, column))
            texts << i.text;
        QCOMPARE(texts, first);
        // With PRN_LEFT at zero the left margin is 1 mm, as marginsFromSettings shows. Item
        // positions are measured from that margin.
        const double left = Report::mmToUnits(1);
        QCOMPARE(itemsNamed(*r, 0, QStringLiteral("name")).first().rect.left(), left + nameX);
        QCOMPARE(r->pageTexts(0).contains(QStringLiteral("P001")), view2 == QLatin1String("0"));
    }

    void halfPageContinuation()
    {
        TestShop shop;
        auto db = shop.connect();
        // LINE5 "1" selects the half page. LINE2 "0" keeps it from being a requisition.
        setSetting(*db, QStringLiteral("LINE5"), QStringLiteral("1"));
        setSetting(*db, QStringLiteral("LINE2"), QStringLiteral("0"));
        addCustomer(*db);
        // Ten lines make 2,510.00, which overflow one half page onto a second.
        addDocument(*db, FlatNo, 10);
        auto r = saleReport(*db, FlatNo, PrintKind::Receipt);
        QVERIFY(r);
        // Sizes are compared after rounding to whole units, so the millimetre conversion need not
        // match to the last fraction.
        QCOMPARE(r->pageSize().toSize(), QSizeF(Report::mmToUnits(210), Report::mmToUnits(137)).toSize());
        QCOMPARE(r->pageCount(), 2);
        const QStringList first = r->pageTexts(0);
        const QStringList last = r->pageTexts(1);
        // Only the first page carries the page-continues mark. Totals, words and the net total
        // caption appear only on the last page.
        QVERIFY(first.contains(QStringLiteral("หน้า 1  (ยังมีต่อ...)")));
        QVERIFY(!first.contains(QStringLiteral("สองพันห้าร้อยสิบบาทถ้วน")));
        QVERIFY(!first.contains(QStringLiteral("2,510.00")));
        QVERIFY(!first.contains(QStringLiteral("รวมสุทธิ")));
        QVERIFY(!first.contains(QStringLiteral("ภาษีมูลค่าเพิ่ม 7 % ")));
        QVERIFY(last.contains(QStringLiteral("สองพันห้าร้อยสิบบาทถ้วน")));
        QVERIFY(last.contains(QStringLiteral("2,510.00")));
        QVERIFY(last.contains(QStringLiteral("รวมสุทธิ")));
        QVERIFY(!last.join(QLatin1Char('|')).contains(QStringLiteral("ยังมีต่อ")));
        // A receipt: its title, the customer caption and the payment lines.
        QCOMPARE(itemsNamed(*r, 0, QStringLiteral("title")).first().text, QStringLiteral("ใบเสร็จรับเงิน"));
        QVERIFY(first.contains(QStringLiteral("ได้รับเงินจาก")));
        QVERIFY(first.contains(QStringLiteral("ผู้รับเงิน")));
        QVERIFY(!itemsNamed(*r, 0, QStringLiteral("paymentLine")).isEmpty());
        QVERIFY(first.contains(QStringLiteral("สำนักงานใหญ่    เลขประจำตัวผู้เสียภาษี  0105559999999")));
    }

    void halfPageForms_data()
    {
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line2");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // LINE1 "0" is the pre-printed form without captions or rules. LINE2 "1" is the
        // requisition, which swaps the customer caption for the requisitioner's.
        QTest::newRow("delivery note") << "1"
                                       << "0"
                                       << "ใบส่งสินค้า" << QStringList{"ลูกค้า", "ผู้ส่งของ", "รวมสุทธิ", "เลขที่บิล", "จำนวน"}
                                       << QStringList{"ผู้เบิก", "ได้รับเงินจาก"};
        QTest::newRow("requisition") << "1"
                                     << "1"
                                     << "ใบเบิก" << QStringList{"ผู้เบิก", "ผู้ส่งของ"} << QStringList{"ลูกค้า"};
        QTest::newRow("pre-printed") << "0"
                                     << "0"
                                     << "ใบส่งสินค้า" << QStringList{"จำนวน", "ราคา/หน่วย", "ภาษีมูลค่าเพิ่ม 7 % "}
                                     << QStringList{"ลูกค้า",   "ที่อยู่",    "เลขที่บิล", "วันที่",   "รหัส",
                                                    "รายการ", "เป็นเงิน", "รวมสุทธิ", "ผู้ส่งของ"};
    }
    void halfPageForms()
    {
        QFETCH(QString, line1);
        QFETCH(QString, line2);
        QFETCH(QString, title);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        TestShop shop;
        auto db = shop.connect();
        setSetting(*db, QStringLiteral("LINE5"), QStringLiteral("1"));
        setSetting(*db, QStringLiteral("LINE1"), line1);
        setSetting(*db, QStringLiteral("LINE2"), line2);
        addDocument(*db, FlatNo, 2);
        auto r = saleReport(*db, FlatNo, PrintKind::DeliveryNote);
        QVERIFY(r);
        QCOMPARE(r->pageCount(), 1);
        QCOMPARE(itemsNamed(*r, 0, QStringLiteral("title")).first().text, title);
        const QStringList texts = r->pageTexts(0);
        for (const QString &t : present)
            QVERIFY2(texts.contains(t), qPrintable(t + QStringLiteral(" in ") + texts.join(QLatin1Char('|'))));
        for (const QString &t : absent)
            QVERIFY2(!texts.contains(t), qPrintable(t));
        // The page has no rules exactly when LINE1 is "0".
        QCOMPARE(lineItems(*r, 0) == 0, line1 == QLatin1String("0"));
        // No payment line on a delivery note.
        QVERIFY(itemsNamed(*r, 0, QStringLiteral("paymentLine")).isEmpty());
    }

    // A VAT document on every layout and in Thai and English: the title words, the seller's tax
    // id with its branch (office 003), the buyer's tax id with its branch (CUST_ATTN "2"), and the
    // VAT apart from the total; read from the report's texts and from the PDF's text.
    void taxInvoiceOnPaper_data()
    {
        // LINE5 "2" and "3" are full pages, "1" the half page and "0" the narrow slip. Each is
        // paired with a print kind that prints on it.
        QTest::addColumn<QString>("line5");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("kind");
        for (const char *lang : {"0", "1"}) {
            const QString l = QString::fromLatin1(lang);
            QTest::addRow("full page, lang %s", lang) << "2" << l << int(PrintKind::DeliveryNote);
            QTest::addRow("full page set, lang %s", lang) << "3" << l << int(PrintKind::DocumentSet);
            QTest::addRow("half page, lang %s", lang) << "1" << l << int(PrintKind::Receipt);
            QTest::addRow("narrow, lang %s", lang) << "0" << l << int(PrintKind::Receipt);
        }
    }
    void taxInvoiceOnPaper()
    {
        QFETCH(QString, line5);
        QFETCH(QString, lang);
        QFETCH(int, kind);
        TestShop shop;
        auto db = shop.connect();
        setShop(*db);
        // Office number 003 is printed as branch 00003, and the customer's cust_attn "2" as branch
        // 00002. Both are padded to five digits.
        setSetting(*db, QStringLiteral("OF_NO"), QStringLiteral("003"));
        setSetting(*db, QStringLiteral("LINE5"), line5);
        setSetting(*db, QStringLiteral("LANG_BILL"), lang);
        addCustomer(*db);
        db->exec(QStringLiteral("update customer set cust_attn = '2' where cust_no = 'C001'"));
        addDocument(*db, VatNo, 2); // 502.00 + VAT 35.14 = 537.14
        auto r = saleReport(*db, VatNo, kind);
        QVERIFY(r);
        QCOMPARE(r->pageCount(), 1);
        const QString texts = r->pageTexts(0).join(QLatin1Char('|'));
        const QStringList wanted{QStringLiteral("ใบกำกับภาษี"),     QStringLiteral("0105551234567"),
                                 QStringLiteral("สาขาที่ 00003"),   QStringLiteral("บริษัท สมหวัง จำกัด"),
                                 QStringLiteral("0105559999999"), QStringLiteral("สาขาที่ 00002"),
                                 QStringLiteral("สินค้าทดสอบ 2"),   QStringLiteral("35.14"),
                                 QStringLiteral("537.14"),        VatNo,
                                 QStringLiteral("15/01/2024")};
        for (const QString &w : wanted)
            QVERIFY2(texts.contains(w), qPrintable(w + QStringLiteral(" not in ") + texts));
        // English paper adds the English branch caption beside the Thai one.
        if (lang == QLatin1String("1"))
            QVERIFY2(texts.contains(QStringLiteral("Branch 00003")), qPrintable(texts));
        // The report is built directly rather than through printSale, and the copy mark is
        // expected to be absent.
        QVERIFY(!texts.contains(QStringLiteral("สำเนา")));
        // The buyer's address on the full tax invoice.
        QVERIFY2(texts.contains(QStringLiteral("12 ถนนพระราม 4")), qPrintable(texts));

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("tax.pdf"));
        QVERIFY(r->exportPdf(pdf));
        // The same key texts must survive into the PDF. This covers the font and shaping path as
        // well as the report's own strings.
        const QString onPaper = readableThai(pdfPageText(pdf, 1));
        for (const QString &w : {QStringLiteral("ใบกำกับภาษี"), QStringLiteral("0105551234567"),
                                 QStringLiteral("สาขาที่ 00003"), QStringLiteral("0105559999999"),
                                 QStringLiteral("สาขาที่ 00002"), QStringLiteral("35.14"), QStringLiteral("537.14")})
            QVERIFY2(onPaper.contains(w), qPrintable(w + QStringLiteral(" not in the PDF: ") + onPaper));
        // Kept for a look at the pages when asked for.
        const QString keep = qEnvironmentVariable("RANKHA_KEEP_PRINTS");
        // The PDF is copied only when the environment variable names a folder. The file name
        // carries LINE5, the language and the kind.
        if (!keep.isEmpty())
            QFile::copy(pdf, QDir(keep).filePath(QStringLiteral("tax-%1-%2-%3.pdf").arg(line5, lang).arg(kind)));
    }

    // Without VAT no layout calls the document a tax invoice.
    void flatDocumentIsNoTaxInvoice_data()
    {
        QTest::addColumn<QString>("line5");
        QTest::addColumn<QString>("lang");
        // Covers the narrow, half and full layouts in Thai and English. Each combination is then
        // built for all three kinds.
        for (const char *line5 : {"0", "1", "2"}) {
            for (const char *lang : {"0", "1"})
                QTest::addRow("line5 %s lang %s", line5, lang)
                    << QString::fromLatin1(line5) << QString::fromLatin1(lang);
        }
    }
    void flatDocumentIsNoTaxInvoice()
    {
        QFETCH(QString, line5);
        QFETCH(QString, lang);
        TestShop shop;
        auto db = shop.connect();
        setShop(*db);
        setSetting(*db, QStringLiteral("LINE5"), line5);
        setSetting(*db, QStringLiteral("LANG_BILL"), lang);
        addCustomer(*db);
        addDocument(*db, FlatNo, 2);
        for (int kind : {PrintKind::DocumentSet, PrintKind::DeliveryNote, PrintKind::Receipt}) {
            auto r = saleReport(*db, FlatNo, kind);
            QVERIFY(r);
            const QString texts = r->pageTexts(0).join(QLatin1Char('|'));
            QVERIFY2(!texts.contains(QStringLiteral("ใบกำกับภาษี")) && !texts.contains(QStringLiteral("Tax Invoice")),
                     qPrintable(texts));
        }
    }

    // The first print of a document is the original; every later one says it is a copy.
    void reprintIsACopy_data()
    {
        QTest::addColumn<QString>("line5");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("mark");
        // The copy mark in the bill language for each layout.
        QTest::newRow("full th") << "2"
                                 << "0"
                                 << "สำเนา";
        QTest::newRow("half en") << "1"
                                 << "1"
                                 << "Copy";
        QTest::newRow("narrow th") << "0"
                                   << "0"
                                   << "สำเนา";
    }
    void reprintIsACopy()
    {
        QFETCH(QString, line5);
        QFETCH(QString, lang);
        QFETCH(QString, mark);
        TestShop shop;
        auto db = shop.connect();
        setShop(*db);
        setSetting(*db, QStringLiteral("LINE5"), line5);
        setSetting(*db, QStringLiteral("LANG_BILL"), lang);
        addCustomer(*db);
        addDocument(*db, VatNo, 1);
        addDocument(*db, FlatNo, 1);
        // printSale's output is recorded instead of shown while the guard is alive.
        RecordingOutput out;
        ReportOutputGuard guard(&out);
        DocumentPrinter printer(*db);
        // The first print of VatNo is the original and its second print is a copy. FlatNo's first
        // print carries no mark, so the count is kept per document.
        QCOMPARE(printer.printSale(VatNo, PrintKind::Receipt), PrintOutcome::Previewed);
        QCOMPARE(printer.printSale(VatNo, PrintKind::Receipt), PrintOutcome::Previewed);
        QCOMPARE(printer.printSale(FlatNo, PrintKind::Receipt), PrintOutcome::Previewed);
        QCOMPARE(out.pages.size(), 3);
        QVERIFY(!out.pages.at(0).contains(mark));
        QVERIFY2(out.pages.at(1).contains(mark), qPrintable(out.pages.at(1).join(QLatin1Char('|'))));
        QVERIFY(!out.pages.at(2).contains(mark)); // another document's first print
        // Each printSale raised the stored count by one, so two prints leave 2.
        QCOMPARE(db->scalar(QStringLiteral("select prn_count from invoice where inv_no = :no"),
                            {{QStringLiteral(":no"), VatNo}})
                     .toInt(),
                 2);
        // The shop's tax id is valid, so printing asked the user nothing.
        QVERIFY(shop.prompter.shown.isEmpty());
    }

    // A database from before the print count opens with the column added, and its documents
    // print as originals first and copies after.
    void olderDatabaseGetsThePrintCount()
    {
        // The inner block's connection is closed before the second connect, which must find the
        // column missing and add it.
        TestShop shop;
        {
            auto db = shop.connect();
            setShop(*db);
            addDocument(*db, VatNo, 1);
            db->exec(QStringLiteral("ALTER TABLE invoice DROP COLUMN PRN_COUNT"));
            QVERIFY(!SchemaUpkeep::hasColumn(*db, QStringLiteral("invoice"), QStringLiteral("PRN_COUNT")));
        }
        auto db = shop.connect();
        // The column is back after reconnecting. The two prints below then show the count starting
        // from the original.
        QVERIFY(SchemaUpkeep::hasColumn(*db, QStringLiteral("invoice"), QStringLiteral("PRN_COUNT")));
        RecordingOutput out;
        ReportOutputGuard guard(&out);
        DocumentPrinter printer(*db);
        QCOMPARE(printer.printSale(VatNo, PrintKind::Receipt), PrintOutcome::Previewed);
        QCOMPARE(printer.printSale(VatNo, PrintKind::Receipt), PrintOutcome::Previewed);
        QVERIFY(!out.pages.at(0).contains(QStringLiteral("สำเนา")));
        QVERIFY(out.pages.at(1).contains(QStringLiteral("สำเนา")));
    }

    // A tax invoice of a shop whose tax id is missing or fails its check digit: the user is told
    // and chooses to print anyway or stop. A valid id, or a document without VAT, asks nothing.
    void shopTaxIdCheckedBeforeATaxInvoice_data()
    {
        // The shop tax id is given as valid, empty, valid with its last digit changed, or twelve
        // digits long. answerYes scripts the reply to the question, and a flat document must never
        // be asked about.
        QTest::addColumn<QString>("taxId");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("outcome");
        const int shown = int(PrintOutcome::Previewed);
        const int stopped = int(PrintOutcome::Stopped);
        QTest::newRow("valid: no question") << "0105551234567" << VatNo << false << false << shown;
        QTest::newRow("empty, stop") << "" << VatNo << false << true << stopped;
        QTest::newRow("empty, print anyway") << "" << VatNo << true << true << shown;
        QTest::newRow("bad check digit, stop") << "0105551234568" << VatNo << false << true << stopped;
        QTest::newRow("twelve digits, print anyway") << "010555123456" << VatNo << true << true << shown;
        QTest::newRow("no VAT: no question") << "" << FlatNo << false << false << shown;
    }
    void shopTaxIdCheckedBeforeATaxInvoice()
    {
        QFETCH(QString, taxId);
        QFETCH(QString, number);
        QFETCH(bool, answerYes);
        QFETCH(bool, asked);
        QFETCH(int, outcome);
        TestShop shop;
        auto db = shop.connect();
        setShop(*db);
        setSetting(*db, QStringLiteral("OF_TAXID"), taxId);
        addDocument(*db, number, 1);
        RecordingOutput out;
        ReportOutputGuard guard(&out);
        // The scripted prompter gives this answer to the single question expected.
        shop.prompter.answers = {answerYes ? Prompter::Answer::Yes : Prompter::Answer::No};
        QCOMPARE(int(DocumentPrinter(*db).printSale(number, PrintKind::Receipt)), outcome);
        // A stopped print must not reach the output at all.
        QCOMPARE(out.calls.size(), outcome == int(PrintOutcome::Previewed) ? 1 : 0);
        QStringList questions;
        for (const auto &sh : shop.prompter.shown) {
            if (sh.kind == ScriptedPrompter::Shown::Ask)
                questions << sh.text;
        }
        // Exactly one question, worded by shopTaxIdQuestion. It names the bad id, or says that
        // none exists when the id is empty.
        QCOMPARE(questions, asked ? QStringList{DocumentPrinter::shopTaxIdQuestion(taxId)} : QStringList());
        if (asked)
            QVERIFY(questions.first().contains(taxId.isEmpty() ? QStringLiteral("ยังไม่มีเลขประจำตัวผู้เสียภาษี") : taxId));
    }

    void settingsChooseLayoutAndOutput_data()
    {
        // LINE5 picks the paper: "0" is 75 by 150 mm, "1" is 210 by 137 mm, "2" and "3" are 215.9
        // by 279.4 mm, and "4" prints nothing. VIEW1 "0" previews, "1" prints and "2" prints
        // nothing.
        QTest::addColumn<QString>("line5");
        QTest::addColumn<QString>("view1");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QSizeF>("paperMm");
        QTest::newRow("narrow preview") << "0"
                                        << "0" << int(PrintOutcome::Previewed) << "preview" << QSizeF(75, 150);
        QTest::newRow("half print") << "1"
                                    << "1" << int(PrintOutcome::Printed) << "print" << QSizeF(210, 137);
        QTest::newRow("full") << "2"
                              << "0" << int(PrintOutcome::Previewed) << "preview" << QSizeF(215.9, 279.4);
        QTest::newRow("full big font") << "3"
                                       << "1" << int(PrintOutcome::Printed) << "print" << QSizeF(215.9, 279.4);
        QTest::newRow("customer paper: nothing") << "4"
                                                 << "0" << int(PrintOutcome::NotPrinted) << "" << QSizeF();
        QTest::newRow("not printed") << "2"
                                     << "2" << int(PrintOutcome::NotPrinted) << "" << QSizeF();
    }
    void settingsChooseLayoutAndOutput()
    {
        QFETCH(QString, line5);
        QFETCH(QString, view1);
        QFETCH(int, outcome);
        QFETCH(QString, call);
        QFETCH(QSizeF, paperMm);
        TestShop shop;
        auto db = shop.connect();
        setSetting(*db, QStringLiteral("LINE5"), line5);
        setSetting(*db, QStringLiteral("VIEW1"), view1);
        addDocument(*db, FlatNo, 2);
        RecordingOutput out;
        ReportOutputGuard guard(&out);
        // Kind 1 is the delivery note.
        QCOMPARE(int(DocumentPrinter(*db).printSale(FlatNo, 1)), outcome);
        QCOMPARE(out.calls, call.isEmpty() ? QStringList() : QStringList{call});
        if (!call.isEmpty()) {
            QCOMPARE(out.pageSize.toSize(),
                     QSizeF(Report::mmToUnits(paperMm.width()), Report::mmToUnits(paperMm.height())).toSize());
            QVERIFY(out.pages.first().contains(FlatNo));
        }
        // Choosing the layout and output asked the user nothing.
        QVERIFY(shop.prompter.shown.isEmpty());
    }

    void unknownDocumentAndPrinterFailure()
    {
        TestShop shop;
        auto db = shop.connect();
        // VIEW1 "1" sends output to print(), where the recorder's printerWorks flag applies.
        setSetting(*db, QStringLiteral("VIEW1"), QStringLiteral("1"));
        RecordingOutput out;
        out.printerWorks = false;
        ReportOutputGuard guard(&out);
        DocumentPrinter printer(*db);
        // Neither number exists yet, so both lookups are NotFound and no output is called.
        QCOMPARE(printer.printSale(FlatNo, 1), PrintOutcome::NotFound);
        QCOMPARE(printer.printSale(QStringLiteral("IVNO3000001"), 1), PrintOutcome::NotFound);
        QVERIFY(out.calls.isEmpty());
        addDocument(*db, FlatNo, 1);
        // Once the document exists, the failing printer gives Failed, and its message is shown to
        // the user exactly once.
        QCOMPARE(printer.printSale(FlatNo, 1), PrintOutcome::Failed);
        QCOMPARE(shop.prompter.texts(), QStringList{QStringLiteral("No printer is installed")});
    }

    void marginsFromSettings_data()
    {
        // Each margin is the setting plus 1 mm, and a number in text, blanks included, is read as
        // a number: " 3 " gives 4 mm. Any value that is not a finite number zeroes both margins,
        // including the valid one.
        QTest::addColumn<QVariant>("top");
        QTest::addColumn<QVariant>("left");
        QTest::addColumn<double>("topMm");
        QTest::addColumn<double>("leftMm");
        QTest::newRow("zero") << QVariant(0.0) << QVariant(0.0) << 1.0 << 1.0;
        QTest::newRow("numbers") << QVariant(5.0) << QVariant(2.5) << 6.0 << 3.5;
        QTest::newRow("number texts") << QVariant(QStringLiteral("12.5")) << QVariant(QStringLiteral(" 3 ")) << 13.5
                                      << 4.0;
        QTest::newRow("letters zero both") << QVariant(QStringLiteral("abc")) << QVariant(4.0) << 1.0 << 1.0;
        QTest::newRow("not a number zeroes both") << QVariant(QStringLiteral("NaN")) << QVariant(4.0) << 1.0 << 1.0;
        QTest::newRow("infinity zeroes both") << QVariant(4.0) << QVariant(QStringLiteral("Infinity")) << 1.0 << 1.0;
    }
    void marginsFromSettings()
    {
        QFETCH(QVariant, top);
        QFETCH(QVariant, left);
        QFETCH(double, topMm);
        QFETCH(double, leftMm);
        // Skips rows whose top setting is text reading as zero, because a server database cannot
        // store such text in the column.
        if (TestShop::onServer() && top.typeId() == QMetaType::QString && !top.toString().trimmed().toDouble())
            QSKIP("a server's number column refuses letters, so no such row can be stored there");
        TestShop shop;
        auto db = shop.connect();
        setSetting(*db, QStringLiteral("PRN_TOP"), top);
        setSetting(*db, QStringLiteral("PRN_LEFT"), left);
        addDocument(*db, FlatNo, 1);
        auto r = saleReport(*db, FlatNo, 1);
        QVERIFY(r);
        // QMarginsF takes left, top, right and bottom. The right margin stays 3 mm and the bottom
        // 2 mm whatever the settings.
        QCOMPARE(r->marginsMm(), QMarginsF(leftMm, topMm, 3, 2));
        const PreparedItem number = itemsNamed(*r, 0, QStringLiteral("number")).first();
        // The number item sits 661 units right of and 16 units below the margin corner. For the
        // "numbers" row that corner is at 3.5 mm and 6 mm.
        QCOMPARE(number.rect.topLeft(), QPointF(Report::mmToUnits(leftMm) + 661, Report::mmToUnits(topMm) + 16));
    }

    void logoAndDate_data()
    {
        // With LINE4 "1" the logo item exists and the shop name moves from 7 to 63 units. A
        // missing file leaves the logo item with a null image.
        QTest::addColumn<QString>("line4");
        QTest::addColumn<bool>("file");
        QTest::addColumn<QString>("hideDate");
        QTest::addColumn<double>("shopX");
        QTest::newRow("logo") << "1" << true << "1" << 63.0;
        QTest::newRow("logo file missing") << "1" << false << "1" << 63.0;
        QTest::newRow("no logo, no date") << "0" << true << "0" << 7.0;
    }
    void logoAndDate()
    {
        QFETCH(QString, line4);
        QFETCH(bool, file);
        QFETCH(QString, hideDate);
        QFETCH(double, shopX);
        TestShop shop;
        auto db = shop.connect();
        setShop(*db);
        setSetting(*db, QStringLiteral("LINE4"), line4);
        setSetting(*db, QStringLiteral("HIDE_DATE"), hideDate);
        // Writes the logo file into the program folder before the report is built. The layout
        // reads that file when it builds the logo item.
        if (file) {
            QImage logo(40, 40, QImage::Format_RGB32);
            logo.fill(Qt::darkBlue);
            QDir().mkpath(Paths::programFolder());
            QVERIFY(logo.save(QDir(Paths::programFolder()).filePath(QStringLiteral("Logo.BMP")), "BMP"));
        }
        addDocument(*db, FlatNo, 1);
        auto r = saleReport(*db, FlatNo, 1);
        QVERIFY(r);
        const QList<PreparedItem> logos = itemsNamed(*r, 0, QStringLiteral("logo"));
        QCOMPARE(logos.isEmpty(), line4 == QLatin1String("0"));
        if (!logos.isEmpty())
            QCOMPARE(logos.first().image.isNull(), !file);
        QCOMPARE(itemsNamed(*r, 0, QStringLiteral("shopName")).first().rect.left(), Report::mmToUnits(1) + shopX);
        // The document date is expected exactly when the row's HIDE_DATE is "1". The due date is a
        // separate text and is always expected.
        QCOMPARE(r->pageTexts(0).contains(QStringLiteral("15/01/2024")), hideDate == QLatin1String("1"));
        QCOMPARE(r->pageTexts(0).contains(QStringLiteral("14/02/2024")), true); // the due date is not the date
    }

    void documentWithoutLines()
    {
        TestShop shop;
        auto db = shop.connect();
        // A document with no lines still prints one page, with the zero-amount words, a grand
        // total of 0.00 and no name items.
        addDocument(*db, FlatNo, 0);
        auto r = saleReport(*db, FlatNo, 1);
        QVERIFY(r);
        QCOMPARE(r->pageCount(), 1);
        const QStringList texts = r->pageTexts(0);
        QVERIFY(texts.contains(FlatNo));
        QVERIFY(texts.contains(QStringLiteral("ศูนย์บาทถ้วน")));
        QCOMPARE(itemsNamed(*r, 0, QStringLiteral("grandTotal")).first().text, QStringLiteral("0.00"));
        QVERIFY(itemsNamed(*r, 0, QStringLiteral("name")).isEmpty());
    }

    void englishBill()
    {
        // The argument sets the shop's bill language to English.
        TestShop shop(QStringLiteral("1"));
        auto db = shop.connect();
        addDocument(*db, VatNo, 2);
        auto r = saleReport(*db, VatNo, PrintKind::DeliveryNote);
        QVERIFY(r);
        const QStringList texts = r->pageTexts(0);
        // A tax invoice keeps the Thai words beside its English title.
        QCOMPARE(itemsNamed(*r, 0, QStringLiteral("title")).first().text, QStringLiteral("ใบกำกับภาษี / Tax Invoice"));
        for (const QString &t : {QStringLiteral("Bill No."), QStringLiteral("Grand Total"), QStringLiteral("Reciever"),
                                 QStringLiteral("Code"), QStringLiteral("Unit Price"), QStringLiteral("30 d.")})
            QVERIFY2(texts.contains(t), qPrintable(t));
        // 502.00 + 7 % = 537.14
        QCOMPARE(itemsNamed(*r, 0, QStringLiteral("words")).first().text,
                 QStringLiteral("FivehundredThirty-sevenBahtAndFourteenStang"));
    }

    void stockInDocument()
    {
        TestShop shop;
        auto db = shop.connect();
        setShop(*db);
        // The stock receipt's party C001 is looked up in the supply table, which gives the seller
        // caption and the address line with the phone.
        db->exec(QStringLiteral("insert into supply (cust_no, cust_name, cust_add1, cust_add4, cust_tel) values "
                                "('C001', 'ห้างหุ้นส่วน ส่งดี', '7 ถนนเพชรบุรี', 'กรุงเทพฯ', '02-999-0000')"));
        setSetting(*db, QStringLiteral("VIEW1"), QStringLiteral("1"));
        const QString no = QStringLiteral("RCVN3000001");
        // Thirty lines make 7,530.00 over two pages. Only the first line carries a detail.
        addDocument(*db, no, 30, {{QString(), QStringLiteral("ล็อตพิเศษ")}});
        RecordingOutput out;
        ReportOutputGuard guard(&out);
        DocumentPrinter printer(*db);
        // printSale does not find receipt numbers, while printStockIn does. With VIEW1 "1" it
        // prints.
        QCOMPARE(printer.printSale(no, 1), PrintOutcome::NotFound);
        QCOMPARE(printer.printStockIn(no), PrintOutcome::Printed);
        QCOMPARE(out.calls, QStringList{QStringLiteral("print")});
        QCOMPARE(out.pages.size(), 2);
        const QStringList first = out.pages.first();
        const QStringList last = out.pages.last();
        for (const QString &t : {QStringLiteral("ใบส่งสินค้า"), no, QStringLiteral("บริษัท สมหวัง จำกัด"),
                                 QStringLiteral("ผู้ขาย"), QStringLiteral("7 ถนนเพชรบุรี กรุงเทพฯ  โทร. 02-999-0000"),
                                 QStringLiteral("ล็อตพิเศษ"), QStringLiteral("Page ( 1 / 2 )")})
            QVERIFY2(first.contains(t), qPrintable(t));
        QVERIFY(!first.contains(QStringLiteral("7,530.00")));
        QVERIFY(last.contains(QStringLiteral("7,530.00")));
        QVERIFY(last.contains(QStringLiteral("เจ็ดพันห้าร้อยสามสิบบาทถ้วน")));
    }

    // English and Lao paper carries no Thai caption: every Thai text on a page of a document
    // whose data is all Latin is a caption left in Thai.
    void paperInEnglishAndLaoHasNoThaiCaptions_data()
    {
        // Only languages other than Thai are checked. On Thai paper every caption is Thai.
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "1";
        QTest::newRow("Lao") << "2";
    }
    void paperInEnglishAndLaoHasNoThaiCaptions()
    {
        QFETCH(QString, language);
        TestShop shop(language);
        auto db = shop.connect();
        setShop(*db);
        addCustomer(*db);
        db->exec(QStringLiteral("insert into supply (cust_no, cust_name, cust_add1, cust_add4, cust_tel) values "
                                "('C001', 'Good Supply Ltd', '7 Phetchaburi Road', 'Bangkok', '02-999-0000')"));
        const QString receiptNo = QStringLiteral("RCVN3000001");
        const QString vatReceiptNo = QStringLiteral("RCVV4000001");
        // Creates all four document kinds, each with a lot and detail on its first line, so the
        // lot row is printed too.
        for (const QString &no : {FlatNo, VatNo, receiptNo, vatReceiptNo})
            addDocument(*db, no, 2, {{QStringLiteral("L01"), QStringLiteral("red")}});
        // Latin data only
        db->exec(QStringLiteral("update tanisys set of_name = 'Rung Shop', of_add1 = '99/1 Sukhumvit Road', "
                                "of_add2 = 'Khlong Toei', of_add4 = 'Bangkok'"));
        // After this and the shop update, no data field holds Thai. Any Thai character on the page
        // must then come from a caption.
        db->exec(QStringLiteral("update customer set cust_name = 'Somwang Co', cust_attn = 'Head office', "
                                "cust_add1 = '12 Rama 4 Road', cust_add2 = 'Silom', cust_add4 = 'Bangkok'"));
        for (const QString &t : {QStringLiteral("invoice"), QStringLiteral("order0")})
            db->exec(QStringLiteral("update %1 set cust_name = 'Somwang Co', sale_name = 'Somchai'").arg(t));
        for (const QString &t : {QStringLiteral("invoice1"), QStringLiteral("order1")})
            db->exec(QStringLiteral("update %1 set pro_name = 'Test product', pro_unit = 'pc'").arg(t));

        DocumentPrinter printer(*db);
        QStringList faults;
        // Prepares each report and checks every item's text and memo lines on every page.
        // Offending texts are gathered rather than stopping at the first.
        auto check = [&faults, language](const QString &what, std::unique_ptr<Report> r) {
            QVERIFY(r);
            r->prepare();
            for (int page = 0; page < r->pageCount(); ++page) {
                for (const PreparedItem &i : r->pages().at(page).items) {
                    // Lao paper names the payment term with the Thai labels of the credit list.
                    if (language == QLatin1String("2") && i.item && i.item->name() == QLatin1String("paymentTerm"))
                        continue;
                    // The required Thai words are removed before the check, so only other Thai
                    // text counts as a fault.
                    for (QString text : QStringList{i.text} + i.lines) {
                        // Tax paper carries these Thai words in every bill language, beside the
                        // English or Lao ones.
                        for (const char *required : {"ใบกำกับภาษีอย่างย่อ", "ใบกำกับภาษี", "สำนักงานใหญ่", "สาขาที่",
                                                     "ราคารวมภาษีมูลค่าเพิ่มแล้ว", "ใบลดหนี้", "ใบรับคืนสินค้า"})
                            text.remove(QString::fromUtf8(required));
                        // Any character in the Thai block, U+0E00 to U+0E7F, marks the text.
                        bool thai = false;
                        for (const QChar c : text)
                            thai = thai || (c.unicode() >= 0x0E00 && c.unicode() <= 0x0E7F);
                        if (thai)
                            faults << QStringLiteral("%1 %2: %3").arg(what, i.item ? i.item->name() : QString(), text);
                    }
                }
            }
        };
        for (const QString &no : {FlatNo, VatNo}) {
            for (int kind : {PrintKind::DocumentSet, PrintKind::DeliveryNote, PrintKind::Receipt}) {
                std::optional<DocumentPrintData> d = printer.load(no, kind);
                QVERIFY(d);
                check(QStringLiteral("full page"), DocumentLayouts::fullPage(*d));
                check(QStringLiteral("half page"), DocumentLayouts::halfPage(*d));
                check(QStringLiteral("narrow"), DocumentLayouts::narrow(*d));
                // Counter caller with cash payment, which adds the cash and change lines of a slip
                // to the narrow layout.
                d->context.caller = QStringLiteral("pos_quick");
                d->context.cashPayment = true;
                d->context.cash = 1000;
                d->context.change = 10;
                check(QStringLiteral("slip"), DocumentLayouts::narrow(*d));
            }
        }
        for (const QString &no : {receiptNo, vatReceiptNo}) {
            // Stock receipts are loaded with kind 1 and laid out with the stock-in layout, with
            // and without VAT.
            std::optional<DocumentPrintData> s = printer.load(no, 1);
            QVERIFY(s);
            check(QStringLiteral("stock receipt"), DocumentLayouts::stockIn(*s));
        }
        // The same caption recurs across kinds and layouts, so each message is reported once.
        faults.removeDuplicates();
        for (const QString &f : faults)
            qWarning("%s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 Thai texts").arg(faults.size())));
    }

    void startupForms()
    {
        const QList<DocumentLayouts::LayoutForm> forms = DocumentLayouts::startupForms();
        QStringList names;
        for (const auto &f : forms)
            names << f.name;
        // Names and order of the forms returned by startupForms.
        QCOMPARE(names, (QStringList{"fprnDO4s", "fprnDO9", "fprnDO3", "prnIN8", "fprnDO8"}));
        QCOMPARE(DocumentLayouts::formLayout(QStringLiteral("prnIN8")), DocumentLayouts::Layout::StockIn);
        QCOMPARE(DocumentLayouts::formLayout(QStringLiteral("fprnDO3")), DocumentLayouts::Layout::Narrow);
        // A name that is not a print form maps to no layout.
        QVERIFY(!DocumentLayouts::formLayout(QStringLiteral("main")).has_value());
    }

    // A half page and a slip with a 13-digit code, a long customer name and a last line with
    // marks below its letters: the code prints whole, the customer name starts after its caption
    // and no rule runs through a text.
    void textStaysClearOfRules_data()
    {
        // The caption that stands left of the customer name on the half page in each language.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Thai") << "0" << QStringLiteral("ได้รับเงินจาก");
        QTest::newRow("English") << "1" << QStringLiteral("Cust.");
        QTest::newRow("Lao") << "2" << QStringLiteral("ລູກຄ້າ");
    }
    void textStaysClearOfRules()
    {
        QFETCH(QString, language);
        QFETCH(QString, caption);
        const QString code = QStringLiteral("8851234567898");
        const QString customer = QStringLiteral("ห้างหุ้นส่วนจำกัด รุ่งเรืองพาณิชย์ ผู้ค้าส่งปุ๋ยและพืชผลทางการเกษตร");
        TestShop shop(language);
        auto db = shop.connect();
        setShop(*db);
        addCustomer(*db);
        addDocument(*db, FlatNo, 3);
        // All three lines get the 13-digit code and a name whose letters carry marks below them.
        db->exec(QStringLiteral("update invoice1 set pro_no = :c, pro_name = :n where inv_no = :no"),
                 {{QStringLiteral(":c"), code},
                  {QStringLiteral(":n"), QStringLiteral("ปู่ใหญ่ ฤดูร้อน ผู้ใช้ คุ้มค่า")},
                  {QStringLiteral(":no"), FlatNo}});
        db->exec(QStringLiteral("update invoice set cust_name = :n where inv_no = :no"),
                 {{QStringLiteral(":n"), customer}, {QStringLiteral(":no"), FlatNo}});
        db->exec(QStringLiteral("update customer set cust_name = :n"), {{QStringLiteral(":n"), customer}});
        DocumentPrinter printer(*db);
        std::optional<DocumentPrintData> d = printer.load(FlatNo, PrintKind::Receipt);
        QVERIFY(d);
        // LINE2 is "0", so the half page is a receipt form rather than a requisition.
        QCOMPARE(d->settings.line2, QStringLiteral("0"));

        auto half = DocumentLayouts::halfPage(*d);
        QVERIFY(half->prepare());
        const QList<PreparedItem> codes = itemsNamed(*half, 0, QStringLiteral("code"));
        QCOMPARE(codes.size(), 3);
        for (const PreparedItem &i : codes)
            QCOMPARE(i.text, code);
        const QList<PreparedItem> names = itemsNamed(*half, 0, QStringLiteral("customerName"));
        QCOMPARE(names.size(), 1);
        bool captionSeen = false;
        for (const PreparedItem &i : half->pages().at(0).items) {
            if (i.item && i.item->kind() == ReportItem::Kind::Text && i.text == caption) {
                captionSeen = true;
                // The caption must end at least 2 units before the customer name begins.
                QVERIFY2(i.rect.right() + 2 <= names.first().rect.left(),
                         qPrintable(QStringLiteral("caption ends at %1, name starts at %2")
                                        .arg(i.rect.right())
                                        .arg(names.first().rect.left())));
            }
        }
        QVERIFY(captionSeen);
        QVERIFY2(rulesClearOfText(*half).isEmpty(), qPrintable(rulesClearOfText(*half).join(u'\n')));

        // Reuses the same data as a counter slip with cash and change, for the same rule check on
        // the narrow layout.
        d->context.caller = QStringLiteral("pos_quick");
        d->context.cashPayment = true;
        d->context.cash = 1000;
        d->context.change = 247;
        auto slip = DocumentLayouts::narrow(*d);
        QVERIFY(slip->prepare());
        QVERIFY2(rulesClearOfText(*slip).isEmpty(), qPrintable(rulesClearOfText(*slip).join(u'\n')));

        // The PDFs are written only when the environment variable names a folder.
        const QString out = qEnvironmentVariable("RANKHA_LAYOUT_PNG");
        if (!out.isEmpty()) {
            QDir().mkpath(out);
            QVERIFY(half->exportPdf(QDir(out).filePath(QStringLiteral("clear-half-%1.pdf").arg(language))));
            QVERIFY(slip->exportPdf(QDir(out).filePath(QStringLiteral("clear-slip-%1.pdf").arg(language))));
        }
    }

    // Renders every layout to PNG for a person to look at: RANKHA_LAYOUT_PNG=<folder>.
    void renderForReview()
    {
        // Without the variable the test is skipped, so ordinary runs write no files.
        const QString out = qEnvironmentVariable("RANKHA_LAYOUT_PNG");
        if (out.isEmpty())
            QSKIP("set RANKHA_LAYOUT_PNG to a folder to render the layouts");
        QDir().mkpath(out);
        for (const QString lang : {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}) {
            for (const bool logo : {false, true}) {
                TestShop shop(lang);
                auto db = shop.connect();
                setShop(*db);
                addCustomer(*db);
                setSetting(*db, QStringLiteral("FG_SN"), QStringLiteral("1"));
                setSetting(*db, QStringLiteral("LINE2"), QStringLiteral("0"));
                if (logo) {
                    setSetting(*db, QStringLiteral("LINE4"), QStringLiteral("1"));
                    // Draws a logo image into the program folder, where the layout picks it up
                    // once LINE4 is "1".
                    QImage img(46, 46, QImage::Format_RGB32);
                    img.fill(Qt::white);
                    QPainter p(&img);
                    p.setBrush(Qt::darkGreen);
                    p.drawEllipse(3, 3, 40, 40);
                    p.end();
                    QDir().mkpath(Paths::programFolder());
                    img.save(QDir(Paths::programFolder()).filePath(QStringLiteral("logo.bmp")), "BMP");
                    // A 9 by 9 grid of 11-pixel cells filled where (x * 7 + y * 3) % 4 is 0, saved
                    // at the layout's QR code path so the layout has an image to place.
                    QImage qr(99, 99, QImage::Format_RGB32);
                    qr.fill(Qt::white);
                    QPainter q(&qr);
                    for (int y = 0; y < 9; ++y)
                        for (int x = 0; x < 9; ++x)
                            if ((x * 7 + y * 3) % 4 == 0)
                                q.fillRect(x * 11, y * 11, 11, 11, Qt::black);
                    q.end();
                    QDir().mkpath(QFileInfo(DocumentLayouts::qrCodePath()).path());
                    qr.save(DocumentLayouts::qrCodePath(), "JPG");
                }
                db->exec(
                    QStringLiteral("insert into supply (cust_no, cust_name, cust_add1, cust_add4, cust_tel) values "
                                   "('C001', 'ห้างหุ้นส่วน ส่งดี', '7 ถนนเพชรบุรี', 'กรุงเทพฯ', '02-999-0000')"));
                // Nineteen lines; the first carries a lot and detail and the third a detail only.
                addDocument(
                    *db, VatNo, 19,
                    {{QStringLiteral("L01"), QStringLiteral("red")}, {}, {QString(), QStringLiteral("สีแดง ขนาดใหญ่")}});
                addDocument(*db, QStringLiteral("RCVN3000001"), 3, {{QString(), QStringLiteral("ล็อตพิเศษ")}});
                const QString tag =
                    QStringLiteral("%1-%2").arg(lang, logo ? QStringLiteral("logo") : QStringLiteral("plain"));
                DocumentPrinter printer(*db);
                std::optional<DocumentPrintData> d = printer.load(VatNo, PrintKind::Receipt);
                QVERIFY(d);
                // The name keeps a literal "%1" after "p", and savePng receives it as given.
                QVERIFY(DocumentLayouts::fullPage(*d)->savePng(
                    QDir(out).filePath(QStringLiteral("full-%1-p%2.png").arg(tag, QStringLiteral("%1")))));
                // Switches this data to the non-requisition half page before rendering it.
                d->settings.line2 = QStringLiteral("0");
                QVERIFY(DocumentLayouts::halfPage(*d)->savePng(
                    QDir(out).filePath(QStringLiteral("half-%1-p%2.png").arg(tag, QStringLiteral("%1")))));
                // Counter slip with an exchange choice, an amount due, cash and change, to show
                // the payment block.
                d->context.caller = QStringLiteral("pos_quick");
                d->context.cashPayment = true;
                d->context.exchangeChoice = QStringLiteral("1");
                d->context.due = 153.2;
                d->context.cash = 6000;
                d->context.change = 627.86;
                QVERIFY(DocumentLayouts::narrow(*d)->savePng(
                    QDir(out).filePath(QStringLiteral("narrow-%1-p%2.png").arg(tag, QStringLiteral("%1"))), 192));
                // The flat invoice is added only now, for a separate slip of three lines.
                addDocument(*db, FlatNo, 3);
                std::optional<DocumentPrintData> slip = printer.load(FlatNo, PrintKind::Receipt);
                QVERIFY(slip);
                slip->context.caller = QStringLiteral("pos_quick");
                slip->context.cashPayment = true;
                slip->context.cash = 1000;
                slip->context.change = 247;
                QVERIFY(DocumentLayouts::narrow(*slip)->savePng(
                    QDir(out).filePath(QStringLiteral("slip-%1-p%2.png").arg(tag, QStringLiteral("%1"))), 192));
                std::optional<DocumentPrintData> s = printer.load(QStringLiteral("RCVN3000001"), 1);
                QVERIFY(s);
                QVERIFY(DocumentLayouts::stockIn(*s)->savePng(
                    QDir(out).filePath(QStringLiteral("stockin-%1-p%2.png").arg(tag, QStringLiteral("%1")))));
                // The preview window is rendered once, for Thai with a logo, and its grab is
                // saved.
                if (lang == QLatin1String("0") && logo) {
                    auto r = DocumentLayouts::fullPage(*printer.load(VatNo, PrintKind::DeliveryNote));
                    ReportPreview preview(*r);
                    preview.resize(900, 700);
                    preview.show();
                    QCoreApplication::processEvents();
                    QVERIFY(preview.grab().save(QDir(out).filePath(QStringLiteral("preview.png"))));
                }
            }
        }
    }
};

// Needs a full GUI application because renderForReview builds a ReportPreview widget.
QTEST_MAIN(TestLayouts)
#include "tst_layouts.moc"
