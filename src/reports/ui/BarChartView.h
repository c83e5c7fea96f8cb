#pragma once

#include "print/BarChartItem.h"

#include <QWidget>

// Shows a bar chart on screen through the same chart item the printed report uses.
class BarChartView : public QWidget
{
    Q_OBJECT
public:
    explicit BarChartView(QWidget *parent = nullptr);
    BarChartItem &chart() { return m_item; }
    void setEntries(const QList<BarChartItem::Entry> &entries);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BarChartItem m_item;
};
