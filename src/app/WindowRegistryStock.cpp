#include "WindowRegistryParts.h"

#include "registers/ui/SalesPersonRegisterWindow.h"
#include "registers/ui/SupplierRegisterWindow.h"
#include "stock/ui/StockInWindow.h"
#include "stock/ui/StockTakeWindow.h"

namespace WindowRegistryParts {

void addStockWindows(Table &t)
{
    // The stock-in window chooses its supplier and salesperson from the registers in their
    // choosing mode (flag "1": the stock-in window).
    t.insert(QStringLiteral("stock_in"), [](QWidget *parent, MenuRightsTarget *) -> QWidget * {
        StockInWindow::setChooser([](QWidget *owner, const QString &which) -> std::optional<QVariantMap> {
            if (which == QLatin1String("supplier"))
                return SupplierRegisterWindow::choose(owner);
            return SalesPersonRegisterWindow::choose(QStringLiteral("1"), owner);
        });
        return new StockInWindow(parent);
    });
    t.insert(QStringLiteral("mmstock_take"),
             [](QWidget *parent, MenuRightsTarget *) -> QWidget * { return new StockTakeWindow(parent); });
}

} // namespace WindowRegistryParts
