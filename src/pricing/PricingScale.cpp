/*
 * Reads and writes the five price-level thresholds kept in one row of the scale table. load()
 * turns the row with the lowest auto into Money values and display texts. saveShown() checks the
 * window's five texts and hands them to save(), which updates that same row by its key, so the
 * rowAuto from load() must be passed back.
 */
#include "PricingScale.h"

#include "core/Database.h"

#include <cmath>

PricingScale PricingScale::load(Database &db)
{
    PricingScale s;
    QSqlQuery q = db.exec(QStringLiteral("SELECT auto, scale1, scale2, scale3, scale4, scale5 FROM scale"
                                         " ORDER BY auto LIMIT 1"));
    // With no row the default object is returned: rowAuto 0, all thresholds and texts empty.
    if (!q.next())
        return s;
    s.rowAuto = q.value(0).toLongLong();
    for (int i = 0; i < 5; ++i) {
        const QVariant v = q.value(i + 1);
        if (v.isNull())
            continue;
        const double d = v.toDouble();
        // A non-finite number gives an empty Money, yet its text is still written below.
        s.thresholds[i] = std::isfinite(d) ? Money::fromDouble(d) : Money();
        // Fifteen significant digits print 12.5 as "12.5" and 100 as "100", with no trailing
        // zeros.
        s.texts[i] = QString::number(d, 'g', 15);
    }
    return s;
}

void PricingScale::save(Database &db, qint64 rowAuto, const std::array<QString, 5> &values)
{
    db.exec(QStringLiteral("UPDATE scale SET scale1 = :s1, scale2 = :s2, scale3 = :s3, scale4 = :s4,"
                           " scale5 = :s5 WHERE auto = :a"),
            {{QStringLiteral("s1"), values[0]},
             {QStringLiteral("s2"), values[1]},
             {QStringLiteral("s3"), values[2]},
             {QStringLiteral("s4"), values[3]},
             {QStringLiteral("s5"), values[4]},
             {QStringLiteral("a"), rowAuto}});
}

PricingScale::SaveOutcome PricingScale::saveShown(Database &db, qint64 rowAuto, const std::array<QString, 5> &texts)
{
    for (const QString &t : texts) {
        // One empty box stops the save before any database work starts.
        if (t.isEmpty())
            return SaveOutcome::Incomplete;
    }
    try {
        Transaction transaction(db);
        save(db, rowAuto, texts);
        transaction.commit();
    } catch (const DbError &) {
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Saved;
}

QString PricingScale::incompleteMessage()
{
    return QStringLiteral("ข้อมูลไม่ครบ ไม่สามารถบันทึกได้");
}

QString PricingScale::saveFailedMessage()
{
    return QStringLiteral("ขณะนี้ ไม่สามารถบันทึกข้อมูลได้ ");
}
