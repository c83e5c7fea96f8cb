#pragma once

#include <QString>
#include <QVariantMap>

class Database;

// The settings row of tanisys (OF_ID 1) that the setup windows edit.
namespace SettingsRow {

// Every column of the row, keyed by upper-case column name; empty when the row is missing.
// Throws DbError.
QVariantMap read(Database &db);

// A column of the row as trimmed text ("" for NULL or a missing column).
QString text(const QVariantMap &row, const QString &column);

// The position a one-digit choice stores: the stored text as a whole number when it lies in
// 0 .. count-1, otherwise `fallback` (an empty or foreign value shows the default entry).
int choicePosition(const QString &stored, int count, int fallback);

} // namespace SettingsRow
