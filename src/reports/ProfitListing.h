#pragma once

#include "core/Money.h"
#include "rows/ReportRows.h"

#include <QDate>
#include <QString>

class Database;

// Profit before VAT of every sold line of a date range: what the quantity cost to buy, what it
// sold for, and the difference, all without VAT.
//  - Buying price of a named lot: the price of that lot's earliest receipt (by date, time and
//    line), so a run is repeatable. Without a lot: the quantity-weighted mean of the product's
//    receipts without a lot; 0 when there is none or their quantities add up to 0.
//  - A line written with VAT in its price has the VAT taken out (receipts and sales alike):
//    a line's amount before VAT is its total less its tax.
//  - The costs of every product and lot are kept by the receipts (LotCost) and read once; the
//    list is then one statement over the range's sale lines.
// Every sale line of the range counts, bills still open at the counter included, and so do the
// credit notes of the range: their lines are negative, so the units that came back subtract
// the cost of the lot they went back into (the mean cost without a lot) and their value, and a
// price reduction (no product, no quantity) subtracts its value alone.
class ProfitListing
{
public:
    enum class Order { BillNo, Product };

    struct Query
    {
        QDate from;
        QDate to;
        QString office; // empty: every office
        QString product; // empty: every product; else names beginning with it
        QString lot; // empty: every lot; else lots beginning with it
        Order order = Order::BillNo;
    };

    struct Result
    {
        ReportRows rows;
        Money buyTotal;
        Money saleTotal;
        Money difference; // saleTotal - buyTotal
    };

    explicit ProfitListing(Database &db)
        : m_db(db)
    { }

    Result run(const Query &q);
    static QStringList fields();

private:
    Database &m_db;
};
