/*
 * Tests the stock card, reorder and expiry reports, and the windows that show them, against a
 * fresh test shop database for each case. The helpers insert products and one-line receipts or
 * sales, and each test then runs a report and checks the rows it returns. Every window test fills
 * the shop in an inner block, so the connection is released before the window opens the shop
 * itself. Each window test also exports a CSV and reads it back from the CSV folder.
 */
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Paths.h"
#include "rows/ReportRowsModel.h"
#include "stock/ExpiryReport.h"
#include "stock/ReorderReport.h"
#include "stock/StockCard.h"
#include "stock/StockModel.h"
#include "stock/ui/ExpiryWindow.h"
#include "stock/ui/ReorderWindow.h"
#include "stock/ui/StockCardWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Adds a product with its keyed opening quantity (pro_total) and its reorder quantity
// (pro_rorder), in unit 'ea'.
void product(Database &db, const QString &code, const QString &name, double keyed = 0, double rorder = 0)
{
    // Named parameters carry the code and name, so test names with Thai text or quotes reach the
    // table unchanged.
    db.exec(QStringLiteral("INSERT INTO product (pro_no, pro_name, pro_total, pro_rorder, pro_unit)"
                           " VALUES (:p, :n, :t, :r, 'ea')"),
            {{"p", code}, {"n", name}, {"t", keyed}, {"r", rorder}});
}

// A document of one line: number "TEST" + kind digit + 6 digits; receipts (3, 4) go to
// order0/order1, sales (1, 2) to invoice/invoice1.
void document(Database &db, const QString &invNo, const QString &date, const QString &time, const QString &code,
              double qty, double price = 0, double rate = 0, const QString &lot = QString(),
              const QString &expiry = QString())
{
    // Index 4 is the kind digit that follows "TEST", so "TEST3000001" gives '3', a receipt.
    const QChar kind = invNo.at(4);
    // Kinds 3 and 4 are receipts; every other digit is written as a sale.
    const bool in = kind == u'3' || kind == u'4';
    const QString head = in ? QStringLiteral("order0") : QStringLiteral("invoice");
    const QString line = in ? QStringLiteral("order1") : QStringLiteral("invoice1");
    // ON CONFLICT DO NOTHING lets several calls with the same number add lines to one existing
    // head instead of failing on the second head insert.
    db.exec(QStringLiteral("INSERT INTO %1 (inv_no, inv_date, cust_no, cust_name) VALUES (:i, :d, 'C1', 'Somchai')"
                           " ON CONFLICT DO NOTHING")
                .arg(head),
            {{"i", invNo}, {"d", date}});
    // A null lot or expiry is stored as an empty string, never NULL, and stk_post is 2 for
    // receipts and 1 for sales.
    db.exec(QStringLiteral(
                "INSERT INTO %1 (inv_no, inv_date, inv_time, pro_no, pro_name, attrib, pro_qty, price,"
                " tax_rate, exp_date, pro_unit, stk_post) VALUES (:i, :d, :t, :p, :p, :a, :q, :pr, :r, :e, 'ea', :s)")
                .arg(line),
            {{"i", invNo},
             {"d", date},
             {"t", time},
             {"p", code},
             {"a", lot.isNull() ? QStringLiteral("") : lot},
             {"q", qty},
             {"pr", price},
             {"r", rate},
             {"e", expiry.isNull() ? QStringLiteral("") : expiry},
             {"s", in ? 2.0 : 1.0}});
}

// Returns an empty list when the file cannot be opened, so a missing export fails the size checks
// instead of throwing.
QStringList csvLines(const QString &name)
{
    QFile f(QDir(Paths::csvFolder()).filePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // SkipEmptyParts drops the empty piece after a trailing newline, so the count is exactly
    // header plus data rows.
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Gives a date shifted from the current day, in the same dd/MM/yyyy form that the document helper
// stores.
QString today(int plusDays = 0)
{
    return QDate::currentDate().addDays(plusDays).toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Each slot builds its own TestShop, so no test sees rows left by another.
class TestStockReports : public QObject
{
    Q_OBJECT
private slots:
    // Movements: "kind:date:time:qty" texts.
    void stockCard_data()
    {
        // A move splits on ':' into kind, date, three time parts and quantity, which is why the
        // time is rebuilt from parts 2 to 4.
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<double>("forward");
        QTest::addColumn<QList<double>>("balances");
        QTest::addColumn<double>("closing");
        // 10 + 5 - 3 before 01/02 gives 12 brought forward. In date order, the 05/02 receipt of 6
        // gives 18 and the 10/02 sale of 4 gives 14, even though the sale is listed first.
        QTest::newRow("10 + 5 - 3 brought forward, then +6 -4")
            << QStringList{"3:01/01/2026:09:00:00:10", "3:02/01/2026:09:00:00:5", "1:03/01/2026:09:00:00:3",
                           "1:10/02/2026:10:00:00:4", "3:05/02/2026:09:00:00:6"}
            << 12.0 << QList<double>{18, 14} << 14.0;
        // At the same moment the receipt of 6 is placed before the sale of 4, giving 6 and then 2
        // rather than -4 and then 2.
        QTest::newRow("receipt before sale at the same moment")
            << QStringList{"1:01/02/2026:10:00:00:4", "3:01/02/2026:10:00:00:6"} << 0.0 << QList<double>{6, 2} << 2.0;
        // 31/01 23:59:59 (1) is brought forward. 01/02 00:00 (+2 = 3) and 28/02 23:00 (+3 = 6) are
        // inside, and 100 on 01/03 is left out.
        QTest::newRow("range ends are inside, the day before is brought forward")
            << QStringList{"3:31/01/2026:23:59:59:1", "3:01/02/2026:00:00:00:2", "3:28/02/2026:23:00:00:3",
                           "3:01/03/2026:00:00:00:100"}
            << 1.0 << QList<double>{3, 6} << 6.0;
        // The sale on 03/02 comes before the receipt on 10/02, so the balance goes to -1 and then
        // to 4.
        QTest::newRow("a sale listed in date order before a later receipt")
            << QStringList{"3:10/02/2026:08:00:00:5", "1:03/02/2026:08:00:00:1"} << 0.0 << QList<double>{-1, 4} << 4.0;
    }
    // Rows 0 and 1 of the card are the keyed-quantity row and the brought-forward row, so
    // movements are read from row 2 on.
    void stockCard()
    {
        QFETCH(QStringList, moves);
        QFETCH(double, forward);
        QFETCH(QList<double>, balances);
        QFETCH(double, closing);
        TestShop shop;
        auto db = shop.connect();
        product(*db, "P1", "one");
        int n = 0;
        for (const QString &m : moves) {
            const QStringList f = m.split(u':');
            // The counter n gives each move its own six-digit document number under the move's
            // kind digit.
            document(*db, QStringLiteral("TEST%1%2").arg(f[0]).arg(++n, 6, 10, QChar(u'0')), f[1],
                     f[2] + u':' + f[3] + u':' + f[4], "P1", f[5].toDouble());
        }
        StockCard card(*db);
        // The range runs from 01/02/2026 to 28/02/2026 in yyyyMMdd form.
        const StockCard::Result r = card.run("P1", "20260201", "20260228", {"0", "0"});
        QCOMPARE(r.broughtForward.toDouble(), forward);
        QCOMPARE(r.closing.toDouble(), closing);
        QList<double> got;
        for (int i = 2; i < r.rows.rowCount(); ++i)
            got << r.rows.value(i, "BALANCE").toDouble();
        QCOMPARE(got, balances);
        // The brought-forward row repeats the figure in the result's own broughtForward field.
        QCOMPARE(r.rows.value(1, "BALANCE").toDouble(), forward);
    }

    // Keyed 7 shows as row 0 with balance 7. The January receipt of 10 shows as the
    // brought-forward row with 10 in, so 17 is brought forward.
    void keyedQuantityIsItsOwnRow()
    {
        TestShop shop;
        auto db = shop.connect();
        product(*db, "P1", "one", 7);
        document(*db, "TEST3000001", "01/01/2026", "09:00:00", "P1", 10);
        StockCard card(*db);
        const StockCard::Result r = card.run("P1", "20260201", "20260228", {"0", "0"});
        QCOMPARE(r.rows.value(0, "QTY_IN").toDouble(), 7.0);
        QCOMPARE(r.rows.value(0, "BALANCE").toDouble(), 7.0);
        QCOMPARE(r.rows.value(1, "QTY_IN").toDouble(), 10.0);
        QCOMPARE(r.broughtForward.toDouble(), 17.0);
        // The product code as typed into the card's box, with a NUL in it: the same card.
        const StockCard::Result typed =
            card.run(QStringLiteral("P") + QChar(0) + QStringLiteral("1"), "20260201", "20260228", {"0", "0"});
        // Same figure and same row count show that the NUL is dropped before the product lookup.
        QCOMPARE(typed.broughtForward.toDouble(), 17.0);
        QCOMPARE(typed.rows.rowCount(), r.rows.rowCount());
    }

    // VAT documents of a VAT shop show the line's stored VAT rounded to two places (as the VAT
    // listing rounds it) and the price net of it.
    void stockCardVat_data()
    {
        // invNo picks the kind, typeVat is passed as the second part of run's pair, and stored is
        // written straight into the line's tax column.
        QTest::addColumn<QString>("invNo");
        QTest::addColumn<QString>("typeVat");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("tax");
        // 107 with 7 % inside and stored tax 7 shows 100 net.
        QTest::newRow("VAT sale, prices with VAT, 7 %") << "TEST2000001"
                                                        << "1" << 107.0 << 7.0 << 7.0 << 100.0 << 7.0;
        QTest::newRow("VAT sale, prices with VAT, 10 %") << "TEST2000001"
                                                         << "1" << 110.0 << 10.0 << 10.0 << 100.0 << 10.0;
        QTest::newRow("VAT receipt, line's own 5 %") << "TEST4000001"
                                                     << "1" << 105.0 << 5.0 << 5.0 << 100.0 << 5.0;
        // With typeVat "0" the price 100 is already net, so it stays and the stored 7 shows as
        // tax.
        QTest::newRow("VAT sale, prices without VAT") << "TEST2000001"
                                                      << "0" << 100.0 << 7.0 << 7.0 << 100.0 << 7.0;
        // Kind 1 is not a VAT document, so the price stays 107 and tax shows 0 whatever the rate.
        QTest::newRow("flat-rate sale keeps its price") << "TEST1000001"
                                                        << "1" << 107.0 << 7.0 << 0.0 << 107.0 << 0.0;
        // 12.00 with VAT inside is stored with VAT 0.7850: 0.79, not 12.00 - 11.22.
        QTest::newRow("VAT inside 12.00, stored VAT rounded") << "TEST2000001"
                                                              << "1" << 12.0 << 7.0 << 0.785 << 11.21 << 0.79;
        // 4.995 is kept as the price and stored 0.3496 rounds to 0.35.
        QTest::newRow("VAT on top, stored VAT of four places") << "TEST2000001"
                                                               << "0" << 4.995 << 7.0 << 0.3496 << 4.995 << 0.35;
    }
    void stockCardVat()
    {
        QFETCH(QString, invNo);
        QFETCH(QString, typeVat);
        QFETCH(double, price);
        QFETCH(double, rate);
        QFETCH(double, stored);
        QFETCH(double, net);
        QFETCH(double, tax);
        TestShop shop;
        auto db = shop.connect();
        product(*db, "P1", "one");
        // Quantity 1 at the given price and rate, on a date inside the February range.
        document(*db, invNo, "10/02/2026", "10:00:00", "P1", 1, price, rate);
        // Picks the same line table that the document helper chose, so the stored tax lands on the
        // line just written.
        const bool in = invNo.at(4) == u'3' || invNo.at(4) == u'4';
        db->exec(
            QStringLiteral("UPDATE %1 SET tax = :t").arg(in ? QStringLiteral("order1") : QStringLiteral("invoice1")),
            {{"t", stored}});
        StockCard card(*db);
        const StockCard::Result r = card.run("P1", "20260201", "20260228", {"1", typeVat});
        // Three rows: keyed quantity, brought forward, and the one VAT line.
        QCOMPARE(r.rows.rowCount(), 3);
        // Both sides go through Money::fromDouble before comparing, so 11.21 is matched as money
        // rather than as raw doubles.
        QCOMPARE(Money::fromDouble(r.rows.value(2, "PRICE").toDouble()), Money::fromDouble(net));
        QCOMPARE(Money::fromDouble(r.rows.value(2, "TAX").toDouble()), Money::fromDouble(tax));
    }

    // The quantity on hand counts every lot of the product, lines of every posting flag.
    void reorder_data()
    {
        // received has no lot; lotReceived and lotSold use lot LOT9, so on hand is keyed +
        // received + lotReceived - lotSold.
        QTest::addColumn<double>("keyed");
        QTest::addColumn<double>("rorder");
        QTest::addColumn<double>("received");
        QTest::addColumn<double>("lotReceived");
        QTest::addColumn<double>("lotSold");
        QTest::addColumn<bool>("listed");
        // A product is listed when on hand is at or below its reorder quantity: 5 against 5 is
        // listed, 6 is not.
        QTest::newRow("exactly at the reorder quantity") << 0.0 << 5.0 << 5.0 << 0.0 << 0.0 << true;
        QTest::newRow("one above") << 0.0 << 5.0 << 6.0 << 0.0 << 0.0 << false;
        QTest::newRow("zero reorder, zero balance") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << true;
        // 4 keyed + 2 received = 6, which is above 5.
        QTest::newRow("keyed quantity counts") << 4.0 << 5.0 << 2.0 << 0.0 << 0.0 << false;
        QTest::newRow("11 boxes received in a lot count") << 0.0 << 5.0 << 0.0 << 11.0 << 0.0 << false;
        QTest::newRow("stock under a lot number counts") << 0.0 << 5.0 << 1.0 << 50.0 << 0.0 << false;
        // 1 + 11 - 7 = 5, back at the reorder quantity, so it is listed again.
        QTest::newRow("a lot sold down to the reorder quantity") << 0.0 << 5.0 << 1.0 << 11.0 << 7.0 << true;
    }
    void reorder()
    {
        QFETCH(double, keyed);
        QFETCH(double, rorder);
        QFETCH(double, received);
        QFETCH(double, lotReceived);
        QFETCH(double, lotSold);
        QFETCH(bool, listed);
        TestShop shop;
        auto db = shop.connect();
        product(*db, "P1", "one", keyed, rorder);
        // P2 has 100 keyed against a reorder quantity of 1, so it must never appear in the short
        // list.
        product(*db, "P2", "two", 100, 1);
        // A zero quantity writes no document at all.
        if (received != 0)
            document(*db, "TEST3000001", "01/01/2026", "09:00:00", "P1", received);
        if (lotReceived != 0)
            document(*db, "TEST3000002", "01/01/2026", "09:00:00", "P1", lotReceived, 0, 0, "LOT9");
        if (lotSold != 0)
            document(*db, "TEST1000001", "02/01/2026", "09:00:00", "P1", lotSold, 0, 0, "LOT9");
        ReorderReport report(*db);
        // run(true) gives the reorder list only; run(false) below gives every product.
        const ReportRows at = report.run(true, ReorderReport::ByCode);
        QStringList codes;
        for (int i = 0; i < at.rowCount(); ++i)
            codes << at.value(i, "PRO_NO").toString();
        QCOMPARE(codes.contains("P1"), listed);
        QVERIFY(!codes.contains("P2"));
        const ReportRows all = report.run(false, ReorderReport::ByCode);
        // With ByCode order, P1 comes before P2, so row 0 is P1.
        QCOMPARE(all.rowCount(), 2);
        QCOMPARE(all.value(0, "MPRO_TOTAL").toDouble(), keyed + received + lotReceived - lotSold);
    }

    // Stock received in the lot the counter sells from: the reorder list shows the figure the
    // counter's stock check finds.
    void reorderAgreesWithTheCounter()
    {
        TestShop shop;
        auto db = shop.connect();
        product(*db, "P1", "boxes", 0, 5);
        // Sets the product's default lot to the lot that the receipt and the sale below use.
        db->exec("UPDATE product SET lot_default = 'L24' WHERE pro_no = 'P1'");
        document(*db, "TEST3000001", "01/01/2026", "09:00:00", "P1", 11, 0, 0, "L24");
        document(*db, "TEST1000001", "02/01/2026", "09:00:00", "P1", 2, 0, 0, "L24");
        ReorderReport report(*db);
        // 11 received - 2 sold = 9, which is above the reorder quantity of 5, so nothing is
        // listed.
        QCOMPARE(report.run(true, ReorderReport::ByCode).rowCount(), 0);
        const ReportRows all = report.run(false, ReorderReport::ByCode);
        StockModel stock(*db);
        // The reorder figure must equal StockModel::onHand for lot L24 counting lines of any
        // posting flag.
        QCOMPARE(Money::fromDouble(all.value(0, "MPRO_TOTAL").toDouble()),
                 stock.onHand("P1", "L24", LineCount::AnyPost));
        QCOMPARE(all.value(0, "MPRO_TOTAL").toDouble(), 9.0);
    }

    void expiry_data()
    {
        // A receipt of 10 in lot L1 is written with this expiry, and the report bound is the
        // current day.
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("mark");
        // The bound itself is included, so an expiry of today is listed.
        QTest::newRow("expires today") << today() << true << "";
        QTest::newRow("expires tomorrow") << today(1) << false << "";
        QTest::newRow("expired last year") << today(-365) << true << "";
        // Month 13 cannot be read as a date; the line is still listed with EXP_BAD set to "1".
        QTest::newRow("unreadable date is listed with a mark") << "31/13/2026" << true << "1";
        // An empty expiry is never listed.
        QTest::newRow("no expiry date") << "" << false << "";
    }
    void expiry()
    {
        QFETCH(QString, expiry);
        QFETCH(bool, listed);
        QFETCH(QString, mark);
        TestShop shop;
        auto db = shop.connect();
        product(*db, "P1", "one");
        document(*db, "TEST3000001", "01/01/2026", "09:00:00", "P1", 10, 0, 0, "L1", expiry);
        ExpiryReport report(*db);
        // With All the search text is not used, as the "ignored" text shows.
        const ReportRows rows = report.run(ExpiryReport::All, "ignored", QDate::currentDate(), ExpiryReport::OrderName);
        QCOMPARE(rows.rowCount(), listed ? 1 : 0);
        if (listed)
            QCOMPARE(rows.value(0, "EXP_BAD").toString(), mark);
    }

    void expiryCountsALotOnce()
    {
        TestShop shop;
        auto db = shop.connect();
        product(*db, "P1", "one");
        // The lot came in on two receipts (one with two lines) and 4 were sold.
        document(*db, "TEST3000001", "01/01/2026", "09:00:00", "P1", 10, 0, 0, "L1", "01/01/2020");
        document(*db, "TEST3000001", "01/01/2026", "09:00:00", "P1", 5, 0, 0, "L1", "01/01/2020");
        document(*db, "TEST3000002", "02/01/2026", "09:00:00", "P1", 3, 0, 0, "L1", "01/01/2020");
        document(*db, "TEST1000001", "03/01/2026", "09:00:00", "P1", 4, 0, 0, "L1");
        // The no-lot lot: a sale line written with a NULL lot still counts against it.
        document(*db, "TEST3000003", "01/01/2026", "09:00:00", "P2", 8, 0, 0, "", "01/01/2020");
        document(*db, "TEST1000002", "03/01/2026", "09:00:00", "P2", 2, 0, 0, "");
        // Forces the P2 sale's lot to NULL after it was written as an empty string by the helper.
        db->exec("UPDATE invoice1 SET attrib = NULL WHERE pro_no = 'P2'");
        ExpiryReport report(*db);
        const ReportRows rows = report.run(ExpiryReport::All, {}, QDate::currentDate(), ExpiryReport::OrderCode);
        // P1: 10 + 5 + 3 - 4 = 14 in one row. P2: 8 - 2 = 6, with the NULL-lot sale taken off the
        // empty lot.
        QCOMPARE(rows.rowCount(), 2);
        QCOMPARE(rows.value(1, "MTOTAL").toDouble(), 6.0);
        QCOMPARE(rows.value(0, "MTOTAL").toDouble(), 14.0);
        // The joined row is shown under the first receipt number.
        QCOMPARE(rows.value(0, "INV_NO").toString(), QStringLiteral("TEST3000001"));
    }

    // One lot received on several receipts with different expiry dates: what was sold comes
    // off the earliest date first, and each receipt shows what is left of it. Receipts are
    // "document:quantity:expiry" (expiry may be empty); rows "document:left:expiry".
    void expiryEarliestFirst_data()
    {
        // Every receipt is in lot LB on 01/05/2024, and one sale of sold comes from that lot on
        // 01/06/2024.
        QTest::addColumn<QStringList>("receipts");
        QTest::addColumn<double>("sold");
        QTest::addColumn<QDate>("bound");
        QTest::addColumn<QStringList>("rows");
        const QStringList lb{"TEST3000001:10:15/06/2024", "TEST3000002:5:15/07/2024"};
        // The first 10 expiring 15/06 are all sold. The second receipt expires after the bound, so
        // nothing shows.
        QTest::newRow("12 sold, up to 15/06: nothing left of the first")
            << lb << 12.0 << QDate(2024, 6, 15) << QStringList{};
        // 12 takes all 10 of the 15/06 receipt and 2 of the 15/07 one, leaving 3 there.
        QTest::newRow("12 sold, up to 31/07: 3 of the second")
            << lb << 12.0 << QDate(2024, 7, 31) << QStringList{"TEST3000002:3:15/07/2024"};
        QTest::newRow("8 sold, up to 31/07: both")
            << lb << 8.0 << QDate(2024, 7, 31) << QStringList{"TEST3000001:2:15/06/2024", "TEST3000002:5:15/07/2024"};
        // The 10 expiring 15/06 go first even though TEST3000002 is the later receipt. The other 2
        // come off TEST3000001's 5, leaving 3.
        QTest::newRow("received later, expiring earlier: sold first")
            << QStringList{"TEST3000001:5:15/07/2024", "TEST3000002:10:15/06/2024"} << 12.0 << QDate(2024, 7, 31)
            << QStringList{"TEST3000001:3:15/07/2024"};
        // 6 comes off the 15/06 receipt, leaving 4. The line with no expiry keeps its 4 and is not
        // listed.
        QTest::newRow("lines without expiry are sold last")
            << QStringList{"TEST3000001:4:", "TEST3000002:10:15/06/2024"} << 6.0 << QDate(2024, 6, 30)
            << QStringList{"TEST3000002:4:15/06/2024"};
        QTest::newRow("all sold: nothing listed") << lb << 15.0 << QDate(2024, 7, 31) << QStringList{};
    }
    void expiryEarliestFirst()
    {
        QFETCH(QStringList, receipts);
        QFETCH(double, sold);
        QFETCH(QDate, bound);
        QFETCH(QStringList, rows);
        TestShop shop;
        auto db = shop.connect();
        product(*db, "P1", "one");
        for (const QString &r : receipts) {
            // Splitting keeps an empty last part, so a receipt like "TEST3000001:4:" still has
            // f[2], an empty expiry.
            const QStringList f = r.split(u':');
            document(*db, f[0], "01/05/2024", "09:00:00", "P1", f[1].toDouble(), 0, 0, "LB", f[2]);
        }
        document(*db, "TEST1000001", "01/06/2024", "09:00:00", "P1", sold, 0, 0, "LB");
        ExpiryReport report(*db);
        const ReportRows got = report.run(ExpiryReport::All, {}, bound, ExpiryReport::OrderExpiry);
        QStringList texts;
        for (int i = 0; i < got.rowCount(); ++i)
            texts << got.value(i, "INV_NO").toString() + u':' + QString::number(got.value(i, "MTOTAL").toDouble())
                         + u':' + got.value(i, "EXP_DATE").toString();
        QCOMPARE(texts, rows);
        // A search by expiry date lists that date's receipt with the same figure.
        for (const QString &row : rows) {
            // The third ':' field is the expiry date, used as the search text.
            const QString date = row.section(u':', 2);
            // ByExpiry must find that receipt alone and give it the same remaining figure that the
            // All search gave it.
            const ReportRows one = report.run(ExpiryReport::ByExpiry, date, bound, ExpiryReport::OrderCode);
            QCOMPARE(one.rowCount(), 1);
            QCOMPARE(one.value(0, "INV_NO").toString() + u':' + QString::number(one.value(0, "MTOTAL").toDouble())
                         + u':' + one.value(0, "EXP_DATE").toString(),
                     row);
        }
    }

    void expirySearchIsLiteral_data()
    {
        // The search kind goes through int so that each enum value can sit in one data column.
        QTest::addColumn<int>("search");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("codes");
        // ByCode matches codes that begin with the text, so BA1 is not matched.
        QTest::newRow("code begins A1") << int(ExpiryReport::ByCode) << "A1" << QStringList{"A1", "A10", "A1B"};
        // The % is looked for as a character, not used as a wildcard, and no code contains it.
        QTest::newRow("percent matched literally") << int(ExpiryReport::ByCode) << "%" << QStringList{};
        // ByName matches anywhere in the name; only BA1 gets the Thai name, and the others are
        // named by their code.
        QTest::newRow("name contains") << int(ExpiryReport::ByName) << "มะ" << QStringList{"BA1"};
        QTest::newRow("all ignores the text")
            << int(ExpiryReport::All) << "zzz" << QStringList{"A1", "A10", "A1B", "BA1"};
        // A NUL typed into the search is left out (a server refuses it inside a text).
        QTest::newRow("NUL left out") << int(ExpiryReport::ByCode) << QString(QStringLiteral("A1") + QChar(0))
                                      << QStringList{"A1", "A10", "A1B"};
    }
    void expirySearchIsLiteral()
    {
        QFETCH(int, search);
        QFETCH(QString, typed);
        QFETCH(QStringList, codes);
        TestShop shop;
        auto db = shop.connect();
        int n = 0;
        // Only order1 lines are written here, one receipt per code. Each has an empty lot and an
        // expiry of 01/01/2020, so all of them fall before today's bound.
        for (const char *c : {"A1", "A10", "A1B", "BA1"}) {
            const QString code = QString::fromUtf8(c);
            document(*db, QStringLiteral("TEST3%1").arg(++n, 6, 10, QChar(u'0')), "01/01/2026", "09:00:00", code, 1, 0,
                     0, "", "01/01/2020");
            // The helper stores the code as pro_name, so the name is set here after the line is
            // written.
            db->exec("UPDATE order1 SET pro_name = :n WHERE pro_no = :p",
                     {{"n", code == "BA1" ? QStringLiteral("มะม่วง") : code}, {"p", code}});
        }
        ExpiryReport report(*db);
        // OrderCode gives A1, A10, A1B, BA1 in that order, which the expected lists follow.
        const ReportRows rows = report.run(search, typed, QDate::currentDate(), ExpiryReport::OrderCode);
        QStringList got;
        for (int i = 0; i < rows.rowCount(); ++i)
            got << rows.value(i, "PRO_NO").toString();
        QCOMPARE(got, codes);
    }

    // Each window on a small shop: run, grid, CSV written and read back.
    void stockCardWindow()
    {
        // The shop is filled in this block, so the connection is released before the window opens
        // the shop.
        TestShop shop(QStringLiteral("1"));
        {
            auto db = shop.connect();
            product(*db, "P1", "one");
            // Receipt of 10 at price 1234.5 and sale of 3 today, so the closing balance is 7.
            document(*db, "TEST3000001", today(), "09:00:00", "P1", 10, 1234.5);
            document(*db, "TEST1000001", today(), "10:00:00", "P1", 3);
        }
        StockCardWindow w;
        // CSV export stays disabled until a run succeeds.
        QVERIFY(!w.csvButton()->isEnabled());
        QCOMPARE(w.productBox()->count(), 1);
        // Sets the product by its typed edit text.
        w.productBox()->setEditText("P1");
        QVERIFY(w.process());
        QVERIFY(w.csvButton()->isEnabled());
        QCOMPARE(w.closingLabel()->text(), QStringLiteral("7.00"));
        shop.prompter.clear();
        // Clearing the prompter first means only the message from this click can match the two
        // rows.
        w.findChild<QPushButton *>("view")->click();
        QVERIFY(shop.prompter.saw(QStringLiteral("Rows : 2")));
        QVERIFY(w.exportCsv());
        const QStringList lines = csvLines("Report_Stock_Card.csv");
        // Five lines: header, keyed row, brought forward, receipt, sale.
        QCOMPARE(lines.size(), 5);
        QVERIFY(lines.at(0).startsWith("'INV_NO','INV_DATE'"));
        // Row 3 is the receipt; the price is written as 1234.5, with no rounding to two places.
        QVERIFY2(lines.at(3).contains("'1234.5'"), qPrintable(lines.at(3)));
        // The last row is the sale, with the balance of 7.
        QVERIFY(lines.at(4).contains("'7'"));
    }

    void reorderWindow()
    {
        TestShop shop(QStringLiteral("0"));
        {
            auto db = shop.connect();
            // P1 has 2 keyed against 5, so it is listed; P2 has 20 against 5, so it is not.
            product(*db, "P1", "เขียว", 2, 5);
            product(*db, "P2", "กา", 20, 5);
        }
        ReorderWindow w;
        QVERIFY(w.run(true));
        QCOMPARE(w.model()->rowCount(), 1);
        QVERIFY(w.run(false));
        QCOMPARE(w.model()->rowCount(), 2);
        QVERIFY(w.exportCsv());
        const QStringList lines = csvLines(QStringLiteral("สินค้าถึงจุดสั่งซื้อ.csv"));
        // Values are single-quoted and whole numbers are written without decimals. The Thai names
        // and file name are written unchanged.
        QCOMPARE(lines, (QStringList{"'PRO_NO','PRO_NAME','MPRO_RORDER','MPRO_TOTAL'", "'P1','เขียว','5','2'",
                                     "'P2','กา','5','20'"}));
    }

    void expiryWindow()
    {
        TestShop shop(QStringLiteral("2"));
        {
            auto db = shop.connect();
            product(*db, "P1", "one");
            // The expiry is today, so the default bound lists it.
            document(*db, "TEST3000001", "01/01/2026", "09:00:00", "P1", 10, 0, 0, "L1", today());
        }
        ExpiryWindow w;
        // The bound edit starts at today's date.
        QCOMPARE(w.boundEdit()->text(), today());
        QVERIFY(!w.reportButton()->isEnabled());
        QVERIFY(w.process());
        QCOMPARE(w.model()->rowCount(), 1);
        QVERIFY(w.reportButton()->isEnabled());
        QVERIFY(w.exportCsv()); // a Lao screen writes the file too
        const QStringList lines = csvLines("Report Product Expire.csv");
        QCOMPARE(lines.size(), 2);
        // The last field is the empty EXP_BAD mark, since today's date can be read.
        QCOMPARE(lines.at(1), "'TEST3000001','P1','P1','L1','10','ea','" + today() + "',''");
        // A bound that is not a date is refused with a message and the list stays.
        w.boundEdit()->setText("99/99/2026");
        // process() returns false for an unreadable bound, and the earlier row stays in the model.
        QVERIFY(!w.process());
        QCOMPARE(w.model()->rowCount(), 1);
    }
};

// QTEST_MAIN supplies the application object that the window tests need.
QTEST_MAIN(TestStockReports)
#include "tst_stockreports.moc"
