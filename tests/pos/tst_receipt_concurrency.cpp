/*
 * Runs a sale at the counter and a stock-in removal of the same lot units at the same moment, in
 * many rounds, and checks that exactly one of the two succeeds each round and that the lot never
 * goes below zero. The main thread and two worker threads meet at a three-party barrier twice per
 * round. Before the first meeting the main thread writes a fresh product and receipt. Between the
 * meetings each worker acts on its own database connection and records what happened. After the
 * second meeting the main thread classifies both outcomes and reads the stock level.
 */
#include "QuickPosFixture.h"
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Users.h"
#include "pos/QuickPosSession.h"
#include "pos/QuickPosSettings.h"
#include "pricing/PricingScale.h"
#include "stock/ReceiptSession.h"
#include "stock/StockModel.h"

#include <QTest>
#include <algorithm>
#include <barrier>
#include <chrono>
#include <exception>
#include <thread>

// A counter sells the last units of a lot while the stock-in window takes the same units away
// (deleting the receipt, deleting its line, or editing the line down), each on a connection of
// its own and at the same moment: exactly one of the two goes through, every time, and the lot
// never goes below zero.
namespace {

using namespace QuickPosFixture;

// Each round builds its own product and receipt, so no round starts from the stock another round
// left behind.
constexpr int kRounds = 100;

// Both sides start together; one of them then waits a little, a different time each round
// (from 2 ms for the stock-in side to 7.5 ms for the counter), so that the rounds between them
// meet the two writes at every point of each other.
std::chrono::microseconds counterDelay(int round)
{
    // Only rounds whose position in a cycle of 20 is past 4 delay the counter. Round 37 gives (17
    // - 4) * 500 = 6500 µs, and rounds at positions 0 to 4 give 0.
    return std::chrono::microseconds(std::max(0, (round % 20 - 4) * 500));
}
std::chrono::microseconds stockInDelay(int round)
{
    // The mirror of counterDelay. Round 23 (position 3) delays the stock-in side by 500 µs, round
    // 20 by 2000 µs, and positions 4 to 19 by nothing. Position 4 therefore starts both sides at
    // once.
    return std::chrono::microseconds(std::max(0, (4 - round % 20) * 500));
}

// Selects the stock-in action that races the sale. EditDown rewrites the receipt line one unit
// lower instead of removing it.
enum class Removal { Document, Line, EditDown };

// Answers Yes to every question and shows nothing; both threads may call it.
class YesPrompter : public Prompter
{
public:
    void info(const QString &, const QString &) override { }
    // Any confirmation the sessions ask for is accepted at once, so neither thread waits on a
    // person. The prompter keeps no state, so both threads can call it.
    Answer ask(const QString &, bool, const QString &) override { return Answer::Yes; }
    std::optional<QString> input(const QString &, const QString &, const QString &defaultValue) override
    {
        return defaultValue;
    }
};

// What each side did in one round; `Other` keeps the outcome's number for the report.
enum class Result { Done, Refused, Other };
// The defaults survive when a session could not be built or a call threw. That round is then
// counted as Other and reported with status -1, rather than passing silently.
struct Did
{
    Result result = Result::Other;
    int status = -1;
};

// One round's product, with its receipt holding `received` units of lot L1.
struct Round
{
    QString proNo;
    QString invNo;
    qint64 lineAuto = 0;
};

// Round 7 gives product R007 and receipt number head + "000008", because the number counts from i
// + 1. The receipt line holds `received` units at price 5 with total 5 * received and lot L1. The
// product is created through the fixture in the same lot.
Round prepareRound(Database &db, const QString &head, int i, int received)
{
    Round r;
    r.proNo = QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0'));
    r.invNo = head + QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'));
    addProduct(db, {r.proNo, QStringLiteral("Last of lot"), 10, QStringLiteral("1"), QStringLiteral("L1")});
    db.exec(QStringLiteral("INSERT INTO order0 (inv_no, of_no, inv_date, inv_time, cust_no, cust_name, total, discount,"
                           " after_discount, tax, sum_total) VALUES (:n, '000', '15/07/2026', '10:00:00', 'S01',"
                           " 'Supplier', 0, 0, 0, 0, 0)"),
            {{QStringLiteral("n"), r.invNo}});
    // The returned key identifies the receipt line. deleteLine and the EditDown draft's editAuto
    // both address the line by this key.
    r.lineAuto = db.insertReturningKey(
        QStringLiteral(
            "INSERT INTO order1 (inv_no, of_no, inv_date, cust_no, pro_no, pro_name, pro_unit, attrib, attrib2,"
            " pro_qty, unit_price, discount, pro_sprice, pro_sp2, pro_sp3, pro_sp4, pro_sp5, price, tax_rate,"
            " tax, total, cut_stock, stk_post) VALUES (:n, '000', '15/07/2026', 'S01', :p, 'Last of lot', 'ea',"
            " 'L1', '', :q, 5, 0, 10, 10, 10, 10, 10, :t, 7, 0, :t, '1', 2)"),
        QVariantMap{{QStringLiteral("n"), r.invNo},
                    {QStringLiteral("p"), r.proNo},
                    {QStringLiteral("q"), double(received)},
                    {QStringLiteral("t"), 5.0 * received}});
    return r;
}

} // namespace

class TestReceiptConcurrency : public QObject
{
    Q_OBJECT

private slots:
    // With EditDown, 2 received and 2 sold means the sale takes the whole lot and the edit to 1
    // needs one unit left. Whichever runs second must be refused. For the delete cases, one unit
    // received and one sold gives the same either-or.
    void saleAgainstRemoval_data()
    {
        QTest::addColumn<int>("removalCase");
        QTest::addColumn<int>("received"); // units the receipt line holds
        QTest::addColumn<int>("sold"); // units the counter sells
        QTest::newRow("receipt deleted") << int(Removal::Document) << 1 << 1;
        QTest::newRow("receipt line deleted") << int(Removal::Line) << 1 << 1;
        QTest::newRow("receipt line edited from 2 to 1") << int(Removal::EditDown) << 2 << 2;
    }
    void saleAgainstRemoval()
    {
        QFETCH(int, removalCase);
        const Removal removal = Removal(removalCase);
        QFETCH(int, received);
        QFETCH(int, sold);

        // The prompter guard and the edit permission stay in effect for the whole test. The
        // permission is switched off again after the threads are joined.
        TestShop shop;
        YesPrompter yes;
        PrompterGuard prompting(&yes);
        AppContext::instance().salesNo = QStringLiteral("S01");
        AppContext::instance().salesName = QStringLiteral("Counter");
        Users::setDocumentEditPermission(true);
        auto db = shop.connect();
        // Seeds the counter's bill number series before any session opens a bill.
        db->exec(QStringLiteral("UPDATE que SET QUE_INV_N = 'SALN1000000'"));
        // Supplier S01 is the one that every round's receipt header and line name.
        db->exec(QStringLiteral(
            "INSERT INTO supply (cust_no, cust_name, cust_cre, cust_disc) VALUES ('S01', 'Supplier', '0', 0)"));
        // Each round's receipt number starts with the series head of a type-3 receipt session, the
        // same type the stock-in thread opens.
        const QString head = ReceiptSession(*db, 3).seriesHead();

        Round round;
        // Each worker writes only its own array, at index i, before the second barrier meeting of
        // round i. The main thread reads that slot only after the meeting, so no slot is read
        // while it is being written.
        std::array<Did, kRounds> sales{};
        std::array<Did, kRounds> removals{};
        // Three parties: the main thread and both workers. Every party must arrive exactly twice
        // per round, or the others block for good.
        std::barrier sync(3);

        // The counter gets its own connection to the same database file, so its writes conflict
        // with the stock-in thread's writes on the database rather than inside one connection.
        auto counter = [&] {
            Database own(shop.databasePath());
            const bool opened = own.open();
            std::unique_ptr<QuickPosSession> s;
            try {
                // If opening, loading or the customer/bill setup fails, s stays null. The loop
                // below still takes part in every barrier meeting and records Other, which keeps
                // the barrier count intact.
                if (opened) {
                    const QuickPosSettings settings = QuickPosSettings::load(own);
                    s = std::make_unique<QuickPosSession>(own, settings, settings.kindFor(1),
                                                          PricingScale::load(own).thresholds);
                    if (s->takeCustomer(QStringLiteral("0")) != QuickPosSession::CustomerStatus::Found
                        || s->openBill().status != QuickPosSession::OpenOutcome::Status::Opened)
                        s.reset();
                }
            } catch (const std::exception &) {
                s.reset();
            }
            // Runs exactly kRounds iterations, matching the main loop, so all three parties meet
            // the same number of times.
            for (int i = 0; i < kRounds; ++i) {
                sync.arrive_and_wait();
                std::this_thread::sleep_for(counterDelay(i));
                Did r;
                try {
                    // Sells `sold` units of this round's product. Added counts as success,
                    // StockShort as refusal, and any other status is kept by number for the
                    // report.
                    if (s) {
                        const auto status =
                            s->addProduct(round.proNo, QString::number(sold), QStringLiteral("0")).status;
                        r.status = int(status);
                        r.result = status == QuickPosSession::AddOutcome::Status::Added        ? Result::Done
                                   : status == QuickPosSession::AddOutcome::Status::StockShort ? Result::Refused
                                                                                               : Result::Other;
                    }
                } catch (const std::exception &) { }
                // Written even when nothing ran, so a stale Did from an earlier round is never
                // read.
                sales[i] = r;
                sync.arrive_and_wait();
            }
        };
        // The stock-in side also opens its own connection. A failed open or constructor leaves s
        // null and, as on the counter side, yields Other every round.
        auto stockIn = [&] {
            Database own(shop.databasePath());
            std::unique_ptr<ReceiptSession> s;
            try {
                if (own.open())
                    s = std::make_unique<ReceiptSession>(own, 3);
            } catch (const std::exception &) {
                s.reset();
            }
            for (int i = 0; i < kRounds; ++i) {
                sync.arrive_and_wait();
                std::this_thread::sleep_for(stockInDelay(i));
                Did r;
                try {
                    // The draft re-saves the existing line under its key with one unit fewer and
                    // the same lot and prices. QuantityShort is the refusal the sale must cause
                    // when the units are already gone.
                    if (s && removal == Removal::EditDown) {
                        ReceiptLineDraft d;
                        d.editAuto = round.lineAuto;
                        d.proNo = round.proNo;
                        d.lot = QStringLiteral("L1");
                        d.quantity = QString::number(received - 1);
                        d.unitPrice = QStringLiteral("5");
                        d.sell = {QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("10"),
                                  QStringLiteral("10"), QStringLiteral("10")};
                        const auto status = s->acceptLine(round.invNo, d).status;
                        r.status = int(status);
                        r.result = status == ReceiptSession::LineOutcome::Status::Written         ? Result::Done
                                   : status == ReceiptSession::LineOutcome::Status::QuantityShort ? Result::Refused
                                                                                                  : Result::Other;
                    } else if (s) {
                        // Deleted counts as success and Short as refusal. Any other outcome is
                        // reported by its number.
                        const auto status = removal == Removal::Document ? s->deleteDocument(round.invNo)
                                                                         : s->deleteLine(round.invNo, round.lineAuto);
                        r.status = int(status);
                        r.result = status == ReceiptSession::DeleteOutcome::Deleted ? Result::Done
                                   : status == ReceiptSession::DeleteOutcome::Short ? Result::Refused
                                                                                    : Result::Other;
                    }
                } catch (const std::exception &) { }
                removals[i] = r;
                sync.arrive_and_wait();
            }
        };

        std::thread counterThread(counter);
        std::thread stockInThread(stockIn);
        StockModel stock(*db);
        int bothDone = 0, neitherDone = 0, other = 0, belowZero = 0;
        QStringList others;
        for (int i = 0; i < kRounds; ++i) {
            // The shared `round` is written before the first meeting, and the workers read it only
            // after that meeting. The barrier orders the write before their reads.
            round = prepareRound(*db, head, i, received);
            sync.arrive_and_wait(); // both sides start
            sync.arrive_and_wait(); // both sides are done
            // The expected round is one Done and one Refused. That case matches none of these
            // branches, so every counter below stays zero when all goes well.
            if (sales[i].result == Result::Other || removals[i].result == Result::Other) {
                ++other;
                others << QStringLiteral("round %1: sale %2, removal %3")
                              .arg(i)
                              .arg(sales[i].status)
                              .arg(removals[i].status);
            } else if (sales[i].result == Result::Done && removals[i].result == Result::Done) {
                ++bothDone;
            } else if (sales[i].result == Result::Refused && removals[i].result == Result::Refused) {
                ++neitherDone;
            }
            // Read on the main connection after both sides finished. Any lot balance under a
            // default Money counts as having gone below zero.
            if (stock.onHand(round.proNo, QStringLiteral("L1"), LineCount::AnyPost) < Money())
                ++belowZero;
        }
        // Both workers have passed their last barrier meeting by now, so the joins do not block on
        // the barrier.
        counterThread.join();
        stockInThread.join();
        Users::setDocumentEditPermission(false);

        // Shows at most the first five unexpected rounds in the failure message.
        QVERIFY2(other == 0, qPrintable(others.mid(0, 5).join(QStringLiteral("; "))));
        QCOMPARE(bothDone, 0);
        QCOMPARE(neitherDone, 0);
        QCOMPARE(belowZero, 0);
    }
};

// No widgets are built here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestReceiptConcurrency)

#include "tst_receipt_concurrency.moc"
