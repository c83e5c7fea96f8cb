/*
 * Runs the sales counter: a stack of pages (loading, main, customer and product search, payment,
 * reprint, open bills) driven by flow objects that share one database connection and one sale
 * session. The constructor builds the pages, and load then opens the database and reads the
 * settings, price scale and button faces. It creates the session and the flows, each after the
 * objects it takes references to, and switches from the loading page to the main page. Keys reach
 * handleKey through an application-wide event filter and are matched against a table that bindKeys
 * fills on first use. The flows call back into the window through its CounterHost interface for
 * pages, focus and messages. DetailedPosWindow puts its own key entries ahead of the quick
 * counter's.
 */
#include "QuickPosWindow.h"

#include "core/AppContext.h"
#include "core/CreditNoteLinks.h"
#include "core/Database.h"
#include "core/FormatFloat.h"
#include "core/Lang.h"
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
#include "pos/ui/CounterBillLists.h"
#include "pos/ui/CounterCustomerEntry.h"
#include "pos/ui/CounterKeypad.h"
#include "pos/ui/CounterLineEntry.h"
#include "pos/ui/CounterListPages.h"
#include "pos/ui/CounterMainPage.h"
#include "pos/ui/CounterPaymentPage.h"
#include "pos/ui/CounterReprintFlow.h"
#include "pos/ui/CounterReturnPage.h"
#include "pos/ui/CounterScreen.h"
#include "pos/ui/CounterSearchFlow.h"
#include "pos/ui/CounterSearchPage.h"
#include "pos/ui/CounterSettlement.h"
#include "pos/ui/CounterWidgets.h"
#include "pos/ui/FavouritesDialog.h"
#include "pos/ui/LargeTotal.h"
#include "pos/ui/QuickButtonsPanel.h"
#include "pos/ui/SalesPersonPromptWindow.h"
#include "pos/ui/ShowProductDialog.h"
#include "pos/ui/VirtualKeyboardDialog.h"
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
    : QuickPosWindow(std::make_unique<QuickCounterVariant>(), parent)
{ }

QuickPosWindow::QuickPosWindow(std::unique_ptr<CounterVariant> variant, QWidget *parent)
    : QWidget(parent)
    , m_variant(std::move(variant))
{
    setObjectName(m_variant->name());
    // The pop-ups are held as function members, and the wrappers built in load call whatever is
    // stored at the moment they run.
    m_salesPersonCheck = [](QWidget *parent) { return SalesPersonPromptWindow::identify(parent); };
    m_keypadAsk = [this](KeypadTarget target, QString *typed) {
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

    // The loading page stays current until load switches to the main page.
    m_loadingPage = new QWidget(m_pages);
    m_loadingPage->setObjectName(QStringLiteral("pageLoading"));
    auto *loadingLayout = new QVBoxLayout(m_loadingPage);
    QLabel *loading = label(m_loadingPage, QStringLiteral("lblLoading"));
    loading->setText(QuickPosTexts::loading());
    loading->setAlignment(Qt::AlignCenter);
    setBig(loading, 20);
    loadingLayout->addWidget(loading);
    m_pages->addWidget(m_loadingPage);

    // The main page and the other pages must exist before load, because the flows it creates keep
    // references to them.
    m_mainPage = buildMainPage();
    m_pages->addWidget(m_mainPage);
    buildPages();
    m_pages->setCurrentWidget(m_loadingPage);

    resize(ScreenFit::largestClient());
    setMinimumSize(1000, 700);
    styleWindow();
    // load runs inside the constructor. The connections made in buildMainPage call flows that
    // exist only after it returns.
    load();
    // Installed on the application, the filter sees each key press before the focused control
    // does. eventFilter then keeps only keys meant for this window.
    qApp->installEventFilter(this);
}

QuickPosWindow::~QuickPosWindow()
{
    // The filter is removed first, so no key reaches a window that is being taken apart.
    qApp->removeEventFilter(this);
    // The flows hold the session: they go before it.
    m_keypad.reset();
    m_customers.reset();
    m_screen.reset();
    m_lines.reset();
    m_settlement.reset();
    m_search.reset();
    m_billLists.reset();
    m_reprint.reset();
    // The session keeps statements on the connection: it goes first.
    m_session.reset();
    // The database goes last, after the session and flows that use it.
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
    m_main = new CounterMainPage(m_variant->detailedPages(), m_pages);
    // These closures dereference flows that load creates, so they rely on load having run in the
    // constructor.
    on(m_main->edCustomer, &QLineEdit::returnPressed, [this] { m_customers->enter(); });
    on(m_main->btnWalkIn, &QPushButton::clicked, [this] { m_customers->walkIn(); });
    on(m_main->btnCustomerSearch, &QPushButton::clicked, [this] { m_search->openCustomerSearch(); });
    on(m_main->btnLookup, &QToolButton::clicked, &QuickPosWindow::openLookup);
    on(m_main->btnHelp, &QToolButton::clicked, &QuickPosWindow::openHelp);
    on(m_main->btnProductSearch, &QPushButton::clicked, [this] { m_search->openProductSearch(); });
    on(m_main->billGrid, &CounterBillGrid::lineUp, [this] { moveLine(-1); });
    on(m_main->billGrid, &CounterBillGrid::lineDown, [this] { moveLine(1); });
    on(m_main->btnReprint, &QPushButton::clicked, [this] { m_reprint->openReprint(); });
    on(m_main->btnReturn, &QPushButton::clicked, &QuickPosWindow::returnKey);
    on(m_main->btnHold, &QPushButton::clicked, [this] { m_billLists->holdKey(); });
    on(m_main->btnResume, &QPushButton::clicked, [this] { m_billLists->resumeKey(); });
    on(m_main->btnOpenBills, &QPushButton::clicked, [this] { m_billLists->openOpenBills(); });
    on(m_main->btnClose, &QPushButton::clicked, [this] { m_settlement->closeSaleKey(); });
    return m_main;
}

void QuickPosWindow::buildPages()
{
    // The customer page gets three search choices, matching the code, name and telephone captions
    // in applyCaptions. The product page gets two, matching code and name.
    m_customerPage = new CounterSearchPage(QStringLiteral("Customer"), 3, false, m_pages);
    m_customerPage->setChoice(0);
    m_productPage = new CounterSearchPage(QStringLiteral("Product"), 2, true, m_pages);
    m_productPage->setChoice(1);
    m_paymentPage = new CounterPaymentPage(m_pages);
    m_reprintPage = new CounterReprintPage(m_pages);
    m_openBillsPage = new CounterOpenBillsPage(m_pages);
    // The casts give the braced list one element type, since the five pages have different pointer
    // types.
    for (QWidget *w : {static_cast<QWidget *>(m_customerPage), static_cast<QWidget *>(m_productPage),
                       static_cast<QWidget *>(m_paymentPage), static_cast<QWidget *>(m_reprintPage),
                       static_cast<QWidget *>(m_openBillsPage)})
        m_pages->addWidget(w);

    on(m_customerPage->cancelButton(), &QPushButton::clicked, &QuickPosWindow::escapeKey);
    on(m_productPage->cancelButton(), &QPushButton::clicked, &QuickPosWindow::escapeKey);
}

// --- loading and captions -------------------------------------------------------------------

void QuickPosWindow::load()
{
    AppContext &ctx = AppContext::instance();
    m_db = std::make_unique<Database>(ctx.databasePath);
    QString error;
    // A failed open does not stop loading. The session and flows are still built on the unopened
    // connection, and the error is shown once the main page is up.
    const bool opened = m_db->open(&error);
    PricingScale scale;
    QList<QuickButtonFace> faces;
    bool unreadable = false;
    if (opened) {
        // A throw here keeps whatever was read before it; the rest stay at their defaults.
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
    m_kind = m_variant->billKind(m_settings, ctx.documentMode);
    // The session is created even when the database did not open, so billOpen and the flows always
    // have one after load.
    m_session = std::make_unique<QuickPosSession>(*m_db, m_settings, m_kind, scale.thresholds);
    m_session->setDetailedRules(m_variant->detailedRules());
    // The flows reach the window through its host interface.
    CounterHost &host = *this;
    // Touch mode is on only when the stored setting is exactly "1".
    const bool touch = m_settings.touch == QLatin1String("1");
    m_screen = std::make_unique<CounterScreen>(host, *m_session, *m_main, *m_variant, touch);
    // The order matters: customers needs the screen, and the keypad needs both lines and
    // customers.
    m_lines = std::make_unique<CounterLineEntry>(host, *m_db, *m_session, m_settings, *m_main, m_kind, m_language);
    // The salesperson's check and the keypad are pop-ups: the keyboard returns to where it was.
    const auto salesPerson = [this] {
        // Focus is noted before the pop-up and restored by regainFocus afterwards.
        QWidget *before = focusWidget();
        const bool confirmed = m_salesPersonCheck(this);
        regainFocus(before);
        return confirmed;
    };
    const auto ask = [this](KeypadTarget target, QString *typed) {
        QWidget *before = focusWidget();
        const int result = m_keypadAsk(target, typed);
        regainFocus(before);
        return result;
    };
    m_customers = std::make_unique<CounterCustomerEntry>(host, *m_session, m_settings, *m_main, *m_screen, *m_variant,
                                                         m_language, salesPerson);
    m_keypad = std::make_unique<CounterKeypad>(host, *m_main, *m_lines, *m_customers, touch, ask);
    m_settlement = std::make_unique<CounterSettlement>(host, *m_db, *m_session, m_settings, *m_main, *m_paymentPage,
                                                       m_variant->detailedPages(), m_language, m_variant->name());
    m_search = std::make_unique<CounterSearchFlow>(host, *m_db, *m_session, *m_main, *m_customerPage, *m_productPage,
                                                   m_language);
    m_reprint = std::make_unique<CounterReprintFlow>(host, *m_db, *m_session, *m_main, *m_reprintPage, m_language,
                                                     m_variant->name());
    m_billLists = std::make_unique<CounterBillLists>(host, *m_session, *m_main, *m_openBillsPage,
                                                     m_variant->detailedPages(), m_language);
    m_main->billGrid->setLanguage(m_language);
    // If loading failed, faces is empty, every button is unused, and a one-page panel is hidden.
    m_main->buttons->setFaces(faces);
    m_paymentPage->loadBanknotePictures();
    m_paymentPage->setExchangeOffered(m_variant->exchangeOffered());

    // The help picture is optional; without the file the help button keeps its default look.
    QPixmap help(programFile(QStringLiteral("pict_help.jpg")));
    if (!help.isNull()) {
        m_main->btnHelp->setIcon(QIcon(help));
        m_main->btnHelp->setIconSize(QSize(36, 30));
        m_main->btnHelp->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    m_main->largeTotal->setBlue(m_kind == 2);
    m_main->largeTotal->setBackgroundPicture(m_variant->largeTotalBackground(m_kind));

    applyCaptions();
    resetScreen();
    // m_loaded is set before the main page shows, so from here on handleKey and changeEvent act.
    m_loaded = true;
    showPage(Page::Main);
    // The messages come after the main page is shown, so they appear over a working screen.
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
    // The variant's own captions are applied last, so they can replace any set above.
    m_variant->applyCaptions(*this, *m_main, *m_openBillsPage, c, m_language);
}

// --- window events --------------------------------------------------------------------------

void QuickPosWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Moving to the top-left corner happens only on the first show and only for a top-level
    // window. A later show keeps wherever the window was.
    if (!m_shownOnce) {
        m_shownOnce = true;
        if (isWindow())
            move(0, 0);
    }
}

void QuickPosWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Activations that arrive before load has finished are ignored.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_loaded)
        m_variant->activated(*m_main);
}

void QuickPosWindow::closeEvent(QCloseEvent *event)
{
    const QString question = QuickPosTexts::closeQuestion(m_language);
    // An empty question closes without asking. Any answer other than Yes keeps the window open.
    if (!question.isEmpty() && Prompter::instance().ask(question) != Prompter::Answer::Yes) {
        event->ignore();
        return;
    }
    m_variant->closed();
    event->accept();
}

bool QuickPosWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses to widgets inside this window pass this test. Other windows' keys go on
    // untouched.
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
            // act turns exceptions into messages, so a failing key action does not throw out of
            // the event loop.
            act([&] { handled = handleKey(static_cast<QKeyEvent *>(event)); });
            // A key left unhandled goes on to the control as usual.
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
    // Any widget not matched above is treated as the loading page.
    return Page::Loading;
}

void QuickPosWindow::showPage(Page page)
{
    // An unknown page falls back to the loading page.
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
    // These conditions are evaluated when a key arrives, not when the table is built, so they see
    // the current page and bill.
    const auto onMain = [this] { return page() == Page::Main; };
    const auto openOnMain = [this] { return page() == Page::Main && billOpen(); };
    const auto never = [] { return false; };
    const auto usedUp = KeyAction::UsedUp;
    const auto passOn = KeyAction::PassedOn;
    // Entry order matters because the first match wins. Delete deletes an open bill on the
    // open-bills page before it deletes a line on the main page. F2 and F7 never apply, but being
    // used up they are swallowed, not passed to controls. The keypad * and - pass on when not
    // applying, so they still type into a box.
    keys = {
        {Qt::Key_Escape, {}, usedUp, [] { return true; }, [this] { escapeKey(); }},
        {Qt::Key_F1, {}, usedUp, [this] { return page() != Page::Payment; }, [this] { openLookup(); }},
        {Qt::Key_F2, {}, usedUp, never, {}},
        {Qt::Key_F3, {}, usedUp, onMain, [this] { m_lines->cashDiscountKey(); }},
        {Qt::Key_F4, {}, usedUp, openOnMain, [this] { m_lines->applyPercentKey(); }},
        {Qt::Key_F5,
         {},
         usedUp,
         [=, this] { return onMain() && m_main->btnCustomerSearch->isEnabled(); },
         [this] { m_search->openCustomerSearch(); }},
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
         [this] { m_search->openProductSearch(); }},
        {Qt::Key_F9, {}, usedUp, openOnMain, [this] { m_lines->quantityKey(); }},
        {Qt::Key_F10, {}, usedUp, [=, this] { return onMain() && !billOpen(); }, [this] { returnKey(); }},
        {Qt::Key_F11, {}, usedUp, openOnMain, [this] { m_lines->lineDiscountKey(); }},
        {Qt::Key_F12,
         {},
         usedUp,
         [=, this] { return openOnMain() && m_main->btnClose->isEnabled(); },
         [this] { m_settlement->closeSaleKey(); }},
        {Qt::Key_Print,
         {},
         usedUp,
         [=, this] { return onMain() && m_main->btnReprint->isEnabled(); },
         [this] { m_reprint->openReprint(); }},
        {Qt::Key_Asterisk, Qt::KeypadModifier, passOn, openOnMain, [this] { m_lines->quantityKey(); }},
        {Qt::Key_Minus, Qt::KeypadModifier, passOn, openOnMain, [this] { m_lines->lineDiscountKey(); }},
        {Qt::Key_Delete,
         {},
         passOn,
         [this] { return page() == Page::OpenBills; },
         [this] { m_billLists->deleteOpenBill(); }},
        {Qt::Key_Delete, {}, passOn, openOnMain, [this] { m_lines->deleteLineKey(); }},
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
    // Only an enabled, visible button counts, so Enter never clicks a disabled or hidden control.
    auto *b = qobject_cast<QAbstractButton *>(focusWidget());
    return b && b->isEnabled() && b->isVisible() ? b : nullptr;
}

bool QuickPosWindow::handleKey(QKeyEvent *event)
{
    // While loading, every key is swallowed.
    if (page() == Page::Loading || !m_loaded)
        return true;
    // The table is built on the first key rather than in the constructor. A virtual call during
    // construction would reach only this class's bindKeys, never DetailedPosWindow's.
    if (m_keys.isEmpty())
        bindKeys(m_keys);
    // The first entry for the key whose modifiers are all held and that applies acts; a key
    // that is used up ends the search even when it does not apply here.
    for (const KeyAction &k : std::as_const(m_keys)) {
        // An entry matches when all of its modifiers are held; extra ones are allowed. In the
        // quick table, Ctrl+F1 therefore matches the plain F1 entry and opens the lookup.
        if (k.key != event->key() || (event->modifiers() & k.modifiers) != k.modifiers)
            continue;
        if (k.applies()) {
            k.run();
            return true;
        }
        // A used-up key ends the search even when its entry does not apply. A passed-on key keeps
        // looking and, if nothing applies, returns false to the control.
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
        m_reprint->closeReprint();
        return;
    case Page::OpenBills:
        m_billLists->closeOpenBills();
        return;
    case Page::Main:
    case Page::Payment:
        // Escape on the main or payment page deletes the bill only when one is open and its delete
        // button is enabled.
        if (billOpen() && m_main->btnDeleteBill->isEnabled())
            m_lines->deleteBillKey();
        return;
    case Page::Loading:
        return;
    }
}
// --- the screen -----------------------------------------------------------------------------

void QuickPosWindow::tell(const QString &text)
{
    // An empty text shows nothing, so callers can pass texts that may be empty.
    if (!text.isEmpty())
        Prompter::instance().info(text);
}

bool QuickPosWindow::showEarlierSaved()
{
    // Without a session, or when the session reports nothing earlier saved, nothing is shown and
    // false is returned.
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
    // This is false before load has created the session.
    return m_session && m_session->hasBill();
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
    // Selecting all lets the next typed code replace the old one.
    m_main->edCustomer->selectAll();
}

void QuickPosWindow::resetScreen()
{
    m_screen->reset();
}

void QuickPosWindow::showHeld()
{
    m_screen->showHeld();
}

void QuickPosWindow::showCustomer()
{
    m_screen->showCustomer();
}

void QuickPosWindow::showBillOpened()
{
    m_screen->showBillOpened();
}

void QuickPosWindow::refreshBill()
{
    m_screen->refreshBill();
}

void QuickPosWindow::showAddedLine(const QList<int> &changedRows)
{
    m_screen->showAddedLine(changedRows);
}

void QuickPosWindow::showTotals()
{
    m_screen->showTotals();
}

void QuickPosWindow::moveLine(int step)
{
    m_main->billGrid->moveLine(step);
}

void QuickPosWindow::addProductCode(const QString &code)
{
    m_lines->addProductCode(code);
}

// --- customer and bill ----------------------------------------------------------------------

void QuickPosWindow::continueWithCustomer()
{
    m_customers->continueWithCustomer();
}

void QuickPosWindow::openLookup()
{
    QWidget *before = focusWidget();
    {
        // The dialog lives in its own scope, so it is destroyed before focus returns.
        ShowProductDialog dialog(*m_db, m_language, this);
        dialog.exec();
    }
    regainFocus(before);
}

void QuickPosWindow::regainFocus(QWidget *before)
{
    // Back from a pop-up: the keyboard returns to where it was.
    activateWindow();
    // Focus goes back only to a control still in this window and still visible and enabled.
    // Otherwise it stays wherever activation puts it.
    if (before && before->window() == this && before->isVisible() && before->isEnabled())
        before->setFocus();
}

void QuickPosWindow::openHelp()
{
    // The quick counter has a manual, the detailed counter a help video.
    const QString file = programFile(m_variant->helpFile());
    // A missing file is reported together with the path that was looked for.
    if (!QFileInfo::exists(file)) {
        tell(Lang::pickIn(m_language, QStringLiteral("ไม่พบคู่มือ ") + file,
                          QStringLiteral("The manual was not found: ") + file, QStringLiteral("ບໍ່ພົບຄູ່ມື ") + file));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void QuickPosWindow::openFavourites()
{
    // Favourites need an open bill that has a customer. With no function set, nothing opens but
    // focus is still restored.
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
    // firstOfPage can be null, and then focus is left where it was.
    if (QToolButton *first = m_main->buttons->firstOfPage())
        first->setFocus();
}

// --- goods back -----------------------------------------------------------------------------

// The counter's return key: only between bills, and only for a user with the right.
void QuickPosWindow::returnKey()
{
    if (billOpen())
        return;
    if (!CounterReturn::allowed(*m_db)) {
        tell(CounterReturn::noRightMessage());
        return;
    }
    // The page deletes itself when closed. open returns at once, and the finished handler puts
    // focus back on the customer code.
    auto *page = new CounterReturnPage(*m_db, this);
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->setWindowModality(Qt::WindowModal);
    connect(page, &QDialog::finished, this, [this] { focusCustomerCode(); });
    page->open();
}

// --- keypad ---------------------------------------------------------------------------------

void QuickPosWindow::keypadFor(KeypadTarget target)
{
    m_keypad->open(target);
}

// --- the detailed counter -------------------------------------------------------------------

void DetailedPosWindow::bindKeys(KeyTable &keys)
{
    // The quick counter's table is built first, and this counter's entries are then put in front
    // of it.
    QuickPosWindow::bindKeys(keys);
    const auto onMain = [this] { return page() == Page::Main; };
    const auto openOnMain = [this] { return page() == Page::Main && billOpen(); };
    const auto usedUp = KeyAction::UsedUp;
    // Entries in front of the quick counter's win: Ctrl+F1..F3 for held and open bills, F2
    // favourites, F4 the percent panel, F7 the second page of buttons.
    const KeyTable own = {
        {Qt::Key_F1, Qt::ControlModifier, usedUp, [=, this] { return onMain() && m_main->btnHold->isEnabled(); },
         [this] { m_billLists->holdKey(); }},
        {Qt::Key_F2, Qt::ControlModifier, usedUp, [=, this] { return onMain() && m_main->btnResume->isEnabled(); },
         [this] { m_billLists->resumeKey(); }},
        {Qt::Key_F3, Qt::ControlModifier, usedUp, [=, this] { return onMain() && m_main->btnOpenBills->isEnabled(); },
         [this] { m_billLists->openOpenBills(); }},
        {Qt::Key_F2, {}, usedUp, openOnMain, [this] { openFavourites(); }},
        {Qt::Key_F4, {}, usedUp, openOnMain, [this] { m_lines->showPercentPanel(); }},
        {Qt::Key_F7,
         {},
         usedUp,
         [=, this] { return openOnMain() && m_main->buttons->isEnabled(); },
         [this] { buttonPageKey(1); }},
    };
    // Putting own in front makes these entries match first. F2 reaches favourites before the base
    // entry that never applies, and Ctrl+F1 reaches hold before the plain F1 lookup.
    keys = own + keys;
}
