#pragma once

#include "ServerFailure.h"

#include <QDate>
#include <QString>
#include <functional>

// The dated copy of the database file taken when the main window closes.
namespace Backup {

// "data" + day (2 digits) + month (2 digits) + ".s3db": 9 March gives data0903.s3db.
QString fileNameFor(const QDate &date);

// Called now and then while a copy runs: `done` of `total` steps (pages or rows).
using Progress = std::function<void(qint64 done, qint64 total)>;

// Copies the database at `source` to `target` with SQLite's online backup, so a copy taken
// while another workstation writes holds the last committed state and is never torn. The copy
// is written beside the target and renamed over it only when complete; a failure leaves an
// older backup of the same name untouched. Returns false and fills *error on failure.
// In server mode (`source` a postgresql:// URI) the copy is an SQLite file of one consistent
// snapshot of the server's data: it opens anywhere, and migrate brings it back to a server.
// The copy is always one self-contained file in rollback-journal mode.
bool copyDatabase(const QString &source, const QString &target, QString *error = nullptr,
                  const Progress &progress = {});

struct Outcome
{
    bool ok = false;
    QString error;
    ServerFailure serverFailure; // server mode: why the server could not be opened
};
// The same copy, telling a server that could not be reached from other failures.
Outcome copy(const QString &source, const QString &target, const Progress &progress = {});

// The message shown after the closing backup of `source` to `target`. A copy names the folder
// and file it wrote. A failed copy of a file says where the database file lies, to be copied by
// hand; a failed copy of a server says that no backup was made and why (screen language).
QString closingMessage(const QString &source, const QString &target, const Outcome &outcome);

} // namespace Backup
