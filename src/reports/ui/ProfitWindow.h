#pragma once

#include "reports/ProfitListing.h"
#include "widgets/ReportWindow.h"

class QLabel;
class QLineEdit;

// Profit before VAT of every sold line (form rep_profit, behind its hidden menu item).
class ProfitWindow : public ReportWindow
{
    Q_OBJECT
public:
    explicit ProfitWindow(QWidget *parent = nullptr);
    const ProfitListing::Result &result() const { return m_result; }
    QLineEdit *productEdit() const { return m_product; }
    QLineEdit *lotEdit() const { return m_lot; }
    QString grandTotalText() const;

protected:
    ReportRows runProcess() override;
    std::unique_ptr<Report> buildReport() override;
    void afterResult() override;

private:
    void rowClicked(const QModelIndex &index);

    ProfitListing::Result m_result;
    QLineEdit *m_product;
    QLineEdit *m_lot;
    QLabel *m_grand;
};
