#include "SqliteDialect.h"

#include "Database.h"
#include "Money.h"
#include "SqliteStatement.h"

#include <QSqlDriver>
#include <QSqlError>
#include <cmath>
#include <sqlite3.h>

namespace {

// rankha_units(x): x as a whole number of ten-thousandths, rounded as Money::fromDouble rounds.
// NULL stays NULL (sum() skips it); a value out of range fails the statement.
void unitsSqlFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    switch (sqlite3_value_numeric_type(v)) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER: {
        const sqlite3_int64 i = sqlite3_value_int64(v);
        sqlite3_int64 out;
        if (__builtin_mul_overflow(i, sqlite3_int64(Money::Scale), &out)) {
            sqlite3_result_error(ctx, "quantity out of range", -1);
            return;
        }
        sqlite3_result_int64(ctx, out);
        return;
    }
    default: {
        const double d = sqlite3_value_double(v);
        // Quantities and prices are stored with at most four places, so d x 10 000 lies next to a
        // whole number; away from a half that number is what rounding the decimal value of d
        // gives. Anything near a half, or large, takes the exact decimal route.
        if (std::fabs(d) < 1e6) {
            const double scaled = d * double(Money::Scale);
            const double nearest = std::nearbyint(scaled);
            if (std::fabs(scaled - nearest) < 0.49) {
                sqlite3_result_int64(ctx, sqlite3_int64(nearest));
                return;
            }
        }
        try {
            sqlite3_result_int64(ctx, Money::fromDouble(d).units());
        } catch (const std::exception &) {
            sqlite3_result_error(ctx, "quantity out of range", -1);
        }
    }
    }
}

} // namespace

sqlite3 *SqliteDialect::handleOf(const Database &db)
{
    if (!db.isOpen())
        return nullptr;
    const QVariant v = db.handle().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

bool SqliteDialect::isBusyCode(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

void SqliteDialect::onOpen(Database &db) const
{
    // The exact fixed-point sums of stock and reports use rankha_units on every connection; the
    // server database carries the same function in its schema.
    sqlite3 *h = handleOf(db);
    if (!h)
        throw DbError(QStringLiteral("the database is not open"), QString(), false);
    if (sqlite3_create_function_v2(h, "rankha_units", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, unitsSqlFunction,
                                   nullptr, nullptr, nullptr)
        != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(h)), QString(), false);
}

std::unique_ptr<SqlStatement> SqliteDialect::prepare(Database &db, const QString &sql) const
{
    return std::make_unique<SqliteStatement>(db, sql);
}

bool SqliteDialect::transactionOpen(const Database &db) const
{
    sqlite3 *h = handleOf(db);
    return h && sqlite3_get_autocommit(h) == 0;
}

void SqliteDialect::setLockWait(Database &db, int milliseconds) const
{
    db.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(milliseconds));
}

bool SqliteDialect::isBusy(const QSqlError &e) const
{
    // SQLite's extended codes keep the primary code in the low byte (517 is a busy snapshot);
    // a five-character code is a server SQLSTATE, never SQLite's.
    const QString code = e.nativeErrorCode();
    if (code.size() >= 5)
        return false;
    if (isBusyCode(code.toInt()))
        return true;
    const QString text = e.databaseText().toLower();
    return text.contains(QLatin1String("locked")) || text.contains(QLatin1String("busy"));
}

bool SqliteDialect::isFileUnusable(const QSqlError &e) const
{
    const QString code = e.nativeErrorCode();
    if (code.isEmpty() || code.size() >= 5)
        return false;
    switch (code.toInt() & 0xff) {
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
    case SQLITE_READONLY:
        return true;
    default:
        return false;
    }
}

QStringList SqliteDialect::tableNames(Database &db) const
{
    QStringList names;
    QSqlQuery q = db.exec(QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                         "'sqlite\\_%' ESCAPE '\\' ORDER BY 1"));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QSet<QString> SqliteDialect::indexNames(Database &db, const QStringList &tables) const
{
    QSet<QString> names;
    for (const QString &table : tables) {
        QSqlQuery q = db.exec(QStringLiteral("PRAGMA index_list(\"%1\")").arg(table));
        while (q.next())
            names.insert(q.value(1).toString().toLower());
    }
    return names;
}
