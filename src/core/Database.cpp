#include "Database.h"
#include "SqlStatement.h"

#include "AppContext.h"
#include "IndexUpkeep.h"
#include "Lang.h"
#include "LotCost.h"
#include "PostgreSqlDialect.h"
#include "Prompter.h"
#include "Schema.h"
#include "SqliteDialect.h"

#include <QAtomicInteger>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QStorageInfo>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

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

// How a lost server connection is ridden through (see Database::setReconnectWindow).
QAtomicInteger<int> g_reconnectWindowMs = 3000;
QMutex g_hookMutex;
Database::ReconnectNotice g_reconnectNotice;
Database::CommitHook g_commitHook;

// The message of the failure being reported on this thread when it was a lost server connection
// or an unusable file (see Database::lockMessage); empty otherwise.
thread_local QString t_failureNote;

Database::ReconnectNotice reconnectNotice()
{
    QMutexLocker lock(&g_hookMutex);
    return g_reconnectNotice;
}

QAtomicInteger<int> g_commitHookSet = 0;

Database::CommitHook commitHook()
{
    if (!g_commitHookSet.loadRelaxed())
        return {};
    QMutexLocker lock(&g_hookMutex);
    return g_commitHook;
}

// A statement that may run a second time without doing anything twice: a read, the start of a
// transaction, a setting of the session.
bool isRepeatable(const QString &sql)
{
    const QStringView head = QStringView(sql).trimmed();
    auto starts = [&](const char *word) { return head.startsWith(QLatin1String(word), Qt::CaseInsensitive); };
    if (starts("SELECT") || starts("BEGIN") || starts("SET ") || starts("SHOW ") || starts("VALUES"))
        return true;
    if (starts("WITH")) {
        for (const char *write : {"INSERT ", "UPDATE ", "DELETE "}) {
            if (sql.contains(QLatin1String(write), Qt::CaseInsensitive))
                return false;
        }
        return true;
    }
    return false;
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
{ }

Database::Database(const QString &path)
    : m_path(path.isEmpty() ? AppContext::instance().databasePath : path)
    , m_name(QStringLiteral("rankha-%1").arg(++g_connectionCounter))
    , m_dialect(SqlDialect::forDriver(isServerUri(m_path) ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE")))
{ }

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
    return ServerFailure::withoutPassword(path);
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
    m_serverFailure = ServerFailure();
    // A password written into the address would sit in app_provider.txt and in every message
    // that names the server: it is refused, never used.
    if (ServerFailure::addressHasPassword(m_path)) {
        m_serverFailure.kind = ServerFailure::Kind::PasswordInAddress;
        if (error)
            *error = QStringLiteral("The server address %1 holds a password. A password is never taken from the"
                                    " address: remove it there and keep it in ~/.pgpass or PGPASSWORD instead.")
                         .arg(displayName(m_path));
        return false;
    }
    const QUrl url(m_path.trimmed());
    if (!url.isValid()) {
        m_serverFailure.kind = ServerFailure::Kind::Other;
        m_serverFailure.detail = QStringLiteral("not a valid URI");
        if (error)
            *error = QStringLiteral("The server address %1 is not a valid URI.").arg(displayName(m_path));
        return false;
    }
    const QString uriKey = displayName(m_path);
    QString message;
    // libpq reads ~/.pgpass and PGPASSWORD itself; a password asked for earlier is tried next.
    bool ok = connectServer(QString(), &message);
    if (!ok && message.contains(QLatin1String("password"), Qt::CaseInsensitive)) {
        PasswordSource source;
        {
            QMutexLocker lock(&g_passwordMutex);
            source = g_passwordSource;
        }
        bool given = false;
        const QString password = source ? source(uriKey, &given) : QString();
        if (given && !password.isEmpty()) {
            {
                QMutexLocker lock(&g_passwordMutex);
                g_passwords.insert(uriKey, password);
            }
            ok = connectServer(QString(), &message);
            if (!ok) {
                QMutexLocker lock(&g_passwordMutex);
                g_passwords.remove(uriKey);
            }
        }
    }
    if (!ok) {
        m_serverFailure = ServerFailure::fromDriverText(message);
        if (error)
            *error = QStringLiteral("Cannot connect to %1: %2").arg(uriKey, message.trimmed());
        return false;
    }
    try {
        m_dialect->onOpen(*this);
        m_serverSession = m_dialect->sessionName(*this);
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

bool Database::connectServer(const QString &connectTimeout, QString *message)
{
    const QUrl url(m_path.trimmed());
    QString options;
    bool namesSsl = false;
    const QUrlQuery query(url);
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("sslmode"))
            namesSsl = true;
        options += key + QLatin1Char('=') + value + QLatin1Char(';');
    }
    // A server on another host is reached encrypted unless the URI names another mode.
    if (!namesSsl && !isLocalHost(url.host()))
        options += QStringLiteral("sslmode=require;");
    if (!query.hasQueryItem(QStringLiteral("connect_timeout")))
        options += QStringLiteral("connect_timeout=")
                   + (connectTimeout.isEmpty() ? QStringLiteral("10") : connectTimeout) + QLatin1Char(';');

    QString password;
    {
        QMutexLocker lock(&g_passwordMutex);
        password = g_passwords.value(displayName(m_path));
    }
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
}

void Database::close()
{
    // The engine's statements go before the connection that owns them.
    m_statements.clear();
    m_cache.clear();
    m_transactionDepth = 0;
    m_lost = false;
    m_transactionBroken = false;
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
    fail(q.lastError(), sql);
}

void Database::fail(const QSqlError &e, const QString &sql)
{
    if (m_dialect->isBusy(e)) {
        t_failureNote.clear();
        throw DbError(e.text(), sql, true);
    }
    bool lost = m_dialect->isConnectionLost(e);
    if (!lost && m_dialect->isServer() && e.nativeErrorCode().isEmpty() && !m_lost) {
        // A failure the client library made up itself: ask the server whether it is still there.
        QSqlQuery probe(handle());
        if (!probe.exec(QStringLiteral("SELECT 1"))) {
            const QSqlError p = probe.lastError();
            lost = p.nativeErrorCode().isEmpty() || m_dialect->isConnectionLost(p);
        }
    }
    if (lost || m_lost)
        throw connectionLost(sql);
    if (m_dialect->isFileUnusable(e)) {
        DbError unusable(fileUnusableMessage(m_path), sql, false);
        unusable.fileUnusable = true;
        t_failureNote = unusable.message;
        throw unusable;
    }
    t_failureNote.clear();
    throw DbError(e.text(), sql, false);
}

DbError Database::connectionLost(const QString &sql)
{
    m_lost = true;
    if (m_transactionDepth > 0)
        m_transactionBroken = true;
    if (!m_reconnecting)
        reconnect();
    DbError e(m_lost ? serverUnreachableMessage(serverAddress()) : connectionLostMessage(serverAddress()), sql, false);
    e.lost = true;
    t_failureNote = e.message;
    return e;
}

void Database::throwLost(const QString &sql, bool inDoubt)
{
    DbError e(m_lost ? serverUnreachableMessage(serverAddress()) : connectionLostMessage(serverAddress()), sql, false);
    e.lost = true;
    e.inDoubt = inDoubt;
    t_failureNote = e.message;
    throw e;
}

void Database::ensureConnection(const QString &sql)
{
    // The set-up statements of a connection being opened again run on it.
    if (m_reconnecting)
        return;
    // A transaction that lost its connection stays failed until it ends: nothing of it may reach
    // the new connection outside a transaction.
    if (m_transactionBroken)
        throwLost(sql);
    if (m_lost && !reconnect())
        throwLost(sql);
}

bool Database::mayRunAgain(const DbError &e, const QString &sql) const
{
    return e.lost && !m_lost && !m_transactionBroken && m_transactionDepth == 0 && isRepeatable(sql);
}

bool Database::reconnect()
{
    if (!m_dialect->isServer() || m_reconnecting)
        return false;
    m_reconnecting = true;
    // The note is shown through the hook when one is set, otherwise as the Prompter's progress
    // note (a small window painted at once).
    const ReconnectNotice hook = reconnectNotice();
    const ReconnectNotice notice = hook ? hook : [](const QString &note) { Prompter::instance().progress(note); };
    notice(reconnectingNote());
    // The old connection goes first, and what was prepared on it goes with it, so nothing of
    // the old session is ever sent on the new one.
    {
        QSqlDatabase old = QSqlDatabase::database(m_name, false);
        old.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_cache.clear();
    for (auto &entry : m_statements)
        entry.second->connectionReplaced();
    m_name = QStringLiteral("rankha-%1").arg(++g_connectionCounter);

    const int window = g_reconnectWindowMs.loadRelaxed();
    // Each attempt waits at most a few seconds for an answer; a refused connection fails at once.
    const QString timeout = QString::number(std::clamp(window / 1000, 1, 5));
    QElapsedTimer clock;
    clock.start();
    int pause = 100;
    bool back = false;
    for (int attempt = 0; attempt < 1000 && !back; ++attempt) {
        QString message;
        if (connectServer(timeout, &message)) {
            m_lost = false;
            try {
                m_dialect->onOpen(*this);
                const QString previous = m_serverSession;
                m_serverSession = m_dialect->sessionName(*this);
                // A session the server still runs for the old connection (a cut network) would
                // hold its row locks until the server noticed; it is ended now.
                m_dialect->endSession(*this, previous);
                back = true;
            } catch (const DbError &) {
                // Cut again while it was being set up: this one goes as the old one did.
                m_lost = true;
                {
                    QSqlDatabase cut = QSqlDatabase::database(m_name, false);
                    cut.close();
                }
                QSqlDatabase::removeDatabase(m_name);
                m_cache.clear();
                for (auto &entry : m_statements)
                    entry.second->connectionReplaced();
            }
        }
        if (back || clock.elapsed() + pause > window)
            break;
        QThread::msleep(pause);
        pause = std::min(pause * 2, 800);
    }
    if (back)
        ++m_reconnects;
    else
        m_lost = true;
    m_reconnecting = false;
    notice(QString());
    return back;
}

void Database::setReconnectWindow(int milliseconds)
{
    g_reconnectWindowMs.storeRelaxed(std::max(0, milliseconds));
}

int Database::reconnectWindow()
{
    return g_reconnectWindowMs.loadRelaxed();
}

void Database::setReconnectNotice(ReconnectNotice notice)
{
    QMutexLocker lock(&g_hookMutex);
    g_reconnectNotice = std::move(notice);
}

void Database::setCommitHook(CommitHook hook)
{
    QMutexLocker lock(&g_hookMutex);
    g_commitHookSet.storeRelaxed(hook ? 1 : 0);
    g_commitHook = std::move(hook);
}

QString Database::serverAddress() const
{
    if (!isServerUri(m_path))
        return QString();
    const QUrl url(m_path.trimmed());
    QString host = url.host();
    if (host.isEmpty())
        host = qEnvironmentVariable("PGHOST");
    if (host.isEmpty() || host.startsWith(QLatin1Char('/')))
        host = QStringLiteral("localhost");
    int port = url.port();
    if (port <= 0)
        port = qEnvironmentVariableIntValue("PGPORT");
    if (port <= 0)
        port = 5432;
    return host + QLatin1Char(':') + QString::number(port);
}

bool Database::settleCommitInDoubt()
{
    if (!m_doubt)
        return false;
    if (m_lost && !reconnect())
        throwLost(QString(), true);
    std::optional<bool> saved;
    if (m_doubt->check)
        saved = m_doubt->check(*this);
    else
        saved = m_dialect->transactionCommitted(*this, m_doubt->transactionId);
    if (!saved)
        throwLost(QString(), true); // the server cannot tell yet
    m_doubt.reset();
    return *saved;
}

QSqlQuery &Database::cached(const QString &sql)
{
    if (m_lost || m_transactionBroken)
        ensureConnection(sql);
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
    if (m_lost || m_transactionBroken)
        ensureConnection(sql);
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
    // Preparing runs nothing: when it finds the connection gone it may try again on the new one.
    std::unique_ptr<SqlStatement> made =
        retrying(QStringLiteral("SELECT"), [&] { return m_dialect->prepare(*this, sql); });
    return *m_statements.emplace(sql, std::move(made)).first->second;
}

void Database::runCached(const QString &sql)
{
    retrying(sql, [&] {
        if (!m_dialect->keepsTransactionControl()) {
            // Transaction control cannot be prepared on the server; a plain statement costs one trip.
            QSqlQuery q(handle());
            if (!q.exec(sql))
                fail(q, sql);
            return;
        }
        statement(sql).exec();
    });
}

QSqlQuery Database::exec(const QString &sql, const QVariantMap &binds)
{
    return retrying(sql, [&] { return execOnce(sql, binds); });
}

QSqlQuery Database::execOnce(const QString &sql, const QVariantMap &binds)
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
    return retrying(sql, [&] { return execPositionalOnce(sql, binds); });
}

QSqlQuery Database::execPositionalOnce(const QString &sql, const QVariantList &binds)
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
    return retrying(sql, [&] {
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
    });
}

qlonglong Database::insertReturningKey(const QString &insertSql, const QVariantList &binds, const QString &keyColumn)
{
    const QString sql = insertSql + m_dialect->returningClause(keyColumn);
    if (isServer()) {
        return retrying(sql, [&] {
            QSqlQuery &q = cached(sql);
            for (int i = 0; i < binds.size(); ++i)
                q.bindValue(i, binds.at(i));
            if (!q.exec())
                fail(q, sql);
            const qlonglong key = q.next() ? q.value(0).toLongLong() : 0;
            q.finish();
            return key;
        });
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
            runPlain(current);
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        runPlain(current);
}

void Database::runPlain(const QString &sql)
{
    retrying(sql, [&] {
        QSqlQuery q(handle());
        if (!q.exec(sql))
            fail(q, sql);
    });
}

void Database::ensureIndexes()
{
    // Missing indexes only, looked up once per connection; a unique index that damaged rows
    // break becomes a plain one, and the user is told once.
    IndexUpkeep::apply(*this);
    // The kept costs of the lots, built for a file that has none yet or whose receipt lines
    // were written without them. A database that cannot be written now gets them later.
    try {
        LotCost::ensureCurrent(*this);
    } catch (const DbError &) { }
}

bool Database::isNetworkFilesystem(const QString &fsType)
{
    const QString t = fsType.toLower();
    static const QStringList network{
        QStringLiteral("nfs"),        QStringLiteral("nfs4"),       QStringLiteral("cifs"),
        QStringLiteral("smb"),        QStringLiteral("smbfs"),      QStringLiteral("smb3"),
        QStringLiteral("9p"),         QStringLiteral("afs"),        QStringLiteral("ncpfs"),
        QStringLiteral("ceph"),       QStringLiteral("glusterfs"),  QStringLiteral("lustre"),
        QStringLiteral("gfs2"),       QStringLiteral("ocfs2"),      QStringLiteral("davfs"),
        QStringLiteral("fuse.sshfs"), QStringLiteral("fuse.davfs"), QStringLiteral("fuse.glusterfs"),
        QStringLiteral("fuse.rclone")};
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
    if (!t_failureNote.isEmpty())
        return t_failureNote;
    const QString th = QStringLiteral("ยังไม่สามารถบันทึกได้ตอนนี้ USER อื่น กำลัง  LOCK  ข้อมูลอยู่ รอสักครู่.  แล้วลองใหม่อีกครั้ง ...");
    return th;
}

QString Database::failureMessage(bool busy, const QString &otherwise)
{
    if (!t_failureNote.isEmpty())
        return t_failureNote;
    return busy ? lockMessage() : otherwise;
}

QString Database::failureMessage(const DbError &e, const QString &otherwise)
{
    if (e.lost || e.fileUnusable)
        return e.message;
    return e.busy ? lockMessage() : otherwise;
}

bool Database::failureKeepsScreen()
{
    return !t_failureNote.isEmpty();
}

QString Database::reconnectingNote()
{
    return Lang::pick(QStringLiteral("กำลังเชื่อมต่อกับเซิร์ฟเวอร์ใหม่…"), QStringLiteral("Reconnecting to the server…"),
                      QStringLiteral("ກຳລັງເຊື່ອມຕໍ່ກັບເຊີບເວີໃໝ່…"));
}

QString Database::serverUnreachableMessage(const QString &address)
{
    return Lang::pick(
        QStringLiteral("ติดต่อเซิร์ฟเวอร์ %1 ไม่ได้ รายการนี้ยังไม่ได้บันทึก ข้อมูลที่พิมพ์ไว้ยังอยู่ กรุณาลองใหม่เมื่อเซิร์ฟเวอร์กลับมาใช้งานได้")
            .arg(address),
        QStringLiteral("The server at %1 cannot be reached. This was not saved; what you typed is kept."
                       " Please try again when the server is back.")
            .arg(address),
        QStringLiteral("ຕິດຕໍ່ເຊີບເວີ %1 ບໍ່ໄດ້ ລາຍການນີ້ຍັງບໍ່ໄດ້ບັນທຶກ ຂໍ້ມູນທີ່ພິມໄວ້ຍັງຢູ່ ກະລຸນາລອງໃໝ່ເມື່ອເຊີບເວີກັບມາໃຊ້ງານໄດ້").arg(address));
}

QString Database::connectionLostMessage(const QString &address)
{
    return Lang::pick(
        QStringLiteral("การเชื่อมต่อกับเซิร์ฟเวอร์ %1 ขาดหายและต่อใหม่แล้ว รายการนี้ยังไม่ได้บันทึก กรุณาทำอีกครั้ง").arg(address),
        QStringLiteral("The connection to the server at %1 was lost and has been restored. This was not"
                       " saved; please do it again.")
            .arg(address),
        QStringLiteral("ການເຊື່ອມຕໍ່ກັບເຊີບເວີ %1 ຂາດຫາຍ ແລະ ຕໍ່ໃໝ່ແລ້ວ ລາຍການນີ້ຍັງບໍ່ໄດ້ບັນທຶກ ກະລຸນາເຮັດອີກຄັ້ງ").arg(address));
}

QString Database::fileUnusableMessage(const QString &path)
{
    return Lang::pick(QStringLiteral("อ่านหรือเขียนแฟ้มฐานข้อมูล %1 ไม่ได้ (สื่อถูกถอดออก หรือดิสก์เต็ม) รายการนี้ไม่ได้บันทึก").arg(path),
                      QStringLiteral("The database file %1 cannot be read or written (removed media or a full disk)."
                                     " This was not saved.")
                          .arg(path),
                      QStringLiteral("ອ່ານ ຫຼື ຂຽນແຟ້ມຖານຂໍ້ມູນ %1 ບໍ່ໄດ້ (ສື່ຖືກຖອດອອກ ຫຼື ດິສເຕັມ) ລາຍການນີ້ບໍ່ໄດ້ບັນທຶກ").arg(path));
}

Transaction::Transaction(Database &db)
    : m_db(db)
{
    m_db.runCached(m_db.dialect().beginStatement());
    ++m_db.m_transactionDepth;
    // A new piece of work: an earlier lost connection is no longer what a failure reports.
    t_failureNote.clear();
}

Transaction::~Transaction()
{
    if (!m_done) {
        // A transaction whose connection went is already gone on the server.
        if (m_db.isOpen() && !m_db.m_lost && !m_db.m_transactionBroken) {
            // The failure being reported stays the one that made the work stop.
            const QString note = t_failureNote;
            try {
                m_db.runCached(QStringLiteral("ROLLBACK"));
            } catch (const DbError &) {
                // Nothing was open any more (the engine already rolled back).
            }
            t_failureNote = note;
        }
        if (m_db.m_transactionDepth > 0)
            --m_db.m_transactionDepth;
        if (m_db.m_transactionDepth == 0)
            m_db.m_transactionBroken = false;
    }
}

void Transaction::commit()
{
    commit(nullptr);
}

void Transaction::commit(std::function<bool(Database &)> written)
{
    static const QString sql = QStringLiteral("COMMIT");
    if (m_db.m_transactionBroken)
        m_db.throwLost(sql);
    // Without a check of its own, the server's id of the transaction tells later whether a
    // commit whose answer was lost was saved (nothing to ask on a file).
    const QString transactionId = written ? QString() : m_db.dialect().transactionId(m_db);
    const Database::CommitHook hook = commitHook();
    bool answerLost = false;
    bool noticed = false; // the failed statement already found the connection gone
    try {
        if (hook)
            hook(m_db, false);
        m_db.runCached(sql);
        answerLost = hook && hook(m_db, true);
    } catch (const DbError &e) {
        if (!e.lost)
            throw; // the engine refused the commit; the destructor rolls back
        answerLost = true;
        noticed = true;
    }
    m_done = true;
    if (m_db.m_transactionDepth > 0)
        --m_db.m_transactionDepth;
    m_db.m_transactionBroken = false;
    if (!answerLost)
        return;
    // The connection went between sending the commit and its answer: it may or may not have
    // been saved. The server is asked on a new connection before anything is offered again.
    m_db.m_doubt = Database::Doubt{transactionId, std::move(written)};
    if (!noticed) {
        // Only the answer was lost (a test cut the connection after the server answered): the
        // connection is found gone now.
        m_db.m_lost = true;
        m_db.reconnect();
    }
    if (m_db.m_lost)
        m_db.throwLost(sql, true);
    if (!m_db.settleCommitInDoubt())
        m_db.throwLost(sql);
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
    if (!m_db.isOpen() || m_db.m_lost || m_db.m_transactionBroken)
        return;
    const QString note = t_failureNote;
    try {
        m_db.runCached(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
        m_db.runCached(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
    } catch (const DbError &) {
        // The transaction itself is gone; its owner rolls back.
    }
    t_failureNote = note;
}

void Savepoint::release()
{
    m_db.runCached(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
    m_done = true;
    --m_db.m_savepointCounter;
}
