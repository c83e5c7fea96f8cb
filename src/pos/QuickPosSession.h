#pragma once

#include "core/Money.h"
#include "core/ScaleLabel.h"
#include "pos/HeldBills.h"
#include "pos/QuickPosCustomer.h"
#include "pos/QuickPosLines.h"
#include "pos/QuickPosPayment.h"
#include "pos/QuickPosSettings.h"
#include "pricing/BillTotals.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <utility>

class Database;
class QSqlQuery;
class SqlStatement;
class StockModel;
struct SaleLineValues;

// What a finished bill hands to its slip: the payment in the chosen currency.
struct SettledBill
{
    QString billNo;
    int exchangeChoice = 0; // 0 local currency, 1 or 2 (payment page)
    Money due; // in the chosen currency
    Money cash;
    Money change;
};

// One row of the reprint page.
struct ReprintRow
{
    QString invNo;
    QString invDate;
    QString custName;
    Money sumTotal;
};

// One unpaid bill of the window's series (the open-bill list of the detailed counter).
struct OpenBillRow
{
    QString invNo;
    QString invDate;
    QString invTime;
    QString custName;
    Money sumTotal;
};

// The quick counter's sale, from the customer to the finished bill: the rules of the counter
// screen without any widget. Every write runs in one transaction on the window's connection;
// a failed write leaves the stored bill and this object's state as they were.
class QuickPosSession
{
public:
    // `kind` is the document kind the window works in (1 or 2, see QuickPosSettings::kindFor);
    // `thresholds` are the shop-wide price-level thresholds read when the window was created.
    QuickPosSession(Database &db, const QuickPosSettings &settings, int kind, const std::array<Money, 5> &thresholds);
    ~QuickPosSession();
    QuickPosSession(const QuickPosSession &) = delete;
    QuickPosSession &operator=(const QuickPosSession &) = delete;

    int kind() const { return m_kind; }
    // The detailed counter's rules: the stock guard counts posted rows only, and finishing
    // writes the cash alone (the due is always the net in the local currency).
    void setDetailedRules(bool detailed) { m_detailed = detailed; }
    bool detailedRules() const { return m_detailed; }
    const QuickPosSettings &settings() const { return m_settings; }
    QString language() const { return m_settings.langque; }
    // The currency the shop sells in, choice 0 of the payment page.
    ShopCurrency::Currency ownCurrency() const { return ShopCurrency::forBillLanguage(m_settings.langBill); }
    // The bill number series of the window: prefix of the kind + the kind digit.
    QString seriesHead() const;

    // --- the customer and the bill -----------------------------------------------------------
    // Unreadable: the customer row holds a number out of range (a damaged discount).
    enum class CustomerStatus { Found, NotFound, Failed, Unreadable };
    // Looks the customer up (code, or telephone when the text is longer than 8 characters);
    // found: the bill's totals and lines are reset and the customer's fields, credit days and
    // due date are taken.
    CustomerStatus takeCustomer(const QString &text, const QDate &today = QDate::currentDate());
    // Takes a customer row already read (the customer search page).
    void takeCustomer(const QuickPosCustomer &customer, const QDate &today = QDate::currentDate());
    void clearCustomer();
    bool hasCustomer() const { return m_customer.has_value(); }
    const QuickPosCustomer &customer() const { return *m_customer; }
    QString dueDate() const { return m_dueDate; }

    struct OpenOutcome
    {
        enum class Status {
            Opened, // the header is stored under `number`
            NotNumbered, // no valid first number was given (the user was told)
            SeriesFull, // the series has used up its numbers
            Locked, // the write failed and was rolled back
        };
        Status status = Status::Locked;
        QString number;
        QString error;
        // Opened: the bill opened before the server went, whose commit's answer was lost, turned
        // out saved; it is the bill opened now.
        bool earlierSaved = false;
    };
    // Creates the bill header for the customer taken, with the next number of the window's
    // series, in one transaction with the counter.
    OpenOutcome openBill(const QDateTime &now = QDateTime::currentDateTime());

    bool hasBill() const { return !m_billNo.isEmpty(); }
    QString billNo() const { return m_billNo; }
    QString billDate() const { return m_billDate; }
    const QList<QuickPosLine> &lines() const { return m_lines; }
    bool hasLines() const { return !m_lines.isEmpty(); }
    const BillTotals &totals() const { return m_totals; }
    Money net() const { return m_totals.sumTotal; }
    Money cashDiscount() const { return m_cashDiscount; }
    // Lines added in this window for the current bill (shown as "# n").
    int lineCounter() const { return m_lineCounter; }

    // Forgets the bill (not the database rows): no bill, no lines, totals 0, cash discount 0,
    // line counter 0, customer cleared.
    void resetBill();

    // A line or a bill whose commit's answer was lost while the server could not be reached
    // waits to be told saved or not. Every action that writes the bill first asks the server
    // (reconnecting); while it cannot be reached the action fails with the server's message.
    // When the work turns out saved the bill in memory takes it, and takeEarlierSaved() is true
    // once, so that the window shows the bill again and says so; when it was not, the action
    // goes on as usual.
    bool hasWorkInDoubt() const { return m_inDoubt.has_value(); }
    bool takeEarlierSaved();

    // --- lines --------------------------------------------------------------------------------
    struct AddOutcome
    {
        enum class Status {
            Added,
            NoBill, // no bill is open
            EmptyCode, // nothing to look up
            NotFound, // no product with this code
            BadQuantity, // the quantity is not a number
            BadDiscount, // the line discount is not a number
            QuantityNotPositive, // 0 or less
            DiscountOutOfRange, // the line discount is outside 0 ... 100 percent
            TooLarge, // a number or an amount beyond what Money holds
            Unreadable, // the product row holds a number out of range
            StockShort, // refused: `available` is what is left
            Locked, // the write failed and was rolled back
            LabelRefused, // a scale label that cannot be sold: `error` says why (screen language)
        };
        Status status = Status::Locked;
        Money available;
        bool repriceFailed = false; // kept for callers; repricing now shares the insert's transaction
        // Rows (of lines()) whose price the group repricing changed, besides the new last row.
        QList<int> changedRows;
        QString error;
        // Added: the line of the entry before, whose commit's answer was lost with the server,
        // turned out saved; it is the new last row, and this entry was not written again.
        bool earlierSaved = false;
    };
    // One entry: the product with the trimmed code, the quantity and line-discount texts of
    // their boxes. Adds a new line (never merged) with the stock guard, the entry price, the
    // unit cost and the bill totals, then reprices the product's mixed-sale group.
    // A scale label (ScaleLabel) sells its product: the label's weight, or the quantity its price
    // buys at the product's level-1 price (the line then keeps that price); the line's name
    // shows what the label said. The typed quantity is not used for a label.
    AddOutcome addProduct(const QString &code, const QString &quantityText, const QString &discountText);

    struct ChangeOutcome
    {
        enum class Status {
            Done,
            Ignored, // nothing to do (no bill, no lines, line not found)
            BadNumber, // the typed value is not a number
            OutOfRange, // a percent outside 0 ... 100, a cash discount below 0 or above the total
            TooLarge, // a number beyond what Money holds
            Locked, // the write failed and was rolled back
            LinesCredited, // credit notes (`creditNotes`) refer to the bill: its lines stay
        };
        Status status = Status::Ignored;
        bool repriceFailed = false;
        QString error;
        QStringList creditNotes;
    };
    // Kind 1: the cash discount in baht (0 ... the bill total); the header totals are rewritten.
    ChangeOutcome setCashDiscount(const QString &text);
    // Every line gets the discount p (0 ≤ p ≤ 100) and its price again; the header totals are
    // rewritten.
    ChangeOutcome applyPercentToAll(const QString &text);
    // Deletes the line with this AUTO and reprices the group of the bill's last line, in one
    // transaction.
    ChangeOutcome deleteLine(qint64 lineAuto);
    // Recomputes the totals from the lines in memory (nothing is written).
    void recomputeTotals();

    struct DeleteBillOutcome
    {
        bool deleted = false;
        bool counterFailed = false; // the number series could not be rebuilt: nothing was deleted
        QStringList creditNotes; // credit notes refer to the bill: nothing was deleted
        QString error;
    };
    // Deletes the open bill's lines and header and rebuilds the number series from the stored
    // documents, in one transaction. The session keeps its state; the window resets it after
    // telling the user.
    DeleteBillOutcome deleteBill();

    // --- settlement ---------------------------------------------------------------------------
    QuickPosPayment &payment() { return m_payment; }
    const QuickPosPayment &payment() const { return m_payment; }
    // The payment page opens: the held bill is forgotten, choice 0, due = net.
    void startPayment();
    // Reads the rate of `index` (when it has one) and picks the choice.
    QuickPosPayment::ChoiceOutcome chooseExchange(int index);

    struct FinishOutcome
    {
        enum class Status {
            Finished,
            CashError, // cash was never accepted
            Locked, // writing the payment failed; the bill stays open
        };
        Status status = Status::CashError;
        SettledBill slip;
        bool hasLines = false; // a slip is offered only for a bill with lines
        QString error;
    };
    // Writes the accepted cash, mon_type and mon_val into the header. `cashText` is what the
    // cash box shows: it must still read as the accepted cash (an edited box needs a new check).
    // `changeText` is ignored: the change is the one worked out when the cash was accepted.
    FinishOutcome finish(const QString &cashText, const QString &changeText);

    // --- held bills (offered by the detailed counter; hidden in the quick counter) -----------
    HeldBills &held() { return m_held; }
    // Remembers the open bill as held; false when one is held already or no bill is open.
    bool holdBill();
    enum class ResumeStatus { Resumed, NothingHeld, Gone, Failed, Unreadable };
    // Takes the held bill up again: its number, customer, lines and totals become current.
    ResumeStatus resumeBill(const QDate &today = QDate::currentDate());
    // Takes up any stored bill by number (the open-bill list).
    ResumeStatus resumeBillNo(const QString &billNo, const QDate &today = QDate::currentDate());
    // The unpaid bills with lines of the window's series, other than the open one: a held bill
    // forgotten when settlement started stays reachable here. Throws DbError.
    QList<OpenBillRow> openBills();
    // Deletes one of those bills (never the open one) and rebuilds the series, in one
    // transaction.
    DeleteBillOutcome deleteOpenBill(const QString &billNo);

    // --- reprint ------------------------------------------------------------------------------
    // The bills of the window's series, by number. Throws DbError.
    QList<ReprintRow> reprintList();

    // --- search pages -------------------------------------------------------------------------
    enum class CustomerOrder { Code, Name, Telephone };
    // Every customer: code, name, telephone, in the chosen order. Throws DbError.
    QList<QStringList> customerRows(CustomerOrder order);
    // Every product: code, name, brand, storage place, by name or by code. Throws DbError.
    QList<QStringList> productRows(bool byName);

    // Due date of a bill dated `date` for a payment term (Gregorian "dd/MM/yyyy").
    static QString dueDateFor(const QDate &date, const QString &term);

private:
    // Inside a change's transaction: true (with `out` set) when credit notes refer to the bill.
    bool linesCredited(ChangeOutcome &out);
    // The steps of addProduct: read the typed entry and the product row, price the line, write
    // it with the stock guard and reprice its group. Each returns false (or leaves `out` not
    // Added) with the outcome set when the entry stops there.
    struct AddEntry;
    struct ProductRow;
    static bool readEntry(const QString &code, const QString &quantityText, const QString &discountText,
                          AddEntry &entry, AddOutcome &out);
    bool readProduct(const QString &proNo, ProductRow &row, AddOutcome &out);
    // A code that is a scale label becomes the label's product and quantity. Throws DbError.
    bool readLabel(AddEntry &entry, AddOutcome &out);
    bool priceLine(const AddEntry &entry, const ProductRow &row, SaleLineValues &line, AddOutcome &out);
    void writeLine(const SaleLineValues &line, AddOutcome &out);

    BillTotals totalsOf(const QList<QuickPosLine> &lines) const;
    QList<BillTotalsLine> totalsLines(const QList<QuickPosLine> &lines) const;
    BillTotals::Share shareOf(const QuickPosLine &line) const;
    BillTotals totalsFromShares(const BillTotals::Share &sum, bool hasLines) const;
    // The shares of all lines in memory summed again (after a change of many lines).
    void resum();
    void reloadLines();
    // Inside the caller's transaction: the lines of `group` in `lines` take their group prices;
    // only lines whose price changes are written. Returns their rows with the lines as they
    // were. Nothing is done unless auto_mix is "1" and the group is not empty. Throws DbError.
    QList<std::pair<int, QuickPosLine>> repriceGroup(QList<QuickPosLine> &lines, const QString &group);
    SqlStatement &cached(const QString &sql, const QVariantList &binds);
    StockModel &stock();

    // Work whose commit's answer was lost while the server could not be reached: the bill as it
    // is with that work, kept until the server says whether it was saved.
    struct InDoubt
    {
        bool opening = false; // the bill's header itself; otherwise a line of billNo
        QString billNo;
        QString billDate;
        QString billTime;
        std::optional<QuickPosCustomer> customer;
        QString dueDate;
        QList<QuickPosLine> lines;
        BillTotals::Share shares;
        BillTotals totals;
        int lineCounter = 0;
        QList<int> changedRows;
    };
    enum class Settled { Nothing, Saved, NotSaved, Unreachable };
    // Asks the server about the work in doubt; *error gets the message when it cannot be reached.
    Settled settleInDoubt(QString *error);

    Database &m_db;
    QuickPosSettings m_settings;
    int m_kind;
    bool m_detailed = false;
    std::array<Money, 5> m_thresholds;
    std::unique_ptr<StockModel> m_stock;
    std::optional<QList<ScaleRule>> m_scaleRules; // read on the first entry

    std::optional<QuickPosCustomer> m_customer;
    QString m_dueDate;
    QString m_billNo;
    QString m_billDate;
    QString m_billTime;
    QList<QuickPosLine> m_lines;
    BillTotals m_totals;
    BillTotals::Share m_shares; // the sum of the lines' shares, kept with m_lines
    Money m_cashDiscount;
    int m_lineCounter = 0;
    std::optional<InDoubt> m_inDoubt;
    bool m_earlierSaved = false;

    QuickPosPayment m_payment;
    HeldBills m_held;
};
