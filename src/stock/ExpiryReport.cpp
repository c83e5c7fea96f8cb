#include "stock/ExpiryReport.h"

#include "core/Database.h"
#include "core/Money.h"
#include "rows/ReportSql.h"
#include "rows/ThaiOrder.h"
#include "stock/StockModel.h"

#include <QMap>

#include <algorithm>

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
    parts << QStringLiteral("substr(%1,4,2) BETWEEN '01' AND '12'")
          << QStringLiteral("substr(%1,1,2) BETWEEN '01' AND '28'");
    return parts.join(QStringLiteral(" AND ")).arg(c);
}

} // namespace

ExpiryReport::ExpiryReport(Database &db)
    : m_db(db)
{ }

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
    case ByName:
        column = QStringLiteral("pro_name");
        mode = Match::Contains;
        break;
    case ByCode:
        column = QStringLiteral("pro_no");
        mode = Match::BeginsWith;
        break;
    case ByExpiry:
        column = QStringLiteral("exp_date");
        break;
    default:
        break;
    }
    QVariantMap binds;
    // The lots worth a look: those with a receipt line that has an expiry date, matches the
    // search and is due by the bound (or has a date that may not read).
    QString where =
        QStringLiteral("COALESCE(c.exp_date,'') <> '' AND (%1 <= :bound OR NOT (%2))")
            .arg(ReportSql::dateKeySql(QStringLiteral("c.exp_date")), surelyReadable(QStringLiteral("c.exp_date")));
    QString hit = QStringLiteral("1");
    if (!column.isEmpty()) {
        where += QStringLiteral(" AND ") + ReportSql::matchSql(QStringLiteral("c.") + column, QStringLiteral("t"));
        hit = QStringLiteral("CASE WHEN ") + ReportSql::matchSql(QStringLiteral("r.") + column, QStringLiteral("t2"))
              + QStringLiteral(" THEN 1 ELSE 0 END");
        const QString value = ReportSql::matchValue(typed.trimmed(), mode);
        binds.insert(QStringLiteral("t"), value);
        binds.insert(QStringLiteral("t2"), value);
    }
    binds.insert(QStringLiteral("bound"), ReportSql::dateKey(bound));
    // Every receipt line of those lots (with or without an expiry date, since sales come off the
    // lot as a whole), each with what was sold of its lot. The lots and their lines are found
    // through the (pro_no, COALESCE(attrib,''), exp_date) index; the sales read the (pro_no,
    // attrib, ...) line index: attrib is compared as it is, and sale lines whose attrib is NULL
    // are added to the no-lot lot by a second look-up.
    const QString units = QLatin1String(StockModel::unitsFunction);
    const QString sold =
        QStringLiteral(
            "COALESCE((SELECT SUM(%1(x.pro_qty)) FROM invoice1 x WHERE x.pro_no = l.pro_no AND x.attrib = l.lot), 0)"
            " + CASE WHEN l.lot = '' THEN COALESCE((SELECT SUM(%1(x.pro_qty)) FROM invoice1 x"
            "   WHERE x.pro_no = l.pro_no AND x.attrib IS NULL), 0) ELSE 0 END")
            .arg(units);
    const QString sql =
        QStringLiteral("SELECT g.pro_no, g.lot, COALESCE(r.exp_date,''), r.inv_no, r.pro_name, r.pro_unit,"
                       " COALESCE(%1(r.pro_qty), 0), %2, g.sold, r.auto"
                       " FROM (SELECT l.pro_no, l.lot, %3 AS sold FROM (SELECT DISTINCT c.pro_no,"
                       "   COALESCE(c.attrib,'') AS lot FROM order1 c WHERE %4) l) g"
                       " JOIN order1 r ON r.pro_no = g.pro_no AND COALESCE(r.attrib,'') = g.lot")
            .arg(units, hit, sold, where);
    QSqlQuery q = m_db.exec(sql, binds);

    // One batch per lot and expiry text: what came in under that date, from the first receipt.
    struct Batch
    {
        QString expiry;
        QDate date;
        QString invNo;
        QString name;
        QString unit;
        Money quantity;
        bool hit = false;
        qint64 first = 0; // key (auto) of its first line
    };
    struct Lot
    {
        QList<Batch> batches;
        Money sold;
    };
    QMap<QPair<QString, QString>, Lot> lots;
    while (q.next()) {
        Lot &lot = lots[qMakePair(q.value(0).toString(), q.value(1).toString())];
        lot.sold = Money::fromUnits(q.value(8).toLongLong());
        const QString expiry = q.value(2).toString();
        auto it = std::find_if(lot.batches.begin(), lot.batches.end(),
                               [&expiry](const Batch &b) { return b.expiry == expiry; });
        if (it == lot.batches.end()) {
            Batch b;
            b.expiry = expiry;
            b.date = readDate(expiry);
            b.first = q.value(9).toLongLong();
            lot.batches.append(b);
            it = lot.batches.end() - 1;
        }
        const QString invNo = q.value(3).toString();
        if (it->invNo.isEmpty() || invNo < it->invNo)
            it->invNo = invNo;
        it->name = std::max(it->name, q.value(4).toString());
        it->unit = std::max(it->unit, q.value(5).toString());
        it->quantity += Money::fromUnits(q.value(6).toLongLong());
        it->hit = it->hit || q.value(7).toInt() == 1;
        it->first = std::min(it->first, q.value(9).toLongLong());
    }

    ReportRows rows;
    rows.fields = {"INV_NO", "PRO_NO", "PRO_NAME", "ATTRIB", "MTOTAL", "PRO_UNIT", "EXP_DATE", "EXP_BAD"};
    for (auto it = lots.begin(); it != lots.end(); ++it) {
        QList<Batch> &batches = it->batches;
        // Sales come off the earliest expiry first; dates that do not read next, lines without an
        // expiry date last.
        auto rank = [](const Batch &b) { return b.expiry.isEmpty() ? 2 : b.date.isValid() ? 0 : 1; };
        std::stable_sort(batches.begin(), batches.end(), [&rank](const Batch &a, const Batch &b) {
            if (rank(a) != rank(b))
                return rank(a) < rank(b);
            if (rank(a) == 0 && a.date != b.date)
                return a.date < b.date;
            return a.first < b.first;
        });
        QList<Money> left;
        Money toTake = it->sold;
        for (const Batch &b : batches) {
            const Money take = toTake > Money() && b.quantity > Money() ? std::min(toTake, b.quantity) : Money();
            left << b.quantity - take;
            toTake -= take;
        }
        // More sold than received, or returns in excess: the last batch carries the difference.
        if (!left.isEmpty())
            left.last() -= toTake;
        for (int i = 0; i < batches.size(); ++i) {
            const Batch &b = batches.at(i);
            const bool bad = !b.expiry.isEmpty() && !b.date.isValid();
            const bool due = b.date.isValid() && b.date <= bound;
            if (!b.hit || b.expiry.isEmpty() || (!due && !bad) || left.at(i).isZero())
                continue;
            rows.rows << QVariantList{b.invNo,
                                      it.key().first,
                                      b.name,
                                      it.key().second,
                                      left.at(i).toDouble(),
                                      b.unit,
                                      b.expiry,
                                      bad ? QStringLiteral("1") : QString()};
        }
    }
    if (order == OrderName) {
        ThaiOrder::sortRows(rows, QStringLiteral("PRO_NAME"));
    } else if (order == OrderExpiry) {
        std::stable_sort(rows.rows.begin(), rows.rows.end(), [](const QVariantList &a, const QVariantList &b) {
            return ReportSql::dateKeyOfText(a.at(6).toString()) < ReportSql::dateKeyOfText(b.at(6).toString());
        });
    } // by code: the map already gives code and lot order, each lot's rows by expiry
    return rows;
}
