#pragma once

#include "WindowRegistry.h"

#include <QHash>

// Each area adds the factories of its own windows to the menu table, so that the areas never
// edit one shared list.
namespace WindowRegistryParts {

using Table = QHash<QString, WindowFactory>;

void addSalesWindows(Table &t); // sales documents
void addStockWindows(Table &t); // stock receipts
void addReportWindows(Table &t); // report windows
void addSetupWindows(Table &t); // setup, shop data, small registers, quick-sale buttons
void addCounterWindows(Table &t); // detailed counter, product search, favourites

} // namespace WindowRegistryParts
