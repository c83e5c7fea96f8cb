#include "SqlStatement.h"

#include "Database.h"

#include <QSqlError>
#include <sqlite3.h>

namespace {

// The "?" placeholders of a statement, outside quoted text and names.
int placeholders(const QString &sql)
{
    int count = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('?')) {
            ++count;
        }
    }
    return count;
}

} // namespace

SqlStatement::SqlStatement(Database &db, const QString &sql)
    : m_db(db)
    , m_sql(sql)
{
    if (db.isServer()) {
        m_parameters = placeholders(sql);
        m_query.emplace(db.handle());
        // The whole result comes at once: the driver reads a forward-only result row by row
        // and drops what is left of it when another statement runs on the connection, so a
        // loop over one statement's rows could not run another inside it.
        m_query->setForwardOnly(false);
        if (!m_query->prepare(sql)) {
            const QSqlError e = m_query->lastError();
            throw DbError(e.text(), sql, db.dialect().isBusy(e));
        }
        return;
    }
    sqlite3 *h = db.sqliteHandle();
    if (!h)
        throw DbError(QStringLiteral("the database is not open"), sql, false);
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(h, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt,
                                      nullptr);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        const int primary = rc & 0xff;
        throw DbError(message, sql, primary == SQLITE_BUSY || primary == SQLITE_LOCKED);
    }
}

SqlStatement::~SqlStatement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

void SqlStatement::failFile(int rc)
{
    const QString message = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt)));
    sqlite3_reset(m_stmt);
    m_active = false;
    m_rowReady = false;
    const int primary = rc & 0xff;
    throw DbError(message, m_sql, primary == SQLITE_BUSY || primary == SQLITE_LOCKED);
}

void SqlStatement::exec(const QVariantList &binds)
{
    m_rowReady = false;
    if (m_query) {
        m_active = false;
        if (binds.size() != m_parameters)
            throw DbError(QStringLiteral("%1 values bound to a statement of %2 parameters")
                              .arg(binds.size())
                              .arg(m_parameters),
                          m_sql, false);
        for (int i = 0; i < binds.size(); ++i)
            m_query->bindValue(i, binds.at(i));
        if (!m_query->exec()) {
            const QSqlError e = m_query->lastError();
            throw DbError(e.text(), m_sql, m_db.dialect().isBusy(e));
        }
        m_active = m_query->isSelect();
        return;
    }

    sqlite3_reset(m_stmt);
    m_active = false;
    if (binds.size() != sqlite3_bind_parameter_count(m_stmt))
        throw DbError(QStringLiteral("%1 values bound to a statement of %2 parameters")
                          .arg(binds.size())
                          .arg(sqlite3_bind_parameter_count(m_stmt)),
                      m_sql, false);
    for (int i = 0; i < binds.size(); ++i)
        bindFile(i + 1, binds.at(i));
    stepFirst();
}

void SqlStatement::exec(const QVariantMap &binds)
{
    m_rowReady = false;
    auto nameOf = [](const QString &key) {
        return key.startsWith(QLatin1Char(':')) ? key : QLatin1Char(':') + key;
    };
    if (m_query) {
        m_active = false;
        for (auto it = binds.cbegin(); it != binds.cend(); ++it)
            m_query->bindValue(nameOf(it.key()), it.value());
        if (!m_query->exec()) {
            const QSqlError e = m_query->lastError();
            throw DbError(e.text(), m_sql, m_db.dialect().isBusy(e));
        }
        m_active = m_query->isSelect();
        return;
    }
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_active = false;
    if (binds.size() != sqlite3_bind_parameter_count(m_stmt))
        throw DbError(QStringLiteral("%1 values bound to a statement of %2 parameters")
                          .arg(binds.size())
                          .arg(sqlite3_bind_parameter_count(m_stmt)),
                      m_sql, false);
    for (auto it = binds.cbegin(); it != binds.cend(); ++it) {
        const QByteArray name = nameOf(it.key()).toUtf8();
        const int index = sqlite3_bind_parameter_index(m_stmt, name.constData());
        if (index == 0)
            throw DbError(QStringLiteral("the statement has no parameter %1").arg(QString::fromUtf8(name)), m_sql,
                          false);
        bindFile(index, it.value());
    }
    stepFirst();
}

void SqlStatement::bindFile(int index, const QVariant &v)
{
    int rc = SQLITE_OK;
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
        case QMetaType::Bool:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            rc = sqlite3_bind_int64(m_stmt, index, v.toLongLong());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            rc = sqlite3_bind_blob(m_stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray utf8 = v.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        failFile(rc);
}

void SqlStatement::stepFirst()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        m_active = true;
        m_rowReady = true;
    } else if (rc == SQLITE_DONE) {
        sqlite3_reset(m_stmt);
    } else {
        failFile(rc);
    }
}

bool SqlStatement::next()
{
    if (m_query) {
        if (!m_active)
            return false;
        if (m_query->next())
            return true;
        m_active = false;
        return false;
    }
    if (m_rowReady) {
        m_rowReady = false;
        return true;
    }
    if (!m_active)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        sqlite3_reset(m_stmt);
        m_active = false;
        return false;
    }
    failFile(rc);
}

QVariant SqlStatement::value(int column) const
{
    if (m_query)
        return m_query->value(column);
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

double SqlStatement::real(int column) const
{
    if (m_query)
        return m_query->value(column).toDouble();
    return sqlite3_column_double(m_stmt, column);
}

qint64 SqlStatement::integer(int column) const
{
    if (m_query)
        return m_query->value(column).toLongLong();
    return sqlite3_column_int64(m_stmt, column);
}

QString SqlStatement::text(int column) const
{
    if (m_query)
        return m_query->value(column).toString();
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_TEXT: {
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
        return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
    }
    case SQLITE_NULL:
        return QString();
    default:
        // Numbers read as text the way the driver's values give them ("5", not "5.0").
        return value(column).toString();
    }
}

bool SqlStatement::isNull(int column) const
{
    if (m_query)
        return m_query->value(column).isNull();
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

void SqlStatement::finish() noexcept
{
    m_active = false;
    m_rowReady = false;
    if (m_query)
        m_query->finish();
    else
        sqlite3_reset(m_stmt);
}

qint64 SqlStatement::lastInsertId()
{
    if (m_query) {
        if (m_active && m_query->next()) {
            const qint64 key = m_query->value(0).toLongLong();
            finish();
            return key;
        }
        return m_query->lastInsertId().toLongLong();
    }
    const qint64 key = sqlite3_last_insert_rowid(sqlite3_db_handle(m_stmt));
    if (m_active)
        finish();
    return key;
}
