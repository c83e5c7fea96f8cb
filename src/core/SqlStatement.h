#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

class Database;
struct sqlite3_stmt;

// One prepared statement kept by a Database for its life (see Database::statement): the hot
// paths of the counter and the stock guard run through it. On a file it drives the engine's
// own statement on the connection's handle: no result record or row cache is built, a value
// is converted only when it is read, and text is bound and read as UTF-8, the file's own
// encoding. On a server it is a prepared QSqlQuery.
//
//     SqlStatement &s = db.statement(sql);
//     s.exec({code, lot});
//     while (s.next()) use(s.real(0), s.text(1));
//     s.finish();
//
// Values read back follow the Qt driver's conventions: an INTEGER column is a qlonglong, a
// REAL a double, a TEXT a QString and NULL a null QVariant of type QString.
class SqlStatement
{
public:
    SqlStatement(Database &db, const QString &sql); // prepares; throws DbError
    ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    // Binds the values in order ("?" placeholders; a null QVariant is NULL), runs the statement
    // and positions it before its first row. Throws DbError (busy when another connection holds
    // the lock) on failure, leaving the statement reset.
    void exec(const QVariantList &binds = {});
    // The same with named (":name") placeholders; the keys may leave out the colon.
    void exec(const QVariantMap &binds);
    // Moves to the next row; false after the last (the statement is then reset).
    bool next();
    // The current row's values (0-based columns).
    QVariant value(int column) const;
    double real(int column) const;
    qint64 integer(int column) const;
    QString text(int column) const;
    bool isNull(int column) const;
    // Ends the use before the last row; the statement releases its read and can run again.
    void finish() noexcept;
    // The key of the row the last INSERT on this connection wrote (file), or the first column
    // of the row a RETURNING clause gives back (server).
    qint64 lastInsertId();

    // True between exec() and the end of its rows.
    bool isActive() const { return m_active; }
    const QString &sql() const { return m_sql; }

private:
    [[noreturn]] void failFile(int rc);
    void bindFile(int index, const QVariant &value);
    void stepFirst();

    Database &m_db;
    QString m_sql;
    sqlite3_stmt *m_stmt = nullptr;   // the file
    std::optional<QSqlQuery> m_query; // the server
    int m_parameters = 0;             // the server statement's placeholders
    bool m_active = false;            // rows may follow
    bool m_rowReady = false;          // exec() stepped onto the first row; next() hands it out
};

// Finishes a statement when the scope ends, however it ends (a value that cannot be read throws
// between two rows): the statement then holds no read open on the file.
class SqlFinish
{
public:
    explicit SqlFinish(SqlStatement &statement) : m_statement(statement) {}
    ~SqlFinish() { m_statement.finish(); }
    SqlFinish(const SqlFinish &) = delete;
    SqlFinish &operator=(const SqlFinish &) = delete;

private:
    SqlStatement &m_statement;
};
