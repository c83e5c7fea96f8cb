#pragma once

#include "core/Money.h"

#include <QString>

class QLabel;
class QLineEdit;

// The fields the sales-document window and its parts are built from, and the texts amounts
// and quantities are typed and shown with.
namespace SalesFields {

// A line edit named `name`; a read-only one takes the focus only by click.
QLineEdit *edit(const QString &name, bool readOnly, int maxLength = 0);
// A caption right-aligned before its field.
QLabel *caption(const QString &text);
// A bold framed amount (totals).
QLabel *amount(const QString &name);
// The two-place text a Money is typed and shown with.
QString plain2(Money m);
QString quantityText(Money m);

} // namespace SalesFields
