#include "core/Money.h"

#include "core/TextRoutines.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

using i128 = __int128;

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

qint64 checked(i128 v, const char *what)
{
    if (v > i128(kMax) || v < i128(kMin))
        throw MoneyOverflow(what);
    return qint64(v);
}

// n / d rounded to nearest, halves to even; d > 0.
i128 divHalfEven(i128 n, i128 d)
{
    i128 q = n / d;
    i128 r = n % d; // same sign as n
    i128 twice = (r < 0 ? -r : r) * 2;
    if (twice > d || (twice == d && (q % 2 != 0)))
        q += (n < 0 ? -1 : 1);
    return q;
}

// n / d rounded to nearest, halves away from zero; d > 0.
i128 divHalfAway(i128 n, i128 d)
{
    i128 q = n / d;
    i128 r = n % d;
    i128 twice = (r < 0 ? -r : r) * 2;
    if (twice >= d)
        q += (n < 0 ? -1 : 1);
    return q;
}

// Units of the decimal 0.<digits> x 10^pointPos (count ASCII digits), rounded to four places,
// halves to even. No value when out of range.
std::optional<qint64> unitsFromDigits(bool negative, const char *digits, int count, int pointPos)
{
    // The digits at or above the fourth decimal place form the kept count of units.
    const int keep = pointPos + 4;
    const i128 limit = i128(kMax) + 1;
    i128 kept = 0;
    for (int i = 0; i < keep; ++i) {
        const int d = i < count ? digits[i] - '0' : 0;
        kept = kept * 10 + d;
        if (kept > limit)
            return std::nullopt;
    }
    // Compare the dropped digits with one half of a unit.
    int cmpHalf = -1;
    if (keep >= 0 && keep < count) {
        const int d0 = digits[keep] - '0';
        bool restNonZero = false;
        for (int k = keep + 1; k < count; ++k)
            restNonZero = restNonZero || digits[k] != '0';
        if (d0 > 5 || (d0 == 5 && restNonZero))
            cmpHalf = 1;
        else if (d0 == 5)
            cmpHalf = 0;
    }
    if (cmpHalf == 1 || (cmpHalf == 0 && kept % 2 != 0))
        kept += 1;
    if (negative)
        kept = -kept;
    if (kept > i128(kMax) || kept < i128(kMin))
        return std::nullopt;
    return qint64(kept);
}

} // namespace

Money Money::fromDouble(double v)
{
    if (!std::isfinite(v))
        throw MoneyOverflow("Money::fromDouble: not a finite value");
    // The shortest decimal text that reads back as v is the value the user typed or the column
    // held; rounding that text (not the binary fraction) keeps 0.00005 a true half.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    // form: [-]d[.ddd]e[+-]xx
    const char *p = buf;
    const char *end = res.ptr;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[32];
    int count = 0;
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.' && count < int(sizeof digits))
            digits[count++] = *p;
    }
    int exponent = 0;
    if (p < end) {
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    }
    // d.ddd x 10^e is 0.dddd x 10^(e+1)
    const auto units = unitsFromDigits(negative, digits, count, exponent + 1);
    if (!units)
        throw MoneyOverflow("Money::fromDouble: value out of range");
    return fromUnits(*units);
}

std::optional<Money> Money::fromText(const QString &input)
{
    const std::optional<DecimalText> d = ReadDecimalText(input);
    if (!d)
        return std::nullopt;
    const QByteArray digits = (d->whole + d->fraction).toLatin1();
    const auto units = unitsFromDigits(d->negative, digits.constData(), int(digits.size()), int(d->whole.size()));
    if (!units)
        return std::nullopt;
    return fromUnits(*units);
}

QString Money::toString() const
{
    const bool negative = m_units < 0;
    const quint64 mag = negative ? quint64(0) - quint64(m_units) : quint64(m_units);
    const QString whole = QString::number(mag / quint64(Scale));
    const QString frac = QString::number(mag % quint64(Scale)).rightJustified(4, u'0');
    return (negative ? QStringLiteral("-") : QString()) + whole + u'.' + frac;
}

Money Money::operator+(Money o) const
{
    return fromUnits(checked(i128(m_units) + o.m_units, "Money: sum out of range"));
}

Money Money::operator-(Money o) const
{
    return fromUnits(checked(i128(m_units) - o.m_units, "Money: difference out of range"));
}

Money Money::operator*(Money o) const
{
    const i128 p = i128(m_units) * i128(o.m_units);
    return fromUnits(checked(divHalfEven(p, Scale), "Money: product out of range"));
}

Money Money::operator/(Money o) const
{
    if (o.m_units == 0)
        throw std::domain_error("Money: division by zero");
    i128 n = i128(m_units) * Scale;
    i128 d = o.m_units;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return fromUnits(checked(divHalfEven(n, d), "Money: quotient out of range"));
}

Money Money::operator-() const
{
    return fromUnits(checked(-i128(m_units), "Money: negation out of range"));
}

Money Money::round2() const
{
    return fromUnits(checked(divHalfAway(m_units, 100) * 100, "Money: rounding out of range"));
}

Money Money::roundWholeHalfEven() const
{
    return fromUnits(checked(divHalfEven(m_units, Scale) * Scale, "Money: rounding out of range"));
}
