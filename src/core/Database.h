#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "SqlDialect.h"

class SqlStatement;

// A failed statement. `busy` is set when another connection holds the lock the statement
// needed (SQLITE_BUSY or SQLITE_LOCKED after the busy timeout; on PostgreSQL a lock wait that
// timed out, a deadlock or a serialisation failure).
class DbError : public std::runtime_error
{
public:
    DbError(const QString &message, const QString &sql, bool busy);
    QString message;
    QString sql;
    bool busy;
};

// One named connection to the database: an SQLite file, or a PostgreSQL server when the path is
// a postgresql:// URI (server mode). Each window owns its own; it is opened when the window is
// created and closed when it is destroyed. What differs between the engines is asked of
// dialect(); statements are written once in the SQL both share.
class Database
{
public:
    // path empty: AppContext::databasePath. A "postgresql://user@host:port/dbname" URI (query
    // options such as ?sslmode=... allowed) selects the server; anything else is a file path.
    explicit Database(const QString &path = QString());
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens the file (which must exist; SQLite would otherwise create an empty one), sets the
    // busy timeout and adds missing indexes. Returns false and fills *error on failure.
    bool open(QString *error = nullptr);
    // Opens or creates the file (used by the installer only).
    bool create(QString *error = nullptr);
    void close();
    bool isOpen() const;

    QString path() const { return m_path; }
    QString connectionName() const { return m_name; }
    QSqlDatabase handle() const;

    // The engine's differences (locks, fixed-point sums, LIKE, keys, DDL).
    const SqlDialect &dialect() const { return *m_dialect; }
    bool isServer() const { return m_dialect->isServer(); }
    // True when `path` names a server (postgresql:// or postgres://).
    static bool isServerUri(const QString &path);
    // The URI without any password, for messages and logs.
    static QString displayName(const QString &path);

    // Where the password of a server connection comes from when neither ~/.pgpass nor
    // PGPASSWORD supplies one: the program installs a prompt; a password given once is kept in
    // memory for the run, never written anywhere.
    using PasswordSource = std::function<QString(const QString &uri, bool *ok)>;
    static void setPasswordSource(PasswordSource source);

    // Runs one statement with named (":name") binds; throws DbError on failure. The returned
    // query is positioned before the first row.
    QSqlQuery exec(const QString &sql, const QVariantMap &binds = {});
    // The same with positional ("?") binds.
    QSqlQuery execPositional(const QString &sql, const QVariantList &binds);
    // The first column of the first row, or an invalid QVariant when no row comes back.
    QVariant scalar(const QString &sql, const QVariantMap &binds = {});
    // Runs a script of statements separated by ";" at line ends (comments "--" allowed).
    void execScript(const QString &script);

    // Runs an INSERT and returns the key the database gave the row (`keyColumn`, an identity
    // column such as AUTO): RETURNING on PostgreSQL, the driver's last insert id on SQLite.
    qlonglong insertReturningKey(const QString &insertSql, const QVariantList &positionalBinds,
                                 const QString &keyColumn = QStringLiteral("AUTO"));
    // The same with named (":name") binds.
    qlonglong insertReturningKey(const QString &insertSql, const QVariantMap &binds,
                                 const QString &keyColumn = QStringLiteral("AUTO"));
    // The same on a statement kept for the life of the connection (see statement()): for an
    // insert run again and again, such as a counter's sale line.
    qint64 insertKeptReturningKey(const QString &insertSql, const QVariantList &positionalBinds,
                                  const QString &keyColumn = QStringLiteral("AUTO"));

    // A prepared statement kept for the life of the connection, keyed by its text: for hot
    // paths that run the same statement again and again. Bind values and exec() on the
    // returned query; it stays valid until close(). Do not keep two uses of one text alive at once.
    QSqlQuery &cached(const QString &sql);

    // The statement of this text, prepared once and kept for the life of the connection (the
    // counter, the stock guard and transaction control run through these). The reference stays
    // good while the statement is active (between exec() and the end of its rows or finish());
    // an idle one may be dropped by a later call when the cache is full. There is one statement
    // per text: running it again starts it over, so a loop over its rows must not run the same
    // text inside it.
    SqlStatement &statement(const QString &sql);

    // True between a Transaction's start and its commit or rollback on this connection (on
    // SQLite also when a transaction was begun by hand).
    bool inTransaction() const;

    // Tables of the open database (lower-case names) and whether one exists.
    QStringList tableNames();
    bool hasTable(const QString &name);

    // Adds the indexes the program relies on when they are missing; never creates tables.
    void ensureIndexes();

    // --- journal of a database file ---------------------------------------------------------
    // A file on a local disk runs in WAL with full sync (every committed sale survives a power
    // cut); a file on a network filesystem keeps the rollback journal, because WAL needs memory
    // shared on one host. open() switches an existing file only when no other connection has it
    // open (SQLite refuses the switch otherwise, and the file keeps working in the mode it has).
    enum class Journal { Wal, Rollback };
    // The journal a file on a filesystem of type `fsType` (as /proc/mounts names it: "ext4",
    // "nfs4", "cifs", "fuse.sshfs" ...) should use.
    static Journal journalFor(const QString &fsType);
    static bool isNetworkFilesystem(const QString &fsType);
    // The type of the filesystem holding `path` (empty when unknown). RANKHA_FSTYPE overrides it
    // (tests use it to stand in for a network share).
    static QString filesystemType(const QString &path);
    // The journal mode the open file is in now ("wal", "delete", ...; empty on a server).
    QString journalMode();
    // Said once at start when the shop's file lies on a network filesystem.
    static QString networkShareMessage();

    // Busy timeout in milliseconds applied at open.
    static constexpr int busyTimeoutMs = 5000;

    // True when a failed statement's error means another connection holds a lock, on either
    // engine (for code that runs its own QSqlQuery; Database's own calls already set DbError::busy).
    static bool isBusy(const QSqlError &error);

    // The screen-language lock message shown when a write fails.
    static QString lockMessage();

private:
    friend class Transaction;
    friend class Savepoint;
    [[noreturn]] void fail(const QSqlQuery &q, const QString &sql);
    bool openImpl(QString *error, bool mustExist);
    bool openServer(QString *error, bool existing);
    void applyJournal();
    void runCached(const QString &sql);

    QString m_path;
    QString m_name;
    std::unique_ptr<SqlDialect> m_dialect;
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_cache;
    std::unordered_map<QString, std::unique_ptr<SqlStatement>> m_statements;
    int m_transactionDepth = 0;
    int m_savepointCounter = 0; // nesting depth of open Savepoints
};

// Starts a write transaction on construction (SQLite: BEGIN IMMEDIATE, which takes the file's
// write lock; PostgreSQL: BEGIN, with the rows that serialise the work locked through
// dialect().lockNumbering / lockProduct); ROLLBACK in the destructor unless commit() was called.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    bool committed() const { return m_done; }

private:
    Database &m_db;
    bool m_done = false;
};

// Inside a Transaction, marks a point to go back to when one statement fails and the failure is
// handled: on PostgreSQL a failed statement otherwise aborts the whole transaction. Rolls back
// to the mark in the destructor unless release() was called.
//     Savepoint sp(db);
//     try { db.exec(insert); sp.release(); } catch (const DbError &) { /* row left out */ }
class Savepoint
{
public:
    explicit Savepoint(Database &db);
    ~Savepoint();
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;

    void release();

private:
    Database &m_db;
    QString m_name;
    bool m_done = false;
};
