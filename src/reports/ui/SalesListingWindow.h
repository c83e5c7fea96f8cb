#pragma once

#include "reports/SalesListing.h"
#include "reports/ui/ListingTotalsBar.h"
#include "rows/RowPageSource.h"
#include "widgets/ReportWindow.h"

#include <memory>

class QLineEdit;

// Sales by date and time, salesperson and customer (and, in the product variant, by product):
// forms Trbuy_sale_name and Trbuy_sale_pro.
class SalesListingWindow : public ReportWindow
{
    Q_OBJECT
public:
    explicit SalesListingWindow(bool withProduct, QWidget *parent = nullptr);

    QLineEdit *fromTimeEdit() const { return m_fromTime; }
    QLineEdit *toTimeEdit() const { return m_toTime; }
    const ListingBasics::Totals &totals() const { return m_totals; }
    const ListingTotalsBar &totalsBar() const { return *m_bar; }

protected:
    ReportRows runProcess() override;
    std::unique_ptr<Report> buildReport() override;
    void afterResult() override;
    bool writeCsv(const QString &path) override;

private:
    void searchTypeChanged();
    void searchByChanged();
    void rowClicked(const QModelIndex &index);
    SalesListing::SearchType searchType() const;

    bool m_withProduct;
    QLineEdit *m_fromTime = nullptr;
    QLineEdit *m_toTime = nullptr;
    std::unique_ptr<ListingTotalsBar> m_bar;
    ListingBasics::Totals m_totals;
    // The listing the grid shows, read a page at a time.
    std::shared_ptr<RowPageSource> m_pages;
};
