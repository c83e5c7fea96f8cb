#pragma once

#include "print/ReportItem.h"

#include <QList>
#include <QPair>
#include <QString>

class QPainter;

// A horizontal bar chart: one bar per entry, top to bottom in the order given, its label at the
// left, its length in proportion to the largest value, the value written after it. The same
// item draws the chart on paper and, through paint(), on a window.
class BarChartItem : public ReportItem
{
public:
    using Entry = QPair<QString, double>;

    explicit BarChartItem(const QRectF &geometry);

    BarChartItem &setEntries(const QList<Entry> &entries);
    const QList<Entry> &entries() const { return m_entries; }
    BarChartItem &setTitle(const QString &title);
    BarChartItem &setMask(const QString &mask);
    BarChartItem &setColor(const QColor &color);
    BarChartItem &named(const QString &name);

    bool prepare(const ItemEnv &env, PreparedItem &out) const override;
    void draw(QPainter &painter, const PreparedItem &item, double scale) const override;

    // Draws the chart into rect (device pixels) at `scale` device pixels per report unit.
    void paint(QPainter &painter, const QRectF &rect, double scale, const FontSpec &font) const;

private:
    QList<Entry> m_entries;
    QString m_title;
    QString m_mask = QStringLiteral("#,##0.00");
    QColor m_color{0x2f, 0x6f, 0xb0};
};
