/*
 * Sums the net totals of the sales headers (invoice) and the purchase headers (order0) whose date
 * falls in a range, optionally for one office, and leaves out stock-take adjustment documents. It
 * also counts the headers of each kind and reports sales minus purchases. Both tables go through
 * the same sumTable() with the same range and office.
 */
#include "reports/ValueSummary.h"

#include "core/Database.h"
#include "reports/ListingBasics.h"
#include "rows/ReportSql.h"
#include "stock/StockTake.h"

#include <QSqlQuery>

namespace {

// Σ of the rounded net totals of one header table ("invoice" or "order0", fixed names).
Money sumTable(Database &db, const QString &table, const ValueSummary::Query &q, int *count)
{
    // Stock-take adjustments are neither sales nor purchases.
    QString sql = QStringLiteral("SELECT SUM_TOTAL FROM %1 WHERE %2 BETWEEN :fromKey AND :toKey"
                                 " AND COALESCE(substr(INV_NO, 1, 5), '') <> :adjustment")
                      .arg(table, ReportSql::dateKeySql(QStringLiteral("INV_DATE")));
    // The first five characters of INV_NO are compared with adjustmentHead(). COALESCE makes a
    // null INV_NO compare as empty text, so the header is kept rather than dropped by a NULL
    // comparison.
    QVariantMap binds{{QStringLiteral("fromKey"), ReportSql::dateKey(q.from)},
                      {QStringLiteral("toKey"), ReportSql::dateKey(q.to)},
                      {QStringLiteral("adjustment"), StockTake::adjustmentHead()}};
    if (!q.office.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND TRIM(OF_NO) = :office");
        binds.insert(QStringLiteral("office"), q.office.trimmed());
    }
    QSqlQuery query = db.exec(sql, binds);
    query.setForwardOnly(true);
    Money sum;
    int n = 0;
    while (query.next()) {
        // Each header's net total passes through money2 before it is added, and every header read
        // counts toward `n`, even one with a null total.
        sum += ListingBasics::money2(query.value(0));
        ++n;
    }
    *count = n;
    return sum;
}

} // namespace

ValueSummary::Result ValueSummary::run(const Query &q)
{
    Result r;
    r.sales = sumTable(m_db, QStringLiteral("invoice"), q, &r.salesDocuments);
    r.purchases = sumTable(m_db, QStringLiteral("order0"), q, &r.purchaseDocuments);
    // The difference is sales minus purchases, so it is negative when purchases are larger.
    r.difference = r.sales - r.purchases;
    return r;
}
