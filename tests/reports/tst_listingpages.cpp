#include "ListingFixture.h"
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/FormatFloat.h"
#include "core/SqlStatement.h"
#include "reports/SalesListing.h"
#include "reports/SerialListing.h"
#include "reports/ui/SalesListingWindow.h"
#include "reports/ui/SerialListingWindow.h"
#include "rows/ListReport.h"
#include "rows/ReportCsv.h"
#include "rows/ReportRowsModel.h"
#include "rows/RowPageSource.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRandomGenerator>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <limits>

using namespace ListingFixture;

namespace {

// A VAT shop with `docs` sales and as many receipts in July 2026, three lines each, on days,
// times, customers and products that do not follow the document numbers, so that every order
// of the listing differs from the others.
void fillMonth(Database &db, int docs)
{
    AppContext::instance().haveVat = QStringLiteral("1");
    AppContext::instance().typeVat = QStringLiteral("0");
    for (int n = 1; n <= docs; ++n) {
        for (const bool receipt : {false, true}) {
            Doc doc;
            doc.table = receipt ? QStringLiteral("order0") : QStringLiteral("invoice");
            doc.invNo =
                (receipt ? QStringLiteral("ORD14%1") : QStringLiteral("INV12%1")).arg(n, 6, 10, QLatin1Char('0'));
            doc.date = QStringLiteral("%1/07/2026").arg(1 + (n * 7) % 28, 2, 10, QLatin1Char('0'));
            doc.time = QStringLiteral("%1:%2:00")
                           .arg(8 + (n * 5) % 12, 2, 10, QLatin1Char('0'))
                           .arg(n % 60, 2, 10, QLatin1Char('0'));
            doc.custNo = QStringLiteral("C%1").arg(n % 4);
            doc.saleNo = QStringLiteral("S%1").arg(n % 3);
            doc.discount = n % 5 == 0 ? 1.25 : 0;
            doc.tax = 0.07 * n;
            doc.sumTotal = 10.0 * n;
            addDoc(db, doc);
            for (int k = 0; k < 3; ++k) {
                Line l = withVat(QStringLiteral("P%1").arg((n * 3 + k * 7) % 11), 1 + k, 1.005 * n + k, k == 1);
                l.lot = QStringLiteral("L%1-%2").arg(n).arg(k);
                addLine(db, doc, l);
            }
        }
    }
}

// A page's texts less the print time at its foot (two builds may fall in two minutes).
QStringList printed(Report &report, int page)
{
    QStringList texts = report.pageTexts(page);
    texts.removeIf([](const QString &t) { return t.startsWith(QLatin1String("Printed ")); });
    return texts;
}

// Every row the grid has, each read from the model (a block it dropped read again).
QList<QVariantList> held(const ReportRowsModel &model)
{
    QList<QVariantList> rows;
    for (int r = 0; r < model.rowCount(); ++r)
        rows << model.row(r);
    return rows;
}

// A page source that notes each page asked of the listing under it.
class CountedPages : public RowPageSource
{
public:
    explicit CountedPages(std::shared_ptr<RowPageSource> listing)
        : m_listing(std::move(listing))
    { }
    QStringList fields() const override { return m_listing->fields(); }
    int rowCount() const override { return m_listing->rowCount(); }
    ReportRows page(int offset, int count) override
    {
        asked << qMakePair(offset, count);
        return m_listing->page(offset, count);
    }
    QList<QPair<int, int>> asked;

private:
    std::shared_ptr<RowPageSource> m_listing;
};

void sameTotals(const ListingBasics::Totals &a, const ListingBasics::Totals &b)
{
    QCOMPARE(a.sum, b.sum);
    QCOMPARE(a.discount, b.discount);
    QCOMPARE(a.afterDiscount, b.afterDiscount);
    QCOMPARE(a.tax, b.tax);
    QCOMPARE(a.net, b.net);
    QCOMPARE(a.documentTax, b.documentTax);
    QCOMPARE(a.documentNet, b.documentNet);
    QCOMPARE(a.lines, b.lines);
}

// The whole listing and the same as a page source, for a listing named in a test table.
struct Listed
{
    ReportRows whole;
    ListingBasics::Totals wholeTotals;
    ListingBasics::Totals engineTotals;
    std::shared_ptr<RowPageSource> pages;
};

Listed list(Database &db, const QString &listing)
{
    Listed out;
    const QDate from(2026, 7, 1);
    const QDate to(2026, 7, 31);
    if (listing.startsWith(QLatin1String("serial"))) {
        const auto mode =
            listing.endsWith(QLatin1String("purchases")) ? SerialListing::Mode::Purchases : SerialListing::Mode::Sales;
        SerialListing l(db, AppContext::instance(), mode);
        const SerialListing::Query q{from, to, QString()};
        SerialListing::Result r = l.run(q);
        out.whole = r.rows;
        out.wholeTotals = r.totals;
        out.engineTotals = l.totals(q).totals;
        out.pages = std::make_shared<ListingPages<SerialListing>>(l, q, out.engineTotals.lines);
        return out;
    }
    SalesListing l(db, AppContext::instance());
    SalesListing::Query q;
    q.from = from;
    q.to = to;
    q.order = listing.endsWith(QLatin1String("bill"))       ? SalesListing::Order::BillNo
              : listing.endsWith(QLatin1String("date"))     ? SalesListing::Order::Date
              : listing.endsWith(QLatin1String("customer")) ? SalesListing::Order::Customer
                                                            : SalesListing::Order::ProductName;
    SalesListing::Result r = l.run(q);
    out.whole = r.rows;
    out.wholeTotals = r.totals;
    out.engineTotals = l.totals(q).totals;
    out.pages = std::make_shared<ListingPages<SalesListing>>(l, q, out.engineTotals.lines);
    return out;
}

} // namespace

class TestListingPages : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { AppContext::instance().haveVat = QStringLiteral("0"); }

    void listings_data()
    {
        QTest::addColumn<QString>("listing");
        QTest::addColumn<int>("firstRows");
        QTest::addColumn<int>("fetchRows");
        QTest::newRow("sales by date, 10 then 7") << "sales by date" << 10 << 7;
        QTest::newRow("sales by customer, 1 then 1") << "sales by customer" << 1 << 1;
        QTest::newRow("sales by product name, 40 then 13") << "sales by product" << 40 << 13;
        QTest::newRow("lots of sales, 25 then 25") << "serial sales" << 25 << 25;
        QTest::newRow("lots of purchases, 100 then 50") << "serial purchases" << 100 << 50;
    }

    // Scrolled to the end, the model holds the rows of the whole read in the same order; the
    // engine's totals are those summed from the whole read.
    void listings()
    {
        QFETCH(QString, listing);
        QFETCH(int, firstRows);
        QFETCH(int, fetchRows);
        TestShop shop;
        auto db = shop.connect();
        fillMonth(*db, 20);
        const Listed l = list(*db, listing);
        QCOMPARE(l.whole.rowCount(), 60);
        sameTotals(l.engineTotals, l.wholeTotals);

        ReportRowsModel model;
        model.setFetchRows(fetchRows);
        model.setSource(l.pages, firstRows);
        QCOMPARE(model.rowCount(), qMin(firstRows, 60));
        QCOMPARE(model.totalRows(), 60);
        QCOMPARE(model.rows()->fields, l.whole.fields);
        int fetches = 0;
        while (model.canFetchMore(QModelIndex())) {
            const int before = model.rowCount();
            model.fetchMore(QModelIndex());
            QCOMPARE(model.rowCount(), qMin(60, before + fetchRows));
            QVERIFY(++fetches <= 60);
        }
        QCOMPARE(held(model), l.whole.rows);
    }

    // Reading on to a row reads every row up to it in one page; beyond the end it stops there.
    void fetchTo()
    {
        TestShop shop;
        auto db = shop.connect();
        fillMonth(*db, 20);
        const Listed l = list(*db, QStringLiteral("sales by date"));
        ReportRowsModel model;
        model.setSource(l.pages, 5);
        model.fetchTo(29);
        QCOMPARE(model.rowCount(), 30);
        model.fetchTo(10);
        QCOMPARE(model.rowCount(), 30);
        model.fetchTo(-1);
        QCOMPARE(model.rowCount(), 60);
        QVERIFY(!model.canFetchMore(QModelIndex()));
        QCOMPARE(held(model), l.whole.rows);
        // Rows given whole leave the source.
        model.setRows(l.whole);
        QVERIFY(!model.source());
        QVERIFY(!model.canFetchMore(QModelIndex()));
    }

    // On a server a listing's statements are planned for the period bound (a year's first page
    // would otherwise sort the year once the server keeps one plan for any values); the
    // connection's other statements keep the server's own choice afterwards, whether the run
    // worked or failed.
    void planModeComesBack()
    {
        TestShop shop;
        auto db = shop.connect();
        if (!db->isServer())
            QSKIP("server connections only");
        fillMonth(*db, 5);
        for (int i = 0; i < 7; ++i) {
            const Listed l = list(*db, QStringLiteral("sales by date"));
            QCOMPARE(l.pages->page(0, 3).rowCount(), 3);
        }
        QCOMPARE(db->scalar(QStringLiteral("SHOW plan_cache_mode")).toString(), QStringLiteral("auto"));
        SqlStatement &failing = db->statement(QStringLiteral("SELECT 1 / (0 * :n)"));
        failing.planForValues();
        QVERIFY_THROWS_EXCEPTION(DbError, failing.exec(QVariantMap{{QStringLiteral("n"), 1}}));
        QCOMPARE(db->scalar(QStringLiteral("SHOW plan_cache_mode")).toString(), QStringLiteral("auto"));
    }

    void shorterThanCounted_data()
    {
        QTest::addColumn<int>("blockRows");
        QTest::newRow("blocks of 1000") << 1000;
        QTest::newRow("blocks of 7") << 7;
        QTest::newRow("blocks of 1") << 1;
    }

    // Rows removed after the count: the grid ends where the listing ends, found from the last
    // block even when that block is past the end.
    void shorterThanCounted()
    {
        QFETCH(int, blockRows);
        TestShop shop;
        auto db = shop.connect();
        fillMonth(*db, 20);
        const Listed l = list(*db, QStringLiteral("sales by date"));
        ReportRowsModel model;
        model.setBlocks(blockRows, 4);
        model.setSource(l.pages, 10);
        db->exec(QStringLiteral("DELETE FROM invoice1 WHERE INV_NO > 'INV12000010'"));
        model.fetchTo(-1);
        QCOMPARE(model.rowCount(), 30);
        QCOMPARE(model.totalRows(), 30);
        QVERIFY(!model.canFetchMore(QModelIndex()));
        QVERIFY(!model.row(29).isEmpty());
    }

    void endInBlocks_data()
    {
        QTest::addColumn<int>("blockRows");
        QTest::addColumn<int>("keptBlocks");
        QTest::newRow("blocks of 7, 3 kept") << 7 << 3;
        QTest::newRow("blocks of 1, 2 kept") << 1 << 2;
        QTest::newRow("blocks of 25, 2 kept") << 25 << 2;
        QTest::newRow("blocks of 1000, 32 kept") << 1000 << 32;
    }

    // Ctrl+End on a listing longer than a block reads only the block of the last row (the rest
    // of the first block when that is it); every row is then read from its block as it is
    // shown, never more blocks held than kept.
    void endInBlocks()
    {
        QFETCH(int, blockRows);
        QFETCH(int, keptBlocks);
        TestShop shop;
        auto db = shop.connect();
        fillMonth(*db, 20);
        const Listed l = list(*db, QStringLiteral("sales by date"));
        auto pages = std::make_shared<CountedPages>(l.pages);
        ReportRowsModel model;
        model.setBlocks(blockRows, keptBlocks);
        model.setSource(pages, 10);
        QCOMPARE(pages->asked, (QList<QPair<int, int>>{{0, 10}}));
        model.fetchTo(-1);
        QCOMPARE(model.rowCount(), 60);
        const int lastBlock = 59 / blockRows * blockRows;
        const QPair<int, int> last = lastBlock == 0 ? qMakePair(10, 50) : qMakePair(lastBlock, 60 - lastBlock);
        QCOMPARE(pages->asked, (QList<QPair<int, int>>{{0, 10}, last}));
        QCOMPARE(model.data(model.index(59, 0), Qt::EditRole), l.whole.rows.last().first());
        QCOMPARE(pages->asked.size(), 2);
        QVERIFY(model.heldBlocks() <= keptBlocks);
        QCOMPARE(held(model), l.whole.rows);
        QVERIFY(model.heldBlocks() <= keptBlocks);
    }

    // A block dropped for others is read again, whole, when one of its rows is shown; a value
    // changed in it stays changed.
    void droppedBlockReadAgain()
    {
        TestShop shop;
        auto db = shop.connect();
        fillMonth(*db, 20);
        const Listed l = list(*db, QStringLiteral("sales by product"));
        auto pages = std::make_shared<CountedPages>(l.pages);
        ReportRowsModel model;
        model.setBlocks(10, 2);
        model.setSource(pages, 5);
        model.fetchTo(-1);
        const int bill = l.whole.fields.indexOf(QStringLiteral("INV_NO"));
        QVERIFY(bill >= 0);
        QCOMPARE(model.row(53), l.whole.rows.at(53));
        model.setValue(53, QStringLiteral("INV_NO"), QStringLiteral("changed"));
        QCOMPARE(model.row(7), l.whole.rows.at(7)); // the rest of the first block
        QCOMPARE(model.row(42), l.whole.rows.at(42)); // the block of row 53 goes
        QCOMPARE(model.heldBlocks(), 2);
        QCOMPARE(model.value(53, QStringLiteral("INV_NO")).toString(), QStringLiteral("changed"));
        QVariantList expected = l.whole.rows.at(55);
        QCOMPARE(model.row(55), expected);
        expected = l.whole.rows.at(53);
        expected[bill] = QStringLiteral("changed");
        QCOMPARE(model.row(53), expected);
        QCOMPARE(pages->asked, (QList<QPair<int, int>>{{0, 5}, {50, 10}, {5, 5}, {40, 10}, {50, 10}}));
        QCOMPARE(model.heldBlocks(), 2);
    }

    void printAndCsv_data()
    {
        QTest::addColumn<QString>("listing");
        QTest::addColumn<int>("blockRows");
        QTest::newRow("sales by product, blocks of 7") << "sales by product" << 7;
        QTest::newRow("sales by date, blocks of 1") << "sales by date" << 1;
        QTest::newRow("lots of purchases, blocks of 1000") << "serial purchases" << 1000;
    }

    // Pages printed from the listing read in blocks are those printed from the whole read; the
    // CSV file streamed from the listing is the file written from the whole read.
    void printAndCsv()
    {
        QFETCH(QString, listing);
        QFETCH(int, blockRows);
        TestShop shop(QStringLiteral("1"));
        auto db = shop.connect();
        fillMonth(*db, 30);
        const Listed l = list(*db, listing);
        ListReportSpec def;
        def.title = QStringLiteral("Listing");
        def.orientation = Report::Orientation::Landscape;
        def.columns = {col("INV_NO", "ใบสำคัญ", "Bill No.").wide(100),
                       col("INV_DATE", "วันที่", "Date").wide(80),
                       col("PRO_NAME", "สินค้า", "Item"),
                       col("ATTRIB", "Lot/SN", "Lot/SN").wide(130),
                       col("PRO_QTY", "จำนวน", "Qty").masked("#,##0.00").wide(80),
                       col("total_price", "ราคา", "Amount").masked("#,##0.00").wide(100)};
        auto whole = ListReport::build(def, std::make_shared<ReportRows>(l.whole));
        auto source = std::make_shared<PagedRowsSource>(l.pages, blockRows);
        auto paged = ListReport::build(def, source);
        QVERIFY(whole->pageCount() > 2);
        QCOMPARE(paged->pageCount(), whole->pageCount());
        for (int i = 0; i < whole->pageCount(); ++i)
            QCOMPARE(printed(*paged, i), printed(*whole, i));
        // Each block read once per pass over the rows (two passes for "page n/m"), and a few
        // more where a page ends at a block's first row.
        const int blocks = (90 + blockRows - 1) / blockRows;
        QVERIFY2(source->blocksRead() <= 2 * blocks + whole->pageCount(),
                 qPrintable(QString::number(source->blocksRead())));

        const QString a = QDir(shop.root()).filePath(QStringLiteral("whole.csv"));
        const QString b = QDir(shop.root()).filePath(QStringLiteral("streamed.csv"));
        const QStringList fields{QStringLiteral("INV_NO"), QStringLiteral("total_price"), QStringLiteral("PRO_QTY"),
                                 QStringLiteral("ATTRIB")};
        QVERIFY(ReportCsv::save(l.whole, a, fields));
        QVERIFY(ReportCsv::save(*l.pages, b, fields));
        QFile fa(a);
        QFile fb(b);
        QVERIFY(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
        const QByteArray wholeCsv = fa.readAll();
        QCOMPARE(wholeCsv.count('\n'), 91);
        QCOMPARE(fb.readAll(), wholeCsv);
    }

    void csvValues_data()
    {
        QTest::addColumn<QVariantList>("values");
        QVariantList edges{0.0,
                           -0.0,
                           1.5,
                           -2.25,
                           0.1 + 0.2,
                           1.0 / 3,
                           -1234.5678,
                           0.0001,
                           0.00012,
                           0.001,
                           0.5,
                           100000000000000.0,
                           123456789012345.6,
                           1000.0,
                           -0.00099,
                           0.00012345678901234567,
                           1e-5,
                           123456789012345.0,
                           999999999999999.4,
                           999999999999999.9,
                           1e15,
                           -1e21,
                           5e-324,
                           std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::max()};
        QTest::newRow("edge numbers") << edges;
        // Amounts as a shop stores them: cents, quantities in thousandths, prices times a rate.
        QVariantList amounts;
        QRandomGenerator random(20261217);
        for (int i = 0; i < 5000; ++i) {
            const double scale = std::pow(10.0, random.bounded(-6, 16));
            const double v = random.generateDouble() * scale;
            amounts << v << -v << std::round(v * 100) / 100 << std::round(v * 1000) / 1000 << v * 1.07;
        }
        QTest::newRow("amounts") << amounts;
        QTest::newRow("whole numbers") << QVariantList{
            0, -7, 2147483647, qlonglong(-9223372036854775807LL - 1), qlonglong(1234567890123LL), true};
        QTest::newRow("texts") << QVariantList{QString(),
                                               QStringLiteral(""),
                                               QStringLiteral("O'Brien's"),
                                               QStringLiteral("''"),
                                               QStringLiteral("กาแฟ ร้อน"),
                                               QStringLiteral("ກາເຟ"),
                                               QStringLiteral("a\nb, c"),
                                               QStringLiteral("é ü ñ"),
                                               QString::fromUtf8("\xf0\x9f\x98\x80 x'"),
                                               QVariant(),
                                               QVariant(QMetaType::fromType<QString>()),
                                               QDate(2026, 7, 1),
                                               QByteArray("bytes")};
    }

    // Each value is written as the CSV file always wrote it: its text as QVariant gives it, a
    // number through QString::number(value, 'g', 15), quotes doubled, NULL empty.
    void csvValues()
    {
        QFETCH(QVariantList, values);
        TestShop shop;
        ReportRows rows;
        rows.fields = {QStringLiteral("V"), QStringLiteral("W")};
        QByteArray expected = "'V','W'\n";
        for (const QVariant &v : values) {
            rows.rows << QVariantList{v, QStringLiteral("x")};
            const QString text = v.isNull()                        ? QString()
                                 : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15)
                                                                   : v.toString();
            expected += '\'' + QString(text).replace(u'\'', QStringLiteral("''")).toUtf8() + "','x'\n";
        }
        const QString path = QDir(shop.root()).filePath(QStringLiteral("values.csv"));
        QVERIFY(ReportCsv::save(rows, path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray written = f.readAll();
        if (written != expected) {
            const QList<QByteArray> a = written.split('\n');
            const QList<QByteArray> b = expected.split('\n');
            for (int i = 0; i < qMin(a.size(), b.size()); ++i)
                QCOMPARE(a.at(i), b.at(i));
        }
        QCOMPARE(written, expected);
    }

    void windows_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("sales listing") << false;
        QTest::newRow("lots of sales") << true;
    }

    // The window shows its first screen and the totals of the whole listing; Page Down reads
    // on, Ctrl+End goes to the last row with every row read, in the listing's order.
    void windows()
    {
        QFETCH(bool, serial);
        TestShop shop(QStringLiteral("1"));
        auto db = shop.connect();
        fillMonth(*db, 150); // 450 lines of each kind
        std::unique_ptr<ReportWindow> window;
        const ListingTotalsBar *bar = nullptr;
        if (serial) {
            auto *w = new SerialListingWindow(SerialListing::Mode::Sales);
            bar = &w->totalsBar();
            window.reset(w);
        } else {
            auto *w = new SalesListingWindow(false);
            w->setChoice(QStringLiteral("orderBy"), 0); // bill number
            bar = &w->totalsBar();
            window.reset(w);
        }
        ReportWindow &w = *window;
        w.fromDate()->setDate(QDate(2026, 7, 1));
        w.toDate()->setDate(QDate(2026, 7, 31));
        w.resize(1024, 768);
        w.show();
        QVERIFY(w.process());
        const Listed l = list(*db, serial ? QStringLiteral("serial sales") : QStringLiteral("sales by bill"));
        const ReportRows &whole = l.whole;
        QCOMPARE(whole.rowCount(), 450);
        QVERIFY(w.model()->rowCount() < 450);
        QVERIFY(w.model()->rowCount() >= 20);
        QCOMPARE(w.model()->totalRows(), 450);
        QVERIFY2(w.statusLabel()->text().endsWith(QStringLiteral("450")), qPrintable(w.statusLabel()->text()));
        const ListingBasics::Totals &t = l.wholeTotals;
        QCOMPARE(bar->texts(), (QStringList{FormatFloat(QStringLiteral("###,###,##0.00"), t.sum),
                                            FormatFloat(QStringLiteral("###,###,##0.00"), t.discount),
                                            FormatFloat(QStringLiteral("###,###,##0.00"), t.afterDiscount),
                                            FormatFloat(QStringLiteral("###,###,##0.00"), t.tax),
                                            FormatFloat(QStringLiteral("###,###,##0.00"), t.net)}));
        QTableView *grid = w.grid();
        grid->setFocus();
        grid->setCurrentIndex(w.model()->index(0, 0));
        const int first = w.model()->rowCount();
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(grid, Qt::Key_PageDown);
        QVERIFY(grid->currentIndex().row() > first - 1 || w.model()->rowCount() > first);
        QVERIFY(w.model()->rowCount() > first);
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(w.model()->rowCount(), 450);
        QCOMPARE(grid->currentIndex().row(), 449);
        QCOMPARE(held(*w.model()), whole.rows);
        // The columns widened to the values now in view (wider than those of the first screen).
        QApplication::processEvents();
        for (int c = 0; c < w.model()->columnCount(); ++c) {
            if (!grid->isColumnHidden(c))
                QVERIFY2(grid->columnWidth(c) >= static_cast<QAbstractItemView *>(grid)->sizeHintForColumn(c),
                         qPrintable(w.model()->headerData(c, Qt::Horizontal).toString()));
        }
        // A picture of the grid at its last row, for a person to look at.
        if (const QString dir = qEnvironmentVariable("RANKHA_LISTING_SHOTS"); !dir.isEmpty()) {
            QDir().mkpath(dir);
            QApplication::processEvents();
            w.grab().save(dir
                          + (serial ? QStringLiteral("/paged-sn-end.png") : QStringLiteral("/paged-sales-end.png")));
        }
    }
};

QTEST_MAIN(TestListingPages)
#include "tst_listingpages.moc"
