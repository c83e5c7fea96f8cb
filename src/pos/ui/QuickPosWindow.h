#pragma once

#include "pos/PrintSlip.h"
#include "pos/QuickPosSession.h"
#include "pos/VirtualKeyboard.h"
#include "pos/ui/CounterHost.h"
#include "pos/ui/CounterVariant.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <type_traits>

class CounterBillGrid;
class CounterBillLists;
class CounterCustomerEntry;
class CounterKeypad;
class CounterLineEntry;
class CounterMainPage;
class CounterOpenBillsPage;
class CounterPaymentPage;
class CounterReprintFlow;
class CounterReprintPage;
class CounterScreen;
class CounterSearchFlow;
class CounterSearchPage;
class CounterSettlement;
class Database;
class LargeTotal;
class QLabel;
class QAbstractButton;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QuickButtonsPanel;

// The counter window: the quick counter `pos_quick`, or the detailed counter `pos_sql` (see
// DetailedPosWindow); what the two do differently is the window's CounterVariant. The customer
// opens a bill, every scan becomes a stored line, F12 takes the cash and prints the slip. The
// window is made of pages that own their widgets (the bill grid, the payment page, the search
// pages, the reprint and open-bill pages, the button panel); the window keeps the key table, the
// page switching and the session. Every step works from the keyboard; the window sees the keys
// of its key table first, whatever control has the focus.
class QuickPosWindow : public QWidget, protected CounterHost
{
    Q_OBJECT
public:
    using Page = CounterPage;
    using Variant = CounterVariant::Kind;

    explicit QuickPosWindow(QWidget *parent = nullptr);
    ~QuickPosWindow() override;

    Variant variant() const { return m_variant->kind(); }
    Page page() const override;
    QuickPosSession &session() { return *m_session; }
    LargeTotal *largeTotal() const;

    // Who identifies the salesperson when the settings ask for it before every bill:
    // the password_pos window by default.
    void setSalesPersonCheck(std::function<bool(QWidget *)> check) { m_salesPersonCheck = std::move(check); }
    // How the on-screen keypad is asked (touch screens): the v_keyboard window by default.
    using KeypadAsk = std::function<int(KeypadTarget target, QString *typed)>;
    void setKeypad(KeypadAsk ask) { m_keypadAsk = std::move(ask); }
    // F2 at the detailed counter: shows what the customer of the open bill likes.
    using FavouritesShow = std::function<void(Database &db, const QString &customerCode, QWidget *parent)>;
    void setFavourites(FavouritesShow show) { m_favourites = std::move(show); }

protected:
    // The constructor loads the shop already, so a derived counter hands its variant in here.
    QuickPosWindow(std::unique_ptr<CounterVariant> variant, QWidget *parent);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

    // One entry of the key table: the key and the modifiers it needs, whether it acts now, what
    // it does, and whether the key is used up when it does not act (or travels on to the control).
    struct KeyAction
    {
        enum Use { UsedUp, PassedOn };
        int key;
        Qt::KeyboardModifiers modifiers;
        Use use;
        std::function<bool()> applies;
        std::function<void()> run;
    };
    using KeyTable = QList<KeyAction>;
    // Fills the key table; the first entry that matches a key wins.
    virtual void bindKeys(KeyTable &keys);

    // Building.
    QWidget *buildMainPage();
    void buildPages();
    void load();
    void applyCaptions();
    void styleWindow();

    // Keys.
    bool handleKey(QKeyEvent *event);
    void escapeKey();
    QAbstractButton *focusedButton() const;

    // The screen (CounterScreen).
    void resetScreen() override;
    void showPage(Page page) override;
    void showCustomer() override;
    void showBillOpened() override;
    void refreshBill() override;
    void showAddedLine(const QList<int> &changedRows) override;
    void showTotals() override;
    bool billOpen() const;
    void focusProductCode() override;
    void focusCustomerCode() override;
    void showHeld() override;

    // Steps.
    void continueWithCustomer() override;
    void addProductCode(const QString &code) override;
    void moveLine(int step);
    void openLookup();
    void openHelp();
    void openFavourites();
    void buttonPageKey(int page);
    void regainFocus(QWidget *before);

    // Goods back from a paid bill (CounterReturnPage), for a user with the credit-note right.
    void returnKey();

    // Keypad (touch screens, CounterKeypad).
    void keypadFor(KeypadTarget target) override;

    void tell(const QString &text) override;
    // After a session step: work whose saving was in doubt turned out saved; the bill is shown
    // again and the cashier told. True when it was.
    bool showEarlierSaved() override;

    // Runs one window action: a database failure or any other exception is shown through the
    // Prompter and never leaves the slot; the session's steps leave data as they were.
    void act(const std::function<void()> &step) override;
    // connect() whose slot runs through act(). The slot is a member function or a callable,
    // with the signal's arguments or none.
    template <typename Sender, typename Signal, typename Slot>
    QMetaObject::Connection on(Sender *sender, Signal signal, Slot slot)
    {
        return connect(sender, signal, this, [this, slot](auto... args) {
            act([&] {
                if constexpr (std::is_invocable_v<Slot, QuickPosWindow *, decltype(args)...>)
                    std::invoke(slot, this, args...);
                else if constexpr (std::is_invocable_v<Slot, QuickPosWindow *>)
                    std::invoke(slot, this);
                else if constexpr (std::is_invocable_v<Slot, decltype(args)...>)
                    std::invoke(slot, args...);
                else
                    std::invoke(slot);
            });
        });
    }

    const std::unique_ptr<const CounterVariant> m_variant;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<QuickPosSession> m_session;
    QuickPosSettings m_settings;
    QString m_language = QStringLiteral("0");
    int m_kind = 1;
    bool m_loaded = false;
    bool m_shownOnce = false;
    std::function<bool(QWidget *)> m_salesPersonCheck;
    KeypadAsk m_keypadAsk;
    FavouritesShow m_favourites;
    KeyTable m_keys;

    // Pages.
    QStackedWidget *m_pages = nullptr;
    QWidget *m_loadingPage = nullptr;
    QWidget *m_mainPage = nullptr;
    CounterSearchPage *m_customerPage = nullptr;
    CounterSearchPage *m_productPage = nullptr;
    CounterPaymentPage *m_paymentPage = nullptr;
    CounterReprintPage *m_reprintPage = nullptr;
    CounterOpenBillsPage *m_openBillsPage = nullptr;
    CounterMainPage *m_main = nullptr;

    // The screen updates and the flows of the pages.
    std::unique_ptr<CounterScreen> m_screen;
    std::unique_ptr<CounterCustomerEntry> m_customers;
    std::unique_ptr<CounterKeypad> m_keypad;
    std::unique_ptr<CounterLineEntry> m_lines;
    std::unique_ptr<CounterSettlement> m_settlement;
    std::unique_ptr<CounterSearchFlow> m_search;
    std::unique_ptr<CounterBillLists> m_billLists;
    std::unique_ptr<CounterReprintFlow> m_reprint;
};

// The detailed counter `pos_sql`: everything of the quick counter, plus the tax id and
// salesperson boxes, the line-discount box, F4 percent on all lines, two pages of ten picture
// buttons on F6 / F7, hold and resume, the open-bill list, favourites on F2; no currency
// exchange; its stock guard counts posted rows only.
class DetailedPosWindow : public QuickPosWindow
{
    Q_OBJECT
public:
    explicit DetailedPosWindow(QWidget *parent = nullptr)
        : QuickPosWindow(std::make_unique<DetailedCounterVariant>(), parent)
    { }

protected:
    void bindKeys(KeyTable &keys) override;
};
