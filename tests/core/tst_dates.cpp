/*
 * Tests the date, term and text helpers. They convert between QDate and dd/MM/yyyy text with
 * Buddhist-era years, check date and number text, work out due dates from payment terms and
 * warranty end dates, read numbers, pad with zeros, take the first word and pad times. Functions
 * that report bad input do so through the Prompter. Each test installs a ScriptedPrompter with a
 * PrompterGuard for the length of the slot, then checks exactly which messages were shown; a
 * successful call shows none. The k* constants are the exact texts expected.
 */
#include "core/DateRoutines.h"
#include "core/Money.h"
#include "core/Prompter.h"
#include "core/TextRoutines.h"

#include <QTest>
#include <cmath>

namespace {
// Shown when the text is not in the full two-digit day, two-digit month and four-digit year form:
// short, empty or blank.
const QString kShortDate = QStringLiteral("ข้อมูล วัน เดือน ปี  ไม่ครบ");
// Shown when the form is right but the numbers do not make a real date.
const QString kBadDate = QStringLiteral("ข้ อ ม ู ล วัน เดือน ปี ผิด ต้องตรวจสอบทันที");
const QString kBadNumber = QStringLiteral("ตัวเลข...ไม่ถูกต้อง ");
} // namespace

class TestDates : public QObject
{
    Q_OBJECT
private slots:
    void dateToThaiText_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        // The year is written in the Buddhist era, 543 above the Gregorian: 2024 becomes 2567. Day
        // and month keep two digits.
        QTest::newRow("leading zeros") << QDate(2024, 3, 5) << "05/03/2567";
        QTest::newRow("year end") << QDate(2025, 12, 31) << "31/12/2568";
        // The zero date and a null QDate both give the blank template with its separators.
        QTest::newRow("zero date") << ZeroDate() << "  /  /    ";
        QTest::newRow("null date") << QDate() << "  /  /    ";
    }
    void dateToThaiText()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(DateToThaiText(date), text);
    }

    void thaiTextToDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("message");
        QTest::newRow("plain") << "05/03/2567" << QDate(2024, 3, 5) << "";
        // Blanks around the text are trimmed before it is read.
        QTest::newRow("blanks around") << "  29/02/2567 " << QDate(2024, 2, 29) << "";
        QTest::newRow("short") << "5/3/2567" << ZeroDate() << kShortDate;
        QTest::newRow("empty") << "" << ZeroDate() << kShortDate;
        QTest::newRow("blank date") << "  /  /    " << ZeroDate() << kShortDate;
        QTest::newRow("no 31 April") << "31/04/2567" << ZeroDate() << kBadDate;
        QTest::newRow("no 29 Feb in 2568") << "29/02/2568" << ZeroDate() << kBadDate;
        QTest::newRow("letters") << "ab/cd/efgh" << ZeroDate() << kBadDate;
        QTest::newRow("day zero") << "00/05/2567" << ZeroDate() << kBadDate;
        // Lower years such as 2024 are read as Gregorian, while 2400 below is read as Buddhist
        // era: 2400 - 543 = 1857.
        QTest::newRow("Gregorian year") << "05/03/2024" << QDate(2024, 3, 5) << "";
        QTest::newRow("Gregorian leap day") << "29/02/2024" << QDate(2024, 2, 29) << "";
        QTest::newRow("no 29 Feb in 2027") << "29/02/2027" << ZeroDate() << kBadDate;
        QTest::newRow("first Buddhist year") << "01/01/2400" << QDate(1857, 1, 1) << "";
    }
    void thaiTextToDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QFETCH(QString, message);
        ScriptedPrompter prompter;
        PrompterGuard guard(&prompter);
        QCOMPARE(ThaiTextToDate(text), date);
        // Only the failing rows show a message, and each shows it once.
        QCOMPARE(prompter.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    void isValidDateText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("31 April") << "31/04/2567" << false;
        QTest::newRow("29 Feb leap") << "29/02/2567" << true;
        QTest::newRow("29 Feb common") << "29/02/2568" << false;
        QTest::newRow("30 Feb") << "30/02/2567" << false;
        QTest::newRow("28 Feb common") << "28/02/2568" << true;
        QTest::newRow("31 Jan") << "31/01/2567" << true;
        QTest::newRow("31 Dec") << "31/12/2567" << true;
        QTest::newRow("day zero") << "00/05/2567" << false;
        QTest::newRow("Gregorian 29 Feb 2024") << "29/02/2024" << true;
        QTest::newRow("Gregorian 29 Feb 2027") << "29/02/2027" << false;
        // The leap rule is the Gregorian one: 2000 is a leap year, 2100 is not. It also applies
        // after converting Buddhist years: 2643 is 2100 and 2943 is 2400.
        QTest::newRow("Gregorian 29 Feb 2000") << "29/02/2000" << true;
        QTest::newRow("Gregorian 29 Feb 2100") << "29/02/2100" << false;
        QTest::newRow("Buddhist year of 2100 (2643)") << "29/02/2643" << false;
        QTest::newRow("Buddhist year of 2400 (2943)") << "29/02/2943" << true;
        QTest::newRow("month 13") << "01/13/2567" << false;
        QTest::newRow("month 0") << "01/00/2567" << false;
        QTest::newRow("blanks around") << " 01/01/2567 " << true;
        QTest::newRow("short") << "1/1/2567" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters in day") << "aa/01/2567" << false;
        QTest::newRow("letters in year") << "01/02/25x7" << false;
        // Only slashes at the third and sixth characters are accepted as separators.
        QTest::newRow("dashes") << "15-07-2024" << false;
        QTest::newRow("points") << "15.07.2024" << false;
        QTest::newRow("blanks as separators") << "15 07 2024" << false;
        QTest::newRow("one dash") << "15/07-2024" << false;
        QTest::newRow("slashes out of place") << "1/507/2024" << false;
        // Year 0 is rejected and year 1 is accepted.
        QTest::newRow("year 0") << "15/07/0000" << false;
        QTest::newRow("year 1") << "15/07/0001" << true;
    }
    void isValidDateText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(IsValidDateText(text), valid);
    }

    // Month terms give the last day of the target month, for example 15/01/2567 plus one month
    // gives 29/02/2567. Day terms add days to the date. A term is given by its Thai or English
    // label, or by its index in the 25-entry list written as a number. Cash terms, unknown labels,
    // indexes past the list and empty terms return the date unchanged.
    void dueDate_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("due");
        QTest::newRow("1 month to leap February") << "15/01/2567"
                                                  << "1 ด."
                                                  << "29/02/2567";
        QTest::newRow("1 month to common February") << "15/01/2568"
                                                    << "1 ด."
                                                    << "28/02/2568";
        QTest::newRow("6 months over the year end") << "10/09/2567"
                                                    << "6 ด."
                                                    << "31/03/2568";
        // Index 24 in the list is the six-month term, so this gives the same date as the "6 ด."
        // row.
        QTest::newRow("by position") << "10/09/2567"
                                     << "24"
                                     << "31/03/2568";
        QTest::newRow("by English label") << "10/09/2567"
                                          << "6 M."
                                          << "31/03/2568";
        QTest::newRow("same month") << "15/01/2567"
                                    << "0 ด."
                                    << "31/01/2567";
        // Index 19 is one month; from 31 May the result is the last day of June, the 30th.
        QTest::newRow("to a 30-day month") << "31/05/2567"
                                           << "19"
                                           << "30/06/2567";
        QTest::newRow("two months to January") << "15/11/2567"
                                               << "2 M."
                                               << "31/01/2568";
        QTest::newRow("30 days across leap February") << "31/01/2567"
                                                      << "30 ว."
                                                      << "01/03/2567";
        // 31 January plus 30 days: a 28-day February gives 2 March, while the leap row above gives
        // 1 March.
        QTest::newRow("30 days across common February") << "31/01/2568"
                                                        << "30 D."
                                                        << "02/03/2568";
        QTest::newRow("60 days by position 7") << "28/12/2567"
                                               << "7"
                                               << "26/02/2568";
        QTest::newRow("365 days") << "15/06/2567"
                                  << "365 ว."
                                  << "15/06/2568";
        // 240 days from 15 July: the 15th of each month on to 15 March is 243 days, so 240 days is
        // 12 March.
        QTest::newRow("240 days") << "15/07/2567"
                                  << "240 ว."
                                  << "12/03/2568";
        QTest::newRow("240 days by position 13") << "15/07/2024"
                                                 << "13"
                                                 << "12/03/2025";
        QTest::newRow("240 days English") << "15/07/2567"
                                          << "240 D."
                                          << "12/03/2568";
        QTest::newRow("cash") << "15/06/2567"
                              << "สด"
                              << "15/06/2567";
        QTest::newRow("cash English") << "15/06/2567"
                                      << "Cash"
                                      << "15/06/2567";
        QTest::newRow("cash by position") << "15/06/2567"
                                          << "0"
                                          << "15/06/2567";
        QTest::newRow("unknown label") << "15/06/2567"
                                       << "2 D."
                                       << "15/06/2567";
        // The list has 25 entries (indexes 0 to 24), so 25 is past its end.
        QTest::newRow("position past the list") << "15/06/2567"
                                                << "25"
                                                << "15/06/2567";
        QTest::newRow("empty term") << "15/06/2567"
                                    << ""
                                    << "15/06/2567";
        QTest::newRow("Gregorian 60 days over leap February") << "15/01/2024"
                                                              << "60 ว."
                                                              << "15/03/2024";
        QTest::newRow("Gregorian 60 days over common February") << "15/01/2027"
                                                                << "60 D."
                                                                << "16/03/2027";
        QTest::newRow("Gregorian 1 month to leap February") << "15/01/2024"
                                                            << "1 ด."
                                                            << "29/02/2024";
        QTest::newRow("Gregorian 1 month to common February") << "15/01/2027"
                                                              << "1 M."
                                                              << "28/02/2027";
        QTest::newRow("Gregorian 30 days over the year end") << "15/12/2024"
                                                             << "30 ว."
                                                             << "14/01/2025";
        // Two months from December 2027 land in February 2028, a leap year, so the last day is the
        // 29th.
        QTest::newRow("Gregorian 2 months over the year end") << "15/12/2027"
                                                              << "2 ด."
                                                              << "29/02/2028";
        QTest::newRow("Gregorian cash") << "29/02/2024"
                                        << "สด"
                                        << "29/02/2024";
    }
    void dueDate()
    {
        QFETCH(QString, date);
        QFETCH(QString, term);
        QFETCH(QString, due);
        ScriptedPrompter prompter;
        PrompterGuard guard(&prompter);
        QCOMPARE(DueDateFromTerm(date, term), due);
        // Due-date rows never prompt, not even for unknown or empty terms.
        QVERIFY(prompter.shown.isEmpty());
    }

    void termLists()
    {
        const QStringList thai = PaymentTermLabelsThai();
        const QStringList english = PaymentTermLabelsEnglish();
        // Both payment-term lists have 25 entries at the same indexes, which lets a term be given
        // by position; the warranty list has 18 and ends at three years.
        QCOMPARE(thai.size(), 25);
        QCOMPARE(english.size(), 25);
        QCOMPARE(thai.at(13), QStringLiteral("240 ว."));
        QCOMPARE(thai.at(18), QStringLiteral("0 ด."));
        QCOMPARE(english.at(17), QStringLiteral("365 D."));
        QCOMPARE(WarrantyTermLabels().size(), 18);
        QCOMPARE(WarrantyTermLabels().last(), QStringLiteral("3 ป."));
    }

    // For month terms the rows show two patterns. From the 1st or the 15th the end is the day
    // before the same day N months on, so 15/03 gives 14/04. From the 28th on it is the last day
    // of the target month, so 28/01/2567 gives 29/02/2567. Day terms count the start day as the
    // first day, so 3 days from 10/10 end on 12/10. Empty terms and terms missing from the
    // warranty list keep the date.
    void warrantyEnd_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("end");
        QTest::newRow("month from the 1st") << "01/03/2567"
                                            << "1 ด."
                                            << "31/03/2567";
        QTest::newRow("month from the 15th") << "15/03/2567"
                                             << "1 ด."
                                             << "14/04/2567";
        QTest::newRow("month from the 1st into January") << "01/12/2567"
                                                         << "1 ด."
                                                         << "31/12/2567";
        QTest::newRow("3 months from the 1st into February") << "01/11/2567"
                                                             << "3 ด."
                                                             << "31/01/2568";
        QTest::newRow("month from the 28th") << "28/01/2567"
                                             << "1 ด."
                                             << "29/02/2567";
        QTest::newRow("31st into common February") << "31/01/2568"
                                                   << "1 ด."
                                                   << "28/02/2568";
        QTest::newRow("30th into September") << "30/08/2567"
                                             << "1 ด."
                                             << "30/09/2567";
        QTest::newRow("31st into September") << "31/08/2567"
                                             << "1 ด."
                                             << "30/09/2567";
        QTest::newRow("29th over the year into February") << "29/09/2567"
                                                          << "5 ด."
                                                          << "28/02/2568";
        QTest::newRow("6 months from the 2nd") << "02/07/2567"
                                               << "6 ด."
                                               << "01/01/2568";
        QTest::newRow("3 days") << "10/10/2567"
                                << "3 ว."
                                << "12/10/2567";
        QTest::newRow("7 days over the year end") << "30/12/2567"
                                                  << "7 ว."
                                                  << "05/01/2568";
        QTest::newRow("30 days over leap February") << "01/02/2567"
                                                    << "30 ว."
                                                    << "01/03/2567";
        // 180 days from 01/01/2568 is the start day plus 179, which falls on 29 June in a common
        // year.
        QTest::newRow("180 days") << "01/01/2568"
                                  << "180 ว."
                                  << "29/06/2568";
        // A year from 29 February ends on 28 February, since the next year has no 29th.
        QTest::newRow("year from 29 February") << "29/02/2567"
                                               << "1 ป."
                                               << "28/02/2568";
        QTest::newRow("2 years from 29 February") << "29/02/2567"
                                                  << "2 ป."
                                                  << "28/02/2569";
        QTest::newRow("year from 1 January") << "01/01/2567"
                                             << "1 ป."
                                             << "31/12/2567";
        QTest::newRow("3 years from 1 January") << "01/01/2567"
                                                << "3 ป."
                                                << "31/12/2569";
        QTest::newRow("2 years") << "15/05/2567"
                                 << "2 ป."
                                 << "15/05/2569";
        QTest::newRow("empty term") << "15/05/2567"
                                    << ""
                                    << "15/05/2567";
        QTest::newRow("term not in the list") << "15/05/2567"
                                              << "4 ป."
                                              << "15/05/2567";
        // "1 M." is a payment term, not in the warranty list, so the date comes back unchanged.
        QTest::newRow("payment term is no warranty") << "15/05/2567"
                                                     << "1 M."
                                                     << "15/05/2567";
        QTest::newRow("Gregorian year from 29 February") << "29/02/2024"
                                                         << "1 ป."
                                                         << "28/02/2025";
        QTest::newRow("Gregorian 4 years from leap day") << "29/02/2024"
                                                         << "3 ป."
                                                         << "28/02/2027";
        QTest::newRow("Gregorian month from the 28th") << "28/01/2024"
                                                       << "1 ด."
                                                       << "29/02/2024";
        QTest::newRow("Gregorian 31st into common February") << "31/01/2027"
                                                             << "1 ด."
                                                             << "28/02/2027";
        QTest::newRow("Gregorian 30 days over leap February") << "01/02/2024"
                                                              << "30 ว."
                                                              << "01/03/2024";
        QTest::newRow("Gregorian year from 1 January") << "01/01/2024"
                                                       << "1 ป."
                                                       << "31/12/2024";
    }
    void warrantyEnd()
    {
        QFETCH(QString, date);
        QFETCH(QString, term);
        QFETCH(QString, end);
        ScriptedPrompter prompter;
        PrompterGuard guard(&prompter);
        QCOMPARE(WarrantyEndDate(date, term), end);
        QVERIFY(prompter.shown.isEmpty());
    }

    // A date that cannot be read keeps its text; the date message tells the user.
    void unreadableDateKeepsItsText_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("term");
        QTest::addColumn<bool>("warranty");
        QTest::addColumn<QString>("message");
        QTest::newRow("due, day term") << "31/02/2567"
                                       << "1 ว." << false << kBadDate;
        QTest::newRow("due, month term") << "31/02/2567"
                                         << "1 ด." << false << kBadDate;
        QTest::newRow("due, blank date") << ""
                                         << "30 D." << false << kShortDate;
        QTest::newRow("warranty, day term") << "31/02/2567"
                                            << "7 ว." << true << kBadDate;
        QTest::newRow("warranty, month term") << "3/1/2567"
                                              << "1 ด." << true << kShortDate;
        QTest::newRow("warranty, year term") << "xx/01/2567"
                                             << "1 ป." << true << kBadDate;
        QTest::newRow("due, Gregorian 29 Feb 2027") << "29/02/2027"
                                                    << "7 ว." << false << kBadDate;
        QTest::newRow("due, day zero") << "00/03/2024"
                                       << "7 ว." << false << kBadDate;
    }
    void unreadableDateKeepsItsText()
    {
        QFETCH(QString, date);
        QFETCH(QString, term);
        QFETCH(bool, warranty);
        QFETCH(QString, message);
        ScriptedPrompter prompter;
        PrompterGuard guard(&prompter);
        // Whichever function is called, the date text comes back unchanged and the date message is
        // chosen as ThaiTextToDate chooses it.
        QCOMPARE(warranty ? WarrantyEndDate(date, term) : DueDateFromTerm(date, term), date);
        QCOMPARE(prompter.texts(), QStringList{message});
    }

    void isNumberText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::newRow("whole") << "12" << true;
        QTest::newRow("negative fraction") << "-3.5" << true;
        QTest::newRow("leading point") << ".5" << true;
        QTest::newRow("trailing point") << "5." << true;
        QTest::newRow("exponent") << "1e3" << true;
        QTest::newRow("blanks around") << " 7 " << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters after") << "12a" << false;
        // Commas are accepted only between groups of three digits; "1,00" and "1,0000" are not
        // numbers.
        QTest::newRow("thousands separator") << "1,234" << true;
        QTest::newRow("grouped with fraction") << "12,345,678.9" << true;
        QTest::newRow("comma as a decimal point") << "1,00" << false;
        QTest::newRow("comma before four digits") << "1,0000" << false;
        QTest::newRow("comma first") << ",5" << false;
        QTest::newRow("comma in the fraction") << "1.234,5" << false;
        QTest::newRow("exponent without digits") << "1e" << false;
        // Infinity and NaN words are rejected.
        QTest::newRow("infinity") << "inf" << false;
        QTest::newRow("not a number") << "NaN" << false;
        QTest::newRow("point only") << "." << false;
        QTest::newRow("thai digits") << "๑๒" << false;
    }
    void isNumberText()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        ScriptedPrompter prompter;
        PrompterGuard guard(&prompter);
        QCOMPARE(IsNumberText(text), number);
        // Every rejected text shows kBadNumber once; accepted text shows nothing.
        QCOMPARE(prompter.texts(), number ? QStringList() : QStringList{kBadNumber});
    }

    // Typed numbers, one rule for every reader: commas only where thousands are grouped.
    void readDecimalNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "12" << true << 12.0;
        QTest::newRow("negative fraction") << " -3.25 " << true << -3.25;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        QTest::newRow("thousands") << "1,000.50" << true << 1000.5;
        QTest::newRow("millions") << "12,345,678.9" << true << 12345678.9;
        QTest::newRow("three digits before the first comma") << "123,456" << true << 123456.0;
        QTest::newRow("comma as a decimal point") << "1,00" << false << 0.0;
        QTest::newRow("comma before four digits") << "1,0000" << false << 0.0;
        QTest::newRow("comma first") << ",5" << false << 0.0;
        QTest::newRow("four digits before a comma") << "1000,000" << false << 0.0;
        QTest::newRow("comma last") << "1," << false << 0.0;
        QTest::newRow("two commas together") << "1,,000" << false << 0.0;
        QTest::newRow("comma after the point") << "1.000,5" << false << 0.0;
        // ReadDecimalNumber rejects exponents, even though IsNumberText accepts "1e3".
        QTest::newRow("exponent") << "1e308" << false << 0.0;
        QTest::newRow("infinity") << "inf" << false << 0.0;
        QTest::newRow("not a number") << "NaN" << false << 0.0;
        // 400 nines overflow a double and are rejected rather than read as infinity.
        QTest::newRow("beyond a double") << QString(400, u'9') << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("sign only") << "-" << false << 0.0;
    }
    void readDecimalNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(double, value);
        const std::optional<double> d = ReadDecimalNumber(text);
        QCOMPARE(d.has_value(), read);
        if (read)
            QCOMPARE(*d, value);
        // Amounts read by the same rule.
        QCOMPARE(Money::fromText(text).has_value(), read && std::fabs(value) < 1e14);
    }

    void zeroPadLeft_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<QString>("padded");
        // The text is trimmed and padded with zeros on the left to the width; longer text is kept
        // as it is, and empty or blank text gives no value.
        QTest::newRow("running number") << "12" << 6 << true << "000012";
        QTest::newRow("trimmed first") << " 7 " << 6 << true << "000007";
        QTest::newRow("exact width") << "123456" << 6 << true << "123456";
        QTest::newRow("longer kept") << "1234567" << 6 << true << "1234567";
        QTest::newRow("empty") << "" << 6 << false << "";
        QTest::newRow("blank") << "   " << 6 << false << "";
    }
    void zeroPadLeft()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(bool, hasValue);
        QFETCH(QString, padded);
        const auto result = ZeroPadLeft(text, width);
        QCOMPARE(result.has_value(), hasValue);
        if (hasValue)
            QCOMPARE(*result, padded);
    }

    void firstWord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        // The word is the text before the first blank; with no blank the result is empty, and a
        // leading blank gives the empty word before it.
        QTest::newRow("two words") << "P001 Coffee beans"
                                   << "P001";
        QTest::newRow("no blank") << "Coffee"
                                  << "";
        QTest::newRow("leading blank") << " Coffee"
                                       << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void firstWord()
    {
        QFETCH(QString, text);
        QFETCH(QString, word);
        QCOMPARE(FirstWord(text), word);
    }

    void padTimeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("padded");
        // A one-digit hour gets a leading zero so that the time is eight characters long; text
        // already eight long is unchanged.
        QTest::newRow("single-digit hour") << "9:05:07"
                                           << "09:05:07";
        QTest::newRow("eight characters") << "19:05:07"
                                          << "19:05:07";
    }
    void padTimeText()
    {
        QFETCH(QString, text);
        QFETCH(QString, padded);
        QCOMPARE(PadTimeText(text), padded);
    }
};

QTEST_GUILESS_MAIN(TestDates)
#include "tst_dates.moc"
