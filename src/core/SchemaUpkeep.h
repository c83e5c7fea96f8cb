#pragma once

class Database;
class QString;

// Columns added to the program's tables after shops were delivered: opening an older database
// adds the ones it lacks (empty), so every statement can name them.
namespace SchemaUpkeep {

// True when table has column (both exist).
bool hasColumn(Database &db, const QString &table, const QString &column);

// Creates this table of the table script, as the script declares it, when the database lacks
// it. True when it was created. Throws DbError.
bool addTable(Database &db, const QString &table);

// Creates the tables added to the table script after shops were delivered that a shop's
// database (one with the settings table) lacks, as the script declares them. Gives the number created. Throws DbError.
int addMissingTables(Database &db);

// Adds the missing tables (addMissingTables), then the missing columns of the list; a table that does not exist is left alone.
// Gives the number of tables and columns added. Throws DbError when a column cannot be added.
int addMissingColumns(Database &db);

} // namespace SchemaUpkeep
