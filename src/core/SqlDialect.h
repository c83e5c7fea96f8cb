#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class Database;
class QSqlError;
class SqlStatement;

// What differs between the two engines the program runs on. Every statement is written once
// in the SQL both share; the few spots where they part ways ask the dialect of their Database
// (`db.dialect()`), and only the dialects and the statements they make talk to an engine.
// The base class holds the defaults (for the SQL texts, the file's); SqliteDialect and
// PostgreSqlDialect each add what their engine does differently. forDriver() picks one.
class SqlDialect
{
public:
    enum class Engine { SQLite, PostgreSQL };

    virtual ~SqlDialect() = default;

    // The dialect for a Qt SQL driver name ("QSQLITE", "QPSQL").
    static std::unique_ptr<SqlDialect> forDriver(const QString &driverName);

    virtual Engine engine() const = 0;
    bool isServer() const { return engine() == Engine::PostgreSQL; }
    // "QSQLITE" or "QPSQL".
    virtual QString driverName() const = 0;

    // --- connection ----------------------------------------------------------------------------
    // Engine-specific set-up run every time a connection opens (SQLite: the rankha_units
    // function; PostgreSQL: the lock wait and the notice level).
    virtual void onOpen(Database &db) const = 0;
    // A statement kept for the life of the connection (Database::statement), of this engine's
    // kind. Prepares it; throws DbError.
    virtual std::unique_ptr<SqlStatement> prepare(Database &db, const QString &sql) const = 0;
    // True when transaction control (BEGIN, COMMIT, SAVEPOINT ...) can run as a kept statement;
    // otherwise Database sends it as a plain statement (one trip to a server).
    virtual bool keepsTransactionControl() const { return true; }
    // True when the engine itself has a transaction open on the connection (one begun by hand
    // counts too).
    virtual bool transactionOpen(const Database &) const { return false; }

    // --- a connection that goes away --------------------------------------------------------------
    // True when the error means the connection to the server is gone (PostgreSQL: a broken
    // socket, SQLSTATE class 08, 57P01 administrator shutdown, 57P02 crash shutdown, 57P03 cannot
    // connect now). A file never loses its connection.
    virtual bool isConnectionLost(const QSqlError &) const { return false; }
    // True when the error means the database file itself cannot be used (it cannot be read or
    // written: removed media, a full disk, a damaged file).
    virtual bool isFileUnusable(const QSqlError &) const { return false; }
    // The server's name for the connection's session; endSession ends such a session left over
    // from a connection that went away (after a cut network the server may not have noticed yet,
    // and would hold the session's row locks until it does).
    virtual QString sessionName(Database &) const { return QString(); }
    virtual void endSession(Database &, const QString &) const { }
    // Inside a transaction: the server's id of it, to ask after a lost commit answer whether it
    // was committed (transactionCommitted: true, false, or nothing when the server cannot tell).
    virtual QString transactionId(Database &) const { return QString(); }
    virtual std::optional<bool> transactionCommitted(Database &, const QString &) const { return std::nullopt; }

    // --- transactions and locks -------------------------------------------------------------
    // The statement Transaction starts with. SQLite: BEGIN IMMEDIATE, which already takes the
    // one write lock of the file. PostgreSQL: BEGIN; writers are serialised by the row locks below.
    virtual QString beginStatement() const { return QStringLiteral("BEGIN IMMEDIATE"); }
    // Inside a transaction: waits for, then holds until commit, the lock that serialises document
    // numbering (PostgreSQL: the `que` row FOR UPDATE; SQLite: nothing more to do).
    virtual void lockNumbering(Database &db) const;
    // Inside a transaction: the lock that keeps two counters from selling the same last unit of a
    // product (PostgreSQL: the product row FOR UPDATE; SQLite: nothing more to do).
    virtual void lockProduct(Database &db, const QString &proNo) const;
    // Inside a transaction: keeps every other connection from writing until commit, as a
    // workstation saving a document does on SQLite (BEGIN IMMEDIATE already did that; the server
    // locks every table in EXCLUSIVE mode, which still lets others read).
    virtual void lockAllWriters(Database &db) const;
    // Sets how long a statement waits for another connection's lock before failing as busy.
    virtual void setLockWait(Database &db, int milliseconds) const = 0;
    // True when the error means another connection holds a lock (SQLite busy/locked; PostgreSQL
    // SQLSTATE 55P03 lock not available, 40P01 deadlock, 40001 serialisation failure).
    virtual bool isBusy(const QSqlError &error) const = 0;

    // --- expressions ------------------------------------------------------------------------
    // `expr` (a REAL quantity or amount) as an exact whole number of ten-thousandths, rounded as
    // Money::fromDouble rounds. Both engines have the function rankha_units(x): SQLite gets it
    // from its dialect when the connection opens, PostgreSQL from the schema.
    QString units(const QString &expr) const { return QStringLiteral("rankha_units(") + expr + QLatin1Char(')'); }
    // sum(units(expr)) as a 64-bit integer on both engines (PostgreSQL sums bigint as numeric).
    virtual QString sumUnits(const QString &expr) const;
    // units(expr) rounded to whole hundredths of the amount (to the nearest 100 units, halves
    // away from zero), as Money::round2 rounds; plain integer arithmetic on both engines.
    QString unitsRound2(const QString &expr) const;
    // sum(unitsRound2(expr)) as a 64-bit integer on both engines.
    virtual QString sumUnitsRound2(const QString &expr) const;
    // Case-insensitive match of `lhs` against the pattern `rhs` (a bound parameter), with "\" as
    // the escape character: build the pattern with likePattern() so % and _ typed by a user are
    // matched literally. SQLite: LIKE (ASCII case folding); PostgreSQL: ILIKE.
    virtual QString likeInsensitive(const QString &lhs, const QString &rhs) const;
    // `text` with \, % and _ escaped for likeInsensitive(), wrapped per `where`.
    enum class Match { Contains, StartsWith, Exact };
    static QString likePattern(const QString &text, Match where = Match::Contains);
    // A date stored as dd/MM/yyyy text as a sortable yyyyMMdd key (the same on both engines).
    static QString dateKey(const QString &column);
    // `expr` cast to text / to a 64-bit integer, written the way both engines accept.
    virtual QString castText(const QString &expr) const
    {
        return QStringLiteral("CAST(") + expr + QStringLiteral(" AS TEXT)");
    }
    virtual QString castInteger(const QString &expr) const
    {
        return QStringLiteral("CAST(") + expr + QStringLiteral(" AS INTEGER)");
    }
    // True when the text `expr` is exactly `count` digits 0-9 (SQLite GLOB; PostgreSQL ~).
    virtual QString digitsOnly(const QString &expr, int count) const;
    // Larger / smaller of two values (SQLite max(a,b); PostgreSQL GREATEST/LEAST).
    virtual QString greatest(const QString &a, const QString &b) const;
    virtual QString least(const QString &a, const QString &b) const;
    // The column that numbers the rows of a table without a key of its own in the order they
    // were stored: SQLite's rowid; on PostgreSQL an identity column rankha_row that the server
    // schema adds to such tables (and migrate fills from the rowid).
    virtual QString rowIdColumn() const { return QStringLiteral("rowid"); }

    // --- keys ------------------------------------------------------------------------------
    // Appended to an INSERT that should hand back its generated key column (PostgreSQL:
    // " RETURNING AUTO"); empty on SQLite, which reports the key through the driver.
    virtual QString returningClause(const QString &keyColumn) const;

    // --- schema ------------------------------------------------------------------------------
    // The delivered table script rewritten for this engine (PostgreSQL: REAL as DOUBLE
    // PRECISION, INTEGER PRIMARY KEY as an identity column, plus the rankha_units function).
    virtual QString tablesDdl(const QString &sqliteScript) const { return sqliteScript; }
    // Tables of the open database, lower-case names.
    virtual QStringList tableNames(Database &db) const = 0;
    // Names (lower case) of the indexes that exist on the given tables (as the database names
    // them).
    virtual QSet<QString> indexNames(Database &db, const QStringList &tables) const = 0;
    // After rows with explicit keys were copied in: moves each identity sequence past the
    // highest key (PostgreSQL only).
    virtual void resetKeySequences(Database &) const { }
};
