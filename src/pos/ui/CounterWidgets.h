#pragma once

#include <QList>
#include <QString>
#include <utility>

class QAbstractItemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

// Small builders the counter pages share, so both counters look and behave alike.
namespace CounterWidgets {

QLabel *label(QWidget *parent, const QString &name);
// A bold entry box of `pointSize` points.
QLineEdit *edit(QWidget *parent, const QString &name, int pointSize = 14);
// A button that Enter never presses by default (the window's key table decides).
QPushButton *button(QWidget *parent, const QString &name);
// A read-only grid of whole rows, one line per cell.
QTableView *grid(QWidget *parent, const QString &name, QAbstractItemModel *model);
// The same settings on a view made by the caller (a grid with its own repaint rules).
QTableView *setUpGrid(QTableView *view, const QString &name, QAbstractItemModel *model);
void setBig(QWidget *w, int pointSize, bool bold = true);
// Columns named in `samples` get a fixed width that holds the sample (or the column title);
// column `stretch` takes what is left, so the grid fits its window without a horizontal
// scroll bar.
void fitColumns(QTableView *grid, const QList<std::pair<int, QString>> &samples, int stretch);
// A file of the program folder, "folder/name" in any letter case.
QString programFile(const QString &relative);

} // namespace CounterWidgets
