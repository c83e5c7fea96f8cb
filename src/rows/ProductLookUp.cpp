/*
 * Maps a search choice to a product column and the row key it uses, and reads the whole product
 * register. Rows are sorted by the chosen column and then by code, with upper-case keys.
 */
#include "rows/ProductLookUp.h"

#include "core/Database.h"

#include <QSqlQuery>

ProductLookUp::By ProductLookUp::byIndex(int index)
{
    // 1 gives Name and 2 gives Group; 0 and any other value, such as -1 or 3, give Code.
    return index == 1 ? By::Name : index == 2 ? By::Group : By::Code;
}

QString ProductLookUp::key(By by)
{
    switch (by) {
    case By::Name:
        return QStringLiteral("PRO_NAME");
    case By::Group:
        return QStringLiteral("PRO_GROUP");
    case By::Code:
        break;
    }
    return QStringLiteral("PRO_NO");
}

QList<QVariantMap> ProductLookUp::list(By order) const
{
    QString orderBy = QStringLiteral("pro_no");
    if (order != By::Code)
        orderBy = key(order).toLower() + QStringLiteral(", pro_no");
    QSqlQuery q = m_db.exec(
        QStringLiteral("SELECT pro_no, pro_name, pro_group, pro_brand, inven_no FROM product ORDER BY ") + orderBy);
    QList<QVariantMap> rows;
    while (q.next()) {
        QVariantMap row;
        row.insert(QStringLiteral("PRO_NO"), q.value(0));
        row.insert(QStringLiteral("PRO_NAME"), q.value(1));
        row.insert(QStringLiteral("PRO_GROUP"), q.value(2));
        row.insert(QStringLiteral("PRO_BRAND"), q.value(3));
        row.insert(QStringLiteral("INVEN_NO"), q.value(4));
        rows << row;
    }
    return rows;
}
