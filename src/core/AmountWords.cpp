#include "core/AmountWords.h"

#include "core/FormatFloat.h"
#include "core/TextRoutines.h"

#include <QStringList>
#include <array>
#include <optional>

namespace {

// ---------------------------------------------------------------------------------------------
// Reading the amount

struct Amount
{
    bool negative = false;
    QString whole; // digits, no leading zeros ("" for zero)
    QString fraction; // digits as written
};

std::optional<Amount> readAmount(const QString &input)
{
    const std::optional<DecimalText> d = ReadDecimalText(input);
    if (!d)
        return std::nullopt;
    Amount a;
    a.negative = d->negative;
    a.fraction = d->fraction;
    int lead = 0;
    while (lead < d->whole.size() && d->whole.at(lead) == u'0')
        ++lead;
    a.whole = d->whole.mid(lead);
    return a;
}

bool allZero(const QString &digits)
{
    for (QChar c : digits)
        if (c != u'0')
            return false;
    return true;
}

// The amount rounded to two places, halves away from zero, as the "000000000.00" figures.
struct TwoPlaces
{
    QString whole; // no leading zeros
    int cents = 0;
    bool positive = false; // above zero after rounding
};

TwoPlaces roundTwoPlaces(const Amount &a)
{
    QString frac = a.fraction.leftJustified(2, u'0');
    QString digits = a.whole + frac.left(2);
    if (frac.size() > 2 && frac.at(2) >= u'5') {
        int i = int(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits.at(i) == u'9') {
                digits[i] = u'0';
            } else {
                digits[i] = QChar(digits.at(i).unicode() + 1);
                break;
            }
        }
        if (i < 0)
            digits.prepend(u'1');
    }
    TwoPlaces t;
    t.cents = digits.right(2).toInt();
    QString whole = digits.left(digits.size() - 2);
    int lead = 0;
    while (lead < whole.size() && whole.at(lead) == u'0')
        ++lead;
    t.whole = whole.mid(lead);
    t.positive = !a.negative && (!t.whole.isEmpty() || t.cents != 0);
    return t;
}

// The fraction times 100 to the nearest whole number, halves to even (English reads the amount
// as given).
int stangOf(const QString &fraction)
{
    const QString f = fraction.leftJustified(2, u'0');
    int s = f.left(2).toInt();
    const QString rest = f.mid(2);
    if (!rest.isEmpty()) {
        const int first = rest.at(0).unicode() - u'0';
        const bool beyond = !allZero(rest.mid(1));
        if (first > 5 || (first == 5 && beyond) || (first == 5 && !beyond && s % 2 == 1))
            ++s;
    }
    return s;
}

// Splits a digit string into its last three digits (zero-padded) and what stands before.
QString lastGroup(const QString &digits)
{
    return digits.right(3).rightJustified(3, u'0');
}
QString dropGroup(const QString &digits)
{
    return digits.size() > 3 ? digits.left(digits.size() - 3) : QString();
}

// ---------------------------------------------------------------------------------------------
// Words of one language

class Words
{
public:
    virtual ~Words() = default;
    virtual QString digit(int d) const = 0; // 1..9; 0 gives ""
    virtual QString upTo99(int n) const = 0; // 0..99; 0 gives ""
    virtual QString hundred() const = 0;
    virtual QString million() const = 0;
    // The words of the thousands group (above zero), including its thousand words.
    virtual QString thousands(const QString &group) const = 0;

    // Three-digit rule: hundreds digit and hundred word, then the last two digits.
    QString threeDigits(const QString &group) const
    {
        QString out;
        const int d1 = group.at(0).unicode() - u'0';
        if (d1 != 0)
            out += digit(d1) + hundred();
        const int rest = group.mid(1).toInt();
        out += rest < 10 ? digit(rest) : upTo99(rest);
        return out;
    }

    // A whole count written as millions, thousands and units groups; a count of millions of
    // more than three digits is written by the same rule before the million word.
    QString count(const QString &digits) const
    {
        const QString units = lastGroup(digits);
        const QString above = dropGroup(digits);
        const QString thousandGroup = lastGroup(above);
        const QString millions = dropGroup(above);
        QString out;
        if (!millions.isEmpty() && !allZero(millions))
            out += count(millions) + million();
        if (!allZero(thousandGroup))
            out += thousands(thousandGroup);
        out += threeDigits(units);
        return out;
    }
};

// Thai and Lao write tens alike: a word for ten and for twenty, the digit before the ten word
// otherwise, and a word of its own for a one after the tens.
class TensWords : public Words
{
public:
    virtual QString ten() const = 0;
    virtual QString twenty() const = 0;
    virtual QString oneAfterTens() const = 0;

    QString upTo99(int n) const override
    {
        const int tens = n / 10;
        const int ones = n % 10;
        if (tens == 0)
            return digit(ones);
        const QString out = tens == 1 ? ten() : tens == 2 ? twenty() : digit(tens) + ten();
        return out + (ones == 1 ? oneAfterTens() : digit(ones));
    }
};

class ThaiWords : public TensWords
{
public:
    QString digit(int d) const override
    {
        static const std::array<const char16_t *, 10> w = {u"",   u"หนึ่ง", u"สอง", u"สาม", u"สี่",
                                                           u"ห้า", u"หก",  u"เจ็ด", u"แปด", u"เก้า"};
        return QString::fromUtf16(w.at(d));
    }
    QString ten() const override { return QStringLiteral("สิบ"); }
    QString twenty() const override { return QStringLiteral("ยี่สิบ"); }
    QString oneAfterTens() const override { return QStringLiteral("เอ็ด"); }
    QString hundred() const override { return QStringLiteral("ร้อย"); }
    QString million() const override { return QStringLiteral("ล้าน"); }
    QString thousands(const QString &group) const override
    {
        static const std::array<const char16_t *, 3> place = {u"แสน", u"หมื่น", u"พัน"};
        QString out;
        for (int i = 0; i < 3; ++i) {
            const int d = group.at(i).unicode() - u'0';
            if (d != 0)
                out += digit(d) + QString::fromUtf16(place.at(i));
        }
        return out;
    }
};

class LaoWords : public TensWords
{
public:
    QString digit(int d) const override
    {
        static const std::array<const char16_t *, 10> w = {u"",   u"ຫນຶ່ງ", u"ສອງ", u"ສາມ", u"ສີ່",
                                                           u"ຫ້າ", u"ຫກ",  u"ເຈັດ", u"ແປດ", u"ເກ້າ"};
        return QString::fromUtf16(w.at(d));
    }
    QString ten() const override { return QStringLiteral("ສິບ"); }
    QString twenty() const override { return QStringLiteral("ຊາວ"); }
    QString oneAfterTens() const override { return QStringLiteral("ເອັດ"); }
    QString hundred() const override { return QStringLiteral("ຮ້ອຍ"); }
    QString million() const override { return QStringLiteral("ລ້ານ"); }
    QString thousands(const QString &group) const override
    {
        QString out;
        const int d1 = group.at(0).unicode() - u'0';
        if (d1 != 0)
            out += digit(d1) + QStringLiteral("ແສນ");
        const int rest = group.mid(1).toInt();
        if (rest != 0)
            out += upTo99(rest) + QStringLiteral("ພັນ");
        return out;
    }
};

class EnglishWords : public Words
{
public:
    QString digit(int d) const override
    {
        static const std::array<const char *, 10> w = {"",     "One", "Two",   "Three", "Four",
                                                       "Five", "Six", "Seven", "Eight", "Nine"};
        return QString::fromLatin1(w.at(d));
    }
    QString upTo99(int n) const override
    {
        static const std::array<const char *, 10> teens = {"Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                                                           "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
        static const std::array<const char *, 10> tensWords = {"",      "",      "Twenty",  "Thirty", "Forty",
                                                               "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};
        const int tens = n / 10;
        const int ones = n % 10;
        if (tens == 0)
            return digit(ones);
        if (tens == 1)
            return QString::fromLatin1(teens.at(ones));
        QString out = QString::fromLatin1(tensWords.at(tens));
        if (ones != 0)
            out += u'-' + digit(ones).toLower();
        return out;
    }
    QString hundred() const override { return QStringLiteral("hundred"); }
    QString million() const override { return QStringLiteral("million"); }
    QString thousands(const QString &group) const override { return threeDigits(group) + QStringLiteral("thousand"); }
};

// Millions, thousands and units of the rounded whole amount, then the currency word.
QString wholeWords(const Words &w, const QString &whole, const QString &currency)
{
    return w.count(whole.isEmpty() ? QStringLiteral("0") : whole) + currency;
}

QString decimalTextOf(double v)
{
    // Up to 15 significant digits, as the number masks read a double.
    return FormatFloat(QStringLiteral("0.##############"), v);
}

} // namespace

QString AmountInWordsThai(const QString &amount)
{
    const auto a = readAmount(amount);
    if (!a)
        return QString();
    const TwoPlaces t = roundTwoPlaces(*a);
    if (!t.positive)
        return QStringLiteral("ศูนย์บาทถ้วน");
    const ThaiWords w;
    QString out = wholeWords(w, t.whole, QStringLiteral("บาท"));
    if (t.cents != 0)
        out += w.upTo99(t.cents) + QStringLiteral("สตางค์ ");
    else
        out += QStringLiteral("ถ้วน");
    return out;
}

QString AmountInWordsLao(const QString &amount)
{
    const auto a = readAmount(amount);
    if (!a)
        return QString();
    const TwoPlaces t = roundTwoPlaces(*a);
    if (!t.positive)
        return QStringLiteral("-0-");
    const LaoWords w;
    QString out = wholeWords(w, t.whole, QStringLiteral("ກີບ"));
    if (t.cents != 0)
        out += w.upTo99(t.cents) + QStringLiteral("ອັດ");
    return out;
}

QString AmountInWordsEnglish(const QString &amount)
{
    const auto a = readAmount(amount);
    if (!a)
        return QString();
    // English tests the amount as given, before the two-place rounding.
    const bool hasFraction = !allZero(a->fraction);
    if (a->negative || (a->whole.isEmpty() && !hasFraction))
        return QStringLiteral("0 Baht only");
    const TwoPlaces t = roundTwoPlaces(*a);
    const EnglishWords w;
    QString out = wholeWords(w, t.whole, QStringLiteral("Baht"));
    if (hasFraction) {
        out += QStringLiteral("And");
        const int s = stangOf(a->fraction);
        // 100 stang has already been carried into the whole baht by the two-place rounding.
        if (s != 0 && s != 100)
            out += w.upTo99(s) + QStringLiteral("Stang");
    } else {
        out += QStringLiteral("Only ");
    }
    return out;
}

QString AmountInWordsThai(double amount)
{
    return AmountInWordsThai(decimalTextOf(amount));
}
QString AmountInWordsLao(double amount)
{
    return AmountInWordsLao(decimalTextOf(amount));
}
QString AmountInWordsEnglish(double amount)
{
    return AmountInWordsEnglish(decimalTextOf(amount));
}
