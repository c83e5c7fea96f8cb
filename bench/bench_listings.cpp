// Listing runs on the --scale 10000 demonstration shop (about a million sale lines), from
// Process to a filled grid model: the program's listing logic ("Rankha": the logic class, then
// the rows put into the grid's ReportRowsModel) beside the bare SQL of the same statement
// through the SQLite C API ("BareSql", rows only stepped). Both run interleaved in one process,
// over the busiest month and the busiest year of the shop.
//
//   rankha_bench_listings [--cache DIR] [--scale N] [google benchmark flags]

#include "BareSql.h"
#include "BenchShop.h"
#include "ServerCpu.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/LotCost.h"
#include "reports/BestSellers.h"
#include "reports/ProfitListing.h"
#include "reports/SalesListing.h"
#include "reports/SerialListing.h"
#include "reports/ValueSummary.h"
#include "reports/VatListing.h"
#include "rows/ReportCsv.h"
#include "rows/ReportRowsModel.h"
#include "rows/RowPageSource.h"
#include "stock/StockTake.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

#ifdef RANKHA_BENCH_LIBPQ
#include "stock/StockTake.h"

#include <fstream>
#include <libpq-fe.h>
#include <string>
#include <vector>
#endif

namespace {

// State shared by every SQLite benchmark through g. It holds the program's Database, a second raw
// connection to the same working copy, the first and last days of the busiest month and its year,
// and the document kind character chosen in main.
struct Context
{
    std::unique_ptr<Database> db;
    sqlite3 *bare = nullptr;
    QDate monthFrom, monthTo, yearFrom, yearTo;
    std::string kind;
};
// Set in main to a local of main before any run is registered, so the benchmarks may run only
// inside RunSpecifiedBenchmarks.
Context *g = nullptr;

// Reorders a dd/mm/yyyy inv_date into yyyymmdd, so plain text comparison orders dates and BETWEEN
// can bound them.
const char *kKey = "(substr(h.inv_date,7,4) || substr(h.inv_date,4,2) || substr(h.inv_date,1,2))";

// Moves the rows into a fresh model, so each iteration pays for building the grid's model.
// DoNotOptimize keeps the compiler from dropping that work.
void fill(ReportRows rows)
{
    ReportRowsModel model;
    model.setRows(std::move(rows));
    benchmark::DoNotOptimize(model.rows().get());
}

// Steps to the end and touches only the first column, so the bare side pays for producing each row
// but not for converting every column. It resets the statement for the next binding and returns
// the row count.
int stepAll(Stmt &q)
{
    int n = 0;
    while (q.row()) {
        benchmark::DoNotOptimize(sqlite3_column_text(q.s, 0));
        ++n;
    }
    q.reset();
    return n;
}

// Gives the same yyyymmdd form that kKey builds, so bound dates compare directly with the stored
// ones.
std::string key(const QDate &d)
{
    return d.toString(QStringLiteral("yyyyMMdd")).toStdString();
}

// Argument 1 selects the whole year; any other argument, including 0, selects the busiest month.
bool wholeYear(const benchmark::State &state)
{
    return state.range(0) == 1;
}

// The listing object is built inside the loop, so its construction is timed with every run.
void Sales_Rankha(benchmark::State &state)
{
    for (auto _ : state) {
        SalesListing listing(*g->db, AppContext::instance());
        SalesListing::Query q;
        q.from = wholeYear(state) ? g->yearFrom : g->monthFrom;
        q.to = wholeYear(state) ? g->yearTo : g->monthTo;
        q.order = SalesListing::Order::Date;
        fill(listing.run(q).rows);
    }
}

void Sales_BareSql(benchmark::State &state)
{
    // ?1 and ?2 carry yyyymmdd followed by a time. The date-only BETWEEN compares their first
    // eight characters; the second BETWEEN compares date and time together, so the period runs
    // from the first day at 00:00:00 to the last day at 23:59:59. ?3 keeps documents whose fifth
    // number character is the kind.
    const std::string sql =
        std::string(
            "SELECT h.INV_NO, h.INV_DATE, h.INV_TIME, h.REF_ORDER, h.OF_NO, h.CUST_NO, h.CUST_NAME, h.SALE_NO,"
            " h.SALE_NAME, h.CUST_DISC, h.TOTAL, h.DISCOUNT, h.TAX, h.SUM_TOTAL, l.PRO_NO, l.PRO_NAME, l.ATTRIB,"
            " l.ATTRIB2, l.PRO_QTY, l.PRO_UNIT, l.UNIT_PRICE, l.DISCOUNT, l.PRICE, l.TAX_RATE, l.TAX, l.TOTAL,"
            " l.STK_POST, l.TYPE_PRICE FROM invoice h JOIN invoice1 l ON l.INV_NO = h.INV_NO WHERE ")
        + kKey + " BETWEEN substr(?1, 1, 8) AND substr(?2, 1, 8) AND (" + kKey
        + " || COALESCE(h.INV_TIME, '')) BETWEEN ?1 AND ?2 AND substr(h.INV_NO, 5, 1) = ?3 ORDER BY " + kKey
        + ", h.INV_TIME, h.INV_NO, l.AUTO";
    // Prepared once outside the loop, so each iteration only binds and steps.
    Stmt q(g->bare, sql.c_str());
    for (auto _ : state) {
        q.text(1, key(wholeYear(state) ? g->yearFrom : g->monthFrom) + "00:00:00");
        q.text(2, key(wholeYear(state) ? g->yearTo : g->monthTo) + "23:59:59");
        q.text(3, g->kind);
        stepAll(q);
    }
}

// Registered for the month only, since the VAT listing takes a month and a year as strings.
void Vat_Rankha(benchmark::State &state)
{
    for (auto _ : state) {
        VatListing listing(*g->db, VatListing::Mode::Output);
        fill(
            listing.run({QString::number(g->monthFrom.month()), QString::number(g->monthFrom.year()), QString()}).rows);
    }
}

void Vat_BareSql(benchmark::State &state)
{
    // The range from ?1||?2||'00' to ?1||?2||'99' covers every yyyymmdd key of the month; the year
    // and month are then tested again on their own. Only documents whose fifth number character is
    // '2' are listed.
    Stmt q(g->bare, "SELECT COALESCE(c.CUST_ATTN, ''), COALESCE(NULLIF(TRIM(c.CUST_CARD), ''), h.CUST_CARD, ''),"
                    " h.INV_DATE, h.INV_NO, h.REF_ORDER, h.CUST_NO, h.TOTAL, h.TAX,"
                    " COALESCE(NULLIF(TRIM(c.CUST_NAME), ''), h.CUST_NAME, ''), c.CUST_CARD"
                    " FROM invoice h LEFT JOIN customer c ON c.CUST_NO = h.CUST_NO"
                    " WHERE (substr(h.INV_DATE,7,4) || substr(h.INV_DATE,4,2) || substr(h.INV_DATE,1,2))"
                    " BETWEEN ?1 || ?2 || '00' AND ?1 || ?2 || '99'"
                    " AND substr(h.INV_DATE, 7, 4) = ?1 AND substr(h.INV_DATE, 4, 2) = ?2"
                    " AND substr(h.INV_NO, 5, 1) = '2' ORDER BY h.INV_NO");
    for (auto _ : state) {
        q.text(1, std::to_string(g->monthFrom.year()));
        q.text(2, g->monthFrom.toString(QStringLiteral("MM")).toStdString());
        stepAll(q);
    }
}

void Value_Rankha(benchmark::State &state)
{
    for (auto _ : state) {
        ValueSummary summary(*g->db);
        const ValueSummary::Result r = summary.run(
            {wholeYear(state) ? g->yearFrom : g->monthFrom, wholeYear(state) ? g->yearTo : g->monthTo, QString()});
        benchmark::DoNotOptimize(r.difference);
    }
}

// Reads SUM_TOTAL from invoice and from order0 for the period. The rows are only stepped, with no
// summing on this side.
void Value_BareSql(benchmark::State &state)
{
    const std::string a = "SELECT SUM_TOTAL FROM invoice WHERE (substr(INV_DATE,7,4) || substr(INV_DATE,4,2) ||"
                          " substr(INV_DATE,1,2)) BETWEEN ?1 AND ?2";
    const std::string b = "SELECT SUM_TOTAL FROM order0 WHERE (substr(INV_DATE,7,4) || substr(INV_DATE,4,2) ||"
                          " substr(INV_DATE,1,2)) BETWEEN ?1 AND ?2";
    Stmt sales(g->bare, a.c_str());
    Stmt buys(g->bare, b.c_str());
    for (auto _ : state) {
        // Both statements are bound and stepped in turn inside one iteration, so the figure is
        // their combined cost.
        for (Stmt *s : {&sales, &buys}) {
            s->text(1, key(wholeYear(state) ? g->yearFrom : g->monthFrom));
            s->text(2, key(wholeYear(state) ? g->yearTo : g->monthTo));
            stepAll(*s);
        }
    }
}

void Best_Rankha(benchmark::State &state)
{
    for (auto _ : state) {
        BestSellers best(*g->db, AppContext::instance(), BestSellers::Mode::Sold);
        fill(best.run({wholeYear(state) ? g->yearFrom : g->monthFrom, wholeYear(state) ? g->yearTo : g->monthTo,
                       BestSellers::Order::Quantity})
                 .rows);
    }
}

// Groups the period's lines of the kind by product. Quantities are summed in ten-thousandths, e.g.
// 2.5 gives 25000. Line totals are rounded to cents and then scaled to ten-thousandths, e.g.
// 12.3456 gives round(1234.56) = 1235, × 100 = 123500.
void Best_BareSql(benchmark::State &state)
{
    // The program's rankha_units(x), and its rounding of each line total to two places, are
    // written out here as the rounding SQLite has built in.
    Stmt q(g->bare, "SELECT PRO_NO, MAX(PRO_NAME), sum(CAST(round(COALESCE(PRO_QTY, 0) * 10000) AS INTEGER)),"
                    " sum(CAST(round(COALESCE(TOTAL, 0) * 100) AS INTEGER) * 100) FROM invoice1"
                    " WHERE (substr(INV_DATE,7,4) || substr(INV_DATE,4,2) || substr(INV_DATE,1,2)) BETWEEN ?1 AND ?2"
                    " AND substr(INV_NO, 5, 1) = ?3 AND PRO_NO IS NOT NULL AND TRIM(PRO_NO) <> '' GROUP BY PRO_NO");
    for (auto _ : state) {
        q.text(1, key(wholeYear(state) ? g->yearFrom : g->monthFrom));
        q.text(2, key(wholeYear(state) ? g->yearTo : g->monthTo));
        q.text(3, g->kind);
        stepAll(q);
    }
}

// Builds and fills the whole profit listing for the period, not only its first page.
void Profit_Rankha(benchmark::State &state)
{
    for (auto _ : state) {
        ProfitListing listing(*g->db);
        ProfitListing::Query q;
        q.from = wholeYear(state) ? g->yearFrom : g->monthFrom;
        q.to = wholeYear(state) ? g->yearTo : g->monthTo;
        fill(listing.run(q).rows);
    }
}

void Profit_BareSql(benchmark::State &state)
{
    // The costs the receipts keep (lot_cost), then the sold lines, as the program reads them.
    const std::string lines =
        std::string("SELECT l.PRO_NO, l.PRO_NAME, COALESCE(l.ATTRIB, ''), l.PRO_QTY, l.TAX, l.TOTAL,"
                    " h.INV_NO, h.INV_DATE, h.CUST_NO, h.SALE_NO FROM invoice h JOIN invoice1 l"
                    " ON l.INV_NO = h.INV_NO WHERE ")
        + kKey + " BETWEEN ?1 AND ?2 ORDER BY h.INV_NO, l.AUTO";
    Stmt c(g->bare, "SELECT PRO_NO, LOT, COST, VALUE_SUM, QTY_SUM FROM lot_cost");
    Stmt l(g->bare, lines.c_str());
    // The whole lot_cost table is read in every iteration whatever the period, so it weighs the
    // same in the month run and the year run.
    for (auto _ : state) {
        stepAll(c);
        l.text(1, key(wholeYear(state) ? g->yearFrom : g->monthFrom));
        l.text(2, key(wholeYear(state) ? g->yearTo : g->monthTo));
        stepAll(l);
    }
}

// The first screen of a listing as its window opens it: the totals block summed by the engine,
// then the grid's model over the listing as a page source holding its first page, for the
// busiest month (/0) and its year (/1).
constexpr int kScreenRows = ReportRowsModel::kFirstRows;

// The profit window's first screen: the totals and row count summed by the engine, then the
// grid's model over the listing holding its first page.
void ProfitFirstScreen_Rankha(benchmark::State &state)
{
    for (auto _ : state) {
        ProfitListing listing(*g->db);
        ProfitListing::Query q;
        q.from = wholeYear(state) ? g->yearFrom : g->monthFrom;
        q.to = wholeYear(state) ? g->yearTo : g->monthTo;
        // The totals run first because their line count is handed to the page source.
        const ProfitListing::Result totals = listing.totals(q);
        benchmark::DoNotOptimize(totals.difference);
        ReportRowsModel model;
        model.setSource(std::make_shared<ListingPages<ProfitListing>>(listing, q, totals.lines), kScreenRows);
        benchmark::DoNotOptimize(model.rows().get());
    }
}

// The program's profit statements with rankha_units written as SQLite's own rounding.
std::string profitUnits(const std::string &expr)
{
    // Scales to ten-thousandths and rounds to an integer, turning NULL into 0; e.g. 1.23456 gives
    // round(12345.6) = 12346.
    return "COALESCE(CAST(round(" + expr + " * 10000) AS INTEGER), 0)";
}

// Integer n/d rounded half to even, written as SQL. q is the quotient truncated toward zero. When
// twice the remainder's size exceeds d, or equals d with q odd, q moves one step away from zero in
// n's sign. n=25, d=10 gives 2; n=35 gives 4; n=-27 gives q=-2, twice=14>10, so -3.
std::string profitHalfEven(const std::string &n, const std::string &d)
{
    const std::string q = "((" + n + ") / (" + d + "))";
    const std::string twice = "(2 * abs((" + n + ") % (" + d + ")))";
    return "(" + q + " + CASE WHEN " + twice + " > (" + d + ") OR (" + twice + " = (" + d + ") AND " + q
           + " % 2 <> 0) THEN CASE WHEN (" + n + ") < 0 THEN -1 ELSE 1 END ELSE 0 END)";
}

// Matches each sold line to the cost row of its product and lot, with a line without a lot
// matching the empty lot.
const std::string kProfitCostJoin = " ON c.PRO_NO = COALESCE(l.PRO_NO, '') AND c.LOT = COALESCE(l.ATTRIB, '')";
// ?3 drops documents whose first five number characters equal the stock adjustment head bound for
// the run.
const std::string kProfitWhere =
    std::string(" WHERE ") + kKey + " BETWEEN ?1 AND ?2 AND COALESCE(substr(h.INV_NO, 1, 5), '') <> ?3";

// Declared ahead because the profit first screen uses it before its definition further down.
int stepAllColumns(Stmt &q);

void ProfitFirstScreen_BareSql(benchmark::State &state)
{
    // Unit cost in ten-thousandths. A row with a lot uses its kept COST; a zero summed quantity
    // gives 0. Otherwise it is VALUE_SUM over abs(QTY_SUM), rounded half to even, with the value's
    // sign flipped when the quantity is negative. Value 100 and quantity 3 give 10^10 / 30000 =
    // 333333, i.e. 33.3333.
    const std::string qtySum = profitUnits("QTY_SUM");
    const std::string unitCost = "CASE WHEN LOT <> '' THEN " + profitUnits("COST") + " WHEN " + qtySum
                                 + " = 0 THEN 0 ELSE "
                                 + profitHalfEven("CASE WHEN " + qtySum + " < 0 THEN -" + profitUnits("VALUE_SUM")
                                                      + " ELSE " + profitUnits("VALUE_SUM") + " END * 10000",
                                                  "abs(" + qtySum + ")")
                                 + " END";
    // Counts the period's lines and sums net sales as total minus tax, in ten-thousandths. Cost is
    // BU × quantity, both in ten-thousandths, divided by 10000 half to even. MIN keeps a single
    // cost when a product and lot have several lot_cost rows.
    const std::string totalsSql =
        "SELECT COUNT(*), COALESCE(sum(CAST(round(l.TOTAL * 10000) AS INTEGER)), 0)"
        " - COALESCE(sum(CAST(round(l.TAX * 10000) AS INTEGER)), 0), COALESCE(SUM("
        + profitHalfEven("COALESCE(c.BU, 0) * " + profitUnits("l.PRO_QTY"), "10000")
        + "), 0) FROM invoice h JOIN invoice1 l ON l.INV_NO = h.INV_NO LEFT JOIN (SELECT PRO_NO, LOT, MIN(" + unitCost
        + ") AS BU FROM lot_cost GROUP BY PRO_NO, LOT) c" + kProfitCostJoin + kProfitWhere;
    // The page joins lot_cost directly and returns its raw COST, VALUE_SUM and QTY_SUM. LIMIT
    // stops it at kScreenRows, in the full listing's order.
    const std::string rowsSql =
        "SELECT l.PRO_NO, l.PRO_NAME, COALESCE(l.ATTRIB, ''), l.PRO_QTY, l.TAX, l.TOTAL, h.INV_NO, h.INV_DATE,"
        " h.CUST_NO, h.SALE_NO, c.COST, c.VALUE_SUM, c.QTY_SUM FROM invoice h JOIN invoice1 l ON l.INV_NO = h.INV_NO"
        " LEFT JOIN lot_cost c"
        + kProfitCostJoin + kProfitWhere + " ORDER BY h.INV_NO, l.AUTO LIMIT " + std::to_string(kScreenRows);
    Stmt totals(g->bare, totalsSql.c_str());
    Stmt rows(g->bare, rowsSql.c_str());
    // Worked out once outside the loop, so it is not timed.
    const std::string adjustment = StockTake::adjustmentHead().toStdString();
    for (auto _ : state) {
        // Both statements take the same three parameters, so one binding loop serves them both.
        for (Stmt *st : {&totals, &rows}) {
            st->text(1, key(wholeYear(state) ? g->yearFrom : g->monthFrom));
            st->text(2, key(wholeYear(state) ? g->yearTo : g->monthTo));
            st->text(3, adjustment);
        }
        stepAll(totals);
        stepAllColumns(rows);
    }
}

// The query shared by every sales run: the month or the year by argument, in date order.
SalesListing::Query salesQuery(const benchmark::State &state)
{
    SalesListing::Query q;
    q.from = wholeYear(state) ? g->yearFrom : g->monthFrom;
    q.to = wholeYear(state) ? g->yearTo : g->monthTo;
    q.order = SalesListing::Order::Date;
    return q;
}

// Same steps as the profit first screen: totals first, then a model holding the first page of a
// page source that is given the line count.
void SalesFirstScreen_Rankha(benchmark::State &state)
{
    for (auto _ : state) {
        SalesListing listing(*g->db, AppContext::instance());
        const SalesListing::Query q = salesQuery(state);
        const SalesListing::Result totals = listing.totals(q);
        benchmark::DoNotOptimize(totals.totals.net);
        ReportRowsModel model;
        model.setSource(std::make_shared<ListingPages<SalesListing>>(listing, q, totals.totals.lines), kScreenRows);
        benchmark::DoNotOptimize(model.rows().get());
    }
}

// The engine's rounding of a stored amount to two places, in ten-thousandths, as the program's
// SqlDialect::unitsRound2 gives it (rankha_units written out as SQLite's own rounding).
std::string round2(const std::string &expr)
{
    const std::string u = "CAST(round(" + expr + " * 10000) AS INTEGER)";
    // Rounds ten-thousandths to cents half away from zero, then scales back. u=123456 gives
    // (123456+50)/100 = 1235, × 100. u=-123456 gives -((50+123456)/100) = -1235, × 100. Negatives
    // go through 50 - u because integer division truncates toward zero.
    return "(CASE WHEN " + u + " < 0 THEN -((50 - " + u + ") / 100) ELSE (" + u + " + 50) / 100 END * 100)";
}

// The totals statement of the listings: the listed lines summed, and beside them the headers of
// the period that have a line, each once. `headerWhere` is the period and kind on `h`.
std::string bareTotals(const std::string &headerWhere)
{
    // Two one-row subqueries, crossed, give a single row of seven values. headerWhere appears
    // twice, and its numbered parameters bind both places at once.
    return "SELECT * FROM (SELECT COUNT(*), sum(" + round2("l.TOTAL") + "), sum(" + round2("l.TAX")
           + ") FROM invoice h JOIN invoice1 l ON l.INV_NO = h.INV_NO WHERE " + headerWhere
           + ") ls, (SELECT COUNT(*), sum(" + round2("h.DISCOUNT") + "), sum(" + round2("h.TAX") + "), sum("
           + round2("h.SUM_TOTAL") + ") FROM invoice h WHERE " + headerWhere
           + " AND EXISTS (SELECT 1 FROM invoice1 l WHERE l.INV_NO = h.INV_NO)) ds";
}

// The same period and kind test as Sales_BareSql, kept in one string so the totals statement and
// the rows statement filter identically.
const std::string kSalesHeaderWhere =
    std::string(kKey) + " BETWEEN substr(?1, 1, 8) AND substr(?2, 1, 8) AND (" + kKey
    + " || COALESCE(h.INV_TIME, '')) BETWEEN ?1 AND ?2 AND substr(h.INV_NO, 5, 1) = ?3";
const std::string kSalesFromWhere =
    std::string("FROM invoice h JOIN invoice1 l ON l.INV_NO = h.INV_NO WHERE ") + kSalesHeaderWhere;
const std::string kSalesColumns =
    "SELECT h.INV_NO, h.INV_DATE, h.INV_TIME, h.REF_ORDER, h.OF_NO, h.CUST_NO, h.CUST_NAME, h.SALE_NO,"
    " h.SALE_NAME, h.CUST_DISC, h.TOTAL, h.DISCOUNT, h.TAX, h.SUM_TOTAL, l.PRO_NO, l.PRO_NAME, l.ATTRIB,"
    " l.ATTRIB2, l.PRO_QTY, l.PRO_UNIT, l.UNIT_PRICE, l.DISCOUNT, l.PRICE, l.TAX_RATE, l.TAX, l.TOTAL,"
    " l.STK_POST, l.TYPE_PRICE ";
// Date key, time, number, then line, so LIMIT takes the same first rows the full listing starts
// with.
const std::string kSalesOrder = std::string(" ORDER BY ") + kKey + ", h.INV_TIME, h.INV_NO, l.AUTO";

void bindSales(Stmt &q, const benchmark::State &state)
{
    q.text(1, key(wholeYear(state) ? g->yearFrom : g->monthFrom) + "00:00:00");
    q.text(2, key(wholeYear(state) ? g->yearTo : g->monthTo) + "23:59:59");
    q.text(3, g->kind);
}

// Every column of every row read as text, as a CSV writer reads them.
int stepAllColumns(Stmt &q)
{
    int n = 0;
    // Read once, since a prepared statement's column count does not change.
    const int columns = sqlite3_column_count(q.s);
    while (q.row()) {
        for (int i = 0; i < columns; ++i)
            benchmark::DoNotOptimize(sqlite3_column_text(q.s, i));
        ++n;
    }
    q.reset();
    return n;
}

// Totals are stepped with stepAll, which is enough for their single row; the page's rows are read
// in every column.
void SalesFirstScreen_BareSql(benchmark::State &state)
{
    Stmt totals(g->bare, bareTotals(kSalesHeaderWhere).c_str());
    Stmt rows(g->bare,
              (kSalesColumns + kSalesFromWhere + kSalesOrder + " LIMIT " + std::to_string(kScreenRows)).c_str());
    for (auto _ : state) {
        bindSales(totals, state);
        stepAll(totals);
        bindSales(rows, state);
        stepAllColumns(rows);
    }
}

SerialListing::Query serialQuery(const benchmark::State &state)
{
    return {wholeYear(state) ? g->yearFrom : g->monthFrom, wholeYear(state) ? g->yearTo : g->monthTo, QString()};
}

void SerialFirstScreen_Rankha(benchmark::State &state)
{
    for (auto _ : state) {
        SerialListing listing(*g->db, AppContext::instance(), SerialListing::Mode::Sales);
        const SerialListing::Query q = serialQuery(state);
        const SerialListing::Result totals = listing.totals(q);
        benchmark::DoNotOptimize(totals.totals.net);
        ReportRowsModel model;
        model.setSource(std::make_shared<ListingPages<SerialListing>>(listing, q, totals.totals.lines), kScreenRows);
        benchmark::DoNotOptimize(model.rows().get());
    }
}

// No time of day here: ?1 and ?2 are plain yyyymmdd keys.
const std::string kSerialHeaderWhere = std::string(kKey) + " BETWEEN ?1 AND ?2 AND substr(h.INV_NO, 5, 1) = ?3";
const std::string kSerialFromWhere =
    std::string("FROM invoice h JOIN invoice1 l ON l.INV_NO = h.INV_NO WHERE ") + kSerialHeaderWhere;
const std::string kSerialColumns =
    "SELECT h.INV_NO, h.INV_DATE, h.REF_ORDER, l.OF_NO, h.CUST_NAME, h.CUST_DISC, h.DISCOUNT, l.PRO_NO,"
    " l.PRO_NAME, l.ATTRIB, l.ATTRIB2, l.PRO_QTY, l.PRO_UNIT, l.UNIT_PRICE, l.DISCOUNT, l.PRICE, l.TAX_RATE,"
    " l.TAX, l.TOTAL, l.STK_POST, l.TYPE_PRICE, h.TAX, h.SUM_TOTAL ";

void bindSerial(Stmt &q, const benchmark::State &state)
{
    q.text(1, key(wholeYear(state) ? g->yearFrom : g->monthFrom));
    q.text(2, key(wholeYear(state) ? g->yearTo : g->monthTo));
    q.text(3, g->kind);
}

// Rows come in number then line order, and LIMIT keeps the first screen.
void SerialFirstScreen_BareSql(benchmark::State &state)
{
    Stmt totals(g->bare, bareTotals(kSerialHeaderWhere).c_str());
    Stmt rows(g->bare,
              (kSerialColumns + kSerialFromWhere + " ORDER BY h.INV_NO, l.AUTO LIMIT " + std::to_string(kScreenRows))
                  .c_str());
    for (auto _ : state) {
        bindSerial(totals, state);
        stepAll(totals);
        bindSerial(rows, state);
        stepAllColumns(rows);
    }
}

// A whole listing written as a CSV file as the window writes it (the listing streamed row by row
// into the file, as a page source) beside the bare statement with every column of every row
// read as text.
void SalesCsv_Rankha(benchmark::State &state)
{
    // One fixed file in the temp folder is overwritten in every iteration and removed after the
    // run.
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("rankha-bench-sales.csv"));
    for (auto _ : state) {
        SalesListing listing(*g->db, AppContext::instance());
        // No totals run before the CSV, so the page source gets 0 as its line count.
        ListingPages<SalesListing> pages(listing, salesQuery(state), 0);
        ReportCsv::save(pages, path);
    }
    QFile::remove(path);
}

// Reads the whole period with no LIMIT, every column as text.
void SalesCsv_BareSql(benchmark::State &state)
{
    Stmt rows(g->bare, (kSalesColumns + kSalesFromWhere + kSalesOrder).c_str());
    for (auto _ : state) {
        bindSales(rows, state);
        stepAllColumns(rows);
    }
}

void SerialCsv_Rankha(benchmark::State &state)
{
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("rankha-bench-serial.csv"));
    for (auto _ : state) {
        SerialListing listing(*g->db, AppContext::instance(), SerialListing::Mode::Sales);
        ListingPages<SerialListing> pages(listing, serialQuery(state), 0);
        ReportCsv::save(pages, path);
    }
    QFile::remove(path);
}

// A figure of this process from /proc/self/status ("VmRSS", "VmHWM"), in MB.
double procMegabytes(const char *name)
{
    // Gives 0 when the file cannot be opened or the named line is missing, e.g. on a system
    // without /proc.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QString text = QString::fromLatin1(f.readAll());
    const QRegularExpression re(QString::fromLatin1(name) + QStringLiteral(":\\s+(\\d+) kB"));
    const QRegularExpressionMatch m = re.match(text);
    // The kernel reports kB, so 204800 kB gives 200 MB.
    return m.hasMatch() ? m.captured(1).toDouble() / 1024.0 : 0;
}

// Memory with the year's sales listing open in the grid's model: /0 its first screen, /1 after
// Ctrl+End (the grid at the last row), /2 after Ctrl+End and a row of each of the first blocks
// shown, one more block than the model keeps. Resident size after the run and the process's
// peak, in MB; run alone (--benchmark_filter=GridMemory/0, then /1 and /2 in other runs) for
// the peak to be this benchmark's.
void GridMemory_Rankha(benchmark::State &state)
{
    // The model lives outside the loop so the counters can read the last iteration's model.
    // reset() frees the previous model first, so two are never held at once.
    std::unique_ptr<ReportRowsModel> model;
    for (auto _ : state) {
        model.reset();
        model = std::make_unique<ReportRowsModel>();
        SalesListing listing(*g->db, AppContext::instance());
        SalesListing::Query q;
        q.from = g->yearFrom;
        q.to = g->yearTo;
        q.order = SalesListing::Order::Date;
        const SalesListing::Result totals = listing.totals(q);
        model->setSource(std::make_shared<ListingPages<SalesListing>>(listing, q, totals.totals.lines), kScreenRows);
        if (state.range(0) >= 1)
            model->fetchTo(-1);
        if (state.range(0) == 2) {
            // b runs up to kKeptBlocks inclusive, reading the first row of each block at b ×
            // kBlockRows.
            for (int b = 0; b <= ReportRowsModel::kKeptBlocks; ++b)
                benchmark::DoNotOptimize(model->row(b * ReportRowsModel::kBlockRows));
        }
        benchmark::DoNotOptimize(model->rowCount());
    }
    // Set once after the loop, from the last model and from the process's memory at that moment.
    state.counters["rows"] = model->rowCount();
    state.counters["blocks"] = model->heldBlocks();
    state.counters["rss_MB"] = procMegabytes("VmRSS");
    state.counters["peak_MB"] = procMegabytes("VmHWM");
}

// Same where clause and order as the serial page, with no LIMIT.
void SerialCsv_BareSql(benchmark::State &state)
{
    Stmt rows(g->bare, (kSerialColumns + kSerialFromWhere + " ORDER BY h.INV_NO, l.AUTO").c_str());
    for (auto _ : state) {
        bindSerial(rows, state);
        stepAllColumns(rows);
    }
}

// The profit list's CSV file as its window writes it: the listing streamed into the file.
void ProfitCsv_Rankha(benchmark::State &state)
{
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("rankha-bench-profit.csv"));
    for (auto _ : state) {
        ProfitListing listing(*g->db);
        ProfitListing::Query q;
        q.from = wholeYear(state) ? g->yearFrom : g->monthFrom;
        q.to = wholeYear(state) ? g->yearTo : g->monthTo;
        ListingPages<ProfitListing> pages(listing, q, 0);
        ReportCsv::save(pages, path);
    }
    QFile::remove(path);
}

// The kept costs, then every column of the period's sold lines read as text.
void ProfitCsv_BareSql(benchmark::State &state)
{
    const std::string lines =
        std::string("SELECT l.PRO_NO, l.PRO_NAME, COALESCE(l.ATTRIB, ''), l.PRO_QTY, l.TAX, l.TOTAL,"
                    " h.INV_NO, h.INV_DATE, h.CUST_NO, h.SALE_NO FROM invoice h JOIN invoice1 l"
                    " ON l.INV_NO = h.INV_NO WHERE ")
        + kKey + " BETWEEN ?1 AND ?2 ORDER BY h.INV_NO, l.AUTO";
    Stmt c(g->bare, "SELECT PRO_NO, LOT, COST, VALUE_SUM, QTY_SUM FROM lot_cost");
    Stmt l(g->bare, lines.c_str());
    for (auto _ : state) {
        stepAll(c);
        l.text(1, key(wholeYear(state) ? g->yearFrom : g->monthFrom));
        l.text(2, key(wholeYear(state) ? g->yearTo : g->monthTo));
        stepAllColumns(l);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The same listings on a PostgreSQL server (RANKHA_BENCH_PG, the shop loaded by
// `rankha-admin migrate`; bench/run-pg.sh): the program's classes through Database on the
// postgresql:// URI ("Rankha") beside the statements the program sends there, run through libpq
// ("BareSql": prepared once, text parameters, every column of every row read as text). Each
// PostgreSQL figure also carries the CPU time of its connection's server backend per iteration
// (srv_cpu_us, from /proc/<backend pid>/schedstat; the server must run on this host).
#ifdef RANKHA_BENCH_LIBPQ
namespace pgbench {

// State of the PostgreSQL runs: the program's Database on the server URI, a separate libpq
// connection for the bare statements, and the backend process id of each connection for ServerCpu.
struct PgContext
{
    std::unique_ptr<Database> db;
    PGconn *bare = nullptr;
    long long rankhaBackend = 0;
    long long bareBackend = 0;
};
// Set by registerRuns and cleared by close; the runs read it only between those two calls.
PgContext *pgc = nullptr;

// A statement prepared once on the bare connection; text parameters, text results.
struct PgQuery
{
    PGconn *c;
    std::string name;
    PGresult *last = nullptr;
    // With no parameter types given, the server infers the type of each $n from the SQL. A failure
    // clears the result and throws with the connection's message.
    PgQuery(PGconn *conn, std::string n, const std::string &sql)
        : c(conn)
        , name(std::move(n))
    {
        PGresult *r = PQprepare(c, name.c_str(), sql.c_str(), 0, nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok)
            throw std::runtime_error("prepare " + name + ": " + PQerrorMessage(c));
    }
    // Frees any held result and drops the server-side statement, so its name can be prepared again
    // later.
    ~PgQuery()
    {
        clear();
        PQclear(PQexec(c, ("DEALLOCATE " + name).c_str()));
    }
    PgQuery(const PgQuery &) = delete;
    PgQuery &operator=(const PgQuery &) = delete;
    // last owns at most one result. It is cleared before each execution and after each read, so no
    // result outlives a call.
    void clear()
    {
        if (last)
            PQclear(last);
        last = nullptr;
    }
    // Runs the statement and gives one cell of its first row.
    std::string cell(const std::vector<std::string> &values, int column)
    {
        clear();
        std::vector<const char *> v;
        for (const std::string &s : values)
            v.push_back(s.c_str());
        // Parameters are sent as text with no lengths or formats, and result format 0 asks for
        // text.
        last = PQexecPrepared(c, name.c_str(), int(v.size()), v.data(), nullptr, nullptr, 0);
        // An error, or a result with no row, throws; a totals statement that returns nothing stops
        // the run.
        if (PQresultStatus(last) != PGRES_TUPLES_OK || PQntuples(last) < 1)
            throw std::runtime_error(name + ": " + PQerrorMessage(c));
        // Copied into a std::string before the result is cleared, because PQgetvalue points into
        // the result.
        std::string out = PQgetvalue(last, 0, column);
        clear();
        return out;
    }
    // Runs the statement and reads every column of every row; gives the number of rows.
    int readAll(const std::vector<std::string> &values)
    {
        clear();
        std::vector<const char *> v;
        for (const std::string &s : values)
            v.push_back(s.c_str());
        last = PQexecPrepared(c, name.c_str(), int(v.size()), v.data(), nullptr, nullptr, 0);
        if (PQresultStatus(last) != PGRES_TUPLES_OK)
            throw std::runtime_error(name + ": " + PQerrorMessage(c));
        const int rows = PQntuples(last), columns = PQnfields(last);
        // Every cell goes through DoNotOptimize, so the client pays for walking the full result.
        for (int r = 0; r < rows; ++r) {
            for (int i = 0; i < columns; ++i)
                benchmark::DoNotOptimize(PQgetvalue(last, r, i));
        }
        clear();
        return rows;
    }
};

// The statements as the program sends them to the server (its dialect's forms: the rounding by
// the server's rankha_units, sums cast to bigint), each named parameter once as $n.
const std::string kPgKey = "(substr(h.INV_DATE,7,4) || substr(h.INV_DATE,4,2) || substr(h.INV_DATE,1,2))";
// A credit-note line's tax is its price times the header's tax over the header's total, or 0 when
// that total is 0; e.g. price 50, tax 7, total 100 gives 3.5.
const std::string kPgCreditTax = "COALESCE(l.PRICE * h.TAX / NULLIF(h.TOTAL, 0), 0)";
// Documents whose fifth number character is '9' use that worked tax, and price plus that tax as
// their total; all others use the stored TAX and TOTAL.
const std::string kPgLineTax = "CASE WHEN substr(l.INV_NO, 5, 1) = '9' THEN " + kPgCreditTax + " ELSE l.TAX END";
const std::string kPgLineTotal =
    "CASE WHEN substr(l.INV_NO, 5, 1) = '9' THEN COALESCE(l.PRICE, 0) + " + kPgCreditTax + " ELSE l.TOTAL END";

// The same half-away-from-zero cents as round2, with the server's rankha_units giving the
// ten-thousandths.
std::string pgRound2(const std::string &expr)
{
    const std::string u = "rankha_units(" + expr + ")";
    return "(CASE WHEN " + u + " < 0 THEN -((50 - " + u + ") / 100) ELSE (" + u + " + 50) / 100 END * 100)";
}

// The totals statement: the listed lines summed, and the headers of the period that have a
// line, each once, beside them. `headerWhere` is the period and kind on `h`.
std::string pgTotals(const std::string &headerWhere)
{
    // Same shape as bareTotals. Each sum is cast to bigint and a missing sum becomes 0, and the
    // line sums use the credit-note forms of tax and total.
    return "SELECT * FROM (SELECT CAST(COUNT(*) AS BIGINT) AS N, CAST(COALESCE(CAST(sum(" + pgRound2(kPgLineTotal)
           + ") AS BIGINT), 0) AS BIGINT) AS LT, CAST(COALESCE(CAST(sum(" + pgRound2(kPgLineTax)
           + ") AS BIGINT), 0) AS BIGINT) AS LX FROM invoice h JOIN invoice1 l ON l.INV_NO = h.INV_NO WHERE "
           + headerWhere + ") ls, (SELECT CAST(COUNT(*) AS BIGINT) AS D, CAST(COALESCE(CAST(sum("
           + pgRound2("h.DISCOUNT") + ") AS BIGINT), 0) AS BIGINT) AS HD, CAST(COALESCE(CAST(sum(" + pgRound2("h.TAX")
           + ") AS BIGINT), 0) AS BIGINT) AS HX, CAST(COALESCE(CAST(sum(" + pgRound2("h.SUM_TOTAL")
           + ") AS BIGINT), 0) AS BIGINT) AS HN FROM invoice h WHERE " + headerWhere
           + " AND EXISTS (SELECT 1 FROM invoice1 l WHERE l.INV_NO = h.INV_NO)) ds";
}

const std::string kPgSalesKind =
    "(substr(h.INV_NO, 5, 1) = $5 OR (substr(h.INV_NO, 5, 1) = '9' AND substr(h.REF_BILL, 5, 1) = $6))";
// $1 $2 the dates, $3 $4 the date and time keys, $5 $6 the kind of document and of the
// documents a credit note corrects.
const std::string kPgSalesHeaderWhere = kPgKey + " BETWEEN $1 AND $2 AND (" + kPgKey
                                        + " || COALESCE(h.INV_TIME, '')) BETWEEN $3 AND $4 AND " + kPgSalesKind;
const std::string kPgSalesFromWhere =
    "FROM invoice h JOIN invoice1 l ON l.INV_NO = h.INV_NO WHERE " + kPgSalesHeaderWhere;
// The line's discount, tax and total are aliased so they do not share names with the header's
// columns.
const std::string kPgSalesRows =
    "SELECT h.INV_NO, h.INV_DATE, h.INV_TIME, h.REF_ORDER, h.OF_NO, h.CUST_NO, h.CUST_NAME, h.SALE_NO,"
    " h.SALE_NAME, h.CUST_DISC, h.TOTAL, h.DISCOUNT, h.TAX, h.SUM_TOTAL, l.PRO_NO, l.PRO_NAME, l.ATTRIB,"
    " l.ATTRIB2, l.PRO_QTY, l.PRO_UNIT, l.UNIT_PRICE, l.DISCOUNT AS LINE_DISCOUNT, l.PRICE, l.TAX_RATE, "
    + kPgLineTax + " AS LINE_TAX, " + kPgLineTotal + " AS LINE_TOTAL, l.STK_POST, l.TYPE_PRICE " + kPgSalesFromWhere
    + " ORDER BY " + kPgKey + ", h.INV_TIME, h.INV_NO, l.AUTO";
// $1 $2 the date keys, $3 $4 the kinds.
const std::string kPgSerialHeaderWhere =
    kPgKey
    + " BETWEEN $1 AND $2 AND (substr(h.INV_NO, 5, 1) = $3 OR (substr(h.INV_NO, 5, 1)"
      " = '9' AND substr(h.REF_BILL, 5, 1) = $4))";
const std::string kPgSerialFromWhere =
    "FROM invoice h JOIN invoice1 l ON l.INV_NO = h.INV_NO WHERE " + kPgSerialHeaderWhere;
const std::string kPgSerialRows =
    "SELECT h.INV_NO, h.INV_DATE, h.REF_ORDER, l.OF_NO, h.CUST_NAME, h.CUST_DISC, h.DISCOUNT, l.PRO_NO,"
    " l.PRO_NAME, l.ATTRIB, l.ATTRIB2, l.PRO_QTY, l.PRO_UNIT, l.UNIT_PRICE, l.DISCOUNT AS LINE_DISCOUNT,"
    " l.PRICE, l.TAX_RATE, "
    + kPgLineTax + " AS LINE_TAX, " + kPgLineTotal
    + " AS LINE_TOTAL, l.STK_POST, l.TYPE_PRICE, h.TAX AS HEADER_TAX, h.SUM_TOTAL AS HEADER_NET " + kPgSerialFromWhere
    + " ORDER BY h.INV_NO, l.AUTO";

// Return references into *g, which outlives every run.
const QDate &fromOf(const benchmark::State &state)
{
    return wholeYear(state) ? g->yearFrom : g->monthFrom;
}
const QDate &toOf(const benchmark::State &state)
{
    return wholeYear(state) ? g->yearTo : g->monthTo;
}

// Six values in $1 to $6 order: the two yyyymmdd keys, the same days with start and end times,
// then the kind twice.
std::vector<std::string> salesValues(const benchmark::State &state)
{
    return {key(fromOf(state)),
            key(toOf(state)),
            key(fromOf(state)) + "00:00:00",
            key(toOf(state)) + "23:59:59",
            g->kind,
            g->kind};
}

std::vector<std::string> serialValues(const benchmark::State &state)
{
    return {key(fromOf(state)), key(toOf(state)), g->kind, g->kind};
}

// Appends kScreenRows for LIMIT and 0 for OFFSET, giving the first page; for the sales page these
// become $7 and $8.
std::vector<std::string> withPage(std::vector<std::string> values)
{
    values.push_back(std::to_string(kScreenRows));
    values.push_back("0");
    return values;
}

// ServerCpu reads the backend's CPU before the loop and sets srv_cpu_us when it goes out of scope
// after the loop.
void SalesFirstScreen_PostgreSQL_Rankha(benchmark::State &state)
{
    ServerCpu cpu(state, pgc->rankhaBackend);
    for (auto _ : state) {
        SalesListing listing(*pgc->db, AppContext::instance());
        const SalesListing::Query q = salesQuery(state);
        const SalesListing::Result totals = listing.totals(q);
        benchmark::DoNotOptimize(totals.totals.net);
        ReportRowsModel model;
        model.setSource(std::make_shared<ListingPages<SalesListing>>(listing, q, totals.totals.lines), kScreenRows);
        benchmark::DoNotOptimize(model.rows().get());
    }
}

void SalesFirstScreen_PostgreSQL_BareSql(benchmark::State &state)
{
    ServerCpu cpu(state, pgc->bareBackend);
    // Prepared for each benchmark run and deallocated at its end; every statement has its own
    // name, so runs never clash.
    PgQuery totals(pgc->bare, "bench_sales_totals", pgTotals(kPgSalesHeaderWhere));
    PgQuery rows(pgc->bare, "bench_sales_page", kPgSalesRows + " LIMIT $7 OFFSET $8");
    for (auto _ : state) {
        totals.readAll(salesValues(state));
        rows.readAll(withPage(salesValues(state)));
    }
}

void SerialFirstScreen_PostgreSQL_Rankha(benchmark::State &state)
{
    ServerCpu cpu(state, pgc->rankhaBackend);
    for (auto _ : state) {
        SerialListing listing(*pgc->db, AppContext::instance(), SerialListing::Mode::Sales);
        const SerialListing::Query q = serialQuery(state);
        const SerialListing::Result totals = listing.totals(q);
        benchmark::DoNotOptimize(totals.totals.net);
        ReportRowsModel model;
        model.setSource(std::make_shared<ListingPages<SerialListing>>(listing, q, totals.totals.lines), kScreenRows);
        benchmark::DoNotOptimize(model.rows().get());
    }
}

void SerialFirstScreen_PostgreSQL_BareSql(benchmark::State &state)
{
    ServerCpu cpu(state, pgc->bareBackend);
    // Four values bind the totals; the page adds $5 and $6 for LIMIT and OFFSET.
    PgQuery totals(pgc->bare, "bench_serial_totals", pgTotals(kPgSerialHeaderWhere));
    PgQuery rows(pgc->bare, "bench_serial_page", kPgSerialRows + " LIMIT $5 OFFSET $6");
    for (auto _ : state) {
        totals.readAll(serialValues(state));
        rows.readAll(withPage(serialValues(state)));
    }
}

// The same CSV write as SalesCsv_Rankha, through the server connection.
void SalesCsv_PostgreSQL_Rankha(benchmark::State &state)
{
    ServerCpu cpu(state, pgc->rankhaBackend);
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("rankha-bench-sales-pg.csv"));
    for (auto _ : state) {
        SalesListing listing(*pgc->db, AppContext::instance());
        ListingPages<SalesListing> pages(listing, salesQuery(state), 0);
        ReportCsv::save(pages, path);
    }
    QFile::remove(path);
}

void SalesCsv_PostgreSQL_BareSql(benchmark::State &state)
{
    ServerCpu cpu(state, pgc->bareBackend);
    PgQuery rows(pgc->bare, "bench_sales_rows", kPgSalesRows);
    for (auto _ : state)
        rows.readAll(salesValues(state));
}

void SerialCsv_PostgreSQL_Rankha(benchmark::State &state)
{
    ServerCpu cpu(state, pgc->rankhaBackend);
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("rankha-bench-serial-pg.csv"));
    for (auto _ : state) {
        SerialListing listing(*pgc->db, AppContext::instance(), SerialListing::Mode::Sales);
        ListingPages<SerialListing> pages(listing, serialQuery(state), 0);
        ReportCsv::save(pages, path);
    }
    QFile::remove(path);
}

void SerialCsv_PostgreSQL_BareSql(benchmark::State &state)
{
    ServerCpu cpu(state, pgc->bareBackend);
    PgQuery rows(pgc->bare, "bench_serial_rows", kPgSerialRows);
    for (auto _ : state)
        rows.readAll(serialValues(state));
}

void Profit_PostgreSQL_Rankha(benchmark::State &state)
{
    ServerCpu cpu(state, pgc->rankhaBackend);
    for (auto _ : state) {
        ProfitListing listing(*pgc->db);
        ProfitListing::Query q;
        q.from = fromOf(state);
        q.to = toOf(state);
        fill(listing.run(q).rows);
    }
}

void Profit_PostgreSQL_BareSql(benchmark::State &state)
{
    ServerCpu cpu(state, pgc->bareBackend);
    // The check that the kept costs are current, the kept costs, then the sold lines.
    PgQuery receipts(pgc->bare, "bench_profit_receipts", "SELECT COUNT(*) FROM order1 WHERE PRO_NO IS NOT NULL");
    PgQuery kept(pgc->bare, "bench_profit_kept", "SELECT COALESCE(SUM(LINES), 0) FROM lot_cost");
    PgQuery costs(pgc->bare, "bench_profit_costs", "SELECT PRO_NO, LOT, COST, VALUE_SUM, QTY_SUM FROM lot_cost");
    PgQuery lines(
        pgc->bare, "bench_profit_lines",
        "SELECT l.PRO_NO, l.PRO_NAME, COALESCE(l.ATTRIB, ''), l.PRO_QTY, l.TAX, l.TOTAL, h.INV_NO, h.INV_DATE,"
        " h.CUST_NO, h.SALE_NO FROM invoice h JOIN invoice1 l ON l.INV_NO = h.INV_NO WHERE "
            + kPgKey + " BETWEEN $1 AND $2 AND COALESCE(substr(h.INV_NO, 1, 5), '') <> $3 ORDER BY h.INV_NO, l.AUTO");
    const std::string adjustment = StockTake::adjustmentHead().toStdString();
    for (auto _ : state) {
        // The two counts and the cost table take no parameters. Only the lines are bound, with
        // documents of the adjustment head left out.
        receipts.readAll({});
        kept.readAll({});
        costs.readAll({});
        lines.readAll({key(fromOf(state)), key(toOf(state)), adjustment});
    }
}

// The bare statements count the lines the program's totals count (the month), or the run stops.
void checkSameLines()
{
    const std::vector<std::string> sales{
        key(g->monthFrom), key(g->monthTo), key(g->monthFrom) + "00:00:00", key(g->monthTo) + "23:59:59",
        g->kind,           g->kind};
    const std::vector<std::string> serial{key(g->monthFrom), key(g->monthTo), g->kind, g->kind};
    SalesListing::Query sq;
    sq.from = g->monthFrom;
    sq.to = g->monthTo;
    // The program's line counts for the month come from its own totals on the server connection.
    const int salesLines = SalesListing(*pgc->db, AppContext::instance()).totals(sq).totals.lines;
    const int serialLines = SerialListing(*pgc->db, AppContext::instance(), SerialListing::Mode::Sales)
                                .totals({g->monthFrom, g->monthTo, QString()})
                                .totals.lines;
    PgQuery salesTotals(pgc->bare, "bench_check_sales", pgTotals(kPgSalesHeaderWhere));
    PgQuery serialTotals(pgc->bare, "bench_check_serial", pgTotals(kPgSerialHeaderWhere));
    // Column 0 of each totals row is the line count N.
    const int bareSales = std::stoi(salesTotals.cell(sales, 0));
    const int bareSerial = std::stoi(serialTotals.cell(serial, 0));
    std::fprintf(stderr, "lines of the month on the server: sales %d / %d, serial %d / %d (program / bare)\n",
                 salesLines, bareSales, serialLines, bareSerial);
    // A zero count also stops the run, so two empty results cannot pass as agreeing.
    if (salesLines != bareSales || serialLines != bareSerial || salesLines == 0)
        throw std::runtime_error("the bare statements do not list what the program lists");
}

// Opens both connections to the server and registers the PostgreSQL runs.
void registerRuns(const QString &uri, PgContext &context)
{
    context.db = std::make_unique<Database>(uri);
    QString error;
    if (!context.db->open(&error))
        throw std::runtime_error(error.toStdString());
    context.bare = PQconnectdb(uri.toUtf8().constData());
    if (PQstatus(context.bare) != CONNECTION_OK)
        throw std::runtime_error(std::string("bare PostgreSQL connection: ") + PQerrorMessage(context.bare));
    // The program connection's backend pid is asked of the server; the bare connection's pid comes
    // from libpq.
    context.rankhaBackend = context.db->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    context.bareBackend = PQbackendPID(context.bare);
    // A reading of 0 means schedstat cannot be read, e.g. the server is on another host. The runs
    // go on, with srv_cpu_us of 0.
    if (processCpuNs(context.rankhaBackend) == 0)
        std::fprintf(stderr, "server backends not readable in /proc: no server CPU figures\n");
    // pgc has to be set before checkSameLines, which reads it.
    pgc = &context;
    checkSameLines();
    using Fn = void (*)(benchmark::State &);
    for (const auto &[name, fn] : std::initializer_list<std::pair<const char *, Fn>>{
             {"SalesFirstScreen_PostgreSQL_Rankha", SalesFirstScreen_PostgreSQL_Rankha},
             {"SalesFirstScreen_PostgreSQL_BareSql", SalesFirstScreen_PostgreSQL_BareSql},
             {"SerialFirstScreen_PostgreSQL_Rankha", SerialFirstScreen_PostgreSQL_Rankha},
             {"SerialFirstScreen_PostgreSQL_BareSql", SerialFirstScreen_PostgreSQL_BareSql},
             {"SalesCsv_PostgreSQL_Rankha", SalesCsv_PostgreSQL_Rankha},
             {"SalesCsv_PostgreSQL_BareSql", SalesCsv_PostgreSQL_BareSql},
             {"SerialCsv_PostgreSQL_Rankha", SerialCsv_PostgreSQL_Rankha},
             {"SerialCsv_PostgreSQL_BareSql", SerialCsv_PostgreSQL_BareSql},
             {"Profit_PostgreSQL_Rankha", Profit_PostgreSQL_Rankha},
             {"Profit_PostgreSQL_BareSql", Profit_PostgreSQL_BareSql}})
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
}

// Also works when registerRuns was never called, since bare then stays null and db stays empty.
void close(PgContext &context)
{
    if (context.bare)
        PQfinish(context.bare);
    context.bare = nullptr;
    context.db.reset();
    pgc = nullptr;
}

} // namespace pgbench
#endif

// Prepares the working copy, fills the shared context, registers the SQLite runs, and registers
// the PostgreSQL runs when RANKHA_BENCH_PG is set, then runs them. It exits 2 on an unknown
// argument and 1 on any failure.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchArguments args;
    if (!args.parse(argc, argv, true))
        return 2;
    const QString cache = args.cache;

    BenchShop shop;
    shop.cacheFolder = cache;
    try {
        if (!shop.prepare(args.scale, false))
            return 1;
        Context context;
        // g points at this local, which lives until after RunSpecifiedBenchmarks returns.
        g = &context;
        context.db = std::make_unique<Database>(shop.databasePath);
        QString error;
        if (!context.db->open(&error))
            throw std::runtime_error(error.toStdString());
        // Opened read-write without the create flag, so a missing working copy fails here.
        if (sqlite3_open_v2(shop.databasePath.toUtf8().constData(), &context.bare, SQLITE_OPEN_READWRITE, nullptr)
            != SQLITE_OK)
            throw std::runtime_error("cannot open the bare connection");
        // The kept lot costs are made (once, when the working copy has none) before any run.
        LotCost::ensureCurrent(*context.db);
        // haveVat comes from the first tanisys row by of_id and is stored in the shared AppContext
        // that the listings are given.
        AppContext::instance().haveVat =
            context.db->scalar(QStringLiteral("SELECT have_vat FROM tanisys ORDER BY of_id")).toString();
        // A shop with VAT lists documents of kind '2' and any other shop kind '1'; the kind is the
        // fifth character of a document number.
        context.kind = AppContext::instance().haveVat == QLatin1String("1") ? "2" : "1";
        // The busiest month of sales and its year.
        const QString month =
            context.db
                ->scalar(QStringLiteral("SELECT substr(inv_date,7,4) || substr(inv_date,4,2) FROM invoice1"
                                        " GROUP BY 1 ORDER BY count(*) DESC, 1 LIMIT 1"))
                .toString();
        // month holds yyyymm, so left(4) is the year and mid(4,2) the month. monthTo is the day
        // before the next month's first, which is the month's last day whatever its length.
        context.monthFrom = QDate(month.left(4).toInt(), month.mid(4, 2).toInt(), 1);
        context.monthTo = context.monthFrom.addMonths(1).addDays(-1);
        context.yearFrom = QDate(context.monthFrom.year(), 1, 1);
        context.yearTo = QDate(context.monthFrom.year(), 12, 31);
        std::fprintf(stderr, "shop %s; month %s, year %d\n", qPrintable(shop.databasePath), qPrintable(month),
                     context.monthFrom.year());
        using Fn = void (*)(benchmark::State &);
        // Every run takes the month (0). Those marked true also take the year (1), and
        // GridMemory_Rankha also takes 2.
        for (const auto &[name, fn, years] : std::initializer_list<std::tuple<const char *, Fn, bool>>{
                 {"Sales_Rankha", Sales_Rankha, true},
                 {"Sales_BareSql", Sales_BareSql, true},
                 {"Vat_Rankha", Vat_Rankha, false},
                 {"Vat_BareSql", Vat_BareSql, false},
                 {"Value_Rankha", Value_Rankha, true},
                 {"Value_BareSql", Value_BareSql, true},
                 {"Best_Rankha", Best_Rankha, true},
                 {"Best_BareSql", Best_BareSql, true},
                 {"Profit_Rankha", Profit_Rankha, true},
                 {"Profit_BareSql", Profit_BareSql, true},
                 {"ProfitFirstScreen_Rankha", ProfitFirstScreen_Rankha, true},
                 {"ProfitFirstScreen_BareSql", ProfitFirstScreen_BareSql, true},
                 {"SalesFirstScreen_Rankha", SalesFirstScreen_Rankha, true},
                 {"SalesFirstScreen_BareSql", SalesFirstScreen_BareSql, true},
                 {"SerialFirstScreen_Rankha", SerialFirstScreen_Rankha, true},
                 {"SerialFirstScreen_BareSql", SerialFirstScreen_BareSql, true},
                 {"SalesCsv_Rankha", SalesCsv_Rankha, true},
                 {"SalesCsv_BareSql", SalesCsv_BareSql, true},
                 {"SerialCsv_Rankha", SerialCsv_Rankha, true},
                 {"SerialCsv_BareSql", SerialCsv_BareSql, true},
                 {"ProfitCsv_Rankha", ProfitCsv_Rankha, true},
                 {"ProfitCsv_BareSql", ProfitCsv_BareSql, true},
                 {"GridMemory_Rankha", GridMemory_Rankha, true}}) {
            auto *b = benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->Arg(0);
            if (years)
                b->Arg(1);
            if (fn == GridMemory_Rankha)
                b->Arg(2);
        }
#ifdef RANKHA_BENCH_LIBPQ
        // server outlives the benchmark runs and is closed before the SQLite connection.
        pgbench::PgContext server;
        const QString uri = qEnvironmentVariable("RANKHA_BENCH_PG");
        if (!uri.isEmpty()) {
            pgbench::registerRuns(uri, server);
            std::fprintf(stderr, "and the server %s\n", qPrintable(uri));
        }
#endif
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
#ifdef RANKHA_BENCH_LIBPQ
        pgbench::close(server);
#endif
        // The bare connection and then the program's Database are closed before the working copy
        // is deleted.
        sqlite3_close(context.bare);
        context.db.reset();
        shop.removeWorkingCopy();
    } catch (const std::exception &e) {
        // On any error the program exits with 1, and the working copy stays in the cache folder.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
