/*
 * Lets the user pick a table row by typing: a radio choice picks the column that orders the list
 * and is searched, typing makes the first matching row current, and that row's value is copied
 * back into the text. configure() must come first with the database, table, code column, list
 * columns and choices; reload() then queries the table. Back emits backRequested with the current
 * row's code-column value.
 */
#include "widgets/SearchPanel.h"

#include "core/Database.h"
#include "rows/RegisterRowsModel.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

SearchPanel::SearchPanel(QWidget *parent)
    : QWidget(parent)
    , m_box(new QGroupBox(this))
    , m_group(new QButtonGroup(this))
    , m_prompt(new QLabel(this))
    , m_text(new QLineEdit(this))
    , m_list(new QTableView(this))
    , m_back(new QPushButton(QStringLiteral("กลับ"), this))
    , m_model(new RegisterRowsModel(this))
{
    setObjectName(QStringLiteral("searchPanel"));
    m_box->setObjectName(QStringLiteral("rgSearchBy"));
    m_text->setObjectName(QStringLiteral("edSearch"));
    m_list->setObjectName(QStringLiteral("gridSearch"));
    m_back->setObjectName(QStringLiteral("btnBack"));
    // Auto-default lets Enter press Back once focus reaches it, which is where Return in the text
    // or the list usually sends it.
    m_back->setAutoDefault(true);

    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->setDefaultSectionSize(22);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->installEventFilter(this);

    auto *top = new QHBoxLayout;
    top->addWidget(m_box);
    auto *textBox = new QVBoxLayout;
    textBox->addWidget(m_prompt);
    textBox->addWidget(m_text);
    top->addLayout(textBox, 1);
    top->addWidget(m_back, 0, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    // The group box needs a layout before setChoiceCaptions() adds radio buttons to it.
    new QHBoxLayout(m_box);

    // textEdited fires only on user edits, not on setText(), so copyCurrent() writing the text
    // does not start another search.
    connect(m_text, &QLineEdit::textEdited, this, &SearchPanel::textEdited);
    connect(m_text, &QLineEdit::returnPressed, this, [this] {
        copyCurrent();
        if (m_enterTarget == EnterMovesTo::List)
            m_list->setFocus();
        else
            m_back->setFocus();
    });
    connect(m_list, &QTableView::clicked, this, [this] { copyCurrent(); });
    // Copies only while the list has focus, so when locate() moves the current row as the user
    // types, the typed text is left alone.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // Moving in the list with the keys copies as a click does.
        if (m_list->hasFocus())
            copyCurrent();
    });
    connect(m_back, &QPushButton::clicked, this, [this] { emit backRequested(currentCode()); });
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        setChoice(id);
        m_text->setFocus();
    });
}

void SearchPanel::configure(Database *db, const QString &table, const QString &codeColumn, const QList<Column> &columns,
                            const QList<Choice> &choices, int initialChoice)
{
    m_db = db;
    m_table = table;
    m_codeColumn = codeColumn;
    m_columns = columns;
    setChoiceCaptions(choices);
    // setChoiceCaptions() checked the button of the previous m_choice, so the bounded new index is
    // checked again here; with 3 choices an initialChoice of 5 becomes 2.
    m_choice = qBound(0, initialChoice, int(choices.size()) - 1);
    if (QAbstractButton *b = m_group->button(m_choice))
        b->setChecked(true);
    updatePrompt();
}

void SearchPanel::setChoiceCaptions(const QList<Choice> &choices)
{
    // Buttons are remade only when the count changes; with the same count the existing ones are
    // just renamed and keep their checked state.
    const bool rebuild = choices.size() != m_choices.size();
    m_choices = choices;
    if (rebuild) {
        for (QAbstractButton *b : m_group->buttons()) {
            m_group->removeButton(b);
            delete b;
        }
        for (int i = 0; i < choices.size(); ++i) {
            auto *r = new QRadioButton(choices.at(i).caption, m_box);
            r->setObjectName(QStringLiteral("rbSearch%1").arg(i));
            m_group->addButton(r, i);
            m_box->layout()->addWidget(r);
        }
        if (QAbstractButton *b = m_group->button(m_choice))
            b->setChecked(true);
    } else {
        for (int i = 0; i < choices.size(); ++i)
            m_group->button(i)->setText(choices.at(i).caption);
    }
    updatePrompt();
}

void SearchPanel::setTitle(const QString &title)
{
    m_box->setTitle(title);
}

void SearchPanel::setBackCaption(const QString &caption)
{
    m_back->setText(caption);
}

void SearchPanel::updatePrompt()
{
    const QString p = m_choices.value(m_choice).prompt;
    m_prompt->setText(p);
    m_prompt->setVisible(!p.isEmpty());
}

void SearchPanel::reload()
{
    // Nothing can be loaded before configure() has given a database and at least one choice.
    if (!m_db || m_choices.isEmpty())
        return;
    QStringList cols;
    QStringList headers;
    for (const Column &c : m_columns) {
        cols << c.column;
        headers << c.header;
    }
    // The rows come ordered by the column the current choice searches.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                            .arg(cols.join(QStringLiteral(", ")), m_table, m_choices.at(m_choice).column);
    m_model->load(*m_db, sql, {}, headers);
    // Widths from the first rows only, so a long list opens at once.
    m_list->horizontalHeader()->setResizeContentsPrecision(100);
    m_list->resizeColumnsToContents();
    // After a reload the current text is looked up again so the selection follows what was typed.
    locate(m_text->text());
}

void SearchPanel::setChoice(int index)
{
    if (index < 0 || index >= m_choices.size())
        return;
    m_choice = index;
    if (QAbstractButton *b = m_group->button(index))
        b->setChecked(true);
    updatePrompt();
    reload();
}

int SearchPanel::locate(const QString &text)
{
    // When no row starts with the text, the selection stays where it was and -1 is returned.
    const int column = m_model->fieldIndex(m_choices.value(m_choice).column);
    const int row = m_model->findPrefix(column, text);
    if (row >= 0)
        setCurrentRow(row);
    return row;
}

void SearchPanel::textEdited(const QString &text)
{
    locate(text);
}

void SearchPanel::setCurrentRow(int row)
{
    const QModelIndex idx = m_model->index(row, 0);
    m_list->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list->scrollTo(idx);
}

void SearchPanel::copyCurrent()
{
    // Without a current row the text is left unchanged.
    const int row = currentRow();
    if (row < 0)
        return;
    // Copies the search column, not the code column, so the text matches what locate() looks for.
    m_text->setText(m_model->value(row, m_choices.value(m_choice).column).toString());
}

int SearchPanel::currentRow() const
{
    const QModelIndex idx = m_list->currentIndex();
    return idx.isValid() ? idx.row() : -1;
}

QString SearchPanel::currentCode() const
{
    return m_model->value(currentRow(), m_codeColumn).toString();
}

bool SearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Return and Enter are consumed so the table does not act on them; the row is copied and
        // focus moves to Back, where another Enter presses it.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            copyCurrent();
            m_back->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
