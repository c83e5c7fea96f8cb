/*
 * Builds the product part of a line panel in one of two layouts and turns keys and clicks on it
 * into productChosen, lotChosen and oldPriceChosen. The constructor creates the look-up field, its
 * "by" choice, the optional picture and the balance widget, then calls either buildPages (a stack
 * holding the product grid, the lot page and the old-price page) or buildOneList (one titled list
 * whose meaning m_showing records). The show methods fill the side and switch what it shows, and
 * showing() reads that back from the stack's current page or from m_showing. eventFilter takes
 * Return and Enter on each watched list, so the key stops there.
 */
#include "widgets/ProductPanel.h"

#include "core/Lang.h"
#include "core/Paths.h"
#include "rows/DocumentLinesModel.h"
#include "widgets/DocumentWindowFrame.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

ProductPanel::ProductPanel(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    m_lookUp = new QLineEdit;
    m_lookUp->setObjectName(m_options.lookUpName);
    m_lookUp->setMaxLength(50);
    m_lookUpBy = new QComboBox;
    m_lookUpBy->setObjectName(m_options.byName);
    // by() turns the current index into the search column through ProductLookUp::byIndex, so the
    // order of these three items decides which column each one selects.
    m_lookUpBy->addItems({m_options.codeCaption, m_options.nameCaption, Lang::pick("กลุ่มสินค้า", "Group", "ກຸ່ມສິນຄ້າ")});
    if (m_options.byClickFocus)
        m_lookUpBy->setFocusPolicy(Qt::ClickFocus);
    if (m_options.picture) {
        m_picture = new QLabel;
        m_picture->setObjectName(QStringLiteral("productPicture"));
        m_picture->setFixedSize(90, 90);
        m_picture->setAlignment(Qt::AlignCenter);
        m_picture->setFrameShape(QFrame::StyledPanel);
    }
    // Balance::Field gives a read-only, right-aligned line edit and any other value gives a plain
    // label. showBalance and clearBalance tell the two apart with qobject_cast, so m_balance must
    // stay one of these two types.
    if (m_options.balance == Balance::Field) {
        auto *field = new QLineEdit;
        field->setObjectName(m_options.balanceName);
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::ClickFocus);
        field->setAlignment(Qt::AlignRight);
        m_balance = field;
    } else {
        m_balance = new QLabel;
        m_balance->setObjectName(m_options.balanceName);
    }
    // Only one layout is built and the other's members stay null; the later methods pick their
    // path by testing m_stack.
    if (m_options.side == Side::Pages)
        buildPages();
    else
        buildOneList();
}

void ProductPanel::buildPages()
{
    m_stack = new QStackedWidget;
    m_stack->setFixedWidth(230);
    // The model is parented to the panel, and its rows stay empty until showProducts first fills
    // them.
    m_productModel = new DocumentLinesModel(this);
    m_productModel->setColumns({{QStringLiteral("PRO_NO"), m_options.codeCaption},
                                {QStringLiteral("PRO_NAME"), m_options.nameCaption},
                                {QStringLiteral("PRO_GROUP"), Lang::pick("กลุ่ม", "Group", "ກຸ່ມ")},
                                {QStringLiteral("PRO_BRAND"), Lang::pick("ยี่ห้อ", "Brand", "ຍີ່ຫໍ້")},
                                {QStringLiteral("INVEN_NO"), Lang::pick("ที่จัดเก็บ", "Location", "ບ່ອນເກັບ")}});
    m_productGrid = new QTableView;
    m_productGrid->setObjectName(QStringLiteral("productList"));
    m_productGrid->setModel(m_productModel);
    m_productGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_productGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_productGrid->verticalHeader()->hide();
    m_productGrid->verticalHeader()->setDefaultSectionSize(20);
    // Watched so that eventFilter can turn Enter on the current row into productChosen.
    m_productGrid->installEventFilter(this);
    m_stack->addWidget(m_productGrid);
    auto *lotBox = new QGroupBox(QStringLiteral("Serial Number (S/N)"));
    auto *lotLayout = new QVBoxLayout(lotBox);
    m_lotList = new QListWidget;
    m_lotList->setObjectName(QStringLiteral("lotList"));
    m_lotList->installEventFilter(this);
    lotLayout->addWidget(m_lotList);
    m_stack->addWidget(lotBox);
    m_oldPricePage = new QGroupBox(Lang::pick("ราคาเดิม", "Old Price", "ລາຄາເດີມ"));
    auto *opLayout = new QVBoxLayout(m_oldPricePage);
    m_oldPriceList = new QListWidget;
    m_oldPriceList->setObjectName(QStringLiteral("oldPriceList"));
    m_oldPriceList->installEventFilter(this);
    m_useOldPrice = new QPushButton(Lang::pick("ใช้ราคานี้", "Use", "ໃຊ້ລາຄານີ້"));
    m_useOldPrice->setObjectName(QStringLiteral("btnUseOldPrice"));
    m_cancelOldPrice = new QPushButton(Lang::pick("ยกเลิก", "Cancel", "ຍົກເລີກ"));
    m_cancelOldPrice->setObjectName(QStringLiteral("btnCancelOldPrice"));
    auto *opButtons = new QHBoxLayout;
    opButtons->addWidget(m_useOldPrice);
    opButtons->addWidget(m_cancelOldPrice);
    opLayout->addWidget(m_oldPriceList);
    opLayout->addLayout(opButtons);
    m_stack->addWidget(m_oldPricePage);

    // Typing in the look-up goes to the first product that begins with it.
    connect(m_lookUp, &QLineEdit::textEdited, this, &ProductPanel::selectListed);
    connect(m_lotList, &QListWidget::itemClicked, this, [this](QListWidgetItem *i) { emit lotChosen(i->text()); });
    connect(m_useOldPrice, &QPushButton::clicked, this, &ProductPanel::useOldPrice);
    // Cancel goes back to the grid without emitting anything, while Use emits oldPriceChosen even
    // when no price is selected.
    connect(m_cancelOldPrice, &QPushButton::clicked, this, [this] { m_stack->setCurrentWidget(m_productGrid); });
    connect(m_productGrid, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        // A double click emits the PRO_NO of the clicked model row, which is the same value Enter
        // emits in eventFilter.
        emit productChosen(m_productModel->row(i.row()).value(QStringLiteral("PRO_NO")).toString());
    });
}

void ProductPanel::buildOneList()
{
    m_pickTitle = new QLabel;
    m_pickTitle->setObjectName(QStringLiteral("lblPickTitle"));
    m_pickList = new QListWidget;
    m_pickList->setObjectName(QStringLiteral("lstPick"));
    m_pickList->setFixedHeight(130);
    m_pickList->installEventFilter(this);
    // The list follows the column the look-up searches.
    connect(m_lookUpBy, &QComboBox::currentIndexChanged, this,
            [this] { DocumentWindowFrame::guarded([this] { showProducts(); }); });
    // Choosing goes through guarded because choosing an old price re-reads the products, and that
    // read may throw.
    connect(m_pickList, &QListWidget::itemActivated, this,
            [this] { DocumentWindowFrame::guarded([this] { choose(); }); });
}

void ProductPanel::addSideTo(QBoxLayout *layout)
{
    // The stack keeps its fixed 230 width with no stretch, while the one list takes stretch 1 and
    // fills the remaining width.
    if (m_stack) {
        layout->addWidget(m_stack);
        return;
    }
    auto *right = new QVBoxLayout;
    right->addWidget(m_pickTitle);
    right->addWidget(m_pickList);
    layout->addLayout(right, 1);
}

ProductLookUp::By ProductPanel::by() const
{
    return ProductLookUp::byIndex(m_lookUpBy->currentIndex());
}

ProductPanel::Showing ProductPanel::showing() const
{
    // With one list, the widget itself cannot tell what it shows, so m_showing is the only record
    // of it.
    if (!m_stack)
        return m_showing;
    if (m_stack->currentWidget() == m_productGrid)
        return Showing::Products;
    // Any page other than the grid and the old-price page is the lot box.
    return m_stack->currentWidget() == m_oldPricePage ? Showing::OldPrices : Showing::Lots;
}

void ProductPanel::showProducts()
{
    if (m_stack) {
        // The grid is read once and always in code order, whatever the "by" choice says; later
        // calls only switch back to it. An empty result leaves it empty, so the next call reads
        // again.
        if (m_productModel->rowCount() == 0) {
            m_productModel->setRows(m_options.products(ProductLookUp::By::Code));
            m_productGrid->resizeColumnsToContents();
        }
        m_stack->setCurrentWidget(m_productGrid);
        return;
    }
    m_showing = Showing::Products;
    m_pickTitle->setText(Lang::pick("ค้นหาโดย", "Search by", "ຄົ້ນຫາໂດຍ") + QStringLiteral(" : ")
                         + m_lookUpBy->currentText());
    m_pickList->clear();
    // The one list is rebuilt on every call in the order of the current "by" choice. Each item
    // shows "code  name" and keeps the bare code under Qt::UserRole for choose().
    for (const QVariantMap &row : m_options.products(by())) {
        const QString code = row.value(QStringLiteral("PRO_NO")).toString();
        auto *item =
            new QListWidgetItem(code + QStringLiteral("  ") + row.value(QStringLiteral("PRO_NAME")).toString());
        item->setData(Qt::UserRole, code);
        m_pickList->addItem(item);
    }
}

void ProductPanel::showLots(const QStringList &lots, const QString &current)
{
    // Example: for lots {A, B, C} and current B, at is 1. For current D, at is -1, so the grid
    // layout selects A and the one list selects nothing.
    const int at = int(lots.indexOf(current));
    if (m_stack) {
        m_lotList->clear();
        m_lotList->addItems(lots);
        m_lotList->setCurrentRow(at >= 0 ? at : 0);
        // The lot list's parent is the group box its layout was installed on, and that box is the
        // page in the stack.
        m_stack->setCurrentWidget(m_lotList->parentWidget());
        m_lotList->setFocus();
        return;
    }
    m_showing = Showing::Lots;
    m_pickTitle->setText(QStringLiteral("Serial Number (S/N)"));
    m_pickList->clear();
    m_pickList->addItems(lots);
    if (at >= 0)
        m_pickList->setCurrentRow(at);
}

void ProductPanel::showOldPrices(const QList<std::pair<QString, QString>> &prices)
{
    QListWidget *list = m_stack ? m_oldPriceList : m_pickList;
    if (!m_stack) {
        m_showing = Showing::OldPrices;
        m_pickTitle->setText(Lang::pick("ราคาเดิม  (Enter = ใช้ราคานี้)", "Old Price (Enter = use)", "ລາຄາເດີມ"));
    }
    list->clear();
    // Each pair is (text shown, text typed). The typed text rides in Qt::UserRole and is what
    // oldPriceChosen later carries.
    for (const auto &[shown, typed] : prices) {
        auto *item = new QListWidgetItem(shown);
        item->setData(Qt::UserRole, typed);
        list->addItem(item);
    }
    if (m_stack) {
        list->setCurrentRow(0);
        m_stack->setCurrentWidget(m_oldPricePage);
        list->setFocus();
        return;
    }
    list->setFocus();
    // Only the one list checks for an empty list before selecting the first row.
    if (list->count())
        list->setCurrentRow(0);
}

void ProductPanel::showBalance(const QString &quantity)
{
    // The widget type chosen in the constructor decides the format: the field shows the bare
    // quantity, and the label puts the translated "Balance : " caption before it.
    if (auto *field = qobject_cast<QLineEdit *>(m_balance))
        field->setText(quantity);
    else
        static_cast<QLabel *>(m_balance)->setText(Lang::pick("คงเหลือ : ", "Balance : ", "ຄົງເຫຼືອ : ") + quantity);
}

void ProductPanel::clearBalance()
{
    if (auto *field = qobject_cast<QLineEdit *>(m_balance))
        field->clear();
    else
        static_cast<QLabel *>(m_balance)->clear();
}

void ProductPanel::showPicture(const QString &code)
{
    if (!m_picture)
        return;
    m_picture->clear();
    const QString folder = Paths::programFolder() + QStringLiteral("picture/");
    QString file;
    const QString c = code.trimmed();
    // A code containing a slash, a backslash or ".." is not used as a file name, so the path stays
    // inside the picture folder. Such codes and empty ones go straight to temp.jpg.
    if (!c.isEmpty() && !c.contains(u'/') && !c.contains(u'\\') && !c.contains(QLatin1String("..")))
        file = folder + c + QStringLiteral(".jpg");
    QPixmap pm;
    // If the product's file fails to load, temp.jpg is tried. If that also fails, the picture
    // stays cleared.
    if (file.isEmpty() || !pm.load(file))
        pm.load(folder + QStringLiteral("temp.jpg"));
    if (!pm.isNull())
        m_picture->setPixmap(pm.scaled(m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void ProductPanel::selectListed(const QString &typed)
{
    // Only the grid layout connects this. It scans the model's rows in stored code order in the
    // column the "by" choice names, and selects the first row whose value starts with the trimmed
    // text, ignoring case. Example: with codes AC1 and AB2, typing "ab" selects row 1. An empty
    // text matches row 0, and an unread grid selects nothing.
    const QString key = ProductLookUp::key(by());
    const auto &rows = m_productModel->rows();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).value(key).toString().startsWith(typed.trimmed(), Qt::CaseInsensitive)) {
            m_productGrid->selectRow(i);
            break;
        }
    }
}

// The one list's current item chosen.
void ProductPanel::choose()
{
    QListWidgetItem *item = m_pickList->currentItem();
    if (!item)
        return;
    // m_showing tells what the current item holds: a product code or a typed price under
    // Qt::UserRole, or a lot as the item text.
    switch (m_showing) {
    case Showing::Products:
        emit productChosen(item->data(Qt::UserRole).toString());
        break;
    case Showing::OldPrices: {
        const QString typed = item->data(Qt::UserRole).toString();
        // The list switches back to the products before emitting, so the handler finds the product
        // list again. This re-reads the products and may throw, which is why every caller wraps
        // choose in guarded.
        showProducts();
        emit oldPriceChosen(typed);
        break;
    }
    case Showing::Lots:
        emit lotChosen(item->text());
        break;
    }
}

void ProductPanel::useOldPrice()
{
    QListWidgetItem *item = m_oldPriceList->currentItem();
    // With no current item, the panel still switches back to the grid and emits an empty text.
    const QString typed = item ? item->data(Qt::UserRole).toString() : QString();
    m_stack->setCurrentWidget(m_productGrid);
    emit oldPriceChosen(typed);
}

bool ProductPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter is consumed on each watched list even when nothing is selected, so it never
        // reaches the list's own key handling.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_pickList) {
                DocumentWindowFrame::guarded([this] { choose(); });
                return true;
            }
            if (watched == m_lotList) {
                if (QListWidgetItem *i = m_lotList->currentItem())
                    emit lotChosen(i->text());
                return true;
            }
            if (watched == m_oldPriceList) {
                useOldPrice();
                return true;
            }
            if (watched == m_productGrid) {
                const QModelIndex i = m_productGrid->currentIndex();
                if (i.isValid())
                    emit productChosen(m_productModel->row(i.row()).value(QStringLiteral("PRO_NO")).toString());
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
