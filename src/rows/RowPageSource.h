#pragma once

#include "print/ReportDataSource.h"
#include "rows/ReportRows.h"

#include <QStringList>
#include <functional>
#include <memory>

// Rows of a listing read a page at a time, in the listing's order: the grid asks for the pages
// it shows as it scrolls, the printed list for the pages it lays out. The listing's size is
// known before any row is read (the count comes with its totals).
class RowPageSource
{
public:
    virtual ~RowPageSource() = default;
    // The field names of a row, in order.
    virtual QStringList fields() const = 0;
    // How many rows the whole listing has.
    virtual int rowCount() const = 0;
    // `count` rows from row `offset` on (fewer at the end).
    virtual ReportRows page(int offset, int count) = 0;
    // Every row from the first, one after the other, handed to `take` as it is read (one
    // statement, nothing kept). By default page by page.
    virtual void each(const std::function<void(const QVariantList &)> &take);
};

// A listing class as a page source: it gives page(query, offset, count), stream(query, take)
// and a static fields(); the row count is the line count of its totals.
template <class Listing>
class ListingPages : public RowPageSource
{
public:
    ListingPages(Listing listing, typename Listing::Query query, int rows)
        : m_listing(std::move(listing))
        , m_query(std::move(query))
        , m_rows(rows)
    { }
    QStringList fields() const override { return Listing::fields(); }
    int rowCount() const override { return m_rows; }
    ReportRows page(int offset, int count) override { return m_listing.page(m_query, offset, count); }
    void each(const std::function<void(const QVariantList &)> &take) override { m_listing.stream(m_query, take); }

private:
    Listing m_listing;
    typename Listing::Query m_query;
    int m_rows;
};

// The rows a printed list lays out, read from a page source in blocks as the report asks for
// them (the two latest blocks kept: a page break looks one row back), never the whole listing
// at once.
class PagedRowsSource : public ReportDataSource
{
public:
    explicit PagedRowsSource(std::shared_ptr<RowPageSource> source, int blockRows = 5000);
    int rowCount() const override;
    QVariantMap row(int index) const override;
    // Blocks read so far (each a statement on the listing).
    int blocksRead() const { return m_reads; }

private:
    struct Block
    {
        int offset = -1;
        ReportRows rows;
    };
    std::shared_ptr<RowPageSource> m_source;
    int m_blockRows;
    mutable Block m_blocks[2];
    mutable int m_latest = 0;
    mutable int m_reads = 0;
};
