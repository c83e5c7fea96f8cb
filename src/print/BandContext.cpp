/*
 * Holds the state of one before-print call: page and row data fixed at construction, and three
 * hashes of per-item overrides that the callback fills and the engine reads back afterwards.
 */
#include "BandContext.h"

#include "print/ReportDataSource.h"

// row and master are held by reference, so both maps must outlive this context.
BandContext::BandContext(int page, int pageCount, bool lastPage, int rowIndex, const QVariantMap &row,
                         const QVariantMap &master, double height)
    : m_page(page)
    , m_pageCount(pageCount)
    , m_last(lastPage)
    , m_rowIndex(rowIndex)
    , m_row(row)
    , m_master(master)
    , m_height(height)
{ }

QVariant BandContext::value(const QString &field) const
{
    return ReportDataSource::lookup(m_row, field);
}

QVariant BandContext::masterValue(const QString &field) const
{
    return ReportDataSource::lookup(m_master, field);
}

void BandContext::setVisible(ReportItem &item, bool visible)
{
    // Keyed by the item's address; setting the same item again replaces the earlier value.
    m_visible.insert(&item, visible);
}

void BandContext::setText(ReportItem &item, const QString &text)
{
    m_text.insert(&item, text);
}

void BandContext::setImage(ReportItem &item, const QImage &image)
{
    m_image.insert(&item, image);
}

std::optional<bool> BandContext::visibleOverride(const ReportItem *item) const
{
    // No entry gives nullopt, telling the reader the callback did not touch this item.
    const auto it = m_visible.constFind(item);
    if (it == m_visible.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString> BandContext::textOverride(const ReportItem *item) const
{
    const auto it = m_text.constFind(item);
    if (it == m_text.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QImage> BandContext::imageOverride(const ReportItem *item) const
{
    const auto it = m_image.constFind(item);
    if (it == m_image.constEnd())
        return std::nullopt;
    return *it;
}
