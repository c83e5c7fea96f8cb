/*
 * Data-driven Qt tests pin down how FormatFloat renders a double or a Money value through a digit
 * mask, and how RoundTo2 rounds to two places. Each *_data slot fills rows of mask, input and
 * expected result, and the matching slot fetches one row and compares. The rows expect rounding
 * half away from zero, done on the value's decimal text rather than its binary form. They also
 * expect grouping by threes even past the mask's width, optional '#' digits that vanish at zero,
 * and literal text after the mask copied through.
 */
#include "core/FormatFloat.h"
#include "core/Money.h"

#include <QTest>

class TestFormatFloat : public QObject
{
    Q_OBJECT
private slots:
    void masks_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");

        // 6.9993 rounds to 7.00, so the carry from the fraction must reach the whole part.
        QTest::newRow("grouped: carry from rounding") << "#,##0.00" << 6.9993 << "7.00";
        QTest::newRow("grouped: millions") << "#,##0.00" << 1234567.891 << "1,234,567.89";
        QTest::newRow("grouped: zero") << "#,##0.00" << 0.0 << "0.00";
        QTest::newRow("grouped: negative") << "#,##0.00" << -1234.5 << "-1,234.50";
        // 2.675 is held slightly below its written value as a double; expecting 2.68 means
        // rounding works from the decimal text, not the binary value.
        QTest::newRow("grouped: 2.675 read as its decimal text") << "#,##0.00" << 2.675 << "2.68";
        QTest::newRow("grouped: 1.005 read as its decimal text") << "#,##0.00" << 1.005 << "1.01";
        // -0.004 rounds to zero, and a zero result must carry no minus sign.
        QTest::newRow("grouped: tiny negative has no sign") << "#,##0.00" << -0.004 << "0.00";
        // 999.995 carries to 1000, which needs a group separator that the unrounded value did not
        // have.
        QTest::newRow("grouped: carry adds a group") << "#,##0.00" << 999.995 << "1,000.00";
        QTest::newRow("grouped: three digits") << "#,##0.00" << 999.0 << "999.00";
        QTest::newRow("wide grouped") << "##,###,##0.00" << 12345678.9 << "12,345,678.90";
        // The mask has eight integer places but the value has ten; every digit is kept and
        // grouping goes on by threes.
        QTest::newRow("wide grouped: beyond the mask") << "##,###,##0.00" << 1234567890.0 << "1,234,567,890.00";
        QTest::newRow("wider grouped: half away") << "###,###,##0.00" << 123456789.125 << "123,456,789.13";
        QTest::newRow("plain: half away") << "########0.00" << 0.125 << "0.13";
        QTest::newRow("plain: negative half away") << "########0.00" << -0.125 << "-0.13";
        QTest::newRow("plain: millions") << "########0.00" << 1234567.5 << "1234567.50";
        QTest::newRow("plain: 0.285") << "########0.00" << 0.285 << "0.29";
        QTest::newRow("plain wide") << "##########0.00" << 1234567890.12 << "1234567890.12";
        QTest::newRow("whole: zero") << "#,##0" << 0.0 << "0";
        QTest::newRow("whole: half away") << "#,##0" << 2.5 << "3";
        QTest::newRow("whole: grouped") << "#,##0" << 1234.5 << "1,235";
        QTest::newRow("whole: negative") << "#,##0" << -1234.5 << "-1,235";
        // With only '#' before the point, a zero whole part prints nothing, so the whole result is
        // empty.
        QTest::newRow("optional whole: zero is empty") << "#,###" << 0.0 << "";
        QTest::newRow("optional whole: rounds to zero") << "#,###" << 0.4 << "";
        QTest::newRow("optional whole: grouped") << "#,###" << 1234.0 << "1,234";
        QTest::newRow("optional: trailing zero dropped") << "#,###.##" << 1234.5 << "1,234.5";
        QTest::newRow("optional: whole number has no point") << "#,###.##" << 2.0 << "2";
        // 0.25 has no whole digits under an all-'#' mask, so the text starts at the point.
        QTest::newRow("optional: fraction only") << "#,###.##" << 0.25 << ".25";
        QTest::newRow("optional: zero") << "#,###.##" << 0.0 << "";
        // 1.999 rounds to 2.00; both optional places are then zero, so they and the point are
        // dropped.
        QTest::newRow("optional: rounds to whole") << "#,###.##" << 1.999 << "2";
        QTest::newRow("short: half away") << "###0.00" << 12345.675 << "12345.68";
        QTest::newRow("short: zero") << "###0.00" << 0.0 << "0.00";
        // Text after the digit mask is copied through unchanged.
        QTest::newRow("literal suffix") << "#,##0.00 B" << 5.0 << "5.00 B";
    }
    void masks()
    {
        QFETCH(QString, mask);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(FormatFloat(mask, value), text);
    }

    void exactValues_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("half away") << "#,##0.00"
                                   << "2.675"
                                   << "2.68";
        QTest::newRow("negative") << "#,##0.00"
                                  << "-1234.5"
                                  << "-1,234.50";
        // '0.####' allows up to four optional places, so 0.0001 keeps all four.
        QTest::newRow("four places kept by the mask") << "0.####"
                                                      << "0.0001"
                                                      << "0.0001";
        // .5807 rounds down to .58, and the fifteen-digit whole part gets four separators.
        QTest::newRow("largest") << "#,##0.00"
                                 << "922337203685477.5807"
                                 << "922,337,203,685,477.58";
        QTest::newRow("zero empty") << "#,###"
                                    << "0"
                                    << "";
    }
    void exactValues()
    {
        QFETCH(QString, mask);
        QFETCH(QString, value);
        QFETCH(QString, text);
        // Money::fromText's result is dereferenced with *, so every row's text must be one it
        // accepts.
        QCOMPARE(FormatFloat(mask, *Money::fromText(value)), text);
    }

    void roundTo2_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::newRow("2.675") << 2.675 << 2.68;
        QTest::newRow("1.005") << 1.005 << 1.01;
        // Negative halves round away from zero as well, to -2.68 rather than -2.67.
        QTest::newRow("-2.675") << -2.675 << -2.68;
        QTest::newRow("6.9993") << 6.9993 << 7.0;
        QTest::newRow("1.2349") << 1.2349 << 1.23;
        // 0.29 * 1.5 is held as 0.43499999999999994; its 15-digit text is 0.435
        QTest::newRow("product held below the half") << 0.29 * 1.5 << 0.44;
        QTest::newRow("large") << 1234567.125 << 1234567.13;
    }
    void roundTo2()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(RoundTo2(value), rounded);
    }
};

QTEST_GUILESS_MAIN(TestFormatFloat)
#include "tst_formatfloat.moc"
