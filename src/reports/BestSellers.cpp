#include "reports/BestSellers.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SqlDialect.h"
#include "reports/ListingBasics.h"
#include "rows/ReportSql.h"
#include "stock/StockModel.h"

#include <QHash>
#include <QPair>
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

namespace {

struct Sum
{
    QString code;
    QString name;
    Money qty;
    Money amount;
};

// Adds the rows of a grouped statement (code, name, quantity units, value units) to `sums`.
void addSums(QSqlQuery &query, QList<Sum> &sums, QHash<QString, qsizetype> &at)
{
    while (query.next()) {
        const QString code = query.value(0).toString();
        const Money qty = Money::fromUnits(query.value(2).toLongLong());
        const Money amount = Money::fromUnits(query.value(3).toLongLong());
        const auto found = at.constFind(code);
        if (found == at.cend()) {
            at.insert(code, sums.size());
            sums.append({code, query.value(1).toString(), qty, amount});
        } else {
            sums[*found].qty += qty;
            sums[*found].amount += amount;
        }
    }
}

// Price reductions of the period (credit-note lines without a product) that correct sales of
// the kind bound as :kind: each original's reductions are shared out over its products in
// proportion to what each product's lines charged, to the satang (each share is the rounded
// running proportion less the one before it, so the shares add up to the reduction), and
// taken off those products' values.
void addPriceReductions(Database &db, const QVariantMap &binds, QList<Sum> &sums, QHash<QString, qsizetype> &at)
{
    const SqlDialect &d = db.dialect();
    const QString reductions =
        QStringLiteral("SELECT h.REF_BILL, %2 FROM invoice h JOIN invoice1 l ON l.INV_NO = h.INV_NO"
                       " WHERE %1 BETWEEN :fromKey AND :toKey AND substr(h.INV_NO, 5, 1) = '9'"
                       " AND substr(h.REF_BILL, 5, 1) = :kind AND (l.PRO_NO IS NULL OR TRIM(l.PRO_NO) = '')"
                       " GROUP BY h.REF_BILL ORDER BY h.REF_BILL")
            .arg(
                ReportSql::dateKeySql(QStringLiteral("h.INV_DATE")),
                d.sumUnitsRound2(QStringLiteral("COALESCE(") + ListingBasics::lineTotalSql() + QStringLiteral(", 0)")));
    QList<QPair<QString, Money>> byOriginal;
    {
        QSqlQuery query = db.exec(reductions, binds);
        while (query.next())
            byOriginal.append({query.value(0).toString(), Money::fromUnits(query.value(1).toLongLong())});
    }
    const QString products =
        QStringLiteral("SELECT PRO_NO, MAX(PRO_NAME), %1 FROM invoice1 WHERE INV_NO = :original"
                       " AND PRO_NO IS NOT NULL AND TRIM(PRO_NO) <> '' GROUP BY PRO_NO ORDER BY MIN(AUTO)")
            .arg(d.sumUnitsRound2(QStringLiteral("COALESCE(TOTAL, 0)")));
    for (const auto &[original, reduction] : byOriginal) {
        QList<Sum> shares;
        Money whole;
        {
            QSqlQuery query = db.exec(products, {{QStringLiteral("original"), original}});
            while (query.next()) {
                const Money charged = Money::fromUnits(query.value(2).toLongLong());
                shares.append({query.value(0).toString(), query.value(1).toString(), Money(), charged});
                whole += charged;
            }
        }
        if (whole.isZero())
            continue;
        Money running;
        Money before;
        for (Sum &share : shares) {
            running += share.amount;
            const Money upTo = (reduction * running / whole).round2();
            share.amount = upTo - before;
            before = upTo;
            const auto found = at.constFind(share.code);
            if (found == at.cend()) {
                at.insert(share.code, sums.size());
                sums.append(share);
            } else {
                sums[*found].amount += share.amount;
            }
        }
    }
}

} // namespace

BestSellers::Result BestSellers::run(const Query &q)
{
    const bool sold = m_mode == Mode::Sold;
    // Summed by the engine in exact ten-thousandths per line (as Money rounds each stored
    // value), so both engines rank alike and only one row per product comes back. The value is
    // what each line charged: its total, VAT included, rounded to two places.
    const SqlDialect &d = m_db.dialect();
    const QString kind = ListingBasics::kindDigit(sold, m_ctx.haveVat);
    const QVariantMap binds{{QStringLiteral("fromKey"), ReportSql::dateKey(q.from)},
                            {QStringLiteral("toKey"), ReportSql::dateKey(q.to)},
                            {QStringLiteral("kind"), kind}};
    const QString sql =
        QStringLiteral("SELECT PRO_NO, MAX(PRO_NAME), %3, %4 FROM %1"
                       " WHERE %2 BETWEEN :fromKey AND :toKey AND substr(INV_NO, 5, 1) = :kind"
                       " AND PRO_NO IS NOT NULL AND TRIM(PRO_NO) <> '' GROUP BY PRO_NO")
            .arg(sold ? QStringLiteral("invoice1") : QStringLiteral("order1"),
                 ReportSql::dateKeySql(QStringLiteral("INV_DATE")), d.sumUnits(QStringLiteral("COALESCE(PRO_QTY, 0)")),
                 d.sumUnitsRound2(QStringLiteral("COALESCE(TOTAL, 0)")));
    QList<Sum> sums;
    QHash<QString, qsizetype> at;
    {
        QSqlQuery query = m_db.exec(sql, binds);
        addSums(query, sums, at);
    }
    if (sold) {
        // The credit notes of the period that correct sales of this kind: the units that came
        // back and their value (VAT included) are taken off their products. A credit note's
        // lines carry its date: the period's few headers of kind 9 lead to them.
        const QString credited =
            QStringLiteral(
                "SELECT l.PRO_NO, MAX(l.PRO_NAME), %2, %3 FROM invoice h JOIN invoice1 l ON l.INV_NO = h.INV_NO"
                " WHERE %1 BETWEEN :fromKey AND :toKey AND substr(h.INV_NO, 5, 1) = '9'"
                " AND substr(h.REF_BILL, 5, 1) = :kind AND l.PRO_NO IS NOT NULL AND TRIM(l.PRO_NO) <> ''"
                " GROUP BY l.PRO_NO")
                .arg(ReportSql::dateKeySql(QStringLiteral("h.INV_DATE")),
                     d.sumUnits(QStringLiteral("COALESCE(l.PRO_QTY, 0)")),
                     d.sumUnitsRound2(QStringLiteral("COALESCE(") + ListingBasics::lineTotalSql()
                                      + QStringLiteral(", 0)")));
        QSqlQuery query = m_db.exec(credited, binds);
        addSums(query, sums, at);
        query.finish();
        addPriceReductions(m_db, binds, sums, at);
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
