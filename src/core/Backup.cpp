/*
 * Copies the shop's database into one backup file and words the message shown after the closing
 * backup. copy() takes one of two paths: a server URI goes through Migration::copy into a fresh
 * SQLite file, and a file path goes through SQLite's online backup API into a partial file. Both
 * paths write beside the target and rename over it only on success. copyDatabase() wraps copy()
 * for callers that need only a flag and text, and closingMessage() reads the Outcome of copy().
 */
#include "Backup.h"

#include "Database.h"
#include "Lang.h"
#include "Migration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

#include <filesystem>

namespace Backup {

// Only day and month are used, so the same date of a later year gives the same name and replaces
// that backup: 9 March gives data0903.s3db every year.
QString fileNameFor(const QDate &date)
{
    return QStringLiteral("data%1%2.s3db")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'));
}

namespace {

// Closes the connection on every path out of the copy block; sqlite3_open_v2 can hand back a
// handle even when opening fails, and that handle must still be closed.
struct Handle
{
    sqlite3 *db = nullptr;
    ~Handle()
    {
        if (db)
            sqlite3_close_v2(db);
    }
};

// A null handle means SQLite could not allocate the connection at all, so there is no error text
// to read from it.
QString sqliteError(sqlite3 *db, const QString &what)
{
    return what + QStringLiteral(": ") + QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
}

} // namespace

bool copyDatabase(const QString &source, const QString &target, QString *error, const Progress &progress)
{
    const Outcome outcome = copy(source, target, progress);
    if (!outcome.ok && error)
        *error = outcome.error;
    return outcome.ok;
}

Outcome copy(const QString &source, const QString &target, const Progress &progress)
{
    Outcome outcome;
    // Stores the message and returns a copy of the Outcome, so each failure branch is a single
    // return.
    auto failed = [&outcome](const QString &message) {
        outcome.error = message;
        return outcome;
    };
    if (Database::isServerUri(source)) {
        // Server mode: the snapshot becomes a new SQLite file beside the target, then takes the
        // target's name; an older backup of that name stays until then.
        const QFileInfo targetInfo(target);
        if (!targetInfo.dir().exists())
            return failed(QStringLiteral("The backup folder %1 does not exist.").arg(targetInfo.path()));
        // A .new file left by an earlier failed run is removed first, so Migration::copy starts
        // from no file.
        const QString fresh = target + QStringLiteral(".new");
        QFile::remove(fresh);
        const Migration::Result r = Migration::copy(source, fresh, progress);
        if (!r.ok) {
            // closingMessage reads this to tell an unreachable server apart from other failures.
            outcome.serverFailure = r.sourceFailure;
            return failed(r.error);
        }
        std::error_code ec;
        // std::filesystem::rename replaces an existing target, which QFile::rename refuses to do,
        // so an older backup of the same name is swapped out in one step.
        std::filesystem::rename(QFile::encodeName(fresh).toStdString(), QFile::encodeName(target).toStdString(), ec);
        if (ec) {
            QFile::remove(fresh);
            return failed(QStringLiteral("Cannot write %1").arg(target));
        }
        outcome.ok = true;
        return outcome;
    }
    if (!QFileInfo::exists(source))
        return failed(QStringLiteral("The database file %1 does not exist.").arg(source));
    const QFileInfo targetInfo(target);
    if (!targetInfo.dir().exists())
        return failed(QStringLiteral("The backup folder %1 does not exist.").arg(targetInfo.path()));

    // A .part file from an earlier failed run is removed, so SQLite creates a new database rather
    // than opening a leftover one.
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);

    bool ok = false;
    QString message;
    {
        // The block scope closes both connections before the partial file is renamed or removed
        // below.
        Handle src;
        Handle dst;
        if (sqlite3_open_v2(QFile::encodeName(source).constData(), &src.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            message = sqliteError(src.db, QStringLiteral("Cannot open %1").arg(source));
        else if (sqlite3_open_v2(QFile::encodeName(partial).constData(), &dst.db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                 != SQLITE_OK)
            message = sqliteError(dst.db, QStringLiteral("Cannot create %1").arg(partial));
        else {
            // Reads of the source wait up to five seconds for another connection's lock before
            // reporting busy.
            sqlite3_busy_timeout(src.db, 5000);
            sqlite3_backup *b = sqlite3_backup_init(dst.db, "main", src.db, "main");
            if (!b) {
                message = sqliteError(dst.db, QStringLiteral("Cannot start the backup"));
            } else {
                int rc = SQLITE_OK;
                // Each busy or locked step counts one wait; after 100 waits of 50 ms the loop
                // gives up with rc still busy, which fails the copy.
                int waits = 0;
                do {
                    // Steps of a few megabytes, so a large shop shows progress as it goes.
                    rc = sqlite3_backup_step(b, 1024);
                    // done is the count of pages copied so far: with 5000 pages in total and 3976
                    // remaining, progress gets (1024, 5000).
                    if (progress && rc == SQLITE_OK) {
                        const int totalPages = sqlite3_backup_pagecount(b);
                        progress(totalPages - sqlite3_backup_remaining(b), totalPages);
                    }
                    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                        // Another workstation is committing; try again shortly.
                        if (++waits > 100)
                            break;
                        QThread::msleep(50);
                    }
                } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
                // finish is called on every exit from the loop to release the backup object, and
                // its code is checked as well as the last step's.
                const int finish = sqlite3_backup_finish(b);
                // A copy of a WAL database would say WAL in its header; the backup is one
                // self-contained file in rollback-journal mode.
                if (rc == SQLITE_DONE && finish == SQLITE_OK
                    && sqlite3_exec(dst.db, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) == SQLITE_OK)
                    ok = true;
                else
                    message = sqliteError(dst.db, QStringLiteral("The backup did not complete"));
            }
        }
    }
    // Any failure removes the partial file and leaves an existing target as it was.
    if (!ok) {
        QFile::remove(partial);
        return failed(message);
    }
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(partial).toStdString(), QFile::encodeName(target).toStdString(), ec);
    if (ec) {
        QFile::remove(partial);
        return failed(QStringLiteral("Cannot write %1").arg(target));
    }
    outcome.ok = true;
    return outcome;
}

QString closingMessage(const QString &source, const QString &target, const Outcome &outcome)
{
    // The messages of a file name the folders of this computer, in its own separators.
    if (outcome.ok) {
        // The success text is fixed Thai and names the target's folder and file, whatever the
        // screen language.
        const QFileInfo file(target);
        return QStringLiteral("*** การ  Backup ข้้อมูล\nระบบได้ทำการ Backup ข้อมูลให้แล้ว หลังจากปิดโปรแกรมแล้ว  ให้ไปที่\n"
                              "[ %1 ]\n"
                              "Copy แฟ้ม %2")
                   .arg(QDir::toNativeSeparators(file.absolutePath() + u'/'), file.fileName())
               + QStringLiteral(" เอาไปเก็บไว้ที่อื่น  เช่น FlashDrive (เพื่อความปลอดภัยในกรณีHardisk เสีย)\n"
                                "ย้ำ **** ใช้คำสั่ง COPY *** เท่านั้นห้าม ใช้คำสั่งอื่น\n"
                                "ควรทำเป็นประจำเมื่อมีปัญหาจะได้นำกลับมาใช้ได้ ทันที...");
    }
    // An unreachable server gets a message naming its address; any other server failure shows the
    // error from the copy.
    if (Database::isServerUri(source)) {
        // No file of this computer holds the shop: there is nothing to copy by hand.
        if (outcome.serverFailure.kind == ServerFailure::Kind::Unreachable)
            return Lang::pick(QStringLiteral("ไม่ได้สำรองข้อมูล (Backup): ติดต่อเซิร์ฟเวอร์ฐานข้อมูล %1 ไม่ได้"
                                             " การปิดโปรแกรมครั้งถัดไปขณะที่เซิร์ฟเวอร์ทำงานอยู่จะสำรองข้อมูลให้"),
                              QStringLiteral("No backup was made: the database server %1 could not be reached."
                                             " The next closing while the server is running makes the backup."),
                              QStringLiteral("ບໍ່ໄດ້ສຳຮອງຂໍ້ມູນ (Backup): ຕິດຕໍ່ເຊີບເວີຖານຂໍ້ມູນ %1 ບໍ່ໄດ້"
                                             " ການປິດໂປຣແກຣມຄັ້ງຕໍ່ໄປທີ່ເຊີບເວີເຮັດວຽກຢູ່ຈະສຳຮອງໃຫ້"))
                .arg(ServerFailure::address(source));
        return Lang::pick(QStringLiteral("ไม่ได้สำรองข้อมูล (Backup): %1"), QStringLiteral("No backup was made: %1"),
                          QStringLiteral("ບໍ່ໄດ້ສຳຮອງຂໍ້ມູນ (Backup): %1"))
            .arg(outcome.error);
    }
    // A failed file copy points the user at the live database file itself, to be copied by hand.
    const QFileInfo file(source);
    return QStringLiteral("*** การ  Backup ข้้อมูล\nหลังจากปิดโปรแกรมแล้ว  ให้ไปที่\n"
                          "[ %1 ]\n"
                          "Copy แฟ้ม %2")
               .arg(QDir::toNativeSeparators(file.absolutePath() + u'/'), file.fileName())
           + QStringLiteral(" เอาไปเก็บไว้ที่อื่น เช่น FlashDrive\n"
                            "ย้ำ **** ใช้คำสั่ง COPY *** เท่านั้น ห้าม ใช้คำสั่งอื่น\n"
                            "ควรทำเป็นประจำเมื่อมีปัญหาจะได้นำกลับมาใช้ได้ ทันที...");
}

} // namespace Backup
