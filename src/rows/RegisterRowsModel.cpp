/*
 * Holds a whole query result in memory as a read-only table. load() runs the statement, copies
 * every row into plain lists and finishes the query, so the grid afterwards reads only those
 * lists. Field names are upper-cased once at load, which lets fieldIndex() match any letter case
 * and gives rowMap() its keys. Captions fall back to those names, and findPrefix() scans the held
 * rows for type-ahead search.
 */
#include "rows/RegisterRowsModel.h"

#include "core/Database.h"
#include "core/TextRoutines.h"

#include <QSqlRecord>

RegisterRowsModel::RegisterRowsModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void RegisterRowsModel::load(Database &db, const QString &sql, const QVariantMap &binds, const QStringList &headers)
{
    // The reset brackets the whole read. On any exception it is still ended before rethrowing, so
    // the view never stays inside an unbalanced reset. The model then shows whatever was read
    // before the failure, which is nothing if the statement itself fails.
    beginResetModel();
    m_fields.clear();
    m_rows.clear();
    m_headers = headers;
    try {
        QSqlQuery q = db.exec(sql, binds);
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            m_fields << rec.fieldName(i).toUpper();
        while (q.next()) {
            QVariantList r;
            r.reserve(m_fields.size());
            for (int i = 0; i < m_fields.size(); ++i)
                r << q.value(i);
            m_rows << r;
        }
        // Releases the result set at once, so no statement stays open behind the grid.
        q.finish();
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

void RegisterRowsModel::clear()
{
    beginResetModel();
    // Fields and headers are kept, so the columns stay and only the rows go.
    m_rows.clear();
    endResetModel();
}

int RegisterRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RegisterRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant RegisterRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return value(index.row(), index.column());
}

QVariant RegisterRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    // Only a null caption or a missing one falls back to the field name; an empty but non-null
    // caption shows empty.
    if (section < m_headers.size() && !m_headers.at(section).isNull())
        return m_headers.at(section);
    return m_fields.value(section);
}

QVariant RegisterRowsModel::value(int row, int column) const
{
    // Out-of-range gives an invalid value, which is what value(row, field) returns for an unknown
    // field, since fieldIndex() gives -1.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return {};
    return m_rows.at(row).at(column);
}

QVariantMap RegisterRowsModel::rowMap(int row) const
{
    QVariantMap out;
    if (row < 0 || row >= m_rows.size())
        return out;
    for (int i = 0; i < m_fields.size(); ++i)
        out.insert(m_fields.at(i), m_rows.at(row).at(i));
    return out;
}

int RegisterRowsModel::findPrefix(int column, const QString &typed) const
{
    if (m_rows.isEmpty() || column < 0 || column >= m_fields.size())
        return -1;
    // When nothing remains of the cleaned text, the first row matches, so a cleared search box
    // goes back to the top.
    const QString text = CleanSearchText(typed);
    if (text.isEmpty())
        return 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        // The first match in row order wins, with case ignored: typing "ab" finds "ABC".
        if (m_rows.at(i).at(column).toString().startsWith(text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}
