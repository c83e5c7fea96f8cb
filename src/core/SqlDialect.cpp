#include "SqlDialect.h"

#include "Database.h"
#include "TextRoutines.h"

#include <QRegularExpression>
#include <QSqlError>

std::unique_ptr<SqlDialect> SqlDialect::forDriver(const QString &driverName)
{
    if (driverName == QLatin1String("QPSQL"))
        return std::make_unique<PostgreSqlDialect>();
    return std::make_unique<SqlDialect>();
}

void SqlDialect::lockNumbering(Database &) const
{
}

void SqlDialect::lockProduct(Database &, const QString &) const
{
}

void SqlDialect::lockAllWriters(Database &) const
{
}

void SqlDialect::setLockWait(Database &db, int milliseconds) const
{
    db.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(milliseconds));
}

bool SqlDialect::isBusy(const QSqlError &e) const
{
    // SQLite's extended codes keep the primary code in the low byte (517 is a busy snapshot);
    // a five-character code is a server SQLSTATE, never SQLite's.
    const QString code = e.nativeErrorCode();
    if (code.size() >= 5)
        return false;
    const int primary = code.toInt() & 0xff;
    if (primary == 5 || primary == 6)
        return true;
    const QString text = e.databaseText().toLower();
    return text.contains(QLatin1String("locked")) || text.contains(QLatin1String("busy"));
}

QString SqlDialect::sumUnits(const QString &expr) const
{
    return QStringLiteral("sum(") + units(expr) + QLatin1Char(')');
}

QString SqlDialect::unitsRound2(const QString &expr) const
{
    // Integer division truncates toward zero on both engines, so each sign is rounded on its
    // own magnitude.
    const QString u = units(expr);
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
    return QStringLiteral("(substr(%1, 7, 4) || substr(%1, 4, 2) || substr(%1, 1, 2))").arg(column);
}

QString SqlDialect::digitsOnly(const QString &expr, int count) const
{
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

QStringList SqlDialect::tableNames(Database &db) const
{
    QStringList names;
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT lower(name) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY 1"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

void SqlDialect::onOpen(Database &) const
{
}

// ---------------------------------------------------------------------------------------------

void PostgreSqlDialect::lockNumbering(Database &db) const
{
    db.scalar(QStringLiteral("SELECT QUE_ID FROM que ORDER BY QUE_ID LIMIT 1 FOR UPDATE"));
}

void PostgreSqlDialect::lockProduct(Database &db, const QString &proNo) const
{
    db.scalar(QStringLiteral("SELECT PRO_NO FROM product WHERE PRO_NO = :p FOR UPDATE"), {{QStringLiteral("p"), proNo}});
}

void PostgreSqlDialect::lockAllWriters(Database &db) const
{
    const QStringList tables = tableNames(db);
    if (!tables.isEmpty())
        db.exec(QStringLiteral("LOCK TABLE ") + tables.join(QStringLiteral(", ")) + QStringLiteral(" IN EXCLUSIVE MODE"));
}

void PostgreSqlDialect::setLockWait(Database &db, int milliseconds) const
{
    db.exec(QStringLiteral("SET lock_timeout = %1").arg(milliseconds));
}

bool PostgreSqlDialect::isBusy(const QSqlError &e) const
{
    const QString code = e.nativeErrorCode();
    return code == QLatin1String("55P03") || code == QLatin1String("40P01") || code == QLatin1String("40001");
}

QString PostgreSqlDialect::sumUnits(const QString &expr) const
{
    return QStringLiteral("CAST(sum(") + units(expr) + QStringLiteral(") AS BIGINT)");
}

QString PostgreSqlDialect::sumUnitsRound2(const QString &expr) const
{
    return QStringLiteral("CAST(sum(") + unitsRound2(expr) + QStringLiteral(") AS BIGINT)");
}

QString PostgreSqlDialect::likeInsensitive(const QString &lhs, const QString &rhs) const
{
    return lhs + QStringLiteral(" ILIKE ") + rhs + QStringLiteral(" ESCAPE '\\'");
}

QString PostgreSqlDialect::digitsOnly(const QString &expr, int count) const
{
    return expr + QStringLiteral(" ~ '^[0-9]{%1}$'").arg(count);
}

QString PostgreSqlDialect::greatest(const QString &a, const QString &b) const
{
    return QStringLiteral("GREATEST(%1, %2)").arg(a, b);
}

QString PostgreSqlDialect::least(const QString &a, const QString &b) const
{
    return QStringLiteral("LEAST(%1, %2)").arg(a, b);
}

QString PostgreSqlDialect::returningClause(const QString &keyColumn) const
{
    return QStringLiteral(" RETURNING ") + keyColumn;
}

QString PostgreSqlDialect::unitsFunctionDdl()
{
    // Most values are plain: away from an exact half (and below 10^8) rounding the double gives
    // the same ten-thousandths as the decimal path, several times faster over a million lines.
    // Near a half, or for very large values, the cast to numeric keeps the fifteen significant
    // digits a typed quantity has, so the rounding happens on the decimal value and an exact half
    // goes to the even neighbour, as Money::fromDouble rounds. One expression, so the server
    // inlines it.
    return QStringLiteral(
        "CREATE OR REPLACE FUNCTION rankha_units(x double precision) RETURNS bigint"
        " LANGUAGE sql IMMUTABLE PARALLEL SAFE AS 'SELECT CASE"
        " WHEN abs(x) < 100000000 AND abs(x * 10000 - floor(x * 10000) - 0.5) > 0.000001"
        " THEN CAST(round(x * 10000) AS bigint)"
        " ELSE CAST(CASE"
        " WHEN CAST(x AS numeric) * 10000 - floor(CAST(x AS numeric) * 10000) = 0.5"
        " THEN floor(CAST(x AS numeric) * 10000) + abs(mod(floor(CAST(x AS numeric) * 10000), 2))"
        " ELSE round(CAST(x AS numeric) * 10000) END AS bigint) END';\n");
}

QString PostgreSqlDialect::tablesDdl(const QString &sqliteScript) const
{
    QString s = sqliteScript;
    static const QRegularExpression autoKey(QStringLiteral("\\bINTEGER\\s+PRIMARY\\s+KEY(\\s+AUTOINCREMENT)?"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression real(QStringLiteral("\\bREAL\\b"));
    s.replace(autoKey, QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
    s.replace(real, QStringLiteral("DOUBLE PRECISION"));
    // SQLite keeps text of any length in a VARCHAR(n); so does the server, so a shop's rows
    // move there and back unchanged (the windows limit what is typed).
    static const QRegularExpression width(QStringLiteral("\\bVARCHAR\\s*\\(\\s*\\d+\\s*\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    s.replace(width, QStringLiteral("VARCHAR"));
    // A table without an integer key gets rankha_row, the server's stand-in for SQLite's rowid.
    static const QRegularExpression table(QStringLiteral("(CREATE\\s+TABLE\\s+\\w+\\s*\\((?:[^;])*?)\\n\\);"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype from = 0;
    for (auto it = table.globalMatch(s); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += s.mid(from, m.capturedStart() - from);
        QString body = m.captured(1);
        if (!body.contains(QLatin1String("PRIMARY KEY"), Qt::CaseInsensitive))
            body += QStringLiteral(",\n    rankha_row BIGINT GENERATED BY DEFAULT AS IDENTITY");
        out += body + QStringLiteral("\n);");
        from = m.capturedEnd();
    }
    out += s.mid(from);
    return out + QLatin1Char('\n') + unitsFunctionDdl();
}

QStringList PostgreSqlDialect::tableNames(Database &db) const
{
    QStringList names;
    QSqlQuery q = db.exec(QStringLiteral("SELECT lower(table_name) FROM information_schema.tables"
                                         " WHERE table_schema = current_schema() AND table_type = 'BASE TABLE' ORDER BY 1"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

void PostgreSqlDialect::resetKeySequences(Database &db) const
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT table_name, column_name FROM information_schema.columns"
                                         " WHERE table_schema = current_schema() AND is_identity = 'YES'"));
    QList<QPair<QString, QString>> keys;
    while (q.next())
        keys.append({q.value(0).toString(), q.value(1).toString()});
    q.finish();
    for (const auto &[table, column] : keys) {
        db.scalar(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'),"
                                 " COALESCE((SELECT max(%2) FROM %1), 0) + 1, false)")
                      .arg(table, column));
    }
}

void PostgreSqlDialect::onOpen(Database &db) const
{
    // A lock held by another workstation makes a write fail as busy after the same wait as
    // SQLite's busy timeout; notices (an index that already exists) stay out of the log.
    db.exec(QStringLiteral("SET lock_timeout = %1").arg(Database::busyTimeoutMs));
    db.exec(QStringLiteral("SET client_min_messages = warning"));
}
