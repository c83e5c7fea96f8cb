/*
 * Computes receipt money in fixed point. line turns one line's quantity, unit price, discount
 * percent and tax rate into the price, tax and total written to order1, and document sums the
 * stored lines into the header figures. Kind 4 either splits VAT out of each line's net or adds it
 * on. Any other kind carries no VAT and subtracts the bill discount instead.
 */
#include "ReceiptTotals.h"

namespace ReceiptTotals {

namespace {

const Money hundred = Money::fromUnits(100 * Money::Scale);
const Money one = Money::fromUnits(Money::Scale);

bool pricesIncludeVat(const QString &typeVat)
{
    return typeVat == QLatin1String("1");
}

Money net(Money quantity, Money unitPrice, Money discountPercent)
{
    const Money gross = quantity * unitPrice;
    if (discountPercent > Money())
        return gross - gross * discountPercent / hundred;
    return gross;
}

} // namespace

ReceiptLineAmounts line(int kind, const QString &typeVat, Money quantity, Money unitPrice, Money discountPercent,
                        Money taxRate)
{
    ReceiptLineAmounts a;
    // The discount applies whatever its sign here, while net below applies only a positive one.
    a.price = quantity * unitPrice - quantity * unitPrice * discountPercent / hundred;
    if (kind != 4) {
        a.total = a.price;
        return a;
    }
    if (pricesIncludeVat(typeVat)) {
        // With VAT included, the tax is the part of the price above its pre-VAT amount: price 107
        // at rate 7 gives 107 − 107 / 1.07 = 7, and the total stays 107.
        a.tax = a.price - a.price / (one + taxRate / hundred);
        a.total = a.price;
    } else {
        a.tax = a.price * taxRate / hundred;
        a.total = a.price + a.tax;
    }
    return a;
}

ReceiptDocumentTotals document(int kind, const QString &typeVat, const QList<ReceiptTotalsLine> &lines,
                               Money billDiscount)
{
    ReceiptDocumentTotals t;
    for (const ReceiptTotalsLine &l : lines) {
        const Money n = net(l.quantity, l.unitPrice, l.discountPercent);
        t.total += n;
        // Each line's VAT is rounded to two places before it is summed, so the header tax can
        // differ from the sum of the unrounded line taxes.
        if (kind == 4 && l.taxRate > Money()) {
            if (pricesIncludeVat(typeVat))
                t.tax += n - (n / (one + l.taxRate / hundred)).round2();
            else
                t.tax += (n * l.taxRate / hundred).round2();
        }
    }
    if (kind == 4) {
        if (pricesIncludeVat(typeVat))
            t.total -= t.tax;
        t.discount = Money();
        t.afterDiscount = t.total;
        t.sumTotal = t.total + t.tax;
    } else {
        t.tax = Money();
        t.discount = billDiscount < Money() ? Money() : billDiscount;
        t.afterDiscount = t.total - t.discount;
        t.sumTotal = t.afterDiscount;
    }
    return t;
}

} // namespace ReceiptTotals
