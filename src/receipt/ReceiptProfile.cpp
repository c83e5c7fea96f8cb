/*
 * Loads, checks and saves the workstation's receipt-printer profile as an INI file. load starts
 * from the defaults for the roll width and overrides a key only when its text parses and lies
 * within range, so a missing or bad key keeps the default. save writes every field back under the
 * same keys, storing enums by the names in the tables below. problem() reports the first setting
 * that would stop a print job.
 */
#include "receipt/ReceiptProfile.h"

#include "core/Lang.h"
#include "core/Paths.h"

#include <QDir>
#include <QSettings>

namespace {

template <typename E>
E pickEnum(const QString &text, std::initializer_list<std::pair<const char *, E>> table, E fallback)
{
    // The match is exact and case-sensitive, so "Serial" or " serial" falls back.
    for (const auto &[name, value] : table) {
        if (text == QLatin1String(name))
            return value;
    }
    return fallback;
}

const std::initializer_list<std::pair<const char *, ReceiptProfile::Connection>> Connections{
    {"none", ReceiptProfile::Connection::None},
    {"device", ReceiptProfile::Connection::Device},
    {"serial", ReceiptProfile::Connection::Serial},
    {"network", ReceiptProfile::Connection::Network},
    {"queue", ReceiptProfile::Connection::Queue}};
const std::initializer_list<std::pair<const char *, ReceiptProfile::ThaiMode>> ThaiModes{
    {"native", ReceiptProfile::ThaiMode::Native},
    {"three-pass", ReceiptProfile::ThaiMode::ThreePass},
    {"image", ReceiptProfile::ThaiMode::Image}};
const std::initializer_list<std::pair<const char *, ReceiptProfile::Cut>> Cuts{
    {"none", ReceiptProfile::Cut::None},
    {"partial", ReceiptProfile::Cut::Partial},
    {"full", ReceiptProfile::Cut::Full}};
const std::initializer_list<std::pair<const char *, ReceiptProfile::QrMode>> QrModes{
    {"printer", ReceiptProfile::QrMode::Printer}, {"raster", ReceiptProfile::QrMode::Raster}};

template <typename E>
QString nameOf(E value, std::initializer_list<std::pair<const char *, E>> table)
{
    for (const auto &[name, v] : table) {
        if (v == value)
            return QString::fromLatin1(name);
    }
    // A value that is not in the table gives an empty name.
    return QString();
}

int readInt(const QSettings &s, const char *key, int fallback, int low, int high)
{
    bool ok = false;
    // The text is trimmed, parsed as a decimal int and kept only if it lies within low..high;
    // baud=100 or baud=fast keeps the default.
    const int v = s.value(QLatin1String(key)).toString().trimmed().toInt(&ok);
    return ok && v >= low && v <= high ? v : fallback;
}

} // namespace

int ReceiptProfile::cellDots() const
{
    // This guards against zero cells and against a margin as wide as the roll. With 576 dots, no
    // margin and 48 cells, a cell is 12 dots.
    const int c = std::max(1, cells());
    return std::max(1, (dots() - leftMargin) / c);
}

ReceiptProfile ReceiptProfile::forRoll(int mm)
{
    ReceiptProfile p;
    // Any width other than 58 is treated as 80 mm; font A then holds 32 or 48 characters, and font
    // B 42 or 64.
    p.rollMm = mm == 58 ? 58 : 80;
    p.charsA = p.rollMm == 58 ? 32 : 48;
    p.charsB = p.rollMm == 58 ? 42 : 64;
    return p;
}

QString ReceiptProfile::file()
{
    return QDir(Paths::pathFolder()).filePath(QStringLiteral("receipt_printer.ini"));
}

ReceiptProfile ReceiptProfile::load(const QString &path)
{
    const QSettings s(path, QSettings::IniFormat);
    // The roll is read first because forRoll sets the character counts that chars_a and chars_b
    // fall back on; roll_mm=58 with no chars_a gives 32.
    ReceiptProfile p = forRoll(readInt(s, "roll_mm", 80, 58, 80) == 58 ? 58 : 80);
    p.connection = pickEnum(s.value(QStringLiteral("connection")).toString(), Connections, p.connection);
    p.device = s.value(QStringLiteral("device"), p.device).toString();
    p.serialPort = s.value(QStringLiteral("serial_port"), p.serialPort).toString();
    p.baud = readInt(s, "baud", p.baud, 1200, 921600);
    p.host = s.value(QStringLiteral("host"), p.host).toString();
    p.tcpPort = readInt(s, "tcp_port", p.tcpPort, 1, 65535);
    p.queue = s.value(QStringLiteral("queue"), p.queue).toString();
    p.charsA = readInt(s, "chars_a", p.charsA, 16, 96);
    p.charsB = readInt(s, "chars_b", p.charsB, 16, 128);
    // A font_b of 0 or 1 becomes the bool.
    p.fontB = readInt(s, "font_b", p.fontB, 0, 1);
    p.leftMargin = readInt(s, "left_margin", p.leftMargin, 0, 200);
    p.thaiMode = pickEnum(s.value(QStringLiteral("thai_mode")).toString(), ThaiModes, p.thaiMode);
    p.codePage = readInt(s, "code_page", p.codePage, 0, 255);
    p.cut = pickEnum(s.value(QStringLiteral("cut")).toString(), Cuts, p.cut);
    // drawer_kick falls back to off when it is missing or bad, whatever forRoll set.
    p.drawerKick = readInt(s, "drawer_kick", 0, 0, 1) == 1;
    // Only 5 selects pin 5; a stored 3 or 4 is in range but becomes pin 2.
    p.drawerPin = readInt(s, "drawer_pin", p.drawerPin, 2, 5) == 5 ? 5 : 2;
    // The range of 2 to 510 ms matches the 1 to 255 steps of 2 ms that EscPos::drawerKick sends.
    p.drawerOnMs = readInt(s, "drawer_on_ms", p.drawerOnMs, 2, 510);
    p.drawerOffMs = readInt(s, "drawer_off_ms", p.drawerOffMs, 2, 510);
    p.qr = pickEnum(s.value(QStringLiteral("qr")).toString(), QrModes, p.qr);
    // ask_status falls back to on when it is missing or bad.
    p.askStatus = readInt(s, "ask_status", 1, 0, 1) == 1;
    return p;
}

std::optional<QString> ReceiptProfile::save(const QString &path) const
{
    // The folder is made first so QSettings can create the file inside it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings s(path, QSettings::IniFormat);
    // Clearing removes any keys that are no longer in the profile, so the file holds exactly the
    // keys written below.
    s.clear();
    s.setValue(QStringLiteral("connection"), connectionName(connection));
    s.setValue(QStringLiteral("device"), device);
    s.setValue(QStringLiteral("serial_port"), serialPort);
    s.setValue(QStringLiteral("baud"), baud);
    s.setValue(QStringLiteral("host"), host);
    s.setValue(QStringLiteral("tcp_port"), tcpPort);
    s.setValue(QStringLiteral("queue"), queue);
    s.setValue(QStringLiteral("roll_mm"), rollMm);
    s.setValue(QStringLiteral("chars_a"), charsA);
    s.setValue(QStringLiteral("chars_b"), charsB);
    s.setValue(QStringLiteral("font_b"), fontB);
    s.setValue(QStringLiteral("left_margin"), leftMargin);
    s.setValue(QStringLiteral("thai_mode"), thaiModeName(thaiMode));
    s.setValue(QStringLiteral("code_page"), codePage);
    s.setValue(QStringLiteral("cut"), nameOf(cut, Cuts));
    s.setValue(QStringLiteral("drawer_kick"), drawerKick ? 1 : 0);
    s.setValue(QStringLiteral("drawer_pin"), drawerPin);
    s.setValue(QStringLiteral("drawer_on_ms"), drawerOnMs);
    s.setValue(QStringLiteral("drawer_off_ms"), drawerOffMs);
    s.setValue(QStringLiteral("qr"), nameOf(qr, QrModes));
    s.setValue(QStringLiteral("ask_status"), askStatus ? 1 : 0);
    // sync() writes the file now, so a write error appears in status() and can be returned here.
    s.sync();
    if (s.status() != QSettings::NoError)
        return Lang::pick(QStringLiteral("บันทึกแฟ้ม %1 ไม่ได้").arg(path), QStringLiteral("Cannot write %1").arg(path),
                          QStringLiteral("ບັນທຶກແຟ້ມ %1 ບໍ່ໄດ້").arg(path));
    return std::nullopt;
}

std::optional<QString> ReceiptProfile::problem() const
{
    // Each connection needs its own target field to be non-blank; None needs nothing.
    switch (connection) {
    case Connection::Device:
        if (device.trimmed().isEmpty())
            return Lang::pick("ต้องระบุแฟ้มอุปกรณ์ของเครื่องพิมพ์", "Give the printer's device file",
                              "ຕ້ອງລະບຸແຟ້ມອຸປະກອນຂອງເຄື່ອງພິມ");
        break;
    case Connection::Serial:
        if (serialPort.trimmed().isEmpty())
            return Lang::pick("ต้องระบุพอร์ตอนุกรม", "Give the serial port", "ຕ້ອງລະບຸພອດ");
        break;
    case Connection::Network:
        if (host.trimmed().isEmpty())
            return Lang::pick("ต้องระบุชื่อหรือที่อยู่ของเครื่องพิมพ์", "Give the printer's host name or address",
                              "ຕ້ອງລະບຸທີ່ຢູ່ຂອງເຄື່ອງພິມ");
        break;
    case Connection::Queue:
        if (queue.trimmed().isEmpty())
            return Lang::pick("ต้องระบุคิวการพิมพ์", "Give the print queue", "ຕ້ອງລະບຸຄິວການພິມ");
        break;
    case Connection::None:
        break;
    }
    // The margin must leave more than half the roll for print: with 576 dots, a margin of 288 or
    // more is refused.
    if (leftMargin >= dots() / 2)
        return Lang::pick("ระยะกั้นซ้ายกว้างเกินม้วนกระดาษ", "The left margin is too wide for the roll",
                          "ຂອບຊ້າຍກວ້າງເກີນມ້ວນເຈ້ຍ");
    return std::nullopt;
}

QString ReceiptProfile::connectionName(Connection c)
{
    // These names are the INI values that load accepts, so save and load give back the same
    // profile.
    return nameOf(c, Connections);
}
QString ReceiptProfile::thaiModeName(ThaiMode m)
{
    return nameOf(m, ThaiModes);
}
