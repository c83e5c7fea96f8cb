#include "QuickPosFixture.h"
#include "TestShop.h"

#include "core/AppContext.h"
#include "pricing/PricingScale.h"
#include "pos/QuickPosSession.h"
#include "pos/QuickPosSettings.h"
#include "stock/StockModel.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QTest>

// Four counters, each its own process, save bills on one shop at the same time: every bill
// number is taken once and the last units of a product are never sold twice.
namespace {

using namespace QuickPosFixture;

constexpr int kWorkers = 4;
constexpr int kBillsEach = 8;
constexpr int kScarceUnits = 20; // fewer than the 32 bills that each try to sell one

// Runs until it has paid kBillsEach bills, retrying whatever another counter's lock refused.
int runCounter(const QString &path)
{
    AppContext::instance().salesNo = QStringLiteral("S01");
    AppContext::instance().salesName = QStringLiteral("Counter");
    Database db(path);
    if (!db.open())
        return 3;
    const QuickPosSettings settings = QuickPosSettings::load(db);
    QuickPosSession s(db, settings, settings.kindFor(1), PricingScale::load(db).thresholds);
    for (int bill = 0; bill < kBillsEach; ++bill) {
        if (s.takeCustomer(QStringLiteral("0")) != QuickPosSession::CustomerStatus::Found)
            return 4;
        int tries = 0;
        for (;; ++tries) {
            const auto status = s.openBill().status;
            if (status == QuickPosSession::OpenOutcome::Status::Opened)
                break;
            if (status != QuickPosSession::OpenOutcome::Status::Locked || tries > 50)
                return 5;
        }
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
        if (s.payment().check(QStringLiteral("100")).status != QuickPosPayment::CashCheck::Status::Accepted)
            return 7;
        for (tries = 0; s.finish(QStringLiteral("100"), QString()).status != QuickPosSession::FinishOutcome::Status::Finished;
             ++tries) {
            if (tries > 50)
                return 8;
        }
        s.resetBill();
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
            p->start(QCoreApplication::applicationFilePath(), {});
            workers << p;
        }
        for (QProcess *p : workers) {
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
        QCOMPARE(count(*db, QStringLiteral("SELECT count(*) FROM invoice1 WHERE pro_no = 'PLENTY'")), kWorkers * kBillsEach);
        StockModel stock(*db);
        QCOMPARE(stock.onHand(QStringLiteral("SCARCE"), QString(), LineCount::Posted), Money());
        QCOMPARE(count(*db, QStringLiteral("SELECT count(DISTINCT inv_no) FROM invoice1")), kWorkers * kBillsEach);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString worker = qEnvironmentVariable("RANKHA_COUNTER_WORKER");
    if (!worker.isEmpty())
        return runCounter(worker);
    TestCounterConcurrency t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_counter_concurrency.moc"
