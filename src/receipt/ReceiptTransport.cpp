/*
 * Sends encoded slip bytes to the roll printer over the connection a ReceiptProfile names, and
 * turns what happened into a SendOutcome and a screen message. send and ask switch on the
 * connection. Serial and network share askAll and writeAll through QIODevice, while a device uses
 * a raw descriptor with poll (or QFile on Windows) and a queue goes through the lp command. For
 * serial and network with askStatus set, the printer's state is asked before any byte is written,
 * and one AnswerMs deadline covers both connecting and the answers. Each later wait while sending
 * is limited to StallMs.
 */
#include "receipt/ReceiptTransport.h"

#include "core/Lang.h"
#include "receipt/EscPos.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSerialPort>
#include <QTcpSocket>

#include <cerrno>
#include <cstring>
#ifdef Q_OS_WIN
#include <QFile>
#else
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace ReceiptTransport {

namespace {

// The largest piece handed over per write; writeAll also waits whenever more than one piece is
// still queued.
constexpr qint64 Chunk = 4096;

SendOutcome outcome(SendOutcome::Status s, const QString &detail = QString(), qint64 written = 0)
{
    SendOutcome o;
    o.status = s;
    o.detail = detail;
    o.written = written;
    return o;
}

// Clamped to 1 ms so the Qt waits always get a positive time, even after the deadline has passed.
int remaining(const QDeadlineTimer &deadline)
{
    return int(std::max<qint64>(1, deadline.remainingTime()));
}

// One status answer: DLE EOT n, then one byte within the deadline; -1 when none came.
int askOne(QIODevice &d, int n, const QDeadlineTimer &deadline)
{
    // Stale bytes are dropped so that the next byte read is the answer to this question.
    d.readAll(); // whatever an earlier answer left
    d.write(EscPos::status(n));
    while (d.bytesToWrite() > 0) {
        if (!d.waitForBytesWritten(remaining(deadline)))
            return -1;
    }
    while (d.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !d.waitForReadyRead(remaining(deadline)))
            return -1;
    }
    char b = 0;
    d.getChar(&b);
    // Converting through uchar gives 0 to 255, so -1 can only mean that no answer came.
    return uchar(b);
}

// Asks n = 1 first. The cause (n = 2) is asked only when bit 0x08 of that answer is set; otherwise
// it is taken as 0. Paper (n = 4) is asked every time. All three answers share one deadline, and a
// missing cause or paper answer reaches readStatus as -1.
SendOutcome::Status askAll(QIODevice &d, const QDeadlineTimer &deadline)
{
    const int printer = askOne(d, 1, deadline);
    if (printer < 0)
        return SendOutcome::Status::NoAnswer;
    const int cause = (printer & 0x08) ? askOne(d, 2, deadline) : 0;
    const int paper = askOne(d, 4, deadline);
    return readStatus(printer, cause, paper);
}

// Hands bytes to a device in pieces; fails when no piece goes out for StallMs.
SendOutcome writeAll(QIODevice &d, const QByteArray &bytes)
{
    // write may take fewer bytes than offered, so done advances by what it returned. When a stall
    // stops the send, written counts only the bytes that left: 10000 handed over with 3000 still
    // queued gives 7000.
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = d.write(bytes.constData() + done, std::min<qint64>(Chunk, bytes.size() - done));
        if (n < 0)
            return outcome(SendOutcome::Status::WriteFailed, d.errorString(), done);
        done += n;
        while (d.bytesToWrite() > Chunk) {
            if (!d.waitForBytesWritten(StallMs))
                return outcome(SendOutcome::Status::Stalled, d.errorString(), done - d.bytesToWrite());
        }
    }
    // The last piece may still be queued after the loop; this drains it under the same stall
    // limit.
    while (d.bytesToWrite() > 0) {
        if (!d.waitForBytesWritten(StallMs))
            return outcome(SendOutcome::Status::Stalled, d.errorString(), done - d.bytesToWrite());
    }
    return outcome(SendOutcome::Status::Sent, QString(), done);
}

#ifdef Q_OS_WIN
// Windows has no non-blocking open of a printer port: the file is written as it is.
bool deviceOpens(const ReceiptProfile &p, QString *why)
{
    // Opening and closing only tests that the path can be written. why is filled either way, but
    // ask reads it only when the open fails.
    QFile f(p.device);
    const bool ok = f.open(QIODevice::WriteOnly | QIODevice::Append);
    *why = f.errorString();
    return ok;
}

SendOutcome viaDevice(const ReceiptProfile &p, const QByteArray &bytes)
{
    QFile f(p.device);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return outcome(SendOutcome::Status::CannotOpen, f.errorString());
    // A short write or a failed flush gives WriteFailed; n is clamped to 0 because write returns
    // -1 on error.
    const qint64 n = f.write(bytes);
    if (n != bytes.size() || !f.flush())
        return outcome(SendOutcome::Status::WriteFailed, f.errorString(), std::max<qint64>(0, n));
    return outcome(SendOutcome::Status::Sent, QString(), n);
}
#else
bool deviceOpens(const ReceiptProfile &p, QString *why)
{
    // Opens without blocking and closes at once, so the test sends no byte.
    const int fd = ::open(p.device.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::close(fd);
    return true;
}

SendOutcome viaDevice(const ReceiptProfile &p, const QByteArray &bytes)
{
    const QByteArray path = p.device.toLocal8Bit();
    // Not blocking: a printer that is off, or a pipe nobody reads, must not hold the counter.
    const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return outcome(SendOutcome::Status::CannotOpen, QString::fromLocal8Bit(std::strerror(errno)));
    // A positive write advances the count and EINTR retries. EAGAIN, EWOULDBLOCK or a zero-byte
    // write falls through to poll, which waits up to StallMs for room: a timeout gives Stalled,
    // and POLLERR or POLLHUP gives WriteFailed.
    qint64 done = 0;
    SendOutcome result = outcome(SendOutcome::Status::Sent);
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(std::min<qint64>(Chunk, bytes.size() - done)));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            result = outcome(SendOutcome::Status::WriteFailed, QString::fromLocal8Bit(std::strerror(errno)));
            break;
        }
        pollfd pfd{fd, POLLOUT, 0};
        const int ready = ::poll(&pfd, 1, StallMs);
        if (ready == 0) {
            result = outcome(SendOutcome::Status::Stalled);
            break;
        }
        if (ready < 0 && errno != EINTR) {
            result = outcome(SendOutcome::Status::WriteFailed, QString::fromLocal8Bit(std::strerror(errno)));
            break;
        }
        if (pfd.revents & (POLLERR | POLLHUP)) {
            result = outcome(SendOutcome::Status::WriteFailed);
            break;
        }
    }
    ::close(fd);
    // Set on every path, so a failed send still reports how many bytes went out.
    result.written = done;
    return result;
}
#endif

SendOutcome viaSerial(const ReceiptProfile &p, const QByteArray *bytes)
{
    // The deadline starts before the port is opened, so opening and the status answers share
    // AnswerMs. A null bytes pointer means only the status is asked.
    const QDeadlineTimer deadline(AnswerMs);
    QSerialPort port;
    port.setPortName(p.serialPort);
    if (!port.open(QIODevice::ReadWrite))
        return outcome(SendOutcome::Status::CannotOpen, port.errorString());
    port.setBaudRate(p.baud);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    // The state is checked before writing, so a printer reported off line, out of paper or with
    // its cover open receives no bytes. When askStatus is off, writing starts at once.
    if (p.askStatus) {
        const SendOutcome::Status s = askAll(port, deadline);
        if (s != SendOutcome::Status::Sent)
            return outcome(s);
    }
    if (!bytes)
        return outcome(SendOutcome::Status::Sent);
    SendOutcome o = writeAll(port, *bytes);
    port.close();
    return o;
}

SendOutcome viaNetwork(const ReceiptProfile &p, const QByteArray *bytes)
{
    const QDeadlineTimer deadline(AnswerMs);
    QTcpSocket socket;
    socket.connectToHost(p.host, quint16(p.tcpPort));
    // A connect timeout becomes NoAnswer with no detail; any other connect error becomes
    // CannotOpen with Qt's text.
    if (!socket.waitForConnected(remaining(deadline))) {
        const QString why = socket.error() == QAbstractSocket::SocketTimeoutError ? QString() : socket.errorString();
        return outcome(socket.error() == QAbstractSocket::SocketTimeoutError ? SendOutcome::Status::NoAnswer
                                                                             : SendOutcome::Status::CannotOpen,
                       why);
    }
    if (p.askStatus) {
        const SendOutcome::Status s = askAll(socket, deadline);
        if (s != SendOutcome::Status::Sent)
            return outcome(s);
    }
    if (!bytes)
        return outcome(SendOutcome::Status::Sent);
    SendOutcome o = writeAll(socket, *bytes);
    if (o.ok()) {
        // After a good send, the socket closes once its queued data is written, and the wait for
        // that is limited to StallMs.
        socket.disconnectFromHost();
        if (socket.state() != QAbstractSocket::UnconnectedState)
            socket.waitForDisconnected(StallMs);
    }
    return o;
}

SendOutcome viaQueue(const ReceiptProfile &p, const QByteArray &bytes)
{
    QProcess lp;
    // The bytes go to lp's standard input. Closing that channel ends the input, so lp can finish.
    lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), p.queue, QStringLiteral("-o"), QStringLiteral("raw")});
    if (!lp.waitForStarted(AnswerMs))
        return outcome(SendOutcome::Status::CannotOpen, lp.errorString());
    SendOutcome o = writeAll(lp, bytes);
    lp.closeWriteChannel();
    // If lp does not finish within AnswerMs, it is killed and the job is reported as QueueFailed,
    // whatever writeAll returned.
    if (!lp.waitForFinished(AnswerMs)) {
        lp.kill();
        lp.waitForFinished(AnswerMs);
        return outcome(SendOutcome::Status::QueueFailed, lp.errorString(), o.written);
    }
    if (!o.ok())
        return o;
    // A non-zero exit from lp gives QueueFailed, with lp's error output as the detail.
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
        return outcome(SendOutcome::Status::QueueFailed, QString::fromLocal8Bit(lp.readAllStandardError()).trimmed(),
                       o.written);
    return o;
}

} // namespace

// Printer 0x08 with cause 0x04 gives CoverOpen. Printer 0x08 with cause -1 and paper 0x20 gives
// PaperOut. Printer 0x08 with cause 0 and paper 0 gives Offline. Printer 0 with paper 0x40 gives
// PaperOut, and printer 0 with paper -1 gives Sent.
SendOutcome::Status readStatus(int printer, int cause, int paper)
{
    if (printer < 0)
        return SendOutcome::Status::NoAnswer;
    if (printer & 0x08) {
        if (cause >= 0 && (cause & 0x04))
            return SendOutcome::Status::CoverOpen;
        if ((cause >= 0 && (cause & 0x20)) || (paper >= 0 && (paper & 0x60)))
            return SendOutcome::Status::PaperOut;
        return SendOutcome::Status::Offline;
    }
    if (paper >= 0 && (paper & 0x60))
        return SendOutcome::Status::PaperOut;
    return SendOutcome::Status::Sent;
}

// None returns NotDirect without touching any device. Serial and network take a pointer because a
// null pointer there means only the status is asked.
SendOutcome send(const ReceiptProfile &p, const QByteArray &bytes)
{
    switch (p.connection) {
    case ReceiptProfile::Connection::None:
        return outcome(SendOutcome::Status::NotDirect);
    case ReceiptProfile::Connection::Device:
        return viaDevice(p, bytes);
    case ReceiptProfile::Connection::Serial:
        return viaSerial(p, &bytes);
    case ReceiptProfile::Connection::Network:
        return viaNetwork(p, &bytes);
    case ReceiptProfile::Connection::Queue:
        return viaQueue(p, bytes);
    }
    // Reached only for a connection value outside the listed cases.
    return outcome(SendOutcome::Status::NotDirect);
}

// A device is only test-opened, and a queue is reported ready without contacting the print
// service.
SendOutcome ask(const ReceiptProfile &p)
{
    switch (p.connection) {
    case ReceiptProfile::Connection::Serial:
        return viaSerial(p, nullptr);
    case ReceiptProfile::Connection::Network:
        return viaNetwork(p, nullptr);
    case ReceiptProfile::Connection::Device: {
        QString why;
        if (!deviceOpens(p, &why))
            return outcome(SendOutcome::Status::CannotOpen, why);
        return outcome(SendOutcome::Status::Sent);
    }
    case ReceiptProfile::Connection::Queue:
        return outcome(SendOutcome::Status::Sent);
    case ReceiptProfile::Connection::None:
        break;
    }
    return outcome(SendOutcome::Status::NotDirect);
}

// A serial target reads like "/dev/ttyUSB0 9600", and a network one like "host:9100".
QString target(const ReceiptProfile &p)
{
    switch (p.connection) {
    case ReceiptProfile::Connection::Device:
        return p.device;
    case ReceiptProfile::Connection::Serial:
        return QStringLiteral("%1 %2").arg(p.serialPort).arg(p.baud);
    case ReceiptProfile::Connection::Network:
        return QStringLiteral("%1:%2").arg(p.host).arg(p.tcpPort);
    case ReceiptProfile::Connection::Queue:
        return p.queue;
    case ReceiptProfile::Connection::None:
        break;
    }
    return QString();
}

// Only CannotOpen, WriteFailed and QueueFailed add the system's detail after " : ". Sent and
// NotDirect give an empty message, so a caller can show the text only when it is not empty.
QString message(const SendOutcome &o, const ReceiptProfile &p)
{
    const QString t = target(p);
    const QString why = o.detail.isEmpty() ? QString() : QStringLiteral(" : ") + o.detail;
    switch (o.status) {
    case SendOutcome::Status::Sent:
    case SendOutcome::Status::NotDirect:
        return QString();
    case SendOutcome::Status::CannotOpen:
        return Lang::pick(QStringLiteral("ติดต่อเครื่องพิมพ์ใบเสร็จ %1 ไม่ได้%2").arg(t, why),
                          QStringLiteral("Cannot reach the receipt printer %1%2").arg(t, why),
                          QStringLiteral("ຕິດຕໍ່ເຄື່ອງພິມໃບບິນ %1 ບໍ່ໄດ້%2").arg(t, why));
    case SendOutcome::Status::Offline:
        return Lang::pick(QStringLiteral("เครื่องพิมพ์ใบเสร็จ %1 ไม่พร้อมพิมพ์").arg(t),
                          QStringLiteral("The receipt printer %1 is off line").arg(t),
                          QStringLiteral("ເຄື່ອງພິມໃບບິນ %1 ບໍ່ພ້ອມພິມ").arg(t));
    case SendOutcome::Status::PaperOut:
        return Lang::pick(QStringLiteral("เครื่องพิมพ์ใบเสร็จ %1 กระดาษหมด").arg(t),
                          QStringLiteral("The receipt printer %1 is out of paper").arg(t),
                          QStringLiteral("ເຄື່ອງພິມໃບບິນ %1 ເຈ້ຍໝົດ").arg(t));
    case SendOutcome::Status::CoverOpen:
        return Lang::pick(QStringLiteral("ฝาเครื่องพิมพ์ใบเสร็จ %1 เปิดอยู่").arg(t),
                          QStringLiteral("The cover of the receipt printer %1 is open").arg(t),
                          QStringLiteral("ຝາເຄື່ອງພິມໃບບິນ %1 ເປີດຢູ່").arg(t));
    case SendOutcome::Status::NoAnswer:
        return Lang::pick(QStringLiteral("เครื่องพิมพ์ใบเสร็จ %1 ไม่ตอบ (ปิดอยู่ หรือไม่ได้ต่อสาย)").arg(t),
                          QStringLiteral("The receipt printer %1 does not answer (switched off or unplugged)").arg(t),
                          QStringLiteral("ເຄື່ອງພິມໃບບິນ %1 ບໍ່ຕອບ (ປິດຢູ່ ຫຼື ບໍ່ໄດ້ຕໍ່ສາຍ)").arg(t));
    case SendOutcome::Status::Stalled:
        return Lang::pick(QStringLiteral("เครื่องพิมพ์ใบเสร็จ %1 หยุดรับข้อมูล").arg(t),
                          QStringLiteral("The receipt printer %1 stopped taking data").arg(t),
                          QStringLiteral("ເຄື່ອງພິມໃບບິນ %1 ຢຸດຮັບຂໍ້ມູນ").arg(t));
    case SendOutcome::Status::WriteFailed:
        return Lang::pick(QStringLiteral("ส่งข้อมูลไปเครื่องพิมพ์ใบเสร็จ %1 ไม่ได้%2").arg(t, why),
                          QStringLiteral("Sending to the receipt printer %1 failed%2").arg(t, why),
                          QStringLiteral("ສົ່ງຂໍ້ມູນໄປເຄື່ອງພິມໃບບິນ %1 ບໍ່ໄດ້%2").arg(t, why));
    case SendOutcome::Status::QueueFailed:
        return Lang::pick(QStringLiteral("คิวการพิมพ์ %1 ไม่รับงาน%2").arg(t, why),
                          QStringLiteral("The print queue %1 refused the job%2").arg(t, why),
                          QStringLiteral("ຄິວການພິມ %1 ບໍ່ຮັບວຽກ%2").arg(t, why));
    }
    return QString();
}

} // namespace ReceiptTransport
