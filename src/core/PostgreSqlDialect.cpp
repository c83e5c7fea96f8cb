#include "PostgreSqlDialect.h"

#include "Database.h"
#include "PostgreSqlStatement.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QThread>

std::unique_ptr<SqlStatement> PostgreSqlDialect::prepare(Database &db, const QString &sql) const
{
    return std::make_unique<PostgreSqlStatement>(db, sql);
}

void PostgreSqlDialect::lockNumbering(Database &db) const
{
    db.scalar(QStringLiteral("SELECT QUE_ID FROM que ORDER BY QUE_ID LIMIT 1 FOR UPDATE"));
}

void PostgreSqlDialect::lockProduct(Database &db, const QString &proNo) const
{
    db.scalar(QStringLiteral("SELECT PRO_NO FROM product WHERE PRO_NO = :p FOR UPDATE"),
              {{QStringLiteral("p"), proNo}});
}

void PostgreSqlDialect::lockAllWriters(Database &db) const
{
    const QStringList tables = tableNames(db);
    if (!tables.isEmpty())
        db.exec(QStringLiteral("LOCK TABLE ") + tables.join(QStringLiteral(", "))
                + QStringLiteral(" IN EXCLUSIVE MODE"));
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

bool PostgreSqlDialect::isConnectionLost(const QSqlError &e) const
{
    const QString code = e.nativeErrorCode();
    if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") || code == QLatin1String("57P02")
        || code == QLatin1String("57P03"))
        return true;
    if (!code.isEmpty())
        return false;
    // The client library reports a broken socket without an SQLSTATE.
    const QString text = e.databaseText().toLower();
    static const char *const gone[] = {"server closed the connection",
                                       "no connection to the server",
                                       "could not send data",
                                       "could not receive data",
                                       "connection to server",
                                       "terminating connection",
                                       "ssl syscall",
                                       "ssl connection has been closed",
                                       "broken pipe",
                                       "connection reset"};
    for (const char *g : gone) {
        if (text.contains(QLatin1String(g)))
            return true;
    }
    return false;
}

QString PostgreSqlDialect::sessionName(Database &db) const
{
    return db
        .scalar(QStringLiteral("SELECT pg_backend_pid() || '/' || CAST(backend_start AS text)"
                               " FROM pg_stat_activity WHERE pid = pg_backend_pid()"))
        .toString();
}

void PostgreSqlDialect::endSession(Database &db, const QString &name) const
{
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    if (slash <= 0)
        return;
    try {
        db.scalar(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                 " WHERE pid = :p AND CAST(backend_start AS text) = :s"),
                  {{QStringLiteral("p"), name.left(slash).toInt()}, {QStringLiteral("s"), name.mid(slash + 1)}});
    } catch (const DbError &e) {
        // Another role's session, or the server refused: it ends when the server notices.
        if (e.lost)
            throw;
    }
}

QString PostgreSqlDialect::transactionId(Database &db) const
{
    return db.scalar(QStringLiteral("SELECT CAST(pg_current_xact_id() AS text)")).toString();
}

std::optional<bool> PostgreSqlDialect::transactionCommitted(Database &db, const QString &id) const
{
    if (id.isEmpty())
        return std::nullopt;
    // The old session may still be finishing its commit for a moment; a bounded wait.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const QString status =
            db.scalar(QStringLiteral("SELECT pg_xact_status(CAST(:x AS xid8))"), {{QStringLiteral("x"), id}})
                .toString();
        if (status == QLatin1String("committed"))
            return true;
        if (status == QLatin1String("aborted"))
            return false;
        if (status != QLatin1String("in progress"))
            return std::nullopt; // too old for the server to tell
        QThread::msleep(100);
    }
    return std::nullopt;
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
    return QStringLiteral("CREATE OR REPLACE FUNCTION rankha_units(x double precision) RETURNS bigint"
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
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT lower(table_name) FROM information_schema.tables"
                               " WHERE table_schema = current_schema() AND table_type = 'BASE TABLE' ORDER BY 1"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QSet<QString> PostgreSqlDialect::indexNames(Database &db, const QStringList &) const
{
    QSet<QString> names;
    QSqlQuery q = db.exec(QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()"));
    while (q.next())
        names.insert(q.value(0).toString().toLower());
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
