#include "CounterBillGrid.h"

#include "pos/ui/CounterCellDelegate.h"
#include "pos/ui/CounterWidgets.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A table that, after a row appended at the end, paints only what changed instead of the whole
// viewport: the new row when it fits below the others, or, when the bill has outgrown the grid,
// what a scroll of the painted rows uncovers. A scan then costs the same whether the grid shows
// one line or is full.
//
// A scroll moves the pixels already painted, so it is taken only when the viewport was painted
// after its last change; otherwise the scrolled viewport is painted whole.
class BillTableView : public QTableView
{
public:
    using QTableView::QTableView;

    // The next layout follows the append of `row` (the last row).
    void expectAppend(int row)
    {
        m_appended = row;
        m_cleanAtAppend = m_clean;
    }
    // Lays the rows out now rather than at the next event-loop turn.
    void layOutNow() { executeDelayedItemsLayout(); }

    void reset() override
    {
        m_appended = -1;
        m_clean = false;
        QTableView::reset();
    }

    void doItemsLayout() override
    {
        const int row = m_appended;
        m_appended = -1;
        if (row < 0 || row != model()->rowCount() - 1) {
            QTableView::doItemsLayout();
            return;
        }
        updateGeometries();
        const int top = rowViewportPosition(row);
        const int height = viewport()->height();
        if (top >= 0 && top + rowHeight(row) <= height) {
            viewport()->update(QRect(0, top, viewport()->width(), height - top));
            return;
        }
        scrollTo(model()->index(row, 0), PositionAtBottom);
        if (!m_cleanAtAppend) {
            viewport()->update();
            return;
        }
        // The part of the new row that was blank space before the scroll moved up with it.
        const int shown = qMax(0, rowViewportPosition(row));
        viewport()->update(QRect(0, shown, viewport()->width(), height - shown));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QTableView::paintEvent(event);
        m_clean = true;
    }
    bool viewportEvent(QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            m_clean = false; // hover, resize, wheel ... may have asked for a repaint
        return QTableView::viewportEvent(event);
    }
    void timerEvent(QTimerEvent *event) override
    {
        m_clean = false; // a widened column, a delayed layout ... is repainted from a timer
        QTableView::timerEvent(event);
    }
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) override
    {
        m_clean = false;
        QTableView::dataChanged(topLeft, bottomRight, roles);
    }
    void rowsInserted(const QModelIndex &parent, int start, int end) override
    {
        m_clean = false;
        QTableView::rowsInserted(parent, start, end);
    }
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override
    {
        m_clean = false;
        QTableView::rowsAboutToBeRemoved(parent, start, end);
    }
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override
    {
        m_clean = false;
        QTableView::selectionChanged(selected, deselected);
    }
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override
    {
        m_clean = false;
        QTableView::currentChanged(current, previous);
    }

private:
    int m_appended = -1;
    bool m_clean = false;
    bool m_cleanAtAppend = false;
};

} // namespace

CounterBillGrid::CounterBillGrid(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("billGrid"));
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    m_model = new QuickPosLineModel(this);
    m_grid = CounterWidgets::setUpGrid(new BillTableView(this), QStringLiteral("grdLines"), m_model);
    m_grid->setFocusPolicy(Qt::NoFocus);
    // The two scroll buttons beside the grid (and the wheel) move through the bill; a scroll
    // bar of its own would be repainted at every scan of a long bill.
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolled by pixels, so a scroll moves the painted rows exactly as far as the rows move.
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    CounterWidgets::setBig(m_grid, 12, false);
    // Rows already on the bill are repainted from their laid-out text.
    m_grid->setItemDelegate(new CounterCellDelegate(m_grid));
    h->addWidget(m_grid, 1);
    auto *scroll = new QVBoxLayout;
    auto arrow = [this](const QString &name, Qt::ArrowType type) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setArrowType(type);
        b->setMinimumSize(40, 60);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    m_up = arrow(QStringLiteral("btnLineUp"), Qt::UpArrow);
    m_down = arrow(QStringLiteral("btnLineDown"), Qt::DownArrow);
    scroll->addWidget(m_up);
    scroll->addStretch(1);
    scroll->addWidget(m_down);
    h->addLayout(scroll);
    connect(m_up, &QToolButton::clicked, this, &CounterBillGrid::lineUp);
    connect(m_down, &QToolButton::clicked, this, &CounterBillGrid::lineDown);
}

void CounterBillGrid::setLanguage(const QString &language)
{
    m_model->setLanguage(language);
}

void CounterBillGrid::setHeaders(const QStringList &headers)
{
    m_model->setHeaders(headers);
    // The name takes what the other columns leave; those hold a shop's own 8-digit code, a
    // discount of "100.00" and usual amounts, and grow when a longer value (a 13-digit barcode)
    // arrives, so that a bill of short codes leaves the room to the names.
    CounterWidgets::fitColumns(m_grid,
                               {{QuickPosLineModel::Code, QStringLiteral("88888888")},
                                {QuickPosLineModel::Quantity, QStringLiteral("99.00")},
                                {QuickPosLineModel::Unit, QStringLiteral("ABCD")},
                                {QuickPosLineModel::UnitPrice, QStringLiteral("9,999.00")},
                                {QuickPosLineModel::Discount, QStringLiteral("100.00")},
                                {QuickPosLineModel::Amount, QStringLiteral("99,999.00")}},
                               QuickPosLineModel::Name);
    for (int row = 0; row < m_model->rowCount(); ++row)
        widenFor(row);
}

void CounterBillGrid::setLines(const QList<QuickPosLine> &lines)
{
    static_cast<BillTableView *>(m_grid)->expectAppend(-1);
    m_model->setLines(lines);
    for (int row = 0; row < m_model->rowCount(); ++row)
        widenFor(row);
}

void CounterBillGrid::showAdded(const QList<QuickPosLine> &lines, const QList<int> &changedRows)
{
    if (lines.size() != m_model->rowCount() + 1) {
        setLines(lines);
        return;
    }
    // The new row first: a scroll it needs moves rows that are all painted; the repriced rows
    // and a widened column are painted where they stand after it.
    auto *view = static_cast<BillTableView *>(m_grid);
    view->expectAppend(int(lines.size()) - 1);
    m_model->appendLine(lines.constLast());
    view->layOutNow();
    for (int row : changedRows) {
        m_model->replaceLine(row, lines.at(row));
        widenFor(row);
    }
    widenFor(int(lines.size()) - 1);
}

void CounterBillGrid::showLast()
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    const QModelIndex last = m_model->index(rows - 1, 0);
    m_grid->setCurrentIndex(last);
    m_grid->scrollTo(last);
}

int CounterBillGrid::currentLine() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void CounterBillGrid::moveLine(int step)
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    const int row = qBound(0, currentLine() + step, rows - 1);
    m_grid->setCurrentIndex(m_model->index(row, 0));
    m_grid->scrollTo(m_model->index(row, 0));
}

void CounterBillGrid::setScrollEnabled(bool enabled)
{
    m_up->setEnabled(enabled);
    m_down->setEnabled(enabled);
}

void CounterBillGrid::widenFor(int row)
{
    const QFont font = m_grid->font();
    const QString fontKey = font.key();
    if (fontKey != m_widthsFont || m_widths.size() > 4096) {
        m_widths.clear();
        m_widthsFont = fontKey;
    }
    const QFontMetrics values(font);
    for (int column :
         {int(QuickPosLineModel::Code), int(QuickPosLineModel::Quantity), int(QuickPosLineModel::Unit),
          int(QuickPosLineModel::UnitPrice), int(QuickPosLineModel::Discount), int(QuickPosLineModel::Amount)}) {
        const QString text = m_model->data(m_model->index(row, column)).toString();
        auto known = m_widths.constFind(text);
        if (known == m_widths.constEnd())
            known = m_widths.insert(text, values.horizontalAdvance(text));
        const int needed = known.value() + 18;
        if (needed > m_grid->columnWidth(column))
            m_grid->setColumnWidth(column, needed);
    }
}
