#pragma once

#include "core/Money.h"

#include <QString>

// What became of a line added through a SalesLineSink.
struct SalesLineAdded
{
    enum class Status {
        Written, // the line and the header totals are committed
        NoDocument, // no stored document is open (a new one must be saved first)
        NotFound, // no product with this code
        BadQuantity, // quantity not above 0
        StockShort, // a stock-tracked product without enough on hand; `available` says how much
        DiscountOverTotal, // the bill discount would be larger than the total
        TooLarge, // the amount or the document total would leave AmountLimit; `error` says which
        Failed, // the write was rolled back (busy or another database error); `error` says why
    };
    Status status = Status::Failed;
    Money available;
    QString error;
    bool ok() const { return status == Status::Written; }
};

// The small document interface a picker (the product-set window, a scanner hook ...) adds lines
// to an open sales document through. Each call writes one line priced as the line panel prices
// a product loaded by code (default lot, the product's price level for the quantity and the
// customer's grade), guarded against stock inside the write, and rewrites the header totals in
// the same transaction.
class SalesLineSink
{
public:
    virtual ~SalesLineSink() = default;
    // The stored document lines go to (empty while none is open).
    virtual QString documentNumber() const = 0;
    // 1 sale with flat-rate tax, 2 sale with VAT.
    virtual int documentKind() const = 0;
    // Adds `quantity` of product `proNo` (lot: the product's default lot when empty).
    virtual SalesLineAdded addProductLine(const QString &proNo, Money quantity, const QString &lot = QString()) = 0;
    // The message for an outcome, in the screen language (empty for Written).
    virtual QString message(const SalesLineAdded &added) const = 0;
};
