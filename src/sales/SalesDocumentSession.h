#pragma once

#include "core/AmountLimit.h"
#include "core/Money.h"
#include "core/ScaleLabel.h"
#include "pricing/BillTotals.h"
#include "rows/ProductLookUp.h"
#include "sales/SalesLineSink.h"
#include "stock/StockGuard.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <memory>
#include <optional>

class Database;
class StockModel;

// A customer as the document header copies it.
struct SalesCustomer
{
    QString code;
    QString name;
    QString add1, add2, add4, zip, tel, fax;
    QString attn; // office / branch
    QString card; // tax id
    QString group; // grade "A" ... "E"
    QString credit; // CUST_CRE as stored
    Money discount; // CUST_DISC
    int termPosition = 0; // the credit as a position of the payment-term table (0 cash)
};

// The document on screen: the header as the clerk types it plus what a stored row carries.
struct SalesHeader
{
    QString invNo; // a temporary "TEMP…" number until the first save
    bool stored = false; // false while a new document is being written
    QString invDate; // dd/mm/yyyy, Gregorian year
    QString invTime; // hh:mm:ss
    SalesCustomer customer;
    QString saleName;
    QString refOrder;
    int term = -1; // position in the payment-term table; -1 none chosen
    QString discountText = QStringLiteral("0");
    QString depositText = QStringLiteral("0");
    Money taxRate;
    QVariantMap row; // the stored invoice row (carried columns), upper-case keys
    // The totals as last computed or stored.
    BillTotals totals;
    Money afterDiscount;
};

// One stored line as the grid shows it.
struct SalesLine
{
    qint64 lineAuto = 0;
    QString proNo, proName, proMix, attrib, attrib2, unit, cutStock, warnDate, pBill;
    Money quantity, unitPrice, discount, price, taxRate, tax, total, sPrice;
    int fgBill = 0;
    QVariantMap toRow() const;
};

// The product as the line panel loads it.
struct SalesProduct
{
    QString proNo, name, proMix, lotDefault, unit, cutStock, typePrice, warnTerm;
    Money taxRate, buyPrice;
    std::array<Money, 5> ownPrices{};
};

// The line panel's values.
struct SalesLineDraft
{
    qint64 editAuto = 0; // the stored line being edited; 0 for a new line
    bool freeText = false; // a line without a product code
    QString proNo, proName, proMix, attrib, attrib2, unit, cutStock, warnTerm;
    QString quantityText = QStringLiteral("1");
    QString priceText = QStringLiteral("0");
    QString discountText = QStringLiteral("0");
    Money taxRate, sPrice;
    // How the product was reached: loaded (on-hand of product and lot) or a picked lot (the lot
    // balance alone).
    SaleBasis basis = SaleBasis::OnHand;
};

// The back-office sales document of kind 1 (flat-rate tax) or 2 (VAT): reading, numbering,
// saving, line writing with the stock guard, and the search list. Widget-free: the window only
// binds its fields to these calls and shows the messages they name.
class SalesDocumentSession : public SalesLineSink
{
public:
    SalesDocumentSession(Database &db, int kind);
    ~SalesDocumentSession() override;

    int kind() const { return m_kind; }
    Database &database() const { return m_db; }
    QString typeVat() const { return m_typeVat; }
    bool skinRent() const { return m_skinRent; }
    // The series head: prefix + kind digit.
    QString seriesHead() const { return m_head; }
    // Re-reads the settings row (prefix, Type_Vat, skin_rent) and the quantity thresholds.
    void reloadSettings();

    // --- the one payment-term table --------------------------------------------------------
    // Entries of the payment-term list in a screen language (Thai for "0" and "2").
    static QStringList termList(const QString &language);
    // A stored credit text (a position or a Thai or English label) as a position; 0 when it is
    // none of them (cash, as the header shows an unreadable term).
    static int termPosition(const QString &credit);
    // Due date (dd/mm/yyyy, Gregorian) of a date and a term position; the date itself when the
    // date cannot be read or no term is chosen.
    static QString dueDate(const QString &date, int term);
    // "0" + yy + mm of the due date + kind digit + customer code.
    static QString billingKey(const QString &dueDate, const QString &invNo, const QString &custNo);
    static bool isValidDate(const QString &date);

    // --- documents -------------------------------------------------------------------------
    QStringList numbers();
    // The stored document; no value when it does not exist.
    std::optional<SalesHeader> load(const QString &number);
    QList<SalesLine> lines(const QString &number);
    // A new document on screen: TEMP number, today, now, tax rate of the kind, salesperson of
    // the logged-in user.
    SalesHeader startNew(const QDateTime &now) const;

    enum class SaveStatus {
        Saved,
        CreditAndDateInvalid, // invalid date and no payment term
        DateInvalid, // invalid date (alone)
        NoSalesperson,
        NoTerm,
        NoCustomer,
        NoTermNoCustomer,
        NotNumber, // bill discount or deposit is not a number
        TooLarge, // bill discount, deposit or a total beyond AmountLimit (`field`)
        DiscountOverTotal, // kind 1: bill discount above the total of the lines
        NoNumber, // the series gave no number (the user was told why)
        Busy,
        Failed,
    };
    struct SaveResult
    {
        SaveStatus status = SaveStatus::Failed;
        QString error;
        AmountLimit::Field field = AmountLimit::Field::Total; // TooLarge: the value refused
        bool ok() const { return status == SaveStatus::Saved; }
    };
    // Validates and writes the header. A new document takes its number inside the save's
    // transaction (header and number commit together); an edited one rewrites its header
    // (totals from its stored lines) and the date and customer copies on its lines in the same
    // transaction. On success `header` holds what was stored.
    SaveResult save(SalesHeader &header, const QDateTime &now);
    static QStringList messages(SaveStatus status);
    // The same for a result; TooLarge names its field.
    static QStringList messages(const SaveResult &result);

    // Totals of the stored lines of `number` with the header's bill discount (kind 1).
    BillTotals totalsOf(const QString &number, Money billDiscount);
    // Totals of lines in memory (before a document is saved it has none).
    BillTotals compute(const QList<SalesLine> &lines, Money billDiscount) const;

    // --- customers, salespersons ---------------------------------------------------------------
    std::optional<SalesCustomer> customerByCode(const QString &code);
    std::optional<SalesCustomer> customerByPhone(const QString &tel);
    static SalesCustomer customerFromRow(const QVariantMap &row);
    // Fills the header from the customer: copies, term, due date follows.
    static void applyCustomer(SalesHeader &header, const SalesCustomer &customer);
    QList<QVariantMap> customerList(bool byName, const QString &text);
    // The salesperson's code for a name (empty when none has it).
    QString salespersonCode(const QString &name);
    QStringList salespersonNames();

    // --- lines -----------------------------------------------------------------------------
    using LookUp = ProductLookUp::By;
    std::optional<SalesProduct> findProduct(LookUp by, const QString &text);
    // The products the line panel picks from, by code (ProductLookUp::list).
    QList<QVariantMap> productList();
    // A draft for the product (its default lot; on-hand basis), priced for the customer.
    SalesLineDraft draftFor(const SalesProduct &product, const SalesHeader &header, Money customerDiscount);
    // A scanned text read as a scale label (ScaleLabel): for a label that reads, its product and
    // a draft of the label's weight, or of the quantity its price buys at the product's level-1
    // price (the draft keeps that price); the draft's name shows what the label said. `message`
    // tells why a label is refused (screen language). Throws DbError.
    struct LabelDraft
    {
        ScaleLabel::Reading::Status status = ScaleLabel::Reading::Status::NotLabel;
        std::optional<SalesProduct> product;
        SalesLineDraft draft;
        QString message;
    };
    LabelDraft labelDraft(const QString &scanned, const SalesHeader &header, Money customerDiscount);
    // A draft of a stored line to edit: its own lot, its quantity, price and discount.
    SalesLineDraft draftOf(const SalesLine &line);
    // A free-text line.
    static SalesLineDraft freeDraft();
    // The balance the guard compares with for the draft's basis, product and lot.
    Money balanceOf(const SalesLineDraft &draft);
    // The purchase cost for product and lot (not negative).
    Money costOf(const QString &proNo, const QString &lot, Money buyPrice);
    // The unit price for the product, lot, quantity and customer grade.
    Money unitPriceFor(const SalesProduct &product, const QString &lot, Money quantity, const QString &grade);
    QStringList lots(const QString &proNo);
    // A lot picked from the lot list: lot balance basis, cost of that lot.
    void pickLot(SalesLineDraft &draft, const QString &lot, Money buyPrice);
    // Distinct unit prices this customer paid for the product before.
    QList<Money> oldPrices(const QString &proNo, const QString &custNo);

    enum class LineStatus {
        Written,
        NoProduct,
        NotNumber,
        BadQuantity,
        BadPrice,
        BadDiscount,
        TooLarge, // a quantity, price, amount or the document total beyond AmountLimit (`field`)
        StockShort,
        ProductChanged,
        NotStored, // the document has no stored header
        LineGone, // the edited line no longer exists
        DiscountOverTotal,
        HasCreditNotes, // credit notes refer to the document (`creditNotes`); it stays
        LinesCredited, // a stored line is not changed or deleted while credit notes refer to the document
        Busy,
        Failed,
    };
    struct LineResult
    {
        LineStatus status = LineStatus::Failed;
        Money available;
        qint64 lineAuto = 0;
        QString error;
        AmountLimit::Field field = AmountLimit::Field::Total; // TooLarge: the value refused
        QStringList creditNotes; // HasCreditNotes, LinesCredited
        bool ok() const { return status == LineStatus::Written; }
    };
    // Checks the draft, then writes the line and the header totals in one transaction with the
    // stock guard taken again inside it. Nothing is written unless everything is.
    LineResult acceptLine(const SalesHeader &header, const SalesLineDraft &draft, const QDate &today);
    // Deletes the line and rewrites the header totals in one transaction.
    LineResult deleteLine(const SalesHeader &header, qint64 lineAuto);
    static QString message(const LineResult &result);
    // Deletes the document (lines and header) and rebuilds the number series, in one
    // transaction. Selling lines that go away return their units to stock. A document that
    // credit notes refer to is refused (HasCreditNotes).
    LineResult deleteDocument(const QString &number);
    static QString deleteDocumentQuestion();

    // --- search ----------------------------------------------------------------------------
    // choice: 0 number, 1 name, 2 date, 3 time, 4 amount.
    QList<QVariantMap> search(int choice, const QString &text, bool all);

    // --- SalesLineSink ---------------------------------------------------------------------
    void setOpenDocument(const SalesHeader *header) { m_open = header; }
    QString documentNumber() const override;
    int documentKind() const override { return m_kind; }
    SalesLineAdded addProductLine(const QString &proNo, Money quantity, const QString &lot = QString()) override;
    QString message(const SalesLineAdded &added) const override;

    // Texts of the window in the screen language.
    static QString dataErrorMessage();
    static QString notFoundCustomerMessage();
    static QString notFoundPhoneMessage();
    static QString productNotFoundMessage();
    static QString changeProductMessage();
    static QString noLineToEditMessage();
    static QString noLineToDeleteMessage();
    static QString freeLineNotEditableMessage();
    static QString deleteQuestion();
    static QString deletedMessage();
    static QString saveHintMessage();
    static QString addProductHintMessage();

private:
    // Inside a write transaction: takes the lock that credit notes are written under and tells
    // whether any refers to `number` (they are then in r.creditNotes, with `status`).
    bool refusedForCreditNotes(const QString &number, LineStatus status, LineResult &r);
    void writeTotals(const QString &number, const BillTotals &t, Money afterDiscount);
    QVariantMap headerColumns(const SalesHeader &h, const BillTotals &t, Money afterDiscount);

    Database &m_db;
    int m_kind;
    QString m_head;
    QString m_typeVat;
    bool m_skinRent = false;
    std::array<Money, 5> m_thresholds{};
    std::unique_ptr<StockModel> m_stock;
    std::optional<QList<ScaleRule>> m_scaleRules; // read on the first label
    const SalesHeader *m_open = nullptr;
    // A new document whose commit's answer was lost while the server could not be reached: the
    // number it was saved under, if it was (asked before the document is saved again).
    QString m_numberInDoubt;
};
