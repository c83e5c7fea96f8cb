/*
 * Maps each menu item name to the factory that builds its window, keeping all entries in one table
 * that is created on first use. The table is filled once: first with the core windows listed here,
 * then with each area's own entries added through the WindowRegistryParts functions. find and set
 * both work on that same table, so a factory put in with set is the one that later lookups return.
 * An item that is not in the table yields an empty function.
 */
#include "WindowRegistry.h"
#include "WindowRegistryParts.h"

#include "AboutWindow.h"
#include "CheckHeadWindow.h"
#include "LoginWindow.h"
#include "pos/ui/PokeWindow.h"
#include "pos/ui/QuickPosWindow.h"
#include "pos/ui/ScaleWindow.h"
#include "registers/ui/CustomerRegisterWindow.h"
#include "registers/ui/ProductRegisterWindow.h"
#include "registers/ui/SalesPersonRegisterWindow.h"
#include "registers/ui/SupplierRegisterWindow.h"

#include <QHash>

namespace WindowRegistry {

namespace {

QHash<QString, WindowFactory> &table()
{
    // A function-local static initialised by a lambda that is called at once, so the table is
    // built exactly once, on the first call to table(). Later insertions by set() change this same
    // instance rather than a copy.
    static QHash<QString, WindowFactory> t = [] {
        QHash<QString, WindowFactory> m;
        m.insert(QStringLiteral("mmabout_about"),
                 [](QWidget *parent, MenuRightsTarget *) -> QWidget * { return new AboutWindow(parent); });
        m.insert(QStringLiteral("mmlogin1"),
                 [](QWidget *parent, MenuRightsTarget *menu) -> QWidget * { return new LoginWindow(parent, menu); });
        m.insert(QStringLiteral("mmCheck_Head"),
                 [](QWidget *parent, MenuRightsTarget *) -> QWidget * { return new CheckHeadWindow(parent); });
        // One factory object is stored under two items, so "mmcashdrawer" and "mmcash" both open a
        // PokeWindow.
        const WindowFactory poke = [](QWidget *parent, MenuRightsTarget *) -> QWidget * {
            return new PokeWindow(parent);
        };
        m.insert(QStringLiteral("mmcashdrawer"), poke);
        m.insert(QStringLiteral("mmcash"), poke);
        m.insert(QStringLiteral("mmref_scale"),
                 [](QWidget *parent, MenuRightsTarget *) -> QWidget * { return new ScaleWindow(parent); });
        m.insert(QStringLiteral("pos_quick"),
                 [](QWidget *parent, MenuRightsTarget *) -> QWidget * { return new QuickPosWindow(parent); });
        m.insert(QStringLiteral("mmref_product"),
                 [](QWidget *parent, MenuRightsTarget *) -> QWidget * { return new ProductRegisterWindow(parent); });
        m.insert(QStringLiteral("mmref_customer"),
                 [](QWidget *parent, MenuRightsTarget *) -> QWidget * { return new CustomerRegisterWindow(parent); });
        m.insert(QStringLiteral("mmref_supply"),
                 [](QWidget *parent, MenuRightsTarget *) -> QWidget * { return new SupplierRegisterWindow(parent); });
        m.insert(QStringLiteral("mmref_sale"), [](QWidget *parent, MenuRightsTarget *) -> QWidget * {
            return new SalesPersonRegisterWindow(parent);
        });
        // The area functions run after the core entries, and QHash::insert replaces the value of a
        // key that already exists. So if an area also inserted, say, "mmcash", its factory would
        // take the place of the shared one above.
        WindowRegistryParts::addSalesWindows(m);
        WindowRegistryParts::addStockWindows(m);
        WindowRegistryParts::addReportWindows(m);
        WindowRegistryParts::addSetupWindows(m);
        WindowRegistryParts::addCounterWindows(m);
        return m;
    }();
    return t;
}

} // namespace

WindowFactory find(const QString &item)
{
    // QHash::value returns a default-constructed std::function for a missing key. Callers must
    // test the result before calling it, because calling an empty std::function throws
    // std::bad_function_call.
    return table().value(item);
}

void set(const QString &item, WindowFactory factory)
{
    // Overwrites any factory already stored for the item, including the ones put in at build time.
    table().insert(item, std::move(factory));
}

} // namespace WindowRegistry
