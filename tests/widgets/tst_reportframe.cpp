/*
 * Tests the report layer. SQL filter matching and date keys run against a TestShop database, while
 * Thai sort order, CSV file naming and column layout are checked directly. A small ReportWindow
 * subclass over the product table is run, made to fail, exported to CSV and PDF, and printed
 * through ListReport. Its report and CSV buttons turn on only after process() has loaded rows.
 */
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Paths.h"
#include "rows/ListReport.h"
#include "rows/ReportCsv.h"
#include "rows/ReportRowsModel.h"
#include "rows/ReportSql.h"
#include "rows/ThaiOrder.h"
#include "widgets/ReportWindow.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

namespace {

// A report over the product table, with a switch that makes the next run fail.
class ProductsReport : public ReportWindow
{
public:
    // Defines two columns by field name with Thai and English captions, and shows the quantity
    // column with the #,##0.00 mask. The CSV name has a Thai and an English form and none for the
    // third language.
    ProductsReport()
        : ReportWindow(QStringLiteral("tstReport"))
    {
        setColumns({col("PRO_NO", "รหัส", "Code"), col("PRO_TOTAL", "จำนวน", "Qty").masked("#,##0.00")});
        setCsvName({QStringLiteral("ทดสอบ.csv"), QStringLiteral("Test.csv"), QString()});
    }
    // When set, the next run executes a query on a column that product lacks before its real
    // query, so process() reports failure.
    bool fail = false;

protected:
    ReportRows runProcess() override
    {
        if (fail)
            database().exec(QStringLiteral("SELECT no_such_column FROM product"));
        QSqlQuery q = database().exec(QStringLiteral("SELECT pro_no, pro_total FROM product ORDER BY pro_no"));
        return ReportRows::read(q);
    }
    // Prints the window's own columns and rows under a fixed title, with a fixed PRO_TOTAL total
    // passed in.
    std::unique_ptr<Report> buildReport() override
    {
        ListReportSpec def;
        def.title = QStringLiteral("Products");
        def.columns = model()->columns();
        def.totals = {{QStringLiteral("PRO_TOTAL"), Money::fromUnits(12345000)}};
        return ListReport::build(def, model()->rows());
    }
};

void addProduct(Database &db, const QString &code, const QString &name, double total)
{
    db.exec(QStringLiteral("INSERT INTO product (pro_no, pro_name, pro_total) VALUES (:p, :n, :t)"),
            {{"p", code}, {"n", name}, {"t", total}});
}

// Returns an empty list when the file cannot be opened. Empty lines are dropped, so a trailing
// line break adds no entry.
QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TestReportFrame : public QObject
{
    Q_OBJECT
private slots:
    // Each row holds the typed filter, the match mode and the codes expected, in pro_no order, out
    // of the nine that match() inserts. The %, _ and ! rows show those characters are matched
    // literally: 5% finds X5% but not X55, and A_ finds A_2 but not AB2. Typing a1 finds A1, so
    // case does not matter.
    void match_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("found");
        const int eq = int(ReportSql::Match::Equals), begins = int(ReportSql::Match::BeginsWith),
                  contains = int(ReportSql::Match::Contains);
        QTest::newRow("begins A1") << "A1" << begins << QStringList{"A1", "A10", "A1B"};
        QTest::newRow("begins a1 ignores case") << "a1" << begins << QStringList{"A1", "A10", "A1B"};
        QTest::newRow("equals A1") << "A1" << eq << QStringList{"A1"};
        QTest::newRow("contains A1") << "A1" << contains << QStringList{"A1", "A10", "A1B", "BA1"};
        QTest::newRow("percent is literal") << "5%" << contains << QStringList{"X5%"};
        QTest::newRow("underscore is literal") << "A_" << begins << QStringList{"A_2"};
        QTest::newRow("bang is literal") << "!" << contains << QStringList{"B!"};
        // A NUL typed into a filter is left out (a server refuses it inside a text).
        QTest::newRow("NUL left out") << QString(QStringLiteral("A") + QChar(0) + QStringLiteral("1")) << begins
                                      << QStringList{"A1", "A10", "A1B"};
        // With the NUL removed nothing is left to match, so contains returns every code.
        QTest::newRow("NUL alone matches all")
            << QString(QChar(0)) << contains
            << QStringList{"A1", "A10", "A1B", "AB2", "A_2", "B!", "BA1", "X5%", "X55"};
    }
    void match()
    {
        QFETCH(QString, typed);
        QFETCH(int, mode);
        QFETCH(QStringList, found);
        TestShop shop;
        auto db = shop.connect();
        for (const char *c : {"A1", "A10", "A1B", "BA1", "X5%", "X55", "A_2", "AB2", "B!"})
            addProduct(*db, QString::fromUtf8(c), QStringLiteral("n"), 0);
        // matchSql gives the WHERE fragment for pro_no with the named parameter t. matchValue
        // turns the typed text and mode into the value bound to that parameter.
        QSqlQuery q = db->exec(QStringLiteral("SELECT pro_no FROM product WHERE ") + ReportSql::matchSql("pro_no", "t")
                                   + QStringLiteral(" ORDER BY pro_no"),
                               {{"t", ReportSql::matchValue(typed, ReportSql::Match(mode))}});
        QStringList got;
        while (q.next())
            got << q.value(0).toString();
        QCOMPARE(got, found);
    }

    void nullColumnMatchesEmpty()
    {
        TestShop shop;
        auto db = shop.connect();
        // The product is inserted with pro_group unset. A not-equals filter for X must still count
        // it, so the missing value counts as not matching instead of being dropped.
        db->exec(QStringLiteral("INSERT INTO product (pro_no) VALUES ('N1')"));
        const QVariant n =
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM product WHERE ") + ReportSql::notMatchSql("pro_group", "t"),
                       {{"t", ReportSql::matchValue(QStringLiteral("X"), ReportSql::Match::Equals)}});
        QCOMPARE(n.toInt(), 1);
    }

    void dateKeys()
    {
        // Date keys are yyyymmdd: 3 February 2026 becomes 20260203, whether it comes from a QDate,
        // from dd/mm/yyyy text in C++, or from the same text through the SQL expression.
        QCOMPARE(ReportSql::dateKey(QDate(2026, 2, 3)), QStringLiteral("20260203"));
        QCOMPARE(ReportSql::dateKeyOfText(QStringLiteral("03/02/2026")), QStringLiteral("20260203"));
        TestShop shop;
        auto db = shop.connect();
        QCOMPARE(db->scalar(QStringLiteral("SELECT ") + ReportSql::dateKeySql("'03/02/2026'")).toString(),
                 QStringLiteral("20260203"));
    }

    void thaiOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("sorted");
        // A leading vowel is read after its consonant: เขียว sorts among the ข names.
        QTest::newRow("leading vowel") << QStringList{"ไก่", "ขนม", "เขียว", "กา"}
                                       << QStringList{"กา", "ไก่", "ขนม", "เขียว"};
        // แกง sorts first because แ is read after its consonant ก, which puts it ahead of ข้าว and
        // คน.
        QTest::newRow("แ before ค") << QStringList{"คน", "แกง", "ข้าว"} << QStringList{"แกง", "ข้าว", "คน"};
    }
    void thaiOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, sorted);
        // The field is named NAME but sorted by name, so the field lookup in sortRows does not
        // depend on case.
        ReportRows rows;
        rows.fields = {QStringLiteral("NAME")};
        for (const QString &n : names)
            rows.rows << QVariantList{n};
        ThaiOrder::sortRows(rows, QStringLiteral("name"));
        QStringList got;
        for (int i = 0; i < rows.rowCount(); ++i)
            got << rows.value(i, 0).toString();
        QCOMPARE(got, sorted);
    }

    void csvNames_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::newRow("thai") << "0" << QStringLiteral("ไทย.csv");
        QTest::newRow("english") << "1" << QStringLiteral("English.csv");
        // Language 2 has no name of its own here, so the English name is used.
        QTest::newRow("lao without its own name") << "2" << QStringLiteral("English.csv");
    }
    void csvNames()
    {
        QFETCH(QString, language);
        QFETCH(QString, name);
        const CsvFileName n{QStringLiteral("ไทย.csv"), QStringLiteral("English.csv"), QString()};
        QCOMPARE(n.nameFor(language), name);
    }

    void columnLayout()
    {
        // A and C keep their fixed widths of 100 and 200. B has no width and gets more than 300 of
        // the 700. The last column must end within the width, with a tiny margin for rounding.
        QList<ReportColumn> cols{col("A", "a").wide(100), col("B", "b"), col("C", "c").wide(200)};
        const auto place = ListReport::layoutColumns(cols, 700);
        QCOMPARE(place.size(), 3);
        QCOMPARE(place[0].second, 100.0);
        QCOMPARE(place[2].second, 200.0);
        QVERIFY(place[2].first + place[2].second <= 700.0001);
        QVERIFY(place[1].second > 300);
        // Too wide: scaled down together to fit.
        const auto squeezed = ListReport::layoutColumns({col("A", "a").wide(600), col("B", "b").wide(600)}, 700);
        QVERIFY(squeezed[1].first + squeezed[1].second <= 700.0001);
        QCOMPARE(squeezed[0].second, squeezed[1].second);
    }

    void windowRunsPrintsAndExports()
    {
        // The products are added through a connection that goes out of scope before the window
        // runs its own queries.
        TestShop shop(QStringLiteral("1"));
        {
            auto db = shop.connect();
            addProduct(*db, QStringLiteral("P1"), QStringLiteral("one"), 1234.5);
            addProduct(*db, QStringLiteral("P2"), QStringLiteral("two"), 0);
        }
        ProductsReport w;
        // Both buttons stay disabled until a run has produced rows.
        QVERIFY(!w.reportButton()->isEnabled());
        QVERIFY(!w.csvButton()->isEnabled());
        QVERIFY(w.process());
        QCOMPARE(w.model()->rowCount(), 2);
        QVERIFY(w.reportButton()->isEnabled());
        QVERIFY(w.csvButton()->isEnabled());
        // The mask turns 1234.5 into 1,234.50, and the header uses the English caption.
        QCOMPARE(w.model()->data(w.model()->index(0, 1)).toString(), QStringLiteral("1,234.50"));
        QCOMPARE(w.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Qty"));

        // A failing run shows its message and keeps the rows on screen.
        w.fail = true;
        QVERIFY(!w.process());
        QCOMPARE(w.model()->rowCount(), 2);
        QVERIFY(!shop.prompter.shown.isEmpty());
        w.fail = false;

        // CSV: raw values under field names.
        QVERIFY(w.exportCsv());
        // The English CSV name is used. The file holds a header and two rows quoted with single
        // quotes, and it carries the unmasked value 1234.5.
        const QStringList lines = readLines(QDir(Paths::csvFolder()).filePath(QStringLiteral("Test.csv")));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QStringLiteral("'PRO_NO','PRO_TOTAL'"));
        QCOMPARE(lines.at(1), QStringLiteral("'P1','1234.5'"));

        // Printed list: title, captions, total passed in, page n/m.
        std::unique_ptr<Report> r = ListReport::build({QStringLiteral("Products"),
                                                       QStringLiteral("Shop"),
                                                       QStringLiteral("01/01/2026 - 31/01/2026"),
                                                       QString(),
                                                       w.model()->columns(),
                                                       QString(),
                                                       QString(),
                                                       {},
                                                       {{QStringLiteral("PRO_TOTAL"), Money::fromUnits(12345000)}}},
                                                      w.model()->rows());
        // Reads back every text placed on the first page. Each expected string, the page count
        // included, must be among them.
        const QStringList texts = r->pageTexts(0);
        for (const QString &t : {QStringLiteral("Products"), QStringLiteral("Shop"), QStringLiteral("Qty"),
                                 QStringLiteral("1,234.50"), QStringLiteral("1,234.50"), QStringLiteral("Page 1/1"),
                                 QStringLiteral("01/01/2026 - 31/01/2026"), QStringLiteral("Total")})
            QVERIFY2(texts.contains(t), qPrintable(t + " missing from " + texts.join('|')));
        const QString pdf = QDir(shop.root()).filePath(QStringLiteral("list.pdf"));
        QVERIFY(w.exportPdf(pdf));
        QVERIFY(QFileInfo(pdf).size() > 1000);
    }

    void groupsPrintTheirTotals()
    {
        TestShop shop(QStringLiteral("1"));
        auto rows = std::make_shared<ReportRows>();
        rows->fields = {QStringLiteral("G"), QStringLiteral("V")};
        rows->rows = {{"a", 1.0}, {"a", 2.0}, {"b", 5.0}};
        ListReportSpec def;
        def.title = QStringLiteral("Groups");
        def.columns = {col("G", "g"), col("V", "v").masked("#,##0.00")};
        def.groupField = QStringLiteral("G");
        // Group totals are passed in per group value. Group a's rows print 1.00 and 2.00, so 3.00
        // can only come from its total, while b's single row and its total both print 5.00.
        def.groupTotals = {{"a", {{"V", Money::fromUnits(30000)}}}, {"b", {{"V", Money::fromUnits(50000)}}}};
        auto r = ListReport::build(def, rows);
        const QStringList texts = r->pageTexts(0);
        QVERIFY2(texts.contains(QStringLiteral("3.00")), qPrintable(texts.join('|')));
        QCOMPARE(texts.count(QStringLiteral("5.00")), 2); // the row and its group total
    }
};

QTEST_MAIN(TestReportFrame)
#include "tst_reportframe.moc"
