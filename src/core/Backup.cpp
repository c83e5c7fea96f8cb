#include "Backup.h"

#include "Database.h"
#include "Migration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

#include <filesystem>

namespace Backup {

QString fileNameFor(const QDate &date)
{
    return QStringLiteral("data%1%2.s3db")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'));
}

namespace {

struct Handle
{
    sqlite3 *db = nullptr;
    ~Handle()
    {
        if (db)
            sqlite3_close_v2(db);
    }
};

QString sqliteError(sqlite3 *db, const QString &what)
{
    return what + QStringLiteral(": ") + QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
}

} // namespace

bool copyDatabase(const QString &source, const QString &target, QString *error, const Progress &progress)
{
    auto failed = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (Database::isServerUri(source)) {
        // Server mode: the snapshot becomes a new SQLite file beside the target, then takes the
        // target's name; an older backup of that name stays until then.
        const QFileInfo targetInfo(target);
        if (!targetInfo.dir().exists())
            return failed(QStringLiteral("The backup folder %1 does not exist.").arg(targetInfo.path()));
        const QString fresh = target + QStringLiteral(".new");
        QFile::remove(fresh);
        const Migration::Result r = Migration::copy(source, fresh, progress);
        if (!r.ok)
            return failed(r.error);
        std::error_code ec;
        std::filesystem::rename(QFile::encodeName(fresh).toStdString(), QFile::encodeName(target).toStdString(), ec);
        if (ec) {
            QFile::remove(fresh);
            return failed(QStringLiteral("Cannot write %1").arg(target));
        }
        return true;
    }
    if (!QFileInfo::exists(source))
        return failed(QStringLiteral("The database file %1 does not exist.").arg(source));
    const QFileInfo targetInfo(target);
    if (!targetInfo.dir().exists())
        return failed(QStringLiteral("The backup folder %1 does not exist.").arg(targetInfo.path()));

    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);

    bool ok = false;
    QString message;
    {
        Handle src;
        Handle dst;
        if (sqlite3_open_v2(QFile::encodeName(source).constData(), &src.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            message = sqliteError(src.db, QStringLiteral("Cannot open %1").arg(source));
        else if (sqlite3_open_v2(QFile::encodeName(partial).constData(), &dst.db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            message = sqliteError(dst.db, QStringLiteral("Cannot create %1").arg(partial));
        else {
            sqlite3_busy_timeout(src.db, 5000);
            sqlite3_backup *b = sqlite3_backup_init(dst.db, "main", src.db, "main");
            if (!b) {
                message = sqliteError(dst.db, QStringLiteral("Cannot start the backup"));
            } else {
                int rc = SQLITE_OK;
                int waits = 0;
                do {
                    // Steps of a few megabytes, so a large shop shows progress as it goes.
                    rc = sqlite3_backup_step(b, 1024);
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
    return true;
}

} // namespace Backup
