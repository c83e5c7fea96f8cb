#include "reports/BestSellers.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "reports/ListingBasics.h"
#include "widgets/ReportSql.h"

#include <QSqlQuery>
#include <algorithm>

BestSellers::BestSellers(Database &db, const AppContext &ctx, Mode mode) : m_db(db), m_ctx(ctx), m_mode(mode) {}

QStringList BestSellers::fields()
{
    return {QStringLiteral("PRO_NO"), QStringLiteral("PRO_NAME"), QStringLiteral("QTY"), QStringLiteral("AMOUNT"),
            QStringLiteral("RANK")};
}

BestSellers::Result BestSellers::run(const Query &q)
{
    const bool sold = m_mode == Mode::Sold;
    // Sums are taken per line in fixed point here (not by the engine) so both engines rank alike.
    const QString sql = QStringLiteral(
        "SELECT PRO_NO, PRO_NAME, PRO_QTY, TOTAL, TAX FROM %1"
        " WHERE %2 BETWEEN :fromKey AND :toKey AND substr(INV_NO, 5, 1) = :kind"
        " AND PRO_NO IS NOT NULL AND TRIM(PRO_NO) <> ''")
                            .arg(sold ? QStringLiteral("invoice1") : QStringLiteral("order1"),
                                 ReportSql::dateKeySql(QStringLiteral("INV_DATE")));
    QSqlQuery query = m_db.exec(sql, {{QStringLiteral("fromKey"), ReportSql::dateKey(q.from)},
                                      {QStringLiteral("toKey"), ReportSql::dateKey(q.to)},
                                      {QStringLiteral("kind"), ListingBasics::kindDigit(sold, m_ctx.haveVat)}});
    query.setForwardOnly(true);

    struct Sum
    {
        QString code;
        QString name;
        Money qty;
        Money amount;
    };
    QHash<QString, int> index;
    QList<Sum> sums;
    while (query.next()) {
        const QString code = query.value(0).toString();
        auto it = index.constFind(code);
        int i;
        if (it == index.constEnd()) {
            i = int(sums.size());
            index.insert(code, i);
            sums.append({code, query.value(1).toString(), Money(), Money()});
        } else {
            i = *it;
        }
        Sum &s = sums[i];
        s.qty += ListingBasics::money(query.value(2));
        s.amount += ListingBasics::money(query.value(3)) - ListingBasics::money(query.value(4));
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
