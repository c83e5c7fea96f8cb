#pragma once

#include "reports/ProfitListing.h"
#include "rows/RowPageSource.h"
#include "widgets/ReportWindow.h"

#include <memory>

class QLabel;
class QLineEdit;

// Profit before VAT of every sold line (form rep_profit, behind its hidden menu item). Process
// asks the engine for the totals and the row count; the grid, the print and the CSV file read
// the rows from the listing as they need them.
class ProfitWindow : public ReportWindow
{
    Q_OBJECT
public:
    explicit ProfitWindow(QWidget *parent = nullptr);
    // The totals of the latest Process (its rows are read as the grid scrolls).
    const ProfitListing::Result &result() const { return m_result; }
    QLineEdit *productEdit() const { return m_product; }
    QLineEdit *lotEdit() const { return m_lot; }
    QString grandTotalText() const;

protected:
    ReportRows runProcess() override;
    std::unique_ptr<Report> buildReport() override;
    void afterResult() override;
    bool writeCsv(const QString &path) override;

private:
    void rowClicked(const QModelIndex &index);

    ProfitListing::Result m_result;
    QLineEdit *m_product;
    QLineEdit *m_lot;
    QLabel *m_grand;
    // The listing the grid shows, read a page at a time.
    std::shared_ptr<RowPageSource> m_pages;
};
