#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <stdexcept>

// A failed statement. `busy` is set when another connection holds the lock the statement
// needed (SQLITE_BUSY or SQLITE_LOCKED after the busy timeout).
class DbError : public std::runtime_error
{
public:
    DbError(const QString &message, const QString &sql, bool busy);
    QString message;
    QString sql;
    bool busy;
};

// One named connection to the database file. Each window owns its own; it is opened when the
// window is created and closed when it is destroyed.
class Database
{
public:
    // path empty: AppContext::databasePath.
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

    // Runs one statement with named (":name") binds; throws DbError on failure. The returned
    // query is positioned before the first row.
    QSqlQuery exec(const QString &sql, const QVariantMap &binds = {});
    // The same with positional ("?") binds.
    QSqlQuery execPositional(const QString &sql, const QVariantList &binds);
    // The first column of the first row, or an invalid QVariant when no row comes back.
    QVariant scalar(const QString &sql, const QVariantMap &binds = {});
    // Runs a script of statements separated by ";" at line ends (comments "--" allowed).
    void execScript(const QString &script);

    // Adds the indexes the program relies on when they are missing; never creates tables.
    void ensureIndexes();

    // Busy timeout in milliseconds applied at open.
    static constexpr int busyTimeoutMs = 5000;

    // The screen-language lock message shown when a write fails.
    static QString lockMessage();

private:
    [[noreturn]] void fail(const QSqlQuery &q, const QString &sql);
    bool openImpl(QString *error, bool mustExist);

    QString m_path;
    QString m_name;
};

// BEGIN IMMEDIATE on construction; ROLLBACK in the destructor unless commit() was called.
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
