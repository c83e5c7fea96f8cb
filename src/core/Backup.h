#pragma once

#include <QDate>
#include <QString>

// The dated copy of the database file taken when the main window closes.
namespace Backup {

// "data" + day (2 digits) + month (2 digits) + ".s3db": 9 March gives data0903.s3db.
QString fileNameFor(const QDate &date);

// Copies the database at `source` to `target` with SQLite's online backup, so a copy taken
// while another workstation writes holds the last committed state and is never torn. The copy
// is written beside the target and renamed over it only when complete; a failure leaves an
// older backup of the same name untouched. Returns false and fills *error on failure.
bool copyDatabase(const QString &source, const QString &target, QString *error = nullptr);

} // namespace Backup
