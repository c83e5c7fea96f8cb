#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Every window is made for a 1024 x 768 screen. The window manager adds a title bar and a thin
// border around the client area; the frame, not only the client area, has to stay on screen.
namespace ScreenFit {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kTitleBar = 30; // height a window manager's title bar is reckoned with
constexpr int kBorder = 1; // border on the left, right and bottom sides

// The largest client area whose frame fits the screen (a few pixels left for thicker frames).
QSize largestClient();

// The frame around a window whose frame's top-left corner is at `framePos` (QWidget::pos()) and
// whose client area has `client` size.
QRect frameOf(const QPoint &framePos, const QSize &client);

// Whether the frame lies inside the 1024 x 768 screen.
bool fits(const QRect &frame);

// Shrinks the window to at most the largest client area and moves it so that its frame lies
// on the screen: a window placed on purpose keeps its place when it fits there, any other is
// centred on the 1024 x 768 area at the top-left of the screen.
void place(QWidget *window);

} // namespace ScreenFit
