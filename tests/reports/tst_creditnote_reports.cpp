// Credit notes in the reports of their period: the sales listing, the lot/serial listing, the
// value summary, the profit listing and the best sellers take the returned units and values
// (and a price reduction's value) off, and agree to the satang with the output-VAT listing,
// the stock and the documents. Deleting a credit note gives every figure back; a delete whose
// returned units were sold again is refused and changes nothing.

#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "reports/BestSellers.h"
#include "reports/ProfitListing.h"
#include "reports/SalesListing.h"
#include "reports/SerialListing.h"
#include "reports/ValueSummary.h"
#include "reports/VatListing.h"
#include "sales/CreditNoteSession.h"
#include "stock/StockModel.h"

#include <QSqlQuery>
#include <QTest>

namespace {

const QString Original = QStringLiteral("IVVA2000001");

Money m(double v)
{
    return Money::fromDouble(v);
}

// A VAT shop (VAT added on top, 7 %) with products A in lot L1 (10 received at 60.00), B in lot
// L2 (10 at 30.00) and C without a lot (10 at 20.00 and 10 at 40.00: 30.00 a unit on average),
// and the tax invoice IVVA2000001 of 03/03/2024 as the counter writes its lines: 2 x A and
// 1 x A at 100.00, 2 x B at 50.00, 1 x C at 80.00; 480.00 before VAT, VAT 33.60, 513.60.
void addShop(Database &db)
{
    AppContext::instance().haveVat = QStringLiteral("1");
    AppContext::instance().typeVat = QStringLiteral("0");
    db.exec(QStringLiteral("UPDATE tanisys SET prefix9 = 'CNVA' WHERE of_id = 1"));
    for (const char *pro : {"A", "B", "C"}) {
        db.exec(QStringLiteral("INSERT INTO product (pro_no, pro_name, pro_unit, pro_total, cut_stock) "
                               "VALUES (:p, :n, 'pc', 0, '1')"),
                {{QStringLiteral("p"), QString::fromLatin1(pro)},
                 {QStringLiteral("n"), QStringLiteral("Product ") + QLatin1String(pro)}});
    }
    db.exec(QStringLiteral("INSERT INTO order0 (inv_no, of_no, inv_type, inv_date, cust_no, total, tax, sum_total) "
                           "VALUES ('RCVA4000001', '000', '4', '01/03/2024', 'S1', 1100, 0, 1100)"));
    db.exec(QStringLiteral(
        "INSERT INTO order1 (inv_no, of_no, inv_date, pro_no, pro_name, attrib, pro_qty, unit_price, price, tax, total,"
        " stk_post) VALUES "
        "('RCVA4000001', '000', '01/03/2024', 'A', 'Product A', 'L1', 10, 60, 600, 0, 600, 2), "
        "('RCVA4000001', '000', '01/03/2024', 'B', 'Product B', 'L2', 10, 30, 300, 0, 300, 2), "
        "('RCVA4000001', '000', '01/03/2024', 'C', 'Product C', '', 10, 20, 200, 0, 200, 2), "
        "('RCVA4000001', '000', '01/03/2024', 'C', 'Product C', '', 10, 40, 400, 0, 400, 2)"));
    db.exec(QStringLiteral(
                "INSERT INTO invoice (inv_no, of_no, inv_type, inv_date, inv_time, cust_no, cust_name, sale_no,"
                " sale_name, tax_rate, total, discount, after_discount, tax, sum_total, ret_no, ret_date)"
                " VALUES (:no, '000', '2', '03/03/2024', '10:00:00', 'C1', 'Customer one', 'S1', 'Seller one', 7,"
                " 480, 0, 480, 33.6, 513.6, '', '')"),
            {{QStringLiteral("no"), Original}});
    db.exec(QStringLiteral(
                "INSERT INTO invoice1 (inv_no, of_no, inv_date, inv_time, cust_no, pro_no, pro_name, attrib, pro_qty,"
                " pro_unit, unit_price, discount, price, tax_rate, tax, total, cut_stock, stk_post) VALUES "
                "(:no, '000', '03/03/2024', '10:00:00', 'C1', 'A', 'Product A', 'L1', 2, 'pc', 100, 0, 200, 7, 14,"
                " 214, '1', 1), "
                "(:no, '000', '03/03/2024', '10:00:00', 'C1', 'B', 'Product B', 'L2', 2, 'pc', 50, 0, 100, 7, 7, 107,"
                " '1', 1), "
                "(:no, '000', '03/03/2024', '10:00:00', 'C1', 'A', 'Product A', 'L1', 1, 'pc', 100, 0, 100, 7, 7, 107,"
                " '1', 1), "
                "(:no, '000', '03/03/2024', '10:00:00', 'C1', 'C', 'Product C', '', 1, 'pc', 80, 0, 80, 7, 5.6, 85.6,"
                " '1', 1)"),
            {{QStringLiteral("no"), Original}});
}

const QDate From(2024, 3, 1);
const QDate To(2024, 3, 31);

// Every figure the reports of March 2024 and the stock give, and what the documents hold.
struct Figures
{
    Money vatValue, vatTax;
    int vatRows = 0;
    ListingBasics::Totals sales, salesByEngine, serial, serialByEngine;
    int salesRows = 0, serialRows = 0;
    Money summarySales;
    Money profitBuy, profitSale;
    int profitRows = 0;
    ProfitListing::Result profitByEngine;
    QList<QVariantList> best;
    Money bestQty, bestAmount;
    Money lotA, lotB, lotC;
    QString retNo, queRet;
    int headers = 0, lines = 0;

    bool operator==(const Figures &o) const
    {
        auto same = [](const ListingBasics::Totals &a, const ListingBasics::Totals &b) {
            return a.sum == b.sum && a.discount == b.discount && a.tax == b.tax && a.net == b.net
                   && a.documents == b.documents && a.lines == b.lines && a.documentTax == b.documentTax
                   && a.documentNet == b.documentNet;
        };
        return vatValue == o.vatValue && vatTax == o.vatTax && vatRows == o.vatRows && same(sales, o.sales)
               && same(salesByEngine, o.salesByEngine) && same(serial, o.serial)
               && same(serialByEngine, o.serialByEngine) && salesRows == o.salesRows && serialRows == o.serialRows
               && summarySales == o.summarySales && profitBuy == o.profitBuy && profitSale == o.profitSale
               && profitRows == o.profitRows && best == o.best && bestQty == o.bestQty && bestAmount == o.bestAmount
               && lotA == o.lotA && lotB == o.lotB && lotC == o.lotC && retNo == o.retNo && queRet == o.queRet
               && headers == o.headers && lines == o.lines;
    }
};

Figures figures(Database &db)
{
    Figures f;
    const VatListing::Result vat =
        VatListing(db, VatListing::Mode::Output).run({QStringLiteral("3"), QStringLiteral("2024"), QString()});
    f.vatValue = vat.valueSum;
    f.vatTax = vat.vatSum;
    f.vatRows = vat.rows.rowCount();
    SalesListing sales(db, AppContext::instance());
    SalesListing::Query sq;
    sq.from = From;
    sq.to = To;
    const SalesListing::Result s = sales.run(sq);
    f.sales = s.totals;
    f.salesRows = s.rows.rowCount();
    f.salesByEngine = sales.totals(sq).totals;
    SerialListing serial(db, AppContext::instance(), SerialListing::Mode::Sales);
    const SerialListing::Result l = serial.run({From, To, QString()});
    f.serial = l.totals;
    f.serialRows = l.rows.rowCount();
    f.serialByEngine = serial.totals({From, To, QString()}).totals;
    f.summarySales = ValueSummary(db).run({From, To, QString()}).sales;
    ProfitListing::Query pq;
    pq.from = From;
    pq.to = To;
    const ProfitListing::Result p = ProfitListing(db).run(pq);
    f.profitBuy = p.buyTotal;
    f.profitSale = p.saleTotal;
    f.profitRows = p.rows.rowCount();
    f.profitByEngine = ProfitListing(db).totals(pq);
    const BestSellers::Result b = BestSellers(db, AppContext::instance(), BestSellers::Mode::Sold).run({From, To});
    f.best = b.rows.rows;
    f.bestQty = b.quantity;
    f.bestAmount = b.amount;
    StockModel stock(db);
    f.lotA = stock.lotBalance(QStringLiteral("A"), QStringLiteral("L1"));
    f.lotB = stock.lotBalance(QStringLiteral("B"), QStringLiteral("L2"));
    f.lotC = stock.lotBalance(QStringLiteral("C"), QString());
    f.retNo =
        db.scalar(QStringLiteral("SELECT ret_no FROM invoice WHERE inv_no = :n"), {{QStringLiteral("n"), Original}})
            .toString()
            .trimmed();
    f.queRet = db.scalar(QStringLiteral("SELECT que_ret_v FROM que ORDER BY que_id LIMIT 1")).toString().trimmed();
    f.headers = db.scalar(QStringLiteral("SELECT COUNT(*) FROM invoice")).toInt();
    f.lines = db.scalar(QStringLiteral("SELECT COUNT(*) FROM invoice1")).toInt();
    return f;
}

// The value and quantity best sellers shows for a product.
QPair<Money, Money> bestOf(const Figures &f, const QString &code)
{
    for (const QVariantList &row : f.best) {
        if (row.value(0).toString() == code)
            return {m(row.value(2).toDouble()), m(row.value(3).toDouble())};
    }
    return {};
}

CreditNoteSession::Result credit(Database &db, double qtyA, double qtyB, double qtyC, double reduction)
{
    CreditRequest r;
    r.original = Original;
    if (qtyA > 0)
        r.returns << CreditReturn{QStringLiteral("A"), QStringLiteral("L1"), m(qtyA)};
    if (qtyB > 0)
        r.returns << CreditReturn{QStringLiteral("B"), QStringLiteral("L2"), m(qtyB)};
    if (qtyC > 0)
        r.returns << CreditReturn{QStringLiteral("C"), QString(), m(qtyC)};
    r.priceReduction = m(reduction);
    r.reason = QStringLiteral("back");
    r.date = QStringLiteral("20/03/2024");
    r.time = QStringLiteral("11:00:00");
    return CreditNoteSession(db).save(r);
}

} // namespace

class TestCreditNoteReports : public QObject
{
    Q_OBJECT

private slots:
    void init() { AppContext::instance().haveVat = QStringLiteral("1"); }

    void reportsAgree_data()
    {
        QTest::addColumn<double>("qtyA"); // of 3 sold in lot L1 at 100.00
        QTest::addColumn<double>("qtyB"); // of 2 sold in lot L2 at 50.00
        QTest::addColumn<double>("qtyC"); // of 1 sold without a lot at 80.00
        QTest::addColumn<double>("reduction"); // a price reduction instead
        QTest::addColumn<double>("value"); // the credit note's value before VAT
        QTest::addColumn<double>("vat"); // and its VAT (33.60 on 480.00, in proportion)
        QTest::addColumn<double>("cost"); // the cost of the units that came back
        QTest::addColumn<double>("bestA"); // best sellers' value of A (321.00 sold)
        QTest::newRow("whole return") << 3.0 << 2.0 << 1.0 << 0.0 << 480.0 << 33.6 << 270.0 << 0.0;
        QTest::newRow("part of a line") << 1.0 << 0.0 << 0.0 << 0.0 << 100.0 << 7.0 << 60.0 << 214.0;
        // 51.36 with VAT shared over A 321.00, B 107.00 and C 85.60: 32.10, 10.70 and 8.56.
        QTest::newRow("price reduction") << 0.0 << 0.0 << 0.0 << 48.0 << 48.0 << 3.36 << 0.0 << 288.9;
        QTest::newRow("a lot product") << 0.0 << 1.0 << 0.0 << 0.0 << 50.0 << 3.5 << 30.0 << 321.0;
        QTest::newRow("no lot, mean cost") << 0.0 << 0.0 << 1.0 << 0.0 << 80.0 << 5.6 << 30.0 << 321.0;
    }
    void reportsAgree()
    {
        QFETCH(double, qtyA);
        QFETCH(double, qtyB);
        QFETCH(double, qtyC);
        QFETCH(double, reduction);
        QFETCH(double, value);
        QFETCH(double, vat);
        QFETCH(double, cost);
        QFETCH(double, bestA);
        TestShop shop;
        auto db = shop.connect();
        addShop(*db);
        const Figures before = figures(*db);
        QCOMPARE(before.sales.net, m(513.6));

        const CreditNoteSession::Result saved = credit(*db, qtyA, qtyB, qtyC, reduction);
        QVERIFY2(saved.ok(), qPrintable(CreditNoteSession::message(saved)));
        const Figures f = figures(*db);

        // The output-VAT listing and the documents.
        QCOMPARE(f.vatValue, m(480 - value));
        QCOMPARE(f.vatTax, m(33.6 - vat));
        QCOMPARE(f.vatValue, m(db->scalar(QStringLiteral("SELECT SUM(total) FROM invoice")).toDouble()).round2());
        QCOMPARE(f.vatTax, m(db->scalar(QStringLiteral("SELECT SUM(tax) FROM invoice")).toDouble()).round2());
        const Money net = m(513.6 - value - vat);
        QCOMPARE(m(db->scalar(QStringLiteral("SELECT SUM(sum_total) FROM invoice")).toDouble()).round2(), net);

        // The sales and lot listings: the credit note's own rows, totals that agree with the
        // VAT listing, with the documents, and with the engine's sums.
        for (const ListingBasics::Totals &t : {f.sales, f.salesByEngine, f.serial, f.serialByEngine}) {
            QCOMPARE(t.sum, f.vatValue);
            QCOMPARE(t.tax, f.vatTax);
            QCOMPARE(t.discount, Money());
            QCOMPARE(t.net, net);
            QCOMPARE(t.documentTax, f.vatTax);
            QCOMPARE(t.documentNet, net);
            QCOMPARE(t.documents, 2);
            QVERIFY(!t.differsFromDocuments());
        }
        const int noteLines = reduction > 0 ? 1 : int(qtyA > 0) + int(qtyB > 0) + int(qtyC > 0);
        QCOMPARE(f.salesRows, 4 + noteLines);
        QCOMPARE(f.serialRows, 4 + noteLines);
        SalesListing::Query sq;
        sq.from = From;
        sq.to = To;
        const ReportRows rows = SalesListing(*db, AppContext::instance()).run(sq).rows;
        Money noteQty, noteValue;
        for (int r = 0; r < rows.rowCount(); ++r) {
            if (rows.value(r, "INV_NO").toString().trimmed() != saved.number)
                continue;
            noteQty += m(rows.value(r, "PRO_QTY").toDouble());
            noteValue += m(rows.value(r, "total_price").toDouble());
            QVERIFY(m(rows.value(r, "total_all").toDouble()) <= Money());
        }
        QCOMPARE(noteQty, m(-(qtyA + qtyB + qtyC)));
        QCOMPARE(noteValue, m(-value));

        // The value summary: the same net.
        QCOMPARE(f.summarySales, net);

        // Profit: the returned units' cost and the credited value come off.
        QCOMPARE(f.profitSale, m(480 - value));
        QCOMPARE(f.profitBuy, m(270 - cost));
        QCOMPARE(f.profitRows, 4 + noteLines);
        QCOMPARE(f.profitByEngine.buyTotal, f.profitBuy);
        QCOMPARE(f.profitByEngine.saleTotal, f.profitSale);
        QCOMPARE(f.profitByEngine.lines, f.profitRows);

        // Best sellers: quantities and values netted per product, a price reduction shared out.
        QCOMPARE(f.bestQty, m(6 - qtyA - qtyB - qtyC));
        QCOMPARE(f.bestAmount, net);
        QCOMPARE(bestOf(f, QStringLiteral("A")).first, m(3 - qtyA));
        QCOMPARE(bestOf(f, QStringLiteral("A")).second, m(bestA));

        // Stock: the returned units are back in their lots.
        QCOMPARE(f.lotA, m(7 + qtyA));
        QCOMPARE(f.lotB, m(8 + qtyB));
        QCOMPARE(f.lotC, m(19 + qtyC));
        QCOMPARE(f.retNo, saved.number);

        // Deleted: every figure as before the credit note.
        const CreditNoteSession::DeleteResult deleted = CreditNoteSession(*db).deleteCreditNote(saved.number);
        QVERIFY2(deleted.ok(), qPrintable(CreditNoteSession::message(deleted)));
        const Figures after = figures(*db);
        QCOMPARE(after.retNo, QString());
        QCOMPARE(after.queRet, QString());
        QVERIFY(after == before);
    }

    // Two credit notes: deleting the newer one leaves the older one named on the original and
    // as the series' last number; the next credit note takes the freed number again.
    void deleteNewerOfTwo()
    {
        TestShop shop;
        auto db = shop.connect();
        addShop(*db);
        const CreditNoteSession::Result first = credit(*db, 1, 0, 0, 0);
        QVERIFY(first.ok());
        const Figures afterFirst = figures(*db);
        const CreditNoteSession::Result second = credit(*db, 0, 1, 0, 0);
        QVERIFY(second.ok());
        QCOMPARE(second.number, QStringLiteral("CNVA9000002"));
        QVERIFY(CreditNoteSession(*db).deleteCreditNote(second.number).ok());
        const Figures f = figures(*db);
        QCOMPARE(f.retNo, first.number);
        QCOMPARE(f.queRet, first.number);
        QVERIFY(f == afterFirst);
        QCOMPARE(credit(*db, 0, 1, 0, 0).number, QStringLiteral("CNVA9000002"));
    }

    // The units a credit note took back were sold again: its delete is refused with the
    // message, and nothing changes; once they are back, the delete goes through.
    void refusedDelete()
    {
        TestShop shop;
        auto db = shop.connect();
        addShop(*db);
        const CreditNoteSession::Result saved = credit(*db, 0, 2, 0, 0);
        QVERIFY(saved.ok());
        // Lot L2 held 10 - 2 + 2; 9 of them sold again leave 1, fewer than the 2 that came back.
        db->exec(QStringLiteral(
            "INSERT INTO invoice (inv_no, of_no, inv_type, inv_date, inv_time, cust_no, total, tax, sum_total)"
            " VALUES ('IVVA2000002', '000', '2', '25/03/2024', '09:00:00', 'C2', 450, 31.5, 481.5)"));
        db->exec(QStringLiteral(
            "INSERT INTO invoice1 (inv_no, of_no, inv_date, pro_no, pro_name, attrib, pro_qty, unit_price, price,"
            " tax_rate, tax, total, cut_stock, stk_post) VALUES ('IVVA2000002', '000', '25/03/2024', 'B',"
            " 'Product B', 'L2', 9, 50, 450, 7, 31.5, 481.5, '1', 1)"));
        const Figures before = figures(*db);
        QCOMPARE(before.lotB, m(1));
        AppContext::instance().screenLanguage = QStringLiteral("1");
        const CreditNoteSession::DeleteResult r = CreditNoteSession(*db).deleteCreditNote(saved.number);
        QCOMPARE(int(r.status), int(CreditNoteSession::DeleteStatus::Short));
        QCOMPARE(CreditNoteSession::message(r), QStringLiteral("Cannot Delete... Product not enough: B L2 holds 1."));
        QVERIFY(figures(*db) == before);
        QCOMPARE(before.retNo, saved.number);
        // One more unit back in L2 by a receipt: now the lot holds the 2.
        db->exec(QStringLiteral("INSERT INTO order1 (inv_no, of_no, inv_date, pro_no, pro_name, attrib, pro_qty,"
                                " unit_price, price, tax, total, stk_post) VALUES ('RCVA4000001', '000', '26/03/2024',"
                                " 'B', 'Product B', 'L2', 1, 30, 30, 0, 30, 2)"));
        QVERIFY(CreditNoteSession(*db).deleteCreditNote(saved.number).ok());
        QCOMPARE(StockModel(*db).lotBalance(QStringLiteral("B"), QStringLiteral("L2")), Money());
        QCOMPARE(figures(*db).retNo, QString());
    }

    // A flat-rate counter bill with a cash discount (the counter keeps no amount after the
    // discount): the credit note takes its share of the discount, and the sales listing, the
    // lot listing and the value summary agree with the documents.
    void counterBillWithDiscount()
    {
        TestShop shop;
        auto db = shop.connect();
        addShop(*db);
        AppContext::instance().haveVat = QStringLiteral("0");
        const QString bill = QStringLiteral("POS11000001");
        db->exec(QStringLiteral("INSERT INTO invoice (inv_no, of_no, inv_type, inv_date, inv_time, cust_no, tax_rate,"
                                " total, discount, tax, sum_total, ret_no) VALUES (:no, '000', '1', '04/03/2024',"
                                " '10:00:00', 'C1', 0, 400, 10, 0, 390, '')"),
                 {{QStringLiteral("no"), bill}});
        db->exec(
            QStringLiteral("INSERT INTO invoice1 (inv_no, of_no, inv_date, inv_time, cust_no, pro_no, pro_name,"
                           " attrib, pro_qty, unit_price, discount, price, tax_rate, tax, total, cut_stock, stk_post)"
                           " VALUES (:no, '000', '04/03/2024', '10:00:00', 'C1', 'A', 'Product A', 'L1', 3, 100, 0,"
                           " 300, 0, 0, 300, '1', 1), (:no, '000', '04/03/2024', '10:00:00', 'C1', 'B', 'Product"
                           " B', 'L2', 2, 50, 0, 100, 0, 0, 100, '1', 1)"),
            {{QStringLiteral("no"), bill}});
        CreditRequest r;
        r.original = bill;
        r.returns << CreditReturn{QStringLiteral("A"), QStringLiteral("L1"), m(1)};
        r.reason = QStringLiteral("back");
        r.date = QStringLiteral("20/03/2024");
        r.time = QStringLiteral("11:00:00");
        const CreditNoteSession::Result saved = CreditNoteSession(*db).save(r);
        QVERIFY2(saved.ok(), qPrintable(CreditNoteSession::message(saved)));
        // A quarter of the bill: 100.00 less 2.50 of the discount.
        QCOMPARE(m(db->scalar(QStringLiteral("SELECT discount FROM invoice WHERE inv_no = :n"),
                              {{QStringLiteral("n"), saved.number}})
                       .toDouble()),
                 m(-2.5));
        SalesListing::Query sq;
        sq.from = From;
        sq.to = To;
        const ListingBasics::Totals listed = SalesListing(*db, AppContext::instance()).run(sq).totals;
        const ListingBasics::Totals lots =
            SerialListing(*db, AppContext::instance(), SerialListing::Mode::Sales).run({From, To, QString()}).totals;
        for (const ListingBasics::Totals &t : {listed, lots}) {
            QCOMPARE(t.sum, m(300));
            QCOMPARE(t.discount, m(7.5));
            QCOMPARE(t.tax, Money());
            QCOMPARE(t.net, m(292.5));
            QCOMPARE(t.documentNet, m(292.5));
        }
        // The value summary holds the VAT invoice of the shop's other kind as well.
        QCOMPARE(ValueSummary(*db).run({From, To, QString()}).sales, m(513.6 + 292.5));
    }

    // A shop whose prices hold the VAT: the bill's lines charge 107.00 with 7.00 VAT inside, its
    // header 100.00 before VAT. Taking the whole bill back credits 100.00, VAT 7.00, 107.00 in all,
    // and the month's listings come back to the other invoice alone.
    void vatInsideThePrice()
    {
        TestShop shop;
        auto db = shop.connect();
        addShop(*db);
        AppContext::instance().typeVat = QStringLiteral("1");
        const QString bill = QStringLiteral("IVVA2000002");
        db->exec(QStringLiteral("INSERT INTO invoice (inv_no, of_no, inv_type, inv_date, inv_time, cust_no, tax_rate,"
                                " total, discount, after_discount, tax, sum_total, ret_no) VALUES (:no, '000', '2',"
                                " '05/03/2024', '10:00:00', 'C1', 7, 100, 0, 100, 7, 107, '')"),
                 {{QStringLiteral("no"), bill}});
        db->exec(QStringLiteral("INSERT INTO invoice1 (inv_no, of_no, inv_date, inv_time, cust_no, pro_no, pro_name,"
                                " attrib, pro_qty, unit_price, discount, price, tax_rate, tax, total, cut_stock,"
                                " stk_post) VALUES (:no, '000', '05/03/2024', '10:00:00', 'C1', 'B', 'Product B',"
                                " 'L2', 1, 107, 0, 107, 7, 7, 107, '1', 1)"),
                 {{QStringLiteral("no"), bill}});
        const std::optional<CreditOriginal> loaded = CreditNoteSession(*db).load(bill);
        QVERIFY(loaded);
        QCOMPARE(loaded->valueLeft(), m(100));
        CreditRequest r;
        r.original = bill;
        r.returns << CreditReturn{QStringLiteral("B"), QStringLiteral("L2"), m(1)};
        r.reason = QStringLiteral("back");
        r.date = QStringLiteral("20/03/2024");
        r.time = QStringLiteral("11:00:00");
        const CreditNoteSession::Result saved = CreditNoteSession(*db).save(r);
        QVERIFY2(saved.ok(), qPrintable(CreditNoteSession::message(saved)));
        QSqlQuery h = db->exec(QStringLiteral("SELECT total, tax, sum_total FROM invoice WHERE inv_no = :n"),
                               {{QStringLiteral("n"), saved.number}});
        QVERIFY(h.next());
        QCOMPARE(m(h.value(0).toDouble()), m(-100));
        QCOMPARE(m(h.value(1).toDouble()), m(-7));
        QCOMPARE(m(h.value(2).toDouble()), m(-107));
        const VatListing::Result vat =
            VatListing(*db, VatListing::Mode::Output).run({QStringLiteral("3"), QStringLiteral("2024"), QString()});
        QCOMPARE(vat.valueSum, m(480));
        QCOMPARE(vat.vatSum, m(33.6));
        SalesListing::Query sq;
        sq.from = From;
        sq.to = To;
        const ListingBasics::Totals listed = SalesListing(*db, AppContext::instance()).run(sq).totals;
        QCOMPARE(listed.tax, m(33.6));
        QCOMPARE(listed.net, m(513.6));
        QCOMPARE(listed.documentNet, m(513.6));
    }

    // Only credit notes are deleted here: a sale's number or an unknown one is refused.
    void deleteOnlyCreditNotes_data()
    {
        QTest::addColumn<QString>("number");
        QTest::newRow("a sale") << Original;
        QTest::newRow("unknown") << QStringLiteral("CNVA9000777");
    }
    void deleteOnlyCreditNotes()
    {
        QFETCH(QString, number);
        TestShop shop;
        auto db = shop.connect();
        addShop(*db);
        QVERIFY(credit(*db, 1, 0, 0, 0).ok());
        const Figures before = figures(*db);
        const CreditNoteSession::DeleteResult r = CreditNoteSession(*db).deleteCreditNote(number);
        QCOMPARE(int(r.status), int(CreditNoteSession::DeleteStatus::NotFound));
        QVERIFY(figures(*db) == before);
    }
};

QTEST_GUILESS_MAIN(TestCreditNoteReports)
#include "tst_creditnote_reports.moc"
