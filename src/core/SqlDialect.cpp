/*
 * Builds SQL fragments for both engines. forDriver gives the PostgreSQL dialect for QPSQL and the
 * SQLite one otherwise. Where the engines differ, this base writes the SQLite form (GLOB,
 * two-argument max and min), and its lock and RETURNING hooks do nothing.
 */
#include "SqlDialect.h"

#include "PostgreSqlDialect.h"
#include "SqliteDialect.h"
#include "TextRoutines.h"

std::unique_ptr<SqlDialect> SqlDialect::forDriver(const QString &driverName)
{
    if (driverName == QLatin1String("QPSQL"))
        return std::make_unique<PostgreSqlDialect>();
    return std::make_unique<SqliteDialect>();
}

void SqlDialect::lockNumbering(Database &) const { }

void SqlDialect::lockProduct(Database &, const QString &) const { }

void SqlDialect::lockAllWriters(Database &) const { }

QString SqlDialect::sumUnits(const QString &expr) const
{
    return QStringLiteral("sum(") + units(expr) + QLatin1Char(')');
}

QString SqlDialect::unitsRound2(const QString &expr) const
{
    // Integer division truncates toward zero on both engines, so each sign is rounded on its
    // own magnitude.
    const QString u = units(expr);
    // Rounds half away from zero to hundreds of units: 149 gives (199/100)*100 = 100, and -149
    // gives -(199/100)*100 = -100; -150 gives -200.
    return QStringLiteral("(CASE WHEN %1 < 0 THEN -((50 - %1) / 100) ELSE (%1 + 50) / 100 END * 100)").arg(u);
}

QString SqlDialect::sumUnitsRound2(const QString &expr) const
{
    return QStringLiteral("sum(") + unitsRound2(expr) + QLatin1Char(')');
}

QString SqlDialect::likeInsensitive(const QString &lhs, const QString &rhs) const
{
    return lhs + QStringLiteral(" LIKE ") + rhs + QStringLiteral(" ESCAPE '\\'");
}

QString SqlDialect::likePattern(const QString &text, Match where)
{
    QString out;
    out.reserve(text.size() + 2);
    for (const QChar c : CleanSearchText(text)) {
        // Backslash escapes the LIKE wildcards, matching ESCAPE '\' in likeInsensitive, so
        // "5%_off" matches only itself.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    switch (where) {
    case Match::Contains:
        return QLatin1Char('%') + out + QLatin1Char('%');
    case Match::StartsWith:
        return out + QLatin1Char('%');
    case Match::Exact:
        break;
    }
    return out;
}

QString SqlDialect::dateKey(const QString &column)
{
    // Takes characters 7–10, 4–5 and 1–2 (year, month, day), so dates stored day-first sort in
    // calendar order.
    return QStringLiteral("(substr(%1, 7, 4) || substr(%1, 4, 2) || substr(%1, 1, 2))").arg(column);
}

QString SqlDialect::digitsOnly(const QString &expr, int count) const
{
    // With count 3 this gives GLOB '[0-9][0-9][0-9]': exactly three digits.
    return expr + QStringLiteral(" GLOB '") + QStringLiteral("[0-9]").repeated(count) + QLatin1Char('\'');
}

QString SqlDialect::greatest(const QString &a, const QString &b) const
{
    return QStringLiteral("max(%1, %2)").arg(a, b);
}

QString SqlDialect::least(const QString &a, const QString &b) const
{
    return QStringLiteral("min(%1, %2)").arg(a, b);
}

QString SqlDialect::returningClause(const QString &) const
{
    return QString();
}
