#include "reports/ProfitListing.h"

#include "core/Database.h"
#include "core/LotCost.h"
#include "core/SqlStatement.h"
#include "reports/ListingBasics.h"
#include "rows/ReportSql.h"
#include "stock/StockTake.h"

#include <QHash>
#include <QSqlQuery>

using ListingBasics::money;

QStringList ProfitListing::fields()
{
    return {QStringLiteral("PRO_NO"),    QStringLiteral("PRO_NAME"),   QStringLiteral("ATTRIB"),
            QStringLiteral("PRO_QTY"),   QStringLiteral("BUY_UNIT"),   QStringLiteral("SALE_UNIT"),
            QStringLiteral("BUY_TOTAL"), QStringLiteral("SALE_TOTAL"), QStringLiteral("DIFFERENCE"),
            QStringLiteral("INV_NO"),    QStringLiteral("INV_DATE"),   QStringLiteral("CUST_NO"),
            QStringLiteral("SALE_NO")};
}

ProfitListing::Result ProfitListing::run(const Query &q)
{
    // Stock-take adjustments are written as sale lines but are no sales.
    QString soldWhere =
        ReportSql::dateKeySql(QStringLiteral("h.INV_DATE"))
        + QStringLiteral(" BETWEEN :fromKey AND :toKey AND COALESCE(substr(h.INV_NO, 1, 5), '') <> :adjustment");
    QVariantMap binds{{QStringLiteral("fromKey"), ReportSql::dateKey(q.from)},
                      {QStringLiteral("toKey"), ReportSql::dateKey(q.to)},
                      {QStringLiteral("adjustment"), StockTake::adjustmentHead()}};
    if (!q.office.trimmed().isEmpty()) {
        soldWhere += QStringLiteral(" AND TRIM(l.OF_NO) = :office");
        binds.insert(QStringLiteral("office"), q.office.trimmed());
    }
    if (!q.product.trimmed().isEmpty()) {
        soldWhere +=
            QStringLiteral(" AND ") + ReportSql::matchSql(QStringLiteral("l.PRO_NAME"), QStringLiteral("product"));
        binds.insert(QStringLiteral("product"),
                     ReportSql::matchValue(q.product.trimmed(), ReportSql::Match::BeginsWith));
    }
    if (!q.lot.trimmed().isEmpty()) {
        soldWhere += QStringLiteral(" AND ") + ReportSql::matchSql(QStringLiteral("l.ATTRIB"), QStringLiteral("lot"));
        binds.insert(QStringLiteral("lot"), ReportSql::matchValue(q.lot.trimmed(), ReportSql::Match::BeginsWith));
    }

    // The cost of each product and lot is kept by the receipts (LotCost): read once (one row per
    // product and lot, far fewer than the lines), then one pass over the range's sale lines.
    LotCost::ensureCurrent(m_db);
    QHash<QString, Money> lotCost; // product + "\n" + lot
    QHash<QString, Money> meanCost; // product
    {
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

    const QString sql = QStringLiteral("SELECT l.PRO_NO, l.PRO_NAME, COALESCE(l.ATTRIB, ''), l.PRO_QTY, l.TAX, l.TOTAL,"
                                       " h.INV_NO, h.INV_DATE, h.CUST_NO, h.SALE_NO"
                                       " FROM invoice h JOIN invoice1 l ON l.INV_NO = h.INV_NO WHERE %1 ORDER BY %2")
                            .arg(soldWhere, q.order == Order::Product ? QStringLiteral("l.PRO_NO, h.INV_NO, l.AUTO")
                                                                      : QStringLiteral("h.INV_NO, l.AUTO"));

    Result result;
    result.rows.fields = fields();
    SqlStatement &query = m_db.statement(sql);
    SqlFinish finishing(query);
    query.exec(binds);
    while (query.next()) {
        const QString product = query.value(0).toString();
        const QString lot = query.value(2).toString();
        const Money qty = money(query.value(3));
        const Money buyUnit =
            lot.isEmpty() ? meanCost.value(product) : lotCost.value(product + QLatin1Char('\n') + lot);
        const Money saleTotal = money(query.value(5)) - money(query.value(4));
        const Money saleUnit = qty.isZero() ? Money() : saleTotal / qty;
        const Money buyTotal = buyUnit * qty;
        result.buyTotal += buyTotal;
        result.saleTotal += saleTotal;
        QVariantList row;
        row.reserve(13);
        row << product << query.value(1) << lot << qty.toDouble() << buyUnit.toDouble() << saleUnit.toDouble()
            << buyTotal.toDouble() << saleTotal.toDouble() << (saleTotal - buyTotal).toDouble() << query.value(6)
            << query.value(7) << query.value(8) << query.value(9);
        result.rows.rows << std::move(row);
    }
    result.difference = result.saleTotal - result.buyTotal;
    return result;
}
