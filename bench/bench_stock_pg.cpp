// Stock and counter work on both engines in one run: the same --scale shop as a SQLite file and
// as a PostgreSQL database (loaded from that file by `rankha-admin migrate`). Each piece of work
// runs four times: through the program's classes ("Rankha") and as the bare SQL of the same
// statements ("BareSql", SQLite C API or libpq, statements prepared once), on each engine.
//
//   RANKHA_BENCH_PG=postgresql:///rankha_bench rankha_bench_pg [--cache DIR] [--scale N] [gbench flags]
//
// On PostgreSQL the engine works in another process: every PostgreSQL benchmark also reports the
// CPU time of its connection's server backend per iteration (`srv_cpu_us`, from
// /proc/<backend pid>/schedstat; the server must run on this host).

#include "BareSql.h"
#include "BenchShop.h"
#include "ServerCpu.h"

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

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Holds the code and lot of one product twice: as QString for the program's classes, and as UTF-8
// std::string for the bare SQLite and libpq calls. productRefs converts them once, so no timed
// loop converts on each iteration.
struct ProductRef
{
    QString code;
    QString lot;
    // These copies live in Side::products for the whole run, so the c_str() pointers handed to
    // PgStmt::run stay valid during each call.
    std::string codeUtf8;
    std::string lotUtf8;
};

// One engine: the program's connection and the bare connection beside it.
struct Side
{
    // The program's own connection. It is declared before stock, which is built on it, so it is
    // destroyed after stock.
    std::unique_ptr<Database> db;
    std::unique_ptr<StockModel> stock;
    // A second connection on the same shop file, opened in main. It stays null on the PostgreSQL
    // side, as barePg does on the SQLite side.
    sqlite3 *bareLite = nullptr;
    PGconn *barePg = nullptr;
    // Read in main for the PostgreSQL side only. On the SQLite side both stay 0, and that 0 is
    // what the ServerCpu objects of the SQLite runs receive.
    long long rankhaBackend = 0; // server backend pids (PostgreSQL only)
    long long bareBackend = 0;
    // Up to 1000 stock-tracked products from productRefs. Every benchmark walks them round-robin
    // by iteration index.
    std::vector<ProductRef> products;
    // Loaded by PricingScale::load and passed to Pricing::EntryUnitPrice for every counter line.
    std::array<Money, 5> thresholds{};
    // The type_vat of the tanisys row. It is passed to line amounts and bill totals, and written
    // as v_status by the bare inserts.
    QString typeVat;
    // The last bill sequence number used. newBill increments it before formatting, so the first
    // bill gets counter + 1. Both bill prefixes of a side share it.
    int billCounter = 0;
};

// Plain pointers, because the registered benchmark functions take only a State. main points them
// at its stack Sides before the runs and sets them to null afterwards.
Side *lite = nullptr;
Side *pg = nullptr;

// Creates an empty bill header on the program's connection, for bare runs too, and returns its
// number: the prefix plus the incremented counter, zero-padded to six digits. With the counter at
// 4, prefix BNPR1 gives BNPR1000005. Totals start at 0, and the counter benchmark rewrites them
// after each line.
QString newBill(Side &s, const char *prefix)
{
    const QString bill =
        QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(++s.billCounter, 6, 10, QLatin1Char('0'));
    s.db->exec(QStringLiteral("INSERT INTO invoice (inv_no, of_no, inv_type, inv_date, inv_time, cust_no, cust_name,"
                              " tax_rate, total, tax, sum_total, earn, discount, fg_bill, fg_money, fg_ok)"
                              " VALUES (:b, '000', '1', '31/12/2025', '12:00:00', '0', 'walk-in', 7, 0, 0, 0, 0, 0,"
                              " 0, 0, 1)"),
               {{QStringLiteral("b"), bill}});
    return bill;
}

// ---------------------------------------------------------------------------------------------
// libpq side: statements prepared once on the server, text parameters.

struct PgStmt
{
    // The connection the statement was prepared on; the prepared name is valid only there.
    PGconn *c;
    std::string name;
    // Result of the latest run, owned here. It is freed at the next run, by clear, or in the
    // destructor, so pointers read from it die with it.
    PGresult *last = nullptr;
    // Prepares a named server-side statement with params parameters; the null type array lets the
    // server infer their types. A failed prepare throws with the connection's error text.
    PgStmt(PGconn *conn, const std::string &n, const char *sql, int params)
        : c(conn)
        , name(n)
    {
        PGresult *r = PQprepare(c, name.c_str(), sql, params, nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok)
            throw std::runtime_error(std::string("prepare ") + name + ": " + PQerrorMessage(c));
    }
    ~PgStmt()
    {
        clear();
        // Drops the prepared name on the server. Google Benchmark can call a benchmark function
        // more than once per run, and each call prepares the same name again, which would fail
        // while the old one still exists.
        PGresult *r = PQexec(c, ("DEALLOCATE " + name).c_str());
        PQclear(r);
    }
    PgStmt(const PgStmt &) = delete;
    PgStmt &operator=(const PgStmt &) = delete;
    // Runs the statement with every value sent as text (no lengths or formats are given) and asks
    // for a text result. The previous result is freed first. Any status other than rows or
    // command-ok throws.
    PGresult *run(std::initializer_list<const char *> values)
    {
        clear();
        std::vector<const char *> v(values);
        last = PQexecPrepared(c, name.c_str(), int(v.size()), v.data(), nullptr, nullptr, 0);
        const ExecStatusType st = PQresultStatus(last);
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK)
            throw std::runtime_error(name + ": " + PQerrorMessage(c));
        return last;
    }
    void clear()
    {
        if (last)
            PQclear(last);
        last = nullptr;
    }
    // Reads a cell as a double. SQL NULL, such as a product with no pro_total, reads as 0.0, and
    // "12.5" reads as 12.5.
    double real(int row, int col) const
    {
        return PQgetisnull(last, row, col) ? 0.0 : std::atof(PQgetvalue(last, row, col));
    }
    // Copies the cell, so the string outlives the result that the next run frees.
    std::string text(int row, int col) const { return PQgetvalue(last, row, col); }
};

void pgExec(PGconn *c, const char *sql)
{
    PGresult *r = PQexec(c, sql);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    PQclear(r);
    if (!ok)
        throw std::runtime_error(std::string(sql) + ": " + PQerrorMessage(c));
}

// Formats a double as a text parameter with 17 significant digits, enough for the server to read
// back the same double: 7 gives "7" and 0.1 gives "0.10000000000000001".
std::string num(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// ---------------------------------------------------------------------------------------------
// 1. On-hand of one product (its default lot).

void onHandOneRankha(benchmark::State &state, Side &s)
{
    // Receives the backend pid of the program's connection; on the SQLite side that pid is 0.
    ServerCpu cpu(state, s.rankhaBackend);
    size_t i = 0;
    for (auto _ : state) {
        // Round-robin over the products: with 1000 products, iteration 1000 reads the first one
        // again.
        const ProductRef &p = s.products[i++ % s.products.size()];
        benchmark::DoNotOptimize(s.stock->onHand(p.code, p.lot));
    }
}

void OnHandOne_SQLite_Rankha(benchmark::State &state)
{
    onHandOneRankha(state, *lite);
}
void OnHandOne_PostgreSQL_Rankha(benchmark::State &state)
{
    onHandOneRankha(state, *pg);
}

void OnHandOne_SQLite_BareSql(benchmark::State &state)
{
    // Prepared once, outside the timed loop. On-hand is the product's pro_total, plus its posted
    // order lines (stk_post 2.00), minus its posted invoice lines (stk_post 1.00) for that lot.
    // total() gives 0.0 when no line matches, as coalesce(sum, 0) does on PostgreSQL. The numbered
    // ?1 and ?2 let all three subqueries share two bindings.
    Stmt q(lite->bareLite,
           "SELECT (SELECT total(pro_qty) FROM order1 WHERE pro_no = ?1 AND attrib = ?2 AND stk_post = 2.00),"
           "       (SELECT total(pro_qty) FROM invoice1 WHERE pro_no = ?1 AND attrib = ?2 AND stk_post = 1.00),"
           "       (SELECT pro_total FROM product WHERE pro_no = ?1)");
    size_t i = 0;
    for (auto _ : state) {
        const ProductRef &p = lite->products[i++ % lite->products.size()];
        q.text(1, p.codeUtf8);
        q.text(2, p.lotUtf8);
        q.row();
        // Column 2 is pro_total, column 0 the order lines, column 1 the invoice lines. For
        // example, pro_total 10, orders 5 and invoices 3 give 12.
        benchmark::DoNotOptimize(sqlite3_column_double(q.s, 2) + sqlite3_column_double(q.s, 0)
                                 - sqlite3_column_double(q.s, 1));
        // Resets so the next iteration can bind the same prepared statement again.
        q.reset();
    }
}

void OnHandOne_PostgreSQL_BareSql(benchmark::State &state)
{
    // Measures the backend of the bare libpq connection, not the program's.
    ServerCpu cpu(state, pg->bareBackend);
    // The same query as the SQLite bare variant, with $1 and $2 each used in several subqueries.
    // real() reads a NULL pro_total as 0.
    PgStmt q(
        pg->barePg, "bench_onhand",
        "SELECT (SELECT coalesce(sum(pro_qty), 0) FROM order1 WHERE pro_no = $1 AND attrib = $2 AND stk_post = 2.00),"
        "       (SELECT coalesce(sum(pro_qty), 0) FROM invoice1 WHERE pro_no = $1 AND attrib = $2 AND stk_post = 1.00),"
        "       (SELECT pro_total FROM product WHERE pro_no = $1)",
        2);
    size_t i = 0;
    for (auto _ : state) {
        const ProductRef &p = pg->products[i++ % pg->products.size()];
        q.run({p.codeUtf8.c_str(), p.lotUtf8.c_str()});
        benchmark::DoNotOptimize(q.real(0, 2) + q.real(0, 0) - q.real(0, 1));
    }
}

// ---------------------------------------------------------------------------------------------
// 2. One counter-sale line: look-up, entry price, guard, transaction (product lock on the
// server, guard again, insert), bill totals from the stored lines, header update, commit.
// A new bill every 20 lines.

const char *const productSql =
    "SELECT pro_no, pro_name, pro_unit, pro_mix, lot_default, cut_stock, pro_bprice, tax_rate, type_price,"
    " pro_sprice, pro_sp2, pro_sp3, pro_sp4, pro_sp5, scale1, scale2, scale3, scale4, scale5,"
    " price1_mix, price2_mix, price3_mix FROM product WHERE pro_no = ";

// Times one counter line through the program's classes. Each line reads the product, prices it and
// runs the stock guard. Then, inside a transaction, it does the guarded insert, computes totals
// from the stored lines and updates the header. The bill header is created with timing paused, so
// it is not counted.
void addCounterLineRankha(benchmark::State &state, Side &s)
{
    ServerCpu cpu(state, s.rankhaBackend);
    Database &db = *s.db;
    QString bill;
    size_t i = 0;
    // productSql ends at "pro_no = ", so each engine appends its own placeholder: :p here, ? for
    // SQLite and $1 for libpq.
    const QString productQuery = QString::fromLatin1(productSql) + QStringLiteral(":p");
    for (auto _ : state) {
        if (i % 20 == 0) {
            state.PauseTiming();
            bill = newBill(s, "BNPR1");
            state.ResumeTiming();
        }
        const ProductRef &ref = s.products[i++ % s.products.size()];
        // The column indexes below follow productSql: 0 pro_no, 1 name, 2 unit, 3 mix, 4
        // lot_default, 5 cut_stock, 6 pro_bprice, 7 tax_rate, 8 type_price, 9 to 13 the five sale
        // prices.
        QSqlQuery q = db.exec(productQuery, {{QStringLiteral("p"), ref.code}});
        if (!q.next())
            throw std::runtime_error("product missing");
        PriceProduct priced;
        priced.proNo = q.value(0).toString();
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
        // sPrice takes pro_bprice from column 6, just as the bare inserts write it into s_price.
        line.sPrice = Money::fromDouble(q.value(6).toDouble());
        line.taxRate = priced.taxRate;
        line.vStatus = s.typeVat;
        // Releases the product query once every needed column has been copied, before the writes
        // below.
        q.finish();
        // One unit, matching the pro_qty of 1 that the bare inserts write.
        line.proQty = Money::fromUnits(Money::Scale);
        line.unitPrice = Pricing::EntryUnitPrice(priced, line.proQty, QStringLiteral("A"), s.thresholds);
        // A true result is a refusal. The guard runs once here, before the transaction, and once
        // more inside it through insertSaleLineGuarded; both use OnHandAnyPost.
        if (StockGuard::saleAdd(*s.stock, line.proNo, line.attrib, line.cutStock, line.proQty,
                                SaleBasis::OnHandAnyPost))
            throw std::runtime_error("refused before the write");
        const Pricing::Amounts a =
            Pricing::LineAmounts(line.unitPrice, line.proQty, Money(), line.taxRate, 1, s.typeVat);
        line.price = a.price;
        line.tax = a.tax;
        line.total = a.total;
        // The guarded insert, the totals read and the header update share this transaction, which
        // is committed after the update.
        Transaction t(db);
        if (!StockPosting::insertSaleLineGuarded(*s.stock, line, SaleBasis::OnHandAnyPost).ok())
            throw std::runtime_error("refused inside the write");
        // Reads every stored line of the bill, so its cost grows with the line count. Starting a
        // new bill every 20 lines keeps that bounded.
        const BillTotals totals = BillTotals::fromStored(db, 1, bill, s.typeVat, Money());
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

void AddCounterLine_SQLite_Rankha(benchmark::State &state)
{
    addCounterLineRankha(state, *lite);
}
void AddCounterLine_PostgreSQL_Rankha(benchmark::State &state)
{
    addCounterLineRankha(state, *pg);
}

// The same counter line with its statements written out for the SQLite C API, each prepared once
// before the loop. Pricing is the list price at quantity 1, and the guard is two on-hand reads.
void AddCounterLine_SQLite_BareSql(benchmark::State &state)
{
    sqlite3 *db = lite->bareLite;
    Stmt product(db, (std::string(productSql) + "?").c_str());
    // No stk_post filter here, unlike the on-hand benchmark: lines in any posting state count.
    Stmt onHand(db, "SELECT (SELECT total(pro_qty) FROM order1 WHERE pro_no = ?1 AND attrib = ?2),"
                    "       (SELECT total(pro_qty) FROM invoice1 WHERE pro_no = ?1 AND attrib = ?2),"
                    "       (SELECT pro_total FROM product WHERE pro_no = ?1)");
    // IMMEDIATE takes the write lock at BEGIN. The second on-hand read and the insert therefore
    // run under it, as the row lock does on PostgreSQL.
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
    const std::string typeVat = lite->typeVat.toStdString();
    size_t i = 0;
    for (auto _ : state) {
        if (i % 20 == 0) {
            state.PauseTiming();
            bill = newBill(*lite, "BNPB1").toStdString();
            state.ResumeTiming();
        }
        const ProductRef &ref = lite->products[i++ % lite->products.size()];
        product.text(1, ref.codeUtf8);
        if (!product.row())
            throw std::runtime_error("product missing");
        // Copied into strings before product is reset below.
        const std::string name = product.column(1), unit = product.column(2), mix = product.column(3),
                          lot = product.column(4), cut = product.column(5);
        const double cost = sqlite3_column_double(product.s, 6);
        const double rate = sqlite3_column_double(product.s, 7);
        const double price = sqlite3_column_double(product.s, 9);
        product.reset();
        // Pass 0 is the guard before the write. Pass 1 opens the transaction and reads again,
        // mirroring guard-then-guarded-insert. The values are only kept from being optimised away;
        // nothing here refuses a sale.
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1)
                begin.done();
            onHand.text(1, ref.codeUtf8);
            onHand.text(2, lot);
            onHand.row();
            benchmark::DoNotOptimize(sqlite3_column_double(onHand.s, 0));
            onHand.reset();
        }
        // Parameters in order: bill, code, name, mix, lot, unit, unit_price, v_status, price,
        // s_price (the cost), tax_rate, total, cut_stock. With quantity 1 and no tax or discount,
        // price and total equal the unit price.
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
        // The bill total is the sum of pro_qty times unit_price over the bill's lines. Three lines
        // at 20.00 give 60.00, which is written to both total and sum_total.
        double total = 0;
        while (lines.row())
            total += sqlite3_column_double(lines.s, 0) * sqlite3_column_double(lines.s, 1);
        lines.reset();
        header.real(1, total);
        header.real(2, total);
        header.text(3, bill);
        header.done();
        // Ends the BEGIN IMMEDIATE transaction and releases the write lock.
        commit.done();
    }
}

// The libpq version of the same counter line. BEGIN and COMMIT are prepared statements too, and
// every number goes to the server as num() text.
void AddCounterLine_PostgreSQL_BareSql(benchmark::State &state)
{
    ServerCpu cpu(state, pg->bareBackend);
    PGconn *c = pg->barePg;
    PgStmt product(c, "bench_product", (std::string(productSql) + "$1").c_str(), 1);
    // FOR UPDATE locks the product row until COMMIT, so two transactions selling one product wait
    // for each other. It runs only in pass 1, after BEGIN.
    PgStmt lock(c, "bench_lock", "SELECT pro_no FROM product WHERE pro_no = $1 FOR UPDATE", 1);
    PgStmt onHand(c, "bench_onhand2",
                  "SELECT (SELECT coalesce(sum(pro_qty), 0) FROM order1 WHERE pro_no = $1 AND attrib = $2),"
                  "       (SELECT coalesce(sum(pro_qty), 0) FROM invoice1 WHERE pro_no = $1 AND attrib = $2),"
                  "       (SELECT pro_total FROM product WHERE pro_no = $1)",
                  2);
    PgStmt begin(c, "bench_begin", "BEGIN", 0);
    PgStmt commit(c, "bench_commit", "COMMIT", 0);
    PgStmt insert(
        c, "bench_insert",
        "INSERT INTO invoice1 (inv_no, of_no, inv_date, inv_time, cust_no, pro_no, pro_name, pro_mix, attrib,"
        " attrib2, pro_qty, pro_unit, unit_price, earn, warn_date, discount, v_status, price, s_price, fg_bill,"
        " p_bill, tax_rate, tax, total, cut_stock, stk_post)"
        " VALUES ($1, '000', '31/12/2025', '12:00:00', '0', $2, $3, $4, $5, '', 1, $6, $7, 0, '', 0, $8, $9,"
        " $10, 0, '', $11, 0, $12, $13, 1)",
        13);
    PgStmt lines(c, "bench_lines",
                 "SELECT pro_qty, unit_price, discount, tax_rate FROM invoice1 WHERE inv_no = $1 ORDER BY auto", 1);
    PgStmt header(c, "bench_header",
                  "UPDATE invoice SET sale_no = 'S001', sale_name = 'cashier', total = $1, discount = 0, tax = 0,"
                  " sum_total = $2 WHERE inv_no = $3",
                  3);
    std::string bill;
    const std::string typeVat = pg->typeVat.toStdString();
    size_t i = 0;
    for (auto _ : state) {
        if (i % 20 == 0) {
            state.PauseTiming();
            bill = newBill(*pg, "BNPB1").toStdString();
            state.ResumeTiming();
        }
        const ProductRef &ref = pg->products[i++ % pg->products.size()];
        product.run({ref.codeUtf8.c_str()});
        // Exactly one product row is expected.
        if (PQntuples(product.last) != 1)
            throw std::runtime_error("product missing");
        const std::string name = product.text(0, 1), unit = product.text(0, 2), mix = product.text(0, 3),
                          lot = product.text(0, 4), cut = product.text(0, 5);
        // Read as doubles, so a NULL cost, rate or price becomes "0", then formatted back to text
        // for the insert.
        const std::string cost = num(product.real(0, 6)), rate = num(product.real(0, 7)),
                          price = num(product.real(0, 9));
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) {
                begin.run({});
                lock.run({ref.codeUtf8.c_str()});
            }
            onHand.run({ref.codeUtf8.c_str(), lot.c_str()});
            benchmark::DoNotOptimize(onHand.real(0, 0));
        }
        insert.run({bill.c_str(), ref.codeUtf8.c_str(), name.c_str(), mix.c_str(), lot.c_str(), unit.c_str(),
                    price.c_str(), typeVat.c_str(), price.c_str(), cost.c_str(), rate.c_str(), price.c_str(),
                    cut.c_str()});
        lines.run({bill.c_str()});
        double total = 0;
        // The same sum of pro_qty times unit_price as in the SQLite variant, over the rows just
        // returned by lines.
        for (int r = 0, n = PQntuples(lines.last); r < n; ++r)
            total += lines.real(r, 0) * lines.real(r, 1);
        // One text value serves as both total and sum_total.
        const std::string t = num(total);
        header.run({t.c_str(), t.c_str(), bill.c_str()});
        commit.run({});
    }
}

// ---------------------------------------------------------------------------------------------
// 3. The on-hand list of every product.

void onHandListRankha(benchmark::State &state, Side &s)
{
    ServerCpu cpu(state, s.rankhaBackend);
    for (auto _ : state) {
        const QList<ProductQuantity> rows = s.stock->onHandList();
        // A list shorter than 1000 rows aborts the run with an exception rather than being timed.
        if (rows.size() < 1000)
            throw std::runtime_error("short list");
        benchmark::DoNotOptimize(rows.constData());
    }
}

void OnHandList_SQLite_Rankha(benchmark::State &state)
{
    onHandListRankha(state, *lite);
}
void OnHandList_PostgreSQL_Rankha(benchmark::State &state)
{
    onHandListRankha(state, *pg);
}

// For each product, the on-hand of its default lot only. A NULL lot_default matches lines with an
// empty attrib, and NULL sums and a NULL pro_total read as 0. Rows are ordered by product code.
const char *const listSql = "SELECT p.pro_no, coalesce(p.pro_total, 0)"
                            " + coalesce((SELECT sum(l.pro_qty) FROM order1 l WHERE l.pro_no = p.pro_no"
                            "   AND l.attrib = coalesce(p.lot_default, '') AND l.stk_post = 2.00), 0)"
                            " - coalesce((SELECT sum(l.pro_qty) FROM invoice1 l WHERE l.pro_no = p.pro_no"
                            "   AND l.attrib = coalesce(p.lot_default, '') AND l.stk_post = 1.00), 0)"
                            " FROM product p ORDER BY p.pro_no";

void OnHandList_SQLite_BareSql(benchmark::State &state)
{
    // Prepared once. Each iteration steps through every row, then resets for the next pass.
    Stmt q(lite->bareLite, listSql);
    for (auto _ : state) {
        int n = 0;
        double sum = 0;
        while (q.row()) {
            // Touches the code column, so each row's text is fetched and not only the number.
            benchmark::DoNotOptimize(sqlite3_column_text(q.s, 0));
            sum += sqlite3_column_double(q.s, 1);
            ++n;
        }
        q.reset();
        // The same 1000-row floor as in the program variant.
        if (n < 1000)
            throw std::runtime_error("short list");
        benchmark::DoNotOptimize(sum);
    }
}

void OnHandList_PostgreSQL_BareSql(benchmark::State &state)
{
    ServerCpu cpu(state, pg->bareBackend);
    // Takes no parameters. The whole list arrives in one result, and q.real reads NULL as 0.
    PgStmt q(pg->barePg, "bench_list", listSql, 0);
    for (auto _ : state) {
        q.run({});
        const int n = PQntuples(q.last);
        double sum = 0;
        for (int r = 0; r < n; ++r) {
            benchmark::DoNotOptimize(PQgetvalue(q.last, r, 0));
            sum += q.real(r, 1);
        }
        if (n < 1000)
            throw std::runtime_error("short list");
        benchmark::DoNotOptimize(sum);
    }
}

// ---------------------------------------------------------------------------------------------

// Prints the runs as usual, then each "Rankha" figure as a ratio of its "BareSql" twin: CPU time
// of this process, wall time, and on PostgreSQL CPU of this process plus the server backend.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Colour output only when stdout is a terminal; otherwise plain tabular output.
    RatioReporter()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular)
    { }
    struct Figures
    {
        // server stays -1 when a run has no srv_cpu_us counter.
        double cpu = 0, wall = 0, server = -1;
    };
    // Keeps the figures of plain iteration runs that did not fail, keyed by benchmark name.
    // Aggregate rows from repetitions are skipped, and a later run with the same name replaces an
    // earlier one.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred)
                continue;
            // Adjusted times are in the benchmark's own unit. Ratios still hold, because each pair
            // is registered with the same unit.
            Figures f{r.GetAdjustedCPUTime(), r.GetAdjustedRealTime(), -1};
            const auto it = r.counters.find("srv_cpu_us");
            if (it != r.counters.end())
                f.server = it->second.value;
            times[r.benchmark_name()] = f;
        }
    }
    // After the usual output, walks the map in name order. For each name containing the program's
    // suffix, it finds the twin and prints this/twin ratios: a CPU time of 30 against 10 prints
    // 3.00x.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf(
            "\nour cost as a ratio of the bare SQL: CPU of this process, wall, and CPU with the server backend\n");
        for (const auto &[name, f] : times) {
            const auto at = name.find("_Rankha");
            if (at == std::string::npos)
                continue;
            std::string bare = name;
            // 7 is the length of the matched suffix, which becomes _BareSql.
            bare.replace(at, 7, "_BareSql");
            const auto it = times.find(bare);
            // A missing twin, or a zero time that would divide by zero, skips the line.
            if (it == times.end() || it->second.cpu <= 0 || it->second.wall <= 0)
                continue;
            std::printf("  %-28s CPU %6.2fx  wall %6.2fx", name.substr(0, at).c_str(), f.cpu / it->second.cpu,
                        f.wall / it->second.wall);
            // The counters are in µs; the times in the benchmark's own unit, so compare in one.
            if (f.server >= 0 && it->second.server >= 0)
                std::printf("  server CPU %.1f / %.1f us per iteration", f.server, it->second.server);
            std::printf("\n");
        }
    }
    std::map<std::string, Figures> times;
};

// Reads up to limit stock-tracked products (cut_stock '1') with their default lot, turning a NULL
// lot into ''. They are ordered first by the code from its tenth character on, then by the whole
// code.
std::vector<ProductRef> productRefs(Database &db, int limit)
{
    std::vector<ProductRef> refs;
    QSqlQuery q = db.exec(QStringLiteral("SELECT pro_no, coalesce(lot_default, '') FROM product WHERE cut_stock = '1'"
                                         " ORDER BY substr(pro_no, 10), pro_no LIMIT :n"),
                          {{QStringLiteral("n"), limit}});
    while (q.next()) {
        // The UTF-8 copies are made once here, not in the timed loops.
        ProductRef r{q.value(0).toString(), q.value(1).toString(), {}, {}};
        r.codeUtf8 = r.code.toStdString();
        r.lotUtf8 = r.lot.toStdString();
        refs.push_back(r);
    }
    return refs;
}

// Opens the program's connection on a file path or a server URI and reads what every benchmark
// needs. An open failure, or no stock-tracked product at all, throws.
void setUpSide(Side &s, const QString &where)
{
    s.db = std::make_unique<Database>(where);
    QString error;
    if (!s.db->open(&error))
        throw std::runtime_error(error.toStdString());
    s.stock = std::make_unique<StockModel>(*s.db);
    s.thresholds = PricingScale::load(*s.db).thresholds;
    s.typeVat = s.db->scalar(QStringLiteral("SELECT type_vat FROM tanisys")).toString();
    s.products = productRefs(*s.db, 1000);
    if (s.products.empty())
        throw std::runtime_error("no stock-tracked products");
    // The counter benchmark sells one unit a line; keyed stock keeps its products sellable.
    s.db->exec(QStringLiteral("UPDATE product SET pro_total = 1000000 WHERE cut_stock = '1'"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Required: without it the program exits with 2 before parsing arguments.
    const QString uri = qEnvironmentVariable("RANKHA_BENCH_PG");
    if (uri.isEmpty()) {
        std::fprintf(stderr,
                     "set RANKHA_BENCH_PG to the postgresql:// URI of the shop loaded by rankha-admin migrate\n");
        return 2;
    }
    BenchArguments args;
    // A parse failure also exits with 2.
    if (!args.parse(argc, argv, true))
        return 2;
    const QString cache = args.cache;
    const int scale = args.scale;

    BenchShop shop;
    shop.cacheFolder = cache;
    try {
        // A failed preparation exits with 1.
        if (!shop.prepare(scale, false))
            return 1;
        // Both Sides live on main's stack, and the globals point at them only until the benchmarks
        // end.
        Side liteSide, pgSide;
        lite = &liteSide;
        pg = &pgSide;
        setUpSide(liteSide, shop.databasePath);
        // READWRITE without CREATE, so a missing file fails here instead of creating an empty
        // database.
        if (sqlite3_open_v2(shop.databasePath.toUtf8().constData(), &liteSide.bareLite, SQLITE_OPEN_READWRITE, nullptr)
            != SQLITE_OK)
            throw std::runtime_error("cannot open the bare SQLite connection");
        // Both connections write the same file, so a locked database waits up to 5000 ms before
        // returning SQLITE_BUSY.
        sqlite3_busy_timeout(liteSide.bareLite, 5000);

        setUpSide(pgSide, uri);
        pgSide.barePg = PQconnectdb(uri.toUtf8().constData());
        if (PQstatus(pgSide.barePg) != CONNECTION_OK)
            throw std::runtime_error(std::string("bare PostgreSQL connection: ") + PQerrorMessage(pgSide.barePg));
        // Backend pids of both connections, for the srv_cpu_us figures.
        pgSide.rankhaBackend = pgSide.db->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        pgSide.bareBackend = PQbackendPID(pgSide.barePg);
        // A zero CPU reading for the program's backend only prints a warning; the runs go on.
        if (processCpuNs(pgSide.rankhaBackend) == 0)
            std::fprintf(stderr, "server backends not readable in /proc: no server CPU figures\n");
        // Bills of this run start after those of an earlier run on the same server database.
        pgSide.billCounter =
            pgSide.db->scalar(QStringLiteral("SELECT count(*) FROM invoice WHERE inv_no LIKE 'BNP%'")).toInt();
        std::fprintf(stderr, "SQLite %s beside PostgreSQL %s\n", qPrintable(shop.databasePath), qPrintable(uri));

        // A non-capturing lambda that registers each function under its name with its display
        // unit.
        const auto reg = [](const char *name, void (*fn)(benchmark::State &), benchmark::TimeUnit unit) {
            benchmark::RegisterBenchmark(name, fn)->Unit(unit);
        };
        // Each program-class run is registered beside its bare twin; RatioReporter pairs them by
        // name, not by order.
        reg("OnHandOne_SQLite_Rankha", OnHandOne_SQLite_Rankha, benchmark::kMicrosecond);
        reg("OnHandOne_SQLite_BareSql", OnHandOne_SQLite_BareSql, benchmark::kMicrosecond);
        reg("OnHandOne_PostgreSQL_Rankha", OnHandOne_PostgreSQL_Rankha, benchmark::kMicrosecond);
        reg("OnHandOne_PostgreSQL_BareSql", OnHandOne_PostgreSQL_BareSql, benchmark::kMicrosecond);
        reg("AddCounterLine_SQLite_Rankha", AddCounterLine_SQLite_Rankha, benchmark::kMicrosecond);
        reg("AddCounterLine_SQLite_BareSql", AddCounterLine_SQLite_BareSql, benchmark::kMicrosecond);
        reg("AddCounterLine_PostgreSQL_Rankha", AddCounterLine_PostgreSQL_Rankha, benchmark::kMicrosecond);
        reg("AddCounterLine_PostgreSQL_BareSql", AddCounterLine_PostgreSQL_BareSql, benchmark::kMicrosecond);
        reg("OnHandList_SQLite_Rankha", OnHandList_SQLite_Rankha, benchmark::kMillisecond);
        reg("OnHandList_SQLite_BareSql", OnHandList_SQLite_BareSql, benchmark::kMillisecond);
        reg("OnHandList_PostgreSQL_Rankha", OnHandList_PostgreSQL_Rankha, benchmark::kMillisecond);
        reg("OnHandList_PostgreSQL_BareSql", OnHandList_PostgreSQL_BareSql, benchmark::kMillisecond);
        RatioReporter reporter;
        // The reporter prints the usual table, then the ratios from its Finalize.
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();

        PQfinish(pgSide.barePg);
        sqlite3_close(liteSide.bareLite);
        lite = pg = nullptr;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        // The working copy is removed on the failure path as well as the normal one.
        shop.removeWorkingCopy();
        return 1;
    }
    shop.removeWorkingCopy();
    return 0;
}
