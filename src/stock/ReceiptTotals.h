#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>

// The money of one receipt line as it is written to order1.
struct ReceiptLineAmounts
{
    Money price; // quantity × unit price less the line discount
    Money tax;
    Money total;
};

// What the document totals are computed from: one stored line.
struct ReceiptTotalsLine
{
    Money quantity;
    Money unitPrice;
    Money discountPercent;
    Money taxRate;
};

// The header figures of a receipt document.
struct ReceiptDocumentTotals
{
    Money total; // net of the lines (before VAT when prices include it)
    Money discount; // bill discount (kind 3 only)
    Money afterDiscount; // total − discount
    Money tax; // VAT (kind 4 only)
    Money sumTotal; // grand total
};

// Receipt arithmetic, in four-place fixed point. Kind 3 buys under flat-rate tax (no VAT, a bill
// discount applies); kind 4 buys with VAT, prices excluding it when typeVat is "0" and including
// it when typeVat is "1", and keeps no bill discount.
namespace ReceiptTotals {

ReceiptLineAmounts line(int kind, const QString &typeVat, Money quantity, Money unitPrice, Money discountPercent,
                        Money taxRate);

ReceiptDocumentTotals document(int kind, const QString &typeVat, const QList<ReceiptTotalsLine> &lines,
                               Money billDiscount);

} // namespace ReceiptTotals
