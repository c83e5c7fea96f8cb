#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Putting a backup copy of the shop file back in place of the file in use: the dated backups
// to choose from, the check of a chosen copy, and the swap itself, which keeps the file it
// replaces as a dated copy and happens only while no other connection has the file open.
namespace Restore {

struct Candidate
{
    QString path;
    QString name;
    QDateTime modified;
};
// The dated backups (data*.s3db) of `folder`, newest first.
QList<Candidate> backups(const QString &folder);

struct Check
{
    enum class Status {
        Ok,
        Unreadable, // not an SQLite file, or cannot be opened
        Corrupt, // integrity_check found faults
        NotShop, // tables of the shop file are missing, or there is no settings row
        NewerSchema, // written by a newer version of the program (columns or version it does not know)
    };
    Status status = Status::Unreadable;
    QString detail; // the faults, missing tables or unknown columns
    bool ok() const { return status == Status::Ok; }
};
// Opens `file` read-only and checks it: SQLite's integrity_check, the tables of the shop file
// and the settings row, and that no table holds a column this program does not know.
Check check(const QString &file);

struct Outcome
{
    enum class Status {
        Restored,
        CheckFailed, // `check` says why
        ServerMode, // the shop lives on a database server
        InUse, // another connection has the file open
        Failed, // the copy or the swap failed (`error`); the file in use is as it was
    };
    Status status = Status::Failed;
    Check check;
    QString keptCopy; // the file as it was before the restore
    QString error;
};
// The name the file in use is kept under before a restore at `when`.
QString keptCopyName(const QDateTime &when);
// Checks `backup`, takes the file `live` for itself (refused while another connection has it
// open), copies it to `keptFolder`/keptCopyName(when) and then writes the backup's pages over
// it in one step.
Outcome restore(const QString &backup, const QString &live, const QString &keptFolder,
                const QDateTime &when = QDateTime::currentDateTime());

// The program's own connections keep the file open while it runs, so the window only schedules a
// restore: the checked backup is copied to `staging` (a later closing backup of the same day
// cannot change what was chosen), and the next start puts it in place before anything opens the
// file. Gives CheckFailed, ServerMode or Failed when nothing was scheduled; Restored otherwise.
Outcome schedule(const QString &backup, const QString &live, const QString &staging);
// At start: when `staging` exists, restores it over `live` (as restore() does) and removes it,
// whatever the outcome; no value when nothing was scheduled.
std::optional<Outcome> applyPending(const QString &staging, const QString &live, const QString &keptFolder,
                                    const QDateTime &when = QDateTime::currentDateTime());
// The staging file under the backup folder.
QString stagingFile();

// Messages in the screen language.
QString scheduledMessage();
QString message(const Outcome &outcome);
QString checkMessage(const Check &check);
QString restoredMessage(const QString &keptCopy);
QString serverModeMessage();
QString inUseMessage();

} // namespace Restore
