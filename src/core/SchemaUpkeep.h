#pragma once

class Database;
class QString;

// Columns added to the program's tables after shops were delivered: opening an older database
// adds the ones it lacks (empty), so every statement can name them.
namespace SchemaUpkeep {

// True when table has column (both exist).
bool hasColumn(Database &db, const QString &table, const QString &column);

// Adds the missing columns of the list; a table that does not exist is left alone.
// Gives the number of columns added. Throws DbError when a column cannot be added.
int addMissingColumns(Database &db);

} // namespace SchemaUpkeep
