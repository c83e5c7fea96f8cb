#pragma once

#include "reports/SerialListing.h"
#include "reports/ui/ListingTotalsBar.h"
#include "rows/RowPageSource.h"
#include "widgets/ReportWindow.h"

#include <memory>

// Purchases or sales with lot and serial number (form Trbuy_sale_lod_sn); the menu item
// chooses which.
class SerialListingWindow : public ReportWindow
{
    Q_OBJECT
public:
    SerialListingWindow(SerialListing::Mode mode, QWidget *parent = nullptr);

    const ListingBasics::Totals &totals() const { return m_totals; }
    const ListingTotalsBar &totalsBar() const { return *m_bar; }
    // The printed list with the lot column and the lot description under the product.
    std::unique_ptr<Report> buildSerialReport();

protected:
    ReportRows runProcess() override;
    std::unique_ptr<Report> buildReport() override;
    void afterResult() override;
    bool writeCsv(const QString &path) override;

private:
    std::unique_ptr<Report> build(bool withLots);

    SerialListing::Mode m_mode;
    std::unique_ptr<ListingTotalsBar> m_bar;
    ListingBasics::Totals m_totals;
    // The listing the grid shows, read a page at a time.
    std::shared_ptr<RowPageSource> m_pages;
};
