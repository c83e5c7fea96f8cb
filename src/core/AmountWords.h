#pragma once

#include <QString>

// Amounts of money written in words, as printed on bills and documents.
//
// The amount is given as text: an optional sign, digits (thousands separators in groups of
// three are accepted, "1,234.50") and an optional fraction. The whole amount is rounded to two
// places (half away from zero) and split into the millions, thousands and units groups; words
// are joined without separators. An amount of zero or less gives the zero text of the
// language ("ศูนย์บาทถ้วน", "-0-", "0 Baht only"). A text that is not a number gives an
// empty result.
//
// Amounts of one thousand million and more: the count of millions is itself written with the
// same rules, followed by the million word ("หนึ่งพันล้าน", "ຫນຶ່ງພັນລ້ານ", "Onethousandmillion"),
// so no digit is ever lost.
//
// English differs in one point: whether there is a fraction, and its stang (the fraction times
// 100 to the nearest whole, halves to even), are taken from the amount as given, not from the
// two-place rounding, so 0.004 gives "BahtAnd". A fraction that rounds up to a whole baht (0.996) has already been carried
// into the two-place figures and adds no stang words.
QString AmountInWordsThai(const QString &amount);
QString AmountInWordsLao(const QString &amount);
QString AmountInWordsEnglish(const QString &amount);

// The same for a number held as a double (written first as its decimal text with up to 15
// significant digits).
QString AmountInWordsThai(double amount);
QString AmountInWordsLao(double amount);
QString AmountInWordsEnglish(double amount);
