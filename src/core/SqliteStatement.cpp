/*
 * Drives a prepared SQLite statement straight on the connection's handle. The constructor prepares
 * once; exec() rebinds, runs and steps onto the first row, next() hands out rows, and finish() or
 * the end of the rows resets it. Every failure goes through fail(), which resets the statement
 * before the error is raised, so it can always run again. m_active and m_rowReady together decide
 * what next() and lastInsertId() do.
 */
#include "SqliteStatement.h"

#include "Database.h"
#include "SqliteDialect.h"

#include <QSqlError>
#include <sqlite3.h>

SqliteStatement::SqliteStatement(Database &db, const QString &sql)
    : SqlStatement(db, sql)
{
    sqlite3 *h = SqliteDialect::handleOf(db);
    if (!h)
        throw DbError(QStringLiteral("the database is not open"), sql, false);
    const QByteArray text = sql.toUtf8();
    // SQLITE_PREPARE_PERSISTENT tells the engine the statement is kept a long time, since the
    // Database holds it for the connection's life.
    const int rc =
        sqlite3_prepare_v3(h, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(h));
        // m_stmt may hold a partly made statement or nullptr here; it is finalized and cleared so
        // the destructor does not finalize it again.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        // The engine's result code becomes the error's native code, so the dialect's isBusy and
        // isFileUnusable can classify it from the low byte.
        db.fail(QSqlError(QString(), message, QSqlError::StatementError, QString::number(rc)), sql);
    }
}

SqliteStatement::~SqliteStatement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

void SqliteStatement::fail(int rc)
{
    // The message is read first so the reset below cannot replace the connection's last error
    // text.
    const QString message = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt)));
    // The reset drops the half-run step and its read, and clearing both flags makes next() return
    // false until the next exec().
    sqlite3_reset(m_stmt);
    m_active = false;
    m_rowReady = false;
    m_db.fail(QSqlError(QString(), message, QSqlError::StatementError, QString::number(rc)), m_sql);
}

void SqliteStatement::exec(const QVariantList &binds)
{
    m_rowReady = false;
    // A statement still in its rows cannot take new bindings, so it is reset first, whatever the
    // last run left.
    sqlite3_reset(m_stmt);
    m_active = false;
    // The count must match exactly. Binding 2 values to "... where code = ? and lot = ? and day =
    // ?" throws before anything runs.
    if (binds.size() != sqlite3_bind_parameter_count(m_stmt))
        throw DbError(QStringLiteral("%1 values bound to a statement of %2 parameters")
                          .arg(binds.size())
                          .arg(sqlite3_bind_parameter_count(m_stmt)),
                      m_sql, false);
    for (int i = 0; i < binds.size(); ++i)
        bind(i + 1, binds.at(i));
    stepFirst();
}

void SqliteStatement::exec(const QVariantMap &binds)
{
    m_rowReady = false;
    sqlite3_reset(m_stmt);
    // Bindings are cleared because a key may name a parameter twice (":lot" and "lot" both become
    // ":lot"). A parameter left unbound then runs as NULL, not with the previous run's value.
    sqlite3_clear_bindings(m_stmt);
    m_active = false;
    if (binds.size() != sqlite3_bind_parameter_count(m_stmt))
        throw DbError(QStringLiteral("%1 values bound to a statement of %2 parameters")
                          .arg(binds.size())
                          .arg(sqlite3_bind_parameter_count(m_stmt)),
                      m_sql, false);
    for (auto it = binds.cbegin(); it != binds.cend(); ++it) {
        // A key given as "lot" is looked up as ":lot".
        const QString key = it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
        const QByteArray name = key.toUtf8();
        const int index = sqlite3_bind_parameter_index(m_stmt, name.constData());
        if (index == 0)
            throw DbError(QStringLiteral("the statement has no parameter %1").arg(key), m_sql, false);
        bind(index, it.value());
    }
    stepFirst();
}

void SqliteStatement::bind(int index, const QVariant &v)
{
    int rc = SQLITE_OK;
    // Any null QVariant binds NULL, whatever its type, including the null QString that value()
    // returns for NULL.
    if (v.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (v.userType()) {
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, v.toDouble());
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        // A bool binds as the integer 0 or 1.
        case QMetaType::Bool:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            rc = sqlite3_bind_int64(m_stmt, index, v.toLongLong());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            // SQLITE_TRANSIENT makes the engine copy the bytes, because `bytes` is destroyed when
            // this case ends.
            rc = sqlite3_bind_blob(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Every other type (text, dates and the rest) binds as the UTF-8 text of
            // QVariant::toString().
            const QByteArray utf8 = v.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        fail(rc);
}

void SqliteStatement::stepFirst()
{
    const int rc = sqlite3_step(m_stmt);
    // The first row is stepped here so that errors such as busy surface in exec(). m_rowReady
    // makes the next call to next() return this row without stepping.
    if (rc == SQLITE_ROW) {
        m_active = true;
        m_rowReady = true;
    } else if (rc == SQLITE_DONE) {
        // A statement with no rows (an UPDATE, or a SELECT that matches nothing) is reset at once.
        // It releases its lock and stays inactive, so next() returns false.
        sqlite3_reset(m_stmt);
    } else {
        fail(rc);
    }
}

bool SqliteStatement::next()
{
    // For a one-row result, exec() has already stepped onto row 1, so the first next() returns it.
    // The second next() steps to DONE, resets and returns false.
    if (m_rowReady) {
        m_rowReady = false;
        return true;
    }
    if (!m_active)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    // Running past the last row resets the statement itself, so a loop read to its end needs no
    // finish().
    if (rc == SQLITE_DONE) {
        sqlite3_reset(m_stmt);
        m_active = false;
        return false;
    }
    fail(rc);
}

QVariant SqliteStatement::value(int column) const
{
    // The column's storage type of this row decides the QVariant type, so one column can give a
    // qlonglong in one row and a double in another.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt, column)));
    }
    default:
        return QVariant(text(column));
    }
}

double SqliteStatement::real(int column) const
{
    // The engine converts here: NULL reads as 0.0 and text is converted by the engine's numeric
    // rules.
    return sqlite3_column_double(m_stmt, column);
}

qint64 SqliteStatement::integer(int column) const
{
    // NULL reads as 0, and a REAL is truncated to an integer by the engine.
    return sqlite3_column_int64(m_stmt, column);
}

QString SqliteStatement::text(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_TEXT: {
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        // The byte count is passed along so text holding a NUL character is kept whole.
        return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
    }
    case SQLITE_NULL:
        return QString();
    default:
        // Numbers read as text the way the driver's values give them ("5", not "5.0").
        return value(column).toString();
    }
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

void SqliteStatement::finish() noexcept
{
    // Only a reset is done here, which cannot throw; this is what lets SqlFinish call it from a
    // destructor.
    m_active = false;
    m_rowReady = false;
    sqlite3_reset(m_stmt);
}

qint64 SqliteStatement::lastInsertId()
{
    // A RETURNING clause hands the key back as the statement's row.
    if (m_rowReady || m_active) {
        const qint64 key = next() ? integer(0) : 0;
        finish();
        return key;
    }
    // Without RETURNING, the key comes from the connection, that is, the rowid of the last insert
    // made by any statement on it.
    return sqlite3_last_insert_rowid(sqlite3_db_handle(m_stmt));
}
