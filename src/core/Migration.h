#pragma once

#include "ServerFailure.h"

#include <QList>
#include <QString>
#include <functional>

// Moves a shop between engines: from its SQLite file to a PostgreSQL server, and back (the
// server-mode backup is the same copy into a new file).
namespace Migration {

struct TableCount
{
    QString table; // lower case
    qint64 source = 0;
    qint64 target = 0;
};

struct Result
{
    bool ok = false;
    QString error;
    QList<TableCount> counts;
    QStringList skippedTables; // tables of the source that are not the program's (left out)
    ServerFailure sourceFailure; // why a source server could not be opened (kind None otherwise)
};

// Called after each batch of rows: rows copied so far of all rows.
using Progress = std::function<void(qint64 done, qint64 total)>;

// Copies every table of the program from the shop at `from` (a file path or postgresql:// URI)
// to `to`: a file that does not exist yet, or a server database without tables. The target gets
// the program's tables and indexes for its engine; the rows come from one consistent snapshot
// of the source and are written in one transaction, committed only when every table holds as
// many rows as its source. A row's storage order (SQLite rowid, the server's rankha_row) moves
// with it. On failure nothing is left at the target (a new file is removed, the server
// database keeps no table).
Result copy(const QString &from, const QString &to, const Progress &progress = {});

} // namespace Migration
