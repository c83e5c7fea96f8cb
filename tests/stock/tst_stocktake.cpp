/*
 * Tests the stock count flow from start to approval, using a fresh shop database for each test. A
 * count is begun, counted lines are added from one or more connections, differences are read
 * against the stock on hand when the count began, and approval writes adjustment documents.
 * Helpers insert products and one-line receipt or sale documents straight into the tables, so each
 * test builds its own stock history before it calls StockTake. Surpluses are expected as receipts
 * and shortages as sales under STAJ numbers. The tests then check stock, lot balances, costs,
 * reports and the keyboard-driven window.
 */
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SchemaUpkeep.h"
#include "reports/ProfitListing.h"
#include "reports/SalesListing.h"
#include "reports/ValueSummary.h"
#include "reports/VatListing.h"
#include "rows/ReportSql.h"
#include "sales/SalesDocumentSession.h"
#include "stock/ExpiryReport.h"
#include "stock/ReorderReport.h"
#include "stock/StockCard.h"
#include "stock/StockModel.h"
#include "stock/StockTake.h"
#include "stock/ui/StockTakeWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace {

// Every count in these tests begins at this time. Lines added later carry later times, and the
// surplus receipt in lotSurplusAndShortage is expected to carry this time as well.
const QString CountTime = QStringLiteral("10:00:00");

// Returns today shifted by plusDays, in the dd/MM/yyyy text form that the document date columns
// are written and compared in. For example, today(-3) is three days back.
QString today(int plusDays = 0)
{
    return QDate::currentDate().addDays(plusDays).toString(QStringLiteral("dd/MM/yyyy"));
}

// Inserts one stock-cut product with an empty default lot. buyPrice goes to pro_bprice and keyed
// goes to pro_total; both are zero unless given.
void product(Database &db, const QString &code, const QString &name, double buyPrice = 0, double keyed = 0)
{
    db.exec(QStringLiteral("INSERT INTO product (pro_no, pro_name, pro_unit, pro_bprice, pro_total, cut_stock,"
                           " lot_default) VALUES (:p, :n, 'ea', :b, :k, '1', '')"),
            {{"p", code}, {"n", name}, {"b", buyPrice}, {"k", keyed}});
}

// A document of one line: receipts (kind digit 3, 4) in order0/order1, sales (1, 2) in
// invoice/invoice1; `amount` is the line's total with its VAT `tax` (price: the amount before VAT).
void document(Database &db, const QString &invNo, const QString &date, const QString &time, const QString &code,
              double qty, double unitPrice, const QString &lot = QString(), const QString &expiry = QString(),
              double amount = 0, double tax = 0)
{
    // The fifth character of the number picks the kind. In TEST3000001 it is 3, so the document is
    // a receipt; in TEST1000001 it is 1, so the document is a sale.
    const QChar kind = invNo.at(4);
    const bool in = kind == u'3' || kind == u'4';
    const QString head = in ? QStringLiteral("order0") : QStringLiteral("invoice");
    const QString line = in ? QStringLiteral("order1") : QStringLiteral("invoice1");
    // With ON CONFLICT DO NOTHING, a header that clashes with an existing row is skipped instead
    // of making the call fail.
    db.exec(QStringLiteral("INSERT INTO %1 (inv_no, of_no, inv_date, inv_time, cust_no, cust_name, total, tax,"
                           " after_discount, sum_total, tax_rate) VALUES (:i, '000', :d, :t, 'C1', 'Somchai', :a, :x,"
                           " :a, :a, 7) ON CONFLICT DO NOTHING")
                .arg(head),
            {{"i", invNo}, {"d", date}, {"t", time}, {"a", amount}, {"x", tax}});
    // A null lot or expiry is written as an empty string rather than NULL. price is amount less
    // tax, so amount 64.2 with tax 4.2 gives 60. stk_post is 2 for a receipt and 1 for a sale.
    db.exec(QStringLiteral("INSERT INTO %1 (inv_no, of_no, inv_date, inv_time, cust_no, pro_no, pro_name, attrib,"
                           " pro_qty, unit_price, price, total, tax, tax_rate, exp_date, pro_unit, cut_stock, stk_post)"
                           " VALUES (:i, '000', :d, :t, 'C1', :p, :p, :l, :q, :u, :b, :a, :x, 7, :e, 'ea', '1', :s)")
                .arg(line),
            {{"i", invNo},
             {"d", date},
             {"t", time},
             {"p", code},
             {"l", lot.isNull() ? QStringLiteral("") : lot},
             {"q", qty},
             {"u", unitPrice},
             {"a", amount},
             {"b", amount - tax},
             {"x", tax},
             {"e", expiry.isNull() ? QStringLiteral("") : expiry},
             {"s", in ? 2.0 : 1.0}});
}

// Builds Money from a double, so expected values read briefly as m(10).
Money m(double v)
{
    return Money::fromDouble(v);
}

qint64 count(Database &db, const QString &sql)
{
    return db.scalar(sql).toLongLong();
}

// Every row written by an approval, and the kept costs: what a failed one must leave as it was.
QString writtenState(Database &db)
{
    // Each query gives one figure. Joined with '/', they make one string, so a single QCOMPARE
    // checks the whole written state before and after.
    QStringList parts;
    for (const char *sql :
         {"SELECT COUNT(*) FROM order0", "SELECT COUNT(*) FROM order1", "SELECT COUNT(*) FROM invoice",
          "SELECT COUNT(*) FROM invoice1", "SELECT COALESCE(SUM(LINES), 0) FROM lot_cost",
          "SELECT COUNT(*) FROM stock_take WHERE STATE = 'A'"})
        parts << db.scalar(QString::fromLatin1(sql)).toString();
    return parts.join(u'/');
}

} // namespace

// A Qt Test case whose private slots run as tests. init gives each slot its own shop and
// connection, and a slot ending in _data feeds rows to the slot of the same name.
class TestStockTake : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Clears the shared AppContext first, so settings such as screenLanguage set by one test
        // do not carry into the next.
        AppContext::reset();
        m_shop = std::make_unique<TestShop>();
        m_db = m_shop->connect();
    }
    void cleanup()
    {
        // Releases the connection before the shop that opened it.
        m_db.reset();
        m_shop.reset();
    }

    // A sale after the count began is not a shortage, however it is dated; the approval posts
    // only counted − on hand at the start, and stock after it is counted − sold since.
    void saleDuringCount_data()
    {
        // There are two rows, both entered after the count began. In one the sale is dated later
        // the same day; in the other it is dated the day before at an earlier hour. Both rows are
        // expected to give the same figures.
        QTest::addColumn<QString>("saleDate");
        QTest::addColumn<QString>("saleTime");
        QTest::newRow("later the same day") << today() << QStringLiteral("10:30:00");
        QTest::newRow("typed with an earlier date") << today(-1) << QStringLiteral("09:00:00");
    }
    void saleDuringCount()
    {
        QFETCH(QString, saleDate);
        QFETCH(QString, saleTime);
        Database &db = *m_db;
        product(db, "A1", "Apple juice");
        // Ten units received three days earlier at 5 each, amount 50. On hand when the count
        // begins is therefore 10, at a unit cost of 5.
        document(db, "TEST3000001", today(-3), "08:00:00", "A1", 10, 5, QString(), QString(), 50);
        StockTake take(db);
        // The first count in an empty database takes the number STTK0000001.
        const StockTake::Result begun = take.begin("S1", "POS-1", today(), CountTime);
        QVERIFY(begun.ok());
        QCOMPARE(begun.number, QStringLiteral("STTK0000001"));
        // Three units sold at 7 after the count began. On hand below is still expected to be 10,
        // not 7, whatever date this row carries.
        document(db, "TEST1000001", saleDate, saleTime, "A1", 3, 7, QString(), QString(), 21);
        QVERIFY(take.addLine(begun.number, "A1", "", m(8), "S1", "POS-1", today(), "10:40:00").ok());

        // Counted 8 against 10 at the start gives a difference of −2, valued at −2 × 5 = −10.
        const StockTake::Differences d = take.differences(begun.number);
        QCOMPARE(d.rows.size(), 1);
        QCOMPARE(d.rows[0].onHand, m(10));
        QCOMPARE(d.rows[0].counted, m(8));
        QCOMPARE(d.rows[0].difference(), m(-2));
        QCOMPARE(d.rows[0].unitCost, m(5));
        QCOMPARE(d.value, m(-10));

        // Only a shortage document is expected: STAJ0000001, a sale of 2 whose ref_order names the
        // count.
        QVERIFY(take.approve(begun.number, "S2", today(), "11:00:00").ok());
        const StockTake::Count c = take.load(begun.number);
        QVERIFY(c.approved);
        QVERIFY(c.surplusNo.isEmpty());
        QCOMPARE(c.shortageNo, QStringLiteral("STAJ0000001"));
        QCOMPARE(m(db.scalar("SELECT pro_qty FROM invoice1 WHERE inv_no = 'STAJ0000001'").toDouble()), m(2));
        QCOMPARE(db.scalar("SELECT ref_order FROM invoice WHERE inv_no = 'STAJ0000001'").toString(),
                 QStringLiteral("stock take STTK0000001"));
        StockModel stock(db);
        // Stock after approval is the counted figure less the sale made since: 8 − 3 = 5.
        QCOMPARE(stock.onHand("A1", ""), m(8 - 3));
    }

    // Entries of several workstations into one open count add up per product and lot; each
    // keeps who counted and where.
    void workstationsAddUp()
    {
        // Twelve units are received, so on hand is 12.
        product(*m_db, "B1", "Biscuits");
        document(*m_db, "TEST3000001", today(-1), "08:00:00", "B1", 12, 2);
        StockTake first(*m_db);
        const QString number = first.begin("S1", "POS-1", today(), CountTime).number;
        // A second connection from the same shop, so two StockTake objects write into one count
        // through separate connections.
        auto other = m_shop->connect();
        StockTake second(*other);
        QVERIFY(first.addLine(number, "B1", "", m(4), "S1", "POS-1", today(), "10:05:00").ok());
        QVERIFY(second.addLine(number, "B1", "", m(6.5), "S2", "POS-2", today(), "10:06:00").ok());
        // A negative entry corrects an earlier one: 4 + 6.5 − 0.5 = 10 counted, and 10 − 12 = −2.
        // A further −11 would make the total −1, so it is refused as Negative.
        QVERIFY(first.addLine(number, "B1", "", m(-0.5), "S1", "POS-1", today(), "10:07:00").ok());

        const StockTake::Differences d = second.differences(number);
        QCOMPARE(d.rows.size(), 1);
        QCOMPARE(d.rows[0].counted, m(10));
        QCOMPARE(d.rows[0].difference(), m(-2));
        // Each entry is kept as its own stock_take1 row with its staff and workstation, three rows
        // in all. differences sums them into one row.
        QCOMPARE(count(*m_db, "SELECT COUNT(*) FROM stock_take1 WHERE POS_ID = 'POS-2' AND STAFF_NO = 'S2'"), 1);
        QCOMPARE(count(*m_db, "SELECT COUNT(*) FROM stock_take1"), 3);
        // A correction may not take the counted total below zero.
        QCOMPARE(first.addLine(number, "B1", "", m(-11), "S1", "POS-1", today(), "10:08:00").status,
                 StockTake::Status::Negative);
    }

    // A lot product: a surplus in one lot and a shortage in another, each valued at its lot's
    // cost; the surplus units keep their lot's expiry date.
    void lotSurplusAndShortage()
    {
        Database &db = *m_db;
        product(db, "L1", "Vitamin C");
        // LOT-A has 5 units received at 10, expiring 31/12/2030. LOT-B has 5 units at 12, expiring
        // 30/06/2031.
        document(db, "TEST3000001", today(-5), "08:00:00", "L1", 5, 10, "LOT-A", "31/12/2030", 50);
        document(db, "TEST3000002", today(-4), "08:00:00", "L1", 5, 12, "LOT-B", "30/06/2031", 60);
        StockTake take(db);
        // The code is looked up with spaces around it and is still expected to be found, as a lot
        // product that knows both lots.
        const StockTake::Found found = take.find(" L1 ");
        QVERIFY(found.found);
        QVERIFY(found.lotProduct());
        QVERIFY(found.lots.contains("LOT-A") && found.lots.contains("LOT-B"));
        const QString number = take.begin("S1", "POS-1", today(), CountTime).number;
        QVERIFY(take.addLine(number, "L1", "LOT-A", m(7), "S1", "POS-1", today(), "10:01:00").ok());
        QVERIFY(take.addLine(number, "L1", "LOT-B", m(4), "S1", "POS-1", today(), "10:02:00").ok());

        // LOT-A counted 7 against 5 gives +2 × 10 = 20. LOT-B counted 4 against 5 gives −1 × 12 =
        // −12. The totals are a value of 8 and a difference of 1, and LOT-A comes first.
        const StockTake::Differences d = take.differences(number);
        QCOMPARE(d.rows.size(), 2);
        QCOMPARE(d.rows[0].lot, QStringLiteral("LOT-A"));
        QCOMPARE(d.rows[0].value(), m(20));
        QCOMPARE(d.rows[1].value(), m(-12));
        QCOMPARE(d.value, m(8));
        QCOMPARE(d.difference, m(1));

        // One surplus and one shortage give two documents numbered in turn. The surplus is
        // STAJ0000001 in order0/order1, and the shortage is STAJ0000002 in invoice/invoice1.
        QVERIFY(take.approve(number, "S1", today(), "11:00:00").ok());
        const StockTake::Count c = take.load(number);
        QCOMPARE(c.surplusNo, QStringLiteral("STAJ0000001"));
        QCOMPARE(c.shortageNo, QStringLiteral("STAJ0000002"));
        // The surplus line should be a receipt (stk_post 2) of 2 units of LOT-A at its cost of 10.
        // It keeps LOT-A's expiry and is dated at the count's start, today at CountTime, not at
        // approval time.
        QSqlQuery in = db.exec("SELECT attrib, pro_qty, unit_price, exp_date, stk_post, inv_date, inv_time FROM order1"
                               " WHERE inv_no = 'STAJ0000001'");
        QVERIFY(in.next());
        QCOMPARE(in.value(0).toString(), QStringLiteral("LOT-A"));
        QCOMPARE(m(in.value(1).toDouble()), m(2));
        QCOMPARE(m(in.value(2).toDouble()), m(10));
        QCOMPARE(in.value(3).toString(), QStringLiteral("31/12/2030"));
        QCOMPARE(in.value(4).toDouble(), 2.0);
        QCOMPARE(in.value(5).toString(), today());
        QCOMPARE(in.value(6).toString(), CountTime);
        QVERIFY(!in.next());
        QCOMPARE(db.scalar("SELECT attrib FROM invoice1 WHERE inv_no = 'STAJ0000002'").toString(),
                 QStringLiteral("LOT-B"));
        StockModel stock(db);
        QCOMPARE(stock.lotBalance("L1", "LOT-A"), m(7));
        QCOMPARE(stock.lotBalance("L1", "LOT-B"), m(4));
        // The named lot keeps the cost of its first receipt.
        QCOMPARE(take.unitCost("L1", "LOT-A"), m(10));

        // The expiry list shows what is left of each lot.
        const ReportRows expiring =
            ExpiryReport(db).run(ExpiryReport::All, QString(), QDate(2031, 12, 31), ExpiryReport::OrderCode);
        // Column 4 of each expiry row is the quantity left, and it is expected to equal the
        // counted figures: 7 and 4.
        QCOMPARE(expiring.rows.size(), 2);
        QCOMPARE(m(expiring.rows[0][4].toDouble()), m(7));
        QCOMPARE(m(expiring.rows[1][4].toDouble()), m(4));
    }

    // The documents sell a product at the selling prices of its latest receipt line: a surplus
    // line, written after it, carries the same prices, so a count changes no price.
    void surplusKeepsSellingPrices()
    {
        Database &db = *m_db;
        product(db, "SP", "Soap", 10);
        // The product's own selling price is 20, but the receipt line sets 25 and 24. The session
        // is expected to quote 25, the receipt line's price.
        db.exec("UPDATE product SET pro_sprice = 20 WHERE pro_no = 'SP'");
        document(db, "TEST3000001", today(-3), "08:00:00", "SP", 5, 10, QString(), QString(), 50);
        db.exec("UPDATE order1 SET pro_sprice = 25, pro_sp2 = 24 WHERE inv_no = 'TEST3000001'");
        SalesDocumentSession sales(db, 1);
        SalesProduct soap;
        soap.proNo = QStringLiteral("SP");
        soap.cutStock = QStringLiteral("1");
        // The price for one unit with no lot, before the count.
        QCOMPARE(sales.unitPriceFor(soap, QString(), m(1), QString()), m(25));

        StockTake take(db);
        const QString number = take.begin("S1", "POS-1", today(), CountTime).number;
        // Counted 7 against 5 is a surplus of 2, written as a new receipt line after TEST3000001.
        // The quoted price is expected to stay 25.
        QVERIFY(take.addLine(number, "SP", "", m(7), "S1", "POS-1", today(), "10:01:00").ok());
        QVERIFY(take.approve(number, "S1", today(), "11:00:00").ok());
        QCOMPARE(StockModel(db).lotBalance("SP", ""), m(7));
        QCOMPARE(sales.unitPriceFor(soap, QString(), m(1), QString()), m(25));
    }

    // Approval moves every stock figure (stock, stock card, stock value, reorder) and none of the
    // sales, purchase, VAT, value and profit figures.
    void approvalPostsStockOnly()
    {
        Database &db = *m_db;
        product(db, "P1", "Pencil", 0, 0);
        product(db, "P2", "Paper", 0, 0);
        // P1 has 20 received at 3 (64.2 including 4.2 VAT) and 2 sold. P2 has 10 received at 8
        // (85.6 including 5.6 VAT) and 1 sold with no VAT. On hand is 18 and 9, and kind digits 4
        // and 2 exercise the helper's other receipt and sale kinds.
        document(db, "TEST4000001", today(), "08:00:00", "P1", 20, 3, QString(), QString(), 64.2, 4.2);
        document(db, "TEST4000002", today(), "08:05:00", "P2", 10, 8, QString(), QString(), 85.6, 5.6);
        document(db, "TEST2000001", today(), "09:00:00", "P1", 2, 5, QString(), QString(), 10.7, 0.7);
        document(db, "TEST1000001", today(), "09:10:00", "P2", 1, 9, QString(), QString(), 9, 0);

        const QDate day = QDate::currentDate();
        // Gathers today's sales, VAT, value and profit figures into one list, so a single
        // comparison shows that approval left all of them unchanged.
        auto figures = [&]() {
            QStringList f;
            SalesListing::Query sq;
            sq.from = day;
            sq.to = day;
            const SalesListing::Result sales = SalesListing(db, AppContext::instance()).run(sq);
            f << QString::number(sales.rows.rows.size()) << sales.totals.net.toString();
            // Covers both the output and the input VAT listing for the current month and year.
            for (VatListing::Mode mode : {VatListing::Mode::Output, VatListing::Mode::Input}) {
                VatListing::Query vq;
                vq.month = QString::number(day.month());
                vq.year = QString::number(day.year());
                const VatListing::Result vat = VatListing(db, mode).run(vq);
                f << QString::number(vat.rows.rows.size()) << vat.valueSum.toString() << vat.vatSum.toString();
            }
            const ValueSummary::Result value = ValueSummary(db).run({day, day, QString()});
            f << value.sales.toString() << value.purchases.toString() << QString::number(value.salesDocuments)
              << QString::number(value.purchaseDocuments);
            ProfitListing::Query pq;
            pq.from = day;
            pq.to = day;
            const ProfitListing::Result profit = ProfitListing(db).run(pq);
            f << QString::number(profit.rows.rows.size()) << profit.saleTotal.toString() << profit.buyTotal.toString();
            return f;
        };
        const QStringList before = figures();

        StockTake take(db);
        const QString number = take.begin("S1", "POS-1", today(), CountTime).number;
        QVERIFY(take.addLine(number, "P1", "", m(20), "S1", "POS-1", today(), "10:01:00").ok()); // 18 on hand
        QVERIFY(take.addLine(number, "P2", "", m(6), "S1", "POS-1", today(), "10:02:00").ok()); // 9 on hand
        // P1 gains 2 (20 − 18) and P2 loses 3 (6 − 9).
        QVERIFY(take.approve(number, "S1", today(), "11:00:00").ok());

        QCOMPARE(figures(), before);

        StockModel stock(db);
        QCOMPARE(stock.onHand("P1", ""), m(20));
        QCOMPARE(stock.onHand("P2", ""), m(6));
        // Stock value is quantity times unit cost: 20 × 3 = 60 and 6 × 8 = 48.
        QCOMPARE(take.stockValue("P1", ""), m(60));
        QCOMPARE(take.stockValue("P2", ""), m(48));

        // Today's card for P1 must close at 20. It must also list the surplus STAJ0000001, dated
        // today, with 2 in column 6 (in) and 0 in column 7 (out).
        const StockCard::Result card1 =
            StockCard(db).run("P1", ReportSql::dateKey(day), ReportSql::dateKey(day), StockCard::Settings{});
        QCOMPARE(card1.closing, m(20));
        bool listed = false;
        for (const QVariantList &row : card1.rows.rows) {
            if (row[0].toString() == QLatin1String("STAJ0000001")) {
                listed = true;
                QCOMPARE(row[1].toString(), today());
                QCOMPARE(m(row[6].toDouble()), m(2)); // in
                QCOMPARE(m(row[7].toDouble()), m(0));
            }
        }
        QVERIFY(listed);
        // A card that starts tomorrow must bring forward P2's counted 6.
        const StockCard::Result card2 =
            StockCard(db).run("P2", ReportSql::dateKey(day.addDays(1)), ReportSql::dateKey(day.addDays(1)), {});
        QCOMPARE(card2.broughtForward, m(6));

        // Keys each reorder row by the code in column 0 and reads column 3 as the stock the
        // product now has.
        QMap<QString, Money> reorder;
        for (const QVariantList &row : ReorderReport(db).run(false, ReorderReport::ByCode).rows)
            reorder.insert(row[0].toString(), m(row[3].toDouble()));
        QCOMPARE(reorder.value("P1"), m(20));
        QCOMPARE(reorder.value("P2"), m(6));
    }

    // A failure in the middle of the approval leaves no adjustment, no cost and an open count.
    void failedApprovalWritesNothing()
    {
        Database &db = *m_db;
        product(db, "F1", "Flour");
        // Two receipts of 5 each, one without a lot and one in LOT-X. Both are counted higher (9
        // and 7), so approval would write surplus lines.
        document(db, "TEST3000001", today(-1), "08:00:00", "F1", 5, 20);
        document(db, "TEST3000002", today(-1), "08:00:00", "F1", 5, 20, "LOT-X");
        StockTake take(db);
        const QString number = take.begin("S1", "POS-1", today(), CountTime).number;
        QVERIFY(take.addLine(number, "F1", "", m(9), "S1", "POS-1", today(), "10:01:00").ok());
        QVERIFY(take.addLine(number, "F1", "LOT-X", m(7), "S1", "POS-1", today(), "10:01:00").ok());
        take.differences(number); // brings lot_cost up to date
        // The state is taken after differences has run, so its own lot_cost writes are not counted
        // as the approval's.
        const QString state = writtenState(db);

        // Makes updates of stock_take fail with the given text, so the approval fails when it
        // comes to that update.
        TestShop::refuseWrites(db, "stock_take", "UPDATE", "refused for the test");
        const StockTake::Result r = take.approve(number, "S1", today(), "11:00:00");
        QCOMPARE(r.status, StockTake::Status::Failed);
        QVERIFY(r.error.contains("refused for the test"));
        QVERIFY(!StockTake::message(r).isEmpty());
        // Every count and the lot_cost total must match the earlier string, and both balances stay
        // at 5.
        QCOMPARE(writtenState(db), state);
        QVERIFY(!take.load(number).approved);
        StockModel stock(db);
        QCOMPARE(stock.onHand("F1", ""), m(5));
        QCOMPARE(stock.lotBalance("F1", "LOT-X"), m(5));
    }

    // What is refused: a count without lines, and any change to an approved count.
    void refusals()
    {
        Database &db = *m_db;
        product(db, "R1", "Rice");
        StockTake take(db);
        const QString number = take.begin("S1", "POS-1", today(), CountTime).number;
        // An empty count cannot be approved (NoLines). An unknown product gives NoProduct, and an
        // unknown count number gives NotFound.
        QCOMPARE(take.approve(number, "S1", today(), "11:00:00").status, StockTake::Status::NoLines);
        QCOMPARE(take.addLine(number, "NOPE", "", m(1), "S1", "POS-1", today(), "10:00:00").status,
                 StockTake::Status::NoProduct);
        QCOMPARE(take.addLine("STTK0999999", "R1", "", m(1), "S1", "POS-1", today(), "10:00:00").status,
                 StockTake::Status::NotFound);
        QVERIFY(take.addLine(number, "R1", "", m(3), "S1", "POS-1", today(), "10:01:00").ok());
        QVERIFY(take.approve(number, "S1", today(), "11:00:00").ok());
        // Once the count is approved, further lines and a second approval are refused as Approved,
        // and nothing written changes. Only the one line added before approval remains.
        const QString state = writtenState(db);
        QCOMPARE(take.addLine(number, "R1", "", m(1), "S1", "POS-1", today(), "11:01:00").status,
                 StockTake::Status::Approved);
        QCOMPARE(take.approve(number, "S1", today(), "11:02:00").status, StockTake::Status::Approved);
        QCOMPARE(writtenState(db), state);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM stock_take1"), 1);
        // The next count takes the next number.
        QCOMPARE(take.begin("S1", "POS-1", today(), "12:00:00").number, QStringLiteral("STTK0000002"));
    }

    // A database made before stock counts gets their tables when it is opened.
    void olderDatabaseGetsTables()
    {
        // Drops the three count tables so the database looks like one made before stock counts
        // existed.
        for (const char *t : {"stock_take", "stock_take1", "stock_take_base"})
            m_db->exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(t)));
        QVERIFY(!m_db->hasTable("stock_take"));
        // The first call is expected to create all three tables and the second none, so repeated
        // calls add nothing.
        QCOMPARE(SchemaUpkeep::addMissingTables(*m_db), 3);
        QCOMPARE(SchemaUpkeep::addMissingTables(*m_db), 0);
        product(*m_db, "O1", "Oil");
        StockTake take(*m_db);
        const QString number = take.begin("S1", "POS-1", today(), CountTime).number;
        QVERIFY(take.addLine(number, "O1", "", m(1), "S1", "POS-1", today(), "10:00:00").ok());
        QCOMPARE(take.differences(number).rows.size(), 1);
    }

    // The window from the keyboard: F2 begins, a code and a quantity are saved with Enter, and the
    // differences grid shows the line whole; pictures in Thai and English.
    void windowByKeyboard_data()
    {
        QTest::addColumn<QString>("language");
        // The language code is 0 for the Thai row and 1 for the English row.
        QTest::newRow("Thai") << QStringLiteral("0");
        QTest::newRow("English") << QStringLiteral("1");
    }
    void windowByKeyboard()
    {
        QFETCH(QString, language);
        // Set after init's reset, so it lasts only for this row.
        AppContext::instance().screenLanguage = language;
        product(*m_db, "8850001234567",
                language == "0" ? QStringLiteral("น้ำดื่มตราช้าง 600 มล.") : QStringLiteral("Drinking water 600 ml"));
        // 1200 units received at 4.25, so a count of 1195 gives −5, valued at −5 × 4.25 = −21.25.
        document(*m_db, "TEST3000001", today(-1), "08:00:00", "8850001234567", 1200, 4.25);
        StockTakeWindow w;
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The window must fit on a 1024 × 768 screen.
        QVERIFY(w.width() <= 1024 && w.height() <= 768);
        // Queues a Yes for the prompt expected when F2 begins a count.
        m_shop->prompter.answers << Prompter::Answer::Yes;
        QTest::keyClick(&w, Qt::Key_F2);
        QCOMPARE(w.currentCount(), QStringLiteral("STTK0000001"));
        w.codeField()->setFocus();
        QTest::keyClicks(w.codeField(), "8850001234567");
        // Enter on the code is expected to move focus to the quantity. Enter on the quantity saves
        // the line, fills the grid and returns focus to the code.
        QTest::keyClick(w.codeField(), Qt::Key_Return);
        QVERIFY(w.quantityField()->hasFocus());
        QTest::keyClicks(w.quantityField(), "1195");
        QTest::keyClick(w.quantityField(), Qt::Key_Return);
        QCOMPARE(w.grid()->rowCount(), 1);
        QCOMPARE(w.grid()->item(0, 0)->text(), QStringLiteral("8850001234567"));
        // Column 5 holds the difference and column 7 holds its value.
        QCOMPARE(w.grid()->item(0, 5)->text(), QStringLiteral("-5"));
        QCOMPARE(w.grid()->item(0, 7)->text(), QStringLiteral("-21.25"));
        QVERIFY(w.codeField()->hasFocus());
        // Every column shows its text whole.
        for (int c = 0; c < w.grid()->columnCount(); ++c) {
            if (c == 1)
                continue; // the name stretches
            const QString text = w.grid()->item(0, c)->text();
            // Each column except the stretching name must be at least as wide as its text in the
            // grid's font.
            QVERIFY2(w.grid()->columnWidth(c) >= w.grid()->fontMetrics().horizontalAdvance(text), qPrintable(text));
        }
        // A picture for each language is saved in the temp directory, named by the language code.
        const QString png = QDir(QDir::tempPath()).filePath(QStringLiteral("stocktake-%1.png").arg(language));
        QVERIFY(w.grab().save(png));

        // Another Yes for the F9 approval prompt, which is expected to default to No. After
        // approval the code field is disabled and stock is 1195.
        m_shop->prompter.answers << Prompter::Answer::Yes;
        QTest::keyClick(&w, Qt::Key_F9);
        QVERIFY(m_shop->prompter.shown.last().defaultNo);
        QVERIFY(!w.codeField()->isEnabled());
        StockModel stock(*m_db);
        QCOMPARE(stock.onHand("8850001234567", ""), m(1195));
    }

private:
    // The shop behind each test. It also holds the prompter whose queued answers the window test
    // uses.
    std::unique_ptr<TestShop> m_shop;
    // The connection opened from m_shop, released in cleanup before the shop.
    std::unique_ptr<Database> m_db;
};

// Generates main, which creates the QApplication the window test needs and runs every test slot.
QTEST_MAIN(TestStockTake)
#include "tst_stocktake.moc"
