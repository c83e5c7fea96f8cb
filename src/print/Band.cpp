/*
 * Builds one band of a report layout: its kind, height, visibility, optional before-print callback
 * and the items drawn on it. Every add method creates an item, gives ownership to the band through
 * adopt() and returns a reference to the new item, so the caller can chain setters such as
 * setMask() or setWordWrap(). The band's own setters return the band for the same chaining.
 */
#include "Band.h"

#include "print/BarChartItem.h"
#include "print/BarcodeItem.h"
#include "print/LineItem.h"
#include "print/PictureItem.h"
#include "print/RectItem.h"
#include "print/TextItem.h"

Band::Band(Kind kind)
    : m_kind(kind)
{ }

Band::~Band() = default;

Band &Band::setHeight(double height)
{
    m_height = height;
    return *this;
}
Band &Band::setVisible(bool visible)
{
    m_visible = visible;
    return *this;
}
Band &Band::onBeforePrint(BeforePrint callback)
{
    m_beforePrint = std::move(callback);
    return *this;
}

bool Band::isUsed() const
{
    // A hidden band is never used; a visible one counts when it has height, items or a callback,
    // so a zero-height band with only a callback still counts.
    return m_visible && (m_height > 0 || !m_items.empty() || m_beforePrint);
}

template <class T>
T &Band::adopt(std::unique_ptr<T> item)
{
    // The reference is taken before the move; the object does not move with its unique_ptr, so ref
    // stays valid while the band keeps the item, that is until clear() or destruction.
    T &ref = *item;
    m_items.push_back(std::move(item));
    return ref;
}

TextItem &Band::addText(double x, double y, double w, const QString &text)
{
    // Height 0 lets the text size itself; here the string is the text to print, while the field
    // variants below pass a field name to look up.
    return adopt(std::make_unique<TextItem>(QRectF(x, y, w, 0), TextItem::Source::Fixed, text));
}

TextItem &Band::addField(double x, double y, double w, const QString &field, const QString &mask)
{
    return adopt(std::make_unique<TextItem>(QRectF(x, y, w, 0), TextItem::Source::Field, field)).setMask(mask);
}

TextItem &Band::addMasterField(double x, double y, double w, const QString &field, const QString &mask)
{
    return adopt(std::make_unique<TextItem>(QRectF(x, y, w, 0), TextItem::Source::MasterField, field)).setMask(mask);
}

TextItem &Band::addMemo(double x, double y, double w, double h, const QString &text)
{
    return adopt(std::make_unique<TextItem>(QRectF(x, y, w, h), TextItem::Source::Fixed, text)).setWordWrap(true);
}

TextItem &Band::addMemoField(double x, double y, double w, double h, const QString &field)
{
    return adopt(std::make_unique<TextItem>(QRectF(x, y, w, h), TextItem::Source::Field, field)).setWordWrap(true);
}

TextItem &Band::addSum(double x, double y, double w, const QString &field, const QString &mask, SumScope scope)
{
    return adopt(std::make_unique<TextItem>(QRectF(x, y, w, 0), TextItem::Source::Sum, field))
        .setMask(mask)
        .setSumScope(scope);
}

TextItem &Band::addPageNumber(double x, double y, double w, const QString &pattern)
{
    return adopt(std::make_unique<TextItem>(QRectF(x, y, w, 0), TextItem::Source::Page, pattern));
}

TextItem &Band::addRowNumber(double x, double y, double w)
{
    return adopt(std::make_unique<TextItem>(QRectF(x, y, w, 0), TextItem::Source::RowNumber, QString()));
}

LineItem &Band::addLine(double x1, double y1, double x2, double y2)
{
    return adopt(std::make_unique<LineItem>(QLineF(x1, y1, x2, y2)));
}

LineItem &Band::addHLine(double x, double y, double w)
{
    // For example x 10, y 5, w 50 draws from (10, 5) to (60, 5).
    return addLine(x, y, x + w, y);
}

LineItem &Band::addVLine(double x, double y, double h)
{
    return addLine(x, y, x, y + h);
}

RectItem &Band::addRect(double x, double y, double w, double h)
{
    return adopt(std::make_unique<RectItem>(QRectF(x, y, w, h)));
}

PictureItem &Band::addPicture(double x, double y, double w, double h, const QString &fileName)
{
    return adopt(std::make_unique<PictureItem>(QRectF(x, y, w, h), fileName));
}

PictureItem &Band::addImage(double x, double y, double w, double h, const QImage &image)
{
    return adopt(std::make_unique<PictureItem>(QRectF(x, y, w, h), image));
}

BarcodeItem &Band::addBarcode(double x, double y, double w, double h, BarcodeType type, const QString &value)
{
    return adopt(std::make_unique<BarcodeItem>(QRectF(x, y, w, h), type, value));
}

BarChartItem &Band::addBarChart(double x, double y, double w, double h)
{
    return adopt(std::make_unique<BarChartItem>(QRectF(x, y, w, h)));
}

ReportItem *Band::item(const QString &name) const
{
    // Scans in the order items were added, so with duplicate names the earliest one is returned.
    for (const auto &i : m_items) {
        if (i->name() == name)
            return i.get();
    }
    return nullptr;
}

void Band::clear()
{
    // Kind and visibility are kept; with no items, no callback and height 0, the band is unused
    // until it is filled again.
    m_items.clear();
    m_beforePrint = nullptr;
    m_height = 0;
}
