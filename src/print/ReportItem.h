#pragma once

#include "print/ReportFont.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class QPainter;
class Money;
struct BarcodeSymbol;

// Which running sum a sum item shows.
enum class SumScope {
    Report, // from the first row up to the current one
    Page, // rows printed on the current page
    Group, // rows of the current group
};

// One item as placed on a prepared page: position in report units from the paper's top-left
// corner and whatever the item resolved for this instance (text, wrapped lines, picture,
// barcode).
struct PreparedItem
{
    const class ReportItem *item = nullptr;
    QRectF rect;
    QString text; // single-line text, already cut to the item's width
    bool textSet = false; // a before-print callback gave the text (a page item keeps it)
    QStringList lines; // wrapped lines of a memo
    double lineHeight = 0;
    FontSpec font; // resolved type of a text item
    QImage image;
    std::shared_ptr<const BarcodeSymbol> barcode;
};

// What an item may read while it is being prepared for one band instance.
struct ItemEnv
{
    const QVariantMap *row = nullptr; // current data row (empty map when none)
    const QVariantMap *master = nullptr; // the report's master record
    int rowNumber = 0; // 1-based number of the current row, 0 when none
    std::function<Money(const QString &field, SumScope scope)> sum;
    const FontSpec *defaultFont = nullptr;
    std::optional<QString> textOverride; // set by a before-print callback
    std::optional<QImage> imageOverride;
    QStringList *errors = nullptr; // problems the caller can read after preparing
};

// The base of everything placed on a band. Positions and sizes are in report units of
// 1/96 inch, measured from the band's top-left corner.
class ReportItem
{
public:
    enum class Kind { Text, Line, Rect, Picture, Barcode, Chart };

    ReportItem(Kind kind, const QRectF &geometry);
    virtual ~ReportItem();
    ReportItem(const ReportItem &) = delete;
    ReportItem &operator=(const ReportItem &) = delete;

    Kind kind() const { return m_kind; }
    QRectF geometry() const { return m_geometry; }
    void setGeometry(const QRectF &g) { m_geometry = g; }
    // Designed visibility; a before-print callback may override it for one instance.
    bool isVisible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }
    QString name() const { return m_name; }
    void setName(const QString &n) { m_name = n; }

    // Resolves this item for one band instance; out.rect is relative to the band.
    // Returns false when the item is not printed in this instance.
    virtual bool prepare(const ItemEnv &env, PreparedItem &out) const = 0;
    // Draws a prepared instance; scale is device pixels per report unit.
    virtual void draw(QPainter &painter, const PreparedItem &item, double scale) const = 0;

private:
    Kind m_kind;
    QRectF m_geometry;
    bool m_visible = true;
    QString m_name;
};
