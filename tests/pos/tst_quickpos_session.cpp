/*
 * Tests QuickPosSession, the counter sale, against a TestShop database: taking a customer, opening
 * a bill numbered from the que counter, adding lines under the price, cost, stock, scale-label and
 * discount rules, totals, holding and resuming, deleting bills, and payment with exchange rates
 * and cash checks. The Rig helper bundles a shop, one connection, the loaded settings and a
 * session. start() must come before any call on the session, and open() also takes the walk-in
 * customer and opens a bill. Most tests check both the session in memory and the invoice and
 * invoice1 rows, because the session writes each change as it is made.
 */
#include "QuickPosFixture.h"
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/CreditNoteLinks.h"
#include "core/Database.h"
#include "core/FormatFloat.h"
#include "core/NumberSeries.h"
#include "core/ScaleLabel.h"
#include "pos/HeldBills.h"
#include "pos/QuickPosSession.h"
#include "pos/QuickPosTexts.h"
#include "pricing/PricingScale.h"
#include "sales/CreditNoteSession.h"
#include "stock/StockGuard.h"

#include <QTest>
#include <memory>

using namespace QuickPosFixture;

namespace {

// A delivered shop, one connection and a counter session of the given kind.
struct Rig
{
    // The shop is built in the given language, and db comes from it. The sales person is set on
    // the process-wide AppContext, so every bill written afterwards records S01 (totals checks
    // sale_no).
    explicit Rig(int kind = 1, const QString &language = QStringLiteral("0"))
        : shop(language)
        , db(shop.connect())
    {
        // The kind is only stored here; settings are read later in start(), so setSetting calls
        // made between construction and start() take effect.
        requestedKind = kind;
        AppContext::instance().salesNo = QStringLiteral("S01");
        AppContext::instance().salesName = QStringLiteral("Somchai");
    }

    // Reloads the settings from the database and builds a new session, replacing any earlier one.
    // settings.kindFor may turn the requested kind into another one (a VAT shop turns kind 1 into
    // 2), and the pricing thresholds come from the stored PricingScale.
    QuickPosSession &start()
    {
        settings = QuickPosSettings::load(*db);
        session = std::make_unique<QuickPosSession>(*db, settings, settings.kindFor(requestedKind),
                                                    PricingScale::load(*db).thresholds);
        return *session;
    }

    // A new bill for the walk-in customer.
    QuickPosSession &open()
    {
        // qFatal stops the whole run, since every check after a failed walk-in bill would be
        // meaningless.
        start();
        if (session->takeCustomer(QStringLiteral("0")) != QuickPosSession::CustomerStatus::Found)
            qFatal("walk-in customer missing");
        if (session->openBill().status != QuickPosSession::OpenOutcome::Status::Opened)
            qFatal("bill not opened");
        return *session;
    }

    // shop is declared before db because members are built in declaration order, and db is made
    // from shop.connect().
    TestShop shop;
    std::unique_ptr<Database> db;
    QuickPosSettings settings;
    // Declared last, so it is destroyed first, before the settings and connection it was built
    // from; start() can replace it.
    std::unique_ptr<QuickPosSession> session;
    int requestedKind = 1;
};

using AddStatus = QuickPosSession::AddOutcome::Status;

} // namespace

class TestQuickPosSession : public QObject
{
    Q_OBJECT
private slots:
    // The have_vat setting overrides the requested kind only in one direction: a VAT shop turns
    // kind 1 into 2, and kind 2 stays 2 in either shop.
    void kindFollowsHaveVat_data()
    {
        QTest::addColumn<QString>("haveVat");
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("kind");
        QTest::newRow("flat-rate shop, kind 1") << "0" << 1 << 1;
        QTest::newRow("flat-rate shop, kind 2") << "0" << 2 << 2;
        QTest::newRow("VAT shop turns kind 1 into 2") << "1" << 1 << 2;
        QTest::newRow("VAT shop, kind 2") << "1" << 2 << 2;
    }
    void kindFollowsHaveVat()
    {
        QFETCH(QString, haveVat);
        QFETCH(int, requested);
        QFETCH(int, kind);
        Rig rig(requested);
        setSetting(*rig.db, "have_vat", haveVat);
        QuickPosSession &s = rig.open();
        QCOMPARE(s.kind(), kind);
        // The character at index 4 of the bill number carries the kind, and the header's inv_type
        // stores the same digit.
        QCOMPARE(s.billNo().mid(4, 1), QString::number(kind));
        QCOMPARE(headerValue(*rig.db, s.billNo(), "inv_type").toString(), QString::number(kind));
    }

    // The lines column is parsed as "qty x price @rate". Worked rows: kind 2 with tax on top, 3 ×
    // 33.33 = 99.99 plus 7 % (6.9993, shown as 7.00) = 106.99. With tax included, 107 splits into
    // 100.00 + 7.00. Kind 1 shows no tax: 150 − 20 = 130. A line at rate 0 adds no tax, so only
    // the 100 line gives 7.00.
    void totals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typeVat");
        QTest::addColumn<QStringList>("lines"); // "qty x price @rate"
        QTest::addColumn<QString>("cashDiscount");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("net");
        QTest::newRow("kind 1, two lines and 20 off") << 1 << "1" << QStringList{"1 x 100 @7", "1 x 50 @7"} << "20"
                                                      << "150.00"
                                                      << "20.00"
                                                      << "0.00"
                                                      << "130.00";
        QTest::newRow("kind 2, tax on top") << 2 << "0" << QStringList{"3 x 33.33 @7"} << ""
                                            << "99.99"
                                            << "0.00"
                                            << "7.00"
                                            << "106.99";
        QTest::newRow("kind 2, tax included") << 2 << "1" << QStringList{"1 x 107 @7"} << ""
                                              << "100.00"
                                              << "0.00"
                                              << "7.00"
                                              << "107.00";
        QTest::newRow("kind 2, a line at rate 0 adds no tax")
            << 2 << "0" << QStringList{"1 x 100 @7", "1 x 50 @0"} << ""
            << "150.00"
            << "0.00"
            << "7.00"
            << "157.00";
    }
    // type_vat decides whether the rate is added on top ("0") or taken out of the price ("1"), per
    // the rows.
    void totals()
    {
        QFETCH(int, kind);
        QFETCH(QString, typeVat);
        QFETCH(QStringList, lines);
        QFETCH(QString, cashDiscount);
        QFETCH(QString, total);
        QFETCH(QString, discount);
        QFETCH(QString, tax);
        QFETCH(QString, net);
        Rig rig(kind);
        setSetting(*rig.db, "type_vat", typeVat);
        int n = 0;
        for (const QString &line : lines) {
            // Fields after splitting on spaces: 0 is the quantity, 1 is "x", 2 is the price and 3
            // is "@rate"; mid(1) drops the '@'.
            const QStringList f = line.split(u' ');
            // Products are named P1, P2 … in line order; the second loop numbers them the same way
            // so that each line sells its own product.
            addProduct(*rig.db, {QStringLiteral("P%1").arg(++n), QStringLiteral("Item"), f.at(2).toDouble(), "0", "",
                                 f.at(3).mid(1).toDouble()});
        }
        QuickPosSession &s = rig.open();
        n = 0;
        for (const QString &line : lines) {
            const QStringList f = line.split(u' ');
            QCOMPARE(s.addProduct(QStringLiteral("P%1").arg(++n), f.at(0), QStringLiteral("0")).status,
                     AddStatus::Added);
        }
        // An empty column means no cash discount is applied in that row.
        if (!cashDiscount.isEmpty())
            QCOMPARE(s.setCashDiscount(cashDiscount).status, QuickPosSession::ChangeOutcome::Status::Done);
        const QString bill = s.billNo();
        QCOMPARE(money(headerValue(*rig.db, bill, "total")), total);
        QCOMPARE(money(headerValue(*rig.db, bill, "discount")), discount);
        QCOMPARE(money(headerValue(*rig.db, bill, "tax")), tax);
        QCOMPARE(money(headerValue(*rig.db, bill, "sum_total")), net);
        // The session's own net total must match the stored sum_total, so memory and database
        // agree.
        QCOMPARE(BillTotals::display(s.net()), net);
        QCOMPARE(headerValue(*rig.db, bill, "sale_no").toString(), QStringLiteral("S01"));
    }

    // Text up to 8 characters is looked up as a customer code; 9 characters are looked up as a
    // telephone number. "C12345678" has 9 characters, so it is never tried as a code, and no
    // telephone matches it.
    void customerText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("name");
        QTest::newRow("walk-in code") << "0" << true << "ลูกค้าทั่วไป";
        QTest::newRow("8 characters is a code") << "12345678" << true << "By code";
        QTest::newRow("9 characters is a telephone") << "081234567" << true << "By telephone";
        QTest::newRow("a code of 9 characters is not looked up as a code") << "C12345678" << false << "";
        QTest::newRow("unknown") << "77" << false << "";
    }
    void customerText()
    {
        QFETCH(QString, text);
        QFETCH(bool, found);
        QFETCH(QString, name);
        Rig rig;
        // The third argument is the stored telephone; only "55" has one that the 9-character text
        // matches.
        addCustomer(*rig.db, QStringLiteral("12345678"), QStringLiteral("By code"), QStringLiteral("000"));
        addCustomer(*rig.db, QStringLiteral("55"), QStringLiteral("By telephone"), QStringLiteral("081234567"));
        addCustomer(*rig.db, QStringLiteral("C12345678"), QStringLiteral("Long code"), QStringLiteral("111"));
        QuickPosSession &s = rig.start();
        const auto status = s.takeCustomer(text);
        QCOMPARE(status == QuickPosSession::CustomerStatus::Found, found);
        // A refused look-up must leave the session without a customer.
        QCOMPARE(s.hasCustomer(), found);
        if (found)
            QCOMPARE(s.customer().name, name);
    }

    void billHeaderAndLine()
    {
        Rig rig;
        // Per the header checks below, C7 has credit text "30 ว.", a 5 % customer discount and
        // price grade B.
        addCustomer(*rig.db, QStringLiteral("C7"), QStringLiteral("Credit buyer"), QStringLiteral("02"),
                    QStringLiteral("30 ว."), 5, QStringLiteral("B"));
        // Rice sells at 40 at every level, with lot L9, tax rate 7 and a last purchase price of
        // 25. The receipt below sets the cost used instead.
        addProduct(*rig.db, {"A1", "Rice", 40, "0", "L9", 7, 0, 25});
        addReceipt(*rig.db, "A1", "L9", 10, 30, 10); // net cost 27
        QuickPosSession &s = rig.start();
        const QDate today = QDate::currentDate();
        QCOMPARE(s.takeCustomer(QStringLiteral("C7"), today), QuickPosSession::CustomerStatus::Found);
        const QuickPosSession::OpenOutcome opened = s.openBill();
        QCOMPARE(opened.status, QuickPosSession::OpenOutcome::Status::Opened);
        // The first bill of the series asked for its first number and took the default.
        QCOMPARE(rig.shop.prompter.shown.first().kind, ScriptedPrompter::Shown::Input);
        // The first number is the series head followed by the six-digit 000001, and que_inv_n
        // records it.
        QCOMPARE(opened.number, s.seriesHead() + QStringLiteral("000001"));
        QCOMPARE(rig.db->scalar(QStringLiteral("SELECT que_inv_n FROM que")).toString(), opened.number);

        // The due date is today plus the customer's 30 days, in dd/MM/yyyy.
        const QString due = today.addDays(30).toString(QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(s.dueDate(), due);
        const QString b = opened.number;
        QCOMPARE(headerValue(*rig.db, b, "due_date").toString(), due);
        // p_bill is "0", then the due year's last two digits (characters 8–9), the due month
        // (characters 3–4), then "1" and the customer code.
        QCOMPARE(headerValue(*rig.db, b, "p_bill").toString(),
                 QStringLiteral("0") + due.mid(8, 2) + due.mid(3, 2) + "1C7");
        QCOMPARE(headerValue(*rig.db, b, "inv_date").toString(), today.toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(headerValue(*rig.db, b, "tax_rate").toDouble(), 7.0);
        QCOMPARE(headerValue(*rig.db, b, "fg_ok").toInt(), 1);
        QCOMPARE(headerValue(*rig.db, b, "cust_cre").toString(), QStringLiteral("30 ว."));
        QCOMPARE(headerValue(*rig.db, b, "cust_disc").toDouble(), 5.0);
        QCOMPARE(headerValue(*rig.db, b, "ret_no").toString(), QString(""));

        // The customer's discount is offered for the line; grade B takes level 2 (all levels 40 here).
        QCOMPARE(s.addProduct(QStringLiteral(" A1 "), QStringLiteral("2"), QStringLiteral("5")).status,
                 AddStatus::Added);
        QSqlQuery q = rig.db->exec(
            QStringLiteral("SELECT pro_no, attrib, pro_qty, unit_price, discount, price, s_price,"
                           " v_status, stk_post, cut_stock, cust_no, tax_rate FROM invoice1 WHERE inv_no = :b"),
            {{QStringLiteral("b"), b}});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("A1"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("L9"));
        QCOMPARE(q.value(2).toDouble(), 2.0);
        QCOMPARE(q.value(3).toDouble(), 40.0);
        QCOMPARE(q.value(4).toDouble(), 5.0);
        QCOMPARE(q.value(5).toDouble(), 76.0);
        // s_price is the unit cost from the lot's first receipt, net of its discount: 30 less 10 %
        // = 27.
        QCOMPARE(q.value(6).toDouble(), 27.0);
        // v_status copies the shop's type_vat setting.
        QCOMPARE(q.value(7).toString(), rig.settings.typeVat);
        QCOMPARE(q.value(8).toDouble(), 1.0);
        QCOMPARE(q.value(9).toString(), QStringLiteral("0"));
        QCOMPARE(q.value(10).toString(), QStringLiteral("C7"));
        QCOMPARE(q.value(11).toDouble(), 7.0);
        QVERIFY(!q.next());
        // The line counter counts lines on the open bill.
        QCOMPARE(s.lineCounter(), 1);
    }

    // A scanned scale label sells its product: the label's weight, or what its price buys at the
    // product's price; refused labels write nothing and say why.
    void scaleLabel_data()
    {
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("proNo");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("unitPrice");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // 20 + 12345 + 1.250 kg; the pork costs 180 a kilogram
        QTest::newRow("weight") << "2012345012509" << int(AddStatus::Added) << "12345" << 1.25 << 180.0 << 225.0
                                << "Pork [1.250 kg]"
                                << "";
        // 21 + 55555 + 45.50; the cheese costs 18.20: 2.5 of it
        QTest::newRow("price") << "2155555045506" << int(AddStatus::Added) << "55555" << 2.5 << 18.2 << 45.5
                               << "Cheese [price 45.50]"
                               << "";
        // Same label as the weight row but with a wrong last digit; the refusal names the check
        // digit and writes nothing.
        QTest::newRow("bad check digit") << "2012345012508" << int(AddStatus::LabelRefused) << "" << 0.0 << 0.0 << 0.0
                                         << ""
                                         << "check digit";
        // The label is well formed, but product 99999 does not exist; the message names the code.
        QTest::newRow("product missing") << "2099999012505" << int(AddStatus::LabelRefused) << "" << 0.0 << 0.0 << 0.0
                                         << ""
                                         << "99999";
        // No rule has prefix 22: the code is looked up as it is.
        QTest::newRow("no rule: an ordinary code")
            << "2212345678907" << int(AddStatus::Added) << "2212345678907" << 3.0 << 10.0 << 30.0 << "Tray"
            << "";
    }
    // The quantity typed with the scan, "3", is ignored for a label (the rows expect 1.25 and 2.5)
    // and used only for the ordinary code: 3 × 10 = 30.
    void scaleLabel()
    {
        QFETCH(QString, scanned);
        QFETCH(int, status);
        QFETCH(QString, proNo);
        QFETCH(double, quantity);
        QFETCH(double, unitPrice);
        QFETCH(double, price);
        QFETCH(QString, name);
        QFETCH(QString, message);
        Rig rig;
        // Screen language "1" is set before the scan so that out.error is produced in the language
        // the message column is written in.
        AppContext::instance().screenLanguage = QStringLiteral("1");
        // Pork is sold by kilogram at 180; Cheese at 18.2.
        addProduct(*rig.db, {"12345", "Pork", 180, "0", "", 0, 0, 100, "", "0", "kg"});
        addProduct(*rig.db, {"55555", "Cheese", 18.2, "0", "", 0, 0, 10});
        addProduct(*rig.db, {"2212345678907", "Tray", 10, "0", "", 0});
        // Saves the two label rules the rows rely on, one for prefix 20 and one for prefix 21. An
        // empty optional from save means there was no error.
        QCOMPARE(ScaleLabel::save(*rig.db, *ScaleLabel::parse(QStringLiteral("20:5:W:1;21:5:P:1"))),
                 std::optional<QString>());
        QuickPosSession &s = rig.open();
        const QuickPosSession::AddOutcome out = s.addProduct(scanned, QStringLiteral("3"), QStringLiteral("0"));
        QCOMPARE(int(out.status), status);
        // Accepted rows expect an empty message, which any error text contains, so they pass
        // whatever out.error holds.
        QVERIFY2(out.error.contains(message), qPrintable(out.error));
        QSqlQuery q = rig.db->exec(QStringLiteral("SELECT pro_no, pro_qty, unit_price, price, pro_name FROM invoice1"
                                                  " WHERE inv_no = :b"),
                                   {{QStringLiteral("b"), s.billNo()}});
        // A refused label must leave no stored line and no line in memory.
        if (proNo.isEmpty()) {
            QVERIFY(!q.next());
            QVERIFY(s.lines().isEmpty());
            return;
        }
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), proNo);
        QCOMPARE(q.value(1).toDouble(), quantity);
        QCOMPARE(q.value(2).toDouble(), unitPrice);
        QCOMPARE(q.value(3).toDouble(), price);
        QCOMPARE(q.value(4).toString(), name);
        QVERIFY(!q.next());
        QCOMPARE(s.lines().size(), 1);
        QCOMPARE(s.lines().first().proName, name);
    }

    // Worked rows (receipts of 5 units each): a named lot takes its first receipt, 30 less 10 % =
    // 27, and ignores the later 50. With no lot, the mean of 30 and 20 less 50 % (10) is 20. A
    // tracked product, no receipts, or a receipt priced 0 all fall back to the product's last
    // purchase price of 12.
    void unitCost_data()
    {
        QTest::addColumn<QString>("cutStock");
        QTest::addColumn<QString>("lot");
        QTest::addColumn<QList<double>>("receipts"); // price, discount pairs
        QTest::addColumn<double>("cost");
        QTest::newRow("tracked product: last purchase price") << "1"
                                                              << "L1" << QList<double>{30, 0} << 12.0;
        QTest::newRow("named lot: first receipt, net of discount") << "0"
                                                                   << "L1" << QList<double>{30, 10, 50, 0} << 27.0;
        QTest::newRow("no lot: mean of the receipts") << "0"
                                                      << "" << QList<double>{30, 0, 20, 50} << 20.0;
        QTest::newRow("no receipts: last purchase price") << "0"
                                                          << "L1" << QList<double>{} << 12.0;
        QTest::newRow("free receipt costs nothing: last purchase price") << "0"
                                                                         << "L1" << QList<double>{0, 0} << 12.0;
    }
    void unitCost()
    {
        QFETCH(QString, cutStock);
        QFETCH(QString, lot);
        QFETCH(QList<double>, receipts);
        QFETCH(double, cost);
        Rig rig;
        addProduct(*rig.db, {"K1", "Kettle", 100, cutStock, lot, 7, 0, 12});
        // Receipts come in price, discount pairs; i + 1 < size skips a trailing odd value.
        for (int i = 0; i + 1 < receipts.size(); i += 2)
            addReceipt(*rig.db, "K1", lot, 5, receipts.at(i), receipts.at(i + 1));
        QuickPosSession &s = rig.open();
        QCOMPARE(s.addProduct("K1", "1", "0").status, AddStatus::Added);
        // s_price on the single sold line holds the cost that was chosen.
        QCOMPARE(rig.db->scalar("SELECT s_price FROM invoice1").toDouble(), cost);
    }

    // With a stock of 2, 3 is refused and 2 is allowed. An untracked product or the pos_chk_stk
    // setting switched off lets 30 through whatever the stock.
    void stockGuard_data()
    {
        QTest::addColumn<QString>("cutStock");
        QTest::addColumn<QString>("checkStock");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("added");
        QTest::newRow("2 on hand, 3 wanted: refused") << "1"
                                                      << "1"
                                                      << "3" << false;
        QTest::newRow("2 on hand, 2 wanted") << "1"
                                             << "1"
                                             << "2" << true;
        QTest::newRow("not tracked: sold whatever the balance") << "0"
                                                                << "1"
                                                                << "30" << true;
        QTest::newRow("counter check switched off") << "1"
                                                    << "0"
                                                    << "30" << true;
    }
    void stockGuard()
    {
        QFETCH(QString, cutStock);
        QFETCH(QString, checkStock);
        QFETCH(QString, quantity);
        QFETCH(bool, added);
        Rig rig;
        // pos_chk_stk switches the counter's stock check on or off.
        setSetting(*rig.db, "pos_chk_stk", checkStock);
        // Soap starts with 1 on hand, per the comment below; cut_stock comes from the row.
        addProduct(*rig.db, {"S1", "Soap", 10, cutStock, "L1", 7, 1});
        addReceipt(*rig.db, "S1", "L1", 3, 5);
        // Every line counts at the counter, whatever its posting class: keyed 1 + received 3 +
        // this free line of -2 leaves 2 on hand, where the posted lines alone would give 4.
        addReceipt(*rig.db, "S1", "L1", -2, 0, 0, 0);
        QuickPosSession &s = rig.open();
        // Asks for the row's quantity against the 2 on hand.
        const QuickPosSession::AddOutcome out = s.addProduct("S1", quantity, "0");
        QCOMPARE(out.status == AddStatus::Added, added);
        if (!added) {
            QCOMPARE(out.status, AddStatus::StockShort);
            // available is in Money units, so 2 on hand is 2 × Money::Scale units.
            QCOMPARE(out.available, Money::fromUnits(2 * Money::Scale));
            // The short-stock message is checked in language "0" with the available amount written
            // into it.
            QCOMPARE(StockGuard::counterShortMessageIn("0", out.available),
                     QStringLiteral(" สินค้า มีจำนวน 2 หน่วย  ไม่พอจำหน่าย "));
            // A refused line writes nothing and does not move the line counter.
            QCOMPARE(count(*rig.db, "SELECT count(*) FROM invoice1"), 0);
            QCOMPARE(s.lineCounter(), 0);
        } else {
            QCOMPARE(count(*rig.db, "SELECT count(*) FROM invoice1"), 1);
        }
    }

    // Each row breaks one input rule. A huge quantity is TooLarge, while a huge discount is
    // DiscountOutOfRange. Zero and negative quantities share QuantityNotPositive, and a blank code
    // is EmptyCode rather than NotFound.
    void badEntryWritesNothing_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<int>("status");
        QTest::newRow("letters as quantity") << "P1"
                                             << "two"
                                             << "0" << int(AddStatus::BadQuantity);
        QTest::newRow("empty quantity") << "P1"
                                        << ""
                                        << "0" << int(AddStatus::BadQuantity);
        QTest::newRow("letters as discount") << "P1"
                                             << "1"
                                             << "5%" << int(AddStatus::BadDiscount);
        QTest::newRow("unknown product") << "NOPE"
                                         << "1"
                                         << "0" << int(AddStatus::NotFound);
        QTest::newRow("blank code") << "   "
                                    << "1"
                                    << "0" << int(AddStatus::EmptyCode);
        QTest::newRow("quantity beyond range") << "P1"
                                               << "900000000000000"
                                               << "0" << int(AddStatus::TooLarge);
        QTest::newRow("quantity beyond what an amount holds") << "P1"
                                                              << "1e30"
                                                              << "0" << int(AddStatus::TooLarge);
        QTest::newRow("quantity 0") << "P1"
                                    << "0"
                                    << "0" << int(AddStatus::QuantityNotPositive);
        QTest::newRow("negative quantity") << "P1"
                                           << "-2"
                                           << "0" << int(AddStatus::QuantityNotPositive);
        QTest::newRow("negative discount") << "P1"
                                           << "1"
                                           << "-5" << int(AddStatus::DiscountOutOfRange);
        QTest::newRow("discount over 100") << "P1"
                                           << "1"
                                           << "100.01" << int(AddStatus::DiscountOutOfRange);
        QTest::newRow("discount beyond range") << "P1"
                                               << "1"
                                               << "1e30" << int(AddStatus::DiscountOutOfRange);
    }
    // Whatever the refusal, the bill stays empty: no line, sum_total 0.00 and a line counter of 0.
    void badEntryWritesNothing()
    {
        QFETCH(QString, code);
        QFETCH(QString, quantity);
        QFETCH(QString, discount);
        QFETCH(int, status);
        Rig rig;
        addProduct(*rig.db, {"P1", "Pen", 10});
        QuickPosSession &s = rig.open();
        QCOMPARE(int(s.addProduct(code, quantity, discount).status), status);
        QCOMPARE(count(*rig.db, "SELECT count(*) FROM invoice1"), 0);
        QCOMPARE(money(headerValue(*rig.db, s.billNo(), "sum_total")), QStringLiteral("0.00"));
        QCOMPARE(s.lineCounter(), 0);
    }

    void lockedWriteKeepsTheBill()
    {
        Rig rig;
        addProduct(*rig.db, {"P1", "Pen", 10});
        QuickPosSession &s = rig.open();
        QCOMPARE(s.addProduct("P1", "1", "0").status, AddStatus::Added);
        // A second connection to the same shop takes the write lock, so the session's next write
        // fails.
        auto other = rig.shop.connect();
        auto lock = TestShop::holdWriteLock(*other);
        const QuickPosSession::AddOutcome out = s.addProduct("P1", "2", "0");
        // The lock is released before the checks so that their queries do not meet it.
        lock.reset();
        // The failed add is reported as Locked, and the session keeps exactly the one line, count
        // and total it had before.
        QCOMPARE(out.status, AddStatus::Locked);
        QCOMPARE(s.lines().size(), 1);
        QCOMPARE(s.lineCounter(), 1);
        QCOMPARE(BillTotals::display(s.net()), QStringLiteral("10.00"));
        QCOMPARE(count(*rig.db, "SELECT count(*) FROM invoice1"), 1);
        QCOMPARE(QuickPosTexts::lineLock("1"),
                 QStringLiteral("Cannot post bill now ...  another user in used.   Please do in again ... "));
    }

    // Scanning the same product twice makes two lines of 10 each, never one line of 2.
    void linesAreNeverMerged()
    {
        Rig rig;
        addProduct(*rig.db, {"P1", "Pen", 10});
        QuickPosSession &s = rig.open();
        QCOMPARE(s.addProduct("P1", "1", "0").status, AddStatus::Added);
        QCOMPARE(s.addProduct("P1", "1", "0").status, AddStatus::Added);
        QCOMPARE(s.lines().size(), 2);
        QCOMPARE(s.lineCounter(), 2);
        QCOMPARE(BillTotals::display(s.net()), QStringLiteral("20.00"));
    }

    // Deleting the last line keeps the bill open and its header stored, with sum_total back to
    // 0.00.
    void deletingTheOnlyLine()
    {
        Rig rig;
        addProduct(*rig.db, {"P1", "Pen", 10});
        QuickPosSession &s = rig.open();
        QCOMPARE(s.addProduct("P1", "3", "0").status, AddStatus::Added);
        // lineAuto identifies the line for deleteLine.
        const qint64 line = s.lines().first().lineAuto;
        QCOMPARE(s.deleteLine(line).status, QuickPosSession::ChangeOutcome::Status::Done);
        QVERIFY(s.hasBill());
        QVERIFY(!s.hasLines());
        QCOMPARE(s.lineCounter(), 0);
        QCOMPARE(money(headerValue(*rig.db, s.billNo(), "sum_total")), QStringLiteral("0.00"));
        QCOMPARE(count(*rig.db, "SELECT count(*) FROM invoice WHERE inv_no = :b", {{"b", s.billNo()}}), 1);
        // Deleting a line that is not on the bill changes nothing.
        QCOMPARE(s.deleteLine(line).status, QuickPosSession::ChangeOutcome::Status::Ignored);
    }

    // Lines of 100 and 50 start at 5 % off each: 95 + 47.50 = 142.50. Applying 10 % replaces those
    // discounts: 90 + 45 = 135.00. 0 clears them (150.00) and 100 gives 0.00. Refused values leave
    // 142.50.
    void percentOnAllLines_data()
    {
        QTest::addColumn<QString>("percent");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("net");
        QTest::newRow("10 percent") << "10" << int(QuickPosSession::ChangeOutcome::Status::Done) << "135.00";
        QTest::newRow("0 clears earlier discounts")
            << "0" << int(QuickPosSession::ChangeOutcome::Status::Done) << "150.00";
        QTest::newRow("100 percent") << "100" << int(QuickPosSession::ChangeOutcome::Status::Done) << "0.00";
        QTest::newRow("negative is refused")
            << "-5" << int(QuickPosSession::ChangeOutcome::Status::OutOfRange) << "142.50";
        QTest::newRow("over 100 is refused")
            << "120" << int(QuickPosSession::ChangeOutcome::Status::OutOfRange) << "142.50";
        QTest::newRow("not a number") << "ten" << int(QuickPosSession::ChangeOutcome::Status::BadNumber) << "142.50";
    }
    void percentOnAllLines()
    {
        QFETCH(QString, percent);
        QFETCH(int, status);
        QFETCH(QString, net);
        Rig rig;
        addProduct(*rig.db, {"P1", "Pen", 100});
        addProduct(*rig.db, {"P2", "Ink", 50});
        QuickPosSession &s = rig.open();
        QCOMPARE(s.addProduct("P1", "1", "5").status, AddStatus::Added);
        QCOMPARE(s.addProduct("P2", "1", "5").status, AddStatus::Added);
        // A snapshot of the invoice1 total column before the change, compared again at the end.
        const double taxBefore = rig.db->scalar("SELECT sum(total) FROM invoice1").toDouble();
        QCOMPARE(int(s.applyPercentToAll(percent).status), status);
        QCOMPARE(money(headerValue(*rig.db, s.billNo(), "sum_total")), net);
        QCOMPARE(BillTotals::display(s.net()), net);
        if (status == int(QuickPosSession::ChangeOutcome::Status::Done)) {
            // After a Done change, both lines carry the new percent.
            QCOMPARE(count(*rig.db, "SELECT count(*) FROM invoice1 WHERE discount = :p", {{"p", percent.toDouble()}}),
                     2);
            // P1's price is 100 less the percent of 100; for example, 10 gives 90.
            QCOMPARE(rig.db->scalar("SELECT price FROM invoice1 WHERE pro_no = 'P1'").toDouble(),
                     100 - 100 * percent.toDouble() / 100);
        }
        // The line totals are left as they were.
        QCOMPARE(rig.db->scalar("SELECT sum(total) FROM invoice1").toDouble(), taxBefore);
    }

    void deletingBillsResynchronisesTheCounter()
    {
        Rig rig;
        QuickPosSession &s = rig.open();
        const QString first = s.billNo();
        // resetBill only clears the bill from the session; the first bill stays stored as the
        // highest number of the series.
        s.resetBill();
        QCOMPARE(s.takeCustomer("0"), QuickPosSession::CustomerStatus::Found);
        QCOMPARE(s.openBill().status, QuickPosSession::OpenOutcome::Status::Opened);
        const QString second = s.billNo();
        QCOMPARE(second, s.seriesHead() + "000002");
        // The receipt series keep their own numbers.
        rig.db->exec("UPDATE que SET que_ord_n = 'XXXX3000009'");

        // Deleting the second bill resets que_inv_n to the highest stored bill, the first one. The
        // receipt counter becomes empty because no stored receipt backs its value.
        QuickPosSession::DeleteBillOutcome out = s.deleteBill();
        QVERIFY(out.deleted);
        QVERIFY(!out.counterFailed);
        QCOMPARE(rig.db->scalar("SELECT que_inv_n FROM que").toString(), first);
        QCOMPARE(rig.db->scalar("SELECT que_ord_n FROM que").toString(), QString(""));
        QCOMPARE(count(*rig.db, "SELECT count(*) FROM invoice WHERE inv_no = :b", {{"b", second}}), 0);

        // The next bill takes the freed number again.
        s.resetBill();
        QCOMPARE(s.takeCustomer("0"), QuickPosSession::CustomerStatus::Found);
        QCOMPARE(s.openBill().status, QuickPosSession::OpenOutcome::Status::Opened);
        // The number freed by the delete is handed out again.
        QCOMPARE(s.billNo(), second);

        QCOMPARE(rig.shop.prompter.shown.size(), 1); // only the very first bill asked for a number
    }

    // A bill that a credit note refers to stays, whether it is the open bill or one deleted
    // from the list of open bills; the outcome names the credit note.
    void deleteRefusedWhileCreditNotesReferToIt()
    {
        // Setup: a bill with 2 pens, then a credit note returning one of them.
        Rig rig;
        addProduct(*rig.db, {"P1", "Pen", 10});
        QuickPosSession &s = rig.open();
        QCOMPARE(s.addProduct("P1", "2", "0").status, AddStatus::Added);
        const QString bill = s.billNo();
        CreditRequest req;
        req.original = bill;
        // The return names the line's product and its stored lot, trimmed.
        req.returns = {{QStringLiteral("P1"), rig.db->scalar("SELECT attrib FROM invoice1").toString().trimmed(),
                        Money::fromDouble(1)}};
        req.reason = QStringLiteral("damaged");
        req.date = QStringLiteral("16/07/2024");
        req.time = QStringLiteral("09:00:00");
        // Saving the credit note links it to the bill, which is what the delete checks below find.
        const auto note = CreditNoteSession(*rig.db).save(req);
        QVERIFY2(note.ok(), qPrintable(CreditNoteSession::message(note)));

        // deleteBill refuses and lists the credit note that points at the bill; the lines stay.
        QuickPosSession::DeleteBillOutcome out = s.deleteBill();
        QVERIFY(!out.deleted);
        QCOMPARE(out.creditNotes, QStringList{note.number});
        QCOMPARE(count(*rig.db, "SELECT count(*) FROM invoice1 WHERE inv_no = :b", {{"b", bill}}), 1);
        // The refusal message in language "1" names each referring credit note.
        QCOMPARE(CreditNoteLinks::deleteRefusedMessage("1", out.creditNotes),
                 QStringLiteral("Cannot delete: credit notes refer to this document: ") + note.number);

        // Holding and resetting takes the bill off the counter, so the second check goes through
        // deleteOpenBill by number.
        QVERIFY(s.holdBill());
        s.resetBill();
        out = s.deleteOpenBill(bill);
        QVERIFY(!out.deleted);
        QCOMPARE(out.creditNotes, QStringList{note.number});
        QCOMPARE(count(*rig.db, "SELECT count(*) FROM invoice WHERE inv_no = :b", {{"b", bill}}), 1);
    }

    // A held bill taken up again after goods of it came back: its lines can neither be
    // deleted nor given another discount, and the message names the credit note.
    void creditedLinesOfAResumedBillStay()
    {
        // Two lines, 2 × 10 and 1 × 30, are held; a credit note then returns one pen.
        Rig rig;
        addProduct(*rig.db, {"P1", "Pen", 10});
        addProduct(*rig.db, {"P2", "Ink", 30});
        QuickPosSession &s = rig.open();
        QCOMPARE(s.addProduct("P1", "2", "0").status, AddStatus::Added);
        QCOMPARE(s.addProduct("P2", "1", "0").status, AddStatus::Added);
        const QString bill = s.billNo();
        QVERIFY(s.holdBill());
        s.resetBill();

        CreditRequest req;
        req.original = bill;
        req.returns = {{QStringLiteral("P1"),
                        rig.db->scalar("SELECT attrib FROM invoice1 WHERE pro_no = 'P1'").toString().trimmed(),
                        Money::fromDouble(1)}};
        req.reason = QStringLiteral("damaged");
        req.date = QStringLiteral("16/07/2024");
        req.time = QStringLiteral("09:00:00");
        const auto note = CreditNoteSession(*rig.db).save(req);
        QVERIFY2(note.ok(), qPrintable(CreditNoteSession::message(note)));

        // resumeBillNo with the note's date brings both lines back.
        QCOMPARE(s.resumeBillNo(bill, QDate(2024, 7, 16)), QuickPosSession::ResumeStatus::Resumed);
        QCOMPARE(s.lines().size(), 2);
        using Status = QuickPosSession::ChangeOutcome::Status;
        const qint64 first = s.lines().first().lineAuto;
        QuickPosSession::ChangeOutcome out = s.deleteLine(first);
        // Deleting a line of a credited bill is refused, and the outcome names the note.
        QCOMPARE(out.status, Status::LinesCredited);
        QCOMPARE(out.creditNotes, QStringList{note.number});
        out = s.applyPercentToAll(QStringLiteral("10"));
        QCOMPARE(out.status, Status::LinesCredited);
        // The cash discount is refused in the same way, so the header discount stays 0.00.
        QCOMPARE(s.setCashDiscount(QStringLiteral("5")).status, Status::LinesCredited);
        QCOMPARE(money(headerValue(*rig.db, bill, "discount")), QStringLiteral("0.00"));
        QCOMPARE(count(*rig.db, "SELECT count(*) FROM invoice1 WHERE inv_no = :b", {{"b", bill}}), 2);
        QCOMPARE(count(*rig.db, "SELECT count(*) FROM invoice1 WHERE inv_no = :b AND discount <> 0", {{"b", bill}}), 0);
        // Prices are unchanged: 2 × 10 + 30 = 50.00.
        QCOMPARE(money(rig.db->scalar("SELECT sum(price) FROM invoice1 WHERE inv_no = :b", {{"b", bill}})),
                 QStringLiteral("50.00"));
        QCOMPARE(s.lines().size(), 2);
        QVERIFY(CreditNoteLinks::linesRefusedMessage("1", out.creditNotes).contains(note.number));
    }

    // Deleting the only bill of a series leaves que_inv_n empty, so the next bill asks for its
    // first number again.
    void deletingTheOnlyBillEmptiesTheCounter()
    {
        Rig rig;
        QuickPosSession &s = rig.open();
        QVERIFY(s.deleteBill().deleted);
        QCOMPARE(rig.db->scalar("SELECT que_inv_n FROM que").toString(), QString(""));
        s.resetBill();
        // The earlier prompt is cleared, so the count below covers only the new one; the scripted
        // answer 000500 becomes the number.
        rig.shop.prompter.clear();
        rig.shop.prompter.inputs = {QStringLiteral("000500")};
        QCOMPARE(s.takeCustomer("0"), QuickPosSession::CustomerStatus::Found);
        QCOMPARE(s.openBill().status, QuickPosSession::OpenOutcome::Status::Opened);
        QCOMPARE(s.billNo(), s.seriesHead() + "000500");
        QCOMPARE(rig.shop.prompter.shown.size(), 1);
        // The prompt shown is the first-number prompt of NumberSeries.
        QCOMPARE(rig.shop.prompter.shown.first().caption, NumberSeries::firstNumberCaption());
    }

    // Choice 0 is the shop's own currency (kip when its bills are in Lao, baht otherwise),
    // whatever the screen language; 1 and 2 are the two others at their rates.
    void exchange_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("billLanguage");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("rateCode");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("due");
        QTest::newRow("Thai, dollars at 35") << "0"
                                             << "0" << 1 << "3" << 35.0 << "Cash - Change (US Dollar) "
                                             << "Exc THB*exc = 35"
                                             << "20.00";
        QTest::newRow("Thai, kip at 630") << "0"
                                          << "0" << 2 << "1" << 630.0 << "ຮັບເງຶນ - ທອນເງຶນ (ກີບ)"
                                          << "Exc USD = 630"
                                          << "441,000.00";
        QTest::newRow("Thai, local") << "0"
                                     << "0" << 0 << "" << 0.0 << "รับเงิน - ทอนเงิน (บาท) "
                                     << ""
                                     << "700.00";
        QTest::newRow("English, baht shop, local") << "1"
                                                   << "1" << 0 << "" << 0.0 << "Cash - Change (Baht)"
                                                   << ""
                                                   << "700.00";
        QTest::newRow("English, baht shop, dollars at 35") << "1"
                                                           << "1" << 1 << "3" << 35.0 << "Cash - Change (US Dollar)"
                                                           << "Exc USD = 35"
                                                           << "20.00";
        QTest::newRow("English, baht shop, kip at 630") << "1"
                                                        << "1" << 2 << "1" << 630.0 << "Cash - Change (Kip)"
                                                        << "Exc LAK = 630"
                                                        << "441,000.00";
        QTest::newRow("English, kip shop, local") << "1"
                                                  << "2" << 0 << "" << 0.0 << "Cash - Change (Kip)"
                                                  << ""
                                                  << "700.00";
        QTest::newRow("English, kip shop, baht") << "1"
                                                 << "2" << 1 << "1" << 0.5 << "Cash - Change (Baht)"
                                                 << "Exc THB = 0.5"
                                                 << "1,400.00";
        QTest::newRow("Lao, baht") << "2"
                                   << "2" << 1 << "1" << 0.5 << "รับเงิน - ทอนเงิน(บาท)"
                                   << "Exc THB = 0.5"
                                   << "1,400.00";
        QTest::newRow("Lao, dollars") << "2"
                                      << "2" << 2 << "2" << 35.0 << "Cash - Change (Dollar)"
                                      << "Exc USD = 35"
                                      << "20.00";
        QTest::newRow("Lao screen, baht shop, local") << "2"
                                                      << "0" << 0 << "" << 0.0 << "รับเงิน - ทอนเงิน(บาท)"
                                                      << ""
                                                      << "700.00";
        QTest::newRow("Lao screen, baht shop, kip") << "2"
                                                    << "0" << 2 << "1" << 630.0 << "รับเงิน - ทอนเงิน(ກີບ)"
                                                    << "Exc LAK = 630"
                                                    << "441,000.00";
        QTest::newRow("no rate row gives 0") << "0"
                                             << "0" << 1 << "" << 0.0 << "Cash - Change (US Dollar) "
                                             << ""
                                             << "0.00";
        QTest::newRow("a rate of 0 gives 0") << "0"
                                             << "0" << 1 << "3" << 0.0 << "Cash - Change (US Dollar) "
                                             << "Exc THB*exc = 0"
                                             << "0.00";
    }
    void exchange()
    {
        QFETCH(QString, language);
        QFETCH(QString, billLanguage);
        QFETCH(int, choice);
        QFETCH(QString, rateCode);
        QFETCH(double, rate);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, due);
        // The screen language comes from the rig; the bill language is the lang_bill setting.
        Rig rig(1, language);
        setSetting(*rig.db, "lang_bill", billLanguage);
        // All stored rates are removed, so the row's one rate, or none at all, is all the session
        // can find.
        rig.db->exec("DELETE FROM money_ext");
        if (!rateCode.isEmpty())
            rig.db->exec("INSERT INTO money_ext (mon_type, mon_local) VALUES (:t, :r)", {{"t", rateCode}, {"r", rate}});
        addProduct(*rig.db, {"P1", "Pen", 700});
        QuickPosSession &s = rig.open();
        QCOMPARE(s.addProduct("P1", "1", "0").status, AddStatus::Added);
        // startPayment must come before chooseExchange, which reads the bill's net.
        s.startPayment();
        const QuickPosPayment::ChoiceOutcome out = s.chooseExchange(choice);
        QCOMPARE(out.title, title);
        QCOMPARE(out.rateMessage, message);
        // The amount due is formatted with thousands grouping and two decimals.
        QCOMPARE(FormatFloat(QStringLiteral("#,##0.00"), out.due), due);
    }

    // A NUL typed into the customer or product box is left out: the look-up finds what the text
    // without it finds (a server refuses a NUL inside a text).
    void nulInTypedLookUps_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("product");
        const QChar nul(0);
        QTest::newRow("code") << QString(QStringLiteral("C") + nul + QStringLiteral("7"))
                              << QString(QStringLiteral("P1") + nul);
        QTest::newRow("telephone") << QString(QStringLiteral("08155") + nul + QStringLiteral("51234"))
                                   << QString(nul + QStringLiteral("P1"));
    }
    void nulInTypedLookUps()
    {
        QFETCH(QString, customer);
        QFETCH(QString, product);
        Rig rig;
        addCustomer(*rig.db, QStringLiteral("C7"), QStringLiteral("Seven"), QStringLiteral("0815551234"));
        addProduct(*rig.db, {"P1", "Pen", 100});
        QuickPosSession &s = rig.start();
        // Either form finds C7, so the NUL is dropped before the look-up.
        QCOMPARE(s.takeCustomer(customer), QuickPosSession::CustomerStatus::Found);
        QCOMPARE(s.customer().custNo, QStringLiteral("C7"));
        QCOMPARE(s.openBill().status, QuickPosSession::OpenOutcome::Status::Opened);
        QCOMPARE(s.addProduct(product, "1", "0").status, AddStatus::Added);
        // The stored line carries the clean code P1.
        QCOMPARE(rig.db->scalar("SELECT pro_no FROM invoice1").toString(), QStringLiteral("P1"));
    }

    // Worked rows: two 1000 notes for 1530 leave 470.00, and coins of 0.50 + 0.25 + 0.25 pay 1
    // exactly. A grouped "1,000.50" for 130 leaves 870.50. "2,00" is refused, because a comma only
    // groups thousands.
    void cashCheck_data()
    {
        QTest::addColumn<QString>("net");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("change");
        using S = QuickPosPayment::CashCheck::Status;
        QTest::newRow("200 for 130") << "130" << QStringList{} << "200" << int(S::Accepted) << "70.00";
        QTest::newRow("exact") << "130" << QStringList{} << "130.00" << int(S::Accepted) << "0.00";
        QTest::newRow("100 for 130 is short") << "130" << QStringList{} << "100" << int(S::Short) << "";
        QTest::newRow("two 1000 notes for 1530")
            << "1530" << QStringList{"1000", "1000"} << "" << int(S::Accepted) << "470.00";
        QTest::newRow("coins add up") << "1" << QStringList{"0.50", "0.25", "0.25"} << "" << int(S::Accepted) << "0.00";
        QTest::newRow("not a number") << "130" << QStringList{} << "abc" << int(S::NotNumber) << "";
        QTest::newRow("grouped thousands") << "130" << QStringList{} << "1,000.50" << int(S::Accepted) << "870.50";
        QTest::newRow("comma as a decimal point") << "130" << QStringList{} << "2,00" << int(S::NotNumber) << "";
    }
    void cashCheck()
    {
        QFETCH(QString, net);
        QFETCH(QStringList, notes);
        QFETCH(QString, typed);
        QFETCH(int, status);
        QFETCH(QString, change);
        using S = QuickPosPayment::CashCheck::Status;
        TestShop shop; // the shared number check speaks through the prompter
        QuickPosPayment payment;
        // The net comes from text through Money::fromText, which the rows supply in valid form.
        payment.start(*Money::fromText(net));
        QString box = typed;
        // Each banknote is added to the box amount, and plain turns the result back into the box
        // text.
        for (const QString &note : notes)
            box = QuickPosPayment::plain(payment.addBanknote(*Money::fromText(note), box));
        // Adding banknotes alone never accepts the payment; only check() does.
        QVERIFY(!payment.accepted());
        const QuickPosPayment::CashCheck check = payment.check(box);
        QCOMPARE(int(check.status), status);
        QCOMPARE(check.changeText, change);
        QCOMPARE(payment.accepted(), status == int(QuickPosPayment::CashCheck::Status::Accepted));
        // The scripted prompter shows the invalid-number message only for NotNumber rows.
        QCOMPARE(shop.prompter.saw(QStringLiteral("ตัวเลข...ไม่ถูกต้อง ")), status == int(S::NotNumber));
    }

    void finishWritesThePayment()
    {
        Rig rig;
        // Rate 35 for mon_type '3', which choice 1 reads in this baht shop.
        rig.db->exec("UPDATE money_ext SET mon_local = 35 WHERE mon_type = '3'");
        addProduct(*rig.db, {"P1", "Pen", 700});
        QuickPosSession &s = rig.open();
        QCOMPARE(s.addProduct("P1", "1", "0").status, AddStatus::Added);
        s.startPayment();
        // A 1000 note is added without any check, so finish must refuse it with CashError and
        // leave the cash column NULL.
        s.payment().addBanknote(Money::fromUnits(1000 * Money::Scale), QString());
        // A banknote alone does not accept the cash.
        QCOMPARE(s.finish("1000", "").status, QuickPosSession::FinishOutcome::Status::CashError);
        QVERIFY(headerValue(*rig.db, s.billNo(), "cash").isNull());

        s.chooseExchange(1); // 20.00 dollars due
        // 50 dollars against the 20.00 due leaves 30.00.
        const QuickPosPayment::CashCheck check = s.payment().check("50");
        QCOMPARE(check.changeText, QStringLiteral("30.00"));
        const QuickPosSession::FinishOutcome out = s.finish(check.cashText, check.changeText);
        QCOMPARE(out.status, QuickPosSession::FinishOutcome::Status::Finished);
        QVERIFY(out.hasLines);
        QCOMPARE(headerValue(*rig.db, s.billNo(), "cash").toDouble(), 50.0);
        // The header records the chosen currency in mon_type, and mon_val holds the 20.00 due in
        // it.
        QCOMPARE(headerValue(*rig.db, s.billNo(), "mon_type").toString(), QStringLiteral("1"));
        QCOMPARE(headerValue(*rig.db, s.billNo(), "mon_val").toDouble(), 20.0);
        QCOMPARE(out.slip.billNo, s.billNo());
        // The slip's change is the checked 30.00, in Money units.
        QCOMPARE(out.slip.change, Money::fromUnits(30 * Money::Scale));
    }

    void heldBill()
    {
        Rig rig;
        addProduct(*rig.db, {"P1", "Pen", 10});
        QuickPosSession &s = rig.open();
        QCOMPARE(s.addProduct("P1", "2", "0").status, AddStatus::Added);
        const QString held = s.billNo();
        QVERIFY(s.holdBill());
        // The held indicator is "|| " followed by the held bill number.
        QCOMPARE(HeldBills::indicator(s.held().heldNumber()), QStringLiteral("|| ") + held);
        // Only one bill can be held at a time.
        QVERIFY(!s.held().canHold());
        s.resetBill();

        // A second bill while one is held: it cannot be held as well.
        QCOMPARE(s.takeCustomer("0"), QuickPosSession::CustomerStatus::Found);
        QCOMPARE(s.openBill().status, QuickPosSession::OpenOutcome::Status::Opened);
        QVERIFY(s.billNo() != held);
        QVERIFY(!s.holdBill());
        s.resetBill();

        // resumeBill without a number takes the held bill back with its lines, total and customer.
        QCOMPARE(s.resumeBill(), QuickPosSession::ResumeStatus::Resumed);
        QCOMPARE(s.billNo(), held);
        QCOMPARE(s.lines().size(), 1);
        QCOMPARE(BillTotals::display(s.net()), QStringLiteral("20.00"));
        QCOMPARE(s.customer().custNo, QStringLiteral("0"));
        // Adding goes on on the held bill; settlement forgets the held number.
        QCOMPARE(s.addProduct("P1", "1", "0").status, AddStatus::Added);
        QCOMPARE(count(*rig.db, "SELECT count(*) FROM invoice1 WHERE inv_no = :b", {{"b", held}}), 2);
        s.startPayment();
        // Starting payment on the resumed bill forgets the held number, so nothing is left to
        // resume.
        QVERIFY(!s.held().isHolding());
        QCOMPARE(s.resumeBill(), QuickPosSession::ResumeStatus::NothingHeld);
    }

    // The bill totals 150. A discount up to the whole total is allowed; above it, or below 0, is
    // OutOfRange. 1e300 cannot be held as an amount (TooLarge). "1,000.00" reads as 1000, which is
    // above 150. Badly placed commas and "inf" are BadNumber. Refused rows keep 150.00.
    void cashDiscountRange_data()
    {
        QTest::addColumn<QString>("discount");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("net");
        using S = QuickPosSession::ChangeOutcome::Status;
        QTest::newRow("within the total") << "30" << int(S::Done) << "120.00";
        QTest::newRow("the whole total") << "150" << int(S::Done) << "0.00";
        QTest::newRow("above the total") << "150.01" << int(S::OutOfRange) << "150.00";
        QTest::newRow("negative") << "-1" << int(S::OutOfRange) << "150.00";
        QTest::newRow("beyond what an amount holds") << "1e300" << int(S::TooLarge) << "150.00";
        QTest::newRow("not a number") << "ten" << int(S::BadNumber) << "150.00";
        // Commas group thousands and stand nowhere else.
        QTest::newRow("grouped thousands") << "1,000.00" << int(S::OutOfRange) << "150.00";
        QTest::newRow("comma as a decimal point") << "1,00" << int(S::BadNumber) << "150.00";
        QTest::newRow("comma before four digits") << "1,0000" << int(S::BadNumber) << "150.00";
        QTest::newRow("comma first") << ",5" << int(S::BadNumber) << "150.00";
        QTest::newRow("infinity") << "inf" << int(S::BadNumber) << "150.00";
    }
    void cashDiscountRange()
    {
        QFETCH(QString, discount);
        QFETCH(int, status);
        QFETCH(QString, net);
        Rig rig;
        addProduct(*rig.db, {"P1", "Pen", 100});
        addProduct(*rig.db, {"P2", "Ink", 50});
        QuickPosSession &s = rig.open();
        QCOMPARE(s.addProduct("P1", "1", "0").status, AddStatus::Added);
        QCOMPARE(s.addProduct("P2", "1", "0").status, AddStatus::Added);
        QCOMPARE(int(s.setCashDiscount(discount).status), status);
        QCOMPARE(BillTotals::display(s.net()), net);
        QCOMPARE(money(headerValue(*rig.db, s.billNo(), "sum_total")), net);
    }

    // A customer or a bill holding a number out of range is refused with its own outcome, and
    // the session keeps what it had.
    void storedValueOutOfRange_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("customer discount") << "UPDATE customer SET cust_disc = 1e300 WHERE cust_no = 'C9'";
        QTest::newRow("line quantity") << "UPDATE invoice1 SET pro_qty = 1e300";
        QTest::newRow("header discount") << "UPDATE invoice SET discount = -1e300";
    }
    void storedValueOutOfRange()
    {
        QFETCH(QString, damage);
        Rig rig;
        addCustomer(*rig.db, "C9", "Damaged", "02");
        addProduct(*rig.db, {"P1", "Pen", 10});
        QuickPosSession &s = rig.start();
        QCOMPARE(s.takeCustomer("C9"), QuickPosSession::CustomerStatus::Found);
        QCOMPARE(s.openBill().status, QuickPosSession::OpenOutcome::Status::Opened);
        QCOMPARE(s.addProduct("P1", "2", "0").status, AddStatus::Added);
        const QString held = s.billNo();
        QVERIFY(s.holdBill());
        s.resetBill();
        rig.db->exec(damage);

        // Only the damaged customer is refused when taken again; the other rows reach the resume
        // check directly.
        if (damage.contains(QLatin1String("customer")))
            QCOMPARE(s.takeCustomer("C9"), QuickPosSession::CustomerStatus::Unreadable);
        // Every row refuses the resume as Unreadable. The session stays without a bill or lines,
        // but keeps the held number.
        QCOMPARE(s.resumeBill(), QuickPosSession::ResumeStatus::Unreadable);
        QVERIFY(!s.hasBill());
        QVERIFY(s.lines().isEmpty());
        QCOMPARE(s.held().heldNumber(), held);
        QCOMPARE(QuickPosTexts::storedValueUnreadable("1"),
                 QStringLiteral("A stored number cannot be read (out of range); please check this record"));
    }

    // A product whose stored price cannot be read is refused on every scan, and the next
    // product still sells: the refused look-up leaves nothing open behind it.
    void unreadableProductPriceIsRefusedEachTime()
    {
        Rig rig;
        addProduct(*rig.db, {"P1", "Pen", 10});
        addProduct(*rig.db, {"P2", "Ink", 20});
        // P1's pro_sp2 price is set beyond what an amount holds, so reading it fails.
        rig.db->exec("UPDATE product SET pro_sp2 = 1e300 WHERE pro_no = 'P1'");
        QuickPosSession &s = rig.open();
        // Scanning twice shows that the refusal repeats rather than leaving something open that
        // changes the second answer.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(s.addProduct("P1", "1", "0").status, AddStatus::Unreadable);
        // P2 still sells at 20, and the refused scans add nothing.
        QCOMPARE(s.addProduct("P2", "1", "0").status, AddStatus::Added);
        QCOMPARE(s.lines().size(), 1);
        QCOMPARE(BillTotals::display(s.net()), QStringLiteral("20.00"));
    }

    // The stored cash is the cash that was checked: a box changed after the check, or a
    // banknote added after it, must be checked again.
    void onlyCheckedCashIsStored_data()
    {
        QTest::addColumn<QString>("after"); // what happens after the accepted check of 100
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("stored");
        using S = QuickPosSession::FinishOutcome::Status;
        // The bill is 80 and 100 has been checked. -1 in stored marks rows where no cash may be
        // written.
        QTest::newRow("box unchanged") << "" << int(S::Finished) << 100.0;
        QTest::newRow("box edited to 10") << "type 10" << int(S::CashError) << -1.0;
        QTest::newRow("banknote added") << "note 20" << int(S::CashError) << -1.0;
        QTest::newRow("edited and checked again") << "check 120" << int(S::Finished) << 120.0;
    }
    void onlyCheckedCashIsStored()
    {
        QFETCH(QString, after);
        QFETCH(int, status);
        QFETCH(double, stored);
        Rig rig;
        addProduct(*rig.db, {"P1", "Pen", 80});
        QuickPosSession &s = rig.open();
        QCOMPARE(s.addProduct("P1", "1", "0").status, AddStatus::Added);
        s.startPayment();
        // The accepted check of 100 that each row starts from.
        QCOMPARE(s.payment().check("100").status, QuickPosPayment::CashCheck::Status::Accepted);
        QString box = QStringLiteral("100");
        if (after == QLatin1String("type 10")) {
            box = QStringLiteral("10");
            // After editing the box, the acceptance is withdrawn, as the screen does when the box
            // changes.
            s.payment().withdrawAcceptance();
        } else if (after == QLatin1String("note 20")) {
            box = QuickPosPayment::plain(s.payment().addBanknote(Money::fromUnits(20 * Money::Scale), box));
        } else if (after == QLatin1String("check 120")) {
            box = QStringLiteral("120");
            s.payment().withdrawAcceptance();
            QCOMPARE(s.payment().check(box).status, QuickPosPayment::CashCheck::Status::Accepted);
        }
        // The change text "999" passed in is not what is stored: the slip's change comes from the
        // checked cash, for example 100 − 80 = 20.
        const QuickPosSession::FinishOutcome out = s.finish(box, QStringLiteral("999"));
        QCOMPARE(int(out.status), status);
        if (stored < 0) {
            QVERIFY(headerValue(*rig.db, s.billNo(), "cash").isNull());
        } else {
            QCOMPARE(headerValue(*rig.db, s.billNo(), "cash").toDouble(), stored);
            QCOMPARE(out.slip.change, Money::fromDouble(stored - 80));
        }
        // Even with an unchecked box the box text alone never finishes the bill.
        QCOMPARE(s.finish(QStringLiteral("10"), QString()).status, QuickPosSession::FinishOutcome::Status::CashError);
    }

    void resumedBillKeepsItsTime()
    {
        Rig rig;
        addProduct(*rig.db, {"P1", "Pen", 10});
        QuickPosSession &s = rig.open();
        QCOMPARE(s.addProduct("P1", "1", "0").status, AddStatus::Added);
        const QString bill = s.billNo();
        // The bill's header and line are given an earlier time, so a line added after resuming can
        // be compared with it.
        rig.db->exec("UPDATE invoice SET inv_time = '08:15:00'");
        rig.db->exec("UPDATE invoice1 SET inv_time = '08:15:00'");
        QVERIFY(s.holdBill());
        s.resetBill();
        QCOMPARE(s.resumeBill(), QuickPosSession::ResumeStatus::Resumed);
        QCOMPARE(s.addProduct("P1", "2", "0").status, AddStatus::Added);
        // The line added after resuming takes the bill's stored time and not the current one, and
        // no line is left without a time.
        QCOMPARE(
            count(*rig.db, "SELECT count(*) FROM invoice1 WHERE inv_no = :b AND inv_time = '08:15:00'", {{"b", bill}}),
            2);
        QCOMPARE(count(*rig.db, "SELECT count(*) FROM invoice1 WHERE inv_time IS NULL OR inv_time = ''"), 0);
    }

    // Deleting a bill rebuilds every series and the service numbers from what is stored, in
    // the delete's transaction.
    void deletingABillRebuildsTheSeries()
    {
        Rig rig;
        QuickPosSession &s = rig.open();
        const QString first = s.billNo();
        s.resetBill();
        QCOMPARE(s.takeCustomer("0"), QuickPosSession::CustomerStatus::Found);
        QCOMPARE(s.openBill().status, QuickPosSession::OpenOutcome::Status::Opened);
        // Quotation and service counters are set to values no stored document backs.
        rig.db->exec("UPDATE que SET que_quo_n = 'XXXX7000004', que_srv_n = 'S1', que_srv_v = 'S2'");
        QVERIFY(s.deleteBill().deleted);
        // After the delete, the invoice counter falls back to the first bill, and every other
        // counter with nothing stored behind it becomes empty.
        QCOMPARE(rig.db->scalar("SELECT que_inv_n FROM que").toString(), first);
        QCOMPARE(rig.db->scalar("SELECT que_quo_n FROM que").toString(), QString(""));
        QCOMPARE(rig.db->scalar("SELECT que_srv_n FROM que").toString(), QString(""));
        QCOMPARE(rig.db->scalar("SELECT que_srv_v FROM que").toString(), QString(""));
    }

    // Group repricing of a scan runs in the scan's transaction and touches only the lines whose
    // price changes; the lines kept in memory are the stored lines.
    void scanRepricesItsGroupInOneTransaction()
    {
        Rig rig;
        // auto_mix switches on group pricing by quantity step.
        setSetting(*rig.db, "auto_mix", "1");
        // Group MIX steps at 3, 6 and 9 pieces.
        rig.db->exec("INSERT INTO scale_mix (pro_mix, pro_qty1, pro_qty2, pro_qty3) VALUES ('MIX', 3, 6, 9)");
        // M1 and M2 belong to MIX at 10 and 20 each; price1_mix gives their step-1 prices, 8 and
        // 18.
        rig.db->exec(
            "INSERT INTO product (pro_no, pro_name, pro_unit, pro_sprice, pro_sp2, pro_sp3, pro_sp4, pro_sp5,"
            " scale1, scale2, scale3, scale4, scale5, type_price, pro_mix, tax_rate, cut_stock, lot_default,"
            " pro_total, price1_mix, price2_mix, price3_mix)"
            " VALUES ('M1', 'Mixed one', 'ea', 10, 10, 10, 10, 10, 1, 6, 12, 24, 48, '0', 'MIX', 7, '0', '', 0,"
            " 8, 7, 6),"
            " ('M2', 'Mixed two', 'ea', 20, 20, 20, 20, 20, 1, 6, 12, 24, 48, '0', 'MIX', 7, '0', '', 0, 18, 17, 16)");
        addProduct(*rig.db, {"P1", "Plain", 5});
        QuickPosSession &s = rig.open();
        QList<QList<int>> changed;
        // Group pieces and plain pieces alternate; changedRows of each scan lists the earlier rows
        // it repriced.
        for (const char *code : {"M1", "P1", "M2", "M1", "P1", "M2"}) {
            const QuickPosSession::AddOutcome out = s.addProduct(code, "1", "0");
            QCOMPARE(out.status, AddStatus::Added);
            changed << out.changedRows;
        }
        // The third group piece (row 3) brings the group to step 1: rows 0 and 2 change with it;
        // the plain lines never change, and the later group lines keep the step-1 price.
        QCOMPARE(changed, (QList<QList<int>>{{}, {}, {}, {0, 2}, {}, {}}));
        // The lines reloaded from the database must match memory line by line in id, unit price
        // and price.
        const QList<QuickPosLine> stored = QuickPosLine::load(*rig.db, s.billNo());
        QCOMPARE(stored.size(), s.lines().size());
        for (int i = 0; i < stored.size(); ++i) {
            QCOMPARE(s.lines().at(i).lineAuto, stored.at(i).lineAuto);
            QCOMPARE(s.lines().at(i).unitPrice, stored.at(i).unitPrice);
            QCOMPARE(s.lines().at(i).price, stored.at(i).price);
        }
        QCOMPARE(QuickPosPayment::plain(stored.at(0).unitPrice), QStringLiteral("8"));
        QCOMPARE(QuickPosPayment::plain(stored.at(1).unitPrice), QStringLiteral("5"));
        QCOMPARE(QuickPosPayment::plain(stored.at(2).unitPrice), QStringLiteral("18"));
        QCOMPARE(BillTotals::display(s.net()), QStringLiteral("62.00")); // 8+5+18+8+5+18
        QCOMPARE(money(headerValue(*rig.db, s.billNo(), "sum_total")), QStringLiteral("62.00"));
        // The totals kept in memory equal the totals rebuilt from the stored rows.
        QCOMPARE(s.totals(), BillTotals::fromStored(*rig.db, 1, s.billNo(), rig.settings.typeVat, Money()));
    }

    void openBillList()
    {
        Rig rig;
        addProduct(*rig.db, {"P1", "Pen", 10});
        QuickPosSession &s = rig.open();
        QCOMPARE(s.addProduct("P1", "1", "0").status, AddStatus::Added);
        const QString forgotten = s.billNo();
        QVERIFY(s.holdBill());
        s.resetBill();
        // A second bill goes to settlement: the held number is forgotten, the bill is not.
        QCOMPARE(s.takeCustomer("0"), QuickPosSession::CustomerStatus::Found);
        QCOMPARE(s.openBill().status, QuickPosSession::OpenOutcome::Status::Opened);
        QCOMPARE(s.addProduct("P1", "1", "0").status, AddStatus::Added);
        const QString paid = s.billNo();
        s.startPayment();
        QVERIFY(!s.held().isHolding());
        QCOMPARE(s.payment().check("10").status, QuickPosPayment::CashCheck::Status::Accepted);
        // Finishing with 10 in cash against a net of 10 pays the second bill.
        QCOMPARE(s.finish("10", "0").status, QuickPosSession::FinishOutcome::Status::Finished);
        s.resetBill();

        // openBills lists unpaid bills of this series other than the open one. The forgotten bill
        // shows its sum of 10; the paid one is not listed.
        const QList<OpenBillRow> open = s.openBills();
        QCOMPARE(open.size(), 1);
        QCOMPARE(open.first().invNo, forgotten);
        QCOMPARE(QuickPosPayment::plain(open.first().sumTotal), QStringLiteral("10"));
        QCOMPARE(s.resumeBillNo(forgotten), QuickPosSession::ResumeStatus::Resumed);
        QCOMPARE(s.billNo(), forgotten);
        QVERIFY(s.openBills().isEmpty()); // the open bill itself is not listed
        s.resetBill();
        // Deleting from the list: only an unpaid bill of the series goes.
        QVERIFY(!s.deleteOpenBill(paid).deleted);
        QVERIFY(s.deleteOpenBill(forgotten).deleted);
        QCOMPARE(count(*rig.db, "SELECT count(*) FROM invoice1 WHERE inv_no = :b", {{"b", forgotten}}), 0);
        QVERIFY(s.openBills().isEmpty());
        QCOMPARE(count(*rig.db, "SELECT count(*) FROM invoice WHERE inv_no = :b", {{"b", paid}}), 1);
    }

    void reprintListsTheSeries()
    {
        Rig rig;
        QuickPosSession &s = rig.open();
        const QString first = s.billNo();
        // A stored bill with a number outside this session's series, which the reprint list must
        // leave out.
        rig.db->exec("INSERT INTO invoice (inv_no, cust_name, sum_total) VALUES ('ZZZZ1000001', 'other', 1)");
        const QList<ReprintRow> rows = s.reprintList();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().invNo, first);
    }
};

// Builds the application and runs every slot; the .moc include serves the Q_OBJECT class declared
// in this file.
QTEST_MAIN(TestQuickPosSession)
#include "tst_quickpos_session.moc"
