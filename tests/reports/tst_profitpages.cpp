// The profit listing read whole (run) and read as its window reads it (the totals summed by the
// engine, the rows by pages or streamed) gives the same totals and the same rows, to the last
// ten-thousandth: lots, products without a lot at their mean cost (with quotients and products
// that round, halves included), credit notes, a price reduction without a product, and several
// documents, in both orders and with every filter.

#include "ListingFixture.h"
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/FormatFloat.h"
#include "reports/ProfitListing.h"
#include "reports/ui/ProfitWindow.h"
#include "rows/ReportCsv.h"
#include "rows/ReportRowsModel.h"
#include "rows/RowPageSource.h"
#include "stock/StockTake.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace ListingFixture;

namespace {

const QDate From(2026, 7, 1);
const QDate To(2026, 7, 31);

void receipt(Database &db, const QString &no, const QString &date, const QList<Line> &lines)
{
    Doc d;
    d.table = QStringLiteral("order0");
    d.invNo = no;
    d.date = date;
    addDoc(db, d);
    for (const Line &l : lines)
        addLine(db, d, l);
}

// A receipt line of `qty` at `unit` without VAT.
Line bought(const QString &code, double qty, double unit, const QString &lot = QString())
{
    Line l = plain(code, qty, unit, 0, lot);
    l.proName = code + QStringLiteral(" name");
    return l;
}

// A sale line of `qty` whose total before VAT is `amount`, with `tax` on top.
Line sold(const QString &code, double qty, double amount, double tax, const QString &lot = QString(),
          const QString &office = QStringLiteral("000"))
{
    Line l;
    l.proNo = code;
    l.lot = lot;
    l.qty = qty;
    l.unitPrice = qty == 0 ? amount : amount / qty;
    l.price = amount;
    l.tax = tax;
    l.total = amount + tax;
    l.office = office;
    return l;
}

// Receipts: lot L1 of A at 60.00 (its earliest receipt) and at 70.00; lot L2 of A at
// 1.0001 and lot L3 at 1.0003 (half a unit times those costs lands on a half); product C
// without a lot 3 at 10.00 and 4 at 11.00 (74.00 / 7 = 10.5714...); product N whose receipts
// without a lot add up to -2 units worth -0.0003 (0.00015 a unit: a negative quantity and a
// quotient on a half); product Z received and sent back (quantity 0: cost 0). Then `docs`
// sales of July 2026 with whole and part quantities, a credit note taking units back and a
// price reduction without a product, some on office 001, and a stock-take adjustment
// (no sale).
void fill(Database &db, int docs)
{
    AppContext::instance().haveVat = QStringLiteral("1");
    AppContext::instance().typeVat = QStringLiteral("0");
    receipt(db, QStringLiteral("ORD14000002"), QStringLiteral("02/06/2026"),
            {bought(QStringLiteral("A"), 10, 70, QStringLiteral("L1")), bought(QStringLiteral("C"), 4, 11),
             bought(QStringLiteral("N"), -2, 0.00015), bought(QStringLiteral("Z"), -5, 9)});
    receipt(db, QStringLiteral("ORD14000001"), QStringLiteral("01/06/2026"),
            {bought(QStringLiteral("A"), 10, 60, QStringLiteral("L1")),
             bought(QStringLiteral("A"), 10, 1.0001, QStringLiteral("L2")),
             bought(QStringLiteral("A"), 10, 1.0003, QStringLiteral("L3")), bought(QStringLiteral("C"), 3, 10),
             bought(QStringLiteral("Z"), 5, 9)});
    for (int n = 1; n <= docs; ++n) {
        Doc d;
        d.invNo = QStringLiteral("INV12%1").arg(n, 6, 10, QLatin1Char('0'));
        d.date = QStringLiteral("%1/07/2026").arg(1 + (n * 7) % 28, 2, 10, QLatin1Char('0'));
        d.custNo = QStringLiteral("C%1").arg(n % 4);
        d.saleNo = QStringLiteral("S%1").arg(n % 3);
        addDoc(db, d);
        const QString office = n % 3 == 0 ? QStringLiteral("001") : QStringLiteral("000");
        addLine(
            db, d,
            sold(QStringLiteral("A"), 1 + n % 3, 100.0 * (1 + n % 3), 7.0 * (1 + n % 3), QStringLiteral("L1"), office));
        addLine(db, d, sold(QStringLiteral("C"), 0.3333 * n, 3.7 * n, 0.259 * n));
        addLine(db, d, sold(QStringLiteral("A"), n % 2 ? 0.5 : -0.5, 0.75, 0.0525, QStringLiteral("L2")));
        addLine(db, d, sold(QStringLiteral("A"), n % 2 ? -0.5 : 0.5, 0.65, 0.0455, QStringLiteral("L3"), office));
        addLine(db, d, sold(QStringLiteral("N"), 1.5, 2.25, 0, QString(), office));
        addLine(db, d, sold(QStringLiteral("Z"), 2, 30, 2.1));
        addLine(db, d, sold(QStringLiteral("Q"), 1, 12.34, 0.8638)); // never received: cost 0
    }
    // A credit note: three units of lot L1 and two of C back, and a price reduction written
    // without product or quantity.
    Doc note;
    note.invNo = QStringLiteral("CNVA9000001");
    note.date = QStringLiteral("20/07/2026");
    addDoc(db, note);
    addLine(db, note, sold(QStringLiteral("A"), -3, -300, 0, QStringLiteral("L1")));
    addLine(db, note, sold(QStringLiteral("C"), -2, -21.5, 0));
    db.exec(QStringLiteral("INSERT INTO invoice1 (INV_NO, OF_NO, INV_DATE, INV_TIME, PRO_NO, PRO_NAME, ATTRIB,"
                           " PRO_QTY, PRICE, TAX, TOTAL) VALUES ('CNVA9000001', '000', '20/07/2026', '10:00:00',"
                           " NULL, 'Price reduction', NULL, NULL, -12.5, NULL, -12.5)"));
    // A stock-take adjustment is written as a sale but is none.
    Doc adjustment;
    adjustment.invNo = StockTake::adjustmentHead() + QStringLiteral("000001");
    adjustment.date = QStringLiteral("15/07/2026");
    addDoc(db, adjustment);
    addLine(db, adjustment, sold(QStringLiteral("C"), 5, 0, 0));
}

ProfitListing::Query query(int order, const QString &filter)
{
    ProfitListing::Query q;
    q.from = From;
    q.to = To;
    q.order = order == 1 ? ProfitListing::Order::Product : ProfitListing::Order::BillNo;
    if (filter == QLatin1String("product"))
        q.product = QStringLiteral("C ");
    else if (filter == QLatin1String("lot"))
        q.lot = QStringLiteral("L");
    else if (filter == QLatin1String("office"))
        q.office = QStringLiteral("001");
    return q;
}

} // namespace

class TestProfitPages : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { AppContext::instance().haveVat = QStringLiteral("0"); }

    void sameAsWhole_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("pageRows");
        QTest::addColumn<int>("rows");
        QTest::newRow("by bill, pages of 7") << 0 << "" << 7 << 20 * 7 + 3;
        QTest::newRow("by product, pages of 1") << 1 << "" << 1 << 20 * 7 + 3;
        QTest::newRow("by product, one page") << 1 << "" << 1000 << 20 * 7 + 3;
        QTest::newRow("product C, pages of 3") << 0 << "product" << 3 << 21;
        QTest::newRow("lots, pages of 11") << 1 << "lot" << 11 << 61;
        QTest::newRow("office 001, pages of 4") << 0 << "office" << 4 << 6 * 3;
    }

    // The engine's totals equal those summed from the whole read, and its row count is the
    // rows'; the pages one after the other and the streamed rows are the whole read's rows.
    void sameAsWhole()
    {
        QFETCH(int, order);
        QFETCH(QString, filter);
        QFETCH(int, pageRows);
        QFETCH(int, rows);
        TestShop shop;
        auto db = shop.connect();
        fill(*db, 20);
        ProfitListing listing(*db);
        const ProfitListing::Query q = query(order, filter);
        const ProfitListing::Result whole = listing.run(q);
        QCOMPARE(whole.rows.rowCount(), rows);
        QCOMPARE(whole.lines, rows);
        QVERIFY(!whole.buyTotal.isZero());

        const ProfitListing::Result totals = ProfitListing(*db).totals(q);
        QCOMPARE(totals.lines, rows);
        QCOMPARE(totals.buyTotal, whole.buyTotal);
        QCOMPARE(totals.saleTotal, whole.saleTotal);
        QCOMPARE(totals.difference, whole.difference);
        QCOMPARE(totals.rows.fields, whole.rows.fields);
        QCOMPARE(totals.rows.rowCount(), 0);

        QList<QVariantList> paged;
        for (int offset = 0;; offset += pageRows) {
            const ReportRows page = listing.page(q, offset, pageRows);
            QCOMPARE(page.fields, whole.rows.fields);
            paged << page.rows;
            if (page.rowCount() < pageRows)
                break;
        }
        QCOMPARE(paged, whole.rows.rows);

        QList<QVariantList> streamed;
        listing.stream(q, [&streamed](const QVariantList &row) { streamed << row; });
        QCOMPARE(streamed, whole.rows.rows);
    }

    // The figures the rounding decides, line by line: a half rounds to the even neighbour in
    // the rows, and the engine's totals take each line as the rows round it.
    void roundedLines_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("lot");
        QTest::addColumn<double>("qty");
        QTest::addColumn<QString>("buyUnit");
        QTest::addColumn<QString>("buyTotal");
        QTest::newRow("1.0001 x 0.5 = 0.50005, to 0.5000") << "A"
                                                           << "L2" << 0.5 << "1.0001"
                                                           << "0.5";
        QTest::newRow("1.0001 x -0.5, to -0.5000") << "A"
                                                   << "L2" << -0.5 << "1.0001"
                                                   << "-0.5";
        QTest::newRow("1.0003 x 0.5 = 0.50015, to 0.5002") << "A"
                                                           << "L3" << 0.5 << "1.0003"
                                                           << "0.5002";
        QTest::newRow("1.0003 x -0.5, to -0.5002") << "A"
                                                   << "L3" << -0.5 << "1.0003"
                                                   << "-0.5002";
        QTest::newRow("74 / 7 a unit, x 0.3333") << "C"
                                                 << "" << 0.3333 << "10.5714"
                                                 << "3.5234";
        QTest::newRow("-0.0003 / -2 = 0.00015, to 0.0002") << "N"
                                                           << "" << 1.5 << "0.0002"
                                                           << "0.0003";
        QTest::newRow("received quantity 0") << "Z"
                                             << "" << 2.0 << "0"
                                             << "0";
    }
    void roundedLines()
    {
        QFETCH(QString, code);
        QFETCH(QString, lot);
        QFETCH(double, qty);
        QFETCH(QString, buyUnit);
        QFETCH(QString, buyTotal);
        TestShop shop;
        auto db = shop.connect();
        fill(*db, 0);
        Doc d;
        d.invNo = QStringLiteral("INV12000001");
        d.date = QStringLiteral("10/07/2026");
        addDoc(*db, d);
        addLine(*db, d, sold(code, qty, 1, 0, lot));
        addLine(*db, d, sold(code, qty, 1, 0, lot));
        ProfitListing listing(*db);
        ProfitListing::Query q = query(0, QString());
        q.from = q.to = QDate(2026, 7, 10);
        const ProfitListing::Result whole = listing.run(q);
        QCOMPARE(whole.rows.rowCount(), 2);
        const Money unit = *Money::fromText(buyUnit);
        const Money total = *Money::fromText(buyTotal);
        QCOMPARE(Money::fromDouble(whole.rows.value(0, QStringLiteral("BUY_UNIT")).toDouble()), unit);
        QCOMPARE(Money::fromDouble(whole.rows.value(0, QStringLiteral("BUY_TOTAL")).toDouble()), total);
        QCOMPARE(whole.buyTotal, total + total);
        const ProfitListing::Result totals = listing.totals(q);
        QCOMPARE(totals.buyTotal, whole.buyTotal);
        QCOMPARE(totals.saleTotal, whole.saleTotal);
    }

    // The window shows its first screen and the grand total of the whole listing; Ctrl+End
    // reads every row, in the listing's order; the CSV file is the whole listing's.
    void window()
    {
        TestShop shop(QStringLiteral("1"));
        auto db = shop.connect();
        fill(*db, 40); // 283 rows
        ProfitWindow w;
        w.fromDate()->setDate(From);
        w.toDate()->setDate(To);
        w.resize(1024, 768);
        w.show();
        QVERIFY(w.process());
        const ProfitListing::Result whole = ProfitListing(*db).run(query(0, QString()));
        QCOMPARE(whole.rows.rowCount(), 283);
        QCOMPARE(w.model()->rowCount(), ReportRowsModel::kFirstRows);
        QCOMPARE(w.model()->totalRows(), 283);
        QCOMPARE(w.result().difference, whole.difference);
        QCOMPARE(w.grandTotalText(), FormatFloat(QStringLiteral("###,###,##0.00"), whole.difference));

        QVERIFY(w.exportCsv());
        const QString wholeCsv = QDir(shop.root()).filePath(QStringLiteral("whole.csv"));
        QVERIFY(ReportCsv::save(whole.rows, wholeCsv, {}));
        QFile a(wholeCsv);
        QFile b(w.csvName().path());
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray expected = a.readAll();
        QCOMPARE(expected.count('\n'), 284);
        QCOMPARE(b.readAll(), expected);
        QCOMPARE(w.model()->rowCount(), ReportRowsModel::kFirstRows); // the file read no rows into the grid

        QTableView *grid = w.grid();
        grid->setFocus();
        grid->setCurrentIndex(w.model()->index(0, 0));
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(w.model()->rowCount(), 283);
        QCOMPARE(grid->currentIndex().row(), 282);
        QList<QVariantList> shown;
        for (int i = 0; i < w.model()->rowCount(); ++i)
            shown << w.model()->row(i);
        QCOMPARE(shown, whole.rows.rows);
        // A click on a row fills the product box (a given product) from the row, wherever its
        // block is.
        auto *productText = w.findChild<QLineEdit *>(QStringLiteral("productText"));
        QVERIFY(productText);
        productText->setEnabled(true);
        for (const int row : {282, 0}) {
            const QModelIndex at = w.model()->index(row, 0);
            grid->scrollTo(at);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
            QCOMPARE(productText->text(), whole.rows.value(row, QStringLiteral("PRO_NAME")).toString());
        }
        if (const QString dir = qEnvironmentVariable("RANKHA_LISTING_SHOTS"); !dir.isEmpty()) {
            QDir().mkpath(dir);
            QApplication::processEvents();
            w.grab().save(dir + QStringLiteral("/paged-profit-end.png"));
        }
    }
};

QTEST_MAIN(TestProfitPages)
#include "tst_profitpages.moc"
