#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class Database;
class SqlDialect;

// The boxes of the product search window.
struct ProductSearchQuery
{
    QString brand; // PRO_BRAND
    QString model; // PRO_TYPE
    QString useFor; // PRO_FUNCTION
    QString name; // PRO_NAME
    QString code; // PRO_NO
    bool any = false; // "or": a product matching any filled box; otherwise every filled box
};

// The product search of the back office (window `search`): a condition for each filled box
// only, from fixed statement fragments, with the typed texts bound as values.
namespace ProductSearch {

struct Statement
{
    QString sql;
    QVariantMap binds;
};

// The statement for a query; none when every box is empty.
std::optional<Statement> build(const SqlDialect &dialect, const ProductSearchQuery &query);
// The matching products (code, name) in code order. Throws DbError.
QList<QPair<QString, QString>> run(Database &db, const ProductSearchQuery &query);

// The stored values the pick lists offer. Throws DbError.
QStringList brands(Database &db);
QStringList models(Database &db, const QString &brand);
QStringList usesFor(Database &db, const QString &brand, const QString &model);

QString copiedMessage();

} // namespace ProductSearch
