/*
 * Reads one customer's name and favourite text by code for the favourites pop-up; the code is
 * trimmed before it is matched, and a missing row leaves both texts empty.
 */
#include "pos/CustomerFavourites.h"

#include "core/Database.h"

#include <QSqlQuery>

CustomerFavourites CustomerFavourites::read(Database &db, const QString &customerCode)
{
    CustomerFavourites f;
    QSqlQuery q = db.exec(QStringLiteral("SELECT cust_name, cust_favorite FROM customer WHERE cust_no = :c"),
                          {{QStringLiteral("c"), customerCode.trimmed()}});
    if (q.next()) {
        f.name = q.value(0).toString();
        f.favourite = q.value(1).toString();
    }
    return f;
}
