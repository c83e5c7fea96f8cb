/*
 * Converts between QDate and "dd/mm/yyyy" text whose year may be Buddhist-era or Gregorian, and
 * turns payment and warranty terms into end dates. Two static tables hold the terms. A lookup
 * matches the term text against its table, then reads the start date through ThaiTextToDate, which
 * shows a message on bad text. The date math runs on the Gregorian QDate, and the result is
 * written back in the era of the year typed in the text. Month terms add at most six months, so
 * one wrap of the year is enough.
 */
#include "core/DateRoutines.h"

#include "core/Prompter.h"

#include <array>

namespace {

constexpr int kBuddhistOffset = 543;

// A row's position in the table is its stored code. A negative months value marks a day term,
// which adds its days; a month term ignores days and jumps whole months.
struct PaymentTerm
{
    const char16_t *thai;
    const char *english;
    int days; // day terms
    int months; // month terms; -1 for day terms
};

// The one payment-term table of the program: every list of terms and every stored position
// ("0" … "24") is read through it.
const std::array<PaymentTerm, 25> &paymentTerms()
{
    // Positions 0 to 17 are day terms and 18 to 24 are month terms; reordering rows changes what
    // every stored position means.
    static const std::array<PaymentTerm, 25> terms = {{
        {u"สด", "Cash", 0, -1},         {u"1 ว.", "1 D.", 1, -1},       {u"3 ว.", "3 D.", 3, -1},
        {u"7 ว.", "7 D.", 7, -1},       {u"15 ว.", "15 D.", 15, -1},    {u"30 ว.", "30 D.", 30, -1},
        {u"45 ว.", "45 D.", 45, -1},    {u"60 ว.", "60 D.", 60, -1},    {u"90 ว.", "90 D.", 90, -1},
        {u"120 ว.", "120 D.", 120, -1}, {u"150 ว.", "150 D.", 150, -1}, {u"180 ว.", "180 D.", 180, -1},
        {u"210 ว.", "210 D.", 210, -1}, {u"240 ว.", "240 D.", 240, -1}, {u"270 ว.", "270 D.", 270, -1},
        {u"300 ว.", "300 D.", 300, -1}, {u"330 ว.", "330 D.", 330, -1}, {u"365 ว.", "365 D.", 365, -1},
        {u"0 ด.", "0 M.", 0, 0},        {u"1 ด.", "1 M.", 0, 1},        {u"2 ด.", "2 M.", 0, 2},
        {u"3 ด.", "3 M.", 0, 3},        {u"4 ด.", "4 M.", 0, 4},        {u"5 ด.", "5 M.", 0, 5},
        {u"6 ด.", "6 M.", 0, 6},
    }};
    return terms;
}

enum class WarrantyUnit { Days, Months, Years };

struct WarrantyTerm
{
    const char16_t *label;
    WarrantyUnit unit;
    int n;
};

const std::array<WarrantyTerm, 18> &warrantyTerms()
{
    static const std::array<WarrantyTerm, 18> terms = {{
        {u"3 ว.", WarrantyUnit::Days, 3},
        {u"7 ว.", WarrantyUnit::Days, 7},
        {u"15 ว.", WarrantyUnit::Days, 15},
        {u"30 ว.", WarrantyUnit::Days, 30},
        {u"45 ว.", WarrantyUnit::Days, 45},
        {u"60 ว.", WarrantyUnit::Days, 60},
        {u"90 ว.", WarrantyUnit::Days, 90},
        {u"120 ว.", WarrantyUnit::Days, 120},
        {u"180 ว.", WarrantyUnit::Days, 180},
        {u"1 ด.", WarrantyUnit::Months, 1},
        {u"2 ด.", WarrantyUnit::Months, 2},
        {u"3 ด.", WarrantyUnit::Months, 3},
        {u"4 ด.", WarrantyUnit::Months, 4},
        {u"5 ด.", WarrantyUnit::Months, 5},
        {u"6 ด.", WarrantyUnit::Months, 6},
        {u"1 ป.", WarrantyUnit::Years, 1},
        {u"2 ป.", WarrantyUnit::Years, 2},
        {u"3 ป.", WarrantyUnit::Years, 3},
    }};
    return terms;
}

// A year of 2400 or more is a Buddhist-era year; a smaller one is Gregorian.
constexpr int kFirstBuddhistYear = 2400;

// For example, 2567 gives 543 and 2024 gives 0.
int eraOffset(int year)
{
    return year >= kFirstBuddhistYear ? kBuddhistOffset : 0;
}

// Leap years by the Gregorian rule, applied to the Gregorian year behind either era.
bool isLeapYearOfEra(int year)
{
    // For example, 2567 becomes 2024, a leap year; 2543 becomes 2000, which is a leap year by the
    // 400 rule.
    const int g = year - eraOffset(year);
    return (g % 4 == 0 && g % 100 != 0) || g % 400 == 0;
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

QString joinDate(int day, int month, int year)
{
    // The year is padded to four digits so that even a small year gives the 10-character text that
    // the readers expect.
    return twoDigits(day) + u'/' + twoDigits(month) + u'/' + QString::number(year).rightJustified(4, u'0');
}

// The date written with the year of the era given by eraYear (a year read from the user's text).
QString dateInEra(const QDate &d, int eraYear)
{
    // eraYear only decides whether 543 is added. A date read from ".../2567" holds 2024 but is
    // written back as 2567.
    return joinDate(d.day(), d.month(), d.year() + eraOffset(eraYear));
}

bool allDigits(const QString &s)
{
    // An empty text counts as not numeric, so a missing field never passes as a number.
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

QDate ZeroDate()
{
    return QDate(1899, 12, 30);
}

bool IsZeroDate(const QDate &d)
{
    return d == ZeroDate();
}

int DaysInThaiMonth(int month, int year)
{
    static const std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // An out-of-range month gives 0 days, so IsValidDateText rejects every day in it.
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && isLeapYearOfEra(year))
        return 29;
    return days.at(month - 1);
}

QString DateToThaiText(const QDate &d)
{
    // The blank keeps the 10-character layout with the slashes in place, so fields stay aligned.
    if (!d.isValid() || IsZeroDate(d))
        return QStringLiteral("  /  /    ");
    return joinDate(d.day(), d.month(), d.year() + kBuddhistOffset);
}

QDate ThaiTextToDate(const QString &text)
{
    const QString t = text.trimmed();
    // The length is checked before any parsing. Callers recognise failure only through IsZeroDate,
    // after the message has been shown.
    if (t.size() != 10) {
        Prompter::instance().info(QStringLiteral("ข้อมูล วัน เดือน ปี  ไม่ครบ"));
        return ZeroDate();
    }
    const QString yearText = t.mid(6, 4);
    QDate d;
    if (allDigits(yearText)) {
        const int given = yearText.toInt();
        // For "15/03/2567", given is 2567 and the year is 2024, so "15/03/2024" is parsed.
        // fromString also checks the slashes and the day against the month. Only "0000" gives a
        // year below 1.
        const int year = given - eraOffset(given);
        if (year >= 1)
            d = QDate::fromString(t.left(6) + QString::number(year).rightJustified(4, u'0'),
                                  QStringLiteral("dd/MM/yyyy"));
    }
    if (!d.isValid()) {
        Prompter::instance().info(QStringLiteral("ข้ อ ม ู ล วัน เดือน ปี ผิด ต้องตรวจสอบทันที"));
        return ZeroDate();
    }
    return d;
}

bool IsValidDateText(const QString &text)
{
    const QString t = text.trimmed();
    // Checks the same layout as ThaiTextToDate, but silently. The year passed to DaysInThaiMonth
    // stays in its own era.
    if (t.size() != 10 || t.at(2) != u'/' || t.at(5) != u'/')
        return false;
    const QString dayText = t.mid(0, 2);
    const QString monthText = t.mid(3, 2);
    const QString yearText = t.mid(6, 4);
    if (!allDigits(dayText) || !allDigits(monthText) || !allDigits(yearText))
        return false;
    const int month = monthText.toInt();
    if (month < 1 || month > 12 || yearText.toInt() < 1)
        return false;
    const int day = dayText.toInt();
    return day >= 1 && day <= DaysInThaiMonth(month, yearText.toInt());
}

QStringList PaymentTermLabelsThai()
{
    QStringList out;
    for (const PaymentTerm &t : paymentTerms())
        out << QString::fromUtf16(t.thai);
    return out;
}

QStringList PaymentTermLabelsEnglish()
{
    QStringList out;
    for (const PaymentTerm &t : paymentTerms())
        out << QString::fromLatin1(t.english);
    return out;
}

QString DueDateFromTerm(const QString &dateText, const QString &term)
{
    const auto &terms = paymentTerms();
    const PaymentTerm *found = nullptr;
    for (int i = 0; i < int(terms.size()); ++i) {
        const PaymentTerm &t = terms.at(i);
        // A term matches by its position as decimal text, by its Thai label or by its English
        // label; the first matching row wins.
        if (term == QString::number(i) || term == QString::fromUtf16(t.thai) || term == QLatin1String(t.english)) {
            found = &t;
            break;
        }
    }
    if (!found)
        return dateText;
    const QDate date = ThaiTextToDate(dateText);
    if (IsZeroDate(date))
        return dateText;
    // The year is read again from the text so the answer keeps its era. ThaiTextToDate has already
    // succeeded, so these four characters are digits.
    const int givenYear = dateText.trimmed().mid(6, 4).toInt();
    if (found->months < 0)
        return dateInEra(date.addDays(found->days), givenYear);
    // A month term always lands on the last day of the target month. For example, 15/01/2567 with
    // "1 ด." gives month 2 of 2567, which has 29 days, so the answer is "29/02/2567". "0 ด." gives
    // the end of the current month.
    int month = date.month() + found->months;
    int year = date.year() + eraOffset(givenYear);
    if (month > 12) {
        month -= 12;
        ++year;
    }
    return joinDate(DaysInThaiMonth(month, year), month, year);
}

QStringList WarrantyTermLabels()
{
    QStringList out;
    for (const WarrantyTerm &t : warrantyTerms())
        out << QString::fromUtf16(t.label);
    return out;
}

QString WarrantyEndDate(const QString &dateText, const QString &term)
{
    if (term.isEmpty())
        return dateText;
    // Only the Thai label matches here, not a position or an English label.
    const WarrantyTerm *found = nullptr;
    for (const WarrantyTerm &t : warrantyTerms()) {
        if (term == QString::fromUtf16(t.label)) {
            found = &t;
            break;
        }
    }
    if (!found)
        return dateText;
    const QDate date = ThaiTextToDate(dateText);
    if (IsZeroDate(date))
        return dateText;
    const int givenYear = dateText.trimmed().mid(6, 4).toInt();

    const int day = date.day();
    int year = date.year() + eraOffset(givenYear);

    switch (found->unit) {
    case WarrantyUnit::Days:
        // The warranty ends the day before the term is full.
        return dateInEra(date.addDays(found->n - 1), givenYear);

    case WarrantyUnit::Months: {
        int month = date.month() + found->n;
        if (month > 12) {
            month -= 12;
            ++year;
        }
        // For example, 01/01/2567 with "1 ด." gives 31/01/2567. 01/12/2566 with "1 ด." wraps to
        // month 1 of 2567, steps back to month 12 of 2566 and gives 31/12/2566.
        if (day == 1) {
            // The last day of the month before the new month; before January that is December
            // of the year before.
            int before = month - 1;
            int beforeYear = year;
            if (before < 1) {
                before = 12;
                --beforeYear;
            }
            return joinDate(DaysInThaiMonth(before, beforeYear), before, beforeYear);
        }
        const int last = DaysInThaiMonth(month, year);
        // Days 2 to 27 exist in every month, so the day before always exists: 15/01 with one month
        // gives 14/02.
        if (day <= 27)
            return joinDate(day - 1, month, year);
        // For example, 28/01/2567 with one month gives 29/02/2567, because 2024 is a leap year.
        if (day == 28)
            return joinDate(last, month, year);
        // Days 29 to 31 are capped at the month's length: 31/01/2566 with one month gives
        // 28/02/2566.
        return joinDate(qMin(day, last), month, year);
    }

    case WarrantyUnit::Years: {
        const int month = date.month();
        // For example, 01/01/2567 with "1 ป." gives 31/12/2567.
        if (day == 1 && month == 1)
            return joinDate(31, 12, year + found->n - 1);
        const int endYear = year + found->n;
        // For example, 29/02/2567 with one year gives endYear 2568, which is 2025 and not a leap
        // year, so the answer is 28/02/2568.
        if (day == 29 && month == 2 && !isLeapYearOfEra(endYear))
            return joinDate(28, 2, endYear);
        // Any other start keeps the same day and month: 15/06/2567 with "2 ป." gives 15/06/2569.
        return joinDate(day, month, endYear);
    }
    }
    return dateText;
}
