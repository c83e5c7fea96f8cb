#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>

class Database;

// What the totals read from one stored line.
struct BillTotalsLine
{
    Money proQty;
    Money unitPrice;
    Money discount; // percent of the line
    Money taxRate; // percent
};

// The totals of a bill, recomputed from its stored lines after every change and written to the
// header's total, discount, tax and sum_total.
//
// Flat-rate kinds (1, and the odd kinds of the other document pairs) take no tax and subtract
// the cash discount; VAT kinds (2 and the even kinds) add or extract VAT per line by type_vat
// and carry no discount. Two-place rounding is the "########0.00" rounding (Money::round2).
class BillTotals
{
public:
    Money total;
    Money discount;
    Money tax;
    Money sumTotal;

    // For a bill without lines sum_total becomes 0, total and tax 0, and the discount keeps
    // `previousDiscount` (what the bill showed before).
    static BillTotals compute(const QList<BillTotalsLine> &lines, int kind, const QString &typeVat, Money cashDiscount,
                              Money previousDiscount = Money());

    // What one line adds to the bill: its net amount and its tax (VAT kinds). The totals are
    // the sums of the shares, finished by fromShares(), so a change of a few lines updates the
    // sums by the difference of those lines alone.
    struct Share
    {
        Money net;
        Money tax;
        Share &operator+=(const Share &o)
        {
            net += o.net;
            tax += o.tax;
            return *this;
        }
        Share &operator-=(const Share &o)
        {
            net -= o.net;
            tax -= o.tax;
            return *this;
        }
    };
    static Share share(const BillTotalsLine &line, int kind, const QString &typeVat);
    static BillTotals fromShares(const Share &sum, bool hasLines, int kind, const QString &typeVat, Money cashDiscount,
                                 Money previousDiscount = Money());

    // The lines of `billNo` in the line table of `kind`, in AUTO order.
    static QList<BillTotalsLine> storedLines(Database &db, int kind, const QString &billNo);
    // compute() over the stored lines.
    static BillTotals fromStored(Database &db, int kind, const QString &billNo, const QString &typeVat,
                                 Money cashDiscount, Money previousDiscount = Money());
    // Writes total, discount, tax and sum_total into the header row of `billNo`.
    void writeHeader(Database &db, int kind, const QString &billNo) const;

    // "##,###,##0.00", as the counter shows amounts.
    static QString display(Money value);

    // The header and line tables of a document kind 1 ... 8 (empty for any other kind).
    static QString headerTable(int kind);
    static QString lineTable(int kind);
    static bool isVatKind(int kind) { return kind % 2 == 0; }

    bool operator==(const BillTotals &) const = default;
};
