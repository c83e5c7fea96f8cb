#pragma once

#include "reports/ListingBasics.h"
#include "rows/ReportRows.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <functional>

class Database;
struct AppContext;

// Purchases (receipt lines) or sales (sale lines) of a date range with their lot or serial
// number, for one office or all, in document order, with each line's figures as charged
// (ListingBasics::lineFigures) and the totals block summed from them. Sales count the credit
// notes of the range as their own negative rows. Reads only.
class SerialListing
{
public:
    enum class Mode { Purchases, Sales };

    struct Query
    {
        QDate from;
        QDate to;
        QString office; // empty: every office
    };

    struct Result
    {
        ReportRows rows;
        ListingBasics::Totals totals;
    };

    SerialListing(Database &db, const AppContext &ctx, Mode mode);

    // Every row and the totals summed from them.
    Result run(const Query &q);
    // The totals alone, summed by the engine (the same figures as run()'s), without the rows.
    Result totals(const Query &q);
    // `count` rows from row `offset` on, in the listing's order (the grid's rows as it scrolls).
    ReportRows page(const Query &q, int offset, int count);
    // Every row in the listing's order handed to `take` as it is read, none kept (a CSV file
    // written line by line).
    void stream(const Query &q, const std::function<void(const QVariantList &)> &take);
    Mode mode() const { return m_mode; }
    // "invoice" or "order0": where the office list comes from.
    QString headerTable() const;
    static QStringList fields();

private:
    ListingBasics::TotalsFrom totalsFrom(const Query &q, QVariantMap &binds) const;
    QString fromWhere(const Query &q, QVariantMap &binds) const;
    void read(const Query &q, const QString &tail, const QVariantMap &more,
              const std::function<void(const QVariantList &)> &take, ListingBasics::TotalsSum *totals);

    Database &m_db;
    const AppContext &m_ctx;
    Mode m_mode;
};
