// Report runs on the --scale 10000 demonstration shop, from Process to a filled grid model:
// the program's report logic ("Rankha": the logic class, then the rows put into the grid's
// ReportRowsModel) beside the bare SQL of the same statements through the SQLite C API
// ("BareSql", rows only stepped). Both variants run interleaved in one process.
//
//   rankha_bench_reports [--cache DIR] [google benchmark flags]

#include "BareSql.h"
#include "BenchShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "reports/ProductList.h"
#include "rows/ReportRowsModel.h"
#include "stock/ExpiryReport.h"
#include "stock/ReorderReport.h"
#include "stock/StockCard.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Shared by every benchmark function through g: the program's Database, a raw SQLite handle on the
// same file, and the product code with the most invoice lines, held both as QString and as UTF-8
// for binding.
struct Context
{
    std::unique_ptr<Database> db;
    sqlite3 *bare = nullptr;
    QString busiest;
    std::string busiestUtf8;
};
// Set by main before any benchmark runs and cleared afterwards; the benchmark functions use it
// without checking.
Context *g = nullptr;

// The expiry bound, which Expiry_BareSql spells as '20251231'.
const QDate bound(2025, 12, 31);

void fill(ReportRows rows)
{
    // A fresh model on each call puts setRows into the timed Rankha variants. An empty result
    // throws, and main reports the throw as a setup failure.
    ReportRowsModel model;
    model.setRows(std::move(rows));
    if (model.rowCount() < 1)
        throw std::runtime_error("empty report");
    benchmark::DoNotOptimize(model.rows().get());
}

// Reads only column 0's text for each row, counts the rows, and resets the statement so the same
// prepared statement can be stepped again in the next iteration.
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

void ProductList_Rankha(benchmark::State &state)
{
    for (auto _ : state) {
        // The report object is built inside the loop, so its construction is timed, while the
        // BareSql variants prepare their statements once before the loop.
        ProductList list(*g->db);
        fill(list.run(ProductList::All, QString(), ProductList::ByName));
    }
}

void ProductList_BareSql(benchmark::State &state)
{
    Stmt products(g->bare, "SELECT * FROM product ORDER BY pro_no");
    // On hand = pro_total + received order1 quantity − sold invoice1 quantity; for example 10 + 5
    // − 3 = 12. Missing sums count as 0, so a product with no lines keeps its pro_total.
    Stmt onHand(g->bare, "SELECT p.pro_no, coalesce(p.pro_total, 0)"
                         " + coalesce((SELECT sum(l.pro_qty) FROM order1 l WHERE l.pro_no = p.pro_no), 0)"
                         " - coalesce((SELECT sum(l.pro_qty) FROM invoice1 l WHERE l.pro_no = p.pro_no), 0)"
                         " FROM product p ORDER BY p.pro_no");
    for (auto _ : state) {
        // Fewer than 1000 rows on the 10000-scale shop is taken as a wrong result, and the throw
        // ends the program.
        if (stepAll(products) < 1000 || stepAll(onHand) < 1000)
            throw std::runtime_error("short list");
    }
}

void Reorder_Rankha(benchmark::State &state)
{
    for (auto _ : state) {
        ReorderReport report(*g->db);
        fill(report.run(false, ReorderReport::ByCode));
    }
}

void Reorder_BareSql(benchmark::State &state)
{
    Stmt onHand(g->bare, "SELECT p.pro_no, coalesce(p.pro_total, 0)"
                         " + coalesce((SELECT sum(l.pro_qty) FROM order1 l WHERE l.pro_no = p.pro_no), 0)"
                         " - coalesce((SELECT sum(l.pro_qty) FROM invoice1 l WHERE l.pro_no = p.pro_no), 0)"
                         " FROM product p ORDER BY p.pro_no");
    // Reads the name and reorder level beside the on-hand figures; the comparison itself is not
    // done here, since rows are only stepped.
    Stmt products(g->bare, "SELECT pro_no, pro_name, pro_rorder FROM product ORDER BY pro_no");
    for (auto _ : state) {
        if (stepAll(onHand) < 1000 || stepAll(products) < 1000)
            throw std::runtime_error("short list");
    }
}

void Expiry_Rankha(benchmark::State &state)
{
    for (auto _ : state) {
        ExpiryReport report(*g->db);
        fill(report.run(ExpiryReport::All, QString(), bound, ExpiryReport::OrderName));
    }
}

void Expiry_BareSql(benchmark::State &state)
{
    // The lots with a line due by the bound (or a date that may not read), then every receipt
    // line of those lots with what was sold of the lot; the program shares the sales out by
    // expiry date over these rows.
    const std::string sold =
        "COALESCE((SELECT SUM(x.pro_qty) FROM invoice1 x WHERE x.pro_no = l.pro_no AND x.attrib = l.lot), 0)"
        " + CASE WHEN l.lot = '' THEN COALESCE((SELECT SUM(x.pro_qty) FROM invoice1 x"
        " WHERE x.pro_no = l.pro_no AND x.attrib IS NULL), 0) ELSE 0 END";
    // Dates are read as dd/mm/yyyy and rearranged to yyyymmdd for a text comparison: '15/06/2025'
    // becomes '20250615', which is <= '20251231'. The well-formed test accepts days 01–28 only,
    // and lot '' also draws sales whose attrib is NULL.
    const std::string sql =
        "SELECT g.pro_no, g.lot, COALESCE(r.exp_date,''), r.inv_no, r.pro_name, r.pro_unit, r.pro_qty, 1,"
        " g.sold, r.auto FROM (SELECT l.pro_no, l.lot, "
        + sold
        + " AS sold FROM (SELECT DISTINCT c.pro_no, COALESCE(c.attrib,'')"
          " AS lot FROM order1 c WHERE COALESCE(c.exp_date,'') <> '' AND ((substr(c.exp_date,7,4) || "
          "substr(c.exp_date,4,2)"
          " || substr(c.exp_date,1,2)) <= '20251231' OR NOT ("
          "length(c.exp_date) = 10 AND substr(c.exp_date,3,1) = '/' AND substr(c.exp_date,6,1) = '/'"
          " AND substr(c.exp_date,1,1) BETWEEN '0' AND '9' AND substr(c.exp_date,2,1) BETWEEN '0' AND '9'"
          " AND substr(c.exp_date,4,1) BETWEEN '0' AND '9' AND substr(c.exp_date,5,1) BETWEEN '0' AND '9'"
          " AND substr(c.exp_date,7,1) BETWEEN '0' AND '9' AND substr(c.exp_date,8,1) BETWEEN '0' AND '9'"
          " AND substr(c.exp_date,9,1) BETWEEN '0' AND '9' AND substr(c.exp_date,10,1) BETWEEN '0' AND '9'"
          " AND substr(c.exp_date,4,2) BETWEEN '01' AND '12' AND substr(c.exp_date,1,2) BETWEEN '01' AND '28'))) l) g"
          " JOIN order1 r ON r.pro_no = g.pro_no AND COALESCE(r.attrib,'') = g.lot";
    // Prepared once, so only the stepping is timed.
    Stmt q(g->bare, sql.c_str());
    for (auto _ : state) {
        if (stepAll(q) < 1)
            throw std::runtime_error("empty list");
    }
}

void StockCard_Rankha(benchmark::State &state)
{
    for (auto _ : state) {
        StockCard card(*g->db);
        // The card covers the busiest product over 2025.
        fill(card.run(g->busiest, QStringLiteral("20250101"), QStringLiteral("20251231"), {"1", "1"}).rows);
    }
}

void StockCard_BareSql(benchmark::State &state)
{
    // Rearranges dd/mm/yyyy into a sortable yyyymmdd; for example '03/03/2024' gives '20240303'.
    const char *key = "(substr(h.inv_date,7,4) || substr(h.inv_date,4,2) || substr(h.inv_date,1,2))";
    const std::string keyed = "SELECT pro_total FROM product WHERE pro_no = ?1";
    // Sums each product's quantity before the period start ?2, grouped by the fifth character of
    // the document number ('POSA1000001' gives 'A').
    auto before = [&](const char *head, const char *line) {
        return std::string("SELECT substr(h.inv_no,5,1), SUM(l.pro_qty) FROM ") + head + " h JOIN " + line
               + " l ON l.inv_no = h.inv_no WHERE l.pro_no = ?1 AND " + key + " < ?2 GROUP BY substr(h.inv_no,5,1)";
    };
    // side is 0 for order lines and 1 for invoice lines, so one UNION ALL yields both directions
    // of stock movement.
    auto part = [&](const char *side, const char *head, const char *line) {
        return std::string("SELECT ") + side + " AS side, " + key
               + " AS dkey, h.inv_no, h.inv_date, COALESCE(l.inv_time,'') AS inv_time, h.due_date, h.cust_no, "
                 "h.cust_name,"
                 " l.pro_no, l.pro_name, l.pro_qty, l.pro_unit, l.unit_price, l.tax_rate, l.price, l.auto, l.tax FROM "
               + head + " h JOIN " + line + " l ON l.inv_no = h.inv_no WHERE l.pro_no = ?1 AND " + key
               + " BETWEEN ?2 AND ?3";
    };
    Stmt k(g->bare, keyed.c_str());
    const std::string b1 = before("order0", "order1"), b2 = before("invoice", "invoice1");
    Stmt before1(g->bare, b1.c_str());
    Stmt before2(g->bare, b2.c_str());
    const std::string lines =
        part("0", "order0", "order1") + " UNION ALL " + part("1", "invoice", "invoice1") + " ORDER BY 2, 5, 1, 3, 16";
    Stmt period(g->bare, lines.c_str());
    for (auto _ : state) {
        // All four statements get the product code as ?1, all but k get the start date as ?2, and
        // only period takes the end date as ?3.
        for (Stmt *s : {&k, &before1, &before2, &period}) {
            s->text(1, g->busiestUtf8);
            if (s != &k)
                s->text(2, "20250101");
        }
        period.text(3, "20251231");
        stepAll(k);
        stepAll(before1);
        stepAll(before2);
        // Fewer than 100 period lines throws; this relies on the busiest product having that many
        // lines in 2025.
        if (stepAll(period) < 100)
            throw std::runtime_error("short card");
    }
}

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular)
    { }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            // Only plain iteration runs without error are kept; aggregate rows are skipped, and a
            // repeated name keeps the last time reported.
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                cpu[r.benchmark_name()] = r.GetAdjustedCPUTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nour CPU time as a ratio of the bare SQL's:\n");
        for (const auto &[name, time] : cpu) {
            // Pairs X_Rankha with X_BareSql by replacing the 7-character "_Rankha". For example,
            // Reorder at 12 ms CPU against 4 ms prints "Reorder 3.00x". A missing or zero bare
            // time prints nothing.
            const auto at = name.find("_Rankha");
            if (at == std::string::npos)
                continue;
            std::string bare = name;
            bare.replace(at, 7, "_BareSql");
            const auto it = cpu.find(bare);
            if (it != cpu.end() && it->second > 0)
                std::printf("  %-16s %6.2fx\n", name.substr(0, at).c_str(), time / it->second);
        }
    }
    std::map<std::string, double> cpu;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchArguments args;
    if (!args.parse(argc, argv, false))
        return 2;
    const QString cache = args.cache;

    BenchShop shop;
    shop.cacheFolder = cache;
    try {
        if (!shop.prepare(10000, false))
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
        // Picks the product with the most invoice lines, with ties going to the lowest pro_no, so
        // the same product is chosen on every run of the same shop.
        context.busiest = context.db
                              ->scalar(QStringLiteral("SELECT pro_no FROM invoice1 GROUP BY pro_no"
                                                      " ORDER BY count(*) DESC, pro_no LIMIT 1"))
                              .toString();
        context.busiestUtf8 = context.busiest.toStdString();
        std::fprintf(stderr, "shop %s; stock card of %s over 2025\n", qPrintable(shop.databasePath),
                     qPrintable(context.busiest));
        // Interleaved: each report's two variants run one after the other.
        for (const auto &[name, fn] : std::initializer_list<std::pair<const char *, void (*)(benchmark::State &)>>{
                 {"ProductList_Rankha", ProductList_Rankha},
                 {"ProductList_BareSql", ProductList_BareSql},
                 {"Reorder_Rankha", Reorder_Rankha},
                 {"Reorder_BareSql", Reorder_BareSql},
                 {"Expiry_Rankha", Expiry_Rankha},
                 {"Expiry_BareSql", Expiry_BareSql},
                 {"StockCard_Rankha", StockCard_Rankha},
                 {"StockCard_BareSql", StockCard_BareSql}})
            benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond);
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        // The program connection and the raw handle are closed before g is cleared.
        context.db.reset();
        sqlite3_close(context.bare);
        g = nullptr;
    } catch (const std::exception &e) {
        // Catches throws from setup and from the benchmarks' result checks alike; the working copy
        // is removed on this path as well as after a normal run.
        std::fprintf(stderr, "benchmark setup failed: %s\n", e.what());
        shop.removeWorkingCopy();
        return 1;
    }
    shop.removeWorkingCopy();
    return 0;
}
