#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

class ReportItem;

// What a band's before-print callback sees and may change, for one printing of the band.
// Changes hold for this printing only: the next printing starts again from the layout.
//
// The page count is known from the second pagination pass on (the report paginates twice
// whenever a band has a callback or an item prints the page count); in the first pass
// pageCount() is 0 and isLastPage() is only true for the page footer and the summary of the
// final page. Callbacks therefore run more than once per printed band and should only look,
// hide, show and set texts.
class BandContext
{
public:
    BandContext(int page, int pageCount, bool lastPage, int rowIndex, const QVariantMap &row, const QVariantMap &master,
                double height);

    int page() const { return m_page; }
    int pageCount() const { return m_pageCount; }
    bool isFirstPage() const { return m_page == 1; }
    bool isLastPage() const { return m_last; }
    // Index of the current row in the data source, -1 when there is none (no rows yet, or a
    // report without rows). Page headers and titles see the next row to print, footers and the
    // summary the last row printed.
    int rowIndex() const { return m_rowIndex; }
    const QVariantMap &row() const { return m_row; }
    const QVariantMap &master() const { return m_master; }
    // A field of the current row / of the master record; names match without regard to case.
    QVariant value(const QString &field) const;
    QVariant masterValue(const QString &field) const;

    void hide(ReportItem &item) { setVisible(item, false); }
    void show(ReportItem &item) { setVisible(item, true); }
    void setVisible(ReportItem &item, bool visible);
    // The text of a text item (its mask is not applied) or the value of a barcode item.
    void setText(ReportItem &item, const QString &text);
    // The picture of a picture item.
    void setImage(ReportItem &item, const QImage &image);
    // The band's height for this printing (a memo may still grow it).
    void setHeight(double height) { m_height = height; }
    double height() const { return m_height; }
    // Leave the band out this time.
    void skip() { m_skip = true; }
    bool isSkipped() const { return m_skip; }

    // Read by the engine.
    std::optional<bool> visibleOverride(const ReportItem *item) const;
    std::optional<QString> textOverride(const ReportItem *item) const;
    std::optional<QImage> imageOverride(const ReportItem *item) const;

private:
    int m_page;
    int m_pageCount;
    bool m_last;
    int m_rowIndex;
    const QVariantMap &m_row;
    const QVariantMap &m_master;
    double m_height;
    bool m_skip = false;
    QHash<const ReportItem *, bool> m_visible;
    QHash<const ReportItem *, QString> m_text;
    QHash<const ReportItem *, QImage> m_image;
};
