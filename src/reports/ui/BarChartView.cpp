/*
 * Paints the bar chart item inside a white widget and repaints it whenever new entries are set.
 */
#include "reports/ui/BarChartView.h"

#include <QPainter>

BarChartView::BarChartView(QWidget *parent)
    : QWidget(parent)
    , m_item(QRectF())
{
    setMinimumHeight(200);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void BarChartView::setEntries(const QList<BarChartItem::Entry> &entries)
{
    m_item.setEntries(entries);
    update();
}

void BarChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    FontSpec font;
    font.px = 11;
    // The chart is drawn inset by 6 px at the sides and 4 px at the top and bottom, at scale 1.0
    // with an 11 px font.
    m_item.paint(painter, QRectF(rect()).adjusted(6, 4, -6, -4), 1.0, font);
}
