/*
 * Lays out and paints a horizontal bar chart inside a rectangle. prepare() copies the geometry,
 * title and default font into the prepared record, draw() scales that geometry to device pixels,
 * and paint() does all the layout, so a window can call paint() directly with its own rectangle
 * and scale.
 */
#include "print/BarChartItem.h"

#include "core/FormatFloat.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

BarChartItem::BarChartItem(const QRectF &geometry)
    : ReportItem(Kind::Chart, geometry)
{ }

BarChartItem &BarChartItem::setEntries(const QList<Entry> &entries)
{
    m_entries = entries;
    return *this;
}
BarChartItem &BarChartItem::setTitle(const QString &title)
{
    m_title = title;
    return *this;
}
BarChartItem &BarChartItem::setMask(const QString &mask)
{
    m_mask = mask;
    return *this;
}
BarChartItem &BarChartItem::setColor(const QColor &color)
{
    m_color = color;
    return *this;
}
BarChartItem &BarChartItem::named(const QString &name)
{
    setName(name);
    return *this;
}

bool BarChartItem::prepare(const ItemEnv &env, PreparedItem &out) const
{
    out.item = this;
    out.rect = geometry();
    out.text = m_title;
    if (env.defaultFont)
        out.font = *env.defaultFont;
    return true;
}

void BarChartItem::draw(QPainter &painter, const PreparedItem &item, double scale) const
{
    const QRectF box(item.rect.x() * scale, item.rect.y() * scale, item.rect.width() * scale,
                     item.rect.height() * scale);
    paint(painter, box, scale, item.font);
}

void BarChartItem::paint(QPainter &painter, const QRectF &rect, double scale, const FontSpec &font) const
{
    painter.save();
    painter.setClipRect(rect);
    FontSpec f = font;
    if (f.px <= 0)
        f.px = 12;
    painter.setFont(ReportFont::make(f, scale));
    // These metrics come from the body font and serve all rows, even though the title uses a
    // larger one.
    const QFontMetricsF fm(painter.font());
    double top = rect.top();
    if (!m_title.isEmpty()) {
        FontSpec tf = f;
        tf.bold = 1;
        tf.px = f.px + 2;
        painter.setFont(ReportFont::make(tf, scale));
        const double h = QFontMetricsF(painter.font()).height();
        painter.setPen(Qt::black);
        painter.drawText(QRectF(rect.left(), top, rect.width(), h), Qt::AlignHCenter | Qt::AlignVCenter, m_title);
        // The gap under the title is 0.3 of its line height; the body font is then set back.
        top += h * 1.3;
        painter.setFont(ReportFont::make(f, scale));
    }
    const int n = int(m_entries.size());
    if (n == 0) {
        painter.restore();
        return;
    }
    double largest = 0;
    double labelWidth = 0;
    double valueWidth = 0;
    for (const Entry &e : m_entries) {
        largest = std::max(largest, e.second);
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(e.first));
        valueWidth = std::max(valueWidth, fm.horizontalAdvance(FormatFloat(m_mask, e.second)));
    }
    // The widest label plus one average character, capped at 38% of the width: in a 400 px rect
    // labels never take more than 152 px.
    labelWidth = std::min(labelWidth + fm.averageCharWidth(), rect.width() * 0.38);
    valueWidth += fm.averageCharWidth();
    // Rows no taller than two lines of type, so a short list keeps slim bars.
    const double row = std::min((rect.bottom() - top) / n, fm.height() * 2.0);
    const double barLeft = rect.left() + labelWidth;
    // Bars share what labels and values leave; the space is clamped at 0 when the rect is too
    // narrow.
    const double barSpace = std::max(0.0, rect.right() - barLeft - valueWidth);
    // Axis at the start of the bars.
    painter.setPen(QPen(Qt::black, std::max(1.0, scale * 0.5)));
    painter.drawLine(QPointF(barLeft, top), QPointF(barLeft, top + row * n));
    for (int i = 0; i < n; ++i) {
        const Entry &e = m_entries.at(i);
        const double y = top + row * i;
        const QRectF labelRect(rect.left(), y, labelWidth - fm.averageCharWidth() / 2, row);
        painter.setPen(Qt::black);
        painter.drawText(labelRect, Qt::AlignRight | Qt::AlignVCenter,
                         fm.elidedText(e.first, Qt::ElideRight, labelRect.width()));
        // With largest 200 and barSpace 300, an entry of 50 gets 75. Negative values draw no bar,
        // and when no value is above 0 every bar is empty.
        const double length = largest > 0 ? barSpace * std::max(0.0, e.second) / largest : 0;
        // The bar fills the middle 70% of its row, 15% above and below.
        const QRectF bar(barLeft, y + row * 0.15, length, row * 0.7);
        painter.fillRect(bar, m_color);
        // The value starts half a character after each bar's end, so values follow their bars
        // instead of forming a column.
        painter.drawText(QRectF(bar.right() + fm.averageCharWidth() / 2, y, valueWidth, row),
                         Qt::AlignLeft | Qt::AlignVCenter, FormatFloat(m_mask, e.second));
    }
    painter.restore();
}
