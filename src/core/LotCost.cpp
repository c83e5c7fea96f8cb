/*
 * Keeps lot_cost in step with the receipt lines of order1. One SQL statement, built by costRowsSql
 * for a given WHERE clause, recomputes the cost rows. refresh runs it for each listed product
 * after deleting that product's rows, and rebuild runs it for all products inside a transaction of
 * its own. ensureCurrent rebuilds only when the table is missing or its LINES total differs from
 * the count of receipt lines.
 */
#include "core/LotCost.h"

#include "core/Database.h"
#include "core/SchemaUpkeep.h"
#include "core/SqlDialect.h"

namespace LotCost {

namespace {

// The rows of lot_cost from the receipt lines that `where` selects (on order1 o).
QString costRowsSql(const QString &where)
{
    // INV_DATE is text with the day at characters 1-2, the month at 4-5 and the year at 7-10;
    // rearranging it to year, month, day makes string order follow date order.
    const QString dateKey =
        QStringLiteral("(substr(o.INV_DATE,7,4) || substr(o.INV_DATE,4,2) || substr(o.INV_DATE,1,2))");
    // For named lots, only the earliest row per product and lot is kept (RN = 1), and N counts all
    // of that lot's lines. Lines without a lot are summed per product. Example: PRICE 100, TOTAL
    // 107, TAX 7 and UNIT_PRICE 50 give a COST of 50*(107-7)/100 = 50.
    return QStringLiteral(
               "WITH receipts AS ("
               " SELECT o.PRO_NO, COALESCE(o.ATTRIB, '') AS LOT, COALESCE(o.PRO_QTY, 0) AS QTY,"
               " CASE WHEN o.PRICE IS NULL OR o.PRICE = 0 THEN COALESCE(o.UNIT_PRICE, 0)"
               " ELSE COALESCE(o.UNIT_PRICE, 0) * (COALESCE(o.TOTAL, 0) - COALESCE(o.TAX, 0)) / o.PRICE END AS COST,"
               " %2 AS DKEY, COALESCE(o.INV_TIME, '') AS TKEY, o.AUTO"
               " FROM order1 o WHERE %1)"
               " INSERT INTO lot_cost (PRO_NO, LOT, COST, VALUE_SUM, QTY_SUM, LINES)"
               " SELECT PRO_NO, LOT, COST, 0, 0, N FROM (SELECT PRO_NO, LOT, COST, ROW_NUMBER() OVER"
               " (PARTITION BY PRO_NO, LOT ORDER BY DKEY, TKEY, AUTO) AS RN,"
               " COUNT(*) OVER (PARTITION BY PRO_NO, LOT) AS N FROM receipts WHERE LOT <> '') firsts"
               " WHERE RN = 1"
               " UNION ALL"
               " SELECT PRO_NO, '', 0, SUM(QTY * COST), SUM(QTY), COUNT(*) FROM receipts WHERE LOT = '' GROUP BY "
               "PRO_NO")
        .arg(where, dateKey);
}

qint64 receiptLines(Database &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM order1 WHERE PRO_NO IS NOT NULL")).toLongLong();
}

qint64 keptLines(Database &db)
{
    return db.scalar(QStringLiteral("SELECT COALESCE(SUM(LINES), 0) FROM lot_cost")).toLongLong();
}

} // namespace

void createTable(Database &db)
{
    // A file made before the table existed: as the table script declares it.
    SchemaUpkeep::addTable(db, QStringLiteral("lot_cost"));
}

void refresh(Database &db, const QStringList &products)
{
    QStringList done;
    for (const QString &product : products) {
        // Duplicates are skipped, so each product is deleted and rebuilt only once.
        if (product.isEmpty() || done.contains(product))
            continue;
        done << product;
        const QVariantMap bind{{QStringLiteral("p"), product}};
        db.exec(QStringLiteral("DELETE FROM lot_cost WHERE PRO_NO = :p"), bind);
        db.exec(costRowsSql(QStringLiteral("o.PRO_NO = :p")), bind);
    }
}

void rebuild(Database &db)
{
    Transaction tx(db);
    createTable(db);
    db.exec(QStringLiteral("DELETE FROM lot_cost"));
    db.exec(costRowsSql(QStringLiteral("o.PRO_NO IS NOT NULL")));
    tx.commit();
}

bool ensureCurrent(Database &db)
{
    if (!db.hasTable(QStringLiteral("order1")))
        return false;
    if (db.hasTable(QStringLiteral("lot_cost")) && keptLines(db) == receiptLines(db))
        return false;
    rebuild(db);
    return true;
}

} // namespace LotCost
