/*
 * Supplies report rows as field-name maps through a case-tolerant field lookup, a reader that
 * copies an SQL query's rows, and a source over an item model's cells. ModelDataSource fixes its
 * column names and fetches all rows when it is made; row() then reads cells under those names.
 */
#include "ReportDataSource.h"

#include <QAbstractItemModel>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

QVariant ReportDataSource::lookup(const QVariantMap &row, const QString &field)
{
    // An exact match comes first through the map's search. Otherwise a linear case-insensitive
    // scan returns the first matching key in map order; no match gives an invalid QVariant.
    const auto exact = row.constFind(field);
    if (exact != row.constEnd())
        return *exact;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        if (it.key().compare(field, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return QVariant();
}

QList<QVariantMap> ReportDataSource::readAll(QSqlQuery &query)
{
    QList<QVariantMap> rows;
    if (!query.isActive())
        return rows;
    auto take = [&] {
        const QSqlRecord rec = query.record();
        QVariantMap m;
        for (int i = 0; i < rec.count(); ++i)
            m.insert(rec.fieldName(i), rec.value(i));
        rows << m;
    };
    // A forward-only query cannot rewind, so a record it already stands on is taken before moving
    // on. Other queries restart at first().
    if (query.isForwardOnly()) {
        if (query.isValid())
            take();
        while (query.next())
            take();
    } else if (query.first()) {
        do {
            take();
        } while (query.next());
    }
    return rows;
}

ModelDataSource::ModelDataSource(QAbstractItemModel *model, int role)
    : m_model(model)
    , m_role(role)
{
    if (!m_model)
        return;
    // Fetching everything here makes rowCount report the whole result, not only the rows loaded so
    // far.
    while (m_model->canFetchMore(QModelIndex()))
        m_model->fetchMore(QModelIndex());
    const auto *sql = qobject_cast<const QSqlQueryModel *>(m_model);
    const QSqlRecord rec = sql ? sql->record() : QSqlRecord();
    // Columns beyond the SQL record's count fall back to the header text.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (sql && c < rec.count())
            m_names << rec.fieldName(c);
        else
            m_names << m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    }
}

int ModelDataSource::rowCount() const
{
    return m_model ? m_model->rowCount() : 0;
}

QVariantMap ModelDataSource::row(int index) const
{
    QVariantMap m;
    if (!m_model)
        return m;
    for (int c = 0; c < m_names.size(); ++c)
        m.insert(m_names.at(c), m_model->data(m_model->index(index, c), m_role));
    return m;
}
