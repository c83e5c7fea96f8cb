#pragma once

#include "SqlStatement.h"

#include <QSqlQuery>
#include <functional>
#include <optional>

// A kept statement on a server: a query prepared once on the connection through the Qt driver.
class PostgreSqlStatement final : public SqlStatement
{
public:
    PostgreSqlStatement(Database &db, const QString &sql); // prepares; throws DbError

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
    void connectionReplaced() override;

private:
    void prepare();
    void run(const std::function<void(QSqlQuery &)> &bind);
    // Sets the connection's plan_cache_mode to `mode` (a fixed word, never user text).
    void planMode(const QString &mode, bool reportFailure);

    std::optional<QSqlQuery> m_query;
    int m_parameters = 0; // the "?" placeholders
};
