/*
 * Declares the PostgreSQL form of SqlDialect, which server mode uses through Qt's QPSQL driver.
 * Each override supplies this engine's own SQL text or driver behaviour for a piece that differs
 * between engines: row and writer locks, lock waits, reading errors, session and transaction
 * lookups, expression builders, key returning and schema inspection. The inline members return
 * fixed words, such as BEGIN to open a transaction and rankha_row as the row id column. The static
 * unitsFunctionDdl gives the SQL that creates rankha_units on a server database.
 */
#pragma once

#include "SqlDialect.h"

// The engine of server mode: PostgreSQL through Qt's QPSQL driver.
class PostgreSqlDialect : public SqlDialect
{
public:
    Engine engine() const override { return Engine::PostgreSQL; }
    QString driverName() const override { return QStringLiteral("QPSQL"); }
    void onOpen(Database &db) const override;
    std::unique_ptr<SqlStatement> prepare(Database &db, const QString &sql) const override;
    bool keepsTransactionControl() const override { return false; }
    QString beginStatement() const override { return QStringLiteral("BEGIN"); }
    void lockNumbering(Database &db) const override;
    void lockProduct(Database &db, const QString &proNo) const override;
    void lockAllWriters(Database &db) const override;
    void setLockWait(Database &db, int milliseconds) const override;
    bool isBusy(const QSqlError &error) const override;
    bool isConnectionLost(const QSqlError &error) const override;
    QString sessionName(Database &db) const override;
    void endSession(Database &db, const QString &name) const override;
    QString transactionId(Database &db) const override;
    std::optional<bool> transactionCommitted(Database &db, const QString &id) const override;
    QString sumUnits(const QString &expr) const override;
    QString sumUnitsRound2(const QString &expr) const override;
    QString likeInsensitive(const QString &lhs, const QString &rhs) const override;
    // Wraps the expression unchanged, so castText("qty") gives "CAST(qty AS VARCHAR)"; the caller
    // must pass a complete SQL expression.
    QString castText(const QString &expr) const override
    {
        return QStringLiteral("CAST(") + expr + QStringLiteral(" AS VARCHAR)");
    }
    // BIGINT is a 64-bit integer, the same width as the qint64 that statements hand back for
    // integer columns.
    QString castInteger(const QString &expr) const override
    {
        return QStringLiteral("CAST(") + expr + QStringLiteral(" AS BIGINT)");
    }
    QString digitsOnly(const QString &expr, int count) const override;
    QString greatest(const QString &a, const QString &b) const override;
    QString least(const QString &a, const QString &b) const override;
    // The name of the column that plays the row id on this engine; generated SQL uses it as given.
    QString rowIdColumn() const override { return QStringLiteral("rankha_row"); }
    QString returningClause(const QString &keyColumn) const override;
    QString tablesDdl(const QString &sqliteScript) const override;
    QStringList tableNames(Database &db) const override;
    QSet<QString> indexNames(Database &db, const QStringList &tables) const override;
    void resetKeySequences(Database &db) const override;

    // The SQL that creates rankha_units on a server database.
    static QString unitsFunctionDdl();
};
