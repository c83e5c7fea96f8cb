#pragma once

#include "core/Money.h"

#include <QString>

class QLabel;
class QLineEdit;

// The fields the stock-in window and its parts are built from, and the texts amounts are shown
// with.
namespace StockInFields {

// A line edit named `name`.
QLineEdit *edit(const char *name, int maxLength = 0, bool readOnly = false);
// A caption right-aligned before its field.
QLabel *caption(const QString &text);
// "##,###,##0.00"
QString grouped(Money m);
// The plain number an amount is typed with.
QString plain(Money m);

} // namespace StockInFields
