#include "Database.h"
#include "SqlStatement.h"

#include "AppContext.h"
#include "Lang.h"
#include "IndexUpkeep.h"
#include "PostgreSqlDialect.h"
#include "Schema.h"
#include "SqliteDialect.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <QUrlQuery>

namespace {
QAtomicInteger<quint64> g_connectionCounter;

// Passwords given at a prompt during this run, by URI; never written anywhere.
QMutex g_passwordMutex;
Database::PasswordSource g_passwordSource;
QHash<QString, QString> g_passwords;

// Statements that hand back no rows to the caller can share one prepared query per text.
bool isCacheableWrite(const QString &sql)
{
    const QStringView head = QStringView(sql).trimmed().left(7);
    const bool write = head.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive)
                       || head.startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive)
                       || head.startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive);
    return write && !sql.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive);
}

bool isLocalHost(const QString &host)
{
    return host.isEmpty() || host.startsWith(QLatin1Char('/')) || host == QLatin1String("localhost")
           || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1");
}

constexpr int maxCachedStatements = 128;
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
    , m_dialect(SqlDialect::forDriver(isServerUri(m_path) ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE")))
{
}

bool Database::isServerUri(const QString &path)
{
    const QString p = path.trimmed();
    return p.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
           || p.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString Database::displayName(const QString &path)
{
    if (!isServerUri(path))
        return path;
    QUrl url(path.trimmed());
    url.setPassword(QString());
    return url.toString();
}

void Database::setPasswordSource(PasswordSource source)
{
    QMutexLocker lock(&g_passwordMutex);
    g_passwordSource = std::move(source);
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
    if (isServer())
        return openServer(error, mustExist);
    if (mustExist && !QFile::exists(m_path)) {
        if (error)
            *error = QStringLiteral("The database file %1 does not exist.").arg(m_path);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(m_dialect->driverName(), m_name);
    db.setDatabaseName(m_path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        return false;
    }
    try {
        m_dialect->onOpen(*this);
        if (mustExist) {
            // A file that is not a database fails on its first read.
            scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            applyJournal();
            ensureIndexes();
        }
    } catch (const DbError &e) {
        if (error)
            *error = e.message;
        close();
        return false;
    }
    return true;
}

bool Database::openServer(QString *error, bool existing)
{
    const QUrl url(m_path.trimmed());
    if (!url.isValid()) {
        if (error)
            *error = QStringLiteral("The server address %1 is not a valid URI.").arg(displayName(m_path));
        return false;
    }
    QString options;
    bool namesSsl = false;
    const QUrlQuery query(url);
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("password"))
            continue; // a password never travels in the URI we keep
        if (key == QLatin1String("sslmode"))
            namesSsl = true;
        options += key + QLatin1Char('=') + value + QLatin1Char(';');
    }
    // A server on another host is reached encrypted unless the URI names another mode.
    if (!namesSsl && !isLocalHost(url.host()))
        options += QStringLiteral("sslmode=require;");
    if (!query.hasQueryItem(QStringLiteral("connect_timeout")))
        options += QStringLiteral("connect_timeout=10;");

    const QString uriKey = displayName(m_path);
    auto attempt = [&](const QString &password, QString *message) {
        QSqlDatabase db = QSqlDatabase::addDatabase(m_dialect->driverName(), m_name);
        if (!url.host().isEmpty())
            db.setHostName(url.host());
        if (url.port() > 0)
            db.setPort(url.port());
        const QString dbName = url.path().mid(1);
        if (!dbName.isEmpty())
            db.setDatabaseName(dbName);
        if (!url.userName().isEmpty())
            db.setUserName(url.userName());
        if (!password.isEmpty())
            db.setPassword(password);
        db.setConnectOptions(options);
        if (db.open())
            return true;
        *message = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        return false;
    };

    QString message;
    QString known;
    {
        QMutexLocker lock(&g_passwordMutex);
        known = g_passwords.value(uriKey);
    }
    // libpq reads ~/.pgpass and PGPASSWORD itself; a password asked for earlier is tried next.
    bool ok = attempt(known, &message);
    if (!ok && message.contains(QLatin1String("password"), Qt::CaseInsensitive)) {
        PasswordSource source;
        {
            QMutexLocker lock(&g_passwordMutex);
            source = g_passwordSource;
        }
        bool given = false;
        const QString password = source ? source(uriKey, &given) : QString();
        if (given && !password.isEmpty()) {
            ok = attempt(password, &message);
            if (ok) {
                QMutexLocker lock(&g_passwordMutex);
                g_passwords.insert(uriKey, password);
            }
        }
    }
    if (!ok) {
        if (error)
            *error = QStringLiteral("Cannot connect to %1: %2").arg(uriKey, message.trimmed());
        return false;
    }
    try {
        m_dialect->onOpen(*this);
        if (existing)
            ensureIndexes();
    } catch (const DbError &e) {
        if (error)
            *error = e.message;
        close();
        return false;
    }
    return true;
}

void Database::close()
{
    // The engine's statements go before the connection that owns them.
    m_statements.clear();
    m_cache.clear();
    m_transactionDepth = 0;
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
    throw DbError(e.text(), sql, m_dialect->isBusy(e));
}

QSqlQuery &Database::cached(const QString &sql)
{
    auto it = m_cache.find(sql);
    if (it != m_cache.end())
        return *it->second;
    if (m_cache.size() >= maxCachedStatements)
        m_cache.clear();
    auto q = std::make_unique<QSqlQuery>(handle());
    q->setForwardOnly(true);
    if (!q->prepare(sql))
        fail(*q, sql);
    return *m_cache.emplace(sql, std::move(q)).first->second;
}

SqlStatement &Database::statement(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
        return *it->second;
    if (m_statements.size() >= maxCachedStatements) {
        // Idle statements go; one whose rows are being read stays where its user holds it.
        for (auto i = m_statements.begin(); i != m_statements.end();) {
            if (i->second->isActive())
                ++i;
            else
                i = m_statements.erase(i);
        }
    }
    std::unique_ptr<SqlStatement> made = m_dialect->prepare(*this, sql);
    return *m_statements.emplace(sql, std::move(made)).first->second;
}

void Database::runCached(const QString &sql)
{
    if (!m_dialect->keepsTransactionControl()) {
        // Transaction control cannot be prepared on the server; a plain statement costs one trip.
        QSqlQuery q(handle());
        if (!q.exec(sql))
            fail(q, sql);
        return;
    }
    statement(sql).exec();
}

QSqlQuery Database::exec(const QString &sql, const QVariantMap &binds)
{
    if (binds.isEmpty() && isServer()) {
        // Nothing to bind: one plain round trip instead of prepare, execute and deallocate.
        QSqlQuery q(handle());
        q.setForwardOnly(true);
        if (!q.exec(sql))
            fail(q, sql);
        return q;
    }
    if (isCacheableWrite(sql)) {
        QSqlQuery &c = cached(sql);
        for (auto it = binds.cbegin(); it != binds.cend(); ++it) {
            const QString key = it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
            c.bindValue(key, it.value());
        }
        if (!c.exec())
            fail(c, sql);
        return c;
    }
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
    if (isCacheableWrite(sql)) {
        QSqlQuery &c = cached(sql);
        for (int i = 0; i < binds.size(); ++i)
            c.bindValue(i, binds.at(i));
        if (!c.exec())
            fail(c, sql);
        return c;
    }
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
    if (binds.isEmpty() && isServer()) {
        QSqlQuery q = exec(sql);
        return q.next() ? q.value(0) : QVariant();
    }
    // The value is read and the statement reset here, so the prepared query can be kept.
    QSqlQuery &q = cached(sql);
    for (auto it = binds.cbegin(); it != binds.cend(); ++it) {
        const QString key = it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key();
        q.bindValue(key, it.value());
    }
    if (!q.exec())
        fail(q, sql);
    QVariant v;
    if (q.next())
        v = q.value(0);
    q.finish();
    return v;
}

qlonglong Database::insertReturningKey(const QString &insertSql, const QVariantList &binds, const QString &keyColumn)
{
    const QString sql = insertSql + m_dialect->returningClause(keyColumn);
    if (isServer()) {
        QSqlQuery &q = cached(sql);
        for (int i = 0; i < binds.size(); ++i)
            q.bindValue(i, binds.at(i));
        if (!q.exec())
            fail(q, sql);
        const qlonglong key = q.next() ? q.value(0).toLongLong() : 0;
        q.finish();
        return key;
    }
    QSqlQuery q = execPositional(sql, binds);
    return q.lastInsertId().toLongLong();
}

qint64 Database::insertKeptReturningKey(const QString &insertSql, const QVariantList &binds, const QString &keyColumn)
{
    const QString returning = m_dialect->returningClause(keyColumn);
    SqlStatement &q = statement(returning.isEmpty() ? insertSql : insertSql + returning);
    q.exec(binds);
    return q.lastInsertId();
}

bool Database::inTransaction() const
{
    return m_transactionDepth > 0 || m_dialect->transactionOpen(*this);
}

qlonglong Database::insertReturningKey(const QString &insertSql, const QVariantMap &binds, const QString &keyColumn)
{
    if (isServer()) {
        QSqlQuery q = exec(insertSql + m_dialect->returningClause(keyColumn), binds);
        return q.next() ? q.value(0).toLongLong() : 0;
    }
    return exec(insertSql, binds).lastInsertId().toLongLong();
}

QStringList Database::tableNames()
{
    return m_dialect->tableNames(*this);
}

bool Database::hasTable(const QString &name)
{
    return tableNames().contains(name.toLower());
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

bool Database::isNetworkFilesystem(const QString &fsType)
{
    const QString t = fsType.toLower();
    static const QStringList network{QStringLiteral("nfs"),   QStringLiteral("nfs4"),     QStringLiteral("cifs"),
                                     QStringLiteral("smb"),   QStringLiteral("smbfs"),    QStringLiteral("smb3"),
                                     QStringLiteral("9p"),    QStringLiteral("afs"),      QStringLiteral("ncpfs"),
                                     QStringLiteral("ceph"),  QStringLiteral("glusterfs"), QStringLiteral("lustre"),
                                     QStringLiteral("gfs2"),  QStringLiteral("ocfs2"),    QStringLiteral("davfs"),
                                     QStringLiteral("fuse.sshfs"), QStringLiteral("fuse.davfs"),
                                     QStringLiteral("fuse.glusterfs"), QStringLiteral("fuse.rclone")};
    return network.contains(t);
}

Database::Journal Database::journalFor(const QString &fsType)
{
    return isNetworkFilesystem(fsType) ? Journal::Rollback : Journal::Wal;
}

QString Database::filesystemType(const QString &path)
{
    const QString forced = qEnvironmentVariable("RANKHA_FSTYPE");
    if (!forced.isEmpty())
        return forced;
    const QFileInfo info(path);
    const QStorageInfo storage(info.exists() ? info.absoluteFilePath() : info.absolutePath());
    return storage.isValid() ? QString::fromLatin1(storage.fileSystemType()) : QString();
}

QString Database::journalMode()
{
    if (isServer())
        return QString();
    return scalar(QStringLiteral("PRAGMA journal_mode")).toString().toLower();
}

QString Database::networkShareMessage()
{
    return Lang::pick(QStringLiteral("ฐานข้อมูลอยู่บนโฟลเดอร์ที่แชร์ผ่านเครือข่าย หลายเครื่องใช้แฟ้มเดียวกันผ่านเครือข่ายได้ไม่ปลอดภัย"
                                     " สำหรับหลายเครื่องหรือหลายสาขา ให้ใช้โหมดเซิร์ฟเวอร์ (PostgreSQL)"),
                      QStringLiteral("The database file is on a network share. Several workstations cannot safely share"
                                     " one file over a network; for several counters or branches use server mode"
                                     " (PostgreSQL)."),
                      QStringLiteral("ຖານຂໍ້ມູນຢູ່ໃນໂຟນເດີທີ່ແບ່ງປັນຜ່ານເຄືອຂ່າຍ ຫຼາຍເຄື່ອງໃຊ້ແຟ້ມດຽວກັນຜ່ານເຄືອຂ່າຍບໍ່ປອດໄພ"
                                     " ສຳລັບຫຼາຍເຄື່ອງ ຫຼື ຫຼາຍສາຂາ ໃຫ້ໃຊ້ໂໝດເຊີບເວີ (PostgreSQL)"));
}

void Database::applyJournal()
{
    // WAL on a local disk, the rollback journal on a network share. The switch needs the file to
    // itself: while another connection has it open SQLite keeps the current mode and the file
    // goes on working in it; a later start switches it.
    const Journal wanted = journalFor(filesystemType(m_path));
    const QString current = journalMode();
    const QString target = wanted == Journal::Wal ? QStringLiteral("wal") : QStringLiteral("delete");
    if (current != target && !(wanted == Journal::Rollback && current != QLatin1String("wal"))) {
        QSqlQuery q(handle());
        q.exec(QStringLiteral("PRAGMA journal_mode = ") + target);
    }
    // Full sync: a committed sale is on the disk before the commit returns, in either mode.
    QSqlQuery q(handle());
    q.exec(QStringLiteral("PRAGMA synchronous = FULL"));
}

bool Database::isBusy(const QSqlError &error)
{
    return SqliteDialect().isBusy(error) || PostgreSqlDialect().isBusy(error);
}

QString Database::lockMessage()
{
    const QString th = QStringLiteral("ยังไม่สามารถบันทึกได้ตอนนี้ USER อื่น กำลัง  LOCK  ข้อมูลอยู่ รอสักครู่.  แล้วลองใหม่อีกครั้ง ...");
    return th;
}

Transaction::Transaction(Database &db)
    : m_db(db)
{
    m_db.runCached(m_db.dialect().beginStatement());
    ++m_db.m_transactionDepth;
}

Transaction::~Transaction()
{
    if (!m_done) {
        if (m_db.isOpen()) {
            try {
                m_db.runCached(QStringLiteral("ROLLBACK"));
            } catch (const DbError &) {
                // Nothing was open any more (the engine already rolled back).
            }
        }
        if (m_db.m_transactionDepth > 0)
            --m_db.m_transactionDepth;
    }
}

void Transaction::commit()
{
    m_db.runCached(QStringLiteral("COMMIT"));
    m_done = true;
    if (m_db.m_transactionDepth > 0)
        --m_db.m_transactionDepth;
}

Savepoint::Savepoint(Database &db)
    : m_db(db)
    , m_name(QStringLiteral("rankha_sp%1").arg(++db.m_savepointCounter))
{
    // Names follow the nesting depth, so the statements repeat and stay prepared.
    m_db.runCached(QStringLiteral("SAVEPOINT ") + m_name);
}

Savepoint::~Savepoint()
{
    if (m_done)
        return;
    --m_db.m_savepointCounter;
    if (!m_db.isOpen())
        return;
    try {
        m_db.runCached(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
        m_db.runCached(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
    } catch (const DbError &) {
        // The transaction itself is gone; its owner rolls back.
    }
}

void Savepoint::release()
{
    m_db.runCached(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
    m_done = true;
    --m_db.m_savepointCounter;
}
