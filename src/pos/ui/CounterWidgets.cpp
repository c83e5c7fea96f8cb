/*
 * Builders that give the counter pages their widgets with uniform object names, fonts, sizes and
 * grid behaviour, plus a column-fitting helper and a case-insensitive lookup of program files.
 * Each builder gives the new widget a parent, so the parent owns and deletes it, and returns it
 * for the caller to place.
 */
#include "CounterWidgets.h"

#include "core/Paths.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace CounterWidgets {

QLabel *label(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

QLineEdit *edit(QWidget *parent, const QString &name, int pointSize)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    // Starts from the box's current font, so only size and weight change and the family stays as
    // it was.
    QFont f = e->font();
    f.setPointSize(pointSize);
    f.setBold(true);
    e->setFont(f);
    e->setMinimumHeight(34);
    return e;
}

QPushButton *button(QWidget *parent, const QString &name)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setMinimumHeight(40);
    return b;
}

QTableView *grid(QWidget *parent, const QString &name, QAbstractItemModel *model)
{
    return setUpGrid(new QTableView(parent), name, model);
}

QTableView *setUpGrid(QTableView *v, const QString &name, QAbstractItemModel *model)
{
    v->setObjectName(name);
    v->setModel(model);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->verticalHeader()->hide();
    // Sets a fixed row height of 28 pixels; the vertical header is hidden, so it serves only to
    // set that height.
    v->verticalHeader()->setDefaultSectionSize(28);
    v->setAlternatingRowColors(true);
    // One line per cell: wrapping text would be laid out again for every cell at each repaint.
    v->setWordWrap(false);
    return v;
}

void setBig(QWidget *w, int pointSize, bool bold)
{
    QFont f = w->font();
    f.setPointSize(pointSize);
    f.setBold(bold);
    w->setFont(f);
}

void fitColumns(QTableView *grid, const QList<std::pair<int, QString>> &samples, int stretch)
{
    QHeaderView *header = grid->horizontalHeader();
    const QFontMetrics values(grid->font());
    const QFontMetrics titles(header->font());
    QAbstractItemModel *model = grid->model();
    for (const auto &[column, sample] : samples) {
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        // Takes the wider of the sample value and the column title, each measured in its own font,
        // plus 18 pixels: a 60-pixel sample under a 70-pixel title gives 88.
        const int width = qMax(values.horizontalAdvance(sample), titles.horizontalAdvance(title)) + 18;
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        grid->setColumnWidth(column, width);
    }
    // If `stretch` also appears in `samples`, this call overrides the fixed mode set for it in the
    // loop.
    header->setSectionResizeMode(stretch, QHeaderView::Stretch);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QString programFile(const QString &relative)
{
    QString folder = Paths::programFolder();
    QString name = relative;
    // Splits at the last slash, so "help/a.pdf" searches the program folder plus "help/" for
    // "a.pdf"; with no slash, the whole string is the name looked up in the program folder itself.
    const int slash = relative.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) {
        folder += relative.left(slash + 1);
        name = relative.mid(slash + 1);
    }
    return Paths::findCaseInsensitive(folder, name);
}

} // namespace CounterWidgets
