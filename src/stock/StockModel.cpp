/*
 * Answers stock questions about products and lots by summing receipt lines of order1 (in) and sale
 * lines of invoice1 (out) at the moment they are asked, sometimes adding the product row's
 * pro_total. The SQL texts are fixed in this file and run through statements obtained from the
 * Database. Each is bound positionally with the product code and lot, and a SqlFinish guard
 * releases it after its rows are read. Fixed-point figures sum whole units produced inside the
 * engine and read them back with Money::fromUnits. Double figures coalesce plain sums to 0. Only
 * onHandList builds its text at run time, from fixed fragments chosen by scope and count.
 */
#include "StockModel.h"
#include "core/SqlStatement.h"

#include <optional>

namespace {

// A lot or code bound as text; a null QString becomes the empty text, never SQL NULL.
QVariant text(const QString &s)
{
    // Lots are compared with =, and a comparison with SQL NULL is never true, so binding NULL
    // would match no row. The empty string keeps the no-lot lot findable.
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

// A sum over no matching lines is SQL NULL. Reading it as zero Money lets callers subtract without
// a separate check, so a product with no lines has balance 0.
Money unitsAt(const SqlStatement &q, int column)
{
    return q.isNull(column) ? Money() : Money::fromUnits(q.integer(column));
}

// Each pair of ? is (pro_no, attrib). Receipts count only with stk_post 2 and sales only with
// stk_post 1, the rule LineCount::Posted names. A sum stays NULL when no line matches, and unitsAt
// maps that to zero.
const char *const lotPostedSql = "SELECT (SELECT sum(rankha_units(pro_qty)) FROM order1"
                                 "         WHERE pro_no = ? AND attrib = ? AND stk_post = 2.00),"
                                 "       (SELECT sum(rankha_units(pro_qty)) FROM invoice1"
                                 "         WHERE pro_no = ? AND attrib = ? AND stk_post = 1.00)";
// The same two sums without the stk_post test, used for LineCount::AnyPost.
const char *const lotAnySql =
    "SELECT (SELECT sum(rankha_units(pro_qty)) FROM order1 WHERE pro_no = ? AND attrib = ?),"
    "       (SELECT sum(rankha_units(pro_qty)) FROM invoice1 WHERE pro_no = ? AND attrib = ?)";
// The third column is the product row's keyed quantity. A code with no product row yields NULL
// there, which is read as zero.
const char *const onHandPostedSql = "SELECT (SELECT sum(rankha_units(pro_qty)) FROM order1"
                                    "         WHERE pro_no = ? AND attrib = ? AND stk_post = 2.00),"
                                    "       (SELECT sum(rankha_units(pro_qty)) FROM invoice1"
                                    "         WHERE pro_no = ? AND attrib = ? AND stk_post = 1.00),"
                                    "       (SELECT rankha_units(pro_total) FROM product WHERE pro_no = ?)";
const char *const onHandAnySql =
    "SELECT (SELECT sum(rankha_units(pro_qty)) FROM order1 WHERE pro_no = ? AND attrib = ?),"
    "       (SELECT sum(rankha_units(pro_qty)) FROM invoice1 WHERE pro_no = ? AND attrib = ?),"
    "       (SELECT rankha_units(pro_total) FROM product WHERE pro_no = ?)";
// Double figures sum pro_qty directly, and coalesce turns an empty sum into 0, so real() never
// reads NULL.
const char *const lotDoubleSql = "SELECT (SELECT coalesce(sum(pro_qty), 0) FROM order1"
                                 "         WHERE pro_no = ? AND attrib = ? AND stk_post = 2.00),"
                                 "       (SELECT coalesce(sum(pro_qty), 0) FROM invoice1"
                                 "         WHERE pro_no = ? AND attrib = ? AND stk_post = 1.00)";
const char *const productBalanceSql = "SELECT (SELECT coalesce(sum(pro_total), 0) FROM product WHERE pro_no = ?),"
                                      "       (SELECT coalesce(sum(pro_qty), 0) FROM order1 WHERE pro_no = ?),"
                                      "       (SELECT coalesce(sum(pro_qty), 0) FROM invoice1 WHERE pro_no = ?)";
// Binds pro_no, then (pro_no, attrib) twice: five parameters in that order.
const char *const productLotBalanceSql =
    "SELECT (SELECT coalesce(sum(pro_total), 0) FROM product WHERE pro_no = ?),"
    "       (SELECT coalesce(sum(pro_qty), 0) FROM order1 WHERE pro_no = ? AND attrib = ?),"
    "       (SELECT coalesce(sum(pro_qty), 0) FROM invoice1 WHERE pro_no = ? AND attrib = ?)";
const char *const productLineBalanceSql =
    "SELECT (SELECT coalesce(sum(pro_qty), 0) FROM order1 WHERE pro_no = ? AND stk_post = 2.00),"
    "       (SELECT coalesce(sum(pro_qty), 0) FROM invoice1 WHERE pro_no = ? AND stk_post = 1.00)";
// Only order1 lines are read, so a lot that appears only on sale lines is not listed.
const char *const lotsSql = "SELECT DISTINCT attrib FROM order1 WHERE pro_no = ? ORDER BY attrib";
// Ordered by auto, so the first row is the earliest posted receipt line of the lot.
const char *const receiptCostSql = "SELECT unit_price, discount FROM order1"
                                   " WHERE pro_no = ? AND attrib = ? AND stk_post = 2.00 ORDER BY auto";

} // namespace

StockModel::StockModel(Database &db)
    : m_db(db)
{ }

StockModel::~StockModel() = default;

// Example: posted receipts of 10 and 2.5 and sales of 4 give 12.5 − 4 = 8.5. With no lines at all,
// both sums are NULL and the result is 0.
Money StockModel::lotBalance(const QString &proNo, const QString &lot, LineCount count)
{
    const bool posted = count == LineCount::Posted;
    SqlStatement &q = m_db.statement(QLatin1String(posted ? lotPostedSql : lotAnySql));
    SqlFinish finishing(q);
    // The four binds match the four placeholders: product and lot for the receipt sum, then again
    // for the sales sum.
    q.exec({text(proNo), text(lot), text(proNo), text(lot)});
    Money result;
    if (q.next())
        result = unitsAt(q, 0) - unitsAt(q, 1);
    return result;
}

Money StockModel::onHand(const QString &proNo, const QString &lot, LineCount count)
{
    const bool posted = count == LineCount::Posted;
    SqlStatement &q = m_db.statement(QLatin1String(posted ? onHandPostedSql : onHandAnySql));
    SqlFinish finishing(q);
    // The fifth bind is the product code for the pro_total subquery.
    q.exec({text(proNo), text(lot), text(proNo), text(lot), text(proNo)});
    Money result;
    // Example: pro_total 5, receipts 10 and sales 3 give 5 + (10 − 3) = 12.
    if (q.next())
        result = unitsAt(q, 2) + (unitsAt(q, 0) - unitsAt(q, 1));
    return result;
}

double StockModel::lotBalanceDouble(const QString &proNo, const QString &lot)
{
    SqlStatement &q = m_db.statement(QLatin1String(lotDoubleSql));
    SqlFinish finishing(q);
    q.exec({text(proNo), text(lot), text(proNo), text(lot)});
    double result = 0;
    if (q.next())
        result = q.real(0) - q.real(1);
    return result;
}

double StockModel::productBalance(const QString &proNo)
{
    SqlStatement &q = m_db.statement(QLatin1String(productBalanceSql));
    SqlFinish finishing(q);
    q.exec({text(proNo), text(proNo), text(proNo)});
    double result = 0;
    // pro_total plus every receipt line minus every sale line, for example 5 + 20 − 8 = 17.
    if (q.next())
        result = q.real(0) + q.real(1) - q.real(2);
    return result;
}

double StockModel::productLotBalance(const QString &proNo, const QString &lot)
{
    SqlStatement &q = m_db.statement(QLatin1String(productLotBalanceSql));
    SqlFinish finishing(q);
    q.exec({text(proNo), text(proNo), text(lot), text(proNo), text(lot)});
    double result = 0;
    if (q.next())
        result = q.real(0) + q.real(1) - q.real(2);
    return result;
}

double StockModel::productLineBalance(const QString &proNo)
{
    SqlStatement &q = m_db.statement(QLatin1String(productLineBalanceSql));
    SqlFinish finishing(q);
    q.exec({text(proNo), text(proNo)});
    double result = 0;
    if (q.next())
        result = q.real(0) - q.real(1);
    return result;
}

QStringList StockModel::lotList(const QString &proNo)
{
    SqlStatement &q = m_db.statement(QLatin1String(lotsSql));
    SqlFinish finishing(q);
    q.exec({text(proNo)});
    QStringList lots;
    while (q.next())
        lots << q.value(0).toString();
    return lots;
}

Money StockModel::receiptUnitCost(const QString &proNo, const QString &lot)
{
    SqlStatement &q = m_db.statement(QLatin1String(receiptCostSql));
    SqlFinish finishing(q);
    q.exec({text(proNo), text(lot)});
    // The Money value 100, used to turn a percent discount into a fraction of the price.
    const Money hundred = Money::fromUnits(100 * Money::Scale);
    auto net = [&]() {
        const Money price = Money::fromDouble(q.real(0));
        const Money discount = Money::fromDouble(q.real(1));
        // Example: price 80 with discount 10 gives 80 − 80 × 10 / 100 = 72.
        return price - price * discount / hundred;
    };
    Money result;
    if (!lot.isEmpty()) {
        // A named lot was received once: its first line gives the cost.
        if (q.next())
            result = net();
    } else {
        // For the no-lot lot every posted receipt line counts: nets of 72 and 90 give (72 + 90) /
        // 2 = 81. The divisor is the row count as Money, hence rows × Scale units.
        Money sum;
        qint64 rows = 0;
        while (q.next()) {
            sum += net();
            ++rows;
        }
        // With no posted line the result stays zero and no division happens.
        if (rows > 0)
            result = sum / Money::fromUnits(rows * Money::Scale);
    }
    return result;
}

QList<ProductQuantity> StockModel::onHandList(LotScope scope, LineCount count, bool withKeyed)
{
    // Fixed fragments only; nothing typed by a user reaches this text.
    QString lotCondition;
    // The same lot condition goes into both subqueries, so in and out are always measured over the
    // same lots.
    switch (scope) {
    case LotScope::DefaultLot:
        // A product with no lot_default is matched against the no-lot lot.
        lotCondition = QStringLiteral(" AND l.attrib = coalesce(p.lot_default, '')");
        break;
    case LotScope::NoLot:
        lotCondition = QStringLiteral(" AND l.attrib = ''");
        break;
    case LotScope::AllLots:
        break;
    }
    const bool posted = count == LineCount::Posted;
    // Without LineCount::Posted the stk_post tests are dropped and every line counts.
    const QString in = posted ? QStringLiteral(" AND l.stk_post = 2.00") : QString();
    const QString out = posted ? QStringLiteral(" AND l.stk_post = 1.00") : QString();
    // When withKeyed is false, the keyed column is the literal 0, so the figure is lines only.
    // Every product row yields one output row, and that row is 0 when the product has no lines,
    // because each subquery sum is coalesced.
    const QString sql = QStringLiteral("SELECT p.pro_no, ")
                        + (withKeyed ? QStringLiteral("coalesce(rankha_units(p.pro_total), 0)") : QStringLiteral("0"))
                        + QStringLiteral(" + coalesce((SELECT sum(rankha_units(l.pro_qty)) FROM order1 l"
                                         " WHERE l.pro_no = p.pro_no")
                        + lotCondition + in
                        + QStringLiteral("), 0) - coalesce((SELECT sum(rankha_units(l.pro_qty)) FROM invoice1 l"
                                         " WHERE l.pro_no = p.pro_no")
                        + lotCondition + out + QStringLiteral("), 0) FROM product p ORDER BY p.pro_no");
    QSqlQuery q = m_db.exec(sql);
    QList<ProductQuantity> rows;
    // Column 1 is already in whole units, so it is read as an integer.
    while (q.next())
        rows.append({q.value(0).toString(), Money::fromUnits(q.value(1).toLongLong())});
    return rows;
}
