/*
 * Encodes a laid-out ReceiptSlip as one ESC/POS job, using the mode that modeFor picks. The mode
 * is native text through the printer's code page, three passes of text that print Thai marks over
 * their letters, or the whole slip drawn with Qt fonts and sent as a raster picture. Every job
 * opens with start (a reset, plus the drawer pulse when asked) and closes with finish (a feed or a
 * cut). In the text modes, pictures are rastered one by one; QR codes are rastered too, or sent
 * with the printer's own QR command when the profile says so.
 */
#include "receipt/ReceiptEncoder.h"

#include "print/Barcode.h"
#include "receipt/EscPos.h"
#include "receipt/SlipCells.h"

#include <QFont>
#include <QPainter>
#include <algorithm>

namespace ReceiptEncoder {

namespace {

// Line pitch of the mark lines of the three-pass mode: the line of tones over upper vowels
// stands a little above the upper marks; the upper marks and the marks under the letters print
// over the letters' line (their glyphs sit high and low in the cell).
constexpr int TopMarkPitch = 6;
// A pitch of 0 dots means the line feed after a pass does not move the paper, so the next pass
// prints on the same line.
constexpr int OverprintPitch = 0;

QByteArray textLine(const SlipLine &line, ReceiptProfile::ThaiMode mode)
{
    QByteArray out;
    if (line.bold)
        out += EscPos::bold(true);
    if (line.tall)
        out += EscPos::size(true, false);
    if (mode == ReceiptProfile::ThaiMode::ThreePass) {
        const SlipCells::MarkLines m = SlipCells::splitMarks(line.text);
        const bool top = !m.top.trimmed().isEmpty();
        const bool upper = !m.upper.trimmed().isEmpty();
        const bool lower = !m.lower.trimmed().isEmpty();
        auto put = [&out](const QString &t) {
            // Trailing spaces are dropped before sending, while leading spaces stay and keep the
            // marks' columns.
            int n = int(t.size());
            while (n > 0 && t.at(n - 1) == QLatin1Char(' '))
                --n;
            out += SlipCells::toThaiCode(t.left(n));
            out += EscPos::LF;
        };
        // The order matters, because each pass sets the pitch that its own line feed uses. Top
        // tones feed 6 dots, upper marks feed nothing, and the last line sent feeds the normal
        // pitch: that is the lower marks when there are any, otherwise the letters.
        if (top) {
            out += EscPos::lineSpacing(TopMarkPitch);
            put(m.top);
        }
        if (upper) {
            out += EscPos::lineSpacing(OverprintPitch);
            put(m.upper);
        }
        if (lower) {
            out += EscPos::lineSpacing(OverprintPitch);
            put(m.base);
            out += EscPos::defaultLineSpacing();
            put(m.lower);
        } else {
            out += EscPos::defaultLineSpacing();
            put(m.base);
        }
    } else {
        out += SlipCells::toThaiCode(line.text);
        out += EscPos::LF;
    }
    // Size and bold are reset after the line so they never carry over into the next one.
    if (line.tall)
        out += EscPos::size(false, false);
    if (line.bold)
        out += EscPos::bold(false);
    return out;
}

// With text false (the picture route), only the reset and the drawer pulse go out, since margin,
// code page and font affect only text.
QByteArray start(const ReceiptProfile &p, bool kickDrawer, bool text)
{
    QByteArray out = EscPos::initialise();
    if (kickDrawer)
        out += EscPos::drawerKick(p.drawerPin, p.drawerOnMs, p.drawerOffMs);
    if (text) {
        if (p.leftMargin > 0)
            out += EscPos::leftMargin(p.leftMargin);
        out += EscPos::codePage(p.codePage);
        out += EscPos::font(p.fontB ? 1 : 0);
        out += EscPos::defaultLineSpacing();
    }
    return out;
}

QByteArray finish(const ReceiptProfile &p)
{
    if (p.cut == ReceiptProfile::Cut::None)
        return EscPos::feedLines(3);
    // Feeds the last line to the cutter and no further, then cuts.
    return EscPos::cut(p.cut == ReceiptProfile::Cut::Full, 0);
}

QFont slipFont(int pixels, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("Noto Sans Thai"), QStringLiteral("Noto Sans Lao"), QStringLiteral("Loma"),
                   QStringLiteral("Phetsarath OT"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(std::max(6, pixels));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    // Turning off antialiasing leaves no grey edge pixels for EscPos::raster to split at its
    // threshold of 128.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

int lineHeight(const ReceiptProfile &p, bool tall)
{
    // A line is three cells high, and a tall line six: a 12-dot cell gives 36 or 72 dots.
    return p.cellDots() * 3 * (tall ? 2 : 1);
}

} // namespace

ReceiptProfile::ThaiMode modeFor(const ReceiptProfile &profile, const ReceiptSlip &slip)
{
    // Lao text always forces the picture route, whatever the profile's Thai mode is.
    return slip.hasLao() ? ReceiptProfile::ThaiMode::Image : profile.thaiMode;
}

int qrModuleDots(const QString &payload, const ReceiptProfile &p)
{
    const Barcode::Result code = Barcode::encode(BarcodeType::Qr, payload);
    // A payload that cannot be encoded is sized as a 25-module code. On 576 dots this gives 288 /
    // (25 + 8) = 8 dots per module; on 384 dots it gives 192 / 33 = 5.
    const int modules = code.ok() ? code.symbol->modules : 25;
    // About half the roll, quiet zone included.
    return std::clamp((p.dots() / 2) / (modules + 8), 2, 8);
}

QImage renderQr(const QString &payload, int width)
{
    const Barcode::Result code = Barcode::encode(BarcodeType::Qr, payload);
    if (!code.ok() || code.symbol->modules <= 0)
        return QImage();
    const BarcodeSymbol &sym = *code.symbol;
    // The eight extra modules give a quiet zone of four modules on each side. For width 576 and a
    // 21-module code: module = min(8, 288 / 29 = 9) = 8, side = 232, left = (576 − 168) / 2 = 204,
    // and top = 32.
    const int module = std::clamp((width / 2) / (sym.modules + 8), 2, 8);
    const int side = (sym.modules + 8) * module;
    QImage img(width, side, QImage::Format_Grayscale8);
    img.fill(255);
    const double unit = sym.size.width() / sym.modules; // symbol units per module
    const int left = (width - sym.modules * module) / 2;
    const int top = 4 * module;
    for (const QRectF &bar : sym.bars) {
        // Each bar's edges are rounded to whole modules, so every module is exactly `module` dots
        // wide and high.
        const int x0 = left + int(std::lround(bar.left() / unit)) * module;
        const int y0 = top + int(std::lround(bar.top() / unit)) * module;
        const int x1 = left + int(std::lround(bar.right() / unit)) * module;
        const int y1 = top + int(std::lround(bar.bottom() / unit)) * module;
        for (int y = std::max(0, y0); y < std::min(side, y1); ++y) {
            uchar *row = img.scanLine(y);
            std::fill(row + std::max(0, x0), row + std::min(width, x1), uchar(0));
        }
    }
    return img;
}

QImage renderPicture(const QImage &picture, int width)
{
    if (picture.isNull() || width <= 0)
        return QImage();
    // The side is at most half the width and at most twice the picture. A 100×50 picture on 576
    // dots gets side min(288, 200) = 200 and scales to 200×100, keeping its aspect; it sits on a
    // strip 116 dots high, with 8 white rows above and below.
    const int side = std::min(width / 2, std::max(picture.width(), picture.height()) * 2);
    const QImage scaled = picture.convertToFormat(QImage::Format_Grayscale8)
                              .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage strip(width, scaled.height() + 16, QImage::Format_Grayscale8);
    strip.fill(255);
    QPainter painter(&strip);
    painter.drawImage((width - scaled.width()) / 2, 8, scaled);
    painter.end();
    return strip;
}

QImage render(const ReceiptSlip &slip, const ReceiptProfile &p)
{
    const int width = p.dots();
    const int cell = p.cellDots();
    // The method works in two passes. The first sums the height and draws each QR and picture
    // once; the second paints the text and places those pictures, in the same order, through
    // nextCode.
    int height = cell; // a little paper above the first line
    QList<QImage> codes; // each QR and picture drawn once
    for (const SlipLine &l : slip.lines) {
        if (l.kind == SlipLine::Kind::Text) {
            height += lineHeight(p, l.tall);
            continue;
        }
        codes << (l.kind == SlipLine::Kind::Qr ? renderQr(l.qr, width) : renderPicture(l.picture, width));
        height += codes.last().height();
    }
    QImage img(width, height, QImage::Format_Grayscale8);
    img.fill(255);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setPen(Qt::black);
    const QFont normal = slipFont(cell * 2, false);
    const QFont bold = slipFont(cell * 2, true);
    int y = cell;
    int nextCode = 0;
    for (const SlipLine &l : slip.lines) {
        if (l.kind != SlipLine::Kind::Text) {
            const QImage &code = codes.at(nextCode++);
            painter.drawImage(0, y, code);
            y += code.height();
            continue;
        }
        const int h = lineHeight(p, l.tall);
        painter.setFont(l.bold ? bold : normal);
        // A tall line is the normal letters drawn twice as high, as the printer does it.
        painter.save();
        painter.translate(0, y);
        if (l.tall)
            painter.scale(1, 2);
        // Every cell drawn in its own box, so columns stand as they do on a text printer.
        const QStringList cells = SlipCells::clusters(l.text);
        for (int i = 0; i < cells.size(); ++i) {
            if (cells.at(i) == QLatin1String(" "))
                continue;
            // Each cluster is centred on its cell, in a box two cells wide and one normal line
            // high; with a 12-dot cell, cell i is centred at leftMargin + 12i + 6. For a tall
            // line, the scale above doubles that height.
            const QRect box(p.leftMargin + i * cell - cell / 2, 0, cell * 2, lineHeight(p, false));
            painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, cells.at(i));
        }
        painter.restore();
        y += h;
    }
    painter.end();
    return img;
}

QByteArray slip(const ReceiptSlip &s, const ReceiptProfile &p, bool kickDrawer)
{
    const ReceiptProfile::ThaiMode mode = modeFor(p, s);
    // The picture route skips the text setup in start and sends the whole slip as one raster.
    if (mode == ReceiptProfile::ThaiMode::Image) {
        QByteArray out = start(p, kickDrawer, false);
        out += EscPos::raster(render(s, p));
        out += finish(p);
        return out;
    }
    QByteArray out = start(p, kickDrawer, true);
    for (const SlipLine &l : s.lines) {
        if (l.kind == SlipLine::Kind::Picture) {
            // Pictures and rastered QR codes are drawn for the width that remains after the
            // margin.
            out += EscPos::raster(renderPicture(l.picture, p.dots() - p.leftMargin));
            continue;
        }
        if (l.kind == SlipLine::Kind::Qr) {
            // The printer's QR command is centred by switching alignment to centre around it and
            // then back to left.
            if (p.qr == ReceiptProfile::QrMode::Printer) {
                out += EscPos::align(1);
                out += EscPos::qr(l.qr.toUtf8(), qrModuleDots(l.qr, p));
                out += EscPos::align(0);
            } else {
                out += EscPos::raster(renderQr(l.qr, p.dots() - p.leftMargin));
            }
            continue;
        }
        out += textLine(l, mode);
    }
    out += finish(p);
    return out;
}

QByteArray testPage(const ReceiptProfile &p)
{
    ReceiptSlip sample;
    // The Thai sample is wrapped to the profile's cells per line, with one SlipLine for each part.
    sample.cells = p.cells();
    for (const QString &part : SlipCells::wrap(ReceiptLayout::thaiSample(), p.cells())) {
        SlipLine l;
        l.text = part;
        sample.lines << l;
    }
    // The digits 1 to 9 and then 0 repeat, one per column, so the last digit on the paper shows
    // how many characters really fit on a line.
    auto ruler = [](int cells) {
        QString t;
        for (int i = 0; i < cells; ++i)
            t.append(QChar('0' + (i + 1) % 10));
        return t;
    };
    QByteArray out = start(p, false, true);
    out += EscPos::font(0);
    out += SlipCells::toThaiCode(QStringLiteral("Font A %1").arg(p.charsA)) + EscPos::LF;
    out += ruler(p.charsA).toLatin1() + EscPos::LF;
    out += EscPos::font(1);
    out += SlipCells::toThaiCode(QStringLiteral("Font B %1").arg(p.charsB)) + EscPos::LF;
    out += ruler(p.charsB).toLatin1() + EscPos::LF;
    out += EscPos::font(p.fontB ? 1 : 0);
    out += SlipCells::toThaiCode(
               QStringLiteral("ESC t %1, %2").arg(p.codePage).arg(ReceiptProfile::thaiModeName(p.thaiMode)))
           + EscPos::LF;
    if (p.thaiMode == ReceiptProfile::ThaiMode::Image) {
        out += EscPos::raster(render(sample, p));
    } else {
        for (const SlipLine &l : sample.lines)
            out += textLine(l, p.thaiMode);
    }
    const QString payload = QStringLiteral("RANKHA TEST %1 mm").arg(p.rollMm);
    // In image mode the QR is always rastered, even when the printer's QR command is chosen.
    if (p.qr == ReceiptProfile::QrMode::Printer && p.thaiMode != ReceiptProfile::ThaiMode::Image) {
        out += EscPos::align(1);
        out += EscPos::qr(payload.toUtf8(), qrModuleDots(payload, p));
        out += EscPos::align(0);
    } else {
        out += EscPos::raster(renderQr(payload, p.dots() - p.leftMargin));
    }
    out += finish(p);
    return out;
}

QByteArray drawer(const ReceiptProfile &p)
{
    // Sends only a reset and the pulse: no text setup, no feed and no cut.
    return EscPos::initialise() + EscPos::drawerKick(p.drawerPin, p.drawerOnMs, p.drawerOffMs);
}

} // namespace ReceiptEncoder
