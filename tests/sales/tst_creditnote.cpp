/*
 * Checks credit notes written against one VAT sale. addShop seeds two products, a receipt putting
 * 10 of each into lots L1 and L2, and the sale. Each slot starts a fresh TestShop, seeds it,
 * drives CreditNoteSession's load and save, then reads invoice, invoice1 and que directly and asks
 * StockModel for lot balances. The slots cover what is left to credit, stock coming back, refusals
 * that write nothing, a save whose line inserts fail, two threads saving on their own connections,
 * and an unknown original.
 */
#include "TestShop.h"

#include "core/Database.h"
#include "sales/CreditNoteSession.h"
#include "stock/StockModel.h"

#include <QSet>
#include <QSqlQuery>
#include <QTest>
#include <atomic>
#include <thread>

namespace {

// The seeded sale's number; every request built by returning credits it unless the test changes
// original.
const QString Original = QStringLiteral("IVVA2000001");

// Shorthand so expected Money values read as plain numbers.
Money m(double v)
{
    return Money::fromDouble(v);
}

// Two products received into lots L1 and L2 (10 each), and a VAT sale of 3 x A in lot L1 at
// 100.00 and 2 x B in lot L2 at 50.00: lines 400.00, VAT 28.00, 428.00. A has 7 left in L1.
void addShop(Database &db)
{
    // Credit notes take this prefix, which is why the numbers saved below begin with CNVA.
    db.exec(QStringLiteral("UPDATE tanisys SET prefix9 = 'CNVA' WHERE of_id = 1"));
    for (const char *pro : {"A", "B"}) {
        db.exec(QStringLiteral("INSERT INTO product (pro_no, pro_name, pro_unit, pro_total, cut_stock) "
                               "VALUES (:p, :n, 'ชิ้น', 0, '1')"),
                {{QStringLiteral("p"), QString::fromLatin1(pro)},
                 {QStringLiteral("n"), QStringLiteral("สินค้า ") + QLatin1String(pro)}});
    }
    // The receipt brings 10 of A into L1 and 10 of B into L2; less the sale, L1 holds 7 of A and
    // L2 holds 8 of B, as the stock test checks.
    db.exec(QStringLiteral(
        "INSERT INTO order0 (inv_no, inv_type, inv_date, cust_no) VALUES ('RCVA4000001', '4', '01/03/2024', 'S1')"));
    db.exec(QStringLiteral(
        "INSERT INTO order1 (inv_no, pro_no, pro_name, attrib, pro_qty, price, stk_post) VALUES "
        "('RCVA4000001', 'A', 'สินค้า A', 'L1', 10, 600, 2), ('RCVA4000001', 'B', 'สินค้า B', 'L2', 10, 300, 2)"));
    // ret_no starts empty; a saved credit note writes its number here, and a failed one must leave
    // it empty.
    db.exec(QStringLiteral(
                "INSERT INTO invoice (inv_no, inv_type, inv_date, cust_no, cust_name, cust_card, tax_rate, total, "
                "discount, after_discount, tax, sum_total, ret_no) VALUES (:no, '2', '03/03/2024', 'C1', "
                "'บริษัท ก จำกัด', '0105551234567', 7, 400, 0, 400, 28, 428, '')"),
            {{QStringLiteral("no"), Original}});
    // A in L1 is split over two lines of 2 and 1, so load must merge them into one line sold 3 at
    // 100.
    db.exec(
        QStringLiteral("INSERT INTO invoice1 (inv_no, pro_no, pro_name, attrib, pro_qty, pro_unit, unit_price, price, "
                       "cut_stock, stk_post) VALUES (:no, 'A', 'สินค้า A', 'L1', 2, 'ชิ้น', 100, 200, '1', 1), "
                       "(:no, 'B', 'สินค้า B', 'L2', 2, 'ชิ้น', 50, 100, '1', 1), "
                       "(:no, 'A', 'สินค้า A', 'L1', 1, 'ชิ้น', 100, 100, '1', 1)"),
        {{QStringLiteral("no"), Original}});
}

// Builds a request against Original with a fixed reason, date and time; tests change only the
// fields they check.
CreditRequest returning(const QList<CreditReturn> &returns)
{
    CreditRequest r;
    r.original = Original;
    r.returns = returns;
    r.reason = QStringLiteral("สินค้าชำรุด");
    r.date = QStringLiteral("05/03/2024");
    r.time = QStringLiteral("10:00:00");
    return r;
}

// Reads one value as an int; used for row counts before and after a save.
int count(Database &db, const QString &sql)
{
    return db.scalar(sql).toInt();
}

} // namespace

class TestCreditNote : public QObject
{
    Q_OBJECT

private slots:
    void loadShowsWhatIsLeft()
    {
        TestShop shop;
        auto db = shop.connect();
        addShop(*db);
        CreditNoteSession s(*db);
        // An unknown number and a receipt number both load as nothing.
        QVERIFY(!s.load(QStringLiteral("IVVA2000999")));
        QVERIFY(!s.load(QStringLiteral("RCVA4000001"))); // a receipt is no sale
        std::optional<CreditOriginal> o = s.load(Original);
        QVERIFY(o);
        QVERIFY(o->vat);
        QCOMPARE(o->lines.size(), 2); // A in L1 twice on the original: one product and lot
        QCOMPARE(o->lines.at(0).proNo, QStringLiteral("A"));
        QCOMPARE(o->lines.at(0).sold, m(3));
        QCOMPARE(o->lines.at(0).unitValue, m(100));
        QCOMPARE(o->lines.at(1).left(), m(2));
        QCOMPARE(o->valueLeft(), m(400));
    }

    // Goods coming back: one transaction writes the credit note under its own series, its lines
    // with negative quantities in the original's lots, the original's RET_NO and the series'
    // last number; the quantities are back in stock in their lots at once.
    void returnedGoodsBackInStock()
    {
        TestShop shop;
        auto db = shop.connect();
        addShop(*db);
        StockModel stock(*db);
        QCOMPARE(stock.lotBalance(QStringLiteral("A"), QStringLiteral("L1")), m(7));
        CreditNoteSession s(*db);
        // Returning 2 of A from L1 takes that lot from 7 to 9, while B's lot stays at 8.
        const auto r = s.save(returning({{QStringLiteral("A"), QStringLiteral("L1"), m(2)}}));
        QVERIFY2(r.ok(), qPrintable(CreditNoteSession::message(r)));
        QCOMPARE(r.number, QStringLiteral("CNVA9000001"));
        QCOMPARE(stock.lotBalance(QStringLiteral("A"), QStringLiteral("L1")), m(9));
        QCOMPARE(stock.lotBalance(QStringLiteral("B"), QStringLiteral("L2")), m(8));
        QCOMPARE(db->scalar(QStringLiteral("SELECT ret_no FROM invoice WHERE inv_no = :n"),
                            {{QStringLiteral("n"), Original}})
                     .toString(),
                 r.number);
        QCOMPARE(db->scalar(QStringLiteral("SELECT que_ret_v FROM que")).toString(), r.number);
        // ref_bill points back to the original and ref_order holds the reason; totals are
        // negative: 2 x 100 = 200, VAT at 7% is 14, together 214.
        QSqlQuery h =
            db->exec(QStringLiteral("SELECT ref_bill, ref_order, total, tax, sum_total FROM invoice WHERE inv_no = :n"),
                     {{QStringLiteral("n"), r.number}});
        QVERIFY(h.next());
        QCOMPARE(h.value(0).toString(), Original);
        QCOMPARE(h.value(1).toString(), QStringLiteral("สินค้าชำรุด"));
        QCOMPARE(h.value(2).toDouble(), -200.0);
        QCOMPARE(h.value(3).toDouble(), -14.0);
        QCOMPARE(h.value(4).toDouble(), -214.0);
        QSqlQuery l = db->exec(
            QStringLiteral("SELECT pro_no, attrib, pro_qty, price, stk_post, inv_ref FROM invoice1 WHERE inv_no = :n"),
            {{QStringLiteral("n"), r.number}});
        // Exactly one line: quantity and price negative, inv_ref naming the original.
        QVERIFY(l.next());
        QCOMPARE(l.value(0).toString(), QStringLiteral("A"));
        QCOMPARE(l.value(1).toString(), QStringLiteral("L1"));
        QCOMPARE(l.value(2).toDouble(), -2.0);
        QCOMPARE(l.value(3).toDouble(), -200.0);
        QCOMPARE(l.value(4).toDouble(), 1.0);
        QCOMPARE(l.value(5).toString(), Original);
        QVERIFY(!l.next());

        // A second credit note takes its own number and sees the first one.
        const auto second = s.save(returning({{QStringLiteral("B"), QStringLiteral("L2"), m(1)}}));
        QVERIFY(second.ok());
        QCOMPARE(second.number, QStringLiteral("CNVA9000002"));
        // After 2 of A and 1 of B, A has 3 - 2 = 1 left, B 2 - 1 = 1, and the value left is 100 +
        // 50 = 150.
        const std::optional<CreditOriginal> o = s.load(Original);
        QCOMPARE(o->lines.at(0).left(), m(1));
        QCOMPARE(o->lines.at(1).left(), m(1));
        QCOMPARE(o->valueLeft(), m(150));
    }

    // Never more than sold less earlier credit notes; nothing is written when refused.
    void limits_data()
    {
        // Every row runs after 2 of A from L1 were credited, leaving 1 of A, 2 of B and 200.00 of
        // value. TooMany and TooMuch report what is left; the other refusals expect left to be
        // zero. Reduction rows send no product or lot and quantity 0.
        QTest::addColumn<QString>("pro");
        QTest::addColumn<QString>("lot");
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("reduction");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("left");
        using S = CreditNoteSession::Status;
        // 2 of A already came back: 1 is left.
        QTest::newRow("the one left") << "A"
                                      << "L1" << 1.0 << 0.0 << "คืน" << int(S::Saved) << 0.0;
        QTest::newRow("more than left") << "A"
                                        << "L1" << 2.0 << 0.0 << "คืน" << int(S::TooMany) << 1.0;
        QTest::newRow("more than sold") << "B"
                                        << "L2" << 3.0 << 0.0 << "คืน" << int(S::TooMany) << 2.0;
        QTest::newRow("another lot") << "A"
                                     << "L9" << 1.0 << 0.0 << "คืน" << int(S::NotOnOriginal) << 0.0;
        QTest::newRow("nothing") << "A"
                                 << "L1" << 0.0 << 0.0 << "คืน" << int(S::NothingCredited) << 0.0;
        // Two spaces count as no reason.
        QTest::newRow("no reason") << "A"
                                   << "L1" << 1.0 << 0.0 << "  " << int(S::NoReason) << 0.0;
        QTest::newRow("goods and price together") << "A"
                                                  << "L1" << 1.0 << 10.0 << "คืน" << int(S::Mixed) << 0.0;
        // 200.00 of 400.00 is credited already.
        QTest::newRow("reduction within") << ""
                                          << "" << 0.0 << 200.0 << "ลดราคา" << int(S::Saved) << 0.0;
        QTest::newRow("reduction above") << ""
                                         << "" << 0.0 << 200.01 << "ลดราคา" << int(S::TooMuch) << 200.0;
    }
    // Credits 2 of A first, then counts headers and lines so a refusal can be shown to add none; a
    // saved row takes the next number, CNVA9000002.
    void limits()
    {
        QFETCH(QString, pro);
        QFETCH(QString, lot);
        QFETCH(double, qty);
        QFETCH(double, reduction);
        QFETCH(QString, reason);
        QFETCH(int, status);
        QFETCH(double, left);
        TestShop shop;
        auto db = shop.connect();
        addShop(*db);
        CreditNoteSession s(*db);
        QVERIFY(s.save(returning({{QStringLiteral("A"), QStringLiteral("L1"), m(2)}})).ok());
        const int headers = count(*db, QStringLiteral("SELECT COUNT(*) FROM invoice"));
        const int lines = count(*db, QStringLiteral("SELECT COUNT(*) FROM invoice1"));
        CreditRequest req = returning({{pro, lot, m(qty)}});
        req.priceReduction = m(reduction);
        req.reason = reason;
        const auto r = s.save(req);
        QCOMPARE(int(r.status), status);
        if (r.ok()) {
            QCOMPARE(r.number, QStringLiteral("CNVA9000002"));
            QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM invoice")), headers + 1);
            if (reduction > 0) {
                // A price reduction moves no stock.
                QCOMPARE(StockModel(*db).lotBalance(QStringLiteral("A"), QStringLiteral("L1")), m(9));
                // 200.00 plus 7% VAT is 214.00, stored as negative.
                QCOMPARE(
                    db->scalar(QStringLiteral("SELECT sum_total FROM invoice WHERE inv_no = 'CNVA9000002'")).toDouble(),
                    -214.0);
            }
            return;
        }
        QCOMPARE(r.left, m(left));
        QVERIFY(!CreditNoteSession::message(r).isEmpty());
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM invoice")), headers);
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM invoice1")), lines);
        // A refusal must not move the series past the setup's credit note.
        QCOMPARE(db->scalar(QStringLiteral("SELECT que_ret_v FROM que")).toString(), QStringLiteral("CNVA9000001"));
    }

    // A failed write leaves nothing behind: no header, no line, the original's RET_NO and the
    // series as they were.
    void failedSaveWritesNothing()
    {
        TestShop shop;
        auto db = shop.connect();
        addShop(*db);
        const QString series = db->scalar(QStringLiteral("SELECT que_ret_v FROM que")).toString();
        // With invoice1 inserts refused the save fails; afterwards only the original header
        // remains, its ret_no is still empty, L1 still holds 7 and que_ret_v reads as before.
        TestShop::refuseWrites(*db, QStringLiteral("invoice1"), QStringLiteral("INSERT"), QStringLiteral("refused"));
        CreditNoteSession s(*db);
        const auto r = s.save(returning({{QStringLiteral("A"), QStringLiteral("L1"), m(1)}}));
        QCOMPARE(int(r.status), int(CreditNoteSession::Status::Failed));
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM invoice")), 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT ret_no FROM invoice WHERE inv_no = :n"),
                            {{QStringLiteral("n"), Original}})
                     .toString(),
                 QString());
        QCOMPARE(StockModel(*db).lotBalance(QStringLiteral("A"), QStringLiteral("L1")), m(7));
        QCOMPARE(db->scalar(QStringLiteral("SELECT que_ret_v FROM que")).toString(), series);
    }

    // Two workstations take back units of one bill at once, one unit a time: together never
    // more than was sold, every credit note its own number, the series at the last one.
    void twoWorkstationsReturnAtOnce()
    {
        TestShop shop;
        auto db = shop.connect();
        addShop(*db);
        // The second workstation looked at the bill before the first one saved: 3 of A left.
        CreditNoteSession late(*db);
        // Loaded before any save, so this session sees 3 of A left.
        QCOMPARE(late.load(Original)->lines.at(0).left(), m(3));

        const QString path = shop.databasePath();
        constexpr int perStation = 5;
        std::atomic<int> saved{0};
        std::atomic<int> refused{0};
        std::atomic<int> failures{0};
        // Each thread opens its own Database on the same file and tries 5 single-unit returns; the
        // int argument is unused. A failed open, or any status other than Saved or TooMany, counts
        // as a failure.
        auto station = [&](int) {
            Database own(path);
            if (!own.open()) {
                ++failures;
                return;
            }
            {
                // The session lives in an inner block so it is gone before own.close() runs.
                CreditNoteSession s(own);
                for (int i = 0; i < perStation; ++i) {
                    const auto r = s.save(returning({{QStringLiteral("A"), QStringLiteral("L1"), m(1)}}));
                    if (r.ok())
                        ++saved;
                    else if (r.status == CreditNoteSession::Status::TooMany)
                        ++refused;
                    else
                        ++failures;
                }
            }
            own.close();
        };
        std::thread a(station, 1);
        std::thread b(station, 2);
        a.join();
        b.join();
        // 10 tries against 3 left: exactly 3 saved, the other 7 refused as TooMany, none failed.
        QCOMPARE(failures.load(), 0);
        QCOMPARE(saved.load(), 3);
        QCOMPARE(refused.load(), 2 * perStation - 3);
        // The credit lines for A sum to -3, and L1 goes from 7 back to 10.
        QCOMPARE(db->scalar(QStringLiteral("SELECT SUM(pro_qty) FROM invoice1 WHERE inv_ref = :n AND pro_no = 'A'"),
                            {{QStringLiteral("n"), Original}})
                     .toDouble(),
                 -3.0);
        QCOMPARE(StockModel(*db).lotBalance(QStringLiteral("A"), QStringLiteral("L1")), m(10));
        // substr picks the fifth character: 9 in CNVA9000001, while IVVA2000001 has 2 and
        // RCVA4000001 has 4, so only credit notes are listed.
        QSqlQuery q =
            db->exec(QStringLiteral("SELECT inv_no FROM invoice WHERE substr(inv_no, 5, 1) = '9' ORDER BY inv_no"));
        QStringList numbers;
        // Trimmed so any padding stored with a number does not affect the compare.
        while (q.next())
            numbers << q.value(0).toString().trimmed();
        // The numbers run without gap or duplicate from 1 to 3, and que_ret_v ends at the last of
        // them.
        QCOMPARE(numbers, (QStringList{QStringLiteral("CNVA9000001"), QStringLiteral("CNVA9000002"),
                                       QStringLiteral("CNVA9000003")}));
        QCOMPARE(db->scalar(QStringLiteral("SELECT que_ret_v FROM que")).toString(), numbers.last());

        // What the late workstation saw is checked again when it saves.
        const auto r = late.save(returning({{QStringLiteral("A"), QStringLiteral("L1"), m(1)}}));
        QCOMPARE(int(r.status), int(CreditNoteSession::Status::TooMany));
        QCOMPARE(r.left, m(0));
    }

    // An original that does not exist is refused as NotFound.
    void unknownOriginal()
    {
        TestShop shop;
        auto db = shop.connect();
        addShop(*db);
        CreditRequest req = returning({{QStringLiteral("A"), QStringLiteral("L1"), m(1)}});
        req.original = QStringLiteral("IVVA2000999");
        QCOMPARE(int(CreditNoteSession(*db).save(req).status), int(CreditNoteSession::Status::NotFound));
    }
};

// Runs without creating a GUI application.
QTEST_GUILESS_MAIN(TestCreditNote)
#include "tst_creditnote.moc"
