/*
 * A read-only table model: setColumns and setRows each replace their list inside a model reset.
 * data() looks up each cell in the row map by the column's key and writes it through display() in
 * the column's format. Non-text columns are right-aligned, and only horizontal headers carry
 * captions.
 */
#include "rows/DocumentLinesModel.h"

#include <QLocale>

DocumentLinesModel::DocumentLinesModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void DocumentLinesModel::setColumns(const QList<Column> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

void DocumentLinesModel::setRows(const QList<QVariantMap> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

QString DocumentLinesModel::display(const QVariant &value, Format format)
{
    switch (format) {
    case Format::Amount: {
        // The fixed US English locale gives comma grouping and a dot whatever the system locale
        // is; for example, 1234.5 becomes "1,234.50".
        static const QLocale grouped(QLocale::English, QLocale::UnitedStates);
        return grouped.toString(value.toDouble(), 'f', 2);
    }
    case Format::Quantity: {
        QString s = QString::number(value.toDouble(), 'f', 4);
        // The fixed 'f', 4 form always contains a dot, so zeros and then the dot are stripped. For
        // example, "2.5000" becomes "2.5" and "3.0000" becomes "3".
        while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
            s.chop(1);
        // A tiny negative such as -0.00001 becomes "-0.0000" and then "-0", which is shown as "0".
        return s == QLatin1String("-0") ? QStringLiteral("0") : s;
    }
    case Format::Text:
        break;
    }
    return value.toString().trimmed();
}

int DocumentLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DocumentLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DocumentLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const Column &c = m_columns.at(index.column());
    if (role == Qt::DisplayRole)
        return display(m_rows.at(index.row()).value(c.key), c.format);
    if (role == Qt::TextAlignmentRole && c.format != Format::Text)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant DocumentLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section < m_columns.size())
        return m_columns.at(section).caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}
