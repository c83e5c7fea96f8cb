/*
 * Checks the product set register and the set picker, each test on a fresh test shop database.
 * ProductSetRegister stores a set header with saveSet and its product lines with saveLine, and
 * each returns an outcome whose status the tests compare. ProductSetPicker::addSet then copies
 * every line of a set into an existing invoice named by a SetPickerDocument, checking stock first
 * and rewriting the invoice header totals. The picker tests must write the header with addHeader
 * before calling addSet, because a document number with no header is refused. lineAmounts is
 * checked alone as a formula with no database.
 */
#include "../pos/QuickPosFixture.h"
#include "TestShop.h"

#include "core/Database.h"
#include "registers/ProductSetPicker.h"
#include "registers/ProductSetRegister.h"

#include <QSqlDriver>
#include <QTest>
#include <tuple>

using namespace QuickPosFixture;

namespace {

// Invoice number shared by the fake document, addHeader and the queries on invoice1, so all three
// name the same bill.
constexpr const char *Bill = "IV00100001";

// The sales document the picker writes into, as a plain record.
struct Document : SetPickerDocument
{
    // Defaults to Bill so addSet finds the header that addHeader wrote;
    // untrackedProductWrittenWithoutStock changes it to a number with no header to get NoDocument.
    QString number = QString::fromLatin1(Bill);
    // Kind 1 by default; productTwiceCheckedOnTheSum sets 2 to match a header it writes with kind
    // 2.
    int kind = 1;
    QString customer = QStringLiteral("C1");
    // Counts reloadAfterSet calls; no assertion in this file reads it.
    int reloads = 0;
    QString documentNumber() const override { return number; }
    int documentKind() const override { return kind; }
    QString customerCode() const override { return customer; }
    void reloadAfterSet() override { ++reloads; }
};

// Writes one invoice header for Bill with zero totals, the given kind and header discount, and a
// fixed date and time that setOfThreeLines expects every added line to copy.
void addHeader(Database &db, int kind, double discount = 0)
{
    db.exec(QStringLiteral(
                "INSERT INTO invoice (inv_no, inv_type, inv_date, inv_time, cust_no, total, discount, tax, sum_total) "
                "VALUES (:n, :k, '03/02/2026', '10:15:00', 'C1', 0, :d, 0, 0)"),
            {{QStringLiteral("n"), QString::fromLatin1(Bill)},
             {QStringLiteral("k"), QString::number(kind)},
             {QStringLiteral("d"), discount}});
}

// Counts the updates of invoice headers (SQLite only: a trigger in a temporary table).
bool watchHeaderUpdates(Database &db)
{
    // Other drivers return false, and the caller then skips the update count check rather than
    // failing.
    if (db.handle().driverName() != QLatin1String("QSQLITE"))
        return false;
    // Temporary objects exist only on this connection, so only updates made through this Database
    // handle, the one the picker is given, are counted.
    db.exec(QStringLiteral("CREATE TEMP TABLE header_updates (n INTEGER)"));
    db.exec(QStringLiteral("CREATE TEMP TRIGGER count_header_updates AFTER UPDATE ON invoice BEGIN "
                           "INSERT INTO header_updates VALUES (1); END"));
    return true;
}

} // namespace

class TestProductSets : public QObject
{
    Q_OBJECT

private slots:
    // Each row feeds quantity and price as typed text into saveLine and names the expected status:
    // zero, negative or non-numeric quantity gives BadQuantity, a negative or non-numeric price
    // gives BadPrice, and a zero price is still Saved.
    void setLines_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<int>("status");
        using S = ProductSetRegister::LineOutcome::Status;
        QTest::newRow("quantity and price") << "2"
                                            << "12.50" << int(S::Saved);
        QTest::newRow("free line") << "1"
                                   << "0" << int(S::Saved);
        QTest::newRow("quantity 0") << "0"
                                    << "10" << int(S::BadQuantity);
        QTest::newRow("negative quantity") << "-1"
                                           << "10" << int(S::BadQuantity);
        QTest::newRow("quantity letters") << "two"
                                          << "10" << int(S::BadQuantity);
        QTest::newRow("negative price") << "1"
                                        << "-0.01" << int(S::BadPrice);
        QTest::newRow("price letters") << "1"
                                       << "ten" << int(S::BadPrice);
    }
    void setLines()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(int, status);
        TestShop shop;
        auto db = shop.connect();
        addProduct(*db, {QStringLiteral("P1"), QStringLiteral("Shampoo"), 30, QStringLiteral("1")});
        ProductSetRegister sets(*db);
        // The set must exist before a line is saved to it; setRules shows that an empty set code
        // gives NoSet.
        QVERIFY(sets.saveSet(RegisterMode::Add, QString(), QStringLiteral("S1"), QStringLiteral("Bath set")).saved());
        // Line key 0 asks for a new line; setRules passes an existing autoKey to edit one instead.
        QCOMPARE(int(sets.saveLine(QStringLiteral("S1"), 0, QStringLiteral("P1"), quantity, price).status), status);
        const QList<ProductSetLine> lines = sets.lines(QStringLiteral("S1"));
        // A refused line must leave no row, a saved one exactly one.
        QCOMPARE(lines.size(), status == int(ProductSetRegister::LineOutcome::Status::Saved) ? 1 : 0);
        if (!lines.isEmpty()) {
            // The stored sum is quantity times price, e.g. 2 × 12.50 = 25; the cut-stock flag and
            // product name come from the product row, not from the line input.
            QCOMPARE(lines.first().sum, quantity.toDouble() * price.toDouble());
            QCOMPARE(lines.first().cutStock, QStringLiteral("1"));
            QCOMPARE(lines.first().proName, QStringLiteral("Shampoo"));
        }
    }

    void setRules()
    {
        TestShop shop;
        auto db = shop.connect();
        addProduct(*db, {QStringLiteral("P1"), QStringLiteral("Shampoo"), 30});
        ProductSetRegister sets(*db);
        using S = RegisterSaveOutcome::Status;
        // A code of a single space is treated as empty.
        QCOMPARE(int(sets.saveSet(RegisterMode::Add, QString(), QStringLiteral(" "), QStringLiteral("x")).status),
                 int(S::EmptyCode));
        QVERIFY(sets.saveSet(RegisterMode::Add, QString(), QStringLiteral("S1"), QStringLiteral("Bath")).saved());
        // Adding the same code twice is refused as Duplicate and does not overwrite the first set.
        QCOMPARE(int(sets.saveSet(RegisterMode::Add, QString(), QStringLiteral("S1"), QStringLiteral("Again")).status),
                 int(S::Duplicate));
        QCOMPARE(
            int(sets.saveLine(QStringLiteral("S1"), 0, QStringLiteral("NOPE"), QStringLiteral("1"), QStringLiteral("1"))
                    .status),
            int(ProductSetRegister::LineOutcome::Status::UnknownProduct));
        QCOMPARE(
            int(sets.saveLine(QString(), 0, QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("1")).status),
            int(ProductSetRegister::LineOutcome::Status::NoSet));
        QCOMPARE(
            int(sets.saveLine(QStringLiteral("S1"), 0, QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("5"))
                    .status),
            int(ProductSetRegister::LineOutcome::Status::Saved));
        // A set that still has lines cannot be removed; its lines go first, as removeLine does
        // below.
        QCOMPARE(int(sets.removeSet(QStringLiteral("S1"))), int(ProductSetRegister::RemoveOutcome::HasLines));
        const qint64 line = sets.lines(QStringLiteral("S1")).first().autoKey;
        // Saving with the line's autoKey edits that line in place: quantity 3 at price 5 replaces
        // the first line, so its sum becomes 15.
        QCOMPARE(int(sets.saveLine(QStringLiteral("S1"), line, QStringLiteral("P1"), QStringLiteral("3"),
                                   QStringLiteral("5"))
                         .status),
                 int(ProductSetRegister::LineOutcome::Status::Saved));
        QCOMPARE(sets.lines(QStringLiteral("S1")).first().sum, 15.0);
        QVERIFY(sets.removeLine(line));
        QCOMPARE(int(sets.removeSet(QStringLiteral("S1"))), int(ProductSetRegister::RemoveOutcome::Removed));
        QVERIFY(!sets.exists(QStringLiteral("S1")));
    }

    void duplicateFromAnotherWorkstation()
    {
        TestShop shop;
        auto mine = shop.connect();
        // Two connections to the same shop act as two workstations; the register is built on mine
        // only.
        auto theirs = shop.connect();
        ProductSetRegister sets(*mine);
        // Another workstation wrote the code after this window read its list: the save reports a
        // duplicate and the other row stays.
        theirs->exec(QStringLiteral("INSERT INTO suit (suit_no, suit_name) VALUES ('S9', 'Theirs')"));
        // The check sees a row written by the other connection after the register was constructed.
        QCOMPARE(int(sets.saveSet(RegisterMode::Add, QString(), QStringLiteral("S9"), QStringLiteral("Mine")).status),
                 int(RegisterSaveOutcome::Status::Duplicate));
        // Read through mine: the other connection's row is visible and its name unchanged.
        QCOMPARE(mine->scalar(QStringLiteral("SELECT suit_name FROM suit WHERE suit_no = 'S9'")).toString(),
                 QStringLiteral("Theirs"));
    }

    // Every row uses quantity 2, unit price 107, a default Money() and a rate of 7, so the line
    // amount is 2 × 107 = 214. Kind 1 carries no tax. Kind 2 with prices without VAT adds the tax
    // on top: 214 × 0.07 = 14.98, total 228.98. Kind 2 with prices including VAT takes the tax out
    // of the amount: 214 × 7 / 107 = 14, and the total stays 214.
    void lineFormula_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typeVat");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("total");
        QTest::newRow("kind 1") << 1 << "1" << 214.0 << 0.0 << 214.0;
        QTest::newRow("kind 2, prices without VAT") << 2 << "0" << 214.0 << 14.98 << 228.98;
        QTest::newRow("kind 2, prices with VAT") << 2 << "1" << 214.0 << 14.0 << 214.0;
    }
    void lineFormula()
    {
        QFETCH(int, kind);
        QFETCH(QString, typeVat);
        QFETCH(double, price);
        QFETCH(double, tax);
        QFETCH(double, total);
        const SalesLineAmounts a = ProductSetPicker::lineAmounts(kind, typeVat, Money::fromDouble(2),
                                                                 Money::fromDouble(107), Money(), Money::fromDouble(7));
        QCOMPARE(a.price.toDouble(), price);
        QCOMPARE(a.tax.toDouble(), tax);
        QCOMPARE(a.total.toDouble(), total);
    }

    void setOfThreeLines()
    {
        TestShop shop;
        auto db = shop.connect();
        // P1 is stock-cut with default lot L1 and gets a receipt of 5 into that lot at 20; P2 and
        // P3 have cut stock "0" and get no receipt.
        addProduct(*db,
                   {QStringLiteral("P1"), QStringLiteral("Shampoo"), 30, QStringLiteral("1"), QStringLiteral("L1")});
        addProduct(*db, {QStringLiteral("P2"), QStringLiteral("Soap"), 10, QStringLiteral("0")});
        addProduct(*db, {QStringLiteral("P3"), QStringLiteral("Towel"), 100, QStringLiteral("0")});
        addReceipt(*db, QStringLiteral("P1"), QStringLiteral("L1"), 5, 20);
        ProductSetRegister sets(*db);
        QVERIFY(sets.saveSet(RegisterMode::Add, QString(), QStringLiteral("S1"), QStringLiteral("Bath set")).saved());
        // Line amounts: P1 2 × 25 = 50, P2 3 × 8 = 24, P3 1 × 90 = 90, 164 in all.
        for (const auto &[code, qty, price] :
             {std::tuple{"P1", "2", "25"}, std::tuple{"P2", "3", "8"}, std::tuple{"P3", "1", "90"}})
            QVERIFY(sets.saveLine(QStringLiteral("S1"), 0, QString::fromLatin1(code), QString::fromLatin1(qty),
                                  QString::fromLatin1(price))
                        .status
                    == ProductSetRegister::LineOutcome::Status::Saved);
        // The header discount of 4 is kept by the picker: total 164 minus 4 gives sum_total 160.
        addHeader(*db, 1, 4);
        // Set up before addSet so that the picker's header writes are the ones counted.
        const bool counting = watchHeaderUpdates(*db);
        Document doc;
        ProductSetPicker picker(*db);
        // Adds all three lines in one call; out.lines reports how many were written.
        const ProductSetPicker::Outcome out = picker.addSet(QStringLiteral("S1"), doc);
        QCOMPARE(int(out.status), int(ProductSetPicker::Outcome::Status::Added));
        QCOMPARE(out.lines, 3);
        // Every added line, stock-cut or not, is written with stk_post = 1.
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM invoice1 WHERE inv_no = :n AND stk_post = 1"),
                       {{QStringLiteral("n"), QString::fromLatin1(Bill)}}),
                 3);
        // Lines carry the header's date and time, the customer, the product's default lot and cost.
        QCOMPARE(count(*db,
                       QStringLiteral("SELECT COUNT(*) FROM invoice1 WHERE inv_no = :n AND inv_date = '03/02/2026' "
                                      "AND inv_time = '10:15:00' AND cust_no = 'C1'"),
                       {{QStringLiteral("n"), QString::fromLatin1(Bill)}}),
                 3);
        QCOMPARE(db->scalar(QStringLiteral("SELECT attrib FROM invoice1 WHERE pro_no = 'P1'")).toString(),
                 QStringLiteral("L1"));
        // invoice1.price holds the line amount, 3 × 8 = 24, not the unit price 8.
        QCOMPARE(db->scalar(QStringLiteral("SELECT price FROM invoice1 WHERE pro_no = 'P2'")).toDouble(), 24.0);
        QCOMPARE(money(headerValue(*db, QString::fromLatin1(Bill), "total")), QStringLiteral("164.00"));
        QCOMPARE(money(headerValue(*db, QString::fromLatin1(Bill), "discount")), QStringLiteral("4.00"));
        QCOMPARE(money(headerValue(*db, QString::fromLatin1(Bill), "sum_total")), QStringLiteral("160.00"));
        // One header update for three lines: the picker writes the header once for the whole set,
        // not once per line.
        if (counting)
            QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM header_updates")).toInt(), 1);
        // The stock sold came out of the lot the line went to.
        QCOMPARE(
            db->scalar(QStringLiteral(
                           "SELECT SUM(pro_qty) FROM invoice1 WHERE pro_no = 'P1' AND attrib = 'L1' AND stk_post = 1"))
                .toDouble(),
            2.0);
    }

    void productTwiceCheckedOnTheSum()
    {
        TestShop shop;
        auto db = shop.connect();
        addProduct(*db, {QStringLiteral("P1"), QStringLiteral("Shampoo"), 30, QStringLiteral("1")});
        // Only 3 units of P1 on hand, received with an empty lot.
        addReceipt(*db, QStringLiteral("P1"), QStringLiteral(""), 3, 20);
        ProductSetRegister sets(*db);
        QVERIFY(sets.saveSet(RegisterMode::Add, QString(), QStringLiteral("S1"), QStringLiteral("Double")).saved());
        // Two separate lines of 2 for the same product, so stock must be checked on their sum per
        // product.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(int(sets.saveLine(QStringLiteral("S1"), 0, QStringLiteral("P1"), QStringLiteral("2"),
                                       QStringLiteral("30"))
                             .status),
                     int(ProductSetRegister::LineOutcome::Status::Saved));
        addHeader(*db, 2);
        Document doc;
        doc.kind = 2;
        ProductSetPicker picker(*db);
        ProductSetPicker::Outcome out = picker.addSet(QStringLiteral("S1"), doc);
        // Each line alone (2) fits the 3 on hand; together (4) they do not.
        QCOMPARE(int(out.status), int(ProductSetPicker::Outcome::Status::Short));
        // The outcome names the short product and the quantity on hand, 3.
        QCOMPARE(out.proNo, QStringLiteral("P1"));
        QCOMPARE(out.available.toDouble(), 3.0);
        // The whole set is refused: no line is written and the header total stays 0.
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM invoice1")), 0);
        QCOMPARE(headerValue(*db, QString::fromLatin1(Bill), "sum_total").toDouble(), 0.0);
        // One more unit brings stock to 4, exactly what the two lines need, so the same call now
        // adds both.
        addReceipt(*db, QStringLiteral("P1"), QStringLiteral(""), 1, 20);
        out = picker.addSet(QStringLiteral("S1"), doc);
        QCOMPARE(int(out.status), int(ProductSetPicker::Outcome::Status::Added));
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM invoice1")), 2);
    }

    void untrackedProductWrittenWithoutStock()
    {
        TestShop shop;
        auto db = shop.connect();
        // Cut stock "0" and no receipt at all, yet the set is still added.
        addProduct(*db, {QStringLiteral("P2"), QStringLiteral("Gift wrap"), 5, QStringLiteral("0")});
        ProductSetRegister sets(*db);
        QVERIFY(sets.saveSet(RegisterMode::Add, QString(), QStringLiteral("S2"), QStringLiteral("Wrap")).saved());
        QVERIFY(sets.saveLine(QStringLiteral("S2"), 0, QStringLiteral("P2"), QStringLiteral("1"), QStringLiteral("5"))
                    .status
                == ProductSetRegister::LineOutcome::Status::Saved);
        addHeader(*db, 1);
        Document doc;
        QCOMPARE(int(ProductSetPicker(*db).addSet(QStringLiteral("S2"), doc).status),
                 int(ProductSetPicker::Outcome::Status::Added));
        // A document whose number has no invoice header is refused with NoDocument.
        Document missing;
        missing.number = QStringLiteral("IV00199999");
        QCOMPARE(int(ProductSetPicker(*db).addSet(QStringLiteral("S2"), missing).status),
                 int(ProductSetPicker::Outcome::Status::NoDocument));
    }
};

// Runs without a GUI application; nothing in these tests opens a window.
QTEST_GUILESS_MAIN(TestProductSets)
#include "tst_productsets.moc"
