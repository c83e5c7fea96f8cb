/*
 * Builds one search page from a name stem, a number of order choices and a picture flag. The top
 * holds the search box and a radio button per choice, the middle a grid over a QuickPosListModel,
 * with a 240 by 240 picture beside it when asked for, and the bottom the use, cancel and refresh
 * buttons. Every widget's object name comes from `what`. choice and setChoice read and set the
 * radio group. setRows, locate and currentValue work on the model together with the grid's current
 * index. Clicking a choice emits choiceChanged with its index.
 */
#include "CounterSearchPage.h"

#include "core/Users.h"
#include "pos/QuickPosListModel.h"
#include "pos/ui/CounterWidgets.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace CounterWidgets;

CounterSearchPage::CounterSearchPage(const QString &what, int choices, bool withPicture, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("page%1s").arg(what));
    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_searchLabel = label(this, QStringLiteral("lbl%1Search").arg(what));
    m_search = edit(this, QStringLiteral("ed%1Search").arg(what));
    // Being the label's buddy, the search box gets the focus when the label's shortcut is used.
    m_searchLabel->setBuddy(m_search);
    auto *by = new QGroupBox(this);
    by->setObjectName(QStringLiteral("grp%1By").arg(what));
    auto *byLayout = new QHBoxLayout(by);
    m_byLabel = label(by, QStringLiteral("lbl%1By").arg(what));
    byLayout->addWidget(m_byLabel);
    m_by = new QButtonGroup(this);
    // Each radio button's id is its index i, so checkedId, setChoice and the choiceChanged
    // argument all use the same numbering. The constructor leaves every button unchecked.
    for (int i = 0; i < choices; ++i) {
        auto *rb = new QRadioButton(by);
        rb->setObjectName(QStringLiteral("rb%1By%2").arg(what).arg(i));
        m_by->addButton(rb, i);
        byLayout->addWidget(rb);
        m_choices.append(rb);
    }
    top->addWidget(m_searchLabel);
    top->addWidget(m_search, 1);
    top->addWidget(by);
    v->addLayout(top);

    auto *middle = new QHBoxLayout;
    m_model = new QuickPosListModel(this);
    m_grid = CounterWidgets::grid(this, QStringLiteral("grd%1s").arg(what), m_model);
    setBig(m_grid, 12, false);
    middle->addWidget(m_grid, 1);
    // Without a picture, m_picture and m_pictureNote stay null, so picture() and pictureNote()
    // return null on that page.
    if (withPicture) {
        auto *pictureBox = new QVBoxLayout;
        m_picture = label(this, QStringLiteral("img%1").arg(what));
        m_picture->setFixedSize(240, 240);
        m_picture->setAlignment(Qt::AlignCenter);
        m_picture->setFrameShape(QFrame::Box);
        m_pictureNote = label(this, QStringLiteral("lbl%1PictureNote").arg(what));
        m_pictureNote->setWordWrap(true);
        m_pictureNote->setFixedWidth(240);
        pictureBox->addWidget(m_picture);
        pictureBox->addWidget(m_pictureNote);
        pictureBox->addStretch(1);
        middle->addLayout(pictureBox);
    }
    v->addLayout(middle, 1);

    auto *buttons = new QHBoxLayout;
    m_use = button(this, QStringLiteral("btn%1Use").arg(what));
    m_cancel = button(this, QStringLiteral("btn%1Cancel").arg(what));
    m_refresh = button(this, QStringLiteral("btn%1Refresh").arg(what));
    buttons->addWidget(m_use);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_refresh);
    v->addLayout(buttons);

    // idClicked passes the clicked button's id as the index. It fires on clicks, not when
    // setChoice checks a button.
    connect(m_by, &QButtonGroup::idClicked, this, &CounterSearchPage::choiceChanged);
}

int CounterSearchPage::choice() const
{
    // checkedId gives -1 while no button is checked. qMax turns that into 0, so the first choice
    // counts as chosen.
    return qMax(0, m_by->checkedId());
}

void CounterSearchPage::setChoice(int index)
{
    // An index without a button finds null here, and the choice stays as it was.
    if (QAbstractButton *b = m_by->button(index))
        b->setChecked(true);
}

void CounterSearchPage::setCaptions(const QString &search, const QString &by, const QStringList &choices,
                                    const QStringList &columns, const QString &use, const QString &cancel,
                                    const QString &refresh)
{
    m_searchLabel->setText(search);
    m_byLabel->setText(by);
    for (int i = 0; i < m_choices.size(); ++i)
        m_choices.at(i)->setText(choices.value(i));
    m_model->setHeaders(columns);
    m_use->setText(use);
    m_cancel->setText(cancel);
    m_refresh->setText(refresh);
}

void CounterSearchPage::fitColumns(const QList<std::pair<int, QString>> &samples, int stretch)
{
    CounterWidgets::fitColumns(m_grid, samples, stretch);
}

void CounterSearchPage::setRows(const QList<QStringList> &rows)
{
    m_model->setRows(rows);
    // The first row becomes current, so Enter or the use button can take a row without a click. An
    // empty list sets no current row.
    if (!rows.isEmpty())
        m_grid->setCurrentIndex(m_model->index(0, 0));
}

void CounterSearchPage::locate(int column, const QString &text)
{
    // With no row found the current row stays where it was, so typing something that matches
    // nothing leaves the last match selected.
    const int row = Users::locatePrefix(m_model->column(column), text);
    if (row >= 0) {
        m_grid->setCurrentIndex(m_model->index(row, column));
        m_grid->scrollTo(m_model->index(row, column));
    }
}

QString CounterSearchPage::currentValue(int column) const
{
    const QModelIndex current = m_grid->currentIndex();
    // The value comes from the current row but from the asked column, whichever column is current
    // in the grid.
    return current.isValid() ? m_model->value(current.row(), column) : QString();
}
