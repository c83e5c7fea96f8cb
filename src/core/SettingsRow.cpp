/*
 * Loads the settings row (of_id 1) into a map keyed by upper-case column name, and reads its text
 * and one-digit choice values.
 */
#include "core/SettingsRow.h"

#include "core/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace SettingsRow {

QVariantMap read(Database &db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM tanisys WHERE of_id = 1"));
    QVariantMap row;
    if (!q.next())
        return row;
    const QSqlRecord rec = q.record();
    // Upper-casing the keys lets text() find a column however the driver spells its name.
    for (int i = 0; i < rec.count(); ++i)
        row.insert(rec.fieldName(i).toUpper(), q.value(i));
    return row;
}

QString text(const QVariantMap &row, const QString &column)
{
    const QVariant v = row.value(column.toUpper());
    return v.isNull() ? QString() : v.toString().trimmed();
}

int choicePosition(const QString &stored, int count, int fallback)
{
    bool ok = false;
    // Example: with count 3, "2" gives 2, while "3", "-1" or "x" give fallback.
    const int n = stored.trimmed().toInt(&ok, 10);
    if (!ok || n < 0 || n >= count)
        return fallback;
    return n;
}

} // namespace SettingsRow
