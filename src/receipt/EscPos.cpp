/*
 * Builds each ESC/POS command as a byte string, and callers join these into one print job. Numeric
 * arguments are clamped, or split into low and high bytes, so each parameter fits the bytes its
 * command allows.
 */
#include "receipt/EscPos.h"

#include <algorithm>

namespace EscPos {

namespace {

// Keeps only the low 8 bits of each value, so a negative or oversized int wraps instead of taking
// more bytes.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    out.reserve(int(list.size()));
    for (int b : list)
        out.append(char(b & 0xFF));
    return out;
}

} // namespace

QByteArray initialise()
{
    return bytes({ESC, '@'});
}
QByteArray codePage(int n)
{
    return bytes({ESC, 't', n});
}
QByteArray font(int n)
{
    return bytes({ESC, 'M', n});
}
QByteArray bold(bool on)
{
    return bytes({ESC, 'E', on ? 1 : 0});
}
QByteArray size(bool tall, bool wide)
{
    // Double width is bit 0x10 and double height is bit 0x01; with both false the value is 0, the
    // normal size.
    return bytes({GS, '!', (wide ? 0x10 : 0) | (tall ? 0x01 : 0)});
}
QByteArray lineSpacing(int dots)
{
    return bytes({ESC, '3', std::clamp(dots, 0, 255)});
}
QByteArray defaultLineSpacing()
{
    return bytes({ESC, '2'});
}
QByteArray leftMargin(int dots)
{
    // The count goes as two bytes, low byte first: 300 dots gives 44 then 1.
    return bytes({GS, 'L', dots & 0xFF, (dots >> 8) & 0xFF});
}
QByteArray align(int n)
{
    return bytes({ESC, 'a', n});
}
QByteArray feedLines(int n)
{
    return bytes({ESC, 'd', std::clamp(n, 0, 255)});
}

QByteArray cut(bool full, int feedDots)
{
    return bytes({GS, 'V', full ? 65 : 66, std::clamp(feedDots, 0, 255)});
}

QByteArray drawerKick(int pin, int onMs, int offMs)
{
    // Times go in steps of 2 ms, and the off time is never shorter than the on time. For 100 ms on
    // and 50 ms off, t1 = 50 and t2 = max(25, 50) = 50.
    const int t1 = std::clamp(onMs / 2, 1, 255);
    const int t2 = std::clamp(offMs / 2, t1, 255);
    return bytes({ESC, 'p', pin == 5 ? 1 : 0, t1, t2});
}

QByteArray qr(const QByteArray &data, int moduleDots)
{
    QByteArray out;
    out += bytes({GS, '(', 'k', 4, 0, 49, 65, 50, 0}); // model 2
    out += bytes({GS, '(', 'k', 3, 0, 49, 67, std::clamp(moduleDots, 1, 16)}); // module size
    out += bytes({GS, '(', 'k', 3, 0, 49, 69, 49}); // error level M
    // The stored length counts the three bytes after pL pH as well as the data: 100 bytes of data
    // give 103, sent as 103 and 0.
    const int len = int(data.size()) + 3;
    out += bytes({GS, '(', 'k', len & 0xFF, (len >> 8) & 0xFF, 49, 80, 48}); // store
    out += data;
    out += bytes({GS, '(', 'k', 3, 0, 49, 81, 48}); // print
    return out;
}

QImage toMono(const QImage &image)
{
    return image.convertToFormat(QImage::Format_Grayscale8);
}

QByteArray raster(const QImage &picture, int bandRows)
{
    const QImage grey = picture.format() == QImage::Format_Grayscale8 ? picture : toMono(picture);
    // Each row is rounded up to whole bytes: 385 dots give 49 bytes, and the unused low bits of
    // the last byte stay 0, which prints white.
    const int widthBytes = (grey.width() + 7) / 8;
    QByteArray out;
    out.reserve(grey.height() * (widthBytes + 1) + 64);
    for (int top = 0; top < grey.height(); top += bandRows) {
        const int rows = std::min(bandRows, grey.height() - top);
        out += bytes({GS, 'v', '0', 0, widthBytes & 0xFF, (widthBytes >> 8) & 0xFF, rows & 0xFF, (rows >> 8) & 0xFF});
        for (int y = top; y < top + rows; ++y) {
            const uchar *line = grey.constScanLine(y);
            for (int bx = 0; bx < widthBytes; ++bx) {
                uchar b = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    const int x = bx * 8 + bit;
                    // The leftmost pixel goes in the top bit, and any grey below 128 prints black.
                    if (x < grey.width() && line[x] < 128)
                        b |= uchar(0x80 >> bit);
                }
                out.append(char(b));
            }
        }
    }
    return out;
}

QByteArray status(int n)
{
    return bytes({DLE, EOT, n});
}

} // namespace EscPos
