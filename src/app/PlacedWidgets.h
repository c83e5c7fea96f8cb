#pragma once

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Widgets of the log-in and user windows, placed at fixed positions on their parent: each named
// (its objectName) and given its geometry.
namespace PlacedWidgets {

// A button Enter presses when it has the focus, so the keyboard alone gets through the window.
QPushButton *button(QWidget *parent, const char *name, int x, int y, int w, int h);
QLineEdit *edit(QWidget *parent, const char *name, int x, int y, int w);
QLabel *label(QWidget *parent, const char *name, int x, int y, int w);

} // namespace PlacedWidgets
