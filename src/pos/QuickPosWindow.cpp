/*
 * A sales counter window built as a stack of pages over one QStackedWidget: loading, the main bill
 * page, customer search, product search, payment and reprint. The constructor builds every page,
 * then load() opens the database, reads settings, the pricing scale and the picture-button faces,
 * and creates the QuickPosSession that does the bill's database work. A sale runs in order: a
 * customer is taken, a sales person may be confirmed, the session opens a bill, lines are added by
 * code, button, search or keypad, and closing passes through payment to finishingStep, which
 * resets the screen. Keys are caught by an application-wide event filter and routed by page in
 * handleKey, and billOpen() together with the widgets' enabled states gates almost every action.
 */
#include "QuickPosWindow.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/FormatFloat.h"
#include "core/Lang.h"
#include "core/NumberSeries.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "core/Users.h"
#include "pos/BillTotals.h"
#include "pos/CashDrawer.h"
#include "pos/LargeTotal.h"
#include "pos/Pricing.h"
#include "pos/PricingScale.h"
#include "pos/QuickButtonsPanel.h"
#include "pos/QuickButtonsTable.h"
#include "pos/QuickPosLines.h"
#include "pos/QuickPosListModel.h"
#include "pos/QuickPosTexts.h"
#include "pos/SalesPersonPromptWindow.h"
#include "pos/ShowProductDialog.h"
#include "pos/ShowProductList.h"
#include "pos/VirtualKeyboardDialog.h"
#include "stock/StockGuard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Creates a label parented to parent and named name, so the parent owns it through Qt's object
// tree and it can be found by that name.
QLabel *makeLabel(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

// Entry boxes share a bold font of pointSize points (14 unless given) and a 34-pixel minimum
// height; the larger sizes are passed in for the product code (16) and the cash box (28).
QLineEdit *makeEdit(QWidget *parent, const QString &name, int pointSize = 14)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    QFont f = e->font();
    f.setPointSize(pointSize);
    f.setBold(true);
    e->setFont(f);
    e->setMinimumHeight(34);
    return e;
}

QPushButton *makeButton(QWidget *parent, const QString &name)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    // Auto-default is off so the button never becomes a default that Enter presses on its own;
    // handleKey decides what Enter does and clicks only the focused button.
    b->setAutoDefault(false);
    b->setMinimumHeight(40);
    return b;
}

// Every list on the window is read-only, selects whole rows one at a time and hides the row-number
// header; rows are 28 pixels high.
QTableView *makeGrid(QWidget *parent, const QString &name, QAbstractItemModel *model)
{
    auto *v = new QTableView(parent);
    v->setObjectName(name);
    v->setModel(model);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->verticalHeader()->hide();
    v->verticalHeader()->setDefaultSectionSize(28);
    v->setAlternatingRowColors(true);
    // One line per cell: the grid is repainted after every scan, and wrapping text would be
    // laid out again for every cell each time.
    v->setWordWrap(false);
    return v;
}

// Sets the point size and boldness on a copy of the widget's current font and applies it back,
// leaving the family and other attributes as they were.
void setBig(QWidget *w, int pointSize, bool bold = true)
{
    QFont f = w->font();
    f.setPointSize(pointSize);
    f.setBold(bold);
    w->setFont(f);
}

// Finds a file under the program folder without regard to letter case. A path with a folder part
// is split at its last slash: "pict_money/a.jpg" searches the folder programFolder() +
// "pict_money/" for "a.jpg", while "pict_help.jpg" searches the program folder itself for that
// name.
QString programFile(const QString &relative)
{
    QString folder = Paths::programFolder();
    QString name = relative;
    const int slash = relative.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) {
        folder += relative.left(slash + 1);
        name = relative.mid(slash + 1);
    }
    return Paths::findCaseInsensitive(folder, name);
}

} // namespace

QuickPosWindow::QuickPosWindow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pos_quick"));
    // The sales-person check and the keypad are called only through these stored function objects,
    // so continueWithCustomer and keypadFor never name the dialogs themselves.
    m_salesPersonCheck = [](QWidget *parent) { return SalesPersonPromptWindow::identify(parent); };
    // Returns the keypad dialog's result as an int; keypadFor casts it back to
    // VirtualKeyboardDialog::Result and reads what was typed from typed.
    m_keypad = [this](KeypadTarget target, QString *typed) {
        return int(VirtualKeyboardDialog::ask(target, m_language, this, typed));
    };

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    root->addWidget(m_pages);

    // The loading page holds one large centred caption and is the first page added to the stack.
    m_loadingPage = new QWidget(m_pages);
    m_loadingPage->setObjectName(QStringLiteral("pageLoading"));
    auto *loadingLayout = new QVBoxLayout(m_loadingPage);
    QLabel *loading = makeLabel(m_loadingPage, QStringLiteral("lblLoading"));
    loading->setText(QuickPosTexts::loading());
    loading->setAlignment(Qt::AlignCenter);
    setBig(loading, 20);
    loadingLayout->addWidget(loading);
    m_pages->addWidget(m_loadingPage);

    // Each build function parents its page to m_pages and fills the member pointers the later code
    // uses, so the pages must be built before load() and applyCaptions() touch their widgets.
    m_mainPage = buildMainPage();
    m_customerPage = buildCustomerPage();
    m_productPage = buildProductPage();
    m_paymentPage = buildPaymentPage();
    m_reprintPage = buildReprintPage();
    m_pages->addWidget(m_mainPage);
    m_pages->addWidget(m_customerPage);
    m_pages->addWidget(m_productPage);
    m_pages->addWidget(m_paymentPage);
    m_pages->addWidget(m_reprintPage);
    // The loading page stays current until load() has finished and calls showPage(Page::Main).
    m_pages->setCurrentWidget(m_loadingPage);

    // The window starts at 1024 by 738 and cannot shrink below 1000 by 700, the room the
    // fixed-width customer block and picture panel need beside the grid.
    resize(1024, 738);
    setMinimumSize(1000, 700);
    styleWindow();
    // load() runs before the event filter is installed, and handleKey also swallows every key
    // until m_loaded is set, so no key acts on a half-built screen.
    load();
    // The filter sees key presses meant for every widget of the application; eventFilter keeps
    // only those aimed at this window.
    qApp->installEventFilter(this);
}

QuickPosWindow::~QuickPosWindow()
{
    // Removing the filter first keeps the application from calling eventFilter on a window that is
    // being destroyed.
    qApp->removeEventFilter(this);
    // The session keeps statements on the connection: it goes first.
    m_session.reset();
    m_db.reset();
}

void QuickPosWindow::styleWindow()
{
    // Widgets that set their own size with setBig keep it; every other child takes this 11-point
    // size through Qt's font inheritance.
    QFont f = font();
    f.setPointSize(11);
    setFont(f);
}

// --- building -------------------------------------------------------------------------------

QWidget *QuickPosWindow::buildMainPage()
{
    // Lays the main page out top to bottom: the customer block beside the large total, the entry
    // row, the line grid with its scroll arrows and picture buttons, the discount panels with the
    // totals, and the action buttons; at the end every control is connected to its handler.
    auto *page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("pageMain"));
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(4);

    // Customer (left) and the large total (right).
    auto *top = new QHBoxLayout;
    // Row 0 holds the code box with its two buttons; rows 1 to 3 show name, address and contact
    // across all four columns; row 4 holds credit and due date; row 5 the right-aligned kind name.
    auto *customer = new QGridLayout;
    customer->setHorizontalSpacing(6);
    customer->setVerticalSpacing(2);
    m_lblCustomerCode = makeLabel(page, QStringLiteral("lblCustomerCode"));
    m_edCustomer = makeEdit(page, QStringLiteral("edCustomer"));
    m_edCustomer->setMaximumWidth(190);
    // The buddy lets the label's shortcut move the keyboard into the customer code box.
    m_lblCustomerCode->setBuddy(m_edCustomer);
    m_btnWalkIn = makeButton(page, QStringLiteral("btnWalkIn"));
    m_btnWalkIn->setMaximumWidth(60);
    m_btnCustomerSearch = makeButton(page, QStringLiteral("btnCustomerSearch"));
    customer->addWidget(m_lblCustomerCode, 0, 0);
    customer->addWidget(m_edCustomer, 0, 1);
    customer->addWidget(m_btnWalkIn, 0, 2);
    customer->addWidget(m_btnCustomerSearch, 0, 3);
    m_lblCustomerName = makeLabel(page, QStringLiteral("lblCustomerName"));
    setBig(m_lblCustomerName, 13);
    m_lblAddress = makeLabel(page, QStringLiteral("lblAddress"));
    m_lblContact = makeLabel(page, QStringLiteral("lblContact"));
    customer->addWidget(m_lblCustomerName, 1, 0, 1, 4);
    customer->addWidget(m_lblAddress, 2, 0, 1, 4);
    customer->addWidget(m_lblContact, 3, 0, 1, 4);
    auto *credit = new QHBoxLayout;
    credit->setSpacing(8);
    m_lblCreditCaption = makeLabel(page, QStringLiteral("lblCreditCaption"));
    m_lblCredit = makeLabel(page, QStringLiteral("lblCredit"));
    m_lblDueCaption = makeLabel(page, QStringLiteral("lblDueCaption"));
    m_lblDue = makeLabel(page, QStringLiteral("lblDue"));
    m_lblKind = makeLabel(page, QStringLiteral("lblKind"));
    setBig(m_lblKind, 11);
    m_lblCredit->setMinimumWidth(70);
    m_lblDue->setMinimumWidth(100);
    setBig(m_lblCredit, 11);
    setBig(m_lblDue, 11);
    credit->addWidget(m_lblCreditCaption);
    credit->addWidget(m_lblCredit);
    credit->addSpacing(12);
    credit->addWidget(m_lblDueCaption);
    credit->addWidget(m_lblDue);
    credit->addStretch(1);
    customer->addLayout(credit, 4, 0, 1, 4);
    m_lblKind->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    customer->addWidget(m_lblKind, 5, 0, 1, 4);
    auto *customerBox = new QWidget(page);
    customerBox->setLayout(customer);
    // The customer block keeps a fixed 470 pixels; the large total takes the rest of the row
    // through its stretch of 1.
    customerBox->setFixedWidth(470);
    top->addWidget(customerBox);
    m_largeTotal = new LargeTotal(page);
    m_largeTotal->setObjectName(QStringLiteral("largeTotal"));
    m_largeTotal->setMinimumHeight(150);
    top->addWidget(m_largeTotal, 1);
    v->addLayout(top);

    // Entry row.
    auto *entry = new QHBoxLayout;
    m_lblProductCode = makeLabel(page, QStringLiteral("lblProductCode"));
    setBig(m_lblProductCode, 12);
    m_edProduct = makeEdit(page, QStringLiteral("edProduct"), 16);
    m_edProduct->setMinimumWidth(230);
    m_lblProductCode->setBuddy(m_edProduct);
    m_btnLookup = new QToolButton(page);
    m_btnLookup->setObjectName(QStringLiteral("btnLookup"));
    m_btnLookup->setText(QStringLiteral("F1"));
    m_btnLookup->setMinimumSize(44, 38);
    // The two tool buttons never take focus, so clicking them leaves the keyboard in the product
    // code box and the next scan still lands there.
    m_btnLookup->setFocusPolicy(Qt::NoFocus);
    m_btnHelp = new QToolButton(page);
    m_btnHelp->setObjectName(QStringLiteral("btnHelp"));
    m_btnHelp->setText(QStringLiteral("?"));
    m_btnHelp->setMinimumSize(44, 38);
    m_btnHelp->setFocusPolicy(Qt::NoFocus);
    m_lblQuantity = makeLabel(page, QStringLiteral("lblQuantity"));
    m_edQuantity = makeEdit(page, QStringLiteral("edQuantity"));
    m_edQuantity->setMaximumWidth(90);
    m_edQuantity->setAlignment(Qt::AlignRight);
    m_lblQuantity->setBuddy(m_edQuantity);
    m_lblLineDiscount = makeLabel(page, QStringLiteral("lblLineDiscount"));
    m_edLineDiscount = makeEdit(page, QStringLiteral("edLineDiscount"));
    m_edLineDiscount->setMaximumWidth(70);
    m_edLineDiscount->setAlignment(Qt::AlignRight);
    m_lblLineDiscount->setBuddy(m_edLineDiscount);
    m_btnProductSearch = makeButton(page, QStringLiteral("btnProductSearch"));
    entry->addWidget(m_lblProductCode);
    entry->addWidget(m_edProduct, 1);
    entry->addWidget(m_btnLookup);
    entry->addWidget(m_btnHelp);
    entry->addSpacing(8);
    entry->addWidget(m_lblQuantity);
    entry->addWidget(m_edQuantity);
    entry->addWidget(m_lblLineDiscount);
    entry->addWidget(m_edLineDiscount);
    entry->addWidget(m_btnProductSearch);
    v->addLayout(entry);

    // The bill's lines and the picture buttons.
    auto *middle = new QHBoxLayout;
    // The line model is owned by the window, not the page; applyCaptions gives it its headers and
    // load() its language.
    m_lineModel = new QuickPosLineModel(this);
    m_grid = makeGrid(page, QStringLiteral("grdLines"), m_lineModel);
    // The grid never takes focus: Up and Down reach it only through handleKey and moveLine, and
    // the keyboard stays in the entry boxes between scans.
    m_grid->setFocusPolicy(Qt::NoFocus);
    // All columns start fixed; applyCaptions sets their widths and lets only the name column
    // stretch.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setBig(m_grid, 12, false);
    middle->addWidget(m_grid, 1);
    auto *scroll = new QVBoxLayout;
    m_btnLineUp = new QToolButton(page);
    m_btnLineUp->setObjectName(QStringLiteral("btnLineUp"));
    m_btnLineUp->setArrowType(Qt::UpArrow);
    m_btnLineUp->setMinimumSize(40, 60);
    m_btnLineUp->setFocusPolicy(Qt::NoFocus);
    m_btnLineDown = new QToolButton(page);
    m_btnLineDown->setObjectName(QStringLiteral("btnLineDown"));
    m_btnLineDown->setArrowType(Qt::DownArrow);
    m_btnLineDown->setMinimumSize(40, 60);
    m_btnLineDown->setFocusPolicy(Qt::NoFocus);
    scroll->addWidget(m_btnLineUp);
    scroll->addStretch(1);
    scroll->addWidget(m_btnLineDown);
    middle->addLayout(scroll);
    // The picture-button panel emits sell with a button code; sellButton turns that code into a
    // product and adds it.
    m_buttons = new QuickButtonsPanel(page);
    m_buttons->setFixedWidth(372);
    middle->addWidget(m_buttons);
    v->addLayout(middle, 1);

    // Discount boxes and totals.
    auto *bottom = new QHBoxLayout;
    // The cash discount panel stays hidden until cashDiscountKey shows it and hides again in
    // enterCashDiscount.
    m_cashDiscountPanel = new QWidget(page);
    m_cashDiscountPanel->setObjectName(QStringLiteral("pnlCashDiscount"));
    auto *cd = new QHBoxLayout(m_cashDiscountPanel);
    cd->setContentsMargins(0, 0, 0, 0);
    m_lblCashDiscount = makeLabel(m_cashDiscountPanel, QStringLiteral("lblCashDiscount"));
    m_edCashDiscount = makeEdit(m_cashDiscountPanel, QStringLiteral("edCashDiscount"));
    m_edCashDiscount->setMaximumWidth(120);
    m_edCashDiscount->setAlignment(Qt::AlignRight);
    m_lblCashDiscountUnit = makeLabel(m_cashDiscountPanel, QStringLiteral("lblCashDiscountUnit"));
    cd->addWidget(m_lblCashDiscount);
    cd->addWidget(m_edCashDiscount);
    cd->addWidget(m_lblCashDiscountUnit);
    m_percentPanel = new QWidget(page);
    m_percentPanel->setObjectName(QStringLiteral("pnlPercent"));
    auto *pd = new QHBoxLayout(m_percentPanel);
    pd->setContentsMargins(0, 0, 0, 0);
    m_lblPercent = makeLabel(m_percentPanel, QStringLiteral("lblPercent"));
    m_edPercent = makeEdit(m_percentPanel, QStringLiteral("edPercent"));
    m_edPercent->setMaximumWidth(80);
    m_edPercent->setAlignment(Qt::AlignRight);
    m_lblPercentUnit = makeLabel(m_percentPanel, QStringLiteral("lblPercentUnit"));
    pd->addWidget(m_lblPercent);
    pd->addWidget(m_edPercent);
    pd->addWidget(m_lblPercentUnit);
    bottom->addWidget(m_cashDiscountPanel);
    bottom->addWidget(m_percentPanel);
    bottom->addStretch(1);
    // Takes its two label pointers by reference so the created labels land in the members passed
    // in. A size of 16 or more gets a 190 by 38 box, smaller sizes 120 by 32: the net total at 18
    // points gets the large box, discount and tax at 13 points the small one.
    auto totalPair = [page, bottom](QLabel *&caption, QLabel *&value, const QString &name, int size) {
        caption = makeLabel(page, name + QStringLiteral("Caption"));
        value = makeLabel(page, name);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFrameShape(QFrame::StyledPanel);
        setBig(value, size);
        // A fixed size: a new amount repaints the label without laying the window out again.
        value->setFixedSize(size >= 16 ? 190 : 120, size >= 16 ? 38 : 32);
        bottom->addWidget(caption);
        bottom->addWidget(value);
        bottom->addSpacing(8);
    };
    totalPair(m_lblDiscountCaption, m_lblDiscountTotal, QStringLiteral("lblDiscountTotal"), 13);
    totalPair(m_lblTaxCaption, m_lblTax, QStringLiteral("lblTax"), 13);
    totalPair(m_lblTotalCaption, m_lblTotal, QStringLiteral("lblNetTotal"), 18);
    v->addLayout(bottom);

    // Buttons.
    auto *buttons = new QHBoxLayout;
    m_btnCashDiscount = makeButton(page, QStringLiteral("btnCashDiscount"));
    m_btnPercent = makeButton(page, QStringLiteral("btnPercent"));
    m_btnDeleteLine = makeButton(page, QStringLiteral("btnDeleteLine"));
    m_btnDeleteBill = makeButton(page, QStringLiteral("btnDeleteBill"));
    m_btnReprint = makeButton(page, QStringLiteral("btnReprint"));
    m_btnHold = makeButton(page, QStringLiteral("btnHold"));
    m_btnResume = makeButton(page, QStringLiteral("btnResume"));
    m_btnClose = makeButton(page, QStringLiteral("btnClose"));
    setBig(m_btnClose, 13);
    // The seven action buttons line up on the left and the close button sits alone at the right
    // after the stretch.
    for (QPushButton *b : {m_btnCashDiscount, m_btnPercent, m_btnDeleteLine, m_btnDeleteBill, m_btnReprint, m_btnHold,
                           m_btnResume})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_btnClose);
    v->addLayout(buttons);

    // The percent button and the two held-bill buttons are not offered in this window.
    m_btnPercent->hide();
    m_btnHold->hide();
    m_btnResume->hide();

    connect(m_edCustomer, &QLineEdit::returnPressed, this, &QuickPosWindow::enterCustomer);
    // Ignored while a bill is open; otherwise puts the walk-in code "0" into the box and takes it
    // exactly as if it had been typed.
    connect(m_btnWalkIn, &QPushButton::clicked, this, [this] {
        if (billOpen())
            return;
        m_edCustomer->setText(QStringLiteral("0"));
        enterCustomer();
    });
    connect(m_btnCustomerSearch, &QPushButton::clicked, this, &QuickPosWindow::openCustomerSearch);
    connect(m_edProduct, &QLineEdit::returnPressed, this, &QuickPosWindow::enterProduct);
    connect(m_edQuantity, &QLineEdit::returnPressed, this, &QuickPosWindow::enterQuantity);
    connect(m_edLineDiscount, &QLineEdit::returnPressed, this, &QuickPosWindow::enterLineDiscount);
    connect(m_edCashDiscount, &QLineEdit::returnPressed, this, &QuickPosWindow::enterCashDiscount);
    connect(m_edPercent, &QLineEdit::returnPressed, this, &QuickPosWindow::enterPercent);
    connect(m_btnLookup, &QToolButton::clicked, this, &QuickPosWindow::openLookup);
    connect(m_btnHelp, &QToolButton::clicked, this, &QuickPosWindow::openHelp);
    connect(m_btnProductSearch, &QPushButton::clicked, this, &QuickPosWindow::openProductSearch);
    // The arrow buttons move the current line by one, the same as the Up and Down keys.
    connect(m_btnLineUp, &QToolButton::clicked, this, [this] { moveLine(-1); });
    connect(m_btnLineDown, &QToolButton::clicked, this, [this] { moveLine(1); });
    connect(m_buttons, &QuickButtonsPanel::sell, this, &QuickPosWindow::sellButton);
    connect(m_btnCashDiscount, &QPushButton::clicked, this, &QuickPosWindow::cashDiscountKey);
    // The percent button stays connected although it is hidden; the F4 key applies the percent box
    // directly through applyPercentKey.
    connect(m_btnPercent, &QPushButton::clicked, this, &QuickPosWindow::showPercentPanel);
    connect(m_btnDeleteLine, &QPushButton::clicked, this, &QuickPosWindow::deleteLineKey);
    connect(m_btnDeleteBill, &QPushButton::clicked, this, &QuickPosWindow::deleteBillKey);
    connect(m_btnReprint, &QPushButton::clicked, this, &QuickPosWindow::openReprint);
    // Closing the sale asks first and then leads to the payment page.
    connect(m_btnClose, &QPushButton::clicked, this, &QuickPosWindow::closeSaleKey);
    return page;
}

QWidget *QuickPosWindow::buildCustomerPage()
{
    // A search box with three order choices above the customer list, then use, cancel and refresh
    // buttons. The chosen radio button's id is both the list order passed to the session and the
    // column searched.
    auto *page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("pageCustomers"));
    auto *v = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    m_lblCustomerSearch = makeLabel(page, QStringLiteral("lblCustomerSearch"));
    m_edCustomerSearch = makeEdit(page, QStringLiteral("edCustomerSearch"));
    m_lblCustomerSearch->setBuddy(m_edCustomerSearch);
    auto *by = new QGroupBox(page);
    by->setObjectName(QStringLiteral("grpCustomerBy"));
    auto *byLayout = new QHBoxLayout(by);
    m_lblCustomerBy = makeLabel(by, QStringLiteral("lblCustomerBy"));
    byLayout->addWidget(m_lblCustomerBy);
    // The group ids 0, 1 and 2 are the column indexes locateCustomer searches and the
    // CustomerOrder values reloadCustomers passes on.
    m_customerBy = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_rbCustomerBy[i] = new QRadioButton(by);
        m_rbCustomerBy[i]->setObjectName(QStringLiteral("rbCustomerBy%1").arg(i));
        m_customerBy->addButton(m_rbCustomerBy[i], i);
        byLayout->addWidget(m_rbCustomerBy[i]);
    }
    // The list starts ordered and searched by code.
    m_rbCustomerBy[0]->setChecked(true);
    top->addWidget(m_lblCustomerSearch);
    top->addWidget(m_edCustomerSearch, 1);
    top->addWidget(by);
    v->addLayout(top);
    m_customerModel = new QuickPosListModel(this);
    m_customerGrid = makeGrid(page, QStringLiteral("grdCustomers"), m_customerModel);
    setBig(m_customerGrid, 12, false);
    v->addWidget(m_customerGrid, 1);
    auto *buttons = new QHBoxLayout;
    m_btnCustomerUse = makeButton(page, QStringLiteral("btnCustomerUse"));
    m_btnCustomerCancel = makeButton(page, QStringLiteral("btnCustomerCancel"));
    m_btnCustomerRefresh = makeButton(page, QStringLiteral("btnCustomerRefresh"));
    buttons->addWidget(m_btnCustomerUse);
    buttons->addWidget(m_btnCustomerCancel);
    buttons->addStretch(1);
    buttons->addWidget(m_btnCustomerRefresh);
    v->addLayout(buttons);

    // textEdited fires only on typing, so clearing the box in openCustomerSearch does not move the
    // selection.
    connect(m_edCustomerSearch, &QLineEdit::textEdited, this, &QuickPosWindow::locateCustomer);
    connect(m_edCustomerSearch, &QLineEdit::returnPressed, this, &QuickPosWindow::takeSearchedCustomer);
    // Activating a row takes the customer the same way as the use button and Enter in the search
    // box.
    connect(m_customerGrid, &QTableView::activated, this, [this] { takeSearchedCustomer(); });
    // Changing the order reloads the list in the new order and puts the keyboard back into the
    // search box.
    connect(m_customerBy, &QButtonGroup::idClicked, this, [this] {
        reloadCustomers();
        m_edCustomerSearch->setFocus();
    });
    connect(m_btnCustomerUse, &QPushButton::clicked, this, &QuickPosWindow::takeSearchedCustomer);
    // Cancel acts like Escape, which returns to the main page with the customer code box focused.
    connect(m_btnCustomerCancel, &QPushButton::clicked, this, &QuickPosWindow::escapeKey);
    connect(m_btnCustomerRefresh, &QPushButton::clicked, this, &QuickPosWindow::reloadCustomers);
    return page;
}

QWidget *QuickPosWindow::buildProductPage()
{
    // A search box with a code-or-name choice above the product list and a 240-pixel picture box,
    // then use, cancel and refresh buttons.
    auto *page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("pageProducts"));
    auto *v = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    m_lblProductSearch = makeLabel(page, QStringLiteral("lblProductSearch"));
    m_edProductSearch = makeEdit(page, QStringLiteral("edProductSearch"));
    m_lblProductSearch->setBuddy(m_edProductSearch);
    auto *by = new QGroupBox(page);
    by->setObjectName(QStringLiteral("grpProductBy"));
    auto *byLayout = new QHBoxLayout(by);
    m_lblProductBy = makeLabel(by, QStringLiteral("lblProductBy"));
    byLayout->addWidget(m_lblProductBy);
    m_productBy = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        m_rbProductBy[i] = new QRadioButton(by);
        m_rbProductBy[i]->setObjectName(QStringLiteral("rbProductBy%1").arg(i));
        m_productBy->addButton(m_rbProductBy[i], i);
        byLayout->addWidget(m_rbProductBy[i]);
    }
    // The product list starts ordered and searched by name (id 1).
    m_rbProductBy[1]->setChecked(true);
    top->addWidget(m_lblProductSearch);
    top->addWidget(m_edProductSearch, 1);
    top->addWidget(by);
    v->addLayout(top);
    auto *middle = new QHBoxLayout;
    m_productModel = new QuickPosListModel(this);
    m_productGrid = makeGrid(page, QStringLiteral("grdProducts"), m_productModel);
    setBig(m_productGrid, 12, false);
    middle->addWidget(m_productGrid, 1);
    auto *pictureBox = new QVBoxLayout;
    m_productPicture = makeLabel(page, QStringLiteral("imgProduct"));
    m_productPicture->setFixedSize(240, 240);
    m_productPicture->setAlignment(Qt::AlignCenter);
    m_productPicture->setFrameShape(QFrame::Box);
    m_productPictureNote = makeLabel(page, QStringLiteral("lblProductPictureNote"));
    pictureBox->addWidget(m_productPicture);
    pictureBox->addWidget(m_productPictureNote);
    pictureBox->addStretch(1);
    middle->addLayout(pictureBox);
    v->addLayout(middle, 1);
    auto *buttons = new QHBoxLayout;
    m_btnProductUse = makeButton(page, QStringLiteral("btnProductUse"));
    m_btnProductCancel = makeButton(page, QStringLiteral("btnProductCancel"));
    m_btnProductRefresh = makeButton(page, QStringLiteral("btnProductRefresh"));
    buttons->addWidget(m_btnProductUse);
    buttons->addWidget(m_btnProductCancel);
    buttons->addStretch(1);
    buttons->addWidget(m_btnProductRefresh);
    v->addLayout(buttons);

    // Only typing moves the selection; openProductSearch calls locateProduct itself after setting
    // the box's text.
    connect(m_edProductSearch, &QLineEdit::textEdited, this, &QuickPosWindow::locateProduct);
    connect(m_edProductSearch, &QLineEdit::returnPressed, this, &QuickPosWindow::productSearchEnter);
    connect(m_productGrid, &QTableView::activated, this, [this] { takeSearchedProduct(); });
    // A single click adds the row's product as well as activation, so a touch on a row is enough.
    connect(m_productGrid, &QTableView::clicked, this, [this] { takeSearchedProduct(); });
    connect(m_productBy, &QButtonGroup::idClicked, this, [this] {
        reloadProducts();
        m_edProductSearch->setFocus();
    });
    connect(m_btnProductUse, &QPushButton::clicked, this, &QuickPosWindow::takeSearchedProduct);
    connect(m_btnProductCancel, &QPushButton::clicked, this, &QuickPosWindow::escapeKey);
    connect(m_btnProductRefresh, &QPushButton::clicked, this, &QuickPosWindow::reloadProducts);
    return page;
}

QWidget *QuickPosWindow::buildPaymentPage()
{
    // The payment page shows the title, the amount due, the cash box and the change, the currency
    // choice, the clear, OK and back buttons, a grid of banknote buttons on the right and the
    // finish button at the bottom.
    auto *page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("pagePayment"));
    auto *v = new QVBoxLayout(page);
    m_lblPayTitle = makeLabel(page, QStringLiteral("lblPayTitle"));
    m_lblPayTitle->setAlignment(Qt::AlignCenter);
    setBig(m_lblPayTitle, 20);
    v->addWidget(m_lblPayTitle);

    auto *middle = new QHBoxLayout;
    auto *amounts = new QGridLayout;
    amounts->setVerticalSpacing(10);
    m_lblPayTotalCaption = makeLabel(page, QStringLiteral("lblPayTotalCaption"));
    m_lblPayTotal = makeLabel(page, QStringLiteral("lblPayTotal"));
    m_lblCashCaption = makeLabel(page, QStringLiteral("lblCashCaption"));
    m_edCash = makeEdit(page, QStringLiteral("edCash"), 28);
    m_lblCashCaption->setBuddy(m_edCash);
    m_lblChangeCaption = makeLabel(page, QStringLiteral("lblChangeCaption"));
    m_lblChange = makeLabel(page, QStringLiteral("lblChange"));
    for (QLabel *caption : {m_lblPayTotalCaption, m_lblCashCaption, m_lblChangeCaption})
        setBig(caption, 18);
    // The total and change labels share the 28-point right-aligned framed look of the cash box
    // beside them.
    for (QWidget *w : {static_cast<QWidget *>(m_lblPayTotal), static_cast<QWidget *>(m_lblChange)}) {
        setBig(w, 28);
        static_cast<QLabel *>(w)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        static_cast<QLabel *>(w)->setFrameShape(QFrame::StyledPanel);
        w->setMinimumHeight(56);
    }
    m_edCash->setAlignment(Qt::AlignRight);
    m_edCash->setMinimumHeight(56);
    amounts->addWidget(m_lblPayTotalCaption, 0, 0);
    amounts->addWidget(m_lblPayTotal, 0, 1);
    amounts->addWidget(m_lblCashCaption, 1, 0);
    amounts->addWidget(m_edCash, 1, 1);
    amounts->addWidget(m_lblChangeCaption, 2, 0);
    amounts->addWidget(m_lblChange, 2, 1);

    auto *group = new QGroupBox(page);
    group->setObjectName(QStringLiteral("grpExchange"));
    // Kept so applyCaptions can set the group's title.
    m_exchangeGroup = group;
    auto *groupLayout = new QHBoxLayout(group);
    // The group ids 0 to 2 are the exchange choices passed to the session in chooseExchange; id 0
    // is the shop's own currency.
    m_exchange = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_rbExchange[i] = new QRadioButton(group);
        m_rbExchange[i]->setObjectName(QStringLiteral("rbExchange%1").arg(i));
        m_exchange->addButton(m_rbExchange[i], i);
        groupLayout->addWidget(m_rbExchange[i]);
    }
    amounts->addWidget(group, 3, 0, 1, 2);

    auto *cashButtons = new QHBoxLayout;
    m_btnCashClear = makeButton(page, QStringLiteral("btnCashClear"));
    m_btnCashOk = makeButton(page, QStringLiteral("btnCashOk"));
    m_btnPayBack = makeButton(page, QStringLiteral("btnPayBack"));
    for (QPushButton *b : {m_btnCashClear, m_btnCashOk, m_btnPayBack}) {
        setBig(b, 14);
        b->setMinimumHeight(52);
        cashButtons->addWidget(b);
    }
    amounts->addLayout(cashButtons, 4, 0, 1, 2);
    amounts->setRowStretch(5, 1);
    middle->addLayout(amounts, 3);

    auto *notes = new QGridLayout;
    notes->setSpacing(6);
    // One tool button per banknote, three to a row: the note at index 4 sits in row 1, column 1.
    // The captured index reaches addBanknote, and load() later sets text and pictures in the same
    // order, so m_banknoteButtons and banknotes() match index for index.
    const auto &banknotes = QuickPosPayment::banknotes();
    for (int i = 0; i < int(banknotes.size()); ++i) {
        auto *b = new QToolButton(page);
        b->setObjectName(QStringLiteral("btnMoney%1").arg(banknotes.at(i).label));
        b->setMinimumSize(120, 64);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setBig(b, 14);
        notes->addWidget(b, i / 3, i % 3);
        connect(b, &QToolButton::clicked, this, [this, i] { addBanknote(i); });
        m_banknoteButtons.append(b);
    }
    middle->addLayout(notes, 2);
    v->addLayout(middle, 1);

    m_btnFinish = makeButton(page, QStringLiteral("btnFinish"));
    m_btnFinish->setMinimumHeight(64);
    setBig(m_btnFinish, 20);
    v->addWidget(m_btnFinish);

    connect(m_exchange, &QButtonGroup::idClicked, this, &QuickPosWindow::chooseExchange);
    // Enter in an empty cash box does nothing, so an idle Enter neither opens the drawer nor
    // checks an amount.
    connect(m_edCash, &QLineEdit::returnPressed, this, [this] {
        if (!m_edCash->text().isEmpty())
            checkCash();
    });
    // The OK button checks the cash and opens the drawer whatever the box holds.
    connect(m_btnCashOk, &QPushButton::clicked, this, &QuickPosWindow::checkCash);
    connect(m_btnCashClear, &QPushButton::clicked, this, &QuickPosWindow::clearCash);
    connect(m_btnPayBack, &QPushButton::clicked, this, &QuickPosWindow::paymentBack);
    // Finishing is enabled only after an accepted check or a banknote press.
    connect(m_btnFinish, &QPushButton::clicked, this, &QuickPosWindow::finishBill);
    return page;
}

QWidget *QuickPosWindow::buildReprintPage()
{
    // A two-line note above the list of bills that can be printed again, with print and close
    // buttons.
    auto *page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("pageReprint"));
    auto *v = new QVBoxLayout(page);
    m_lblReprintNote1 = makeLabel(page, QStringLiteral("lblReprintNote1"));
    m_lblReprintNote2 = makeLabel(page, QStringLiteral("lblReprintNote2"));
    setBig(m_lblReprintNote1, 12);
    setBig(m_lblReprintNote2, 12);
    v->addWidget(m_lblReprintNote1);
    v->addWidget(m_lblReprintNote2);
    m_reprintModel = new QuickPosListModel(this);
    // Column 3 holds the formatted bill total that openReprint puts last in each row.
    m_reprintModel->setRightAligned({3});
    m_reprintGrid = makeGrid(page, QStringLiteral("grdReprint"), m_reprintModel);
    setBig(m_reprintGrid, 12, false);
    v->addWidget(m_reprintGrid, 1);
    auto *buttons = new QHBoxLayout;
    m_btnReprintPrint = makeButton(page, QStringLiteral("btnReprintPrint"));
    m_btnReprintClose = makeButton(page, QStringLiteral("btnReprintClose"));
    buttons->addWidget(m_btnReprintPrint);
    buttons->addStretch(1);
    buttons->addWidget(m_btnReprintClose);
    v->addLayout(buttons);
    // Activating a row prints it the same way as the print button.
    connect(m_reprintGrid, &QTableView::activated, this, [this] { reprintChosen(); });
    connect(m_btnReprintPrint, &QPushButton::clicked, this, &QuickPosWindow::reprintChosen);
    connect(m_btnReprintClose, &QPushButton::clicked, this, &QuickPosWindow::closeReprint);
    return page;
}

// --- loading and captions -------------------------------------------------------------------

void QuickPosWindow::load()
{
    // Opens the database from the application context. Settings, pricing scale and button faces
    // are read only when it opened; a DbError leaves the defaults in place. The session is created
    // in any case, so later handlers can always call it.
    AppContext &ctx = AppContext::instance();
    m_db = std::make_unique<Database>(ctx.databasePath);
    QString error;
    const bool opened = m_db->open(&error);
    PricingScale scale;
    QList<QuickButtonFace> faces;
    if (opened) {
        try {
            m_settings = QuickPosSettings::load(*m_db);
            scale = PricingScale::load(*m_db);
            faces = QuickButtonsTable::load(*m_db, Paths::programFolder() + QStringLiteral("pict_button/"));
        } catch (const DbError &) {
            // Defaults stand; every later step reports its own failure.
        }
    }
    // The screen language and the window kind both come from the settings; the kind is picked for
    // the application's document mode.
    m_language = m_settings.langque;
    m_kind = m_settings.kindFor(ctx.documentMode);
    // The session keeps references to the database and settings and takes the pricing thresholds
    // from the loaded scale.
    m_session = std::make_unique<QuickPosSession>(*m_db, m_settings, m_kind, scale.thresholds);
    m_lineModel->setLanguage(m_language);
    m_buttons->setFaces(faces);

    // A banknote whose picture file is missing shows its label as text; one with a picture shows
    // only the 110 by 56 icon, and the label becomes its tooltip.
    const auto &banknotes = QuickPosPayment::banknotes();
    for (int i = 0; i < m_banknoteButtons.size(); ++i) {
        QToolButton *b = m_banknoteButtons.at(i);
        const QuickPosPayment::Banknote &note = banknotes.at(i);
        QPixmap picture(programFile(QStringLiteral("pict_money/") + note.file));
        b->setText(note.label);
        if (picture.isNull()) {
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        } else {
            b->setIcon(QIcon(picture));
            b->setIconSize(QSize(110, 56));
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            b->setToolTip(note.label);
        }
    }
    // The help button keeps its "?" text unless the help picture is found.
    QPixmap help(programFile(QStringLiteral("pict_help.jpg")));
    if (!help.isNull()) {
        m_btnHelp->setIcon(QIcon(help));
        m_btnHelp->setIconSize(QSize(36, 30));
        m_btnHelp->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    // Kind 2 gets the blue large total on blue.jpg; every other kind the black background.
    m_largeTotal->setBlue(m_kind == 2);
    m_largeTotal->setBackgroundPicture(m_kind == 2 ? QStringLiteral("blue.jpg") : QStringLiteral("black.jpg"));

    // Captions come before resetScreen, and the main page is shown only after m_loaded is set, so
    // handleKey starts acting once the screen is complete.
    applyCaptions();
    resetScreen();
    m_loaded = true;
    showPage(Page::Main);
    // A failed open is reported after the main page is up, with the database's error text on a
    // second line.
    if (!opened)
        tell(QuickPosTexts::cannotProcess(m_language) + QStringLiteral("\n") + error);
    focusCustomerCode();
}

void QuickPosWindow::applyCaptions()
{
    // Captions are chosen by screen language and window kind, so the same window reads differently
    // for each kind.
    const QuickPosTexts::Captions c = QuickPosTexts::captions(m_language, m_kind);
    setWindowTitle(c.windowTitle);
    m_lblKind->setText(c.kindName);
    m_lblCustomerCode->setText(c.customerCode);
    m_btnWalkIn->setText(c.walkIn);
    m_btnCustomerSearch->setText(c.customerSearch);
    m_lblProductCode->setText(c.productCode);
    m_lblQuantity->setText(c.quantity);
    m_lblLineDiscount->setText(c.lineDiscount);
    m_btnProductSearch->setText(c.productSearch);
    m_btnDeleteLine->setText(c.deleteLine);
    m_btnDeleteBill->setText(c.deleteBill);
    m_btnReprint->setText(c.reprint);
    m_btnCashDiscount->setText(c.cashDiscount);
    m_btnPercent->setText(c.percentDiscount);
    m_btnClose->setText(c.close);
    m_btnHold->setText(c.hold);
    m_btnResume->setText(c.resume);
    m_lblCashDiscount->setText(c.cashDiscountLabel);
    m_lblCashDiscountUnit->setText(c.cashDiscountUnit);
    m_lblPercent->setText(c.percentLabel);
    m_lblPercentUnit->setText(c.percentUnit);
    m_lblCreditCaption->setText(c.credit);
    m_lblDueCaption->setText(c.dueDate);
    m_lblTaxCaption->setText(c.tax);
    m_lblDiscountCaption->setText(c.discountTotal);
    m_lblTotalCaption->setText(c.grandTotal);
    // The line columns are sized here, after the headers are set, because the headers come with
    // the captions.
    m_lineModel->setHeaders(c.lineColumns);
    // The name takes what the fixed columns leave, so a 13-digit barcode and the amount are
    // never pushed out of sight.
    m_grid->setColumnWidth(QuickPosLineModel::Code, 104);
    m_grid->setColumnWidth(QuickPosLineModel::Quantity, 58);
    m_grid->setColumnWidth(QuickPosLineModel::Unit, 50);
    m_grid->setColumnWidth(QuickPosLineModel::UnitPrice, 74);
    m_grid->setColumnWidth(QuickPosLineModel::Discount, 46);
    m_grid->setColumnWidth(QuickPosLineModel::Amount, 84);
    m_grid->horizontalHeader()->setSectionResizeMode(QuickPosLineModel::Name, QHeaderView::Stretch);
    m_btnLookup->setToolTip(c.productLookupHint);
    m_btnHelp->setToolTip(c.helpHint);

    m_lblCustomerSearch->setText(c.searchText);
    m_lblCustomerBy->setText(c.searchBy);
    m_rbCustomerBy[0]->setText(c.customerByCode);
    m_rbCustomerBy[1]->setText(c.customerByName);
    m_rbCustomerBy[2]->setText(c.customerByTel);
    m_customerModel->setHeaders(c.customerColumns);
    m_btnCustomerUse->setText(c.searchUse);
    m_btnCustomerCancel->setText(c.searchCancel);
    m_btnCustomerRefresh->setText(c.refresh);
    m_lblProductSearch->setText(c.searchText);
    m_lblProductBy->setText(c.searchBy);
    m_rbProductBy[0]->setText(c.productByCode);
    m_rbProductBy[1]->setText(c.productByName);
    m_productModel->setHeaders(c.productColumns);
    m_btnProductUse->setText(c.searchUse);
    m_btnProductCancel->setText(c.searchCancel);
    m_btnProductRefresh->setText(c.refresh);
    m_lblReprintNote1->setText(c.reprintNote1);
    m_lblReprintNote2->setText(c.reprintNote2);
    m_reprintModel->setHeaders(c.reprintColumns);
    m_btnReprintPrint->setText(c.reprintPrint);
    m_btnReprintClose->setText(c.reprintClose);

    // The payment captions hold the field names, the exchange group's title and items, and the
    // title shown when the payment page opens.
    const QuickPosTexts::PaymentCaptions p = QuickPosTexts::paymentCaptions(m_language);
    m_lblPayTotalCaption->setText(p.total);
    m_lblCashCaption->setText(p.cash);
    m_lblChangeCaption->setText(p.change);
    m_btnPayBack->setText(p.back);
    m_btnCashClear->setText(p.clear);
    m_btnCashOk->setText(p.ok);
    m_btnFinish->setText(p.finish);
    static_cast<QGroupBox *>(m_exchangeGroup)->setTitle(p.exchangeGroup);
    // QStringList::value gives an empty text when fewer than three items come back, so a missing
    // currency leaves its radio button blank.
    for (int i = 0; i < 3; ++i)
        m_rbExchange[i]->setText(p.exchangeItems.value(i));

    // The VAT window has no cash discount in baht.
    const bool flat = m_kind != 2;
    m_btnCashDiscount->setVisible(flat);
    m_lblDiscountCaption->setVisible(flat);
    m_lblDiscountTotal->setVisible(flat);
}

// --- window events --------------------------------------------------------------------------

void QuickPosWindow::showEvent(QShowEvent *event)
{
    // Only the first showing moves the window, and only when it is a top-level window, to the
    // screen's top-left corner; later showings keep wherever it was left.
    QWidget::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (isWindow())
            move(0, 0);
    }
}

void QuickPosWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The m_loaded check leaves activations that happen while the window is still being built
    // alone.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_loaded) {
        // Every activation: the held-bill buttons stay hidden here and the indicator is cleared.
        m_btnHold->hide();
        m_btnResume->hide();
        m_largeTotal->setHeldBill(QString());
    }
}

void QuickPosWindow::closeEvent(QCloseEvent *event)
{
    // On English screens the question is empty and the window closes without asking; otherwise
    // anything but Yes keeps it open.
    const QString question = QuickPosTexts::closeQuestion(m_language);
    if (!question.isEmpty() && Prompter::instance().ask(question) != Prompter::Answer::Yes) {
        event->ignore();
        return;
    }
    // The application's open flag is cleared only when the close is accepted.
    AppContext::instance().quickPosOpen = false;
    event->accept();
}

bool QuickPosWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Example: with the product code box focused, F1 is first delivered to that box, handled here
    // and consumed; if the box let a key pass to its page, the page is not the first widget and
    // the key is ignored.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        // Only the first delivery counts: a key a control leaves unused travels on to its
        // parents, and must not act a second time.
        QWidget *first = QApplication::focusWidget();
        // With no focus, or focus in another window such as a pop-up, only keys sent to this
        // window itself are handled.
        if (!first || first->window() != this)
            first = this;
        // Returning true consumes the key: with a bill open, Delete removes the current line and
        // never deletes a character from the product box; with no bill, handleKey returns false
        // and the box gets the Delete.
        if (watched == first && handleKey(static_cast<QKeyEvent *>(event)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

QuickPosWindow::Page QuickPosWindow::page() const
{
    // Maps the stack's current widget back to a page; anything not recognised, the loading page
    // included, counts as Loading.
    QWidget *current = m_pages->currentWidget();
    if (current == m_mainPage)
        return Page::Main;
    if (current == m_customerPage)
        return Page::Customers;
    if (current == m_productPage)
        return Page::Products;
    if (current == m_paymentPage)
        return Page::Payment;
    if (current == m_reprintPage)
        return Page::Reprint;
    return Page::Loading;
}

void QuickPosWindow::showPage(Page page)
{
    switch (page) {
    case Page::Loading:
        m_pages->setCurrentWidget(m_loadingPage);
        break;
    case Page::Main:
        m_pages->setCurrentWidget(m_mainPage);
        break;
    case Page::Customers:
        m_pages->setCurrentWidget(m_customerPage);
        break;
    case Page::Products:
        m_pages->setCurrentWidget(m_productPage);
        break;
    case Page::Payment:
        m_pages->setCurrentWidget(m_paymentPage);
        break;
    case Page::Reprint:
        m_pages->setCurrentWidget(m_reprintPage);
        break;
    }
}

// --- keys -----------------------------------------------------------------------------------

bool QuickPosWindow::handleKey(QKeyEvent *event)
{
    // Before loading is done every key is swallowed. The function keys are always consumed, even
    // when their condition fails, so they never reach a control; the other keys are consumed only
    // when they act.
    const Page p = page();
    if (p == Page::Loading || !m_loaded)
        return true;
    // Only the numeric keypad's * and - act as quantity and line discount keys; the same keys on
    // the main keyboard are left to the text box.
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const bool onMain = p == Page::Main;
    const bool open = billOpen();
    switch (event->key()) {
    case Qt::Key_Escape:
        escapeKey();
        return true;
    // F1 opens the product lookup on every page but payment.
    case Qt::Key_F1:
        if (p != Page::Payment)
            openLookup();
        return true;
    case Qt::Key_F3:
        if (onMain)
            cashDiscountKey();
        return true;
    case Qt::Key_F4:
        // F4 applies whatever the percent box holds to all lines without showing the panel;
        // resetScreen leaves "0" there.
        if (onMain && open)
            applyPercentKey();
        return true;
    case Qt::Key_F5:
        if (onMain && m_btnCustomerSearch->isEnabled())
            openCustomerSearch();
        return true;
    case Qt::Key_F6:
        // F6 moves the keyboard to the first picture button, if the panel has one and is enabled;
        // Enter then presses it through the Return case below.
        if (onMain && open && m_buttons->isEnabled() && m_buttons->button(0))
            m_buttons->button(0)->setFocus();
        return true;
    case Qt::Key_F8:
        if (onMain && m_btnProductSearch->isEnabled())
            openProductSearch();
        return true;
    case Qt::Key_F9:
        if (onMain && open)
            quantityKey();
        return true;
    case Qt::Key_F11:
        if (onMain && open)
            lineDiscountKey();
        return true;
    case Qt::Key_F12:
        // F12 closes the sale only while the close button is enabled, which showBillOpened and
        // resetScreen control.
        if (onMain && open && m_btnClose->isEnabled())
            closeSaleKey();
        return true;
    case Qt::Key_Print:
        if (onMain && m_btnReprint->isEnabled())
            openReprint();
        return true;
    case Qt::Key_Asterisk:
        if (keypad && onMain && open) {
            quantityKey();
            return true;
        }
        return false;
    case Qt::Key_Minus:
        if (keypad && onMain && open) {
            lineDiscountKey();
            return true;
        }
        return false;
    case Qt::Key_Delete:
        if (onMain && open) {
            deleteLineKey();
            return true;
        }
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (onMain && open) {
            moveLine(event->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused button is pressed with Enter as well as with the space bar.
        if (auto *b = qobject_cast<QAbstractButton *>(QApplication::focusWidget())) {
            // A focused button elsewhere, a disabled one or a hidden one is not pressed; returning
            // false lets a line edit emit its returnPressed as usual.
            if (b->window() == this && b->isEnabled() && b->isVisible()) {
                b->click();
                return true;
            }
        }
        return false;
    default:
        return false;
    }
}

void QuickPosWindow::escapeKey()
{
    // Escape backs out by page: search pages return to main with the right box focused, the
    // reprint page closes, and on main or payment an open bill is offered for deletion.
    switch (page()) {
    case Page::Customers:
        showPage(Page::Main);
        focusCustomerCode();
        return;
    case Page::Products:
        showPage(Page::Main);
        focusProductCode();
        return;
    case Page::Reprint:
        closeReprint();
        return;
    case Page::Main:
    case Page::Payment:
        if (billOpen() && m_btnDeleteBill->isEnabled())
            deleteBillKey();
        return;
    case Page::Loading:
        return;
    }
}

// --- the screen -----------------------------------------------------------------------------

void QuickPosWindow::tell(const QString &text)
{
    // An empty text shows nothing, so callers such as chooseExchange can pass a message that may
    // be empty.
    if (!text.isEmpty())
        Prompter::instance().info(text);
}

bool QuickPosWindow::billOpen() const
{
    // False until the session exists, so handlers called during construction treat the window as
    // having no bill.
    return m_session && m_session->hasBill();
}

bool QuickPosWindow::touch() const
{
    // Touch mode is on only when the setting is exactly "1"; it makes the on-screen keypad pop up
    // after each step.
    return m_settings.touch == QLatin1String("1");
}

int QuickPosWindow::currentLine() const
{
    // Returns -1 when the grid has no current row.
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void QuickPosWindow::focusProductCode()
{
    // Switching to the main page first makes the box visible, so setFocus reaches it.
    if (page() != Page::Main)
        showPage(Page::Main);
    m_edProduct->setFocus();
}

void QuickPosWindow::focusCustomerCode()
{
    if (page() != Page::Main)
        showPage(Page::Main);
    m_edCustomer->setFocus();
    // Selecting the whole code lets the next scan or keypad entry replace it.
    m_edCustomer->selectAll();
}

void QuickPosWindow::resetScreen()
{
    // The session's bill is reset first so showTotals at the end reads the reset totals; the guard
    // covers a call before the session exists.
    if (m_session)
        m_session->resetBill();
    m_largeTotal->reset();
    m_largeTotal->lineLabel()->hide();
    m_lineModel->setLines({});
    // Bill buttons wait for a bill, and those that need lines wait for refreshBill to find lines.
    for (QWidget *w : {static_cast<QWidget *>(m_btnCashDiscount), static_cast<QWidget *>(m_btnPercent),
                       static_cast<QWidget *>(m_btnDeleteLine), static_cast<QWidget *>(m_btnDeleteBill),
                       static_cast<QWidget *>(m_btnClose), static_cast<QWidget *>(m_btnLineUp),
                       static_cast<QWidget *>(m_btnLineDown)})
        w->setEnabled(false);
    m_lblCredit->clear();
    m_lblDue->clear();
    // The customer box returns to the walk-in code "0", quantity to "1" and line discount to "0".
    m_edCustomer->setText(QStringLiteral("0"));
    clearCustomerFields();
    m_edProduct->clear();
    m_edQuantity->setText(QStringLiteral("1"));
    m_edLineDiscount->setText(QStringLiteral("0"));
    m_edCustomer->setEnabled(true);
    m_edCustomer->setReadOnly(false);
    m_btnWalkIn->setEnabled(true);
    m_btnReprint->setEnabled(true);
    m_btnCustomerSearch->setEnabled(true);
    // Product entry and picture buttons stay disabled until a bill opens; only the customer box,
    // walk-in, reprint and customer search are usable.
    for (QWidget *w : {static_cast<QWidget *>(m_edProduct), static_cast<QWidget *>(m_edQuantity),
                       static_cast<QWidget *>(m_edLineDiscount), static_cast<QWidget *>(m_btnProductSearch),
                       static_cast<QWidget *>(m_buttons)})
        w->setEnabled(false);
    m_edCashDiscount->setText(QStringLiteral("0"));
    m_cashDiscountPanel->hide();
    m_edPercent->setText(QStringLiteral("0"));
    m_percentPanel->hide();
    showTotals();
}

void QuickPosWindow::showCustomer()
{
    // Does nothing unless the session holds a customer.
    if (!m_session->hasCustomer())
        return;
    const QuickPosCustomer &c = m_session->customer();
    m_lblCustomerName->setText(c.name);
    m_lblAddress->setText(c.addressLine());
    m_lblContact->setText(c.contactLine());
    // The customer's own discount fills the line discount box, so every line added afterwards
    // starts with it.
    m_edLineDiscount->setText(QuickPosPayment::plain(c.disc));
    m_lblCredit->setText(c.cre);
    m_lblDue->setText(m_session->dueDate());
    m_lineModel->setLines({});
    showTotals();
}

void QuickPosWindow::clearCustomerFields()
{
    m_lblCustomerName->clear();
    m_lblAddress->clear();
    m_lblContact->clear();
    m_lblCredit->clear();
    m_lblDue->clear();
}

void QuickPosWindow::showBillOpened()
{
    // The customer box becomes read-only, not disabled; enterCustomer and takeSearchedCustomer
    // both refuse while the bill is open.
    m_largeTotal->setBillNumber(m_session->billNo());
    m_largeTotal->setLineCount(m_session->lineCounter());
    m_edCustomer->setReadOnly(true);
    m_btnWalkIn->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(m_edProduct), static_cast<QWidget *>(m_edQuantity),
                       static_cast<QWidget *>(m_edLineDiscount), static_cast<QWidget *>(m_btnProductSearch),
                       static_cast<QWidget *>(m_buttons), static_cast<QWidget *>(m_btnClose),
                       static_cast<QWidget *>(m_btnDeleteBill)})
        w->setEnabled(true);
    // Hold follows what the session's held-bill state allows, while resume is always enabled here;
    // both buttons stay hidden in this window.
    m_btnHold->setEnabled(m_session->held().canHold());
    m_btnResume->setEnabled(true);
    // Reprint and customer search are locked while the bill is open and come back only through
    // resetScreen or finishingStep.
    m_btnReprint->setEnabled(false);
    m_btnCustomerSearch->setEnabled(false);
    refreshBill();
    focusProductCode();
    // In touch mode the keypad for the product code opens at once.
    if (touch())
        keypadFor(KeypadTarget::Product);
}

void QuickPosWindow::refreshBill()
{
    // Reloads every line from the session and moves to the last one, so the newest line is visible
    // and is the one Delete removes.
    m_lineModel->setLines(m_session->lines());
    const int rows = m_lineModel->rowCount();
    if (rows > 0) {
        const QModelIndex last = m_lineModel->index(rows - 1, 0);
        m_grid->setCurrentIndex(last);
        m_grid->scrollTo(last);
    }
    // Line-dependent buttons follow whether the bill has lines, so deleting the last line disables
    // them again.
    const bool lines = m_session->hasLines();
    m_btnCashDiscount->setEnabled(lines);
    m_btnPercent->setEnabled(lines);
    m_btnDeleteLine->setEnabled(lines);
    m_btnLineUp->setEnabled(lines);
    m_btnLineDown->setEnabled(lines);
    m_largeTotal->setLineCount(m_session->lineCounter());
    // The line counter label appears once the counter passes 0; resetScreen hides it again.
    if (m_session->lineCounter() > 0)
        m_largeTotal->lineLabel()->show();
    showTotals();
}

void QuickPosWindow::showTotals()
{
    // Without a session a default BillTotals is shown.
    const BillTotals t = m_session ? m_session->totals() : BillTotals();
    m_lblDiscountTotal->setText(BillTotals::display(t.discount));
    m_lblTax->setText(BillTotals::display(t.tax));
    m_lblTotal->setText(BillTotals::display(t.sumTotal));
    m_largeTotal->setTotal(t.sumTotal);
}

void QuickPosWindow::moveLine(int step)
{
    const int rows = m_lineModel->rowCount();
    if (rows == 0)
        return;
    // The new row is clamped to the list: with 5 rows and no current row (-1), a step of -1 gives
    // qBound(0, -2, 4) = 0; a step of +1 from row 4 stays at 4.
    const int row = qBound(0, currentLine() + step, rows - 1);
    m_grid->setCurrentIndex(m_lineModel->index(row, 0));
    m_grid->scrollTo(m_lineModel->index(row, 0));
}

// --- customer and bill ----------------------------------------------------------------------

void QuickPosWindow::enterCustomer()
{
    // Ignored while a bill is open or the box is disabled; in touch mode an empty box opens the
    // customer keypad instead.
    if (billOpen() || !m_edCustomer->isEnabled())
        return;
    const QString text = m_edCustomer->text();
    if (text.isEmpty()) {
        if (touch())
            keypadFor(KeypadTarget::Customer);
        return;
    }
    takeCustomerText(text);
}

void QuickPosWindow::takeCustomerText(const QString &text)
{
    // NotFound empties the box for a new code; Failed keeps the text so it can be entered again.
    switch (m_session->takeCustomer(text)) {
    case QuickPosSession::CustomerStatus::NotFound:
        tell(QuickPosTexts::customerNotFound());
        m_edCustomer->clear();
        focusCustomerCode();
        return;
    case QuickPosSession::CustomerStatus::Failed:
        tell(QuickPosTexts::cannotProcess(m_language));
        focusCustomerCode();
        return;
    case QuickPosSession::CustomerStatus::Found:
        break;
    }
    showCustomer();
    continueWithCustomer();
}

void QuickPosWindow::continueWithCustomer()
{
    // Any setting other than "0" requires a sales person to confirm before the bill opens; focus
    // goes back to where it was after the check.
    if (m_settings.posPass != QLatin1String("0")) {
        QWidget *before = QApplication::focusWidget();
        const bool confirmed = m_salesPersonCheck(this);
        regainFocus(before);
        // A refused check drops the customer and restores the screen as it was before the code was
        // entered.
        if (!confirmed) {
            m_session->clearCustomer();
            clearCustomerFields();
            m_edLineDiscount->setText(QStringLiteral("0"));
            focusCustomerCode();
            return;
        }
    }
    // Only Opened leads on; SeriesFull and Locked are told, NotNumbered is told nothing here, and
    // all three fall through to dropping the customer.
    const QuickPosSession::OpenOutcome opened = m_session->openBill();
    switch (opened.status) {
    case QuickPosSession::OpenOutcome::Status::Opened:
        showBillOpened();
        return;
    case QuickPosSession::OpenOutcome::Status::SeriesFull:
        tell(NumberSeries::seriesFullMessage(m_session->seriesHead()));
        break;
    case QuickPosSession::OpenOutcome::Status::Locked:
        tell(QuickPosTexts::billLock());
        break;
    case QuickPosSession::OpenOutcome::Status::NotNumbered:
        break;
    }
    // No bill: the screen goes back to where it was before the customer was entered.
    m_session->clearCustomer();
    clearCustomerFields();
    m_edLineDiscount->setText(QStringLiteral("0"));
    focusCustomerCode();
}

// --- lines ----------------------------------------------------------------------------------

void QuickPosWindow::enterProduct()
{
    // Ignored without a bill; a code of only blanks is ignored too, while a real code is passed on
    // untrimmed.
    if (!billOpen())
        return;
    const QString code = m_edProduct->text();
    if (code.trimmed().isEmpty())
        return;
    addProductCode(code);
}

void QuickPosWindow::addProductCode(const QString &code)
{
    using Status = QuickPosSession::AddOutcome::Status;
    // The session reads the quantity and line discount straight from their boxes, so those boxes
    // must hold the values for this line.
    const QuickPosSession::AddOutcome out = m_session->addProduct(code, m_edQuantity->text(), m_edLineDiscount->text());
    switch (out.status) {
    case Status::Added:
        // After a line is added the quantity returns to "1" but the line discount stays, so the
        // customer's discount applies to the next line too.
        m_edQuantity->setText(QStringLiteral("1"));
        m_edProduct->clear();
        refreshBill();
        // A failed repricing is told after the bill has been redrawn with the added line.
        if (out.repriceFailed)
            tell(Pricing::failedMessage());
        focusProductCode();
        return;
    case Status::NoBill:
    case Status::EmptyCode:
        focusProductCode();
        return;
    case Status::NotFound:
        tell(QuickPosTexts::productNotFound(m_language));
        m_edQuantity->setText(QStringLiteral("1"));
        m_edProduct->clear();
        focusProductCode();
        return;
    // The product code is kept, so after the quantity is corrected Enter in the product box adds
    // the same product again.
    case Status::BadQuantity:
        tell(QuickPosTexts::quantityNotNumber(m_language));
        showPage(Page::Main);
        m_edQuantity->setFocus();
        m_edQuantity->selectAll();
        return;
    case Status::BadDiscount:
        tell(QuickPosTexts::discountNotNumber(m_language));
        showPage(Page::Main);
        m_edLineDiscount->setFocus();
        m_edLineDiscount->selectAll();
        return;
    case Status::StockShort:
        // The message names the quantity still available, which the session returns.
        tell(StockGuard::counterShortMessageIn(m_language, out.available));
        m_edQuantity->setText(QStringLiteral("1"));
        m_edProduct->clear();
        focusProductCode();
        return;
    case Status::Locked:
        tell(QuickPosTexts::lineLock(m_language));
        focusProductCode();
        return;
    }
}

void QuickPosWindow::sellButton(const QString &code)
{
    // Picture buttons act only with a bill open and the main page showing.
    if (!billOpen() || page() != Page::Main)
        return;
    std::optional<QString> product;
    try {
        // A button code is mapped to a product code; a DbError is reported the same as a button
        // with no product.
        product = QuickButtonsTable::productOf(*m_db, code);
    } catch (const DbError &) {
        product.reset();
    }
    if (!product) {
        tell(QuickPosTexts::productNotFound(m_language));
        m_edProduct->clear();
        focusProductCode();
        return;
    }
    // The product code appears in the box while it is added and is cleared afterwards whatever the
    // outcome.
    m_edProduct->setText(*product);
    addProductCode(*product);
    m_edProduct->clear();
}

void QuickPosWindow::enterQuantity()
{
    // Only checks that the quantity reads as a number; any further check on the value belongs to
    // the session when a line is added.
    if (!QuickPosPayment::readNumber(m_edQuantity->text())) {
        tell(QuickPosTexts::quantityNotNumber(m_language));
        m_edQuantity->setFocus();
        m_edQuantity->selectAll();
        return;
    }
    focusProductCode();
}

void QuickPosWindow::enterLineDiscount()
{
    const QString text = m_edLineDiscount->text();
    // An empty discount box is accepted; only text that does not read as a number is refused.
    if (!text.trimmed().isEmpty() && !QuickPosPayment::readNumber(text)) {
        tell(QuickPosTexts::discountNotNumber(m_language));
        m_edLineDiscount->setFocus();
        m_edLineDiscount->selectAll();
        return;
    }
    focusProductCode();
}

void QuickPosWindow::quantityKey()
{
    // Starting a new quantity clears a half-typed product code and sets the quantity back to "1",
    // so the keyboard or keypad entry replaces it.
    m_edProduct->clear();
    m_edQuantity->setText(QStringLiteral("1"));
    if (touch()) {
        keypadFor(KeypadTarget::Quantity);
        return;
    }
    m_edQuantity->setFocus();
    m_edQuantity->selectAll();
}

void QuickPosWindow::lineDiscountKey()
{
    if (touch()) {
        keypadFor(KeypadTarget::LineDiscount);
        return;
    }
    m_edLineDiscount->setFocus();
    m_edLineDiscount->selectAll();
}

void QuickPosWindow::cashDiscountKey()
{
    // Refused on kind 2, with no bill, or with no lines.
    if (m_kind == 2 || !billOpen() || !m_session->hasLines())
        return;
    m_cashDiscountPanel->show();
    m_edCashDiscount->setFocus();
    m_edCashDiscount->selectAll();
    if (touch())
        keypadFor(KeypadTarget::BahtAll);
}

void QuickPosWindow::enterCashDiscount()
{
    using Status = QuickPosSession::ChangeOutcome::Status;
    // The panel is hidden first and shown again only when the number cannot be read.
    m_cashDiscountPanel->hide();
    const QuickPosSession::ChangeOutcome out = m_session->setCashDiscount(m_edCashDiscount->text());
    switch (out.status) {
    case Status::BadNumber:
        tell(QuickPosTexts::discountNotNumber(m_language));
        m_cashDiscountPanel->show();
        m_edCashDiscount->setFocus();
        m_edCashDiscount->selectAll();
        return;
    case Status::Locked:
        tell(QuickPosTexts::lineLock(m_language));
        // When the session is locked the box shows the discount the session still holds, not the
        // one typed.
        m_edCashDiscount->setText(QuickPosPayment::plain(m_session->cashDiscount()));
        break;
    case Status::Done:
    case Status::Ignored:
        break;
    }
    showTotals();
    focusProductCode();
}

void QuickPosWindow::applyPercentKey()
{
    using Status = QuickPosSession::ChangeOutcome::Status;
    // Reads the percent box; on success the whole bill is redrawn because every line's discount
    // changes.
    const QuickPosSession::ChangeOutcome out = m_session->applyPercentToAll(m_edPercent->text());
    switch (out.status) {
    case Status::BadNumber:
        tell(QuickPosTexts::discountNotNumber(m_language));
        break;
    case Status::Locked:
        tell(QuickPosTexts::lineLock(m_language));
        break;
    case Status::Done:
        refreshBill();
        break;
    case Status::Ignored:
        break;
    }
    focusProductCode();
}

void QuickPosWindow::showPercentPanel()
{
    // Needs a bill with lines; in touch mode the keypad for the percent opens at once.
    if (!billOpen() || !m_session->hasLines())
        return;
    m_percentPanel->show();
    m_edPercent->setFocus();
    m_edPercent->selectAll();
    if (touch())
        keypadFor(KeypadTarget::PercentAll);
}

void QuickPosWindow::enterPercent()
{
    // Entering the percent hides the panel before applying it.
    m_percentPanel->hide();
    applyPercentKey();
}

void QuickPosWindow::deleteLineKey()
{
    using Status = QuickPosSession::ChangeOutcome::Status;
    const int row = currentLine();
    // Needs a bill and a current row that still exists among the session's lines.
    if (!billOpen() || row < 0 || row >= m_session->lines().size())
        return;
    // The line's own id is read before the question, so the deletion aims at that line whatever
    // the grid shows meanwhile.
    const qint64 lineAuto = m_session->lines().at(row).lineAuto;
    const Prompter::Answer answer = Prompter::instance().ask(QuickPosTexts::deleteLineQuestion(m_language), true,
                                                             QuickPosTexts::deleteLineCaption(m_language));
    // Yes deletes and redraws, No tells the deletion was cancelled and recomputes the totals, any
    // other answer changes nothing.
    if (answer == Prompter::Answer::Yes) {
        const QuickPosSession::ChangeOutcome out = m_session->deleteLine(lineAuto);
        if (out.status == Status::Locked)
            tell(QuickPosTexts::lineLock(m_language));
        refreshBill();
        if (out.repriceFailed)
            tell(Pricing::failedMessage());
    } else if (answer == Prompter::Answer::No) {
        tell(QuickPosTexts::deleteLineCancelled(m_language));
        m_session->recomputeTotals();
        showTotals();
    }
    // In each case the product box is cleared and gets the keyboard back.
    m_edProduct->clear();
    focusProductCode();
}

void QuickPosWindow::deleteBillKey()
{
    if (!billOpen())
        return;
    // Only a Yes deletes the bill.
    if (Prompter::instance().ask(QuickPosTexts::deleteBillQuestion(m_language)) != Prompter::Answer::Yes)
        return;
    const QuickPosSession::DeleteBillOutcome out = m_session->deleteBill();
    // A failed counter rebuild is told even when the bill was deleted; a bill that was not deleted
    // leaves the screen as it was.
    if (out.counterFailed)
        tell(NumberSeries::rebuildFailedMessage());
    if (!out.deleted) {
        tell(QuickPosTexts::cannotProcess(m_language));
        return;
    }
    // A deleted bill returns the screen to its empty state waiting for a customer.
    tell(QuickPosTexts::billDeleted(m_language));
    resetScreen();
    showPage(Page::Main);
    focusCustomerCode();
}

void QuickPosWindow::openLookup()
{
    QWidget *before = QApplication::focusWidget();
    {
        // The dialog lives in its own block, so it is destroyed before the focus returns.
        ShowProductDialog dialog(*m_db, m_language, this);
        dialog.exec();
    }
    regainFocus(before);
}

void QuickPosWindow::regainFocus(QWidget *before)
{
    // Back from a pop-up: the keyboard returns to where it was.
    activateWindow();
    // Focus goes back only to a widget of this window that is still visible and enabled.
    if (before && before->window() == this && before->isVisible() && before->isEnabled())
        before->setFocus();
}

void QuickPosWindow::openHelp()
{
    // The manual is looked up under the program folder without regard to case; when it is missing
    // the message in the screen language names the path searched.
    const QString file = programFile(QStringLiteral("book_vorlak/pos.pdf"));
    if (!QFileInfo::exists(file)) {
        tell(Lang::pickIn(m_language, QStringLiteral("ไม่พบคู่มือ ") + file, QStringLiteral("The manual was not found: ") + file,
                          QStringLiteral("ບໍ່ພົບຄູ່ມື ") + file));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

// --- search pages ---------------------------------------------------------------------------

void QuickPosWindow::openCustomerSearch()
{
    // Customer search is offered only while no bill is open.
    if (billOpen() || !m_btnCustomerSearch->isEnabled())
        return;
    // The list is reloaded each time it opens; clearing the search box does not emit textEdited,
    // so the first row stays selected.
    reloadCustomers();
    showPage(Page::Customers);
    m_edCustomerSearch->clear();
    m_edCustomerSearch->setFocus();
}

void QuickPosWindow::reloadCustomers()
{
    // With no radio button checked, checkedId() is -1 and the list falls back to order 0.
    const int choice = qMax(0, m_customerBy->checkedId());
    QList<QStringList> rows;
    try {
        rows = m_session->customerRows(static_cast<QuickPosSession::CustomerOrder>(choice));
    } catch (const DbError &) {
        // On a DbError the list is shown empty after the message.
        tell(QuickPosTexts::cannotProcess(m_language));
    }
    m_customerModel->setRows(rows);
    if (!rows.isEmpty())
        m_customerGrid->setCurrentIndex(m_customerModel->index(0, 0));
}

void QuickPosWindow::locateCustomer(const QString &text)
{
    // The checked id, clamped to 0...2, is the model column searched; the row whose value in that
    // column starts with the typed text becomes current, and no match leaves the selection as it
    // was.
    const int column = qBound(0, m_customerBy->checkedId(), 2);
    const int row = Users::locatePrefix(m_customerModel->column(column), text);
    if (row >= 0) {
        m_customerGrid->setCurrentIndex(m_customerModel->index(row, column));
        m_customerGrid->scrollTo(m_customerModel->index(row, column));
    }
}

void QuickPosWindow::takeSearchedCustomer()
{
    const QModelIndex current = m_customerGrid->currentIndex();
    if (!current.isValid() || billOpen())
        return;
    // The customer is read again by its code from column 0, so one removed since the list was
    // loaded is reported as gone.
    const QString code = m_customerModel->value(current.row(), 0);
    std::optional<QuickPosCustomer> customer;
    try {
        customer = QuickPosCustomer::findByCode(*m_db, code);
    } catch (const DbError &) {
        customer.reset();
    }
    if (!customer) {
        tell(QuickPosTexts::customerGone(m_language));
        return;
    }
    showPage(Page::Main);
    m_edCustomer->setText(customer->custNo);
    // The overload taking a customer record hands the session the record already read.
    m_session->takeCustomer(*customer);
    showCustomer();
    continueWithCustomer();
}

void QuickPosWindow::openProductSearch()
{
    // Product search needs an open bill.
    if (!billOpen() || !m_btnProductSearch->isEnabled())
        return;
    reloadProducts();
    showPage(Page::Products);
    const int row = currentLine();
    // The box starts with the current line's product name, or empty when there is none.
    const QString current = row >= 0 && row < m_session->lines().size() ? m_session->lines().at(row).proName : QString();
    m_edProductSearch->setText(current);
    // setText does not emit textEdited, so the list is positioned here explicitly; the selected
    // text is then replaced by typing.
    locateProduct(current);
    m_edProductSearch->setFocus();
    m_edProductSearch->selectAll();
}

void QuickPosWindow::reloadProducts()
{
    QList<QStringList> rows;
    try {
        // Id 1 orders the list by name, anything else by code.
        rows = m_session->productRows(m_productBy->checkedId() == 1);
    } catch (const DbError &) {
        tell(QuickPosTexts::cannotProcess(m_language));
    }
    m_productModel->setRows(rows);
    if (!rows.isEmpty())
        m_productGrid->setCurrentIndex(m_productModel->index(0, 0));
}

void QuickPosWindow::locateProduct(const QString &text)
{
    // By name searches column 1, by code column 0.
    const int column = m_productBy->checkedId() == 1 ? 1 : 0;
    const int row = Users::locatePrefix(m_productModel->column(column), text);
    if (row >= 0) {
        m_productGrid->setCurrentIndex(m_productModel->index(row, column));
        m_productGrid->scrollTo(m_productModel->index(row, column));
    }
}

void QuickPosWindow::productSearchEnter()
{
    const QModelIndex current = m_productGrid->currentIndex();
    if (!current.isValid())
        return;
    // Enter copies the current row's code or name into the box and shows its picture; by name the
    // list takes the keyboard for a choice, by code the product is added at once.
    const bool byName = m_productBy->checkedId() == 1;
    m_edProductSearch->setText(m_productModel->value(current.row(), byName ? 1 : 0));
    showSearchedProductPicture();
    if (byName)
        m_productGrid->setFocus();
    else
        takeSearchedProduct();
}

void QuickPosWindow::showSearchedProductPicture()
{
    const QModelIndex current = m_productGrid->currentIndex();
    QPixmap picture;
    if (current.isValid()) {
        // The picture is found by the product code in column 0; a row with no file leaves the
        // picture empty.
        const QString file = ShowProductList::pictureFile(m_productModel->value(current.row(), 0));
        if (!file.isEmpty())
            picture.load(file);
    }
    // When nothing loads, ShowProductList::standInPicture() is tried and the not-found note
    // appears; if that also fails the box is cleared.
    if (picture.isNull()) {
        picture.load(ShowProductList::standInPicture());
        m_productPictureNote->setText(QuickPosTexts::pictureNotFound());
    } else {
        m_productPictureNote->clear();
    }
    if (picture.isNull())
        m_productPicture->clear();
    else
        m_productPicture->setPixmap(
            picture.scaled(m_productPicture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void QuickPosWindow::takeSearchedProduct()
{
    const QModelIndex current = m_productGrid->currentIndex();
    if (!current.isValid() || !billOpen())
        return;
    // The main page is shown before adding, so any message and the focus land on the bill.
    const QString code = m_productModel->value(current.row(), 0);
    showPage(Page::Main);
    addProductCode(code);
}

// --- settlement -----------------------------------------------------------------------------

void QuickPosWindow::closeSaleKey()
{
    // Needs an open bill, and only a Yes to the question goes on.
    if (!billOpen())
        return;
    if (Prompter::instance().ask(QuickPosTexts::endQuestion(m_language), false, QuickPosTexts::endCaption(m_language))
        != Prompter::Answer::Yes)
        return;
    // The held-bill indicator and both held-bill buttons are cleared as payment starts.
    m_session->startPayment();
    m_largeTotal->setHeldBill(QString());
    m_btnHold->setEnabled(false);
    m_btnResume->setEnabled(false);
    // A bill without lines skips the payment page and finishes at once, without printing.
    if (!m_session->hasLines()) {
        finishingStep(false, SettledBill());
        return;
    }
    showPaymentPage();
}

void QuickPosWindow::showPaymentPage()
{
    // Picture buttons are disabled so no line can be added while paying; paymentBack turns them on
    // again.
    m_buttons->setEnabled(false);
    {
        // Resetting the choice to the shop's own currency (item 0) is kept from reaching
        // chooseExchange.
        const QSignalBlocker block(m_exchange);
        m_rbExchange[0]->setChecked(true);
    }
    const QuickPosTexts::PaymentCaptions p = QuickPosTexts::paymentCaptions(m_language);
    m_lblPayTitle->setText(p.openingTitle);
    // The amount due starts as the session's net total in the shop's currency.
    m_lblPayTotal->setText(BillTotals::display(m_session->net()));
    // Finish stays disabled until checkCash accepts the cash or a banknote is pressed.
    m_btnFinish->setEnabled(false);
    m_lblChange->clear();
    m_edCash->clear();
    m_edProduct->clear();
    showPage(Page::Payment);
    m_edCash->setFocus();
}

void QuickPosWindow::chooseExchange(int index)
{
    // The session works out the amount due in the chosen currency and returns the title, the due
    // text and a rate message, which may be empty.
    const QuickPosPayment::ChoiceOutcome out = m_session->chooseExchange(index);
    m_lblChange->setText(QStringLiteral("0"));
    tell(out.rateMessage);
    m_lblPayTitle->setText(out.title);
    m_lblPayTotal->setText(out.dueText);
    m_edCash->setFocus();
}

void QuickPosWindow::addBanknote(int index)
{
    const auto &notes = QuickPosPayment::banknotes();
    // An index outside the banknote list does nothing.
    if (index < 0 || index >= int(notes.size()))
        return;
    // The session adds the note's value to the amount already in the cash box and returns the new
    // cash, which is written back to the box.
    const Money cash = m_session->payment().addBanknote(notes.at(index).value, m_edCash->text());
    m_edCash->setText(QuickPosPayment::plain(cash));
    m_btnFinish->setEnabled(true);
}

void QuickPosWindow::clearCash()
{
    // The session's payment state is cleared together with the cash box and the change.
    m_session->payment().clear();
    m_lblChange->clear();
    m_edCash->clear();
    m_edCash->setFocus();
}

void QuickPosWindow::checkCash()
{
    // The drawer opens at every check, also when the cash turns out too small.
    OpenCashDrawer();
    // NotNumber clears the box without a message; Short tells the cash is too small; Accepted
    // writes the formatted cash and change and moves the keyboard to finish, so Enter presses it.
    const QuickPosPayment::CashCheck check = m_session->payment().check(m_edCash->text());
    switch (check.status) {
    case QuickPosPayment::CashCheck::Status::NotNumber:
        m_edCash->clear();
        m_edCash->setFocus();
        return;
    case QuickPosPayment::CashCheck::Status::Short:
        tell(QuickPosTexts::cashShort(m_language));
        m_lblChange->clear();
        m_edCash->clear();
        m_edCash->setFocus();
        return;
    case QuickPosPayment::CashCheck::Status::Accepted:
        m_edCash->setText(check.cashText);
        m_lblChange->setText(check.changeText);
        m_btnFinish->setEnabled(true);
        m_btnFinish->setFocus();
        return;
    }
}

void QuickPosWindow::finishBill()
{
    // The session writes the bill using the cash box text and the change label text.
    const QuickPosSession::FinishOutcome out = m_session->finish(m_edCash->text(), m_lblChange->text());
    switch (out.status) {
    // On CashError or Locked the payment page stays as it is, so finishing can be tried again.
    case QuickPosSession::FinishOutcome::Status::CashError:
        tell(QuickPosTexts::cashError());
        return;
    case QuickPosSession::FinishOutcome::Status::Locked:
        tell(QuickPosTexts::lineLock(m_language));
        return;
    case QuickPosSession::FinishOutcome::Status::Finished:
        finishingStep(out.hasLines, out.slip);
        return;
    }
}

void QuickPosWindow::finishingStep(bool hasLines, const SettledBill &bill)
{
    // Delete is disabled first so the finished bill cannot be deleted while the print question is
    // open.
    m_btnDeleteBill->setEnabled(false);
    if (hasLines) {
        bool print = false;
        // View setting "0" asks whether to print, "1" prints without asking, anything else never
        // prints.
        if (m_settings.view1 == QLatin1String("0"))
            print = Prompter::instance().ask(QuickPosTexts::printQuestion(m_language), false,
                                             QuickPosTexts::printCaption(m_language))
                    == Prompter::Answer::Yes;
        else if (m_settings.view1 == QLatin1String("1"))
            print = true;
        if (print) {
            // The slip gets the settled exchange choice and the due, cash and change amounts
            // converted to doubles.
            SlipPayment payment;
            payment.justFinished = true;
            payment.exchangeChoice = QString::number(bill.exchangeChoice);
            payment.due = bill.due.toDouble();
            payment.cash = bill.cash.toDouble();
            payment.change = bill.change.toDouble();
            PrintSlip(*m_db, bill.billNo, payment, QStringLiteral("pos_quick"));
        }
    }
    // Reprint is enabled again and the screen returns to waiting for a customer.
    m_btnReprint->setEnabled(true);
    resetScreen();
    showPage(Page::Main);
    focusCustomerCode();
}

void QuickPosWindow::paymentBack()
{
    showPage(Page::Main);
    // Picture buttons come back only if the bill is still open.
    m_buttons->setEnabled(billOpen());
    focusProductCode();
}

// --- reprint --------------------------------------------------------------------------------

void QuickPosWindow::openReprint()
{
    // Reprint is offered only while no bill is open and its button is enabled.
    if (billOpen() || !m_btnReprint->isEnabled())
        return;
    QList<ReprintRow> rows;
    try {
        rows = m_session->reprintList();
    } catch (const DbError &) {
        // On a DbError the reprint page still opens, with an empty list.
        tell(QuickPosTexts::cannotProcess(m_language));
    }
    QList<QStringList> texts;
    texts.reserve(rows.size());
    for (const ReprintRow &r : rows)
        texts.append({r.invNo, r.invDate, r.custName, FormatFloat(QStringLiteral("#,##0.00"), r.sumTotal)});
    m_reprintModel->setRows(texts);
    showPage(Page::Reprint);
    // The last bill in the list becomes current and is scrolled into view.
    if (!texts.isEmpty()) {
        const QModelIndex last = m_reprintModel->index(int(texts.size()) - 1, 0);
        m_reprintGrid->setCurrentIndex(last);
        m_reprintGrid->scrollTo(last);
    }
    m_reprintGrid->setFocus();
}

void QuickPosWindow::reprintChosen()
{
    const QModelIndex current = m_reprintGrid->currentIndex();
    // With an empty list or no current row, the message tells there is nothing to print.
    if (m_reprintModel->rowCount() == 0 || !current.isValid()) {
        tell(QuickPosTexts::noDataToPrint(m_language));
        return;
    }
    // A reprint carries no payment: cash and change print as 0.
    PrintSlip(*m_db, m_reprintModel->value(current.row(), 0), SlipPayment(), QStringLiteral("pos_quick"));
}

void QuickPosWindow::closeReprint()
{
    showPage(Page::Main);
    // Resetting on close returns the reprint button and the customer box to their starting state.
    resetScreen();
    focusCustomerCode();
}

// --- keypad ---------------------------------------------------------------------------------

void QuickPosWindow::keypadFor(KeypadTarget target)
{
    // The keypad runs modally; focus returns to where it was before any typed value is used.
    QString typed;
    QWidget *before = QApplication::focusWidget();
    const auto result = static_cast<VirtualKeyboardDialog::Result>(m_keypad(target, &typed));
    regainFocus(before);
    // Closing the keypad discards what was typed.
    if (result == VirtualKeyboardDialog::Result::Closed)
        return;
    // The keypad's switch to quantity opens the quantity keypad in touch mode instead of using the
    // value.
    if (result == VirtualKeyboardDialog::Result::SwitchToQuantity) {
        if (touch())
            keypadFor(KeypadTarget::Quantity);
        return;
    }
    switch (target) {
    case KeypadTarget::Customer:
        m_edCustomer->setText(typed);
        // An empty code is put in the box but not taken.
        if (!typed.isEmpty())
            takeCustomerText(typed);
        return;
    case KeypadTarget::Product:
        m_edProduct->setText(typed);
        if (!typed.trimmed().isEmpty())
            addProductCode(typed);
        return;
    // After a quantity the product keypad follows in touch mode, so a touch sale goes quantity
    // first, then code.
    case KeypadTarget::Quantity:
        m_edQuantity->setText(typed);
        focusProductCode();
        if (touch())
            keypadFor(KeypadTarget::Product);
        return;
    case KeypadTarget::LineDiscount:
        m_edLineDiscount->setText(typed);
        focusProductCode();
        return;
    // The percent and baht discounts are applied at once through the same handlers Enter uses.
    case KeypadTarget::PercentAll:
        m_edPercent->setText(typed);
        enterPercent();
        return;
    case KeypadTarget::BahtAll:
        m_edCashDiscount->setText(typed);
        enterCashDiscount();
        return;
    }
}
