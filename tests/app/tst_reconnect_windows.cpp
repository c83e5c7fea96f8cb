// Open windows on a server whose connection goes away: cut under them, the server stopped and
// started, a commit whose answer is lost. The counter, a sales document and the customer
// register go on without being reopened, say in the screen language that the server cannot be
// reached while it is down, keep what was typed, and never write anything twice.

#include "../pos/QuickPosFixture.h"
#include "../pos/RecordingOutput.h"
#include "OwnCluster.h"
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/NumberSeries.h"
#include "core/Users.h"
#include "pos/QuickPosTexts.h"
#include "pos/ui/QuickPosWindow.h"
#include "print/ReportOutput.h"
#include "registers/ui/CustomerRegisterWindow.h"
#include "sales/SalesDocumentSession.h"
#include "sales/ui/SalesDocumentWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

using namespace QuickPosFixture;

namespace {

// Ends every session of the shop's database but its own, as an administrator or a dropped
// network would.
int cutConnections(const QString &uri)
{
    Database admin(uri);
    if (!admin.open())
        return -1;
    return admin
        .scalar(QStringLiteral("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity"
                               " WHERE datname = current_database() AND pid <> pg_backend_pid()"))
        .toInt();
}

// The shop a test works on: the throwaway cluster's, or one on a cluster of the test's own
// (RANKHA_TEST_PG pointed at it while the shop lives).
struct Shop
{
    explicit Shop(const OwnCluster *cluster = nullptr)
        : base(qgetenv("RANKHA_TEST_PG"))
    {
        if (cluster)
            qputenv("RANKHA_TEST_PG", cluster->uri().toUtf8());
        shop = std::make_unique<TestShop>();
        db = shop->connect();
        AppContext &ctx = AppContext::instance();
        ctx.quickPosOpen = true;
        ctx.salesNo = QStringLiteral("S1");
        ctx.salesName = QStringLiteral("Somchai");
        addProduct(*db, {QStringLiteral("P1"), QStringLiteral("กาแฟเย็น"), 80});
        addCustomer(*db, QStringLiteral("C01"), QStringLiteral("ลูกค้าหนึ่ง"), QStringLiteral("021234567"),
                    QStringLiteral("30 ว."));
        db->exec(QStringLiteral("INSERT INTO sale (sale_no, sale_name) VALUES ('S1', 'Somchai')"));
    }
    ~Shop()
    {
        db.reset();
        shop.reset();
        qputenv("RANKHA_TEST_PG", base);
    }
    QString uri() const { return shop->databasePath(); }
    ScriptedPrompter &prompter() { return shop->prompter; }

    QByteArray base;
    std::unique_ptr<TestShop> shop;
    std::unique_ptr<Database> db;
};

void showActive(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

// Types into the focused control and presses Enter.
void type(const QString &text)
{
    QWidget *f = focused();
    QVERIFY(f);
    if (auto *e = qobject_cast<QLineEdit *>(f))
        e->selectAll();
    if (!text.isEmpty())
        QTest::keyClicks(f, text);
    QTest::keyClick(focused(), Qt::Key_Return);
}

// A quick counter window with the walk-in customer's bill open.
std::unique_ptr<QuickPosWindow> openCounter()
{
    AppContext::instance().documentMode = 1;
    auto w = std::make_unique<QuickPosWindow>();
    showActive(*w);
    type(QStringLiteral("0"));
    return w;
}

QLineEdit *productBox(QuickPosWindow &w)
{
    return w.findChild<QLineEdit *>(QStringLiteral("edProduct"));
}

int gridRows(QuickPosWindow &w)
{
    return w.findChild<QTableView *>(QStringLiteral("grdLines"))->model()->rowCount();
}

int linesOf(Database &db, const QString &bill)
{
    return count(db, QStringLiteral("SELECT count(*) FROM invoice1 WHERE inv_no = :b"), {{QStringLiteral("b"), bill}});
}

// A customer register window in Add mode with a code and a name typed.
void startNewCustomer(CustomerRegisterWindow &w, const QString &code, const QString &name)
{
    QTest::mouseClick(w.button(RegisterWindow::Add), Qt::LeftButton);
    w.codeEdit()->setText(code);
    w.findChild<QLineEdit *>(QStringLiteral("edCustName"))->setText(name);
}

int customers(Database &db, const QString &code)
{
    return count(db, QStringLiteral("SELECT count(*) FROM customer WHERE cust_no = :c"), {{QStringLiteral("c"), code}});
}

// Arms a commit hook that fires once, at the first commit's answer after it is armed.
void loseNextCommitAnswer(const std::function<void()> &cut)
{
    auto armed = std::make_shared<bool>(true);
    Database::setCommitHook([armed, cut](Database &, bool answered) {
        if (!answered || !*armed)
            return false;
        *armed = false;
        cut();
        return true;
    });
}

} // namespace

class TestReconnectWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Database::setReconnectWindow(1500); }
    void init()
    {
        if (!TestShop::onServer())
            QSKIP("server connections only");
    }
    void cleanup()
    {
        Database::setCommitHook({});
        SalesDocumentWindow::setChooser({});
        Users::setDocumentEditPermission(false);
    }

    void aCutUnderTheWindowsIsRiddenThrough()
    {
        Shop s;
        RecordingOutput output;
        ReportOutputGuard guard(&output);
        auto counter = openCounter();
        const QString bill = counter->session().billNo();
        productBox(*counter)->setFocus();
        type(QStringLiteral("P1"));
        QCOMPARE(linesOf(*s.db, bill), 1);

        // A sales document saved, then open for editing.
        AppContext::instance().documentMode = 1;
        SalesDocumentSession session(*s.db, 1);
        SalesHeader h = session.startNew(QDateTime::currentDateTime());
        h.saleName = QStringLiteral("Somchai");
        SalesDocumentSession::applyCustomer(h, *session.customerByCode(QStringLiteral("C01")));
        QVERIFY(session.save(h, QDateTime::currentDateTime()).ok());
        SalesDocumentWindow::setChooser([](QWidget *, const QString &) { return std::optional<QVariantMap>(); });
        SalesDocumentWindow document;
        showActive(document);
        QTest::keyClick(&document, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(document.modeName(), QStringLiteral("edit"));
        document.field(QStringLiteral("refOrder"))->setText(QStringLiteral("PO-AFTER-CUT"));

        CustomerRegisterWindow customer;
        showActive(customer);
        startNewCustomer(customer, QStringLiteral("C77"), QStringLiteral("After the cut"));

        QVERIFY(cutConnections(s.uri()) >= 3);
        s.prompter().clear();

        // The next scan, document save and register save go through without reopening.
        showActive(*counter);
        productBox(*counter)->setFocus();
        type(QStringLiteral("P1"));
        QCOMPARE(linesOf(*s.db, bill), 2);
        QCOMPARE(gridRows(*counter), 2);

        showActive(document);
        QTest::keyClick(&document, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(document.modeName(), QStringLiteral("normal"));
        QCOMPARE(headerValue(*s.db, h.invNo, "ref_order").toString(), QStringLiteral("PO-AFTER-CUT"));

        showActive(customer);
        QTest::mouseClick(customer.button(RegisterWindow::Save), Qt::LeftButton);
        QCOMPARE(customer.modeName(), QStringLiteral("normal"));
        QCOMPARE(customers(*s.db, QStringLiteral("C77")), 1);

        // Nothing was said, and what was saved before is intact.
        QCOMPARE(s.prompter().texts(), QStringList());
        QCOMPARE(customers(*s.db, QStringLiteral("C01")), 1);
        QCOMPARE(count(*s.db, QStringLiteral("SELECT count(*) FROM invoice")), 2);
    }

    void theServerStopsAndStartsUnderTheWindows()
    {
        OwnCluster cluster;
        if (!cluster.available())
            QSKIP(qPrintable(cluster.whyNot()));
        Shop s(&cluster);
        RecordingOutput output;
        ReportOutputGuard guard(&output);
        auto counter = openCounter();
        const QString bill = counter->session().billNo();
        QVERIFY(!bill.isEmpty());
        CustomerRegisterWindow customer;
        showActive(customer);
        startNewCustomer(customer, QStringLiteral("C88"), QStringLiteral("While it was down"));
        const QString unreachable = Database::serverUnreachableMessage(cluster.address());

        QVERIFY(cluster.stop());
        // Each action says that the server at host:port cannot be reached; the screen keeps
        // what was typed.
        showActive(*counter);
        productBox(*counter)->setFocus();
        s.prompter().clear();
        type(QStringLiteral("P1"));
        QCOMPARE(s.prompter().texts(), QStringList{unreachable});
        QCOMPARE(productBox(*counter)->text(), QStringLiteral("P1"));
        QCOMPARE(gridRows(*counter), 0);
        QVERIFY(unreachable.contains(cluster.address()));

        showActive(customer);
        s.prompter().clear();
        QTest::mouseClick(customer.button(RegisterWindow::Save), Qt::LeftButton);
        // Leaving the code box checks the code, then Save: each says the same.
        QVERIFY(!s.prompter().texts().isEmpty());
        for (const QString &text : s.prompter().texts())
            QCOMPARE(text, unreachable);
        QCOMPARE(customer.modeName(), QStringLiteral("add"));
        QCOMPARE(customer.codeEdit()->text(), QStringLiteral("C88"));
        QCOMPARE(customer.entry().name, QStringLiteral("While it was down"));

        // After the start the same actions succeed.
        QVERIFY(cluster.start());
        showActive(*counter);
        productBox(*counter)->setFocus();
        s.prompter().clear();
        QTest::keyClick(productBox(*counter), Qt::Key_Return);
        QCOMPARE(s.prompter().texts(), QStringList());
        QCOMPARE(gridRows(*counter), 1);
        QCOMPARE(linesOf(*s.db, bill), 1);

        showActive(customer);
        QTest::mouseClick(customer.button(RegisterWindow::Save), Qt::LeftButton);
        QCOMPARE(customer.modeName(), QStringLiteral("normal"));
        QCOMPARE(customers(*s.db, QStringLiteral("C88")), 1);

        // A scan whose commit answer goes with the server: in doubt while it is down; once it
        // is back, the line that was saved joins the bill and the scan is not written again.
        showActive(*counter);
        productBox(*counter)->setFocus();
        loseNextCommitAnswer([&cluster] { cluster.stop(); });
        s.prompter().clear();
        type(QStringLiteral("P1"));
        Database::setCommitHook({});
        QCOMPARE(s.prompter().texts(), QStringList{unreachable});
        QCOMPARE(productBox(*counter)->text(), QStringLiteral("P1"));
        QCOMPARE(gridRows(*counter), 1);
        QVERIFY(counter->session().hasWorkInDoubt());
        s.prompter().clear();
        QTest::keyClick(productBox(*counter), Qt::Key_Return); // still down
        QCOMPARE(s.prompter().texts(), QStringList{unreachable});
        QVERIFY(cluster.start());
        s.prompter().clear();
        QTest::keyClick(productBox(*counter), Qt::Key_Return);
        QCOMPARE(s.prompter().texts(), QStringList{QuickPosTexts::earlierWorkSaved(QStringLiteral("0"))});
        QVERIFY(!counter->session().hasWorkInDoubt());
        QCOMPARE(gridRows(*counter), 2);
        QCOMPARE(linesOf(*s.db, bill), 2);
        QCOMPARE(counter->session().lines().size(), 2);
    }

    void aLostCommitAnswerWritesOnce_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("counter line") << "line";
        QTest::newRow("sales document") << "document";
    }
    void aLostCommitAnswerWritesOnce()
    {
        QFETCH(QString, what);
        Shop s;
        RecordingOutput output;
        ReportOutputGuard guard(&output);
        const QString uri = s.uri();
        if (what == QLatin1String("line")) {
            auto counter = openCounter();
            const QString bill = counter->session().billNo();
            productBox(*counter)->setFocus();
            s.prompter().clear();
            loseNextCommitAnswer([uri] { cutConnections(uri); });
            type(QStringLiteral("P1"));
            // Reconnected at once, the server says the line was saved: it counts once.
            QCOMPARE(s.prompter().texts(), QStringList());
            QCOMPARE(linesOf(*s.db, bill), 1);
            QCOMPARE(gridRows(*counter), 1);
            QCOMPARE(productBox(*counter)->text(), QString());
            type(QStringLiteral("P1"));
            QCOMPARE(linesOf(*s.db, bill), 2);
            return;
        }
        AppContext::instance().documentMode = 1;
        SalesDocumentWindow::setChooser([](QWidget *, const QString &) { return std::optional<QVariantMap>(); });
        SalesDocumentWindow document;
        showActive(document);
        QTest::keyClick(&document, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(document.modeName(), QStringLiteral("add"));
        type(QStringLiteral("C01"));
        QTest::keyClicks(document.salespersonBox(), QStringLiteral("Somchai"));
        s.prompter().clear();
        loseNextCommitAnswer([uri] { cutConnections(uri); });
        QTest::keyClick(&document, Qt::Key_S, Qt::ControlModifier);
        // The series asks for its first number; nothing else is said.
        QCOMPARE(s.prompter().texts(), QStringList{NumberSeries::firstNumberPrompt()});
        QCOMPARE(document.modeName(), QStringLiteral("normal"));
        const QString number = document.header().invNo;
        QVERIFY(!number.startsWith(QStringLiteral("TEMP")));
        QCOMPARE(count(*s.db, QStringLiteral("SELECT count(*) FROM invoice")), 1);
        QCOMPARE(count(*s.db, QStringLiteral("SELECT count(*) FROM invoice WHERE inv_no = :n"),
                       {{QStringLiteral("n"), number}}),
                 1);
    }
};

QTEST_MAIN(TestReconnectWindows)
#include "tst_reconnect_windows.moc"
