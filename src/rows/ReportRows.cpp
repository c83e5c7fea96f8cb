/*
 * Holds a report result as field names plus rows of raw values. read() copies an active query into
 * it, field lookups ignore case, and out-of-range access gives an invalid value instead of
 * failing.
 */
#include "rows/ReportRows.h"

#include <QSqlQuery>
#include <QSqlRecord>

int ReportRows::field(const QString &name) const
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant ReportRows::value(int row, int column) const
{
    if (row < 0 || row >= rows.size() || column < 0)
        return {};
    const QVariantList &r = rows.at(row);
    // A row shorter than the field list gives an invalid value for its missing columns.
    return column < r.size() ? r.at(column) : QVariant();
}

QVariantMap ReportRows::rowMap(int row) const
{
    QVariantMap m;
    for (int c = 0; c < fields.size(); ++c)
        m.insert(fields.at(c), value(row, c));
    return m;
}

int ReportRows::addField(const QString &name, const QVariant &initial)
{
    fields << name;
    for (QVariantList &r : rows)
        r << initial;
    // The new field is always the last column.
    return int(fields.size()) - 1;
}

ReportRows ReportRows::read(QSqlQuery &query)
{
    ReportRows out;
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i)
        out.fields << rec.fieldName(i).toUpper(); // the same names on every engine
    const int n = int(out.fields.size());
    // Reading starts at the query's current position, so rows already stepped past are not
    // included.
    while (query.next()) {
        QVariantList r;
        r.reserve(n);
        for (int i = 0; i < n; ++i)
            r << query.value(i);
        out.rows << std::move(r);
    }
    return out;
}
