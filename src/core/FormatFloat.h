#pragma once

#include <QString>

class Money;

// Formats v by a picture mask made of digit placeholders and separators, as the program's
// screens, reports and bills write numbers:
//   "0"  a digit that is always written (leading or trailing zero when needed);
//   "#"  a digit written only when significant (so "#,###" of 0 is the empty text);
//   ","  anywhere in the whole part: thousands separators every three digits;
//   "."  the decimal point; the number of placeholders after it is the number of decimals,
//        and trailing zeros are kept only up to the last "0" placeholder ("#,###.##" of 1.5 is
//        "1.5", of 2 is "2").
// Any other characters before the first or after the last placeholder are copied as they are.
// A section separator ";" is not supported: only the first section is used.
//
// Rounding is half away from zero on the decimal text of v written with 15 significant digits,
// not on the binary fraction: 2.675 (held as 2.67499999999999982236431605997495353221893310546875)
// reads as "2.67500000000000" and gives "2.68", and 1.005 gives "1.01", as a person reading the
// stored value expects. A result that rounds to zero carries no minus sign.
QString FormatFloat(const QString &mask, double v);

// The same for an exact fixed-point value (no 15-digit step is needed).
QString FormatFloat(const QString &mask, const Money &v);

// The program's two-place rounding: FormatFloat("########0.00", v) read back as a number.
double RoundTo2(double v);
