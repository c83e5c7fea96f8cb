/*
 * Lists purchase lines (order0 and order1) or sale lines (invoice and invoice1) of a date range,
 * in document order. The mode fixes the tables. totalsFrom() builds the shared filter and binds,
 * and the rows and engineTotals() both read from it. read() appends a page tail, puts five
 * computed figures before the selected columns and feeds the totals from two header columns
 * selected after them. There is no time range, no search and only one order.
 */
#include "reports/SerialListing.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SqlStatement.h"
#include "rows/ReportSql.h"

#include <QSqlQuery>

using ListingBasics::money;

namespace {

// There are 21 names, in SELECT order. OF_NO here is the line's office, not the header's.
const char *const kSelected[] = {"INV_NO",     "INV_DATE",   "REF_ORDER",     "OF_NO",  "CUST_NAME", "CUST_DISC",
                                 "DISCOUNT",   "PRO_NO",     "PRO_NAME",      "ATTRIB", "ATTRIB2",   "PRO_QTY",
                                 "PRO_UNIT",   "UNIT_PRICE", "LINE_DISCOUNT", "PRICE",  "TAX_RATE",  "LINE_TAX",
                                 "LINE_TOTAL", "STK_POST",   "TYPE_PRICE"};

// A row taker that keeps the rows.
std::function<void(const QVariantList &)> appendTo(ReportRows &rows)
{
    return [&rows](const QVariantList &row) { rows.rows << row; };
}

} // namespace

SerialListing::SerialListing(Database &db, const AppContext &ctx, Mode mode)
    : m_db(db)
    , m_ctx(ctx)
    , m_mode(mode)
{ }

QString SerialListing::headerTable() const
{
    return m_mode == Mode::Sales ? QStringLiteral("invoice") : QStringLiteral("order0");
}

QStringList SerialListing::fields()
{
    QStringList f{QStringLiteral("tt_price"), QStringLiteral("total_price"), QStringLiteral("total_rate_vat"),
                  QStringLiteral("mvat"), QStringLiteral("total")};
    for (const char *c : kSelected)
        f << QString::fromLatin1(c);
    return f;
}

ListingBasics::TotalsFrom SerialListing::totalsFrom(const Query &q, QVariantMap &binds) const
{
    // Sales use salesKindSql(), which takes in the range's credit notes; purchases keep the
    // documents whose INV_NO has :kind as its fifth character.
    const bool sales = m_mode == Mode::Sales;
    ListingBasics::TotalsFrom from;
    from.header = sales ? QStringLiteral("invoice") : QStringLiteral("order0");
    from.lines = sales ? QStringLiteral("invoice1") : QStringLiteral("order1");
    // Sales count the credit notes of the period beside the documents they correct.
    from.headerWhere =
        QStringLiteral("%1 BETWEEN :fromKey AND :toKey AND %2")
            .arg(ReportSql::dateKeySql(QStringLiteral("h.INV_DATE")),
                 sales ? ListingBasics::salesKindSql() : QStringLiteral("substr(h.INV_NO, 5, 1) = :kind"));
    // The assignment replaces the caller's map entirely, so any binds added before this call are
    // lost; read() adds its own after it.
    binds = {
        {QStringLiteral("fromKey"), ReportSql::dateKey(q.from)},
        {QStringLiteral("toKey"), ReportSql::dateKey(q.to)},
        {QStringLiteral("kind"), ListingBasics::kindDigit(sales, m_ctx.haveVat)},
    };
    // Only the sales condition uses :creditOf, so it is bound only for sales.
    if (sales)
        binds.insert(QStringLiteral("creditOf"), ListingBasics::kindDigit(sales, m_ctx.haveVat));
    if (!q.office.trimmed().isEmpty()) {
        from.lineWhere = QStringLiteral("TRIM(l.OF_NO) = :office");
        binds.insert(QStringLiteral("office"), q.office.trimmed());
    }
    return from;
}

QString SerialListing::fromWhere(const Query &q, QVariantMap &binds) const
{
    return totalsFrom(q, binds).fromWhere();
}

void SerialListing::read(const Query &q, const QString &tail, const QVariantMap &more,
                         const std::function<void(const QVariantList &)> &take, ListingBasics::TotalsSum *totals)
{
    QVariantMap binds;
    // The date test compares day keys only, with both ends included, and the order is always bill
    // number then line.
    const QString sql =
        QStringLiteral(
            "SELECT h.INV_NO, h.INV_DATE, h.REF_ORDER, l.OF_NO, h.CUST_NAME, h.CUST_DISC, h.DISCOUNT, l.PRO_NO,"
            " l.PRO_NAME, l.ATTRIB, l.ATTRIB2, l.PRO_QTY, l.PRO_UNIT, l.UNIT_PRICE, l.DISCOUNT AS LINE_DISCOUNT,"
            " l.PRICE, l.TAX_RATE, ")
        + ListingBasics::lineTaxSql() + QStringLiteral(" AS LINE_TAX, ") + ListingBasics::lineTotalSql()
        + QStringLiteral(" AS LINE_TOTAL, l.STK_POST, l.TYPE_PRICE, h.TAX AS HEADER_TAX, h.SUM_TOTAL AS HEADER_NET ")
        + fromWhere(q, binds) + QStringLiteral(" ORDER BY h.INV_NO, l.AUTO") + tail;
    // The page binds are added only after fromWhere() has filled `binds`, because totalsFrom()
    // overwrites the whole map.
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        binds.insert(it.key(), it.value());
    // A statement kept by the connection: on a file its values are read straight from the
    // engine, without the driver's row cache.
    SqlStatement &query = m_db.statement(sql);
    query.planForValues();
    SqlFinish finishing(query);
    query.exec(binds);
    const int selected = int(std::size(kSelected));
    const bool withVat = m_ctx.haveVat == QLatin1String("1");
    // One list for every row: a taker that keeps the row shares it, and the next row is then
    // made in a new one; a taker that writes it out leaves it to be filled again.
    QVariantList row;
    row.reserve(selected + 5);
    while (query.next()) {
        // The indices follow kSelected: PRO_QTY at 11, UNIT_PRICE at 13, LINE_TAX at 17 and
        // LINE_TOTAL at 18; HEADER_TAX and HEADER_NET follow at 21 and 22.
        const Money qty = money(query.value(11));
        const Money unit = money(query.value(13));
        const ListingBasics::LineFigures line = ListingBasics::lineFigures(query.value(18), query.value(17), withVat);
        row.clear();
        // The line's VAT fills both total_rate_vat and mvat.
        row << (qty * unit).toDouble() << line.before.toDouble() << line.tax.toDouble() << line.tax.toDouble()
            << line.total.toDouble();
        for (int i = 0; i < selected; ++i)
            row << query.value(i);
        take(row);
        // The header's VAT and grand total follow the selected columns.
        if (totals)
            totals->add(query.value(0).toString(), line, query.value(6), query.value(selected),
                        query.value(selected + 1));
    }
}

SerialListing::Result SerialListing::run(const Query &q)
{
    Result result;
    result.rows.fields = fields();
    ListingBasics::TotalsSum totals;
    read(q, QString(), {}, appendTo(result.rows), &totals);
    // result() is called here without the whole-documents flag that SalesListing passes.
    result.totals = totals.result();
    return result;
}

SerialListing::Result SerialListing::totals(const Query &q)
{
    Result result;
    result.rows.fields = fields();
    QVariantMap binds;
    const ListingBasics::TotalsFrom from = totalsFrom(q, binds);
    // The engine sums from the same totalsFrom() filter and binds as the rows, so its figures
    // match run().
    result.totals = ListingBasics::engineTotals(m_db, from, binds, m_ctx.haveVat == QLatin1String("1"));
    return result;
}

ReportRows SerialListing::page(const Query &q, int offset, int count)
{
    ReportRows rows;
    rows.fields = fields();
    read(q, QStringLiteral(" LIMIT :pageRows OFFSET :pageFrom"),
         {{QStringLiteral("pageRows"), count}, {QStringLiteral("pageFrom"), offset}}, appendTo(rows), nullptr);
    return rows;
}

void SerialListing::stream(const Query &q, const std::function<void(const QVariantList &)> &take)
{
    read(q, QString(), {}, take, nullptr);
}
