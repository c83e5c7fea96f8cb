#pragma once

#include "core/Money.h"
#include "pricing/BillTotals.h"
#include "pricing/PricingScale.h"

#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class Database;
class QSqlQuery;

// The product columns the pricing rules read.
class SqlStatement;

struct PriceProduct
{
    QString proNo;
    std::array<Money, 5> prices{}; // pro_sprice, pro_sp2 ... pro_sp5 (levels 1 ... 5)
    std::array<Money, 5> scales{}; // the product's own thresholds scale1 ... scale5
    std::array<Money, 3> mixPrices{}; // price1_mix ... price3_mix
    QString typePrice; // "0" by quantity, "1" by customer grade
    QString proMix; // mixed-sale group, empty for none
    Money taxRate;

    // The product row with this code, or no value.
    static std::optional<PriceProduct> load(Database &db, const QString &proNo);
    // The columns the rules read, for SELECT lists (fixed text).
    static QString columns(const QString &alias = QString());
    // Reads those columns from q starting at column `first`.
    static PriceProduct fromQuery(const QSqlQuery &q, int first);
    static PriceProduct fromQuery(const SqlStatement &q, int first);
};

// One line of a bill as the group repricing sees it.
struct PricedLine
{
    qint64 lineAuto = 0;
    QString proNo;
    QString proMix;
    Money proQty;
    Money unitPrice;
    Money discount;
    Money taxRate;
};

// The settings and window state a repricing needs.
struct RepriceContext
{
    int kind = 1; // document kind 1 ... 8: picks the table pair and the tax rule
    QString autoMix; // tanisys.auto_mix; only "1" switches repricing on
    QString typeVat; // tanisys.type_vat
    Money cashDiscount; // kind 1: the cash discount in baht shown on the bill
    Money previousDiscount; // the discount the bill showed before (kept when no line is left)
};

// What a repricing did.
struct RepriceOutcome
{
    enum class Status {
        NotApplicable, // auto_mix is not "1" or the group code is empty: nothing read or written
        Repriced, // lines and header rewritten and committed
        Failed, // rolled back; the window shows failedMessage() and reloads the lines
    };
    Status status = Status::NotApplicable;
    BillTotals totals; // the header totals written (Repriced)
    QString error; // the database's text (Failed)
};

// Price levels and mixed-quantity pricing of counter lines, with the line arithmetic both use.
// All arithmetic is in the four-place fixed-point type.
class Pricing
{
public:
    // The unit price of a line being entered, from the product row, the quantity typed for
    // this entry and the customer's grade. By quantity ("0"): the highest level whose shop-wide
    // threshold the quantity reaches. By grade ("1"): "A" ... "E" give levels 1 ... 5 (exact,
    // case-sensitive). Where no rule gives a price (below threshold 1, another grade, another
    // basis) the level-1 price pro_sprice is used.
    static Money EntryUnitPrice(const PriceProduct &product, Money quantity, const QString &grade,
                                const std::array<Money, 5> &shopThresholds);

    struct Amounts
    {
        Money price;
        Money tax;
        Money total;
        bool operator==(const Amounts &) const = default;
    };
    // price = unit price × quantity − (unit price × quantity) × (discount ÷ 100), no two-place
    // rounding. Flat-rate kinds: no tax. VAT kinds: type_vat "0" adds price × rate ÷ 100,
    // "1" extracts price − price ÷ ((rate + 100) ÷ 100); any other type_vat takes no tax.
    static Amounts LineAmounts(Money unitPrice, Money quantity, Money discountPercent, Money taxRate, int kind,
                               const QString &typeVat);

    // The group step thresholds of scale_mix (0, 0, 0 for a group without a row).
    static std::array<Money, 3> groupThresholds(Database &db, const QString &group);

    // The new unit price of every line of `group` on the bill, keyed by the line's AUTO.
    // Q = the group's quantity on the bill. Mixed mode (T1 ≤ Q): each line takes its own
    // product's price3_mix, price2_mix or price1_mix by the highest step Q reaches. Product
    // mode: each line takes its product's level by n = the whole pieces of that product on the
    // bill (each line rounded, halves to even) against the product's own thresholds, level 1
    // when n is below scale1. A line whose product is unknown keeps its price.
    static QHash<qint64, Money> groupUnitPrices(const QList<PricedLine> &billLines, const QString &group,
                                                const std::array<Money, 3> &steps,
                                                const std::function<const PriceProduct *(const QString &)> &product);

    // After a line was added (its group) or deleted (the group of the bill's last line): when
    // auto_mix is "1" and the group is not empty, rewrites the group's lines of the bill and the
    // header totals in one transaction on `db`.
    static RepriceOutcome RepriceMixGroup(Database &db, const RepriceContext &context, const QString &billNo,
                                          const QString &group);

    // The group code of the bill's last line (by AUTO), empty when it has none or no line is left.
    static QString lastLineGroup(Database &db, int kind, const QString &billNo);

    // Shown, in every language, when a repricing failed.
    static QString failedMessage();
};
