/*
 * Tests Restore, which puts a backup shop file in place of the live one, together with its helpers
 * that schedule a restore, apply it at the next start and list the backups of a folder. Each test
 * builds a Shop: a temporary folder with a live shop file holding the single product LIVE and an
 * empty backup folder. Most tests then add a backup holding OLD, so the product codes read back
 * through products() show whose data ended up in which file. Every restore is given the same fixed
 * time, so the dated copy of the replaced file has a name known in advance (Shop::kept). Besides
 * the returned Outcome, the tests check the files themselves: a refused restore must leave the
 * live file at LIVE and no dated copy behind.
 */
#include "core/AppContext.h"
#include "core/Backup.h"
#include "core/Database.h"
#include "core/Installer.h"
#include "core/PasswordHash.h"
#include "core/Restore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Registers the check status enum with Qt's meta-type system, which QTest::addColumn needs before
// it can hold it as a data column.
Q_DECLARE_METATYPE(Restore::Check::Status)

namespace {

// A delivered shop file at `path` holding one product `code`.
void makeShop(const QString &path, const QString &code)
{
    // Static, so the password is hashed once and the same hash is reused for every shop file the
    // tests create.
    static const QString hash = PasswordHash::hash(QStringLiteral("secret"));
    InstallOptions options;
    options.adminName = QStringLiteral("admin");
    options.adminPasswordHash = hash;
    QString error;
    // qFatal stops the whole run, because a QVERIFY here would only return from this helper and
    // the test would go on without a file.
    if (!Installer::createDatabase(path, options, &error))
        qFatal("%s", qPrintable(error));
    // Reopened after creation to add the one product whose code tells this file apart from the
    // others.
    Database db(path);
    if (!db.open())
        qFatal("shop file does not open");
    db.exec(QStringLiteral("INSERT INTO product (pro_no, pro_name) VALUES (:c, 'Item')"),
            {{QStringLiteral("c"), code}});
}

// The product codes of the shop file, joined.
QString products(const QString &path)
{
    Database db(path);
    if (!db.open())
        return QStringLiteral("<does not open>");
    // The inner ORDER BY makes group_concat join the codes in code order, e.g. "LIVE,NEW", so the
    // comparisons do not depend on row order. If the file does not open, the marker text returned
    // above matches no expected value, and the comparison fails with that text shown.
    return db.scalar(QStringLiteral("SELECT group_concat(pro_no) FROM (SELECT pro_no FROM product ORDER BY pro_no)"))
        .toString();
}

// A throwaway shop: the temporary folder, the live file in it and a backup folder, all removed
// when the Shop goes out of scope.
struct Shop
{
    Shop()
    {
        // The backup folder must exist before a test writes a backup file or a dated copy into it.
        // The body runs after every member is initialised, so the paths below are already set.
        QDir(dir.path()).mkdir(QStringLiteral("backup"));
        makeShop(live, QStringLiteral("LIVE"));
    }
    // Declared before the paths, because members are initialised in declaration order and each
    // path is built from this folder.
    QTemporaryDir dir;
    QString live = dir.filePath(QStringLiteral("data.s3db"));
    QString folder = dir.filePath(QStringLiteral("backup"));
    QString backup = dir.filePath(QStringLiteral("backup/data0101.s3db"));
    // The restore time handed to every call. kept() expects it written into the copy's name as
    // year, month, day, a dash, then hour, minute, second.
    const QDateTime when{QDate(2026, 12, 17), QTime(0, 30, 5)};
    // Where a restore is expected to keep the live file it replaces.
    QString kept() const { return QDir(folder).filePath(QStringLiteral("before-restore-20261217-003005.s3db")); }
};

} // namespace

class TestRestore : public QObject
{
    Q_OBJECT
private slots:
    // Set once for the whole class, so the texts of Restore::message are always produced in the
    // same screen language.
    void initTestCase() { AppContext::instance().screenLanguage = QStringLiteral("1"); }

    // The backup's data replaces the file in use, which is kept as a dated copy first.
    void restoreKeepsTheReplacedFile()
    {
        Shop shop;
        makeShop(shop.backup, QStringLiteral("OLD"));
        {
            // The live file in WAL mode with a WAL of its own, as a workstation leaves it.
            Database db(shop.live);
            QVERIFY(db.open());
            // The connection is closed at the end of this block, before the restore; while it is
            // open, the restore reports InUse (see refusedWhileOpenElsewhere).
            db.exec(QStringLiteral("INSERT INTO product (pro_no, pro_name) VALUES ('NEW', 'Item')"));
        }
        const Restore::Outcome out = Restore::restore(shop.backup, shop.live, shop.folder, shop.when);
        QCOMPARE(out.status, Restore::Outcome::Status::Restored);
        QCOMPARE(out.keptCopy, shop.kept());
        QCOMPARE(products(shop.live), QStringLiteral("OLD"));
        // The dated copy holds NEW as well, so rows written through the live connection just
        // before it closed are carried into the copy and are not lost.
        QCOMPARE(products(shop.kept()), QStringLiteral("LIVE,NEW"));
        // The backup itself is only read, never changed.
        QCOMPARE(products(shop.backup), QStringLiteral("OLD"));
        // The message names the dated copy, so the user can find the replaced data.
        QVERIFY(Restore::message(out).contains(QStringLiteral("before-restore-20261217-003005.s3db")));
        Database db(shop.live);
        QVERIFY(db.open());
        // The restored live file must pass SQLite's own consistency check, not just show the right
        // product.
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    // A file that is not a sound shop file of this version is refused before anything changes.
    void refusedBackups_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Restore::Check::Status>("status");
        // The detail is checked with contains(), so an empty detail accepts any text and only the
        // rows with a non-empty detail pin down what must be named.
        QTest::addColumn<QString>("detail");
        QTest::newRow("not a database") << "text" << Restore::Check::Status::Unreadable << "";
        QTest::newRow("damaged pages") << "corrupt" << Restore::Check::Status::Corrupt << "";
        QTest::newRow("another program's database") << "foreign" << Restore::Check::Status::NotShop << "tanisys";
        QTest::newRow("no settings row") << "nosettings" << Restore::Check::Status::NotShop << "tanisys";
        QTest::newRow("a column of a newer version")
            << "newcolumn" << Restore::Check::Status::NewerSchema << "tanisys.FUTURE_SETTING";
        QTest::newRow("a newer schema version")
            << "userversion" << Restore::Check::Status::NewerSchema << "user_version 3";
        // No file is written for this row, so the backup path does not exist.
        QTest::newRow("missing file") << "missing" << Restore::Check::Status::Unreadable << "";
    }
    void refusedBackups()
    {
        QFETCH(QString, kind);
        QFETCH(Restore::Check::Status, status);
        QFETCH(QString, detail);
        Shop shop;
        if (kind == QLatin1String("text")) {
            QFile f(shop.backup);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Plain text that is no SQLite database at all.
            f.write("code;name\nA1;Rice\n");
        } else if (kind == QLatin1String("foreign")) {
            Database db(shop.backup);
            QVERIFY(db.create());
            // A valid database with only an unrelated table, so no settings table.
            db.exec(QStringLiteral("CREATE TABLE t (v INTEGER)"));
        } else if (kind != QLatin1String("missing")) {
            makeShop(shop.backup, QStringLiteral("OLD"));
            Database db(shop.backup);
            QVERIFY(db.open());
            // Takes the file out of WAL mode, so once it is closed the whole database sits in the
            // one file, with no WAL file beside it; the raw overwrite below then hits the database
            // pages themselves.
            db.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
            if (kind == QLatin1String("nosettings"))
                db.exec(QStringLiteral("DELETE FROM tanisys"));
            else if (kind == QLatin1String("newcolumn"))
                db.exec(QStringLiteral("ALTER TABLE tanisys ADD COLUMN FUTURE_SETTING VARCHAR(10)"));
            else if (kind == QLatin1String("userversion"))
                db.exec(QStringLiteral("PRAGMA user_version = 3"));
            else if (kind == QLatin1String("corrupt")) {
                // Enough rows to fill pages past the first few, then garbage over some of them.
                Transaction t(db);
                // Four hundred rows in one transaction grow the file well past its first blocks,
                // so there is room to damage data pages while the header still reads.
                for (int i = 0; i < 400; ++i)
                    db.exec(QStringLiteral(
                                "INSERT INTO product (pro_no, pro_name) VALUES (:c, 'A long enough product name')"),
                            {{QStringLiteral("c"), QStringLiteral("P%1").arg(i)}});
                t.commit();
            }
            db.close();
            if (kind == QLatin1String("corrupt")) {
                QFile f(shop.backup);
                QVERIFY(f.open(QIODevice::ReadWrite));
                const qint64 size = f.size();
                // With more than 8 × 4096 = 32768 bytes, the damage starting 16384 bytes before
                // the end begins past byte 16384, i.e. after the first four 4096-byte blocks.
                QVERIFY(size > 8 * 4096);
                f.seek(size - 4 * 4096);
                // Overwrites 8192 bytes, two 4096-byte blocks, with one repeated byte value; e.g.
                // a 40960-byte file gets bytes 24576 to 32767 replaced. The file still opens but
                // fails its consistency check.
                f.write(QByteArray(2 * 4096, '\x55'));
            }
        }
        const Restore::Outcome out = Restore::restore(shop.backup, shop.live, shop.folder, shop.when);
        QCOMPARE(out.status, Restore::Outcome::Status::CheckFailed);
        QCOMPARE(out.check.status, status);
        QVERIFY2(out.check.detail.contains(detail), qPrintable(out.check.detail));
        QVERIFY(!Restore::message(out).isEmpty());
        // A refused backup leaves the live file as it was and makes no dated copy, whatever the
        // reason.
        QCOMPARE(products(shop.live), QStringLiteral("LIVE"));
        QVERIFY(!QFileInfo::exists(shop.kept()));
    }

    // While another connection has the file open (idle, or in the middle of its work), the
    // file stays as it is and the reason is given.
    void refusedWhileOpenElsewhere_data()
    {
        QTest::addColumn<bool>("writing");
        QTest::newRow("open, idle") << false;
        QTest::newRow("open, writing") << true;
    }
    void refusedWhileOpenElsewhere()
    {
        QFETCH(bool, writing);
        Shop shop;
        makeShop(shop.backup, QStringLiteral("OLD"));
        Database other(shop.live);
        QVERIFY(other.open());
        // Holds an open transaction only in the "writing" row; in the idle row the other
        // connection is merely open.
        std::unique_ptr<Transaction> work;
        if (writing) {
            work = std::make_unique<Transaction>(other);
            // An uncommitted row on the other connection, so the restore meets a file that is in
            // the middle of a write.
            other.exec(QStringLiteral("INSERT INTO product (pro_no, pro_name) VALUES ('MORE', 'Item')"));
        }
        const Restore::Outcome out = Restore::restore(shop.backup, shop.live, shop.folder, shop.when);
        QCOMPARE(out.status, Restore::Outcome::Status::InUse);
        // The in-use case always gives exactly this fixed text.
        QCOMPARE(Restore::message(out), Restore::inUseMessage());
        QVERIFY(!QFileInfo::exists(shop.kept()));
        // Ends the other connection's transaction without a commit, so MORE is rolled back.
        work.reset();
        // Only LIVE remains: neither the restore nor the rolled-back insert changed the file.
        QCOMPARE(other.scalar(QStringLiteral("SELECT group_concat(pro_no) FROM product")).toString(),
                 QStringLiteral("LIVE"));
        // Once the last other connection is closed, nothing holds the file any more.
        other.close();
        // Once the other workstation has closed the file, the same restore goes through.
        QCOMPARE(Restore::restore(shop.backup, shop.live, shop.folder, shop.when).status,
                 Restore::Outcome::Status::Restored);
        QCOMPARE(products(shop.live), QStringLiteral("OLD"));
    }

    // A scheduled restore takes a copy of the chosen backup at once, so the closing backup of
    // the same day (same name) cannot change it; the next start puts it in place and the
    // schedule is gone.
    void scheduledRestoreAtNextStart()
    {
        Shop shop;
        makeShop(shop.backup, QStringLiteral("OLD"));
        // The staging copy lives in the backup folder under a fixed name; applyPending later looks
        // for exactly this path.
        const QString staging = QDir(shop.folder).filePath(QStringLiteral("restore-pending.s3db"));
        // Scheduling reports Restored although the live file is untouched (next line); it only
        // stages a checked copy of the backup.
        QCOMPARE(Restore::schedule(shop.backup, shop.live, staging).status, Restore::Outcome::Status::Restored);
        QCOMPARE(products(shop.live), QStringLiteral("LIVE"));
        QString error;
        // Overwrites the chosen backup with the live data (LIVE) under the same name, as the
        // end-of-day backup would do. The staged copy must still hold OLD.
        QVERIFY2(Backup::copyDatabase(shop.live, shop.backup, &error), qPrintable(error)); // the closing backup
        // Returns an empty optional when nothing is staged, and an Outcome when a staged copy was
        // put in place.
        const std::optional<Restore::Outcome> out = Restore::applyPending(staging, shop.live, shop.folder, shop.when);
        QVERIFY(out);
        QCOMPARE(out->status, Restore::Outcome::Status::Restored);
        QCOMPARE(products(shop.live), QStringLiteral("OLD"));
        // Applying a staged copy keeps the replaced live file as a dated copy, as a direct restore
        // does.
        QCOMPARE(products(shop.kept()), QStringLiteral("LIVE"));
        // The staging file is removed once applied, so the next start finds nothing pending (next
        // line).
        QVERIFY(!QFileInfo::exists(staging));
        QVERIFY(!Restore::applyPending(staging, shop.live, shop.folder, shop.when));
    }

    // A backup that fails its check is not scheduled.
    void refusedBackupIsNotScheduled()
    {
        Shop shop;
        makeShop(shop.backup, QStringLiteral("OLD"));
        {
            Database db(shop.backup);
            QVERIFY(db.open());
            // An extra column this version does not know makes the file look like one from a newer
            // version.
            db.exec(QStringLiteral("ALTER TABLE product ADD COLUMN FUTURE_FIELD REAL"));
        }
        const QString staging = QDir(shop.folder).filePath(QStringLiteral("restore-pending.s3db"));
        const Restore::Outcome out = Restore::schedule(shop.backup, shop.live, staging);
        QCOMPARE(out.status, Restore::Outcome::Status::CheckFailed);
        QCOMPARE(out.check.status, Restore::Check::Status::NewerSchema);
        QVERIFY(!QFileInfo::exists(staging));
        // No staging file was written, so nothing is pending at the next start.
        QVERIFY(!Restore::applyPending(staging, shop.live, shop.folder, shop.when));
        QCOMPARE(products(shop.live), QStringLiteral("LIVE"));
    }

    // A shop on a database server is never overwritten from a file: the message says how the
    // administrator moves a backup there.
    void refusedInServerMode()
    {
        Shop shop;
        makeShop(shop.backup, QStringLiteral("OLD"));
        // The live location is a PostgreSQL connection string instead of a file path; restore
        // detects this and refuses before touching any file.
        const Restore::Outcome out =
            Restore::restore(shop.backup, QStringLiteral("postgresql://rankha@server/rankha"), shop.folder, shop.when);
        QCOMPARE(out.status, Restore::Outcome::Status::ServerMode);
        // The message points to the command-line migration as the way to move a backup onto the
        // server.
        QVERIFY(Restore::message(out).contains(QStringLiteral("rankha-admin migrate")));
        QVERIFY(!QFileInfo::exists(shop.kept()));
    }

    // The dated backups of the folder, newest first; other files are not offered.
    void backupsNewestFirst()
    {
        QTemporaryDir dir;
        const QStringList names{QStringLiteral("data0101.s3db"), QStringLiteral("data3112.s3db"),
                                QStringLiteral("before-restore-20261217-003005.s3db"), QStringLiteral("notes.txt")};
        // Ages count down from 10 days, so the files are dated 10, 9, 8 and 7 days ago in list
        // order: data3112 is newer than data0101, and the dated copy and the text file are newer
        // still but must not be offered.
        int age = 10;
        for (const QString &n : names) {
            QFile f(dir.filePath(n));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
            // Flushed before the time is set; otherwise bytes still buffered would be written when
            // the file closes and would move the modification time to now.
            f.flush();
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-(age--)), QFileDevice::FileModificationTime));
        }
        QStringList found;
        for (const Restore::Candidate &c : Restore::backups(dir.path()))
            found << c.name;
        // Only the two dated backups are listed, newest first; the dated copy of a replaced file
        // and any other file are left out.
        QCOMPARE(found, (QStringList{QStringLiteral("data3112.s3db"), QStringLiteral("data0101.s3db")}));
    }
};

QTEST_GUILESS_MAIN(TestRestore)
#include "tst_restore.moc"
