/*
 * Adds the report menu's sales, serial-number, VAT and best-seller listings and two analyses to
 * the menu table. Most factories first write a selector value into the AppContext singleton and
 * only then construct the window with the matching mode. Because of that order, anything the
 * window's constructor reads from AppContext already holds the new value. The value-summary and
 * profit items write no selector.
 */
#include "WindowRegistryParts.h"

#include "core/AppContext.h"
#include "reports/ui/BestSellersWindow.h"
#include "reports/ui/ProfitWindow.h"
#include "reports/ui/SalesListingWindow.h"
#include "reports/ui/SerialListingWindow.h"
#include "reports/ui/ValueSummaryWindow.h"
#include "reports/ui/VatListingWindow.h"

namespace WindowRegistryParts {

// The sales and purchase listings, the VAT listings and the analyses of the report menu. Each
// item stores its selector in AppContext before its window opens.
void addListingWindows(Table &t)
{
    // Both sales-listing items store the same selector "1" and differ only in the window's first
    // argument: false for the date item, true for the product item.
    t.insert(QStringLiteral("mmrep_out_stock_date"), [](QWidget *parent, MenuRightsTarget *) -> QWidget * {
        // The selector is written before `new` runs, so it is already in place while the window is
        // being built.
        AppContext::instance().salesListSelector = QStringLiteral("1");
        return new SalesListingWindow(false, parent);
    });
    t.insert(QStringLiteral("mmrep_out_stock_pro"), [](QWidget *parent, MenuRightsTarget *) -> QWidget * {
        AppContext::instance().salesListSelector = QStringLiteral("1");
        return new SalesListingWindow(true, parent);
    });
    // The serial selector is a string: "0" is paired with Mode::Purchases, and "1" with
    // Mode::Sales below.
    t.insert(QStringLiteral("mmrep_in_stock_sn"), [](QWidget *parent, MenuRightsTarget *) -> QWidget * {
        AppContext::instance().serialListSelector = QStringLiteral("0");
        return new SerialListingWindow(SerialListing::Mode::Purchases, parent);
    });
    t.insert(QStringLiteral("mmrep_out_stock_sn"), [](QWidget *parent, MenuRightsTarget *) -> QWidget * {
        AppContext::instance().serialListSelector = QStringLiteral("1");
        return new SerialListingWindow(SerialListing::Mode::Sales, parent);
    });
    // The VAT selector is an int: 0 is paired with Mode::Input, and 1 with Mode::Output below.
    t.insert(QStringLiteral("mmrep_tax_in_stock"), [](QWidget *parent, MenuRightsTarget *) -> QWidget * {
        AppContext::instance().vatReportSelector = 0;
        return new VatListingWindow(VatListing::Mode::Input, parent);
    });
    t.insert(QStringLiteral("mmrep_tax_out_stock"), [](QWidget *parent, MenuRightsTarget *) -> QWidget * {
        AppContext::instance().vatReportSelector = 1;
        return new VatListingWindow(VatListing::Mode::Output, parent);
    });
    // The best-list selector follows the same pattern: 0 with Mode::Bought, 1 with Mode::Sold.
    t.insert(QStringLiteral("mmrep_best_buy"), [](QWidget *parent, MenuRightsTarget *) -> QWidget * {
        AppContext::instance().bestListSelector = 0;
        return new BestSellersWindow(BestSellers::Mode::Bought, parent);
    });
    t.insert(QStringLiteral("mmrep_best_sale"), [](QWidget *parent, MenuRightsTarget *) -> QWidget * {
        AppContext::instance().bestListSelector = 1;
        return new BestSellersWindow(BestSellers::Mode::Sold, parent);
    });
    // These two items write no selector, so AppContext keeps whatever value an earlier listing
    // item left there.
    t.insert(QStringLiteral("mmrep_in_out"),
             [](QWidget *parent, MenuRightsTarget *) -> QWidget * { return new ValueSummaryWindow(parent); });
    t.insert(QStringLiteral("mmrep_profit"),
             [](QWidget *parent, MenuRightsTarget *) -> QWidget * { return new ProfitWindow(parent); });
}

} // namespace WindowRegistryParts
