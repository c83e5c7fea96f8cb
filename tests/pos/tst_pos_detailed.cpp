#include "CounterDriver.h"
#include "QuickPosFixture.h"
#include "RecordingOutput.h"
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "pos/ui/LargeTotal.h"
#include "pos/ui/QuickButtonsPanel.h"
#include "pos/ui/QuickPosWindow.h"
#include "print/Report.h"
#include "print/ReportOutput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace QuickPosFixture;

namespace {

// A delivered shop with three products and a detailed counter window.
struct Counter : CounterDriver
{
    explicit Counter(const QString &language = QStringLiteral("0"))
        : CounterDriver(language)
    {
        AppContext &ctx = AppContext::instance();
        ctx.documentMode = 2; // the detailed counter ignores the quick counter's last kind
        ctx.salesNo = QStringLiteral("S01");
        ctx.salesName = QStringLiteral("Somchai");
        addProduct(*db, {"P1", "กาแฟเย็น", 80});
        addProduct(*db, {"P2", "ขนมปัง", 25, "1", "", 7, 0, 10});
        addReceipt(*db, "P2", "", 5, 10);
        addProduct(*db, {"P3", "นมสด", 40, "1"});
        addCustomer(*db, "C55", "คุณมานี", "081234567");
        db->exec("UPDATE customer SET cust_card = '3100700123456' WHERE cust_no = 'C55'");
    }

    QuickPosWindow *open() { return show(new DetailedPosWindow); }
};

const auto Yes = Prompter::Answer::Yes;
const auto No = Prompter::Answer::No;

} // namespace

class TestPosDetailed : public QObject
{
    Q_OBJECT
private slots:
    // A whole sale from the keyboard: customer, scans, quantity, line discount, F4 percent,
    // F6 / F7 button pages, F12, cash, Enter on finish, the slip.
    void saleByKeysOnly()
    {
        Counter c;
        c.db->exec("UPDATE declare_product SET de_pro_no = 'P1', de_aliase = 'Coffee' WHERE de_no = '012'");
        QuickPosWindow *w = c.open();
        QCOMPARE(w->objectName(), QStringLiteral("pos_sql"));
        QCOMPARE(w->variant(), QuickPosWindow::Variant::Detailed);
        QCOMPARE(w->session().kind(), 1); // have_vat "0": kind 1, whatever the quick counter used
        QVERIFY(!c.find<QPushButton>("btnWalkIn")->isVisible());
        QVERIFY(c.find<QPushButton>("btnHold")->isVisible());
        QVERIFY(c.find<QPushButton>("btnResume")->isVisible());
        QCOMPARE(c.edit("edStaff"), QStringLiteral("Somchai"));
        QCOMPARE(c.focusName(), QStringLiteral("edCustomer"));

        c.key(Qt::Key_A, Qt::ControlModifier);
        c.type("C55");
        const QString bill = c.bill();
        QVERIFY(!bill.isEmpty());
        QCOMPARE(c.edit("edTaxId"), QStringLiteral("3100700123456"));
        QCOMPARE(c.focusName(), QStringLiteral("edProduct"));

        c.type("P1");
        c.key(Qt::Key_F9);
        c.key(Qt::Key_A, Qt::ControlModifier);
        c.type("2");
        c.type("P2");
        QCOMPARE(c.rows("grdLines"), 2);
        QCOMPARE(c.text("lblNetTotal"), QStringLiteral("130.00"));

        // F7 shows the second page of buttons; its first button (012) sells coffee.
        auto *panel = w->findChild<QuickButtonsPanel *>(QStringLiteral("quickButtons"));
        QCOMPARE(panel->pageCount(), 2);
        QCOMPARE(panel->count(), 20);
        c.key(Qt::Key_F7);
        QCOMPARE(panel->currentPage(), 1);
        QCOMPARE(c.text("lblButtonPage"), QStringLiteral("2 (F7)"));
        QCOMPARE(c.focusName(), QStringLiteral("btnQuick011"));
        c.key(Qt::Key_Tab);
        QCOMPARE(c.focusName(), QStringLiteral("btnQuick012"));
        c.key(Qt::Key_Return);
        QCOMPARE(c.rows("grdLines"), 3);
        c.key(Qt::Key_F6);
        QCOMPARE(c.text("lblButtonPage"), QStringLiteral("1 (F6)"));

        // F4: ten percent off every line.
        c.key(Qt::Key_F4);
        QCOMPARE(c.focusName(), QStringLiteral("edPercent"));
        c.key(Qt::Key_A, Qt::ControlModifier);
        c.type("10");
        QCOMPARE(c.text("lblNetTotal"), QStringLiteral("189.00"));

        // F12: no currency choice; the cash, Enter on finish, the slip of pos_sql.
        c.answers({Yes, Yes});
        c.key(Qt::Key_F12);
        QCOMPARE(w->page(), QuickPosWindow::Page::Payment);
        QVERIFY(!c.find<QWidget>("grpExchange")->isVisible());
        QCOMPARE(c.focusName(), QStringLiteral("edCash"));
        c.type("200");
        QCOMPARE(c.text("lblChange"), QStringLiteral("11.00"));
        QCOMPARE(c.focusName(), QStringLiteral("btnFinish"));
        c.key(Qt::Key_Return);
        QCOMPARE(w->page(), QuickPosWindow::Page::Main);
        QVERIFY(!w->session().hasBill());
        QCOMPARE(headerValue(*c.db, bill, "cash").toDouble(), 200.0);
        QVERIFY(headerValue(*c.db, bill, "mon_type").isNull()); // the cash alone is written
        QCOMPARE(money(headerValue(*c.db, bill, "sum_total")), QStringLiteral("189.00"));
        QCOMPARE(c.output.calls, QStringList{QStringLiteral("preview")});
        QVERIFY(c.output.texts.contains(bill));
        QCOMPARE(c.edit("edLineDiscount"), QStringLiteral("0"));
        QCOMPARE(c.focusName(), QStringLiteral("edCustomer"));
    }

    // Hold puts the bill aside ("|| number"), a new bill can be started, resume takes the held
    // bill up again with its lines and customer.
    void holdAndResume()
    {
        Counter c;
        QuickPosWindow *w = c.open();
        c.key(Qt::Key_A, Qt::ControlModifier);
        c.type("C55");
        c.type("P1");
        const QString held = c.bill();
        c.answers({Yes});
        c.key(Qt::Key_F1, Qt::ControlModifier);
        QVERIFY(!w->session().hasBill());
        QCOMPARE(w->largeTotal()->state().heldText(), QStringLiteral("|| ") + held);
        QVERIFY(c.find<QPushButton>("btnResume")->isEnabled());
        QCOMPARE(c.focusName(), QStringLiteral("edCustomer"));

        // Another customer meanwhile; the held bill cannot be joined by a second held one.
        c.key(Qt::Key_A, Qt::ControlModifier);
        c.type("0");
        QVERIFY(c.bill() != held);
        QVERIFY(!c.find<QPushButton>("btnHold")->isEnabled());
        c.answers({Yes});
        c.key(Qt::Key_Escape); // that bill goes
        QVERIFY(!w->session().hasBill());

        c.key(Qt::Key_F2, Qt::ControlModifier);
        QCOMPARE(c.bill(), held);
        QCOMPARE(c.rows("grdLines"), 1);
        QCOMPARE(c.text("lblCustomerName"), QStringLiteral("คุณมานี"));
        QCOMPARE(c.text("lblNetTotal"), QStringLiteral("80.00"));
        QCOMPARE(c.focusName(), QStringLiteral("edProduct"));
        c.type("P1");
        QCOMPARE(count(*c.db, "SELECT count(*) FROM invoice1 WHERE inv_no = :b", {{"b", held}}), 2);
    }

    // A held bill forgotten when another settlement started stays on the open-bill list,
    // where it is resumed or deleted.
    void openBillList()
    {
        Counter c;
        QuickPosWindow *w = c.open();
        c.key(Qt::Key_A, Qt::ControlModifier);
        c.type("C55");
        c.type("P1");
        const QString forgotten = c.bill();
        c.answers({Yes});
        c.key(Qt::Key_F1, Qt::ControlModifier);
        // The next customer pays: settlement forgets the held number.
        c.key(Qt::Key_A, Qt::ControlModifier);
        c.type("0");
        c.type("P1");
        c.answers({Yes, No});
        c.key(Qt::Key_F12);
        c.type("100");
        c.key(Qt::Key_Return);
        QVERIFY(!w->session().hasBill());
        QVERIFY(!c.find<QPushButton>("btnResume")->isEnabled());
        QCOMPARE(w->largeTotal()->state().heldText(), QString());

        c.key(Qt::Key_F3, Qt::ControlModifier);
        QCOMPARE(w->page(), QuickPosWindow::Page::OpenBills);
        QCOMPARE(c.rows("grdOpenBills"), 1);
        QCOMPARE(c.find<QTableView>("grdOpenBills")->model()->index(0, 0).data().toString(), forgotten);
        c.key(Qt::Key_Return);
        QCOMPARE(w->page(), QuickPosWindow::Page::Main);
        QCOMPARE(c.bill(), forgotten);
        QCOMPARE(c.rows("grdLines"), 1);
        c.answers({No});
        c.key(Qt::Key_Escape); // asked, No is the default: the bill stays
        QCOMPARE(c.bill(), forgotten);

        // Put aside again, then deleted from the list: its stock comes back.
        c.answers({Yes});
        c.key(Qt::Key_F1, Qt::ControlModifier);
        c.key(Qt::Key_F3, Qt::ControlModifier);
        QCOMPARE(c.rows("grdOpenBills"), 1);
        c.shop.prompter.clear();
        c.answers({Yes});
        c.key(Qt::Key_Delete);
        QVERIFY(c.shop.prompter.shown.first().defaultNo);
        QCOMPARE(c.rows("grdOpenBills"), 0);
        QCOMPARE(count(*c.db, "SELECT count(*) FROM invoice WHERE inv_no = :b", {{"b", forgotten}}), 0);
        QCOMPARE(count(*c.db, "SELECT count(*) FROM invoice1 WHERE inv_no = :b", {{"b", forgotten}}), 0);
        QVERIFY(!c.find<QPushButton>("btnResume")->isEnabled());
        c.key(Qt::Key_Escape);
        QCOMPARE(w->page(), QuickPosWindow::Page::Main);
    }

    // Stock counts posted rows only here: a line on an unposted order does not make a product
    // sellable, while the quick counter counts it.
    void stockCountsPostedRowsOnly()
    {
        Counter c;
        addReceipt(*c.db, "P3", "", 4, 10, 0, 0); // not posted
        QuickPosWindow *w = c.open();
        c.key(Qt::Key_A, Qt::ControlModifier);
        c.type("0");
        c.shop.prompter.clear();
        c.type("P3");
        QVERIFY(w->session().lines().isEmpty());
        QCOMPARE(c.shop.prompter.texts().size(), 1);
    }

    void f2ShowsFavourites()
    {
        Counter c;
        QuickPosWindow *w = c.open();
        QStringList asked;
        w->setFavourites([&asked](Database &, const QString &code, QWidget *) { asked << code; });
        c.key(Qt::Key_F2); // no bill yet: nothing
        QVERIFY(asked.isEmpty());
        c.key(Qt::Key_A, Qt::ControlModifier);
        c.type("C55");
        c.key(Qt::Key_F2);
        QCOMPARE(asked, QStringList{QStringLiteral("C55")});
        QCOMPARE(c.focusName(), QStringLiteral("edProduct"));
    }

    // Screenshots for a person to look at: RANKHA_SHOTS=/some/folder.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("RANKHA_SHOTS");
        if (folder.isEmpty())
            QSKIP("set RANKHA_SHOTS to a folder to write screenshots");
        QDir().mkpath(folder);
        for (const QString &language : {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}) {
            Counter c(language);
            QuickPosWindow *w = c.open();
            w->resize(1024, 738);
            c.key(Qt::Key_A, Qt::ControlModifier);
            c.type("C55");
            c.type("P1");
            c.type("P2");
            QVERIFY(w->grab().save(folder + QStringLiteral("/pos_sql_main_%1.png").arg(language)));
            c.answers({Yes});
            c.key(Qt::Key_F1, Qt::ControlModifier);
            c.key(Qt::Key_F3, Qt::ControlModifier);
            QCOMPARE(w->page(), QuickPosWindow::Page::OpenBills);
            QVERIFY(w->grab().save(folder + QStringLiteral("/pos_sql_openbills_%1.png").arg(language)));
            c.key(Qt::Key_Escape);
            c.key(Qt::Key_F2, Qt::ControlModifier);
            c.answers({Yes});
            c.key(Qt::Key_F12);
            c.type("200");
            QVERIFY(w->grab().save(folder + QStringLiteral("/pos_sql_payment_%1.png").arg(language)));
        }
    }
};

QTEST_MAIN(TestPosDetailed)
#include "tst_pos_detailed.moc"
