#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class Database;

// A read-only grid model over the rows of one query, read in one go so that no statement stays
// open behind the grid. Field names are upper-cased; headers are the captions given.
class RegisterRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit RegisterRowsModel(QObject *parent = nullptr);

    // Runs sql with binds on db and holds every row. headers: one caption per column (missing
    // captions show the field name).
    void load(Database &db, const QString &sql, const QVariantMap &binds = {}, const QStringList &headers = {});
    void clear();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString &field) const { return m_fields.indexOf(field.toUpper()); }
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &field) const { return value(row, fieldIndex(field)); }
    QVariantMap rowMap(int row) const;

    // The first row whose column begins with text (case ignored), -1 when none; an empty text
    // gives the first row.
    int findPrefix(int column, const QString &text) const;

private:
    QStringList m_fields;
    QStringList m_headers;
    QList<QVariantList> m_rows;
};
