#pragma once

#include <QString>

// The targets of the on-screen keypad, named as the counter screens name them.
enum class KeypadTarget {
    Customer, // "lo_cust"
    Product, // "lo_product"
    Quantity, // "lo_qty"
    LineDiscount, // "lo_discount_per"
    PercentAll, // "lo_discount_percent_all"
    BahtAll, // "lo_discount_bath_all"
};

// What the keypad holds: the typed text of keys 0 ... 9 and ".", and its title.
class VirtualKeyboard
{
public:
    static QString targetName(KeypadTarget target);
    // The title naming the target, in the screen language.
    static QString title(KeypadTarget target, const QString &language);
    // " ESC = ปิด" / " ESC = Close".
    static QString hint(const QString &language);

    // Appends a digit or the point; any other character is ignored.
    void press(QChar key);
    void backspace();
    void clear() { m_typed.clear(); }
    QString typed() const { return m_typed; }
    // What the display shows: the typed text, "0" when nothing is typed.
    QString display() const;

private:
    QString m_typed;
};
