/*
 * Declares the quick counter window: a single QWidget whose screens are the pages of one
 * QStackedWidget, with Page naming the page that is up. The window owns a Database and a
 * QuickPosSession through unique_ptr, keeps the settings, the screen language code and two flags
 * by value, and reaches each control through a pointer field. Its private methods come in groups:
 * building the pages, keys, refreshing the screen, the sale steps, the two search pages,
 * settlement, reprint and the touch keypad. The salesperson check and the keypad are std::function
 * members that outside code can replace through the two setters.
 */
#pragma once

#include "pos/PrintSlip.h"
#include "pos/QuickPosSession.h"
#include "pos/VirtualKeyboard.h"

#include <QWidget>
#include <functional>
#include <memory>

// Forward declarations keep these headers out of every includer; because m_db holds a
// std::unique_ptr to Database, the destructor declared below must be defined where Database is a
// complete type.
class Database;
class LargeTotal;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableView;
class QToolButton;
class QuickButtonsPanel;
class QuickPosLineModel;
class QuickPosListModel;

// The quick counter window `pos_quick`: the customer opens a bill, every scan becomes a stored
// line, F12 takes the cash and prints the slip. Every step works from the keyboard; the
// window sees the keys of its key table first, whatever control has the focus.
class QuickPosWindow : public QWidget
{
    Q_OBJECT
public:
    // One value for each page widget field further down, from m_loadingPage to m_reprintPage;
    // page() returns one of them.
    enum class Page { Loading, Main, Customers, Products, Payment, Reprint };

    explicit QuickPosWindow(QWidget *parent = nullptr);
    ~QuickPosWindow() override;

    Page page() const;
    // Dereferences m_session with no check, so it may only be called while the session object
    // exists.
    QuickPosSession &session() { return *m_session; }
    // Returns the stored pointer as it is, which is nullptr until m_largeTotal has been assigned.
    LargeTotal *largeTotal() const { return m_largeTotal; }

    // Who identifies the salesperson when the settings ask for it before every bill:
    // the password_pos window by default.
    void setSalesPersonCheck(std::function<bool(QWidget *)> check) { m_salesPersonCheck = std::move(check); }
    // How the on-screen keypad is asked (touch screens): the v_keyboard window by default.
    using KeypadAsk = std::function<int(KeypadTarget target, QString *typed)>;
    // Replaces the previous callable; the callable receives the target and may write the typed
    // text through the pointer it is given.
    void setKeypad(KeypadAsk ask) { m_keypad = std::move(ask); }

protected:
    // Returning true from a Qt event filter stops the event before it reaches the watched object.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Building.
    QWidget *buildMainPage();
    QWidget *buildCustomerPage();
    QWidget *buildProductPage();
    QWidget *buildPaymentPage();
    QWidget *buildReprintPage();
    void load();
    void applyCaptions();
    void styleWindow();

    // Keys.
    bool handleKey(QKeyEvent *event);
    void escapeKey();

    // The screen.
    void resetScreen();
    void showPage(Page page);
    void showCustomer();
    void clearCustomerFields();
    void showBillOpened();
    void refreshBill();
    void showTotals();
    bool billOpen() const;
    int currentLine() const;
    void focusProductCode();
    void focusCustomerCode();

    // Steps.
    void enterCustomer();
    void takeCustomerText(const QString &text);
    void continueWithCustomer();
    void enterProduct();
    void addProductCode(const QString &code);
    void sellButton(const QString &code);
    void enterQuantity();
    void enterLineDiscount();
    void quantityKey();
    void lineDiscountKey();
    void cashDiscountKey();
    void enterCashDiscount();
    void applyPercentKey();
    void showPercentPanel();
    void enterPercent();
    void deleteLineKey();
    void deleteBillKey();
    void moveLine(int step);
    void openLookup();
    void openHelp();
    void regainFocus(QWidget *before);

    // Search pages.
    void openCustomerSearch();
    void reloadCustomers();
    void locateCustomer(const QString &text);
    void takeSearchedCustomer();
    void openProductSearch();
    void reloadProducts();
    void locateProduct(const QString &text);
    void productSearchEnter();
    void takeSearchedProduct();
    void showSearchedProductPicture();

    // Settlement.
    void closeSaleKey();
    void showPaymentPage();
    void chooseExchange(int index);
    void addBanknote(int index);
    void clearCash();
    void checkCash();
    void finishBill();
    void finishingStep(bool hasLines, const SettledBill &bill);
    void paymentBack();

    // Reprint.
    void openReprint();
    void reprintChosen();
    void closeReprint();

    // Keypad (touch screens).
    bool touch() const;
    // Takes one of the six KeypadTarget values declared in VirtualKeyboard.h.
    void keypadFor(KeypadTarget target);

    void tell(const QString &text);

    std::unique_ptr<Database> m_db;
    std::unique_ptr<QuickPosSession> m_session;
    // QuickPosSettings is a full member rather than a pointer, so its complete definition must
    // come from one of the includes above; a forward declaration would not do.
    QuickPosSettings m_settings;
    // The screen language is kept as a text code, starting at "0" until it is set otherwise.
    QString m_language = QStringLiteral("0");
    int m_kind = 1;
    bool m_loaded = false;
    bool m_shownOnce = false;
    // Both callables start as empty std::function objects, and calling an empty one throws
    // std::bad_function_call.
    std::function<bool(QWidget *)> m_salesPersonCheck;
    KeypadAsk m_keypad;

    // Every widget field from here on starts as nullptr, so none may be used before the page that
    // holds it has been built.
    QStackedWidget *m_pages = nullptr;
    QWidget *m_loadingPage = nullptr;
    QWidget *m_mainPage = nullptr;
    QWidget *m_customerPage = nullptr;
    QWidget *m_productPage = nullptr;
    QWidget *m_paymentPage = nullptr;
    QWidget *m_reprintPage = nullptr;

    // Main page.
    LargeTotal *m_largeTotal = nullptr;
    QLabel *m_lblCustomerCode = nullptr;
    QLineEdit *m_edCustomer = nullptr;
    QPushButton *m_btnWalkIn = nullptr;
    QPushButton *m_btnCustomerSearch = nullptr;
    QLabel *m_lblCustomerName = nullptr;
    QLabel *m_lblAddress = nullptr;
    QLabel *m_lblContact = nullptr;
    QLabel *m_lblCreditCaption = nullptr;
    QLabel *m_lblCredit = nullptr;
    QLabel *m_lblDueCaption = nullptr;
    QLabel *m_lblDue = nullptr;
    QLabel *m_lblKind = nullptr;
    QLabel *m_lblProductCode = nullptr;
    QLineEdit *m_edProduct = nullptr;
    QToolButton *m_btnLookup = nullptr;
    QToolButton *m_btnHelp = nullptr;
    QLabel *m_lblQuantity = nullptr;
    QLineEdit *m_edQuantity = nullptr;
    QLabel *m_lblLineDiscount = nullptr;
    QLineEdit *m_edLineDiscount = nullptr;
    QPushButton *m_btnProductSearch = nullptr;
    QTableView *m_grid = nullptr;
    QuickPosLineModel *m_lineModel = nullptr;
    QToolButton *m_btnLineUp = nullptr;
    QToolButton *m_btnLineDown = nullptr;
    QuickButtonsPanel *m_buttons = nullptr;
    QWidget *m_cashDiscountPanel = nullptr;
    QLabel *m_lblCashDiscount = nullptr;
    QLineEdit *m_edCashDiscount = nullptr;
    QLabel *m_lblCashDiscountUnit = nullptr;
    QWidget *m_percentPanel = nullptr;
    QLabel *m_lblPercent = nullptr;
    QLineEdit *m_edPercent = nullptr;
    QLabel *m_lblPercentUnit = nullptr;
    QLabel *m_lblDiscountCaption = nullptr;
    QLabel *m_lblDiscountTotal = nullptr;
    QLabel *m_lblTaxCaption = nullptr;
    QLabel *m_lblTax = nullptr;
    QLabel *m_lblTotalCaption = nullptr;
    QLabel *m_lblTotal = nullptr;
    QPushButton *m_btnCashDiscount = nullptr;
    QPushButton *m_btnPercent = nullptr;
    QPushButton *m_btnDeleteLine = nullptr;
    QPushButton *m_btnDeleteBill = nullptr;
    QPushButton *m_btnReprint = nullptr;
    QPushButton *m_btnHold = nullptr;
    QPushButton *m_btnResume = nullptr;
    QPushButton *m_btnClose = nullptr;

    // Customer search page.
    QLabel *m_lblCustomerSearch = nullptr;
    QLineEdit *m_edCustomerSearch = nullptr;
    QLabel *m_lblCustomerBy = nullptr;
    // The = {} sets all three slots to nullptr, like the single pointer fields.
    QRadioButton *m_rbCustomerBy[3] = {};
    QButtonGroup *m_customerBy = nullptr;
    QTableView *m_customerGrid = nullptr;
    QuickPosListModel *m_customerModel = nullptr;
    QPushButton *m_btnCustomerUse = nullptr;
    QPushButton *m_btnCustomerCancel = nullptr;
    QPushButton *m_btnCustomerRefresh = nullptr;

    // Product search page.
    QLabel *m_lblProductSearch = nullptr;
    QLineEdit *m_edProductSearch = nullptr;
    QLabel *m_lblProductBy = nullptr;
    QRadioButton *m_rbProductBy[2] = {};
    QButtonGroup *m_productBy = nullptr;
    QTableView *m_productGrid = nullptr;
    QuickPosListModel *m_productModel = nullptr;
    QLabel *m_productPicture = nullptr;
    QLabel *m_productPictureNote = nullptr;
    QPushButton *m_btnProductUse = nullptr;
    QPushButton *m_btnProductCancel = nullptr;
    QPushButton *m_btnProductRefresh = nullptr;

    // Payment page.
    QLabel *m_lblPayTitle = nullptr;
    QLabel *m_lblPayTotalCaption = nullptr;
    QLabel *m_lblPayTotal = nullptr;
    QLabel *m_lblCashCaption = nullptr;
    QLineEdit *m_edCash = nullptr;
    QLabel *m_lblChangeCaption = nullptr;
    QLabel *m_lblChange = nullptr;
    QWidget *m_exchangeGroup = nullptr;
    QRadioButton *m_rbExchange[3] = {};
    QButtonGroup *m_exchange = nullptr;
    // A list rather than a fixed array, so the number of banknote buttons is settled when the page
    // is built.
    QList<QToolButton *> m_banknoteButtons;
    QPushButton *m_btnCashClear = nullptr;
    QPushButton *m_btnCashOk = nullptr;
    QPushButton *m_btnPayBack = nullptr;
    QPushButton *m_btnFinish = nullptr;

    // Reprint page.
    QLabel *m_lblReprintNote1 = nullptr;
    QLabel *m_lblReprintNote2 = nullptr;
    QTableView *m_reprintGrid = nullptr;
    QuickPosListModel *m_reprintModel = nullptr;
    QPushButton *m_btnReprintPrint = nullptr;
    QPushButton *m_btnReprintClose = nullptr;
};
