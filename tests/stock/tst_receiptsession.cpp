/*
 * Data-driven Qt tests of ReceiptSession: each builds a fresh TestShop database through the Shop
 * fixture, saves a header with saveHeader, writes lines with acceptLine, then reads order0,
 * order1, product and lot_cost back with plain SQL. No session makes sales here; the tests insert
 * invoice1 rows directly, and onHand, edits and deletes must then respect what was drawn.
 * Questions and messages go through the shop's scripted prompter: its queued answers decide each
 * confirmation, and the tests compare the texts it records. The edit permission and the authority
 * are set through static calls rather than per session, and the tests that change them end with
 * revokeAuthority.
 */
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/LotCost.h"
#include "core/Money.h"
#include "core/SchemaUpkeep.h"
#include "core/SqlDialect.h"
#include "core/Users.h"
#include "reports/ProfitListing.h"
#include "stock/ReceiptSession.h"
#include "stock/StockModel.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Builds Money from a literal amount. The optional from fromText is dereferenced directly, so only
// texts that parse, such as "2" or "12.5", are passed in.
Money m(const char *text)
{
    return *Money::fromText(QString::fromLatin1(text));
}

double number(Database &db, const QString &sql, const QVariantMap &binds = {})
{
    return db.scalar(sql, binds).toDouble();
}

// Every product gets buying price 5, selling prices 9 down to 5 and the warranty term "1 ด.".
// Later checks, such as pro_bprice staying 5 or pro_sprice staying 9, lean on these defaults. A
// null lot default is written as an empty string, so lot_default reads back as "" and not as NULL.
void addProduct(Database &db, const QString &code, double rate = 7, const QString &lotDefault = QString(),
                double proTotal = 0)
{
    db.exec(
        QStringLiteral("INSERT INTO product (pro_no, pro_name, pro_unit, pro_total, cut_stock, lot_default, "
                       "pro_bprice, pro_sprice, pro_sp2, pro_sp3, pro_sp4, pro_sp5, tax_rate, type_price, warn_term) "
                       "VALUES (:p, :n, 'EA', :t, '1', :l, 5, 9, 8, 7, 6, 5, :r, '0', '1 ด.')"),
        {{"p", code},
         {"n", code + QStringLiteral(" name")},
         {"t", proTotal},
         {"l", lotDefault.isNull() ? QStringLiteral("") : lotDefault},
         {"r", rate}});
}

// A shop with one supplier, one salesperson and products P1, P2 (7 % VAT) and P0 (no VAT).
struct Shop
{
    // typeVat goes into tanisys before any document is made. The totals rows use "1" for prices
    // that include VAT and "0" for prices before it. P0 is added with rate 0, and P1 and P2 with
    // the default rate of 7.
    explicit Shop(const QString &typeVat = QStringLiteral("1"))
    {
        db = shop.connect();
        db->exec(QStringLiteral("UPDATE tanisys SET type_vat = :t"), {{"t", typeVat}});
        db->exec(QStringLiteral("INSERT INTO supply (cust_no, cust_name, cust_card, cust_cre, cust_disc) "
                                "VALUES ('S01', 'Supplier One', '1234567890123', '0', 0)"));
        db->exec(QStringLiteral("INSERT INTO sale (sale_no, sale_name) VALUES ('E1', 'Clerk One')"));
        addProduct(*db, QStringLiteral("P1"));
        addProduct(*db, QStringLiteral("P2"));
        addProduct(*db, QStringLiteral("P0"), 0);
    }

    // A stored document of the kind with the bill discount.
    QString document(ReceiptSession &s, const QString &billDiscount = QStringLiteral("0"))
    {
        ReceiptHeaderDraft d;
        d.invDate = QStringLiteral("15/07/2026");
        d.custNo = QStringLiteral("S01");
        d.saleName = QStringLiteral("Clerk One");
        d.termIndex = 0;
        d.billDiscount = billDiscount;
        // qFatal stops the whole run, so no test goes on with a document that was never stored.
        const ReceiptSession::HeaderOutcome o = s.saveHeader(d);
        if (o.status != ReceiptSession::HeaderOutcome::Status::Saved)
            qFatal("the test document was not saved");
        return o.number;
    }

    // The five selling prices 20 to 16 map onto pro_sprice and pro_sp2 to pro_sp5: after a line is
    // written, pro_sp2 reads 19 and pro_sp5 reads 16, and zeroPriceAsks changes the first one to
    // test pro_sprice.
    static ReceiptLineDraft line(const QString &code, const QString &qty, const QString &price,
                                 const QString &lot = QString())
    {
        ReceiptLineDraft l;
        l.proNo = code;
        l.quantity = qty;
        l.unitPrice = price;
        l.lot = lot;
        l.sell = {QStringLiteral("20"), QStringLiteral("19"), QStringLiteral("18"), QStringLiteral("17"),
                  QStringLiteral("16")};
        return l;
    }

    // The scalar is cut to int, which is exact for COUNT(*).
    int count(const QString &sql, const QVariantMap &binds = {}) { return int(number(*db, sql, binds)); }

    // Declared before db, so db is destroyed first and its connection closes while the TestShop is
    // still alive.
    TestShop shop;
    std::unique_ptr<Database> db;
};

// The kept costs, row by row, in key order.
QStringList keptCosts(Database &db)
{
    QStringList rows;
    // Ordered by the key, so two reads of the same figures compare line by line.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT PRO_NO, LOT, COST, VALUE_SUM, QTY_SUM, LINES FROM lot_cost ORDER BY PRO_NO, LOT"));
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < 6; ++i)
            row << QString::number(q.value(i).toDouble(), 'g', 17) + (i < 2 ? q.value(i).toString() : QString());
        rows << row.join(u'|');
    }
    return rows;
}

// The profit rows of July 2026 with their totals.
QStringList profitOf(Database &db)
{
    // The month covers the 15/07/2026 documents and the 20/07/2026 sale used below.
    ProfitListing listing(db);
    ProfitListing::Query q;
    q.from = QDate(2026, 7, 1);
    q.to = QDate(2026, 7, 31);
    const ProfitListing::Result r = listing.run(q);
    QStringList out;
    for (const QVariantList &row : r.rows.rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << v.toString();
        out << cells.join(u'|');
    }
    // The three totals follow the rows, so a change in either the rows or the totals fails the
    // comparison.
    out << r.buyTotal.toString() << r.saleTotal.toString() << r.difference.toString();
    return out;
}

using Status = ReceiptSession::LineOutcome::Status;

} // namespace

class TestReceiptSession : public QObject
{
    Q_OBJECT
private slots:
    void kindFollowsVatSetting_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("haveVat");
        QTest::addColumn<int>("kind");
        // Mode 3 becomes kind 4 when the shop has VAT ("1"); mode 4 stays 4 either way.
        QTest::newRow("flat rate") << 3 << "0" << 3;
        QTest::newRow("flat rate in a VAT shop") << 3 << "1" << 4;
        QTest::newRow("VAT") << 4 << "0" << 4;
    }
    void kindFollowsVatSetting()
    {
        QFETCH(int, mode);
        QFETCH(QString, haveVat);
        QFETCH(int, kind);
        QCOMPARE(ReceiptSession::kindFor(mode, haveVat), kind);
    }

    // Line and header figures of the three document forms.
    void totals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typeVat");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("billDiscount");
        QTest::addColumn<double>("linePrice");
        QTest::addColumn<double>("lineTax");
        QTest::addColumn<double>("lineTotal");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("afterDiscount");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("sumTotal");
        // Prices include VAT here: 10 × 10.70 = 107 on the line, of which 107 × 7 / 107 = 7 is
        // tax, so the header's net total is 100.
        QTest::newRow("VAT included 10 x 10.70")
            << 4 << "1"
            << "P1"
            << "10"
            << "10.70"
            << "0" << 107.0 << 7.0 << 107.0 << 100.0 << 0.0 << 100.0 << 7.0 << 107.0;
        // Prices exclude VAT here: 3 × 33.33 = 99.99, and 99.99 × 0.07 = 6.9993 stays unrounded on
        // the line (total 106.9893), while the header rounds the tax to 7 and the grand total to
        // 106.99.
        QTest::newRow("VAT excluded 3 x 33.33")
            << 4 << "0"
            << "P1"
            << "3"
            << "33.33"
            << "0" << 99.99 << 6.9993 << 106.9893 << 99.99 << 0.0 << 99.99 << 7.0 << 106.99;
        // A bill discount of 30 on a kind 4 document is dropped, so the header shows discount 0.
        QTest::newRow("VAT document keeps no bill discount")
            << 4 << "0"
            << "P1"
            << "1"
            << "100"
            << "30" << 100.0 << 7.0 << 107.0 << 100.0 << 0.0 << 100.0 << 7.0 << 107.0;
        // Kind 3 keeps the discount and has no tax: 10 × 100 = 1000, less 50, gives 950.
        QTest::newRow("flat rate 1000 less 50")
            << 3 << "1"
            << "P1"
            << "10"
            << "100"
            << "50" << 1000.0 << 0.0 << 1000.0 << 1000.0 << 50.0 << 950.0 << 0.0 << 950.0;
    }
    void totals()
    {
        QFETCH(int, kind);
        QFETCH(QString, typeVat);
        QFETCH(QString, product);
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, billDiscount);
        Shop shop(typeVat);
        // The kind comes from the row, while typeVat decides whether the typed prices include VAT.
        ReceiptSession s(*shop.db, kind);
        const QString doc = shop.document(s, billDiscount);
        // The fifth character of the document number is the kind digit.
        QCOMPARE(doc.mid(4, 1), QString::number(kind));
        QCOMPARE(s.acceptLine(doc, Shop::line(product, qty, price)).status, Status::Written);

        QFETCH(double, linePrice);
        QFETCH(double, lineTax);
        QFETCH(double, lineTotal);
        QFETCH(double, total);
        QFETCH(double, discount);
        QFETCH(double, afterDiscount);
        QFETCH(double, tax);
        QFETCH(double, sumTotal);
        QSqlQuery l = shop.db->exec(QStringLiteral("SELECT price, tax, total, stk_post FROM order1 WHERE inv_no = :n"),
                                    {{"n", doc}});
        QVERIFY(l.next());
        QCOMPARE(l.value(0).toDouble(), linePrice);
        QCOMPARE(l.value(1).toDouble(), lineTax);
        QCOMPARE(l.value(2).toDouble(), lineTotal);
        // The written product line carries stk_post 2, while the sales these tests insert use 1.
        QCOMPARE(l.value(3).toDouble(), 2.0);
        QSqlQuery h = shop.db->exec(QStringLiteral("SELECT total, discount, after_discount, tax, sum_total, tax_rate "
                                                   "FROM order0 WHERE inv_no = :n"),
                                    {{"n", doc}});
        QVERIFY(h.next());
        QCOMPARE(h.value(0).toDouble(), total);
        QCOMPARE(h.value(1).toDouble(), discount);
        QCOMPARE(h.value(2).toDouble(), afterDiscount);
        QCOMPARE(h.value(3).toDouble(), tax);
        QCOMPARE(h.value(4).toDouble(), sumTotal);
        // The header rate is 7 only for kind 4.
        QCOMPARE(h.value(5).toDouble(), kind == 4 ? 7.0 : 0.0);
    }

    // A named lot is received once per product; the no-lot lot any number of times.
    void duplicateLot_data()
    {
        QTest::addColumn<QString>("firstProduct");
        QTest::addColumn<QString>("firstLot");
        QTest::addColumn<QString>("secondProduct");
        QTest::addColumn<QString>("secondLot");
        QTest::addColumn<bool>("refused");
        // Blanks around the lot are trimmed before the check, so " L1 " counts as L1. Another
        // product or another lot passes, and an empty lot is never refused.
        QTest::newRow("same product, same lot") << "P1"
                                                << "L1"
                                                << "P1"
                                                << "L1" << true;
        QTest::newRow("same lot with blanks") << "P1"
                                              << "L1"
                                              << "P1"
                                              << " L1 " << true;
        QTest::newRow("another product") << "P1"
                                         << "L1"
                                         << "P2"
                                         << "L1" << false;
        QTest::newRow("another lot") << "P1"
                                     << "L1"
                                     << "P1"
                                     << "L2" << false;
        QTest::newRow("empty lot") << "P1"
                                   << ""
                                   << "P1"
                                   << "" << false;
    }
    void duplicateLot()
    {
        QFETCH(QString, firstProduct);
        QFETCH(QString, firstLot);
        QFETCH(QString, secondProduct);
        QFETCH(QString, secondLot);
        QFETCH(bool, refused);
        Shop shop;
        ReceiptSession s(*shop.db, 4);
        const QString doc = shop.document(s);
        QCOMPARE(s.acceptLine(doc, Shop::line(firstProduct, "5", "10", firstLot)).status, Status::Written);
        // Cleared so that only the second line's messages are compared.
        shop.shop.prompter.clear();
        const ReceiptSession::LineOutcome o = s.acceptLine(doc, Shop::line(secondProduct, "3", "10", secondLot));
        QCOMPARE(o.status, refused ? Status::DuplicateLot : Status::Written);
        QCOMPARE(shop.count(QStringLiteral("SELECT COUNT(*) FROM order1")), refused ? 1 : 2);
        if (refused) {
            // The message names the product and the lot, separated by two blanks.
            QCOMPARE(shop.shop.prompter.texts(),
                     QStringList{QStringLiteral("รหัสสินค้า และ Lot-NO. หรือ SN ซ้ำ P1  L1 ไม่สามารถบันทึกได้ ตรวจสอบด้วย... ")});
        } else {
            // The lot is stored without its blanks.
            QCOMPARE(shop.count(QStringLiteral("SELECT COUNT(*) FROM order1 WHERE attrib = :l"),
                                {{"l", secondLot.trimmed()}}),
                     firstLot == secondLot.trimmed() ? 2 : 1);
        }
    }

    // A receipt line of 10 of which 8 were sold: it may not shrink below what was drawn from it.
    void editAfterSales_data()
    {
        QTest::addColumn<QString>("newQuantity");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("onHandAfter");
        // 10 received and 8 sold leave 2. Going to 3 would leave −5, so it is refused and on hand
        // stays 2; going to 8 leaves 0; going to 12 leaves 4.
        QTest::newRow("10 to 3 refused") << "3" << false << 2.0;
        QTest::newRow("10 to 8 accepted") << "8" << true << 0.0;
        QTest::newRow("10 to 12 accepted") << "12" << true << 4.0;
    }
    void editAfterSales()
    {
        QFETCH(QString, newQuantity);
        QFETCH(bool, accepted);
        QFETCH(double, onHandAfter);
        Shop shop;
        ReceiptSession s(*shop.db, 4);
        const QString doc = shop.document(s);
        const ReceiptSession::LineOutcome added = s.acceptLine(doc, Shop::line("P1", "10", "10", "A"));
        QCOMPARE(added.status, Status::Written);
        // A sale of 8 from lot A, written straight into invoice1 with stk_post 1, which onHand
        // subtracts.
        shop.db->exec(QStringLiteral("INSERT INTO invoice1 (inv_no, pro_no, attrib, pro_qty, stk_post) "
                                     "VALUES ('POS11000001', 'P1', 'A', 8, 1)"));
        QCOMPARE(s.onHand("P1", "A"), m("2"));
        shop.shop.prompter.clear();
        ReceiptLineDraft edit = Shop::line("P1", newQuantity, "10", "A");
        // Setting editAuto to the stored line's key makes acceptLine change that line instead of
        // adding another one.
        edit.editAuto = added.lineAuto;
        const ReceiptSession::LineOutcome o = s.acceptLine(doc, edit);
        QCOMPARE(o.status, accepted ? Status::Written : Status::QuantityShort);
        QCOMPARE(s.onHand("P1", "A").toDouble(), onHandAfter);
        QCOMPARE(
            number(*shop.db, QStringLiteral("SELECT pro_qty FROM order1 WHERE auto = :a"), {{"a", added.lineAuto}}),
            accepted ? newQuantity.toDouble() : 10.0);
        if (!accepted)
            QCOMPARE(shop.shop.prompter.texts(), QStringList{QStringLiteral("จำนวนไม่พอ...")});
        // The header follows the stored line (prices include VAT: the grand total is the amount).
        QCOMPARE(number(*shop.db, QStringLiteral("SELECT sum_total FROM order0 WHERE inv_no = :n"), {{"n", doc}}),
                 (accepted ? newQuantity.toDouble() : 10.0) * 10.0);
    }

    // A line without a product counts nowhere and never changes a balance.
    void freeLine()
    {
        Shop shop;
        ReceiptSession s(*shop.db, 4);
        const QString doc = shop.document(s);
        const Money before = s.onHand("P1", "");
        ReceiptLineDraft l = Shop::line(QString(), "2", "50");
        // With neither a product code nor a free name the result is NoProduct, and nothing is
        // stored.
        QCOMPARE(s.acceptLine(doc, l).status, Status::NoProduct);
        QCOMPARE(shop.shop.prompter.texts().last(), QStringLiteral("ยังไม่มีรายกา สินค้า ...."));
        l.freeName = QStringLiteral("Freight");
        // With a free name the same draft is written: price 2 × 50 = 100 and stk_post 0, so no
        // balance moves.
        QCOMPARE(s.acceptLine(doc, l).status, Status::Written);
        QSqlQuery q = shop.db->exec(QStringLiteral("SELECT pro_no, pro_name, stk_post, pro_qty, price FROM order1"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString());
        QCOMPARE(q.value(1).toString(), QStringLiteral("Freight"));
        QCOMPARE(q.value(2).toDouble(), 0.0);
        QCOMPARE(q.value(4).toDouble(), 100.0);
        QCOMPARE(s.onHand("P1", ""), before);
        // An empty product has no balance at all, so onHand gives a default Money.
        QCOMPARE(s.onHand("", ""), Money());
        QCOMPARE(number(*shop.db, QStringLiteral("SELECT sum_total FROM order0")), 100.0);
    }

    // The product takes the prices of a new line and of its newest receipt, never of an older one.
    void productPricesFromNewestReceipt()
    {
        Shop shop;
        ReceiptSession s(*shop.db, 4);
        const QString doc = shop.document(s);
        // The first P1 line sets the buying price to 11 and takes the selling prices from the
        // draft, so pro_sp5 reads 16.
        const ReceiptSession::LineOutcome older = s.acceptLine(doc, Shop::line("P1", "1", "11", "A"));
        QVERIFY(older.productUpdated);
        QCOMPARE(number(*shop.db, QStringLiteral("SELECT pro_bprice FROM product WHERE pro_no = 'P1'")), 11.0);
        QCOMPARE(number(*shop.db, QStringLiteral("SELECT pro_sp5 FROM product WHERE pro_no = 'P1'")), 16.0);
        // Lot B at 12 is now the newest receipt and replaces 11.
        const ReceiptSession::LineOutcome newer = s.acceptLine(doc, Shop::line("P1", "1", "12", "B"));
        QCOMPARE(number(*shop.db, QStringLiteral("SELECT pro_bprice FROM product WHERE pro_no = 'P1'")), 12.0);

        // Editing the older lot A line to 9 changes only that line: productUpdated is false and
        // the product keeps 12.
        ReceiptLineDraft edit = Shop::line("P1", "2", "9", "A");
        edit.editAuto = older.lineAuto;
        const ReceiptSession::LineOutcome o = s.acceptLine(doc, edit);
        QCOMPARE(o.status, Status::Written);
        QVERIFY(!o.productUpdated);
        QCOMPARE(number(*shop.db, QStringLiteral("SELECT pro_bprice FROM product WHERE pro_no = 'P1'")), 12.0);
        QCOMPARE(
            number(*shop.db, QStringLiteral("SELECT unit_price FROM order1 WHERE auto = :a"), {{"a", older.lineAuto}}),
            9.0);

        // Editing the newest line does update the product, to 13.
        edit = Shop::line("P1", "1", "13", "B");
        edit.editAuto = newer.lineAuto;
        QVERIFY(s.acceptLine(doc, edit).productUpdated);
        QCOMPARE(number(*shop.db, QStringLiteral("SELECT pro_bprice FROM product WHERE pro_no = 'P1'")), 13.0);
    }

    // A price of 0 replaces a product's price only when the user says so.
    void zeroPriceAsks_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<double>("sprice");
        QTest::newRow("Yes writes 0") << true << 0.0;
        QTest::newRow("No keeps the price") << false << 9.0;
    }
    void zeroPriceAsks()
    {
        QFETCH(bool, yes);
        QFETCH(double, sprice);
        Shop shop;
        ReceiptSession s(*shop.db, 4);
        const QString doc = shop.document(s);
        ReceiptLineDraft l = Shop::line("P1", "1", "10");
        // A zero first selling price triggers exactly one question.
        l.sell[0] = QStringLiteral("0");
        shop.shop.prompter.clear();
        // One answer is queued for the one question. Yes writes 0 to pro_sprice and No leaves the
        // default 9. pro_sp2 takes 19 either way, and the line itself stores 0.
        shop.shop.prompter.answers = {yes ? Prompter::Answer::Yes : Prompter::Answer::No};
        QCOMPARE(s.acceptLine(doc, l).status, Status::Written);
        QCOMPARE(shop.shop.prompter.shown.size(), 1);
        QCOMPARE(shop.shop.prompter.shown.first().kind, ScriptedPrompter::Shown::Ask);
        QVERIFY(shop.shop.prompter.shown.first().text.startsWith(QStringLiteral("มีข้อมูลราคา 0 บาท ....")));
        QCOMPARE(number(*shop.db, QStringLiteral("SELECT pro_sprice FROM product WHERE pro_no = 'P1'")), sprice);
        QCOMPARE(number(*shop.db, QStringLiteral("SELECT pro_sp2 FROM product WHERE pro_no = 'P1'")), 19.0);
        QCOMPARE(number(*shop.db, QStringLiteral("SELECT pro_sprice FROM order1")), 0.0);
    }

    // A typed lot may become the lot counter sales take.
    void lotDefault_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("lotDefault");
        QTest::newRow("Yes") << true << "L9";
        QTest::newRow("No") << false << "";
    }
    void lotDefault()
    {
        QFETCH(bool, yes);
        QFETCH(QString, lotDefault);
        Shop shop;
        // This test uses kind 3. The lot L9 on a new line brings the question whether it should
        // become the product's lot default.
        ReceiptSession s(*shop.db, 3);
        const QString doc = shop.document(s);
        shop.shop.prompter.clear();
        shop.shop.prompter.answers = {yes ? Prompter::Answer::Yes : Prompter::Answer::No};
        QCOMPARE(s.acceptLine(doc, Shop::line("P1", "1", "10", "L9")).status, Status::Written);
        QCOMPARE(shop.db->scalar(QStringLiteral("SELECT lot_default FROM product WHERE pro_no = 'P1'")).toString(),
                 lotDefault);
        QCOMPARE(shop.shop.prompter.shown.first().text,
                 QStringLiteral("ต้องการให้ Lot No. หรือ S/N นี้ เป็น ค่าปริยาย ที่จะขายหรือไม่... "));
        // The confirmation naming L9 appears only after Yes; after No, lot_default stays the empty
        // string that addProduct wrote.
        QCOMPARE(shop.shop.prompter.saw(QStringLiteral("ใช้  L9  เป็น Lot Default...")), yes);
    }

    // Another product or lot on a stored line removes the old line and adds the new one.
    void changeLot_data()
    {
        QTest::addColumn<double>("sold");
        QTest::addColumn<bool>("accepted");
        // With nothing sold, the lot A line may become P2 lot B. With 4 of the 10 sold, removing
        // it would leave −4, so the edit is refused.
        QTest::newRow("nothing sold") << 0.0 << true;
        QTest::newRow("part of the old lot sold") << 4.0 << false;
    }
    void changeLot()
    {
        QFETCH(double, sold);
        QFETCH(bool, accepted);
        Shop shop;
        ReceiptSession s(*shop.db, 4);
        const QString doc = shop.document(s);
        const ReceiptSession::LineOutcome a = s.acceptLine(doc, Shop::line("P1", "10", "10", "A"));
        // The sale is inserted only for the second row.
        if (sold > 0)
            shop.db->exec(QStringLiteral("INSERT INTO invoice1 (inv_no, pro_no, attrib, pro_qty, stk_post) "
                                         "VALUES ('POS11000001', 'P1', 'A', :q, 1)"),
                          {{"q", sold}});
        // Both the product and the lot change, so the old line is removed and a new one is added
        // in a single step.
        ReceiptLineDraft edit = Shop::line("P2", "10", "10", "B");
        edit.editAuto = a.lineAuto;
        const ReceiptSession::LineOutcome o = s.acceptLine(doc, edit);
        QCOMPARE(o.status, accepted ? Status::Written : Status::QuantityShort);
        // Either way one line remains: the new one, or the untouched old one.
        QCOMPARE(shop.count(QStringLiteral("SELECT COUNT(*) FROM order1")), 1);
        // If accepted, lot A drops to 0 and lot B holds 10. If refused, lot A keeps 10 − 4 = 6 and
        // lot B stays empty.
        QCOMPARE(s.onHand("P1", "A").toDouble(), accepted ? 0.0 : 10.0 - sold);
        QCOMPARE(s.onHand("P2", "B").toDouble(), accepted ? 10.0 : 0.0);
        if (!accepted)
            QVERIFY(shop.shop.prompter.texts().last().startsWith(QStringLiteral("Product not enought")));
    }

    // Quantities above 0, prices not negative, dates real dates: otherwise nothing is written.
    void refusedEntries_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        const QString numberMsg = QStringLiteral("ตัวเลข...ไม่ถูกต้อง ");
        const QString dateMsg = QStringLiteral("รายละเอียดข้อมูลวันที่ ไม่สามรถบันทึกได้ ");
        // Each row breaks one rule and expects its status and last message: a quantity that is
        // text, zero or negative, a negative price, a discount that is text, then the dates.
        QTest::newRow("quantity text") << "abc"
                                       << "10"
                                       << "0"
                                       << "" << int(Status::BadNumber) << numberMsg;
        QTest::newRow("quantity 0") << "0"
                                    << "10"
                                    << "0"
                                    << "" << int(Status::BadNumber) << numberMsg;
        QTest::newRow("quantity negative") << "-1"
                                           << "10"
                                           << "0"
                                           << "" << int(Status::BadNumber) << numberMsg;
        QTest::newRow("price negative") << "1"
                                        << "-5"
                                        << "0"
                                        << "" << int(Status::BadNumber) << numberMsg;
        QTest::newRow("discount text") << "1"
                                       << "5"
                                       << "x"
                                       << "" << int(Status::BadNumber) << numberMsg;
        // 31 February is not a real date, and 1/1/2026 lacks the two-digit day and month.
        QTest::newRow("expiry not a date") << "1"
                                           << "5"
                                           << "0"
                                           << "31/02/2026" << int(Status::BadDate) << dateMsg;
        QTest::newRow("expiry short") << "1"
                                      << "5"
                                      << "0"
                                      << "1/1/2026" << int(Status::BadDate) << dateMsg;
    }
    void refusedEntries()
    {
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, discount);
        QFETCH(QString, expiry);
        QFETCH(int, status);
        QFETCH(QString, message);
        Shop shop;
        ReceiptSession s(*shop.db, 4);
        const QString doc = shop.document(s);
        ReceiptLineDraft l = Shop::line("P1", qty, price);
        l.discount = discount;
        l.expDate = expiry;
        QCOMPARE(int(s.acceptLine(doc, l).status), status);
        QCOMPARE(shop.shop.prompter.texts().last(), message);
        QCOMPARE(shop.count(QStringLiteral("SELECT COUNT(*) FROM order1")), 0);
        // The buying price keeps addProduct's 5, so a refused line leaves the product alone.
        QCOMPARE(number(*shop.db, QStringLiteral("SELECT pro_bprice FROM product WHERE pro_no = 'P1'")), 5.0);
    }

    // Expiry and warranty dates of either era are stored in one era each.
    void datesStoredInOneEra_data()
    {
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<QString>("warranty");
        QTest::addColumn<QString>("storedExpiry");
        QTest::addColumn<QString>("storedWarranty");
        // Expiry is stored in the Gregorian era and warranty in the Buddhist era, 543 years later.
        // Expiry 2569 becomes 2026 and warranty 2027 becomes 2570; a value already in its era
        // stays as it is.
        QTest::newRow("Buddhist era") << "31/12/2569"
                                      << "30/06/2570"
                                      << "31/12/2026"
                                      << "30/06/2570";
        QTest::newRow("Gregorian") << "31/12/2026"
                                   << "30/06/2027"
                                   << "31/12/2026"
                                   << "30/06/2570";
    }
    void datesStoredInOneEra()
    {
        QFETCH(QString, expiry);
        QFETCH(QString, warranty);
        QFETCH(QString, storedExpiry);
        QFETCH(QString, storedWarranty);
        Shop shop;
        ReceiptSession s(*shop.db, 4);
        const QString doc = shop.document(s);
        ReceiptLineDraft l = Shop::line("P1", "1", "10");
        l.expDate = expiry;
        l.warnDate = warranty;
        QCOMPARE(s.acceptLine(doc, l).status, Status::Written);
        QSqlQuery q = shop.db->exec(QStringLiteral("SELECT exp_date, warn_date FROM order1"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), storedExpiry);
        QCOMPARE(q.value(1).toString(), storedWarranty);
    }

    // Stored dates of either era shown with the Gregorian year; anything else as it is.
    void dateOnScreen_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // 2570 − 543 = 2027. A Gregorian year, an empty text and text that is not a date come back
        // unchanged.
        QTest::newRow("Buddhist era") << "30/06/2570"
                                      << "30/06/2027";
        QTest::newRow("Gregorian") << "31/12/2026"
                                   << "31/12/2026";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no date") << "soon"
                                 << "soon";
    }
    void dateOnScreen()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(ReceiptSession::dateOnScreen(stored), shown);
    }

    // Both kinds of receipt are named in the screen language.
    void titleInTheScreenLanguage_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        // The screen languages "0", "1" and "2" select the title. The English titles end in two
        // blanks, and the comparison includes them.
        QTest::newRow("flat th") << 3 << "0"
                                 << "ซื้อสินค้า/วัตถุดิบ โดยภาษีเหมาจ่าย";
        QTest::newRow("vat th") << 4 << "0"
                                << "ซื้อสินค้า/วัตถุดิบ โดยภาษีมูลค่าเพิ่ม";
        QTest::newRow("flat en") << 3 << "1"
                                 << "Buy No VAT  ";
        QTest::newRow("vat en") << 4 << "1"
                                << "Buy VAT  ";
        QTest::newRow("vat lo") << 4 << "2"
                                << "ຊື້ສິນຄ້າໂດຍພາສີມູນຄ່າເພີ່ມ";
    }
    void titleInTheScreenLanguage()
    {
        QFETCH(int, kind);
        QFETCH(QString, language);
        QFETCH(QString, title);
        Shop shop;
        AppContext::instance().screenLanguage = language;
        ReceiptSession s(*shop.db, kind);
        QCOMPARE(s.title(), title);
    }

    void warrantyFromTerm()
    {
        // A term of "1 ด." from 15/01/2026 ends on 14/02, written with the Buddhist year 2569
        // (2026 + 543); an empty term ends on the start date itself.
        QCOMPARE(ReceiptSession::warrantyEnd(QStringLiteral("1 ด."), QDate(2026, 1, 15)), QStringLiteral("14/02/2569"));
        QCOMPARE(ReceiptSession::warrantyEnd(QString(), QDate(2026, 1, 15)), QStringLiteral("15/01/2569"));
    }

    // A failed write shows the lock message and leaves the document and the product as they were.
    void lockedDatabaseChangesNothing()
    {
        Shop shop;
        ReceiptSession s(*shop.db, 4);
        const QString doc = shop.document(s);
        QCOMPARE(s.acceptLine(doc, Shop::line("P1", "1", "10")).status, Status::Written);
        // Another workstation holds the lock the write needs.
        auto other = shop.shop.connect();
        // The transaction lives in an optional so that reset() can end it, releasing the product
        // lock, before the checks read the database.
        std::optional<Transaction> held(std::in_place, *other);
        // P1 is locked inside that open transaction, so the session's next write on P1 cannot go
        // through.
        other->dialect().lockProduct(*other, QStringLiteral("P1"));
        shop.shop.prompter.clear();
        const ReceiptSession::LineOutcome o = s.acceptLine(doc, Shop::line("P1", "5", "99"));
        held.reset();
        QCOMPARE(o.status, Status::Locked);
        // The lock message is followed by one blank.
        QCOMPARE(shop.shop.prompter.texts().last(), Database::lockMessage() + QLatin1Char(' '));
        QCOMPARE(shop.count(QStringLiteral("SELECT COUNT(*) FROM order1")), 1);
        // Buying price 10 and grand total 10 are still those of the first line, 1 × 10.
        QCOMPARE(number(*shop.db, QStringLiteral("SELECT pro_bprice FROM product WHERE pro_no = 'P1'")), 10.0);
        QCOMPARE(number(*shop.db, QStringLiteral("SELECT sum_total FROM order0")), 10.0);
    }

    // Header checks in order, each with its message; nothing is stored.
    void headerChecks_data()
    {
        QTest::addColumn<int>("term");
        QTest::addColumn<QString>("sale");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QStringList>("messages");
        // A term of -1 and an empty salesperson each give one message. The third row shows that a
        // missing supplier does not stop the date check: both messages appear, in order.
        QTest::newRow("no term") << -1 << "Clerk One"
                                 << "S01"
                                 << "15/07/2026" << QStringList{QStringLiteral("ข้อมูล กำหนดชำระเงิน ไม่ถูกต้อง ...")};
        QTest::newRow("no salesperson") << 0 << ""
                                        << "S01"
                                        << "15/07/2026" << QStringList{QStringLiteral("ข้อมูล พนักงาน ไม่ถูกต้อง ...")};
        QTest::newRow("no supplier, bad date") << 0 << "Clerk One"
                                               << ""
                                               << "32/07/2026"
                                               << QStringList{QStringLiteral("ขาดรายละเอียดผู้ขาย ไม่สามรถบันทึกได้ "),
                                                              QStringLiteral("รายละเอียดข้อมูลวันที่ ไม่สามรถบันทึกได้ ")};
        // The date is "dd/mm/yyyy" with slashes, as on a sales document.
        const QStringList badDate{QStringLiteral("รายละเอียดข้อมูลวันที่ ไม่สามรถบันทึกได้ ")};
        // Dashes, points, blanks and year 0000 are all refused.
        QTest::newRow("date with dashes") << 0 << "Clerk One"
                                          << "S01"
                                          << "15-07-2024" << badDate;
        QTest::newRow("date with points") << 0 << "Clerk One"
                                          << "S01"
                                          << "15.07.2024" << badDate;
        QTest::newRow("date with blanks") << 0 << "Clerk One"
                                          << "S01"
                                          << "15 07 2024" << badDate;
        QTest::newRow("year 0") << 0 << "Clerk One"
                                << "S01"
                                << "15/07/0000" << badDate;
    }
    void headerChecks()
    {
        QFETCH(int, term);
        QFETCH(QString, sale);
        QFETCH(QString, supplier);
        QFETCH(QString, date);
        QFETCH(QStringList, messages);
        Shop shop;
        ReceiptSession s(*shop.db, 3);
        ReceiptHeaderDraft d;
        d.termIndex = term;
        d.saleName = sale;
        d.custNo = supplier;
        d.invDate = date;
        QCOMPARE(s.saveHeader(d).status, ReceiptSession::HeaderOutcome::Status::Invalid);
        QCOMPARE(shop.shop.prompter.texts(), messages);
        // No header row is stored in any of the cases.
        QCOMPARE(shop.count(QStringLiteral("SELECT COUNT(*) FROM order0")), 0);
    }

    // The stored header: supplier, salesperson code, term, due date, billing key.
    void headerColumns()
    {
        Shop shop;
        ReceiptSession s(*shop.db, 3);
        ReceiptHeaderDraft d;
        d.invDate = QStringLiteral("15/07/2026");
        d.custNo = QStringLiteral("S01");
        d.saleName = QStringLiteral("Clerk One");
        // This gives cust_cre "5" and a due date 30 days after 15/07/2026, that is 14/08/2026.
        d.termIndex = 5; // 30 days
        d.refOrder = QStringLiteral("INV-778");
        const ReceiptSession::HeaderOutcome o = s.saveHeader(d);
        QCOMPARE(o.status, ReceiptSession::HeaderOutcome::Status::Saved);
        // Document numbers start with the kind's five-character series head.
        QCOMPARE(o.number.left(5), s.seriesHead());
        const std::optional<ReceiptHeader> h = s.header(o.number);
        QVERIFY(h);
        QCOMPARE(h->custName, QStringLiteral("Supplier One"));
        QCOMPARE(h->custCard, QStringLiteral("1234567890123"));
        // The salesperson is given by name and stored by code, E1.
        QCOMPARE(h->saleNo, QStringLiteral("E1"));
        QCOMPARE(h->custCre, QStringLiteral("5"));
        QCOMPARE(h->dueDate, QStringLiteral("14/08/2026"));
        QCOMPARE(h->row.value("p_bill").toString(), QStringLiteral("026083S01"));
        QCOMPARE(h->row.value("fg_ok").toInt(), 0);
        QCOMPARE(h->refOrder, QStringLiteral("INV-778"));
        QCOMPARE(s.documentNumbers(), QStringList{o.number});
        // The que table holds the number just saved.
        QCOMPARE(shop.db->scalar(QStringLiteral("SELECT que_ord_n FROM que")).toString(), o.number);
        // Another kind's list does not see it.
        ReceiptSession vat(*shop.db, 4);
        // Each kind lists only its own documents.
        QVERIFY(vat.documentNumbers().isEmpty());
        // A supplier name search matches from the start: "Supp" finds the one document and "upp"
        // finds none. An empty date search finds the document as well.
        QCOMPARE(s.search(ReceiptSession::SearchBy::SupplierName, QStringLiteral("Supp")).size(), 1);
        QCOMPARE(s.search(ReceiptSession::SearchBy::SupplierName, QStringLiteral("upp")).size(), 0);
        QCOMPARE(s.search(ReceiptSession::SearchBy::Date, QString()).size(), 1);
    }

    // The kept costs of products and lots follow every write, edit and delete of a receipt line:
    // after each step they equal costs made again from all receipt lines, and so does profit.
    void keptCostsFollowReceiptLines_data()
    {
        QTest::addColumn<QString>("step");
        // Each step starts from the same lines; "write" changes nothing after them.
        QTest::newRow("lines written") << "write";
        QTest::newRow("price edited") << "price";
        QTest::newRow("lot renamed") << "lot";
        QTest::newRow("product changed") << "product";
        QTest::newRow("lot line deleted") << "delete";
        QTest::newRow("document deleted") << "document";
    }
    void keptCostsFollowReceiptLines()
    {
        QFETCH(QString, step);
        Shop shop;
        ReceiptSession s(*shop.db, 4);
        const QString doc = shop.document(s);
        const QString other = shop.document(s);
        // The first document holds P1 with no lot and P1 lots A and D. The second holds P2 lot B
        // and P2 with no lot. The third holds P2 lot E and P1 lot F, and it is the one deleted in
        // the "document" step.
        const ReceiptSession::LineOutcome a1 = s.acceptLine(doc, Shop::line("P1", "10", "5"));
        const ReceiptSession::LineOutcome a2 = s.acceptLine(doc, Shop::line("P1", "10", "7.35"));
        const ReceiptSession::LineOutcome l1 = s.acceptLine(doc, Shop::line("P1", "3", "10.70", "A"));
        const ReceiptSession::LineOutcome l2 = s.acceptLine(doc, Shop::line("P1", "2", "12", "D"));
        s.acceptLine(other, Shop::line("P2", "4", "9.99", "B"));
        s.acceptLine(other, Shop::line("P2", "6", "3.21"));
        const QString third = shop.document(s);
        QCOMPARE(s.acceptLine(third, Shop::line("P2", "5", "4.44", "E")).status, Status::Written);
        QCOMPARE(s.acceptLine(third, Shop::line("P1", "1", "8", "F")).status, Status::Written);
        for (const ReceiptSession::LineOutcome &o : {a1, a2, l1, l2})
            QCOMPARE(o.status, Status::Written);
        // The permission is on and two Yes answers are queued for whatever the step asks.
        Users::setDocumentEditPermission(true);
        shop.shop.prompter.answers = {Prompter::Answer::Yes, Prompter::Answer::Yes};
        if (step == QLatin1String("price") || step == QLatin1String("lot") || step == QLatin1String("product")) {
            // "price" changes a1's price from 5 to 6.10, "lot" renames l1's lot A to C, and
            // "product" moves l1 to P2 while keeping lot A.
            ReceiptLineDraft edit = step == QLatin1String("price") ? Shop::line("P1", "10", "6.10")
                                    : step == QLatin1String("lot") ? Shop::line("P1", "3", "10.70", "C")
                                                                   : Shop::line("P2", "3", "10.70", "A");
            edit.editAuto = step == QLatin1String("price") ? a1.lineAuto : l1.lineAuto;
            QCOMPARE(s.acceptLine(doc, edit).status, Status::Written);
        } else if (step == QLatin1String("delete")) {
            QCOMPARE(s.deleteLine(doc, l1.lineAuto), ReceiptSession::DeleteOutcome::Deleted);
        } else if (step == QLatin1String("document")) {
            QCOMPARE(s.deleteDocument(third), ReceiptSession::DeleteOutcome::Deleted);
        }
        // Authority is dropped so that it does not carry into the next test.
        ReceiptSession::revokeAuthority();
        // Sales of every product and lot in the month (written after the receipt steps, so no
        // stock guard refuses them).
        shop.db->exec(QStringLiteral(
            "INSERT INTO invoice (inv_no, inv_date, cust_no, sale_no) VALUES ('INV11000001', '20/07/2026', '', 'E1')"));
        // One unit is sold from every product and lot pair that may exist after any step,
        // including P1|C and P2|A, at 20 with no tax.
        for (const char *pl : {"P1|", "P1|A", "P1|C", "P1|D", "P1|F", "P2|", "P2|A", "P2|B", "P2|E"}) {
            const QStringList parts = QString::fromLatin1(pl).split(u'|');
            shop.db->exec(
                QStringLiteral(
                    "INSERT INTO invoice1 (inv_no, inv_date, pro_no, pro_name, attrib, pro_qty, tax, total, stk_post) "
                    "VALUES ('INV11000001', '20/07/2026', :p, :p, :l, 1, 0, 20, 1)"),
                {{"p", parts[0]}, {"l", parts[1]}});
        }
        const QStringList kept = keptCosts(*shop.db);
        const QStringList keptProfit = profitOf(*shop.db);
        QVERIFY(!kept.isEmpty());
        // The kept figures must equal a full rebuild from all receipt lines, and profit must come
        // out the same from both.
        LotCost::rebuild(*shop.db);
        QCOMPARE(kept, keptCosts(*shop.db));
        QCOMPARE(keptProfit, profitOf(*shop.db));
    }

    // Kept costs missing (a file from before them) or short of lines written without them (a
    // bulk loader) are made again from the receipt lines: at opening, and before a profit list.
    void keptCostsMadeAgain_data()
    {
        QTest::addColumn<QString>("how");
        // The first two rows start from a file without lot_cost; the third starts from a line
        // written outside the session.
        QTest::newRow("file without the table, at opening") << "opening";
        QTest::newRow("file without the table, from the table list") << "table list";
        QTest::newRow("line written without them, before profit") << "profit";
    }
    void keptCostsMadeAgain()
    {
        QFETCH(QString, how);
        Shop shop;
        ReceiptSession s(*shop.db, 4);
        const QString doc = shop.document(s);
        QCOMPARE(s.acceptLine(doc, Shop::line("P1", "10", "5")).status, Status::Written);
        QCOMPARE(s.acceptLine(doc, Shop::line("P2", "3", "10.70", "A")).status, Status::Written);
        const QStringList before = keptCosts(*shop.db);
        // Dropping the table and connecting again must bring the table back with the same rows.
        if (how == QLatin1String("opening")) {
            shop.db->exec(QStringLiteral("DROP TABLE lot_cost"));
            auto reopened = shop.shop.connect();
            QCOMPARE(keptCosts(*reopened), before);
            return;
        }
        if (how == QLatin1String("table list")) {
            // The table comes empty, with the script's key, among the tables added to older files.
            shop.db->exec(QStringLiteral("DROP TABLE lot_cost"));
            // One table is added back, and it is empty.
            QCOMPARE(SchemaUpkeep::addMissingTables(*shop.db), 1);
            QVERIFY(keptCosts(*shop.db).isEmpty());
            // Inserting the same PRO_NO and LOT twice must throw DbError, which shows the key is
            // in place.
            const QString insert = QStringLiteral("INSERT INTO lot_cost (PRO_NO, LOT, LINES) VALUES ('P9', 'L', 0)");
            shop.db->exec(insert);
            bool keyHeld = false;
            try {
                shop.db->exec(insert);
            } catch (const DbError &) {
                keyHeld = true;
            }
            QVERIFY(keyHeld);
            shop.db->exec(QStringLiteral("DELETE FROM lot_cost"));
            // With the table emptied, ensureCurrent reports true and refills it from the receipt
            // lines.
            QVERIFY(LotCost::ensureCurrent(*shop.db));
            QCOMPARE(keptCosts(*shop.db), before);
            return;
        }
        // A line inserted straight into order1, bypassing the session, leaves the kept costs as
        // they were until the profit listing runs. That run brings them up to date, and they must
        // then match a rebuild.
        shop.db->exec(QStringLiteral("INSERT INTO order1 (inv_no, inv_date, pro_no, attrib, pro_qty, unit_price, "
                                     "price, tax, total, stk_post) "
                                     "VALUES (:n, '16/07/2026', 'P1', '', 10, 8, 80, 0, 80, 2)"),
                      {{"n", doc}});
        QCOMPARE(keptCosts(*shop.db), before);
        profitOf(*shop.db);
        const QStringList after = keptCosts(*shop.db);
        QVERIFY(after != before);
        LotCost::rebuild(*shop.db);
        QCOMPARE(after, keptCosts(*shop.db));
    }

    // Deleting a line needs the authority and keeps its lot whole.
    void deleteLine()
    {
        Shop shop;
        ReceiptSession s(*shop.db, 4);
        const QString doc = shop.document(s);
        const ReceiptSession::LineOutcome a = s.acceptLine(doc, Shop::line("P1", "10", "10", "A"));
        // Without the permission the delete is refused with NoAuthority.
        Users::setDocumentEditPermission(false);
        QCOMPARE(s.deleteLine(doc, a.lineAuto), ReceiptSession::DeleteOutcome::NoAuthority);
        // A wrong password is refused with its message; the test admin's name and password grant
        // authority.
        QVERIFY(!s.grantAuthority(QStringLiteral("admin"), QStringLiteral("wrong")));
        QCOMPARE(shop.shop.prompter.texts().last(), QStringLiteral("ไม่พบข้อมูลผู้มีอำนาจนี้..."));
        QVERIFY(
            s.grantAuthority(QString::fromLatin1(TestShop::adminName), QString::fromLatin1(TestShop::adminPassword)));
        // With 4 of the 10 in lot A sold, deleting the line would leave −4, so the result is
        // Short.
        shop.db->exec(QStringLiteral("INSERT INTO invoice1 (inv_no, pro_no, attrib, pro_qty, stk_post) "
                                     "VALUES ('POS11000001', 'P1', 'A', 4, 1)"));
        QCOMPARE(s.deleteLine(doc, a.lineAuto), ReceiptSession::DeleteOutcome::Short);
        // With the sale gone, No declines and Yes deletes, which empties order1 and brings the
        // grand total back to 0.
        shop.db->exec(QStringLiteral("DELETE FROM invoice1"));
        shop.shop.prompter.answers = {Prompter::Answer::No};
        QCOMPARE(s.deleteLine(doc, a.lineAuto), ReceiptSession::DeleteOutcome::Declined);
        shop.shop.prompter.answers = {Prompter::Answer::Yes};
        QCOMPARE(s.deleteLine(doc, a.lineAuto), ReceiptSession::DeleteOutcome::Deleted);
        QCOMPARE(shop.shop.prompter.texts().last(), QStringLiteral("ลบรายการแล้ว..."));
        QCOMPARE(shop.count(QStringLiteral("SELECT COUNT(*) FROM order1")), 0);
        QCOMPARE(number(*shop.db, QStringLiteral("SELECT sum_total FROM order0")), 0.0);
        ReceiptSession::revokeAuthority();
    }

    // Deleting a document takes its lines with it, unless a lot it received was drawn from.
    void deleteDocument_data()
    {
        QTest::addColumn<double>("sold");
        QTest::addColumn<int>("outcome");
        QTest::newRow("untouched") << 0.0 << int(ReceiptSession::DeleteOutcome::Deleted);
        QTest::newRow("sold from a lot") << 1.0 << int(ReceiptSession::DeleteOutcome::Short);
    }
    void deleteDocument()
    {
        QFETCH(double, sold);
        QFETCH(int, outcome);
        Shop shop;
        ReceiptSession s(*shop.db, 4);
        // An earlier document, so que_ord_v has a number to return to after the delete.
        const QString first = shop.document(s);
        const QString doc = shop.document(s);
        // Lots A and B plus a free line make three lines in all.
        s.acceptLine(doc, Shop::line("P1", "3", "10", "A"));
        s.acceptLine(doc, Shop::line("P2", "2", "10", "B"));
        ReceiptLineDraft free = Shop::line(QString(), "1", "5");
        free.freeName = QStringLiteral("Freight");
        s.acceptLine(doc, free);
        // A sale from P2 lot B, only in the second row; deleting the document would leave lot B at
        // −1.
        if (sold > 0)
            shop.db->exec(QStringLiteral("INSERT INTO invoice1 (inv_no, pro_no, attrib, pro_qty, stk_post) "
                                         "VALUES ('POS11000001', 'P2', 'B', :q, 1)"),
                          {{"q", sold}});
        Users::setDocumentEditPermission(false);
        QCOMPARE(s.deleteDocument(doc), ReceiptSession::DeleteOutcome::NoAuthority);
        Users::setDocumentEditPermission(true);
        // Two Yes answers are queued for the questions the delete asks.
        shop.shop.prompter.answers = {Prompter::Answer::Yes, Prompter::Answer::Yes};
        QCOMPARE(int(s.deleteDocument(doc)), outcome);
        const bool deleted = outcome == int(ReceiptSession::DeleteOutcome::Deleted);
        // Short keeps all three lines and both headers. Deleted removes the document, leaving only
        // first, and que_ord_v goes back to it.
        QCOMPARE(shop.count(QStringLiteral("SELECT COUNT(*) FROM order1")), deleted ? 0 : 3);
        QCOMPARE(shop.count(QStringLiteral("SELECT COUNT(*) FROM order0")), deleted ? 1 : 2);
        QCOMPARE(shop.db->scalar(QStringLiteral("SELECT que_ord_v FROM que")).toString(), deleted ? first : doc);
        QCOMPARE(s.onHand("P1", "A").toDouble(), deleted ? 0.0 : 3.0);
        ReceiptSession::revokeAuthority();
    }

    // The panel's look-ups.
    void productLookup()
    {
        Shop shop;
        ReceiptSession s(*shop.db, 4);
        // The code look-up ignores case. The name look-up matches from the start, so "P2 n" finds
        // P2, but "name", which appears only at the end of every product name, finds nothing.
        QCOMPARE(s.findProduct(ReceiptSession::ProductColumn::Code, QStringLiteral("p1")), QStringLiteral("P1"));
        QCOMPARE(s.findProduct(ReceiptSession::ProductColumn::Name, QStringLiteral("P2 n")), QStringLiteral("P2"));
        QVERIFY(!s.findProduct(ReceiptSession::ProductColumn::Name, QStringLiteral("name")));
        const QString doc = shop.document(s);
        s.acceptLine(doc, Shop::line("P1", "1", "10", "B"));
        s.acceptLine(doc, Shop::line("P1", "1", "12.5", "A"));
        // Lots come back sorted, A before B, though B was written first.
        QCOMPARE(s.lots("P1"), (QStringList{"A", "B"}));
        // Old prices are those P1 was bought at from this supplier, in the order written; S02 has
        // none.
        QCOMPARE(s.oldPrices("P1", "S01"), (QList<Money>{m("10"), m("12.5")}));
        QVERIFY(s.oldPrices("P1", "S02").isEmpty());
    }

    // A NUL typed into a search or look-up of the window is left out: the search finds what the
    // text without it finds (a server refuses a NUL inside a text).
    void nulInTypedSearches_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        // A NUL character, placed inside each typed text.
        const QChar nul(0);
        // Each row expects what the text without the NUL finds. The series head alone lists the
        // one document, "15/07" and "Supp" find it by date and supplier, and the code, name and
        // salesperson look-ups find S01, P2 and E1.
        QTest::newRow("documents by number") << "number" << QString(nul) << "1";
        QTest::newRow("documents by date") << "date" << QString(QStringLiteral("15/07") + nul) << "1";
        QTest::newRow("documents by supplier") << "supplier name" << QString(QStringLiteral("Supp") + nul) << "1";
        QTest::newRow("supplier by code")
            << "supplier" << QString(QStringLiteral("S0") + nul + QStringLiteral("1")) << "S01";
        QTest::newRow("product by code") << "code" << QString(QStringLiteral("p") + nul + QStringLiteral("2")) << "P2";
        QTest::newRow("product by name") << "name" << QString(QStringLiteral("P2") + nul + QStringLiteral(" n"))
                                         << "P2";
        QTest::newRow("product row") << "product" << QString(QStringLiteral("P") + nul + QStringLiteral("2")) << "P2";
        QTest::newRow("salesperson") << "salesperson" << QString(QStringLiteral("Clerk") + nul + QStringLiteral(" One"))
                                     << "E1";
    }
    void nulInTypedSearches()
    {
        QFETCH(QString, what);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        Shop shop;
        ReceiptSession s(*shop.db, 3);
        // One document of kind 3 is stored, so each document search expects a count of 1.
        shop.document(s);
        using By = ReceiptSession::SearchBy;
        using Column = ReceiptSession::ProductColumn;
        QString got;
        // For the number search, the NUL comes right after the series head.
        if (what == QLatin1String("number"))
            got = QString::number(s.search(By::Number, s.seriesHead() + typed).size());
        else if (what == QLatin1String("date"))
            got = QString::number(s.search(By::Date, typed).size());
        else if (what == QLatin1String("supplier name"))
            got = QString::number(s.search(By::SupplierName, typed).size());
        else if (what == QLatin1String("supplier"))
            got = s.supplier(typed).value_or(ReceiptSupplier{}).code;
        else if (what == QLatin1String("code"))
            got = s.findProduct(Column::Code, typed).value_or(QString());
        else if (what == QLatin1String("name"))
            got = s.findProduct(Column::Name, typed).value_or(QString());
        else if (what == QLatin1String("product"))
            got = s.product(typed).value_or(ReceiptProduct{}).proNo;
        else if (what == QLatin1String("salesperson"))
            got = s.staffCode(typed);
        QCOMPARE(got, found);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestReceiptSession)
#include "tst_receiptsession.moc"
