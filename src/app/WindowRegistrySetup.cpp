#include "WindowRegistryParts.h"

#include "PrintSetupWindow.h"
#include "SystemSetupWindow.h"
#include "pos/ProductSearchWindow.h"
#include "registers/ButtonAssignWindow.h"
#include "registers/ExchangeRateRegisterWindow.h"
#include "registers/ProductSetRegisterWindow.h"
#include "registers/ShopDataWindow.h"
#include "registers/UsageLabelRegisterWindow.h"

namespace WindowRegistryParts {

namespace {

template <typename W>
WindowFactory factoryOf()
{
    return [](QWidget *parent, MenuRightsTarget *) -> QWidget * { return new W(parent); };
}

} // namespace

void addSetupWindows(Table &t)
{
    t.insert(QStringLiteral("mmref_sys"), factoryOf<SystemSetupWindow>());
    t.insert(QStringLiteral("mmref_print"), factoryOf<PrintSetupWindow>());
    t.insert(QStringLiteral("mmref_office"), factoryOf<ShopDataWindow>());
    t.insert(QStringLiteral("mmref_how"), factoryOf<UsageLabelRegisterWindow>());
    t.insert(QStringLiteral("mmref_exc_mon"), factoryOf<ExchangeRateRegisterWindow>());
    t.insert(QStringLiteral("mmref_short"), factoryOf<ButtonAssignWindow>());
    t.insert(QStringLiteral("mmproduct_group"), factoryOf<ProductSetRegisterWindow>());
    t.insert(QStringLiteral("mmsearch"), factoryOf<ProductSearchWindow>());
}

} // namespace WindowRegistryParts
