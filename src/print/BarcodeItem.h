#pragma once

#include "print/Barcode.h"
#include "print/ReportItem.h"

// A barcode on a band: a fixed value or a field of the current row (or of the master record).
// A value that cannot be encoded (a wrong EAN-13 check digit, letters in an EAN-13, an empty
// value) prints nothing in the item's place and adds a line to Report::errors().
class BarcodeItem : public ReportItem
{
public:
    BarcodeItem(const QRectF &geometry, BarcodeType type, const QString &value);

    BarcodeType type() const { return m_type; }
    QString value() const { return m_value; }

    BarcodeItem &setValue(const QString &value);
    BarcodeItem &bindField(const QString &field);
    BarcodeItem &bindMasterField(const QString &field);
    BarcodeItem &showText(bool on);
    BarcodeItem &family(const QString &family);
    BarcodeItem &hide();
    BarcodeItem &named(const QString &name);

    bool prepare(const ItemEnv &env, PreparedItem &out) const override;
    void draw(QPainter &painter, const PreparedItem &item, double scale) const override;

private:
    BarcodeType m_type;
    QString m_value;
    QString m_field;
    bool m_fromMaster = false;
    bool m_showText = true;
    QString m_family;
};
