// Importing 10,000 products with their opening stock into a new shop on SQLite: the program's
// whole import (the file's bytes decoded, split into records, every row checked, then the
// products, one stock receipt with a line per product and lot, its totals, the number series
// and the lot costs written in one transaction) beside the bare SQL inserts of the same rows
// through the SQLite C API, statements prepared once. The two run interleaved in one process,
// each round on fresh copies of the same empty shop; CPU time is the headline.
//
//   rankha_bench_import [--rounds N] [--rows N]

#include "BareSql.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Installer.h"
#include "core/LotCost.h"
#include "core/NumberSeries.h"
#include "registers/ProductImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>
#include <vector>

namespace {

// A pair of elapsed times in seconds: CPU time of the whole process and monotonic wall time.
struct Clock
{
    double cpu = 0;
    double wall = 0;
};

// Reads both clocks together. The process CPU clock counts every thread of the process, so work
// done on other threads is included.
Clock now()
{
    timespec c{}, w{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c);
    clock_gettime(CLOCK_MONOTONIC, &w);
    return {c.tv_sec + c.tv_nsec / 1e9, w.tv_sec + w.tv_nsec / 1e9};
}

// Subtracts field by field, so since(t) with t taken before a run gives that run's CPU seconds and
// wall seconds.
Clock since(const Clock &start)
{
    const Clock end = now();
    return {end.cpu - start.cpu, end.wall - start.wall};
}

// Takes its copy by value so it can sort it. For an even count it gives the upper of the two
// middle values, e.g. {3,1,4,2} sorts to {1,2,3,4} and gives 3. An empty vector gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One product per row; every fourth product has a lot and an expiry date.
struct Line
{
    std::string code, name, unit, lot, expiry;
    double price, cost, quantity;
};

// Every value follows from the index, so each run builds the same file. For i = 8: code P000008,
// the first unit (8 is not a multiple of three), lot L8 with an expiry, price 18, cost 15,
// quantity 9.
std::vector<Line> makeLines(int rows)
{
    std::vector<Line> out;
    for (int i = 0; i < rows; ++i) {
        Line l;
        char code[16];
        std::snprintf(code, sizeof code, "P%06d", i);
        l.code = code;
        l.name = "สินค้าทดสอบ " + std::to_string(i);
        l.unit = i % 3 ? "ชิ้น" : "กล่อง";
        l.lot = i % 4 == 0 ? "L" + std::to_string(i % 97) : std::string();
        l.expiry = i % 4 == 0 ? "31/12/2027" : std::string();
        l.price = 10 + i % 500;
        l.cost = 7 + i % 400;
        l.quantity = 1 + i % 60;
        out.push_back(l);
    }
    return out;
}

// Writes a header row, then one row per line in the header's column order, with CRLF line ends.
// std::to_string writes 18 as 18.000000. Rows without a lot leave their last two fields empty. No
// field is quoted, and none of the generated values holds a comma.
QByteArray csvOf(const std::vector<Line> &lines)
{
    QByteArray out = QByteArrayLiteral("รหัสสินค้า,ชื่อสินค้า,หน่วย,ราคาขาย,ราคาทุน,ยอดยกมา,Lot No.,วันหมดอายุ\r\n");
    for (const Line &l : lines) {
        out += QByteArray::fromStdString(l.code + "," + l.name + "," + l.unit + "," + std::to_string(l.price) + ","
                                         + std::to_string(l.cost) + "," + std::to_string(l.quantity) + "," + l.lot + ","
                                         + l.expiry + "\r\n");
    }
    return out;
}

// The program: from the file's bytes to the committed import.
struct ProgramFigures
{
    // whole covers the span from decoding the bytes to the commit; write covers only the import
    // call.
    Clock whole, write;
};

// The database is opened before the clock starts, so only the import path is timed.
ProgramFigures runProgram(const QString &path, const QByteArray &bytes, int rows)
{
    Database db(path);
    QString error;
    if (!db.open(&error))
        throw std::runtime_error(error.toStdString());
    const Clock start = now();
    // Decoding, parsing and checking against the codes already stored make up the preview. Every
    // row has to be accepted, because the copy is a fresh empty shop and the codes are distinct.
    const CsvImport::Preview p = ProductImport::preview(CsvImport::decode(bytes), ProductImport::storedCodes(db));
    if (p.accepted() != rows)
        throw std::runtime_error("rows refused");
    // The receipt number is worked out before the write clock starts, so the write figure leaves
    // out the series lookup.
    const QString number = NumberSeries::head(db, ProductImport::receiptKind) + QStringLiteral("000001");
    const Clock writing = now();
    const CsvImport::Outcome out = ProductImport::import(db, p, CsvImport::Existing::Skip, number);
    // write is stopped before whole, so the two spans nest and whole includes the write.
    const Clock write = since(writing);
    const Clock whole = since(start);
    // A failed import or a short count throws, and main's catch ends the whole benchmark with exit
    // code 1.
    if (!out.ok || out.inserted != rows)
        throw std::runtime_error(("import failed: " + out.error).toStdString());
    db.close();
    return {whole, write};
}

// The bare SQL: the same product rows, receipt header, lines, series and lot costs.
Clock runBare(const QString &path, const std::vector<Line> &lines, const std::string &number)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open the bare copy");
    // As in runProgram, opening happens outside the timed span, so both figures start at the first
    // statement.
    const Clock start = now();
    {
        // BEGIN IMMEDIATE takes the write lock at once, and every insert shares this one
        // transaction, so no per-row commit is timed.
        bareExec(db, "BEGIN IMMEDIATE");
        // ?4 fills all five price columns with the one selling price, and ?6 stores the product's
        // lot, which is empty when it has none.
        Stmt product(db, "INSERT INTO product (pro_no, pro_name, pro_unit, pro_sprice, pro_sp2, pro_sp3, pro_sp4, "
                         "pro_sp5, pro_bprice, tax_rate, cut_stock, type_price, pro_rorder, pro_total, lot_default, "
                         "pro_mix) VALUES (?1, ?2, ?3, ?4, ?4, ?4, ?4, ?4, ?5, 7, '0', '0', 0, 0, ?6, '')");
        Stmt header(db, "INSERT INTO order0 (inv_no, inv_type, of_no, inv_date, inv_time, cust_no, cust_name, "
                        "tax_rate, total, discount, after_discount, tax, sum_total, due_date, cust_cre, fg_ok, "
                        "p_bill, fg_bill) VALUES (?1, '3', '000', '17/12/2026', '10:00:00', '', 'Opening stock', 0, "
                        "?2, 0, ?2, 0, ?2, '17/12/2026', '0', 1, '026123', 0)");
        Stmt line(db, "INSERT INTO order1 (inv_no, of_no, inv_date, inv_time, cust_no, pro_no, pro_name, pro_unit, "
                      "attrib, attrib2, pro_qty, unit_price, discount, type_price, pro_sprice, pro_sp2, pro_sp3, "
                      "pro_sp4, pro_sp5, price, tax_rate, tax, total, warn_date, exp_date, cut_stock, stk_post, "
                      "earn, v_status, s_price, fg_bill, p_bill) VALUES (?1, '000', '17/12/2026', '10:00:00', '', "
                      "?2, ?3, ?4, ?5, '', ?6, ?7, 0, '0', ?8, ?8, ?8, ?8, ?8, ?9, 7, 0, ?9, '', ?10, '0', 2, 1, "
                      "'0', 0, 0, '')");
        // The header total is the sum of quantity × cost over all lines, which is why the product
        // loop runs before the header is written. For example, the product with i = 8 adds 9 × 15
        // = 135.
        double total = 0;
        for (const Line &l : lines) {
            product.text(1, l.code);
            product.text(2, l.name);
            product.text(3, l.unit);
            product.real(4, l.price);
            product.real(5, l.cost);
            product.text(6, l.lot);
            product.done();
            total += l.quantity * l.cost;
        }
        header.text(1, number);
        header.real(2, total);
        header.done();
        for (const Line &l : lines) {
            line.text(1, number);
            line.text(2, l.code);
            line.text(3, l.name);
            line.text(4, l.unit);
            line.text(5, l.lot);
            line.real(6, l.quantity);
            line.real(7, l.cost);
            line.real(8, l.price);
            line.real(9, l.quantity * l.cost);
            line.text(10, l.expiry);
            line.done();
        }
        Stmt que(db, "UPDATE que SET que_ord_n = ?1");
        que.text(1, number);
        que.done();
        // Lot costs are read back from the lines just written. A line with a lot gives that lot's
        // unit cost with zero sums. A line without a lot gives an empty lot with its value and
        // quantity. Each counts as one line.
        bareExec(db, "INSERT INTO lot_cost (PRO_NO, LOT, COST, VALUE_SUM, QTY_SUM, LINES) "
                     "SELECT pro_no, attrib, unit_price, 0, 0, 1 FROM order1 WHERE attrib <> '' "
                     "UNION ALL SELECT pro_no, '', 0, pro_qty * unit_price, pro_qty, 1 FROM order1 WHERE attrib = ''");
        bareExec(db, "COMMIT");
    }
    // The clock stops after COMMIT and before the close, so closing is not timed.
    const Clock took = since(start);
    sqlite3_close(db);
    return took;
}

} // namespace

// Arguments are read in pairs, so a trailing flag without a value is ignored. Rounds or rows below
// 1, or unreadable values, become 1.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int rounds = 5;
    int rows = 10000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QByteArray a(argv[i]);
        if (a == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--rows")
            rows = std::max(1, std::atoi(argv[i + 1]));
    }
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.s3db"));
    InstallOptions options;
    options.adminName = QStringLiteral("admin");
    options.adminPassword = QStringLiteral("bench-Pass-1");
    QString error;
    if (!Installer::createDatabase(empty, options, &error)) {
        std::fprintf(stderr, "cannot create the shop: %s\n", qPrintable(error));
        return 1;
    }
    {
        // Opened once, so that both copies start with the tables the program adds on opening.
        Database db(empty);
        if (!db.open(&error)) {
            std::fprintf(stderr, "cannot open the shop: %s\n", qPrintable(error));
            return 1;
        }
        LotCost::ensureCurrent(db);
        db.close();
    }
    AppContext::instance().screenLanguage = QStringLiteral("1");
    const std::vector<Line> lines = makeLines(rows);
    const QByteArray bytes = csvOf(lines);
    std::vector<double> progCpu, progWall, writeCpu, bareCpu, bareWall;
    try {
        // The program run and the bare run alternate within every round, so any drift in machine
        // load affects both alike. Each works on its own fresh copy of the empty shop.
        for (int r = 0; r < rounds; ++r) {
            const QString a = dir.filePath(QStringLiteral("program.s3db"));
            const QString b = dir.filePath(QStringLiteral("bare.s3db"));
            QFile::remove(a);
            QFile::remove(b);
            QFile::copy(empty, a);
            QFile::copy(empty, b);
            const ProgramFigures p = runProgram(a, bytes, rows);
            const Clock bare = runBare(b, lines, "BARE3000001");
            progCpu.push_back(p.whole.cpu);
            progWall.push_back(p.whole.wall);
            writeCpu.push_back(p.write.cpu);
            bareCpu.push_back(bare.cpu);
            bareWall.push_back(bare.wall);
            std::printf("round %d: program %.3f s CPU (%.3f s wall; writing %.3f s CPU), bare SQL %.3f s CPU "
                        "(%.3f s wall)\n",
                        r + 1, p.whole.cpu, p.whole.wall, p.write.cpu, bare.cpu, bare.wall);
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // Medians are reported so that one slow round does not move the figures.
    std::printf("\n%d products with opening stock, medians of %d interleaved rounds:\n", rows, rounds);
    std::printf("  program, file to commit:  %.3f s CPU  %.3f s wall\n", median(progCpu), median(progWall));
    std::printf("  program, writing only:    %.3f s CPU\n", median(writeCpu));
    std::printf("  bare SQL inserts:         %.3f s CPU  %.3f s wall\n", median(bareCpu), median(bareWall));
    // The divisor is kept at 1e-9 s or more, so a zero bare median cannot divide by zero. For
    // example, 2.4 s over 0.3 s prints 8.0.
    std::printf("  ratio (CPU, whole / bare): %.1f\n", median(progCpu) / std::max(1e-9, median(bareCpu)));
    return 0;
}
