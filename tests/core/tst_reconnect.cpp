/*
 * Drives a Database through lost server connections and an unwritable file, and checks what each
 * failure reports. init installs a notice callback that collects reconnect notes into m_notes.
 * cleanup clears that callback and the commit hook, both set through the class, so neither reaches
 * the next case. Server cases end the shop's sessions from a second administrator connection, and
 * the stop-and-start case uses an OwnCluster it can stop. Each case then checks the DbError flags,
 * the class-wide lock message and which rows were saved.
 */
#include "OwnCluster.h"
#include "TestShop.h"

#include "core/Database.h"
#include "core/PostgreSqlDialect.h"
#include "core/SqlStatement.h"
#include "core/SqliteDialect.h"

#include <QSqlError>
#include <QTest>

// A server connection that goes away under a Database: a lost connection told apart from a busy
// row, the connection opened again with its kept statements, a transaction that was open
// reported as not saved, a commit whose answer was lost checked before it counts, a server that
// stops and starts again; and a file that cannot be written.
namespace {

// Ends every other session of the shop's database, as an administrator (or a dropped network)
// would, from a connection of its own. Returns how many sessions it ended.
int cutConnections(const QString &uri)
{
    // A separate connection is used so that pg_backend_pid leaves out only this session. A result
    // of -1 means it could not open, which every caller's ">= 1" check treats as a failure.
    Database admin(uri);
    if (!admin.open())
        return -1;
    return admin
        .scalar(QStringLiteral("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity"
                               " WHERE datname = current_database() AND pid <> pg_backend_pid()"))
        .toInt();
}

// Counts the rows of scale_mix whose pro_mix matches, through a named parameter.
int rows(Database &db, const QString &mix)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM scale_mix WHERE pro_mix = :m"), {{QStringLiteral("m"), mix}})
        .toInt();
}

// Uses positional placeholders, so the same text serves both a kept statement and execPositional.
const QString insertMix = QStringLiteral("INSERT INTO scale_mix (pro_mix, pro_qty1) VALUES (?, ?)");

} // namespace

class TestReconnect : public QObject
{
    Q_OBJECT

    QStringList m_notes;

private slots:
    // Set once for every case in this class and never reset.
    void initTestCase() { Database::setReconnectWindow(1500); }
    void init()
    {
        m_notes.clear();
        // Each note is appended in order. After a reconnect the expected order is the reconnecting
        // note, then an empty note.
        Database::setReconnectNotice([this](const QString &note) { m_notes << note; });
    }
    void cleanup()
    {
        // The hook and the notice are held by the class, not by a Database. Clearing them here
        // keeps one case's hook out of the next case, even when that case fails partway.
        Database::setCommitHook({});
        Database::setReconnectNotice({});
    }

    void aLostConnectionIsToldFromABusyRow_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<bool>("busy");
        // Codes 57P01 to 57P03 and class 08 count as lost. 55P03, 40001 and 40P01 count as busy. A
        // duplicate key and a statement timeout count as neither.
        QTest::newRow("administrator shutdown")
            << "57P01"
            << "terminating connection due to administrator command" << true << false;
        QTest::newRow("crash shutdown") << "57P02"
                                        << "terminating connection because of crash of another server process" << true
                                        << false;
        QTest::newRow("cannot connect now") << "57P03"
                                            << "the database system is starting up" << true << false;
        QTest::newRow("connection failure") << "08006"
                                            << "connection failure" << true << false;
        QTest::newRow("no connection") << "08003"
                                       << "connection does not exist" << true << false;
        // No code at all, so the loss is recognised from the message text alone.
        QTest::newRow("socket gone") << ""
                                     << "server closed the connection unexpectedly" << true << false;
        QTest::newRow("lock not available") << "55P03"
                                            << "could not obtain lock on row" << false << true;
        QTest::newRow("serialisation failure") << "40001"
                                               << "could not serialize access" << false << true;
        QTest::newRow("deadlock") << "40P01"
                                  << "deadlock detected" << false << true;
        QTest::newRow("duplicate key") << "23505"
                                       << "duplicate key value violates unique constraint" << false << false;
        QTest::newRow("query canceled") << "57014"
                                        << "canceling statement due to statement timeout" << false << false;
    }
    void aLostConnectionIsToldFromABusyRow()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(bool, lost);
        QFETCH(bool, busy);
        // The fourth argument carries the server's native code, as the QPSQL driver would report
        // it.
        const QSqlError e(QStringLiteral("QPSQL: Unable to execute"), text, QSqlError::StatementError, code);
        const PostgreSqlDialect server;
        QCOMPARE(server.isConnectionLost(e), lost);
        QCOMPARE(server.isBusy(e), busy);
        // A file never loses its connection.
        QVERIFY(!SqliteDialect().isConnectionLost(e));
    }

    void aCutConnectionIsOpenedAgain()
    {
        if (!TestShop::onServer())
            QSKIP("server connections only");
        TestShop shop;
        auto db = shop.connect();
        // The statement is kept by db and returned by reference, so the same object is used again
        // after the cut.
        SqlStatement &kept = db->statement(QStringLiteral("SELECT count(*) FROM customer WHERE cust_no <> ?"));
        kept.exec({QStringLiteral("x")});
        QVERIFY(kept.next());
        const qint64 customers = kept.integer(0);
        kept.finish();

        // A kept statement is prepared again on the new connection, and the read runs there.
        QVERIFY(cutConnections(shop.databasePath()) >= 1);
        kept.exec({QStringLiteral("x")});
        QVERIFY(kept.next());
        QCOMPARE(kept.integer(0), customers);
        kept.finish();
        // One reconnect per cut, not per statement. The three cuts in this case give 3 at the end.
        QCOMPARE(db->reconnects(), 1);
        QCOMPARE(m_notes, (QStringList{Database::reconnectingNote(), QString()}));

        // A plain statement, and a transaction begun on a cut connection, go on the same way.
        QVERIFY(cutConnections(shop.databasePath()) >= 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM customer")).toLongLong(), customers);
        QVERIFY(cutConnections(shop.databasePath()) >= 1);
        {
            // The transaction begins after the cut, so its begin, its insert and its commit all
            // run on the reopened connection and are saved.
            Transaction tx(*db);
            db->statement(insertMix).exec({QStringLiteral("AFTER"), 1.0});
            tx.commit();
        }
        QCOMPARE(rows(*db, QStringLiteral("AFTER")), 1);
        QCOMPARE(db->reconnects(), 3);
    }

    void anOpenTransactionIsReportedNotSaved()
    {
        if (!TestShop::onServer())
            QSKIP("server connections only");
        TestShop shop;
        auto db = shop.connect();
        {
            Transaction tx(*db);
            db->statement(insertMix).exec({QStringLiteral("HALF"), 1.0});
            // The cut comes after the first insert, so that insert is lost with the old session.
            QVERIFY(cutConnections(shop.databasePath()) >= 1);
            try {
                db->statement(insertMix).exec({QStringLiteral("HALF"), 2.0});
                QFAIL("a statement ran on a cut connection");
            } catch (const DbError &e) {
                // The connection was lost, but no commit had been sent, so nothing is in doubt.
                // The message names the server address.
                QVERIFY(e.lost);
                QVERIFY(!e.inDoubt);
                QVERIFY(!e.busy);
                QCOMPARE(e.message, Database::connectionLostMessage(db->serverAddress()));
            }
            // Nothing more of the transaction runs, on the new connection either.
            QVERIFY_THROWS_EXCEPTION(DbError,
                                     db->exec(QStringLiteral("INSERT INTO scale_mix (pro_mix) VALUES ('HALF')")));
            QVERIFY_THROWS_EXCEPTION(DbError, tx.commit());
            // The failure is recorded for the whole class. The next transaction that succeeds
            // resets it, as the checks after the second block show.
            QVERIFY(Database::failureKeepsScreen());
            QCOMPARE(Database::lockMessage(), Database::connectionLostMessage(db->serverAddress()));
        }
        // Leaving scope without a commit that succeeded leaves db outside any transaction.
        QVERIFY(!db->inTransaction());
        QCOMPARE(rows(*db, QStringLiteral("HALF")), 0);
        // The next piece of work is saved, and the lock message is the lock message again.
        {
            Transaction tx(*db);
            db->statement(insertMix).exec({QStringLiteral("LATER"), 1.0});
            tx.commit();
        }
        QCOMPARE(rows(*db, QStringLiteral("LATER")), 1);
        QVERIFY(!Database::failureKeepsScreen());
        QVERIFY(Database::lockMessage().contains(QStringLiteral("LOCK")));
    }

    void aCommitWhoseAnswerWasLostIsCheckedFirst_data()
    {
        QTest::addColumn<bool>("answered"); // cut after the server answered the commit, or before it arrived
        QTest::addColumn<bool>("byKey"); // checked by the row written, or by the server's record
        QTest::newRow("answer lost, server's record") << true << false;
        QTest::newRow("answer lost, by the key written") << true << true;
        QTest::newRow("commit never arrived, server's record") << false << false;
        QTest::newRow("commit never arrived, by the key written") << false << true;
    }
    void aCommitWhoseAnswerWasLostIsCheckedFirst()
    {
        QFETCH(bool, answered);
        QFETCH(bool, byKey);
        if (!TestShop::onServer())
            QSKIP("server connections only");
        TestShop shop;
        auto db = shop.connect();
        Database *target = db.get();
        const QString uri = shop.databasePath();
        // Acts only for target, and only at the moment that matches this row's answered flag. It
        // then cuts every other session and returns afterAnswer, so it returns true only when it
        // cut after the server's answer.
        Database::setCommitHook([&](Database &d, bool afterAnswer) {
            if (&d != target || afterAnswer != answered)
                return false;
            cutConnections(uri);
            return afterAnswer;
        });
        bool saved = true;
        {
            Transaction tx(*db);
            // The key is captured by the check below, which looks for the row under its auto
            // column.
            const qint64 key = db->insertKeptReturningKey(insertMix, {QStringLiteral("ONCE"), 1.0});
            QVERIFY(key > 0);
            try {
                if (byKey)
                    tx.commit([key](Database &d) {
                        return d.scalar(QStringLiteral("SELECT count(*) FROM scale_mix WHERE auto = :k"),
                                        {{QStringLiteral("k"), key}})
                                   .toInt()
                               == 1;
                    });
                else
                    tx.commit();
            } catch (const DbError &e) {
                // Reached only when the commit never arrived. The check finds nothing, so the
                // failure is reported as lost rather than left in doubt.
                QVERIFY(e.lost);
                QVERIFY(!e.inDoubt);
                QCOMPARE(e.message, Database::connectionLostMessage(db->serverAddress()));
                saved = false;
            }
        }
        Database::setCommitHook({});
        // With answered true nothing is thrown and one row exists. With it false, saved becomes
        // false, no row exists, and the insert offered again below brings the count to 1.
        QCOMPARE(saved, answered);
        QVERIFY(!db->commitInDoubt());
        // Either way the commit is settled before returning, so nothing stays in doubt and there
        // is exactly one reconnect.
        QCOMPARE(db->reconnects(), 1);
        QCOMPARE(rows(*db, QStringLiteral("ONCE")), answered ? 1 : 0);
        // Offered again only when it was not saved: then it is written, once.
        if (!saved) {
            Transaction tx(*db);
            db->insertKeptReturningKey(insertMix, {QStringLiteral("ONCE"), 1.0});
            tx.commit();
        }
        QCOMPARE(rows(*db, QStringLiteral("ONCE")), 1);
    }

    void theServerStopsAndStartsAgain()
    {
        if (!TestShop::onServer())
            QSKIP("server runs only (the server is a cluster of the test's own)");
        OwnCluster cluster;
        if (!cluster.available())
            QSKIP(qPrintable(cluster.whyNot()));
        Database db(cluster.uri());
        QString error;
        QVERIFY2(db.open(&error), qPrintable(error));
        db.exec(QStringLiteral("CREATE TABLE kept (k INTEGER)"));
        db.exec(QStringLiteral("INSERT INTO kept VALUES (1)"));
        SqlStatement &count = db.statement(QStringLiteral("SELECT count(*) FROM kept WHERE k > ?"));

        // While the server is down every statement says so, with the server's address.
        QVERIFY(cluster.stop());
        // Both attempts fail the same way, so a retry while the server is down gives the same
        // error.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                count.exec({0});
                QFAIL("a statement ran while the server was down");
            } catch (const DbError &e) {
                QVERIFY(e.lost);
                // When the server cannot be reached at all, the unreachable message is used, not
                // the lost-connection one.
                QCOMPARE(e.message, Database::serverUnreachableMessage(cluster.address()));
                QVERIFY(e.message.contains(cluster.address()));
            }
        }
        QVERIFY(m_notes.contains(Database::reconnectingNote()));
        QVERIFY(cluster.start());
        // The same kept statement works again once the server is back, with no need to fetch it
        // anew.
        count.exec({0});
        QVERIFY(count.next());
        QCOMPARE(count.integer(0), 1);
        count.finish();

        // A commit whose answer goes with the server stays in doubt until the server is back.
        Database::setCommitHook([&](Database &d, bool answered) {
            if (&d != &db || !answered)
                return false;
            cluster.stop();
            return true;
        });
        try {
            Transaction tx(db);
            db.exec(QStringLiteral("INSERT INTO kept VALUES (2)"));
            tx.commit();
            QFAIL("a commit without an answer counted as saved");
        } catch (const DbError &e) {
            QVERIFY(e.lost);
            QVERIFY(e.inDoubt);
            QCOMPARE(e.message, Database::serverUnreachableMessage(cluster.address()));
        }
        Database::setCommitHook({});
        QVERIFY(db.commitInDoubt());
        // Settling while the server is down throws and keeps the doubt. Once the server has
        // started, settling succeeds and the row k = 2 is found exactly once.
        QVERIFY_THROWS_EXCEPTION(DbError, db.settleCommitInDoubt());
        QVERIFY(db.commitInDoubt());
        QVERIFY(cluster.start());
        QVERIFY(db.settleCommitInDoubt());
        QVERIFY(!db.commitInDoubt());
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM kept WHERE k = 2")).toInt(), 1);
    }

    void aFileThatCannotBeWrittenSaysSo_data()
    {
        QTest::addColumn<bool>("kept");
        QTest::newRow("kept statement") << true;
        QTest::newRow("plain statement") << false;
    }
    void aFileThatCannotBeWrittenSaysSo()
    {
        QFETCH(bool, kept);
        if (TestShop::onServer())
            QSKIP("database files only");
        TestShop shop;
        auto db = shop.connect();
        // The file may grow no more: as full as a full disk.
        const int pages = db->scalar(QStringLiteral("PRAGMA page_count")).toInt();
        db->exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
        bool unusable = false;
        try {
            Transaction tx(*db);
            // Each row carries more than 200 characters, so the free pages fill long before the
            // bound. The loop is expected to end by the throw.
            for (int i = 0; i < 100000; ++i) {
                const QVariantList values{QStringLiteral("FULL") + QString(200, QLatin1Char('x')) + QString::number(i),
                                          1.0};
                if (kept)
                    db->statement(insertMix).exec(values);
                else
                    db->execPositional(insertMix, values);
            }
            tx.commit();
        } catch (const DbError &e) {
            // The failure is flagged as an unusable file, apart from the busy and lost cases.
            unusable = e.fileUnusable;
            QVERIFY(!e.busy);
            QVERIFY(!e.lost);
            QCOMPARE(e.message, Database::fileUnusableMessage(db->path()));
        }
        QVERIFY(unusable);
        QCOMPARE(Database::lockMessage(), Database::fileUnusableMessage(db->path()));
        // Nothing of it was written.
        QVERIFY(!db->inTransaction());
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM scale_mix WHERE pro_mix LIKE 'FULL%'")).toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestReconnect)
#include "tst_reconnect.moc"
