#pragma once

#include "registers/CsvImport.h"

#include <QDate>
#include <QSet>

class Database;

// Customers and suppliers read from a CSV file through CsvImport, written with the columns the
// customer and supplier registers write; a new row takes the register's defaults for what the
// file leaves empty.
namespace ContactImport {

enum class Register { Customer, Supplier };

// The columns of a customer or supplier file; each column's key is its stored column name.
const CsvImport::Table &table(Register reg);
QString tableName(Register reg); // "customer", "supply"

QSet<QString> storedCodes(Database &db, Register reg);
CsvImport::Preview preview(Register reg, const QString &text, const QSet<QString> &existing);

// Writes the accepted rows in one transaction: all or none. An existing code is skipped, or the
// columns the file gives are updated (a supplier's overall discount only when it is added).
CsvImport::Outcome import(Database &db, Register reg, const CsvImport::Preview &preview, CsvImport::Existing existing,
                          const QDate &today = QDate::currentDate());

} // namespace ContactImport
