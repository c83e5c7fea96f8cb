/*
 * Turns a value into a barcode symbol through libzint and paints it with QPainter. encode() checks
 * the value, calls run() for one or more zint encodings, and toSymbol() copies the chosen symbol's
 * vector output into a plain BarcodeSymbol, after which the zint structures are freed by
 * SymbolDeleter. draw() later scales that copy into a target rectangle with no further zint calls.
 */
#include "Barcode.h"

#include "print/ReportFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <memory>
#include <zint.h>

namespace {

// Lets unique_ptr release zint symbols through ZBarcode_Delete, so each early return in run()
// frees them.
struct SymbolDeleter
{
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};
using SymbolPtr = std::unique_ptr<zint_symbol, SymbolDeleter>;

// A value outside the listed cases falls through to Code 128.
int symbology(BarcodeType type)
{
    switch (type) {
    case BarcodeType::Ean13:
        return BARCODE_EANX;
    case BarcodeType::Code128:
        return BARCODE_CODE128;
    case BarcodeType::Code93:
        return BARCODE_CODE93;
    case BarcodeType::Qr:
        return BARCODE_QRCODE;
    }
    return BARCODE_CODE128;
}

// One run's outcome: a symbol on success, or a null symbol and an error text.
struct Encoded
{
    SymbolPtr symbol;
    QString error;
};

// One encoding run; barHeight 0 keeps the library's default height.
Encoded run(BarcodeType type, const QByteArray &data, bool showText, float barHeight)
{
    Encoded e;
    e.symbol.reset(ZBarcode_Create());
    if (!e.symbol) {
        e.error = QStringLiteral("out of memory");
        return e;
    }
    zint_symbol *s = e.symbol.get();
    s->symbology = symbology(type);
    s->input_mode = UNICODE_MODE;
    s->show_hrt = showText ? 1 : 0;
    if (barHeight > 0)
        s->height = barHeight;
    int rc = ZBarcode_Encode(s, reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()));
    // Codes below ZINT_ERROR are warnings, so the vector output is still built; an error from
    // either step drops the symbol.
    if (rc < ZINT_ERROR)
        rc = ZBarcode_Buffer_Vector(s, 0);
    if (rc >= ZINT_ERROR) {
        e.error = QString::fromUtf8(s->errtxt);
        // When zint leaves no message, the numeric code is reported instead.
        if (e.error.isEmpty())
            e.error = QStringLiteral("cannot encode (error %1)").arg(rc);
        e.symbol.reset();
    }
    return e;
}

std::shared_ptr<BarcodeSymbol> toSymbol(BarcodeType type, const zint_symbol *s)
{
    auto out = std::make_shared<BarcodeSymbol>();
    out->type = type;
    out->modules = s->width;
    const zint_vector *v = s->vector;
    // Without vector output the size stays empty, which draw() treats as nothing to draw.
    if (!v)
        return out;
    out->size = QSizeF(v->width, v->height);
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next) {
        if (r->colour == 8) // white: background
            continue;
        out->bars << QRectF(r->x, r->y, r->width, r->height);
    }
    for (const zint_vector_string *t = v->strings; t; t = t->next) {
        BarcodeSymbol::Text text;
        text.position = QPointF(t->x, t->y);
        text.size = t->fsize;
        text.align = t->halign;
        text.text = QString::fromUtf8(reinterpret_cast<const char *>(t->text));
        out->texts << text;
    }
    for (const zint_vector_circle *c = v->circles; c; c = c->next) {
        BarcodeSymbol::Disc d;
        d.centre = QPointF(c->x, c->y);
        d.diameter = c->diameter;
        // Any nonzero colour marks the disc as background, which draw() fills white.
        d.background = c->colour != 0;
        out->discs << d;
    }
    return out;
}

} // namespace

QString Barcode::typeName(BarcodeType type)
{
    switch (type) {
    case BarcodeType::Ean13:
        return QStringLiteral("EAN-13");
    case BarcodeType::Code128:
        return QStringLiteral("Code 128");
    case BarcodeType::Code93:
        return QStringLiteral("Code 93");
    case BarcodeType::Qr:
        return QStringLiteral("QR Code");
    }
    return QString();
}

Barcode::Result Barcode::encode(BarcodeType type, const QString &value, bool showText, double aspect)
{
    Result result;
    if (value.isEmpty()) {
        result.error = QStringLiteral("no value to encode");
        return result;
    }
    if (type == BarcodeType::Ean13) {
        // The library would also take shorter numbers as EAN-8 or add-on symbols; an EAN-13
        // item takes the 12 digits of the number or all 13 with their check digit.
        bool digits = !value.isEmpty();
        for (QChar c : value)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digits || (value.size() != 12 && value.size() != 13)) {
            result.error = QStringLiteral("an EAN-13 value is 12 or 13 digits");
            return result;
        }
    }
    const QByteArray data = value.toUtf8();
    Encoded first = run(type, data, showText, 0);
    if (!first.symbol) {
        result.error = first.error;
        return result;
    }
    // Only linear symbols are refitted; QR keeps the library's own size.
    const bool linear = type != BarcodeType::Qr;
    if (linear && aspect > 0 && first.symbol->vector) {
        // The symbol's height grows linearly with the bar height; pick the bar height that gives
        // the wanted proportions, so that scaling to the place keeps the text undistorted.
        Encoded a = run(type, data, showText, 50.0f);
        Encoded b = run(type, data, showText, 100.0f);
        if (a.symbol && b.symbol && a.symbol->vector && b.symbol->vector) {
            const double w = a.symbol->vector->width;
            // Trial runs at bar heights 50 and 100 give the slope k and the fixed part. Example:
            // heights 60 and 110 give k = 1, fixed = 10; width 100 with aspect 2 wants height 50,
            // so bars = 40.
            const double k = (b.symbol->vector->height - a.symbol->vector->height) / 50.0;
            const double fixed = a.symbol->vector->height - 50.0 * k;
            if (k > 0) {
                const double wanted = w / aspect;
                // At least 5, even when the text alone is taller than the wanted height.
                const double bars = std::max(5.0, (wanted - fixed) / k);
                Encoded fitted = run(type, data, showText, float(bars));
                // If the fitted run fails, the default-height symbol from the first run is kept.
                if (fitted.symbol)
                    first = std::move(fitted);
            }
        }
    }
    result.symbol = toSymbol(type, first.symbol.get());
    return result;
}

void Barcode::draw(QPainter &painter, const BarcodeSymbol &symbol, const QRectF &target, const QString &family)
{
    if (symbol.size.width() <= 0 || symbol.size.height() <= 0)
        return;
    // One factor for both axes keeps proportions: a 100 × 50 symbol in a 300 × 300 target gets s =
    // 3, is drawn 300 × 150 and starts 75 down.
    const double s = std::min(target.width() / symbol.size.width(), target.height() / symbol.size.height());
    const QPointF origin(target.x() + (target.width() - symbol.size.width() * s) / 2,
                         target.y() + (target.height() - symbol.size.height() * s) / 2);
    painter.save();
    // Bars are filled without antialiasing so their edges are not blended; discs and text below
    // use it.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    for (const QRectF &r : symbol.bars)
        painter.fillRect(QRectF(origin.x() + r.x() * s, origin.y() + r.y() * s, r.width() * s, r.height() * s),
                         Qt::black);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const BarcodeSymbol::Disc &d : symbol.discs) {
        painter.setBrush(d.background ? Qt::white : Qt::black);
        const double r = d.diameter * s / 2;
        painter.drawEllipse(QPointF(origin.x() + d.centre.x() * s, origin.y() + d.centre.y() * s), r, r);
    }
    painter.setPen(Qt::black);
    for (const BarcodeSymbol::Text &t : symbol.texts) {
        FontSpec face;
        face.family = family;
        face.px = t.size;
        // Each text line gets a font of zint's size scaled by s.
        const QFont font = ReportFont::make(face, s);
        painter.setFont(font);
        const double width = QFontMetricsF(font).horizontalAdvance(t.text);
        double x = origin.x() + t.position.x() * s;
        if (t.align == 0)
            x -= width / 2;
        else if (t.align == 2)
            x -= width;
        painter.drawText(QPointF(x, origin.y() + t.position.y() * s), t.text);
    }
    painter.restore();
}
