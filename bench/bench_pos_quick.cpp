// A scan at the quick counter on a demonstration shop (--scale 10000: about a million line
// rows), with the delivered settings and group repricing on (auto_mix "1"); the scanned
// products alternate between products of mixed-sale groups and products outside any group.
//
// Every benchmark runs the program and the bare SQL of the same statements interleaved in one
// process, scan by scan, each on its own bill, and times each scan in CPU time of this thread
// (the disk's flush at commit is not CPU). The headline figure is the CPU ratio of the two.
//
//   ScanToScreen   a 300-line bill through the window: the code put in the product box and
//                  Enter sent to it, then the screen repainted on the offscreen raster. Beside
//                  it the bare SQL. Reports the median CPU of a scan, of lines 1-10 and of
//                  lines 291-300, and the ratio to the bare SQL.
//   AddLine        the same bill through the session alone (the logic without the window),
//                  beside the bare SQL.
//
//   rankha_bench_pos_quick [--cache DIR] [--scale N] [google benchmark flags]

#include "BareSql.h"
#include "BenchShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "pos/QuickPosSession.h"
#include "pos/QuickPosSettings.h"
#include "pos/ui/QuickPosWindow.h"
#include "pricing/PricingScale.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

// Times one scan at the quick counter three ways on a single working copy of the demonstration
// shop: through the window, through the session alone, and as hand-written SQLite statements that
// BareScan keeps for the same writes. main prepares the copy, fills Context with codes that
// alternate between grouped and plain products, opens every connection and points g at the
// Context. Each benchmark then opens a fresh program bill and a fresh bare bill per iteration and
// runs billLines scans. After each program scan it runs the same code through BareScan and
// timestamps both with thread CPU time. Samples gathers these times, report turns them into
// counters, and RatioReporter prints them as one table after the run.
constexpr int billLines = 300;

double threadCpuMicros()
{
    // Only this thread's CPU time is read, so time spent waiting on the disk, on a lock or on
    // another thread adds nothing.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    // v is a copy, so sorting it leaves the caller's samples in their recorded order. With an even
    // count the two middle values are averaged: {4, 1, 3, 2} sorts to 1 2 3 4 and gives (2 + 3) /
    // 2 = 2.5.
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Context
{
    // g points at this Context from the start of main's try block until just before it ends, and
    // every helper below dereferences g without checking it.
    QString databasePath;
    QuickPosWindow *window = nullptr;
    QLineEdit *customerBox = nullptr;
    QLineEdit *productBox = nullptr;
    std::unique_ptr<Database> logicDb;
    std::unique_ptr<QuickPosSession> logic;
    sqlite3 *bare = nullptr;
    std::vector<QString> codes; // in a group and outside one, in turn
    // Holds the same codes as codes, converted once in main so that the timed bare scan does no
    // conversion.
    std::vector<std::string> codesUtf8;
    ScriptedPrompter prompter;
    // Numbers the bare bills: BareScan::open increments it before formatting, so each bare bill in
    // the run gets a different number.
    int bareBills = 0;
};

Context *g = nullptr;

void pressEnter(QWidget *w)
{
    // sendEvent delivers the event synchronously, so the product box has handled the Enter before
    // this function returns. The release is sent as well so the widget sees a complete keystroke.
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
    // Nothing happens to the bill when the Esc is sent unless the scripted Yes is already queued.
    // That is why the answer is set first.
    QuickPosSession &s = g->window->session();
    if (s.hasBill()) {
        g->prompter.answers = {Prompter::Answer::Yes};
        pressKey(g->productBox, Qt::Key_Escape);
    }
    g->customerBox->setText(QStringLiteral("0"));
    pressEnter(g->customerBox);
    // Lets the window finish the work that the Enter queued before the session is asked whether a
    // bill is open.
    QCoreApplication::processEvents();
    return s.hasBill();
}

bool nextLogicBill()
{
    QuickPosSession &s = *g->logic;
    if (s.hasBill())
        s.deleteBill();
    s.resetBill();
    // The && short-circuits, so openBill is called only after customer "0" is found.
    return s.takeCustomer(QStringLiteral("0")) == QuickPosSession::CustomerStatus::Found
           && s.openBill().status == QuickPosSession::OpenOutcome::Status::Opened;
}

// The statements of one scan through the SQLite C API, prepared once: product, unit cost of an
// untracked product, BEGIN IMMEDIATE, stock guard of a tracked one, insert, the group's steps
// and price rows and the updates of the lines whose price changes, one header update, COMMIT.
// The group arithmetic is the plainest form of the same rule (doubles, step prices only).
class BareScan
{
public:
    // Every statement is prepared once here and reused for every scan and every bill, so a timed
    // scan only binds and steps.
    explicit BareScan(sqlite3 *db)
        : product(db, "SELECT pro_name, pro_unit, lot_default, cut_stock, pro_bprice, pro_no, pro_sprice, pro_sp2,"
                      " pro_sp3, pro_sp4, pro_sp5, scale1, scale2, scale3, scale4, scale5, price1_mix, price2_mix,"
                      " price3_mix, type_price, pro_mix, tax_rate FROM product WHERE pro_no = ? LIMIT 1")
        , onHand(db, "SELECT (SELECT total(pro_qty) FROM order1 WHERE pro_no = ?1 AND attrib = ?2),"
                     "       (SELECT total(pro_qty) FROM invoice1 WHERE pro_no = ?1 AND attrib = ?2),"
                     "       (SELECT pro_total FROM product WHERE pro_no = ?1)")
        , cost(db, "SELECT unit_price, discount FROM order1 WHERE pro_no = ? AND attrib = ? AND stk_post = 2.00"
                   " ORDER BY auto")
        , begin(db, "BEGIN IMMEDIATE")
        , commit(db, "COMMIT")
        , insert(db, "INSERT INTO invoice1 (inv_no, of_no, inv_date, inv_time, cust_no, pro_no, pro_name, pro_mix,"
                     " attrib, attrib2, pro_qty, pro_unit, unit_price, earn, warn_date, discount, v_status, price,"
                     " s_price, fg_bill, p_bill, tax_rate, tax, total, cut_stock, stk_post)"
                     " VALUES (?1, '000', '31/12/2025', '12:00:00', '0', ?2, ?3, ?4, ?5, '', 1, ?6, ?7, 0, '', 0,"
                     " '1', ?7, ?8, 0, '', ?9, 0, ?7, ?10, 1)")
        , steps(db, "SELECT pro_qty1, pro_qty2, pro_qty3 FROM scale_mix WHERE pro_mix = ? ORDER BY auto LIMIT 1")
        , priceRow(db, "SELECT pro_no, pro_sprice, pro_sp2, pro_sp3, pro_sp4, pro_sp5, scale1, scale2, scale3, scale4,"
                       " scale5, price1_mix, price2_mix, price3_mix, type_price, pro_mix, tax_rate FROM product"
                       " WHERE pro_no = ? LIMIT 1")
        , reprice(db, "UPDATE invoice1 SET unit_price = ?, price = ?, tax = ?, total = ? WHERE auto = ?")
        , header(db, "UPDATE invoice SET sale_no = 'S001', sale_name = 'cashier', total = ?, discount = 0, tax = 0,"
                     " sum_total = ? WHERE inv_no = ?")
        , newBill(db, "INSERT INTO invoice (inv_no, of_no, inv_type, inv_date, inv_time, cust_no, cust_name, tax_rate,"
                      " total, tax, sum_total, earn, discount, fg_bill, fg_money, fg_ok) VALUES (?, '000', '1',"
                      " '31/12/2025', '12:00:00', '0', 'walk-in', 7, 0, 0, 0, 0, 0, 0, 0, 1)")
        , dropLines(db, "DELETE FROM invoice1 WHERE inv_no = ?")
        , dropBill(db, "DELETE FROM invoice WHERE inv_no = ?")
        , m_db(db)
    { }

    void open()
    {
        // Opening while a bill is still open first deletes that bill and its lines. The first open
        // of the run is numbered BNQB1000001. The 16-byte buffer still holds a seven-digit
        // counter.
        close();
        char number[16];
        std::snprintf(number, sizeof number, "BNQB1%06d", ++g->bareBills);
        m_bill = number;
        newBill.text(1, m_bill);
        newBill.done();
    }
    void close()
    {
        // An empty m_bill means no bill is open, so closing twice, or before any open, does
        // nothing.
        if (m_bill.empty())
            return;
        dropLines.text(1, m_bill);
        dropLines.done();
        dropBill.text(1, m_bill);
        dropBill.done();
        m_bill.clear();
        m_lines.clear();
        m_total = 0;
    }

    void scan(const std::string &code)
    {
        product.text(1, code);
        if (!product.row())
            throw std::runtime_error("product missing");
        // The text columns are copied out here because the statement is reset a few lines below.
        // The numeric columns read next use their positions in the SELECT: 4 is pro_bprice, 6 is
        // pro_sprice, 20 is pro_mix and 21 is tax_rate.
        const std::string name = product.column(0), unit = product.column(1), lot = product.column(2),
                          cut = product.column(3), mix = product.column(20);
        double unitCost = sqlite3_column_double(product.s, 4);
        const double price = sqlite3_column_double(product.s, 6);
        const double rate = sqlite3_column_double(product.s, 21);
        product.reset();
        // Only a cut_stock of exactly "1" counts as tracked. A tracked product is checked against
        // stock inside the transaction; any other takes its cost from the receipt lines instead.
        const bool tracked = cut == "1";
        if (!tracked) {
            // A named lot costs what its first receipt line says; the unnamed lot the average
            // of its receipt lines, so every row is read, as the program reads them.
            cost.text(1, code);
            cost.text(2, lot);
            double sum = 0;
            int rows = 0;
            while (cost.row()) {
                // Each receipt line contributes its price less its percent discount. For the
                // unnamed lot, lines of 10 at 0 % and 12 at 50 % give 10 and 6, which average to
                // 8. With no lines the cost stays at pro_bprice.
                sum += sqlite3_column_double(cost.s, 0) * (1 - sqlite3_column_double(cost.s, 1) / 100);
                ++rows;
                if (!lot.empty())
                    break;
            }
            if (rows > 0)
                unitCost = sum / rows;
            cost.reset();
        }
        // The cost lookup happens before the transaction. BEGIN IMMEDIATE takes the write lock up
        // front, so the stock read, the insert, the repricing and the header update all commit
        // together. The bare connection waits up to 5 s for that lock.
        begin.done();
        if (tracked)
            guard(code, lot);
        insert.text(1, m_bill);
        insert.text(2, code);
        insert.text(3, name);
        insert.text(4, mix);
        insert.text(5, lot);
        insert.text(6, unit);
        // ?7 fills unit_price, price and total of the new line, and ?8 puts the computed unit cost
        // into s_price.
        insert.real(7, price);
        insert.real(8, unitCost);
        insert.real(9, rate);
        insert.text(10, cut);
        insert.done();
        // The new line's rowid is kept so that repriceGroup can update this row later by its auto
        // key.
        m_lines.push_back({sqlite3_last_insert_rowid(m_db), code, mix, price});
        m_total += price;
        if (!mix.empty())
            repriceGroup(mix);
        // The one running total goes into both total and sum_total, because the header insert sets
        // discount and tax to 0.
        header.real(1, m_total);
        header.real(2, m_total);
        header.text(3, m_bill);
        header.done();
        commit.done();
    }

private:
    struct Line
    {
        // This is the rowid returned by sqlite3_last_insert_rowid, and the reprice statement
        // matches it against invoice1.auto.
        sqlite3_int64 lineAuto;
        std::string code, mix;
        double unitPrice;
    };

    void guard(const std::string &code, const std::string &lot)
    {
        onHand.text(1, code);
        onHand.text(2, lot);
        onHand.row();
        // Computes on hand as the product total plus ordered quantity minus invoiced quantity. The
        // value only goes to DoNotOptimize, so the read and the arithmetic are kept, and the scan
        // goes on whatever the figure is.
        benchmark::DoNotOptimize(sqlite3_column_double(onHand.s, 2) + sqlite3_column_double(onHand.s, 0)
                                 - sqlite3_column_double(onHand.s, 1));
        onHand.reset();
    }

    void repriceGroup(const std::string &mix)
    {
        double step[3] = {0, 0, 0};
        steps.text(1, mix);
        // Only the first scale_mix row of the group, ordered by auto, is used. With no row all
        // three steps stay at 0, which makes every group count mixed at level 3.
        if (steps.row()) {
            for (int i = 0; i < 3; ++i)
                step[i] = sqlite3_column_double(steps.s, i);
        }
        steps.reset();
        double quantity = 0;
        std::unordered_map<std::string, std::vector<double>> prices; // level 1, mix 1 ... 3
        for (const Line &l : m_lines) {
            if (l.mix != mix)
                continue;
            // Each line adds 1 because every bare line is inserted with a quantity of 1.
            quantity += 1;
            if (!prices.count(l.code)) {
                priceRow.text(1, l.code);
                // p[0] holds pro_sprice (column 1), and p[1] to p[3] hold price1_mix to price3_mix
                // (columns 11 to 13). A product row that is missing leaves all four prices at 0.
                std::vector<double> p{0, 0, 0, 0};
                if (priceRow.row()) {
                    p[0] = sqlite3_column_double(priceRow.s, 1);
                    for (int i = 0; i < 3; ++i)
                        p[i + 1] = sqlite3_column_double(priceRow.s, 11 + i);
                }
                priceRow.reset();
                prices.emplace(l.code, p);
            }
        }
        const bool mixed = step[0] <= quantity;
        // With steps 2, 4 and 6, three lines of the group are mixed (2 <= 3) at level 1 and take
        // price1_mix. Six lines reach level 3. One line stays below step 2 and takes pro_sprice.
        const int level = step[2] <= quantity ? 3 : step[1] <= quantity ? 2 : 1;
        for (Line &l : m_lines) {
            if (l.mix != mix)
                continue;
            const std::vector<double> &p = prices[l.code];
            const double wanted = mixed ? p[level] : p[0];
            // Prices are compared exactly as doubles. Only the lines whose price changes are
            // updated, and each such change moves m_total by the difference.
            if (wanted == l.unitPrice)
                continue;
            m_total += wanted - l.unitPrice;
            l.unitPrice = wanted;
            reprice.real(1, wanted);
            reprice.real(2, wanted);
            reprice.real(3, 0);
            reprice.real(4, wanted);
            sqlite3_bind_int64(reprice.s, 5, l.lineAuto);
            reprice.done();
        }
    }

    Stmt product, onHand, cost, begin, commit, insert, steps, priceRow, reprice, header, newBill, dropLines, dropBill;
    sqlite3 *m_db;
    std::string m_bill;
    std::vector<Line> m_lines;
    double m_total = 0;
};

struct Samples
{
    std::vector<double> program, bare, first, last, thirty; // thirty: lines 21-30
    // Only ScanToScreen fills these. They hold the processEvents part of the window scans on the
    // first and last ten lines.
    std::vector<double> paintFirst, paintLast; // the repaint's share of a window scan
};

void report(benchmark::State &state, const Samples &s)
{
    const double program = median(s.program), bare = median(s.bare);
    state.counters["cpu_us"] = program;
    state.counters["bare_cpu_us"] = bare;
    // A ratio is set to 0 when its denominator is 0, and a denominator is 0 when its samples are
    // empty, because median returns 0 for an empty vector.
    state.counters["cpu_ratio"] = bare > 0 ? program / bare : 0;
    state.counters["line1_us"] = median(s.first);
    state.counters["line300_us"] = median(s.last);
    state.counters["line300_to_1"] = median(s.first) > 0 ? median(s.last) / median(s.first) : 0;
    state.counters["line30_us"] = median(s.thirty);
    state.counters["line300_to_30"] = median(s.thirty) > 0 ? median(s.last) / median(s.thirty) : 0;
    // AddLine leaves the paint samples empty, so its run reports no paint counters.
    if (!s.paintFirst.empty()) {
        state.counters["paint1_us"] = median(s.paintFirst);
        state.counters["paint300_us"] = median(s.paintLast);
    }
}

void record(Samples &s, int line, double program, double bare)
{
    s.program.push_back(program);
    s.bare.push_back(bare);
    if (line < 10)
        s.first.push_back(program);
    else if (line >= 20 && line < 30)
        s.thirty.push_back(program);
    else if (line >= billLines - 10)
        s.last.push_back(program);
}

// One iteration is one whole bill of 300 scans through the window, each followed by the
// repaint, interleaved scan by scan with the bare SQL on a bill of its own.
void ScanToScreen(benchmark::State &state)
{
    // This session belongs to the window. Its line counter confirms that each Enter really added a
    // line.
    QuickPosSession &session = g->window->session();
    BareScan bare(g->bare);
    Samples samples;
    for (auto _ : state) {
        if (!nextWindowBill()) {
            state.SkipWithError("the window opened no bill");
            break;
        }
        bare.open();
        double cpu = 0;
        for (int line = 0; line < billLines; ++line) {
            const size_t i = size_t(line) % g->codes.size();
            const int before = session.lineCounter();
            const double t0 = threadCpuMicros();
            g->productBox->setText(g->codes[i]);
            pressEnter(g->productBox);
            // The interval t0 to tp covers the product box's handling of the Enter. The interval
            // tp to t1 is what processEvents then runs, and the program's scan time t0 to t1
            // includes both.
            const double tp = threadCpuMicros();
            QCoreApplication::processEvents(); // the repaint
            const double t1 = threadCpuMicros();
            if (line < 10)
                samples.paintFirst.push_back(t1 - tp);
            else if (line >= billLines - 10)
                samples.paintLast.push_back(t1 - tp);
            bare.scan(g->codesUtf8[i]);
            const double t2 = threadCpuMicros();
            // The line count is checked only after the bare scan, so both sides have done this
            // scan. A failure returns without calling report.
            if (session.lineCounter() != before + 1) {
                state.SkipWithError("the scan added no line");
                return;
            }
            record(samples, line, t1 - t0, t2 - t1);
            cpu += t1 - t0;
        }
        // Only program CPU is handed to the manual timer, so the benchmark's own time column is
        // the program's CPU per bill of 300 scans.
        state.SetIterationTime(cpu / 1e6);
        bare.close();
    }
    // Deletes the last timed bill. As nextWindowBill does, it then opens an empty bill for
    // customer "0".
    nextWindowBill();
    report(state, samples);
}

// The same through the session alone: the logic of adding a line without the window.
void AddLine(benchmark::State &state)
{
    // This is the session with its own connection that main builds, not the window's session.
    QuickPosSession &session = *g->logic;
    BareScan bare(g->bare);
    Samples samples;
    for (auto _ : state) {
        if (!nextLogicBill()) {
            state.SkipWithError("the session opened no bill");
            break;
        }
        bare.open();
        double cpu = 0;
        for (int line = 0; line < billLines; ++line) {
            const size_t i = size_t(line) % g->codes.size();
            const double t0 = threadCpuMicros();
            const QuickPosSession::AddOutcome out =
                session.addProduct(g->codes[i], QStringLiteral("1"), QStringLiteral("0"));
            const double t1 = threadCpuMicros();
            bare.scan(g->codesUtf8[i]);
            const double t2 = threadCpuMicros();
            // The status is checked after the bare scan, so the two sides stay paired scan by
            // scan. A failure ends the run without counters.
            if (out.status != QuickPosSession::AddOutcome::Status::Added) {
                state.SkipWithError("the session added no line");
                return;
            }
            record(samples, line, t1 - t0, t2 - t1);
            cpu += t1 - t0;
        }
        state.SetIterationTime(cpu / 1e6);
        bare.close();
    }
    if (session.hasBill())
        session.deleteBill();
    report(state, samples);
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
            // Skips failed runs and the aggregate rows, such as mean and median over repetitions.
            // Only iteration runs are recorded.
            if (r.error_occurred || r.run_type != Run::RT_Iteration)
                continue;
            auto counter = [&r](const char *name) {
                auto it = r.counters.find(name);
                return it == r.counters.end() ? 0.0 : double(it->second);
            };
            // lines keeps the order in which benchmarks first report. A repeated run of the same
            // name replaces its earlier figures.
            if (std::find(lines.begin(), lines.end(), r.benchmark_name()) == lines.end())
                lines.push_back(r.benchmark_name());
            // The order of the eight figures must match the columns printed in Finalize.
            figures[r.benchmark_name()] = {counter("cpu_us"),       counter("bare_cpu_us"),  counter("cpu_ratio"),
                                           counter("line1_us"),     counter("line30_us"),    counter("line300_us"),
                                           counter("line300_to_1"), counter("line300_to_30")};
        }
    }
    void Finalize() override
    {
        // The summary table is printed after the reporter's own output, one row per benchmark.
        ConsoleReporter::Finalize();
        std::printf("\nCPU per scan, medians, program and bare SQL interleaved in this run:\n");
        std::printf("  %-24s %10s %10s %7s %10s %10s %10s %7s %7s\n", "benchmark", "program", "bare SQL", "ratio",
                    "line 1-10", "21-30", "291-300", "300/1", "300/30");
        for (const std::string &name : lines) {
            const std::vector<double> &f = figures[name];
            std::printf("  %-24s %7.0f us %7.0f us %6.2fx %7.0f us %7.0f us %7.0f us %6.2fx %6.2fx\n", name.c_str(),
                        f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]);
        }
    }
    std::vector<std::string> lines;
    std::map<std::string, std::vector<double>> figures;
};

} // namespace

int main(int argc, char **argv)
{
    // Must be set before the QApplication is built, because the platform plugin is chosen when the
    // application is constructed.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    BenchArguments args;
    if (!args.parse(argc, argv, true))
        return 2;
    const QString cache = args.cache;
    const int scale = args.scale;

    BenchShop shop;
    shop.cacheFolder = cache;
    if (!shop.prepare(scale, false))
        return 1;
    // A working copy of our own, so that another benchmark program can run beside this one.
    const QString working = QDir(cache).filePath(QStringLiteral("work-pos-quick-scale%1.s3db").arg(scale));
    // QFile::rename does not replace an existing file, so any leftover copy from an earlier run is
    // removed first.
    QFile::remove(working);
    if (!QFile::rename(shop.databasePath, working)) {
        std::fprintf(stderr, "cannot move the working copy to %s\n", qPrintable(working));
        return 1;
    }
    shop.databasePath = working;

    // The temporary folder is deleted when root goes out of scope at the end of main. By then
    // Paths has been reset to an empty root.
    QTemporaryDir root; // program folder of the window: no pictures, no drawer
    Paths::setRoot(root.path());
    int status = 0;
    try {
        Context context;
        g = &context;
        context.databasePath = working;
        PrompterGuard prompterGuard(&context.prompter);
        {
            // The braces end setup's lifetime before the window, the session and the bare
            // connection open the file.
            Database setup(working);
            QString error;
            if (!setup.open(&error))
                throw std::runtime_error(error.toStdString());
            // The delivered settings with group repricing on; no slip after a bill.
            setup.exec(QStringLiteral("UPDATE tanisys SET auto_mix = '1', view1 = '2'"));
            // Products of mixed-sale groups (with their steps) and products outside any group,
            // in turn; keyed stock keeps them sellable.
            std::vector<QString> grouped, plain;
            QSqlQuery q =
                setup.exec(QStringLiteral("SELECT p.pro_no FROM product p WHERE p.pro_mix <> ''"
                                          " AND EXISTS (SELECT 1 FROM scale_mix m WHERE m.pro_mix = p.pro_mix)"
                                          " ORDER BY p.pro_mix, p.pro_no LIMIT 100"));
            while (q.next())
                grouped.push_back(q.value(0).toString());
            q.finish();
            // Rows with a null pro_mix count as plain as well, through COALESCE.
            q = setup.exec(QStringLiteral("SELECT pro_no FROM product WHERE COALESCE(pro_mix, '') = ''"
                                          " ORDER BY substr(pro_no, 10) LIMIT 100"));
            while (q.next())
                plain.push_back(q.value(0).toString());
            q.finish();
            if (grouped.empty() || plain.empty())
                throw std::runtime_error("the shop has no grouped or no plain products");
            // The shorter list starts over through the modulo. With 100 grouped and 40 plain
            // codes, this makes 200 codes, and the plain ones repeat.
            for (size_t i = 0; i < std::max(grouped.size(), plain.size()); ++i) {
                context.codes.push_back(grouped[i % grouped.size()]);
                context.codes.push_back(plain[i % plain.size()]);
            }
            for (const QString &c : context.codes)
                context.codesUtf8.push_back(c.toStdString());
            // Sets the same large stock on every product before any bill is written.
            setup.exec(QStringLiteral("UPDATE product SET pro_total = 1000000"));
        }
        // These settings are set before the window is constructed.
        AppContext &ctx = AppContext::instance();
        ctx.databasePath = working;
        ctx.documentMode = 1;
        ctx.salesNo = QStringLiteral("S001");
        ctx.salesName = QStringLiteral("cashier");

        context.window = new QuickPosWindow;
        context.window->resize(1024, 738);
        context.window->show();
        // Lets the window lay itself out and paint before the first timed scan.
        QCoreApplication::processEvents();
        context.customerBox = context.window->findChild<QLineEdit *>(QStringLiteral("edCustomer"));
        context.productBox = context.window->findChild<QLineEdit *>(QStringLiteral("edProduct"));

        context.logicDb = std::make_unique<Database>(working);
        if (!context.logicDb->open())
            throw std::runtime_error("cannot open the session's connection");
        const QuickPosSettings settings = QuickPosSettings::load(*context.logicDb);
        // The session reads its settings and its pricing thresholds through its own connection.
        context.logic = std::make_unique<QuickPosSession>(*context.logicDb, settings, settings.kindFor(1),
                                                          PricingScale::load(*context.logicDb).thresholds);

        if (sqlite3_open_v2(working.toUtf8().constData(), &context.bare, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the bare connection");
        // With up to three connections on the same file, BEGIN IMMEDIATE waits up to 5 s for the
        // write lock instead of failing at once with SQLITE_BUSY.
        sqlite3_busy_timeout(context.bare, 5000);
        std::fprintf(stderr, "shop %s; %zu codes scanned in turn, half of them in mixed-sale groups\n",
                     qPrintable(working), context.codes.size());

        // With UseManualTime, the reported time is what each benchmark passes to SetIterationTime.
        benchmark::RegisterBenchmark("ScanToScreen", ScanToScreen)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("AddLine", AddLine)->UseManualTime()->Unit(benchmark::kMillisecond);
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();

        delete context.window;
        // The session is destroyed before the Database it was built on.
        context.logic.reset();
        context.logicDb.reset();
        sqlite3_close(context.bare);
        // Cleared here, while context is still alive, so that g never points at a destroyed
        // Context.
        g = nullptr;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        status = 1;
    }
    Paths::setRoot(QString());
    // Runs whether or not the benchmarks threw, so status 1 also leaves the working copy removed.
    shop.removeWorkingCopy();
    return status;
}
