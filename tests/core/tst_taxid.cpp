/*
 * Table-driven checks of TaxId: a 13-digit tax ID is valid only when its last digit matches the
 * check digit of the first twelve, the check digit can be computed on its own, and a branch code
 * is turned into a five-digit branch number and printed wording. The check digit weights the
 * twelve digits 13 down to 2, takes the sum mod 11 and gives (11 - remainder) mod 10.
 */
#include "core/TaxId.h"

#include <QTest>

class TestTaxId : public QObject
{
    Q_OBJECT

private slots:
    void valid_data()
    {
        QTest::addColumn<QString>("taxId");
        QTest::addColumn<bool>("valid");
        // 0105551234567: weighted sum 0*13+1*12+0*11+5*10+5*9+5*8+1*7+2*6+3*5+4*4+5*3+6*2 = 224,
        // 224 mod 11 = 4, (11 - 4) mod 10 = 7.
        QTest::newRow("company, check 7") << "0105551234567" << true;
        // A person's ID follows the same check-digit rule as a company's.
        QTest::newRow("person") << "3101700123452" << true;
        // Weighted sum 0*13+9*12+9*11+4*10+0+0+0+1*6+6*5+5*4+5*3+1*2 = 320, and 320 mod 11 = 1, so
        // (11 - 1) mod 10 = 0.
        QTest::newRow("sum mod 11 is 1: check 0") << "0994000165510" << true;
        // Same first twelve digits as the valid company ID, whose check digit is 7, so 8 fails.
        QTest::newRow("one digit off") << "0105551234568" << false;
        // Swapping 5 and 6 under weights 4 and 3 raises the sum from 224 to 225, remainder 5,
        // giving check 6 instead of 7.
        QTest::newRow("two digits swapped") << "0105551234657" << false;
        QTest::newRow("twelve digits") << "010555123456" << false;
        QTest::newRow("fourteen digits") << "01055512345670" << false;
        QTest::newRow("empty") << "" << false;
        // No trimming: a leading blank makes the input fourteen characters and refuses it.
        QTest::newRow("blanks around") << " 0105551234567" << false;
        QTest::newRow("dashes") << "0-1055-51234-56-7" << false;
        QTest::newRow("letter") << "01055512345A7" << false;
        // Only ASCII digits count; Thai numerals are refused even though they are digits.
        QTest::newRow("Thai digits") << QStringLiteral("๐๑๐๕๕๕๑๒๓๔๕๖๗") << false;
    }
    void valid()
    {
        QFETCH(QString, taxId);
        QFETCH(bool, valid);
        QCOMPARE(TaxId::valid(taxId), valid);
    }

    // checkDigit returns -1 for anything that is not exactly twelve ASCII digits.
    void checkDigit_data()
    {
        QTest::addColumn<QString>("twelve");
        QTest::addColumn<int>("check");
        QTest::newRow("7") << "010555123456" << 7;
        QTest::newRow("remainder 1 gives 0") << "099400016551" << 0;
        // All zeros sum to 0, remainder 0, and (11 - 0) mod 10 = 1.
        QTest::newRow("remainder 0 gives 1") << "000000000000" << 1;
        QTest::newRow("not twelve") << "01055512345" << -1;
        QTest::newRow("not digits") << "01055512345x" << -1;
    }
    void checkDigit()
    {
        QFETCH(QString, twelve);
        QFETCH(int, check);
        QCOMPARE(TaxId::checkDigit(twelve), check);
    }

    // A code of one to five digits is trimmed and padded to five digits; "000" and "00000" both
    // give the head-office wording, other numbers the branch wording followed by the padded
    // number, while six digits or written-out text yield no number and are printed trimmed as
    // given.
    void branchWords_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("words");
        QTest::newRow("head office 000") << "000"
                                         << "00000" << QStringLiteral("สำนักงานใหญ่");
        QTest::newRow("head office 00000") << "00000"
                                           << "00000" << QStringLiteral("สำนักงานใหญ่");
        QTest::newRow("branch 001") << "001"
                                    << "00001" << QStringLiteral("สาขาที่ 00001");
        QTest::newRow("branch 12") << "12"
                                   << "00012" << QStringLiteral("สาขาที่ 00012");
        QTest::newRow("branch 00123 blanks") << " 00123 "
                                             << "00123" << QStringLiteral("สาขาที่ 00123");
        QTest::newRow("written out") << QStringLiteral(" สาขาบางนา ") << "" << QStringLiteral("สาขาบางนา");
        QTest::newRow("six digits kept") << "123456"
                                         << ""
                                         << "123456";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void branchWords()
    {
        QFETCH(QString, code);
        QFETCH(QString, number);
        QFETCH(QString, words);
        QCOMPARE(TaxId::branchNumber(code), number);
        QCOMPARE(TaxId::branchWords(code), words);
    }
};

QTEST_GUILESS_MAIN(TestTaxId)
#include "tst_taxid.moc"
