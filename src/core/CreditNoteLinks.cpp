/*
 * Finds the credit notes that point at an original document, and words the two refusals shown when
 * that original is to be deleted or its lines changed. notesOf supplies the list that both message
 * builders join into their text.
 */
#include "core/CreditNoteLinks.h"

#include "core/Database.h"
#include "core/Lang.h"

#include <QSqlQuery>

namespace CreditNoteLinks {

QStringList notesOf(Database &db, const QString &original)
{
    QStringList notes;
    // The fifth character of inv_no is the kind digit, so only numbers with 9 there count; the
    // original is trimmed before it is matched against ref_bill.
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT inv_no FROM invoice WHERE ref_bill = :o AND substr(inv_no, 5, 1) = '9' "
                               "ORDER BY inv_no"),
                {{QStringLiteral("o"), original.trimmed()}});
    while (q.next())
        notes << q.value(0).toString().trimmed();
    return notes;
}

QString deleteRefusedMessage(const QString &language, const QStringList &notes)
{
    // An empty list leaves nothing after the colon.
    const QString list = notes.join(QStringLiteral(", "));
    return Lang::pickIn(language, QStringLiteral("ลบไม่ได้ เอกสารนี้มีใบลดหนี้อ้างถึง: %1"),
                        QStringLiteral("Cannot delete: credit notes refer to this document: %1"),
                        QStringLiteral("ລຶບບໍ່ໄດ້ ເອກະສານນີ້ມີໃບຫຼຸດໜີ້ອ້າງເຖິງ: %1"))
        .arg(list);
}

QString linesRefusedMessage(const QString &language, const QStringList &notes)
{
    const QString list = notes.join(QStringLiteral(", "));
    return Lang::pickIn(
               language, QStringLiteral("แก้ไขหรือลบรายการไม่ได้ เอกสารนี้มีใบลดหนี้อ้างถึง: %1"),
               QStringLiteral("Its lines cannot be changed or deleted: credit notes refer to this document: %1"),
               QStringLiteral("ແກ້ໄຂ ຫຼື ລຶບລາຍການບໍ່ໄດ້ ເອກະສານນີ້ມີໃບຫຼຸດໜີ້ອ້າງເຖິງ: %1"))
        .arg(list);
}

} // namespace CreditNoteLinks
