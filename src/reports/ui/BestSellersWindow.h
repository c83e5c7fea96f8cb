#pragma once

#include "reports/BestSellers.h"
#include "widgets/ReportWindow.h"

class BarChartView;

// Products bought most or sold best over a period (form Best_Buy), with a bar chart of the
// first twenty on screen and on paper.
class BestSellersWindow : public ReportWindow
{
    Q_OBJECT
public:
    BestSellersWindow(BestSellers::Mode mode, QWidget *parent = nullptr);
    const BestSellers::Result &result() const { return m_result; }
    BarChartView *chartView() const { return m_chart; }
    // The first twenty rows as chart entries (name, quantity or value by the chosen order).
    QList<QPair<QString, double>> chartEntries() const;

protected:
    ReportRows runProcess() override;
    std::unique_ptr<Report> buildReport() override;
    void afterResult() override;

private:
    QString title() const;
    QString chartTitle() const;

    BestSellers::Mode m_mode;
    BestSellers::Result m_result;
    BestSellers::Order m_order = BestSellers::Order::Quantity;
    BarChartView *m_chart;
};
