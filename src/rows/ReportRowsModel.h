#pragma once

#include "rows/ReportColumn.h"
#include "rows/ReportRows.h"

#include <QAbstractTableModel>
#include <QList>
#include <memory>

class RowPageSource;

// The grid's model over a report's result rows. It shows the columns given (or every field when
// none are given), with captions in the screen language and numbers through their masks;
// Qt::EditRole gives the raw value. The rows are shared, never copied, with the printed list
// and the CSV file (rows()).
//
// Over a page source (setSource) the model holds only the rows read so far: the first page at
// once, the next ones as the grid scrolls (canFetchMore / fetchMore), or every row up to one
// the keyboard goes to (fetchTo).
class ReportRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ReportRowsModel(QObject *parent = nullptr);

    // Rows read at once from a page source: more than a full-height grid shows.
    static constexpr int kFirstRows = 50;

    void setColumns(const QList<ReportColumn> &columns);
    const QList<ReportColumn> &columns() const { return m_columns; }
    // Replaces the rows (the grid is reset).
    void setRows(ReportRows rows);
    void clear();
    std::shared_ptr<const ReportRows> rows() const { return m_rows; }
    // Rows from a page source: its first `firstRows` rows now, the rest as the grid asks.
    // setRows() and clear() leave the source.
    void setSource(std::shared_ptr<RowPageSource> source, int firstRows = kFirstRows);
    std::shared_ptr<RowPageSource> source() const { return m_source; }
    // Rows of the whole result: the source's count, or the rows held.
    int totalRows() const;
    // Reads, in one page, every row not yet held up to `row` (the last row for -1).
    void fetchTo(int row);
    // Rows each fetchMore() reads.
    void setFetchRows(int rows) { m_fetchRows = qMax(1, rows); }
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
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // The text a value shows with a mask (empty mask: as it is).
    static QString display(const QVariant &value, const QString &mask);

private:
    struct Shown
    {
        int field; // column in the rows, -1 when the rows lack it
        int column; // index in m_columns, -1 when every field is shown
    };
    void rebuild();
    void append(int count);

    QList<ReportColumn> m_columns;
    std::shared_ptr<ReportRows> m_rows;
    QList<Shown> m_shown;
    QString m_language;
    std::shared_ptr<RowPageSource> m_source;
    int m_fetchRows = 200;
};
