// The program's last guard: an exception that escapes a slot or an event handler is shown as a
// message in the screen language and the program goes on with the next event.

#include "app/GuardedApplication.h"
#include "core/ActionError.h"
#include "core/AmountLimit.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Money.h"
#include "core/Prompter.h"
#include "widgets/DocumentWindowFrame.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

namespace {

// The kinds of throw the tests choose by number through their data columns; NotAnException throws
// a plain int.
enum class Thrown { Runtime, Busy, OutOfRange, NotAnException };

// Each case throws. The closing throw 0 is reached only if what holds a value outside the four
// enumerators, and it keeps the [[noreturn]] promise.
[[noreturn]] void raise(Thrown what)
{
    switch (what) {
    case Thrown::Runtime:
        throw std::runtime_error("a raw internal text");
    case Thrown::Busy:
        // The test expects this error to be shown with the database lock message.
        throw DbError(QStringLiteral("database is locked"), QStringLiteral("UPDATE x"), true);
    case Thrown::OutOfRange:
        throw MoneyOverflow("Money: product out of range");
    case Thrown::NotAnException:
        throw 42;
    }
    throw 0;
}

} // namespace

class TestLastGuard : public QObject
{
    Q_OBJECT

    ScriptedPrompter m_prompter;

private slots:
    // Every message the code under test shows goes to m_prompter. It is emptied before each test,
    // so its texts hold only that test's messages.
    void init()
    {
        Prompter::install(&m_prompter);
        m_prompter.clear();
    }
    // Resets the screen language to Thai so that a test which switched it leaves no trace in the
    // next one.
    void cleanup()
    {
        Prompter::install(nullptr);
        AppContext::instance().screenLanguage = QStringLiteral("0");
    }

    void escapedExceptionIsShownAndTheProgramGoesOn_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("thrown");
        QTest::addColumn<QString>("message");
        // Each message function is called under the screen language it must answer in, and the
        // language is then set back to Thai before the rows are added.
        AppContext::instance().screenLanguage = QStringLiteral("0");
        const QString thaiFailed = ActionError::failedMessage();
        const QString thaiNumber = AmountLimit::numberMessage();
        const QString thaiLock = Database::lockMessage();
        AppContext::instance().screenLanguage = QStringLiteral("1");
        const QString englishFailed = ActionError::failedMessage();
        const QString englishNumber = AmountLimit::numberMessage();
        AppContext::instance().screenLanguage = QStringLiteral("0");
        QTest::newRow("error, Thai screen") << "0" << int(Thrown::Runtime) << thaiFailed;
        QTest::newRow("error, English screen") << "1" << int(Thrown::Runtime) << englishFailed;
        QTest::newRow("busy database") << "0" << int(Thrown::Busy) << thaiLock;
        QTest::newRow("number out of range, Thai screen") << "0" << int(Thrown::OutOfRange) << thaiNumber;
        QTest::newRow("number out of range, English screen") << "1" << int(Thrown::OutOfRange) << englishNumber;
        // A thrown int is shown with the same generic message as a runtime error.
        QTest::newRow("not an exception class") << "0" << int(Thrown::NotAnException) << thaiFailed;
    }
    void escapedExceptionIsShownAndTheProgramGoesOn()
    {
        QFETCH(QString, language);
        QFETCH(int, thrown);
        QFETCH(QString, message);
        // An empty message would let a comparison of empty texts pass without proving anything.
        QVERIFY(!message.isEmpty());
        AppContext::instance().screenLanguage = language;

        // A button whose slot throws, pressed from the keyboard twice: each press shows the
        // message, and the window is still there for the next.
        QPushButton button(QStringLiteral("Go"));
        int presses = 0;
        // The slot counts the press before it throws, so presses shows whether each press got
        // through.
        connect(&button, &QPushButton::clicked, this, [&] {
            ++presses;
            raise(Thrown(thrown));
        });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        button.setFocus();
        QTest::keyClick(&button, Qt::Key_Space);
        QTest::keyClick(&button, Qt::Key_Space);
        // Two presses and two messages mean the first exception did not stop the second event.
        QCOMPARE(presses, 2);
        QCOMPARE(m_prompter.texts(), (QStringList{message, message}));
        QVERIFY(button.isVisible());

        // A timer's slot that throws, from the event loop itself; the loop runs on.
        m_prompter.clear();
        bool later = false;
        // The first timer throws from the event loop. The second fires only if the loop kept
        // running, and QTRY_VERIFY processes events until it does.
        QTimer::singleShot(0, this, [&] { raise(Thrown(thrown)); });
        QTimer::singleShot(10, this, [&] { later = true; });
        QTRY_VERIFY(later);
        QCOMPARE(m_prompter.texts(), QStringList{message});
    }

    void nothingShownWhenNothingEscapes()
    {
        QPushButton button(QStringLiteral("Go"));
        int presses = 0;
        connect(&button, &QPushButton::clicked, this, [&] { ++presses; });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        button.setFocus();
        QTest::keyClick(&button, Qt::Key_Space);
        QCOMPARE(presses, 1);
        // A slot that returns normally must leave no message.
        QVERIFY(m_prompter.shown.isEmpty());
    }

    // The document windows' own edge says the same in the screen language, never the error's
    // own text.
    void documentWindowEdgeShowsNoRawText_data()
    {
        QTest::addColumn<int>("thrown");
        QTest::addColumn<QString>("message");
        AppContext::instance().screenLanguage = QStringLiteral("0");
        QTest::newRow("number out of range") << int(Thrown::OutOfRange) << AmountLimit::numberMessage();
        QTest::newRow("error") << int(Thrown::Runtime) << ActionError::failedMessage();
        QTest::newRow("not an exception class") << int(Thrown::NotAnException) << ActionError::failedMessage();
    }
    void documentWindowEdgeShowsNoRawText()
    {
        QFETCH(int, thrown);
        QFETCH(QString, message);
        AppContext::instance().screenLanguage = QStringLiteral("0");
        // guarded must return false when its action throws, and show the screen-language message
        // in place of the error's text.
        QVERIFY(!DocumentWindowFrame::guarded([&] { raise(Thrown(thrown)); }));
        QCOMPARE(m_prompter.texts(), QStringList{message});
    }

    // The start-up runs through the same guard before the event loop exists.
    void runReportsWhatItsActionThrows()
    {
        AppContext::instance().screenLanguage = QStringLiteral("1");
        // run must return false when the action throws and true when it finishes; the count of one
        // shows that the clean run added no message.
        QVERIFY(!GuardedApplication::run([] { raise(Thrown::Runtime); }));
        QCOMPARE(m_prompter.texts(), QStringList{ActionError::failedMessage()});
        bool ran = false;
        QVERIFY(GuardedApplication::run([&] { ran = true; }));
        QVERIFY(ran);
        QCOMPARE(m_prompter.shown.size(), 1);
    }
};

int main(int argc, char **argv)
{
    // The application object is the guard itself, so every test runs under it; that is why main is
    // written out here.
    GuardedApplication app(argc, argv);
    TestLastGuard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lastguard.moc"
