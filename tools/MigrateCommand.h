#pragma once

#include <QStringList>

// rankha-admin migrate --from FILE|URI --to URI|FILE
// Copies a shop between its SQLite file and a PostgreSQL database (either way) in one
// transaction, checking the row count of every table. Prints the counts; returns 0 done,
// 1 failed (nothing left at the target), 2 bad arguments.
int runMigrateCommand(const QStringList &args);
