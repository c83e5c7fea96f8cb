#pragma once

#include "rows/ReportRows.h"

#include <QString>

class Database;

// The register lists of customers, suppliers and salespersons: one rule over three tables.
// A search choice picks the column and the way the typed text is matched (wildcards typed by
// the user are matched literally; "all" ignores the text), an order choice sorts by name (Thai
// dictionary order), code or group. Every row carries its address text in M_SUM_CUST_ADD1.
class RegisterReport
{
public:
    enum class Kind { Customers, Suppliers, SalesPersons };
    // Search choices in the order the windows offer them.
    enum Search { Name, NameBegins, Code, CodeBegins, Group, ProvinceBegins, All };
    enum Order { ByName, ByCode, ByGroup };

    struct Columns
    {
        QString table, code, name, group, province, add1, add2, zip, tel, fax; // fax empty: none
    };
    static Columns columns(Kind kind);

    RegisterReport(Database &db, Kind kind);

    ReportRows run(int search, const QString &typed, int order);

    // Address line 1, then line 2, the province line and the postcode each after one blank when
    // not empty, then " Tel. " and the number, then " Fax. " and the number when there is one.
    static QString addressText(const QString &add1, const QString &add2, const QString &province, const QString &zip,
                               const QString &tel, const QString &fax);

private:
    Database &m_db;
    Kind m_kind;
};
