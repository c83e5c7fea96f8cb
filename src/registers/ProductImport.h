#pragma once

#include "registers/CsvImport.h"

#include <QDate>
#include <QSet>
#include <QString>

class Database;

// Products read from a CSV file through CsvImport, with their opening stock: when the file has a
// quantity column (and perhaps lot, expiry date and cost), the products the import adds are
// received into stock by one stock receipt of the import date, written in the same transaction
// as the products, one line per product and lot.
namespace ProductImport {

// The columns of a product file, in table order.
enum Column { Code, Name, Unit, Price, Cost, Quantity, Lot, Expiry };
const CsvImport::Table &table();

// The column a header names (Thai or English), -1 for none.
int columnFor(const QString &header);

// The rows of a CSV text, columns matched by header, checked against the stored codes.
CsvImport::Preview preview(const QString &text, const QSet<QString> &existing);
// The stored product codes, upper case. Throws DbError.
QSet<QString> storedCodes(Database &db);

// Whether the import would write an opening stock receipt: some new product of an accepted row
// has a quantity above zero.
bool hasOpeningStock(const CsvImport::Preview &preview);

// The receipt kind opening stock is entered under: a purchase under flat-rate tax, so that it
// carries no input VAT.
constexpr int receiptKind = 3;

// Writes the accepted rows in one transaction: all or none. An existing code is skipped, or its
// name, unit and prices the file gives are updated. When hasOpeningStock(), one stock receipt
// dated `date` holds the opening quantities of the added products, under the series' next
// number, or under `proposedNumber` (what NumberSeries::next gave, such as the first number of a
// series not started yet) when that is higher, as a receipt saved at the stock-in window is; the
// stock, lot costs and stock card count it from then on. Quantities of products stored already
// are not received (the preview warns of them).
CsvImport::Outcome import(Database &db, const CsvImport::Preview &preview, CsvImport::Existing existing,
                          const QString &proposedNumber = QString(), const QDate &date = QDate::currentDate());

// The supplier name the opening stock receipt shows.
QString openingStockName();

} // namespace ProductImport
