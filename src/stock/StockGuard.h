#pragma once

#include "core/Money.h"
#include "stock/StockModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The balance a change may not overdraw: what is left when the change is refused.
struct StockShort
{
    Money available;
};

// A named lot that already has a posted receipt line of the same product.
struct DuplicateLot
{
    QString proNo;
    QString lot;
};

// A member of a product set whose line balance does not cover its quantity.
struct SetMemberShort
{
    QString proNo;
    double available = 0;
};

// The balance a sale guard compares with.
enum class SaleBasis {
    OnHand, // pro_total + posted lines of the lot
    OnHandAnyPost, // pro_total + every line of the lot, whatever stk_post (quick counter sale)
    LotBalance, // posted lines of the lot, without pro_total (sales document, picked lot)
};

// One member line of a product set being sold.
struct SetMemberLine
{
    QString proNo;
    double quantity = 0;
    QString cutStock;
};

// The checks a window runs when the user confirms a line, before the line's write starts.
// Each returns no value when the change may go ahead. A product whose cut_stock is not "1" is
// never refused for quantity.
namespace StockGuard {

// A new sale line of `quantity` from product p, lot l.
std::optional<StockShort> saleAdd(StockModel &stock, const QString &proNo, const QString &lot, const QString &cutStock,
                                  Money quantity, SaleBasis basis = SaleBasis::OnHand);

// A stored sale line changed from oldQuantity to newQuantity: balance + old must cover new.
std::optional<StockShort> saleEdit(StockModel &stock, const QString &proNo, const QString &lot, const QString &cutStock,
                                   Money oldQuantity, Money newQuantity, SaleBasis basis = SaleBasis::OnHand);

// A new receipt line: a non-empty lot that already has a posted receipt line of the product
// is a duplicate, lots compared without surrounding blanks. Quantities are never refused.
std::optional<DuplicateLot> receiptAdd(StockModel &stock, const QString &proNo, const QString &lot);

// A stored receipt line changed from oldQuantity to newQuantity: refused when
// old − on-hand > new (what was already drawn from it would be more than it holds).
std::optional<StockShort> receiptEdit(StockModel &stock, const QString &proNo, const QString &lot, Money oldQuantity,
                                      Money newQuantity);

// Deleting a stored receipt line: refused when the lot balance is below the line's quantity.
// A line that never counted (stk_post other than 2: a free line) is never refused.
std::optional<StockShort> receiptDelete(StockModel &stock, const QString &proNo, const QString &lot, Money quantity,
                                        double stkPost = 2);

// Selling a product set: every member whose cut_stock is "1" needs a product line balance of
// at least its quantity; the first that has not stops the sale.
std::optional<SetMemberShort> setSale(StockModel &stock, const QList<SetMemberLine> &members);

// Inside a transaction: holds the product rows a sale of these products queues on
// (dialect().lockProduct), each distinct non-empty code once and in code order, so that two
// writers that each need several products never hold one the other waits for. Run before the
// guard that the lock protects.
void lockProducts(Database &db, QStringList proNos);

// The counter-sale refusal in the screen language (no text in Lao: the window shows nothing).
QString counterShortMessage(Money available);
QString counterShortMessageIn(const QString &language, Money available);

// A quantity as the messages write it: plain decimal, no thousands separators, no trailing
// zeros ("3", "2.5", "-0.25").
QString plainNumber(Money value);

} // namespace StockGuard
