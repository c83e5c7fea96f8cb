#pragma once

#include <QString>
#include <optional>

// True when the text reads as a decimal number (blanks around, an optional sign, digits with an
// optional point and fraction, an optional exponent: "12", "-3.5", ".5", "1e3"); otherwise
// shows "ตัวเลข...ไม่ถูกต้อง " and gives false.
bool IsNumberText(const QString &text);

// The trimmed text with "0" put in front until it is `width` characters long (a longer text is
// returned as it is). An empty or blank text gives no value: the caller keeps what it had.
std::optional<QString> ZeroPadLeft(const QString &text, int width);

// The characters before the first blank; empty when the text has no blank.
QString FirstWord(const QString &text);

// A time text that is not 8 characters long gets one "0" in front ("9:05:07" → "09:05:07").
QString PadTimeText(const QString &text);
