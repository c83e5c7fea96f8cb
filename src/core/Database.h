#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "ServerFailure.h"
#include "SqlDialect.h"

class SqlStatement;

// A failed statement. `busy` is set when another connection holds the lock the statement
// needed (SQLITE_BUSY or SQLITE_LOCKED after the busy timeout; on PostgreSQL a lock wait that
// timed out, a deadlock or a serialisation failure).
//
// `lost`: the connection to the server went away under the statement (a broken socket, an
// administrator shutdown, a server restart). Nothing of the open transaction was saved; the
// message (in the screen language) says whether the connection is back or the server cannot be
// reached. `inDoubt`: the connection went while a COMMIT was on its way and the server could
// not be asked afterwards whether it was saved (Database::commitInDoubt).
// `fileUnusable`: the database file could not be read or written (removed media, a full disk);
// the engine rolled back what the statement had begun.
class DbError : public std::runtime_error
{
public:
    DbError(const QString &message, const QString &sql, bool busy);
    QString message;
    QString sql;
    bool busy;
    bool lost = false;
    bool inDoubt = false;
    bool fileUnusable = false;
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
    // Why the last open() or create() of a server connection failed (kind None after success,
    // and always for a file). A URI that carries a password is refused before any connection.
    const ServerFailure &serverFailure() const { return m_serverFailure; }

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

    // --- a server connection that goes away ---------------------------------------------------
    // A statement that finds the connection to the server gone (DbError::lost) has the
    // connection opened again with the same URI and the password kept in memory, retrying for a
    // short while (reconnectWindowMs). Statements kept prepared are prepared again on the new
    // connection when they next run. A read or the start of a transaction that found the
    // connection gone runs again on the new one, so the action goes on as if nothing happened; a
    // transaction that was open is reported as not saved (every statement of it fails until it
    // ends, so nothing of it is written half), and so is a write outside a transaction.
    // While the server stays out of reach every statement fails at once with the message that
    // the server at host:port cannot be reached, after one more round of retries.
    // How long one round of retries lasts (milliseconds); tests make it short.
    static void setReconnectWindow(int milliseconds);
    static int reconnectWindow();
    // Called with a note in the screen language ("reconnecting to the server...") when a round of
    // retries starts and with an empty text when it ends. Without a hook the note goes to the
    // Prompter's progress note, which the program shows as a small window.
    using ReconnectNotice = std::function<void(const QString &note)>;
    static void setReconnectNotice(ReconnectNotice notice);
    // host:port of the server (empty for a file), as the messages name it.
    QString serverAddress() const;
    // How many times this connection was opened again after it was lost.
    int reconnects() const { return m_reconnects; }

    // A COMMIT whose answer was lost: the connection is opened again and the server asked
    // whether the transaction was saved (by the check given to Transaction::commit, for instance
    // the key of the line it wrote, or else by the server's own record of the transaction). When
    // the server cannot be reached, the commit stays in doubt: commitInDoubt() is true until
    // settleCommitInDoubt() has asked. An action that keeps what it wrote in memory settles it
    // before it offers the same work again, so that nothing is written twice or silently
    // dropped. One doubt per connection; a later commit in doubt replaces it.
    bool commitInDoubt() const { return m_doubt.has_value(); }
    // True when the commit in doubt was saved, false when it was not (the doubt is then gone).
    // Throws DbError (lost, inDoubt) while the server still cannot be reached.
    bool settleCommitInDoubt();
    // For tests: runs before a COMMIT is sent (`answered` false) and after the server answered
    // it (`answered` true); returning true there makes the answer count as lost (the test cuts
    // the connection inside the hook, as a dropped network would).
    using CommitHook = std::function<bool(Database &db, bool answered)>;
    static void setCommitHook(CommitHook hook);

    // True when a failed statement's error means another connection holds a lock, on either
    // engine (for code that runs its own QSqlQuery; Database's own calls already set DbError::busy).
    static bool isBusy(const QSqlError &error);

    // The screen-language message shown when a write fails: another user holds the lock. When
    // the failure being reported on this thread was a lost server connection or an unusable
    // database file, that failure's own message instead (every window's lock message thus says
    // what really happened).
    static QString lockMessage();
    // The message for a failed action: the connection's or the file's message when that was the
    // cause, the lock message when `busy`, otherwise `otherwise`.
    static QString failureMessage(bool busy, const QString &otherwise);
    static QString failureMessage(const DbError &error, const QString &otherwise);
    // True when the failure being reported on this thread was a lost server connection or an
    // unusable file: nothing was saved and the window keeps what was typed, to be tried again.
    static bool failureKeepsScreen();

    // The texts of a lost connection, in the screen language.
    static QString reconnectingNote();
    static QString serverUnreachableMessage(const QString &address);
    static QString connectionLostMessage(const QString &address);
    static QString fileUnusableMessage(const QString &path);

private:
    friend class Transaction;
    friend class Savepoint;
    friend class PostgreSqlStatement;
    friend class SqliteStatement;
    [[noreturn]] void fail(const QSqlQuery &q, const QString &sql);
    [[noreturn]] void fail(const QSqlError &error, const QString &sql);
    bool openImpl(QString *error, bool mustExist);
    bool openServer(QString *error, bool existing);
    bool connectServer(const QString &connectTimeout, QString *message);
    void applyJournal();
    void runCached(const QString &sql);
    void runPlain(const QString &sql);
    QSqlQuery execOnce(const QString &sql, const QVariantMap &binds);
    QSqlQuery execPositionalOnce(const QString &sql, const QVariantList &binds);

    // Before a statement: a connection found lost earlier is opened again (outside a
    // transaction), or the statement fails as the transaction it belongs to did.
    void ensureConnection(const QString &sql);
    // After a statement failed on a lost connection: whether it may simply run again on the
    // new one (a read, or BEGIN, outside a transaction).
    bool mayRunAgain(const DbError &error, const QString &sql) const;
    template <typename Run>
    auto retrying(const QString &sql, Run &&run) -> decltype(run());
    // Marks the connection lost, tries to open it again and gives the error to throw.
    DbError connectionLost(const QString &sql);
    bool reconnect();
    [[noreturn]] void throwLost(const QString &sql, bool inDoubt = false);

    struct Doubt
    {
        QString transactionId; // the server's id of the transaction in doubt
        std::function<bool(Database &)> check; // what it wrote, when the committer said so
    };

    QString m_path;
    QString m_name;
    std::unique_ptr<SqlDialect> m_dialect;
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_cache;
    std::unordered_map<QString, std::unique_ptr<SqlStatement>> m_statements;
    int m_transactionDepth = 0;
    int m_savepointCounter = 0; // nesting depth of open Savepoints
    ServerFailure m_serverFailure;
    bool m_lost = false; // the server connection is gone and not yet opened again
    bool m_transactionBroken = false; // ... and it went while a transaction was open
    QString m_serverSession; // the server's own name for this connection's session
    std::optional<Doubt> m_doubt;
    int m_reconnects = 0;
    bool m_reconnecting = false;
};

template <typename Run>
auto Database::retrying(const QString &sql, Run &&run) -> decltype(run())
{
    if (m_lost || m_transactionBroken)
        ensureConnection(sql);
    // A connection cut again right after it came back gets a few more tries.
    for (int attempt = 1;; ++attempt) {
        try {
            return run();
        } catch (const DbError &e) {
            if (attempt >= 3 || !mayRunAgain(e, sql))
                throw;
        }
    }
}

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

    // Commits. Throws DbError when the commit fails; when its answer was lost with the server
    // connection, the server is asked after reconnecting whether the transaction was saved:
    // saved counts as committed, not saved throws DbError (lost), and a server that cannot be
    // reached throws DbError (lost, inDoubt) with the doubt kept by the Database.
    void commit();
    // The same, with the way to tell after a lost answer whether the work was saved: `written`
    // runs on the reconnected Database and looks for what the transaction wrote (the key of a
    // new line, for instance). Without it the server's record of the transaction is asked.
    void commit(std::function<bool(Database &)> written);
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
