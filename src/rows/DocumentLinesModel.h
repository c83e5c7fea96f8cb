#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariantMap>

// A read-only grid model over rows a document session hands out (one QVariantMap per row,
// keys as the session names them). Columns are described once by the window: the key shown,
// the caption and how the value is written. Amounts and quantities are shown whole (no eliding
// in the model; the window sizes the columns).
class DocumentLinesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class Format {
        Text, // the value as text
        Amount, // "#,##0.00"
        Quantity, // plain decimal without trailing zeros ("3", "2.5")
    };
    struct Column
    {
        QString key;
        QString caption;
        Format format = Format::Text;
        bool hidden = false;
    };

    explicit DocumentLinesModel(QObject *parent = nullptr);

    void setColumns(const QList<Column> &columns);
    QList<Column> columns() const { return m_columns; }
    void setRows(const QList<QVariantMap> &rows);
    const QList<QVariantMap> &rows() const { return m_rows; }
    QVariantMap row(int r) const { return m_rows.value(r); }
    void clear() { setRows({}); }

    // How a value is written in a column of this format.
    static QString display(const QVariant &value, Format format);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<Column> m_columns;
    QList<QVariantMap> m_rows;
};
