/*
 * Tests the cash drawer opener as the counter's OpenCashDrawer and the drawer window PokeWindow
 * use it. Each test points the RANKHA_COM1 to RANKHA_COM9 environment variables at a
 * pseudo-terminal or at a missing path, writes a port-number file into a temporary program folder,
 * triggers the drawer, then reads what reached the terminal and what the ScriptedPrompter was
 * asked to show. initTestCase must run first to set the Paths root and install the prompter;
 * cleanupTestCase undoes both and clears the variables.
 */
#include "DrawerPty.h"

#include "core/AppContext.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "pos/CashDrawer.h"
#include "pos/ui/PokeWindow.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Pty = DrawerPty;

} // namespace

class TestCashDrawer : public QObject
{
    Q_OBJECT
private:
    // Holds the program folder for the whole run and is deleted together with the test object.
    QTemporaryDir m_root;
    ScriptedPrompter m_prompter;

    // Every .txt in the folder is removed first, so the file just written is the only one present;
    // this lets the letter-case row write APP_CASH.TXT and still have it found.
    void writePortFile(const QString &text, const QString &name = QStringLiteral("App_Cash.txt"))
    {
        QDir dir(Paths::programFolder());
        for (const QString &old : dir.entryList({QStringLiteral("*.txt")}, QDir::Files))
            dir.remove(old);
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }

    void pointPortsAt(const QString &device)
    {
        // All nine variables get the same device, so whatever number the file holds, the port that
        // opens is the test's pseudo-terminal.
        for (int n = 1; n <= 9; ++n)
            qputenv(qPrintable(QStringLiteral("RANKHA_COM%1").arg(n)), device.toLocal8Bit());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        Paths::setRoot(m_root.path());
        QVERIFY(QDir().mkpath(Paths::programFolder()));
        Prompter::install(&m_prompter);
    }
    void cleanupTestCase()
    {
        Prompter::install(nullptr);
        Paths::setRoot(QString());
        for (int n = 1; n <= 9; ++n)
            qunsetenv(qPrintable(QStringLiteral("RANKHA_COM%1").arg(n)));
    }
    void init()
    {
        // Messages and language are reset before each test, because several tests change the
        // language and every test counts the messages shown.
        m_prompter.clear();
        AppContext::instance().screenLanguage = QStringLiteral("0");
    }

    void counterOpensPortsOneToEight_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("sent");
        // Blanks and a line end around the number are accepted, and ports 1, 3 and 8 each send the
        // byte "0"; 0 means no drawer, while 9 and -2 are out of range, and nothing is sent for
        // either.
        QTest::newRow("blanks around 3") << " 3 "
                                         << "App_Cash.txt" << int(CashDrawer::Status::Opened) << QByteArray("0");
        QTest::newRow("line end") << "8\r\n"
                                  << "App_Cash.txt" << int(CashDrawer::Status::Opened) << QByteArray("0");
        QTest::newRow("other letter case") << "1"
                                           << "APP_CASH.TXT" << int(CashDrawer::Status::Opened) << QByteArray("0");
        QTest::newRow("no drawer") << "0"
                                   << "App_Cash.txt" << int(CashDrawer::Status::NotUsed) << QByteArray();
        QTest::newRow("9 is the drawer window's")
            << "9"
            << "App_Cash.txt" << int(CashDrawer::Status::OutOfRange) << QByteArray();
        QTest::newRow("negative") << "-2"
                                  << "App_Cash.txt" << int(CashDrawer::Status::OutOfRange) << QByteArray();
    }
    void counterOpensPortsOneToEight()
    {
        QFETCH(QString, file);
        QFETCH(QString, fileName);
        QFETCH(int, status);
        QFETCH(QByteArray, sent);
        Pty pty;
        QVERIFY(pty.isValid());
        pointPortsAt(pty.path());
        writePortFile(file, fileName);
        const CashDrawer::Outcome o = OpenCashDrawer();
        QCOMPARE(int(o.status), status);
        // When no byte is expected the wait is only 200 ms, since received waits its full time
        // when nothing comes; an expected byte gets up to 2000 ms.
        QCOMPARE(pty.received(sent.isEmpty() ? 200 : 2000), sent);
        // The counter shows nothing when all goes well.
        QVERIFY(m_prompter.shown.isEmpty());
    }

    void portSettingsAreTheDrawers()
    {
        Pty pty;
        QVERIFY(pty.isValid());
        pointPortsAt(pty.path());
        writePortFile(QStringLiteral("3"));
        // Read the line settings through the device side the test keeps open, at the moment the
        // drawer code holds the port open (its byte already written).
        termios t{};
        QString device;
        bool read = false;
        // The observer runs while the drawer code still holds the port open, so tcgetattr on the
        // device side the test keeps sees the settings the drawer code chose.
        CashDrawer::setOpenPortObserver([&](const QString &d) {
            device = d;
            read = pty.settings(t);
        });
        const CashDrawer::Outcome o = OpenCashDrawer();
        // Cleared at once because the lambda refers to locals of this test.
        CashDrawer::setOpenPortObserver(nullptr);
        QCOMPARE(int(o.status), int(CashDrawer::Status::Opened));
        QCOMPARE(pty.received(2000), QByteArray("0"));
        QCOMPARE(device, pty.path());
        QVERIFY(read);
        // DrawerPty starts the line at 9600 baud, 7 bits, parity and two stop bits, so each check
        // below fails unless the drawer code sets 300 baud, 8 bits, no parity, one stop bit and no
        // flow control.
        QCOMPARE(cfgetospeed(&t), speed_t(B300));
        QCOMPARE(cfgetispeed(&t), speed_t(B300));
        QCOMPARE(t.c_cflag & CSIZE, tcflag_t(CS8));
        QCOMPARE(t.c_cflag & PARENB, tcflag_t(0));
        QCOMPARE(t.c_cflag & CSTOPB, tcflag_t(0));
        QCOMPARE(t.c_cflag & CRTSCTS, tcflag_t(0));
        QCOMPARE(t.c_iflag & (IXON | IXOFF), tcflag_t(0));
    }

    void failuresAreReported_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("deviceMissing");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("messagePart");
        // File text that is not a whole number, the empty file included, is quoted in the message;
        // a port that will not open is named (com3) together with its device path.
        QTest::newRow("not a number") << "3a" << false << int(CashDrawer::Status::NotANumber) << "\"3a\"";
        QTest::newRow("empty file") << "" << false << int(CashDrawer::Status::NotANumber) << "\"\"";
        QTest::newRow("no device") << "3" << true << int(CashDrawer::Status::PortFailed) << "com3";
    }
    void failuresAreReported()
    {
        QFETCH(QString, file);
        QFETCH(bool, deviceMissing);
        QFETCH(int, status);
        QFETCH(QString, messagePart);
        Pty pty;
        QVERIFY(pty.isValid());
        pointPortsAt(deviceMissing ? m_root.filePath(QStringLiteral("no-such-tty")) : pty.path());
        writePortFile(file);
        const CashDrawer::Outcome o = OpenCashDrawer(); // returns: the caller's cash check goes on
        QCOMPARE(int(o.status), status);
        QCOMPARE(m_prompter.shown.size(), 1);
        QVERIFY2(m_prompter.shown.first().text.contains(messagePart), qPrintable(m_prompter.shown.first().text));
        if (deviceMissing)
            QVERIFY(m_prompter.shown.first().text.contains(m_root.filePath(QStringLiteral("no-such-tty"))));
        // In every failure case nothing reaches the terminal.
        QVERIFY(pty.received(200).isEmpty());
    }

    void missingPortFileIsReported()
    {
        // With no .txt file present the status is NoPortFile and, in language 1, the message
        // begins with "Cannot read ".
        QDir dir(Paths::programFolder());
        for (const QString &old : dir.entryList({QStringLiteral("*.txt")}, QDir::Files))
            dir.remove(old);
        AppContext::instance().screenLanguage = QStringLiteral("1");
        QCOMPARE(int(OpenCashDrawer().status), int(CashDrawer::Status::NoPortFile));
        QCOMPARE(m_prompter.shown.size(), 1);
        QVERIFY(m_prompter.shown.first().text.startsWith(QStringLiteral("Cannot read ")));
    }

    void drawerWindowOpensPortsOneToNine_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("message");
        // The window accepts 9 as well as 3, sends "0" and then shows the port number; for 0 it
        // shows the language's own text and sends nothing, and for 10 it shows only "10".
        QTest::newRow("9") << "9"
                           << "0" << QByteArray("0") << "9";
        QTest::newRow("3") << " 3 "
                           << "0" << QByteArray("0") << "3";
        QTest::newRow("0 thai") << "0"
                                << "0" << QByteArray() << "ไม่ใช้ลิ้นชักเก็บเงิน";
        QTest::newRow("0 english") << "0"
                                   << "1" << QByteArray() << "Not use CashDrawer";
        QTest::newRow("0 lao") << "0"
                               << "2" << QByteArray() << "ໄມ່ໃໍ້ລຶ້ນໍິກເກ໊ບເງຶນ";
        QTest::newRow("10 shows its number only") << "10"
                                                  << "0" << QByteArray() << "10";
    }
    void drawerWindowOpensPortsOneToNine()
    {
        QFETCH(QString, file);
        QFETCH(QString, language);
        QFETCH(QByteArray, sent);
        QFETCH(QString, message);
        AppContext::instance().screenLanguage = language;
        Pty pty;
        QVERIFY(pty.isValid());
        pointPortsAt(pty.path());
        writePortFile(file);
        PokeWindow w;
        QCOMPARE(w.objectName(), QStringLiteral("poke"));
        // Clicking the button drives the same path a user takes, rather than calling openDrawer.
        QTest::mouseClick(w.openButton(), Qt::LeftButton);
        QCOMPARE(pty.received(sent.isEmpty() ? 200 : 2000), sent);
        QCOMPARE(m_prompter.texts(), QStringList{message});
    }

    void drawerWindowCaptions_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        // Language 2 gets the Thai title, while the button text is the same in every language.
        QTest::newRow("thai") << "0"
                              << "เปิดลิ้นชักเก็บเงิน";
        QTest::newRow("english") << "1"
                                 << "Open CashDrawer";
        QTest::newRow("lao keeps thai") << "2"
                                        << "เปิดลิ้นชักเก็บเงิน";
    }
    void drawerWindowCaptions()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        AppContext::instance().screenLanguage = language;
        PokeWindow w;
        QCOMPARE(w.windowTitle(), title);
        QCOMPARE(w.openButton()->text(), QStringLiteral("Open Cashdrawer"));
    }

    void drawerWindowReportsAPortThatWillNotOpen()
    {
        pointPortsAt(m_root.filePath(QStringLiteral("no-such-tty")));
        writePortFile(QStringLiteral("9"));
        PokeWindow w;
        // openDrawer is called directly; the single message must name com9 and be more than the
        // bare number shown on success.
        w.openDrawer();
        QCOMPARE(m_prompter.shown.size(), 1);
        QVERIFY(m_prompter.shown.first().text.contains(QStringLiteral("com9")));
        QVERIFY(m_prompter.shown.first().text != QStringLiteral("9"));
    }
};

// QTEST_MAIN creates a QApplication, which the PokeWindow widgets need.
QTEST_MAIN(TestCashDrawer)
#include "tst_cashdrawer.moc"
