#include "stock/ExpiryReport.h"

#include "core/Database.h"
#include "core/Money.h"
#include "stock/StockModel.h"
#include "rows/ReportSql.h"
#include "rows/ThaiOrder.h"

#include <QHash>
#include <QMap>

namespace {

// True for a "dd/mm/yyyy" text that is surely a real date: digits in their places, month 01-12,
// day 01-28. The sums are only taken for lots due by the bound and for the texts this does not
// vouch for (those are read again here, and listed with a mark when they cannot be read).
QString surelyReadable(const QString &c)
{
    QStringList parts{QStringLiteral("length(%1) = 10"), QStringLiteral("substr(%1,3,1) = '/'"),
                      QStringLiteral("substr(%1,6,1) = '/'")};
    for (int at : {1, 2, 4, 5, 7, 8, 9, 10})
        parts << QStringLiteral("substr(%1,") + QString::number(at) + QStringLiteral(",1) BETWEEN '0' AND '9'");
    parts << QStringLiteral("substr(%1,4,2) BETWEEN '01' AND '12'") << QStringLiteral("substr(%1,1,2) BETWEEN '01' AND '28'");
    return parts.join(QStringLiteral(" AND ")).arg(c);
}

} // namespace

ExpiryReport::ExpiryReport(Database &db)
    : m_db(db)
{
}

QDate ExpiryReport::readDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.size() != 10 || t.at(2) != u'/' || t.at(5) != u'/')
        return {};
    return QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
}

ReportRows ExpiryReport::run(int search, const QString &typed, const QDate &bound, int order)
{
    using ReportSql::Match;
    QString column;
    Match mode = Match::Equals;
    switch (search) {
    case ByName: column = QStringLiteral("o.pro_name"); mode = Match::Contains; break;
    case ByCode: column = QStringLiteral("o.pro_no"); mode = Match::BeginsWith; break;
    case ByExpiry: column = QStringLiteral("o.exp_date"); break;
    default: break;
    }
    QVariantMap binds;
    QString where = QStringLiteral("COALESCE(o.exp_date,'') <> ''");
    if (!column.isEmpty()) {
        where += QStringLiteral(" AND ") + ReportSql::matchSql(column, QStringLiteral("t"));
        binds.insert(QStringLiteral("t"), ReportSql::matchValue(typed.trimmed(), mode));
    }
    // One row per lot and expiry text, with the lot's whole remaining quantity beside it.
    const QString units = QLatin1String(StockModel::unitsFunction);
    // The lot sums read the (pro_no, attrib, ...) line indexes: attrib is compared as it is,
    // and lines whose attrib is NULL are added to the no-lot lot by a second look-up.
    const QString lotSum = QStringLiteral(
        "COALESCE((SELECT SUM(%1(x.pro_qty)) FROM %2 x WHERE x.pro_no = g.pro_no AND x.attrib = g.lot), 0)"
        " + CASE WHEN g.lot = '' THEN COALESCE((SELECT SUM(%1(x.pro_qty)) FROM %2 x"
        "   WHERE x.pro_no = g.pro_no AND x.attrib IS NULL), 0) ELSE 0 END");
    const QString sql =
        QStringLiteral("SELECT g.pro_no, g.lot, g.exp_date, g.inv_no, g.pro_name, g.pro_unit, (%1) - (%2)"
                       " FROM (SELECT o.pro_no, COALESCE(o.attrib,'') AS lot, o.exp_date, MIN(o.inv_no) AS inv_no,"
                       "   MAX(o.pro_name) AS pro_name, MAX(o.pro_unit) AS pro_unit FROM order1 o WHERE %3"
                       "   GROUP BY o.pro_no, COALESCE(o.attrib,''), o.exp_date) g"
                       " WHERE %4 <= :bound OR NOT (%5)")
            .arg(lotSum.arg(units, QStringLiteral("order1")), lotSum.arg(units, QStringLiteral("invoice1")), where,
                 ReportSql::dateKeySql(QStringLiteral("g.exp_date")), surelyReadable(QStringLiteral("g.exp_date")));
    binds.insert(QStringLiteral("bound"), ReportSql::dateKey(bound));
    QSqlQuery q = m_db.exec(sql, binds);

    struct Lot {
        QVariantList row;
        QDate date;
        bool bad = false;
    };
    QMap<QPair<QString, QString>, Lot> lots;
    while (q.next()) {
        const auto key = qMakePair(q.value(0).toString(), q.value(1).toString());
        const QString text = q.value(2).toString();
        const QDate d = readDate(text);
        Lot &lot = lots[key];
        const bool first = lot.row.isEmpty();
        if (first) {
            lot.row = QVariantList{q.value(3).toString(), key.first, q.value(4).toString(), key.second,
                                   Money::fromUnits(q.value(6).toLongLong()).toDouble(), q.value(5).toString(),
                                   text, QString()};
        }
        if (!d.isValid()) {
            lot.bad = true;
            if (first)
                lot.row[6] = text;
        } else if (!lot.date.isValid() || d < lot.date) {
            lot.date = d;
            lot.row[0] = q.value(3).toString();
            lot.row[6] = text;
        }
    }
    ReportRows rows;
    rows.fields = {"INV_NO", "PRO_NO", "PRO_NAME", "ATTRIB", "MTOTAL", "PRO_UNIT", "EXP_DATE", "EXP_BAD"};
    QList<QDate> dates;
    for (Lot &lot : lots) {
        const bool due = lot.date.isValid() && lot.date <= bound;
        if (!due && !lot.bad)
            continue;
        lot.row[7] = lot.bad ? QStringLiteral("1") : QString();
        rows.rows << lot.row;
    }
    if (order == OrderName) {
        ThaiOrder::sortRows(rows, QStringLiteral("PRO_NAME"));
    } else if (order == OrderExpiry) {
        std::stable_sort(rows.rows.begin(), rows.rows.end(), [](const QVariantList &a, const QVariantList &b) {
            return ReportSql::dateKeyOfText(a.at(6).toString()) < ReportSql::dateKeyOfText(b.at(6).toString());
        });
    } // by code: the map already gives code and lot order
    return rows;
}
