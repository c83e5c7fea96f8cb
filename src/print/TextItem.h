#pragma once

#include "print/ReportFont.h"
#include "print/ReportItem.h"

#include <QColor>

// A text on a band: fixed, bound to a field of the current row or of the master record, a
// running sum, the page number / page count, or the running row number. Numbers go through a
// format mask ("#,##0.00"). A plain text is cut at its width (it never wraps); a memo
// (setWordWrap) wraps at its width and grows its band downwards when it needs more lines.
//
// Setters return the item so that a layout reads like its position table:
//   band.addField(550, 3, 82, "UNIT_PRICE", "#,##0.00").alignRight();
class TextItem : public ReportItem
{
public:
    enum class Source {
        Fixed, // text()
        Field, // a field of the current row
        MasterField, // a field of the report's master record
        Sum, // running sum of a row field (sumScope())
        Page, // text() is a pattern: %1 page number, %2 page count
        RowNumber, // 1, 2, 3 ... for the detail rows
    };

    TextItem(const QRectF &geometry, Source source, const QString &textOrField);

    Source source() const { return m_source; }
    // Fixed text, or the pattern of a page item.
    QString text() const { return m_text; }
    QString fieldName() const { return m_field; }
    QString mask() const { return m_mask; }
    SumScope sumScope() const { return m_scope; }
    Qt::Alignment alignment() const { return m_align; }
    bool wordWrap() const { return m_wrap; }
    const FontSpec &fontSpec() const { return m_font; }
    QColor color() const { return m_color; }
    // True when the item prints the page count (the report then paginates twice).
    bool needsPageCount() const;

    TextItem &setText(const QString &text);
    TextItem &bindField(const QString &field);
    TextItem &bindMasterField(const QString &field);
    TextItem &setMask(const QString &mask);
    TextItem &setSumScope(SumScope scope);

    TextItem &alignLeft();
    TextItem &alignCenter();
    TextItem &alignRight();
    TextItem &setWordWrap(bool wrap = true);
    // Explicit height; by default one line of the item's type.
    TextItem &height(double h);
    TextItem &width(double w);

    TextItem &family(const QString &family);
    TextItem &px(double characterHeight);
    TextItem &pt(double points);
    TextItem &bold(bool on = true);
    TextItem &italic(bool on = true);
    TextItem &underline(bool on = true);
    TextItem &color(const QColor &c);
    TextItem &hide();
    TextItem &named(const QString &name);

    // The text this item shows for a row (mask applied); used by prepare and by callers that
    // want to know what would print.
    QString resolve(const ItemEnv &env) const;
    // Formats a value by a mask as the item does: numbers (or number texts) through the mask,
    // anything else as text; an empty value stays empty.
    static QString formatValue(const QVariant &value, const QString &mask);
    // The width of text on one line in report units, in the type `resolved`, measured as items
    // measure when they cut their text.
    static double textWidth(const QString &text, const FontSpec &resolved);

    bool prepare(const ItemEnv &env, PreparedItem &out) const override;
    void draw(QPainter &painter, const PreparedItem &item, double scale) const override;

    // Fills in the page pattern once the page count is known and cuts it to the width.
    void finishPageText(PreparedItem &item, int page, int pageCount, const FontSpec &base) const;

private:
    void place(const QString &text, const FontSpec &base, PreparedItem &out) const;

    Source m_source;
    QString m_text;
    QString m_field;
    QString m_mask;
    SumScope m_scope = SumScope::Report;
    Qt::Alignment m_align = Qt::AlignLeft;
    bool m_wrap = false;
    FontSpec m_font;
    QColor m_color = Qt::black;
};
