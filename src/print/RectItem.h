/*
 * Declares a band rectangle with an outline width in report units, an outline colour and an
 * optional fill, plus chainable setters.
 */
#pragma once

#include "print/ReportItem.h"

#include <QColor>

// A rectangle frame (optionally filled) on a band.
class RectItem : public ReportItem
{
public:
    explicit RectItem(const QRectF &geometry);

    RectItem &setPenWidth(double units);
    RectItem &color(const QColor &c);
    RectItem &fill(const QColor &c);
    RectItem &hide();
    RectItem &named(const QString &name);

    bool prepare(const ItemEnv &env, PreparedItem &out) const override;
    void draw(QPainter &painter, const PreparedItem &item, double scale) const override;

private:
    // Outline width in report units; zero or less draws no outline.
    double m_pen = 1.0;
    QColor m_color = Qt::black;
    QColor m_fill; // invalid: not filled
};
