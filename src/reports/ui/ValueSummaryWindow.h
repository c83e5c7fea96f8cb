/*
 * Declares the window that runs ValueSummary, keeps its result, and shows sales, purchases and the
 * difference in three labels, which totalTexts returns in that order.
 */
#pragma once

#include "reports/ValueSummary.h"
#include "widgets/ReportWindow.h"

class QLabel;

// Value sold against value bought over a period (form `profit`).
class ValueSummaryWindow : public ReportWindow
{
    Q_OBJECT
public:
    explicit ValueSummaryWindow(QWidget *parent = nullptr);
    const ValueSummary::Result &result() const { return m_result; }
    QStringList totalTexts() const;

protected:
    ReportRows runProcess() override;
    std::unique_ptr<Report> buildReport() override;
    void afterResult() override;

private:
    ValueSummary::Result m_result;
    QLabel *m_sales;
    QLabel *m_purchases;
    QLabel *m_difference;
};
