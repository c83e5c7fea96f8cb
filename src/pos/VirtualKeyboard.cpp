/*
 * Maps each keypad target to the screens' own name and to a title, and keeps the text typed on the
 * keypad. Titles for the codes and the whole-bill discounts choose between a Thai and an English
 * text through Lang::pickIn, while the quantity and line-discount titles are English in every
 * language.
 */
#include "VirtualKeyboard.h"

#include "core/Lang.h"

QString VirtualKeyboard::targetName(KeypadTarget target)
{
    switch (target) {
    case KeypadTarget::Customer:
        return QStringLiteral("lo_cust");
    case KeypadTarget::Product:
        return QStringLiteral("lo_product");
    case KeypadTarget::Quantity:
        return QStringLiteral("lo_qty");
    case KeypadTarget::LineDiscount:
        return QStringLiteral("lo_discount_per");
    case KeypadTarget::PercentAll:
        return QStringLiteral("lo_discount_percent_all");
    case KeypadTarget::BahtAll:
        return QStringLiteral("lo_discount_bath_all");
    }
    // Reached only for a value outside the enum, which gets an empty name.
    return QString();
}

QString VirtualKeyboard::title(KeypadTarget target, const QString &language)
{
    switch (target) {
    case KeypadTarget::Customer:
        return Lang::pickIn(language, QStringLiteral(" รหัสลูกค้า"), QStringLiteral(" Customer No"));
    case KeypadTarget::Product:
        return Lang::pickIn(language, QStringLiteral(" รหัสสินค้า"), QStringLiteral(" Product No"));
    case KeypadTarget::Quantity:
        return QStringLiteral(" Quantity");
    case KeypadTarget::LineDiscount:
        return QStringLiteral(" Discount Percent");
    case KeypadTarget::PercentAll:
        return Lang::pickIn(language, QStringLiteral(" ส่วนลดรวม เปอร์เซ็นต์"), QStringLiteral(" Sum Discount Percent"));
    case KeypadTarget::BahtAll:
        return Lang::pickIn(language, QStringLiteral(" ส่วนลดรวม บาท"), QStringLiteral(" Sum Discount Bath"));
    }
    return QString();
}

QString VirtualKeyboard::hint(const QString &language)
{
    return Lang::pickIn(language, QStringLiteral(" ESC = ปิด"), QStringLiteral(" ESC = Close"));
}

void VirtualKeyboard::press(QChar key)
{
    // Only the character itself is checked, so a second point or leading zeros stay as typed:
    // pressing 1, ., ., 5 holds "1..5".
    if ((key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == QLatin1Char('.'))
        m_typed.append(key);
}

void VirtualKeyboard::backspace()
{
    // Backspace on an empty text does nothing.
    if (!m_typed.isEmpty())
        m_typed.chop(1);
}

QString VirtualKeyboard::display() const
{
    // typed() itself stays empty in this case, so the "0" shown is not typed input.
    return m_typed.isEmpty() ? QStringLiteral("0") : m_typed;
}
