#include "reports/ProfitListing.h"

#include "core/Database.h"
#include "reports/ListingBasics.h"
#include "widgets/ReportSql.h"

#include <QSqlQuery>

using ListingBasics::money;

QStringList ProfitListing::fields()
{
    return {QStringLiteral("PRO_NO"),     QStringLiteral("PRO_NAME"),   QStringLiteral("ATTRIB"),
            QStringLiteral("PRO_QTY"),    QStringLiteral("BUY_UNIT"),   QStringLiteral("SALE_UNIT"),
            QStringLiteral("BUY_TOTAL"),  QStringLiteral("SALE_TOTAL"), QStringLiteral("DIFFERENCE"),
            QStringLiteral("INV_NO"),     QStringLiteral("INV_DATE"),   QStringLiteral("CUST_NO"),
            QStringLiteral("SALE_NO")};
}

ProfitListing::Result ProfitListing::run(const Query &q)
{
    QString soldWhere = ReportSql::dateKeySql(QStringLiteral("h.INV_DATE")) + QStringLiteral(" BETWEEN :fromKey AND :toKey");
    QVariantMap binds{{QStringLiteral("fromKey"), ReportSql::dateKey(q.from)},
                      {QStringLiteral("toKey"), ReportSql::dateKey(q.to)}};
    if (!q.office.trimmed().isEmpty()) {
        soldWhere += QStringLiteral(" AND TRIM(l.OF_NO) = :office");
        binds.insert(QStringLiteral("office"), q.office.trimmed());
    }
    if (!q.product.trimmed().isEmpty()) {
        soldWhere += QStringLiteral(" AND ") + ReportSql::matchSql(QStringLiteral("l.PRO_NAME"), QStringLiteral("product"));
        binds.insert(QStringLiteral("product"), ReportSql::matchValue(q.product.trimmed(), ReportSql::Match::BeginsWith));
    }
    if (!q.lot.trimmed().isEmpty()) {
        soldWhere += QStringLiteral(" AND ") + ReportSql::matchSql(QStringLiteral("l.ATTRIB"), QStringLiteral("lot"));
        binds.insert(QStringLiteral("lot"), ReportSql::matchValue(q.lot.trimmed(), ReportSql::Match::BeginsWith));
    }

    // Receipt cost of one unit before VAT: the unit price scaled by what is left of the line's
    // amount once its VAT is out (1 for lines whose VAT was added on top or that have none).
    const QString sql = QStringLiteral(
        "WITH sold AS ("
        " SELECT h.INV_NO, h.INV_DATE, h.CUST_NO, h.SALE_NO, l.AUTO, l.PRO_NO, l.PRO_NAME,"
        " COALESCE(l.ATTRIB, '') AS LOT, l.PRO_QTY, l.TAX, l.TOTAL"
        " FROM invoice h JOIN invoice1 l ON l.INV_NO = h.INV_NO WHERE %1),"
        " receipts AS ("
        " SELECT o.PRO_NO, COALESCE(o.ATTRIB, '') AS LOT, COALESCE(o.PRO_QTY, 0) AS QTY,"
        " CASE WHEN o.PRICE IS NULL OR o.PRICE = 0 THEN COALESCE(o.UNIT_PRICE, 0)"
        " ELSE COALESCE(o.UNIT_PRICE, 0) * (COALESCE(o.TOTAL, 0) - COALESCE(o.TAX, 0)) / o.PRICE END AS COST,"
        " %2 AS DKEY, COALESCE(o.INV_TIME, '') AS TKEY, o.AUTO"
        " FROM order1 o WHERE o.PRO_NO IN (SELECT PRO_NO FROM sold)),"
        " lot_cost AS ("
        " SELECT PRO_NO, LOT, COST FROM (SELECT PRO_NO, LOT, COST, ROW_NUMBER() OVER"
        " (PARTITION BY PRO_NO, LOT ORDER BY DKEY, TKEY, AUTO) AS RN FROM receipts WHERE LOT <> '') firsts"
        " WHERE RN = 1),"
        " mean_cost AS ("
        " SELECT PRO_NO, SUM(QTY * COST) AS VAL, SUM(QTY) AS QTY FROM receipts WHERE LOT = '' GROUP BY PRO_NO)"
        " SELECT s.PRO_NO, s.PRO_NAME, s.LOT, s.PRO_QTY, s.TAX, s.TOTAL, lc.COST, mc.VAL, mc.QTY,"
        " s.INV_NO, s.INV_DATE, s.CUST_NO, s.SALE_NO"
        " FROM sold s"
        " LEFT JOIN lot_cost lc ON lc.PRO_NO = s.PRO_NO AND lc.LOT = s.LOT"
        " LEFT JOIN mean_cost mc ON mc.PRO_NO = s.PRO_NO AND s.LOT = ''"
        " ORDER BY %3")
                            .arg(soldWhere, ReportSql::dateKeySql(QStringLiteral("o.INV_DATE")),
                                 q.order == Order::Product ? QStringLiteral("s.PRO_NO, s.INV_NO, s.AUTO")
                                                           : QStringLiteral("s.INV_NO, s.AUTO"));

    Result result;
    result.rows.fields = fields();
    QSqlQuery query = m_db.exec(sql, binds);
    query.setForwardOnly(true);
    while (query.next()) {
        const QString lot = query.value(2).toString();
        const Money qty = money(query.value(3));
        Money buyUnit;
        if (!lot.isEmpty()) {
            buyUnit = money(query.value(6));
        } else {
            const Money receivedQty = money(query.value(8));
            if (!receivedQty.isZero())
                buyUnit = money(query.value(7)) / receivedQty;
        }
        const Money saleTotal = money(query.value(5)) - money(query.value(4));
        const Money saleUnit = qty.isZero() ? Money() : saleTotal / qty;
        const Money buyTotal = buyUnit * qty;
        result.buyTotal += buyTotal;
        result.saleTotal += saleTotal;
        QVariantList row;
        row << query.value(0) << query.value(1) << lot << qty.toDouble() << buyUnit.toDouble()
            << saleUnit.toDouble() << buyTotal.toDouble() << saleTotal.toDouble()
            << (saleTotal - buyTotal).toDouble() << query.value(9) << query.value(10) << query.value(11)
            << query.value(12);
        result.rows.rows << row;
    }
    result.difference = result.saleTotal - result.buyTotal;
    return result;
}
