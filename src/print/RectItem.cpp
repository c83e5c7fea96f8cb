/*
 * Draws a rectangle item: an optional fill, then an outline in the item's colour, at its band
 * geometry scaled to device pixels. The setters return the item so a layout can chain them.
 */
#include "RectItem.h"

#include <QPainter>
#include <QPen>

RectItem::RectItem(const QRectF &geometry)
    : ReportItem(Kind::Rect, geometry)
{ }

RectItem &RectItem::setPenWidth(double units)
{
    m_pen = units;
    return *this;
}
RectItem &RectItem::color(const QColor &c)
{
    m_color = c;
    return *this;
}
RectItem &RectItem::fill(const QColor &c)
{
    m_fill = c;
    return *this;
}
RectItem &RectItem::hide()
{
    setVisible(false);
    return *this;
}
RectItem &RectItem::named(const QString &name)
{
    setName(name);
    return *this;
}

// Always prints, with the geometry unchanged and env unread; the paginator has already dropped
// hidden items before this call.
bool RectItem::prepare(const ItemEnv &, PreparedItem &out) const
{
    out.item = this;
    out.rect = geometry();
    return true;
}

void RectItem::draw(QPainter &painter, const PreparedItem &item, double scale) const
{
    painter.save();
    const QRectF r(item.rect.x() * scale, item.rect.y() * scale, item.rect.width() * scale, item.rect.height() * scale);
    // The fill goes first so the outline is drawn over its edge.
    if (m_fill.isValid())
        painter.fillRect(r, m_fill);
    if (m_pen > 0) {
        QPen pen(m_color);
        // The pen width scales with the rectangle, so a 1-unit outline at 300 dpi is 3.125 pixels.
        // Miter joins keep square corners, and NoBrush stops drawRect from filling again.
        pen.setWidthF(m_pen * scale);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
    }
    painter.restore();
}
