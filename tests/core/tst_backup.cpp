/*
 * Tests the backup routines. fileNameFor names a backup by the day and month of a date.
 * copyDatabase copies an SQLite file to a target path, even while another connection has an open
 * write transaction; it replaces an existing file and leaves it alone when the copy fails.
 * Backup::copy returns an Outcome with ok, error and serverFailure, and closingMessage turns that
 * Outcome into text in the language set in AppContext. Slots that change AppContext reset it
 * before and after, so the language they set does not carry into later slots.
 */
#include "TestShop.h"
#include "UnusedPort.h"

#include "core/AppContext.h"
#include "core/Backup.h"
#include "core/Database.h"
#include "core/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestBackup : public QObject
{
    Q_OBJECT
private slots:
    // The name is "data" plus a two-digit day and a two-digit month; the year is left out, so the
    // same day in 2026 and 2027 maps to the same file and the newer copy replaces the older one.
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

        // The transaction stays open for the rest of the slot, so the row 99 is still uncommitted
        // when the copy is taken. The copy must show only 1 and 2.
        Transaction open(writer);
        writer.exec(QStringLiteral("insert into t values (99)"));

        const QString target = dir.filePath(QStringLiteral("backup/data3112.s3db"));
        // copyDatabase does not create the target folder (the missing-folder case in the next slot
        // fails), so the folder is made first.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("backup")));
        QString error;
        QVERIFY2(Backup::copyDatabase(source, target, &error), qPrintable(error));

        Database copy(target);
        QVERIFY(copy.open());
        // integrity_check returns the single text "ok" for a database with no damage.
        QCOMPARE(copy.scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
        // Values are ordered in the subquery so that group_concat gives a fixed "1,2".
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
        // A file that is not a database sits at the target, and the copy must overwrite it.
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
        // A target folder that does not exist makes the copy fail, and the error text names the
        // path.
        QVERIFY(!Backup::copyDatabase(source, dir.filePath(QStringLiteral("missing/data3112.s3db")), &error));
        QVERIFY(error.contains(QStringLiteral("missing")));
        // A source that does not exist also fails; the reads below show that the earlier good
        // backup at the target is still intact.
        QVERIFY(!Backup::copyDatabase(dir.filePath(QStringLiteral("nothing.s3db")), target, &error));
        Database still(target);
        QVERIFY(still.open());
        QCOMPARE(still.scalar(QStringLiteral("select v from t")).toInt(), 7);
    }

    // Closing with the server down: no folder or file is made up from the address; the
    // message says that the server could not be reached and that no backup was made.
    void serverDownOnClosing_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("said");
        // screenLanguage codes: "1" English, "0" Thai, "2" Lao. %1 is filled with the host:port
        // that could not be reached.
        QTest::newRow("English") << "1"
                                 << "No backup was made: the database server %1 could not be reached.";
        QTest::newRow("Thai") << "0"
                              << "ไม่ได้สำรองข้อมูล (Backup): ติดต่อเซิร์ฟเวอร์ฐานข้อมูล %1 ไม่ได้";
        QTest::newRow("Lao") << "2"
                             << "ບໍ່ໄດ້ສຳຮອງຂໍ້ມູນ (Backup): ຕິດຕໍ່ເຊີບເວີຖານຂໍ້ມູນ %1 ບໍ່ໄດ້";
    }
    void serverDownOnClosing()
    {
        QFETCH(QString, language);
        QFETCH(QString, said);
        AppContext::reset();
        AppContext::instance().screenLanguage = language;
        // unusedPort returns a port with nothing listening, so the connection is refused and the
        // failure kind is Unreachable.
        const QString address = QStringLiteral("127.0.0.1:%1").arg(unusedPort());
        // A server URI in place of a file path; copy and closingMessage must treat it as a server
        // address.
        const QString uri = QStringLiteral("postgresql://rankha@%1/demo").arg(address);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("backup")));
        const QString target = dir.filePath(QStringLiteral("backup/data0903.s3db"));
        const Backup::Outcome outcome = Backup::copy(uri, target);
        QVERIFY(!outcome.ok);
        QCOMPARE(outcome.serverFailure.kind, ServerFailure::Kind::Unreachable);
        const QString message = Backup::closingMessage(uri, target, outcome);
        QVERIFY2(message.contains(said.arg(address)), qPrintable(message));
        // Nothing of the address read as a folder and a file.
        QVERIFY2(!message.contains(QStringLiteral("postgresql:")), qPrintable(message));
        QVERIFY2(!message.contains(QStringLiteral("demo")), qPrintable(message));
        QVERIFY2(!message.contains(QStringLiteral("Copy แฟ้ม")), qPrintable(message));
        // Nothing was written into the backup folder, hidden files included.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("backup"))).entryList(QDir::Files | QDir::Hidden), QStringList());
        AppContext::reset();
    }

    // The closing backup of a running shop (a file, or the throwaway server in the _pg run)
    // names the folder and the dated file it wrote.
    void closingBackupNamesItsFile()
    {
        TestShop shop;
        const QString target = Paths::backupFolder() + Backup::fileNameFor(QDate(2026, 3, 9));
        const Backup::Outcome outcome = Backup::copy(shop.databasePath(), target);
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        QVERIFY(QFile::exists(target));
        const QString message = Backup::closingMessage(shop.databasePath(), target, outcome);
        // The message shows the folder in native separators with a trailing separator, between "[
        // " and " ]", then a line naming the dated file.
        const QString folder = QDir::toNativeSeparators(QFileInfo(target).absolutePath() + QLatin1Char('/'));
        QVERIFY2(message.contains(QStringLiteral("[ ") + folder + QStringLiteral(" ]\nCopy แฟ้ม data0903.s3db ")),
                 qPrintable(message));
        Database copy(target);
        QVERIFY(copy.open());
        // The copy holds the fixture's data: exactly one row in tanisys.
        QCOMPARE(copy.scalar(QStringLiteral("select count(*) from tanisys")).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
