/*
 * Exercises ReceiptTransport::send against fake network, serial, device-file and print-queue
 * printers, checking the SendOutcome status, the written count and, where the fake records them,
 * the bytes that arrived. Each test builds a ReceiptProfile with forRoll, sets the connection kind
 * and its address, encodes a slip through slipBytes, sends it, and usually times the call so a
 * failing printer must give a result within a bound instead of hanging. When status is asked, the
 * first six bytes a printer receives hold two status queries; EscPosReader parses received bytes
 * into queries, lines and drawer pulses. ScreenLanguage and fakeLp change process-wide state (the
 * AppContext language, PATH) that must be put back. ReceiptTransport::message turns an outcome
 * into text for the user.
 */
#include "EscPosReader.h"
#include "FakePrinter.h"
#include "SlipFixture.h"
#include "UnusedPort.h"

#include "core/AppContext.h"
#include "receipt/ReceiptEncoder.h"
#include "receipt/ReceiptPrint.h"
#include "receipt/ReceiptTransport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Encodes a counter slip for a fixture bill of `lines` lines, laid out to the profile's cells, so
// the size grows with `lines` (40 in the bigger tests) and fits the profile's roll width.
QByteArray slipBytes(const ReceiptProfile &p, int lines = 3)
{
    return ReceiptEncoder::slip(ReceiptLayout::counterSlip(fixtureBill(lines), p.cells()), p);
}

// The screen language for one test, put back afterwards.
class ScreenLanguage
{
public:
    // The old language is saved before it is replaced so the destructor can restore it even when a
    // failing QVERIFY returns early from the test.
    explicit ScreenLanguage(const QString &language)
        : m_old(AppContext::instance().screenLanguage)
    {
        AppContext::instance().screenLanguage = language;
    }
    ~ScreenLanguage() { AppContext::instance().screenLanguage = m_old; }

private:
    QString m_old;
};

// An `lp` of our own first on PATH: it writes its arguments and what it is given into dir,
// and fails with a message when the queue is named "refuse".
void fakeLp(const QTemporaryDir &dir)
{
    // Each call writes its own script into dir, so the args and job files it leaves belong to this
    // test only.
    QFile script(dir.filePath(QStringLiteral("lp")));
    script.open(QIODevice::WriteOnly);
    // printf puts each argument on its own line, so one argument containing spaces stays one line;
    // stdin becomes the job file; $2 is the queue because lp is called with -d first.
    script.write("#!/bin/sh\n"
                 "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\n"
                 "cat > \"$(dirname \"$0\")/job\"\n"
                 "if [ \"$2\" = refuse ]; then echo 'lp: The printer or class does not exist.' >&2; exit 1; fi\n"
                 "echo 'request id is q-1 (1 file(s))'\n");
    script.close();
    // Without the owner execute bit the shell would not run the script when lp is looked up on
    // PATH.
    script.setPermissions(script.permissions() | QFile::ExeOwner);
    // Prepending places this directory ahead of any system lp; the caller must save PATH
    // beforehand and restore it, as rawQueue does.
    qputenv("PATH", dir.path().toLocal8Bit() + ':' + qgetenv("PATH"));
}

} // namespace

class TestReceiptTransport : public QObject
{
    Q_OBJECT

private slots:
    // A printer on the network takes the slip after saying it is ready.
    void networkPrinterTakesTheSlip()
    {
        FakeNetworkPrinter printer;
        // A port above zero shows the fake is listening before the profile is pointed at it.
        QVERIFY(printer.port() > 0);
        ReceiptProfile p = ReceiptProfile::forRoll(80);
        p.connection = ReceiptProfile::Connection::Network;
        p.host = QStringLiteral("127.0.0.1");
        p.tcpPort = printer.port();
        const QByteArray bytes = slipBytes(p, 40);
        const SendOutcome o = ReceiptTransport::send(p, bytes);
        QVERIFY2(o.ok(), qPrintable(ReceiptTransport::message(o, p)));
        // The written count covers the slip alone, not the status queries sent before it.
        QCOMPARE(o.written, bytes.size());
        // Waits for the slip plus the six bytes of the two status queries.
        const QByteArray got = printer.waitFor(bytes.size() + 6);
        // Two status questions (printer, paper), then the slip as it was written.
        QCOMPARE(EscPosReader(got.left(6)).statusQueries, 2);
        // Everything after the queries must equal the slip byte for byte, so the transport sends
        // nothing between them and changes nothing.
        QCOMPARE(got.mid(6), bytes);
    }

    // The printer's state stops the slip before a byte of it is sent, with a message within
    // two seconds.
    void printerStateStopsTheSlip_data()
    {
        // printer, cause and paper are the raw answers the fake gives to the status queries;
        // answers false keeps it silent.
        QTest::addColumn<int>("printer");
        QTest::addColumn<int>("cause");
        QTest::addColumn<int>("paper");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<int>("status");
        QTest::newRow("paper out") << 0x12 << 0x12 << 0x72 << true << int(SendOutcome::Status::PaperOut);
        QTest::newRow("cover open") << 0x1A << 0x16 << 0x12 << true << int(SendOutcome::Status::CoverOpen);
        QTest::newRow("off line") << 0x1A << 0x12 << 0x12 << true << int(SendOutcome::Status::Offline);
        QTest::newRow("paper end stop") << 0x1A << 0x32 << 0x72 << true << int(SendOutcome::Status::PaperOut);
        QTest::newRow("no answer") << 0x12 << 0x12 << 0x12 << false << int(SendOutcome::Status::NoAnswer);
    }
    void printerStateStopsTheSlip()
    {
        QFETCH(int, printer);
        QFETCH(int, cause);
        QFETCH(int, paper);
        QFETCH(bool, answers);
        QFETCH(int, status);
        PrinterState state;
        state.printer = printer;
        state.cause = cause;
        state.paper = paper;
        state.answers = answers;
        FakeNetworkPrinter net(state);
        ReceiptProfile p = ReceiptProfile::forRoll(58);
        p.connection = ReceiptProfile::Connection::Network;
        p.host = QStringLiteral("127.0.0.1");
        p.tcpPort = net.port();
        QElapsedTimer clock;
        clock.start();
        const SendOutcome o = ReceiptTransport::send(p, slipBytes(p));
        // 2500 ms leaves half a second above the two-second answer time for setup and scheduling.
        QVERIFY(clock.elapsed() < 2500); // the answer time and no more
        QCOMPARE(int(o.status), status);
        QCOMPARE(o.written, 0);
        // Stopping the fake before reading received makes sure it holds everything the send wrote.
        net.stop();
        // Queries may have arrived, but no printed line may be among them.
        QCOMPARE(EscPosReader(net.received()).lines.size(), 0);
    }

    void serialPrinterTakesTheSlip_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<bool>("askStatus");
        QTest::addColumn<int>("status");
        // In "not asked" the printer is silent, yet with askStatus false the transport writes
        // without waiting for an answer and reports Sent.
        QTest::newRow("ready") << true << true << int(SendOutcome::Status::Sent);
        QTest::newRow("switched off") << false << true << int(SendOutcome::Status::NoAnswer);
        QTest::newRow("not asked") << false << false << int(SendOutcome::Status::Sent);
    }
    void serialPrinterTakesTheSlip()
    {
        QFETCH(bool, answers);
        QFETCH(bool, askStatus);
        QFETCH(int, status);
        PrinterState state;
        state.answers = answers;
        FakeSerialPrinter printer(state);
        // The fake must have set up its port before path() is handed to the profile.
        QVERIFY(printer.isValid());
        ReceiptProfile p = ReceiptProfile::forRoll(58);
        p.connection = ReceiptProfile::Connection::Serial;
        p.serialPort = printer.path();
        p.baud = 19200;
        p.askStatus = askStatus;
        const QByteArray bytes = slipBytes(p);
        QElapsedTimer clock;
        clock.start();
        const SendOutcome o = ReceiptTransport::send(p, bytes);
        QVERIFY(clock.elapsed() < 2500);
        QCOMPARE(int(o.status), status);
        if (o.ok()) {
            // Six extra bytes arrive only when status is asked; endsWith allows for those queries
            // ahead of the slip.
            const QByteArray got = printer.waitFor(bytes.size() + (askStatus ? 6 : 0));
            QVERIFY(got.endsWith(bytes));
        }
    }

    void unreachable_data()
    {
        QTest::addColumn<int>("connection");
        QTest::addColumn<QString>("where");
        // The network row needs no path: its target is a free port from unusedPort on localhost.
        QTest::newRow("network, nobody listening") << int(ReceiptProfile::Connection::Network) << "";
        QTest::newRow("serial, no such port") << int(ReceiptProfile::Connection::Serial) << "/dev/no-such-tty";
        QTest::newRow("device, unplugged") << int(ReceiptProfile::Connection::Device) << "/dev/usb/no-such-lp";
    }
    void unreachable()
    {
        QFETCH(int, connection);
        QFETCH(QString, where);
        ReceiptProfile p = ReceiptProfile::forRoll(80);
        p.connection = ReceiptProfile::Connection(connection);
        p.host = QStringLiteral("127.0.0.1");
        p.tcpPort = unusedPort();
        // One value fills both fields, so the same row serves the serial and the device case.
        p.serialPort = p.device = where;
        QElapsedTimer clock;
        clock.start();
        const SendOutcome o = ReceiptTransport::send(p, slipBytes(p));
        QVERIFY(clock.elapsed() < 2500);
        // All three kinds, unreachable, come back as CannotOpen with a message for the user.
        QCOMPARE(o.status, SendOutcome::Status::CannotOpen);
        QVERIFY(!ReceiptTransport::message(o, p).isEmpty());
    }

    // A device file: a printer that is there takes the bytes; a pipe with no reader is a
    // printer switched off; one that stops reading stalls, and the send gives up.
    void deviceFile()
    {
        QTemporaryDir dir;
        ReceiptProfile p = ReceiptProfile::forRoll(58);
        p.connection = ReceiptProfile::Connection::Device;
        p.device = dir.filePath(QStringLiteral("lp0"));
        // The file is created first so the path exists as a plain writable file when the send
        // opens it.
        QFile(p.device).open(QIODevice::WriteOnly);
        const QByteArray bytes = slipBytes(p, 40);
        QVERIFY(ReceiptTransport::send(p, bytes).ok());
        QFile written(p.device);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The whole content equals the slip, so the send wrote from the start and added nothing.
        QCOMPARE(written.readAll(), bytes);

        const QString fifo = dir.filePath(QStringLiteral("fifo"));
        QCOMPARE(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
        p.device = fifo;
        QElapsedTimer clock;
        clock.start();
        // Opening a FIFO for writing with no reader either blocks or, non-blocking, fails; the
        // time bound shows the send returns CannotOpen instead of hanging.
        QCOMPARE(ReceiptTransport::send(p, bytes).status, SendOutcome::Status::CannotOpen);
        QVERIFY(clock.elapsed() < 2500);

        // A reader that takes nothing: the pipe fills, and the send stops after the stall time.
        const int reader = ::open(fifo.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        clock.restart();
        // 1 << 20 bytes (1 MiB) is more than the pipe can buffer, so the write must stall partway.
        const SendOutcome stalled = ReceiptTransport::send(p, QByteArray(1 << 20, 'x'));
        QCOMPARE(stalled.status, SendOutcome::Status::Stalled);
        // Some bytes got in before the stall, but not all of them.
        QVERIFY(stalled.written > 0 && stalled.written < (1 << 20));
        QVERIFY(clock.elapsed() < 4000);
        ::close(reader);
    }

    // A network printer that stops taking data: the send gives up instead of waiting for ever.
    void networkPrinterStalls()
    {
        PrinterState state;
        // reads false makes the fake stop taking data; answers false with askStatus false sends
        // the slip straight to writing.
        state.reads = false;
        state.answers = false;
        FakeNetworkPrinter printer(state);
        ReceiptProfile p = ReceiptProfile::forRoll(80);
        p.connection = ReceiptProfile::Connection::Network;
        p.host = QStringLiteral("127.0.0.1");
        p.tcpPort = printer.port();
        p.askStatus = false;
        QElapsedTimer clock;
        clock.start();
        // 64 << 20 bytes (64 MiB) is far more than the socket buffers at both ends can hold, so
        // the write must stall.
        const SendOutcome o = ReceiptTransport::send(p, QByteArray(64 << 20, 'x'));
        QCOMPARE(o.status, SendOutcome::Status::Stalled);
        QVERIFY(clock.elapsed() < 10000);
    }

    // The raw queue: lp gets the queue as one argument (no shell sees it) and the bytes as they are.
    void rawQueue_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<int>("status");
        // With a space and a semicolon, this queue would break into words or run a second command
        // if a shell saw it; the args check proves it reaches lp as one argument.
        QTest::newRow("takes the job") << "counter 1; rm -rf x" << int(SendOutcome::Status::Sent);
        QTest::newRow("refuses") << "refuse" << int(SendOutcome::Status::QueueFailed);
    }
    void rawQueue()
    {
        QFETCH(QString, queue);
        QFETCH(int, status);
        QTemporaryDir dir;
        // PATH is saved before fakeLp changes it.
        const QByteArray path = qgetenv("PATH");
        fakeLp(dir);
        ReceiptProfile p = ReceiptProfile::forRoll(80);
        p.connection = ReceiptProfile::Connection::Queue;
        p.queue = queue;
        const QByteArray bytes = slipBytes(p);
        const SendOutcome o = ReceiptTransport::send(p, bytes);
        // Restored straight after the send, before any check that could return early, so later
        // tests find the real lp.
        qputenv("PATH", path);
        QCOMPARE(int(o.status), status);
        QFile args(dir.filePath(QStringLiteral("args")));
        QVERIFY(args.open(QIODevice::ReadOnly));
        // Both rows expect these arguments; the refusing row still records args and job because
        // the script fails only after writing them.
        QCOMPARE(QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{"-d", queue, "-o", "raw"}));
        QFile job(dir.filePath(QStringLiteral("job")));
        QVERIFY(job.open(QIODevice::ReadOnly));
        QCOMPARE(job.readAll(), bytes);
        // A refusal carries lp's own error text into the message.
        if (!o.ok())
            QVERIFY(ReceiptTransport::message(o, p).contains(QStringLiteral("does not exist")));
    }

    void messagesInTheScreenLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("paperOut");
        // Screen languages are numbered strings in AppContext; each row pairs one with its
        // paper-out wording.
        QTest::newRow("th") << "0"
                            << "กระดาษหมด";
        QTest::newRow("en") << "1"
                            << "out of paper";
        QTest::newRow("lo") << "2"
                            << "ເຈ້ຍໝົດ";
    }
    void messagesInTheScreenLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, paperOut);
        ScreenLanguage screen(language);
        ReceiptProfile p;
        p.connection = ReceiptProfile::Connection::Network;
        p.host = QStringLiteral("10.0.0.9");
        SendOutcome o;
        o.status = SendOutcome::Status::PaperOut;
        const QString m = ReceiptTransport::message(o, p);
        QVERIFY2(m.contains(paperOut), qPrintable(m));
        QVERIFY(m.contains(QStringLiteral("10.0.0.9:9100")));
        // Every failure status must produce some text.
        for (auto s : {SendOutcome::Status::CannotOpen, SendOutcome::Status::Offline, SendOutcome::Status::CoverOpen,
                       SendOutcome::Status::NoAnswer, SendOutcome::Status::Stalled, SendOutcome::Status::WriteFailed,
                       SendOutcome::Status::QueueFailed}) {
            o.status = s;
            QVERIFY(!ReceiptTransport::message(o, p).isEmpty());
        }
        // A successful send gives an empty message, which callers can take as nothing to show.
        o.status = SendOutcome::Status::Sent;
        QVERIFY(ReceiptTransport::message(o, p).isEmpty());
    }

    void testPageAndDrawerOverTheNetwork()
    {
        FakeNetworkPrinter printer;
        ReceiptProfile p = ReceiptProfile::forRoll(80);
        p.connection = ReceiptProfile::Connection::Network;
        p.host = QStringLiteral("127.0.0.1");
        p.tcpPort = printer.port();
        // Pin 5 is chosen so the pulse check below can tell it from any default pin.
        p.drawerPin = 5;
        const ReceiptPrint::Outcome o = ReceiptPrint::openDrawer(p);
        QVERIFY(o.ok());
        QVERIFY(o.message.isEmpty());
        // The drawer command follows the six bytes of status queries, as a slip does.
        const QByteArray got = printer.waitFor(6 + ReceiptEncoder::drawer(p).size());
        const EscPosReader r(got);
        // Exactly one pulse, on the configured pin.
        QCOMPARE(r.pulses.size(), 1);
        QCOMPARE(r.pulses.first().pin, 5);
    }
};

QTEST_MAIN(TestReceiptTransport)
#include "tst_receipt_transport.moc"
