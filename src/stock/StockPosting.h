#pragma once

#include "core/Database.h"
#include "core/Money.h"
#include "stock/StockGuard.h"

#include <QString>
#include <optional>

// The values of one invoice1 row as the sale windows write it. Amounts are kept in fixed point
// and written as REAL. stk_post of a sale line is always 1.
struct SaleLineValues
{
    QString invNo;
    QString ofNo;
    QString invDate;
    QString invTime;
    QString custNo;
    QString proNo;
    QString proName;
    QString proMix;
    QString attrib;
    QString attrib2;
    Money proQty;
    QString proUnit;
    Money unitPrice;
    double earn = 0;
    QString warnDate;
    Money discount;
    QString vStatus;
    Money price;
    Money sPrice;
    int fgBill = 0;
    QString pBill;
    Money taxRate;
    Money tax;
    Money total;
    QString cutStock;
};

// What became of a guarded line write.
struct SalePostOutcome
{
    std::optional<StockShort> refused; // set when the stock guard refused; nothing was written
    qint64 lineAuto = 0; // the line's AUTO when it was written
    bool ok() const { return !refused.has_value(); }
};

// Writing sale lines with the stock guard taken again inside the write transaction.
//
// Every window confirms a line with StockGuard first (so the user gets the refusal at once);
// the write then checks again inside the caller's BEGIN IMMEDIATE transaction, which serialises
// writers across workstations, so two stations can never both sell the same last units.
// These functions must be called with a Transaction open on `db`; they never commit.
namespace StockPosting {

// Inserts the line when its product (cut_stock "1") still has stock for it on `basis`, the
// product and lot being the line's. Throws DbError when a statement fails (busy included) and
// std::logic_error when no transaction is open.
SalePostOutcome insertSaleLineGuarded(Database &db, const SaleLineValues &line, SaleBasis basis = SaleBasis::OnHand);
// The same through a window's StockModel, whose prepared statements it reuses.
SalePostOutcome insertSaleLineGuarded(StockModel &stock, const SaleLineValues &line,
                                      SaleBasis basis = SaleBasis::OnHand);

// Rewrites the stored line `lineAuto` with `line` (every column but inv_no). The stored
// quantity counts back only when the stored line is of the same product and lot. When the line
// no longer exists nothing is written and lineAuto is 0.
SalePostOutcome updateSaleLineGuarded(Database &db, qint64 lineAuto, const SaleLineValues &line,
                                      SaleBasis basis = SaleBasis::OnHand);

} // namespace StockPosting
