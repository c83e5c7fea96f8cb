/*
 * Parses numbers as shop staff type them and tidies typed text. ReadDecimalText splits a number
 * into sign, digits and power of ten. ReadDecimalNumber rebuilds that in one plain form and
 * converts it, and IsNumberText wraps the check with a prompt. The other helpers each make one
 * small change to a text and share no state.
 */
#include "core/TextRoutines.h"

#include "core/Prompter.h"

#include <cmath>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

std::optional<DecimalText> ReadDecimalText(const QString &input, bool allowExponent)
{
    const QString text = input.trimmed();
    const int n = int(text.size());
    int i = 0;
    DecimalText out;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+'))
        out.negative = text.at(i++) == u'-';
    bool grouped = false;
    int groupLen = 0;
    // Digits and commas are read in one pass, with groupLen counting the digits since the last
    // comma. In "12,345", two digits precede the comma and "345" ends with groupLen 3. In "1,2345"
    // the final check fails with groupLen 4.
    while (i < n && (isAsciiDigit(text.at(i)) || text.at(i) == u',')) {
        if (text.at(i) == u',') {
            // one to three digits before the first separator, exactly three between two
            if (out.whole.isEmpty() || (grouped ? groupLen != 3 : groupLen > 3))
                return std::nullopt;
            grouped = true;
            groupLen = 0;
        } else {
            out.whole.append(text.at(i));
            ++groupLen;
        }
        ++i;
    }
    // and exactly three after the last one
    if (grouped && groupLen != 3)
        return std::nullopt;
    // A point with no digits after it is accepted: "5." gives whole "5" and an empty fraction.
    if (i < n && text.at(i) == u'.') {
        ++i;
        while (i < n && isAsciiDigit(text.at(i)))
            out.fraction.append(text.at(i++));
    }
    // "-", "." and an empty text all end here with no value.
    if (out.whole.isEmpty() && out.fraction.isEmpty())
        return std::nullopt;
    if (allowExponent && i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        ++i;
        bool negativePower = false;
        if (i < n && (text.at(i) == u'-' || text.at(i) == u'+'))
            negativePower = text.at(i++) == u'-';
        const int first = i;
        qint64 power = 0;
        while (i < n && isAsciiDigit(text.at(i))) {
            // a power beyond any double's range only needs to stay beyond it
            power = qMin<qint64>(power * 10 + (text.at(i).unicode() - u'0'), 100000);
            ++i;
        }
        // "1e" and "1e-" have no power digits and give no value.
        if (i == first)
            return std::nullopt;
        out.exponent = int(negativePower ? -power : power);
    }
    // Any leftover character, such as a second point or a letter, rejects the whole text.
    if (i != n)
        return std::nullopt;
    return out;
}

std::optional<double> ReadDecimalNumber(const QString &text, bool allowExponent)
{
    const std::optional<DecimalText> d = ReadDecimalText(text, allowExponent);
    if (!d)
        return std::nullopt;
    const QString plain =
        (d->negative ? QStringLiteral("-") : QString()) + (d->whole.isEmpty() ? QStringLiteral("0") : d->whole) + u'.'
        + (d->fraction.isEmpty() ? QStringLiteral("0") : d->fraction) + u'e' + QString::number(d->exponent);
    bool ok = false;
    const double v = plain.toDouble(&ok);
    // A power near the cap of 100000 either fails the conversion or overflows to infinity, and
    // both give no value.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool IsNumberText(const QString &text)
{
    if (ReadDecimalText(text, true))
        return true;
    // A failure shows the message through Prompter before returning, so callers only need to test
    // the result.
    Prompter::instance().info(QStringLiteral("ตัวเลข...ไม่ถูกต้อง "));
    return false;
}

QString CleanSearchText(const QString &text)
{
    // Text without NUL, the common case, is returned unchanged.
    if (!text.contains(QChar(0)))
        return text;
    QString out = text;
    out.remove(QChar(0));
    return out;
}

std::optional<QString> ZeroPadLeft(const QString &text, int width)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // "7" with width 3 gives "007".
    return t.rightJustified(width, u'0');
}

QString FirstWord(const QString &text)
{
    // Only the space character counts as a blank; a tab does not.
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? QString() : text.left(blank);
}

QString PadTimeText(const QString &text)
{
    // Any other length, even an empty text, gains exactly one "0", so a 6-character text becomes 7
    // characters.
    return text.size() == 8 ? text : u'0' + text;
}
