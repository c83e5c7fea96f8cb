#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class QSqlQuery;

// The result of a report run: field names and the raw values of every row, as the logic made
// them (numbers stay numbers, never formatted text). The grid, the printed list and the CSV
// file all read these same rows. Field names are kept as given (read() upper-cases the names
// of a query, so that every engine gives the same names); look-ups ignore letter case.
struct ReportRows
{
    QStringList fields;
    QList<QVariantList> rows;

    int rowCount() const { return int(rows.size()); }
    bool isEmpty() const { return rows.isEmpty(); }
    // Column of a field (letter case ignored), -1 when there is none.
    int field(const QString &name) const;
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &name) const { return value(row, field(name)); }
    QVariantMap rowMap(int row) const;
    // Adds a field to every row (filled with `initial`) and gives its column.
    int addField(const QString &name, const QVariant &initial = QVariant());

    // Every row of an active query from where it stands; field names from its record.
    static ReportRows read(QSqlQuery &query);
};
