#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>
#include <stdexcept>

// Raised when a money or quantity value would leave the range of a signed 64-bit count of
// ten-thousandths; the value is never wrapped.
class MoneyOverflow : public std::overflow_error
{
public:
    explicit MoneyOverflow(const char *what)
        : std::overflow_error(what)
    { }
};

// A fixed-point decimal with four places: a signed 64-bit count of ten-thousandths.
// Used for money and quantities in counter and stock arithmetic.
//  - Text and double conversions round to the nearest ten-thousandth, halves to even.
//  - Sums and differences are exact.
//  - A product is divided back by 10 000 and rounded the same way (128-bit intermediate).
class Money
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;

    static constexpr Money fromUnits(qint64 units)
    {
        Money m;
        m.m_units = units;
        return m;
    }
    // Nearest ten-thousandth of the decimal value of v, halves to even. Throws MoneyOverflow for
    // values out of range and for NaN or infinity.
    static Money fromDouble(double v);
    // Reads what shop staff type, as ReadDecimalText (core/TextRoutines.h) reads it without an
    // exponent: optional blanks around, an optional sign, digits with optional thousands
    // separators in their places ("1,234.50"), an optional decimal point and fraction digits
    // (".5" and "12." are accepted). More than four fraction digits round to nearest, halves to
    // even. Anything else, or an empty text, gives no value. A value out of range gives no value
    // as well.
    static std::optional<Money> fromText(const QString &text);

    constexpr qint64 units() const { return m_units; }
    double toDouble() const { return double(m_units) / double(Scale); }
    // Plain text with four places: "12.5000", "-0.2500", "0.0000".
    QString toString() const;

    Money operator+(Money o) const;
    Money operator-(Money o) const;
    Money operator*(Money o) const;
    // Quotient rounded to the nearest ten-thousandth, halves to even. Division by zero throws
    // std::domain_error.
    Money operator/(Money o) const;
    Money operator-() const;
    Money &operator+=(Money o) { return *this = *this + o; }
    Money &operator-=(Money o) { return *this = *this - o; }
    Money &operator*=(Money o) { return *this = *this * o; }
    Money &operator/=(Money o) { return *this = *this / o; }

    constexpr auto operator<=>(const Money &) const = default;
    constexpr bool operator==(const Money &) const = default;

    // Two-place rounding as the "########0.00" format does: to the nearest hundredth, halves
    // away from zero.
    Money round2() const;
    // The nearest whole number, halves to even (used to count whole pieces).
    Money roundWholeHalfEven() const;

    bool isZero() const { return m_units == 0; }

private:
    qint64 m_units = 0;
};
