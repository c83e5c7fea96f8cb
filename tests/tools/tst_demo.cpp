/*
 * Tests the demonstration generator against a throwaway shop database. Each test builds a
 * TestShop, connects, runs DemoGenerator::generate with fixed options, and checks the written
 * tables with plain SQL against the returned DemoSummary and against the program's own pricing,
 * totals and stock code. The tests cover counts, document numbering, amounts, group repricing,
 * repeatability by seed, refusal of a shop that already has sales, and rollback when the progress
 * callback stops a run. The last test runs the rankha-admin demo command as a separate process.
 */
#include "TestShop.h"

#include "core/Database.h"
#include "core/Money.h"
#include "demo/DemoGenerator.h"
#include "pricing/BillTotals.h"
#include "pricing/Pricing.h"
#include "pricing/PricingScale.h"
#include "stock/StockModel.h"

#include <QProcess>
#include <QTest>

namespace {

// Options for a small shop: 30 products over one year ending on a fixed date, so the output for a
// seed does not depend on the day the tests run.
DemoOptions smallShop(quint64 seed = 7)
{
    DemoOptions o;
    o.scale = 30;
    o.years = 1;
    o.endDate = QDate(2024, 12, 31);
    o.seed = seed;
    return o;
}

// Counts the rows of table. The name is spliced into the SQL text, so a caller can append a WHERE
// clause, as stoppingLeavesNothing does with the customer table.
qint64 count(Database &db, const QString &table)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
}

Money money(const QVariant &v)
{
    return Money::fromDouble(v.toDouble());
}

} // namespace

class TestDemo : public QObject
{
    Q_OBJECT
private slots:
    void smallShopIsConsistent()
    {
        TestShop shop;
        auto db = shop.connect();
        DemoGenerator generator(*db);
        QList<int> progress;
        // The callback records each reported percent and returns true so the run goes on.
        // Returning false stops the run, as stoppingLeavesNothing shows.
        const DemoSummary s = generator.generate(smallShop(), [&progress](int p) {
            progress << p;
            return true;
        });
        QCOMPARE(progress.last(), 100);
        QCOMPARE(count(*db, QStringLiteral("product")), qint64(s.products));
        QCOMPARE(s.products, 30);
        // Counter bills and office documents share the invoice header table, so its row count is
        // their sum.
        QCOMPARE(count(*db, QStringLiteral("invoice")), qint64(s.counterBills + s.officeDocuments));
        QCOMPARE(count(*db, QStringLiteral("invoice1")), s.saleLines);
        QCOMPARE(count(*db, QStringLiteral("order0")), qint64(s.receipts));
        QCOMPARE(count(*db, QStringLiteral("order1")), s.receiptLines);
        QVERIFY(s.counterBills > 300);
        QVERIFY(s.officeDocuments > 10);
        QVERIFY(s.saleLines > 30 * 60);
        QVERIFY(s.mixGroups >= 1);
        QVERIFY(s.customers >= 10);
        QCOMPARE(DemoGenerator::holdsSales(*db), true);

        // Numbers: 11 characters, consecutive in each series, `que` at the last one.
        for (const auto &[table, column] : {std::pair{QStringLiteral("invoice"), QStringLiteral("que_inv_n")},
                                            std::pair{QStringLiteral("order0"), QStringLiteral("que_ord_n")}}) {
            // For each series the query returns the smallest and largest number, the row count,
            // the shortest and longest length, and how many distinct five-character prefixes
            // occur. One prefix, a first suffix of 000001 and a largest suffix equal to the count
            // mean the numbers run from 1 to n under one prefix. The que column must hold the last
            // one.
            QSqlQuery q = db->exec(QStringLiteral("SELECT min(inv_no), max(inv_no), count(*), min(length(inv_no)),"
                                                  " max(length(inv_no)), count(DISTINCT substr(inv_no, 1, 5)) FROM %1")
                                       .arg(table));
            QVERIFY(q.next());
            const QString first = q.value(0).toString();
            const QString last = q.value(1).toString();
            QCOMPARE(first.mid(5), QStringLiteral("000001"));
            QCOMPARE(last.mid(5).toLongLong(), q.value(2).toLongLong());
            QCOMPARE(q.value(3).toInt(), 11);
            QCOMPARE(q.value(4).toInt(), 11);
            QCOMPARE(q.value(5).toInt(), 1);
            q.finish();
            QCOMPARE(db->scalar(QStringLiteral("SELECT %1 FROM que").arg(column)).toString(), last);
        }

        // Every header holds the totals of its stored lines.
        QSqlQuery headers = db->exec(QStringLiteral("SELECT inv_no, total, discount, tax, sum_total FROM invoice"));
        int checked = 0;
        while (headers.next()) {
            const QString bill = headers.value(0).toString();
            // Recomputes the totals from the bill's stored lines, using the header's own discount,
            // and compares them with the header's total, tax and sum_total columns.
            const BillTotals t =
                BillTotals::fromStored(*db, 1, bill, QStringLiteral("1"), money(headers.value(2)), Money());
            QCOMPARE(money(headers.value(1)), t.total);
            QCOMPARE(money(headers.value(3)), t.tax);
            QCOMPARE(money(headers.value(4)), t.sumTotal);
            ++checked;
        }
        QCOMPARE(checked, s.counterBills + s.officeDocuments);

        // Every sale line's amounts follow the line arithmetic, and every counter line without
        // a group carries its entry price.
        const std::array<Money, 5> thresholds = PricingScale::load(*db).thresholds;
        // PriceProduct::columns appends the product columns after the eleven line, header and
        // customer columns, which is why fromQuery reads them from index 11.
        QSqlQuery lines =
            db->exec(QStringLiteral(
                         "SELECT l.unit_price, l.pro_qty, l.discount, l.tax_rate, l.v_status, l.price, l.tax, l.total,"
                         " l.earn, l.pro_mix, c.cust_group, %1 FROM invoice1 l JOIN invoice h ON h.inv_no = l.inv_no"
                         " JOIN customer c ON c.cust_no = h.cust_no JOIN product p ON p.pro_no = l.pro_no")
                         .arg(PriceProduct::columns(QStringLiteral("p"))));
        int entryPriced = 0;
        while (lines.next()) {
            // Recomputes price, tax and total from the stored unit price, quantity, discount, tax
            // rate and v_status.
            const Pricing::Amounts a =
                Pricing::LineAmounts(money(lines.value(0)), money(lines.value(1)), money(lines.value(2)),
                                     money(lines.value(3)), 1, lines.value(4).toString());
            QCOMPARE(money(lines.value(5)), a.price);
            QCOMPARE(money(lines.value(6)), a.tax);
            QCOMPARE(money(lines.value(7)), a.total);
            // A line counts as a counter sale when its earn column is zero. Only such lines
            // without a mixed-sale group are checked against the entry price for the customer's
            // group and the loaded price thresholds.
            const bool counter = lines.value(8).toDouble() == 0.0;
            if (counter && lines.value(9).toString().isEmpty()) {
                const PriceProduct p = PriceProduct::fromQuery(lines, 11);
                QCOMPARE(money(lines.value(0)),
                         Pricing::EntryUnitPrice(p, money(lines.value(1)), lines.value(10).toString(), thresholds));
                ++entryPriced;
            }
        }
        QVERIFY(entryPriced > 100);

        // Stock-tracked products never sold below what their lots held.
        StockModel stock(*db);
        // Each distinct product and lot sold of a product with cut_stock '1' must have a
        // non-negative on-hand quantity. The failure message names the pair as code/lot.
        QSqlQuery lots = db->exec(QStringLiteral("SELECT DISTINCT l.pro_no, l.attrib FROM invoice1 l"
                                                 " JOIN product p ON p.pro_no = l.pro_no WHERE p.cut_stock = '1'"));
        int lotsChecked = 0;
        while (lots.next()) {
            const QString code = lots.value(0).toString();
            const QString lot = lots.value(1).toString();
            QVERIFY2(stock.onHand(code, lot) >= Money(), qPrintable(code + QLatin1Char('/') + lot));
            ++lotsChecked;
        }
        QVERIFY(lotsChecked > 10);
        // Some lots carry expiry dates, and some products sell from a named default lot.
        QVERIFY(db->scalar(QStringLiteral("SELECT count(*) FROM order1 WHERE exp_date <> '' AND attrib <> ''")).toInt()
                > 0);
        // Besides receipt lines that carry both an expiry date and a lot, the generated shop must
        // include products with a default lot, products with type_price '1' and products that do
        // not cut stock, so each of those cases is present in the data.
        QVERIFY(db->scalar(QStringLiteral("SELECT count(*) FROM product WHERE lot_default <> ''")).toInt() > 0);
        QVERIFY(db->scalar(QStringLiteral("SELECT count(*) FROM product WHERE type_price = '1'")).toInt() > 0);
        QVERIFY(db->scalar(QStringLiteral("SELECT count(*) FROM product WHERE cut_stock = '0'")).toInt() > 0);
    }

    // Uses seed 11 and a larger shop so that mixed-sale groups appear. It then checks that the
    // unit prices stored on counter bills equal what Pricing::groupUnitPrices gives for each
    // group.
    void mixedGroupsAreRepriced()
    {
        TestShop shop;
        auto db = shop.connect();
        DemoOptions o = smallShop(11);
        o.scale = 120; // two groups
        DemoGenerator(*db).generate(o);
        // For every counter bill with group lines, the stored prices are what the repricing gives.
        QSqlQuery bills =
            db->exec(QStringLiteral("SELECT DISTINCT inv_no, pro_mix FROM invoice1 WHERE pro_mix <> '' AND earn = 0"));
        QList<std::pair<QString, QString>> groups;
        while (bills.next())
            groups.append({bills.value(0).toString(), bills.value(1).toString()});
        QVERIFY(groups.size() > 20);
        for (const auto &[bill, group] : groups) {
            QList<PricedLine> lines;
            QHash<QString, PriceProduct> products;
            // Loads every line of the bill in auto order, not only the group's lines, with the
            // product columns from index 5. groupUnitPrices receives the whole line list together
            // with the group to price.
            QSqlQuery q = db->exec(QStringLiteral("SELECT l.auto, l.pro_no, l.pro_mix, l.pro_qty, l.unit_price, %1"
                                                  " FROM invoice1 l JOIN product p ON p.pro_no = l.pro_no"
                                                  " WHERE l.inv_no = :b ORDER BY l.auto")
                                       .arg(PriceProduct::columns(QStringLiteral("p"))),
                                   {{"b", bill}});
            while (q.next()) {
                lines.append({q.value(0).toLongLong(),
                              q.value(1).toString(),
                              q.value(2).toString(),
                              money(q.value(3)),
                              money(q.value(4)),
                              {},
                              {}});
                products.insert(q.value(1).toString(), PriceProduct::fromQuery(q, 5));
            }
            const auto prices = Pricing::groupUnitPrices(lines, group, Pricing::groupThresholds(*db, group),
                                                         [&products](const QString &c) { return &products[c]; });
            // Only lines of the checked group are compared. The returned map is keyed by each
            // line's auto value.
            for (const PricedLine &l : lines) {
                if (l.proMix == group)
                    QCOMPARE(l.unitPrice, prices.value(l.lineAuto));
            }
        }
    }

    void sameSeedSameShop()
    {
        // Builds a fingerprint of a fresh shop generated from a seed: the number of sale lines,
        // the sum of all bill sum_totals and the concatenated product names, joined by slashes.
        // The same seed must give the same text, and a different seed a different one.
        auto fingerprint = [](quint64 seed) {
            TestShop shop;
            auto db = shop.connect();
            DemoGenerator(*db).generate(smallShop(seed));
            return db
                ->scalar(QStringLiteral(
                    "SELECT (SELECT count(*) FROM invoice1) || '/' || (SELECT total(sum_total) FROM invoice)"
                    " || '/' || (SELECT group_concat(pro_name) FROM product)"))
                .toString();
        };
        const QString a = fingerprint(5);
        QCOMPARE(fingerprint(5), a);
        QVERIFY(fingerprint(6) != a);
    }

    void refusesAShopWithSales()
    {
        TestShop shop;
        auto db = shop.connect();
        // One header row is enough for the shop to count as holding sales. Generation must then
        // throw without leaving any product behind.
        db->exec(QStringLiteral("INSERT INTO invoice (inv_no) VALUES ('SALN1000001')"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, DemoGenerator(*db).generate(smallShop()));
        QCOMPARE(count(*db, QStringLiteral("product")), qint64(0));
    }

    void stoppingLeavesNothing()
    {
        TestShop shop;
        auto db = shop.connect();
        // The invoice number counter is read before the run so it can be checked as unchanged
        // after the stop.
        const QString que = db->scalar(QStringLiteral("SELECT que_inv_n FROM que")).toString();
        // The callback returns false once progress reaches 40 percent, which ends the run with an
        // exception. Every generated table must then be empty again (the customer table apart from
        // cust_no '0'), and the counter must be back at its old value.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 DemoGenerator(*db).generate(smallShop(), [](int percent) { return percent < 40; }));
        for (const char *table :
             {"product", "customer WHERE cust_no <> '0'", "supply", "invoice", "invoice1", "order0", "order1"})
            QCOMPARE(count(*db, QString::fromLatin1(table)), qint64(0));
        QCOMPARE(db->scalar(QStringLiteral("SELECT que_inv_n FROM que")).toString(), que);
        // The same connection is usable afterwards.
        DemoGenerator(*db).generate(smallShop());
        QVERIFY(DemoGenerator::holdsSales(*db));
    }

    void adminCommand()
    {
        const QString admin = qEnvironmentVariable("RANKHA_ADMIN");
        if (admin.isEmpty())
            QSKIP("RANKHA_ADMIN names the rankha-admin program when the tests run under ctest");
        // Runs the command three times on one shop, allowing each run up to 120 seconds. The first
        // demo run succeeds and reports 10 products, the second finds sales and exits with 1, and
        // the one without --scale exits with 2.
        TestShop shop;
        QProcess p;
        p.start(admin, {QStringLiteral("demo"), QStringLiteral("--root"), shop.root(), QStringLiteral("--scale"),
                        QStringLiteral("10"), QStringLiteral("--years"), QStringLiteral("1")});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("products 10")));
        p.start(admin, {QStringLiteral("demo"), QStringLiteral("--root"), shop.root(), QStringLiteral("--scale"),
                        QStringLiteral("10")});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("already holds sales")));
        p.start(admin, {QStringLiteral("demo"), QStringLiteral("--root"), shop.root()});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 2);
    }
};

QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
