#include "StockModel.h"
#include "core/SqlStatement.h"

#include <QSqlDriver>
#include <QSqlError>
#include <cmath>
#include <optional>
#include <sqlite3.h>

namespace {

// rankha_units(x): x as a whole number of ten-thousandths, rounded as Money::fromDouble rounds.
// NULL stays NULL (sum() skips it); a value out of range fails the statement.
void unitsSqlFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    switch (sqlite3_value_numeric_type(v)) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER: {
        const sqlite3_int64 i = sqlite3_value_int64(v);
        sqlite3_int64 out;
        if (__builtin_mul_overflow(i, sqlite3_int64(Money::Scale), &out)) {
            sqlite3_result_error(ctx, "quantity out of range", -1);
            return;
        }
        sqlite3_result_int64(ctx, out);
        return;
    }
    default: {
        const double d = sqlite3_value_double(v);
        // Quantities and prices are stored with at most four places, so d x 10 000 lies next to a
        // whole number; away from a half that number is what rounding the decimal value of d
        // gives. Anything near a half, or large, takes the exact decimal route.
        if (std::fabs(d) < 1e6) {
            const double scaled = d * double(Money::Scale);
            const double nearest = std::nearbyint(scaled);
            if (std::fabs(scaled - nearest) < 0.49) {
                sqlite3_result_int64(ctx, sqlite3_int64(nearest));
                return;
            }
        }
        try {
            sqlite3_result_int64(ctx, Money::fromDouble(d).units());
        } catch (const std::exception &) {
            sqlite3_result_error(ctx, "quantity out of range", -1);
        }
    }
    }
}

sqlite3 *rawHandle(Database &db)
{
    const QVariant v = db.handle().driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(v.constData());
    return nullptr;
}

// A lot or code bound as text; a null QString becomes the empty text, never SQL NULL.
QVariant text(const QString &s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

Money unitsAt(const SqlStatement &q, int column)
{
    return q.isNull(column) ? Money() : Money::fromUnits(q.integer(column));
}

const char *const lotPostedSql =
    "SELECT (SELECT sum(rankha_units(pro_qty)) FROM order1"
    "         WHERE pro_no = ? AND attrib = ? AND stk_post = 2.00),"
    "       (SELECT sum(rankha_units(pro_qty)) FROM invoice1"
    "         WHERE pro_no = ? AND attrib = ? AND stk_post = 1.00)";
const char *const lotAnySql =
    "SELECT (SELECT sum(rankha_units(pro_qty)) FROM order1 WHERE pro_no = ? AND attrib = ?),"
    "       (SELECT sum(rankha_units(pro_qty)) FROM invoice1 WHERE pro_no = ? AND attrib = ?)";
const char *const onHandPostedSql =
    "SELECT (SELECT sum(rankha_units(pro_qty)) FROM order1"
    "         WHERE pro_no = ? AND attrib = ? AND stk_post = 2.00),"
    "       (SELECT sum(rankha_units(pro_qty)) FROM invoice1"
    "         WHERE pro_no = ? AND attrib = ? AND stk_post = 1.00),"
    "       (SELECT rankha_units(pro_total) FROM product WHERE pro_no = ?)";
const char *const onHandAnySql =
    "SELECT (SELECT sum(rankha_units(pro_qty)) FROM order1 WHERE pro_no = ? AND attrib = ?),"
    "       (SELECT sum(rankha_units(pro_qty)) FROM invoice1 WHERE pro_no = ? AND attrib = ?),"
    "       (SELECT rankha_units(pro_total) FROM product WHERE pro_no = ?)";
const char *const lotDoubleSql =
    "SELECT (SELECT coalesce(sum(pro_qty), 0) FROM order1"
    "         WHERE pro_no = ? AND attrib = ? AND stk_post = 2.00),"
    "       (SELECT coalesce(sum(pro_qty), 0) FROM invoice1"
    "         WHERE pro_no = ? AND attrib = ? AND stk_post = 1.00)";
const char *const productBalanceSql =
    "SELECT (SELECT coalesce(sum(pro_total), 0) FROM product WHERE pro_no = ?),"
    "       (SELECT coalesce(sum(pro_qty), 0) FROM order1 WHERE pro_no = ?),"
    "       (SELECT coalesce(sum(pro_qty), 0) FROM invoice1 WHERE pro_no = ?)";
const char *const productLotBalanceSql =
    "SELECT (SELECT coalesce(sum(pro_total), 0) FROM product WHERE pro_no = ?),"
    "       (SELECT coalesce(sum(pro_qty), 0) FROM order1 WHERE pro_no = ? AND attrib = ?),"
    "       (SELECT coalesce(sum(pro_qty), 0) FROM invoice1 WHERE pro_no = ? AND attrib = ?)";
const char *const productLineBalanceSql =
    "SELECT (SELECT coalesce(sum(pro_qty), 0) FROM order1 WHERE pro_no = ? AND stk_post = 2.00),"
    "       (SELECT coalesce(sum(pro_qty), 0) FROM invoice1 WHERE pro_no = ? AND stk_post = 1.00)";
const char *const lotsSql =
    "SELECT DISTINCT attrib FROM order1 WHERE pro_no = ? ORDER BY attrib";
const char *const receiptCostSql =
    "SELECT unit_price, discount FROM order1"
    " WHERE pro_no = ? AND attrib = ? AND stk_post = 2.00 ORDER BY auto";

} // namespace

StockModel::StockModel(Database &db)
    : m_db(db)
{
    installFunctions(db);
}

StockModel::~StockModel() = default;

void StockModel::installFunctions(Database &db)
{
    if (db.isServer())
        return; // the server database carries rankha_units from its schema
    sqlite3 *h = rawHandle(db);
    if (!h)
        throw DbError(QStringLiteral("not an SQLite connection"), QString(), false);
    // Registering again would expire the connection's prepared statements, so look first.
    sqlite3_stmt *probe = nullptr;
    const int rc = sqlite3_prepare_v2(h, "SELECT rankha_units(0)", -1, &probe, nullptr);
    sqlite3_finalize(probe);
    if (rc == SQLITE_OK)
        return;
    if (sqlite3_create_function_v2(h, unitsFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   unitsSqlFunction, nullptr, nullptr, nullptr)
        != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(h)), QString(), false);
}

Money StockModel::lotBalance(const QString &proNo, const QString &lot, LineCount count)
{
    const bool posted = count == LineCount::Posted;
    SqlStatement &q = m_db.statement(QLatin1String(posted ? lotPostedSql : lotAnySql));
    SqlFinish finishing(q);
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
    q.exec({text(proNo), text(lot), text(proNo), text(lot), text(proNo)});
    Money result;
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
    const Money hundred = Money::fromUnits(100 * Money::Scale);
    auto net = [&]() {
        const Money price = Money::fromDouble(q.real(0));
        const Money discount = Money::fromDouble(q.real(1));
        return price - price * discount / hundred;
    };
    Money result;
    if (!lot.isEmpty()) {
        // A named lot was received once: its first line gives the cost.
        if (q.next())
            result = net();
    } else {
        Money sum;
        qint64 rows = 0;
        while (q.next()) {
            sum += net();
            ++rows;
        }
        if (rows > 0)
            result = sum / Money::fromUnits(rows * Money::Scale);
    }
    return result;
}

QList<ProductQuantity> StockModel::onHandList(LotScope scope, LineCount count, bool withKeyed)
{
    // Fixed fragments only; nothing typed by a user reaches this text.
    QString lotCondition;
    switch (scope) {
    case LotScope::DefaultLot:
        lotCondition = QStringLiteral(" AND l.attrib = coalesce(p.lot_default, '')");
        break;
    case LotScope::NoLot:
        lotCondition = QStringLiteral(" AND l.attrib = ''");
        break;
    case LotScope::AllLots:
        break;
    }
    const bool posted = count == LineCount::Posted;
    const QString in = posted ? QStringLiteral(" AND l.stk_post = 2.00") : QString();
    const QString out = posted ? QStringLiteral(" AND l.stk_post = 1.00") : QString();
    const QString sql =
        QStringLiteral("SELECT p.pro_no, ")
        + (withKeyed ? QStringLiteral("coalesce(rankha_units(p.pro_total), 0)") : QStringLiteral("0"))
        + QStringLiteral(" + coalesce((SELECT sum(rankha_units(l.pro_qty)) FROM order1 l"
                         " WHERE l.pro_no = p.pro_no")
        + lotCondition + in
        + QStringLiteral("), 0) - coalesce((SELECT sum(rankha_units(l.pro_qty)) FROM invoice1 l"
                         " WHERE l.pro_no = p.pro_no")
        + lotCondition + out + QStringLiteral("), 0) FROM product p ORDER BY p.pro_no");
    QSqlQuery q = m_db.exec(sql);
    QList<ProductQuantity> rows;
    while (q.next())
        rows.append({q.value(0).toString(), Money::fromUnits(q.value(1).toLongLong())});
    return rows;
}
