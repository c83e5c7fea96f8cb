#pragma once

#include <QList>
#include <QVariantMap>

class Database;

// The product register as a document's line panel looks it up: the column a typed text is
// searched in, and the list of products the panel picks from.
class ProductLookUp
{
public:
    enum class By { Code, Name, Group };
    // The column of a "by" choice: 0 code, 1 name, 2 group; anything else searches the code.
    static By byIndex(int index);
    // The key of the column in the rows of list().
    static QString key(By by);

    explicit ProductLookUp(Database &db)
        : m_db(db)
    { }

    // Code, name, group, brand and location of every product (keys PRO_NO, PRO_NAME,
    // PRO_GROUP, PRO_BRAND, INVEN_NO), ordered by the column and then by code.
    QList<QVariantMap> list(By order) const;

private:
    Database &m_db;
};
