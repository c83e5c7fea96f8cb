#pragma once

#include <QString>

class Database;

// What a customer likes, as the favourites pop-up of the detailed counter shows it.
struct CustomerFavourites
{
    QString name; // CUST_NAME
    QString favourite; // CUST_FAVORITE

    // The customer with this code; both texts empty when there is none. Throws DbError.
    static CustomerFavourites read(Database &db, const QString &customerCode);
};
