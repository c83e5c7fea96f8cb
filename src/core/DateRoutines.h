#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Dates are stored and shown as "dd/mm/yyyy". A year of 2400 or more is read as a Buddhist-era
// year (Gregorian year + 543), a smaller one as a Gregorian year. Month ends follow the Gregorian
// leap rule on the Gregorian year behind either era, and the routines that answer with a date
// text answer in the era of the text they were given.

// The date that stands for "no date" (30/12/1899).
QDate ZeroDate();
bool IsZeroDate(const QDate &d);

// "dd/mm/yyyy" with the Buddhist-era year; the zero date (or a null date) gives "  /  /    ".
QString DateToThaiText(const QDate &d);

// Reads "dd/mm/yyyy" with a year of either era. The text is trimmed; a text that is not 10
// characters long shows "ข้อมูล วัน เดือน ปี  ไม่ครบ" and gives the zero date; a text that is
// not a real date shows "ข้ อ ม ู ล วัน เดือน ปี ผิด ต้องตรวจสอบทันที" and gives the zero date.
QDate ThaiTextToDate(const QString &text);

// True when the trimmed text is "dd/mm/yyyy": 10 characters with "/" as the 3rd and 6th, its
// month (characters 4-5) 1 to 12, its day (characters 1-2) 1 up to the days of that month and
// its year (characters 7-10) not 0. The one date check of every window that saves a typed date.
bool IsValidDateText(const QString &text);

// The number of days in a month of a year of either era.
int DaysInThaiMonth(int month, int year);

// Payment terms (one table for the whole program, "240 ว." included): position "0" … "24", or the Thai ("สด", "1 ว." … "365 ว.", "0 ด." … "6 ด.") or
// English ("Cash", "1 D." … "365 D.", "0 M." … "6 M.") label.
// Day terms add their days; month terms give the last day of the month n months on. A term that
// is not in the list gives the date text unchanged, and so does a date text that cannot be
// read (after the date message has been shown).
QString DueDateFromTerm(const QString &dateText, const QString &term);

// The Thai labels of the payment terms by position (0 … 24), and the English ones.
QStringList PaymentTermLabelsThai();
QStringList PaymentTermLabelsEnglish();

// Warranty terms "3 ว." … "180 ว.", "1 ด." … "6 ด.", "1 ป." … "3 ป.": the last day the warranty
// covers. An empty term or one not in the list gives the date itself, and so does a date text
// that cannot be read (after the date message has been shown).
QString WarrantyEndDate(const QString &dateText, const QString &term);

// The warranty terms in list order.
QStringList WarrantyTermLabels();
