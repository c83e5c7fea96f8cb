/*
 * Adds the report menu's register lists and stock reports to the menu table, then hands the
 * listing items on to addListingWindows. Two small helpers build the factories: make<W> is for
 * windows whose constructor takes only a parent, and registerList captures one register kind.
 */
#include "WindowRegistryParts.h"

#include "reports/ui/ProductListWindow.h"
#include "reports/ui/RegisterReportWindow.h"
#include "stock/ui/ExpiryWindow.h"
#include "stock/ui/ReorderWindow.h"
#include "stock/ui/StockCardWindow.h"

namespace WindowRegistryParts {

namespace {

// Produces a captureless factory for any window type W that can be built from a parent widget
// alone.
template <class W>
WindowFactory make()
{
    return [](QWidget *parent, MenuRightsTarget *) -> QWidget * { return new W(parent); };
}

// The kind is captured by value, so each factory keeps its own kind after this call returns.
WindowFactory registerList(RegisterReport::Kind kind)
{
    return [kind](QWidget *parent, MenuRightsTarget *) -> QWidget * { return new RegisterReportWindow(kind, parent); };
}

} // namespace

void addListingWindows(Table &t); // WindowRegistryListings.cpp

void addReportWindows(Table &t)
{
    t.insert(QStringLiteral("mmrep_cust"), registerList(RegisterReport::Kind::Customers));
    t.insert(QStringLiteral("mmrep_supply"), registerList(RegisterReport::Kind::Suppliers));
    t.insert(QStringLiteral("mmrep_sale_per"), registerList(RegisterReport::Kind::SalesPersons));
    t.insert(QStringLiteral("mmrep_pro"), make<ProductListWindow>());
    t.insert(QStringLiteral("mmrep_point"), make<ReorderWindow>());
    t.insert(QStringLiteral("mmrep_expire"), make<ExpiryWindow>());
    t.insert(QStringLiteral("mmrep_stockcard"), make<StockCardWindow>());
    // The listing entries go in after the ones above, so a listing item with the same key would
    // replace an entry set here.
    addListingWindows(t);
}

} // namespace WindowRegistryParts
