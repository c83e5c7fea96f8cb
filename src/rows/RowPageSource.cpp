/*
 * Reads listing rows in fixed pages. The default each() walks the listing page by page, while
 * PagedRowsSource serves single rows from two cached blocks and reads a new block only when a row
 * lies in neither.
 */
#include "rows/RowPageSource.h"

void RowPageSource::each(const std::function<void(const QVariantList &)> &take)
{
    constexpr int block = 5000;
    const int n = rowCount();
    for (int offset = 0; offset < n; offset += block) {
        const ReportRows rows = page(offset, block);
        for (const QVariantList &r : rows.rows)
            take(r);
        // A short page means the listing ended before the count given by rowCount().
        if (rows.rowCount() < block)
            break;
    }
}

PagedRowsSource::PagedRowsSource(std::shared_ptr<RowPageSource> source, int blockRows)
    : m_source(std::move(source))
    , m_blockRows(qMax(1, blockRows))
{ }

int PagedRowsSource::rowCount() const
{
    return m_source ? m_source->rowCount() : 0;
}

QVariantMap PagedRowsSource::row(int index) const
{
    if (!m_source || index < 0 || index >= rowCount())
        return {};
    const int offset = index - index % m_blockRows;
    for (int i : {m_latest, 1 - m_latest}) {
        const Block &b = m_blocks[i];
        if (b.offset == offset)
            return b.rows.rowMap(index - offset);
    }
    // The slot not used last is replaced, so the previous block stays at hand for a look one row
    // back.
    m_latest = 1 - m_latest;
    Block &b = m_blocks[m_latest];
    b.rows = m_source->page(offset, m_blockRows);
    b.offset = offset;
    ++m_reads;
    return b.rows.rowMap(index - offset);
}
