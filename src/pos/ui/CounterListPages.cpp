/*
 * Builds the counter window's two list pages, reprint and open bills. Each page is a note, a table
 * over a QuickPosListModel and a row of buttons, and it turns row activation and button clicks
 * into the page's own signals. The pages hold no bill logic. The owner fills texts and rows
 * through setCaptions and setRows, then reads the chosen bill number back with currentBill. Both
 * pages share the two helpers below, so both refill and read their selection the same way.
 */
#include "CounterListPages.h"

#include "pos/QuickPosListModel.h"
#include "pos/ui/CounterWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace CounterWidgets;

namespace {

// Reads column 0 of the grid's current row. Returns an empty string when no index is current or
// the model has no rows, so a leftover index after the rows were replaced by an empty list yields
// no bill.
QString valueOf(QTableView *grid, QuickPosListModel *model)
{
    const QModelIndex current = grid->currentIndex();
    return current.isValid() && model->rowCount() > 0 ? model->value(current.row(), 0) : QString();
}

// Replaces all rows, then makes the last row current and scrolls to it, so the newest bill (listed
// last) is chosen without a click. An empty list selects nothing, and valueOf then returns empty
// because the model has no rows.
void showRows(QTableView *grid, QuickPosListModel *model, const QList<QStringList> &rows)
{
    model->setRows(rows);
    if (!rows.isEmpty()) {
        // The last row is size minus one: with 12 rows, row 11 becomes current.
        const QModelIndex last = model->index(int(rows.size()) - 1, 0);
        grid->setCurrentIndex(last);
        grid->scrollTo(last);
    }
}

} // namespace

CounterReprintPage::CounterReprintPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pageReprint"));
    auto *v = new QVBoxLayout(this);
    m_note1 = label(this, QStringLiteral("lblReprintNote1"));
    m_note2 = label(this, QStringLiteral("lblReprintNote2"));
    setBig(m_note1, 12);
    setBig(m_note2, 12);
    v->addWidget(m_note1);
    v->addWidget(m_note2);
    m_model = new QuickPosListModel(this);
    // Column 3 is right-aligned; fitColumns below sizes it from an amount sample.
    m_model->setRightAligned({3});
    m_grid = CounterWidgets::grid(this, QStringLiteral("grdReprint"), m_model);
    setBig(m_grid, 12, false);
    v->addWidget(m_grid, 1);
    auto *buttons = new QHBoxLayout;
    m_print = button(this, QStringLiteral("btnReprintPrint"));
    m_close = button(this, QStringLiteral("btnReprintClose"));
    buttons->addWidget(m_print);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    v->addLayout(buttons);
    // Activating a row and clicking the print button both emit printChosen. The handler therefore
    // reads currentBill rather than the activated index, and activating a row has already made it
    // current.
    connect(m_grid, &QTableView::activated, this, &CounterReprintPage::printChosen);
    connect(m_print, &QPushButton::clicked, this, &CounterReprintPage::printChosen);
    connect(m_close, &QPushButton::clicked, this, &CounterReprintPage::closePressed);
}

void CounterReprintPage::setCaptions(const QString &note1, const QString &note2, const QStringList &columns,
                                     const QString &print, const QString &close)
{
    m_note1->setText(note1);
    m_note2->setText(note2);
    m_model->setHeaders(columns);
    m_print->setText(print);
    m_close->setText(close);
    // Sizes columns 0, 1 and 3 to fit the sample texts of a bill number, a date and an amount.
    // Column 2 gets no sample and is given separately.
    fitColumns(
        m_grid,
        {{0, QStringLiteral("ABCD1000000")}, {1, QStringLiteral("88/88/8888")}, {3, QStringLiteral("9,999,999.00")}},
        2);
}

void CounterReprintPage::setRows(const QList<QStringList> &rows)
{
    showRows(m_grid, m_model, rows);
}

QString CounterReprintPage::currentBill() const
{
    return valueOf(m_grid, m_model);
}

CounterOpenBillsPage::CounterOpenBillsPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pageOpenBills"));
    auto *v = new QVBoxLayout(this);
    m_note = label(this, QStringLiteral("lblOpenBillsNote"));
    m_note->setWordWrap(true);
    setBig(m_note, 12);
    v->addWidget(m_note);
    m_model = new QuickPosListModel(this);
    // Column 4 holds the amount here, because this page has an extra time column before it.
    m_model->setRightAligned({4});
    m_grid = CounterWidgets::grid(this, QStringLiteral("grdOpenBills"), m_model);
    setBig(m_grid, 12, false);
    v->addWidget(m_grid, 1);
    auto *buttons = new QHBoxLayout;
    m_resume = button(this, QStringLiteral("btnOpenBillResume"));
    m_delete = button(this, QStringLiteral("btnOpenBillDelete"));
    m_close = button(this, QStringLiteral("btnOpenBillsClose"));
    buttons->addWidget(m_resume);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    v->addLayout(buttons);
    // As on the reprint page, activating a row and the resume button share one signal, so a
    // double-click resumes the bill.
    connect(m_grid, &QTableView::activated, this, &CounterOpenBillsPage::resumeChosen);
    connect(m_resume, &QPushButton::clicked, this, &CounterOpenBillsPage::resumeChosen);
    connect(m_delete, &QPushButton::clicked, this, &CounterOpenBillsPage::deleteChosen);
    connect(m_close, &QPushButton::clicked, this, &CounterOpenBillsPage::closePressed);
}

void CounterOpenBillsPage::setCaptions(const QString &note, const QStringList &columns, const QString &resume,
                                       const QString &remove, const QString &close)
{
    m_note->setText(note);
    m_model->setHeaders(columns);
    m_resume->setText(resume);
    m_delete->setText(remove);
    m_close->setText(close);
    // Samples size columns 0, 1, 2 and 4 as bill number, date, time and amount. Column 3 has no
    // sample and is passed separately.
    fitColumns(m_grid,
               {{0, QStringLiteral("ABCD1000000")},
                {1, QStringLiteral("88/88/8888")},
                {2, QStringLiteral("88:88:88")},
                {4, QStringLiteral("9,999,999.00")}},
               3);
}

void CounterOpenBillsPage::setRows(const QList<QStringList> &rows)
{
    showRows(m_grid, m_model, rows);
}

QString CounterOpenBillsPage::currentBill() const
{
    return valueOf(m_grid, m_model);
}
