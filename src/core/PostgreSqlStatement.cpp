#include "PostgreSqlStatement.h"

#include "Database.h"

#include <QSqlError>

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

PostgreSqlStatement::PostgreSqlStatement(Database &db, const QString &sql)
    : SqlStatement(db, sql)
    , m_parameters(placeholders(sql))
{
    prepare();
}

void PostgreSqlStatement::prepare()
{
    m_query.emplace(m_db.handle());
    // The whole result comes at once: the driver reads a forward-only result row by row and
    // drops what is left of it when another statement runs on the connection, so a loop over
    // one statement's rows could not run another inside it.
    m_query->setForwardOnly(false);
    if (!m_query->prepare(m_sql)) {
        const QSqlError e = m_query->lastError();
        m_query.reset(); // prepared again at the next run
        m_db.fail(e, m_sql);
    }
}

void PostgreSqlStatement::connectionReplaced()
{
    // The old connection is already closed: the query lets go of nothing on the new one.
    m_active = false;
    m_query.reset();
}

void PostgreSqlStatement::run(const std::function<void(QSqlQuery &)> &bind)
{
    // A read that found the connection gone runs again on the new one (Database::retrying).
    m_db.retrying(m_sql, [&] {
        if (!m_query)
            prepare();
        bind(*m_query);
        // After a few runs the server would keep one plan made without the values, and a period
        // bound as two dates then looks like a few rows: the year's first page of a listing
        // sorted every line of the year where the plan for the values walks an index and stops
        // after the page. Such a statement has every run planned for its values (servers from
        // version 12 on: the setting is left alone on older ones).
        if (m_planForValues)
            planMode(QStringLiteral("force_custom_plan"), true);
        const bool ran = m_query->exec();
        // The whole result has come: the connection's other statements go back to the server's
        // own choice (quietly when the run failed, so that its error is the one reported).
        if (m_planForValues)
            planMode(QStringLiteral("auto"), ran);
        if (!ran)
            m_db.fail(m_query->lastError(), m_sql);
        m_active = m_query->isSelect();
    });
}

void PostgreSqlStatement::planMode(const QString &mode, bool reportFailure)
{
    QSqlQuery set(m_db.handle());
    const bool done = set.exec(QStringLiteral("SELECT set_config('plan_cache_mode', '%1', false)"
                                              " WHERE current_setting('server_version_num')::int >= 120000")
                                   .arg(mode));
    if (!done && reportFailure)
        m_db.fail(set.lastError(), set.lastQuery());
}

void PostgreSqlStatement::exec(const QVariantList &binds)
{
    m_active = false;
    if (binds.size() != m_parameters)
        throw DbError(
            QStringLiteral("%1 values bound to a statement of %2 parameters").arg(binds.size()).arg(m_parameters),
            m_sql, false);
    run([&](QSqlQuery &q) {
        for (int i = 0; i < binds.size(); ++i)
            q.bindValue(i, binds.at(i));
    });
}

void PostgreSqlStatement::exec(const QVariantMap &binds)
{
    m_active = false;
    run([&](QSqlQuery &q) {
        for (auto it = binds.cbegin(); it != binds.cend(); ++it) {
            const QString key = it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
            q.bindValue(key, it.value());
        }
    });
}

bool PostgreSqlStatement::next()
{
    if (!m_active)
        return false;
    if (m_query->next())
        return true;
    m_active = false;
    return false;
}

QVariant PostgreSqlStatement::value(int column) const
{
    return m_query->value(column);
}

double PostgreSqlStatement::real(int column) const
{
    return m_query->value(column).toDouble();
}

qint64 PostgreSqlStatement::integer(int column) const
{
    return m_query->value(column).toLongLong();
}

QString PostgreSqlStatement::text(int column) const
{
    return m_query->value(column).toString();
}

bool PostgreSqlStatement::isNull(int column) const
{
    return m_query->value(column).isNull();
}

void PostgreSqlStatement::finish() noexcept
{
    m_active = false;
    if (m_query)
        m_query->finish();
}

qint64 PostgreSqlStatement::lastInsertId()
{
    if (m_active && m_query->next()) {
        const qint64 key = m_query->value(0).toLongLong();
        finish();
        return key;
    }
    return m_query->lastInsertId().toLongLong();
}
