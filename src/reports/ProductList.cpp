/*
 * Lists products with their quantity on hand, and lists one product's lots with their latest
 * receipt prices and posted balance. run filters on one column chosen by the search, orders by
 * code or group in SQL, and can re-sort by name afterwards. lots combines receipt lines with
 * posted receipt and sale sums for each lot.
 */
#include "reports/ProductList.h"

#include "core/Database.h"
#include "rows/ReportSql.h"
#include "rows/ThaiOrder.h"
#include "stock/StockModel.h"

#include <QHash>
#include <QMap>

ProductList::ProductList(Database &db)
    : m_db(db)
{ }

ReportRows ProductList::run(int search, const QString &typed, int order)
{
    using ReportSql::Match;
    QString column;
    Match mode = Match::Equals;
    switch (search) {
    case Name:
        column = QStringLiteral("pro_name");
        break;
    case NameContains:
        column = QStringLiteral("pro_name");
        mode = Match::Contains;
        break;
    case Code:
        column = QStringLiteral("pro_no");
        break;
    case CodeBegins:
        column = QStringLiteral("pro_no");
        mode = Match::BeginsWith;
        break;
    case Group:
        column = QStringLiteral("pro_group");
        break;
    default:
        // Any other search value, All included, leaves column empty, so no WHERE clause is added
        // and typed is ignored.
        break; // all: the text is not used
    }
    QString sql = QStringLiteral("SELECT * FROM product");
    QVariantMap binds;
    if (!column.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + ReportSql::matchSql(column, QStringLiteral("t"));
        binds.insert(QStringLiteral("t"), ReportSql::matchValue(typed.trimmed(), mode));
    }
    sql += order == ByGroup ? QStringLiteral(" ORDER BY pro_group, pro_no") : QStringLiteral(" ORDER BY pro_no");
    QSqlQuery q = m_db.exec(sql, binds);
    ReportRows rows = ReportRows::read(q);
    q.finish();

    // Quantities of every product in one grouped statement, matched by code.
    StockModel stock(m_db);
    QHash<QString, double> onHand;
    // The stock statement runs only when some product was found; products missing from its result
    // get 0.
    if (!rows.isEmpty()) {
        const QList<ProductQuantity> all = stock.onHandList(LotScope::AllLots, LineCount::AnyPost, true);
        onHand.reserve(all.size());
        for (const ProductQuantity &p : all)
            onHand.insert(p.proNo, p.quantity.toDouble());
    }
    const int code = rows.field(QStringLiteral("PRO_NO"));
    const int qty = rows.addField(QStringLiteral("QTY_ON_HAND"), 0.0);
    for (QVariantList &r : rows.rows)
        r[qty] = onHand.value(r.at(code).toString(), 0.0);

    // ByName gets no ORDER BY of its own: rows come back in code order and are then re-sorted by
    // PRO_NAME.
    if (order == ByName)
        ThaiOrder::sortRows(rows, QStringLiteral("PRO_NAME"));
    return rows;
}

ReportRows ProductList::lots(const QString &proNo)
{
    StockModel stock(m_db);
    const QVariantMap binds{{QStringLiteral("p"), proNo}};
    // The latest receipt line of each lot gives its prices.
    QSqlQuery q =
        m_db.exec(QStringLiteral("SELECT COALESCE(attrib,'') AS attrib, unit_price, pro_sprice, pro_sp2, pro_sp3,"
                                 " pro_sp4, pro_sp5 FROM order1 WHERE pro_no = :p ORDER BY auto"),
                  binds);
    QMap<QString, QVariantList> latest;
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < 7; ++i)
            r << (i == 0 ? q.value(i) : QVariant(q.value(i).toDouble()));
        // Rows arrive ordered by auto, so a later line of the same lot replaces an earlier one;
        // QMap keeps the lots in ascending key order.
        latest.insert(q.value(0).toString(), r);
    }
    // Posted balances of every lot: one grouped statement per line table.
    QHash<QString, qint64> units;
    // Posted receipt lines (stk_post 2) add to a lot and posted sale lines (stk_post 1) subtract;
    // e.g. 10 received and 3 sold leaves 7.
    for (const auto &[table, post, sign] : {std::tuple{"order1", "2", 1}, std::tuple{"invoice1", "1", -1}}) {
        QSqlQuery b =
            m_db.exec(QStringLiteral("SELECT COALESCE(attrib,''), SUM(%1(pro_qty)) FROM %2"
                                     " WHERE pro_no = :p AND stk_post = %3 GROUP BY COALESCE(attrib,'')")
                          .arg(QLatin1String(StockModel::unitsFunction), QLatin1String(table), QLatin1String(post)),
                      binds);
        while (b.next())
            units[b.value(0).toString()] += sign * b.value(1).toLongLong();
    }
    ReportRows rows;
    rows.fields = {"ATTRIB", "UNIT_PRICE", "PRO_SPRICE", "PRO_SP2", "PRO_SP3", "PRO_SP4", "PRO_SP5", "QTY_ON_HAND"};
    // Only lots with a receipt line get a row; a lot seen only in sale lines is not listed.
    for (auto it = latest.cbegin(); it != latest.cend(); ++it) {
        QVariantList r = it.value();
        r << Money::fromUnits(units.value(it.key())).toDouble();
        rows.rows << r;
    }
    return rows;
}
