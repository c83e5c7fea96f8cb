/*
 * Tests ScaleLabel, which reads the 13-digit EAN codes printed by weighing scales into a product
 * code and a quantity. A rule written "prefix:code digits:kind:check" (kind W for a weight, P for
 * a price, check 1 or 0), several joined by ";", says how to split a label that starts with its
 * prefix; e.g. "20:5:W:1" reads 2012345012509 as prefix 20, code 12345, weight 01250 = 1.250 kg
 * and check digit 9. The tests cover the check digit, reading labels against parsed rules with
 * products taken from testProduct instead of a database, the messages in three screen languages,
 * the parse and format round trip, a product name shortened to fit its note, and the rules kept in
 * the shop's settings row.
 */
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/ScaleLabel.h"
#include "core/SchemaUpkeep.h"

#include <QTest>

// Registered so the reading status can be held in a QTest data column.
Q_DECLARE_METATYPE(ScaleLabel::Reading::Status)

namespace {

using Status = ScaleLabel::Reading::Status;

// The products the readings look up: code → stored code and level-1 price.
std::optional<std::pair<QString, Money>> testProduct(const QString &code)
{
    // Three known codes: 12345 priced 18.20, 1234 priced 10, and 55555 with an empty Money; any
    // other code is not found.
    if (code == QLatin1String("12345"))
        return std::pair{QStringLiteral("12345"), *Money::fromText(QStringLiteral("18.20"))};
    if (code == QLatin1String("1234"))
        return std::pair{QStringLiteral("1234"), *Money::fromText(QStringLiteral("10"))};
    if (code == QLatin1String("55555"))
        return std::pair{QStringLiteral("55555"), Money()};
    // An unknown code gives ProductMissing.
    return std::nullopt;
}

} // namespace

class TestScaleLabel : public QObject
{
    Q_OBJECT

private slots:
    void checkDigit_data()
    {
        QTest::addColumn<QString>("twelve");
        QTest::addColumn<int>("digit");
        // EAN-13 check digit: digits in odd places count once, those in even places three times.
        // Here 4+0+3+1+3+9 = 20 and 3 × (0+6+8+3+3+3) = 69 give 89, and 10 − 9 = 1.
        QTest::newRow("retail code") << "400638133393" << 1;
        // 2+1+3+5+1+5 = 17 and 3 × (0+2+4+0+2+0) = 24 give 41, so the digit is 9.
        QTest::newRow("weight label") << "201234501250" << 9;
        QTest::newRow("price label") << "211234504550" << 4;
        // A sum of 0 must give 0, not 10.
        QTest::newRow("sum a multiple of ten") << "000000000000" << 0;
    }
    void checkDigit()
    {
        QFETCH(QString, twelve);
        QFETCH(int, digit);
        QCOMPARE(ScaleLabel::ean13CheckDigit(twelve), digit);
    }

    void read_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("label");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("proNo");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("note");

        // 20 + code 12345 + 1.250 kg + check digit
        QTest::newRow("weight") << "20:5:W:1"
                                << "2012345012509" << Status::Read << "12345"
                                << "1.2500"
                                << " [1.250 kg]";
        // 21 + code 12345 + 45.50 + check digit, at 18.20 each: 2.5
        QTest::newRow("price") << "21:5:P:1"
                               << "2112345045504" << Status::Read << "12345"
                               << "2.5000"
                               << " [price 45.50]";
        // 7.50 at 18.20 buys 0.41208…: three places
        QTest::newRow("price, quantity to three places") << "22:5:P:1"
                                                         << "2212345007509" << Status::Read << "12345"
                                                         << "0.4120"
                                                         << " [price 7.50]";
        // The same weight label as above with its last digit changed from 9 to 8: refused, with no
        // product code and a zero quantity.
        QTest::newRow("bad check digit") << "20:5:W:1"
                                         << "2012345012508" << Status::BadCheckDigit << ""
                                         << "0.0000"
                                         << "";
        // Check flag 0: the wrong check digit is accepted and the label reads as usual.
        QTest::newRow("check digit not checked") << "20:5:W:0"
                                                 << "2012345012508" << Status::Read << "12345"
                                                 << "1.2500"
                                                 << " [1.250 kg]";
        // A label whose prefix no rule names is not a scale label, which is not an error: NotLabel
        // carries no message.
        QTest::newRow("no rule for the prefix") << "20:5:W:1"
                                                << "2112345045504" << Status::NotLabel << ""
                                                << "0.0000"
                                                << "";
        QTest::newRow("no rules at all") << ""
                                         << "2012345012509" << Status::NotLabel << ""
                                         << "0.0000"
                                         << "";
        // An ordinary retail code whose prefix lies outside the scale ranges passes through as
        // NotLabel.
        QTest::newRow("ordinary retail code") << "20:5:W:1"
                                              << "4006381333931" << Status::NotLabel << ""
                                              << "0.0000"
                                              << "";
        QTest::newRow("not 13 digits") << "20:5:W:1"
                                       << "201234501250" << Status::NotLabel << ""
                                       << "0.0000"
                                       << "";
        QTest::newRow("letters") << "20:5:W:1"
                                 << "20123450125A9" << Status::NotLabel << ""
                                 << "0.0000"
                                 << "";
        // Two rules of prefix 22: the first decides (code 1234, six value digits: 567.890 kg) …
        QTest::newRow("first rule wins") << "22:4:W:1;22:5:P:1"
                                         << "2212345678907" << Status::Read << "1234"
                                         << "567.8900"
                                         << " [567.890 kg]";
        // … and in the other order the same label is code 12345 at the price 678.90.
        QTest::newRow("first rule wins, other order") << "22:5:P:1;22:4:W:1"
                                                      << "2212345678907" << Status::Read << "12345"
                                                      << "37.3020"
                                                      << " [price 678.90]";
        // A rule whose prefix does not match is skipped, and the later rule for prefix 20 is used.
        QTest::newRow("a rule of another prefix first") << "21:5:P:1;20:5:W:1"
                                                        << "2012345012509" << Status::Read << "12345"
                                                        << "1.2500"
                                                        << " [1.250 kg]";
        // Code 99999 is not known to testProduct: no product code is returned.
        QTest::newRow("product missing") << "20:5:W:1"
                                         << "2099999012505" << Status::ProductMissing << ""
                                         << "0.0000"
                                         << "";
        // The product exists but has no price, so a price label cannot be turned into a quantity;
        // the product code is still returned.
        QTest::newRow("price label, product without price") << "20:5:P:1"
                                                            << "2055555012501" << Status::NoPrice << "55555"
                                                            << "0.0000"
                                                            << "";
        // The price part reads 00000, a price of zero, which also gives NoPrice. The check digit 8
        // is valid: 11 + 3 × 7 = 32.
        QTest::newRow("price label of zero") << "21:5:P:1"
                                             << "2112345000008" << Status::NoPrice << "12345"
                                             << "0.0000"
                                             << "";
    }
    void read()
    {
        QFETCH(QString, rules);
        QFETCH(QString, label);
        QFETCH(Status, status);
        QFETCH(QString, proNo);
        QFETCH(QString, quantity);
        QFETCH(QString, note);
        // Set for each row, since badCheckDigitMessage changes the language; the expected notes
        // then always come out in one fixed language.
        AppContext::instance().screenLanguage = QStringLiteral("1");
        const std::optional<QList<ScaleRule>> parsed = ScaleLabel::parse(rules);
        QVERIFY(parsed);
        const ScaleLabel::Reading r = ScaleLabel::read(label, *parsed, testProduct);
        QCOMPARE(r.status, status);
        QCOMPARE(r.proNo, proNo);
        QCOMPARE(r.quantity.toString(), quantity);
        QCOMPARE(r.note, note);
        // A message is given exactly for the refused readings; a good label and a code that is not
        // a scale label both give none.
        QCOMPARE(ScaleLabel::message(r).isEmpty(), status == Status::Read || status == Status::NotLabel);
    }

    // A refused label's message follows the screen language.
    void badCheckDigitMessage_data()
    {
        // Each row pairs a screen language code with a word the bad check digit message must
        // contain in that language.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("word");
        QTest::newRow("Thai") << "0"
                              << "เลขตรวจสอบ";
        QTest::newRow("English") << "1"
                                 << "check digit";
        QTest::newRow("Lao") << "2"
                             << "ເລກກວດສອບ";
    }
    void badCheckDigitMessage()
    {
        QFETCH(QString, language);
        QFETCH(QString, word);
        AppContext::instance().screenLanguage = language;
        const QList<ScaleRule> rules = *ScaleLabel::parse(QStringLiteral("20:5:W:1"));
        // The label has check digit 8 where 9 is right, so the reading is BadCheckDigit.
        const ScaleLabel::Reading r = ScaleLabel::read(QStringLiteral("2012345012508"), rules, testProduct);
        QVERIFY2(ScaleLabel::message(r).contains(word), qPrintable(ScaleLabel::message(r)));
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        // An empty text is no rules at all, which is valid and formats back to an empty text.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("two rules") << "20:5:W:1;29:9:P:0" << true;
        QTest::newRow("prefix below 20") << "19:5:W:1" << false;
        QTest::newRow("prefix above 29") << "30:5:W:1" << false;
        QTest::newRow("no code digit") << "20:0:W:1" << false;
        // A 2-digit prefix, 10 code digits and the check digit use all 13 digits, leaving none for
        // the value.
        QTest::newRow("no value digit left") << "20:10:W:1" << false;
        QTest::newRow("unknown kind") << "20:5:X:1" << false;
        QTest::newRow("check flag not 0 or 1") << "20:5:W:2" << false;
        QTest::newRow("missing field") << "20:5:W" << false;
        // Eleven rules are one too many and the whole text is refused.
        QTest::newRow("eleven rules") << "20:5:W:1;21:5:W:1;22:5:W:1;23:5:W:1;24:5:W:1;25:5:W:1;26:5:W:1;"
                                         "27:5:W:1;28:5:W:1;29:5:W:1;20:4:P:0"
                                      << false;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        const auto rules = ScaleLabel::parse(text);
        QCOMPARE(bool(rules), reads);
        // Valid text formats back to the same text, so format keeps the order and form of the
        // rules.
        if (rules)
            QCOMPARE(ScaleLabel::format(*rules), text);
    }

    void nameWithNote()
    {
        QCOMPARE(ScaleLabel::nameWithNote(QStringLiteral("Pork"), QStringLiteral(" [1.250 kg]")),
                 QStringLiteral("Pork [1.250 kg]"));
        const QString longName(50, u'x');
        const QString shown = ScaleLabel::nameWithNote(longName, QStringLiteral(" [1.250 kg]"));
        // The note " [1.250 kg]" is 11 characters, so the 50-character name is cut to 39
        // characters to keep the total at 50 and the note whole.
        QCOMPARE(shown.size(), 50);
        QVERIFY(shown.endsWith(QStringLiteral(" [1.250 kg]")));
    }

    // The rules are kept in the settings row, in order; invalid ones are not saved.
    void storedRules()
    {
        TestShop shop;
        auto db = shop.connect();
        // A new shop starts with no rules stored.
        QVERIFY(ScaleLabel::stored(*db).isEmpty());
        const QList<ScaleRule> rules = *ScaleLabel::parse(QStringLiteral("22:5:P:1;22:4:W:0"));
        // save returns an empty optional on success and the error text otherwise.
        QCOMPARE(ScaleLabel::save(*db, rules), std::optional<QString>());
        QCOMPARE(ScaleLabel::stored(*db), rules);
        ScaleRule bad;
        bad.prefix = 30;
        // Prefix 30 is outside the valid range, so save refuses the rule with the invalid-rule
        // message.
        QCOMPARE(ScaleLabel::save(*db, {bad}), std::optional<QString>(ScaleLabel::invalidRuleMessage()));
        // A refused save leaves the rules stored before it unchanged.
        QCOMPARE(ScaleLabel::stored(*db), rules);
    }

    // A database from before the rules opens with the column added (empty).
    void olderDatabaseGetsTheColumn()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            // Drops the rules column to make the database look like one from before the rules
            // existed.
            db->exec(QStringLiteral("ALTER TABLE tanisys DROP COLUMN SCALE_LABELS"));
            QVERIFY(!SchemaUpkeep::hasColumn(*db, QStringLiteral("tanisys"), QStringLiteral("SCALE_LABELS")));
            // Reading rules from a database without the column still gives an empty list.
            QVERIFY(ScaleLabel::stored(*db).isEmpty());
        }
        // A new connection adds the missing column, after which rules can be saved and read back.
        auto db = shop.connect();
        QVERIFY(SchemaUpkeep::hasColumn(*db, QStringLiteral("tanisys"), QStringLiteral("SCALE_LABELS")));
        const QList<ScaleRule> rules = *ScaleLabel::parse(QStringLiteral("20:5:W:1"));
        QCOMPARE(ScaleLabel::save(*db, rules), std::optional<QString>());
        QCOMPARE(ScaleLabel::stored(*db), rules);
    }
};

QTEST_GUILESS_MAIN(TestScaleLabel)
#include "tst_scalelabel.moc"
