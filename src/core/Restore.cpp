/*
 * Checks a backup copy of the shop's SQLite file and writes its pages over the live file, or
 * stages it for the next start. check() opens the copy read-only and tests it in order: that it
 * opens, passes integrity_check, has every table of the schema script and the settings row, has no
 * user_version and has no unknown column. restore() runs that check, takes an exclusive lock on
 * the live file, saves the live file as a dated kept copy, then writes the backup over it with
 * SQLite's backup API. schedule() and applyPending() split this work across a restart, and the
 * message functions turn each result into screen text.
 */
#include "core/Restore.h"

#include "core/Backup.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/Paths.h"
#include "core/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

namespace Restore {

namespace {

// Closes the connection on every return path. sqlite3_open_v2 can return a handle even when
// opening fails, so the destructor closes that handle too.
struct Handle
{
    sqlite3 *db = nullptr;
    ~Handle()
    {
        if (db)
            sqlite3_close_v2(db);
    }
};

QString lastError(sqlite3 *db)
{
    // A null handle means sqlite3_open_v2 could not allocate a connection, so there is no handle
    // to read a message from.
    return QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
}

// Runs `sql` and gives the first column of every row; false when it fails.
bool rows(sqlite3 *db, const QString &sql, QStringList *out, QString *error = nullptr)
{
    // Only the first statement of `sql` is prepared; any later statement is ignored. A NULL in the
    // first column becomes an empty string.
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        if (error)
            *error = lastError(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (out) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
            *out << QString::fromUtf8(text ? text : "");
        }
    }
    sqlite3_finalize(st);
    // A step error ends the loop early. The rows read before it stay in `out`, but the call still
    // returns false.
    if (rc != SQLITE_DONE) {
        if (error)
            *error = lastError(db);
        return false;
    }
    return true;
}

// Table (lower case) → its columns (upper case), as the program's table script creates them.
const QHash<QString, QSet<QString>> &knownTables()
{
    // Built once, on first use, and shared by every later check().
    static const QHash<QString, QSet<QString>> tables = [] {
        QHash<QString, QSet<QString>> out;
        const QString script = Schema::tablesScript();
        // The body of each CREATE TABLE is split into lines. The first word of a line counts as a
        // column when whitespace follows it. Tables are stored in lower case and columns in upper
        // case, so comparisons with the file ignore case.
        static const QRegularExpression table(QStringLiteral("CREATE TABLE (\\w+) \\(([^;]*)\\);"));
        static const QRegularExpression column(QStringLiteral("^\\s*(\\w+)\\s"));
        auto it = table.globalMatch(script);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            QSet<QString> columns;
            for (const QString &line : m.captured(2).split(u'\n')) {
                const QRegularExpressionMatch c = column.match(line);
                if (c.hasMatch())
                    columns.insert(c.captured(1).toUpper());
            }
            out.insert(m.captured(1).toLower(), columns);
        }
        return out;
    }();
    return tables;
}

// Copies every page of `from` into `to` in one step (the destination's own transaction).
bool copyPages(sqlite3 *from, sqlite3 *to, QString *error)
{
    sqlite3_backup *b = sqlite3_backup_init(to, "main", from, "main");
    if (!b) {
        *error = lastError(to);
        return false;
    }
    const int rc = sqlite3_backup_step(b, -1);
    // finish runs even after a failed step, to release the backup object. A failure of either call
    // counts as failure.
    const int finish = sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE || finish != SQLITE_OK) {
        *error = lastError(to);
        return false;
    }
    return true;
}

} // namespace

QList<Candidate> backups(const QString &folder)
{
    QList<Candidate> out;
    const QDir dir(folder);
    // Matches names such as data0312.s3db in any letter case: "data", exactly four digits, then
    // ".s3db". The staging file and the before-restore copies do not match and are skipped.
    static const QRegularExpression dated(QStringLiteral("^data\\d{4}\\.s3db$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // QDir::Time sorts by modification time with the newest first, and that gives the list its
    // order.
    for (const QFileInfo &f : dir.entryInfoList(QDir::Files, QDir::Time)) {
        if (dated.match(f.fileName()).hasMatch())
            out << Candidate{f.absoluteFilePath(), f.fileName(), f.lastModified()};
    }
    return out;
}

Check check(const QString &file)
{
    // status starts as Unreadable, so every early return before integrity_check reports
    // Unreadable.
    Check out;
    if (!QFileInfo(file).isFile()) {
        out.detail = file;
        return out;
    }
    Handle h;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &h.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        out.detail = lastError(h.db);
        return out;
    }
    QStringList found;
    QString error;
    // A file that is not an SQLite database opens without error and fails here, at its first read.
    if (!rows(h.db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), &found, &error)) {
        out.detail = error; // "file is not a database"
        return out;
    }
    QStringList faults;
    if (!rows(h.db, QStringLiteral("PRAGMA integrity_check"), &faults, &error)) {
        out.status = Check::Status::Corrupt;
        out.detail = error;
        return out;
    }
    // A sound file gives exactly one row, "ok". Otherwise the first five fault lines at most
    // become the detail.
    if (faults != QStringList{QStringLiteral("ok")}) {
        out.status = Check::Status::Corrupt;
        out.detail = faults.mid(0, 5).join(u'\n');
        return out;
    }
    QSet<QString> present;
    for (const QString &t : found)
        present.insert(t.toLower());
    QStringList missing;
    // The missing names are sorted, so the detail does not depend on the hash order.
    for (auto it = knownTables().cbegin(); it != knownTables().cend(); ++it)
        if (!present.contains(it.key()))
            missing << it.key();
    missing.sort();
    if (!missing.isEmpty()) {
        out.status = Check::Status::NotShop;
        out.detail = missing.join(QStringLiteral(", "));
        return out;
    }
    QStringList settings;
    // The settings row with OF_ID = 1 must exist. A failing query counts the same as a missing
    // row.
    if (!rows(h.db, QStringLiteral("SELECT OF_ID FROM tanisys WHERE OF_ID = 1"), &settings, &error)
        || settings.isEmpty()) {
        out.status = Check::Status::NotShop;
        out.detail = QStringLiteral("tanisys");
        return out;
    }
    // A later version adds columns (and may count its versions in user_version): a file with
    // what this program does not know would lose it, or be misread, once in use here.
    QStringList version;
    if (rows(h.db, QStringLiteral("PRAGMA user_version"), &version) && version.value(0).toInt() > 0) {
        out.status = Check::Status::NewerSchema;
        out.detail = QStringLiteral("user_version %1").arg(version.value(0));
        return out;
    }
    QStringList unknown;
    for (auto it = knownTables().cbegin(); it != knownTables().cend(); ++it) {
        QStringList columns;
        sqlite3_stmt *st = nullptr;
        const QByteArray sql = QStringLiteral("PRAGMA table_info(%1)").arg(it.key()).toUtf8();
        if (sqlite3_prepare_v2(h.db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const QString name =
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))).toUpper();
                // Column 1 of table_info is the column name. For example, an extra column NOTE in
                // a known table t is reported as "t.NOTE".
                if (!it.value().contains(name))
                    unknown << it.key() + u'.' + name;
            }
            sqlite3_finalize(st);
        }
    }
    if (!unknown.isEmpty()) {
        unknown.sort();
        out.status = Check::Status::NewerSchema;
        out.detail = unknown.join(QStringLiteral(", "));
        return out;
    }
    // Ok is set only after every test has passed.
    out.status = Check::Status::Ok;
    return out;
}

QString keptCopyName(const QDateTime &when)
{
    // The name is "before-restore-", then year, month and day, a hyphen, then hours, minutes and
    // seconds in 24-hour form. Two restores in the same second get the same name.
    return QStringLiteral("before-restore-%1.s3db").arg(when.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

Outcome restore(const QString &backup, const QString &live, const QString &keptFolder, const QDateTime &when)
{
    Outcome out;
    // Server URIs are refused before any file is opened.
    if (Database::isServerUri(live)) {
        out.status = Outcome::Status::ServerMode;
        return out;
    }
    out.check = check(backup);
    if (!out.check.ok()) {
        out.status = Outcome::Status::CheckFailed;
        return out;
    }
    // Canonical paths resolve links and relative parts, so the same file under two spellings is
    // caught. The status stays Failed, with this text as the error.
    if (QFileInfo(backup).canonicalFilePath() == QFileInfo(live).canonicalFilePath()) {
        out.error = QStringLiteral("The backup is the file in use.");
        return out;
    }
    Handle target;
    if (sqlite3_open_v2(QFile::encodeName(live).constData(), &target.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        out.error = lastError(target.db);
        return out;
    }
    // Waits up to 500 ms for another connection's lock before a statement reports busy.
    sqlite3_busy_timeout(target.db, 500);
    // Leaving WAL needs the file to itself: every other connection keeps the WAL's shared memory
    // open. Then the exclusive lock keeps it so (and covers the rollback-journal case, where a
    // reader or writer holds a lock while it works) until this handle closes.
    QStringList mode;
    if (!rows(target.db, QStringLiteral("PRAGMA journal_mode = DELETE"), &mode, &out.error)) {
        // The mask keeps only the primary result code, so the extended busy and locked codes also
        // give InUse. Any other failure stays Failed, with the SQLite message.
        const int code = sqlite3_errcode(target.db) & 0xff;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            out.status = Outcome::Status::InUse;
        return out;
    }
    if (mode.value(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) {
        out.status = Outcome::Status::InUse;
        return out;
    }
    QString lockError;
    // Any failure here is reported as InUse; lockError is not copied into the outcome.
    if (!rows(target.db, QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"), nullptr, &lockError)
        || !rows(target.db, QStringLiteral("BEGIN EXCLUSIVE"), nullptr, &lockError)) {
        out.status = Outcome::Status::InUse;
        return out;
    }
    // Committed at once: in exclusive locking mode the lock stays with the handle.
    if (!rows(target.db, QStringLiteral("COMMIT"), nullptr, &out.error))
        return out;

    // The kept copy is written before the live file is touched, so any failure before the last
    // copyPages leaves the live file as it was.
    const QString kept = QDir(keptFolder).filePath(keptCopyName(when));
    // Any existing file of this name is removed, so the kept copy is created afresh.
    QFile::remove(kept);
    bool keptWritten = false;
    {
        Handle copy;
        // The three steps stop at the first failure: open the file with create, copy the locked
        // live file's pages into it, then set DELETE journal mode on the copy.
        keptWritten = sqlite3_open_v2(QFile::encodeName(kept).constData(), &copy.db,
                                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
                          == SQLITE_OK
                      && copyPages(target.db, copy.db, &out.error)
                      && rows(copy.db, QStringLiteral("PRAGMA journal_mode = DELETE"), nullptr, &out.error);
        // Only a failed open leaves out.error empty, because copyPages and rows fill it in
        // themselves.
        if (!keptWritten && out.error.isEmpty())
            out.error = lastError(copy.db);
    }
    // The inner block has already closed the copy's handle, so the half-written kept file can be
    // deleted here.
    if (!keptWritten) {
        QFile::remove(kept);
        return out;
    }
    Handle source;
    if (sqlite3_open_v2(QFile::encodeName(backup).constData(), &source.db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        out.error = lastError(source.db);
        return out;
    }
    // The live file is overwritten only here, while target still holds the exclusive lock taken
    // above.
    if (!copyPages(source.db, target.db, &out.error))
        return out;
    // keptCopy is set only on success, so the message names it only after a real restore.
    out.keptCopy = kept;
    out.status = Outcome::Status::Restored;
    return out;
}

Outcome schedule(const QString &backup, const QString &live, const QString &staging)
{
    Outcome out;
    if (Database::isServerUri(live)) {
        out.status = Outcome::Status::ServerMode;
        return out;
    }
    out.check = check(backup);
    if (!out.check.ok()) {
        out.status = Outcome::Status::CheckFailed;
        return out;
    }
    // The live file is never opened here. The checked backup only becomes the staging file, and
    // Restored here means the restore is scheduled.
    const Backup::Outcome copied = Backup::copy(backup, staging);
    if (!copied.ok) {
        out.error = copied.error;
        return out;
    }
    out.status = Outcome::Status::Restored;
    return out;
}

std::optional<Outcome> applyPending(const QString &staging, const QString &live, const QString &keptFolder,
                                    const QDateTime &when)
{
    if (!QFileInfo::exists(staging))
        return std::nullopt;
    // The staging file is removed whatever the outcome, so a backup that fails once is not tried
    // again at every start.
    const Outcome out = restore(staging, live, keptFolder, when);
    QFile::remove(staging);
    return out;
}

QString stagingFile()
{
    // The file name is appended to Paths::backupFolder() with no separator added.
    return Paths::backupFolder() + QStringLiteral("restore-pending.s3db");
}

QString scheduledMessage()
{
    // Lang::pick chooses one of the three texts by the screen language.
    return Lang::pick(
        QStringLiteral("ตรวจแฟ้มสำรองข้อมูลแล้ว โปรแกรมจะปิดตอนนี้ และนำข้อมูลสำรองกลับมาใช้เมื่อเปิดโปรแกรมครั้งถัดไป"
                       " (ให้เครื่องอื่นปิดโปรแกรมก่อน) แฟ้มปัจจุบันจะเก็บไว้ในโฟลเดอร์ Backup"),
        QStringLiteral("The backup is checked. The program closes now and puts the backup in place when it"
                       " starts next (close it on every other workstation first); the current file is kept in"
                       " the backup folder."),
        QStringLiteral("ກວດແຟ້ມສຳຮອງຂໍ້ມູນແລ້ວ ໂປຣແກຣມຈະປິດດຽວນີ້ ແລະ ນຳຂໍ້ມູນສຳຮອງກັບມາໃຊ້ເມື່ອເປີດໂປຣແກຣມຄັ້ງຕໍ່ໄປ"
                       " (ໃຫ້ເຄື່ອງອື່ນປິດໂປຣແກຣມກ່ອນ)"));
}

QString checkMessage(const Check &check)
{
    // Ok gives an empty string. Each failing status puts check.detail into its text: a path,
    // SQLite errors, table names or column names.
    switch (check.status) {
    case Check::Status::Ok:
        return QString();
    case Check::Status::Unreadable:
        return Lang::pick(QStringLiteral("เปิดแฟ้มสำรองข้อมูลไม่ได้ หรือไม่ใช่แฟ้มฐานข้อมูล: %1"),
                          QStringLiteral("The backup cannot be opened or is not a database file: %1"),
                          QStringLiteral("ເປີດແຟ້ມສຳຮອງຂໍ້ມູນບໍ່ໄດ້ ຫຼື ບໍ່ແມ່ນແຟ້ມຖານຂໍ້ມູນ: %1"))
            .arg(check.detail);
    case Check::Status::Corrupt:
        return Lang::pick(QStringLiteral("แฟ้มสำรองข้อมูลเสียหาย ใช้แทนไม่ได้: %1"),
                          QStringLiteral("The backup is damaged and cannot be used: %1"),
                          QStringLiteral("ແຟ້ມສຳຮອງຂໍ້ມູນເສຍຫາຍ ໃຊ້ແທນບໍ່ໄດ້: %1"))
            .arg(check.detail);
    case Check::Status::NotShop:
        return Lang::pick(QStringLiteral("แฟ้มนี้ไม่ใช่ข้อมูลร้านของโปรแกรมนี้ (ไม่มีตาราง: %1)"),
                          QStringLiteral("This file is not a shop file of this program (missing: %1)."),
                          QStringLiteral("ແຟ້ມນີ້ບໍ່ແມ່ນຂໍ້ມູນຮ້ານຂອງໂປຣແກຣມນີ້ (ບໍ່ມີຕາຕະລາງ: %1)"))
            .arg(check.detail);
    case Check::Status::NewerSchema:
        return Lang::pick(QStringLiteral("แฟ้มนี้มาจากโปรแกรมรุ่นที่ใหม่กว่า กรุณาปรับรุ่นโปรแกรมก่อน (%1)"),
                          QStringLiteral(
                              "This file comes from a newer version of the program: update the program first (%1)."),
                          QStringLiteral("ແຟ້ມນີ້ມາຈາກໂປຣແກຣມລຸ້ນທີ່ໃໝ່ກວ່າ ກະລຸນາປັບລຸ້ນໂປຣແກຣມກ່ອນ (%1)"))
            .arg(check.detail);
    }
    // Reached only for a status value outside the enum.
    return QString();
}

QString restoredMessage(const QString &keptCopy)
{
    // Native separators show the kept path as the platform writes paths.
    return Lang::pick(QStringLiteral("นำข้อมูลสำรองกลับมาใช้แล้ว แฟ้มเดิมเก็บไว้ที่ %1"),
                      QStringLiteral("The backup is in place. The file it replaced is kept as %1"),
                      QStringLiteral("ນຳຂໍ້ມູນສຳຮອງກັບມາໃຊ້ແລ້ວ ແຟ້ມເດີມເກັບໄວ້ທີ່ %1"))
        .arg(QDir::toNativeSeparators(keptCopy));
}

QString serverModeMessage()
{
    return Lang::pick(
        QStringLiteral("ข้อมูลร้านอยู่บนเซิร์ฟเวอร์ฐานข้อมูล โปรแกรมนำข้อมูลสำรองกลับมาแทนไม่ได้: ผู้ดูแลระบบใช้"
                       " rankha-admin migrate --from แฟ้มสำรอง --to ฐานข้อมูลใหม่ที่ว่างเปล่า แล้วให้ทุกเครื่องเปลี่ยนไปใช้ฐานข้อมูลนั้น"),
        QStringLiteral(
            "The shop's data lives on a database server: the program does not put a backup in its place. The"
            " administrator copies it with rankha-admin migrate --from BACKUP --to a new, empty server database,"
            " and every workstation then uses that database."),
        QStringLiteral("ຂໍ້ມູນຮ້ານຢູ່ເທິງເຊີບເວີຖານຂໍ້ມູນ ໂປຣແກຣມນຳຂໍ້ມູນສຳຮອງກັບມາແທນບໍ່ໄດ້: ຜູ້ດູແລລະບົບໃຊ້"
                       " rankha-admin migrate --from ແຟ້ມສຳຮອງ --to ຖານຂໍ້ມູນໃໝ່ທີ່ວ່າງເປົ່າ"));
}

QString inUseMessage()
{
    return Lang::pick(
        QStringLiteral("เครื่องอื่นกำลังเปิดแฟ้มข้อมูลอยู่ ให้ทุกเครื่องปิดโปรแกรมก่อน แล้วทำใหม่อีกครั้ง ข้อมูลยังไม่ถูกเปลี่ยน"),
        QStringLiteral("Another workstation has the shop file open: close the program everywhere else and try"
                       " again. Nothing was changed."),
        QStringLiteral("ເຄື່ອງອື່ນກຳລັງເປີດແຟ້ມຂໍ້ມູນຢູ່ ໃຫ້ທຸກເຄື່ອງປິດໂປຣແກຣມກ່ອນ ແລ້ວລອງໃໝ່ ຂໍ້ມູນຍັງບໍ່ຖືກປ່ຽນ"));
}

QString message(const Outcome &outcome)
{
    // Failed leaves the switch and falls through to the general text, which carries the SQLite or
    // copy error.
    switch (outcome.status) {
    case Outcome::Status::Restored:
        return restoredMessage(outcome.keptCopy);
    case Outcome::Status::CheckFailed:
        return checkMessage(outcome.check);
    case Outcome::Status::ServerMode:
        return serverModeMessage();
    case Outcome::Status::InUse:
        return inUseMessage();
    case Outcome::Status::Failed:
        break;
    }
    return Lang::pick(QStringLiteral("นำข้อมูลสำรองกลับมาไม่สำเร็จ ข้อมูลยังไม่ถูกเปลี่ยน: %1"),
                      QStringLiteral("The backup could not be put in place; nothing was changed: %1"),
                      QStringLiteral("ນຳຂໍ້ມູນສຳຮອງກັບມາບໍ່ສຳເລັດ ຂໍ້ມູນຍັງບໍ່ຖືກປ່ຽນ: %1"))
        .arg(outcome.error);
}

} // namespace Restore
