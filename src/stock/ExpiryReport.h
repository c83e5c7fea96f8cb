#pragma once

#include "rows/ReportRows.h"

#include <QDate>
#include <QString>

class Database;

// Received lots that expire on or before a date, with what remains of each lot.
//
// One row per lot (product and lot number; the no-lot lot of a product is one lot too). Its
// expiry date is the earliest readable expiry date of the lot's receipt lines; its document is
// the receipt that carries that date. What remains is counted once per lot: every receipt line
// of the lot minus every sale line of the lot, whatever the posting flag, in fixed point.
// Receipt lines without an expiry date are not listed. A lot whose expiry text cannot be read
// as dd/mm/yyyy is listed with EXP_BAD = "1" rather than dropped, whatever the bound.
class ExpiryReport
{
public:
    enum Search { ByName, ByCode, ByExpiry, All };
    enum Order { OrderName, OrderCode, OrderExpiry };

    explicit ExpiryReport(Database &db);

    // Rows INV_NO, PRO_NO, PRO_NAME, ATTRIB, MTOTAL, PRO_UNIT, EXP_DATE, EXP_BAD. Search: name
    // contains, code begins with, expiry text equals the typed text (wildcards literal); All
    // ignores the text.
    ReportRows run(int search, const QString &typed, const QDate &bound, int order);

    // The date of a "dd/mm/yyyy" text, invalid when it cannot be read.
    static QDate readDate(const QString &text);

private:
    Database &m_db;
};
