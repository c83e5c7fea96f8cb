/*
 * Drives each report window (sales, serial number, VAT, value summary, profit and best sellers)
 * over a test shop that fillShop stocks with July 2026 documents, then checks the rows and the
 * totals texts each window shows after process(). A RecordingOutput is installed as the report
 * output before every test, so showReport() hands the built report to it and the test can look for
 * the window's figures among the page texts. Each test then writes the CSV file, which checkCsv
 * reads back, and a PDF. When RANKHA_LISTING_SHOTS names a folder, keep() also leaves a picture
 * and a PDF of the window there.
 */
#include "ListingFixture.h"
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/FormatFloat.h"
#include "core/Paths.h"
#include "print/ReportOutput.h"
#include "reports/ui/BarChartView.h"
#include "reports/ui/BestSellersWindow.h"
#include "reports/ui/ProfitWindow.h"
#include "reports/ui/SalesListingWindow.h"
#include "reports/ui/SerialListingWindow.h"
#include "reports/ui/ValueSummaryWindow.h"
#include "reports/ui/VatListingWindow.h"
#include "rows/ReportRowsModel.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

using namespace ListingFixture;

namespace {

// Keeps the texts of every page of each report the window hands to the preview.
class RecordingOutput : public ReportOutput
{
public:
    // Flattens the texts of every page, in page order, into one list, so a check asks only whether
    // a string is on some page. The list is replaced on each preview, while the preview count
    // keeps growing for the whole test.
    void preview(Report &report) override
    {
        QStringList all;
        for (int i = 0; i < report.pageCount(); ++i)
            all << report.pageTexts(i);
        texts = all;
        pages = report.pageCount();
        ++previews;
        if (!saveAs.isEmpty())
            report.exportPdf(saveAs);
    }
    // Printing is not exercised: it reports success and records nothing.
    bool print(Report &, QString *) override { return true; }
    QStringList texts;
    int pages = 0;
    int previews = 0;
    // Empty means the preview writes no PDF; serialListing sets it to keep the serial-number
    // report as a file.
    QString saveAs;
};

// July 2026 of a VAT shop: two sales of three and one lines, a receipt with lots, a
// document whose customer is not in the register, and a bill of August.
void fillShop(Database &db)
{
    // These shop-wide VAT settings live on the shared AppContext; documentsNote sets typeVat to
    // "1" instead, so each test sets them itself before reading.
    AppContext::instance().haveVat = QStringLiteral("1");
    AppContext::instance().typeVat = QStringLiteral("0");
    AppContext::instance().shopName = QStringLiteral("ร้านทดสอบ Test shop");
    // Only C1 is in the register; the third document names customer GONE, which is never inserted.
    db.exec(QStringLiteral("INSERT INTO customer (CUST_NO, CUST_NAME, CUST_CARD, CUST_ATTN)"
                           " VALUES ('C1', 'ลูกค้าหนึ่ง', '1234567890123', 'สำนักงานใหญ่')"));
    // A purchase receipt in order0: 100 × 10 plus 50 × 10 gives the 1,500.00 total, and 105.00 is
    // 7% of it. The sales windows leave it out; the serial purchases and VAT input listings show
    // it.
    Doc r;
    r.table = QStringLiteral("order0");
    r.invNo = QStringLiteral("ORD14000001");
    r.date = QStringLiteral("01/07/2026");
    r.custName = QStringLiteral("ผู้ขายหนึ่ง");
    r.total = 1500;
    r.tax = 105;
    r.sumTotal = 1605;
    addDoc(db, r);
    Line l1 = withVat(QStringLiteral("8850000000017"), 100, 10, false);
    l1.lot = QStringLiteral("LOT-A");
    l1.proName = QStringLiteral("น้ำดื่ม 600 มล.");
    addLine(db, r, l1);
    Line l2 = withVat(QStringLiteral("8850000000024"), 50, 10, false);
    l2.proName = QStringLiteral("Soap bar");
    addLine(db, r, l2);
    // Gives the lot a second attribute text, which serialListing expects to find on the
    // serial-number report.
    db.exec(QStringLiteral("UPDATE order1 SET ATTRIB2 = 'ล็อตผลิต 07/2026' WHERE ATTRIB = 'LOT-A'"));

    Doc a;
    a.invNo = QStringLiteral("INV12000001");
    a.date = QStringLiteral("05/07/2026");
    // The last second of the 5th, which must still be inside a range that ends on the 31st.
    a.time = QStringLiteral("23:59:59");
    a.custName = QStringLiteral("ลูกค้าหนึ่ง");
    a.total = 300;
    a.tax = 21;
    a.sumTotal = 321;
    addDoc(db, a);
    // Three lines of 10 × 10 make the 300.00 total; 21.00 is 7% of it. The first line carries
    // LOT-A, and the other two are the 024 product.
    for (int i = 0; i < 3; ++i) {
        Line l = withVat(i == 0 ? QStringLiteral("8850000000017") : QStringLiteral("8850000000024"), 10, 10, false);
        l.proName = i == 0 ? QStringLiteral("น้ำดื่ม 600 มล.") : QStringLiteral("Soap bar");
        l.lot = i == 0 ? QStringLiteral("LOT-A") : QString();
        addLine(db, a, l);
    }
    // A bill whose customer code is missing from the register, so the VAT output listing must take
    // "Walk-in buyer" and the card number from the document itself.
    Doc b;
    b.invNo = QStringLiteral("INV12000002");
    b.date = QStringLiteral("20/07/2026");
    b.custNo = QStringLiteral("GONE");
    b.custName = QStringLiteral("Walk-in buyer");
    b.custCard = QStringLiteral("9999999999999");
    b.office = QStringLiteral("001");
    b.total = 50;
    b.tax = 3.5;
    b.sumTotal = 53.5;
    addDoc(db, b);
    Line lb = withVat(QStringLiteral("8850000000024"), 5, 10, false);
    lb.proName = QStringLiteral("Soap bar");
    lb.office = QStringLiteral("001");
    addLine(db, b, lb);
    // Copies b but dates it 1 August at midnight, so setJuly's range must leave it out.
    Doc c = b;
    c.invNo = QStringLiteral("INV12000003");
    c.date = QStringLiteral("01/08/2026");
    c.time = QStringLiteral("00:00:00");
    addDoc(db, c);
    addLine(db, c, lb);
}

// All of July 2026: INV12000001 and INV12000002 fall inside, and the August bill falls outside.
void setJuly(ReportWindow &w)
{
    w.fromDate()->setDate(QDate(2026, 7, 1));
    w.toDate()->setDate(QDate(2026, 7, 31));
}

// The CSV file reads back with unique names and raw numbers (no thousands separators).
void checkCsv(const QString &path)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
    const QString text = QString::fromUtf8(f.readAll());
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A header line and at least one data line.
    QVERIFY(lines.size() >= 2);
    const QStringList names = lines.first().split(QLatin1Char(','));
    // Duplicate names would shrink the set, so equal sizes mean each column name appears only
    // once.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    // Only a formatted figure contains "1,500.00"; a raw number is written without the separator.
    QVERIFY(!text.contains(QStringLiteral("1,500.00")));
}

// Where a test run may leave pictures and PDFs for a person to look at.
QString shotsFolder()
{
    // Unset gives an empty string, and keep() then does nothing.
    return qEnvironmentVariable("RANKHA_LISTING_SHOTS");
}

void keep(QWidget &w, ReportWindow &rw, RecordingOutput &out, const QString &name)
{
    const QString dir = shotsFolder();
    if (dir.isEmpty())
        return;
    // Shows the window at a fixed size and lets events run, so the grab pictures a laid-out
    // window.
    QDir().mkpath(dir);
    w.resize(1024, 768);
    w.show();
    QApplication::processEvents();
    w.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    rw.exportPdf(dir + QLatin1Char('/') + name + QStringLiteral(".pdf"));
    Q_UNUSED(out);
}

} // namespace

class TestListingWindows : public QObject
{
    Q_OBJECT
private slots:
    // Installs the member before each test so that showReport() and the report buttons reach the
    // recorder. The reset assigns into the same object, so the installed pointer stays valid.
    void init()
    {
        ReportOutput::install(&m_out);
        m_out = RecordingOutput();
    }
    // Removes the recorder so no test runs with an output left over from another.
    void cleanup() { ReportOutput::install(nullptr); }

    void salesListing_data()
    {
        QTest::addColumn<QString>("language");
        // The language code is passed to TestShop; the English and Lao rows run the same checks on
        // the other screen languages.
        QTest::newRow("Thai") << "0";
        QTest::newRow("English") << "1";
        QTest::newRow("Lao") << "2";
    }
    void salesListing()
    {
        QFETCH(QString, language);
        TestShop shop(language);
        auto db = shop.connect();
        fillShop(*db);
        SalesListingWindow w(true);
        setJuly(w);
        // Nothing can be reported before the first process().
        QVERIFY(!w.reportButton()->isEnabled());
        QVERIFY(w.process());
        // The four rows are the three lines of INV12000001 and the one line of INV12000002; the
        // receipt is not a sale.
        QCOMPARE(w.model()->rowCount(), 4); // 23:59:59 on the 5th in, 00:00:00 on 1 August out
        // Sum 350.00, no discount, VAT 24.50 (7.00 × 3 + 3.50), net 374.50.
        QCOMPARE(w.totalsBar().texts(), (QStringList{"350.00", "0.00", "350.00", "24.50", "374.50"}));
        QVERIFY(w.reportButton()->isEnabled());
        w.showReport();
        QCOMPARE(m_out.previews, 1);
        // Each figure of the totals bar must appear as one whole page text, not just inside a
        // longer one.
        for (const QString &t : w.totalsBar().texts())
            QVERIFY2(m_out.texts.contains(t), qPrintable(t));
        QVERIFY(m_out.texts.join(u' ').contains(QStringLiteral("INV12000001")));
        QVERIFY(w.exportCsv());
        checkCsv(w.csvName().path());
        const QString pdf = shop.root() + QStringLiteral("/sales.pdf");
        QVERIFY(w.exportPdf(pdf));
        // More than 1000 bytes is taken as a PDF with content.
        QVERIFY(QFileInfo(pdf).size() > 1000);
        keep(w, w, m_out, QStringLiteral("sales-") + language);
    }

    // Bills of 12.00 with VAT inside: the rows and the block foot to what the bills charged, and
    // the bills' own VAT (rounded per bill) is given in a note under the totals, on the screen
    // and on paper, in the screen language. The CSV file carries the same row figures.
    void documentsNote_data()
    {
        QTest::addColumn<QString>("language");
        // The phrase that should open the note in that screen language.
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("serial");
        QTest::newRow("Thai") << "0"
                              << "ตามเอกสาร" << false;
        QTest::newRow("English") << "1"
                                 << "By documents" << false;
        QTest::newRow("Lao") << "2"
                             << "ຕາມເອກະສານ" << false;
        QTest::newRow("S/N, English") << "1"
                                      << "By documents" << true;
    }
    void documentsNote()
    {
        QFETCH(QString, language);
        QFETCH(QString, words);
        QFETCH(bool, serial);
        TestShop shop(language);
        auto db = shop.connect();
        AppContext::instance().haveVat = QStringLiteral("1");
        AppContext::instance().typeVat = QStringLiteral("1");
        // Three bills, each of one unit at 12 with VAT inside.
        for (const char *no : {"INV12000001", "INV12000002", "INV12000003"}) {
            Doc doc;
            doc.invNo = QString::fromLatin1(no);
            doc.date = QStringLiteral("10/07/2026");
            addCharged(*db, doc, QStringLiteral("1"), {{1, 12}});
        }
        // The window is handled through ReportWindow, but totalsBar() is read from the concrete
        // type, so the bar pointer is taken before ownership passes to the unique_ptr.
        std::unique_ptr<ReportWindow> window;
        const ListingTotalsBar *bar = nullptr;
        if (serial) {
            auto *w = new SerialListingWindow(SerialListing::Mode::Sales);
            bar = &w->totalsBar();
            window.reset(w);
        } else {
            auto *w = new SalesListingWindow(false);
            bar = &w->totalsBar();
            window.reset(w);
        }
        ReportWindow &w = *window;
        setJuly(w);
        QVERIFY(w.process());
        // Rows of 11.21 + 0.79 = 12.00; the bills say 11.22 + 0.78.
        QCOMPARE(bar->texts(), (QStringList{"33.63", "0.00", "33.63", "2.37", "36.00"}));
        const QString note = w.totalsNote()->text();
        QVERIFY(!w.totalsNote()->isHidden());
        // 2.34 is the bills' own VAT, 3 × 0.78, and it still comes to 36.00.
        QVERIFY2(note.contains(words) && note.contains(QStringLiteral("2.34"))
                     && note.contains(QStringLiteral("36.00")),
                 qPrintable(note));
        w.showReport();
        QVERIFY(m_out.texts.contains(note));
        for (const QString &t : bar->texts())
            QVERIFY2(m_out.texts.contains(t), qPrintable(t));
        QVERIFY(w.exportCsv());
        QFile f(w.csvName().path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // The header and one line for each bill.
        QCOMPARE(lines.size(), 4);
        const QStringList names = lines.first().split(u',');
        const QStringList first = lines.at(1).split(u',');
        // The total column has a different name in the serial window.
        const QString totalField = serial ? QStringLiteral("'total'") : QStringLiteral("'total_all'");
        QCOMPARE(first.value(names.indexOf(QStringLiteral("'total_price'"))), QStringLiteral("'11.21'"));
        QCOMPARE(first.value(names.indexOf(QStringLiteral("'total_rate_vat'"))), QStringLiteral("'0.79'"));
        // Raw values are quoted, and the whole 12 is written without decimals.
        QCOMPARE(first.value(names.indexOf(totalField)), QStringLiteral("'12'"));

        // Bills whose own figures agree with their lines: no note.
        db->exec(QStringLiteral("UPDATE invoice SET TAX = 0.79, TOTAL = 11.21"));
        // Once each bill's figures match its line, processing again clears and hides the note.
        QVERIFY(w.process());
        QVERIFY(w.totalsNote()->text().isEmpty());
        QVERIFY(w.totalsNote()->isHidden());
    }

    // An empty period: sums of 0.00, no report or CSV.
    void emptyPeriod()
    {
        TestShop shop;
        auto db = shop.connect();
        fillShop(*db);
        SalesListingWindow w(false);
        // March has no documents at all.
        w.fromDate()->setDate(QDate(2026, 3, 1));
        w.toDate()->setDate(QDate(2026, 3, 31));
        QVERIFY(w.process());
        QCOMPARE(w.model()->rowCount(), 0);
        QCOMPARE(w.totalsBar().texts(), (QStringList{"0.00", "0.00", "0.00", "0.00", "0.00"}));
        QVERIFY(!w.reportButton()->isEnabled());
        QVERIFY(!w.csvButton()->isEnabled());
        // Nothing to write: the export fails and leaves no file behind.
        QVERIFY(!w.exportCsv());
        QVERIFY(!QFile::exists(w.csvName().path()));
    }

    void badTimeKeepsRows()
    {
        TestShop shop;
        auto db = shop.connect();
        fillShop(*db);
        SalesListingWindow w(false);
        setJuly(w);
        QVERIFY(w.process());
        const int rows = w.model()->rowCount();
        // Hour 29 is invalid, so process() fails and shows the BadToTime message, and the rows of
        // the earlier run stay in the model.
        w.toTimeEdit()->setText(QStringLiteral("29:00:00"));
        QVERIFY(!w.process());
        QCOMPARE(w.model()->rowCount(), rows);
        QVERIFY(shop.prompter.saw(SalesListing::message(SalesListing::Outcome::BadToTime)));
    }

    void serialListing_data() { salesListing_data(); }
    void serialListing()
    {
        QFETCH(QString, language);
        TestShop shop(language);
        auto db = shop.connect();
        fillShop(*db);
        // Purchases mode lists the receipt's two lines; the sums carry thousands separators,
        // 1,500.00 and 1,605.00.
        SerialListingWindow w(SerialListing::Mode::Purchases);
        setJuly(w);
        QVERIFY(w.process());
        QCOMPARE(w.model()->rowCount(), 2);
        QCOMPARE(w.totalsBar().texts(), (QStringList{"1,500.00", "0.00", "1,500.00", "105.00", "1,605.00"}));
        // The serial-number report is reached through its button, found by object name.
        QPushButton *sn = w.findChild<QPushButton *>(QStringLiteral("reportSn"));
        QVERIFY(sn && sn->isEnabled());
        sn->click();
        QCOMPARE(m_out.previews, 1);
        QVERIFY(m_out.texts.contains(QStringLiteral("LOT-A")));
        QVERIFY(m_out.texts.contains(QStringLiteral("ล็อตผลิต 07/2026")));
        for (const QString &t : w.totalsBar().texts())
            QVERIFY2(m_out.texts.contains(t), qPrintable(t));
        QVERIFY(w.exportCsv());
        checkCsv(w.csvName().path());
        QVERIFY(w.exportPdf(shop.root() + QStringLiteral("/sn.pdf")));
        // With a shots folder, a second click makes the recorder save that preview as a PDF.
        if (!shotsFolder().isEmpty()) {
            m_out.saveAs = shotsFolder() + QStringLiteral("/sn-lots-") + language + QStringLiteral(".pdf");
            sn->click();
        }
        keep(w, w, m_out, QStringLiteral("sn-") + language);
    }

    void vatListing_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("sums");
        // The modes go into the data rows as ints and are cast back in the test.
        const int out = int(VatListing::Mode::Output);
        const int in = int(VatListing::Mode::Input);
        QTest::newRow("output, Thai") << "0" << out << 2 << QStringList{"350.00", "24.50", "374.50"};
        QTest::newRow("output, English") << "1" << out << 2 << QStringList{"350.00", "24.50", "374.50"};
        // Output counts the two July sales, and input counts the one receipt.
        QTest::newRow("input, Lao") << "2" << in << 1 << QStringList{"1,500.00", "105.00", "1,605.00"};
    }
    void vatListing()
    {
        QFETCH(QString, language);
        QFETCH(int, mode);
        QFETCH(int, rows);
        QFETCH(QStringList, sums);
        TestShop shop(language);
        auto db = shop.connect();
        fillShop(*db);
        VatListingWindow w{VatListing::Mode(mode)};
        // The period is picked as month and year texts in the combo boxes.
        w.monthBox()->setCurrentText(QStringLiteral("7"));
        w.yearBox()->setCurrentText(QStringLiteral("2026"));
        QVERIFY(w.process());
        QCOMPARE(w.model()->rowCount(), rows);
        QCOMPARE(w.totalTexts(), sums);
        w.showReport();
        QCOMPARE(m_out.previews, 1);
        // The footer's running sums on the last page equal the window's sums.
        QVERIFY(m_out.texts.contains(FormatFloat(QStringLiteral("#,##0.00"), w.result().valueSum)));
        QVERIFY(m_out.texts.contains(FormatFloat(QStringLiteral("#,##0.00"), w.result().vatSum)));
        // The total must appear somewhere in the report, even inside a longer text.
        QVERIFY(m_out.texts.join(u' ').contains(sums.at(2)));
        // Only the output listing names customers; this one comes from the document, since its
        // customer is not in the register.
        if (mode == int(VatListing::Mode::Output))
            QVERIFY(m_out.texts.contains(QStringLiteral("Walk-in buyer")));
        QVERIFY(w.exportCsv());
        checkCsv(w.csvName().path());
        QVERIFY(w.exportPdf(shop.root() + QStringLiteral("/vat.pdf")));
        keep(w, w, m_out, QStringLiteral("vat-") + QString::number(mode) + language);
    }

    void valueAndProfit_data() { salesListing_data(); }
    void valueAndProfit()
    {
        QFETCH(QString, language);
        TestShop shop(language);
        auto db = shop.connect();
        fillShop(*db);
        ValueSummaryWindow v;
        setJuly(v);
        QVERIFY(v.process());
        // 374.50 charged on sales less 1,605.00 on purchases gives -1,230.50.
        QCOMPARE(v.totalTexts(), (QStringList{"374.50", "1,605.00", "-1,230.50"}));
        v.showReport();
        QVERIFY(m_out.texts.contains(QStringLiteral("-1,230.50")));
        QVERIFY(v.exportCsv());
        checkCsv(v.csvName().path());
        QVERIFY(v.exportPdf(shop.root() + QStringLiteral("/value.pdf")));
        keep(v, v, m_out, QStringLiteral("value-") + language);

        ProfitWindow p;
        setJuly(p);
        QVERIFY(p.process());
        // The same four sale lines as the sales listing.
        QCOMPARE(p.model()->rowCount(), 4);
        // Sold 350.00 before VAT; bought 10 of LOT-A at 10.00 and 25 at 10.00: difference 0.
        QCOMPARE(p.grandTotalText(), QStringLiteral("0.00"));
        p.showReport();
        QVERIFY(m_out.texts.contains(QStringLiteral("350.00")));
        QVERIFY(p.exportCsv());
        checkCsv(p.csvName().path());
        QVERIFY(p.exportPdf(shop.root() + QStringLiteral("/profit.pdf")));
        keep(p, p, m_out, QStringLiteral("profit-") + language);
    }

    void bestSellers_data() { salesListing_data(); }
    void bestSellers()
    {
        QFETCH(QString, language);
        TestShop shop(language);
        auto db = shop.connect();
        fillShop(*db);
        BestSellersWindow w(BestSellers::Mode::Sold);
        setJuly(w);
        QVERIFY(w.process());
        QCOMPARE(w.model()->rowCount(), 2);
        // The 024 product sold 10 + 10 on the 5th and 5 on the 20th, 25 in all, against 10 for the
        // 017 product, so it leads; the chart's first entry carries that 25.
        QCOMPARE(w.model()->rows()->value(0, QStringLiteral("PRO_NO")).toString(), QStringLiteral("8850000000024"));
        QCOMPARE(w.chartView()->chart().entries().size(), 2);
        QCOMPARE(w.chartView()->chart().entries().first().second, 25.0);
        w.showReport();
        // 25 + 10 units.
        QVERIFY(m_out.texts.contains(QStringLiteral("35.00"))); // quantity total
        QVERIFY(m_out.texts.contains(QStringLiteral("374.50"))); // amount total: what was charged, VAT included
        QVERIFY(w.exportCsv());
        checkCsv(w.csvName().path());
        QVERIFY(w.exportPdf(shop.root() + QStringLiteral("/best.pdf")));
        keep(w, w, m_out, QStringLiteral("best-") + language);
    }

private:
    // Lives as long as the test object; init() installs it and resets it before each test.
    RecordingOutput m_out;
};

// Creates the QApplication the widgets need and runs every slot, once for each data row.
QTEST_MAIN(TestListingWindows)
#include "tst_listingwindows.moc"
