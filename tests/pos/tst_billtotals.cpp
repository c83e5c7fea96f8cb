/*
 * Checks BillTotals, which turns bill lines into total, discount, tax and net, against hand-worked
 * figures for each bill kind and type_vat code. Lines are written in a short text form, parsed
 * into BillTotalsLine values and fed to compute; the same lines are then summed one share at a
 * time to show the running figures match the batch result. Further tests map kinds to their header
 * and line tables, recompute a stored bill from its lines and write its header back, and check the
 * display format.
 */
#include "TestShop.h"

#include "core/Database.h"
#include "core/Money.h"
#include "pricing/BillTotals.h"

#include <QTest>

namespace {

Money m(const QString &text)
{
    // The result of fromText is dereferenced without a check, so every text passed in must be a
    // number Money accepts.
    return *Money::fromText(text);
}

// "qty x price [-disc%] @rate", lines separated by ";".
QList<BillTotalsLine> parseLines(const QString &text)
{
    QList<BillTotalsLine> lines;
    // Empty pieces between semicolons are skipped, so a trailing ";" adds no line.
    for (const QString &part : text.split(u';', Qt::SkipEmptyParts)) {
        // simplified collapses runs of blanks, so field 0 is the quantity, field 1 the "x" (never
        // read) and field 2 the price; each part needs at least three fields.
        const QStringList f = part.simplified().split(u' ');
        BillTotalsLine l;
        l.proQty = m(f.at(0));
        l.unitPrice = m(f.at(2));
        for (int i = 3; i < f.size(); ++i) {
            // "-10%" gives discount 10 through mid(1) then chopped(1), while "--5%" gives -5; a
            // line without an "@rate" field keeps BillTotalsLine's own default rate.
            if (f.at(i).startsWith(u'-'))
                l.discount = m(f.at(i).mid(1).chopped(1));
            else if (f.at(i).startsWith(u'@'))
                l.taxRate = m(f.at(i).mid(1));
        }
        lines.append(l);
    }
    return lines;
}

} // namespace

class TestBillTotals : public QObject
{
    Q_OBJECT
private slots:
    void totals_data()
    {
        // kind and typeVat select the bill kind and its VAT code, cash is the bill-level discount
        // amount, and the last four columns are the expected results.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typeVat");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("net");
        // Kind 1 takes off the cash discount and adds no tax even with rate 7 and type_vat 1: 100
        // + 50 = 150, and 150 - 20 = 130.
        QTest::newRow("kind 1 with cash discount") << 1 << "1"
                                                   << "1 x 100 @7; 1 x 50 @7"
                                                   << "20"
                                                   << "150"
                                                   << "20"
                                                   << "0"
                                                   << "130";
        // 3 x 33.33 = 99.99; 7% of that is 6.9993, which rounds to 7.00, so the net is 99.99 + 7 =
        // 106.99.
        QTest::newRow("kind 2 tax on top, 6.9993 rounds to 7.00") << 2 << "0"
                                                                  << "3 x 33.33 @7"
                                                                  << "0"
                                                                  << "99.99"
                                                                  << "0"
                                                                  << "7"
                                                                  << "106.99";
        // With type_vat 1 the price already holds the tax: 107 / 1.07 gives a base of 100 and a
        // tax of 7, and the net stays 107.
        QTest::newRow("kind 2 tax included") << 2 << "1"
                                             << "1 x 107 @7"
                                             << "0"
                                             << "100"
                                             << "0"
                                             << "7"
                                             << "107";
        QTest::newRow("kind 2 ignores the cash discount") << 2 << "1"
                                                          << "1 x 107 @7"
                                                          << "25"
                                                          << "100"
                                                          << "0"
                                                          << "7"
                                                          << "107";
        // Only the 100 line is taxed: 7% of 100 is 7, added to 100 + 50 = 150 it gives 157.
        QTest::newRow("kind 2 line at rate 0 adds no tax") << 2 << "0"
                                                           << "1 x 100 @7; 2 x 25 @0"
                                                           << "0"
                                                           << "150"
                                                           << "0"
                                                           << "7"
                                                           << "157";
        // 0.005 rounds half away from zero to 0.01, both as total and as net.
        QTest::newRow("gross rounded half away from zero") << 1 << "0"
                                                           << "1 x 0.005"
                                                           << "0"
                                                           << "0.01"
                                                           << "0"
                                                           << "0"
                                                           << "0.01";
        // 3 x 3.335 = 10.005 is first rounded to 10.01, and 10% off that gives 9.009; discounting
        // before rounding would give 9.0045. The discounted figure is not rounded again.
        QTest::newRow("gross rounded before the line discount") << 1 << "0"
                                                                << "3 x 3.335 -10%"
                                                                << "0"
                                                                << "9.009"
                                                                << "0"
                                                                << "0"
                                                                << "9.009";
        // 10 / 1.07 = 9.3458..., which rounds to 9.35, and the tax is what is left of 10: 10 -
        // 9.35 = 0.65.
        QTest::newRow("kind 2 included, tax from the rounded base") << 2 << "1"
                                                                    << "1 x 10 @7"
                                                                    << "0"
                                                                    << "9.35"
                                                                    << "0"
                                                                    << "0.65"
                                                                    << "10";
        // Under kind 2, type_vat 2 neither adds tax on top nor takes it out of the price.
        QTest::newRow("kind 2 other type_vat adds no tax") << 2 << "2"
                                                           << "1 x 100 @7"
                                                           << "0"
                                                           << "100"
                                                           << "0"
                                                           << "0"
                                                           << "100";
        QTest::newRow("negative discount percent is not applied") << 1 << "0"
                                                                  << "1 x 100 --5%"
                                                                  << "0"
                                                                  << "100"
                                                                  << "0"
                                                                  << "0"
                                                                  << "100";
        // Kind 4 yields the same figures as the kind 2 tax-on-top row above.
        QTest::newRow("receipt kind 4 as VAT") << 4 << "0"
                                               << "3 x 33.33 @7"
                                               << "0"
                                               << "99.99"
                                               << "0"
                                               << "7"
                                               << "106.99";
        // Kind 3 takes off the cash discount as kind 1 does: 10 x 100 = 1000, less 50 is 950.
        QTest::newRow("receipt kind 3 with discount") << 3 << "0"
                                                      << "10 x 100"
                                                      << "50"
                                                      << "1000"
                                                      << "50"
                                                      << "0"
                                                      << "950";
    }
    void totals()
    {
        QFETCH(int, kind);
        QFETCH(QString, typeVat);
        QFETCH(QString, lines);
        QFETCH(QString, cash);
        QFETCH(QString, total);
        QFETCH(QString, discount);
        QFETCH(QString, tax);
        QFETCH(QString, net);
        // This is the batch path; its four results are compared field by field with the expected
        // columns.
        const BillTotals t = BillTotals::compute(parseLines(lines), kind, typeVat, m(cash));
        QCOMPARE(t.total, m(total));
        QCOMPARE(t.discount, m(discount));
        QCOMPARE(t.tax, m(tax));
        QCOMPARE(t.sumTotal, m(net));

        // Kept line by line (the counter adds a line's share, and takes a changed line's old
        // share off), the totals come out the same, whatever the order.
        const QList<BillTotalsLine> parsed = parseLines(lines);
        BillTotals::Share sum;
        // Shares are added starting from the last line, so agreement with compute shows the order
        // does not matter.
        for (qsizetype i = parsed.size() - 1; i >= 0; --i)
            sum += BillTotals::share(parsed.at(i), kind, typeVat);
        if (!parsed.isEmpty()) {
            // Adding the first line's share once more and then taking it off, as the counter does
            // when a line changes, must leave the sum exactly as it was.
            sum += BillTotals::share(parsed.first(), kind, typeVat);
            sum -= BillTotals::share(parsed.first(), kind, typeVat);
        }
        // The second argument tells fromShares whether the bill has any line; the whole BillTotals
        // is compared, so every field must match compute.
        QCOMPARE(BillTotals::fromShares(sum, !parsed.isEmpty(), kind, typeVat, m(cash)), t);
    }

    void noLinesKeepsTheDiscount()
    {
        // With no lines, total, tax and net are zero, and the fifth argument (5) comes back as the
        // discount rather than the cash amount of 20.
        const BillTotals t =
            BillTotals::compute({}, 1, QStringLiteral("0"), m(QStringLiteral("20")), m(QStringLiteral("5")));
        QCOMPARE(t.sumTotal, Money());
        QCOMPARE(t.total, Money());
        QCOMPARE(t.tax, Money());
        QCOMPARE(t.discount, m(QStringLiteral("5")));
    }

    void storedBillAndHeader_data()
    {
        // Each bill kind has its own header and line table; kinds 2, 4, 6 and 8 are checked.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("lineTable");
        QTest::newRow("sale") << 2 << "invoice"
                              << "invoice1";
        QTest::newRow("receipt") << 4 << "order0"
                                 << "order1";
        QTest::newRow("purchase order") << 6 << "Tmpord"
                                        << "Tmpord1";
        QTest::newRow("quotation") << 8 << "Quotation"
                                   << "Quotation1";
    }
    void storedBillAndHeader()
    {
        QFETCH(int, kind);
        QFETCH(QString, header);
        QFETCH(QString, lineTable);
        // The names returned here are used below to build the SQL, so the mapping is checked
        // before anything is inserted.
        QCOMPARE(BillTotals::headerTable(kind), header);
        QCOMPARE(BillTotals::lineTable(kind), lineTable);
        TestShop shop;
        auto db = shop.connect();
        const QString bill = QStringLiteral("ABCD2000001");
        // The header starts with 9 in every total column, so the values read back can only have
        // come from writeHeader.
        db->exec(QStringLiteral("INSERT INTO %1 (inv_no, total, discount, tax, sum_total) VALUES (:b, 9, 9, 9, 9)")
                     .arg(header),
                 {{"b", bill}});
        // The key of this bill's only line is kept so that exactly that line can be deleted later.
        const qint64 only = db->insertReturningKey(
            QStringLiteral(
                "INSERT INTO %1 (inv_no, pro_qty, unit_price, discount, tax_rate) VALUES (:b, 3, 33.33, 0, 7)")
                .arg(lineTable),
            QVariantMap{{"b", bill}});
        // A line of another bill does not count.
        db->exec(QStringLiteral(
                     "INSERT INTO %1 (inv_no, pro_qty, unit_price, discount, tax_rate) VALUES ('X', 1, 1000, 0, 7)")
                     .arg(lineTable));
        // fromStored sums only this bill's lines: 3 x 33.33 with 7% added gives 99.99, tax 7 and
        // net 106.99 for each of the four kinds.
        BillTotals t = BillTotals::fromStored(*db, kind, bill, QStringLiteral("0"), Money());
        t.writeHeader(*db, kind, bill);
        QSqlQuery q =
            db->exec(QStringLiteral("SELECT total, discount, tax, sum_total FROM %1 WHERE inv_no = :b").arg(header),
                     {{"b", bill}});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), 99.99);
        QCOMPARE(q.value(1).toDouble(), 0.0);
        QCOMPARE(q.value(2).toDouble(), 7.0);
        QCOMPARE(q.value(3).toDouble(), 106.99);
        // finish releases the open query before the next statements touch the same table.
        q.finish();
        // Deleting the only line leaves an open bill with net 0.00.
        db->exec(QStringLiteral("DELETE FROM %1 WHERE auto = :a").arg(lineTable), {{"a", only}});
        // The previous discount goes in as the last argument; with no lines left the figures are
        // zero and the header's net is written as 0.00.
        t = BillTotals::fromStored(*db, kind, bill, QStringLiteral("0"), Money(), t.discount);
        t.writeHeader(*db, kind, bill);
        QCOMPARE(db->scalar(QStringLiteral("SELECT sum_total FROM %1 WHERE inv_no = :b").arg(header), {{"b", bill}})
                     .toDouble(),
                 0.0);
    }

    void display_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        // display shows two decimals, groups thousands with commas and rounds half away from zero:
        // 1234567.5 gives 1,234,567.50 and 106.985 gives 106.99.
        QTest::newRow("zero") << "0"
                              << "0.00";
        QTest::newRow("thousands") << "1234567.5"
                                   << "1,234,567.50";
        QTest::newRow("half away from zero") << "106.985"
                                             << "106.99";
    }
    void display()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QCOMPARE(BillTotals::display(m(value)), text);
    }
};

// Only a QCoreApplication is created, which is enough here because no widget is built.
QTEST_GUILESS_MAIN(TestBillTotals)
#include "tst_billtotals.moc"
