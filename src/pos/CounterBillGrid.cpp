/*
 * Shows the counter bill's lines in a fixed-width table, with up and down arrow buttons beside it
 * that move the current line. Lines arrive through setLines(), or through showAdded() when one
 * line is added. Each row that reaches the model then goes through widenFor(), which can only
 * widen the six value columns to fit their text. Measured text widths are cached per font so that
 * repeated values are not measured again; setHeaders() first sizes the columns from sample values
 * and then widens them for rows already held.
 */
#include "CounterBillGrid.h"

#include "pos/CounterCellDelegate.h"
#include "pos/CounterWidgets.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

CounterBillGrid::CounterBillGrid(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("billGrid"));
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    m_model = new QuickPosLineModel(this);
    m_grid = CounterWidgets::grid(this, QStringLiteral("grdLines"), m_model);
    // With no focus policy, clicking the grid or the arrows leaves keyboard focus where it was.
    m_grid->setFocusPolicy(Qt::NoFocus);
    // With fixed sections the user cannot drag the widths; they change only through fitColumns()
    // and widenFor().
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
    // The name takes what the other columns leave; those hold a 13-digit barcode, a discount
    // of "100.00" and usual amounts, and grow when a longer value arrives.
    CounterWidgets::fitColumns(m_grid,
                               {{QuickPosLineModel::Code, QStringLiteral("8888888888888")},
                                {QuickPosLineModel::Quantity, QStringLiteral("99.00")},
                                {QuickPosLineModel::Unit, QStringLiteral("ABCD")},
                                {QuickPosLineModel::UnitPrice, QStringLiteral("9,999.00")},
                                {QuickPosLineModel::Discount, QStringLiteral("100.00")},
                                {QuickPosLineModel::Amount, QStringLiteral("99,999.00")}},
                               QuickPosLineModel::Name);
    // Rows already in the model are measured after fitColumns(), so a value longer than its sample
    // still widens its column.
    for (int row = 0; row < m_model->rowCount(); ++row)
        widenFor(row);
}

void CounterBillGrid::setLines(const QList<QuickPosLine> &lines)
{
    m_model->setLines(lines);
    for (int row = 0; row < m_model->rowCount(); ++row)
        widenFor(row);
}

// Takes the incremental path only when the new list is exactly one row longer than the model. For
// example, with a 4-row model and a 5-line list, the rows named in changedRows are replaced and
// row 4 is appended; any other size rebuilds the model through setLines(). Each entry of
// changedRows must be a row the model already has.
void CounterBillGrid::showAdded(const QList<QuickPosLine> &lines, const QList<int> &changedRows)
{
    if (lines.size() != m_model->rowCount() + 1) {
        setLines(lines);
        return;
    }
    for (int row : changedRows) {
        m_model->replaceLine(row, lines.at(row));
        widenFor(row);
    }
    m_model->appendLine(lines.constLast());
    widenFor(int(lines.size()) - 1);
}

// Makes the last row current and scrolls it into view; does nothing on an empty bill.
void CounterBillGrid::showLast()
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    const QModelIndex last = m_model->index(rows - 1, 0);
    m_grid->setCurrentIndex(last);
    m_grid->scrollTo(last);
}

// -1 when no row is current.
int CounterBillGrid::currentLine() const
{
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// The target row is clamped into the table. With no current line, currentLine() is -1, so a step
// of +1 lands on row 0 and -1 is clamped to row 0; on row 9 of 10, +1 stays on 9.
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

// Column widths only grow. The width of each value column's text plus 18 pixels of room is
// compared with the current width: e.g. text measuring 62 px needs 80, which widens a 75-px column
// but leaves a 90-px one alone.
void CounterBillGrid::widenFor(int row)
{
    const QFont font = m_grid->font();
    const QString fontKey = font.key();
    // The cache maps text to width for one font. A change of font, which alters every width, or
    // more than 4096 entries empties it and starts again.
    if (fontKey != m_widthsFont || m_widths.size() > 4096) {
        m_widths.clear();
        m_widthsFont = fontKey;
    }
    const QFontMetrics values(font);
    for (int column : {int(QuickPosLineModel::Code), int(QuickPosLineModel::Quantity), int(QuickPosLineModel::Unit),
                       int(QuickPosLineModel::UnitPrice), int(QuickPosLineModel::Discount),
                       int(QuickPosLineModel::Amount)}) {
        // The text measured is the cell's display text from the model.
        const QString text = m_model->data(m_model->index(row, column)).toString();
        auto known = m_widths.constFind(text);
        if (known == m_widths.constEnd())
            known = m_widths.insert(text, values.horizontalAdvance(text));
        const int needed = known.value() + 18;
        if (needed > m_grid->columnWidth(column))
            m_grid->setColumnWidth(column, needed);
    }
}
