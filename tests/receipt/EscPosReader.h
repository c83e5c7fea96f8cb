/*
 * Replays an ESC/POS byte stream as a roll printer would. The constructor runs read() once over
 * the whole buffer and fills the public lists. Printable bytes collect until a line feed, which
 * snapshots them as a Line together with the pitch, font, code page, bold and height then in
 * force. Control commands only change that state or add to the other lists. Reading stops at the
 * first unknown or cut-short command, after recording it in `errors`. texts() and composed() then
 * turn the stored lines into strings through SlipCells.
 */
#pragma once

#include "receipt/SlipCells.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QStringList>

// Reads an ESC/POS byte stream back the way a roll printer would take it: the text lines with
// the line pitch, font and code page in force, the raster pictures, the QR codes, the cut and
// the drawer pulses. Anything it does not know is noted in `errors`.
class EscPosReader
{
public:
    // Restored by both ESC @ and ESC 2, and far above the 12-dot limit that composed() uses to
    // stack lines.
    static constexpr int DefaultPitch = 30;

    struct Line
    {
        QByteArray bytes;
        int pitch = DefaultPitch; // dots fed after the line
        int font = 0;
        int codePage = 0;
        bool bold = false;
        bool tall = false;
    };
    struct Pulse
    {
        // read() sets pin 5 when the ESC p pin byte is 1 or 49, and pin 2 for any other value.
        int pin = 0; // 2 or 5
        int onMs = 0;
        int offMs = 0;
    };

    QList<Line> lines;
    QList<QImage> rasters; // runs of GS v 0 bands with nothing between them, one picture each
    QList<QByteArray> qrs; // the payloads of the QR codes printed
    QList<Pulse> pulses;
    // ESC d also adds "feed" to this list.
    QStringList events; // "init", "text", "raster", "qr", "cut", "drawer", "status" in order
    QStringList errors;
    int cuts = 0;
    // Both this and cutFeed describe only the last GS V seen; a cutFeed of -1 means no cut came at
    // all.
    bool fullCut = false;
    int cutFeed = -1;
    int statusQueries = 0;
    QList<int> codePages; // every ESC t n
    QList<int> margins; // every GS L

    // All parsing happens here, so the object is complete once constructed.
    explicit EscPosReader(const QByteArray &data) { read(data); }

    // Each printed line decoded from the Thai code page.
    QStringList texts() const
    {
        QStringList out;
        for (const Line &l : lines)
            out << SlipCells::fromThaiCode(l.bytes);
        return out;
    }

    // The lines as they stand on paper: a line fed by fewer than 12 dots stands on the next one
    // (the mark lines of a three-pass printer), and the cells of such a stack are put together
    // again: the letter, then the marks from the lowest line up.
    QStringList composed() const
    {
        QStringList out;
        QList<QString> stack;
        for (const Line &l : lines) {
            stack << SlipCells::fromThaiCode(l.bytes);
            // For example, with pitches 4, 4, 30 the first two lines stay in `stack` and the third
            // closes it, so all three become one composed string.
            if (l.pitch < 12)
                continue;
            out << compose(stack);
            stack.clear();
        }
        if (!stack.isEmpty())
            out << compose(stack);
        return out;
    }

private:
    static QString compose(const QList<QString> &stack)
    {
        if (stack.size() == 1)
            return stack.first();
        int cells = 0;
        for (const QString &s : stack)
            cells = std::max(cells, int(s.size()));
        QString out;
        for (int i = 0; i < cells; ++i) {
            QChar base = QLatin1Char(' ');
            for (const QString &s : stack) {
                if (i < s.size() && s.at(i) != QLatin1Char(' ') && !SlipCells::isMark(s.at(i)))
                    base = s.at(i);
            }
            out.append(base);
            for (int k = int(stack.size()) - 1; k >= 0; --k) {
                const QString &s = stack.at(k);
                if (i < s.size() && SlipCells::isMark(s.at(i)))
                    out.append(s.at(i));
            }
        }
        // Trimmed because shorter lines leave padding cells that turn into spaces.
        while (out.endsWith(QLatin1Char(' ')))
            out.chop(1);
        return out;
    }

    void read(const QByteArray &d)
    {
        // This state carries over from line to line until ESC @ or another command changes it.
        int font = 0, codePage = 0, pitch = DefaultPitch;
        bool bold = false, tall = false;
        QByteArray text;
        // True only while the command just read was GS v, so only back-to-back bands join into one
        // picture.
        bool rasterOpen = false;
        QByteArray storedQr;
        // Checks that `n` bytes from `i` exist, and logs the truncation if not; every caller then
        // breaks out of the loop.
        auto need = [&](int i, int n) {
            if (i + n > d.size()) {
                errors << QStringLiteral("command cut short at %1").arg(i);
                return false;
            }
            return true;
        };
        auto u = [&](int i) { return int(uchar(d.at(i))); };
        int i = 0;
        while (i < d.size()) {
            const int b = u(i);
            // Any byte except the start of a GS v closes a raster run, text and line feeds
            // included.
            if (b != 0x1D || i + 1 >= d.size() || d.at(i + 1) != 'v')
                rasterOpen = false;
            if (b == 0x0A) {
                Line l;
                l.bytes = text;
                l.pitch = pitch;
                l.font = font;
                l.codePage = codePage;
                l.bold = bold;
                l.tall = tall;
                lines << l;
                events << QStringLiteral("text");
                text.clear();
                ++i;
                continue;
            }
            // Bytes 0x20 and up are taken as text, high code-page bytes included.
            if (b >= 0x20) {
                text.append(char(b));
                ++i;
                continue;
            }
            // A command arriving before the line feed drops the pending bytes, so they never reach
            // `lines`.
            if (!text.isEmpty()) {
                errors << QStringLiteral("text without line feed before a command at %1").arg(i);
                text.clear();
            }
            if (!need(i, 2))
                break;
            const char c = d.at(i + 1);
            if (b == 0x1B && c == '@') {
                // ESC @ resets the line state but leaves the collected lists as they are.
                font = 0, codePage = 0, pitch = DefaultPitch, bold = false, tall = false;
                events << QStringLiteral("init");
                i += 2;
            } else if (b == 0x1B && c == '2') {
                pitch = DefaultPitch;
                i += 2;
            } else if (b == 0x1B && (c == 't' || c == 'M' || c == 'E' || c == '3' || c == 'a' || c == 'd')) {
                if (!need(i, 3))
                    break;
                const int n = u(i + 2);
                if (c == 't') {
                    codePage = n;
                    codePages << n;
                } else if (c == 'M') {
                    font = n;
                } else if (c == 'E') {
                    // Only the low bit of ESC E n counts.
                    bold = n & 1;
                } else if (c == '3') {
                    pitch = n;
                } else if (c == 'd') {
                    events << QStringLiteral("feed");
                }
                i += 3;
            } else if (b == 0x1B && c == 'p') {
                if (!need(i, 5))
                    break;
                // Both times are counted in 2 ms steps, so on and off bytes of 50 and 250 give 100
                // ms and 500 ms.
                pulses << Pulse{u(i + 2) == 1 || u(i + 2) == 49 ? 5 : 2, u(i + 3) * 2, u(i + 4) * 2};
                events << QStringLiteral("drawer");
                i += 5;
            } else if (b == 0x1D && c == '!') {
                if (!need(i, 3))
                    break;
                // Any nonzero height multiplier in the low nibble of GS ! counts as tall; width
                // bits are ignored.
                tall = (u(i + 2) & 0x0F) != 0;
                i += 3;
            } else if (b == 0x1D && c == 'L') {
                if (!need(i, 4))
                    break;
                // The margin is a 16-bit little-endian value: bytes 0x40 0x01 give 320.
                margins << (u(i + 2) | (u(i + 3) << 8));
                i += 4;
            } else if (b == 0x1D && c == 'V') {
                if (!need(i, 3))
                    break;
                const int m = u(i + 2);
                ++cuts;
                events << QStringLiteral("cut");
                // Modes 65 and 66 carry one more byte for the feed before the cut; other modes
                // have none, and only 0 or 48 count as full.
                if (m == 65 || m == 66) {
                    if (!need(i, 4))
                        break;
                    fullCut = m == 65;
                    cutFeed = u(i + 3);
                    i += 4;
                } else {
                    fullCut = m == 0 || m == 48;
                    cutFeed = 0;
                    i += 3;
                }
            } else if (b == 0x1D && c == 'v') {
                // The mode byte at i+3 is skipped. Width in bytes and rows follow as little-endian
                // pairs, then the bitmap.
                if (!need(i, 8) || d.at(i + 2) != '0') {
                    errors << QStringLiteral("bad raster at %1").arg(i);
                    break;
                }
                // For example, wb = 2 and rows = 3 give a 16 by 3 image built from 6 data bytes.
                const int wb = u(i + 4) | (u(i + 5) << 8);
                const int rows = u(i + 6) | (u(i + 7) << 8);
                if (!need(i + 8, wb * rows))
                    break;
                QImage band(wb * 8, rows, QImage::Format_Grayscale8);
                band.fill(255);
                for (int y = 0; y < rows; ++y) {
                    uchar *line = band.scanLine(y);
                    for (int x = 0; x < wb * 8; ++x) {
                        // The leftmost dot is the high bit of each byte, and a set bit paints
                        // black.
                        if (u(i + 8 + y * wb + x / 8) & (0x80 >> (x % 8)))
                            line[x] = 0;
                    }
                }
                // A band joins the previous picture only when the widths match; otherwise it
                // starts a new one.
                if (rasterOpen && !rasters.isEmpty() && rasters.last().width() == band.width()) {
                    QImage joined(band.width(), rasters.last().height() + rows, QImage::Format_Grayscale8);
                    for (int y = 0; y < rasters.last().height(); ++y)
                        std::copy_n(rasters.last().constScanLine(y), band.width(), joined.scanLine(y));
                    for (int y = 0; y < rows; ++y)
                        std::copy_n(band.constScanLine(y), band.width(), joined.scanLine(rasters.last().height() + y));
                    rasters.last() = joined;
                } else {
                    rasters << band;
                    events << QStringLiteral("raster");
                }
                rasterOpen = true;
                i += 8 + wb * rows;
                continue;
            } else if (b == 0x1D && c == '(') {
                if (!need(i, 5) || d.at(i + 2) != 'k') {
                    errors << QStringLiteral("unknown GS ( at %1").arg(i);
                    break;
                }
                // `len` counts the bytes after pL pH, starting with cn; fn sits at i+6 and the
                // payload at i+8. When fn is 80, len = 8 stores 5 bytes. When fn is 81, the stored
                // payload is printed, even if it is empty.
                const int len = u(i + 3) | (u(i + 4) << 8);
                if (!need(i + 5, len) || len < 2)
                    break;
                const int fn = u(i + 6);
                if (fn == 80)
                    storedQr = d.mid(i + 8, len - 3);
                if (fn == 81) {
                    qrs << storedQr;
                    events << QStringLiteral("qr");
                }
                i += 5 + len;
            } else if (b == 0x10 && c == 0x04) {
                if (!need(i, 3))
                    break;
                ++statusQueries;
                events << QStringLiteral("status");
                i += 3;
            } else {
                // Stops here because the length of an unknown command cannot be known, so nothing
                // after it could be read in step.
                errors << QStringLiteral("unknown command %1 %2 at %3")
                              .arg(b, 2, 16, QLatin1Char('0'))
                              .arg(int(uchar(c)), 2, 16, QLatin1Char('0'))
                              .arg(i);
                break;
            }
        }
        // Bytes with no closing line feed never become a Line.
        if (!text.isEmpty())
            errors << QStringLiteral("text left unprinted at the end");
    }
};
