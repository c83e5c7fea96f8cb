#pragma once

#include "core/Money.h"
#include "rows/ProductLookUp.h"
#include "stock/ReceiptTotals.h"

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

// A supplier as the receipt header shows it.
struct ReceiptSupplier
{
    QString code, name, attn, add1, add2, add4, zip, tel, fax, card, credit;
    Money discount;
    int termIndex = -1; // position of the supplier's credit term in the term list, -1 none
};

// A product as the line panel loads it.
struct ReceiptProduct
{
    QString proNo, proName, proUnit, cutStock, typePrice, warnTerm, lotDefault;
    Money taxRate;
    Money buyPrice;
    std::array<Money, 5> sell{};
};

// One stored order1 line.
struct ReceiptLine
{
    qint64 lineAuto = 0;
    QString proNo, proName, attrib, attrib2, expDate, warnDate, proUnit, cutStock, typePrice;
    Money quantity, unitPrice, discount, price, taxRate, tax, total;
    std::array<Money, 5> sell{};
    double stkPost = 0;
};

// One stored order0 header. `row` holds every column by its lower-case name.
struct ReceiptHeader
{
    QString invNo, ofNo, invType, invDate, invTime, custNo, custName, custCard, saleNo, saleName, refOrder, dueDate,
        custCre;
    Money taxRate;
    ReceiptDocumentTotals totals;
    QVariantMap row;
};

// One row of the search page.
struct ReceiptSearchRow
{
    QString invNo, invDate, custName;
};

// What the header holds when it is saved.
struct ReceiptHeaderDraft
{
    QString invNo; // the stored number when editing; empty for a new document
    QString invDate;
    QString invTime;
    QString custNo;
    QString saleName;
    QString refOrder;
    int termIndex = -1; // position in the term list; -1 nothing chosen
    QString billDiscount = QStringLiteral("0");
};

// What the line panel holds when a line is accepted.
struct ReceiptLineDraft
{
    qint64 editAuto = 0; // the stored line being edited; 0 for a new line
    QString proNo; // empty for a free line (not counted in stock)
    QString freeName; // the name of a free line
    QString freeUnit;
    QString lot;
    QString attrib2;
    QString quantity = QStringLiteral("1");
    QString unitPrice = QStringLiteral("0");
    QString discount = QStringLiteral("0");
    QString expDate; // either era, or empty
    QString warnDate; // either era, or empty
    std::array<QString, 5> sell{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                QStringLiteral("0")};
};

// The stock-in window's rules without any widget: documents of one kind (3 purchase under
// flat-rate tax, 4 purchase with VAT) in order0 / order1. Every line written counts into stock
// at once (stk_post 2; a free line 0). Messages and questions go through the Prompter in the
// screen language; each write runs in one transaction, and a failed write leaves the stored
// document as it was.
class ReceiptSession
{
public:
    ReceiptSession(Database &db, int kind);
    ~ReceiptSession();
    ReceiptSession(const ReceiptSession &) = delete;
    ReceiptSession &operator=(const ReceiptSession &) = delete;

    // The kind a window opened for documentMode works in: 3 becomes 4 when the shop has VAT.
    static int kindFor(int documentMode, const QString &haveVat);

    int kind() const { return m_kind; }
    QString typeVat() const { return m_typeVat; }
    QString seriesHead() const { return m_head; }
    const std::array<Money, 5> &thresholds() const { return m_thresholds; }
    Database &database() const { return m_db; }
    StockModel &stock() const { return *m_stock; }

    // --- documents -----------------------------------------------------------------------
    // The numbers of the kind's documents in number order.
    QStringList documentNumbers();
    std::optional<ReceiptHeader> header(const QString &invNo);
    QList<ReceiptLine> lines(const QString &invNo);
    // Totals recomputed from the stored lines with the given bill discount.
    ReceiptDocumentTotals totals(const QString &invNo, Money billDiscount);

    enum class SearchBy { Number, Date, SupplierName };
    // The kind's documents whose chosen column begins with text (all when text is empty),
    // ordered by that column.
    QList<ReceiptSearchRow> search(SearchBy by, const QString &text);

    // --- header ----------------------------------------------------------------------------
    std::optional<ReceiptSupplier> supplier(const QString &code);
    // The code of the salesperson with this name, or empty.
    QString staffCode(const QString &name);
    // Quick-add of a supplier from the header: a new supply row with the typed fields ("สด" as
    // the term when none was chosen). False (the user told why) for an empty or taken code.
    bool addSupplier(const ReceiptSupplier &supplier);
    static QStringList termLabels();
    static QString dueDate(const QString &date, int termIndex);

    struct HeaderOutcome
    {
        enum class Status { Saved, Invalid, NotNumbered, Locked };
        Status status = Status::Locked;
        QString number;
    };
    // Checks the header and writes it: a new document under the next number of the kind's
    // series (with the series column) in one transaction, an edited one in place.
    HeaderOutcome saveHeader(const ReceiptHeaderDraft &draft);

    // --- line panel ------------------------------------------------------------------------
    std::optional<ReceiptProduct> product(const QString &code);
    using ProductColumn = ProductLookUp::By;
    // The first product whose code equals text (letter case ignored) or whose name or group
    // begins with it; its code.
    std::optional<QString> findProduct(ProductColumn column, const QString &text);
    // The products the line panel picks from, ordered by the column (ProductLookUp::list).
    QList<QVariantMap> productList(ProductColumn order);
    // On-hand quantity of the product and lot (pro_total + posted lines).
    Money onHand(const QString &proNo, const QString &lot);
    QStringList lots(const QString &proNo);
    // The distinct purchase prices of the product from this supplier.
    QList<Money> oldPrices(const QString &proNo, const QString &custNo);
    // The warranty end date of a term from today, Buddhist-era year.
    static QString warrantyEnd(const QString &warnTerm, const QDate &today = QDate::currentDate());
    // A line's stored date (either era) as the screen shows it: "dd/mm/yyyy" with the Gregorian
    // year, as the expiry date is; a text that is no date is shown as it is.
    static QString dateOnScreen(const QString &stored);

    struct LineOutcome
    {
        enum class Status {
            Written,
            NoProduct, // neither a product nor a free name
            NotFound, // the product code is not in the register, or the line is gone
            BadNumber, // a quantity or price is not a number, or out of range
            BadDate, // expiry or warranty date is not a date
            DuplicateLot, // the product already has a posted receipt line of this lot
            QuantityShort, // the edit would take away stock already drawn from the line
            Locked, // the write failed and was rolled back
        };
        Status status = Status::Locked;
        qint64 lineAuto = 0;
        Money available;
        bool productUpdated = false;
    };
    // Checks and writes a line of the stored document invNo, its product's prices (when the line
    // is new, or the newest receipt of that product) and the header totals, in one transaction.
    LineOutcome acceptLine(const QString &invNo, const ReceiptLineDraft &draft,
                           const QDate &today = QDate::currentDate());

    enum class DeleteOutcome { Deleted, NoAuthority, Nothing, Short, Declined, Locked };
    // Deletes a line (with the editing authority) after its stock guard and the question, with
    // the header totals, in one transaction.
    DeleteOutcome deleteLine(const QString &invNo, qint64 lineAuto);
    // Deletes the whole document: its lines (each lot must still hold what the document
    // received), its header and the rebuilt number series, in one transaction.
    DeleteOutcome deleteDocument(const QString &invNo);

    // --- editing authority -----------------------------------------------------------------
    static bool hasAuthority();
    // Grants the authority when the user exists and holds AC9; tells the user otherwise.
    bool grantAuthority(const QString &name, const QString &password);
    static void revokeAuthority();

    // --- texts -----------------------------------------------------------------------------
    QString title() const;
    QString printCaption() const;
    static QString numberMessage();
    static QString addProductHint();
    static QString authorityRefusedMessage();
    static QString authorityGrantedCaption();

private:
    // The steps of acceptLine: read the typed values, load what the line changes, settle the
    // product's prices and lot, price the line, write it. A step that refuses has told the user
    // and set the outcome's status.
    struct LineInput;
    struct LinePlan;
    static bool readLine(const ReceiptLineDraft &draft, LineInput &in, LineOutcome &out);
    bool loadLine(const QString &invNo, const ReceiptLineDraft &draft, const LineInput &in, const QDate &today,
                  LinePlan &plan, LineOutcome &out);
    // The stock guards, run when the line is confirmed and again inside the write.
    std::optional<LineOutcome> guardLine(const LineInput &in, const LinePlan &plan);
    void settleProduct(const LineInput &in, LinePlan &plan);
    bool priceLine(const QString &invNo, const LineInput &in, LinePlan &plan, LineOutcome &out);
    bool writeLine(const QString &invNo, const LineInput &in, const LinePlan &plan, LineOutcome &out);

    Money storedBillDiscount(const QString &invNo);
    // Rewrites the header totals from the stored lines; false (nothing written) when a total
    // would leave AmountLimit.
    bool writeHeaderTotals(const QString &invNo);
    static bool fitsBound(const ReceiptDocumentTotals &totals);

    Database &m_db;
    int m_kind;
    QString m_typeVat;
    QString m_head;
    QString m_officeNo;
    std::array<Money, 5> m_thresholds{};
    std::unique_ptr<StockModel> m_stock;
};
