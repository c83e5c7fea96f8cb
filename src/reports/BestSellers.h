#pragma once

#include "core/Money.h"
#include "rows/ReportRows.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;
struct AppContext;

// Products ranked by what was bought (receipt lines) or sold (sale lines) in a date range: the
// quantity and the value summed over the period, highest first, ties by product code. The value
// is the sum of the line totals as charged (VAT included, each rounded to two places). Lines
// without a product code (free text) are left out. Sold: the credit notes of the period take
// their returned units and values off their products, and a price reduction its value off the
// products of the sale it corrects, shared in proportion to their values. Reads only.
class BestSellers
{
public:
    enum class Mode { Bought, Sold };
    enum class Order { Quantity, Value };

    struct Query
    {
        QDate from;
        QDate to;
        Order order = Order::Quantity;
    };

    struct Result
    {
        ReportRows rows; // PRO_NO, PRO_NAME, QTY, AMOUNT, RANK
        Money quantity;
        Money amount;
    };

    BestSellers(Database &db, const AppContext &ctx, Mode mode);

    Result run(const Query &q);
    Mode mode() const { return m_mode; }

    static QStringList fields();

private:
    Database &m_db;
    const AppContext &m_ctx;
    Mode m_mode;
};
