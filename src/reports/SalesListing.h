#pragma once

#include "reports/ListingBasics.h"
#include "rows/ReportRows.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

class Database;
struct AppContext;

// The sales listing by date and time, salesperson, customer or product: every sale line of the
// shop's kind in a date-and-time range, with its header, the line's figures as charged (total,
// VAT, and the amount before VAT as their difference; ListingBasics::lineFigures) and the
// totals block summed from those figures. The credit notes of the range that correct sales of
// the shop's kind are listed as their own rows with negative quantities and values
// (ListingBasics::salesKindSql, lineTaxSql). Reads only.
class SalesListing
{
public:
    enum class SearchType { Salesperson, Customer, Product };
    enum class SearchBy { Code, Name, All };
    enum class Order { BillNo, Date, Time, Salesperson, Customer, ProductCode, ProductName };

    struct Query
    {
        QDate from;
        QString fromTime = QStringLiteral("00:00:00");
        QDate to;
        QString toTime = QStringLiteral("23:59:59");
        SearchType type = SearchType::Customer;
        SearchBy by = SearchBy::All;
        QString text;
        QString office; // empty: every office
        Order order = Order::ProductName;
    };

    enum class Outcome { Listed, BadFromTime, BadToTime };

    struct Result
    {
        Outcome outcome = Outcome::Listed;
        ReportRows rows;
        ListingBasics::Totals totals;
    };

    SalesListing(Database &db, const AppContext &ctx);

    // Every row and the totals summed from them.
    Result run(const Query &q);
    // The totals alone, summed by the engine (the same figures as run()'s), without the rows.
    Result totals(const Query &q);
    // `count` rows from row `offset` on, in the listing's order (the grid's rows as it scrolls).
    ReportRows page(const Query &q, int offset, int count);
    // Every row in the listing's order handed to `take` as it is read, none kept (a CSV file
    // written line by line).
    void stream(const Query &q, const std::function<void(const QVariantList &)> &take);

    // The message for an outcome other than Listed, in the screen language.
    static QString message(Outcome o);
    // The field names of a row, in order (computed amounts first, then the header, then the
    // line columns, those the header also has renamed LINE_...).
    static QStringList fields();

private:
    struct Statement
    {
        ListingBasics::TotalsFrom from;
        QString fromWhere;
        QString orderBy;
        QVariantMap binds;
        bool wholeDocuments = true;
    };
    std::optional<Statement> statement(const Query &q, Outcome &outcome) const;
    void read(const Statement &st, const QString &tail, const QVariantMap &binds,
              const std::function<void(const QVariantList &)> &take, ListingBasics::TotalsSum *totals);

    Database &m_db;
    const AppContext &m_ctx;
};
