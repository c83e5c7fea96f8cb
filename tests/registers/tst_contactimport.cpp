/*
 * Tests ContactImport's CSV import into the customer and supplier registers: preview sorts each
 * row into accepted, refused with a reason, or accepted with a warning, and import writes the
 * accepted rows, skipping or updating codes already stored, as one all-or-nothing write. Data runs
 * from text through CsvImport::records or ContactImport::preview (given the stored codes) to
 * Preview rows, then through ContactImport::import to an Outcome with counts. The stored helper
 * reads one row back as a pipe-joined string so whole records compare at once. TestShop supplies a
 * database and a prompter; the screen language is global in AppContext and reset to English before
 * every test, since most expected texts are English. The last test drives RegisterImportWindow
 * from loading a file to writing rows.
 */
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "registers/ContactImport.h"
#include "registers/ui/RegisterImportWindow.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

// QTest::addColumn and QFETCH can carry these enum types in data rows only once they are declared
// as metatypes.
Q_DECLARE_METATYPE(CsvImport::Row::Refusal)
Q_DECLARE_METATYPE(ContactImport::Register)

namespace {

using Refusal = CsvImport::Row::Refusal;
using ContactImport::Register;

// Columns are matched by these header texts; the supplier register does not read grade or start.
const char *const header = "code,name,tax id,zip,credit,discount,grade,start\n";

// Returns name, card, attn, zip, tel, credit and discount joined by '|', or an empty string when
// the code is not stored.
QString stored(Database &db, Register reg, const QString &code)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT cust_name, cust_card, cust_attn, cust_zip, cust_tel, cust_cre, cust_disc"
                               " FROM %1 WHERE cust_no = :c")
                    .arg(ContactImport::tableName(reg)),
                {{QStringLiteral("c"), code}});
    if (!q.next())
        return QString();
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
             q.value(4).toString(), q.value(5).toString())
        .arg(q.value(6).toDouble());
}

} // namespace

class TestContactImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { AppContext::instance().screenLanguage = QStringLiteral("1"); }
    // A shop of an earlier test may have left another screen language.
    void init() { AppContext::instance().screenLanguage = QStringLiteral("1"); }

    // Every kind of bad row, in a customer file and in a supplier file (which has no grade and
    // no membership date: those cells are not read).
    void preview_data()
    {
        QTest::addColumn<Register>("reg");
        QTest::addColumn<QString>("row");
        QTest::addColumn<Refusal>("refusal");
        QTest::addColumn<QString>("check");
        // Each case gives the expected refusal and check text once per register; the supplier
        // columns differ only where its file leaves cells unread.
        struct Case
        {
            const char *name;
            QString row;
            Refusal customer;
            const char *customerCheck;
            Refusal supplier;
            const char *supplierCheck;
        };
        // Worked examples of the limits: a code of 11 characters, a name of 101, a zip of 6 digits
        // are too long; a quoted "1,000" stays one cell; a lone space counts as no code; a
        // negative discount is refused as not a number.
        const QList<Case> cases{
            {"sound row", "C2,Somchai,0105555123450,10110,Cash,5,B,01/02/2026", Refusal::None, "", Refusal::None, ""},
            {"thousands in the discount", "C2,Somchai,,,,\"1,000\",,", Refusal::None, "", Refusal::None, ""},
            {"missing code", " ,Somchai,,,,,,", Refusal::MissingCode, "no code", Refusal::MissingCode, "no code"},
            {"code repeated", "c1,Again,,,,,,", Refusal::DuplicateCode, "code repeated in the file",
             Refusal::DuplicateCode, "code repeated in the file"},
            {"code too long", "C2345678901,S,,,,,,", Refusal::TextTooLong, "code is too long", Refusal::TextTooLong,
             "code is too long"},
            {"name too long", QStringLiteral("C2,%1,,,,,,").arg(QString(101, u'x')), Refusal::TextTooLong,
             "name is too long", Refusal::TextTooLong, "name is too long"},
            {"post code too long", "C2,S,,101100,,,,", Refusal::TextTooLong, "zip is too long", Refusal::TextTooLong,
             "zip is too long"},
            {"discount not a number", "C2,S,,,,five,,", Refusal::NotNumber, "discount is not a number",
             Refusal::NotNumber, "discount is not a number"},
            {"negative discount", "C2,S,,,,-5,,", Refusal::NotNumber, "discount is not a number", Refusal::NotNumber,
             "discount is not a number"},
            {"tax id check digit", "C2,S,0105555123451,,,,,", Refusal::BadTaxId, "tax id: wrong check digit",
             Refusal::BadTaxId, "tax id: wrong check digit"},
            {"tax id of another country", "C2,S,LA-12345,,,,,", Refusal::None, "tax id is not a 13-digit number",
             Refusal::None, "tax id is not a 13-digit number"},
            {"credit term unknown", "C2,S,,,sometime,,,", Refusal::BadChoice, "credit is not one of the choices",
             Refusal::BadChoice, "credit is not one of the choices"},
            {"grade", "C2,S,,,,,Z,", Refusal::BadChoice, "grade is not one of the choices", Refusal::None, ""},
            {"membership date", "C2,S,,,,,,32/01/2026", Refusal::BadDate, "start is not a date", Refusal::None, ""},
        };
        // Every case becomes two rows, one per register, named after the case.
        for (const Case &c : cases) {
            QTest::addRow("customer, %s", c.name)
                << Register::Customer << c.row << c.customer << QString::fromUtf8(c.customerCheck);
            QTest::addRow("supplier, %s", c.name)
                << Register::Supplier << c.row << c.supplier << QString::fromUtf8(c.supplierCheck);
        }
    }
    void preview()
    {
        QFETCH(Register, reg);
        QFETCH(QString, row);
        QFETCH(Refusal, refusal);
        QFETCH(QString, check);
        const QString text = QString::fromLatin1(header) + QStringLiteral("C1,First,,,,,,\n") + row + u'\n';
        // No stored codes are given, so no row is marked as existing.
        const CsvImport::Preview p = ContactImport::preview(reg, text, {});
        QVERIFY(p.hasCodeColumn());
        QCOMPARE(p.rows.size(), 2);
        QVERIFY(p.rows.first().accepted());
        const CsvImport::Row &r = p.rows.at(1);
        QCOMPARE(r.line, 3);
        QCOMPARE(r.refusal, refusal);
        // Accepted rows compare their warning (empty for a sound row); refused rows compare the
        // text of their refusal.
        QCOMPARE(r.accepted() ? r.warning : CsvImport::refusalText(r), check);
    }

    // Columns chosen by the user instead of by header: a file whose header names nothing.
    void chosenColumns()
    {
        const QList<QStringList> records =
            CsvImport::records(QStringLiteral("a,b,c\nX1,Somsri,Bangkok\nX2,Somsak,Chiang Mai\n"));
        const CsvImport::Table &t = ContactImport::table(Register::Customer);
        // Headers a, b, c match no column, so every table column maps to -1.
        QList<int> mapping = CsvImport::matchHeader(t, records.first());
        QCOMPARE(mapping, QList<int>(t.columns.size(), -1));
        // The mapping is indexed by table column and holds the file column that feeds it.
        mapping[t.indexOf(QStringLiteral("cust_no"))] = 0;
        mapping[t.indexOf(QStringLiteral("cust_name"))] = 1;
        mapping[t.indexOf(QStringLiteral("cust_add4"))] = 2;
        // Passing X2 as a stored code marks the second row as existing without refusing it.
        const CsvImport::Preview p = CsvImport::preview(t, records, mapping, {QStringLiteral("X2")});
        QCOMPARE(p.accepted(), 2);
        QCOMPARE(p.rows.at(1).value(t.indexOf(QStringLiteral("cust_add4"))), QStringLiteral("Chiang Mai"));
        QVERIFY(!p.rows.at(0).exists);
        QVERIFY(p.rows.at(1).exists);
    }

    // The same file imported twice: first skipping the codes stored already, then updating them
    // (the columns the file gives; a supplier's overall discount only when it is added).
    void importTwice_data()
    {
        QTest::addColumn<Register>("reg");
        QTest::addColumn<QString>("firstC1");
        QTest::addColumn<QString>("firstC2");
        QTest::addColumn<QString>("secondC1");
        // Expected values use stored's format; on update the customer's discount becomes 7 while
        // the supplier's stays 3, and the empty credit cell leaves Cash in place.
        QTest::newRow("customers") << Register::Customer << "Old||||555|Cash|3"
                                   << "Somchai|0105555123450|สนง.ใหญ่|10110||1 D.|5"
                                   << "Malee|||10200|555|Cash|7";
        QTest::newRow("suppliers") << Register::Supplier << "Old||||555|Cash|3"
                                   << "Somchai|0105555123450|สนง.ใหญ่|10110||1 D.|5"
                                   << "Malee|||10200|555|Cash|3";
    }
    void importTwice()
    {
        QFETCH(Register, reg);
        QFETCH(QString, firstC1);
        QFETCH(QString, firstC2);
        QFETCH(QString, secondC1);
        TestShop shop(QStringLiteral("1"));
        auto db = shop.connect();
        // C1 is stored before the import so the first pass must skip it and the second must update
        // it.
        db->exec(QStringLiteral("INSERT INTO %1 (cust_no, cust_name, cust_tel, cust_cre, cust_disc)"
                                " VALUES ('C1', 'Old', '555', 'Cash', 3)")
                     .arg(ContactImport::tableName(reg)));
        // c1 matches the stored C1 despite its case; C3's tax id and the row without a code are
        // refused, leaving two accepted.
        const QString text = QStringLiteral("code,name,tax id,zip,credit,discount\n"
                                            "c1,Malee,,10200,,7\n"
                                            "C2,Somchai,0105555123450,10110,1 D.,5\n"
                                            "C3,Bad,0105555123451,,,\n"
                                            ",No code,,,,\n");

        const int before =
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(ContactImport::tableName(reg))).toInt();
        CsvImport::Preview p = ContactImport::preview(reg, text, ContactImport::storedCodes(*db, reg));
        QCOMPARE(p.accepted(), 2);
        // Skip: C2 is inserted, c1 is skipped and C1 keeps its old values.
        CsvImport::Outcome out = ContactImport::import(*db, reg, p, CsvImport::Existing::Skip);
        QVERIFY2(out.ok, qPrintable(out.error));
        QCOMPARE(out.inserted, 1);
        QCOMPARE(out.skipped, 1);
        QCOMPARE(stored(*db, reg, "C1"), firstC1);
        QCOMPARE(stored(*db, reg, "C2"), firstC2);
        QCOMPARE(stored(*db, reg, "C3"), QString());

        // Preview again with the codes now stored, so both accepted rows are marked as existing.
        p = ContactImport::preview(reg, text, ContactImport::storedCodes(*db, reg));
        QVERIFY(p.rows.at(0).exists && p.rows.at(1).exists);
        // Update: both rows count as updated, C2 with the values it already had.
        out = ContactImport::import(*db, reg, p, CsvImport::Existing::Update);
        QVERIFY2(out.ok, qPrintable(out.error));
        QCOMPARE(out.inserted, 0);
        QCOMPARE(out.updated, 2);
        QCOMPARE(stored(*db, reg, "C1"), secondC1);
        QCOMPARE(stored(*db, reg, "C2"), firstC2);
        // Across both passes only C2 was added; c1 never created a second row.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(ContactImport::tableName(reg))).toInt(),
                 before + 1);
    }

    // A row the database refuses leaves none of the file's rows behind.
    void allOrNone_data()
    {
        QTest::addColumn<Register>("reg");
        QTest::newRow("customers") << Register::Customer;
        QTest::newRow("suppliers") << Register::Supplier;
    }
    void allOrNone()
    {
        QFETCH(Register, reg);
        TestShop shop(QStringLiteral("1"));
        auto db = shop.connect();
        const QString table = ContactImport::tableName(reg);
        db->exec(QStringLiteral("INSERT INTO %1 (cust_no, cust_name) VALUES ('C1', 'Old')").arg(table));
        const int before = db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
        // From here the database rejects UPDATE on this table with the message "refused".
        TestShop::refuseWrites(*db, table, QStringLiteral("UPDATE"), QStringLiteral("refused"));
        // C2 is new and comes first, so it is inserted before C1's update fails; the unchanged
        // count shows that insert was undone.
        const CsvImport::Preview p = ContactImport::preview(reg, QStringLiteral("code,name\nC2,New\nC1,Changed\n"),
                                                            ContactImport::storedCodes(*db, reg));
        const CsvImport::Outcome out = ContactImport::import(*db, reg, p, CsvImport::Existing::Update);
        QVERIFY(!out.ok);
        QVERIFY(out.error.contains(QStringLiteral("refused")));
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), before);
        // The name field of C1 is still the old one.
        QCOMPARE(stored(*db, reg, "C1").section(u'|', 0, 0), QStringLiteral("Old"));
    }

    // The window on a customer file: each row with its check in the screen language, a column
    // chosen by hand, then the accepted rows written. With RANKHA_SHOT_DIR set, a picture of the
    // preview is written there in each language.
    void window_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("imported");
        // The check names the column by the file's own header cell, so the English row keeps that
        // text.
        QTest::newRow("Thai") << "0"
                              << "เลขผู้เสียภาษี: เลขตรวจสอบไม่ถูกต้อง"
                              << "นำเข้าแล้ว: ใหม่ 2 ปรับปรุง 0 ข้าม 0";
        QTest::newRow("English") << "1"
                                 << "เลขผู้เสียภาษี: wrong check digit"
                                 << "Imported: 2 new, 0 updated, 0 skipped";
    }
    void window()
    {
        QFETCH(QString, language);
        QFETCH(QString, refused);
        QFETCH(QString, imported);
        TestShop shop(language);
        const QString file = shop.root() + QStringLiteral("/customers.csv");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // M002 has a bad tax id and M003 a discount that is not a number; M001 and M004 are
            // accepted, giving two new rows.
            f.write(QStringLiteral("รหัสลูกค้า,ชื่อลูกค้า,เลขผู้เสียภาษี,เมือง,ส่วนลด\n"
                                   "M001,บริษัท ตัวอย่าง จำกัด,0105555123450,เชียงใหม่,5\n"
                                   "M002,ร้านข้าวหอม,0105555123451,ลำปาง,0\n"
                                   "M003,Somsri,,Bangkok,x\n"
                                   "M004,สมชาย ใจดี,,ขอนแก่น,\n")
                        .toUtf8());
        }
        RegisterImportWindow w(RegisterImportWindow::Kind::Customer);
        QVERIFY(w.load(file));
        // Refused rows stay in the grid alongside the accepted ones.
        QCOMPARE(w.table()->rowCount(), 4);
        QCOMPARE(w.table()->item(1, w.checkColumn())->text(), refused);
        QVERIFY(w.importButton()->isEnabled());
        // "เมือง" names no column: the user reads the province from it.
        const int province = ContactImport::table(Register::Customer).indexOf(QStringLiteral("cust_add4"));
        // -1 means no file column feeds the province yet.
        QCOMPARE(w.mapping(province)->currentData().toInt(), -1);
        // Data 3 is the fourth file column, the one whose header names no table column.
        w.mapping(province)->setCurrentIndex(w.mapping(province)->findData(3));
        // setCurrentIndex does not emit activated, so the test emits it to make the window apply
        // the new mapping as if the user had picked it.
        emit w.mapping(province)->activated(w.mapping(province)->currentIndex());
        // The first row's province now shows the value from the chosen column.
        QCOMPARE(w.table()->item(0, w.gridColumn(province))->text(), QStringLiteral("เชียงใหม่"));
        if (const QString shots = qEnvironmentVariable("RANKHA_SHOT_DIR"); !shots.isEmpty()) {
            w.show();
            w.grab().save(QStringLiteral("%1/customer_import-preview-%2.png").arg(shots, language));
        }
        w.importRows();
        // On failure the texts the prompter saw are printed to show which message came instead.
        QVERIFY2(shop.prompter.saw(imported), qPrintable(shop.prompter.texts().join(u'\n')));
        auto db = shop.connect();
        // M004's province was stored from the column chosen by hand.
        QCOMPARE(db->scalar(QStringLiteral("SELECT cust_add4 FROM customer WHERE cust_no = 'M004'")).toString(),
                 QStringLiteral("ขอนแก่น"));
        // Neither refused row reached the table.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM customer WHERE cust_no IN ('M002', 'M003')")).toInt(),
                 0);
    }
};

QTEST_MAIN(TestContactImport)
#include "tst_contactimport.moc"
