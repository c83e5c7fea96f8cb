#pragma once

#include <QList>
#include <QString>

// One item of the main menu: its objectName, the submenu that holds it (empty for the menu
// bar), its kind, whether the delivered menu hides it, and its captions. `thai` is the design
// caption; `thaiMode`, `english` and `lao` replace it in that screen language when not empty.
struct MenuEntry
{
    enum Kind { Submenu, Action, Heading };
    const char *name;
    const char *parent;
    Kind kind;
    bool hidden;
    const char *thai;
    const char *thaiMode;
    const char *english;
    const char *lao;
};

namespace MenuTable {

const QList<MenuEntry> &entries();

// The caption of an entry in a screen language ("0", "1", "2"; any other keeps the design).
QString caption(const MenuEntry &entry, const QString &language);

// The product banner in the window title; Lao screens show the Lao banner.
QString banner(const QString &language);

} // namespace MenuTable
