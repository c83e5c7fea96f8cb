// Listing runs on the --scale 10000 demonstration shop (about a million sale lines), from
// Process to a filled grid model: the program's listing logic ("Rankha": the logic class, then
// the rows put into the grid's ReportRowsModel) beside the bare SQL of the same statement
// through the SQLite C API ("BareSql", rows only stepped). Both run interleaved in one process,
// over the busiest month and the busiest year of the shop.
//
//   rankha_bench_listings [--cache DIR] [--scale N] [google benchmark flags]

#include "BareSql.h"
#include "BenchShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "reports/BestSellers.h"
#include "reports/ProfitListing.h"
#include "reports/SalesListing.h"
#include "reports/SerialListing.h"
#include "reports/ValueSummary.h"
#include "reports/VatListing.h"
#include "rows/ReportCsv.h"
#include "rows/ReportRowsModel.h"
#include "rows/RowPageSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace {

struct Context
{
    std::unique_ptr<Database> db;
    sqlite3 *bare = nullptr;
    QDate monthFrom, monthTo, yearFrom, yearTo;
    std::string kind;
};
Context *g = nullptr;

const char *kKey = "(substr(h.inv_date,7,4) || substr(h.inv_date,4,2) || substr(h.inv_date,1,2))";

void fill(ReportRows rows)
{
    ReportRowsModel model;
    model.setRows(std::move(rows));
    benchmark::DoNotOptimize(model.rows().get());
}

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

std::string key(const QDate &d)
{
    return d.toString(QStringLiteral("yyyyMMdd")).toStdString();
}

bool wholeYear(const benchmark::State &state)
{
    return state.range(0) == 1;
}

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
    const std::string sql =
        std::string(
            "SELECT h.INV_NO, h.INV_DATE, h.INV_TIME, h.REF_ORDER, h.OF_NO, h.CUST_NO, h.CUST_NAME, h.SALE_NO,"
            " h.SALE_NAME, h.CUST_DISC, h.TOTAL, h.DISCOUNT, h.TAX, h.SUM_TOTAL, l.PRO_NO, l.PRO_NAME, l.ATTRIB,"
            " l.ATTRIB2, l.PRO_QTY, l.PRO_UNIT, l.UNIT_PRICE, l.DISCOUNT, l.PRICE, l.TAX_RATE, l.TAX, l.TOTAL,"
            " l.STK_POST, l.TYPE_PRICE FROM invoice h JOIN invoice1 l ON l.INV_NO = h.INV_NO WHERE ")
        + kKey + " BETWEEN substr(?1, 1, 8) AND substr(?2, 1, 8) AND (" + kKey
        + " || COALESCE(h.INV_TIME, '')) BETWEEN ?1 AND ?2 AND substr(h.INV_NO, 5, 1) = ?3 ORDER BY " + kKey
        + ", h.INV_TIME, h.INV_NO, l.AUTO";
    Stmt q(g->bare, sql.c_str());
    for (auto _ : state) {
        q.text(1, key(wholeYear(state) ? g->yearFrom : g->monthFrom) + "00:00:00");
        q.text(2, key(wholeYear(state) ? g->yearTo : g->monthTo) + "23:59:59");
        q.text(3, g->kind);
        stepAll(q);
    }
}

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

void Value_BareSql(benchmark::State &state)
{
    const std::string a = "SELECT SUM_TOTAL FROM invoice WHERE (substr(INV_DATE,7,4) || substr(INV_DATE,4,2) ||"
                          " substr(INV_DATE,1,2)) BETWEEN ?1 AND ?2";
    const std::string b = "SELECT SUM_TOTAL FROM order0 WHERE (substr(INV_DATE,7,4) || substr(INV_DATE,4,2) ||"
                          " substr(INV_DATE,1,2)) BETWEEN ?1 AND ?2";
    Stmt sales(g->bare, a.c_str());
    Stmt buys(g->bare, b.c_str());
    for (auto _ : state) {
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

SalesListing::Query salesQuery(const benchmark::State &state)
{
    SalesListing::Query q;
    q.from = wholeYear(state) ? g->yearFrom : g->monthFrom;
    q.to = wholeYear(state) ? g->yearTo : g->monthTo;
    q.order = SalesListing::Order::Date;
    return q;
}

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
    return "(CASE WHEN " + u + " < 0 THEN -((50 - " + u + ") / 100) ELSE (" + u + " + 50) / 100 END * 100)";
}

std::string bareTotals(const std::string &fromWhere)
{
    return "SELECT COUNT(*), SUM(N), SUM(LT), SUM(LX), SUM(HD), SUM(HX), SUM(HN) FROM (SELECT COUNT(*) AS N,"
           " sum("
           + round2("l.TOTAL") + ") AS LT, sum(" + round2("l.TAX") + ") AS LX, MIN(" + round2("h.DISCOUNT")
           + ") AS HD, MIN(" + round2("h.TAX") + ") AS HX, MIN(" + round2("h.SUM_TOTAL") + ") AS HN " + fromWhere
           + " GROUP BY h.INV_NO || '') docs";
}

const std::string kSalesFromWhere = std::string("FROM invoice h JOIN invoice1 l ON l.INV_NO = h.INV_NO WHERE ") + kKey
                                    + " BETWEEN substr(?1, 1, 8) AND substr(?2, 1, 8) AND (" + kKey
                                    + " || COALESCE(h.INV_TIME, '')) BETWEEN ?1 AND ?2 AND substr(h.INV_NO, 5, 1) = ?3";
const std::string kSalesColumns =
    "SELECT h.INV_NO, h.INV_DATE, h.INV_TIME, h.REF_ORDER, h.OF_NO, h.CUST_NO, h.CUST_NAME, h.SALE_NO,"
    " h.SALE_NAME, h.CUST_DISC, h.TOTAL, h.DISCOUNT, h.TAX, h.SUM_TOTAL, l.PRO_NO, l.PRO_NAME, l.ATTRIB,"
    " l.ATTRIB2, l.PRO_QTY, l.PRO_UNIT, l.UNIT_PRICE, l.DISCOUNT, l.PRICE, l.TAX_RATE, l.TAX, l.TOTAL,"
    " l.STK_POST, l.TYPE_PRICE ";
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
    const int columns = sqlite3_column_count(q.s);
    while (q.row()) {
        for (int i = 0; i < columns; ++i)
            benchmark::DoNotOptimize(sqlite3_column_text(q.s, i));
        ++n;
    }
    q.reset();
    return n;
}

void SalesFirstScreen_BareSql(benchmark::State &state)
{
    Stmt totals(g->bare, bareTotals(kSalesFromWhere).c_str());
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

const std::string kSerialFromWhere = std::string("FROM invoice h JOIN invoice1 l ON l.INV_NO = h.INV_NO WHERE ") + kKey
                                     + " BETWEEN ?1 AND ?2 AND substr(h.INV_NO, 5, 1) = ?3";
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

void SerialFirstScreen_BareSql(benchmark::State &state)
{
    Stmt totals(g->bare, bareTotals(kSerialFromWhere).c_str());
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
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("rankha-bench-sales.csv"));
    for (auto _ : state) {
        SalesListing listing(*g->db, AppContext::instance());
        ListingPages<SalesListing> pages(listing, salesQuery(state), 0);
        ReportCsv::save(pages, path);
    }
    QFile::remove(path);
}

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
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QString text = QString::fromLatin1(f.readAll());
    const QRegularExpression re(QString::fromLatin1(name) + QStringLiteral(":\\s+(\\d+) kB"));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() / 1024.0 : 0;
}

// Memory with the year's sales listing open in the grid's model: /0 its first screen, /1 after
// Ctrl+End (the grid at the last row), /2 after Ctrl+End and a row of each of the first blocks
// shown, one more block than the model keeps. Resident size after the run and the process's
// peak, in MB; run alone (--benchmark_filter=GridMemory/0, then /1 and /2 in other runs) for
// the peak to be this benchmark's.
void GridMemory_Rankha(benchmark::State &state)
{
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
            for (int b = 0; b <= ReportRowsModel::kKeptBlocks; ++b)
                benchmark::DoNotOptimize(model->row(b * ReportRowsModel::kBlockRows));
        }
        benchmark::DoNotOptimize(model->rowCount());
    }
    state.counters["rows"] = model->rowCount();
    state.counters["blocks"] = model->heldBlocks();
    state.counters["rss_MB"] = procMegabytes("VmRSS");
    state.counters["peak_MB"] = procMegabytes("VmHWM");
}

void SerialCsv_BareSql(benchmark::State &state)
{
    Stmt rows(g->bare, (kSerialColumns + kSerialFromWhere + " ORDER BY h.INV_NO, l.AUTO").c_str());
    for (auto _ : state) {
        bindSerial(rows, state);
        stepAllColumns(rows);
    }
}

} // namespace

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
        g = &context;
        context.db = std::make_unique<Database>(shop.databasePath);
        QString error;
        if (!context.db->open(&error))
            throw std::runtime_error(error.toStdString());
        if (sqlite3_open_v2(shop.databasePath.toUtf8().constData(), &context.bare, SQLITE_OPEN_READWRITE, nullptr)
            != SQLITE_OK)
            throw std::runtime_error("cannot open the bare connection");
        AppContext::instance().haveVat =
            context.db->scalar(QStringLiteral("SELECT have_vat FROM tanisys ORDER BY of_id")).toString();
        context.kind = AppContext::instance().haveVat == QLatin1String("1") ? "2" : "1";
        // The busiest month of sales and its year.
        const QString month =
            context.db
                ->scalar(QStringLiteral("SELECT substr(inv_date,7,4) || substr(inv_date,4,2) FROM invoice1"
                                        " GROUP BY 1 ORDER BY count(*) DESC, 1 LIMIT 1"))
                .toString();
        context.monthFrom = QDate(month.left(4).toInt(), month.mid(4, 2).toInt(), 1);
        context.monthTo = context.monthFrom.addMonths(1).addDays(-1);
        context.yearFrom = QDate(context.monthFrom.year(), 1, 1);
        context.yearTo = QDate(context.monthFrom.year(), 12, 31);
        std::fprintf(stderr, "shop %s; month %s, year %d\n", qPrintable(shop.databasePath), qPrintable(month),
                     context.monthFrom.year());
        using Fn = void (*)(benchmark::State &);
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
                 {"SalesFirstScreen_Rankha", SalesFirstScreen_Rankha, true},
                 {"SalesFirstScreen_BareSql", SalesFirstScreen_BareSql, true},
                 {"SerialFirstScreen_Rankha", SerialFirstScreen_Rankha, true},
                 {"SerialFirstScreen_BareSql", SerialFirstScreen_BareSql, true},
                 {"SalesCsv_Rankha", SalesCsv_Rankha, true},
                 {"SalesCsv_BareSql", SalesCsv_BareSql, true},
                 {"SerialCsv_Rankha", SerialCsv_Rankha, true},
                 {"SerialCsv_BareSql", SerialCsv_BareSql, true},
                 {"GridMemory_Rankha", GridMemory_Rankha, true}}) {
            auto *b = benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->Arg(0);
            if (years)
                b->Arg(1);
            if (fn == GridMemory_Rankha)
                b->Arg(2);
        }
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        sqlite3_close(context.bare);
        context.db.reset();
        shop.removeWorkingCopy();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
