#include "TestShop.h"

#include "core/Database.h"
#include "core/SqlStatement.h"

#include <QTest>

// The statements a connection keeps prepared: values in and out on either engine, rows, reuse,
// failures, the cache's rule for statements whose rows are being read, and transaction control.
class TestSqlStatement : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestShop> m_shop;
    std::unique_ptr<Database> m_db;

    void makeTable()
    {
        m_db->exec(QStringLiteral("CREATE TEMP TABLE kept (k INTEGER, t TEXT, r DOUBLE PRECISION, i BIGINT)"));
    }

private slots:
    void init()
    {
        m_shop = std::make_unique<TestShop>();
        m_db = m_shop->connect();
        makeTable();
    }
    void cleanup()
    {
        m_db.reset();
        m_shop.reset();
    }

    void valuesComeBackAsBound()
    {
        const QString thai = QStringLiteral("น้ำปลา ขวดใหญ่ \"A\" 'B'");
        SqlStatement &insert = m_db->statement(QStringLiteral("INSERT INTO kept (k, t, r, i) VALUES (?, ?, ?, ?)"));
        insert.exec({1, thai, 12.5, qlonglong(9007199254740993LL)});
        insert.exec({2, QVariant(), QVariant(), QVariant()});
        insert.exec({3, QStringLiteral(""), 0.0, 0});

        SqlStatement &read = m_db->statement(QStringLiteral("SELECT t, r, i FROM kept WHERE k = ?"));
        read.exec({1});
        QVERIFY(read.next());
        QCOMPARE(read.text(0), thai);
        QCOMPARE(read.value(0).toString(), thai);
        QCOMPARE(read.real(1), 12.5);
        QCOMPARE(read.integer(2), 9007199254740993LL);
        QVERIFY(!read.isNull(0));
        QVERIFY(!read.next());

        read.exec({2});
        QVERIFY(read.next());
        for (int c = 0; c < 3; ++c) {
            QVERIFY(read.isNull(c));
            QVERIFY(read.value(c).isNull());
        }
        QVERIFY(read.text(0).isNull());
        QCOMPARE(read.real(1), 0.0);
        read.finish();

        // An empty text is a text, not NULL.
        read.exec({3});
        QVERIFY(read.next());
        QVERIFY(!read.isNull(0));
        QVERIFY(read.text(0).isEmpty());
        read.finish();
    }

    void namedValues()
    {
        SqlStatement &insert = m_db->statement(QStringLiteral("INSERT INTO kept (k, t, r) VALUES (:k, :t, :r)"));
        insert.exec(QVariantMap{
            {QStringLiteral("k"), 1}, {QStringLiteral(":t"), QStringLiteral("หนึ่ง")}, {QStringLiteral("r"), 1.5}});
        // A name used twice is one value.
        SqlStatement &read =
            m_db->statement(QStringLiteral("SELECT t, r FROM kept WHERE k = :k AND r > :least AND r < :least + 10"));
        read.exec(QVariantMap{{QStringLiteral("k"), 1}, {QStringLiteral("least"), 1.0}});
        QVERIFY(read.next());
        QCOMPARE(read.text(0), QStringLiteral("หนึ่ง"));
        QCOMPARE(read.real(1), 1.5);
        QVERIFY(!read.next());
        if (!m_db->isServer()) {
            // A value left out, or a name the statement does not have, is refused before it runs.
            QVERIFY_THROWS_EXCEPTION(DbError, read.exec(QVariantMap{{QStringLiteral("k"), 1}}));
            QVERIFY_THROWS_EXCEPTION(DbError,
                                     read.exec(QVariantMap{{QStringLiteral("k"), 1}, {QStringLiteral("most"), 2.0}}));
            read.exec(QVariantMap{{QStringLiteral("k"), 1}, {QStringLiteral("least"), 2.0}});
            QVERIFY(!read.next());
        }
    }

    void rowsRunToTheEndAndTheStatementRunsAgain()
    {
        SqlStatement &insert = m_db->statement(QStringLiteral("INSERT INTO kept (k, t) VALUES (?, ?)"));
        for (int k = 1; k <= 3; ++k)
            insert.exec({k, QStringLiteral("row %1").arg(k)});

        SqlStatement &all = m_db->statement(QStringLiteral("SELECT k, t FROM kept WHERE k >= ? ORDER BY k"));
        for (int round = 0; round < 2; ++round) {
            all.exec({1});
            QList<qint64> keys;
            while (all.next())
                keys << all.integer(0);
            QCOMPARE(keys, (QList<qint64>{1, 2, 3}));
            QVERIFY(!all.isActive());
            QVERIFY(!all.next()); // stays at the end
        }
        // No rows at all.
        all.exec({10});
        QVERIFY(!all.next());
    }

    void aStatementLeftBetweenRowsStartsOver()
    {
        m_db->statement(QStringLiteral("INSERT INTO kept (k) VALUES (?)")).exec({1});
        m_db->statement(QStringLiteral("INSERT INTO kept (k) VALUES (?)")).exec({2});
        const QString sql = QStringLiteral("SELECT k FROM kept ORDER BY k");
        SqlStatement &first = m_db->statement(sql);
        first.exec();
        QVERIFY(first.next());
        QCOMPARE(first.integer(0), 1);
        // Left between rows (an early return): the same text runs again from its first row.
        SqlStatement &again = m_db->statement(sql);
        QCOMPARE(&again, &first);
        again.exec();
        QList<qint64> keys;
        while (again.next())
            keys << again.integer(0);
        QCOMPARE(keys, (QList<qint64>{1, 2}));

        // A value that cannot be used throws between two rows: the statement is finished anyway.
        try {
            SqlStatement &reading = m_db->statement(sql);
            SqlFinish finishing(reading);
            reading.exec();
            QVERIFY(reading.next());
            throw std::runtime_error("unreadable value");
        } catch (const std::runtime_error &) { }
        QVERIFY(!m_db->statement(sql).isActive());
    }

    void aFullCacheKeepsTheStatementBeingRead()
    {
        for (int k = 1; k <= 3; ++k)
            m_db->statement(QStringLiteral("INSERT INTO kept (k) VALUES (?)")).exec({k});
        SqlStatement &reading = m_db->statement(QStringLiteral("SELECT k FROM kept ORDER BY k"));
        reading.exec();
        QVERIFY(reading.next());
        QCOMPARE(reading.integer(0), 1);
        // More distinct statements than the cache holds while the first is between rows.
        for (int n = 0; n < 300; ++n) {
            SqlStatement &s = m_db->statement(QStringLiteral("SELECT %1 + ?").arg(n));
            s.exec({1});
            QVERIFY(s.next());
            QCOMPARE(s.integer(0), n + 1);
            s.finish();
        }
        QVERIFY(reading.next());
        QCOMPARE(reading.integer(0), 2);
        QVERIFY(reading.next());
        QCOMPARE(reading.integer(0), 3);
        QVERIFY(!reading.next());
    }

    void failuresThrowAndLeaveTheStatementUsable()
    {
        QVERIFY_THROWS_EXCEPTION(DbError, m_db->statement(QStringLiteral("SELECT nothing FROM no_such_table")));

        m_db->exec(QStringLiteral("CREATE TEMP TABLE single (k INTEGER PRIMARY KEY)"));
        SqlStatement &insert = m_db->statement(QStringLiteral("INSERT INTO single (k) VALUES (?)"));
        insert.exec({1});
        bool busy = true;
        try {
            insert.exec({1}); // the key is taken
            QFAIL("a duplicate key was written");
        } catch (const DbError &e) {
            busy = e.busy;
            QVERIFY(!e.message.isEmpty());
        }
        QVERIFY(!busy);
        // The wrong number of values is refused before anything runs.
        QVERIFY_THROWS_EXCEPTION(DbError, insert.exec({2, 3}));
        insert.exec({2});
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM single")).toInt(), 2);
    }

    void transactionsCommitRollBackAndReportALock()
    {
        {
            Transaction tx(*m_db);
            m_db->statement(QStringLiteral("INSERT INTO scale_mix (pro_mix, pro_qty1) VALUES (?, ?)"))
                .exec({QStringLiteral("KEPT"), 1.0});
            tx.commit();
        }
        {
            Transaction tx(*m_db);
            m_db->statement(QStringLiteral("INSERT INTO scale_mix (pro_mix, pro_qty1) VALUES (?, ?)"))
                .exec({QStringLiteral("GONE"), 1.0});
            // rolled back when tx goes
        }
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM scale_mix WHERE pro_mix = 'KEPT'")).toInt(), 1);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM scale_mix WHERE pro_mix = 'GONE'")).toInt(), 0);
        QVERIFY(!m_db->inTransaction());

        // Another workstation holds the lock: the write fails as busy and nothing stays open.
        std::unique_ptr<Database> other = m_shop->connect();
        std::unique_ptr<Transaction> held = TestShop::holdWriteLock(*other);
        TestShop::setLockWait(*m_db, 100);
        bool busy = false;
        try {
            Transaction tx(*m_db);
            m_db->statement(QStringLiteral("INSERT INTO scale_mix (pro_mix, pro_qty1) VALUES (?, ?)"))
                .exec({QStringLiteral("LOCKED"), 1.0});
            tx.commit();
        } catch (const DbError &e) {
            busy = e.busy;
        }
        QVERIFY(busy);
        QVERIFY(!m_db->inTransaction());
        held.reset();
        TestShop::setLockWait(*m_db, Database::busyTimeoutMs);
        Transaction tx(*m_db);
        m_db->statement(QStringLiteral("INSERT INTO scale_mix (pro_mix, pro_qty1) VALUES (?, ?)"))
            .exec({QStringLiteral("LATER"), 1.0});
        tx.commit();
        QCOMPARE(other->scalar(QStringLiteral("SELECT count(*) FROM scale_mix WHERE pro_mix = 'LATER'")).toInt(), 1);
    }

    void closingWithKeptStatementsAndOpeningAgain()
    {
        SqlStatement &s = m_db->statement(QStringLiteral("SELECT count(*) FROM scale_mix"));
        s.exec();
        QVERIFY(s.next()); // left between rows on purpose
        m_db->close();
        QVERIFY(!m_db->isOpen());
        QVERIFY(m_db->open());
        SqlStatement &again = m_db->statement(QStringLiteral("SELECT count(*) FROM scale_mix"));
        again.exec();
        QVERIFY(again.next());
        again.finish();
    }
};

QTEST_GUILESS_MAIN(TestSqlStatement)
#include "tst_sqlstatement.moc"
