#pragma once

#include "reports/ListingBasics.h"
#include "rows/ReportRows.h"

#include <QDate>
#include <QString>

class Database;
struct AppContext;

// The sales listing by date and time, salesperson, customer or product: every sale line of the
// shop's kind in a date-and-time range, with its header, the line's figures as charged (total,
// VAT, and the amount before VAT as their difference; ListingBasics::lineFigures) and the
// totals block summed from those figures. Reads only.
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

    Result run(const Query &q);

    // The message for an outcome other than Listed, in the screen language.
    static QString message(Outcome o);
    // The field names of a row, in order (computed amounts first, then the header, then the
    // line columns, those the header also has renamed LINE_...).
    static QStringList fields();

private:
    Database &m_db;
    const AppContext &m_ctx;
};
