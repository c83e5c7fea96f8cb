#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QStringList>

// A read-only grid over rows of texts (the counter's search, look-up and reprint lists).
class QuickPosListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit QuickPosListModel(QObject *parent = nullptr);

    void setHeaders(const QStringList &headers);
    void setRightAligned(const QSet<int> &columns) { m_right = columns; }
    void setRows(QList<QStringList> rows);
    const QList<QStringList> &rows() const { return m_rows; }
    QString value(int row, int column) const;
    // The texts of one column, in row order.
    QStringList column(int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_headers;
    QList<QStringList> m_rows;
    QSet<int> m_right;
};
