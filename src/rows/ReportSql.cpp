/*
 * Builds pieces of SQL and their bound values for the report queries. Date columns stored as
 * dd/mm/yyyy text become sortable yyyymmdd keys, both in SQL and in C++, cut at the same character
 * positions. Typed search text gets '!' in front of each wildcard and is wrapped in % for a LIKE
 * that ignores case.
 */
#include "rows/ReportSql.h"

#include "core/TextRoutines.h"

namespace ReportSql {

QString dateKeySql(const QString &column)
{
    return QStringLiteral("(substr(%1,7,4) || substr(%1,4,2) || substr(%1,1,2))").arg(column);
}

QString dateKey(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QString dateKeyOfText(const QString &t)
{
    return t.mid(6, 4) + t.mid(3, 2) + t.mid(0, 2);
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString matchSql(const QString &column, const QString &param)
{
    // LOWER on both sides: LIKE ignores case on one engine and not on the other.
    return QStringLiteral("LOWER(COALESCE(%1,'')) LIKE LOWER(:%2) ESCAPE '!'").arg(column, param);
}

QString notMatchSql(const QString &column, const QString &param)
{
    return QStringLiteral("NOT (") + matchSql(column, param) + u')';
}

QString matchValue(const QString &typed, Match mode)
{
    QString escaped;
    escaped.reserve(typed.size() + 2);
    // After CleanSearchText, a text such as 50%_a becomes 50!%!_a, so Contains binds %50!%!_a% and
    // LIKE matches the typed % and _ literally.
    for (const QChar ch : CleanSearchText(typed)) {
        if (ch == u'%' || ch == u'_' || ch == u'!')
            escaped += u'!';
        escaped += ch;
    }
    switch (mode) {
    case Match::Equals:
        return escaped;
    case Match::BeginsWith:
        return escaped + u'%';
    case Match::Contains:
        return u'%' + escaped + u'%';
    }
    return escaped;
}

} // namespace ReportSql
