#pragma once

#include "core/Database.h"
#include "core/Money.h"

#include <QList>
#include <QString>
#include <QStringList>

// Which line rows a fixed-point balance counts.
enum class LineCount {
    Posted, // receipt lines with stk_post 2 in, sale lines with stk_post 1 out
    AnyPost, // every order1 line in and every invoice1 line out, whatever stk_post holds
};

// Which lot a per-product list figure is taken for.
enum class LotScope {
    DefaultLot, // the product's lot_default
    NoLot, // the no-lot lot (empty attrib)
    AllLots, // every lot of the product
};

// One row of onHandList(): a product and its quantity.
struct ProductQuantity
{
    QString proNo;
    Money quantity;
};

// Stock is never stored: every figure here is summed from the line rows of order1 (in) and
// invoice1 (out) at the moment it is asked for, plus the quantity keyed on the product row
// (pro_total) where the figure includes it. Each figure is one statement with the product code
// and the lot bound as parameters, and uses the (pro_no, attrib, stk_post) index of the line
// tables.
//
// Fixed-point figures convert every pro_qty to a whole number of ten-thousandths (nearest,
// halves to even) inside the engine (rankha_units, which every connection has), so the sums are
// exact integers; double figures are plain floating-point sums.
//
// A StockModel keeps prepared statements on the connection it was given: it must not outlive
// that Database.
class StockModel
{
public:
    explicit StockModel(Database &db);
    ~StockModel();
    StockModel(const StockModel &) = delete;
    StockModel &operator=(const StockModel &) = delete;

    Database &database() const { return m_db; }

    // Received minus sold for product p and lot l (an empty lot is its own lot), fixed point.
    Money lotBalance(const QString &proNo, const QString &lot, LineCount count = LineCount::Posted);
    // pro_total of the product row + lotBalance. A code without a product row adds nothing.
    Money onHand(const QString &proNo, const QString &lot, LineCount count = LineCount::Posted);

    // Lot balance in double precision (the product look-up window).
    double lotBalanceDouble(const QString &proNo, const QString &lot);
    // pro_total + every order1 line − every invoice1 line of p, all lots, whatever stk_post.
    double productBalance(const QString &proNo);
    // The same sums restricted to one lot, plus pro_total (product register, default lot).
    double productLotBalance(const QString &proNo, const QString &lot);
    // Posted receipt lines − posted sale lines of p over all lots, without pro_total.
    double productLineBalance(const QString &proNo);

    // The distinct lots of p's receipt lines (any stk_post), ascending.
    QStringList lotList(const QString &proNo);

    // Net unit cost of a received lot: the first posted receipt line of a named lot, the mean
    // over the posted receipt lines of the no-lot lot, 0 without lines. Fixed point.
    Money receiptUnitCost(const QString &proNo, const QString &lot);

    // The quantity of every product in one grouped statement, ordered by pro_no:
    // pro_total (when withKeyed) + the lines of the chosen lot scope, counted as `count` says.
    QList<ProductQuantity> onHandList(LotScope scope = LotScope::DefaultLot, LineCount count = LineCount::Posted,
                                      bool withKeyed = true);

    // Name of the fixed-point conversion function every connection has (from its dialect):
    // rankha_units(x) is x as a whole number of ten-thousandths.
    static constexpr const char *unitsFunction = "rankha_units";

private:
    Database &m_db;
};
