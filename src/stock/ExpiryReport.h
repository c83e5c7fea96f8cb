#pragma once

#include "rows/ReportRows.h"

#include <QDate>
#include <QString>

class Database;

// Received lots that expire on or before a date, with what remains of each.
//
// A lot (product and lot number; the no-lot lot of a product is one lot too) may come in on
// several receipts with different expiry dates. Its lines are taken together per expiry date
// (one row per lot and date; the document is the first receipt of that date), and what was sold
// of the lot comes off the earliest expiry date first, so each row shows what is left of that
// date's receipts. Receipt and sale lines of every posting flag count, in fixed point. Rows with
// nothing left are not listed, nor receipt lines without an expiry date (their units are the
// last to be sold). A date whose text cannot be read as dd/mm/yyyy is listed with EXP_BAD = "1",
// whatever the bound; its units come off after the readable dates.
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
