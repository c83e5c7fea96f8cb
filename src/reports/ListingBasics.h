#pragma once

#include "core/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class Database;
struct ReportRows;

// Pieces shared by the sales and purchase listings, the VAT listings and the analyses.
namespace ListingBasics {

// A stored number as Money; NULL and unreadable values count as 0.
Money money(const QVariant &v);
// The same rounded to two places the way the screens and the printed lists round.
Money money2(const QVariant &v);

// A time typed as h:m or h:m:s ("9:5" or "09:05:00") written "hh:mm:ss" so that it compares
// as text with the stored times; no value when it is not a time of day.
std::optional<QString> timeKey(const QString &typed);

// The kind digit (fifth character of the document number) of the documents the shop lists:
// sales "1" or "2", purchases "3" or "4", by the shop's VAT setting ("1" = VAT).
QString kindDigit(bool sales, const QString &haveVat);

// The offices found on a header table ("invoice" or "order0"), trimmed, ascending, blanks
// left out. The table name is one of those two fixed names, never user text.
QStringList offices(Database &db, const QString &headerTable);

// Document totals of a listing: the sum of the line amounts before VAT, the header discounts
// (each document once), the amount after the discount, the VAT of the lines, and the net.
struct Totals
{
    Money sum;
    Money discount;
    Money afterDiscount;
    Money tax;
    Money net;
    int documents = 0;
    int lines = 0;
};

// Sums `beforeField` and `taxField` over the rows and each document's `discountField` once
// (documents told apart by `documentField`); the net adds the VAT once.
Totals sumRows(const ReportRows &rows, const QString &documentField, const QString &beforeField,
               const QString &taxField, const QString &discountField);

// Captions of the totals block in the screen language: sum, discount, after discount, VAT, net.
QStringList totalCaptions();

} // namespace ListingBasics
