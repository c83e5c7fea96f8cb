#include "core/Backup.h"
#include "core/Database.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestBackup : public QObject
{
    Q_OBJECT
private slots:
    void namesByDayAndMonth_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");
        QTest::newRow("9 March") << QDate(2026, 3, 9) << "data0903.s3db";
        QTest::newRow("31 December") << QDate(2026, 12, 31) << "data3112.s3db";
        QTest::newRow("31 December next year") << QDate(2027, 12, 31) << "data3112.s3db";
        QTest::newRow("1 January") << QDate(2027, 1, 1) << "data0101.s3db";
    }
    void namesByDayAndMonth()
    {
        QFETCH(QDate, date);
        QFETCH(QString, name);
        QCOMPARE(Backup::fileNameFor(date), name);
    }

    // A copy taken while another connection holds an open write transaction is a valid
    // database holding the committed rows only.
    void copyDuringAnOpenWriteTransaction()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("data.s3db"));
        Database writer(source);
        QVERIFY(writer.create());
        writer.exec(QStringLiteral("create table t (v integer)"));
        writer.exec(QStringLiteral("insert into t values (1)"));
        writer.exec(QStringLiteral("insert into t values (2)"));

        Transaction open(writer);
        writer.exec(QStringLiteral("insert into t values (99)"));

        const QString target = dir.filePath(QStringLiteral("backup/data3112.s3db"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("backup")));
        QString error;
        QVERIFY2(Backup::copyDatabase(source, target, &error), qPrintable(error));

        Database copy(target);
        QVERIFY(copy.open());
        QCOMPARE(copy.scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(copy.scalar(QStringLiteral("select group_concat(v) from (select v from t order by v)")).toString(),
                 QStringLiteral("1,2"));
    }

    // The same day of the next year replaces the file; a failed copy leaves the old one.
    void replacesAndKeepsOnFailure()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("data.s3db"));
        {
            Database db(source);
            QVERIFY(db.create());
            db.exec(QStringLiteral("create table t (v integer)"));
            db.exec(QStringLiteral("insert into t values (7)"));
        }
        const QString target = dir.filePath(QStringLiteral("data3112.s3db"));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("older backup");
        old.close();
        QVERIFY(Backup::copyDatabase(source, target));
        {
            Database copy(target);
            QVERIFY(copy.open());
            QCOMPARE(copy.scalar(QStringLiteral("select v from t")).toInt(), 7);
        }
        QString error;
        QVERIFY(!Backup::copyDatabase(source, dir.filePath(QStringLiteral("missing/data3112.s3db")), &error));
        QVERIFY(error.contains(QStringLiteral("missing")));
        QVERIFY(!Backup::copyDatabase(dir.filePath(QStringLiteral("nothing.s3db")), target, &error));
        Database still(target);
        QVERIFY(still.open());
        QCOMPARE(still.scalar(QStringLiteral("select v from t")).toInt(), 7);
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
