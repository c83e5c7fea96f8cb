#include "TextItem.h"

#include "core/FormatFloat.h"
#include "core/Money.h"
#include "print/ReportDataSource.h"

#include <QDate>
#include <QDateTime>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

namespace {

// Text is measured with type this many times larger than the report unit, so that widths do
// not depend on the pixel grid of any one device.
constexpr double MeasureScale = 8.0;

QString singleLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

double advance(const QFontMetricsF &fm, const QString &text)
{
    return fm.horizontalAdvance(text) / MeasureScale;
}

// The longest start of text, cut between whole characters (grapheme clusters, so Thai and Lao
// vowel and tone marks stay with their consonant), that fits in width.
QString cutToWidth(const QFontMetricsF &fm, const QString &text, double width)
{
    if (width <= 0 || advance(fm, text) <= width + 0.01)
        return text;
    QList<int> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype p = finder.toNextBoundary(); p > 0; p = finder.toNextBoundary())
        ends << int(p);
    int lo = 0, hi = int(ends.size()) - 1, best = 0;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (advance(fm, text.left(ends[mid])) <= width + 0.01) {
            best = ends[mid];
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return text.left(best);
}

QStringList wrapLines(const QFont &font, const QString &text, double width)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    QString t = text;
    t.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(t, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width > 0 ? width * MeasureScale : 1e9);
        QString part = t.mid(line.textStart(), line.textLength());
        while (!part.isEmpty() && (part.back().isSpace() || part.back() == QChar::LineSeparator))
            part.chop(1);
        lines << part;
    }
    layout.endLayout();
    return lines;
}

// Fonts for measuring, kept per type so that long reports do not build one per item instance.
const QFont &measureFont(const FontSpec &type)
{
    static QHash<QString, QFont> cache;
    const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(type.family)
                            .arg(type.px)
                            .arg(type.bold)
                            .arg(type.italic)
                            .arg(type.underline);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, ReportFont::make(type, MeasureScale));
    return *it;
}

// Draws one line of text in box, shaped on every device, so Thai and Lao vowel and tone marks
// sit on a printed or PDF page where the screen puts them (written unshaped, Lao tone marks
// collide with upper vowels). A PDF reader maps most shaped glyphs back to their characters;
// a tone mark the font moved onto a variant glyph has no character of its own there, and the
// placement on the page comes first. Latin ligatures are left out by the font (ReportFont).
void drawLine(QPainter &painter, const QRectF &box, Qt::Alignment align, const QString &text, const QFont &font,
              const QColor &color)
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, int(align) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
}

} // namespace

TextItem::TextItem(const QRectF &geometry, Source source, const QString &textOrField)
    : ReportItem(Kind::Text, geometry)
    , m_source(source)
{
    if (source == Source::Field || source == Source::MasterField || source == Source::Sum)
        m_field = textOrField;
    else
        m_text = textOrField;
}

bool TextItem::needsPageCount() const
{
    return m_source == Source::Page && m_text.contains(QLatin1String("%2"));
}

TextItem &TextItem::setText(const QString &text)
{
    if (m_source != Source::Page)
        m_source = Source::Fixed;
    m_text = text;
    return *this;
}

TextItem &TextItem::bindField(const QString &field)
{
    m_source = Source::Field;
    m_field = field;
    return *this;
}

TextItem &TextItem::bindMasterField(const QString &field)
{
    m_source = Source::MasterField;
    m_field = field;
    return *this;
}

TextItem &TextItem::setMask(const QString &mask)
{
    m_mask = mask;
    return *this;
}
TextItem &TextItem::setSumScope(SumScope scope)
{
    m_scope = scope;
    return *this;
}
TextItem &TextItem::alignLeft()
{
    m_align = Qt::AlignLeft;
    return *this;
}
TextItem &TextItem::alignCenter()
{
    m_align = Qt::AlignHCenter;
    return *this;
}
TextItem &TextItem::alignRight()
{
    m_align = Qt::AlignRight;
    return *this;
}
TextItem &TextItem::setWordWrap(bool wrap)
{
    m_wrap = wrap;
    return *this;
}

TextItem &TextItem::height(double h)
{
    QRectF g = geometry();
    g.setHeight(h);
    setGeometry(g);
    return *this;
}

TextItem &TextItem::width(double w)
{
    QRectF g = geometry();
    g.setWidth(w);
    setGeometry(g);
    return *this;
}

TextItem &TextItem::family(const QString &family)
{
    m_font.family = family;
    return *this;
}
TextItem &TextItem::px(double characterHeight)
{
    m_font.px = characterHeight;
    return *this;
}
TextItem &TextItem::pt(double points)
{
    m_font.px = ReportFont::pointsToUnits(points);
    return *this;
}
TextItem &TextItem::bold(bool on)
{
    m_font.bold = on ? 1 : 0;
    return *this;
}
TextItem &TextItem::italic(bool on)
{
    m_font.italic = on ? 1 : 0;
    return *this;
}
TextItem &TextItem::underline(bool on)
{
    m_font.underline = on ? 1 : 0;
    return *this;
}
TextItem &TextItem::color(const QColor &c)
{
    m_color = c;
    return *this;
}
TextItem &TextItem::hide()
{
    setVisible(false);
    return *this;
}
TextItem &TextItem::named(const QString &name)
{
    setName(name);
    return *this;
}

double TextItem::textWidth(const QString &text, const FontSpec &resolved)
{
    return advance(QFontMetricsF(measureFont(resolved)), singleLine(text));
}

QString TextItem::formatValue(const QVariant &value, const QString &mask)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const int type = value.typeId();
    if (type == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (type == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    if (mask.isEmpty())
        return value.toString();
    if (type == QMetaType::QString && value.toString().trimmed().isEmpty())
        return QString();
    bool ok = false;
    const double d = type == QMetaType::QString ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
    if (!ok)
        return value.toString();
    return FormatFloat(mask, d);
}

QString TextItem::resolve(const ItemEnv &env) const
{
    if (env.textOverride)
        return *env.textOverride;
    static const QVariantMap none;
    switch (m_source) {
    case Source::Fixed:
    case Source::Page:
        return m_text;
    case Source::Field:
        return formatValue(ReportDataSource::lookup(env.row ? *env.row : none, m_field), m_mask);
    case Source::MasterField:
        return formatValue(ReportDataSource::lookup(env.master ? *env.master : none, m_field), m_mask);
    case Source::Sum: {
        const Money s = env.sum ? env.sum(m_field, m_scope) : Money();
        return m_mask.isEmpty() ? QString::number(s.toDouble(), 'f', 2) : FormatFloat(m_mask, s);
    }
    case Source::RowNumber:
        return env.rowNumber > 0 ? QString::number(env.rowNumber) : QString();
    }
    return QString();
}

void TextItem::place(const QString &text, const FontSpec &base, PreparedItem &out) const
{
    const QRectF g = geometry();
    out.font = m_font.over(base);
    const QFont &font = measureFont(out.font);
    const QFontMetricsF fm(font);
    const double oneLine = fm.height() / MeasureScale;
    const double h = g.height() > 0 ? g.height() : oneLine;
    if (m_wrap) {
        out.lines = wrapLines(font, text, g.width());
        out.lineHeight = fm.lineSpacing() / MeasureScale;
        // The designed height holds its lines (at least the first, even when the type is
        // taller than the item); every further line adds one line height.
        const int fitting = std::max(1, int(h / out.lineHeight + 0.01));
        const double extra = std::max(0, int(out.lines.size()) - fitting) * out.lineHeight;
        out.rect = QRectF(g.x(), g.y(), g.width(), h + extra);
        return;
    }
    out.text = cutToWidth(fm, singleLine(text), g.width());
    const double w = g.width() > 0 ? g.width() : advance(fm, out.text);
    out.rect = QRectF(g.x(), g.y(), w, h);
}

bool TextItem::prepare(const ItemEnv &env, PreparedItem &out) const
{
    out.item = this;
    out.textSet = env.textOverride.has_value();
    static const FontSpec noFont;
    place(resolve(env), env.defaultFont ? *env.defaultFont : noFont, out);
    return true;
}

void TextItem::finishPageText(PreparedItem &item, int page, int pageCount, const FontSpec &base) const
{
    if (m_source != Source::Page || item.textSet)
        return;
    // The pattern was placed as it stands; fill in the numbers and place it again where it was.
    QString t = m_text;
    t.replace(QLatin1String("%1"), QString::number(page));
    t.replace(QLatin1String("%2"), QString::number(pageCount));
    const QPointF at = item.rect.topLeft();
    PreparedItem placed;
    place(t, base, placed);
    item.text = placed.text;
    item.lines = placed.lines;
    item.rect = QRectF(at, placed.rect.size());
}

void TextItem::draw(QPainter &painter, const PreparedItem &item, double scale) const
{
    painter.save();
    const QFont font = ReportFont::make(item.font, scale);
    const QRectF r = item.rect;
    if (m_wrap) {
        for (int i = 0; i < item.lines.size(); ++i) {
            const QRectF line(r.x() * scale, (r.y() + i * item.lineHeight) * scale, r.width() * scale,
                              item.lineHeight * scale);
            drawLine(painter, line, m_align, item.lines.at(i), font, m_color);
        }
    } else if (!item.text.isEmpty()) {
        drawLine(painter, QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale), m_align,
                 item.text, font, m_color);
    }
    painter.restore();
}
