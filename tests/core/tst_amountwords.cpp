/*
 * Checks the Thai, Lao and English amount-to-words functions with QtTest's data-driven pattern.
 * Each *_data slot declares the columns and named rows, and the matching slot is then run once per
 * row: it fetches that row's values and compares the function's output with the expected text.
 * Most inputs are strings, with or without thousands commas; fromDoubles passes plain doubles, and
 * each of its rows must give the stated text in all three languages. The rows fix how amounts
 * round to two places, what zero, negative and unreadable input return, and how each language
 * words large numbers.
 */
#include "core/AmountWords.h"

#include <QTest>

class TestAmountWords : public QObject
{
    Q_OBJECT
private slots:
    // Thai rows: a whole amount ends right after the baht word and its closing word, with no
    // trailing blank. An amount with satang ends in the satang word followed by one blank. Zero
    // and negative input both give the zero-baht text. Text that is not a number in the accepted
    // grouped form gives an empty string.
    void thai_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("21") << "21"
                            << "ยี่สิบเอ็ดบาทถ้วน";
        QTest::newRow("101") << "101"
                             << "หนึ่งร้อยหนึ่งบาทถ้วน";
        QTest::newRow("10") << "10"
                            << "สิบบาทถ้วน";
        QTest::newRow("11") << "11"
                            << "สิบเอ็ดบาทถ้วน";
        QTest::newRow("31") << "31"
                            << "สามสิบเอ็ดบาทถ้วน";
        // Commas are taken only as separators between groups of three digits; the "1,00" row at
        // the end shows that any other comma makes the whole input unreadable.
        QTest::newRow("12,345") << "12,345"
                                << "หนึ่งหมื่นสองพันสามร้อยสี่สิบห้าบาทถ้วน";
        // Same number without commas; the zero thousands and hundreds digits add no words, so the
        // words go straight from the ten-thousands to twenty-one.
        QTest::newRow("120,021") << "120021"
                                 << "หนึ่งแสนสองหมื่นยี่สิบเอ็ดบาทถ้วน";
        QTest::newRow("1,000,000.50") << "1,000,000.50"
                                      << "หนึ่งล้านบาทห้าสิบสตางค์ ";
        // With no whole part nothing comes before the baht word, unlike the zero row, which writes
        // the zero word.
        QTest::newRow("0.75") << "0.75"
                              << "บาทเจ็ดสิบห้าสตางค์ ";
        QTest::newRow("1,234.50") << "1,234.50"
                                  << "หนึ่งพันสองร้อยสามสิบสี่บาทห้าสิบสตางค์ ";
        // 0.004 rounds to 0.00 at two places and is written like zero; 0.005 rounds half away from
        // zero to 0.01, so one satang is written.
        QTest::newRow("0.004 rounds to zero") << "0.004"
                                              << "ศูนย์บาทถ้วน";
        QTest::newRow("0.005 rounds half away") << "0.005"
                                                << "บาทหนึ่งสตางค์ ";
        QTest::newRow("zero") << "0"
                              << "ศูนย์บาทถ้วน";
        QTest::newRow("negative") << "-5"
                                  << "ศูนย์บาทถ้วน";
        // The largest amount with nine whole digits; the next row adds half a satang and the carry
        // runs through every digit, giving 1,000,000,000.00 written as a thousand millions.
        QTest::newRow("largest nine digits") << "999,999,999.99"
                                             << "เก้าร้อยเก้าสิบเก้าล้านเก้าแสนเก้าหมื่นเก้าพันเก้าร้อยเก้าสิบเก้าบาทเก้าสิบเก้าสตางค์ ";
        QTest::newRow("rounds up into the tenth digit") << "999,999,999.995"
                                                        << "หนึ่งพันล้านบาทถ้วน";
        QTest::newRow("1,000,000,000") << "1000000000"
                                       << "หนึ่งพันล้านบาทถ้วน";
        QTest::newRow("2,500,000,021.25") << "2,500,000,021.25"
                                          << "สองพันห้าร้อยล้านยี่สิบเอ็ดบาทยี่สิบห้าสตางค์ ";
        // 10^12 is written with the million word twice, so amounts past a million are counted in
        // millions of millions rather than with a new unit.
        QTest::newRow("a million millions") << "1000000000000"
                                            << "หนึ่งล้านล้านบาทถ้วน";
        QTest::newRow("not a number") << "abc"
                                      << "";
        QTest::newRow("broken grouping") << "1,00"
                                         << "";
    }
    // One call per row of thai_data; QFETCH reads the current row's columns by name.
    void thai()
    {
        QFETCH(QString, amount);
        QFETCH(QString, words);
        QCOMPARE(AmountInWordsThai(amount), words);
    }

    // Lao rows: a whole amount ends at the kip word with no closing word. Amounts that round to
    // zero and negative amounts give "-0-", not words. A fraction is written with its own unit
    // after the kip word.
    void lao_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("21") << "21"
                            << "ຊາວເອັດກີບ";
        QTest::newRow("101") << "101"
                             << "ຫນຶ່ງຮ້ອຍຫນຶ່ງກີບ";
        QTest::newRow("11") << "11"
                            << "ສິບເອັດກີບ";
        // Here twelve thousand is counted as a number of thousands, where the Thai row for 12,345
        // uses a separate ten-thousands word.
        QTest::newRow("12,345") << "12,345"
                                << "ສິບສອງພັນສາມຮ້ອຍສີ່ສິບຫ້າກີບ";
        // 250,000 is written as two hundred-thousands followed by fifty thousand.
        QTest::newRow("250,000") << "250,000"
                                 << "ສອງແສນຫ້າສິບພັນກີບ";
        QTest::newRow("1,000,000.50") << "1,000,000.50"
                                      << "ຫນຶ່ງລ້ານກີບຫ້າສິບອັດ";
        QTest::newRow("0.75") << "0.75"
                              << "ກີບເຈັດສິບຫ້າອັດ";
        QTest::newRow("1,234.50") << "1,234.50"
                                  << "ຫນຶ່ງພັນສອງຮ້ອຍສາມສິບສີ່ກີບຫ້າສິບອັດ";
        QTest::newRow("0.004 rounds to zero") << "0.004"
                                              << "-0-";
        QTest::newRow("negative") << "-1"
                                  << "-0-";
        QTest::newRow("1,000,000,000") << "1,000,000,000"
                                       << "ຫນຶ່ງພັນລ້ານກີບ";
        // Fifteen thousand millions: numbers past a thousand millions keep counting thousands of
        // millions.
        QTest::newRow("15,000,000,000") << "15,000,000,000"
                                        << "ສິບຫ້າພັນລ້ານກີບ";
        QTest::newRow("not a number") << "12x"
                                      << "";
    }
    void lao()
    {
        QFETCH(QString, amount);
        QFETCH(QString, words);
        QCOMPARE(AmountInWordsLao(amount), words);
    }

    // English rows: the words are run together with no blanks, each capitalised and tens joined to
    // units by a hyphen. A whole amount ends in "BahtOnly" plus a blank, and a fraction adds "And"
    // and the stang words. Zero and negative input give the fixed text "0 Baht only".
    void english_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("21") << "21"
                            << "Twenty-oneBahtOnly ";
        QTest::newRow("30") << "30"
                            << "ThirtyBahtOnly ";
        QTest::newRow("101") << "101"
                             << "OnehundredOneBahtOnly ";
        QTest::newRow("12,345") << "12,345"
                                << "TwelvethousandThreehundredForty-fiveBahtOnly ";
        QTest::newRow("1,000,000.50") << "1,000,000.50"
                                      << "OnemillionBahtAndFiftyStang";
        QTest::newRow("0.75") << "0.75"
                              << "BahtAndSeventy-fiveStang";
        QTest::newRow("1,234.50") << "1,234.50"
                                  << "OnethousandTwohundredThirty-fourBahtAndFiftyStang";
        // The whole part is zero and the fraction rounds to no stang, so only "BahtAnd" is left
        // with no number words around it.
        QTest::newRow("0.004: fraction rounds to no stang") << "0.004"
                                                            << "BahtAnd";
        // the stang come from the amount as given, halves to even; the whole figures from
        // the two-place rounding
        QTest::newRow("0.125 half to even") << "0.125"
                                            << "BahtAndTwelveStang";
        // 0.996 rounds to 1.00 at two places; the carry gives one baht and no stang words follow
        // "And".
        QTest::newRow("0.996 carried into the baht") << "0.996"
                                                     << "OneBahtAnd";
        // Zero written with two decimals still gives the fixed zero text.
        QTest::newRow("zero") << "0.00"
                              << "0 Baht only";
        QTest::newRow("negative") << "-3"
                                  << "0 Baht only";
        QTest::newRow("1,000,000,000") << "1,000,000,000"
                                       << "OnethousandmillionBahtOnly ";
        // 3,021,000,011 is three thousand twenty-one million eleven; the all-zero thousands group
        // adds no words.
        QTest::newRow("3,021,000,011") << "3021000011"
                                       << "ThreethousandTwenty-onemillionElevenBahtOnly ";
        QTest::newRow("not a number") << ""
                                      << "";
    }
    void english()
    {
        QFETCH(QString, amount);
        QFETCH(QString, words);
        QCOMPARE(AmountInWordsEnglish(amount), words);
    }

    // The double overloads of all three functions, with one amount per row and the text expected
    // from each language.
    void fromDoubles_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("thai");
        QTest::addColumn<QString>("lao");
        QTest::addColumn<QString>("english");
        QTest::newRow("1234.5") << 1234.5 << "หนึ่งพันสองร้อยสามสิบสี่บาทห้าสิบสตางค์ "
                                << "ຫນຶ່ງພັນສອງຮ້ອຍສາມສິບສີ່ກີບຫ້າສິບອັດ"
                                << "OnethousandTwohundredThirty-fourBahtAndFiftyStang";
        // 0.004 as a double gives each language's zero form: the Thai zero words, the Lao "-0-"
        // and English "BahtAnd".
        QTest::newRow("0.004") << 0.004 << "ศูนย์บาทถ้วน"
                               << "-0-"
                               << "BahtAnd";
        // 2.675 has no exact binary form and is stored slightly below it. Expecting 68 satang
        // means the double is still rounded up, as the text "2.675" would be.
        QTest::newRow("2.675 held below the half") << 2.675 << "สองบาทหกสิบแปดสตางค์ "
                                                   << "ສອງກີບຫກສິບແປດອັດ"
                                                   << "TwoBahtAndSixty-eightStang";
        // A negative double gives the same zero forms as a negative string.
        QTest::newRow("negative") << -1.0 << "ศูนย์บาทถ้วน"
                                  << "-0-"
                                  << "0 Baht only";
    }
    void fromDoubles()
    {
        QFETCH(double, amount);
        QFETCH(QString, thai);
        QFETCH(QString, lao);
        QFETCH(QString, english);
        QCOMPARE(AmountInWordsThai(amount), thai);
        QCOMPARE(AmountInWordsLao(amount), lao);
        QCOMPARE(AmountInWordsEnglish(amount), english);
    }
};

// Builds a main that runs every private slot without creating a GUI application object.
QTEST_GUILESS_MAIN(TestAmountWords)
#include "tst_amountwords.moc"
