#pragma once

#include <QString>
#include <QStringList>

class Database;

// Keeps the indexes of the index script present in an opened database.
//
// Only indexes that are missing are created, so an up-to-date database costs one look at its
// index names. Before indexes are built on a large table (after an upgrade that brings new
// indexes) a progress note is shown through the Prompter. A unique index that stored rows break
// (two rows with one number: damaged data) is created as a plain index under the same name, so
// look-ups stay fast and no later connection tries again; the user is told once which numbers
// are duplicated. An index whose table does not exist is left out. Columns added to the tables
// since a database was delivered are added first (SchemaUpkeep).
namespace IndexUpkeep {

// One statement of the index script.
struct IndexStatement
{
    QString sql;
    QString name; // lower case
    QString table; // as written
    QString columns; // the text between the brackets
    bool unique = false;
};

// The statements of an index script ("CREATE [UNIQUE] INDEX IF NOT EXISTS name ON table (cols);"; the
// columns may be an expression in brackets of its own).
QList<IndexStatement> parse(const QString &script);

// Tables with more rows than this get the progress note before their indexes are built.
constexpr qint64 kLargeTableRows = 50000;

struct Outcome
{
    QStringList created; // index names built now
    QStringList plainInstead; // unique indexes built as plain ones
    QStringList duplicateNumbers; // "table.column: number, number …" per plain-instead index
    bool progressShown = false;
};

// Creates the missing indexes of `script` (the program's index script when empty).
Outcome apply(Database &db, const QString &script = QString(), qint64 largeTableRows = kLargeTableRows);

// The message that names the duplicated numbers (screen language).
QString duplicatesMessage(const QStringList &duplicateNumbers);
// The progress note shown while indexes are built (screen language).
QString progressMessage();

} // namespace IndexUpkeep
