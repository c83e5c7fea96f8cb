#include "rows/ReportRowsModel.h"

#include "core/AppContext.h"
#include "core/FormatFloat.h"
#include "rows/RowPageSource.h"

ReportRowsModel::ReportRowsModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_rows(std::make_shared<ReportRows>())
{ }

void ReportRowsModel::setColumns(const QList<ReportColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    rebuild();
    endResetModel();
}

void ReportRowsModel::setRows(ReportRows rows)
{
    beginResetModel();
    m_source.reset();
    // A new shared block, so a printed list still holding the old rows keeps them.
    m_rows = std::make_shared<ReportRows>(std::move(rows));
    rebuild();
    endResetModel();
}

void ReportRowsModel::setSource(std::shared_ptr<RowPageSource> source, int firstRows)
{
    ReportRows first;
    if (source) {
        const int n = qMin(firstRows, source->rowCount());
        if (n > 0)
            first = source->page(0, n);
        first.fields = source->fields();
    }
    setRows(std::move(first));
    m_source = std::move(source);
    // A listing that has fewer rows than it counted (changed since) ends where it ends.
    if (m_source && m_rows->rowCount() < qMin(firstRows, m_source->rowCount()))
        m_source.reset();
}

int ReportRowsModel::totalRows() const
{
    return m_source ? qMax(m_source->rowCount(), m_rows->rowCount()) : m_rows->rowCount();
}

bool ReportRowsModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_source && m_rows->rowCount() < m_source->rowCount();
}

void ReportRowsModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        append(m_fetchRows);
}

void ReportRowsModel::fetchTo(int row)
{
    if (!canFetchMore(QModelIndex()))
        return;
    const int last = row < 0 ? m_source->rowCount() - 1 : qMin(row, m_source->rowCount() - 1);
    if (last >= m_rows->rowCount())
        append(last + 1 - m_rows->rowCount());
}

void ReportRowsModel::append(int count)
{
    const int held = m_rows->rowCount();
    count = qMin(count, m_source->rowCount() - held);
    if (count <= 0)
        return;
    ReportRows more = m_source->page(held, count);
    if (more.rowCount() < count) {
        // The listing ends before its count (rows removed since it was counted).
        m_source.reset();
    }
    if (more.isEmpty())
        return;
    // Rows a printed list still holds stay as they were.
    if (m_rows.use_count() > 1)
        m_rows = std::make_shared<ReportRows>(*m_rows);
    beginInsertRows(QModelIndex(), held, held + more.rowCount() - 1);
    m_rows->rows.append(std::move(more.rows));
    endInsertRows();
}

void ReportRowsModel::clear()
{
    ReportRows empty;
    empty.fields = m_rows->fields;
    setRows(std::move(empty));
}

void ReportRowsModel::setValue(int row, const QString &field, const QVariant &value)
{
    const int f = m_rows->field(field);
    if (f < 0 || row < 0 || row >= m_rows->rowCount())
        return;
    m_rows->rows[row][f] = value;
    const int c = columnOf(field);
    if (c >= 0)
        emit dataChanged(index(row, c), index(row, c));
}

int ReportRowsModel::columnOf(const QString &field) const
{
    for (int i = 0; i < m_shown.size(); ++i) {
        const int f = m_shown.at(i).field;
        if (f >= 0 && m_rows->fields.at(f).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void ReportRowsModel::setLanguage(const QString &language)
{
    m_language = language;
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
}

void ReportRowsModel::rebuild()
{
    m_shown.clear();
    if (m_columns.isEmpty()) {
        for (int f = 0; f < m_rows->fields.size(); ++f)
            m_shown << Shown{f, -1};
        return;
    }
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!m_columns.at(i).hidden)
            m_shown << Shown{m_rows->field(m_columns.at(i).field), i};
    }
}

int ReportRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows->rowCount();
}

int ReportRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QString ReportRowsModel::display(const QVariant &value, const QString &mask)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (mask.isEmpty())
        return value.toString();
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        return value.toString();
    return FormatFloat(mask, d);
}

QVariant ReportRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_shown.size())
        return {};
    const Shown &s = m_shown.at(index.column());
    const QVariant raw = m_rows->value(index.row(), s.field);
    const ReportColumn *c = s.column >= 0 ? &m_columns.at(s.column) : nullptr;
    switch (role) {
    case Qt::DisplayRole:
        return display(raw, c ? c->mask : QString());
    case Qt::EditRole:
        return raw;
    case Qt::TextAlignmentRole:
        return int((c ? c->align : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ReportRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= m_shown.size())
        return {};
    const Shown &s = m_shown.at(section);
    if (s.column >= 0) {
        const QString language = m_language.isEmpty() ? AppContext::instance().screenLanguage : m_language;
        return m_columns.at(s.column).caption(language);
    }
    return s.field >= 0 ? m_rows->fields.at(s.field) : QString();
}
