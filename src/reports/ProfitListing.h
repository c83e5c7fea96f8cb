#pragma once

#include "core/Money.h"
#include "rows/ReportRows.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <functional>

class Database;

// Profit before VAT of every sold line of a date range: what the quantity cost to buy, what it
// sold for, and the difference, all without VAT.
//  - Buying price of a named lot: the price of that lot's earliest receipt (by date, time and
//    line), so a run is repeatable. Without a lot: the quantity-weighted mean of the product's
//    receipts without a lot; 0 when there is none or their quantities add up to 0.
//  - A line written with VAT in its price has the VAT taken out (receipts and sales alike):
//    a line's amount before VAT is its total less its tax.
//  - The costs of every product and lot are kept by the receipts (LotCost): a whole read takes
//    them into memory once, then the range's sale lines; a page and the totals join them to
//    the lines in the statement.
//  - Nothing is rounded to two places: a line's sale total is its total less its tax, its buying
//    total the unit cost times the quantity (to the ten-thousandth, halves to even, as Money
//    multiplies); the totals are the exact sums of the rows' figures, whether summed from the
//    rows (run) or by the engine (totals).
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
        int lines = 0; // rows of the listing
    };

    explicit ProfitListing(Database &db)
        : m_db(db)
    { }

    // Every row and the totals summed from them.
    Result run(const Query &q);
    // The totals and the row count alone, summed by the engine from the same figures as the
    // rows', without reading the rows.
    Result totals(const Query &q);
    // `count` rows from row `offset` on, in the listing's order (the grid's rows as it scrolls).
    ReportRows page(const Query &q, int offset, int count);
    // Every row in the listing's order handed to `take` as it is read, none kept (a CSV file
    // written line by line).
    void stream(const Query &q, const std::function<void(const QVariantList &)> &take);

    static QStringList fields();

private:
    struct Statement
    {
        QString fromWhere;
        QString orderBy; // the listing's order over the lines `l` and headers `h`
        QString pageOrder; // the same over the columns of a page of them
        QVariantMap binds;
    };
    Statement statement(const Query &q) const;
    // Makes the kept costs current once for this listing (and its copies made after): the pages
    // of one listing all read the costs its totals were summed from.
    void costsCurrent();
    void read(const Statement &st, const QString &tail, const QVariantMap &binds,
              const std::function<void(const QVariantList &)> &take, Result *sums);

    Database &m_db;
    bool m_costsCurrent = false;
};
