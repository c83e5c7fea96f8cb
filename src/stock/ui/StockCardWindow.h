#pragma once

#include "stock/StockCard.h"
#include "widgets/ReportWindow.h"

class QComboBox;

// The stock card window (rStock_Card_All): the movements of one product over a date range,
// with the keyed quantity, the balance brought forward, the running and the closing balance.
class StockCardWindow : public ReportWindow
{
    Q_OBJECT
public:
    explicit StockCardWindow(QWidget *parent = nullptr);

    QComboBox *productBox() const { return m_product; }
    QLabel *broughtForwardLabel() const { return m_forward; }
    QLabel *closingLabel() const { return m_closing; }
    const StockCard::Result &result() const { return m_result; }

protected:
    ReportRows runProcess() override;
    std::unique_ptr<Report> buildReport() override;
    void afterResult() override;

private:
    QComboBox *m_product;
    QLabel *m_forward;
    QLabel *m_closing;
    StockCard::Result m_result;
    StockCard::Result m_pending;
};
