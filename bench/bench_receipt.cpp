// The counter slip on a roll printer: building the printer bytes of a 20-line slip in each Thai
// mode on both rolls (CPU time), and a bill finished to the last byte taken by a network
// printer on the loopback interface (wall time): the bill read from a shop file, laid out,
// written as bytes, the printer asked for its state, the bytes sent.
//
//   build/bench/rankha_bench_receipt [gbench flags]

#include "../tests/receipt/SlipFixture.h"

#include "core/Database.h"
#include "core/Installer.h"
#include "core/PasswordHash.h"
#include "core/PromptPay.h"
#include "receipt/ReceiptEncoder.h"
#include "receipt/ReceiptPrint.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// The bill number that Shop writes into both invoice and invoice1 and that BillToLastByte asks
// printSlip to print; the three uses must agree for the bill to be found.
const QString Bill = QStringLiteral("POSA1000001");

// range(0) is the roll width (58 or 80) and range(1) is the Thai mode as the integer given in the
// ArgsProduct lists below.
ReceiptProfile profileFor(const benchmark::State &state)
{
    ReceiptProfile p = ReceiptProfile::forRoll(int(state.range(0)));
    p.thaiMode = ReceiptProfile::ThaiMode(state.range(1));
    return p;
}

void SlipBytes(benchmark::State &state)
{
    const ReceiptProfile p = profileFor(state);
    const DocumentPrintData bill = fixtureBill(20);
    qint64 bytes = 0;
    for (auto _ : state) {
        // Layout and encoding both run inside the loop, so the CPU time covers laying the 20 lines
        // out into p.cells() columns as well as turning them into printer bytes.
        const QByteArray out = ReceiptEncoder::slip(ReceiptLayout::counterSlip(bill, p.cells()), p);
        bytes = out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    // The counter holds the output size from the last iteration only.
    state.counters["bytes"] = double(bytes);
}
// Six runs: the two roll widths times the three Thai modes.
BENCHMARK(SlipBytes)
    ->ArgNames({"roll", "mode"})
    ->ArgsProduct({{58, 80},
                   {int(ReceiptProfile::ThaiMode::Native), int(ReceiptProfile::ThaiMode::ThreePass),
                    int(ReceiptProfile::ThaiMode::Image)}})
    ->Unit(benchmark::kMicrosecond);

// A network printer on 127.0.0.1: takes one connection after the other, answers the status
// questions (ready) and counts the bytes of each job.
class LoopbackPrinter
{
public:
    LoopbackPrinter()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zero-initialised sin_port of 0 lets the system pick a free port, which getsockname
        // then reads back into m_port.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        ::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(m_listen, 8);
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &length);
        m_port = ntohs(a.sin_port);
        // The thread starts last, after m_listen and m_port are set, because run() reads m_listen.
        m_thread = std::thread([this] { run(); });
    }
    ~LoopbackPrinter()
    {
        // run() polls with a 20 ms timeout, so it sees the flag and returns for the join within
        // about one timeout while no connection is open.
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }
    int port() const { return m_port; }
    // Waits until a job of `bytes` bytes (status questions not counted) has been read whole.
    void waitForJob(qint64 bytes)
    {
        // Busy-waits until the printer thread publishes a total equal to the sender's byte count.
        // Resetting to -1 keeps the next iteration from matching this job; a total that never
        // matches leaves this loop spinning.
        while (m_lastJob.load() != bytes)
            std::this_thread::yield();
        m_lastJob = -1;
    }

private:
    void run()
    {
        pollfd l{m_listen, POLLIN, 0};
        while (!m_stop) {
            // Timeout or error just loops back, which is how m_stop gets rechecked.
            if (::poll(&l, 1, 20) <= 0)
                continue;
            const int c = ::accept(m_listen, nullptr, nullptr);
            qint64 job = 0;
            char buf[65536];
            for (;;) {
                const ssize_t n = ::read(c, buf, sizeof buf);
                // The connection is read until the peer closes (0) or a read fails, so one job is
                // everything sent on one connection.
                if (n <= 0)
                    break;
                // The pair 0x10 0x04 counts as a status question only when at least one more byte
                // follows it in the same read.
                for (ssize_t i = 0; i + 2 < n; ++i) {
                    if (buf[i] == 0x10 && buf[i + 1] == 0x04) {
                        const char ready = 0x12;
                        (void)!::write(c, &ready, 1);
                        // Each question counts as three bytes: the matched pair plus the byte
                        // after it. For example, a 503-byte read holding one question adds 500 to
                        // the job.
                        job -= 3;
                    }
                }
                job += n;
            }
            ::close(c);
            // The total is published only after the close, so waitForJob never sees a partly read
            // job.
            m_lastJob = job;
        }
    }

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    // -1 means no finished job is waiting.
    std::atomic<qint64> m_lastJob{-1};
    std::thread m_thread;
};

// Members are destroyed in reverse order, so db is closed before dir removes the folder holding
// its file.
struct Shop
{
    QTemporaryDir dir;
    std::unique_ptr<Database> db;

    Shop()
    {
        InstallOptions o;
        o.adminName = QStringLiteral("admin");
        o.adminPassword = QStringLiteral("bench-Pass1");
        o.adminPasswordHash = PasswordHash::hash(o.adminPassword);
        const QString path = dir.filePath(QStringLiteral("data.s3db"));
        QString error;
        if (!Installer::createDatabase(path, o, &error))
            qFatal("cannot create the shop: %s", qPrintable(error));
        db = std::make_unique<Database>(path);
        if (!db->open(&error))
            qFatal("cannot open the shop: %s", qPrintable(error));
        PromptPay::saveId(*db, QStringLiteral("0812345678"));
        const DocumentPrintData bill = fixtureBill(20);
        // total and sum_total both take the fixture's SUM_TOTAL, with discount and tax at zero, so
        // the header agrees with itself.
        db->exec(QStringLiteral("insert into invoice (inv_no, inv_type, inv_date, cust_no, cust_name, total, discount, "
                                "tax, sum_total) values (:no, '1', '03/03/2024', '0', :name, :total, 0, 0, :total)"),
                 {{QStringLiteral(":no"), Bill},
                  {QStringLiteral(":name"), bill.header.value(QStringLiteral("CUST_NAME"))},
                  {QStringLiteral(":total"), bill.header.value(QStringLiteral("SUM_TOTAL"))}});
        // Numbers the product codes P1, P2, … in line order. Each line gets unit_price 1, and its
        // price is taken from the fixture.
        int n = 0;
        for (const QVariantMap &line : bill.lines) {
            db->exec(
                QStringLiteral("insert into invoice1 (inv_no, pro_no, pro_name, pro_qty, unit_price, price, stk_post) "
                               "values (:no, :code, :name, :qty, 1, :price, 1)"),
                {{QStringLiteral(":no"), Bill},
                 {QStringLiteral(":code"), QStringLiteral("P%1").arg(++n)},
                 {QStringLiteral(":name"), line.value(QStringLiteral("PRO_NAME"))},
                 {QStringLiteral(":qty"), line.value(QStringLiteral("PRO_QTY"))},
                 {QStringLiteral(":price"), line.value(QStringLiteral("PRICE"))}});
        }
    }
};

void BillToLastByte(benchmark::State &state)
{
    // Static, so the shop is built once, on the first run, and shared by all six argument
    // combinations. The printer is built anew for each run and gets its own port.
    static Shop shop;
    LoopbackPrinter printer;
    ReceiptProfile p = profileFor(state);
    p.connection = ReceiptProfile::Connection::Network;
    p.host = QStringLiteral("127.0.0.1");
    p.tcpPort = printer.port();
    SlipPayment pay;
    pay.justFinished = true;
    pay.cash = 5000;
    for (auto _ : state) {
        const ReceiptPrint::Outcome o = ReceiptPrint::printSlip(*shop.db, p, Bill, pay);
        if (!o.ok()) {
            // A failed print ends the run and marks it with printSlip's message instead of timing
            // nothing.
            state.SkipWithError(o.message.toStdString().c_str());
            break;
        }
        // Each iteration's wall time ends only once the printer thread has read as many job bytes
        // as printSlip reports written and the connection has closed.
        printer.waitForJob(o.sent.written);
    }
}
BENCHMARK(BillToLastByte)
    ->ArgNames({"roll", "mode"})
    ->ArgsProduct({{58, 80},
                   {int(ReceiptProfile::ThaiMode::Native), int(ReceiptProfile::ThaiMode::ThreePass),
                    int(ReceiptProfile::ThaiMode::Image)}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Fonts for the picture mode; no window is shown.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // The application must exist before any benchmark runs, and QT_QPA_PLATFORM must be set before
    // it is built; a value already in the environment is kept.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows, so anything left over is unknown and ends the program
    // with 2.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
