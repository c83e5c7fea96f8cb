#include "Database.h"

#include "AppContext.h"
#include "IndexUpkeep.h"
#include "Schema.h"

#include <QAtomicInteger>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>

namespace {
QAtomicInteger<quint64> g_connectionCounter;

bool isBusyError(const QSqlError &e)
{
    const QString code = e.nativeErrorCode();
    if (code == QLatin1String("5") || code == QLatin1String("6"))
        return true;
    const QString text = e.databaseText().toLower();
    return text.contains(QLatin1String("locked")) || text.contains(QLatin1String("busy"));
}
} // namespace

DbError::DbError(const QString &m, const QString &s, bool b)
    : std::runtime_error(m.toStdString())
    , message(m)
    , sql(s)
    , busy(b)
{
}

Database::Database(const QString &path)
    : m_path(path.isEmpty() ? AppContext::instance().databasePath : path)
    , m_name(QStringLiteral("rankha-%1").arg(++g_connectionCounter))
{
}

Database::~Database()
{
    close();
}

bool Database::open(QString *error)
{
    return openImpl(error, true);
}

bool Database::create(QString *error)
{
    return openImpl(error, false);
}

bool Database::openImpl(QString *error, bool mustExist)
{
    if (isOpen())
        return true;
    if (mustExist && !QFile::exists(m_path)) {
        if (error)
            *error = QStringLiteral("The database file %1 does not exist.").arg(m_path);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(m_path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        return false;
    }
    if (mustExist) {
        try {
            // A file that is not a database fails on its first read.
            scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            ensureIndexes();
        } catch (const DbError &e) {
            if (error)
                *error = e.message;
            close();
            return false;
        }
    }
    return true;
}

void Database::close()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(m_name, false);
}

void Database::fail(const QSqlQuery &q, const QString &sql)
{
    const QSqlError e = q.lastError();
    throw DbError(e.text(), sql, isBusyError(e));
}

QSqlQuery Database::exec(const QString &sql, const QVariantMap &binds)
{
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fail(q, sql);
    for (auto it = binds.cbegin(); it != binds.cend(); ++it) {
        const QString key = it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
        q.bindValue(key, it.value());
    }
    if (!q.exec())
        fail(q, sql);
    return q;
}

QSqlQuery Database::execPositional(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fail(q, sql);
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds.at(i));
    if (!q.exec())
        fail(q, sql);
    return q;
}

QVariant Database::scalar(const QString &sql, const QVariantMap &binds)
{
    QSqlQuery q = exec(sql, binds);
    QVariant v;
    if (q.next())
        v = q.value(0);
    q.finish();
    return v;
}

void Database::execScript(const QString &script)
{
    QString current;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("--")) || line.isEmpty())
            continue;
        current += raw + QLatin1Char('\n');
        if (line.endsWith(QLatin1Char(';'))) {
            QSqlQuery q(handle());
            if (!q.exec(current))
                fail(q, current);
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty()) {
        QSqlQuery q(handle());
        if (!q.exec(current))
            fail(q, current);
    }
}

void Database::ensureIndexes()
{
    // Missing indexes only, looked up once per connection; a unique index that damaged rows
    // break becomes a plain one, and the user is told once.
    IndexUpkeep::apply(*this);
}

QString Database::lockMessage()
{
    const QString th = QStringLiteral("ยังไม่สามารถบันทึกได้ตอนนี้ USER อื่น กำลัง  LOCK  ข้อมูลอยู่ รอสักครู่.  แล้วลองใหม่อีกครั้ง ...");
    return th;
}

Transaction::Transaction(Database &db)
    : m_db(db)
{
    m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction()
{
    if (!m_done) {
        QSqlQuery q(m_db.handle());
        q.exec(QStringLiteral("ROLLBACK"));
    }
}

void Transaction::commit()
{
    m_db.exec(QStringLiteral("COMMIT"));
    m_done = true;
}
