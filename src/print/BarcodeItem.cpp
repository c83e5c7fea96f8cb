/*
 * A report item that turns a fixed text or a field of the current or master record into a barcode.
 * prepare() picks the value, encodes it for the item's width-to-height ratio and stores the symbol
 * in the prepared record; draw() only scales that stored symbol into the device rectangle.
 */
#include "BarcodeItem.h"

#include "print/ReportDataSource.h"

#include <QPainter>

BarcodeItem::BarcodeItem(const QRectF &geometry, BarcodeType type, const QString &value)
    : ReportItem(Kind::Barcode, geometry)
    , m_type(type)
    , m_value(value)
{ }

BarcodeItem &BarcodeItem::setValue(const QString &value)
{
    m_value = value;
    // A fixed value drops any field binding.
    m_field.clear();
    return *this;
}

BarcodeItem &BarcodeItem::bindField(const QString &field)
{
    m_field = field;
    m_fromMaster = false;
    return *this;
}

BarcodeItem &BarcodeItem::bindMasterField(const QString &field)
{
    m_field = field;
    m_fromMaster = true;
    return *this;
}

BarcodeItem &BarcodeItem::showText(bool on)
{
    m_showText = on;
    return *this;
}
BarcodeItem &BarcodeItem::family(const QString &family)
{
    m_family = family;
    return *this;
}
BarcodeItem &BarcodeItem::hide()
{
    setVisible(false);
    return *this;
}
BarcodeItem &BarcodeItem::named(const QString &name)
{
    setName(name);
    return *this;
}

bool BarcodeItem::prepare(const ItemEnv &env, PreparedItem &out) const
{
    out.item = this;
    out.rect = geometry();
    QString value = m_value;
    // A callback's text wins over both the bound field and the fixed value.
    if (env.textOverride) {
        value = *env.textOverride;
    } else if (!m_field.isEmpty()) {
        static const QVariantMap none;
        const QVariantMap *record = m_fromMaster ? env.master : env.row;
        // A missing record is replaced by an empty map, so the lookup runs against no data.
        value = ReportDataSource::lookup(record ? *record : none, m_field).toString();
    }
    const QRectF g = geometry();
    const double aspect = g.height() > 0 ? g.width() / g.height() : 0;
    const Barcode::Result r = Barcode::encode(m_type, value, m_showText, aspect);
    // On failure the message, with type name and value, goes to env.errors when given; prepare()
    // still succeeds with out.barcode unset, so draw() paints nothing.
    if (!r.ok()) {
        if (env.errors) {
            env.errors->append(QStringLiteral("%1 \"%2\": %3").arg(Barcode::typeName(m_type), value, r.error));
        }
        return true; // the place stays empty
    }
    out.barcode = r.symbol;
    out.text = value;
    return true;
}

void BarcodeItem::draw(QPainter &painter, const PreparedItem &item, double scale) const
{
    if (!item.barcode)
        return;
    const QRectF target(item.rect.x() * scale, item.rect.y() * scale, item.rect.width() * scale,
                        item.rect.height() * scale);
    Barcode::draw(painter, *item.barcode, target, m_family);
}
