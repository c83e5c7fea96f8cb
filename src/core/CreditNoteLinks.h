#pragma once

#include <QString>
#include <QStringList>

class Database;

// Credit notes (kind digit 9) name their original sales document or counter bill in REF_BILL.
// An original with credit notes stays: its lines are what the notes took back from.
namespace CreditNoteLinks {

// The numbers of the credit notes of `original`, oldest first. Throws DbError.
QStringList notesOf(Database &db, const QString &original);

// "The document has credit notes ..." in `language` ("0" Thai, "1" English, "2" Lao).
QString deleteRefusedMessage(const QString &language, const QStringList &notes);
// "Its lines cannot be changed: credit notes refer to this document ..." in `language`.
QString linesRefusedMessage(const QString &language, const QStringList &notes);

} // namespace CreditNoteLinks
