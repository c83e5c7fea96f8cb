/*
 * Unit tests for the shop setup registers: shop details saved to the settings row with tax id and
 * office code checks, exchange rates saved with range checks and shown as direction text, and
 * usage-label codes with duplicate refusal and product usage counts. Each database test builds a
 * fresh TestShop, connects, seeds rows with raw SQL where needed, calls the register, then reads
 * the tables back with scalar queries to show what was or was not written. Each data-driven slot
 * is paired with its _data function through QFETCH column names, so renaming a column in one needs
 * the same change in the other.
 */
#include "TestShop.h"

#include "core/Database.h"
#include "core/SettingsRow.h"
#include "registers/ExchangeRateRegister.h"
#include "registers/ShopData.h"
#include "registers/UsageLabelRegister.h"

#include <QTest>

class TestSetupRegisters : public QObject
{
    Q_OBJECT

private slots:
    // The only refused thirteen-digit row differs from the first accepted row in its last digit
    // alone, so these rows exercise the check digit. Twelve digits, a letter, or dashes between
    // the same digits are refused rather than cleaned up.
    void taxId_data()
    {
        QTest::addColumn<QString>("taxId");
        QTest::addColumn<bool>("valid");
        QTest::newRow("valid number") << "3101700123452" << true;
        QTest::newRow("company number") << "0105556012341" << true;
        QTest::newRow("another valid number") << "0994000165510" << true;
        QTest::newRow("wrong check digit") << "3101700123453" << false;
        QTest::newRow("twelve digits") << "310170012345" << false;
        QTest::newRow("letters") << "31017001234A2" << false;
        QTest::newRow("with dashes") << "3-1017-00123-45-2" << false;
    }
    void taxId()
    {
        QFETCH(QString, taxId);
        QFETCH(bool, valid);
        QCOMPARE(ShopData::taxIdValid(taxId), valid);
    }

    // A second tanisys row with of_id 2 is seeded so the test can show that save writes only the
    // of_id = 1 row. officeNo is set to 999 on the entry, but the third save argument "000" is
    // what ends up in both officeNo and of_branch.
    void shopSavesOnlyTheSettingsRow()
    {
        TestShop shop;
        auto db = shop.connect();
        db->exec(QStringLiteral(
            "INSERT INTO tanisys (of_id, of_no, of_name, of_branch) VALUES (2, '001', 'Branch', '001')"));
        ShopEntry e = ShopData::read(*db);
        e.name = QStringLiteral("ร้านรุ่งเรือง");
        e.taxId = QStringLiteral("3101700123452");
        e.tel = QStringLiteral("02-123-4567");
        e.officeNo = QStringLiteral("999");
        // Statuses are cast to int so QCOMPARE compares plain numbers; every outcome check in both
        // files follows the same pattern.
        QCOMPARE(int(ShopData::save(*db, e, QStringLiteral("000")).status), int(ShopData::SaveOutcome::Status::Saved));
        const ShopEntry after = ShopData::read(*db);
        QCOMPARE(after.name, e.name);
        QCOMPARE(after.taxId, e.taxId);
        QCOMPARE(after.tel, e.tel);
        QCOMPARE(after.officeNo, QStringLiteral("000"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT of_branch FROM tanisys WHERE of_id = 1")).toString(),
                 QStringLiteral("000"));
        // Row 2 keeps its seeded name and number, so a save that wrote every tanisys row would
        // fail here.
        QCOMPARE(db->scalar(QStringLiteral("SELECT of_name FROM tanisys WHERE of_id = 2")).toString(),
                 QStringLiteral("Branch"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT of_no FROM tanisys WHERE of_id = 2")).toString(),
                 QStringLiteral("001"));
    }

    // The office code is the shop's branch: one to three digits, stored padded to three in
    // OF_NO and OF_BRANCH; anything else is refused and nothing is written.
    void shopOfficeCode_data()
    {
        QTest::addColumn<QString>("typed");
        // Each row pairs the typed office code with the three-digit text expected in storage, or
        // with an empty string when the code must be refused.
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("head office") << "000"
                                     << "000";
        QTest::newRow("branch 1") << "1"
                                  << "001";
        QTest::newRow("branch 12 with blanks") << " 12 "
                                               << "012";
        QTest::newRow("branch 999") << "999"
                                    << "999";
        QTest::newRow("four digits") << "0001"
                                     << "";
        QTest::newRow("letters") << "B1"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    // The row starts at 005 rather than the default so that a refusal is visible: read and
    // of_branch must both still show 005. On success both show the padded form, for example " 12 "
    // trimmed to 12 and padded to "012".
    void shopOfficeCode()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TestShop shop;
        auto db = shop.connect();
        db->exec(QStringLiteral("UPDATE tanisys SET of_no = '005', of_branch = '005' WHERE of_id = 1"));
        ShopEntry e = ShopData::read(*db);
        e.name = QStringLiteral("ร้านรุ่งเรือง");
        const auto status = ShopData::save(*db, e, typed).status;
        QCOMPARE(int(status), int(stored.isEmpty() ? ShopData::SaveOutcome::Status::BadOffice
                                                   : ShopData::SaveOutcome::Status::Saved));
        const QString expected = stored.isEmpty() ? QStringLiteral("005") : stored;
        QCOMPARE(ShopData::read(*db).officeNo, expected);
        QCOMPARE(db->scalar(QStringLiteral("SELECT of_branch FROM tanisys WHERE of_id = 1")).toString(), expected);
    }

    // A name of only spaces counts as empty. The whole settings row map is compared before and
    // after, so tel "099" must not be written either when the name is refused.
    void shopEmptyNameRefused()
    {
        TestShop shop;
        auto db = shop.connect();
        const QVariantMap before = SettingsRow::read(*db);
        ShopEntry e = ShopData::read(*db);
        e.name = QStringLiteral("   ");
        e.tel = QStringLiteral("099");
        QCOMPARE(int(ShopData::save(*db, e, QStringLiteral("000")).status),
                 int(ShopData::SaveOutcome::Status::EmptyName));
        QCOMPARE(SettingsRow::read(*db), before);
    }

    // Each row gives the name, the typed rate text, the expected status and the mon_local value
    // expected after a Saved status. stored is only checked when the status is Saved; for refused
    // rows, rates() compares against the value read before the call.
    void rates_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("stored"); // when saved
        using S = ExchangeRateRegister::SaveOutcome::Status;
        QTest::newRow("a rate") << "Baht per US Dollar"
                                << "35.5" << int(S::Saved) << 35.5;
        QTest::newRow("empty rate") << "Baht per US Dollar"
                                    << "" << int(S::Incomplete) << 0.0;
        QTest::newRow("empty name") << ""
                                    << "35" << int(S::Incomplete) << 0.0;
        QTest::newRow("zero") << "Baht per US Dollar"
                              << "0" << int(S::BadRate) << 0.0;
        QTest::newRow("negative") << "Baht per US Dollar"
                                  << "-3" << int(S::BadRate) << 0.0;
        QTest::newRow("letters") << "Baht per US Dollar"
                                 << "abc" << int(S::BadRate) << 0.0;
        // Finite, above 0 and at most 1,000,000, read as every typed number is read.
        QTest::newRow("the highest rate") << "Kip per US Dollar"
                                          << "1,000,000" << int(S::Saved) << 1000000.0;
        // A rate as small as 0.000047 still passes, because the lower bound is only "above 0".
        QTest::newRow("a small rate") << "Dollar per Kip"
                                      << "0.000047" << int(S::Saved) << 0.000047;
        QTest::newRow("above the highest") << "Baht per US Dollar"
                                           << "1000000.01" << int(S::BadRate) << 0.0;
        // 1e308 is finite but above 1,000,000, so this row reaches the range check rather than the
        // finite check.
        QTest::newRow("largest double") << "Baht per US Dollar"
                                        << "1e308" << int(S::BadRate) << 0.0;
        QTest::newRow("infinity") << "Baht per US Dollar"
                                  << "inf" << int(S::BadRate) << 0.0;
        QTest::newRow("infinity spelt out") << "Baht per US Dollar"
                                            << "Infinity" << int(S::BadRate) << 0.0;
        QTest::newRow("not a number") << "Baht per US Dollar"
                                      << "NaN" << int(S::BadRate) << 0.0;
        // "1,000,000" is accepted while "35,5" is refused, so a comma is read only as a thousands
        // separator, never as a decimal point.
        QTest::newRow("comma as a decimal point") << "Baht per US Dollar"
                                                  << "35,5" << int(S::BadRate) << 0.0;
    }
    // mon_local for mon_type '3' is read before and after the save, and a refused save must leave
    // it unchanged. The money_ext row count stays 3 for every row here, so save updates the
    // existing row rather than inserting one.
    void rates()
    {
        QFETCH(QString, name);
        QFETCH(QString, rate);
        QFETCH(int, status);
        QFETCH(double, stored);
        TestShop shop;
        auto db = shop.connect();
        const double before =
            db->scalar(QStringLiteral("SELECT mon_local FROM money_ext WHERE mon_type = '3'")).toDouble();
        QCOMPARE(int(ExchangeRateRegister::save(*db, QStringLiteral("3"), name, rate).status), status);
        const double after =
            db->scalar(QStringLiteral("SELECT mon_local FROM money_ext WHERE mon_type = '3'")).toDouble();
        QCOMPARE(after, status == int(ExchangeRateRegister::SaveOutcome::Status::Saved) ? stored : before);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM money_ext")).toInt(), 3);
    }

    // directionText builds "1 X = rate Y" with two decimals from the type key: "3" with 630.0
    // gives "1 USD = 630.00 THB". The unknown key "9" gives an empty string.
    void rateDirection_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("baht in kip") << "1"
                                     << "1 THB = 630.00 LAK";
        QTest::newRow("dollar in kip") << "2"
                                       << "1 USD = 630.00 LAK";
        QTest::newRow("dollar in baht") << "3"
                                        << "1 USD = 630.00 THB";
        QTest::newRow("unknown key") << "9"
                                     << "";
    }
    void rateDirection()
    {
        QFETCH(QString, type);
        QFETCH(QString, text);
        QCOMPARE(ExchangeRateRegister::directionText(type, 630.0), text);
    }

    // Adding A1 a second time, even with a different type, returns Duplicate. Editing B2 so its
    // code becomes A1 is also refused. Afterwards the how table holds exactly two rows and A1
    // still has type Tablet, so no refused save wrote anything. A code of a single space returns
    // EmptyCode.
    void labelDuplicateRefusedAtSave()
    {
        TestShop shop;
        auto db = shop.connect();
        UsageLabelRegister labels(*db);
        // In each brace list the first element becomes the code and the second the how_type, as
        // the query on how_type further down confirms.
        QVERIFY(labels
                    .save(RegisterMode::Add, QString(),
                          {QStringLiteral("A1"), QStringLiteral("Tablet"), QStringLiteral("1"), QStringLiteral("2"),
                           QStringLiteral("3"), QStringLiteral("after meals")})
                    .saved());
        const RegisterSaveOutcome again =
            labels.save(RegisterMode::Add, QString(), {QStringLiteral("A1"), QStringLiteral("Syrup")});
        QCOMPARE(int(again.status), int(RegisterSaveOutcome::Status::Duplicate));
        UsageLabelEntry b{QStringLiteral("B2"), QStringLiteral("Cream")};
        QVERIFY(labels.save(RegisterMode::Add, QString(), b).saved());
        // Renaming B2 to A1 is refused as well.
        b.code = QStringLiteral("A1");
        QCOMPARE(int(labels.save(RegisterMode::Edit, QStringLiteral("B2"), b).status),
                 int(RegisterSaveOutcome::Status::Duplicate));
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM how")).toInt(), 2);
        QCOMPARE(db->scalar(QStringLiteral("SELECT how_type FROM how WHERE how_no = 'A1'")).toString(),
                 QStringLiteral("Tablet"));
        QCOMPARE(int(labels.save(RegisterMode::Add, QString(), {QStringLiteral(" ")}).status),
                 int(RegisterSaveOutcome::Status::EmptyCode));
    }

    // productsUsing counts product rows whose how_no matches: P3 points at B1, so A1 gives 2.
    // remove still succeeds while two products reference A1, so remove does not depend on that
    // count.
    void labelInUse()
    {
        TestShop shop;
        auto db = shop.connect();
        UsageLabelRegister labels(*db);
        QVERIFY(labels.save(RegisterMode::Add, QString(), {QStringLiteral("A1"), QStringLiteral("Tablet")}).saved());
        QCOMPARE(labels.productsUsing(QStringLiteral("A1")), 0);
        db->exec(QStringLiteral("INSERT INTO product (pro_no, pro_name, how_no) VALUES ('P1', 'Aspirin', 'A1'), "
                                "('P2', 'Paracetamol', 'A1'), ('P3', 'Plaster', 'B1')"));
        QCOMPARE(labels.productsUsing(QStringLiteral("A1")), 2);
        QVERIFY(labels.remove(QStringLiteral("A1")));
        QVERIFY(!labels.exists(QStringLiteral("A1")));
    }
};

// GUI-less main, as nothing in this file creates widgets.
QTEST_GUILESS_MAIN(TestSetupRegisters)
#include "tst_setupregisters.moc"
