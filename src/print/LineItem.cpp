/*
 * Describes a straight line on a report. The constructor gives the base item the normalized box
 * around the two end points. The setters change pen width, colour, visibility or name and return
 * the item so calls can chain. prepare keeps the end points in order, and draw scales them and
 * strokes the line.
 */
#include "LineItem.h"

#include <QPainter>
#include <QPen>

LineItem::LineItem(const QLineF &line)
    : ReportItem(Kind::Line, QRectF(line.p1(), line.p2()).normalized())
    , m_line(line)
{ }

LineItem &LineItem::setPenWidth(double units)
{
    m_pen = units;
    return *this;
}
LineItem &LineItem::color(const QColor &c)
{
    m_color = c;
    return *this;
}
LineItem &LineItem::hide()
{
    setVisible(false);
    return *this;
}
LineItem &LineItem::named(const QString &name)
{
    setName(name);
    return *this;
}

bool LineItem::prepare(const ItemEnv &, PreparedItem &out) const
{
    out.item = this;
    // The rectangle carries the two end points: top-left is p1, bottom-right is p2.
    out.rect = QRectF(m_line.p1(), m_line.p2());
    return true;
}

void LineItem::draw(QPainter &painter, const PreparedItem &item, double scale) const
{
    painter.save();
    QPen pen(m_color);
    // The scaled width has a floor of 0.1; a width of 1 at scale 0.05 would be 0.05 and is drawn
    // at 0.1.
    pen.setWidthF(std::max(0.1, m_pen * scale));
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const QRectF r = item.rect;
    // Top-left to bottom-right of the unnormalized rectangle is p1 to p2, so a line that rises to
    // the right keeps its direction.
    painter.drawLine(QPointF(r.left() * scale, r.top() * scale), QPointF(r.right() * scale, r.bottom() * scale));
    painter.restore();
}
