#pragma once

#include <QString>
#include <optional>

// How this workstation reaches its roll printer and what the printer can do. Kept beside the
// workstation's path files (c:\ruvozera8\receipt_printer.ini), so every counter has its own;
// the print setup window saves it together with the shop's print settings.
struct ReceiptProfile
{
    enum class Connection { None, Device, Serial, Network, Queue };
    // How Thai text is printed: by the printer's Thai code page, in three passes for printers
    // that give every mark a cell of its own, or as one picture. Lao always prints as a picture.
    enum class ThaiMode { Native, ThreePass, Image };
    enum class Cut { None, Partial, Full };
    enum class QrMode { Printer, Raster };

    Connection connection = Connection::None; // None: slips go the page way (preview, PDF, printer)
    QString device = QStringLiteral("/dev/usb/lp0");
    QString serialPort = QStringLiteral("/dev/ttyUSB0");
    int baud = 9600;
    QString host;
    int tcpPort = 9100;
    QString queue; // a raw queue of the system print service

    int rollMm = 80; // 58 or 80
    int charsA = 48; // characters per line, font A
    int charsB = 64; // characters per line, font B
    int fontB = 0; // 1: the slip's lines in font B
    int leftMargin = 0; // dots
    ThaiMode thaiMode = ThaiMode::Native;
    int codePage = 20; // n of ESC t n for the Thai code page
    Cut cut = Cut::Partial;
    bool drawerKick = false; // open the drawer on the printer with the slip of a cash sale
    int drawerPin = 2; // 2 or 5
    int drawerOnMs = 100;
    int drawerOffMs = 200;
    QrMode qr = QrMode::Printer;
    bool askStatus = true; // serial and network printers are asked for their state first

    bool direct() const { return connection != Connection::None; }
    int dots() const { return rollMm == 58 ? 384 : 576; }
    // Cells of the slip's lines (font A or B as chosen).
    int cells() const { return fontB ? charsB : charsA; }
    // Dots of one cell of the slip's font.
    int cellDots() const;

    // The usual values for a 58 mm or 80 mm roll.
    static ReceiptProfile forRoll(int rollMm);

    static QString file();
    // The profile in `path`; defaults when there is none. A value out of range keeps its default.
    static ReceiptProfile load(const QString &path = file());
    // Writes the profile; the message when the file cannot be written.
    std::optional<QString> save(const QString &path = file()) const;
    // The message (screen language) for values that cannot work together; none when fine.
    std::optional<QString> problem() const;

    static QString connectionName(Connection c);
    static QString thaiModeName(ThaiMode m);
};
