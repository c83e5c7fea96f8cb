// Stock and counter benchmarks on a --scale 10000 demonstration shop. Each piece of work is
// measured twice: through the program's own classes ("Rankha") and as the bare SQL statements
// of the same work through the SQLite C API with statements prepared once ("BareSql"). The
// figure that matters is the ratio of the two.
//
//   rankha_bench [--cache DIR] [--covering] [--nosync] [google benchmark flags]
//
// --cache     where the generated shop is kept (default $RANKHA_BENCH_CACHE, else
//             ~/.cache/rankha-bench)
// --covering  give the working copy line indexes that also hold pro_qty
// --nosync    PRAGMA synchronous = OFF on both connections (shows the CPU cost of a write
//             without the disk flush of its commit)

#include "BareSql.h"
#include "BenchShop.h"

#include "core/Database.h"
#include "core/Money.h"
#include "pricing/BillTotals.h"
#include "pricing/Pricing.h"
#include "pricing/PricingScale.h"
#include "stock/StockGuard.h"
#include "stock/StockModel.h"
#include "stock/StockPosting.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// What every benchmark shares.

struct ProductRef
{
    QString code;
    QString lot;
    // UTF-8 copies are made once in productRefs, so the bare variants bind text without converting
    // a QString inside the timed loop.
    std::string codeUtf8;
    std::string lotUtf8;
};

// Shared by every benchmark through g: two connections to the same working copy of the shop, one
// wrapped by the program's Database and StockModel and one raw sqlite3 handle, plus the product
// lists, pricing thresholds and bills that main prepares before any benchmark runs.
struct Context
{
    std::unique_ptr<Database> db;
    std::unique_ptr<StockModel> stock;
    sqlite3 *bare = nullptr;
    std::vector<ProductRef> onHandProducts; // stock-tracked products with lines
    std::vector<ProductRef> saleProducts; // products the counter benchmark sells
    // Loaded by PricingScale::load in main and passed to Pricing::EntryUnitPrice on every counter
    // line.
    std::array<Money, 5> thresholds{};
    QString typeVat;
    QString reprGroup;
    QString reprBillRankha;
    QString reprBillBare;
    // Bumped by newBill for every bill of every variant, so bill numbers never repeat within one
    // run even across prefixes.
    int billCounter = 0;
};

// Set only inside main's try block; the benchmark functions dereference it unchecked, so they must
// run while main holds it.
Context *g = nullptr;

// Inserts an invoice header with zero totals through the program's Database and returns its
// number. For example, prefix "BNCR1" with the counter at 7 gives "BNCR1000007"; the six-digit
// zero padding only sets a minimum width.
QString newBill(const char *prefix)
{
    const QString bill =
        QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(++g->billCounter, 6, 10, QLatin1Char('0'));
    g->db->exec(QStringLiteral("INSERT INTO invoice (inv_no, of_no, inv_type, inv_date, inv_time, cust_no, cust_name,"
                               " tax_rate, total, tax, sum_total, earn, discount, fg_bill, fg_money, fg_ok)"
                               " VALUES (:b, '000', '1', '31/12/2025', '12:00:00', '0', 'walk-in', 7, 0, 0, 0, 0, 0,"
                               " 0, 0, 1)"),
                {{QStringLiteral("b"), bill}});
    return bill;
}

// One row of three scalar subqueries: the quantity on order lines with stk_post 2.00, the quantity
// on invoice lines with stk_post 1.00, and the product's pro_total. total() yields 0.0 when no
// line matches, so the arithmetic never meets NULL from the first two columns.
const char *const bareOnHandSql =
    "SELECT (SELECT total(pro_qty) FROM order1 WHERE pro_no = ?1 AND attrib = ?2 AND stk_post = 2.00),"
    "       (SELECT total(pro_qty) FROM invoice1 WHERE pro_no = ?1 AND attrib = ?2 AND stk_post = 1.00),"
    "       (SELECT pro_total FROM product WHERE pro_no = ?1)";

// ---------------------------------------------------------------------------------------------
// 1. The on-hand quantity of one product (its default lot).

void OnHandOne_Rankha(benchmark::State &state)
{
    size_t i = 0;
    for (auto _ : state) {
        // Round-robin over the list, so consecutive iterations hit different products rather than
        // a single cached one.
        const ProductRef &p = g->onHandProducts[i++ % g->onHandProducts.size()];
        benchmark::DoNotOptimize(g->stock->onHand(p.code, p.lot));
    }
}

void OnHandOne_BareSql(benchmark::State &state)
{
    // Prepared once outside the loop, so only bind, step and reset are timed.
    Stmt q(g->bare, bareOnHandSql);
    size_t i = 0;
    for (auto _ : state) {
        const ProductRef &p = g->onHandProducts[i++ % g->onHandProducts.size()];
        q.text(1, p.codeUtf8);
        q.text(2, p.lotUtf8);
        q.row();
        // On hand is pro_total plus the order quantity minus the invoice quantity: 100 + 20 - 5
        // gives 115.
        benchmark::DoNotOptimize(sqlite3_column_double(q.s, 2) + sqlite3_column_double(q.s, 0)
                                 - sqlite3_column_double(q.s, 1));
        // Reset lets the next iteration step the same statement again; its bindings are
        // overwritten by the next text() calls.
        q.reset();
    }
}

// ---------------------------------------------------------------------------------------------
// 2. Adding one counter-sale line: look-up, price, guard, insert (guard again inside the
// transaction), totals, header update, commit. A new bill every 20 lines.

const char *const productSql =
    "SELECT pro_no, pro_name, pro_unit, pro_mix, lot_default, cut_stock, pro_bprice, tax_rate, type_price,"
    " pro_sprice, pro_sp2, pro_sp3, pro_sp4, pro_sp5, scale1, scale2, scale3, scale4, scale5,"
    " price1_mix, price2_mix, price3_mix FROM product WHERE pro_no = ?";

void AddCounterLine_Rankha(benchmark::State &state)
{
    Database &db = *g->db;
    QString bill;
    size_t i = 0;
    // The shared SQL uses a positional ?, which becomes the named :p that Database::exec binds by
    // name; productSql holds exactly one ?.
    const QString productQuery = QString::fromLatin1(productSql).replace(QStringLiteral("?"), QStringLiteral(":p"));
    for (auto _ : state) {
        // Every 20th line, starting with the first, opens a new bill with timing paused, so the
        // header insert is not measured.
        if (i % 20 == 0) {
            state.PauseTiming();
            bill = newBill("BNCR1");
            state.ResumeTiming();
        }
        const ProductRef &ref = g->saleProducts[i++ % g->saleProducts.size()];
        QSqlQuery q = db.exec(productQuery, {{QStringLiteral("p"), ref.code}});
        if (!q.next())
            throw std::runtime_error("product missing");
        PriceProduct priced;
        priced.proNo = q.value(0).toString();
        // Columns 9 to 13 are pro_sprice and pro_sp2 to pro_sp5, filling prices[0] to prices[4].
        for (int l = 0; l < 5; ++l)
            priced.prices[l] = Money::fromDouble(q.value(9 + l).toDouble());
        priced.typePrice = q.value(8).toString();
        priced.proMix = q.value(3).toString();
        priced.taxRate = Money::fromDouble(q.value(7).toDouble());
        SaleLineValues line;
        line.invNo = bill;
        line.ofNo = QStringLiteral("000");
        line.invDate = QStringLiteral("31/12/2025");
        line.invTime = QStringLiteral("12:00:00");
        line.custNo = QStringLiteral("0");
        line.proNo = priced.proNo;
        line.proName = q.value(1).toString();
        line.proUnit = q.value(2).toString();
        line.proMix = priced.proMix;
        line.attrib = q.value(4).toString();
        line.cutStock = q.value(5).toString();
        line.sPrice = Money::fromDouble(q.value(6).toDouble());
        line.taxRate = priced.taxRate;
        line.vStatus = g->typeVat;
        // Releases the read query before the writes that follow in the transaction.
        q.finish();
        // Money::Scale units make one whole unit, so every line sells a quantity of 1.
        line.proQty = Money::fromUnits(Money::Scale);
        line.unitPrice = Pricing::EntryUnitPrice(priced, line.proQty, QStringLiteral("A"), g->thresholds);
        // A true result is a refusal; it can only happen if main's raise of pro_total did not keep
        // the product sellable.
        if (StockGuard::saleAdd(*g->stock, line.proNo, line.attrib, line.cutStock, line.proQty,
                                SaleBasis::OnHandAnyPost))
            throw std::runtime_error("refused before the write");
        const Pricing::Amounts a =
            Pricing::LineAmounts(line.unitPrice, line.proQty, Money(), line.taxRate, 1, g->typeVat);
        line.price = a.price;
        line.tax = a.tax;
        line.total = a.total;
        // The guarded insert, the totals read and the header update share this transaction and
        // become visible together at commit.
        Transaction t(db);
        if (!StockPosting::insertSaleLineGuarded(*g->stock, line, SaleBasis::OnHandAnyPost).ok())
            throw std::runtime_error("refused inside the write");
        // Recomputes the bill's totals from its stored lines, including the one just inserted.
        const BillTotals totals = BillTotals::fromStored(db, 1, bill, g->typeVat, Money());
        db.exec(QStringLiteral("UPDATE invoice SET sale_no = :sn, sale_name = :sm, total = :t, discount = :d, tax = :x,"
                               " sum_total = :s WHERE inv_no = :b"),
                {{QStringLiteral("sn"), QStringLiteral("S001")},
                 {QStringLiteral("sm"), QStringLiteral("cashier")},
                 {QStringLiteral("t"), totals.total.toDouble()},
                 {QStringLiteral("d"), totals.discount.toDouble()},
                 {QStringLiteral("x"), totals.tax.toDouble()},
                 {QStringLiteral("s"), totals.sumTotal.toDouble()},
                 {QStringLiteral("b"), bill}});
        t.commit();
    }
}

// The same work as bare statements: product look-up, an on-hand read before the write and again
// after BEGIN IMMEDIATE in place of the two guard checks, the line insert, a sum over the bill's
// lines, the header update and the commit.
void AddCounterLine_BareSql(benchmark::State &state)
{
    sqlite3 *db = g->bare;
    Stmt product(db, productSql);
    // Unlike bareOnHandSql this counts lines whatever their stk_post, matching the OnHandAnyPost
    // basis the class-based variant passes to the guard.
    Stmt onHand(db, "SELECT (SELECT total(pro_qty) FROM order1 WHERE pro_no = ?1 AND attrib = ?2),"
                    "       (SELECT total(pro_qty) FROM invoice1 WHERE pro_no = ?1 AND attrib = ?2),"
                    "       (SELECT pro_total FROM product WHERE pro_no = ?1)");
    Stmt begin(db, "BEGIN IMMEDIATE");
    Stmt commit(db, "COMMIT");
    Stmt insert(db,
                "INSERT INTO invoice1 (inv_no, of_no, inv_date, inv_time, cust_no, pro_no, pro_name, pro_mix, attrib,"
                " attrib2, pro_qty, pro_unit, unit_price, earn, warn_date, discount, v_status, price, s_price, fg_bill,"
                " p_bill, tax_rate, tax, total, cut_stock, stk_post)"
                " VALUES (?, '000', '31/12/2025', '12:00:00', '0', ?, ?, ?, ?, '', 1, ?, ?, 0, '', 0, ?, ?, ?, 0, '',"
                " ?, 0, ?, ?, 1)");
    Stmt lines(db, "SELECT pro_qty, unit_price, discount, tax_rate FROM invoice1 WHERE inv_no = ? ORDER BY auto");
    Stmt header(db, "UPDATE invoice SET sale_no = 'S001', sale_name = 'cashier', total = ?, discount = 0, tax = 0,"
                    " sum_total = ? WHERE inv_no = ?");
    std::string bill;
    const std::string typeVat = g->typeVat.toStdString();
    size_t i = 0;
    for (auto _ : state) {
        if (i % 20 == 0) {
            state.PauseTiming();
            bill = newBill("BNCB1").toStdString();
            state.ResumeTiming();
        }
        const ProductRef &ref = g->saleProducts[i++ % g->saleProducts.size()];
        product.text(1, ref.codeUtf8);
        if (!product.row())
            throw std::runtime_error("product missing");
        // Text columns are copied into std::string before reset, because the pointers SQLite
        // returns stop being valid once the statement is reset or stepped.
        const std::string name(reinterpret_cast<const char *>(sqlite3_column_text(product.s, 1)));
        const std::string unit(reinterpret_cast<const char *>(sqlite3_column_text(product.s, 2)));
        const std::string mix(reinterpret_cast<const char *>(sqlite3_column_text(product.s, 3)));
        const std::string lot(reinterpret_cast<const char *>(sqlite3_column_text(product.s, 4)));
        const std::string cut(reinterpret_cast<const char *>(sqlite3_column_text(product.s, 5)));
        const double cost = sqlite3_column_double(product.s, 6);
        const double rate = sqlite3_column_double(product.s, 7);
        // Column 9 is pro_sprice; it serves as unit price, price and total of the line, since the
        // quantity is fixed at 1 in the insert.
        const double price = sqlite3_column_double(product.s, 9);
        product.reset();
        // Pass 0 is the read before the write and pass 1 the read inside the transaction; the
        // value is only read, never compared.
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1)
                begin.done();
            onHand.text(1, ref.codeUtf8);
            onHand.text(2, lot);
            onHand.row();
            benchmark::DoNotOptimize(sqlite3_column_double(onHand.s, 0));
            onHand.reset();
        }
        insert.text(1, bill);
        insert.text(2, ref.codeUtf8);
        insert.text(3, name);
        insert.text(4, mix);
        insert.text(5, lot);
        insert.text(6, unit);
        insert.real(7, price);
        insert.text(8, typeVat);
        insert.real(9, price);
        insert.real(10, cost);
        insert.real(11, rate);
        insert.real(12, price);
        insert.text(13, cut);
        insert.done();
        lines.text(1, bill);
        double total = 0;
        // The bill total is the sum of quantity times unit price: lines of 1 at 12.50 and 3 at
        // 2.00 give 18.50.
        while (lines.row())
            total += sqlite3_column_double(lines.s, 0) * sqlite3_column_double(lines.s, 1);
        lines.reset();
        // Total and sum_total both get the line sum; discount and tax are written as 0 by the
        // statement itself.
        header.real(1, total);
        header.real(2, total);
        header.text(3, bill);
        header.done();
        // Ends the transaction begun in pass 1 of the loop above.
        commit.done();
    }
}

// ---------------------------------------------------------------------------------------------
// 3. Repricing a mixed-sale group on a bill of 30 lines.

void RepriceMixGroup30_Rankha(benchmark::State &state)
{
    // Built once; each iteration reprices the same bill built in main, so every iteration works on
    // the same 30 lines.
    RepriceContext c;
    c.kind = 1;
    c.autoMix = QStringLiteral("1");
    c.typeVat = g->typeVat;
    for (auto _ : state) {
        // Any status other than Repriced aborts the run by throwing.
        if (Pricing::RepriceMixGroup(*g->db, c, g->reprBillRankha, g->reprGroup).status
            != RepriceOutcome::Status::Repriced)
            throw std::runtime_error("repricing failed");
    }
}

// Reprices inside one transaction: reads the group's first scale_mix row, reads every line of the
// bill joined to its product, writes each line back, then the header.
void RepriceMixGroup30_BareSql(benchmark::State &state)
{
    sqlite3 *db = g->bare;
    Stmt begin(db, "BEGIN IMMEDIATE");
    Stmt commit(db, "COMMIT");
    Stmt steps(db, "SELECT pro_qty1, pro_qty2, pro_qty3 FROM scale_mix WHERE pro_mix = ? ORDER BY auto LIMIT 1");
    Stmt lines(db, "SELECT l.auto, l.pro_no, l.pro_mix, l.pro_qty, l.unit_price, l.discount, l.s_price, l.tax_rate,"
                   " p.rowid, p.pro_no, p.pro_sprice, p.pro_sp2, p.pro_sp3, p.pro_sp4, p.pro_sp5, p.scale1, p.scale2,"
                   " p.scale3, p.scale4, p.scale5, p.price1_mix, p.price2_mix, p.price3_mix, p.type_price, p.pro_mix,"
                   " p.tax_rate FROM invoice1 l LEFT JOIN product p ON p.pro_no = l.pro_no WHERE l.inv_no = ?"
                   " ORDER BY l.auto");
    Stmt update(db,
                "UPDATE invoice1 SET pro_qty = ?, unit_price = ?, discount = ?, price = ?, s_price = ?, tax_rate = ?,"
                " tax = ?, total = ? WHERE auto = ?");
    Stmt header(db, "UPDATE invoice SET total = ?, discount = 0, tax = 0, sum_total = ? WHERE inv_no = ?");
    const std::string group = g->reprGroup.toStdString();
    const std::string bill = g->reprBillBare.toStdString();
    struct Row
    {
        // The line's auto key, bound in the update's WHERE.
        sqlite3_int64 id;
        double qty, price, discount, cost, rate;
    };
    // Reused across iterations; clear() keeps the capacity, so after the first iteration no
    // reallocation happens.
    std::vector<Row> rows;
    for (auto _ : state) {
        begin.done();
        steps.text(1, group);
        steps.row();
        benchmark::DoNotOptimize(sqlite3_column_double(steps.s, 0));
        steps.reset();
        rows.clear();
        lines.text(1, bill);
        while (lines.row()) {
            // Fills id, qty, price, discount, cost and rate from columns 0 (l.auto), 3
            // (l.pro_qty), 20 (p.price1_mix), 5 (l.discount), 6 (l.s_price) and 7 (l.tax_rate).
            rows.push_back({sqlite3_column_int64(lines.s, 0), sqlite3_column_double(lines.s, 3),
                            sqlite3_column_double(lines.s, 20), sqlite3_column_double(lines.s, 5),
                            sqlite3_column_double(lines.s, 6), sqlite3_column_double(lines.s, 7)});
        }
        lines.reset();
        double total = 0;
        // Each line's price and total are quantity times price with tax 0: 2 at 4.50 gives 9.00,
        // which is also added to the bill total.
        for (const Row &r : rows) {
            update.real(1, r.qty);
            update.real(2, r.price);
            update.real(3, r.discount);
            update.real(4, r.qty * r.price);
            update.real(5, r.cost);
            update.real(6, r.rate);
            update.real(7, 0);
            update.real(8, r.qty * r.price);
            // Bound through the raw handle so the key stays a 64-bit integer instead of going
            // through real().
            sqlite3_bind_int64(update.s, 9, r.id);
            update.done();
            total += r.qty * r.price;
        }
        header.real(1, total);
        header.real(2, total);
        header.text(3, bill);
        header.done();
        commit.done();
    }
}

// ---------------------------------------------------------------------------------------------
// 4. The on-hand quantity of every product in one list.

void OnHandList_Rankha(benchmark::State &state)
{
    for (auto _ : state) {
        // Fewer than 1000 rows means the shop is smaller than the one prepared, so the run stops
        // instead of timing a short list.
        const QList<ProductQuantity> rows = g->stock->onHandList();
        if (rows.size() < 1000)
            throw std::runtime_error("short list");
        benchmark::DoNotOptimize(rows.constData());
    }
}

void OnHandList_BareSql(benchmark::State &state)
{
    // The whole list in one statement; coalesce turns a missing pro_total or sum into 0 and a
    // missing default lot into '' so every product gets a number.
    Stmt q(g->bare, "SELECT p.pro_no, coalesce(p.pro_total, 0)"
                    " + coalesce((SELECT sum(l.pro_qty) FROM order1 l WHERE l.pro_no = p.pro_no"
                    "   AND l.attrib = coalesce(p.lot_default, '') AND l.stk_post = 2.00), 0)"
                    " - coalesce((SELECT sum(l.pro_qty) FROM invoice1 l WHERE l.pro_no = p.pro_no"
                    "   AND l.attrib = coalesce(p.lot_default, '') AND l.stk_post = 1.00), 0)"
                    " FROM product p ORDER BY p.pro_no");
    for (auto _ : state) {
        int n = 0;
        double sum = 0;
        // Walks every row and then resets, so the next iteration starts again from the first
        // product.
        while (q.row()) {
            benchmark::DoNotOptimize(sqlite3_column_text(q.s, 0));
            sum += sqlite3_column_double(q.s, 1);
            ++n;
        }
        q.reset();
        if (n < 1000)
            throw std::runtime_error("short list");
        benchmark::DoNotOptimize(sum);
    }
}

// ---------------------------------------------------------------------------------------------

// Prints the benchmarks as usual and, at the end, each "Rankha" run as a ratio of its "BareSql"
// twin: CPU time first (the headline: a commit's disk flush and the machine's other work do
// not enter it), wall time beside it. The two run one after the other, not interleaved; the
// interleaved counter figures are rankha_bench_pos_quick's.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Uses the tabular layout when stdout is not a terminal, for example when piped to a file.
    RatioReporter()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular)
    { }
    // Prints as the base reporter does, then keeps each run's adjusted times for Finalize.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            // Only plain iteration runs without errors are kept, so aggregate rows such as means
            // are ignored; a repeated name keeps its last run.
            if (r.run_type == Run::RT_Iteration && r.error_occurred == false)
                times[r.benchmark_name()] = {r.GetAdjustedCPUTime(), r.GetAdjustedRealTime()};
        }
    }
    // After the normal output, pairs each class-based run with its twin by name.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nour cost as a ratio of the engine's:\n  %-32s %9s %9s\n", "benchmark", "CPU", "wall");
        for (const auto &[name, time] : times) {
            // The suffix is 7 characters long and is swapped for "_BareSql": "OnHandOne_Rankha"
            // looks up "OnHandOne_BareSql" and prints as "OnHandOne".
            const auto at = name.find("_Rankha");
            if (at == std::string::npos)
                continue;
            std::string bare = name;
            bare.replace(at, 7, "_BareSql");
            auto it = times.find(bare);
            // A missing twin or a zero time of the twin skips the row instead of dividing by zero.
            if (it != times.end() && it->second.first > 0 && it->second.second > 0)
                std::printf("  %-32s %8.2fx %8.2fx\n", name.substr(0, at).c_str(), time.first / it->second.first,
                            time.second / it->second.second);
        }
    }
    // Keyed by full benchmark name, so the ratios print in alphabetical order.
    std::map<std::string, std::pair<double, double>> times; // CPU, wall
};

// Runs sql with :n bound to limit and reads column 0 as the code and column 1 as the lot, filling
// the UTF-8 copies at the same time.
std::vector<ProductRef> productRefs(Database &db, const QString &sql, int limit)
{
    std::vector<ProductRef> refs;
    QSqlQuery q = db.exec(sql, {{QStringLiteral("n"), limit}});
    while (q.next()) {
        ProductRef r{q.value(0).toString(), q.value(1).toString(), {}, {}};
        r.codeUtf8 = r.code.toStdString();
        r.lotUtf8 = r.lot.toStdString();
        refs.push_back(r);
    }
    return refs;
}

// A bill of 30 lines of one mixed-sale group (two copies: one for each variant).
QString groupBill(const char *prefix, const QString &group)
{
    const QString bill = newBill(prefix);
    g->db->exec(
        QStringLiteral("INSERT INTO invoice1 (inv_no, of_no, inv_date, inv_time, cust_no, pro_no, pro_name, pro_mix,"
                       " attrib, attrib2, pro_qty, pro_unit, unit_price, earn, warn_date, discount, v_status, price,"
                       " s_price, fg_bill, p_bill, tax_rate, tax, total, cut_stock, stk_post)"
                       " SELECT :b, '000', '31/12/2025', '12:00:00', '0', p.pro_no, p.pro_name, p.pro_mix, '', '',"
                       " 1 + (n.k % 3), p.pro_unit, p.pro_sprice, 0, '', 0, '1', p.pro_sprice, p.pro_bprice, 0, '',"
                       " p.tax_rate, 0, p.pro_sprice, '0', 1"
                       " FROM (WITH RECURSIVE c(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM c WHERE k < 29)"
                       "       SELECT k FROM c) n"
                       " JOIN (SELECT pro_no, pro_name, pro_mix, pro_unit, pro_sprice, pro_bprice, tax_rate,"
                       "       row_number() OVER (ORDER BY pro_no) - 1 AS i,"
                       "       count(*) OVER () AS members FROM product WHERE pro_mix = :g) p"
                       " ON p.i = n.k % p.members ORDER BY n.k"),
        {{QStringLiteral("b"), bill}, {QStringLiteral("g"), group}});
    return bill;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchArguments args;
    // Returns 2 when the arguments cannot be parsed, before any shop is prepared.
    if (!args.parse(argc, argv, false, {QStringLiteral("--covering"), QStringLiteral("--nosync")}))
        return 2;
    const QString cache = args.cache;
    const bool covering = args.has(QStringLiteral("--covering"));
    const bool noSync = args.has(QStringLiteral("--nosync"));

    BenchShop shop;
    shop.cacheFolder = cache;
    try {
        // Builds or reuses the scale-10000 shop and its working copy; returning false ends the
        // program with 1.
        if (!shop.prepare(10000, covering))
            return 1;
        Context context;
        // Must be set before groupBill and newBill run below, since both go through g.
        g = &context;
        context.db = std::make_unique<Database>(shop.databasePath);
        QString error;
        if (!context.db->open(&error))
            throw std::runtime_error(error.toStdString());
        // A second, independent connection on the same file for the bare variants.
        if (sqlite3_open_v2(shop.databasePath.toUtf8().constData(), &context.bare, SQLITE_OPEN_READWRITE, nullptr)
            != SQLITE_OK)
            throw std::runtime_error("cannot open the bare connection");
        // Waits up to 5000 ms for a lock held by the other connection instead of failing at once
        // with SQLITE_BUSY.
        sqlite3_busy_timeout(context.bare, 5000);
        // Set on both connections because synchronous is a per-connection setting.
        if (noSync) {
            context.db->exec(QStringLiteral("PRAGMA synchronous = OFF"));
            bareExec(context.bare, "PRAGMA synchronous = OFF");
        }
        context.stock = std::make_unique<StockModel>(*context.db);
        context.thresholds = PricingScale::load(*context.db).thresholds;
        context.typeVat = context.db->scalar(QStringLiteral("SELECT type_vat FROM tanisys")).toString();
        // Tracked products that have lines, spread over the catalogue.
        context.onHandProducts =
            productRefs(*context.db,
                        QStringLiteral("SELECT pro_no, coalesce(lot_default, '') FROM product WHERE cut_stock = '1'"
                                       " ORDER BY substr(pro_no, 10) LIMIT :n"),
                        1000);
        // The counter benchmark sells from the same tracked products that the on-hand benchmark
        // reads.
        context.saleProducts = context.onHandProducts;
        // The counter benchmark sells one unit a line; keyed stock keeps its products sellable.
        context.db->exec(QStringLiteral("UPDATE product SET pro_total = 1000000 WHERE cut_stock = '1'"));
        // The mixed-sale group with the most products, so its bills cycle through as many distinct
        // members as possible.
        context.reprGroup = context.db
                                ->scalar(QStringLiteral("SELECT pro_mix FROM product WHERE pro_mix <> ''"
                                                        " GROUP BY pro_mix ORDER BY count(*) DESC LIMIT 1"))
                                .toString();
        // Each variant gets its own bill, so neither reprices lines the other has already written.
        context.reprBillRankha = groupBill("BNMR1", context.reprGroup);
        context.reprBillBare = groupBill("BNMB1", context.reprGroup);
        std::fprintf(stderr, "shop %s%s%s; mixed group %s on 30-line bills\n", qPrintable(shop.databasePath),
                     covering ? ", covering line indexes" : "", noSync ? ", synchronous OFF" : "",
                     qPrintable(context.reprGroup));

        // Registered in pairs; the reporter matches twins by name, not by this order.
        benchmark::RegisterBenchmark("OnHandOne_Rankha", OnHandOne_Rankha)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("OnHandOne_BareSql", OnHandOne_BareSql)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("AddCounterLine_Rankha", AddCounterLine_Rankha)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("AddCounterLine_BareSql", AddCounterLine_BareSql)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("RepriceMixGroup30_Rankha", RepriceMixGroup30_Rankha)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("RepriceMixGroup30_BareSql", RepriceMixGroup30_BareSql)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("OnHandList_Rankha", OnHandList_Rankha)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("OnHandList_BareSql", OnHandList_BareSql)->Unit(benchmark::kMillisecond);
        // Runs the benchmarks selected by the Google Benchmark flags left on the command line,
        // reporting through RatioReporter.
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();

        // The StockModel is built on *context.db, so it is released before the Database it refers
        // to.
        context.stock.reset();
        context.db.reset();
        sqlite3_close(context.bare);
        g = nullptr;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "benchmark setup failed: %s\n", e.what());
        // The working copy is removed on failure as well as on success.
        shop.removeWorkingCopy();
        return 1;
    }
    shop.removeWorkingCopy();
    return 0;
}
