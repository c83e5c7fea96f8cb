#include "WindowRegistry.h"

#include "AboutWindow.h"

#include <QHash>

namespace WindowRegistry {

namespace {

QHash<QString, WindowFactory> &table()
{
    static QHash<QString, WindowFactory> t = [] {
        QHash<QString, WindowFactory> m;
        m.insert(QStringLiteral("mmabout_about"), [](QWidget *parent, MenuRightsTarget *) -> QWidget * {
            return new AboutWindow(parent);
        });
        return m;
    }();
    return t;
}

} // namespace

WindowFactory find(const QString &item)
{
    return table().value(item);
}

void set(const QString &item, WindowFactory factory)
{
    table().insert(item, std::move(factory));
}

} // namespace WindowRegistry
