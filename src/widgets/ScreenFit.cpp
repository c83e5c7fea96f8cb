/*
 * Keeps each window's whole frame, title bar and border included, inside a 1024 x 768 area:
 * place() caps the client size, then leaves a moved window where it is or centres it.
 */
#include "ScreenFit.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace ScreenFit {

QSize largestClient()
{
    // A 1022 x 730 client has a 1024 x 761 frame, seven pixels short of the screen height.
    return QSize(kScreenWidth - 2 * kBorder, 730);
}

QRect frameOf(const QPoint &framePos, const QSize &client)
{
    return QRect(framePos, QSize(client.width() + 2 * kBorder, client.height() + kTitleBar + kBorder));
}

bool fits(const QRect &frame)
{
    return QRect(0, 0, kScreenWidth, kScreenHeight).contains(frame);
}

void place(QWidget *window)
{
    if (!window)
        return;
    // The layout sets the window's minimum size once it is activated.
    if (QLayout *layout = window->layout())
        layout->activate();
    const QSize limit = largestClient();
    QSize size = window->size().boundedTo(limit);
    // A layout's minimum wins over resize(); keep the size the window can really take.
    size = size.expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);

    QPoint origin(0, 0);
    if (const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen())
        origin = screen->availableGeometry().topLeft();
    const QRect area(origin, QSize(kScreenWidth, kScreenHeight));
    const QRect frame = frameOf(window->pos(), window->size());
    // WA_Moved marks a window already positioned; its frame is tested relative to the available
    // area's origin.
    if (window->testAttribute(Qt::WA_Moved) && fits(frame.translated(-origin)))
        return;
    const QSize frameSize = frame.size();
    // An 800 x 600 client has an 802 x 631 frame, so x = 111 and y = 68 past the origin; qMax pins
    // a frame larger than the area to its top-left.
    const int x = area.left() + qMax(0, (area.width() - frameSize.width()) / 2);
    const int y = area.top() + qMax(0, (area.height() - frameSize.height()) / 2);
    window->move(x, y);
}

} // namespace ScreenFit
