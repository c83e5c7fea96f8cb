/*
 * Builds the register rows for customers, suppliers or salespersons. columns() maps the kind to
 * one table and its column names, and run() works from that mapping: it turns the search choice
 * into a WHERE on one column bound as :t, orders by the chosen column and then the code, and reads
 * the rows. It then fills an added address field for each row from addressText() and re-sorts the
 * rows when the order is by name or by group.
 */
#include "reports/RegisterReport.h"

#include "core/Database.h"
#include "rows/ReportSql.h"
#include "rows/ThaiOrder.h"

RegisterReport::Columns RegisterReport::columns(Kind kind)
{
    // Salespersons have no fax column, so fax is left empty; run() turns that into the index -1,
    // and the fax part of the address is always empty.
    if (kind == Kind::SalesPersons)
        return {"sale",      "SALE_NO",   "SALE_NAME", "DIV_NO",   "SALE_ADD4",
                "SALE_ADD1", "SALE_ADD2", "SALE_ZIP",  "SALE_TEL", ""};
    // Customers and suppliers share the same column names and differ only in the table.
    return {kind == Kind::Customers ? "customer" : "supply",
            "CUST_NO",
            "CUST_NAME",
            "CUST_GROUP",
            "CUST_ADD4",
            "CUST_ADD1",
            "CUST_ADD2",
            "CUST_ZIP",
            "CUST_TEL",
            "CUST_FAX"};
}

RegisterReport::RegisterReport(Database &db, Kind kind)
    : m_db(db)
    , m_kind(kind)
{ }

QString RegisterReport::addressText(const QString &add1, const QString &add2, const QString &province,
                                    const QString &zip, const QString &tel, const QString &fax)
{
    QString s = add1;
    for (const QString &part : {add2, province, zip}) {
        if (!part.isEmpty())
            s += u' ' + part;
    }
    if (!tel.isEmpty())
        s += QStringLiteral(" Tel. ") + tel;
    if (!fax.isEmpty())
        s += QStringLiteral(" Fax. ") + fax;
    return s;
}

ReportRows RegisterReport::run(int search, const QString &typed, int order)
{
    using ReportSql::Match;
    const Columns c = columns(m_kind);
    const QString text = typed.trimmed();
    QString where;
    Match mode = Match::Equals;
    switch (search) {
    case Name:
        where = c.name;
        break;
    case NameBegins:
        where = c.name;
        mode = Match::BeginsWith;
        break;
    case Code:
        where = c.code;
        break;
    case CodeBegins:
        where = c.code;
        mode = Match::BeginsWith;
        break;
    case Group:
        where = c.group;
        break;
    case ProvinceBegins:
        where = c.province;
        mode = Match::BeginsWith;
        break;
    // All, or any number outside the cases, leaves `where` empty, so no WHERE and no bind are
    // added and the typed text is unused.
    default:
        break; // all: every row, whatever the text
    }
    const QString orderColumn = order == ByCode ? c.code : order == ByGroup ? c.group : c.name;
    QString sql = QStringLiteral("SELECT * FROM %1").arg(c.table);
    QVariantMap binds;
    if (!where.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + ReportSql::matchSql(where, QStringLiteral("t"));
        binds.insert(QStringLiteral("t"), ReportSql::matchValue(text, mode));
    }
    // The code as second key makes ties come back in a fixed order; for name order the Thai sort
    // below replaces this order.
    sql += QStringLiteral(" ORDER BY %1, %2").arg(orderColumn, c.code);
    QSqlQuery q = m_db.exec(sql, binds);
    ReportRows rows = ReportRows::read(q);

    const int address = rows.addField(QStringLiteral("M_SUM_CUST_ADD1"));
    const int a1 = rows.field(c.add1), a2 = rows.field(c.add2), pv = rows.field(c.province), zp = rows.field(c.zip),
              tl = rows.field(c.tel), fx = c.fax.isEmpty() ? -1 : rows.field(c.fax);
    for (QVariantList &r : rows.rows) {
        // A negative index gives an empty part; every value is trimmed before it joins the
        // address.
        auto text = [&r](int i) { return i < 0 ? QString() : r.at(i).toString().trimmed(); };
        r[address] = addressText(text(a1), text(a2), text(pv), text(zp), text(tl), text(fx));
    }
    if (order == ByName)
        ThaiOrder::sortRows(rows, c.name);
    else if (order == ByGroup) {
        // Within a group, names in dictionary order; groups keep the order the query gave.
        ThaiOrder::sortRows(rows, c.name);
        const int g = rows.field(c.group);
        // The stable sort compares the group texts as QString and keeps the Thai name order of
        // rows within the same group. For example, names ก then ข in group B stay ก then ข.
        std::stable_sort(rows.rows.begin(), rows.rows.end(), [g](const QVariantList &x, const QVariantList &y) {
            return x.at(g).toString() < y.at(g).toString();
        });
    }
    return rows;
}
