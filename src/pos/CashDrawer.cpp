/*
 * Opens the cash drawer by reading a port number from the port file and sending one byte to that
 * serial port, and reports how far it got as an Outcome. open() reads and checks the file and
 * passes a number in range to pulse(), which sets up the port, writes the byte and closes the
 * port. failureMessage() and windowMessage() turn an Outcome into text, and OpenCashDrawer()
 * applies the counter's port range and reports failures through the Prompter. A process-wide
 * observer, held in a function-local static, is called from pulse() while the port is still open.
 */
#include "CashDrawer.h"

#include "core/Lang.h"
#include "core/Paths.h"
#include "core/Prompter.h"

#include <QFile>
#include <QSerialPort>

namespace {

// The observer is a function-local static, so it is created on first use; setOpenPortObserver()
// replaces it and pulse() reads it, both through this accessor.
std::function<void(const QString &)> &openPortObserver()
{
    static std::function<void(const QString &)> observer;
    return observer;
}

// The port as messages show it next to the device name, e.g. 3 gives "com3".
QString portLabel(int port)
{
    return QStringLiteral("com%1").arg(port);
}

} // namespace

QString CashDrawer::portFile()
{
    return Paths::findCaseInsensitive(Paths::programFolder(), QStringLiteral("App_Cash.txt"));
}

// Stops at the first stage that fails, so each Outcome carries one status: e.g. a file holding "
// 5\n" with highestPort 8 trims to "5", parses as 5 and is pulsed, while "9" with the same bound
// gives OutOfRange and sends nothing.
CashDrawer::Outcome CashDrawer::open(int highestPort)
{
    Outcome o;
    QFile file(portFile());
    if (!file.open(QIODevice::ReadOnly)) {
        o.status = Status::NoPortFile;
        o.detail = file.errorString();
        return o;
    }
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF))) // a byte-order mark left by an editor
        text.remove(0, 1);
    text = text.trimmed();
    bool ok = false;
    // A base-10 parse rejects text such as "1a" or an empty file, which then reports NotANumber
    // with the text read as its detail.
    const int n = text.toInt(&ok, 10);
    if (!ok) {
        o.status = Status::NotANumber;
        o.detail = text;
        return o;
    }
    o.port = n;
    // 0 is tested before the range so that it means no drawer rather than a bad port; a negative
    // number ends in OutOfRange.
    if (n == 0) {
        o.status = Status::NotUsed;
        return o;
    }
    if (n < 1 || n > highestPort) {
        o.status = Status::OutOfRange;
        return o;
    }
    return pulse(n);
}

CashDrawer::Outcome CashDrawer::pulse(int port)
{
    Outcome o;
    o.port = port;
    o.device = Paths::serialPortName(port);
    QSerialPort serial;
    serial.setPortName(o.device);
    serial.setBaudRate(300);
    serial.setDataBits(QSerialPort::Data8);
    serial.setParity(QSerialPort::NoParity);
    serial.setStopBits(QSerialPort::OneStop);
    serial.setFlowControl(QSerialPort::NoFlowControl);
    if (!serial.open(QIODevice::WriteOnly)) {
        o.status = Status::PortFailed;
        o.detail = serial.errorString();
        return o;
    }
    const char pulseByte = '0';
    // The write counts only when the single byte is accepted and the output buffer drains, either
    // at once or within 3 s; otherwise the port's error text becomes the detail.
    const bool written =
        serial.write(&pulseByte, 1) == 1 && (serial.bytesToWrite() == 0 || serial.waitForBytesWritten(3000));
    if (!written) {
        o.status = Status::PortFailed;
        o.detail = serial.errorString();
        serial.close();
        return o;
    }
    // Called only after a successful write and before close().
    if (openPortObserver())
        openPortObserver()(o.device);
    serial.close();
    o.status = Status::Opened;
    return o;
}

void CashDrawer::setOpenPortObserver(std::function<void(const QString &)> observer)
{
    openPortObserver() = std::move(observer);
}

// Only the three failure statuses produce text; Opened, NotUsed and OutOfRange fall to the empty
// default.
QString CashDrawer::failureMessage(const Outcome &o)
{
    switch (o.status) {
    case Status::NoPortFile:
        return Lang::pick(QStringLiteral("อ่านแฟ้ม %1 ไม่ได้ : %2").arg(portFile(), o.detail),
                          QStringLiteral("Cannot read %1: %2").arg(portFile(), o.detail));
    case Status::NotANumber:
        return Lang::pick(QStringLiteral("\"%1\" ในแฟ้ม %2 ไม่ใช่ตัวเลข").arg(o.detail, portFile()),
                          QStringLiteral("\"%1\" in %2 is not a valid integer value").arg(o.detail, portFile()));
    case Status::PortFailed:
        return Lang::pick(QStringLiteral("เปิดพอร์ต %1 (%2) ไม่ได้ : %3").arg(portLabel(o.port), o.device, o.detail),
                          QStringLiteral("Cannot open port %1 (%2): %3").arg(portLabel(o.port), o.device, o.detail));
    default:
        return QString();
    }
}

// Failures come first; every other status except NotUsed shows the port number, including
// OutOfRange, where port holds the number read from the file.
QString CashDrawer::windowMessage(const Outcome &o)
{
    if (o.failed())
        return failureMessage(o);
    if (o.status == Status::NotUsed)
        return Lang::pick(QStringLiteral("ไม่ใช้ลิ้นชักเก็บเงิน"), QStringLiteral("Not use CashDrawer"),
                          QStringLiteral("ໄມ່ໃໍ້ລຶ້ນໍິກເກ໊ບເງຶນ"));
    return QString::number(o.port);
}

// Uses the counter's bound of 8, so a file naming port 9 does nothing here and returns OutOfRange
// without a message.
CashDrawer::Outcome OpenCashDrawer()
{
    const CashDrawer::Outcome o = CashDrawer::open(CashDrawer::CounterHighestPort);
    if (o.failed())
        Prompter::instance().info(CashDrawer::failureMessage(o));
    return o;
}
