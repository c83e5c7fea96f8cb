#pragma once

#include "rows/ReportRows.h"

#include <QString>

class Database;

// The product list with quantities on hand, and the lots of one product.
class ProductList
{
public:
    enum Search { Name, NameContains, Code, CodeBegins, Group, All };
    enum Order { ByName, ByCode, ByGroup };

    explicit ProductList(Database &db);

    // Every product column of the products the search finds, plus QTY_ON_HAND: pro_total + all
    // receipt lines − all sale lines of the code, whatever their posting flag, taken for the
    // whole list from one grouped statement. Names sort in Thai dictionary order.
    ReportRows run(int search, const QString &typed, int order);

    // One row per lot of the product's receipt lines: ATTRIB, the cost and five selling prices
    // of the lot's latest receipt line (UNIT_PRICE, PRO_SPRICE, PRO_SP2 … PRO_SP5) and
    // QTY_ON_HAND = posted receipts − posted sales of that lot. Lots in ascending order.
    ReportRows lots(const QString &proNo);

private:
    Database &m_db;
};
