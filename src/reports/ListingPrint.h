#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>
#include <QStringList>

class Report;

// Pieces the printed listings share.
namespace ListingPrint {

// Under the last row (summary band): one line per total, caption and value right-aligned.
void addTotalsBlock(Report &report, const QStringList &captions, const QList<Money> &values,
                    const QString &mask = QStringLiteral("###,###,##0.00"));

// Under what is already in the summary band: a note over the band's width, wrapped when long
// (nothing when the text is empty).
void addNote(Report &report, const QString &text);

// What the sales figures include, said on the screen and on paper: bills still open at the
// counter (not yet paid) count as sales, since their lines have already left stock.
QString openBillsNote();
QString openBillsNoteIn(const QString &language);

} // namespace ListingPrint
