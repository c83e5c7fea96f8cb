#pragma once

#include "print/ReportItem.h"

#include <QColor>
#include <QLineF>

// A straight line from one point of the band to another, in report units.
class LineItem : public ReportItem
{
public:
    explicit LineItem(const QLineF &line);

    QLineF line() const { return m_line; }
    double penWidth() const { return m_pen; }

    LineItem &setPenWidth(double units);
    LineItem &color(const QColor &c);
    LineItem &hide();
    LineItem &named(const QString &name);

    bool prepare(const ItemEnv &env, PreparedItem &out) const override;
    void draw(QPainter &painter, const PreparedItem &item, double scale) const override;

private:
    QLineF m_line;
    double m_pen = 1.0;
    QColor m_color = Qt::black;
};
