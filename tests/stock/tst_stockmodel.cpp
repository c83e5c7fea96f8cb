/*
 * Tests StockModel balance queries, StockGuard refusal checks and StockPosting guarded writes,
 * each against a fresh TestShop database. The anonymous-namespace helpers seed product rows,
 * receipt lines (order1) and sale lines (invoice1) with a chosen stk_post, and build a
 * SaleLineValues for the posting calls. Each test connects, seeds rows, then builds a StockModel
 * on that same connection so its queries see the seeded data. Guarded writes must run inside a
 * Transaction. The two-station test opens two connections to one database file from separate
 * threads and expects only one sale of the last unit to succeed.
 */
#include "TestShop.h"

#include "core/Database.h"
#include "core/Money.h"
#include "stock/StockGuard.h"
#include "stock/StockModel.h"
#include "stock/StockPosting.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <atomic>

namespace {

// Builds expected Money values from decimal text such as "2.5", so they are exact rather than
// passed through a double; the parse result is dereferenced directly, so only valid text is
// passed.
Money m(const char *text)
{
    return *Money::fromText(QString::fromLatin1(text));
}

// cut_stock "1" marks a product whose sales are checked against stock and "0" one that is not, as
// the tests below show; a null lotDefault is stored as an empty string, never NULL.
void addProduct(Database &db, const QString &code, double proTotal, const QString &cutStock,
                const QString &lotDefault = QString(), double bprice = 0)
{
    db.exec(QStringLiteral("INSERT INTO product (pro_no, pro_name, pro_total, cut_stock, lot_default, pro_bprice)"
                           " VALUES (:p, :n, :t, :c, :l, :b)"),
            {{"p", code},
             {"n", code + QStringLiteral(" name")},
             {"t", proTotal},
             {"c", cutStock},
             {"l", lotDefault.isNull() ? QStringLiteral("") : lotDefault},
             {"b", bprice}});
}

// Writes one line to the named table (order1 or invoice1) under a fixed invoice number and returns
// its generated key, which tests use to delete or edit that exact row. A null lot becomes "" so
// no-lot lines match the empty lot. Lines stored with stk_post 0 are left out of the posted
// balances.
qint64 addLine(Database &db, const QString &table, const QString &code, const QString &lot, double qty, double stkPost,
               double unitPrice = 0, double discount = 0)
{
    return db.insertReturningKey(
        QStringLiteral("INSERT INTO %1 (inv_no, pro_no, attrib, pro_qty, stk_post, unit_price, discount)"
                       " VALUES ('TEST1000001', :p, :l, :q, :s, :u, :d)")
            .arg(table),
        QVariantMap{{"p", code},
                    {"l", lot.isNull() ? QStringLiteral("") : lot},
                    {"q", qty},
                    {"s", stkPost},
                    {"u", unitPrice},
                    {"d", discount}});
}

// Receipt lines go to order1 with stk_post 2.
qint64 receive(Database &db, const QString &code, const QString &lot, double qty, double unitPrice = 0,
               double discount = 0)
{
    return addLine(db, QStringLiteral("order1"), code, lot, qty, 2, unitPrice, discount);
}

// Sale lines go to invoice1 with stk_post 1 and no price.
qint64 sell(Database &db, const QString &code, const QString &lot, double qty)
{
    return addLine(db, QStringLiteral("invoice1"), code, lot, qty, 1);
}

// Fills the header fields with fixed values and prices the line at 10 per unit, so a quantity of
// 2.5 gives price and total 25. The guarded-write test reads unit_price 10 back from the stored
// row.
SaleLineValues saleLine(const QString &code, const QString &lot, Money qty, const QString &cutStock)
{
    SaleLineValues l;
    l.invNo = QStringLiteral("POS11000001");
    l.ofNo = QStringLiteral("000");
    l.invDate = QStringLiteral("01/02/2025");
    l.invTime = QStringLiteral("10:00:00");
    l.custNo = QStringLiteral("0");
    l.proNo = code;
    l.proName = code;
    l.attrib = lot;
    l.proQty = qty;
    l.unitPrice = m("10");
    l.price = l.unitPrice * qty;
    l.total = l.price;
    l.vStatus = QStringLiteral("1");
    l.cutStock = cutStock;
    return l;
}

} // namespace

// Each slot builds its own TestShop, so no test sees rows written by another; *_data slots feed
// the rows of the slot named after them.
class TestStockModel : public QObject
{
    Q_OBJECT
private slots:
    void keyedQuantityWithoutLines_data()
    {
        QTest::addColumn<QString>("lot");
        QTest::newRow("no-lot lot") << QString();
        QTest::newRow("lot A") << QStringLiteral("A");
        QTest::newRow("unknown lot") << QStringLiteral("ZZ-9");
    }
    // With no lines, onHand in both counting modes returns the keyed pro_total of 5 for any lot,
    // known or not. lotBalance counts only lines, so it is 0. productBalance and productLotBalance
    // show the keyed 5, and productLineBalance shows the lines' 0.
    void keyedQuantityWithoutLines()
    {
        QFETCH(QString, lot);
        TestShop shop;
        auto db = shop.connect();
        addProduct(*db, QStringLiteral("P1"), 5, QStringLiteral("1"));
        StockModel stock(*db);
        QCOMPARE(stock.onHand(QStringLiteral("P1"), lot), m("5"));
        QCOMPARE(stock.onHand(QStringLiteral("P1"), lot, LineCount::AnyPost), m("5"));
        QCOMPARE(stock.lotBalance(QStringLiteral("P1"), lot), Money());
        QCOMPARE(stock.productBalance(QStringLiteral("P1")), 5.0);
        QCOMPARE(stock.productLotBalance(QStringLiteral("P1"), lot), 5.0);
        QCOMPARE(stock.productLineBalance(QStringLiteral("P1")), 0.0);
        // A code without a product row has no keyed quantity.
        QCOMPARE(stock.onHand(QStringLiteral("NOPE"), lot), Money());
    }

    void lotsAreCountedApart_data()
    {
        QTest::addColumn<QString>("lot");
        QTest::addColumn<QString>("balance");
        QTest::newRow("lot A") << QStringLiteral("A") << "6";
        QTest::newRow("no-lot lot") << QString() << "0";
        QTest::newRow("lot a (case differs)") << QStringLiteral("a") << "0";
    }
    // Receipt 10 and sale 4 in lot A give 6 for lot A. Lot matching is exact: the empty lot and
    // lower-case "a" both see 0, while productBalance sums every lot to 6.
    void lotsAreCountedApart()
    {
        QFETCH(QString, lot);
        QFETCH(QString, balance);
        TestShop shop;
        auto db = shop.connect();
        addProduct(*db, QStringLiteral("P1"), 0, QStringLiteral("1"));
        receive(*db, QStringLiteral("P1"), QStringLiteral("A"), 10);
        sell(*db, QStringLiteral("P1"), QStringLiteral("A"), 4);
        StockModel stock(*db);
        QCOMPARE(stock.lotBalance(QStringLiteral("P1"), lot), m(balance.toLatin1()));
        QCOMPARE(stock.lotBalanceDouble(QStringLiteral("P1"), lot), balance.toDouble());
        QCOMPARE(stock.productBalance(QStringLiteral("P1")), 6.0);
    }

    void emptyLotSaleNeedsKeyedQuantity_data()
    {
        QTest::addColumn<double>("proTotal");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("refused");
        QTest::newRow("nothing keyed") << 0.0 << "1" << true;
        QTest::newRow("keyed covers") << 3.0 << "3" << false;
        QTest::newRow("keyed short") << 3.0 << "3.5" << true;
    }
    // A sale with no lot is checked against the keyed pro_total only; the 10 received in lot A
    // does not help. With 3 keyed, a sale of 3 passes and 3.5 is refused. A value in the returned
    // optional means refusal, and it carries the figure that was available.
    void emptyLotSaleNeedsKeyedQuantity()
    {
        QFETCH(double, proTotal);
        QFETCH(QString, quantity);
        QFETCH(bool, refused);
        TestShop shop;
        auto db = shop.connect();
        addProduct(*db, QStringLiteral("P1"), proTotal, QStringLiteral("1"));
        receive(*db, QStringLiteral("P1"), QStringLiteral("A"), 10);
        StockModel stock(*db);
        const auto outcome =
            StockGuard::saleAdd(stock, QStringLiteral("P1"), QString(), QStringLiteral("1"), m(quantity.toLatin1()));
        QCOMPARE(outcome.has_value(), refused);
        if (refused)
            QCOMPARE(outcome->available, Money::fromDouble(proTotal));
    }

    // The stk_post 0 line of 7 is skipped by the posted figures, giving 2. AnyPost and
    // productBalance count it, giving 2 + 7 = 9.
    void freeReceiptLineNeverCounts()
    {
        TestShop shop;
        auto db = shop.connect();
        addProduct(*db, QStringLiteral("P1"), 0, QStringLiteral("1"));
        receive(*db, QStringLiteral("P1"), QString(), 2);
        addLine(*db, QStringLiteral("order1"), QStringLiteral("P1"), QString(), 7, 0);
        StockModel stock(*db);
        QCOMPARE(stock.lotBalance(QStringLiteral("P1"), QString()), m("2"));
        QCOMPARE(stock.onHand(QStringLiteral("P1"), QString()), m("2"));
        QCOMPARE(stock.productLineBalance(QStringLiteral("P1")), 2.0);
        // The quick counter sale and the product balance count every line whatever stk_post holds.
        QCOMPARE(stock.onHand(QStringLiteral("P1"), QString(), LineCount::AnyPost), m("9"));
        QCOMPARE(stock.productBalance(QStringLiteral("P1")), 9.0);
        // Deleting the free line never needs stock.
        QVERIFY(!StockGuard::receiptDelete(stock, QStringLiteral("P1"), QString(), m("7"), 0));
    }

    // Three receipts of 0.3333 + 0.3333 + 0.3334 sum to exactly 1.0000. After a sale of 1, the
    // balance must be zero units, not a floating-point residue.
    void thirdsSumExactly()
    {
        TestShop shop;
        auto db = shop.connect();
        addProduct(*db, QStringLiteral("P1"), 0, QStringLiteral("1"));
        for (double q : {0.3333, 0.3333, 0.3334})
            receive(*db, QStringLiteral("P1"), QStringLiteral("L1"), q);
        sell(*db, QStringLiteral("P1"), QStringLiteral("L1"), 1);
        StockModel stock(*db);
        QCOMPARE(stock.lotBalance(QStringLiteral("P1"), QStringLiteral("L1")).units(), qint64(0));
        QCOMPARE(stock.onHand(QStringLiteral("P1"), QStringLiteral("L1")).units(), qint64(0));
        // Selling one ten-thousandth more is refused with a balance of exactly 0.
        const auto refused =
            StockGuard::saleAdd(stock, QStringLiteral("P1"), QStringLiteral("L1"), QStringLiteral("1"), m("0.0001"));
        QVERIFY(refused);
        QCOMPARE(refused->available, Money());
    }

    void unitsFunctionRoundsAsMoney_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("third") << 0.3333;
        QTest::newRow("binary half, even below") << 0.03125; // 312.5 units: to 312
        QTest::newRow("binary half, odd below") << 0.03135; // not a binary half
        QTest::newRow("decimal half") << 0.00005;
        QTest::newRow("five places") << 2.12346;
        QTest::newRow("negative") << -7.25;
        QTest::newRow("large") << 123456789.98765;
        QTest::newRow("whole") << 48.0;
    }
    // The SQL function rankha_units must round exactly as Money::fromDouble does, so figures
    // summed in SQL agree with figures summed in C++. The rows cover halves, negatives, large
    // values and whole numbers.
    void unitsFunctionRoundsAsMoney()
    {
        QFETCH(double, value);
        TestShop shop;
        auto db = shop.connect();
        // Every connection has the function from the moment it opens.
        const QVariant units = db->scalar(QStringLiteral("SELECT rankha_units(:v)"), {{"v", value}});
        QCOMPARE(units.toLongLong(), Money::fromDouble(value).units());
    }

    // Deleting the receipt of 10 with 4 sold would leave -4, so it is refused and reports the
    // lot's 6. After the sale row is removed by its key, the same StockModel allows the delete, so
    // it reads balances at call time.
    void receiptDeleteNeedsTheLotBalance()
    {
        TestShop shop;
        auto db = shop.connect();
        addProduct(*db, QStringLiteral("P1"), 0, QStringLiteral("1"));
        receive(*db, QStringLiteral("P1"), QStringLiteral("A"), 10);
        const qint64 sold = sell(*db, QStringLiteral("P1"), QStringLiteral("A"), 4);
        StockModel stock(*db);
        const auto refused = StockGuard::receiptDelete(stock, QStringLiteral("P1"), QStringLiteral("A"), m("10"));
        QVERIFY(refused);
        QCOMPARE(refused->available, m("6"));
        db->exec(QStringLiteral("DELETE FROM invoice1 WHERE auto = :a"), {{"a", sold}});
        QVERIFY(!StockGuard::receiptDelete(stock, QStringLiteral("P1"), QStringLiteral("A"), m("10")));
    }

    void receiptEditKeepsWhatWasSold_data()
    {
        QTest::addColumn<QString>("newQuantity");
        QTest::addColumn<bool>("refused");
        QTest::newRow("10 to 3 with 8 sold") << "3" << true;
        QTest::newRow("10 to 7.9999") << "7.9999" << true;
        QTest::newRow("10 to 8 with 8 sold") << "8" << false;
        QTest::newRow("10 to 12") << "12" << false;
    }
    // With 10 received and 8 sold, lowering the receipt to q leaves 2 - (10 - q). That is negative
    // below 8, so 7.9999 is refused and 8 or 12 pass. A refusal reports the current 2.
    void receiptEditKeepsWhatWasSold()
    {
        QFETCH(QString, newQuantity);
        QFETCH(bool, refused);
        TestShop shop;
        auto db = shop.connect();
        addProduct(*db, QStringLiteral("P1"), 0, QStringLiteral("1"));
        receive(*db, QStringLiteral("P1"), QStringLiteral("A"), 10);
        sell(*db, QStringLiteral("P1"), QStringLiteral("A"), 8);
        StockModel stock(*db);
        const auto outcome = StockGuard::receiptEdit(stock, QStringLiteral("P1"), QStringLiteral("A"), m("10"),
                                                     m(newQuantity.toLatin1()));
        QCOMPARE(outcome.has_value(), refused);
        if (refused)
            QCOMPARE(outcome->available, m("2"));
    }

    void duplicateLotOnReceipt_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("lot");
        QTest::addColumn<bool>("duplicate");
        QTest::newRow("same product, same lot") << "P1"
                                                << "SN-1" << true;
        QTest::newRow("other product, same lot") << "P2"
                                                 << "SN-1" << false;
        QTest::newRow("same product, other lot") << "P1"
                                                 << "SN-2" << false;
        QTest::newRow("empty lot never") << "P1"
                                         << "" << false;
        QTest::newRow("lot only on a free line") << "P1"
                                                 << "FREE" << false;
    }
    // No product rows are needed. A lot counts as a duplicate only when the same product already
    // has a counted receipt line with that lot. The empty lot is never a duplicate, though a
    // no-lot receipt exists, and FREE appears only on a stk_post 0 line.
    void duplicateLotOnReceipt()
    {
        QFETCH(QString, code);
        QFETCH(QString, lot);
        QFETCH(bool, duplicate);
        TestShop shop;
        auto db = shop.connect();
        receive(*db, QStringLiteral("P1"), QStringLiteral("SN-1"), 1);
        receive(*db, QStringLiteral("P1"), QString(), 1);
        addLine(*db, QStringLiteral("order1"), QStringLiteral("P1"), QStringLiteral("FREE"), 1, 0);
        StockModel stock(*db);
        QCOMPARE(StockGuard::receiptAdd(stock, code, lot).has_value(), duplicate);
    }

    // With cut_stock "0", a sale of 3.5 against 1 on hand is not refused. Every balance then shows
    // 1 - 3.5 = -2.5, and onHandList keeps the negative row.
    void untrackedProductGoesNegative()
    {
        TestShop shop;
        auto db = shop.connect();
        addProduct(*db, QStringLiteral("P0"), 0, QStringLiteral("0"));
        receive(*db, QStringLiteral("P0"), QString(), 1);
        StockModel stock(*db);
        QVERIFY(!StockGuard::saleAdd(stock, QStringLiteral("P0"), QString(), QStringLiteral("0"), m("3.5")));
        sell(*db, QStringLiteral("P0"), QString(), 3.5);
        QCOMPARE(stock.onHand(QStringLiteral("P0"), QString()), m("-2.5"));
        QCOMPARE(stock.lotBalanceDouble(QStringLiteral("P0"), QString()), -2.5);
        QCOMPARE(stock.productBalance(QStringLiteral("P0")), -2.5);
        QCOMPARE(stock.productLineBalance(QStringLiteral("P0")), -2.5);
        QVERIFY(!StockGuard::saleEdit(stock, QStringLiteral("P0"), QString(), QStringLiteral("0"), m("3.5"), m("99")));
        const QList<ProductQuantity> list = stock.onHandList();
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().quantity, m("-2.5"));
    }

    void saleEditCountsTheOldQuantityBack_data()
    {
        QTest::addColumn<QString>("newQuantity");
        QTest::addColumn<bool>("refused");
        // 4 left after a stored line of 3: 3 -> 7 fits, 3 -> 7.5 does not.
        QTest::newRow("3 to 7") << "7" << false;
        QTest::newRow("3 to 7.5") << "7.5" << true;
    }
    // 7 received and 3 sold leave 4; the stored 3 is counted back, so the edit may reach 4 + 3 =
    // 7.
    void saleEditCountsTheOldQuantityBack()
    {
        QFETCH(QString, newQuantity);
        QFETCH(bool, refused);
        TestShop shop;
        auto db = shop.connect();
        addProduct(*db, QStringLiteral("P1"), 0, QStringLiteral("1"));
        receive(*db, QStringLiteral("P1"), QString(), 7);
        sell(*db, QStringLiteral("P1"), QString(), 3);
        StockModel stock(*db);
        const auto outcome = StockGuard::saleEdit(stock, QStringLiteral("P1"), QString(), QStringLiteral("1"), m("3"),
                                                  m(newQuantity.toLatin1()));
        QCOMPARE(outcome.has_value(), refused);
    }

    // Unit cost is unit_price less the discount percent.
    void receiptUnitCost_data()
    {
        QTest::addColumn<QString>("lot");
        QTest::addColumn<QString>("cost");
        // Lot B: first line 100 less 10 % = 90 (the second line is ignored).
        QTest::newRow("named lot takes its first line") << "B"
                                                        << "90";
        // No-lot lines 10, 20 less 50 % = 10, and 15.5: mean of 10, 10, 15.5.
        QTest::newRow("no-lot lot takes the mean") << ""
                                                   << "11.8333";
        QTest::newRow("no lines") << "C"
                                  << "0";
    }
    // Lot B uses only its first line, 100 less 10 % = 90. The no-lot figure is (10 + 10 + 15.5) /
    // 3 = 11.8333 at four places, and it skips the free line priced 1000. Lot C, present only on a
    // free line, gives 0.
    void receiptUnitCost()
    {
        QFETCH(QString, lot);
        QFETCH(QString, cost);
        TestShop shop;
        auto db = shop.connect();
        receive(*db, QStringLiteral("P1"), QStringLiteral("B"), 1, 100, 10);
        receive(*db, QStringLiteral("P1"), QStringLiteral("B"), 1, 50, 0);
        receive(*db, QStringLiteral("P1"), QString(), 1, 10, 0);
        receive(*db, QStringLiteral("P1"), QString(), 1, 20, 50);
        receive(*db, QStringLiteral("P1"), QString(), 1, 15.5, 0);
        addLine(*db, QStringLiteral("order1"), QStringLiteral("P1"), QString(), 1, 0, 1000, 0); // free line
        addLine(*db, QStringLiteral("order1"), QStringLiteral("P1"), QStringLiteral("C"), 1, 0, 1000, 0);
        StockModel stock(*db);
        QCOMPARE(stock.receiptUnitCost(QStringLiteral("P1"), lot), m(cost.toLatin1()));
    }

    // The lots come from receipt lines of P1 whatever their stk_post, so A0 from a free line is
    // included. X from P2 and S-only from a sale line are left out. Duplicate L2 appears once, and
    // text ordering puts L10 before L2.
    void lotListIsDistinctAndSorted()
    {
        TestShop shop;
        auto db = shop.connect();
        receive(*db, QStringLiteral("P1"), QStringLiteral("L2"), 1);
        receive(*db, QStringLiteral("P1"), QStringLiteral("L10"), 1);
        receive(*db, QStringLiteral("P1"), QStringLiteral("L2"), 1);
        addLine(*db, QStringLiteral("order1"), QStringLiteral("P1"), QStringLiteral("A0"), 1, 0);
        receive(*db, QStringLiteral("P2"), QStringLiteral("X"), 1);
        sell(*db, QStringLiteral("P1"), QStringLiteral("S-only"), 1);
        StockModel stock(*db);
        QCOMPARE(stock.lotList(QStringLiteral("P1")),
                 QStringList({QStringLiteral("A0"), QStringLiteral("L10"), QStringLiteral("L2")}));
    }

    // Each member carries a code, a quantity per set and a cut_stock flag. M3 is untracked and is
    // not checked. M2 needs 2 and has 2 from receipt lines in lot "any". M1 has 100 keyed but no
    // lines, so it is reported short with 0 available: the set check counts lines, not pro_total.
    void productSetStopsAtFirstShortMember()
    {
        TestShop shop;
        auto db = shop.connect();
        addProduct(*db, QStringLiteral("M1"), 100, QStringLiteral("1")); // keyed stock does not count here
        addProduct(*db, QStringLiteral("M2"), 0, QStringLiteral("1"));
        addProduct(*db, QStringLiteral("M3"), 0, QStringLiteral("0"));
        receive(*db, QStringLiteral("M2"), QStringLiteral("any"), 2);
        StockModel stock(*db);
        const QList<SetMemberLine> members{{QStringLiteral("M3"), 5, QStringLiteral("0")},
                                           {QStringLiteral("M2"), 2, QStringLiteral("1")},
                                           {QStringLiteral("M1"), 1, QStringLiteral("1")}};
        const auto shortMember = StockGuard::setSale(stock, members);
        QVERIFY(shortMember);
        QCOMPARE(shortMember->proNo, QStringLiteral("M1"));
        QCOMPARE(shortMember->available, 0.0);
    }

    // The default list must agree, product by product, with onHand for each product's lot_default
    // (A, empty, B).
    void listAgreesWithSingleFigures()
    {
        TestShop shop;
        auto db = shop.connect();
        addProduct(*db, QStringLiteral("P1"), 5, QStringLiteral("1"), QStringLiteral("A"));
        addProduct(*db, QStringLiteral("P2"), 0, QStringLiteral("1"));
        addProduct(*db, QStringLiteral("P3"), 1.5, QStringLiteral("0"), QStringLiteral("B"));
        receive(*db, QStringLiteral("P1"), QStringLiteral("A"), 10);
        receive(*db, QStringLiteral("P1"), QString(), 3);
        sell(*db, QStringLiteral("P1"), QStringLiteral("A"), 2.25);
        addLine(*db, QStringLiteral("invoice1"), QStringLiteral("P1"), QStringLiteral("A"), 1, 0);
        receive(*db, QStringLiteral("P2"), QString(), 4);
        sell(*db, QStringLiteral("P3"), QStringLiteral("B"), 3);
        StockModel stock(*db);
        const QList<ProductQuantity> list = stock.onHandList();
        QCOMPARE(list.size(), 3);
        const QStringList lots{QStringLiteral("A"), QString(), QStringLiteral("B")};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(list.at(i).quantity, stock.onHand(list.at(i).proNo, lots.at(i)));
        // For P1 that is keyed 5 + lot A (10 - 2.25) = 12.75; the stk_post 0 sale and the no-lot
        // receipt are not counted.
        QCOMPARE(list.at(0).quantity, m("12.75"));
        const QList<ProductQuantity> all = stock.onHandList(LotScope::AllLots, LineCount::AnyPost);
        // Across all lots with every line counted: 5 + 10 + 3 - 2.25 - 1 = 14.75.
        QCOMPARE(all.at(0).quantity, m("14.75"));
        const QList<ProductQuantity> noLot = stock.onHandList(LotScope::NoLot, LineCount::Posted, false);
        // With false as the third argument the keyed 5 is left out, leaving only the no-lot
        // receipt of 3.
        QCOMPARE(noLot.at(0).quantity, m("3"));
    }

    // Calling the guarded insert outside a Transaction throws std::logic_error instead of writing.
    void guardedWriteNeedsATransaction()
    {
        TestShop shop;
        auto db = shop.connect();
        QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                 StockPosting::insertSaleLineGuarded(*db, saleLine("P1", "", m("1"), "1")));
    }

    // A refusal writes nothing even when the transaction is committed afterwards, so invoice1
    // stays empty. An accepted insert returns the new row's key, used below to read the row back
    // and to edit it.
    void guardedWriteRefusesInsideTheTransaction()
    {
        TestShop shop;
        auto db = shop.connect();
        addProduct(*db, QStringLiteral("P1"), 0, QStringLiteral("1"), QStringLiteral("A"));
        receive(*db, QStringLiteral("P1"), QStringLiteral("A"), 2);
        {
            Transaction t(*db);
            const SalePostOutcome outcome =
                StockPosting::insertSaleLineGuarded(*db, saleLine("P1", "A", m("2.5"), "1"));
            QVERIFY(!outcome.ok());
            QCOMPARE(outcome.refused->available, m("2"));
            t.commit();
        }
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM invoice1")).toInt(), 0);
        qint64 lineAuto = 0;
        {
            Transaction t(*db);
            const SalePostOutcome outcome = StockPosting::insertSaleLineGuarded(*db, saleLine("P1", "A", m("2"), "1"));
            QVERIFY(outcome.ok());
            lineAuto = outcome.lineAuto;
            t.commit();
        }
        QSqlQuery q = db->exec(QStringLiteral("SELECT pro_qty, stk_post, attrib, unit_price, cut_stock FROM invoice1"
                                              " WHERE auto = :a"),
                               {{"a", lineAuto}});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), 2.0);
        QCOMPARE(q.value(1).toDouble(), 1.0);
        QCOMPARE(q.value(2).toString(), QStringLiteral("A"));
        QCOMPARE(q.value(3).toDouble(), 10.0);
        QCOMPARE(q.value(4).toString(), QStringLiteral("1"));
        // Ends the open result set before the next transactions write.
        q.finish();
        // Editing the stored 2 to 2 fits (the old quantity counts back); to 2.0001 does not.
        {
            Transaction t(*db);
            QVERIFY(StockPosting::updateSaleLineGuarded(*db, lineAuto, saleLine("P1", "A", m("2"), "1")).ok());
            const SalePostOutcome more =
                StockPosting::updateSaleLineGuarded(*db, lineAuto, saleLine("P1", "A", m("2.0001"), "1"));
            QVERIFY(!more.ok());
            QCOMPARE(more.refused->available, Money());
            t.commit();
        }
        // An untracked line is written whatever the balance.
        {
            Transaction t(*db);
            QVERIFY(StockPosting::insertSaleLineGuarded(*db, saleLine("P1", "A", m("50"), "0")).ok());
            t.commit();
        }
    }

    // The seeding connection is closed by its scope before the stations open their own connections
    // by file path.
    void twoStationsSellTheLastUnit()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addProduct(*db, QStringLiteral("LAST"), 0, QStringLiteral("1"));
            receive(*db, QStringLiteral("LAST"), QString(), 1);
        }
        const QString path = shop.databasePath();
        // Each station releases checked after its pre-check, or on a failed open so the main
        // thread never blocks. The main thread waits for both, then releases go twice so the two
        // writes start together.
        QSemaphore checked;
        QSemaphore go;
        std::atomic<int> sold{0};
        std::atomic<int> refused{0};
        std::atomic<int> failures{0};
        // One station writes through its window's StockModel, the other through the connection.
        auto station = [&](bool viaModel) {
            Database db(path);
            if (!db.open()) {
                ++failures;
                checked.release();
                return;
            }
            try {
                // Both stations pass the check made when the cashier confirms the line...
                StockModel stock(db);
                // With 1 unit available the pre-check must pass at both stations; a refusal here
                // is counted as a failure.
                if (StockGuard::saleAdd(stock, QStringLiteral("LAST"), QString(), QStringLiteral("1"), m("1")))
                    ++failures;
                checked.release();
                go.acquire();
                // ...and then both write at the same time.
                Transaction t(db);
                const SaleLineValues line = saleLine("LAST", "", m("1"), "1");
                // One station uses the StockModel overload and the other the Database overload, so
                // both paths are exercised under contention.
                const SalePostOutcome outcome = viaModel ? StockPosting::insertSaleLineGuarded(stock, line)
                                                         : StockPosting::insertSaleLineGuarded(db, line);
                if (outcome.ok()) {
                    t.commit();
                    ++sold;
                } else if (outcome.refused->available == Money()) {
                    ++refused;
                }
            } catch (const std::exception &e) {
                qWarning("station failed: %s", e.what());
                ++failures;
            }
        };
        QThread *a = QThread::create(station, true);
        QThread *b = QThread::create(station, false);
        a->start();
        b->start();
        checked.acquire(2);
        go.release(2);
        QVERIFY(a->wait(30000));
        QVERIFY(b->wait(30000));
        delete a;
        delete b;
        // Exactly one committed sale and one refusal must leave the lot at 0 when read through a
        // fresh connection.
        QCOMPARE(failures.load(), 0);
        QCOMPARE(sold.load(), 1);
        QCOMPARE(refused.load(), 1);
        auto db = shop.connect();
        StockModel stock(*db);
        QCOMPARE(stock.onHand(QStringLiteral("LAST"), QString()), Money());
    }

    void counterRefusalMessage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("available");
        QTest::addColumn<QString>("text");
        QTest::newRow("thai whole") << "0"
                                    << "3" << QStringLiteral(" สินค้า มีจำนวน 3 หน่วย  ไม่พอจำหน่าย ");
        QTest::newRow("thai fraction") << "0"
                                       << "2.5" << QStringLiteral(" สินค้า มีจำนวน 2.5 หน่วย  ไม่พอจำหน่าย ");
        QTest::newRow("english") << "1"
                                 << "1234.125"
                                 << QStringLiteral(" Product total remain 1234.125 Units ...   Not enough for sale ");
        QTest::newRow("english negative")
            << "1"
            << "-0.25" << QStringLiteral(" Product total remain -0.25 Units ...   Not enough for sale ");
        QTest::newRow("lao shows nothing") << "2"
                                           << "3" << QString();
    }
    // The message embeds the available amount as given: 3 without decimals, 2.5, 1234.125 and
    // -0.25. Language "2" yields an empty string.
    void counterRefusalMessage()
    {
        QFETCH(QString, language);
        QFETCH(QString, available);
        QFETCH(QString, text);
        QCOMPARE(StockGuard::counterShortMessageIn(language, m(available.toLatin1())), text);
    }
};

// Runs the tests without a GUI application object; the moc include is needed because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestStockModel)
#include "tst_stockmodel.moc"
