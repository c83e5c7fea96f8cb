#pragma once

#include "reports/ListingBasics.h"
#include "rows/ReportRows.h"

#include <QDate>
#include <QString>

class Database;
struct AppContext;

// Purchases (receipt lines) or sales (sale lines) of a date range with their lot or serial
// number, for one office or all, in document order, with each line's figures as charged
// (ListingBasics::lineFigures) and the totals block summed from them. Reads only.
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

    Result run(const Query &q);
    Mode mode() const { return m_mode; }
    // "invoice" or "order0": where the office list comes from.
    QString headerTable() const;
    static QStringList fields();

private:
    Database &m_db;
    const AppContext &m_ctx;
    Mode m_mode;
};
