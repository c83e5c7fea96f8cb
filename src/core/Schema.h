#pragma once

#include <QString>
#include <QStringList>

// The table and index scripts compiled into the program.
namespace Schema {

// CREATE TABLE statements of every table (resource :/core/schema.sql).
QString tablesScript();
// CREATE [UNIQUE] INDEX IF NOT EXISTS statements (resource :/core/indexes.sql).
QString indexesScript();
// Makes sure the core resources are registered (needed when the library is linked statically).
void registerResources();

} // namespace Schema
