#pragma once

#include "core/Money.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class Database;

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

// The sale headers `h` a sales listing reads: documents of the kind bound as `:kind` and the
// credit notes (kind 9) that correct a document of that kind (their REF_BILL), bound as
// `:creditOf` with the same digit.
QString salesKindSql();

// What a sale line `l` charged, as SQL over the line and its own header `h`: the stored total
// and VAT of a sale line. A credit-note line holds its amount before VAT in PRICE (negative)
// and no VAT of its own: its VAT is its share of the credit note's VAT (PRICE x header TAX /
// header TOTAL), and its total the amount and that VAT. The same expressions serve the rows and
// the sums, so both read the same figures.
QString lineTaxSql();
QString lineTotalSql();

// The offices found on a header table ("invoice" or "order0"), trimmed, ascending, blanks
// left out. The table name is one of those two fixed names, never user text.
QStringList offices(Database &db, const QString &headerTable);

// A line as the listings show it: its total as charged (the stored total rounded to two
// places), its VAT rounded the same way, and the amount before VAT as the difference of the
// two, so that before + tax = total on every row. Without VAT the tax is 0.
struct LineFigures
{
    Money before;
    Money tax;
    Money total;
};
LineFigures lineFigures(const QVariant &storedTotal, const QVariant &storedTax, bool withVat);

// Document totals of a listing: the sum of the line amounts before VAT, the header discounts
// (each document once), the amount after the discount, the VAT of the lines, and the net; all
// sums of the rows as they are shown, so the block foots with the rows. Beside them the same
// documents' own VAT and grand total from their headers (each rounded to two places): the
// lines and the documents may differ by the rounding each document makes of its VAT.
struct Totals
{
    Money sum;
    Money discount;
    Money afterDiscount;
    Money tax;
    Money net;
    int documents = 0;
    int lines = 0;
    Money documentTax;
    Money documentNet;
    // Every line of each listed document is listed (no search by product narrowed them).
    bool wholeDocuments = true;

    // True when the listed lines and their documents' headers give another VAT or net.
    bool differsFromDocuments() const
    {
        return wholeDocuments && documents > 0 && (documentTax != tax || documentNet != net);
    }
};

// Adds up a listing's rows as they are made: the figures of each line, and for the first line
// of each document its header discount, VAT and grand total.
class TotalsSum
{
public:
    void add(const QString &document, const LineFigures &line, const QVariant &headerDiscount,
             const QVariant &headerTax, const QVariant &headerNet);
    Totals result(bool wholeDocuments = true) const;

private:
    Totals m_totals;
    QSet<QString> m_seen;
};

// Where a listing's rows come from, for the engine's totals: the header and line tables (joined
// as `h` and `l` on the document number), the conditions on the header alone (the period, the
// kind) and those that also look at the lines (empty when none).
struct TotalsFrom
{
    QString header;
    QString lines;
    QString headerWhere;
    QString lineWhere;

    // "FROM <header> h JOIN <lines> l ON ... WHERE ..." of the listed lines.
    QString fromWhere() const;
};

// The same totals summed by the engine, without reading the rows, with the bound values. Every
// figure is rounded to two places line by line (and header by header) exactly as lineFigures()
// and TotalsSum round them, so the block equals the one summed from the rows.
Totals engineTotals(Database &db, const TotalsFrom &from, const QVariantMap &binds, bool withVat,
                    bool wholeDocuments = true);

// The note under the totals when the documents' own figures differ from the lines' (empty when
// they agree), in the screen language, with the documents' VAT and net.
QString documentsNote(const Totals &totals);

// Captions of the totals block in the screen language: sum, discount, after discount, VAT, net.
QStringList totalCaptions();

} // namespace ListingBasics
