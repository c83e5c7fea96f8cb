#pragma once

#include "rows/ReportRows.h"

class Database;

// Products beside their reorder quantity. The quantity on hand of a product is its keyed
// quantity pro_total plus the receipt lines minus the sale lines of every lot of it, lines of
// every posting flag (as the counter counts them), summed in fixed point for every product in
// one grouped statement. Rows are kept in memory, so two workstations never mix their runs.
class ReorderReport
{
public:
    enum Order { ByCode, ByName };

    explicit ReorderReport(Database &db);

    // Rows PRO_NO, PRO_NAME, MPRO_RORDER, MPRO_TOTAL; with onlyAtReorder only the products whose
    // balance is at or below their reorder quantity (an unreadable reorder quantity counts as 0).
    ReportRows run(bool onlyAtReorder, int order);

private:
    Database &m_db;
};
