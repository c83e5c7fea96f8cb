/*
 * Picks a column caption for a language; an empty English caption gives Thai.
 */
#include "rows/ReportColumn.h"

#include "core/Lang.h"

QString ReportColumn::caption(const QString &language) const
{
    return Lang::pickIn(language, th, en.isEmpty() ? th : en, lo);
}
