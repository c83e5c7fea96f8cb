#include "WindowRegistryParts.h"

#include "pos/ui/QuickPosWindow.h"

#include <QPointer>

namespace WindowRegistryParts {

namespace {

// The detailed counter opens at most once: choosing it again brings the open window to the
// front instead of a second window on the same connection and session.
QWidget *openDetailedCounter(QWidget *parent, MenuRightsTarget *)
{
    static QPointer<DetailedPosWindow> open;
    if (open) {
        open->showNormal();
        open->raise();
        open->activateWindow();
        return nullptr;
    }
    auto *w = new DetailedPosWindow(parent);
    open = w;
    return w;
}

} // namespace

void addCounterWindows(Table &t)
{
    // `mmpos_sql` is the hidden menu item of the detailed counter `pos_sql`.
    t.insert(QStringLiteral("mmpos_sql"), openDetailedCounter);
    t.insert(QStringLiteral("pos_sql"), openDetailedCounter);
}

} // namespace WindowRegistryParts
