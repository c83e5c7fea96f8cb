/*
 * Formats a double or a Money value by a picture mask. Each input is first split into a sign and
 * decimal digit strings (Decimal). apply() then rounds those digits half away from zero to the
 * mask's decimals, trims or pads zeros, groups thousands and adds the mask's prefix and suffix.
 * Each thread parses a mask text into a Mask once and keeps it in a cache. RoundTo2 reuses the
 * double path with a two-decimal mask and reads the text back as a number.
 */
#include "core/FormatFloat.h"

#include "core/Money.h"

#include <QHash>

#include <cmath>

namespace {

// A decimal magnitude: whole digits (no leading zeros, may be empty for zero) and fraction digits.
struct Decimal
{
    bool negative = false;
    QString whole;
    QString fraction;
};

// The parsed first section of a mask: the literal text around the placeholders and the digit
// counts apply() needs. For example, "#,##0.0#" gives thousands, minWhole 1, maxDecimals 2 and
// minDecimals 1.
struct Mask
{
    QString prefix;
    QString suffix;
    bool thousands = false;
    int minWhole = 0; // digits written in the whole part even when zero
    int maxDecimals = 0; // placeholders after the point
    int minDecimals = 0; // up to the last "0" after the point
    bool hasPoint = false;
};

bool isPlaceholder(QChar c)
{
    return c == u'0' || c == u'#';
}

// Only the text before the first ";" is read. A mask with no placeholder becomes its prefix, so
// "abc" of 12 gives "abc12".
Mask parseMask(const QString &fullMask)
{
    Mask m;
    const QString mask = fullMask.section(u';', 0, 0);
    int first = -1;
    int last = -1;
    for (int i = 0; i < mask.size(); ++i) {
        if (isPlaceholder(mask.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        m.prefix = mask;
        return m;
    }
    // A point directly after the last placeholder still belongs to the number.
    int end = last + 1;
    // The point is taken into the body only when no point came before it, so "0." of 3 gives "3"
    // rather than "3." with the point as suffix.
    if (end < mask.size() && mask.at(end) == u'.' && !mask.left(end).contains(u'.'))
        ++end;
    m.prefix = mask.left(first);
    m.suffix = mask.mid(end);
    const QString body = mask.mid(first, end - first);
    const qsizetype point = body.indexOf(u'.');
    const QString wholePart = point < 0 ? body : body.left(point);
    const QString fracPart = point < 0 ? QString() : body.mid(point + 1);
    m.hasPoint = point >= 0;
    m.thousands = wholePart.contains(u',');
    // Placeholders are counted from the first "0" of the whole part onward, so "##0" needs 1 digit
    // and "0##" needs 3.
    const qsizetype firstZero = wholePart.indexOf(u'0');
    if (firstZero >= 0) {
        for (qsizetype i = firstZero; i < wholePart.size(); ++i)
            if (isPlaceholder(wholePart.at(i)))
                ++m.minWhole;
    }
    // minDecimals is the position of the last "0" placeholder. Any "#" after it only allows more
    // digits: ".0#0#" gives maximum 4 and minimum 3.
    for (int i = 0; i < fracPart.size(); ++i) {
        if (isPlaceholder(fracPart.at(i))) {
            ++m.maxDecimals;
            if (fracPart.at(i) == u'0')
                m.minDecimals = m.maxDecimals;
        }
    }
    return m;
}

// Rounds d to `places` decimals, halves away from zero.
void roundHalfAway(Decimal &d, int places)
{
    if (d.fraction.size() <= places)
        return;
    // Only the first dropped digit decides, compared as a character, so the fraction must hold
    // ASCII digits.
    const bool up = d.fraction.at(places) >= u'5';
    d.fraction.truncate(places);
    if (!up)
        return;
    // The carry runs over whole and fraction joined, so it crosses the point. For 9.99 to one
    // place, "99" becomes "00", then "100", which splits into whole "10" and fraction "0".
    QString digits = d.whole + d.fraction;
    int i = int(digits.size()) - 1;
    for (; i >= 0; --i) {
        if (digits.at(i) == u'9') {
            digits[i] = u'0';
        } else {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            break;
        }
    }
    // A carry past the first digit, or into an empty whole part (0.96 to one place), adds a
    // leading "1".
    if (i < 0)
        digits.prepend(u'1');
    d.whole = digits.left(digits.size() - places);
    d.fraction = digits.right(places);
}

// The program uses a handful of masks; each is read once per thread.
const Mask &maskOf(const QString &maskText)
{
    // The cache is per thread, so no lock is taken. It keeps one entry per distinct mask text for
    // the thread's lifetime.
    thread_local QHash<QString, Mask> cache;
    auto it = cache.constFind(maskText);
    if (it == cache.constEnd())
        it = cache.insert(maskText, parseMask(maskText));
    return *it;
}

QString apply(const QString &maskText, Decimal d)
{
    const Mask &m = maskOf(maskText);
    // Rounding comes first, so a carry such as 9.996 with two decimals giving "10.00" reaches the
    // whole part before zero trimming and grouping.
    roundHalfAway(d, m.maxDecimals);
    // whole part without leading zeros
    int lead = 0;
    while (lead < d.whole.size() && d.whole.at(lead) == u'0')
        ++lead;
    QString whole = d.whole.mid(lead);
    QString frac = d.fraction.leftJustified(m.maxDecimals, u'0');
    // Zero is judged after rounding, so -0.004 under "0.00" prints "0.00" with no minus sign.
    bool isZero = whole.isEmpty();
    for (QChar c : frac)
        isZero = isZero && c == u'0';
    // Trailing zeros are cut only down to minDecimals: under "#,###.##", 1.5 has "50" and keeps
    // "5".
    while (frac.size() > m.minDecimals && frac.endsWith(u'0'))
        frac.chop(1);
    // Under "#,###", 0 leaves the whole part empty and gives the empty text. Under "0.00", 0.5
    // gets whole "0".
    if (whole.size() < m.minWhole)
        whole = whole.rightJustified(m.minWhole, u'0');
    if (m.thousands && whole.size() > 3) {
        QString grouped;
        const int n = int(whole.size());
        for (int i = 0; i < n; ++i) {
            // A comma goes before a digit when the number of digits left is a multiple of three:
            // "1234567" gives "1,234,567".
            if (i > 0 && (n - i) % 3 == 0)
                grouped.append(u',');
            grouped.append(whole.at(i));
        }
        whole = grouped;
    }
    QString out = whole;
    if (!frac.isEmpty())
        out += u'.' + frac;
    if (d.negative && !isZero)
        out.prepend(u'-');
    return m.prefix + out + m.suffix;
}

} // namespace

QString FormatFloat(const QString &mask, double v)
{
    // NaN and the infinities bypass the mask, with no prefix or suffix.
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    Decimal d;
    // signbit also marks -0.0, but apply() drops the sign because the value is zero.
    d.negative = std::signbit(v);
    // 15 significant digits: "d.dddddddddddddde+XX"
    const QString sci = QString::number(std::fabs(v), 'e', 14);
    const qsizetype e = sci.indexOf(u'e');
    const QString digits = sci.left(e).remove(u'.');
    const int exponent = sci.mid(e + 1).toInt();
    const int pointPos = exponent + 1; // digits before the decimal point
    // For example, 0.05 has exponent -2 and pointPos -1, so one "0" is put before the digits to
    // give fraction "05000…".
    if (pointPos <= 0) {
        d.fraction = QString(-pointPos, u'0') + digits;
    } else if (pointPos >= digits.size()) {
        d.whole = digits + QString(pointPos - digits.size(), u'0');
    } else {
        d.whole = digits.left(pointPos);
        d.fraction = digits.mid(pointPos);
    }
    return apply(mask, d);
}

QString FormatFloat(const QString &mask, const Money &v)
{
    // The sign, whole digits and fraction digits are read around the first point of the text.
    const QString text = v.toString(); // "-12.3400"
    Decimal d;
    d.negative = text.startsWith(u'-');
    const QString body = d.negative ? text.mid(1) : text;
    const qsizetype point = body.indexOf(u'.');
    d.whole = body.left(point);
    d.fraction = body.mid(point + 1);
    return apply(mask, d);
}

double RoundTo2(double v)
{
    return FormatFloat(QStringLiteral("########0.00"), v).toDouble();
}
