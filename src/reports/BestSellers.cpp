#include "reports/BestSellers.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SqlDialect.h"
#include "reports/ListingBasics.h"
#include "rows/ReportSql.h"
#include "stock/StockModel.h"

#include <QSqlQuery>
#include <algorithm>

BestSellers::BestSellers(Database &db, const AppContext &ctx, Mode mode)
    : m_db(db)
    , m_ctx(ctx)
    , m_mode(mode)
{ }

QStringList BestSellers::fields()
{
    return {QStringLiteral("PRO_NO"), QStringLiteral("PRO_NAME"), QStringLiteral("QTY"), QStringLiteral("AMOUNT"),
            QStringLiteral("RANK")};
}

BestSellers::Result BestSellers::run(const Query &q)
{
    const bool sold = m_mode == Mode::Sold;
    // Summed by the engine in exact ten-thousandths per line (as Money rounds each stored
    // value), so both engines rank alike and only one row per product comes back. The value is
    // what each line charged: its total, VAT included, rounded to two places.
    const SqlDialect &d = m_db.dialect();
    const QString sql =
        QStringLiteral("SELECT PRO_NO, MAX(PRO_NAME), %3, %4 FROM %1"
                       " WHERE %2 BETWEEN :fromKey AND :toKey AND substr(INV_NO, 5, 1) = :kind"
                       " AND PRO_NO IS NOT NULL AND TRIM(PRO_NO) <> '' GROUP BY PRO_NO")
            .arg(sold ? QStringLiteral("invoice1") : QStringLiteral("order1"),
                 ReportSql::dateKeySql(QStringLiteral("INV_DATE")), d.sumUnits(QStringLiteral("COALESCE(PRO_QTY, 0)")),
                 d.sumUnitsRound2(QStringLiteral("COALESCE(TOTAL, 0)")));
    QSqlQuery query = m_db.exec(sql, {{QStringLiteral("fromKey"), ReportSql::dateKey(q.from)},
                                      {QStringLiteral("toKey"), ReportSql::dateKey(q.to)},
                                      {QStringLiteral("kind"), ListingBasics::kindDigit(sold, m_ctx.haveVat)}});

    struct Sum
    {
        QString code;
        QString name;
        Money qty;
        Money amount;
    };
    QList<Sum> sums;
    while (query.next()) {
        sums.append({query.value(0).toString(), query.value(1).toString(),
                     Money::fromUnits(query.value(2).toLongLong()), Money::fromUnits(query.value(3).toLongLong())});
    }
    const bool byQty = q.order == Order::Quantity;
    std::sort(sums.begin(), sums.end(), [byQty](const Sum &a, const Sum &b) {
        const Money ka = byQty ? a.qty : a.amount;
        const Money kb = byQty ? b.qty : b.amount;
        if (ka != kb)
            return ka > kb;
        return a.code < b.code;
    });

    Result result;
    result.rows.fields = fields();
    int rank = 0;
    for (const Sum &s : sums) {
        result.quantity += s.qty;
        result.amount += s.amount;
        result.rows.rows << QVariantList{s.code, s.name, s.qty.toDouble(), s.amount.toDouble(), ++rank};
    }
    return result;
}
