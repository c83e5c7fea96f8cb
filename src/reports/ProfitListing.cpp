#include "reports/ProfitListing.h"

#include "core/Database.h"
#include "core/LotCost.h"
#include "core/SqlDialect.h"
#include "core/SqlStatement.h"
#include "reports/ListingBasics.h"
#include "rows/ReportSql.h"
#include "stock/StockTake.h"

#include <QHash>
#include <QSqlQuery>

using ListingBasics::money;

namespace {

// The kept cost row of a sale line `l`: its lot's row, or the product's row without a lot.
const char *const kCostJoin = " ON c.PRO_NO = COALESCE(l.PRO_NO, '') AND c.LOT = COALESCE(l.ATTRIB, '')";

// SQL for n / d rounded to the nearest whole number, halves to even, as Money rounds its
// products and quotients; n and d are integer expressions, d > 0. Integer division and remainder
// truncate toward zero on both engines (the remainder takes the sign of n).
QString divHalfEvenSql(const QString &n, const QString &d)
{
    const QString q = QStringLiteral("((%1) / (%2))").arg(n, d);
    const QString twice = QStringLiteral("(2 * abs((%1) % (%2)))").arg(n, d);
    return QStringLiteral("(%1 + CASE WHEN %2 > (%3) OR (%2 = (%3) AND %1 % 2 <> 0)"
                          " THEN CASE WHEN (%4) < 0 THEN -1 ELSE 1 END ELSE 0 END)")
        .arg(q, twice, d, n);
}

} // namespace

QStringList ProfitListing::fields()
{
    return {QStringLiteral("PRO_NO"),    QStringLiteral("PRO_NAME"),   QStringLiteral("ATTRIB"),
            QStringLiteral("PRO_QTY"),   QStringLiteral("BUY_UNIT"),   QStringLiteral("SALE_UNIT"),
            QStringLiteral("BUY_TOTAL"), QStringLiteral("SALE_TOTAL"), QStringLiteral("DIFFERENCE"),
            QStringLiteral("INV_NO"),    QStringLiteral("INV_DATE"),   QStringLiteral("CUST_NO"),
            QStringLiteral("SALE_NO")};
}

ProfitListing::Statement ProfitListing::statement(const Query &q) const
{
    // Stock-take adjustments are written as sale lines but are no sales.
    Statement st;
    st.fromWhere =
        QStringLiteral(" WHERE ") + ReportSql::dateKeySql(QStringLiteral("h.INV_DATE"))
        + QStringLiteral(" BETWEEN :fromKey AND :toKey AND COALESCE(substr(h.INV_NO, 1, 5), '') <> :adjustment");
    st.binds = {{QStringLiteral("fromKey"), ReportSql::dateKey(q.from)},
                {QStringLiteral("toKey"), ReportSql::dateKey(q.to)},
                {QStringLiteral("adjustment"), StockTake::adjustmentHead()}};
    if (!q.office.trimmed().isEmpty()) {
        st.fromWhere += QStringLiteral(" AND TRIM(l.OF_NO) = :office");
        st.binds.insert(QStringLiteral("office"), q.office.trimmed());
    }
    if (!q.product.trimmed().isEmpty()) {
        st.fromWhere +=
            QStringLiteral(" AND ") + ReportSql::matchSql(QStringLiteral("l.PRO_NAME"), QStringLiteral("product"));
        st.binds.insert(QStringLiteral("product"),
                        ReportSql::matchValue(q.product.trimmed(), ReportSql::Match::BeginsWith));
    }
    if (!q.lot.trimmed().isEmpty()) {
        st.fromWhere +=
            QStringLiteral(" AND ") + ReportSql::matchSql(QStringLiteral("l.ATTRIB"), QStringLiteral("lot"));
        st.binds.insert(QStringLiteral("lot"), ReportSql::matchValue(q.lot.trimmed(), ReportSql::Match::BeginsWith));
    }
    const bool byProduct = q.order == Order::Product;
    st.orderBy = byProduct ? QStringLiteral("l.PRO_NO, h.INV_NO, l.AUTO") : QStringLiteral("h.INV_NO, l.AUTO");
    st.pageOrder = byProduct ? QStringLiteral("s.P, s.INV, s.AU") : QStringLiteral("s.INV, s.AU");
    return st;
}

void ProfitListing::costsCurrent()
{
    if (m_costsCurrent)
        return;
    LotCost::ensureCurrent(m_db);
    m_costsCurrent = true;
}

void ProfitListing::read(const Statement &st, const QString &tail, const QVariantMap &binds,
                         const std::function<void(const QVariantList &)> &take, Result *sums)
{
    // A whole read takes the kept costs into memory once (one row per product and lot, far fewer
    // than the lines) and then the range's lines. A page takes its lines in the listing's order
    // first and then each with the kept cost row of its lot, or of its product when it has no
    // lot: it looks up the costs of its own rows only.
    const bool whole = tail.isEmpty();
    QHash<QString, Money> lotCost; // product + "\n" + lot
    QHash<QString, Money> meanCost; // product
    if (whole) {
        SqlStatement &costs =
            m_db.statement(QStringLiteral("SELECT PRO_NO, LOT, COST, VALUE_SUM, QTY_SUM FROM lot_cost"));
        SqlFinish finishing(costs);
        costs.exec();
        while (costs.next()) {
            const QString product = costs.value(0).toString();
            const QString lot = costs.value(1).toString();
            if (!lot.isEmpty()) {
                lotCost.insert(product + QLatin1Char('\n') + lot, money(costs.value(2)));
            } else {
                const Money qty = money(costs.value(4));
                meanCost.insert(product, qty.isZero() ? Money() : money(costs.value(3)) / qty);
            }
        }
    }
    const QString sql =
        whole
            ? QStringLiteral("SELECT l.PRO_NO, l.PRO_NAME, COALESCE(l.ATTRIB, ''), l.PRO_QTY, l.TAX, l.TOTAL,"
                             " h.INV_NO, h.INV_DATE, h.CUST_NO, h.SALE_NO"
                             " FROM invoice h JOIN invoice1 l ON l.INV_NO = h.INV_NO")
                  + st.fromWhere + QStringLiteral(" ORDER BY ") + st.orderBy
            : QStringLiteral(
                  "SELECT s.P, s.PN, s.A, s.Q, s.TX, s.TT, s.INV, s.D, s.CU, s.SA, c.COST, c.VALUE_SUM, c.QTY_SUM"
                  " FROM (SELECT l.PRO_NO AS P, l.PRO_NAME AS PN, COALESCE(l.ATTRIB, '') AS A, l.PRO_QTY AS Q,"
                  " l.TAX AS TX, l.TOTAL AS TT, h.INV_NO AS INV, h.INV_DATE AS D, h.CUST_NO AS CU,"
                  " h.SALE_NO AS SA, l.AUTO AS AU FROM invoice h JOIN invoice1 l ON l.INV_NO = h.INV_NO")
                  + st.fromWhere + QStringLiteral(" ORDER BY ") + st.orderBy + tail
                  + QStringLiteral(") s LEFT JOIN lot_cost c ON c.PRO_NO = COALESCE(s.P, '') AND c.LOT = s.A ORDER BY ")
                  + st.pageOrder;
    SqlStatement &query = m_db.statement(sql);
    query.planForValues();
    SqlFinish finishing(query);
    query.exec(binds);
    while (query.next()) {
        const QString product = query.value(0).toString();
        const QString lot = query.value(2).toString();
        const Money qty = money(query.value(3));
        Money buyUnit;
        if (whole) {
            buyUnit = lot.isEmpty() ? meanCost.value(product) : lotCost.value(product + QLatin1Char('\n') + lot);
        } else if (!lot.isEmpty()) {
            buyUnit = money(query.value(10));
        } else {
            const Money received = money(query.value(12));
            buyUnit = received.isZero() ? Money() : money(query.value(11)) / received;
        }
        const Money saleTotal = money(query.value(5)) - money(query.value(4));
        const Money saleUnit = qty.isZero() ? Money() : saleTotal / qty;
        const Money buyTotal = buyUnit * qty;
        if (sums) {
            sums->buyTotal += buyTotal;
            sums->saleTotal += saleTotal;
            ++sums->lines;
        }
        QVariantList row;
        row.reserve(13);
        row << product << query.value(1) << lot << qty.toDouble() << buyUnit.toDouble() << saleUnit.toDouble()
            << buyTotal.toDouble() << saleTotal.toDouble() << (saleTotal - buyTotal).toDouble() << query.value(6)
            << query.value(7) << query.value(8) << query.value(9);
        take(row);
    }
}

ProfitListing::Result ProfitListing::run(const Query &q)
{
    costsCurrent();
    const Statement st = statement(q);
    Result result;
    result.rows.fields = fields();
    read(
        st, QString(), st.binds, [&result](const QVariantList &row) { result.rows.rows << row; }, &result);
    result.difference = result.saleTotal - result.buyTotal;
    return result;
}

ProfitListing::Result ProfitListing::totals(const Query &q)
{
    costsCurrent();
    const Statement st = statement(q);
    const SqlDialect &d = m_db.dialect();
    const auto units = [&d](const QString &expr) { return QStringLiteral("COALESCE(%1, 0)").arg(d.units(expr)); };
    // The unit cost of every kept row in ten-thousandths, as the rows compute it: a lot's cost,
    // or the product's value over its quantity (0 when that is 0). Grouped by its key (one row
    // each), so the engine works it out once per kept row rather than once per sale line.
    const QString qtySum = units(QStringLiteral("QTY_SUM"));
    const QString unitCost = QStringLiteral("CASE WHEN LOT <> '' THEN %1 WHEN %2 = 0 THEN 0 ELSE %3 END")
                                 .arg(units(QStringLiteral("COST")), qtySum,
                                      divHalfEvenSql(QStringLiteral("CASE WHEN %1 < 0 THEN -%2 ELSE %2 END * 10000")
                                                         .arg(qtySum, units(QStringLiteral("VALUE_SUM"))),
                                                     QStringLiteral("abs(%1)").arg(qtySum)));
    // A line's buying total: unit cost times quantity, back to ten-thousandths halves to even.
    const QString buyTotal = divHalfEvenSql(QStringLiteral("COALESCE(c.BU, 0) * ") + units(QStringLiteral("l.PRO_QTY")),
                                            QStringLiteral("10000"));
    const QString sql =
        QStringLiteral("SELECT CAST(COUNT(*) AS BIGINT), CAST(%1 AS BIGINT),"
                       " CAST(COALESCE(SUM(%2), 0) AS BIGINT)"
                       " FROM invoice h JOIN invoice1 l ON l.INV_NO = h.INV_NO"
                       " LEFT JOIN (SELECT PRO_NO, LOT, MIN(%3) AS BU FROM lot_cost GROUP BY PRO_NO, LOT) c")
            .arg(QStringLiteral("COALESCE(%1, 0) - COALESCE(%2, 0)")
                     .arg(d.sumUnits(QStringLiteral("l.TOTAL")), d.sumUnits(QStringLiteral("l.TAX"))),
                 buyTotal, unitCost)
        + QLatin1String(kCostJoin) + st.fromWhere;
    Result result;
    result.rows.fields = fields();
    SqlStatement &query = m_db.statement(sql);
    query.planForValues();
    SqlFinish finishing(query);
    query.exec(st.binds);
    if (query.next()) {
        result.lines = int(query.value(0).toLongLong());
        result.saleTotal = Money::fromUnits(query.value(1).toLongLong());
        result.buyTotal = Money::fromUnits(query.value(2).toLongLong());
    }
    result.difference = result.saleTotal - result.buyTotal;
    return result;
}

ReportRows ProfitListing::page(const Query &q, int offset, int count)
{
    costsCurrent();
    const Statement st = statement(q);
    ReportRows rows;
    rows.fields = fields();
    QVariantMap binds = st.binds;
    binds.insert(QStringLiteral("pageRows"), count);
    binds.insert(QStringLiteral("pageFrom"), offset);
    read(
        st, QStringLiteral(" LIMIT :pageRows OFFSET :pageFrom"), binds,
        [&rows](const QVariantList &row) { rows.rows << row; }, nullptr);
    return rows;
}

void ProfitListing::stream(const Query &q, const std::function<void(const QVariantList &)> &take)
{
    costsCurrent();
    const Statement st = statement(q);
    read(st, QString(), st.binds, take, nullptr);
}
