/*
 * Runs counters as child processes of this same test binary against one shop and checks that their
 * concurrent bills stay consistent. main reads the environment: with RANKHA_COUNTER_WORKER and
 * RANKHA_COUNTER_STOP set it runs runCutCounter, with only RANKHA_COUNTER_WORKER set it runs
 * runCounter, and otherwise it runs the test slots. Each slot seeds the shop, starts kWorkers
 * copies of the executable pointing at the shop's database path, and waits for exit code 0. It
 * then checks that the bill numbers form one gapless series, that the scarce product's units are
 * sold exactly once and that stock ends at zero. The second slot also kills server connections at
 * random and cross-checks each worker's record file against the saved rows.
 */
#include "QuickPosFixture.h"
#include "TestShop.h"

#include "core/AppContext.h"
#include "pos/QuickPosSession.h"
#include "pos/QuickPosSettings.h"
#include "pricing/PricingScale.h"
#include "stock/StockModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// Four counters, each its own process, save bills on one shop at the same time: every bill
// number is taken once and the last units of a product are never sold twice.
namespace {

using namespace QuickPosFixture;

constexpr int kWorkers = 4;
constexpr int kBillsEach = 8;
// 4 workers × 8 bills gives 32 bills, each trying to sell one SCARCE unit, so 12 of them must end
// with StockShort for it.
constexpr int kScarceUnits = 20; // fewer than the 32 bills that each try to sell one

// Runs until it has paid kBillsEach bills, retrying whatever another counter's lock refused.
int runCounter(const QString &path)
{
    // Each worker is a separate process with its own AppContext singleton, so the salesperson is
    // set here and not in the parent.
    AppContext::instance().salesNo = QStringLiteral("S01");
    AppContext::instance().salesName = QStringLiteral("Counter");
    Database db(path);
    // Exit codes 3 to 8 each mark the step that failed; the parent only requires 0.
    if (!db.open())
        return 3;
    const QuickPosSettings settings = QuickPosSettings::load(db);
    QuickPosSession s(db, settings, settings.kindFor(1), PricingScale::load(db).thresholds);
    for (int bill = 0; bill < kBillsEach; ++bill) {
        if (s.takeCustomer(QStringLiteral("0")) != QuickPosSession::CustomerStatus::Found)
            return 4;
        // Locked means another counter holds the lock, so the call is retried up to 51 times; any
        // other status, or running out of tries, exits with 5.
        int tries = 0;
        for (;; ++tries) {
            const auto status = s.openBill().status;
            if (status == QuickPosSession::OpenOutcome::Status::Opened)
                break;
            if (status != QuickPosSession::OpenOutcome::Status::Locked || tries > 50)
                return 5;
        }
        // Every bill adds one SCARCE and one PLENTY line. StockShort counts as done, because it is
        // the expected answer once the 20 scarce units are gone.
        for (const char *code : {"SCARCE", "PLENTY"}) {
            for (tries = 0;; ++tries) {
                const auto out = s.addProduct(QString::fromLatin1(code), QStringLiteral("1"), QStringLiteral("0"));
                if (out.status == QuickPosSession::AddOutcome::Status::Added
                    || out.status == QuickPosSession::AddOutcome::Status::StockShort)
                    break;
                if (out.status != QuickPosSession::AddOutcome::Status::Locked || tries > 50)
                    return 6;
            }
        }
        s.startPayment();
        // A cash amount of 100 must be accepted, since each bill is paid with it.
        if (s.payment().check(QStringLiteral("100")).status != QuickPosPayment::CashCheck::Status::Accepted)
            return 7;
        // finish is retried on any status other than Finished, not only on Locked, until it has
        // failed more than 50 times.
        for (tries = 0;
             s.finish(QStringLiteral("100"), QString()).status != QuickPosSession::FinishOutcome::Status::Finished;
             ++tries) {
            if (tries > 50)
                return 8;
        }
        // Clears the finished bill so the next round starts from takeCustomer.
        s.resetBill();
    }
    return 0;
}

// Sells bill after bill while the server ends this process's connections at random moments,
// retrying whatever a cut refused, until the file `stop` exists (at least kBillsEach bills, at
// most kMostBills). Every line and every bill the counter reported as saved goes into `record`.
constexpr int kMostBills = 300;
// This retry limit is much higher than runCounter's 50, because each of the 100 cuts can make
// calls fail repeatedly.
constexpr int kMostTries = 400;

int runCutCounter(const QString &path, const QString &stop, const QString &record)
{
    AppContext::instance().salesNo = QStringLiteral("S01");
    AppContext::instance().salesName = QStringLiteral("Counter");
    // Each line is flushed as soon as it is written, so everything reported before the process
    // ends is already in the file.
    QFile out(record);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append))
        return 2;
    auto note = [&out](const QString &line) {
        out.write((line + QLatin1Char('\n')).toUtf8());
        out.flush();
    };
    Database db(path);
    // Opening is retried every 20 ms, up to 401 attempts, before the worker exits with 3.
    for (int tries = 0; !db.open(); ++tries) {
        if (tries > kMostTries)
            return 3;
        QThread::msleep(20);
    }
    std::optional<QuickPosSettings> settings;
    std::optional<QuickPosSession> s;
    // Loading the settings or building the session throws DbError when a cut hits it. The whole
    // pair is rebuilt until the session exists or the tries run out.
    for (int tries = 0; !s; ++tries) {
        try {
            settings = QuickPosSettings::load(db);
            s.emplace(db, *settings, settings->kindFor(1), PricingScale::load(db).thresholds);
        } catch (const DbError &) {
            if (tries > kMostTries)
                return 4;
        }
    }
    // Runs at least kBillsEach bills, then keeps going until the parent creates the stop file, and
    // never more than 300 bills.
    for (int bill = 0; bill < kMostBills && (bill < kBillsEach || !QFile::exists(stop)); ++bill) {
        int tries = 0;
        while (s->takeCustomer(QStringLiteral("0")) != QuickPosSession::CustomerStatus::Found) {
            if (++tries > kMostTries)
                return 4;
        }
        for (tries = 0;; ++tries) {
            const auto status = s->openBill().status;
            if (status == QuickPosSession::OpenOutcome::Status::Opened)
                break;
            // NotNumbered here is a read of the series that a cut made fail: the series has begun.
            if (status == QuickPosSession::OpenOutcome::Status::SeriesFull || tries > kMostTries)
                return 5;
            // A refused openBill can leave the session without its customer, so the customer is
            // taken again before the next try.
            if (!s->hasCustomer() && s->takeCustomer(QStringLiteral("0")) != QuickPosSession::CustomerStatus::Found)
                return 5;
        }
        for (const char *code : {"SCARCE", "PLENTY"}) {
            for (tries = 0;; ++tries) {
                const auto out = s->addProduct(QString::fromLatin1(code), QStringLiteral("1"), QStringLiteral("0"));
                // Writes "L <auto> <bill> <product>" only for Added, so a StockShort product
                // leaves no record.
                if (out.status == QuickPosSession::AddOutcome::Status::Added) {
                    // With earlierSaved the same entry, tried before, turned out saved: either
                    // way the last line is this product's.
                    note(QStringLiteral("L %1 %2 %3")
                             .arg(s->lines().constLast().lineAuto)
                             .arg(s->billNo(), s->lines().constLast().proNo));
                    break;
                }
                if (out.status == QuickPosSession::AddOutcome::Status::StockShort)
                    break;
                if (out.status != QuickPosSession::AddOutcome::Status::Locked || tries > kMostTries)
                    return 6;
            }
        }
        // Each try restarts payment and rechecks the 100 before finish, so a failed finish is
        // retried from the start of payment.
        for (tries = 0;; ++tries) {
            s->startPayment();
            if (s->payment().check(QStringLiteral("100")).status != QuickPosPayment::CashCheck::Status::Accepted)
                return 7;
            const auto finished = s->finish(QStringLiteral("100"), QString());
            if (finished.status == QuickPosSession::FinishOutcome::Status::Finished)
                break;
            if (tries > kMostTries)
                return 8;
        }
        // "B <bill>" is written only after finish reported Finished, so every B line claims a
        // saved, paid bill.
        note(QStringLiteral("B %1").arg(s->billNo()));
        s->resetBill();
    }
    return 0;
}

} // namespace

class TestCounterConcurrency : public QObject
{
    Q_OBJECT

private slots:
    void fourCountersShareOneShop()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            // The series of counter bills starts after SALN1000000.
            db->exec(QStringLiteral("UPDATE que SET QUE_INV_N = 'SALN1000000'"));
            addProduct(*db, {QStringLiteral("SCARCE"), QStringLiteral("Last few"), 10, QStringLiteral("1")});
            addProduct(*db, {QStringLiteral("PLENTY"), QStringLiteral("Many"), 5, QStringLiteral("1")});
            // Only kScarceUnits of SCARCE are received, while PLENTY gets 1000 units, far more
            // than the 32 bills need.
            addReceipt(*db, QStringLiteral("SCARCE"), QStringLiteral(""), kScarceUnits, 4);
            addReceipt(*db, QStringLiteral("PLENTY"), QStringLiteral(""), 1000, 2);
        }
        QList<QProcess *> workers;
        for (int i = 0; i < kWorkers; ++i) {
            auto *p = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("RANKHA_COUNTER_WORKER"), shop.databasePath());
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::ForwardedChannels);
            // The child gets no arguments; the RANKHA_COUNTER_WORKER variable alone makes its main
            // call runCounter.
            p->start(QCoreApplication::applicationFilePath(), {});
            workers << p;
        }
        for (QProcess *p : workers) {
            // Waits up to 300000 ms, which is 5 minutes, for each worker.
            QVERIFY(p->waitForFinished(300000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }

        auto db = shop.connect();
        QSqlQuery q = db->exec(QStringLiteral("SELECT inv_no FROM invoice ORDER BY inv_no"));
        QStringList numbers;
        while (q.next())
            numbers << q.value(0).toString();
        QCOMPARE(numbers.size(), kWorkers * kBillsEach);
        // One series, each number once and none skipped.
        const QString head = numbers.first().left(5);
        const int first = numbers.first().mid(5).toInt();
        for (int i = 0; i < numbers.size(); ++i)
            QCOMPARE(numbers.at(i), head + QStringLiteral("%1").arg(first + i, 6, 10, QLatin1Char('0')));
        // Every unit of the scarce product sold once, never more; the plentiful one on each bill.
        QCOMPARE(count(*db, QStringLiteral("SELECT count(*) FROM invoice1 WHERE pro_no = 'SCARCE'")), kScarceUnits);
        QCOMPARE(count(*db, QStringLiteral("SELECT count(*) FROM invoice1 WHERE pro_no = 'PLENTY'")),
                 kWorkers * kBillsEach);
        StockModel stock(*db);
        QCOMPARE(stock.onHand(QStringLiteral("SCARCE"), QString(), LineCount::Posted), Money());
        // Every one of the 32 bills has at least one line.
        QCOMPARE(count(*db, QStringLiteral("SELECT count(DISTINCT inv_no) FROM invoice1")), kWorkers * kBillsEach);
    }

    void fourCountersRideThroughCutConnections()
    {
        // pg_stat_activity and pg_terminate_backend exist only on a PostgreSQL server.
        if (!TestShop::onServer())
            QSKIP("server connections only");
        TestShop shop;
        {
            auto db = shop.connect();
            db->exec(QStringLiteral("UPDATE que SET QUE_INV_N = 'SALN1000000'"));
            addProduct(*db, {QStringLiteral("SCARCE"), QStringLiteral("Last few"), 10, QStringLiteral("1")});
            addProduct(*db, {QStringLiteral("PLENTY"), QStringLiteral("Many"), 5, QStringLiteral("1")});
            addReceipt(*db, QStringLiteral("SCARCE"), QStringLiteral(""), kScarceUnits, 4);
            // 100000 PLENTY units covers the most bills possible, 4 × 300 = 1200, so PLENTY never
            // runs short.
            addReceipt(*db, QStringLiteral("PLENTY"), QStringLiteral(""), 100000, 2);
        }
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString stop = dir.filePath(QStringLiteral("stop"));
        QList<QProcess *> workers;
        for (int i = 0; i < kWorkers; ++i) {
            auto *p = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("RANKHA_COUNTER_WORKER"), shop.databasePath());
            env.insert(QStringLiteral("RANKHA_COUNTER_STOP"), stop);
            // Each worker writes its own record file, saved-0 to saved-3, so the workers never
            // write to the same file.
            env.insert(QStringLiteral("RANKHA_COUNTER_RECORD"), dir.filePath(QStringLiteral("saved-%1").arg(i)));
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::ForwardedChannels);
            p->start(QCoreApplication::applicationFilePath(), {});
            workers << p;
        }

        // A hundred cuts, each of one of the counters' connections, at random moments.
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("cuts seeded with %u", seed);
        QRandomGenerator random(seed);
        auto cutter = shop.connect();
        int cuts = 0;
        // Each round sleeps 5 to 39 ms, because the upper bound is exclusive. The loop ends after
        // 100 cuts or 20000 rounds, whichever comes first.
        for (int round = 0; round < 20000 && cuts < 100; ++round) {
            QThread::msleep(random.bounded(5, 40));
            // Lists every connection to the test database except the cutter's own, and picks one
            // of them at random to terminate.
            QSqlQuery q =
                cutter->exec(QStringLiteral("SELECT pid FROM pg_stat_activity"
                                            " WHERE datname = current_database() AND pid <> pg_backend_pid()"));
            QList<int> pids;
            while (q.next())
                pids << q.value(0).toInt();
            // When no other connection is open at that moment, the round passes without a cut.
            if (pids.isEmpty())
                continue;
            cutter->scalar(QStringLiteral("SELECT pg_terminate_backend(:p)"),
                           {{QStringLiteral("p"), pids.at(random.bounded(int(pids.size())))}});
            ++cuts;
        }
        QCOMPARE(cuts, 100);
        // Creating the stop file lets each worker finish once it has done at least kBillsEach
        // bills.
        QFile(stop).open(QIODevice::WriteOnly);
        for (QProcess *p : workers) {
            // Waits up to 600000 ms, which is 10 minutes, for each worker.
            QVERIFY(p->waitForFinished(600000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }

        auto db = shop.connect();
        QSqlQuery q = db->exec(QStringLiteral("SELECT inv_no FROM invoice ORDER BY inv_no"));
        QStringList numbers;
        while (q.next())
            numbers << q.value(0).toString();
        q.finish();
        // The number of bills varies from run to run, so only the floor of 32 is checked.
        QVERIFY(numbers.size() >= kWorkers * kBillsEach);
        // Every number once, none skipped.
        const QString head = numbers.first().left(5);
        const int first = numbers.first().mid(5).toInt();
        for (int i = 0; i < numbers.size(); ++i)
            QCOMPARE(numbers.at(i), head + QStringLiteral("%1").arg(first + i, 6, 10, QLatin1Char('0')));
        // No line twice: one plentiful line a bill, at most one scarce one; no unit sold twice.
        QCOMPARE(count(*db, QStringLiteral("SELECT count(*) FROM invoice1 WHERE pro_no = 'PLENTY'")),
                 int(numbers.size()));
        // No bill has the same product twice, so a retried addProduct never saved a second line.
        QCOMPARE(count(*db, QStringLiteral("SELECT count(*) FROM (SELECT inv_no FROM invoice1 GROUP BY inv_no, pro_no"
                                           " HAVING count(*) > 1) t")),
                 0);
        QCOMPARE(count(*db, QStringLiteral("SELECT count(*) FROM invoice1 WHERE pro_no = 'SCARCE'")), kScarceUnits);
        StockModel stock(*db);
        QCOMPARE(stock.onHand(QStringLiteral("SCARCE"), QString(), LineCount::Posted), Money());
        // Every line and every bill reported as saved is there.
        int reported = 0;
        for (int i = 0; i < kWorkers; ++i) {
            QFile f(dir.filePath(QStringLiteral("saved-%1").arg(i)));
            QVERIFY(f.open(QIODevice::ReadOnly));
            for (const QByteArray &raw : f.readAll().split('\n')) {
                const QStringList parts = QString::fromUtf8(raw).split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (parts.isEmpty())
                    continue;
                ++reported;
                // An L line's auto value, bill and product must match exactly one invoice1 row.
                if (parts.at(0) == QLatin1String("L")) {
                    QCOMPARE(count(*db,
                                   QStringLiteral("SELECT count(*) FROM invoice1 WHERE auto = :a AND inv_no = :b"
                                                  " AND pro_no = :p"),
                                   {{QStringLiteral("a"), parts.at(1).toLongLong()},
                                    {QStringLiteral("b"), parts.at(2)},
                                    {QStringLiteral("p"), parts.at(3)}}),
                             1);
                } else {
                    // A B line's bill must be saved with cash 100.
                    QCOMPARE(count(*db, QStringLiteral("SELECT count(*) FROM invoice WHERE inv_no = :b AND cash = 100"),
                                   {{QStringLiteral("b"), parts.at(1)}}),
                             1);
                }
            }
        }
        // Each bill gives one B line and one PLENTY L line, plus 20 SCARCE L lines in total. For
        // example, 40 bills must give 100 reported lines, so no saved line or bill went
        // unreported.
        QCOMPARE(reported, int(numbers.size()) * 2 + kScarceUnits);
        qInfo("%lld bills, %d lines and bills reported saved, %d cuts", static_cast<long long>(numbers.size()),
              reported, cuts);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // An empty value counts as unset, so only a non-empty path turns this process into a worker.
    const QString worker = qEnvironmentVariable("RANKHA_COUNTER_WORKER");
    if (!worker.isEmpty() && qEnvironmentVariableIsSet("RANKHA_COUNTER_STOP"))
        return runCutCounter(worker, qEnvironmentVariable("RANKHA_COUNTER_STOP"),
                             qEnvironmentVariable("RANKHA_COUNTER_RECORD"));
    if (!worker.isEmpty())
        return runCounter(worker);
    TestCounterConcurrency t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_counter_concurrency.moc"
