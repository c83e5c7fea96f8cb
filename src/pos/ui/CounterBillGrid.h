#pragma once

#include "pos/QuickPosLines.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QTableView;
class QToolButton;

// The bill's lines on a counter screen ("grdLines") with the two scroll buttons beside it.
// A scan gives the grid its new row and the rows the group repricing changed; the other rows
// are left alone, so adding a line costs the same on a long bill as on a short one.
class CounterBillGrid : public QWidget
{
    Q_OBJECT
public:
    explicit CounterBillGrid(QWidget *parent = nullptr);

    QTableView *view() const { return m_grid; }
    QuickPosLineModel *model() const { return m_model; }

    void setLanguage(const QString &language);
    // Column titles; the columns are fitted again to them.
    void setHeaders(const QStringList &headers);

    // Shows `lines` (a change of many lines).
    void setLines(const QList<QuickPosLine> &lines);
    // `lines` is the bill after one added line: the last row is new, `changedRows` were
    // repriced. Falls back to setLines() when the grid was not one row behind.
    void showAdded(const QList<QuickPosLine> &lines, const QList<int> &changedRows);
    // The last row becomes the current one and is scrolled into view.
    void showLast();

    int currentLine() const;
    void moveLine(int step);
    // The scroll buttons follow whether the bill has lines.
    void setScrollEnabled(bool enabled);

signals:
    void lineUp();
    void lineDown();

private:
    // A value longer than its column widens the column (the name gives the room): every code
    // and amount is shown whole. Only the given row is measured.
    void widenFor(int row);

    QuickPosLineModel *m_model;
    // Widths of the values already measured in the grid's font: a bill repeats its quantities,
    // units and prices, so a scan rarely lays out text only to measure it.
    QHash<QString, int> m_widths;
    QString m_widthsFont;
    QTableView *m_grid;
    QToolButton *m_up;
    QToolButton *m_down;
};
