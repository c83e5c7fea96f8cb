#pragma once

#include "SqlDialect.h"

struct sqlite3;

// The engine of a shop file: SQLite through Qt's QSQLITE driver, and its own C interface for
// the statements a connection keeps and the rankha_units function.
class SqliteDialect : public SqlDialect
{
public:
    Engine engine() const override { return Engine::SQLite; }
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    void onOpen(Database &db) const override;
    std::unique_ptr<SqlStatement> prepare(Database &db, const QString &sql) const override;
    bool transactionOpen(const Database &db) const override;
    void setLockWait(Database &db, int milliseconds) const override;
    bool isBusy(const QSqlError &error) const override;
    bool isFileUnusable(const QSqlError &error) const override;
    QStringList tableNames(Database &db) const override;
    QSet<QString> indexNames(Database &db, const QStringList &tables) const override;

    // The engine's handle of an open file (nullptr when the connection is closed or not a file).
    static sqlite3 *handleOf(const Database &db);
    // True when an engine result code means another connection holds the lock (busy, locked).
    static bool isBusyCode(int rc);
};
