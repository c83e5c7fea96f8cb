#include "QuickPosWindow.h"

#include "core/AppContext.h"
#include "core/CreditNoteLinks.h"
#include "core/Database.h"
#include "core/FormatFloat.h"
#include "core/Lang.h"
#include "core/NumberSeries.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "pos/CashDrawer.h"
#include "pos/CounterReturn.h"
#include "pos/QuickButtonsTable.h"
#include "pos/QuickPosLines.h"
#include "pos/QuickPosListModel.h"
#include "pos/QuickPosTexts.h"
#include "pos/ShowProductList.h"
#include "pos/ui/CounterBillGrid.h"
#include "pos/ui/CounterListPages.h"
#include "pos/ui/CounterMainPage.h"
#include "pos/ui/CounterPaymentPage.h"
#include "pos/ui/CounterReturnPage.h"
#include "pos/ui/CounterSearchPage.h"
#include "pos/ui/CounterWidgets.h"
#include "pos/ui/FavouritesDialog.h"
#include "pos/ui/LargeTotal.h"
#include "pos/ui/QuickButtonsPanel.h"
#include "pos/ui/SalesPersonPromptWindow.h"
#include "pos/ui/ShowProductDialog.h"
#include "pos/ui/VirtualKeyboardDialog.h"
#include "pricing/BillTotals.h"
#include "pricing/Pricing.h"
#include "pricing/PricingScale.h"
#include "receipt/CounterSlip.h"
#include "stock/StockGuard.h"
#include "widgets/ScreenFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace CounterWidgets;

QuickPosWindow::QuickPosWindow(QWidget *parent)
    : QuickPosWindow(Variant::Quick, parent)
{ }

QuickPosWindow::QuickPosWindow(Variant variant, QWidget *parent)
    : QWidget(parent)
    , m_variant(variant)
{
    setObjectName(detailed() ? QStringLiteral("pos_sql") : QStringLiteral("pos_quick"));
    m_salesPersonCheck = [](QWidget *parent) { return SalesPersonPromptWindow::identify(parent); };
    m_keypad = [this](KeypadTarget target, QString *typed) {
        return int(VirtualKeyboardDialog::ask(target, m_language, this, typed));
    };
    m_favourites = [](Database &db, const QString &customerCode, QWidget *parent) {
        FavouritesDialog::showFor(db, customerCode, parent);
    };

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    root->addWidget(m_pages);

    m_loadingPage = new QWidget(m_pages);
    m_loadingPage->setObjectName(QStringLiteral("pageLoading"));
    auto *loadingLayout = new QVBoxLayout(m_loadingPage);
    QLabel *loading = label(m_loadingPage, QStringLiteral("lblLoading"));
    loading->setText(QuickPosTexts::loading());
    loading->setAlignment(Qt::AlignCenter);
    setBig(loading, 20);
    loadingLayout->addWidget(loading);
    m_pages->addWidget(m_loadingPage);

    m_mainPage = buildMainPage();
    m_pages->addWidget(m_mainPage);
    buildPages();
    m_pages->setCurrentWidget(m_loadingPage);

    resize(ScreenFit::largestClient());
    setMinimumSize(1000, 700);
    styleWindow();
    load();
    qApp->installEventFilter(this);
}

QuickPosWindow::~QuickPosWindow()
{
    qApp->removeEventFilter(this);
    // The session keeps statements on the connection: it goes first.
    m_session.reset();
    m_db.reset();
}

LargeTotal *QuickPosWindow::largeTotal() const
{
    return m_main->largeTotal;
}

void QuickPosWindow::styleWindow()
{
    QFont f = font();
    f.setPointSize(11);
    setFont(f);
}

// --- building -------------------------------------------------------------------------------

QWidget *QuickPosWindow::buildMainPage()
{
    m_main = new CounterMainPage(detailed(), m_pages);
    on(m_main->edCustomer, &QLineEdit::returnPressed, &QuickPosWindow::enterCustomer);
    on(m_main->btnWalkIn, &QPushButton::clicked, [this] {
        if (billOpen())
            return;
        m_main->edCustomer->setText(QStringLiteral("0"));
        enterCustomer();
    });
    on(m_main->btnCustomerSearch, &QPushButton::clicked, &QuickPosWindow::openCustomerSearch);
    on(m_main->edProduct, &QLineEdit::returnPressed, &QuickPosWindow::enterProduct);
    on(m_main->edQuantity, &QLineEdit::returnPressed, &QuickPosWindow::enterQuantity);
    on(m_main->edLineDiscount, &QLineEdit::returnPressed, &QuickPosWindow::enterLineDiscount);
    on(m_main->edCashDiscount, &QLineEdit::returnPressed, &QuickPosWindow::enterCashDiscount);
    on(m_main->edPercent, &QLineEdit::returnPressed, &QuickPosWindow::enterPercent);
    on(m_main->btnLookup, &QToolButton::clicked, &QuickPosWindow::openLookup);
    on(m_main->btnHelp, &QToolButton::clicked, &QuickPosWindow::openHelp);
    on(m_main->btnProductSearch, &QPushButton::clicked, &QuickPosWindow::openProductSearch);
    on(m_main->billGrid, &CounterBillGrid::lineUp, [this] { moveLine(-1); });
    on(m_main->billGrid, &CounterBillGrid::lineDown, [this] { moveLine(1); });
    on(m_main->buttons, &QuickButtonsPanel::sell, &QuickPosWindow::sellButton);
    on(m_main->btnCashDiscount, &QPushButton::clicked, &QuickPosWindow::cashDiscountKey);
    on(m_main->btnPercent, &QPushButton::clicked, &QuickPosWindow::showPercentPanel);
    on(m_main->btnDeleteLine, &QPushButton::clicked, &QuickPosWindow::deleteLineKey);
    on(m_main->btnDeleteBill, &QPushButton::clicked, &QuickPosWindow::deleteBillKey);
    on(m_main->btnReprint, &QPushButton::clicked, &QuickPosWindow::openReprint);
    on(m_main->btnReturn, &QPushButton::clicked, &QuickPosWindow::returnKey);
    on(m_main->btnHold, &QPushButton::clicked, &QuickPosWindow::holdKey);
    on(m_main->btnResume, &QPushButton::clicked, &QuickPosWindow::resumeKey);
    on(m_main->btnOpenBills, &QPushButton::clicked, &QuickPosWindow::openOpenBills);
    on(m_main->btnClose, &QPushButton::clicked, &QuickPosWindow::closeSaleKey);
    return m_main;
}

void QuickPosWindow::buildPages()
{
    m_customerPage = new CounterSearchPage(QStringLiteral("Customer"), 3, false, m_pages);
    m_customerPage->setChoice(0);
    m_productPage = new CounterSearchPage(QStringLiteral("Product"), 2, true, m_pages);
    m_productPage->setChoice(1);
    m_paymentPage = new CounterPaymentPage(m_pages);
    m_reprintPage = new CounterReprintPage(m_pages);
    m_openBillsPage = new CounterOpenBillsPage(m_pages);
    for (QWidget *w : {static_cast<QWidget *>(m_customerPage), static_cast<QWidget *>(m_productPage),
                       static_cast<QWidget *>(m_paymentPage), static_cast<QWidget *>(m_reprintPage),
                       static_cast<QWidget *>(m_openBillsPage)})
        m_pages->addWidget(w);

    on(m_customerPage->searchBox(), &QLineEdit::textEdited, &QuickPosWindow::locateCustomer);
    on(m_customerPage->searchBox(), &QLineEdit::returnPressed, &QuickPosWindow::takeSearchedCustomer);
    on(m_customerPage->grid(), &QTableView::activated, [this] { takeSearchedCustomer(); });
    on(m_customerPage, &CounterSearchPage::choiceChanged, [this] {
        reloadCustomers();
        m_customerPage->searchBox()->setFocus();
    });
    on(m_customerPage->useButton(), &QPushButton::clicked, &QuickPosWindow::takeSearchedCustomer);
    on(m_customerPage->cancelButton(), &QPushButton::clicked, &QuickPosWindow::escapeKey);
    on(m_customerPage->refreshButton(), &QPushButton::clicked, &QuickPosWindow::reloadCustomers);

    on(m_productPage->searchBox(), &QLineEdit::textEdited, &QuickPosWindow::locateProduct);
    on(m_productPage->searchBox(), &QLineEdit::returnPressed, &QuickPosWindow::productSearchEnter);
    on(m_productPage->grid(), &QTableView::activated, [this] { takeSearchedProduct(); });
    on(m_productPage->grid(), &QTableView::clicked, [this] { takeSearchedProduct(); });
    on(m_productPage, &CounterSearchPage::choiceChanged, [this] {
        reloadProducts();
        m_productPage->searchBox()->setFocus();
    });
    on(m_productPage->useButton(), &QPushButton::clicked, &QuickPosWindow::takeSearchedProduct);
    on(m_productPage->cancelButton(), &QPushButton::clicked, &QuickPosWindow::escapeKey);
    on(m_productPage->refreshButton(), &QPushButton::clicked, &QuickPosWindow::reloadProducts);

    on(m_paymentPage, &CounterPaymentPage::exchangeChosen, &QuickPosWindow::chooseExchange);
    on(m_paymentPage, &CounterPaymentPage::banknote, &QuickPosWindow::addBanknote);
    // Editing the cash after it was accepted takes the acceptance back: only checked cash is
    // stored.
    on(m_paymentPage, &CounterPaymentPage::cashEdited, &QuickPosWindow::cashEdited);
    on(m_paymentPage, &CounterPaymentPage::cashEntered, [this] {
        if (!m_paymentPage->cashText().isEmpty())
            checkCash();
    });
    on(m_paymentPage, &CounterPaymentPage::okPressed, &QuickPosWindow::checkCash);
    on(m_paymentPage, &CounterPaymentPage::clearPressed, &QuickPosWindow::clearCash);
    on(m_paymentPage, &CounterPaymentPage::backPressed, &QuickPosWindow::paymentBack);
    on(m_paymentPage, &CounterPaymentPage::finishPressed, &QuickPosWindow::finishBill);

    on(m_reprintPage, &CounterReprintPage::printChosen, &QuickPosWindow::reprintChosen);
    on(m_reprintPage, &CounterReprintPage::closePressed, &QuickPosWindow::closeReprint);

    on(m_openBillsPage, &CounterOpenBillsPage::resumeChosen, &QuickPosWindow::resumeOpenBill);
    on(m_openBillsPage, &CounterOpenBillsPage::deleteChosen, &QuickPosWindow::deleteOpenBill);
    on(m_openBillsPage, &CounterOpenBillsPage::closePressed, &QuickPosWindow::closeOpenBills);
}

// --- loading and captions -------------------------------------------------------------------

void QuickPosWindow::load()
{
    AppContext &ctx = AppContext::instance();
    m_db = std::make_unique<Database>(ctx.databasePath);
    QString error;
    const bool opened = m_db->open(&error);
    PricingScale scale;
    QList<QuickButtonFace> faces;
    bool unreadable = false;
    if (opened) {
        try {
            m_settings = QuickPosSettings::load(*m_db);
            scale = PricingScale::load(*m_db);
            faces = QuickButtonsTable::load(*m_db, Paths::programFolder() + QStringLiteral("pict_button/"));
        } catch (const DbError &) {
            // Defaults stand; every later step reports its own failure.
        } catch (const MoneyOverflow &) {
            // A stored threshold out of range: the defaults stand and the user is told below.
            unreadable = true;
        }
    }
    m_language = m_settings.langque;
    // The detailed counter's kind follows the shop's VAT registration alone.
    if (detailed())
        m_kind = m_settings.haveVat == QLatin1String("1") ? 2 : 1;
    else
        m_kind = m_settings.kindFor(ctx.documentMode);
    m_session = std::make_unique<QuickPosSession>(*m_db, m_settings, m_kind, scale.thresholds);
    m_session->setDetailedRules(detailed());
    m_main->billGrid->setLanguage(m_language);
    m_main->buttons->setFaces(faces);
    m_paymentPage->loadBanknotePictures();
    m_paymentPage->setExchangeOffered(!detailed());

    QPixmap help(programFile(QStringLiteral("pict_help.jpg")));
    if (!help.isNull()) {
        m_main->btnHelp->setIcon(QIcon(help));
        m_main->btnHelp->setIconSize(QSize(36, 30));
        m_main->btnHelp->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    m_main->largeTotal->setBlue(m_kind == 2);
    if (detailed())
        m_main->largeTotal->setBackgroundPicture(QStringLiteral("bg_display.jpg"));
    else
        m_main->largeTotal->setBackgroundPicture(m_kind == 2 ? QStringLiteral("blue.jpg")
                                                             : QStringLiteral("black.jpg"));

    applyCaptions();
    resetScreen();
    m_loaded = true;
    showPage(Page::Main);
    if (!opened)
        tell(QuickPosTexts::cannotProcess(m_language) + QStringLiteral("\n") + error);
    if (unreadable)
        tell(QuickPosTexts::storedValueUnreadable(m_language));
    focusCustomerCode();
}

void QuickPosWindow::applyCaptions()
{
    const QuickPosTexts::Captions c = QuickPosTexts::captions(m_language, m_kind);
    setWindowTitle(c.windowTitle);
    m_main->setCaptions(c, m_kind);
    m_main->btnReturn->setText(CounterReturnPage::keyCaption(m_language));

    // The search pages fit their columns to the window: fixed columns as wide as their usual
    // values, the name column takes the rest.
    m_customerPage->setCaptions(c.searchText, c.searchBy, {c.customerByCode, c.customerByName, c.customerByTel},
                                c.customerColumns, c.searchUse, c.searchCancel, c.refresh);
    m_customerPage->fitColumns({{0, QStringLiteral("88888888888")}, {2, QStringLiteral("088-888-8888")}}, 1);
    m_productPage->setCaptions(c.searchText, c.searchBy, {c.productByCode, c.productByName}, c.productColumns,
                               c.searchUse, c.searchCancel, c.refresh);
    m_productPage->fitColumns(
        {{0, QStringLiteral("8888888888888")}, {2, QStringLiteral("BRAND NAME")}, {3, QStringLiteral("SHELF 88")}}, 1);
    m_reprintPage->setCaptions(c.reprintNote1, c.reprintNote2, c.reprintColumns, c.reprintPrint, c.reprintClose);
    m_paymentPage->setCaptions(QuickPosTexts::paymentCaptions(m_language, m_session->ownCurrency()));

    if (detailed()) {
        const QuickPosTexts::DetailedCaptions d = QuickPosTexts::detailedCaptions(m_language);
        setWindowTitle(d.windowTitle + QStringLiteral("  -  ") + c.kindName);
        m_main->setDetailedCaptions(d);
        m_openBillsPage->setCaptions(d.openBillsNote, d.openBillColumns, d.openBillResume, d.openBillDelete,
                                     d.openBillsClose);
    }
}

// --- window events --------------------------------------------------------------------------

void QuickPosWindow::showEvent(QShowEvent *event)
{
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
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_loaded && !detailed()) {
        // Every activation of the quick counter: the held-bill buttons stay hidden and the
        // indicator is cleared.
        m_main->btnHold->hide();
        m_main->btnResume->hide();
        m_main->largeTotal->setHeldBill(QString());
    }
}

void QuickPosWindow::closeEvent(QCloseEvent *event)
{
    const QString question = QuickPosTexts::closeQuestion(m_language);
    if (!question.isEmpty() && Prompter::instance().ask(question) != Prompter::Answer::Yes) {
        event->ignore();
        return;
    }
    if (!detailed())
        AppContext::instance().quickPosOpen = false;
    event->accept();
}

bool QuickPosWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        // Shift+F1 is the program's help key in every window: the counter leaves it alone.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F1 && (key->modifiers() & Qt::ShiftModifier))
            return QWidget::eventFilter(watched, event);
        // Only the first delivery counts: a key a control leaves unused travels on to its
        // parents, and must not act a second time. The first receiver is the window's own focus
        // control, where the window system delivers keys, also while the application does not
        // count this window as the active one (after a message box closed, say).
        QWidget *first = focusWidget();
        if (!first)
            first = this;
        if (watched == first) {
            bool handled = false;
            act([&] { handled = handleKey(static_cast<QKeyEvent *>(event)); });
            if (handled)
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QuickPosWindow::Page QuickPosWindow::page() const
{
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
    if (current == m_openBillsPage)
        return Page::OpenBills;
    return Page::Loading;
}

void QuickPosWindow::showPage(Page page)
{
    QWidget *target = m_loadingPage;
    switch (page) {
    case Page::Loading:
        break;
    case Page::Main:
        target = m_mainPage;
        break;
    case Page::Customers:
        target = m_customerPage;
        break;
    case Page::Products:
        target = m_productPage;
        break;
    case Page::Payment:
        target = m_paymentPage;
        break;
    case Page::Reprint:
        target = m_reprintPage;
        break;
    case Page::OpenBills:
        target = m_openBillsPage;
        break;
    }
    m_pages->setCurrentWidget(target);
}

// --- keys -----------------------------------------------------------------------------------

void QuickPosWindow::bindKeys(KeyTable &keys)
{
    const auto onMain = [this] { return page() == Page::Main; };
    const auto openOnMain = [this] { return page() == Page::Main && billOpen(); };
    const auto never = [] { return false; };
    const auto usedUp = KeyAction::UsedUp;
    const auto passOn = KeyAction::PassedOn;
    keys = {
        {Qt::Key_Escape, {}, usedUp, [] { return true; }, [this] { escapeKey(); }},
        {Qt::Key_F1, {}, usedUp, [this] { return page() != Page::Payment; }, [this] { openLookup(); }},
        {Qt::Key_F2, {}, usedUp, never, {}},
        {Qt::Key_F3, {}, usedUp, onMain, [this] { cashDiscountKey(); }},
        {Qt::Key_F4, {}, usedUp, openOnMain, [this] { applyPercentKey(); }},
        {Qt::Key_F5,
         {},
         usedUp,
         [=, this] { return onMain() && m_main->btnCustomerSearch->isEnabled(); },
         [this] { openCustomerSearch(); }},
        {Qt::Key_F6,
         {},
         usedUp,
         [=, this] { return openOnMain() && m_main->buttons->isEnabled(); },
         [this] { buttonPageKey(0); }},
        {Qt::Key_F7, {}, usedUp, never, {}},
        {Qt::Key_F8,
         {},
         usedUp,
         [=, this] { return onMain() && m_main->btnProductSearch->isEnabled(); },
         [this] { openProductSearch(); }},
        {Qt::Key_F9, {}, usedUp, openOnMain, [this] { quantityKey(); }},
        {Qt::Key_F10, {}, usedUp, [=, this] { return onMain() && !billOpen(); }, [this] { returnKey(); }},
        {Qt::Key_F11, {}, usedUp, openOnMain, [this] { lineDiscountKey(); }},
        {Qt::Key_F12,
         {},
         usedUp,
         [=, this] { return openOnMain() && m_main->btnClose->isEnabled(); },
         [this] { closeSaleKey(); }},
        {Qt::Key_Print,
         {},
         usedUp,
         [=, this] { return onMain() && m_main->btnReprint->isEnabled(); },
         [this] { openReprint(); }},
        {Qt::Key_Asterisk, Qt::KeypadModifier, passOn, openOnMain, [this] { quantityKey(); }},
        {Qt::Key_Minus, Qt::KeypadModifier, passOn, openOnMain, [this] { lineDiscountKey(); }},
        {Qt::Key_Delete, {}, passOn, [this] { return page() == Page::OpenBills; }, [this] { deleteOpenBill(); }},
        {Qt::Key_Delete, {}, passOn, openOnMain, [this] { deleteLineKey(); }},
        {Qt::Key_Up, {}, passOn, openOnMain, [this] { moveLine(-1); }},
        {Qt::Key_Down, {}, passOn, openOnMain, [this] { moveLine(1); }},
        // A focused button is pressed with Enter as well as with the space bar (the payment
        // page's finish and cash buttons among them).
        {Qt::Key_Return,
         {},
         passOn,
         [this] { return focusedButton() != nullptr; },
         [this] { focusedButton()->click(); }},
        {Qt::Key_Enter,
         {},
         passOn,
         [this] { return focusedButton() != nullptr; },
         [this] { focusedButton()->click(); }},
    };
}

QAbstractButton *QuickPosWindow::focusedButton() const
{
    auto *b = qobject_cast<QAbstractButton *>(focusWidget());
    return b && b->isEnabled() && b->isVisible() ? b : nullptr;
}

bool QuickPosWindow::handleKey(QKeyEvent *event)
{
    if (page() == Page::Loading || !m_loaded)
        return true;
    if (m_keys.isEmpty())
        bindKeys(m_keys);
    // The first entry for the key whose modifiers are all held and that applies acts; a key
    // that is used up ends the search even when it does not apply here.
    for (const KeyAction &k : std::as_const(m_keys)) {
        if (k.key != event->key() || (event->modifiers() & k.modifiers) != k.modifiers)
            continue;
        if (k.applies()) {
            k.run();
            return true;
        }
        if (k.use == KeyAction::UsedUp)
            return true;
    }
    return false;
}

void QuickPosWindow::escapeKey()
{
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
    case Page::OpenBills:
        closeOpenBills();
        return;
    case Page::Main:
    case Page::Payment:
        if (billOpen() && m_main->btnDeleteBill->isEnabled())
            deleteBillKey();
        return;
    case Page::Loading:
        return;
    }
}
// --- the screen -----------------------------------------------------------------------------

void QuickPosWindow::tell(const QString &text)
{
    if (!text.isEmpty())
        Prompter::instance().info(text);
}

QString QuickPosWindow::lockText() const
{
    return Database::failureMessage(false, QuickPosTexts::lineLock(m_language));
}

bool QuickPosWindow::showEarlierSaved()
{
    if (!m_session || !m_session->takeEarlierSaved())
        return false;
    refreshBill();
    tell(QuickPosTexts::earlierWorkSaved(m_language));
    return true;
}

void QuickPosWindow::act(const std::function<void()> &step)
{
    try {
        step();
    } catch (const DbError &e) {
        tell(QuickPosTexts::cannotProcess(m_language) + QStringLiteral("\n") + e.message);
    } catch (const MoneyOverflow &) {
        tell(QuickPosTexts::numberTooLarge(m_language));
    } catch (const std::exception &e) {
        tell(QuickPosTexts::cannotProcess(m_language) + QStringLiteral("\n") + QString::fromUtf8(e.what()));
    }
}

bool QuickPosWindow::billOpen() const
{
    return m_session && m_session->hasBill();
}

bool QuickPosWindow::touch() const
{
    return m_settings.touch == QLatin1String("1");
}

int QuickPosWindow::currentLine() const
{
    return m_main->billGrid->currentLine();
}

QString QuickPosWindow::slipCaller() const
{
    return detailed() ? QStringLiteral("pos_sql") : QStringLiteral("pos_quick");
}

void QuickPosWindow::focusProductCode()
{
    if (page() != Page::Main)
        showPage(Page::Main);
    m_main->edProduct->setFocus();
}

void QuickPosWindow::focusCustomerCode()
{
    if (page() != Page::Main)
        showPage(Page::Main);
    m_main->edCustomer->setFocus();
    m_main->edCustomer->selectAll();
}

void QuickPosWindow::resetScreen()
{
    if (m_session)
        m_session->resetBill();
    m_main->largeTotal->reset();
    m_main->largeTotal->lineLabel()->hide();
    m_main->billGrid->setLines({});
    m_main->billGrid->setScrollEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(m_main->btnCashDiscount), static_cast<QWidget *>(m_main->btnPercent),
                       static_cast<QWidget *>(m_main->btnDeleteLine), static_cast<QWidget *>(m_main->btnDeleteBill),
                       static_cast<QWidget *>(m_main->btnClose)})
        w->setEnabled(false);
    m_main->lblCredit->clear();
    m_main->lblDue->clear();
    m_main->edCustomer->setText(QStringLiteral("0"));
    clearCustomerFields();
    m_main->edProduct->clear();
    m_main->edQuantity->setText(QStringLiteral("1"));
    m_main->edLineDiscount->setText(QStringLiteral("0"));
    m_main->edCustomer->setEnabled(true);
    m_main->edCustomer->setReadOnly(false);
    m_main->btnWalkIn->setEnabled(true);
    m_main->btnReprint->setEnabled(true);
    m_main->btnCustomerSearch->setEnabled(true);
    for (QWidget *w : {static_cast<QWidget *>(m_main->edProduct), static_cast<QWidget *>(m_main->edQuantity),
                       static_cast<QWidget *>(m_main->edLineDiscount), static_cast<QWidget *>(m_main->btnProductSearch),
                       static_cast<QWidget *>(m_main->buttons)})
        w->setEnabled(false);
    m_main->edCashDiscount->setText(QStringLiteral("0"));
    m_main->cashDiscountPanel->hide();
    m_main->edPercent->setText(QStringLiteral("0"));
    m_main->percentPanel->hide();
    if (detailed()) {
        m_main->edTaxId->clear();
        m_main->edStaff->setText(AppContext::instance().salesName);
        m_main->btnHold->setEnabled(false);
        m_main->btnOpenBills->setEnabled(true);
        showHeld();
    }
    showTotals();
}

void QuickPosWindow::showHeld()
{
    // "|| number" while a bill is held; resume is offered while it is.
    const QString held = m_session ? m_session->held().heldNumber() : QString();
    m_main->largeTotal->setHeldBill(held);
    m_main->btnResume->setEnabled(!held.isEmpty());
}

void QuickPosWindow::showCustomer()
{
    if (!m_session->hasCustomer())
        return;
    const QuickPosCustomer &c = m_session->customer();
    m_main->lblCustomerName->setText(c.name);
    m_main->lblAddress->setText(c.addressLine());
    m_main->lblContact->setText(c.contactLine());
    m_main->edLineDiscount->setText(QuickPosPayment::plain(c.disc));
    m_main->lblCredit->setText(c.cre);
    m_main->lblDue->setText(m_session->dueDate());
    if (detailed())
        m_main->edTaxId->setText(c.card);
    m_main->billGrid->setLines({});
    showTotals();
}

void QuickPosWindow::clearCustomerFields()
{
    m_main->lblCustomerName->clear();
    m_main->lblAddress->clear();
    m_main->lblContact->clear();
    m_main->lblCredit->clear();
    m_main->lblDue->clear();
    if (detailed())
        m_main->edTaxId->clear();
}

void QuickPosWindow::showBillOpened()
{
    m_main->largeTotal->setBillNumber(m_session->billNo());
    m_main->largeTotal->setLineCount(m_session->lineCounter());
    m_main->edCustomer->setReadOnly(true);
    m_main->btnWalkIn->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(m_main->edProduct), static_cast<QWidget *>(m_main->edQuantity),
                       static_cast<QWidget *>(m_main->edLineDiscount), static_cast<QWidget *>(m_main->btnProductSearch),
                       static_cast<QWidget *>(m_main->buttons), static_cast<QWidget *>(m_main->btnClose),
                       static_cast<QWidget *>(m_main->btnDeleteBill)})
        w->setEnabled(true);
    m_main->btnHold->setEnabled(m_session->held().canHold());
    m_main->btnResume->setEnabled(m_session->held().isHolding());
    m_main->btnOpenBills->setEnabled(false);
    m_main->btnReprint->setEnabled(false);
    m_main->btnCustomerSearch->setEnabled(false);
    refreshBill();
    focusProductCode();
    if (touch())
        keypadFor(KeypadTarget::Product);
}

void QuickPosWindow::refreshBill()
{
    m_main->billGrid->setLines(m_session->lines());
    showLinesChanged();
}

void QuickPosWindow::showAddedLine(const QList<int> &changedRows)
{
    // The grid gets the new row and the rows the group repricing changed; the rows before
    // stay as they are, so a scan costs the same on a long bill as on a short one.
    m_main->billGrid->showAdded(m_session->lines(), changedRows);
    showLinesChanged();
}

void QuickPosWindow::showLinesChanged()
{
    m_main->billGrid->showLast();
    const bool lines = m_session->hasLines();
    m_main->btnCashDiscount->setEnabled(lines);
    m_main->btnPercent->setEnabled(lines);
    m_main->btnDeleteLine->setEnabled(lines);
    m_main->billGrid->setScrollEnabled(lines);
    m_main->largeTotal->setLineCount(m_session->lineCounter());
    if (m_session->lineCounter() > 0)
        m_main->largeTotal->lineLabel()->show();
    showTotals();
}

void QuickPosWindow::showTotals()
{
    const BillTotals t = m_session ? m_session->totals() : BillTotals();
    m_main->lblDiscountTotal->setText(BillTotals::display(t.discount));
    m_main->lblTax->setText(BillTotals::display(t.tax));
    m_main->lblTotal->setText(BillTotals::display(t.sumTotal));
    m_main->largeTotal->setTotal(t.sumTotal);
}

void QuickPosWindow::moveLine(int step)
{
    m_main->billGrid->moveLine(step);
}

// --- customer and bill ----------------------------------------------------------------------

void QuickPosWindow::enterCustomer()
{
    if (billOpen() || !m_main->edCustomer->isEnabled())
        return;
    const QString text = m_main->edCustomer->text();
    if (text.isEmpty()) {
        if (touch())
            keypadFor(KeypadTarget::Customer);
        return;
    }
    takeCustomerText(text);
}

void QuickPosWindow::takeCustomerText(const QString &text)
{
    switch (m_session->takeCustomer(text)) {
    case QuickPosSession::CustomerStatus::NotFound:
        tell(detailed() ? QuickPosTexts::detailedCustomerNotFound() : QuickPosTexts::customerNotFound());
        m_main->edCustomer->clear();
        focusCustomerCode();
        return;
    case QuickPosSession::CustomerStatus::Failed:
        tell(QuickPosTexts::cannotProcess(m_language));
        focusCustomerCode();
        return;
    case QuickPosSession::CustomerStatus::Unreadable:
        tell(QuickPosTexts::storedValueUnreadable(m_language));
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
    if (m_settings.posPass != QLatin1String("0")) {
        QWidget *before = focusWidget();
        const bool confirmed = m_salesPersonCheck(this);
        regainFocus(before);
        if (!confirmed) {
            m_session->clearCustomer();
            clearCustomerFields();
            m_main->edLineDiscount->setText(QStringLiteral("0"));
            focusCustomerCode();
            return;
        }
    }
    const QuickPosSession::OpenOutcome opened = m_session->openBill();
    switch (opened.status) {
    case QuickPosSession::OpenOutcome::Status::Opened:
        showBillOpened();
        if (opened.earlierSaved)
            tell(QuickPosTexts::earlierWorkSaved(m_language));
        return;
    case QuickPosSession::OpenOutcome::Status::SeriesFull:
        tell(NumberSeries::seriesFullMessage(m_session->seriesHead()));
        break;
    case QuickPosSession::OpenOutcome::Status::Locked:
        tell(Database::failureMessage(false, QuickPosTexts::billLock()));
        break;
    case QuickPosSession::OpenOutcome::Status::NotNumbered:
        break;
    }
    // No bill: the screen goes back to where it was before the customer was entered.
    m_session->clearCustomer();
    clearCustomerFields();
    m_main->edLineDiscount->setText(QStringLiteral("0"));
    focusCustomerCode();
}

// --- lines ----------------------------------------------------------------------------------

void QuickPosWindow::enterProduct()
{
    if (!billOpen())
        return;
    const QString code = m_main->edProduct->text();
    if (code.trimmed().isEmpty())
        return;
    addProductCode(code);
}

void QuickPosWindow::addProductCode(const QString &code)
{
    using Status = QuickPosSession::AddOutcome::Status;
    const QuickPosSession::AddOutcome out =
        m_session->addProduct(code, m_main->edQuantity->text(), m_main->edLineDiscount->text());
    switch (out.status) {
    case Status::Added:
        m_main->edQuantity->setText(QStringLiteral("1"));
        m_main->edProduct->clear();
        showAddedLine(out.changedRows);
        if (out.earlierSaved)
            tell(QuickPosTexts::earlierWorkSaved(m_language));
        focusProductCode();
        return;
    case Status::NoBill:
    case Status::EmptyCode:
        focusProductCode();
        return;
    case Status::NotFound:
        tell(QuickPosTexts::productNotFound(m_language));
        m_main->edQuantity->setText(QStringLiteral("1"));
        m_main->edProduct->clear();
        focusProductCode();
        return;
    case Status::BadQuantity:
    case Status::QuantityNotPositive:
    case Status::TooLarge:
        tell(out.status == Status::BadQuantity           ? QuickPosTexts::quantityNotNumber(m_language)
             : out.status == Status::QuantityNotPositive ? QuickPosTexts::quantityNotPositive(m_language)
                                                         : QuickPosTexts::numberTooLarge(m_language));
        showPage(Page::Main);
        m_main->edQuantity->setFocus();
        m_main->edQuantity->selectAll();
        return;
    case Status::BadDiscount:
    case Status::DiscountOutOfRange:
        tell(out.status == Status::BadDiscount ? QuickPosTexts::discountNotNumber(m_language)
                                               : QuickPosTexts::discountOutOfRange(m_language));
        showPage(Page::Main);
        m_main->edLineDiscount->setFocus();
        m_main->edLineDiscount->selectAll();
        return;
    case Status::Unreadable:
        tell(QuickPosTexts::storedValueUnreadable(m_language));
        m_main->edProduct->clear();
        focusProductCode();
        return;
    case Status::StockShort:
        tell(StockGuard::counterShortMessageIn(m_language, out.available));
        m_main->edQuantity->setText(QStringLiteral("1"));
        m_main->edProduct->clear();
        focusProductCode();
        return;
    case Status::Locked:
        tell(lockText());
        focusProductCode();
        return;
    case Status::LabelRefused:
        tell(out.error);
        m_main->edProduct->clear();
        focusProductCode();
        return;
    }
}

void QuickPosWindow::sellButton(const QString &code)
{
    if (!billOpen() || page() != Page::Main)
        return;
    std::optional<QString> product;
    try {
        product = QuickButtonsTable::productOf(*m_db, code);
    } catch (const DbError &) {
        product.reset();
    }
    if (!product) {
        tell(QuickPosTexts::productNotFound(m_language));
        m_main->edProduct->clear();
        focusProductCode();
        return;
    }
    m_main->edProduct->setText(*product);
    addProductCode(*product);
    m_main->edProduct->clear();
}

void QuickPosWindow::enterQuantity()
{
    Money quantity;
    QString refusal;
    switch (QuickPosPayment::read(m_main->edQuantity->text(), &quantity)) {
    case QuickPosPayment::Reading::NotNumber:
        refusal = QuickPosTexts::quantityNotNumber(m_language);
        break;
    case QuickPosPayment::Reading::TooLarge:
        refusal = QuickPosTexts::numberTooLarge(m_language);
        break;
    case QuickPosPayment::Reading::Number:
        if (quantity <= Money())
            refusal = QuickPosTexts::quantityNotPositive(m_language);
        break;
    }
    if (!refusal.isEmpty()) {
        tell(refusal);
        m_main->edQuantity->setFocus();
        m_main->edQuantity->selectAll();
        return;
    }
    focusProductCode();
}

void QuickPosWindow::enterLineDiscount()
{
    const QString text = m_main->edLineDiscount->text();
    QString refusal;
    Money discount;
    if (!text.trimmed().isEmpty()) {
        switch (QuickPosPayment::read(text, &discount)) {
        case QuickPosPayment::Reading::NotNumber:
            refusal = QuickPosTexts::discountNotNumber(m_language);
            break;
        case QuickPosPayment::Reading::TooLarge:
            refusal = QuickPosTexts::discountOutOfRange(m_language);
            break;
        case QuickPosPayment::Reading::Number:
            if (discount < Money() || discount > Money::fromUnits(100 * Money::Scale))
                refusal = QuickPosTexts::discountOutOfRange(m_language);
            break;
        }
    }
    if (!refusal.isEmpty()) {
        tell(refusal);
        m_main->edLineDiscount->setFocus();
        m_main->edLineDiscount->selectAll();
        return;
    }
    focusProductCode();
}

void QuickPosWindow::quantityKey()
{
    m_main->edProduct->clear();
    m_main->edQuantity->setText(QStringLiteral("1"));
    if (touch()) {
        keypadFor(KeypadTarget::Quantity);
        return;
    }
    m_main->edQuantity->setFocus();
    m_main->edQuantity->selectAll();
}

void QuickPosWindow::lineDiscountKey()
{
    if (touch()) {
        keypadFor(KeypadTarget::LineDiscount);
        return;
    }
    m_main->edLineDiscount->setFocus();
    m_main->edLineDiscount->selectAll();
}

void QuickPosWindow::cashDiscountKey()
{
    if (m_kind == 2 || !billOpen() || !m_session->hasLines())
        return;
    m_main->cashDiscountPanel->show();
    m_main->edCashDiscount->setFocus();
    m_main->edCashDiscount->selectAll();
    if (touch())
        keypadFor(KeypadTarget::BahtAll);
}

void QuickPosWindow::enterCashDiscount()
{
    using Status = QuickPosSession::ChangeOutcome::Status;
    m_main->cashDiscountPanel->hide();
    const QuickPosSession::ChangeOutcome out = m_session->setCashDiscount(m_main->edCashDiscount->text());
    switch (out.status) {
    case Status::BadNumber:
    case Status::OutOfRange:
    case Status::TooLarge:
        tell(out.status == Status::BadNumber    ? QuickPosTexts::discountNotNumber(m_language)
             : out.status == Status::OutOfRange ? QuickPosTexts::cashDiscountOutOfRange(m_language)
                                                : QuickPosTexts::numberTooLarge(m_language));
        m_main->cashDiscountPanel->show();
        m_main->edCashDiscount->setFocus();
        m_main->edCashDiscount->selectAll();
        return;
    case Status::Locked:
        tell(lockText());
        m_main->edCashDiscount->setText(QuickPosPayment::plain(m_session->cashDiscount()));
        break;
    case Status::LinesCredited:
        tell(CreditNoteLinks::linesRefusedMessage(m_language, out.creditNotes));
        m_main->edCashDiscount->setText(QuickPosPayment::plain(m_session->cashDiscount()));
        break;
    case Status::Done:
    case Status::Ignored:
        break;
    }
    showEarlierSaved();
    showTotals();
    focusProductCode();
}

void QuickPosWindow::applyPercentKey()
{
    using Status = QuickPosSession::ChangeOutcome::Status;
    const QuickPosSession::ChangeOutcome out = m_session->applyPercentToAll(m_main->edPercent->text());
    switch (out.status) {
    case Status::BadNumber:
        tell(QuickPosTexts::discountNotNumber(m_language));
        break;
    case Status::OutOfRange:
        tell(QuickPosTexts::discountOutOfRange(m_language));
        break;
    case Status::TooLarge:
        tell(QuickPosTexts::numberTooLarge(m_language));
        break;
    case Status::Locked:
        tell(lockText());
        break;
    case Status::LinesCredited:
        tell(CreditNoteLinks::linesRefusedMessage(m_language, out.creditNotes));
        break;
    case Status::Done:
        refreshBill();
        break;
    case Status::Ignored:
        break;
    }
    showEarlierSaved();
    focusProductCode();
}

void QuickPosWindow::showPercentPanel()
{
    if (!billOpen() || !m_session->hasLines())
        return;
    m_main->percentPanel->show();
    m_main->edPercent->setFocus();
    m_main->edPercent->selectAll();
    if (touch())
        keypadFor(KeypadTarget::PercentAll);
}

void QuickPosWindow::enterPercent()
{
    m_main->percentPanel->hide();
    applyPercentKey();
}

void QuickPosWindow::deleteLineKey()
{
    using Status = QuickPosSession::ChangeOutcome::Status;
    const int row = currentLine();
    if (!billOpen() || row < 0 || row >= m_session->lines().size())
        return;
    const qint64 lineAuto = m_session->lines().at(row).lineAuto;
    const Prompter::Answer answer = Prompter::instance().ask(QuickPosTexts::deleteLineQuestion(m_language), true,
                                                             QuickPosTexts::deleteLineCaption(m_language));
    if (answer == Prompter::Answer::Yes) {
        const QuickPosSession::ChangeOutcome out = m_session->deleteLine(lineAuto);
        if (out.status == Status::Locked)
            tell(lockText());
        else if (out.status == Status::TooLarge)
            tell(QuickPosTexts::numberTooLarge(m_language));
        else if (out.status == Status::LinesCredited)
            tell(CreditNoteLinks::linesRefusedMessage(m_language, out.creditNotes));
        refreshBill();
        showEarlierSaved();
    } else if (answer == Prompter::Answer::No) {
        tell(QuickPosTexts::deleteLineCancelled(m_language));
        m_session->recomputeTotals();
        showTotals();
    }
    m_main->edProduct->clear();
    focusProductCode();
}

void QuickPosWindow::deleteBillKey()
{
    if (!billOpen())
        return;
    // No is the default answer: Esc then Enter never deletes a bill.
    if (Prompter::instance().askDefaultNo(QuickPosTexts::deleteBillQuestion(m_language)) != Prompter::Answer::Yes)
        return;
    const QuickPosSession::DeleteBillOutcome out = m_session->deleteBill();
    if (!out.creditNotes.isEmpty()) {
        tell(CreditNoteLinks::deleteRefusedMessage(m_language, out.creditNotes));
        return;
    }
    if (!out.deleted) {
        tell(out.counterFailed ? NumberSeries::rebuildFailedMessage()
                               : Database::failureMessage(false, QuickPosTexts::cannotProcess(m_language)));
        showEarlierSaved();
        return;
    }
    tell(QuickPosTexts::billDeleted(m_language));
    resetScreen();
    showPage(Page::Main);
    focusCustomerCode();
}

void QuickPosWindow::openLookup()
{
    QWidget *before = focusWidget();
    {
        ShowProductDialog dialog(*m_db, m_language, this);
        dialog.exec();
    }
    regainFocus(before);
}

void QuickPosWindow::regainFocus(QWidget *before)
{
    // Back from a pop-up: the keyboard returns to where it was.
    activateWindow();
    if (before && before->window() == this && before->isVisible() && before->isEnabled())
        before->setFocus();
}

void QuickPosWindow::openHelp()
{
    // The quick counter opens its manual, the detailed counter its help video.
    const QString file =
        programFile(detailed() ? QStringLiteral("help_minimart/ws_pos2.mp4") : QStringLiteral("book_vorlak/pos.pdf"));
    if (!QFileInfo::exists(file)) {
        tell(Lang::pickIn(m_language, QStringLiteral("ไม่พบคู่มือ ") + file,
                          QStringLiteral("The manual was not found: ") + file, QStringLiteral("ບໍ່ພົບຄູ່ມື ") + file));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void QuickPosWindow::openFavourites()
{
    if (!billOpen() || !m_session->hasCustomer())
        return;
    QWidget *before = focusWidget();
    if (m_favourites)
        m_favourites(*m_db, m_session->customer().custNo, this);
    regainFocus(before);
}

void QuickPosWindow::buttonPageKey(int page)
{
    m_main->buttons->showPage(page);
    if (QToolButton *first = m_main->buttons->firstOfPage())
        first->setFocus();
}

// --- search pages ---------------------------------------------------------------------------

void QuickPosWindow::openCustomerSearch()
{
    if (billOpen() || !m_main->btnCustomerSearch->isEnabled())
        return;
    reloadCustomers();
    showPage(Page::Customers);
    m_customerPage->searchBox()->clear();
    m_customerPage->searchBox()->setFocus();
}

void QuickPosWindow::reloadCustomers()
{
    QList<QStringList> rows;
    try {
        rows = m_session->customerRows(
            static_cast<QuickPosSession::CustomerOrder>(qBound(0, m_customerPage->choice(), 2)));
    } catch (const DbError &) {
        tell(QuickPosTexts::cannotProcess(m_language));
    }
    m_customerPage->setRows(rows);
}

void QuickPosWindow::locateCustomer(const QString &text)
{
    m_customerPage->locate(qBound(0, m_customerPage->choice(), 2), text);
}

void QuickPosWindow::takeSearchedCustomer()
{
    const QString code = m_customerPage->currentValue(0);
    if (!m_customerPage->grid()->currentIndex().isValid() || billOpen())
        return;
    std::optional<QuickPosCustomer> customer;
    try {
        customer = QuickPosCustomer::findByCode(*m_db, code);
    } catch (const DbError &) {
        customer.reset();
    } catch (const MoneyOverflow &) {
        tell(QuickPosTexts::storedValueUnreadable(m_language));
        return;
    }
    if (!customer) {
        tell(QuickPosTexts::customerGone(m_language));
        return;
    }
    showPage(Page::Main);
    m_main->edCustomer->setText(customer->custNo);
    m_session->takeCustomer(*customer);
    showCustomer();
    continueWithCustomer();
}

void QuickPosWindow::openProductSearch()
{
    if (!billOpen() || !m_main->btnProductSearch->isEnabled())
        return;
    reloadProducts();
    showPage(Page::Products);
    const int row = currentLine();
    const QString current =
        row >= 0 && row < m_session->lines().size() ? m_session->lines().at(row).proName : QString();
    m_productPage->searchBox()->setText(current);
    locateProduct(current);
    m_productPage->searchBox()->setFocus();
    m_productPage->searchBox()->selectAll();
}

void QuickPosWindow::reloadProducts()
{
    QList<QStringList> rows;
    try {
        rows = m_session->productRows(m_productPage->choice() == 1);
    } catch (const DbError &) {
        tell(QuickPosTexts::cannotProcess(m_language));
    }
    m_productPage->setRows(rows);
}

void QuickPosWindow::locateProduct(const QString &text)
{
    m_productPage->locate(m_productPage->choice() == 1 ? 1 : 0, text);
}

void QuickPosWindow::productSearchEnter()
{
    if (!m_productPage->grid()->currentIndex().isValid())
        return;
    const bool byName = m_productPage->choice() == 1;
    m_productPage->searchBox()->setText(m_productPage->currentValue(byName ? 1 : 0));
    showSearchedProductPicture();
    if (byName)
        m_productPage->grid()->setFocus();
    else
        takeSearchedProduct();
}

void QuickPosWindow::showSearchedProductPicture()
{
    QPixmap picture;
    if (m_productPage->grid()->currentIndex().isValid()) {
        const QString file = ShowProductList::pictureFile(m_productPage->currentValue(0));
        if (!file.isEmpty())
            picture.load(file);
    }
    if (picture.isNull()) {
        picture.load(ShowProductList::standInPicture());
        m_productPage->pictureNote()->setText(QuickPosTexts::pictureNotFound());
    } else {
        m_productPage->pictureNote()->clear();
    }
    QLabel *shown = m_productPage->picture();
    if (picture.isNull())
        shown->clear();
    else
        shown->setPixmap(picture.scaled(shown->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void QuickPosWindow::takeSearchedProduct()
{
    if (!m_productPage->grid()->currentIndex().isValid() || !billOpen())
        return;
    const QString code = m_productPage->currentValue(0);
    showPage(Page::Main);
    addProductCode(code);
}

// --- settlement -----------------------------------------------------------------------------

void QuickPosWindow::closeSaleKey()
{
    if (!billOpen())
        return;
    if (Prompter::instance().ask(QuickPosTexts::endQuestion(m_language), false, QuickPosTexts::endCaption(m_language))
        != Prompter::Answer::Yes)
        return;
    // Settlement starts: a held bill is forgotten (it stays on the open-bill list).
    m_session->startPayment();
    m_main->largeTotal->setHeldBill(QString());
    m_main->btnHold->setEnabled(false);
    m_main->btnResume->setEnabled(false);
    if (!m_session->hasLines()) {
        finishingStep(false, SettledBill());
        return;
    }
    showPaymentPage();
}

void QuickPosWindow::showPaymentPage()
{
    m_main->buttons->setEnabled(false);
    const QuickPosTexts::PaymentCaptions p = QuickPosTexts::paymentCaptions(m_language, m_session->ownCurrency());
    m_paymentPage->open(p.openingTitle, BillTotals::display(m_session->net()));
    // With a PromptPay ID in the settings the customer can pay the net by scanning.
    m_paymentPage->showPaymentQr(*m_db, m_session->net());
    m_main->edProduct->clear();
    showPage(Page::Payment);
    m_paymentPage->cashBox()->setFocus();
}

void QuickPosWindow::chooseExchange(int index)
{
    if (detailed())
        return;
    const QuickPosPayment::ChoiceOutcome out = m_session->chooseExchange(index);
    m_paymentPage->setChangeText(QStringLiteral("0"));
    m_paymentPage->setFinishEnabled(false);
    tell(out.rateMessage);
    m_paymentPage->setTitle(out.title);
    m_paymentPage->setDue(out.dueText);
    m_paymentPage->cashBox()->setFocus();
}

void QuickPosWindow::addBanknote(int index)
{
    const auto &notes = QuickPosPayment::banknotes();
    if (index < 0 || index >= int(notes.size()))
        return;
    const Money cash = m_session->payment().addBanknote(notes.at(index).value, m_paymentPage->cashText());
    m_paymentPage->setCashText(QuickPosPayment::plain(cash));
    m_paymentPage->setChangeText(QString());
    m_paymentPage->setFinishEnabled(true);
}

void QuickPosWindow::clearCash()
{
    m_session->payment().clear();
    m_paymentPage->setChangeText(QString());
    m_paymentPage->setCashText(QString());
    m_paymentPage->cashBox()->setFocus();
}

void QuickPosWindow::cashEdited()
{
    if (m_session && m_session->payment().accepted()) {
        m_session->payment().withdrawAcceptance();
        m_paymentPage->setChangeText(QString());
        m_paymentPage->setFinishEnabled(false);
    }
}

void QuickPosWindow::checkCash()
{
    // The drawer opens at every check, also when the cash turns out too small; the port
    // follows the counter rules (ports 1 to 8, 0 is no drawer).
    OpenCashDrawer();
    const QuickPosPayment::CashCheck check = m_session->payment().check(m_paymentPage->cashText());
    switch (check.status) {
    case QuickPosPayment::CashCheck::Status::NotNumber:
        m_paymentPage->setCashText(QString());
        m_paymentPage->cashBox()->setFocus();
        return;
    case QuickPosPayment::CashCheck::Status::TooLarge:
        tell(QuickPosTexts::numberTooLarge(m_language));
        m_paymentPage->setChangeText(QString());
        m_paymentPage->cashBox()->selectAll();
        m_paymentPage->cashBox()->setFocus();
        return;
    case QuickPosPayment::CashCheck::Status::Short:
        tell(QuickPosTexts::cashShort(m_language));
        m_paymentPage->setChangeText(QString());
        m_paymentPage->setCashText(QString());
        m_paymentPage->cashBox()->setFocus();
        return;
    case QuickPosPayment::CashCheck::Status::Accepted:
        m_paymentPage->setCashText(check.cashText);
        m_paymentPage->setChangeText(check.changeText);
        m_paymentPage->setFinishEnabled(true);
        m_paymentPage->finishButton()->setFocus();
        return;
    }
}

void QuickPosWindow::finishBill()
{
    const QuickPosSession::FinishOutcome out =
        m_session->finish(m_paymentPage->cashText(), m_paymentPage->changeText());
    if (showEarlierSaved()) {
        // The bill changed after the cash was checked: back to the bill, to be paid again.
        paymentBack();
        return;
    }
    switch (out.status) {
    case QuickPosSession::FinishOutcome::Status::CashError:
        tell(QuickPosTexts::cashError());
        return;
    case QuickPosSession::FinishOutcome::Status::Locked:
        tell(Database::failureMessage(false, detailed() ? QuickPosTexts::detailedCashError()
                                                        : QuickPosTexts::lineLock(m_language)));
        return;
    case QuickPosSession::FinishOutcome::Status::Finished:
        finishingStep(out.hasLines, out.slip);
        return;
    }
}

void QuickPosWindow::finishingStep(bool hasLines, const SettledBill &bill)
{
    m_main->btnDeleteBill->setEnabled(false);
    if (hasLines) {
        bool print = false;
        const QString question =
            detailed() ? QuickPosTexts::detailedPrintQuestion(m_language) : QuickPosTexts::printQuestion(m_language);
        if (m_settings.view1 == QLatin1String("0"))
            print = Prompter::instance().ask(question, false, QuickPosTexts::printCaption(m_language))
                    == Prompter::Answer::Yes;
        else if (m_settings.view1 == QLatin1String("1"))
            print = true;
        if (print) {
            SlipPayment payment;
            payment.justFinished = true;
            payment.exchangeChoice = QString::number(bill.exchangeChoice);
            payment.due = bill.due.toDouble();
            payment.cash = bill.cash.toDouble();
            payment.change = bill.change.toDouble();
            PrintCounterSlip(*m_db, bill.billNo, payment, slipCaller());
        }
    }
    m_main->btnReprint->setEnabled(true);
    resetScreen();
    showPage(Page::Main);
    focusCustomerCode();
}

void QuickPosWindow::paymentBack()
{
    showPage(Page::Main);
    m_main->buttons->setEnabled(billOpen());
    focusProductCode();
}

// --- held and open bills (detailed counter) ------------------------------------------------

void QuickPosWindow::holdKey()
{
    if (!detailed() || !billOpen() || !m_session->held().canHold())
        return;
    if (!m_session->holdBill())
        return;
    m_main->btnHold->setEnabled(false);
    m_main->btnResume->setEnabled(true);
    if (Prompter::instance().ask(QuickPosTexts::holdQuestion(), false, QuickPosTexts::holdCaption())
        != Prompter::Answer::Yes) {
        // Not put aside after all: the bill stays open and nothing is held.
        m_session->held().forget();
        m_main->btnHold->setEnabled(true);
        showHeld();
        return;
    }
    resetScreen();
    showPage(Page::Main);
    focusCustomerCode();
}

void QuickPosWindow::resumeKey()
{
    if (!detailed() || !m_session->held().isHolding())
        return;
    takeUpBill(m_session->resumeBill());
}

void QuickPosWindow::takeUpBill(QuickPosSession::ResumeStatus status)
{
    switch (status) {
    case QuickPosSession::ResumeStatus::Resumed:
        break;
    case QuickPosSession::ResumeStatus::NothingHeld:
        return;
    case QuickPosSession::ResumeStatus::Gone:
        tell(QuickPosTexts::heldBillGone(m_language));
        return;
    case QuickPosSession::ResumeStatus::Failed:
        tell(QuickPosTexts::cannotProcess(m_language));
        return;
    case QuickPosSession::ResumeStatus::Unreadable:
        tell(QuickPosTexts::storedValueUnreadable(m_language));
        return;
    }
    showPage(Page::Main);
    m_main->edCustomer->setText(m_session->customer().custNo);
    const QuickPosCustomer &c = m_session->customer();
    m_main->lblCustomerName->setText(c.name);
    m_main->lblAddress->setText(c.addressLine());
    m_main->lblContact->setText(c.contactLine());
    m_main->lblCredit->setText(c.cre);
    m_main->lblDue->setText(m_session->dueDate());
    m_main->edTaxId->setText(c.card);
    m_main->edCashDiscount->setText(QuickPosPayment::plain(m_session->cashDiscount()));
    m_main->billGrid->setLines({});
    showBillOpened();
    m_main->btnResume->setEnabled(false);
    m_main->edProduct->clear();
}

void QuickPosWindow::openOpenBills()
{
    if (!detailed() || billOpen())
        return;
    reloadOpenBills();
    showPage(Page::OpenBills);
    m_openBillsPage->grid()->setFocus();
}

void QuickPosWindow::reloadOpenBills()
{
    QList<QStringList> rows;
    try {
        const QList<OpenBillRow> bills = m_session->openBills();
        for (const OpenBillRow &b : bills)
            rows.append({b.invNo, b.invDate, b.invTime, b.custName, BillTotals::display(b.sumTotal)});
    } catch (const DbError &) {
        tell(QuickPosTexts::cannotProcess(m_language));
    }
    m_openBillsPage->setRows(rows);
}

void QuickPosWindow::resumeOpenBill()
{
    const QString bill = m_openBillsPage->currentBill();
    if (bill.isEmpty()) {
        tell(QuickPosTexts::noOpenBills(m_language));
        return;
    }
    takeUpBill(m_session->resumeBillNo(bill));
}

void QuickPosWindow::deleteOpenBill()
{
    const QString bill = m_openBillsPage->currentBill();
    if (bill.isEmpty()) {
        tell(QuickPosTexts::noOpenBills(m_language));
        return;
    }
    if (Prompter::instance().askDefaultNo(QuickPosTexts::deleteOpenBillQuestion(m_language, bill))
        != Prompter::Answer::Yes)
        return;
    const QuickPosSession::DeleteBillOutcome out = m_session->deleteOpenBill(bill);
    if (!out.creditNotes.isEmpty()) {
        tell(CreditNoteLinks::deleteRefusedMessage(m_language, out.creditNotes));
        return;
    }
    if (!out.deleted) {
        tell(out.counterFailed ? NumberSeries::rebuildFailedMessage() : QuickPosTexts::cannotProcess(m_language));
        return;
    }
    tell(QuickPosTexts::billDeleted(m_language));
    showHeld();
    reloadOpenBills();
    m_openBillsPage->grid()->setFocus();
}

void QuickPosWindow::closeOpenBills()
{
    showPage(Page::Main);
    focusCustomerCode();
}

// --- reprint --------------------------------------------------------------------------------

// The counter's return key: only between bills, and only for a user with the right.
void QuickPosWindow::returnKey()
{
    if (billOpen())
        return;
    if (!CounterReturn::allowed(*m_db)) {
        tell(CounterReturn::noRightMessage());
        return;
    }
    auto *page = new CounterReturnPage(*m_db, this);
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->setWindowModality(Qt::WindowModal);
    connect(page, &QDialog::finished, this, [this] { focusCustomerCode(); });
    page->open();
}

void QuickPosWindow::openReprint()
{
    if (billOpen() || !m_main->btnReprint->isEnabled())
        return;
    QList<ReprintRow> rows;
    try {
        rows = m_session->reprintList();
    } catch (const DbError &) {
        tell(QuickPosTexts::cannotProcess(m_language));
    }
    QList<QStringList> texts;
    texts.reserve(rows.size());
    for (const ReprintRow &r : rows)
        texts.append({r.invNo, r.invDate, r.custName, FormatFloat(QStringLiteral("#,##0.00"), r.sumTotal)});
    m_reprintPage->setRows(texts);
    showPage(Page::Reprint);
    m_reprintPage->grid()->setFocus();
}

void QuickPosWindow::reprintChosen()
{
    const QString bill = m_reprintPage->currentBill();
    if (bill.isEmpty()) {
        tell(QuickPosTexts::noDataToPrint(m_language));
        return;
    }
    // A reprint carries no payment: cash and change print as 0.
    PrintCounterSlip(*m_db, bill, SlipPayment(), slipCaller());
}

void QuickPosWindow::closeReprint()
{
    showPage(Page::Main);
    resetScreen();
    focusCustomerCode();
}

// --- keypad ---------------------------------------------------------------------------------

void QuickPosWindow::keypadFor(KeypadTarget target)
{
    QString typed;
    QWidget *before = focusWidget();
    const auto result = static_cast<VirtualKeyboardDialog::Result>(m_keypad(target, &typed));
    regainFocus(before);
    if (result == VirtualKeyboardDialog::Result::Closed)
        return;
    if (result == VirtualKeyboardDialog::Result::SwitchToQuantity) {
        if (touch())
            keypadFor(KeypadTarget::Quantity);
        return;
    }
    switch (target) {
    case KeypadTarget::Customer:
        m_main->edCustomer->setText(typed);
        if (!typed.isEmpty())
            takeCustomerText(typed);
        return;
    case KeypadTarget::Product:
        m_main->edProduct->setText(typed);
        if (!typed.trimmed().isEmpty())
            addProductCode(typed);
        return;
    case KeypadTarget::Quantity:
        m_main->edQuantity->setText(typed);
        focusProductCode();
        if (touch())
            keypadFor(KeypadTarget::Product);
        return;
    case KeypadTarget::LineDiscount:
        m_main->edLineDiscount->setText(typed);
        focusProductCode();
        return;
    case KeypadTarget::PercentAll:
        m_main->edPercent->setText(typed);
        enterPercent();
        return;
    case KeypadTarget::BahtAll:
        m_main->edCashDiscount->setText(typed);
        enterCashDiscount();
        return;
    }
}

// --- the detailed counter -------------------------------------------------------------------

void DetailedPosWindow::bindKeys(KeyTable &keys)
{
    QuickPosWindow::bindKeys(keys);
    const auto onMain = [this] { return page() == Page::Main; };
    const auto openOnMain = [this] { return page() == Page::Main && billOpen(); };
    const auto usedUp = KeyAction::UsedUp;
    // Entries in front of the quick counter's win: Ctrl+F1..F3 for held and open bills, F2
    // favourites, F4 the percent panel, F7 the second page of buttons.
    const KeyTable own = {
        {Qt::Key_F1, Qt::ControlModifier, usedUp, [=, this] { return onMain() && m_main->btnHold->isEnabled(); },
         [this] { holdKey(); }},
        {Qt::Key_F2, Qt::ControlModifier, usedUp, [=, this] { return onMain() && m_main->btnResume->isEnabled(); },
         [this] { resumeKey(); }},
        {Qt::Key_F3, Qt::ControlModifier, usedUp, [=, this] { return onMain() && m_main->btnOpenBills->isEnabled(); },
         [this] { openOpenBills(); }},
        {Qt::Key_F2, {}, usedUp, openOnMain, [this] { openFavourites(); }},
        {Qt::Key_F4, {}, usedUp, openOnMain, [this] { showPercentPanel(); }},
        {Qt::Key_F7,
         {},
         usedUp,
         [=, this] { return openOnMain() && m_main->buttons->isEnabled(); },
         [this] { buttonPageKey(1); }},
    };
    keys = own + keys;
}
