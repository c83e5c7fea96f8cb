/*
 * Writes invoice1 sale lines only after rechecking stock inside the caller's open transaction.
 * Each write first requires a transaction. For lines whose cut_stock is "1", it then locks the
 * product row through the dialect and asks StockGuard::saleEdit whether the quantity still fits. A
 * refusal returns early with nothing written. Inserts bind inv_no followed by the shared column
 * list. The update first reads the stored line to decide how much of its quantity already left the
 * balance.
 */
#include "StockPosting.h"
#include "core/SqlStatement.h"

#include <QSqlError>
#include <stdexcept>

namespace StockPosting {

namespace {

// Thrown before any read, so a caller without an open transaction fails at once instead of
// checking and writing outside one.
void requireTransaction(Database &db)
{
    if (!db.inTransaction())
        throw std::logic_error("a guarded line write needs an open transaction");
}

QVariant text(const QString &s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

// The columns after inv_no, in the order the sale windows name them.
QVariantList valuesAfterInvNo(const SaleLineValues &l)
{
    // Twenty-five values, matching both the insert's columns after inv_no and the update's SET
    // list. The final 1.0 is stk_post, so every line written here is a posted sale line. Money
    // amounts are written as doubles.
    return {text(l.ofNo),
            text(l.invDate),
            text(l.invTime),
            text(l.custNo),
            text(l.proNo),
            text(l.proName),
            text(l.proMix),
            text(l.attrib),
            text(l.attrib2),
            l.proQty.toDouble(),
            text(l.proUnit),
            l.unitPrice.toDouble(),
            l.earn,
            text(l.warnDate),
            l.discount.toDouble(),
            text(l.vStatus),
            l.price.toDouble(),
            l.sPrice.toDouble(),
            l.fgBill,
            text(l.pBill),
            l.taxRate.toDouble(),
            l.tax.toDouble(),
            l.total.toDouble(),
            text(l.cutStock),
            1.0};
}

std::optional<StockShort> guardInside(StockModel &stock, const SaleLineValues &line, Money alreadyCounted,
                                      SaleBasis basis)
{
    // Lines that do not cut stock skip both the lock and the guard.
    if (line.cutStock != QLatin1String("1"))
        return std::nullopt;
    // On a server the product row is the lock two counters selling the same product queue on.
    stock.database().dialect().lockProduct(stock.database(), line.proNo);
    return StockGuard::saleEdit(stock, line.proNo, line.attrib, line.cutStock, alreadyCounted, line.proQty, basis);
}

// Builds a StockModel only when the line cuts stock, so lines that do not cut stock prepare no
// statements.
std::optional<StockShort> guardInside(Database &db, const SaleLineValues &line, Money alreadyCounted, SaleBasis basis)
{
    if (line.cutStock != QLatin1String("1"))
        return std::nullopt;
    StockModel stock(db);
    return guardInside(stock, line, alreadyCounted, basis);
}

const char *const insertSql = "INSERT INTO invoice1 (inv_no, of_no, inv_date, inv_time, cust_no, pro_no, pro_name,"
                              " pro_mix, attrib, attrib2, pro_qty, pro_unit, unit_price, earn, warn_date, discount,"
                              " v_status, price, s_price, fg_bill, p_bill, tax_rate, tax, total, cut_stock, stk_post)"
                              " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

} // namespace

SalePostOutcome insertSaleLineGuarded(Database &db, const SaleLineValues &line, SaleBasis basis)
{
    requireTransaction(db);
    SalePostOutcome outcome;
    // A new line has nothing counted yet, so alreadyCounted is zero.
    outcome.refused = guardInside(db, line, Money(), basis);
    if (outcome.refused)
        return outcome;
    // inv_no first, then the 25 shared values: 26 binds for the 26 placeholders.
    QVariantList binds{text(line.invNo)};
    binds += valuesAfterInvNo(line);
    outcome.lineAuto = db.insertReturningKey(QLatin1String(insertSql), binds, QStringLiteral("auto"));
    return outcome;
}

SalePostOutcome insertSaleLineGuarded(StockModel &stock, const SaleLineValues &line, SaleBasis basis)
{
    Database &db = stock.database();
    requireTransaction(db);
    SalePostOutcome outcome;
    outcome.refused = guardInside(stock, line, Money(), basis);
    if (outcome.refused)
        return outcome;
    QVariantList binds{text(line.invNo)};
    binds += valuesAfterInvNo(line);
    // The statement text is built once and reused on every call through a StockModel.
    static const QString sql = QLatin1String(insertSql);
    outcome.lineAuto = db.insertKeptReturningKey(sql, binds, QStringLiteral("auto"));
    return outcome;
}

SalePostOutcome updateSaleLineGuarded(Database &db, qint64 lineAuto, const SaleLineValues &line, SaleBasis basis)
{
    requireTransaction(db);
    SalePostOutcome outcome;
    QSqlQuery stored = db.exec(QStringLiteral("SELECT pro_no, attrib, pro_qty, stk_post FROM invoice1 WHERE auto = :a"),
                               {{QStringLiteral("a"), lineAuto}});
    // A vanished line returns an outcome with no refusal and lineAuto 0.
    if (!stored.next())
        return outcome;
    // The stored quantity is already out of the balance only when it was posted to the same
    // product and lot as the new values.
    Money counted;
    // Example: a stored line of 5 for product P, lot A, stk_post 1, rewritten to 7 for P/A, passes
    // 5 as already counted. If the same line moves to lot B, zero is passed instead.
    if (stored.value(0).toString() == line.proNo && stored.value(1).toString() == line.attrib
        && (basis == SaleBasis::OnHandAnyPost || stored.value(3).toDouble() == 1.0))
        counted = Money::fromDouble(stored.value(2).toDouble());
    // Releases the read before the guard and the update run statements of their own.
    stored.finish();
    outcome.refused = guardInside(db, line, counted, basis);
    if (outcome.refused)
        return outcome;
    // The same 25 values fill the SET list and lineAuto fills the WHERE, so inv_no is never
    // rewritten.
    QVariantList binds = valuesAfterInvNo(line);
    binds << lineAuto;
    db.execPositional(
        QStringLiteral("UPDATE invoice1 SET of_no = ?, inv_date = ?, inv_time = ?, cust_no = ?, pro_no = ?,"
                       " pro_name = ?, pro_mix = ?, attrib = ?, attrib2 = ?, pro_qty = ?, pro_unit = ?,"
                       " unit_price = ?, earn = ?, warn_date = ?, discount = ?, v_status = ?, price = ?,"
                       " s_price = ?, fg_bill = ?, p_bill = ?, tax_rate = ?, tax = ?, total = ?,"
                       " cut_stock = ?, stk_post = ? WHERE auto = ?"),
        binds);
    outcome.lineAuto = lineAuto;
    return outcome;
}

} // namespace StockPosting
