#pragma once

#include "core/Money.h"
#include "rows/ReportRows.h"

#include <QString>

class Database;

// The stock card of one product over a date range: every purchase line (documents of kind 3
// and 4) in and every sale line (kinds 1 and 2) out, with a running balance. Stock-take
// adjustments (series STAJ0) come in from order1 (a surplus) and go out from invoice1 (a shortage).
//
// The first row is the product's keyed quantity pro_total; the second the movements before the
// range (in, out), so that its balance is the balance brought forward. Then the lines of the
// range in date order (date key of the document), then time, receipts before sales at the same
// moment, then document number. On VAT documents (kind 2 and 4) of a VAT shop TAX is the line's
// stored VAT rounded to two places (as the VAT listing rounds), and PRICE the line price net of
// it (prices with VAT: the price rounded to two places less TAX); other lines keep their price
// and have no VAT. Rows are kept in memory, never in a shared work table.
class StockCard
{
public:
    struct Settings
    {
        QString haveVat; // "1": the shop works with VAT
        QString typeVat; // "1": prices include VAT
    };
    struct Result
    {
        ReportRows rows; // INV_NO, INV_DATE, INV_TIME, CUST_NAME, PRO_NO, PRO_NAME, QTY_IN, QTY_OUT,
            // BALANCE, PRICE, TAX, DUE_DATE, CUST_NO, PRO_QTY, UNIT_PRICE, TAX_RATE
        Money keyed;
        Money broughtForward; // keyed + movements before the range
        Money closing;
        int lines = 0; // document lines listed (without the two opening rows)
    };

    explicit StockCard(Database &db);

    Result run(const QString &proNo, const QString &fromKey, const QString &toKey, const Settings &settings);

    // Net price and VAT of a line (see the class comment).
    static void netOfVat(Money price, Money storedTax, QChar kind, const Settings &settings, Money &net, Money &tax);
    // Distinct product codes of the sale lines, ascending.
    QStringList soldCodes();

private:
    Database &m_db;
};
