/*
 * Tests the sales-person prompt at two levels. SalesPersonPrompt looks up a typed login in the
 * market table and, on a match, puts that person's number and name into AppContext.
 * SalesPersonPromptWindow sends each Return in its name field to that lookup, counts failures and
 * closes. Each test adds one user through a separate connection, then reads the messages that
 * TestShop's prompter collected.
 */
#include "TestShop.h"

#include "core/AppContext.h"
#include "pos/SalesPersonPrompt.h"
#include "pos/ui/SalesPersonPromptWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// Adds a market row with an empty password and user type 2. The values are bound by name, so
// quotes in them stay plain text.
void addUser(Database &db, const QString &perNo, const QString &login, const QString &name)
{
    db.exec(
        QStringLiteral("INSERT INTO market (PER_NO, NAME, USRNAME, PASSWD, TYPE_USER) VALUES (:p, :n, :u, '', '2')"),
        {{QStringLiteral("p"), perNo}, {QStringLiteral("n"), name}, {QStringLiteral("u"), login}});
}

// Clears the field, types the name key by key and presses Return, which makes the window run a
// lookup.
void enterName(QLineEdit *field, const QString &name)
{
    field->clear();
    QTest::keyClicks(field, name);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

class TestPasswordPos : public QObject
{
    Q_OBJECT
private slots:
    // Matching uses the stored login after trimming: letter case must match, and the quoted text
    // is just another wrong name.
    void lookUpByExactTrimmedName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        QTest::newRow("as stored") << "Lek" << true;
        QTest::newRow("spaces trimmed") << "  Lek " << true;
        QTest::newRow("letter case counts") << "lek" << false;
        QTest::newRow("unknown") << "Nok" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("quote") << "Lek' OR '1'='1" << false;
    }
    void lookUpByExactTrimmedName()
    {
        QFETCH(QString, typed);
        QFETCH(bool, found);
        TestShop shop;
        auto db = shop.connect();
        addUser(*db, QStringLiteral("0005"), QStringLiteral("Lek"), QStringLiteral("Lek Sales"));
        // AppContext is preset so the test can see a failed lookup empty these fields rather than
        // leave them.
        AppContext::instance().salesNo = QStringLiteral("0001");
        AppContext::instance().salesName = QStringLiteral("admin");

        SalesPersonPrompt prompt(*db);
        const SalesPersonPrompt::Result r = prompt.submit(typed);
        QCOMPARE(r == SalesPersonPrompt::Result::Found, found);
        QCOMPARE(prompt.found(), found);
        QCOMPARE(AppContext::instance().salesNo, found ? QStringLiteral("0005") : QString());
        QCOMPARE(AppContext::instance().salesName, found ? QStringLiteral("Lek Sales") : QString());
        // Only a failed lookup shows a message, and that is exactly one notFoundMessage.
        QCOMPARE(shop.prompter.texts(), found ? QStringList() : QStringList{SalesPersonPrompt::notFoundMessage()});
    }

    // Three wrong names give the same message three times, then one more about too many attempts.
    // With language 2 the prompter receives nothing.
    void thirdFailureEndsThePrompt_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("messages");
        const QString bad = QStringLiteral("...ไม่ถูกต้อง...");
        const QString third = QStringLiteral("รหัสไม่ถูกต้อง เกิน 3 ครั้งแล้ว... ปรึกษา ADMIN ระบบ");
        QTest::newRow("Thai") << "0" << QStringList{bad, bad, bad, third};
        QTest::newRow("English") << "1" << QStringList{bad, bad, bad, third};
        QTest::newRow("Lao shows nothing") << "2" << QStringList();
    }
    void thirdFailureEndsThePrompt()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, messages);
        TestShop shop(language);
        {
            // The seeding connection lives only inside these braces, so it is released before the
            // window is built.
            auto db = shop.connect();
            addUser(*db, QStringLiteral("0005"), QStringLiteral("Lek"), QStringLiteral("Lek Sales"));
        }
        SalesPersonPromptWindow w;
        QCOMPARE(w.objectName(), QStringLiteral("password_pos"));
        QCOMPARE(w.windowTitle(), QStringLiteral(" พนักงานขาย"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *field = w.findChild<QLineEdit *>(QStringLiteral("edUserName"));
        QVERIFY(field);
        // The password field exists but stays hidden, so only the name is asked for.
        QVERIFY(!w.findChild<QLineEdit *>(QStringLiteral("edPassword"))->isVisible());

        enterName(field, QStringLiteral("nobody"));
        // "lek" fails like an unknown name because case counts. After each failure the field is
        // emptied for the next try.
        enterName(field, QStringLiteral("lek"));
        QVERIFY(w.isVisible());
        QCOMPARE(w.failures(), 2);
        QVERIFY(field->text().isEmpty());
        // The third failure hides the window and rejects the dialog.
        enterName(field, QStringLiteral("x"));
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(!w.found());
        QCOMPARE(shop.prompter.texts(), messages);
    }

    void foundNameClosesTheWindow()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addUser(*db, QStringLiteral("0005"), QStringLiteral("Lek"), QStringLiteral("Lek Sales"));
        }
        SalesPersonPromptWindow w;
        // The spy shows salesPersonChosen fires once, with the person's name, after one earlier
        // failure that left the window open.
        QSignalSpy chosen(&w, &SalesPersonPromptWindow::salesPersonChosen);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *field = w.findChild<QLineEdit *>(QStringLiteral("edUserName"));
        enterName(field, QStringLiteral("nobody"));
        QVERIFY(w.isVisible());
        enterName(field, QStringLiteral("Lek"));
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(w.found());
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toString(), QStringLiteral("Lek Sales"));
        QCOMPARE(AppContext::instance().salesNo, QStringLiteral("0005"));
    }
};

QTEST_MAIN(TestPasswordPos)
#include "tst_password_pos.moc"
