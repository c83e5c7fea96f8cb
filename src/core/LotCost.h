#pragma once

#include <QString>
#include <QStringList>

class Database;

// The buying cost of every product and lot received, kept in table lot_cost so that a report
// does not read every receipt line again:
//  - a named lot: COST, the unit cost before VAT of its earliest receipt line (by date, time
//    and line);
//  - no lot (LOT ''): VALUE_SUM and QTY_SUM, the sums of quantity times unit cost and of the
//    quantities of the product's receipt lines without a lot, whose quotient is the mean cost;
//  - LINES, how many receipt lines the row was made from.
// A receipt line's unit cost before VAT is its unit price scaled by what is left of the line's
// amount once its VAT is out (1 for lines whose VAT was added on top or that have none).
//
// Whatever writes, edits or deletes receipt lines calls refresh() for the products it touched
// in the same transaction. ensureCurrent() builds the table when it is missing, and again when
// its lines do not add up to the receipt lines there are (a file written by an older version or
// by a bulk loader).
namespace LotCost {

// Makes the rows of the given products again from their receipt lines (inside the caller's
// transaction). Empty product codes are skipped.
void refresh(Database &db, const QStringList &products);

// Makes every row again from the receipt lines, in a transaction of its own.
void rebuild(Database &db);

// Creates and fills the table when it is missing or out of step with the receipt lines.
// Returns true when it was (re)built. Throws DbError when that cannot be written now.
bool ensureCurrent(Database &db);

// Creates the table and its key when they are missing.
void createTable(Database &db);

} // namespace LotCost
