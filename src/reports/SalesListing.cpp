/*
 * Lists sale lines with their headers for a date-and-time range. statement() checks both times,
 * builds the filter, binds and order from the invoice and invoice1 tables, and marks whether whole
 * documents are listed. read() runs that filter with a given tail and binds, puts five computed
 * figures before the selected columns, hands each row to a taker and can add it to the totals.
 * run, totals, page and stream all start from statement(). They differ in the tail, the taker, and
 * whether the totals are summed from the rows or by the engine.
 */
#include "reports/SalesListing.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/SqlStatement.h"
#include "rows/ReportSql.h"

#include <QSqlQuery>

using ListingBasics::money;

namespace {

// Column order of the statement below; computed fields come first in the rows.
const char *const kSelected[] = {"INV_NO",    "INV_DATE",   "INV_TIME",   "REF_ORDER",     "OF_NO",  "CUST_NO",
                                 "CUST_NAME", "SALE_NO",    "SALE_NAME",  "CUST_DISC",     "TOTAL",  "DISCOUNT",
                                 "TAX",       "SUM_TOTAL",  "PRO_NO",     "PRO_NAME",      "ATTRIB", "ATTRIB2",
                                 "PRO_QTY",   "PRO_UNIT",   "UNIT_PRICE", "LINE_DISCOUNT", "PRICE",  "TAX_RATE",
                                 "LINE_TAX",  "LINE_TOTAL", "STK_POST",   "TYPE_PRICE"};

// Every order ends with h.INV_NO, l.AUTO, so each line has a fixed place and LIMIT/OFFSET pages do
// not overlap or skip rows. Date order uses the same date key expression as the WHERE.
QString orderBy(SalesListing::Order o)
{
    const QString key = ReportSql::dateKeySql(QStringLiteral("h.INV_DATE"));
    switch (o) {
    case SalesListing::Order::BillNo:
        return QStringLiteral("h.INV_NO, l.AUTO");
    case SalesListing::Order::Date:
        return key + QStringLiteral(", h.INV_TIME, h.INV_NO, l.AUTO");
    case SalesListing::Order::Time:
        return QStringLiteral("h.INV_TIME, ") + key + QStringLiteral(", h.INV_NO, l.AUTO");
    case SalesListing::Order::Salesperson:
        return QStringLiteral("h.SALE_NO, h.INV_NO, l.AUTO");
    case SalesListing::Order::Customer:
        return QStringLiteral("h.CUST_NO, h.INV_NO, l.AUTO");
    case SalesListing::Order::ProductCode:
        return QStringLiteral("l.PRO_NO, h.INV_NO, l.AUTO");
    case SalesListing::Order::ProductName:
        return QStringLiteral("l.PRO_NAME, l.PRO_NO, h.INV_NO, l.AUTO");
    }
    return QStringLiteral("h.INV_NO, l.AUTO");
}

// The column a search type and choice compare with; fixed names only.
QString searchColumn(SalesListing::SearchType t, SalesListing::SearchBy by)
{
    // Any choice other than Code reads the name column; All never gets here because statement()
    // skips the search.
    const bool code = by == SalesListing::SearchBy::Code;
    switch (t) {
    case SalesListing::SearchType::Salesperson:
        return code ? QStringLiteral("h.SALE_NO") : QStringLiteral("h.SALE_NAME");
    case SalesListing::SearchType::Customer:
        return code ? QStringLiteral("h.CUST_NO") : QStringLiteral("h.CUST_NAME");
    case SalesListing::SearchType::Product:
        return code ? QStringLiteral("l.PRO_NO") : QStringLiteral("l.PRO_NAME");
    }
    return QString();
}

// A row taker that keeps the rows.
std::function<void(const QVariantList &)> appendTo(ReportRows &rows)
{
    // The lambda holds `rows` by reference, so it must not outlive the ReportRows it fills; each
    // call appends the row it is handed.
    return [&rows](const QVariantList &row) { rows.rows << row; };
}

} // namespace

SalesListing::SalesListing(Database &db, const AppContext &ctx)
    : m_db(db)
    , m_ctx(ctx)
{ }

QStringList SalesListing::fields()
{
    // These five names match, in order, the five values read() puts before the selected columns;
    // kSelected must stay in step with the SELECT list.
    QStringList f{QStringLiteral("tt_price"), QStringLiteral("total_price"), QStringLiteral("total_rate_vat"),
                  QStringLiteral("commission"), QStringLiteral("total_all")};
    for (const char *c : kSelected)
        f << QString::fromLatin1(c);
    return f;
}

QString SalesListing::message(Outcome o)
{
    switch (o) {
    case Outcome::BadFromTime:
    case Outcome::BadToTime:
        return Lang::pick(QStringLiteral("เวลาไม่ถูกต้อง ใช้รูปแบบ ชช:นน:วว"),
                          QStringLiteral("The time is not valid, use hh:mm:ss"));
    case Outcome::Listed:
        break;
    }
    // Listed has no message and gives an empty string.
    return QString();
}

std::optional<SalesListing::Statement> SalesListing::statement(const Query &q, Outcome &outcome) const
{
    // The from time is checked first, so when both times are bad the outcome is BadFromTime.
    const std::optional<QString> fromTime = ListingBasics::timeKey(q.fromTime);
    if (!fromTime) {
        outcome = Outcome::BadFromTime;
        return std::nullopt;
    }
    const std::optional<QString> toTime = ListingBasics::timeKey(q.toTime);
    if (!toTime) {
        outcome = Outcome::BadToTime;
        return std::nullopt;
    }
    outcome = Outcome::Listed;
    Statement st;
    st.from.header = QStringLiteral("invoice");
    st.from.lines = QStringLiteral("invoice1");
    // The first test keeps whole days from `from` to `to`. The second compares the date key
    // followed by the time, so it cuts lines before fromTime on the first day and after toTime on
    // the last day, while the days between pass whole. A null INV_TIME counts as the date key
    // alone.
    st.from.headerWhere = QStringLiteral("%1 BETWEEN :fromDate AND :toDate"
                                         " AND (%1 || COALESCE(h.INV_TIME, '')) BETWEEN :fromKey AND :toKey"
                                         " AND %2")
                              .arg(ReportSql::dateKeySql(QStringLiteral("h.INV_DATE")), ListingBasics::salesKindSql());
    // kind and creditOf take the same kindDigit value for the shop's VAT setting; salesKindSql()
    // is the expression that reads them.
    st.binds = {
        {QStringLiteral("fromDate"), ReportSql::dateKey(q.from)},
        {QStringLiteral("toDate"), ReportSql::dateKey(q.to)},
        {QStringLiteral("fromKey"), ReportSql::dateKey(q.from) + *fromTime},
        {QStringLiteral("toKey"), ReportSql::dateKey(q.to) + *toTime},
        {QStringLiteral("kind"), ListingBasics::kindDigit(true, m_ctx.haveVat)},
        {QStringLiteral("creditOf"), ListingBasics::kindDigit(true, m_ctx.haveVat)},
    };
    // The office is tested on the line's OF_NO, trimmed on both sides, so it filters lines rather
    // than headers.
    if (!q.office.trimmed().isEmpty()) {
        st.from.lineWhere = QStringLiteral("TRIM(l.OF_NO) = :office");
        st.binds.insert(QStringLiteral("office"), q.office.trimmed());
    }
    if (q.by != SearchBy::All) {
        QString more;
        const QString column = searchColumn(q.type, q.by);
        // A code search is an exact match on the trimmed text; a name search is begins-with
        // through matchSql and matchValue.
        if (q.by == SearchBy::Code) {
            more = column + QStringLiteral(" = :search");
            st.binds.insert(QStringLiteral("search"), q.text.trimmed());
        } else {
            more = ReportSql::matchSql(column, QStringLiteral("search"));
            st.binds.insert(QStringLiteral("search"),
                            ReportSql::matchValue(q.text.trimmed(), ReportSql::Match::BeginsWith));
        }
        st.from.lineWhere += (st.from.lineWhere.isEmpty() ? QString() : QStringLiteral(" AND ")) + more;
    }
    // The filter is built once from `from`, so the rows and engineTotals() select the same lines.
    st.fromWhere = st.from.fromWhere();
    st.orderBy = QStringLiteral(" ORDER BY ") + orderBy(q.order);
    // A search by product lists only some lines of a document: its header figures are then no
    // measure for the lines.
    st.wholeDocuments = !(q.type == SearchType::Product && q.by != SearchBy::All);
    return st;
}

void SalesListing::read(const Statement &st, const QString &tail, const QVariantMap &binds,
                        const std::function<void(const QVariantList &)> &take, ListingBasics::TotalsSum *totals)
{
    // The SELECT list follows kSelected exactly: 28 columns, with PRO_QTY at 18, UNIT_PRICE at 20,
    // LINE_TAX at 24, LINE_TOTAL at 25, and header DISCOUNT, TAX and SUM_TOTAL at 11 to 13; the
    // reads below depend on these indices.
    const QString sql =
        QStringLiteral(
            "SELECT h.INV_NO, h.INV_DATE, h.INV_TIME, h.REF_ORDER, h.OF_NO, h.CUST_NO, h.CUST_NAME, h.SALE_NO,"
            " h.SALE_NAME, h.CUST_DISC, h.TOTAL, h.DISCOUNT, h.TAX, h.SUM_TOTAL, l.PRO_NO, l.PRO_NAME, l.ATTRIB,"
            " l.ATTRIB2, l.PRO_QTY, l.PRO_UNIT, l.UNIT_PRICE, l.DISCOUNT AS LINE_DISCOUNT, l.PRICE, l.TAX_RATE, ")
        + ListingBasics::lineTaxSql() + QStringLiteral(" AS LINE_TAX, ") + ListingBasics::lineTotalSql()
        + QStringLiteral(" AS LINE_TOTAL, l.STK_POST, l.TYPE_PRICE ") + st.fromWhere + st.orderBy + tail;
    SqlStatement &query = m_db.statement(sql);
    query.planForValues();
    // `finishing` lives until read() returns, covering the whole loop over the results.
    SqlFinish finishing(query);
    query.exec(binds);
    const int selected = int(std::size(kSelected));
    // VAT is in effect only when haveVat is exactly "1".
    const bool withVat = m_ctx.haveVat == QLatin1String("1");
    // One list for every row: a taker that keeps the row shares it, and the next row is then
    // made in a new one; a taker that writes it out leaves it to be filled again.
    QVariantList row;
    row.reserve(selected + 5);
    while (query.next()) {
        row.clear();
        const Money qty = money(query.value(18));
        const Money unit = money(query.value(20));
        const ListingBasics::LineFigures line = ListingBasics::lineFigures(query.value(25), query.value(24), withVat);
        // The five computed values are quantity times unit price, the amount before VAT, the VAT,
        // an empty commission and the line total. For example, 2 × 50.00 gives 100.
        row << (qty * unit).toDouble() << line.before.toDouble() << line.tax.toDouble() << QVariant()
            << line.total.toDouble();
        for (int i = 0; i < selected; ++i)
            row << query.value(i);
        // The taker gets the row before the totals see the line, so a failing or slow taker delays
        // the sums.
        take(row);
        if (totals)
            totals->add(query.value(0).toString(), line, query.value(11), query.value(12), query.value(13));
    }
}

SalesListing::Result SalesListing::run(const Query &q)
{
    Result result;
    result.rows.fields = fields();
    const std::optional<Statement> st = statement(q, result.outcome);
    // With a bad time, the result keeps its field names, empty rows and the failing outcome.
    if (!st)
        return result;
    ListingBasics::TotalsSum totals;
    read(*st, QString(), st->binds, appendTo(result.rows), &totals);
    // wholeDocuments tells the totals whether header figures may be used, which they may not when
    // a product search lists only some lines of a bill.
    result.totals = totals.result(st->wholeDocuments);
    return result;
}

SalesListing::Result SalesListing::totals(const Query &q)
{
    Result result;
    result.rows.fields = fields();
    const std::optional<Statement> st = statement(q, result.outcome);
    if (!st)
        return result;
    // The engine sums over the same tables, filter and binds as run(), so both give the same
    // totals.
    result.totals =
        ListingBasics::engineTotals(m_db, st->from, st->binds, m_ctx.haveVat == QLatin1String("1"), st->wholeDocuments);
    return result;
}

ReportRows SalesListing::page(const Query &q, int offset, int count)
{
    ReportRows rows;
    rows.fields = fields();
    Outcome outcome;
    const std::optional<Statement> st = statement(q, outcome);
    if (!st)
        return rows;
    QVariantMap binds = st->binds;
    // The page size and start are bound as values, not written into the SQL text.
    binds.insert(QStringLiteral("pageRows"), count);
    binds.insert(QStringLiteral("pageFrom"), offset);
    read(*st, QStringLiteral(" LIMIT :pageRows OFFSET :pageFrom"), binds, appendTo(rows), nullptr);
    return rows;
}

void SalesListing::stream(const Query &q, const std::function<void(const QVariantList &)> &take)
{
    Outcome outcome;
    const std::optional<Statement> st = statement(q, outcome);
    // On a bad time the outcome is dropped and the taker is never called.
    if (st)
        read(*st, QString(), st->binds, take, nullptr);
}
