#pragma once

#include <QString>
#include <optional>

// A decimal number as shop staff type it, taken apart.
struct DecimalText
{
    bool negative = false;
    QString whole; // the digits before the point, separators left out ("" for ".5")
    QString fraction; // the digits after the point, as typed
    int exponent = 0; // the power of ten typed after "e" (only when an exponent is allowed)
};

// The one reading of typed numbers: blanks around, an optional sign, digits, an optional point
// and fraction digits, at least one digit in all. A comma is a thousands separator and stands
// only where one belongs: after one to three digits and then every three digits up to the point
// or the end ("1,000.50", "12,345,678.9"; never "1,00", "1,0000", ",5" or "1.234,5").
// With `allowExponent` an "e" or "E" and a signed power of ten may follow ("1e3", "2.5E-2").
// Anything else (letters, "inf", "nan", blanks inside, other digits than 0-9) gives no value.
std::optional<DecimalText> ReadDecimalText(const QString &text, bool allowExponent = false);

// The value of a number read by ReadDecimalText as a double; no value for anything else, nor
// for a number beyond a double's range. The result is always finite.
std::optional<double> ReadDecimalNumber(const QString &text, bool allowExponent = false);

// True when the text reads as a decimal number (ReadDecimalText with an exponent allowed:
// "12", "-3.5", ".5", "1e3", "1,234.5"); otherwise shows "ตัวเลข...ไม่ถูกต้อง " and gives false.
bool IsNumberText(const QString &text);

// A typed search, filter or look-up text as it may reach a statement: the same text without NUL
// characters. No stored text holds one, and a server refuses a text that does, so every search
// of the program cleans its typed text through this one function first.
QString CleanSearchText(const QString &text);

// The trimmed text with "0" put in front until it is `width` characters long (a longer text is
// returned as it is). An empty or blank text gives no value: the caller keeps what it had.
std::optional<QString> ZeroPadLeft(const QString &text, int width);

// The characters before the first blank; empty when the text has no blank.
QString FirstWord(const QString &text);

// A time text that is not 8 characters long gets one "0" in front ("9:05:07" → "09:05:07").
QString PadTimeText(const QString &text);
