#pragma once

#include "rows/ReportColumn.h"
#include "rows/ReportRows.h"

#include <QAbstractTableModel>
#include <QList>
#include <memory>

// The grid's model over a report's result rows. It shows the columns given (or every field when
// none are given), with captions in the screen language and numbers through their masks;
// Qt::EditRole gives the raw value. The rows are shared, never copied, with the printed list
// and the CSV file (rows()).
class ReportRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ReportRowsModel(QObject *parent = nullptr);

    void setColumns(const QList<ReportColumn> &columns);
    const QList<ReportColumn> &columns() const { return m_columns; }
    // Replaces the rows (the grid is reset).
    void setRows(ReportRows rows);
    void clear();
    std::shared_ptr<const ReportRows> rows() const { return m_rows; }
    // Changes one raw value in place (a running balance recomputed, ...).
    void setValue(int row, const QString &field, const QVariant &value);

    // Grid column of a field, -1 when it is not shown.
    int columnOf(const QString &field) const;
    // Caption language; by default the screen language.
    void setLanguage(const QString &language);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The text a value shows with a mask (empty mask: as it is).
    static QString display(const QVariant &value, const QString &mask);

private:
    struct Shown
    {
        int field; // column in the rows, -1 when the rows lack it
        int column; // index in m_columns, -1 when every field is shown
    };
    void rebuild();

    QList<ReportColumn> m_columns;
    std::shared_ptr<ReportRows> m_rows;
    QList<Shown> m_shown;
    QString m_language;
};
