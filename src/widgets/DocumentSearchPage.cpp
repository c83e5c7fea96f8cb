/*
 * Builds a document window's search page, made of a group box of radio choices, a search text with
 * Find, Show all and Back buttons, and a read-only single-row list backed by a DocumentLinesModel.
 * configure() fills the choices, giving them group ids 0 to n-1, and sets the model's columns and
 * the key that holds the document number. Each search trigger emits listRequested with the checked
 * choice and the raw text, and the owner answers with setRows(). A click on a row, or Enter in the
 * list, reads that row's number through pickRow and emits documentPicked.
 */
#include "widgets/DocumentSearchPage.h"

#include "core/Lang.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

DocumentSearchPage::DocumentSearchPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("documentSearch"));
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_box =
        new QGroupBox(Lang::pick(QStringLiteral("ค้นหาโดย"), QStringLiteral("Search by"), QStringLiteral("ຄົ້ນຫາໂດຍ")));
    // The layout is owned by the box and kept nowhere else; configure reaches it again through
    // m_box->layout().
    new QHBoxLayout(m_box);
    // The group, not the layout, gives each radio button its id, which choice() returns.
    m_group = new QButtonGroup(this);
    top->addWidget(m_box);
    outer->addLayout(top);

    auto *row = new QHBoxLayout;
    m_text = new QLineEdit;
    m_text->setObjectName(QStringLiteral("searchText"));
    m_text->setMaxLength(60);
    m_all =
        new QPushButton(Lang::pick(QStringLiteral("ดูทั้งหมด"), QStringLiteral("Show all"), QStringLiteral("ເບິ່ງທັງໝົດ")));
    m_all->setObjectName(QStringLiteral("searchAll"));
    m_find = new QPushButton(
        Lang::pick(QStringLiteral("ดูรายการที่ค้นหา"), QStringLiteral("Find"), QStringLiteral("ເບິ່ງລາຍການທີ່ຄົ້ນຫາ")));
    m_find->setObjectName(QStringLiteral("searchFind"));
    m_back = new QPushButton(Lang::pick(QStringLiteral("กลับ"), QStringLiteral("Back"), QStringLiteral("ກັບ")));
    m_back->setObjectName(QStringLiteral("searchBack"));
    row->addWidget(m_text, 1);
    row->addWidget(m_find);
    row->addWidget(m_all);
    row->addWidget(m_back);
    outer->addLayout(row);

    m_model = new DocumentLinesModel(this);
    m_list = new QTableView;
    m_list->setObjectName(QStringLiteral("searchList"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    // The page filters the list's keys so that Enter picks the current row instead of reaching the
    // view.
    m_list->installEventFilter(this);
    outer->addWidget(m_list, 1);

    // Show all sends the text too, with all set to true; Find and Enter in the text send false.
    // The text is passed as typed, and may be empty.
    connect(m_all, &QPushButton::clicked, this, [this] { emit listRequested(choice(), m_text->text(), true); });
    connect(m_find, &QPushButton::clicked, this, [this] { emit listRequested(choice(), m_text->text(), false); });
    connect(m_text, &QLineEdit::returnPressed, this, [this] { emit listRequested(choice(), m_text->text(), false); });
    connect(m_back, &QPushButton::clicked, this, [this] { emit backRequested(); });
    connect(m_list, &QTableView::clicked, this, [this](const QModelIndex &i) { pickRow(i.row()); });
}

void DocumentSearchPage::configure(const QStringList &choices, const QList<DocumentLinesModel::Column> &columns,
                                   const QString &numberKey)
{
    // configure may be called again: the old buttons leave the group and are deleted, which also
    // takes them out of the box's layout, so ids start again at 0.
    for (QAbstractButton *b : m_group->buttons()) {
        m_group->removeButton(b);
        delete b;
    }
    for (int i = 0; i < choices.size(); ++i) {
        auto *r = new QRadioButton(choices.at(i));
        r->setObjectName(QStringLiteral("searchChoice%1").arg(i));
        m_group->addButton(r, i);
        m_box->layout()->addWidget(r);
        // The first choice is checked so that choice() returns 0 straight after configure.
        if (i == 0)
            r->setChecked(true);
    }
    m_model->setColumns(columns);
    m_numberKey = numberKey;
}

void DocumentSearchPage::setRows(const QList<QVariantMap> &rows)
{
    m_model->setRows(rows);
    m_list->resizeColumnsToContents();
    // The first row is selected so that Enter in the list picks a document without a click first.
    if (!rows.isEmpty())
        m_list->selectRow(0);
}

int DocumentSearchPage::choice() const
{
    // checkedId() is -1 when no button is checked, as with an empty choice list; qMax turns that
    // into 0.
    return qMax(0, m_group->checkedId());
}

void DocumentSearchPage::pickRow(int row)
{
    // Row -1 comes from an invalid current index, such as Enter on an empty list, and is ignored.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A row without the number key gives an empty QVariant, so an empty number is emitted.
    emit documentPicked(m_model->row(row).value(m_numberKey).toString());
}

bool DocumentSearchPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both the main Return key and keypad Enter pick the row; returning true keeps the view
        // from handling the key, while every other key passes on.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pickRow(m_list->currentIndex().row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
