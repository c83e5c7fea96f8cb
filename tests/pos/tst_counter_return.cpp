#include "CounterDriver.h"
#include "DrawerPty.h"
#include "QuickPosFixture.h"
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Paths.h"
#include "pos/CounterReturn.h"
#include "pos/CreditNoteSlip.h"
#include "pos/ui/CounterReturnPage.h"
#include "pos/ui/QuickPosWindow.h"
#include "print/Report.h"
#include "sales/ui/CreditNoteWindow.h"
#include "stock/StockModel.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace QuickPosFixture;

namespace {

const QString Bill = QStringLiteral("POSV2000001");
const QString Day = QStringLiteral("16/07/2024");

Money m(double v)
{
    return Money::fromDouble(v);
}

// A VAT shop whose counter sold, on bill POSV2000001 of the day and paid in cash: 2 x A from
// lot L1 and 1 x A from lot L2 at 100.00, and 1 x B (no lot) at 50.00; lines 350.00, VAT
// 24.50, net 374.50. Every product and lot had 10 received. Credit notes are CNVA9xxxxxx.
void addPaidBill(Database &db, const QString &day = Day)
{
    db.exec(QStringLiteral("UPDATE tanisys SET prefix9 = 'CNVA', have_vat = '1', of_taxid = '0105551234567', "
                           "of_no = '00000' WHERE of_id = 1"));
    addProduct(db, {"A", "สินค้า A", 100, "1"});
    addProduct(db, {"B", "สินค้า B", 50, "1"});
    addReceipt(db, "A", "L1", 10, 60);
    addReceipt(db, "A", "L2", 10, 60);
    addReceipt(db, "B", "", 10, 30);
    db.exec(QStringLiteral("INSERT INTO invoice (inv_no, inv_type, inv_date, inv_time, cust_no, cust_name, tax_rate, "
                           "total, discount, after_discount, tax, sum_total, ret_no, cash, mon_type, mon_val) VALUES "
                           "(:no, '2', :d, '10:00:00', '0', 'เงินสด', 7, 350, 0, 350, 24.5, 374.5, '', 400, '0', "
                           "374.5)"),
            {{QStringLiteral("no"), Bill}, {QStringLiteral("d"), day}});
    db.exec(QStringLiteral("INSERT INTO invoice1 (inv_no, inv_date, pro_no, pro_name, attrib, pro_qty, pro_unit, "
                           "unit_price, price, tax_rate, cut_stock, stk_post) VALUES "
                           "(:no, :d, 'A', 'สินค้า A', 'L1', 2, 'ea', 100, 200, 7, '1', 1), "
                           "(:no, :d, 'A', 'สินค้า A', 'L2', 1, 'ea', 100, 100, 7, '1', 1), "
                           "(:no, :d, 'B', 'สินค้า B', '', 1, 'ea', 50, 50, 7, '1', 1)"),
            {{QStringLiteral("no"), Bill}, {QStringLiteral("d"), day}});
}

// The cashier `login` with or without the credit-note right.
void addCashier(Database &db, const QString &login, bool creditNotes)
{
    db.exec(QStringLiteral("INSERT INTO market (per_no, name, usrname, passwd, type_user, ac10, ac15) VALUES "
                           "(:p, :n, :n, 'x', '2', :r, 1)"),
            {{QStringLiteral("p"), login.left(5)},
             {QStringLiteral("n"), login},
             {QStringLiteral("r"), creditNotes ? 1 : 0}});
    AppContext::instance().loginName = login;
}

Money lot(Database &db, const char *pro, const char *lotName)
{
    return StockModel(db).lotBalance(QString::fromLatin1(pro), QString::fromLatin1(lotName));
}

using Balances = QList<double>; // A/L1, A/L2, B

} // namespace

class TestCounterReturn : public QObject
{
    Q_OBJECT

private:
    QString m_shots;

    void shot(QWidget *w, const QString &name)
    {
        if (m_shots.isEmpty())
            return;
        QTest::qWait(50); // the layout settles after the day's list was hidden
        w->grab().save(QDir(m_shots).filePath(name + QStringLiteral(".png")));
    }

private slots:
    void initTestCase() { m_shots = qEnvironmentVariable("RANKHA_SHOTS"); }
    void init() { AppContext::reset(); }

    // Goods of a paid bill come back: into the lots they left from, the bill names the credit
    // note, the credit note holds the lines with negative figures and the cash paid back, and
    // the day's cash drops by that much.
    void returns_data()
    {
        QTest::addColumn<QList<Money>>("back"); // per line: A/L1, A/L2, B
        QTest::addColumn<Balances>("after");
        QTest::addColumn<double>("refund");
        QTest::addColumn<int>("noteLines");
        QTest::newRow("whole bill") << QList<Money>{m(2), m(1), m(1)} << Balances{10, 10, 10} << 374.5 << 3;
        QTest::newRow("part of a line") << QList<Money>{m(1), m(0), m(0)} << Balances{9, 9, 9} << 107.0 << 1;
        QTest::newRow("a lot product") << QList<Money>{m(0), m(1), m(0)} << Balances{8, 10, 9} << 107.0 << 1;
        QTest::newRow("two products") << QList<Money>{m(0), m(1), m(1)} << Balances{8, 10, 10} << 160.5 << 2;
    }
    void returns()
    {
        QFETCH(QList<Money>, back);
        QFETCH(Balances, after);
        QFETCH(double, refund);
        QFETCH(int, noteLines);
        TestShop shop;
        auto db = shop.connect();
        addPaidBill(*db);
        QCOMPARE(lot(*db, "A", "L1"), m(8));
        QCOMPARE(CounterReturn::cashOfDay(*db, QDate(2024, 7, 16)), m(374.5));

        CounterReturn logic(*db);
        const CounterReturn::Loaded loaded = logic.load(Bill);
        QCOMPARE(loaded.status, CounterReturn::LoadStatus::Loaded);
        QCOMPARE(loaded.bill->lines.size(), 3);
        QCOMPARE(loaded.net, m(374.5));
        QCOMPARE(CounterReturn::refund(*loaded.bill, loaded.net, back), m(refund));
        const CounterReturn::Outcome out = logic.save(*loaded.bill, back, QStringLiteral("สินค้าชำรุดเสียหาย"),
                                                      QDateTime(QDate(2024, 7, 16), QTime(11, 0)));
        QVERIFY2(out.ok(), qPrintable(out.message()));
        const QString note = out.result.number;
        QCOMPARE(note, QStringLiteral("CNVA9000001"));
        QCOMPARE(out.paidOut, m(refund));

        QCOMPARE(lot(*db, "A", "L1"), m(after.at(0)));
        QCOMPARE(lot(*db, "A", "L2"), m(after.at(1)));
        QCOMPARE(lot(*db, "B", ""), m(after.at(2)));
        QCOMPARE(headerValue(*db, Bill, "ret_no").toString().trimmed(), note);
        QCOMPARE(headerValue(*db, note, "ref_bill").toString().trimmed(), Bill);
        QCOMPARE(headerValue(*db, note, "ref_order").toString(), QStringLiteral("สินค้าชำรุดเสียหาย"));
        QCOMPARE(money(headerValue(*db, note, "sum_total")), money(-refund));
        // The cash paid out stands on the credit note; the day's cash counts it.
        QCOMPARE(money(headerValue(*db, note, "cash")), money(-refund));
        QCOMPARE(CounterReturn::cashOfDay(*db, QDate(2024, 7, 16)), m(374.5 - refund));
        QCOMPARE(count(*db, "SELECT count(*) FROM invoice1 WHERE inv_no = :n AND inv_ref = :b AND pro_qty < 0",
                       {{"n", note}, {"b", Bill}}),
                 noteLines);
        double qty = 0;
        for (const Money &q : back)
            qty += q.toDouble();
        QCOMPARE(db->scalar("SELECT -sum(pro_qty) FROM invoice1 WHERE inv_no = :n", {{"n", note}}).toDouble(), qty);
    }

    // Two returns from one bill never take back more than was sold; once everything is back
    // the bill offers nothing more.
    void neverMoreBackThanSold()
    {
        TestShop shop;
        auto db = shop.connect();
        addPaidBill(*db);
        CounterReturn logic(*db);
        const QDateTime now(QDate(2024, 7, 16), QTime(11, 0));
        CounterReturn::Loaded first = logic.load(Bill);
        QVERIFY(logic.save(*first.bill, {m(1), m(0), m(0)}, QStringLiteral("r"), now).ok());

        // The second page was loaded before the first return was saved: it still offers 2.
        const CounterReturn::Outcome tooMany = logic.save(*first.bill, {m(2), m(0), m(0)}, QStringLiteral("r"), now);
        QCOMPARE(tooMany.result.status, CreditNoteSession::Status::TooMany);
        QCOMPARE(tooMany.result.left, m(1));
        QCOMPARE(count(*db, "SELECT count(*) FROM invoice WHERE substr(inv_no, 5, 1) = '9'"), 1);
        QCOMPARE(lot(*db, "A", "L1"), m(9));

        CounterReturn::Loaded second = logic.load(Bill);
        QCOMPARE(second.bill->lines.at(0).left(), m(1));
        QVERIFY(logic.save(*second.bill, {m(1), m(1), m(1)}, QStringLiteral("r"), now).ok());
        QCOMPARE(logic.load(Bill).status, CounterReturn::LoadStatus::NothingLeft);
        QCOMPARE(lot(*db, "A", "L1"), m(10));
        QCOMPARE(CounterReturn::cashOfDay(*db, QDate(2024, 7, 16)), m(0));
    }

    // Only a paid counter bill gives cash back.
    void onlyPaidCounterBills()
    {
        TestShop shop;
        auto db = shop.connect();
        addPaidBill(*db);
        db->exec(QStringLiteral("UPDATE invoice SET cash = NULL WHERE inv_no = :b"), {{QStringLiteral("b"), Bill}});
        CounterReturn logic(*db);
        QCOMPARE(logic.load(Bill).status, CounterReturn::LoadStatus::NotPaid);
        QCOMPARE(logic.load(QStringLiteral("POSV2999999")).status, CounterReturn::LoadStatus::NotFound);
        QCOMPARE(logic.load(QStringLiteral("RCVA4000001")).status, CounterReturn::LoadStatus::NotFound);
    }

    void reasonsAreTheCreditNoteWindows()
    {
        for (const char *language : {"0", "1", "2"}) {
            AppContext::instance().screenLanguage = QString::fromLatin1(language);
            QCOMPARE(CounterReturn::reasons(), CreditNoteWindow::reasons());
        }
    }

    // The key is refused to a cashier without the credit-note right: the message, no page.
    void refusedWithoutTheRight_data()
    {
        QTest::addColumn<bool>("detailed");
        QTest::newRow("quick counter") << false;
        QTest::newRow("detailed counter") << true;
    }
    void refusedWithoutTheRight()
    {
        QFETCH(bool, detailed);
        CounterDriver c(QStringLiteral("1"));
        addPaidBill(*c.db);
        addCashier(*c.db, QStringLiteral("nina"), false);
        AppContext::instance().documentMode = 2;
        AppContext::instance().quickPosOpen = true;
        c.show(detailed ? new DetailedPosWindow : new QuickPosWindow);
        QVERIFY(c.find<QPushButton>("btnReturn")->isVisible());
        QVERIFY(c.find<QPushButton>("btnReturn")->text().startsWith(QStringLiteral("F10 ")));
        c.key(Qt::Key_F10);
        QCOMPARE(c.shop.prompter.shown.size(), 1);
        QCOMPARE(c.shop.prompter.shown.first().text, CounterReturn::noRightMessage());
        QVERIFY(!c.window->findChild<CounterReturnPage *>());
        QCOMPARE(count(*c.db, "SELECT count(*) FROM invoice WHERE substr(inv_no, 5, 1) = '9'"), 0);
    }

    // From the keyboard: F10, the bill number, a quantity, the reason, F10 and Yes. The
    // drawer opens on its port and the credit-note slip prints.
    void returnAtTheCounter_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("detailed");
        QTest::newRow("Thai, quick") << "0" << false;
        QTest::newRow("English, detailed") << "1" << true;
    }
    void returnAtTheCounter()
    {
        QFETCH(QString, language);
        QFETCH(bool, detailed);
        CounterDriver c(language);
        addPaidBill(*c.db, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        setSetting(*c.db, "view1", QStringLiteral("1"));
        setSetting(*c.db, "lang_bill", language);
        addCashier(*c.db, QStringLiteral("somchai"), true);
        AppContext::instance().documentMode = 2;
        AppContext::instance().quickPosOpen = true;
        DrawerPty pty;
        QVERIFY(pty.isValid());
        QVERIFY(QDir().mkpath(Paths::programFolder()));
        {
            QFile f(QDir(Paths::programFolder()).filePath(QStringLiteral("App_Cash.txt")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("3");
            QFile id(QDir(Paths::programFolder()).filePath(QStringLiteral("App_PosId.txt")));
            QVERIFY(id.open(QIODevice::WriteOnly));
            id.write("POS-07");
        }
        qputenv("RANKHA_COM3", pty.path().toLocal8Bit());

        c.show(detailed ? new DetailedPosWindow : new QuickPosWindow);
        c.key(Qt::Key_F10);
        auto *page = c.window->findChild<CounterReturnPage *>();
        QVERIFY(page);
        QVERIFY(QTest::qWaitForWindowActive(page));
        QVERIFY(page->width() <= 1024 && page->height() <= 768);
        QTRY_COMPARE(QApplication::focusWidget(), page->billBox());
        // The day's bills: F3 lists them, Enter takes the chosen one.
        c.key(Qt::Key_F3);
        QVERIFY(page->dayGrid()->isVisible());
        QCOMPARE(page->dayGrid()->item(0, 0)->text(), Bill);
        c.key(Qt::Key_Return);
        QCOMPARE(page->linesGrid()->rowCount(), 3);
        QCOMPARE(QApplication::focusWidget(), page->quantityBox());
        // One more than is left is refused; then 1 of the first line, nothing of the others.
        c.type(QStringLiteral("3"));
        QCOMPARE(c.shop.prompter.shown.size(), 1);
        c.shop.prompter.clear();
        c.type(QStringLiteral("1"));
        c.type(QString());
        c.type(QString());
        QVERIFY(QApplication::focusWidget() == page->reasonBox()
                || QApplication::focusWidget() == page->reasonBox()->lineEdit());
        // F10 without a reason says so before any question about the cash.
        c.key(Qt::Key_F10);
        CreditNoteSession::Result noReason;
        noReason.status = CreditNoteSession::Status::NoReason;
        QCOMPARE(c.shop.prompter.shown.size(), 1);
        QCOMPARE(c.shop.prompter.shown.first().text, CreditNoteSession::message(noReason));
        c.shop.prompter.clear();
        QVERIFY(QApplication::focusWidget() == page->reasonBox()
                || QApplication::focusWidget() == page->reasonBox()->lineEdit());
        c.type(language == QLatin1String("0") ? QStringLiteral("ลูกค้าเปลี่ยนใจ") : QStringLiteral("changed mind"));
        shot(page, QStringLiteral("counter-return-") + language);
        c.answers({Prompter::Answer::Yes});
        c.key(Qt::Key_F10);
        QVERIFY2(c.shop.prompter.shown.size() >= 2, "the question and the saved message");
        const QString note = QStringLiteral("CNVA9000001");
        QVERIFY(c.shop.prompter.shown.last().text.contains(note));
        QVERIFY(c.shop.prompter.shown.last().text.contains(QStringLiteral("107.00")));
        QCOMPARE(headerValue(*c.db, Bill, "ret_no").toString().trimmed(), note);
        QCOMPARE(money(headerValue(*c.db, note, "cash")), QStringLiteral("-107.00"));
        QCOMPARE(lot(*c.db, "A", "L1"), m(9));
        // The drawer's byte went out on its port.
        QCOMPARE(pty.received(2000), QByteArray("0"));
        // The slip: the credit note of a VAT sale with the seller's tax line and POS ID.
        QCOMPARE(c.output.calls, QStringList{QStringLiteral("print")});
        const QString slip = c.output.texts.join(QLatin1Char('\n'));
        for (const QString &t : {QStringLiteral("ใบลดหนี้"), QStringLiteral("0105551234567"), QStringLiteral("POS-07"),
                                 note, Bill, QStringLiteral("107.00"), QStringLiteral("7.00")})
            QVERIFY2(slip.contains(t), qPrintable(t));
        qunsetenv("RANKHA_COM3");
        QTRY_VERIFY(!c.window->findChild<CounterReturnPage *>());
        if (!m_shots.isEmpty()) {
            const std::unique_ptr<Report> r = CreditNoteSlip::build(*CreditNoteSlip::read(*c.db, note));
            r->pageImage(0, 150).save(
                QDir(m_shots).filePath(QStringLiteral("counter-return-slip-") + language + QStringLiteral(".png")));
        }
    }
};

QTEST_MAIN(TestCounterReturn)
#include "tst_counter_return.moc"
