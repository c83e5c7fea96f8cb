/*
 * Checks the pricing rules through Pricing's entry-price, line-amount and group-repricing calls,
 * and through PricingScale's stored shop thresholds. The pure calls get in-memory PriceProduct and
 * PricedLine values built by the helpers below. The repricing tests work on a database: each
 * builds a TestShop, inserts products, a scale_mix step row, a bill header and lines, calls
 * RepriceMixGroup with a RepriceContext from counter(), then reads unit_price back by each line's
 * auto key. Each database test starts from its own TestShop, so rows never carry over between
 * tests. Every header and line the helpers write shares the one bill number in bill.
 */
#include "TestShop.h"

#include "core/Database.h"
#include "core/Money.h"
#include "pricing/Pricing.h"
#include "pricing/PricingScale.h"

#include <QTest>

namespace {

// Turns a decimal literal into Money by dereferencing Money::fromText's result without a check, so
// every text passed must parse. The tests use it for inputs and expected values alike, so both
// sides of each compare are Money.
Money m(const char *text)
{
    return *Money::fromText(QString::fromLatin1(text));
}

// Same as the const char * form, for the QString columns fetched from the data tables.
Money m(const QString &text)
{
    return *Money::fromText(text);
}

// Builds an in-memory product whose five level prices fall by one, from 10 to 6, so the level a
// rule picks can be read straight off the price: 10 is level 1 and 6 is level 5. basis goes to
// typePrice and picks the rule. The tests below show "0" pricing by quantity and "1" pricing by
// grade.
PriceProduct levels(const QString &basis)
{
    PriceProduct p;
    p.proNo = QStringLiteral("P1");
    p.prices = {m("10"), m("9"), m("8"), m("7"), m("6")};
    p.typePrice = basis;
    return p;
}

// Shop-wide quantity thresholds for levels 1 to 5, in order; the second, 6, matches the value
// shopThresholdsRoundTrip loads from the shop's scale row. Level k applies from thresholds[k-1]
// upward: 5.9999 stays level 1, 6 is level 2, and 48 or more is level 5.
const std::array<Money, 5> shopThresholds{m("1"), m("6"), m("12"), m("24"), m("48")};

// A product of group `group` with level prices 10 ... 6 (G2: 20 ... 16), its own thresholds
// 1, 4, 5, 6, 100 and step prices 9, 8, 7 (G2: 19, 18, 17).
void addGroupProduct(Database &db, const QString &code, const QString &group, double base)
{
    // Each price column is an expression on the one bound :b. Base 10 therefore stores levels 10,
    // 9, 8, 7, 6 and mix prices 9, 8, 7 in price1_mix to price3_mix. type_price '0' makes the
    // product price by quantity against its own scale1 to scale5, and pro_mix ties it to the
    // group.
    db.exec(QStringLiteral(
                "INSERT INTO product (pro_no, pro_name, pro_unit, pro_sprice, pro_sp2, pro_sp3, pro_sp4, pro_sp5,"
                " scale1, scale2, scale3, scale4, scale5, price1_mix, price2_mix, price3_mix,"
                " type_price, pro_mix, tax_rate, cut_stock, lot_default, pro_total)"
                " VALUES (:p, :p, 'ea', :b, :b - 1, :b - 2, :b - 3, :b - 4, 1, 4, 5, 6, 100,"
                " :b - 1, :b - 2, :b - 3, '0', :g, 7, '0', '', 0)"),
            {{"p", code}, {"g", group}, {"b", base}});
}

// RepriceMixGroup and lastLineGroup find the lines by this bill number.
const QString bill = QStringLiteral("POS11000001");

// Writes the bill header with zero totals, which RepriceMixGroup rewrites. table picks the header
// table, invoice or order0.
void addHeader(Database &db, const QString &table = QStringLiteral("invoice"))
{
    db.exec(QStringLiteral("INSERT INTO %1 (inv_no, inv_type, total, discount, tax, sum_total)"
                           " VALUES (:b, '1', 0, 0, 0, 0)")
                .arg(table),
            {{"b", bill}});
}

// A line written as the counter writes it at entry: its unit price is the level-1 price.
qint64 addLine(Database &db, const QString &code, const QString &group, double qty, double unitPrice,
               const QString &table = QStringLiteral("invoice1"))
{
    // price and total are both qty * unitPrice, with no discount or tax. s_price is 1.5, so a test
    // can see that repricing leaves it alone. The returned key is the line's auto column, which
    // unitPriceOf reads back.
    return db.insertReturningKey(
        QStringLiteral("INSERT INTO %1 (inv_no, pro_no, pro_mix, attrib, pro_qty, unit_price, discount,"
                       " price, s_price, tax_rate, tax, total, stk_post)"
                       " VALUES (:b, :p, :g, '', :q, :u, 0, :t, 1.5, 7, 0, :t, 1)")
            .arg(table),
        QVariantMap{{"b", bill}, {"p", code}, {"g", group}, {"q", qty}, {"u", unitPrice}, {"t", qty * unitPrice}});
}

// Reads a line's current unit price by its auto key; table must be the one the line was written
// to.
double unitPriceOf(Database &db, qint64 lineAuto, const QString &table = QStringLiteral("invoice1"))
{
    return db.scalar(QStringLiteral("SELECT unit_price FROM %1 WHERE auto = :a").arg(table), {{"a", lineAuto}})
        .toDouble();
}

// Builds the repricing context for a counter of the given kind. autoMix must be "1" for any
// repricing to happen, as repricingOnlyWhenSwitchedOn shows. With kind 1 no tax is taken, so line
// totals equal price.
RepriceContext counter(int kind = 1)
{
    RepriceContext c;
    c.kind = kind;
    c.autoMix = QStringLiteral("1");
    c.typeVat = QStringLiteral("1");
    return c;
}

} // namespace

class TestPricing : public QObject
{
    Q_OBJECT
private slots:
    // Quantities either side of each shop threshold. A quantity below the first threshold, 0.5,
    // still takes level 1 rather than no price.
    void entryPriceByQuantity_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::newRow("below threshold 1 falls back to level 1") << "0.5"
                                                                 << "10";
        QTest::newRow("1") << "1"
                           << "10";
        QTest::newRow("5.9999") << "5.9999"
                                << "10";
        QTest::newRow("6 takes level 2") << "6"
                                         << "9";
        QTest::newRow("11") << "11"
                            << "9";
        QTest::newRow("12 takes level 3") << "12"
                                          << "8";
        QTest::newRow("24 takes level 4") << "24"
                                          << "7";
        QTest::newRow("47.9999") << "47.9999"
                                 << "7";
        QTest::newRow("48 takes level 5") << "48"
                                          << "6";
        QTest::newRow("100") << "100"
                             << "6";
    }
    void entryPriceByQuantity()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        // The grade plays no part for basis "0".
        QCOMPARE(Pricing::EntryUnitPrice(levels(QStringLiteral("0")), m(quantity), QStringLiteral("E"), shopThresholds),
                 m(price));
    }

    // Basis "1" maps grades A, B, C and E to levels 1, 2, 3 and 5, whatever the quantity.
    // Lower-case, unknown or empty grades fall back to level 1. So does the unknown basis "2",
    // even at quantity 100, where quantity pricing would give 6.
    void entryPriceByGrade_data()
    {
        QTest::addColumn<QString>("basis");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::newRow("A") << "1"
                           << "A"
                           << "100"
                           << "10";
        QTest::newRow("B") << "1"
                           << "B"
                           << "1"
                           << "9";
        QTest::newRow("C whatever the quantity") << "1"
                                                 << "C"
                                                 << "1"
                                                 << "8";
        QTest::newRow("C at 100") << "1"
                                  << "C"
                                  << "100"
                                  << "8";
        QTest::newRow("E") << "1"
                           << "E"
                           << "1"
                           << "6";
        QTest::newRow("lower-case c gives no level") << "1"
                                                     << "c"
                                                     << "100"
                                                     << "10";
        QTest::newRow("F gives no level") << "1"
                                          << "F"
                                          << "1"
                                          << "10";
        QTest::newRow("no grade") << "1"
                                  << ""
                                  << "1"
                                  << "10";
        QTest::newRow("unknown basis") << "2"
                                       << "C"
                                       << "100"
                                       << "10";
    }
    void entryPriceByGrade()
    {
        QFETCH(QString, basis);
        QFETCH(QString, grade);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QCOMPARE(Pricing::EntryUnitPrice(levels(basis), m(quantity), grade, shopThresholds), m(price));
    }

    // Discount is a percentage of unit price times quantity: 33.33 x 3 = 99.99, less 10 % is
    // 89.991. Of the kinds tested, 2 and 4 take VAT and 1 and 3 take none. typeVat "0" adds tax on
    // top (100 + 7 = 107). typeVat "1" has it included (tax 107 x 7 / 107 = 7, total stays 107).
    // Any other typeVat takes none. Results keep four places, so 10 x 7 / 107 = 0.65420... gives
    // 0.6542, and 99.99 x 7 % stays 6.9993 rather than 7.00.
    void lineAmounts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typeVat");
        QTest::addColumn<QString>("unitPrice");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("total");
        QTest::newRow("kind 1 takes no tax") << 1 << "0"
                                             << "100"
                                             << "1"
                                             << "0"
                                             << "7"
                                             << "100"
                                             << "0"
                                             << "100";
        QTest::newRow("kind 2, tax on top") << 2 << "0"
                                            << "100"
                                            << "1"
                                            << "0"
                                            << "7"
                                            << "100"
                                            << "7"
                                            << "107";
        QTest::newRow("kind 2, tax included") << 2 << "1"
                                              << "107"
                                              << "1"
                                              << "0"
                                              << "7"
                                              << "107"
                                              << "7"
                                              << "107";
        QTest::newRow("no two-place rounding") << 2 << "0"
                                               << "33.33"
                                               << "3"
                                               << "0"
                                               << "7"
                                               << "99.99"
                                               << "6.9993"
                                               << "106.9893";
        QTest::newRow("line discount") << 1 << "0"
                                       << "33.33"
                                       << "3"
                                       << "10"
                                       << "7"
                                       << "89.991"
                                       << "0"
                                       << "89.991";
        QTest::newRow("included at rate 0") << 2 << "1"
                                            << "50"
                                            << "2"
                                            << "0"
                                            << "0"
                                            << "100"
                                            << "0"
                                            << "100";
        QTest::newRow("included, four places") << 2 << "1"
                                               << "10"
                                               << "1"
                                               << "0"
                                               << "7"
                                               << "10"
                                               << "0.6542"
                                               << "10";
        QTest::newRow("other type_vat takes no tax") << 2 << "2"
                                                     << "100"
                                                     << "1"
                                                     << "0"
                                                     << "7"
                                                     << "100"
                                                     << "0"
                                                     << "100";
        QTest::newRow("receipt kind 4 as VAT") << 4 << "0"
                                               << "100"
                                               << "1"
                                               << "0"
                                               << "7"
                                               << "100"
                                               << "7"
                                               << "107";
        QTest::newRow("receipt kind 3 as flat") << 3 << "0"
                                                << "100"
                                                << "1"
                                                << "0"
                                                << "7"
                                                << "100"
                                                << "0"
                                                << "100";
    }
    void lineAmounts()
    {
        QFETCH(int, kind);
        QFETCH(QString, typeVat);
        QFETCH(QString, unitPrice);
        QFETCH(QString, quantity);
        QFETCH(QString, discount);
        QFETCH(QString, rate);
        QFETCH(QString, price);
        QFETCH(QString, tax);
        QFETCH(QString, total);
        const Pricing::Amounts a = Pricing::LineAmounts(m(unitPrice), m(quantity), m(discount), m(rate), kind, typeVat);
        QCOMPARE(a.price, m(price));
        QCOMPARE(a.tax, m(tax));
        QCOMPARE(a.total, m(total));
    }

    // Both lines are of one product in group G. Each line's quantity is rounded to whole pieces on
    // its own, halves to even, then summed and priced against the product's thresholds 1, 4, 5, 6,
    // 100. So 5 pieces reach scale3 and take 8, 6 take 7, 4 take 9, and 0 takes level 1. mixPrices
    // are all 1, so a wrong switch to group mode would show as 1.
    void productModeCountsWholePieces_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("price");
        // Own thresholds 1, 4, 5, 6, 100; level prices 10, 9, 8, 7, 6.
        QTest::newRow("2.4 + 2.6 count as 2 + 3 = 5") << "2.4"
                                                      << "2.6"
                                                      << "8";
        QTest::newRow("2.6 + 2.6 count as 3 + 3 = 6") << "2.6"
                                                      << "2.6"
                                                      << "7";
        QTest::newRow("2.5 + 2.5 count as 2 + 2 = 4 (halves to even)") << "2.5"
                                                                       << "2.5"
                                                                       << "9";
        QTest::newRow("3.5 + 0.4 count as 4 + 0 = 4") << "3.5"
                                                      << "0.4"
                                                      << "9";
        QTest::newRow("0.4 + 0.4 below scale1 takes level 1") << "0.4"
                                                              << "0.4"
                                                              << "10";
    }
    void productModeCountsWholePieces()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, price);
        PriceProduct p = levels(QStringLiteral("0"));
        p.proMix = QStringLiteral("G");
        p.scales = {m("1"), m("4"), m("5"), m("6"), m("100")};
        p.mixPrices = {m("1"), m("1"), m("1")};
        // Both lines carry the same product and group, so their rounded pieces add up into one
        // product total.
        const QList<PricedLine> lines{{1, QStringLiteral("P1"), QStringLiteral("G"), m(first), m("10"), {}, {}},
                                      {2, QStringLiteral("P1"), QStringLiteral("G"), m(second), m("10"), {}, {}}};
        // The group step is out of reach (100), so the group stays in product mode.
        const auto prices = Pricing::groupUnitPrices(lines, QStringLiteral("G"), {m("100"), m("200"), m("300")},
                                                     [&p](const QString &) { return &p; });
        QCOMPARE(prices.size(), 2);
        QCOMPARE(prices.value(1), m(price));
        QCOMPARE(prices.value(2), m(price));
    }

    void mixedGroupCrossesItsSteps()
    {
        TestShop shop;
        auto db = shop.connect();
        addGroupProduct(*db, QStringLiteral("G1"), QStringLiteral("MIX"), 10);
        addGroupProduct(*db, QStringLiteral("G2"), QStringLiteral("MIX"), 20);
        addGroupProduct(*db, QStringLiteral("X"), QString(), 50);
        db->exec(
            QStringLiteral("INSERT INTO scale_mix (pro_mix, pro_qty1, pro_qty2, pro_qty3) VALUES ('MIX', 10, 20, 30)"));
        addHeader(*db);

        // An ungrouped line, so the header totals always include a line that repricing leaves at
        // 50.
        const qint64 other = addLine(*db, QStringLiteral("X"), QString(), 1, 50);
        const qint64 a = addLine(*db, QStringLiteral("G1"), QStringLiteral("MIX"), 4, 10);
        QCOMPARE(Pricing::RepriceMixGroup(*db, counter(), bill, QStringLiteral("MIX")).status,
                 RepriceOutcome::Status::Repriced);
        const qint64 b = addLine(*db, QStringLiteral("G2"), QStringLiteral("MIX"), 5, 20);
        QCOMPARE(Pricing::RepriceMixGroup(*db, counter(), bill, QStringLiteral("MIX")).status,
                 RepriceOutcome::Status::Repriced);
        // 9 pieces: product mode, each product by its own pieces (4 -> level 2, 5 -> level 3).
        QCOMPARE(unitPriceOf(*db, a), 9.0);
        QCOMPARE(unitPriceOf(*db, b), 18.0);

        // A third line of 1 piece reaches step 1: every group line takes its product's price1_mix.
        const qint64 c = addLine(*db, QStringLiteral("G1"), QStringLiteral("MIX"), 1, 10);
        RepriceOutcome o = Pricing::RepriceMixGroup(*db, counter(), bill, QStringLiteral("MIX"));
        QCOMPARE(o.status, RepriceOutcome::Status::Repriced);
        QCOMPARE(unitPriceOf(*db, a), 9.0);
        QCOMPARE(unitPriceOf(*db, b), 19.0);
        QCOMPARE(unitPriceOf(*db, c), 9.0);
        QCOMPARE(unitPriceOf(*db, other), 50.0);
        // Amounts of the rewritten lines and the header follow the new prices.
        QCOMPARE(db->scalar(QStringLiteral("SELECT price FROM invoice1 WHERE auto = :a"), {{"a", b}}).toDouble(), 95.0);
        // Repricing rewrites price from the new unit price (b: 5 x 19 = 95) but keeps the s_price
        // of 1.5 that addLine wrote.
        QCOMPARE(db->scalar(QStringLiteral("SELECT s_price FROM invoice1 WHERE auto = :a"), {{"a", b}}).toDouble(),
                 1.5);
        // Header sum: 50 for X, 4 x 9 = 36 for a, 95 for b and 9 for c, giving 190 with no tax at
        // kind 1. The same sum is written to the invoice header.
        QCOMPARE(o.totals.sumTotal, m("50") + m("36") + m("95") + m("9"));
        QCOMPARE(
            db->scalar(QStringLiteral("SELECT sum_total FROM invoice WHERE inv_no = :b"), {{"b", bill}}).toDouble(),
            190.0);

        // Reaching 20 pieces moves them all to price2_mix.
        const qint64 d = addLine(*db, QStringLiteral("G2"), QStringLiteral("MIX"), 10, 20);
        QCOMPARE(Pricing::RepriceMixGroup(*db, counter(), bill, QStringLiteral("MIX")).status,
                 RepriceOutcome::Status::Repriced);
        // price2_mix is base - 2: 8 for the G1 lines and 18 for the G2 lines.
        for (qint64 line : {a, c})
            QCOMPARE(unitPriceOf(*db, line), 8.0);
        for (qint64 line : {b, d})
            QCOMPARE(unitPriceOf(*db, line), 18.0);

        // Deleting the last line: the last line left is of the group, and 10 pieces remain,
        // still step 1.
        db->exec(QStringLiteral("DELETE FROM invoice1 WHERE auto = :a"), {{"a", d}});
        // lastLineGroup reports the group of the bill's last remaining line, here c of MIX, which
        // names the group to reprice after a delete. Ten pieces are left, so b returns to 19.
        QCOMPARE(Pricing::lastLineGroup(*db, 1, bill), QStringLiteral("MIX"));
        QCOMPARE(Pricing::RepriceMixGroup(*db, counter(), bill, QStringLiteral("MIX")).status,
                 RepriceOutcome::Status::Repriced);
        QCOMPARE(unitPriceOf(*db, b), 19.0);
        // Deleting another group line drops the group below step 1: back to product mode.
        db->exec(QStringLiteral("DELETE FROM invoice1 WHERE auto = :a"), {{"a", a}});
        // b and c now make 5 + 1 = 6 pieces, so each product counts only its own pieces again.
        QCOMPARE(Pricing::lastLineGroup(*db, 1, bill), QStringLiteral("MIX"));
        QCOMPARE(Pricing::RepriceMixGroup(*db, counter(), bill, QStringLiteral("MIX")).status,
                 RepriceOutcome::Status::Repriced);
        QCOMPARE(unitPriceOf(*db, b), 18.0); // 5 pieces of G2: level 3
        QCOMPARE(unitPriceOf(*db, c), 10.0); // 1 piece of G1: level 1
    }

    // When the bill's last line has no group, lastLineGroup returns an empty group and
    // RepriceMixGroup does nothing. So a keeps its step-1 price of 9, though its 6 remaining
    // pieces would now give level 4, which is 7.
    void deletionWithUngroupedLastLineRepricesNothing()
    {
        TestShop shop;
        auto db = shop.connect();
        addGroupProduct(*db, QStringLiteral("G1"), QStringLiteral("MIX"), 10);
        addGroupProduct(*db, QStringLiteral("X"), QString(), 50);
        db->exec(
            QStringLiteral("INSERT INTO scale_mix (pro_mix, pro_qty1, pro_qty2, pro_qty3) VALUES ('MIX', 10, 20, 30)"));
        addHeader(*db);
        const qint64 a = addLine(*db, QStringLiteral("G1"), QStringLiteral("MIX"), 6, 10);
        const qint64 b = addLine(*db, QStringLiteral("G1"), QStringLiteral("MIX"), 6, 10);
        addLine(*db, QStringLiteral("X"), QString(), 1, 50);
        QCOMPARE(Pricing::RepriceMixGroup(*db, counter(), bill, QStringLiteral("MIX")).status,
                 RepriceOutcome::Status::Repriced);
        QCOMPARE(unitPriceOf(*db, a), 9.0); // 12 pieces: step 1
        db->exec(QStringLiteral("DELETE FROM invoice1 WHERE auto = :a"), {{"a", b}});
        const QString group = Pricing::lastLineGroup(*db, 1, bill);
        QCOMPARE(group, QString());
        QCOMPARE(Pricing::RepriceMixGroup(*db, counter(), bill, group).status, RepriceOutcome::Status::NotApplicable);
        QCOMPARE(unitPriceOf(*db, a), 9.0); // left as it was
    }

    // Each row turns one condition off: auto_mix not "1" (here "0" or empty), or an empty group.
    // Any of them makes RepriceMixGroup report NotApplicable and leave the line at 10. With steps
    // 1, 2, 3, its 5 pieces would otherwise take price3_mix, 7.
    void repricingOnlyWhenSwitchedOn_data()
    {
        QTest::addColumn<QString>("autoMix");
        QTest::addColumn<QString>("group");
        QTest::newRow("auto_mix 0") << "0"
                                    << "MIX";
        QTest::newRow("auto_mix empty") << ""
                                        << "MIX";
        QTest::newRow("no group") << "1"
                                  << "";
    }
    void repricingOnlyWhenSwitchedOn()
    {
        QFETCH(QString, autoMix);
        QFETCH(QString, group);
        TestShop shop;
        auto db = shop.connect();
        addGroupProduct(*db, QStringLiteral("G1"), QStringLiteral("MIX"), 10);
        db->exec(
            QStringLiteral("INSERT INTO scale_mix (pro_mix, pro_qty1, pro_qty2, pro_qty3) VALUES ('MIX', 1, 2, 3)"));
        addHeader(*db);
        const qint64 a = addLine(*db, QStringLiteral("G1"), QStringLiteral("MIX"), 5, 10);
        RepriceContext c = counter();
        c.autoMix = autoMix;
        const RepriceOutcome o = Pricing::RepriceMixGroup(*db, c, bill, group);
        QCOMPARE(o.status, RepriceOutcome::Status::NotApplicable);
        QCOMPARE(unitPriceOf(*db, a), 10.0);
    }

    // A group with no scale_mix row is expected to reprice as if every step were reached. Even 1
    // piece takes price3_mix: base 10 - 3 = 7.
    void groupWithoutStepsRowIsAlwaysMixed()
    {
        TestShop shop;
        auto db = shop.connect();
        addGroupProduct(*db, QStringLiteral("G1"), QStringLiteral("NOROW"), 10);
        addHeader(*db);
        const qint64 a = addLine(*db, QStringLiteral("G1"), QStringLiteral("NOROW"), 1, 10);
        QCOMPARE(Pricing::RepriceMixGroup(*db, counter(), bill, QStringLiteral("NOROW")).status,
                 RepriceOutcome::Status::Repriced);
        QCOMPARE(unitPriceOf(*db, a), 7.0); // thresholds 0, 0, 0: step 3
    }

    // Kind 4 reprices the order0/order1 pair instead of invoice/invoice1, and typeVat "0" adds tax
    // on top. 3 pieces pass step 1 at 2, so the unit price is 9, price 27, tax 27 x 7 % = 1.89 and
    // header sum 28.89. lastLineGroup with kind 4 reads the same pair.
    void otherDocumentPairs()
    {
        TestShop shop;
        auto db = shop.connect();
        addGroupProduct(*db, QStringLiteral("G1"), QStringLiteral("MIX"), 10);
        db->exec(
            QStringLiteral("INSERT INTO scale_mix (pro_mix, pro_qty1, pro_qty2, pro_qty3) VALUES ('MIX', 2, 20, 30)"));
        addHeader(*db, QStringLiteral("order0"));
        const qint64 a = addLine(*db, QStringLiteral("G1"), QStringLiteral("MIX"), 3, 10, QStringLiteral("order1"));
        RepriceContext c = counter(4);
        c.typeVat = QStringLiteral("0");
        const RepriceOutcome o = Pricing::RepriceMixGroup(*db, c, bill, QStringLiteral("MIX"));
        QCOMPARE(o.status, RepriceOutcome::Status::Repriced);
        QCOMPARE(unitPriceOf(*db, a, QStringLiteral("order1")), 9.0);
        // 27 + 7 % on top.
        QCOMPARE(db->scalar(QStringLiteral("SELECT tax FROM order1 WHERE auto = :a"), {{"a", a}}).toDouble(), 1.89);
        QCOMPARE(db->scalar(QStringLiteral("SELECT sum_total FROM order0 WHERE inv_no = :b"), {{"b", bill}}).toDouble(),
                 28.89);
        QCOMPARE(Pricing::lastLineGroup(*db, 4, bill), QStringLiteral("MIX"));
    }

    // A second connection holds the write lock and the lock wait is cut to 50, so the repricing
    // cannot write. It returns Failed with a non-empty error, and the line keeps its entry price
    // of 10 rather than step 3's 7.
    void failedRepricingChangesNothing()
    {
        TestShop shop;
        auto db = shop.connect();
        addGroupProduct(*db, QStringLiteral("G1"), QStringLiteral("MIX"), 10);
        db->exec(
            QStringLiteral("INSERT INTO scale_mix (pro_mix, pro_qty1, pro_qty2, pro_qty3) VALUES ('MIX', 1, 2, 3)"));
        addHeader(*db);
        const qint64 a = addLine(*db, QStringLiteral("G1"), QStringLiteral("MIX"), 5, 10);
        auto other = shop.connect();
        auto lock = TestShop::holdWriteLock(*other);
        TestShop::setLockWait(*db, 50);
        const RepriceOutcome o = Pricing::RepriceMixGroup(*db, counter(), bill, QStringLiteral("MIX"));
        // Releases the other connection's lock as soon as the call returns, so it is held only
        // during the repricing.
        lock.reset();
        QCOMPARE(o.status, RepriceOutcome::Status::Failed);
        QVERIFY(!o.error.isEmpty());
        QCOMPARE(unitPriceOf(*db, a), 10.0);
        // failedMessage is pinned to its exact text, double spaces and trailing blank included.
        QCOMPARE(Pricing::failedMessage(),
                 QStringLiteral("ไม่สามารถบันทึกข้อมูลได้ได้ ข้อมูลถูกยกเลิก...  ต้องทำรายการนี้ใหม่อีกครั้ง ... "));
    }

    // Loads the shop's scale row, whose second threshold is 6 as in shopThresholds. It then saves
    // five threshold texts inside a committed Transaction and reloads: thresholds[1] parses as 5.5
    // and texts[1] keeps the text as entered. On a database that is not a server, typeof shows the
    // column holds a real. Loading an unknown product code gives an empty optional.
    void shopThresholdsRoundTrip()
    {
        TestShop shop;
        auto db = shop.connect();
        PricingScale s = PricingScale::load(*db);
        QVERIFY(s.rowAuto > 0);
        QCOMPARE(s.thresholds[1], m("6"));
        {
            Transaction t(*db);
            PricingScale::save(*db, s.rowAuto,
                               {QStringLiteral("2"), QStringLiteral("5.5"), QStringLiteral("10"), QStringLiteral("20"),
                                QStringLiteral("40")});
            t.commit();
        }
        s = PricingScale::load(*db);
        QCOMPARE(s.thresholds[1], m("5.5"));
        QCOMPARE(s.texts[1], QStringLiteral("5.5"));
        // Stored as a number (a server's number column takes nothing else).
        if (!db->isServer())
            QCOMPARE(db->scalar(QStringLiteral("SELECT typeof(scale2) FROM scale")).toString(), QStringLiteral("real"));
        const std::optional<PriceProduct> none = PriceProduct::load(*db, QStringLiteral("nothing"));
        QVERIFY(!none);
    }
};

QTEST_GUILESS_MAIN(TestPricing)
#include "tst_pricing.moc"
