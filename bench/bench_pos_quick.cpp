// Scan-to-line at the quick counter on a --scale 10000 demonstration shop (about a million line
// rows), measured twice:
//
//   ScanToLine_Rankha   the code typed into the window's product box and Enter sent to it: the
//                       window's key handling, the session (look-up, entry price, stock guard,
//                       BEGIN IMMEDIATE, guard again and insert, the bill's lines read back,
//                       totals, header updates, COMMIT), the grid, totals and large display
//                       refreshed and painted;
//   ScanToLineNoPaint_Rankha  the same without the repaint of the screen;
//   ScanToLine_BareSql  the same SQL statements through the SQLite C API, prepared once.
//
//   rankha_bench_pos_quick [--cache DIR] [google benchmark flags]
//
// A new bill is started every 20 lines (outside the timing): the window deletes the old one
// with Esc, which gives its stock back, and opens the next for the walk-in customer.

#include "BareSql.h"
#include "BenchShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "pos/QuickPosSession.h"
#include "pos/QuickPosWindow.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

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


struct Context
{
    QuickPosWindow *window = nullptr;
    QLineEdit *customerBox = nullptr;
    QLineEdit *productBox = nullptr;
    sqlite3 *bare = nullptr;
    std::vector<QString> codes;
    std::vector<std::string> codesUtf8;
    ScriptedPrompter prompter;
    int bareBills = 0;
};

Context *g = nullptr;

void pressEnter(QWidget *w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &release);
}

void pressKey(QWidget *w, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Deletes the window's open bill (Esc, answered Yes) and opens the next for customer "0".
bool nextWindowBill()
{
    QuickPosSession &s = g->window->session();
    if (s.hasBill()) {
        g->prompter.answers = {Prompter::Answer::Yes};
        pressKey(g->productBox, Qt::Key_Escape);
    }
    g->customerBox->setText(QStringLiteral("0"));
    pressEnter(g->customerBox);
    QCoreApplication::processEvents();
    return s.hasBill();
}

// `paint`: the repaint of the screen after each scan is part of the timing; without it the
// repaints wait until the next bill is started (outside the timing).
void scanThroughWindow(benchmark::State &state, bool paint)
{
    QuickPosSession &s = g->window->session();
    size_t i = 0;
    for (auto _ : state) {
        if (i % 20 == 0) {
            state.PauseTiming();
            const bool opened = nextWindowBill();
            state.ResumeTiming();
            if (!opened) {
                state.SkipWithError("the window opened no bill");
                break;
            }
        }
        const int before = s.lineCounter();
        g->productBox->setText(g->codes[i++ % g->codes.size()]);
        pressEnter(g->productBox);
        if (paint)
            QCoreApplication::processEvents();
        if (s.lineCounter() != before + 1) {
            state.SkipWithError("the scan added no line");
            break;
        }
    }
    // After the loop nothing is timed: the last bill goes.
    nextWindowBill();
}

void ScanToLine_Rankha(benchmark::State &state)
{
    scanThroughWindow(state, true);
}

void ScanToLineNoPaint_Rankha(benchmark::State &state)
{
    scanThroughWindow(state, false);
}

void ScanToLine_BareSql(benchmark::State &state)
{
    sqlite3 *db = g->bare;
    Stmt product(db, "SELECT pro_name, pro_unit, lot_default, cut_stock, pro_bprice, pro_no, pro_sprice, pro_sp2, pro_sp3,"
                     " pro_sp4, pro_sp5, scale1, scale2, scale3, scale4, scale5, price1_mix, price2_mix, price3_mix,"
                     " type_price, pro_mix, tax_rate FROM product WHERE pro_no = ? LIMIT 1");
    // The counter's guard counts every line of the product and lot, whatever its posting class.
    Stmt onHand(db, "SELECT (SELECT total(pro_qty) FROM order1 WHERE pro_no = ?1 AND attrib = ?2),"
                    "       (SELECT total(pro_qty) FROM invoice1 WHERE pro_no = ?1 AND attrib = ?2),"
                    "       (SELECT pro_total FROM product WHERE pro_no = ?1)");
    Stmt cost(db, "SELECT unit_price, discount FROM order1 WHERE pro_no = ? AND attrib = ? AND stk_post = 2.00"
                  " ORDER BY auto");
    Stmt begin(db, "BEGIN IMMEDIATE");
    Stmt commit(db, "COMMIT");
    Stmt insert(db, "INSERT INTO invoice1 (inv_no, of_no, inv_date, inv_time, cust_no, pro_no, pro_name, pro_mix, attrib,"
                    " attrib2, pro_qty, pro_unit, unit_price, earn, warn_date, discount, v_status, price, s_price, fg_bill,"
                    " p_bill, tax_rate, tax, total, cut_stock, stk_post)"
                    " VALUES (?1, '000', '31/12/2025', '12:00:00', '0', ?2, ?3, ?4, ?5, '', 1, ?6, ?7, 0, '', 0, '1', ?7,"
                    " ?8, 0, '', ?9, 0, ?7, ?10, 1)");
    Stmt lines(db, "SELECT auto, pro_no, pro_name, pro_unit, pro_mix, pro_qty, unit_price, discount, price, tax_rate, tax,"
                   " total FROM invoice1 WHERE inv_no = ? ORDER BY auto");
    Stmt totals(db, "UPDATE invoice SET total = ?, discount = 0, tax = 0, sum_total = ? WHERE inv_no = ?");
    Stmt seller(db, "UPDATE invoice SET sale_no = 'S001', sale_name = 'cashier' WHERE inv_no = ?");
    Stmt newBill(db, "INSERT INTO invoice (inv_no, of_no, inv_type, inv_date, inv_time, cust_no, cust_name, tax_rate,"
                     " total, tax, sum_total, earn, discount, fg_bill, fg_money, fg_ok) VALUES (?, '000', '1', '31/12/2025',"
                     " '12:00:00', '0', 'walk-in', 7, 0, 0, 0, 0, 0, 0, 0, 1)");
    Stmt dropLines(db, "DELETE FROM invoice1 WHERE inv_no = ?");
    Stmt dropBill(db, "DELETE FROM invoice WHERE inv_no = ?");
    std::string bill;
    size_t i = 0;
    auto closeBill = [&]() {
        if (bill.empty())
            return;
        dropLines.text(1, bill);
        dropLines.done();
        dropBill.text(1, bill);
        dropBill.done();
    };
    for (auto _ : state) {
        if (i % 20 == 0) {
            state.PauseTiming();
            closeBill();
            char number[16];
            std::snprintf(number, sizeof number, "BNQB1%06d", ++g->bareBills);
            bill = number;
            newBill.text(1, bill);
            newBill.done();
            state.ResumeTiming();
        }
        const std::string &code = g->codesUtf8[i++ % g->codesUtf8.size()];
        product.text(1, code);
        if (!product.row()) {
            state.SkipWithError("product missing");
            break;
        }
        const std::string name = product.column(0), unit = product.column(1), lot = product.column(2),
                          cut = product.column(3), mix = product.column(20);
        double unitCost = sqlite3_column_double(product.s, 4);
        const double price = sqlite3_column_double(product.s, 6);
        const double rate = sqlite3_column_double(product.s, 21);
        product.reset();
        const bool tracked = cut == "1";
        if (tracked) {
            onHand.text(1, code);
            onHand.text(2, lot);
            onHand.row();
            benchmark::DoNotOptimize(sqlite3_column_double(onHand.s, 2) + sqlite3_column_double(onHand.s, 0)
                                     - sqlite3_column_double(onHand.s, 1));
            onHand.reset();
        } else {
            cost.text(1, code);
            cost.text(2, lot);
            if (cost.row())
                unitCost = sqlite3_column_double(cost.s, 0);
            cost.reset();
        }
        begin.done();
        if (tracked) {
            onHand.text(1, code);
            onHand.text(2, lot);
            onHand.row();
            benchmark::DoNotOptimize(sqlite3_column_double(onHand.s, 0));
            onHand.reset();
        }
        insert.text(1, bill);
        insert.text(2, code);
        insert.text(3, name);
        insert.text(4, mix);
        insert.text(5, lot);
        insert.text(6, unit);
        insert.real(7, price);
        insert.real(8, unitCost);
        insert.real(9, rate);
        insert.text(10, cut);
        insert.done();
        lines.text(1, bill);
        double total = 0;
        while (lines.row())
            total += sqlite3_column_double(lines.s, 5) * sqlite3_column_double(lines.s, 6);
        lines.reset();
        totals.real(1, total);
        totals.real(2, total);
        totals.text(3, bill);
        totals.done();
        seller.text(1, bill);
        seller.done();
        commit.done();
    }
    closeBill();
}

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular)
    {
    }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
                real[r.benchmark_name()] = r.GetAdjustedRealTime();
                cpu[r.benchmark_name()] = r.GetAdjustedCPUTime();
            }
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double engine = real["ScanToLine_BareSql"], engineCpu = cpu["ScanToLine_BareSql"];
        if (engine <= 0 || engineCpu <= 0)
            return;
        std::printf("\nthrough the window as a ratio of the bare SQL (real, CPU):\n");
        for (const char *name : {"ScanToLine_Rankha", "ScanToLineNoPaint_Rankha"}) {
            if (real.count(name))
                std::printf("  %-26s %6.2fx %6.2fx\n", name, real[name] / engine, cpu[name] / engineCpu);
        }
    }
    std::map<std::string, double> real, cpu;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    QString cache = qEnvironmentVariable("RANKHA_BENCH_CACHE");
    if (cache.isEmpty())
        cache = QDir::home().filePath(QStringLiteral(".cache/rankha-bench"));
    std::vector<char *> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--cache" && i + 1 < argc)
            cache = QString::fromLocal8Bit(argv[++i]);
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data()))
        return 2;

    BenchShop shop;
    shop.cacheFolder = cache;
    if (!shop.prepare(10000, false))
        return 1;
    // A working copy of our own, so that another benchmark program can run beside this one.
    const QString working = QDir(cache).filePath(QStringLiteral("work-pos-quick-scale10000.s3db"));
    QFile::remove(working);
    if (!QFile::rename(shop.databasePath, working)) {
        std::fprintf(stderr, "cannot move the working copy to %s\n", qPrintable(working));
        return 1;
    }
    shop.databasePath = working;

    QTemporaryDir root; // program folder of the window: no pictures, no drawer
    Paths::setRoot(root.path());
    int status = 0;
    try {
        Context context;
        g = &context;
        PrompterGuard prompterGuard(&context.prompter);
        {
            Database setup(working);
            QString error;
            if (!setup.open(&error))
                throw std::runtime_error(error.toStdString());
            // Plain counter settings: the stock check on, no group repricing, no salesperson
            // question, no touch keypad, no slip.
            setup.exec(QStringLiteral("UPDATE tanisys SET pos_chk_stk = '1', auto_mix = '0', pos_pass = '0', touch = '0',"
                                      " view1 = '2', have_vat = '0'"));
            // Tracked products spread over the catalogue; keyed stock keeps them sellable.
            QSqlQuery q = setup.exec(QStringLiteral("SELECT pro_no FROM product WHERE cut_stock = '1'"
                                                    " ORDER BY substr(pro_no, 10) LIMIT 1000"));
            while (q.next()) {
                context.codes.push_back(q.value(0).toString());
                context.codesUtf8.push_back(q.value(0).toString().toStdString());
            }
            q.finish();
            setup.exec(QStringLiteral("UPDATE product SET pro_total = 1000000 WHERE cut_stock = '1'"));
            if (context.codes.empty())
                throw std::runtime_error("no stock-tracked products in the shop");
        }
        AppContext &ctx = AppContext::instance();
        ctx.databasePath = working;
        ctx.documentMode = 1;
        ctx.salesNo = QStringLiteral("S001");
        ctx.salesName = QStringLiteral("cashier");

        context.window = new QuickPosWindow;
        context.window->show();
        QCoreApplication::processEvents();
        context.customerBox = context.window->findChild<QLineEdit *>(QStringLiteral("edCustomer"));
        context.productBox = context.window->findChild<QLineEdit *>(QStringLiteral("edProduct"));
        if (sqlite3_open_v2(working.toUtf8().constData(), &context.bare, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the bare connection");
        sqlite3_busy_timeout(context.bare, 5000);
        std::fprintf(stderr, "shop %s; %zu products scanned in turn\n", qPrintable(working), context.codes.size());

        benchmark::RegisterBenchmark("ScanToLine_Rankha", ScanToLine_Rankha)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("ScanToLineNoPaint_Rankha", ScanToLineNoPaint_Rankha)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("ScanToLine_BareSql", ScanToLine_BareSql)->Unit(benchmark::kMicrosecond);
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();

        delete context.window;
        sqlite3_close(context.bare);
        g = nullptr;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        status = 1;
    }
    Paths::setRoot(QString());
    shop.removeWorkingCopy();
    return status;
}
