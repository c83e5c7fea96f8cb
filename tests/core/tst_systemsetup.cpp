/*
 * Exercises system setup and print setup against a fresh TestShop database in every test: connect,
 * read the values, change a few, save, then check the outcome status and what reached the single
 * settings row (tanisys, of_id = 1) or the drawer-port text file in the program folder. The
 * helpers read one column through SettingsRow, plant a column straight through SQL, and read the
 * port file whatever its letter case. Refused saves are checked by comparing the whole settings
 * row before and after, so a refusal must leave every column untouched, not only the bad one. The
 * data-driven slots pair each _data function with a body that pulls its row through QFETCH.
 */
#include "TestShop.h"

#include "core/Database.h"
#include "core/Paths.h"
#include "core/PosId.h"
#include "core/PrintSetup.h"
#include "core/SettingsRow.h"
#include "core/SystemSetup.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Returns the port file's text, or the marker "<missing>" when it cannot be opened, so a missing
// file fails a comparison visibly instead of reading as empty.
QString portFileText()
{
    // The case-insensitive lookup lets tests that rename the file to other letter cases still find
    // it.
    QFile f(Paths::findCaseInsensitive(Paths::programFolder(), QStringLiteral("App_Cash.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(f.readAll());
}

// Re-reads the whole settings row on every call, so the value reflects the most recent save.
QString setting(Database &db, const char *column)
{
    return SettingsRow::text(SettingsRow::read(db), QString::fromLatin1(column));
}

// Writes the column directly and bypasses SystemSetup's checks, so tests can plant stored values
// the setup screen would never produce, such as an empty or out-of-range choice.
void setSetting(Database &db, const char *column, const QVariant &value)
{
    db.exec(QStringLiteral("UPDATE tanisys SET %1 = :v WHERE of_id = 1").arg(QLatin1String(column)),
            {{QStringLiteral("v"), value}});
}

} // namespace

class TestSystemSetup : public QObject
{
    Q_OBJECT

private slots:
    // With 3 as the count and 1 as the default, "1" and "2" come back as they are, while "", "3",
    // "-1" and "x" all give 1; "3" is already out of range for a count of 3.
    void choicePosition_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("in range") << "1" << 1;
        QTest::newRow("last entry") << "2" << 2;
        QTest::newRow("empty shows the default") << "" << 1;
        QTest::newRow("out of range shows the default") << "3" << 1;
        QTest::newRow("negative") << "-1" << 1;
        QTest::newRow("letters") << "x" << 1;
    }
    void choicePosition()
    {
        QFETCH(QString, stored);
        QFETCH(int, expected);
        QCOMPARE(SettingsRow::choicePosition(stored, 3, 1), expected);
    }

    // A series prefix must be exactly four characters; letters, digits and signs such as '-' and
    // '/' pass, while a blank, a tab or a Thai letter refuses it.
    void prefixRule_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("valid");
        QTest::newRow("four letters") << "ABCD" << true;
        QTest::newRow("digits and signs") << "A-1/" << true;
        QTest::newRow("three characters") << "ABC" << false;
        QTest::newRow("five characters") << "ABCDE" << false;
        QTest::newRow("blank inside") << "AB C" << false;
        QTest::newRow("Thai letters") << "ขายก" << false;
        QTest::newRow("tab") << "AB\tC" << false;
    }
    void prefixRule()
    {
        QFETCH(QString, prefix);
        QFETCH(bool, valid);
        QCOMPARE(SystemSetup::prefixValid(prefix), valid);
    }

    // Only a choice changes and the prefixes read are passed back unchanged as the comparison
    // basis, so the save must report prefixChanged false.
    void onlyAChoiceChanged()
    {
        TestShop shop;
        auto db = shop.connect();
        SystemSetupValues v = SystemSetup::read(*db);
        const QStringList before = v.prefixes;
        v.choices[QStringLiteral("AUTO_MIX")] = QStringLiteral("1");
        const SystemSetup::SaveOutcome out = SystemSetup::save(*db, v, before);
        QCOMPARE(int(out.status), int(SystemSetup::SaveOutcome::Status::Saved));
        QVERIFY(!out.prefixChanged);
        QCOMPARE(setting(*db, "AUTO_MIX"), QStringLiteral("1"));
    }

    // Each edited series field is written to two columns: index 4 goes to both PREFIX5 and
    // PREFIX6, index 5 to PREFIX7 and PREFIX8, and a re-read reports index 4 as that shared value.
    void pairedPrefixes()
    {
        TestShop shop;
        auto db = shop.connect();
        SystemSetupValues v = SystemSetup::read(*db);
        const QStringList before = v.prefixes;
        v.prefixes[4] = QStringLiteral("PO26");
        v.prefixes[5] = QStringLiteral("QT26");
        const SystemSetup::SaveOutcome out = SystemSetup::save(*db, v, before);
        QCOMPARE(int(out.status), int(SystemSetup::SaveOutcome::Status::Saved));
        QVERIFY(out.prefixChanged);
        QCOMPARE(setting(*db, "PREFIX5"), QStringLiteral("PO26"));
        QCOMPARE(setting(*db, "PREFIX6"), QStringLiteral("PO26"));
        QCOMPARE(setting(*db, "PREFIX7"), QStringLiteral("QT26"));
        QCOMPARE(setting(*db, "PREFIX8"), QStringLiteral("QT26"));
        QCOMPARE(SystemSetup::read(*db).prefixes.at(4), QStringLiteral("PO26"));
    }

    // One row per series field, indexes 0 to PrefixCount - 1 and named from 1, so the length check
    // is proved for every field.
    void shortPrefixRefused_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < SystemSetup::PrefixCount; ++i)
            QTest::newRow(qPrintable(QStringLiteral("series field %1").arg(i + 1))) << i;
    }
    // A three-character prefix in any field gives BadPrefix with that field's index; the TOUCH
    // choice changed in the same save must not be written either, which the whole-row comparison
    // proves.
    void shortPrefixRefused()
    {
        QFETCH(int, index);
        TestShop shop;
        auto db = shop.connect();
        const QVariantMap rowBefore = SettingsRow::read(*db);
        SystemSetupValues v = SystemSetup::read(*db);
        const QStringList before = v.prefixes;
        v.prefixes[index] = QStringLiteral("ABC");
        v.choices[QStringLiteral("TOUCH")] = QStringLiteral("1");
        const SystemSetup::SaveOutcome out = SystemSetup::save(*db, v, before);
        QCOMPARE(int(out.status), int(SystemSetup::SaveOutcome::Status::BadPrefix));
        QCOMPARE(out.prefixIndex, index);
        QCOMPARE(SettingsRow::read(*db), rowBefore);
    }

    // The installed shop has the port file, so portFromFile is true; saving port 3 must update
    // both the COM_PORT column and the file text.
    void drawerPort()
    {
        TestShop shop;
        auto db = shop.connect();
        SystemSetupValues v = SystemSetup::read(*db);
        QVERIFY(v.portFromFile);
        v.comPort = 3;
        QCOMPARE(int(SystemSetup::save(*db, v, v.prefixes).status), int(SystemSetup::SaveOutcome::Status::Saved));
        QCOMPARE(setting(*db, "COM_PORT"), QStringLiteral("3"));
        QCOMPARE(portFileText(), QStringLiteral("3"));
    }

    // After the file is renamed to upper case, a save must rewrite that file rather than create a
    // second one; the filter keeps every name matching "app_cash" in any case and expects only the
    // renamed one.
    void portFileKeepsItsLetterCase()
    {
        TestShop shop;
        auto db = shop.connect();
        QDir dir(Paths::programFolder());
        QVERIFY(dir.rename(QStringLiteral("App_Cash.txt"), QStringLiteral("APP_CASH.TXT")));
        SystemSetupValues v = SystemSetup::read(*db);
        v.comPort = 5;
        QCOMPARE(int(SystemSetup::save(*db, v, v.prefixes).status), int(SystemSetup::SaveOutcome::Status::Saved));
        const QStringList files = dir.entryList({QStringLiteral("*.txt"), QStringLiteral("*.TXT")}, QDir::Files);
        QCOMPARE(files.filter(QStringLiteral("app_cash"), Qt::CaseInsensitive),
                 QStringList{QStringLiteral("APP_CASH.TXT")});
        QCOMPARE(portFileText(), QStringLiteral("5"));
    }

    // With the port file deleted, read falls back to the COM_PORT column (2) and reports
    // portFromFile false; saving must then leave the whole row, including POS_PASS and LANG_BILL,
    // as planted, yet recreate the file holding "2".
    void missingPortFileChangesNothingElse()
    {
        TestShop shop;
        auto db = shop.connect();
        setSetting(*db, "COM_PORT", QStringLiteral("2"));
        setSetting(*db, "POS_PASS", QStringLiteral("1"));
        setSetting(*db, "LANG_BILL", QStringLiteral("2"));
        QVERIFY(QFile::remove(Paths::programFolder() + QStringLiteral("App_Cash.txt")));
        const QVariantMap rowBefore = SettingsRow::read(*db);
        const SystemSetupValues v = SystemSetup::read(*db);
        QVERIFY(!v.portFromFile);
        QCOMPARE(v.comPort, 2);
        QCOMPARE(v.choices.value(QStringLiteral("POS_PASS")), QStringLiteral("1"));
        QCOMPARE(int(SystemSetup::save(*db, v, v.prefixes).status), int(SystemSetup::SaveOutcome::Status::Saved));
        QCOMPARE(SettingsRow::read(*db), rowBefore);
        QCOMPARE(portFileText(), QStringLiteral("2"));
    }

    // Defaults are per choice: an empty TYPE_VAT reads as "1", while LANGQUE's out-of-range "7"
    // reads as "0".
    void emptyStoredChoiceShowsDefault()
    {
        TestShop shop;
        auto db = shop.connect();
        setSetting(*db, "TYPE_VAT", QString());
        setSetting(*db, "LANGQUE", QStringLiteral("7"));
        const SystemSetupValues v = SystemSetup::read(*db);
        QCOMPARE(v.choices.value(QStringLiteral("TYPE_VAT")), QStringLiteral("1"));
        QCOMPARE(v.choices.value(QStringLiteral("LANGQUE")), QStringLiteral("0"));
    }

    // A stored POS_PRINT of "2" is shown as "0", and even after the caller asks for "1" the save
    // writes "0", while VIEW1 and the top offset are saved; the top text "12.5" lands in prn_top
    // as the number 12.5.
    void printSetupKeepsCounterDefault()
    {
        TestShop shop;
        auto db = shop.connect();
        setSetting(*db, "POS_PRINT", QStringLiteral("2"));
        PrintSetupValues v = PrintSetup::read(*db);
        QCOMPARE(v.choices.value(QStringLiteral("POS_PRINT")), QStringLiteral("0"));
        v.choices[QStringLiteral("POS_PRINT")] = QStringLiteral("1");
        v.choices[QStringLiteral("VIEW1")] = QStringLiteral("2");
        v.top = QStringLiteral("12.5");
        QCOMPARE(int(PrintSetup::save(*db, v).status), int(PrintSetup::SaveOutcome::Status::Saved));
        QCOMPARE(setting(*db, "POS_PRINT"), QStringLiteral("0"));
        QCOMPARE(setting(*db, "VIEW1"), QStringLiteral("2"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT prn_top FROM tanisys WHERE of_id = 1")).toDouble(), 12.5);
    }

    // The POS ID belongs to the workstation: the print setup keeps it in App_PosId.txt beside
    // the drawer port, never in the shared settings row; one that is not up to 20 letters,
    // digits, '-' or '/' is refused and nothing is written.
    void posIdPerWorkstation_data()
    {
        // Leading and trailing blanks are trimmed before the check, an empty ID is accepted and
        // clears the stored one, and the 20-character limit is inclusive.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // "<refused>": nothing written
        QTest::newRow("registration number") << "E051234567890"
                                             << "E051234567890";
        QTest::newRow("trimmed") << "  POS-01/2 "
                                 << "POS-01/2";
        QTest::newRow("empty clears it") << ""
                                         << "";
        QTest::newRow("twenty characters") << "ABCDEFGHIJ0123456789"
                                           << "ABCDEFGHIJ0123456789";
        QTest::newRow("twenty-one characters") << "ABCDEFGHIJ01234567890"
                                               << "<refused>";
        QTest::newRow("blank inside") << "POS 1"
                                      << "<refused>";
        QTest::newRow("Thai letters") << QStringLiteral("เครื่อง1") << "<refused>";
    }
    // Seeds "OLD-1" through PosId::write, then checks that the status, the file read by
    // PosId::read and the value PrintSetup::read reports all agree; an accepted ID also lets the
    // LINE4 choice save, while a refused one keeps "OLD-1" and the whole row.
    void posIdPerWorkstation()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TestShop shop;
        auto db = shop.connect();
        QVERIFY(PosId::write(QStringLiteral("OLD-1")));
        const QVariantMap before = SettingsRow::read(*db);
        PrintSetupValues v = PrintSetup::read(*db);
        QCOMPARE(v.posId, QStringLiteral("OLD-1"));
        v.posId = typed;
        v.choices[QStringLiteral("LINE4")] = QStringLiteral("1");
        // The marker cannot collide with a stored ID because '<' is not among the characters an ID
        // may hold.
        const bool refused = stored == QLatin1String("<refused>");
        using S = PrintSetup::SaveOutcome::Status;
        QCOMPARE(int(PrintSetup::save(*db, v).status), int(refused ? S::BadPosId : S::Saved));
        QCOMPARE(PosId::read(), refused ? QStringLiteral("OLD-1") : stored);
        QCOMPARE(PrintSetup::read(*db).posId, refused ? QStringLiteral("OLD-1") : stored);
        if (refused)
            QCOMPARE(SettingsRow::read(*db), before);
        else
            QCOMPARE(setting(*db, "LINE4"), QStringLiteral("1"));
    }

    // Top must lie from 0 to 50 and left from 0 to 30, both ends included: "50" and "30" pass,
    // "50.01" and "31" fail. Each row spoils only one offset, so every refused case names exactly
    // one status.
    void printOffsets_data()
    {
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("left");
        QTest::addColumn<int>("status");
        using S = PrintSetup::SaveOutcome::Status;
        QTest::newRow("both in range") << "50"
                                       << "30" << int(S::Saved);
        QTest::newRow("zero") << "0.00"
                              << "0" << int(S::Saved);
        QTest::newRow("top letters") << "abc"
                                     << "1" << int(S::BadTop);
        QTest::newRow("top above 50") << "50.01"
                                      << "1" << int(S::BadTop);
        QTest::newRow("top empty") << ""
                                   << "1" << int(S::BadTop);
        QTest::newRow("left negative") << "1"
                                       << "-1" << int(S::BadLeft);
        QTest::newRow("left above 30") << "1"
                                       << "31" << int(S::BadLeft);
        // Only a plain number is an offset.
        QTest::newRow("top not a number") << "NaN"
                                          << "1" << int(S::BadTop);
        // The refused spellings cover NaN, both signs of infinity, a decimal comma and
        // hexadecimal, so only a plain decimal number passes.
        QTest::newRow("left not a number") << "1"
                                           << "nan" << int(S::BadLeft);
        QTest::newRow("top infinite") << "inf"
                                      << "1" << int(S::BadTop);
        QTest::newRow("top infinity spelt out") << "Infinity"
                                                << "1" << int(S::BadTop);
        QTest::newRow("left below every number") << "1"
                                                 << "-inf" << int(S::BadLeft);
        QTest::newRow("top with a decimal comma") << "1,5"
                                                  << "1" << int(S::BadTop);
        QTest::newRow("left hexadecimal") << "1"
                                          << "0x1" << int(S::BadLeft);
    }
    // On any refusal the whole row must be unchanged; on success the LINE4 choice made in the same
    // save must be stored too.
    void printOffsets()
    {
        QFETCH(QString, top);
        QFETCH(QString, left);
        QFETCH(int, status);
        TestShop shop;
        auto db = shop.connect();
        const QVariantMap before = SettingsRow::read(*db);
        PrintSetupValues v = PrintSetup::read(*db);
        v.top = top;
        v.left = left;
        v.choices[QStringLiteral("LINE4")] = QStringLiteral("1");
        QCOMPARE(int(PrintSetup::save(*db, v).status), status);
        if (status != int(PrintSetup::SaveOutcome::Status::Saved))
            QCOMPARE(SettingsRow::read(*db), before);
        else
            QCOMPARE(setting(*db, "LINE4"), QStringLiteral("1"));
    }
};

// Runs the tests under a core application with no GUI; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSystemSetup)
#include "tst_systemsetup.moc"
