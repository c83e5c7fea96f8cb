/*
 * Holds rows of plain texts for read-only lists and shows them as a table. The column count
 * follows the header list, not the rows. A row with more texts than headers shows only as many as
 * there are headers, and a row with fewer shows the missing cells empty. setRightAligned marks
 * column indexes for right alignment; it is read only when cells are painted.
 */
#include "QuickPosListModel.h"

QuickPosListModel::QuickPosListModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void QuickPosListModel::setHeaders(const QStringList &headers)
{
    // A different header count changes columnCount, which views accept only through a reset; the
    // flag is also true when the list shrinks. With the same count only the titles are refreshed.
    const bool grows = headers.size() != m_headers.size();
    if (grows)
        beginResetModel();
    m_headers = headers;
    if (grows)
        endResetModel();
    else
        emit headerDataChanged(Qt::Horizontal, 0, int(m_headers.size()) - 1);
}

void QuickPosListModel::setRows(QList<QStringList> rows)
{
    beginResetModel();
    // Moving the list in avoids a second copy of the rows.
    m_rows = std::move(rows);
    endResetModel();
}

QString QuickPosListModel::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size())
        return QString();
    // QStringList::value gives an empty string for a column the row does not have.
    return m_rows.at(row).value(column);
}

QStringList QuickPosListModel::column(int column) const
{
    QStringList out;
    out.reserve(m_rows.size());
    for (const QStringList &r : m_rows)
        out.append(r.value(column));
    return out;
}

int QuickPosListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QuickPosListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant QuickPosListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_rows.at(index.row()).value(index.column());
    if (role == Qt::TextAlignmentRole)
        return int((m_right.contains(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return QVariant();
}

QVariant QuickPosListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
