/*
 * Looks up products in a dialog. ShowProductList loads the rows in code order or name order, and
 * reload turns them into text rows of a QuickPosListModel shown in a table, with the current row's
 * picture beside it. Typing in the search box jumps to the row that ShowProductList::locate finds.
 * Enter, the process button or a click copies the current row's code or name, whichever the order
 * uses, into the search box. The radio buttons change the order through setOrder, which reloads.
 * m_rows and the model rows are built in the same order, so a view row number indexes m_rows
 * directly.
 */
#include "ShowProductDialog.h"

#include "core/Database.h"

#include "core/Lang.h"
#include "pos/QuickPosListModel.h"
#include "pos/QuickPosTexts.h"
#include <stdexcept>

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

ShowProductDialog::ShowProductDialog(Database &db, const QString &language, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_language(language)
{
    setObjectName(QStringLiteral("show_product"));
    auto pick = [&language](const QString &th, const QString &en, const QString &lo = QString()) {
        return Lang::pickIn(language, th, en, lo);
    };
    setWindowTitle(pick(QStringLiteral("การค้นหาสินค้า"), QStringLiteral("Search Product"), QStringLiteral("ຄົ້ນຫາສິນຄ້າ")));
    resize(900, 560);

    auto *root = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *searchLabel =
        new QLabel(pick(QStringLiteral("ค้นหา"), QStringLiteral("Search"), QStringLiteral("ຄົ້ນຫາ")), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("edSearch"));
    QFont big = m_search->font();
    big.setPointSize(14);
    m_search->setFont(big);
    searchLabel->setBuddy(m_search);
    m_process =
        new QPushButton(pick(QStringLiteral("ประมวลผล"), QStringLiteral("Search"), QStringLiteral("ປະມວນຜົນ")), this);
    m_process->setObjectName(QStringLiteral("btnProcess"));
    m_process->setAutoDefault(false);
    auto *group = new QGroupBox(
        pick(QStringLiteral(" เรียงตาม "), QStringLiteral(" Search Order "), QStringLiteral(" ລຽງຕາມ ")), this);
    auto *groupLayout = new QHBoxLayout(group);
    m_byCode = new QRadioButton(
        pick(QStringLiteral("รหัสสินค้า"), QStringLiteral("Product No"), QStringLiteral("ລະຫັດສິນຄ້າ")), group);
    m_byCode->setObjectName(QStringLiteral("rbByCode"));
    m_byName = new QRadioButton(pick(QStringLiteral("ชื่อสินค้า"), QStringLiteral("Product Name"), QStringLiteral("ຊື່ສິນຄ້າ")),
                                group);
    m_byName->setObjectName(QStringLiteral("rbByName"));
    groupLayout->addWidget(m_byCode);
    groupLayout->addWidget(m_byName);
    m_close =
        new QPushButton(pick(QStringLiteral("กลับ ESC"), QStringLiteral("ESC Exit"), QStringLiteral("ກັບ ESC")), this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    m_close->setAutoDefault(false);
    top->addWidget(searchLabel);
    top->addWidget(m_search, 1);
    top->addWidget(m_process);
    top->addWidget(group);
    top->addWidget(m_close);
    root->addLayout(top);

    auto *middle = new QHBoxLayout;
    m_model = new QuickPosListModel(this);
    m_model->setHeaders({pick(QStringLiteral("รหัสสินค้า"), QStringLiteral("Product No"), QStringLiteral("ລະຫັດສິນຄ້າ")),
                         pick(QStringLiteral("ชื่อสินค้า"), QStringLiteral("Product Name"), QStringLiteral("ຊື່ສິນຄ້າ")),
                         pick(QStringLiteral("ล็อต / SN"), QStringLiteral("Lot Default"), QStringLiteral("ລັອດ / SN")),
                         pick(QStringLiteral("จำนวน"), QStringLiteral("Quantity"), QStringLiteral("ຈຳນວນ"))});
    // Column 3, the quantity, is right-aligned; columns count from 0.
    m_model->setRightAligned({3});
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("grdProducts"));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(false);
    m_view->setColumnWidth(0, 140);
    m_view->setColumnWidth(1, 300);
    m_view->setColumnWidth(2, 100);
    m_view->setColumnWidth(3, 100);
    middle->addWidget(m_view, 1);
    auto *pictureBox = new QVBoxLayout;
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("imgProduct"));
    m_picture->setFixedSize(220, 220);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFrameShape(QFrame::Box);
    m_pictureNote = new QLabel(this);
    m_pictureNote->setObjectName(QStringLiteral("lblPictureNote"));
    pictureBox->addWidget(m_picture);
    pictureBox->addWidget(m_pictureNote);
    pictureBox->addStretch(1);
    middle->addLayout(pictureBox);
    root->addLayout(middle, 1);

    // The code button is checked before the toggled handlers are connected, so this does not call
    // setOrder. The reload at the end of the constructor loads once, with whatever m_order holds.
    m_byCode->setChecked(true);
    connect(m_byCode, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setOrder(ShowProductList::Order::Code);
    });
    connect(m_byName, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setOrder(ShowProductList::Order::Name);
    });
    // textEdited fires only when the user types, not on setText, so copyCurrent filling the box
    // never re-runs locate.
    connect(m_search, &QLineEdit::textEdited, this, &ShowProductDialog::locate);
    connect(m_search, &QLineEdit::returnPressed, this, &ShowProductDialog::copyCurrent);
    connect(m_process, &QPushButton::clicked, this, &ShowProductDialog::copyCurrent);
    // The clicked index is dropped: copyCurrent uses the view's current index, which the mouse
    // press has already set.
    connect(m_view, &QTableView::clicked, this, [this] { copyCurrent(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    m_search->installEventFilter(this);

    reload();
    // The table takes the first focus, so the filter does not clear the search box until the user
    // enters it.
    m_view->setFocus();
}

void ShowProductDialog::setOrder(ShowProductList::Order order)
{
    m_order = order;
    // Both radio buttons have their signals blocked, so setChecked cannot re-enter setOrder
    // through the toggled handlers.
    const QSignalBlocker a(m_byCode);
    const QSignalBlocker b(m_byName);
    m_byCode->setChecked(order == ShowProductList::Order::Code);
    m_byName->setChecked(order == ShowProductList::Order::Name);
    reload();
    // If the search box did not already have focus, this also clears its text through the FocusIn
    // filter.
    m_search->setFocus();
}

int ShowProductDialog::currentRow() const
{
    // Returns -1 when there is no current index, for instance when the list is empty. Callers also
    // check the row against m_rows.
    return m_view->currentIndex().isValid() ? m_view->currentIndex().row() : -1;
}

void ShowProductDialog::reload()
{
    try {
        m_rows = ShowProductList::load(m_db, m_order);
    } catch (const DbError &) {
        m_rows.clear();
    } catch (const std::exception &) {
        // A stored quantity out of range: the list stays empty rather than the window failing.
        m_rows.clear();
    }
    QList<QStringList> texts;
    texts.reserve(m_rows.size());
    for (const ShowProductRow &r : m_rows)
        texts.append({r.proNo, r.proName, r.lotDefault, ShowProductList::quantityText(r.quantity)});
    m_model->setRows(texts);
    // The selection model is replaced with the rows: follow the current row again.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &ShowProductDialog::showPicture,
            Qt::UniqueConnection);
    // Making row 0 current shows its picture through currentRowChanged. The showPicture call below
    // also covers an empty list, where no row change is signalled.
    if (!m_rows.isEmpty())
        m_view->setCurrentIndex(m_model->index(0, 0));
    showPicture();
}

void ShowProductDialog::locate(const QString &text)
{
    const int row = ShowProductList::locate(m_rows, m_order, text);
    // A negative row means no match, and the current row stays where it was.
    if (row >= 0) {
        m_view->setCurrentIndex(m_model->index(row, 0));
        m_view->scrollTo(m_model->index(row, 0));
    }
}

void ShowProductDialog::copyCurrent()
{
    const int row = currentRow();
    if (row < 0 || row >= m_rows.size())
        return;
    // Name order copies the product name; code order copies the product code.
    m_search->setText(m_order == ShowProductList::Order::Name ? m_rows.at(row).proName : m_rows.at(row).proNo);
}

void ShowProductDialog::showPicture()
{
    const int row = currentRow();
    QPixmap picture;
    if (row >= 0 && row < m_rows.size()) {
        const QString file = ShowProductList::pictureFile(m_rows.at(row).proNo);
        // An empty file name means no picture is known for the product, and the pixmap stays null.
        if (!file.isEmpty())
            picture.load(file);
    }
    if (picture.isNull()) {
        picture.load(ShowProductList::standInPicture());
        m_pictureNote->setText(QuickPosTexts::pictureNotFound());
    } else {
        m_pictureNote->clear();
    }
    if (picture.isNull())
        m_picture->clear();
    else
        m_picture->setPixmap(picture.scaled(m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool ShowProductDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the search box starts a new search.
    if (watched == m_search && event->type() == QEvent::FocusIn)
        m_search->clear();
    // The event is never consumed, so the search box still receives its FocusIn.
    return QDialog::eventFilter(watched, event);
}
