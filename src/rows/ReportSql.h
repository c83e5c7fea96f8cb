#pragma once

#include <QDate>
#include <QString>

// Small pieces of SQL and bound values shared by the report queries. Each engine-sensitive
// piece lives in one function here so that it can follow the database's dialect.
namespace ReportSql {

// The sortable key "yyyymmdd" of a date column stored as "dd/mm/yyyy".
QString dateKeySql(const QString &column);
// The key of a date (Gregorian year) and of a "dd/mm/yyyy" text (cut the same way as the
// column: characters 7-10, 4-5 and 1-2; a text of another form gives a key that matches
// nothing sensible, as a typed bound always has).
QString dateKey(const QDate &date);
QString dateKeyOfText(const QString &ddmmyyyy);
// "dd/mm/yyyy" of a date with its Gregorian year.
QString dateText(const QDate &date);

// How a typed search text is matched. Wildcards typed by the user ("%", "_") are matched
// literally in every mode.
enum class Match { Equals, BeginsWith, Contains };
// A condition "column matches :param" ignoring letter case; a NULL column counts as "".
QString matchSql(const QString &column, const QString &param);
// The bound value for matchSql.
QString matchValue(const QString &typed, Match mode);
// The negated condition: rows whose column does not match (a NULL column counts as "").
QString notMatchSql(const QString &column, const QString &param);

} // namespace ReportSql
