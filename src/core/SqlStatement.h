#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

class Database;

// One prepared statement kept by a Database for its life (see Database::statement): the hot
// paths of the counter and the stock guard run through it. Each engine has its own kind, made
// by the connection's dialect (SqlDialect::prepare): on a file it drives the engine's own
// statement on the connection's handle (no result record or row cache is built, a value is
// converted only when it is read); on a server it is a prepared query of the Qt driver.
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
    virtual ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    // Binds the values in order ("?" placeholders; a null QVariant is NULL), runs the statement
    // and positions it before its first row. Throws DbError (busy when another connection holds
    // the lock) on failure, leaving the statement reset.
    virtual void exec(const QVariantList &binds = {}) = 0;
    // The same with named (":name") placeholders; the keys may leave out the colon.
    virtual void exec(const QVariantMap &binds) = 0;
    // Moves to the next row; false after the last (the statement is then reset).
    virtual bool next() = 0;
    // The current row's values (0-based columns).
    virtual QVariant value(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    virtual QString text(int column) const = 0;
    virtual bool isNull(int column) const = 0;
    // Ends the use before the last row; the statement releases its read and can run again.
    virtual void finish() noexcept = 0;
    // The key of the row the INSERT just run wrote: the first column of the row its RETURNING
    // clause gives back, or (without one) the key the engine reports for the connection's last
    // insert. Add the clause through SqlDialect::returningClause.
    virtual qint64 lastInsertId() = 0;
    // The connection under the statement was opened again (after a lost server connection):
    // what was prepared on the old one is dropped, and the statement is prepared on the new one
    // when it runs next.
    virtual void connectionReplaced() { }

    // A statement whose best plan depends on its values (a period of a listing: a day or five
    // years): the engine plans each run for the values bound, not once for any values. An engine
    // that plans every run anyway ignores it.
    void planForValues() { m_planForValues = true; }

    // True between exec() and the end of its rows.
    bool isActive() const { return m_active; }
    const QString &sql() const { return m_sql; }

protected:
    SqlStatement(Database &db, const QString &sql);

    Database &m_db;
    QString m_sql;
    bool m_active = false; // rows may follow
    bool m_planForValues = false;
};

// Finishes a statement when the scope ends, however it ends (a value that cannot be read throws
// between two rows): the statement then holds no read open on the file.
class SqlFinish
{
public:
    explicit SqlFinish(SqlStatement &statement)
        : m_statement(statement)
    { }
    ~SqlFinish() { m_statement.finish(); }
    SqlFinish(const SqlFinish &) = delete;
    SqlFinish &operator=(const SqlFinish &) = delete;

private:
    SqlStatement &m_statement;
};
