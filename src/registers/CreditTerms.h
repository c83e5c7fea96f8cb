#pragma once

#include <QString>
#include <QStringList>

// The credit-term lists of the customer and supplier registers.
//
// Thai screens offer the 25 Thai entries ("สด", "1 ว. " ... "6 ด.", "M") and accept any text that
// is not blank. English screens offer the English labels of the payment-term table ("Cash",
// "1 D." ... "6 M.") and Lao screens its Thai labels; both accept exactly the labels of that table
// in either language, so whatever they offer is accepted and understood by the due-date routine.
// Positions 0 ... 24 are the positions of the payment-term table in every list.
namespace CreditTerms {

// The 26 entries of the Thai list (position 25 is "M"; "1 ว. " ends with a blank).
QStringList thaiEntries();
// The list offered on a screen language ("0" Thai, "1" English, "2" Lao).
QStringList listFor(const QString &language);
// Whether the save accepts this credit text on a screen language.
bool accepted(const QString &language, const QString &text);
// The text stored for what the list shows: trimmed, so "1 ว. " is kept as "1 ว.", the label the
// due-date routine reads.
QString stored(const QString &text);
// The position of a stored credit text in the list (Thai or English label, blanks ignored), -1
// when it is none of them.
int position(const QString &text);

} // namespace CreditTerms
