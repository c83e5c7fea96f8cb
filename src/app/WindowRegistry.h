#pragma once

#include <QString>
#include <functional>

class QWidget;
class MenuRightsTarget;

// Which window each menu item opens. A factory creates the window as a child window of
// `parent`; `menu` is the main window's menu, for the windows that change it (login).
using WindowFactory = std::function<QWidget *(QWidget *parent, MenuRightsTarget *menu)>;

namespace WindowRegistry {

// The factory for a menu item, or an empty function when the item's window is not built yet.
WindowFactory find(const QString &item);

// Replaces or adds the factory for an item (tests use it to stand in for real windows).
void set(const QString &item, WindowFactory factory);

} // namespace WindowRegistry
