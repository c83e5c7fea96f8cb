#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class QAbstractItemModel;
class QSqlQuery;

// The rows a report prints, one map of field name to value per row. Field names are matched
// without regard to letter case.
class ReportDataSource
{
public:
    virtual ~ReportDataSource() = default;
    virtual int rowCount() const = 0;
    virtual QVariantMap row(int index) const = 0;

    // value of field in row, matching the name exactly first, then without regard to case.
    static QVariant lookup(const QVariantMap &row, const QString &field);
    // Every row of an active query, from the first; a forward-only query is read from where it
    // stands.
    static QList<QVariantMap> readAll(QSqlQuery &query);
};

// A plain list of rows.
class RowListSource : public ReportDataSource
{
public:
    RowListSource() = default;
    explicit RowListSource(QList<QVariantMap> rows)
        : m_rows(std::move(rows))
    { }
    int rowCount() const override { return int(m_rows.size()); }
    QVariantMap row(int index) const override { return m_rows.value(index); }
    void setRows(QList<QVariantMap> rows) { m_rows = std::move(rows); }

private:
    QList<QVariantMap> m_rows;
};

// The rows of an item model as they stand (the order a grid shows). Field names are the
// record's column names for a QSqlQueryModel (its headers may carry captions), the horizontal
// header texts otherwise. Every row is fetched when the source is made.
class ModelDataSource : public ReportDataSource
{
public:
    explicit ModelDataSource(QAbstractItemModel *model, int role = Qt::EditRole);
    int rowCount() const override;
    QVariantMap row(int index) const override;
    QStringList fieldNames() const { return m_names; }

private:
    QAbstractItemModel *m_model;
    int m_role;
    QStringList m_names;
};
