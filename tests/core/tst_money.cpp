/*
 * Tests Money, a fixed-point amount held as a qint64 count of units of 0.0001, so 12 is 120000
 * units, across its whole range. fromText accepts an optional sign, comma groups of three and
 * surrounding blanks, and rounds digits past the fourth place half to even. fromDouble rounds the
 * same way and throws MoneyOverflow for values out of range, for infinity and for NaN. Sums are
 * exact, products and quotients round half to even, leaving the range throws MoneyOverflow, and
 * dividing by zero throws std::domain_error. round2 rounds half away from zero to two places,
 * while roundWholeHalfEven rounds to whole amounts half to even.
 */
#include "core/Money.h"

#include <QTest>
#include <limits>

namespace {
Money m(const char *text)
{
    // qFatal ends the process, so a mistyped fixture stops the run instead of feeding an empty
    // optional into later checks.
    const auto v = Money::fromText(QString::fromLatin1(text));
    if (!v)
        qFatal("bad fixture %s", text);
    return *v;
}
// Read as amounts, the qint64 limits are 922337203685477.5807 and -922337203685477.5808, the
// extremes the text rows reach.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
} // namespace

class TestMoney : public QObject
{
    Q_OBJECT
private slots:
    void fromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("units");
        QTest::newRow("whole") << "12" << true << qint64(120000);
        QTest::newRow("one place") << "12.5" << true << qint64(125000);
        QTest::newRow("negative") << "-3.25" << true << qint64(-32500);
        QTest::newRow("plus sign") << "+4" << true << qint64(40000);
        QTest::newRow("thousands separators") << "1,234.50" << true << qint64(12345000);
        QTest::newRow("millions separators") << "1,234,567.1234" << true << qint64(12345671234);
        QTest::newRow("blanks around") << "  7 " << true << qint64(70000);
        QTest::newRow("leading point") << ".5" << true << qint64(5000);
        QTest::newRow("trailing point") << "12." << true << qint64(120000);
        // A five in the fifth place is half a unit: 0.00005 rounds to the even 0, 0.00015 up to 2
        // and 0.00025 down to 2, while any digit after the five, as in 0.000051, makes it more
        // than half and rounds up.
        QTest::newRow("half of a unit rounds to even 0") << "0.00005" << true << qint64(0);
        QTest::newRow("half rounds up to even 2") << "0.00015" << true << qint64(2);
        QTest::newRow("half rounds down to even 2") << "0.00025" << true << qint64(2);
        QTest::newRow("negative half to even") << "-0.00015" << true << qint64(-2);
        QTest::newRow("above half") << "0.000051" << true << qint64(1);
        // 1.23454999 is just under half a unit past 1.2345, so it stays at 12345 units.
        QTest::newRow("below half") << "1.23454999" << true << qint64(12345);
        QTest::newRow("largest") << "922337203685477.5807" << true << kMax;
        QTest::newRow("smallest") << "-922337203685477.5808" << true << kMin;
        // One unit past kMax is refused rather than wrapping round to kMin.
        QTest::newRow("one past largest") << "922337203685477.5808" << false << qint64(0);
        QTest::newRow("far too large") << "99999999999999999999999" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("sign only") << "-" << false << qint64(0);
        QTest::newRow("point only") << "." << false << qint64(0);
        QTest::newRow("letters") << "abc" << false << qint64(0);
        QTest::newRow("trailing letters") << "12abc" << false << qint64(0);
        QTest::newRow("two points") << "1.2.3" << false << qint64(0);
        QTest::newRow("double sign") << "--1" << false << qint64(0);
        QTest::newRow("exponent") << "1e3" << false << qint64(0);
        // Every group after a comma must be exactly three digits, and commas may neither lead nor
        // appear in the fraction.
        QTest::newRow("short group") << "1,23" << false << qint64(0);
        QTest::newRow("long group") << "12,3456" << false << qint64(0);
        QTest::newRow("leading separator") << ",123" << false << qint64(0);
        QTest::newRow("separator in fraction") << "1.234,5" << false << qint64(0);
        QTest::newRow("inner blank") << "1 000" << false << qint64(0);
        // Only ASCII digits are accepted, so Thai numerals are refused.
        QTest::newRow("thai digits") << "๑๒" << false << qint64(0);
    }
    void fromText()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, units);
        const auto v = Money::fromText(text);
        QCOMPARE(v.has_value(), ok);
        // units is compared only when the text is accepted.
        if (ok)
            QCOMPARE(v->units(), units);
    }

    void fromDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("units");
        QTest::newRow("tenth") << 0.1 << qint64(1000);
        // The nearest double to 2.675 is slightly below it, yet at four places it still rounds to
        // 26750 units.
        QTest::newRow("binary below half stays exact") << 2.675 << qint64(26750);
        QTest::newRow("half to even down") << 0.00005 << qint64(0);
        QTest::newRow("half to even up") << 0.00015 << qint64(2);
        QTest::newRow("negative half") << -0.00015 << qint64(-2);
        // 123456.78905 is 1234567890.5 units and is expected to round to the even 1234567890;
        // 123456.78915 is expected to round up to the even 1234567892.
        QTest::newRow("large half to even") << 123456.78905 << qint64(1234567890);
        QTest::newRow("large half odd") << 123456.78915 << qint64(1234567892);
        QTest::newRow("tiny") << 1e-20 << qint64(0);
        // 0.1 + 0.2 is 0.30000000000000004 as a double; the excess vanishes at four places, giving
        // 3000 units.
        QTest::newRow("sum noise") << (0.1 + 0.2) << qint64(3000);
        // 92233720368547 is 922337203685470000 units, a tenth of the range, and must convert
        // without loss.
        QTest::newRow("big") << 92233720368547.0 << qint64(922337203685470000);
    }
    void fromDouble()
    {
        QFETCH(double, value);
        QFETCH(qint64, units);
        QCOMPARE(Money::fromDouble(value).units(), units);
    }

    void fromDoubleRefusesWhatDoesNotFit_data()
    {
        QTest::addColumn<double>("value");
        // 1e15 would be 1e19 units, above kMax of about 9.22e18, so it must throw, as must the
        // negative, infinity and NaN.
        QTest::newRow("too large") << 1e15;
        QTest::newRow("too small") << -1e15;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
    }
    void fromDoubleRefusesWhatDoesNotFit()
    {
        QFETCH(double, value);
        QVERIFY_THROWS_EXCEPTION(MoneyOverflow, Money::fromDouble(value));
    }

    void toText_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0.0000";
        QTest::newRow("plain") << qint64(125000) << "12.5000";
        QTest::newRow("negative fraction") << qint64(-2500) << "-0.2500";
        QTest::newRow("one unit") << qint64(1) << "0.0001";
        QTest::newRow("largest") << kMax << "922337203685477.5807";
        QTest::newRow("smallest") << kMin << "-922337203685477.5808";
    }
    void toText()
    {
        QFETCH(qint64, units);
        QFETCH(QString, text);
        QCOMPARE(Money::fromUnits(units).toString(), text);
        // Parsing the formatted text back must give the same units, so toString and fromText
        // round-trip even at both limits.
        QCOMPARE(Money::fromText(text)->units(), units);
    }

    void products_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("product");
        QTest::newRow("exact") << "2.5"
                               << "3"
                               << "7.5000";
        // 1.2345 × 1.5 = 1.85175, exactly half past 1.8517, rounds to the even 1.8518; 0.0003 ×
        // 0.5 = 0.00015 rounds to 0.0002, and 0.0001 × 0.5 = 0.00005 to 0.0000.
        QTest::newRow("half to even up") << "1.2345"
                                         << "1.5"
                                         << "1.8518";
        QTest::newRow("half to even down") << "0.0001"
                                           << "0.5"
                                           << "0.0000";
        QTest::newRow("half to odd rounds up") << "0.0003"
                                               << "0.5"
                                               << "0.0002";
        QTest::newRow("negative half") << "-0.0003"
                                       << "0.5"
                                       << "-0.0002";
        QTest::newRow("both negative") << "-1.5"
                                       << "-2"
                                       << "3.0000";
        // 0.3333 × 0.3333 = 0.11108889, above half past 0.1110, so it rounds up to 0.1111.
        QTest::newRow("above half") << "0.3333"
                                    << "0.3333"
                                    << "0.1111";
        QTest::newRow("tax of a line") << "107"
                                       << "0.07"
                                       << "7.4900";
        // the intermediate (1e19 units squared) does not fit 64 bits; the result does
        QTest::newRow("wide intermediate") << "100000000"
                                           << "1000"
                                           << "100000000000.0000";
    }
    void products()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, product);
        QCOMPARE((*Money::fromText(a) * *Money::fromText(b)).toString(), product);
        // Both operand orders are checked, so the rounded product does not depend on which side is
        // negative or larger.
        QCOMPARE((*Money::fromText(b) * *Money::fromText(a)).toString(), product);
    }

    void sumsAreExact()
    {
        // A default Money is zero; ten additions of 0.1 give exactly 1, where repeated double
        // additions would drift.
        Money total;
        for (int i = 0; i < 10; ++i)
            total += m("0.1");
        QCOMPARE(total, m("1"));
        QCOMPARE((m("5.0001") - m("0.0002")).units(), qint64(49999));
        QCOMPARE((-m("3.25")).toString(), QStringLiteral("-3.2500"));
    }

    void quotients_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("quotient");
        // 10 / 3 = 3.33333… rounds to 3.3333 and 2 / 3 = 0.66666… to 0.6667; 0.0001 / 2 is half a
        // unit and rounds to the even 0.
        QTest::newRow("thirds") << "10"
                                << "3"
                                << "3.3333";
        QTest::newRow("two thirds") << "2"
                                    << "3"
                                    << "0.6667";
        QTest::newRow("negative divisor") << "2"
                                          << "-3"
                                          << "-0.6667";
        QTest::newRow("half to even") << "0.0001"
                                      << "2"
                                      << "0.0000";
        // 107 / 1.07 is exactly 100, so a 7% tax is taken back out of a price without rounding
        // error.
        QTest::newRow("vat included") << "107"
                                      << "1.07"
                                      << "100.0000";
    }
    void quotients()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, quotient);
        QCOMPARE((*Money::fromText(a) / *Money::fromText(b)).toString(), quotient);
    }

    // A default Money is zero, so this divides by zero.
    void divisionByZeroThrows() { QVERIFY_THROWS_EXCEPTION(std::domain_error, m("1") / Money()); }

    void overflowThrows_data()
    {
        QTest::addColumn<int>("op");
        QTest::newRow("sum past largest") << 0;
        QTest::newRow("difference past smallest") << 1;
        QTest::newRow("product too large") << 2;
        QTest::newRow("negating smallest") << 3;
        QTest::newRow("quotient too large") << 4;
        QTest::newRow("rounding largest to whole") << 5;
    }
    // op picks one operation per data row; each must throw MoneyOverflow instead of wrapping.
    void overflowThrows()
    {
        QFETCH(int, op);
        const Money max = Money::fromUnits(kMax);
        const Money min = Money::fromUnits(kMin);
        const Money unit = Money::fromUnits(1);
        switch (op) {
        case 0:
            QVERIFY_THROWS_EXCEPTION(MoneyOverflow, max + unit);
            break;
        case 1:
            QVERIFY_THROWS_EXCEPTION(MoneyOverflow, min - unit);
            break;
        case 2:
            // 900000000000 × 10000 = 9e15, above the largest amount of about 9.22e14.
            QVERIFY_THROWS_EXCEPTION(MoneyOverflow, m("900000000000") * m("10000"));
            break;
        case 3:
            // -kMin has no qint64 value, since the range reaches one further on the negative side.
            QVERIFY_THROWS_EXCEPTION(MoneyOverflow, -min);
            break;
        case 4:
            // Dividing by 0.5 doubles the largest amount, past the range.
            QVERIFY_THROWS_EXCEPTION(MoneyOverflow, max / m("0.5"));
            break;
        case 5:
            // The largest amount, 922337203685477.5807, would round up to 922337203685478, which
            // is out of range.
            QVERIFY_THROWS_EXCEPTION(MoneyOverflow, max.roundWholeHalfEven());
            break;
        }
    }

    void round2_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("rounded");
        // round2 goes half away from zero: 2.665 becomes 2.67, not the even 2.66, -2.675 becomes
        // -2.68, and 6.9993 carries into 7.00.
        QTest::newRow("half away up") << "2.675"
                                      << "2.6800";
        QTest::newRow("half away, not to even") << "2.665"
                                                << "2.6700";
        QTest::newRow("negative half away") << "-2.675"
                                            << "-2.6800";
        QTest::newRow("carry into whole") << "6.9993"
                                          << "7.0000";
        QTest::newRow("below half") << "1.2349"
                                    << "1.2300";
        QTest::newRow("already two places") << "1.25"
                                            << "1.2500";
    }
    void round2()
    {
        QFETCH(QString, value);
        QFETCH(QString, rounded);
        QCOMPARE(Money::fromText(value)->round2().toString(), rounded);
    }

    void roundWhole_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("rounded");
        // roundWholeHalfEven sends an exact .5 to the even whole: 2.5 to 2, 3.5 to 4, -2.5 to -2.
        QTest::newRow("2.5 to even") << "2.5"
                                     << "2.0000";
        QTest::newRow("3.5 to even") << "3.5"
                                     << "4.0000";
        QTest::newRow("2.4") << "2.4"
                             << "2.0000";
        QTest::newRow("2.6") << "2.6"
                             << "3.0000";
        QTest::newRow("negative half") << "-2.5"
                                       << "-2.0000";
    }
    void roundWhole()
    {
        QFETCH(QString, value);
        QFETCH(QString, rounded);
        QCOMPARE(Money::fromText(value)->roundWholeHalfEven().toString(), rounded);
    }

    void comparisons()
    {
        QVERIFY(m("1.5") < m("1.5001"));
        QVERIFY(m("-2") < m("0"));
        QVERIFY(m("12.50") == m("12.5"));
        QVERIFY(m("3") >= m("3"));
        // The exact comparison works because 0.25 is a power of two and so is exact as a double.
        QCOMPARE(m("0.25").toDouble(), 0.25);
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
