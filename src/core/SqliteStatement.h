#pragma once

#include "SqlStatement.h"

struct sqlite3_stmt;

// A kept statement on a database file: the engine's own statement on the connection's handle,
// prepared once for the connection's life. Text is bound and read as UTF-8, the file's own
// encoding; a value is converted only when it is read.
class SqliteStatement final : public SqlStatement
{
public:
    SqliteStatement(Database &db, const QString &sql); // prepares; throws DbError
    ~SqliteStatement() override;

    void exec(const QVariantList &binds = {}) override;
    void exec(const QVariantMap &binds) override;
    bool next() override;
    QVariant value(int column) const override;
    double real(int column) const override;
    qint64 integer(int column) const override;
    QString text(int column) const override;
    bool isNull(int column) const override;
    void finish() noexcept override;
    qint64 lastInsertId() override;

private:
    [[noreturn]] void fail(int rc);
    void bind(int index, const QVariant &value);
    void stepFirst();

    sqlite3_stmt *m_stmt = nullptr;
    bool m_rowReady = false; // exec() stepped onto the first row; next() hands it out
};
