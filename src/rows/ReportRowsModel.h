#pragma once

#include "rows/ReportColumn.h"
#include "rows/ReportRows.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <memory>
#include <vector>

class RowPageSource;

// The grid's model over a report's result rows. It shows the columns given (or every field when
// none are given), with captions in the screen language and numbers through their masks;
// Qt::EditRole gives the raw value. The rows are shared, never copied, with the printed list
// and the CSV file (rows()).
//
// Over a page source (setSource) the grid's rows grow as it scrolls (canFetchMore / fetchMore)
// or jump to a row the keyboard goes to (fetchTo), but the model keeps their values only in
// blocks of rows (setBlocks), and only the most recently used blocks: a block dropped is read
// again from the source when the grid shows one of its rows. Going to the last row reads the
// last block, not every row before it. rows() then holds the field names alone; row() and
// value() give any row.
class ReportRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ReportRowsModel(QObject *parent = nullptr);

    // Rows read at once from a page source: more than a full-height grid shows.
    static constexpr int kFirstRows = 50;
    // Rows of a block read from a page source, and how many blocks are kept.
    static constexpr int kBlockRows = 1000;
    static constexpr int kKeptBlocks = 32;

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
    // The grid's rows reach on to `row` (the last row for -1); only the block holding it is read.
    void fetchTo(int row);
    // Rows each fetchMore() adds to the grid.
    void setFetchRows(int rows) { m_fetchRows = qMax(1, rows); }
    // Size of the blocks read from a page source and how many are kept; for the next setSource.
    void setBlocks(int blockRows, int keptBlocks);
    // Blocks of a page source held now.
    int heldBlocks() const { return int(m_blocks.size()); }
    // The raw values of a row, and one of them (a row of a page source read when not held).
    QVariantList row(int row) const;
    QVariant value(int row, const QString &field) const;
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
    struct Block
    {
        int index = 0; // rows from index * m_blockRows on
        QList<QVariantList> rows;
        bool whole = false; // read to the block's end (or the listing's)
        quint64 used = 0;
    };
    void rebuild();
    void dropSource();
    // The raw value of a shown row's column (-1: none).
    QVariant raw(int row, int column) const;
    // The block holding a row of the source, read when not held; null when it cannot be read
    // or the row is past what the listing gives.
    const Block *blockOf(int row) const;
    Block &read(int index) const;
    // Reads the block holding `row` and, when the listing ends before its count, moves the end.
    void reach(int row);
    void setReached(int rows);
    int blockLength(int index) const;

    QList<ReportColumn> m_columns;
    std::shared_ptr<ReportRows> m_rows;
    QList<Shown> m_shown;
    QString m_language;
    std::shared_ptr<RowPageSource> m_source;
    int m_fetchRows = 200;
    int m_blockRows = kBlockRows;
    int m_keptBlocks = kKeptBlocks;
    // Over a source: the rows the grid has, and where the listing ends (its count, less when
    // rows were removed since it was counted).
    int m_reached = 0;
    int m_end = 0;
    mutable std::vector<Block> m_blocks;
    mutable quint64 m_tick = 0;
    mutable int m_last = -1; // the block used last, by position in m_blocks
    // Blocks whose reading failed while the grid painted: not tried again until the grid
    // reads on (the failure is shown then).
    mutable QSet<int> m_unreadable;
    // Values changed by setValue() on rows of a source: kept beside the blocks, which may be
    // read again.
    QHash<QPair<int, int>, QVariant> m_edits;
};
