#include "TestShop.h"

#include "core/Database.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>
#include <cstdio>

// The journal of a shop file: WAL with full sync on a local disk, the rollback journal on a
// network share, and what a killed writer leaves behind.
namespace {

constexpr int kRowsPerCommit = 10;

QString journalOf(Database &db)
{
    return db.journalMode();
}

qint64 count(Database &db, const QString &where = QString())
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM scale_mix") + where).toLongLong();
}

// The writer run in a child process: commits batches of rows until it is killed, and reports
// each batch on standard output once its commit has returned.
int runWriter(const QString &path)
{
    Database db(path);
    if (!db.open())
        return 3;
    for (int batch = 1;; ++batch) {
        Transaction tx(db);
        for (int i = 0; i < kRowsPerCommit; ++i)
            db.exec(QStringLiteral("INSERT INTO scale_mix (pro_mix, pro_qty1) VALUES (:m, :q)"),
                    {{QStringLiteral("m"), QStringLiteral("B%1").arg(batch)}, {QStringLiteral("q"), double(i)}});
        tx.commit();
        std::printf("%d\n", batch);
        std::fflush(stdout);
    }
}

} // namespace

class TestJournal : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { qunsetenv("RANKHA_FSTYPE"); }

    void journalFollowsTheFilesystem_data()
    {
        QTest::addColumn<QString>("fsType");
        QTest::addColumn<bool>("network");
        QTest::newRow("ext4") << QStringLiteral("ext4") << false;
        QTest::newRow("xfs") << QStringLiteral("xfs") << false;
        QTest::newRow("btrfs") << QStringLiteral("btrfs") << false;
        QTest::newRow("tmpfs") << QStringLiteral("tmpfs") << false;
        QTest::newRow("overlay") << QStringLiteral("overlay") << false;
        QTest::newRow("nfs") << QStringLiteral("nfs") << true;
        QTest::newRow("nfs4") << QStringLiteral("nfs4") << true;
        QTest::newRow("cifs") << QStringLiteral("cifs") << true;
        QTest::newRow("smb3") << QStringLiteral("smb3") << true;
        QTest::newRow("sshfs") << QStringLiteral("fuse.sshfs") << true;
        QTest::newRow("upper case") << QStringLiteral("NFS4") << true;
    }
    void journalFollowsTheFilesystem()
    {
        QFETCH(QString, fsType);
        QFETCH(bool, network);
        QCOMPARE(Database::isNetworkFilesystem(fsType), network);
        QCOMPARE(Database::journalFor(fsType), network ? Database::Journal::Rollback : Database::Journal::Wal);
    }

    void localFileRunsInWalWithFullSync()
    {
        if (TestShop::onServer())
            QSKIP("the journal belongs to a shop file; a server keeps its own log");
        TestShop shop;
        auto db = shop.connect();
        QCOMPARE(journalOf(*db), QStringLiteral("wal"));
        QCOMPARE(db->scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL
    }

    void networkShareKeepsTheRollbackJournal()
    {
        if (TestShop::onServer())
            QSKIP("the journal belongs to a shop file; a server keeps its own log");
        qputenv("RANKHA_FSTYPE", "nfs4");
        TestShop shop;
        auto db = shop.connect();
        QCOMPARE(journalOf(*db), QStringLiteral("delete"));
        QCOMPARE(db->scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2);
        QCOMPARE(Database::filesystemType(shop.databasePath()), QStringLiteral("nfs4"));
    }

    void switchingWaitsForTheOtherWorkstations()
    {
        if (TestShop::onServer())
            QSKIP("the journal belongs to a shop file; a server keeps its own log");
        TestShop shop;
        auto first = shop.connect();
        QCOMPARE(journalOf(*first), QStringLiteral("wal"));
        first->exec(QStringLiteral("INSERT INTO scale_mix (pro_mix) VALUES ('KEEP')"));
        // The file moves to a network share while a workstation still has it open: the mode
        // stays until that workstation is gone, and no row is lost either way.
        qputenv("RANKHA_FSTYPE", "cifs");
        {
            auto second = shop.connect();
            QCOMPARE(journalOf(*second), QStringLiteral("wal"));
            QCOMPARE(count(*second, QStringLiteral(" WHERE pro_mix = 'KEEP'")), qint64(1));
        }
        first.reset();
        auto alone = shop.connect();
        QCOMPARE(journalOf(*alone), QStringLiteral("delete"));
        QCOMPARE(count(*alone, QStringLiteral(" WHERE pro_mix = 'KEEP'")), qint64(1));
        QVERIFY(!QFile::exists(shop.databasePath() + QStringLiteral("-wal")));
        // Back on a local disk, the next start returns to WAL, again with every row.
        qunsetenv("RANKHA_FSTYPE");
        alone.reset();
        auto local = shop.connect();
        QCOMPARE(journalOf(*local), QStringLiteral("wal"));
        QCOMPARE(count(*local, QStringLiteral(" WHERE pro_mix = 'KEEP'")), qint64(1));
    }

    void twoConnectionsSeeEachOthersCommits()
    {
        TestShop shop;
        auto a = shop.connect();
        auto b = shop.connect();
        if (!a->isServer())
            QCOMPARE(journalOf(*a), QStringLiteral("wal"));
        {
            Transaction tx(*a);
            a->exec(QStringLiteral("INSERT INTO scale_mix (pro_mix) VALUES ('A')"));
            // Not committed yet: the other connection reads the state before.
            QCOMPARE(count(*b, QStringLiteral(" WHERE pro_mix = 'A'")), qint64(0));
            tx.commit();
        }
        QCOMPARE(count(*b, QStringLiteral(" WHERE pro_mix = 'A'")), qint64(1));
        {
            Transaction tx(*b);
            b->exec(QStringLiteral("INSERT INTO scale_mix (pro_mix) VALUES ('B')"));
            tx.commit();
        }
        QCOMPARE(count(*a, QStringLiteral(" WHERE pro_mix = 'B'")), qint64(1));
    }

    void statementsStayPrepared()
    {
        TestShop shop;
        auto db = shop.connect();
        const QString sql = QStringLiteral("SELECT count(*) FROM scale_mix WHERE pro_mix = ?");
        QSqlQuery &first = db->cached(sql);
        QCOMPARE(&db->cached(sql), &first); // one prepared query per text, kept by the connection
        for (const char *mix : {"A", "B"}) {
            db->exec(QStringLiteral("INSERT INTO scale_mix (pro_mix) VALUES (:m)"),
                     {{QStringLiteral("m"), QString::fromLatin1(mix)}});
            QSqlQuery &q = db->cached(sql);
            q.bindValue(0, QString::fromLatin1(mix));
            QVERIFY(q.exec() && q.next());
            QCOMPARE(q.value(0).toInt(), 1);
            q.finish();
        }
        // Transactions reuse their statements too, and still commit and roll back.
        for (int i = 0; i < 3; ++i) {
            Transaction tx(*db);
            db->exec(QStringLiteral("INSERT INTO scale_mix (pro_mix) VALUES ('T')"));
            if (i != 1)
                tx.commit();
        }
        QCOMPARE(count(*db, QStringLiteral(" WHERE pro_mix = 'T'")), qint64(2));
    }

    void killDuringCommitsKeepsEveryCommittedRow()
    {
        if (TestShop::onServer())
            QSKIP("the journal belongs to a shop file; a server keeps its own log");
        TestShop shop;
        QProcess writer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RANKHA_JOURNAL_WRITER"), shop.databasePath());
        writer.setProcessEnvironment(env);
        writer.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(writer.waitForStarted());
        int reported = 0;
        QByteArray pending;
        while (reported < 30) {
            QVERIFY2(writer.waitForReadyRead(20000), "the writer stopped reporting commits");
            pending += writer.readAllStandardOutput();
            const qsizetype end = pending.lastIndexOf('\n');
            if (end < 0)
                continue;
            const QList<QByteArray> lines = pending.left(end).split('\n');
            reported = lines.last().trimmed().toInt();
            pending = pending.mid(end + 1);
        }
        writer.kill(); // SIGKILL: in the middle of one of the next commits
        QVERIFY(writer.waitForFinished(10000));

        auto db = shop.connect();
        QCOMPARE(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // Every commit that returned is there in full; a commit cut short left nothing.
        for (int batch = 1; batch <= reported; ++batch)
            QCOMPARE(count(*db, QStringLiteral(" WHERE pro_mix = 'B%1'").arg(batch)), qint64(kRowsPerCommit));
        QSqlQuery q = db->exec(QStringLiteral("SELECT pro_mix, count(*) FROM scale_mix GROUP BY pro_mix"));
        while (q.next())
            QCOMPARE(q.value(1).toInt(), kRowsPerCommit);
    }
};

int main(int argc, char **argv)
{
    const QString writerPath = qEnvironmentVariable("RANKHA_JOURNAL_WRITER");
    if (!writerPath.isEmpty()) {
        QCoreApplication app(argc, argv);
        return runWriter(writerPath);
    }
    QCoreApplication app(argc, argv);
    TestJournal t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_journal.moc"
