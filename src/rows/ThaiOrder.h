#pragma once

#include <QString>

struct ReportRows;

// Names in Thai dictionary order: a leading vowel (เ แ โ ใ ไ) is read after its consonant, so
// "เก" sorts among the ก names rather than after every consonant. Latin and Lao names keep
// their own alphabetical order; digits compare as numbers are written (no numeric mode).
namespace ThaiOrder {

// <0, 0, >0 as a sorts before, with or after b.
int compare(const QString &a, const QString &b);
// Sorts the rows by the text of one field, stable; ties keep their order.
void sortRows(ReportRows &rows, const QString &field);

} // namespace ThaiOrder
