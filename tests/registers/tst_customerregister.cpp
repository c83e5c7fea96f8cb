/*
 * Tests the customer register at two levels: CustomerRegister, CreditTerms and CustomerPrints are
 * called directly, and CustomerRegisterWindow is driven by simulated clicks and keys. Each test
 * builds its own TestShop, seeds rows in the customer table through addCustomer, and then checks
 * the result with database queries or window accessors. Each `_data` slot feeds rows through
 * QFETCH into the test slot of the same name. Window tests read user messages from shop.prompter
 * and clear it before a step whose messages they check. Tests that seed rows before opening a
 * window do it in an inner scope, so that handle is released before the window runs.
 */
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/DateRoutines.h"
#include "core/Paths.h"
#include "print/Report.h"
#include "registers/CreditTerms.h"
#include "registers/CustomerPrints.h"
#include "registers/CustomerRegister.h"
#include "registers/ui/CustomerRegisterWindow.h"
#include "rows/RegisterCursor.h"
#include "widgets/SearchPanel.h"

#include <QTableView>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

// Inserts one customer row in which only the code, name, telephone and fax vary. Credit, discount
// 5, group B, address and zip are fixed. Later checks rely on these fixed values:
// choosingHandsTheCurrentRowOver expects discount 5.0, and saveOutcomes expects customer 41 to
// keep the default name "n" after a refused save.
void addCustomer(Database &db, const QString &code, const QString &name = QStringLiteral("n"),
                 const QString &tel = QString(), const QString &fax = QString())
{
    db.exec(
        QStringLiteral("INSERT INTO customer (cust_no, cust_name, cust_tel, cust_fax, cust_cre, cust_disc, cust_group,"
                       " cust_add1, cust_add2, cust_add4, cust_zip)"
                       " VALUES (:c, :n, :t, :f, 'สด', 5, 'B', 'a1', 'a2', 'p4', '10110')"),
        {{"c", code}, {"n", name}, {"t", tel}, {"f", fax}});
}

// Splices the column name into the SQL text but binds the code as a parameter, so callers pass
// only fixed column names. The row's value comes back as a string.
QString stored(Database &db, const QString &column, const QString &code)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM customer WHERE cust_no = :c").arg(column), {{"c", code}})
        .toString();
}

// Gives 1 when a row with exactly this code exists and 0 when it was deleted or never written.
// Tests use it to tell a rename from a copy and a refused write from a saved one.
int count(Database &db, const QString &code)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM customer WHERE cust_no = :c"), {{"c", code}}).toInt();
}

// Waits until the window is active, because the key clicks and focus checks that follow need it to
// hold keyboard focus. A failed QVERIFY here returns only from this helper, but the failure is
// still recorded for the calling test.
void showActive(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

} // namespace

// QTest runs each private slot as a test; a slot ending in `_data` supplies the rows for the slot
// of the same name.
class TestCustomerRegister : public QObject
{
    Q_OBJECT
private slots:
    // Each row lists codes added in order after the walk-in customer "0" that every fresh shop
    // holds. The expected suggestion is the last added code plus one, padded to eight digits. For
    // example, 999 gives 00001000, and 123456789 keeps its nine digits as 123456790. With 999 then
    // 12 the result is 00000013, because only the last added code counts. An empty expectation
    // means no suggestion when that code has a letter or a blank.
    void nextCode_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("next");
        QTest::newRow("only the walk-in customer") << QStringList() << "00000001";
        QTest::newRow("after 41") << QStringList{"41"} << "00000042";
        QTest::newRow("after 999") << QStringList{"999"} << "00001000";
        QTest::newRow("after a padded code") << QStringList{"00000041"} << "00000042";
        QTest::newRow("last added counts, not the largest") << QStringList{"999", "12"} << "00000013";
        QTest::newRow("a lettered code") << QStringList{"41", "A12"} << "";
        QTest::newRow("a blank inside") << QStringList{"4 1"} << "";
        QTest::newRow("a long code keeps its length") << QStringList{"123456789"} << "123456790";
    }
    void nextCode()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, next);
        // A fresh shop per row keeps one row's inserts from reaching the next.
        TestShop shop;
        auto db = shop.connect();
        for (const QString &c : codes)
            addCustomer(*db, c);
        CustomerRegister reg(*db);
        QCOMPARE(reg.nextCode(), next);
    }

    // Removing even the walk-in customer gives a null suggestion. With only code 0 present, the
    // suggestion is "00000001".
    void nextCodeOnEmptyTable()
    {
        TestShop shop;
        auto db = shop.connect();
        db->exec(QStringLiteral("DELETE FROM customer"));
        CustomerRegister reg(*db);
        QCOMPARE(reg.nextCode(), QString());
    }

    // Language "0" defaults credit to the Thai cash label and language "1" to "Cash". Discount,
    // grade and the Head Office attention text are fixed. The code stays empty, so the user or
    // AddAuto must fill it.
    void newEntryDefaults()
    {
        const CustomerEntry e = CustomerRegister::newEntry(QDate(2024, 2, 29), QStringLiteral("0"));
        QCOMPARE(e.attn, QStringLiteral("สนง.ใหญ่"));
        QCOMPARE(e.discount, QStringLiteral("0"));
        QCOMPARE(e.grade, QStringLiteral("A"));
        QCOMPARE(e.credit, QStringLiteral("สด"));
        // Gregorian year, not the Buddhist era.
        QCOMPARE(e.start, QStringLiteral("29/02/2024"));
        // 2025 has no 29 February, so a membership started on the leap day expires on 28/02/2025
        // rather than rolling into March.
        QCOMPARE(e.expire, QStringLiteral("28/02/2025"));
        QVERIFY(e.code.isEmpty());
        QCOMPARE(CustomerRegister::newEntry(QDate(2024, 1, 5), QStringLiteral("1")).credit, QStringLiteral("Cash"));
    }

    // A new member's membership ends a year after it starts, not on the day it starts.
    void newMembershipRunsOneYear_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("expire");
        // The rows cover a plain date, the leap day clamped to 28 February, and 31 December, which
        // must stay in December of the next year.
        QTest::newRow("ordinary day") << QDate(2024, 3, 1) << "01/03/2024"
                                      << "01/03/2025";
        QTest::newRow("leap day") << QDate(2024, 2, 29) << "29/02/2024"
                                  << "28/02/2025";
        QTest::newRow("year end") << QDate(2026, 12, 31) << "31/12/2026"
                                  << "31/12/2027";
    }
    void newMembershipRunsOneYear()
    {
        QFETCH(QDate, today);
        QFETCH(QString, start);
        QFETCH(QString, expire);
        const CustomerEntry e = CustomerRegister::newEntry(today, QStringLiteral("0"));
        QCOMPARE(e.start, start);
        QCOMPARE(e.expire, expire);
    }

    // Language "0" accepts any text that is not blank; two blanks count as blank. Language "1" is
    // case sensitive: "Cash" is accepted, "cash" is not. It also accepts the Thai day label "30
    // ว.", and takes "240 D." but not "2 D.", so only certain day counts are terms. Language "2"
    // accepts Thai and English labels, but not free text such as "soon".
    void creditByLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("th any text") << "0"
                                     << "M" << true;
        QTest::newRow("th blank") << "0"
                                  << "  " << false;
        QTest::newRow("en cash") << "1"
                                 << "Cash" << true;
        QTest::newRow("en one day") << "1"
                                    << "1 D." << true;
        QTest::newRow("en thai label") << "1"
                                       << "30 ว." << true;
        QTest::newRow("en lower case") << "1"
                                       << "cash" << false;
        QTest::newRow("en 240 days is a term") << "1"
                                               << "240 D." << true;
        QTest::newRow("en 2 days is no term") << "1"
                                              << "2 D." << false;
        QTest::newRow("en M") << "1"
                              << "M" << false;
        QTest::newRow("lo thai label") << "2"
                                       << "1 ว. " << true;
        QTest::newRow("lo english label") << "2"
                                          << "6 M." << true;
        QTest::newRow("lo free text") << "2"
                                      << "soon" << false;
    }
    void creditByLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, credit);
        QFETCH(bool, accepted);
        QCOMPARE(CreditTerms::accepted(language, credit), accepted);
    }

    // Run for the two non-Thai lists, which must each hold 25 labels.
    void offeredCreditsAreAcceptedAndUnderstood_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "1";
        QTest::newRow("lo") << "2";
    }
    void offeredCreditsAreAcceptedAndUnderstood()
    {
        QFETCH(QString, language);
        const QStringList list = CreditTerms::listFor(language);
        QCOMPARE(list.size(), 25);
        // For each offered label, the label must be accepted as typed, and its stored form must
        // map back to its list index. The due date computed from the stored label must equal the
        // one computed from that index written as a number, so both encodings give the same credit
        // term.
        for (int i = 0; i < list.size(); ++i) {
            const QString stored = CreditTerms::stored(list.at(i));
            QVERIFY2(CreditTerms::accepted(language, list.at(i)), qPrintable(list.at(i)));
            QCOMPARE(CreditTerms::position(stored), i);
            // The due-date routine reads the stored label as it reads the position.
            QCOMPARE(DueDateFromTerm(QStringLiteral("15/01/2567"), stored),
                     DueDateFromTerm(QStringLiteral("15/01/2567"), QString::number(i)));
        }
    }

    // The Thai list has 26 entries, one more than the other languages. Index 1 is the one-day
    // label with a trailing blank, index 13 is 240 days, and index 25 is "M".
    void thaiListAsOffered()
    {
        const QStringList th = CreditTerms::listFor(QStringLiteral("0"));
        QCOMPARE(th.size(), 26);
        QCOMPARE(th.at(1), QStringLiteral("1 ว. "));
        QCOMPARE(th.at(13), QStringLiteral("240 ว."));
        QCOMPARE(th.at(25), QStringLiteral("M"));
        // Stored without the trailing blank, so a one-day term gives its due date.
        QCOMPARE(DueDateFromTerm(QStringLiteral("15/01/2567"), CreditTerms::stored(th.at(1))),
                 QStringLiteral("16/01/2567"));
    }

    // Each row saves one entry into a shop holding customers 0, 41 and 42 and states the expected
    // status. `key` is the code of the row being edited and is empty when adding. A code of one
    // blank counts as empty, a discount with letters is BadNumber, and a Thai day label is
    // accepted even under language "1". Changing the code of customer 0 gives ProtectedCode, while
    // saving customer 0 under its own code succeeds.
    void saveOutcomes_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<int>("status");
        using S = RegisterSaveOutcome::Status;
        // This is the only row with an empty discount; saveOutcomes checks that the empty discount
        // is stored as a number 0.
        QTest::newRow("add") << "0"
                             << "add"
                             << ""
                             << "00000050"
                             << "สด"
                             << "" << int(S::Saved);
        QTest::newRow("add duplicate") << "0"
                                       << "add"
                                       << ""
                                       << "41"
                                       << "สด"
                                       << "0" << int(S::Duplicate);
        QTest::newRow("add empty code") << "0"
                                        << "add"
                                        << ""
                                        << " "
                                        << "สด"
                                        << "0" << int(S::EmptyCode);
        QTest::newRow("th empty credit") << "0"
                                         << "add"
                                         << ""
                                         << "50"
                                         << " "
                                         << "0" << int(S::BadCredit);
        QTest::newRow("en thai credit ok") << "1"
                                           << "add"
                                           << ""
                                           << "50"
                                           << "7 ว."
                                           << "0" << int(S::Saved);
        QTest::newRow("en unknown credit") << "1"
                                           << "add"
                                           << ""
                                           << "50"
                                           << "7 days"
                                           << "0" << int(S::BadCredit);
        QTest::newRow("letters in discount") << "0"
                                             << "add"
                                             << ""
                                             << "50"
                                             << "สด"
                                             << "5x" << int(S::BadNumber);
        QTest::newRow("edit keeps code") << "0"
                                         << "edit"
                                         << "41"
                                         << "41"
                                         << "สด"
                                         << "3" << int(S::Saved);
        QTest::newRow("edit to a free code") << "0"
                                             << "edit"
                                             << "41"
                                             << "77"
                                             << "สด"
                                             << "3" << int(S::Saved);
        QTest::newRow("edit to a taken code") << "0"
                                              << "edit"
                                              << "41"
                                              << "42"
                                              << "สด"
                                              << "3" << int(S::Duplicate);
        // The walk-in customer may have other fields changed, but its code may not move from 0 to
        // 43.
        QTest::newRow("code 0 keeps its code") << "0"
                                               << "edit"
                                               << "0"
                                               << "43"
                                               << "สด"
                                               << "0" << int(S::ProtectedCode);
        QTest::newRow("code 0 other fields") << "0"
                                             << "edit"
                                             << "0"
                                             << "0"
                                             << "สด"
                                             << "0" << int(S::Saved);
    }
    void saveOutcomes()
    {
        QFETCH(QString, language);
        QFETCH(QString, mode);
        QFETCH(QString, key);
        QFETCH(QString, code);
        QFETCH(QString, credit);
        QFETCH(QString, discount);
        QFETCH(int, status);
        // The shop gets the row's language because credit acceptance depends on it.
        TestShop shop(language);
        auto db = shop.connect();
        addCustomer(*db, QStringLiteral("41"));
        addCustomer(*db, QStringLiteral("42"));
        CustomerRegister reg(*db);
        // The fixed date only supplies start and expiry; the tested fields are overwritten below.
        CustomerEntry e = CustomerRegister::newEntry(QDate(2024, 3, 1), language);
        e.code = code;
        e.name = QStringLiteral("saved name");
        e.credit = credit;
        e.discount = discount;
        const RegisterMode m = mode == QLatin1String("add") ? RegisterMode::Add : RegisterMode::Edit;
        const RegisterSaveOutcome out = reg.save(m, key, e, language);
        QCOMPARE(int(out.status), status);
        // Before the save the table holds three rows: the walk-in customer, 41 and 42.
        const int customers = db->scalar(QStringLiteral("SELECT count(*) FROM customer")).toInt();
        if (out.saved()) {
            QCOMPARE(stored(*db, QStringLiteral("cust_name"), code), QStringLiteral("saved name"));
            // Adding makes 4 rows and editing keeps 3. When an edit changes the code, the old key
            // must be gone, so a rename moves the row rather than copying it.
            QCOMPARE(customers, m == RegisterMode::Add ? 4 : 3);
            if (m == RegisterMode::Edit && key != code)
                QCOMPARE(count(*db, key), 0);
            // On the file database, SQLite's typeof shows that the empty discount was stored as
            // the real 0.0, not as text or null. A server column only admits numbers, so there the
            // check reads the value as 0.0.
            if (discount.isEmpty() && !db->isServer()) // a server's number column holds numbers only
                QCOMPARE(
                    db->scalar(QStringLiteral(
                                   "SELECT typeof(cust_disc) || ':' || cust_disc FROM customer WHERE cust_no = :c"),
                               {{"c", code}})
                        .toString(),
                    QStringLiteral("real:0.0"));
            else if (discount.isEmpty())
                QCOMPARE(db->scalar(QStringLiteral("SELECT cust_disc FROM customer WHERE cust_no = :c"), {{"c", code}})
                             .toDouble(),
                         0.0);
        } else {
            // Any refused save must leave the row count at 3 and customer 41's name as seeded, so
            // a failed check writes nothing.
            QCOMPARE(customers, 3);
            QCOMPARE(stored(*db, QStringLiteral("cust_name"), QStringLiteral("41")), QStringLiteral("n"));
        }
    }

    // Customer 0 is refused with Protected and stays in the table, while an ordinary customer is
    // deleted outright.
    void deleteRules()
    {
        TestShop shop;
        auto db = shop.connect();
        addCustomer(*db, QStringLiteral("41"));
        CustomerRegister reg(*db);
        QCOMPARE(reg.remove(QStringLiteral("0")), CustomerRegister::DeleteResult::Protected);
        QCOMPARE(count(*db, QStringLiteral("0")), 1);
        QCOMPARE(reg.remove(QStringLiteral("41")), CustomerRegister::DeleteResult::Deleted);
        QCOMPARE(count(*db, QStringLiteral("41")), 0);
    }

    void envelopeLines_data()
    {
        QTest::addColumn<QString>("shopZip");
        QTest::addColumn<QString>("shopTel");
        QTest::addColumn<QString>("custTel");
        QTest::addColumn<QString>("custFax");
        QTest::addColumn<QString>("senderLine3");
        QTest::addColumn<QString>("phoneLine");
        QTest::newRow("everything") << "10110"
                                    << "02-111"
                                    << "081"
                                    << "02-9"
                                    << "กรุงเทพ  10110 โทร.02-111"
                                    << "โทร. 081  02-9";
        QTest::newRow("shop without telephone") << "10110"
                                                << ""
                                                << "081"
                                                << ""
                                                << "กรุงเทพ  10110"
                                                << "โทร. 081";
        QTest::newRow("shop without post code") << ""
                                                << "02-111"
                                                << ""
                                                << ""
                                                << "กรุงเทพ โทร.02-111"
                                                << "";
        QTest::newRow("customer without telephone or fax") << "10110"
                                                           << "02-111"
                                                           << ""
                                                           << ""
                                                           << "กรุงเทพ  10110 โทร.02-111"
                                                           << "";
    }
    void envelopeLines()
    {
        QFETCH(QString, shopZip);
        QFETCH(QString, shopTel);
        QFETCH(QString, custTel);
        QFETCH(QString, custFax);
        QFETCH(QString, senderLine3);
        QFETCH(QString, phoneLine);
        // The shop row uses uppercase OF_ keys and the customer row uses uppercase CUST_ keys, as
        // the print code reads them.
        const QVariantMap shopRow{{"OF_NAME", "ร้านทดสอบ"}, {"OF_ADD1", "1 ถนน"}, {"OF_ADD2", "แขวง"},
                                  {"OF_ADD4", "กรุงเทพ"},   {"OF_ZIP", shopZip},  {"OF_TEL", shopTel}};
        const QVariantMap cust{{"CUST_NAME", "คุณเอ"},    {"CUST_ADD1", "9 ซอย"}, {"CUST_ADD2", "ตำบล"},
                               {"CUST_ADD4", "เชียงใหม่"}, {"CUST_ZIP", "50000"},  {"CUST_TEL", custTel},
                               {"CUST_FAX", custFax}};
        const CustomerPrints::EnvelopeText t = CustomerPrints::envelopeText(shopRow, cust);
        // The sender joins ADD1 and ADD2 with two blanks, while the addressee joins its address
        // parts with one blank. The addressee's last line is the phone line, even when that line
        // is empty.
        QCOMPARE(t.sender, (QStringList{"ร้านทดสอบ", "1 ถนน  แขวง", senderLine3}));
        QCOMPARE(t.pleaseSend, QStringLiteral("กรุณาส่ง"));
        QCOMPARE(t.addressee, (QStringList{"คุณเอ", "9 ซอย ตำบล", "เชียงใหม่ 50000", phoneLine}));

        // The same rows are laid out as a real report. It must prepare into one landscape page,
        // and the number of texts carrying the telephone label must equal the number of non-empty
        // shop and customer telephones.
        Report report;
        CustomerPrints::envelope(report, shopRow, cust);
        QVERIFY(report.prepare());
        QCOMPARE(report.pageCount(), 1);
        QCOMPARE(report.orientation(), Report::Orientation::Landscape);
        const QStringList texts = report.pageTexts(0);
        QVERIFY(texts.contains(senderLine3));
        QVERIFY(texts.contains(QStringLiteral("กรุณาส่ง")));
        QCOMPARE(texts.filter(QStringLiteral("โทร.")).size(), int(!shopTel.isEmpty()) + int(!custTel.isEmpty()));
    }

    void memberCardCarriesCodeAndBarcode()
    {
        Report report;
        // The card reads uppercase keys, with START and EXPIRE as already formatted strings.
        const QVariantMap cust{{"CUST_NO", "00000042"},
                               {"CUST_NAME", "คุณบี"},
                               {"CUST_CARD", "1234567890123"},
                               {"START", "01/03/2024"},
                               {"EXPIRE", "01/03/2025"}};
        CustomerPrints::memberCard(report, cust, QStringLiteral("ร้านทดสอบ"), QString());
        // Preparation errors are joined into the failure message, so a broken layout shows why it
        // failed.
        QVERIFY2(report.prepare(), qPrintable(report.errors().join('\n')));
        const QStringList texts = report.pageTexts(0);
        for (const char *t : {"00000042", "คุณบี", "1234567890123", "01/03/2024", "01/03/2025", "ผู้อนุมัติ", "เจ้าของบัตร",
                              "โปรดนำบัตรนี้มาแสดงทุกครั้งที่ใช้งาน"})
            QVERIFY2(texts.contains(QString::fromUtf8(t)), t);
        // The shop name must appear twice on the card, not just once.
        QCOMPARE(texts.count(QStringLiteral("ร้านทดสอบ")), 2);
        bool barcode = false;
        // Only the presence of a Code93 barcode item on page 0 is checked, not the value it
        // encodes.
        for (const PreparedItem &i : report.pages().at(0).items)
            barcode = barcode || (i.barcode && i.barcode->type == BarcodeType::Code93);
        QVERIFY(barcode);
    }

    // The customer code becomes the photograph file name code + ".jpg". Only "00000042" is copied;
    // codes with parent-folder dots, a back slash, a drive colon, or an empty or blank name are
    // expected to be refused.
    void photoNameMustStayInItsFolder_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("copied");
        QTest::newRow("plain") << "00000042" << true;
        QTest::newRow("parent folder") << "../x" << false;
        QTest::newRow("dots only") << ".." << false;
        QTest::newRow("back slash") << "a\\b" << false;
        QTest::newRow("drive") << "c:x" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "   " << false;
    }
    void photoNameMustStayInItsFolder()
    {
        QFETCH(QString, code);
        QFETCH(bool, copied);
        TestShop shop;
        // An 8 x 8 red JPEG is written under the shop root as the file to copy.
        const QString source = shop.root() + QStringLiteral("/source.jpg");
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(source, "JPG"));
        const auto result = CustomerRegister::copyPhoto(source, code);
        QCOMPARE(result == CustomerRegister::PhotoCopy::Copied, copied);
        // A refusal must be BadName specifically, not some other failure. The checks after the if
        // cover what refused names would have written: x.jpg in the program folder and blank-named
        // files in the photograph folder.
        if (copied)
            QVERIFY(
                QFile::exists(CustomerRegister::photoFolder() + QStringLiteral("/") + code + QStringLiteral(".jpg")));
        else
            QCOMPARE(result, CustomerRegister::PhotoCopy::BadName);
        // Nothing was written outside the photograph folder.
        QVERIFY(!QFile::exists(Paths::programFolder() + QStringLiteral("/x.jpg")));
        QVERIFY(!QFile::exists(CustomerRegister::photoFolder() + QStringLiteral("/.jpg")));
        QVERIFY(!QFile::exists(CustomerRegister::photoFolder() + QStringLiteral("/   .jpg")));
    }

    // Window tests.

    // The register fits a 1024 x 768 screen with its title bar, in every language and while a
    // customer is being added (the grade note shows then).
    void windowFitsTheSmallScreen_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("Thai") << "0";
        QTest::newRow("English") << "1";
        QTest::newRow("Lao") << "2";
    }
    // 40 pixels are kept for the title bar. The loop checks the window before and after Add,
    // because adding shows the grade note and may grow the layout.
    void windowFitsTheSmallScreen()
    {
        QFETCH(QString, language);
        TestShop shop(language);
        CustomerRegisterWindow w;
        showActive(w);
        for (const bool adding : {false, true}) {
            if (adding)
                QTest::mouseClick(w.button(RegisterWindow::Add), Qt::LeftButton);
            // expandedTo takes the larger of the layout hint and any fixed minimum in each
            // dimension, so neither can push the window past the screen.
            const QSize least = w.minimumSizeHint().expandedTo(w.minimumSize());
            QVERIFY2(least.width() <= 1024 && least.height() + 40 <= 768,
                     qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
            QVERIFY(w.width() <= 1024 && w.height() + 40 <= 768);
        }
        // When RANKHA_SCREENSHOTS names a folder, the window is grabbed at 1024 x 728, the screen
        // height less the title bar. It is saved as one PNG per language; without the variable
        // nothing is written.
        const QString out = qEnvironmentVariable("RANKHA_SCREENSHOTS");
        if (!out.isEmpty()) {
            w.resize(1024, 728);
            QCoreApplication::processEvents();
            QDir().mkpath(out);
            QVERIFY(w.grab().save(QDir(out).filePath(QStringLiteral("customer-register-%1.png").arg(language))));
        }
    }

    // With customer 41 seeded, typing 41 in add mode and pressing Return must show the duplicate
    // prompt, keep Save disabled and leave focus in the code field. A free code then enables Save,
    // and saving returns to normal mode positioned on the new row.
    void duplicateCodeKeepsSaveDisabled()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addCustomer(*db, QStringLiteral("41"));
        }
        CustomerRegisterWindow w;
        showActive(w);
        QTest::mouseClick(w.button(RegisterWindow::Add), Qt::LeftButton);
        QCOMPARE(w.modeName(), QStringLiteral("add"));
        QVERIFY(w.codeEdit()->hasFocus());
        QTest::keyClicks(w.codeEdit(), QStringLiteral("41"));
        QTest::keyClick(w.codeEdit(), Qt::Key_Return);
        QVERIFY(shop.prompter.saw(QStringLiteral("รหัสข้อมูลซ้ำ ...")));
        QVERIFY(!w.button(RegisterWindow::Save)->isEnabled());
        QVERIFY(w.codeEdit()->hasFocus());
        // A free code enables Save again.
        w.codeEdit()->clear();
        QTest::keyClicks(w.codeEdit(), QStringLiteral("77"));
        // Clearing first lets the empty check below prove that the free code raised no message.
        shop.prompter.clear();
        QTest::keyClick(w.codeEdit(), Qt::Key_Return);
        QVERIFY(shop.prompter.texts().isEmpty());
        QVERIFY(w.button(RegisterWindow::Save)->isEnabled());
        QTest::mouseClick(w.button(RegisterWindow::Save), Qt::LeftButton);
        QCOMPARE(w.modeName(), QStringLiteral("normal"));
        QCOMPARE(w.cursor().code(), QStringLiteral("77"));
        auto db = shop.connect();
        QCOMPARE(count(*db, QStringLiteral("77")), 1);
    }

    // AddAuto fills the code from the last customer, 999, as 00001000, stamps today's start date
    // and grade A. While adding, only Save, the photo button and other editing controls stay
    // enabled. Navigation, Exit and the member card are off until the entry is saved or cancelled.
    void addAutoFillsTheCode()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addCustomer(*db, QStringLiteral("999"));
        }
        CustomerRegisterWindow w;
        showActive(w);
        QTest::mouseClick(w.button(RegisterWindow::AddAuto), Qt::LeftButton);
        QCOMPARE(w.codeEdit()->text(), QStringLiteral("00001000"));
        QCOMPARE(w.entry().start, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(w.entry().grade, QStringLiteral("A"));
        for (RegisterWindow::Button b :
             {RegisterWindow::Add, RegisterWindow::AddAuto, RegisterWindow::Edit, RegisterWindow::Delete,
              RegisterWindow::First, RegisterWindow::Last, RegisterWindow::Exit})
            QVERIFY(!w.button(b)->isEnabled());
        QVERIFY(w.button(RegisterWindow::Save)->isEnabled());
        QVERIFY(w.photoButton()->isEnabled());
        QVERIFY(!w.memberCardButton()->isEnabled());
    }

    // In language "1" the window opens on the walk-in customer, code 0. Edit warns with the
    // English message, locks the code field and marks it red, but leaves the name editable, and
    // the saved name reaches the table. Delete on code 0 raises exactly one message and leaves the
    // row in place.
    void walkInCustomerKeepsItsCode()
    {
        TestShop shop(QStringLiteral("1"));
        CustomerRegisterWindow w;
        showActive(w);
        QCOMPARE(w.cursor().code(), QStringLiteral("0"));
        QTest::mouseClick(w.button(RegisterWindow::Edit), Qt::LeftButton);
        QVERIFY(shop.prompter.saw(QStringLiteral("Code 0 cannot Edit or Delete...")));
        QVERIFY(w.codeEdit()->isReadOnly());
        QVERIFY(w.codeEdit()->styleSheet().contains(QStringLiteral("red")));
        auto *name = w.findChild<QLineEdit *>(QStringLiteral("edCustName"));
        QVERIFY(!name->isReadOnly());
        name->setText(QStringLiteral("Counter sales"));
        QTest::mouseClick(w.button(RegisterWindow::Save), Qt::LeftButton);
        QCOMPARE(w.modeName(), QStringLiteral("normal"));
        auto db = shop.connect();
        QCOMPARE(stored(*db, QStringLiteral("cust_name"), QStringLiteral("0")), QStringLiteral("Counter sales"));

        shop.prompter.clear();
        QTest::mouseClick(w.button(RegisterWindow::Delete), Qt::LeftButton);
        QCOMPARE(shop.prompter.texts(), QStringList{QStringLiteral("Code 0 not delete...")});
        QCOMPARE(count(*db, QStringLiteral("0")), 1);
    }

    // Under language "0", "C" is kept, while a lower-case letter, "F" and a blank are replaced by
    // "A" with a message. Under language "2" the same Thai message is still expected.
    void gradeCheck_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("message");
        QTest::newRow("th C") << "0"
                              << "C"
                              << "C" << false;
        QTest::newRow("th lower case") << "0"
                                       << "c"
                                       << "A" << true;
        QTest::newRow("th F") << "0"
                              << "F"
                              << "A" << true;
        QTest::newRow("th blank") << "0"
                                  << ""
                                  << "A" << true;
        QTest::newRow("lo F still says so") << "2"
                                            << "F"
                                            << "A" << true;
    }
    void gradeCheck()
    {
        QFETCH(QString, language);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(bool, message);
        TestShop shop(language);
        CustomerRegisterWindow w;
        showActive(w);
        // Add puts a default grade in the field, so it is cleared before the test text is typed.
        QTest::mouseClick(w.button(RegisterWindow::Add), Qt::LeftButton);
        w.gradeEdit()->setFocus();
        w.gradeEdit()->clear();
        QTest::keyClicks(w.gradeEdit(), typed);
        shop.prompter.clear();
        QTest::keyClick(w.gradeEdit(), Qt::Key_Return);
        QCOMPARE(w.gradeEdit()->text(), after);
        QCOMPARE(shop.prompter.saw(QStringLiteral("เกรดไม่ถูกต้อง...")), message);
    }

    // Return must move focus along this order through every field in add mode and end on Save
    // without any prompt. A code is typed first so the walk starts from a filled code field.
    void enterWalksTheFields()
    {
        TestShop shop;
        CustomerRegisterWindow w;
        showActive(w);
        QTest::mouseClick(w.button(RegisterWindow::Add), Qt::LeftButton);
        const QStringList order{"edCustNo",   "edCustCard",  "edCustAttn",     "edCustName",
                                "edCustAdd1", "edCustAdd2",  "edCustAdd4",     "edCustZip",
                                "edCustTel",  "edCustFax",   "edCustEmail",    "cbCustCre",
                                "edCustDisc", "edCustGroup", "edCustFavorite", "btnSave"};
        QTest::keyClicks(w.codeEdit(), QStringLiteral("55"));
        // The loop presses Return on every field but the last, then checks that focus ended on
        // Save.
        for (int i = 0; i + 1 < order.size(); ++i) {
            QWidget *f = QApplication::focusWidget();
            QVERIFY(f);
            // An editable combo box gives focus to its inner line edit, so the parent combo's name
            // is compared instead.
            if (auto *c = qobject_cast<QComboBox *>(f->parentWidget()))
                f = c;
            QCOMPARE(f->objectName(), order.at(i));
            QTest::keyClick(f, Qt::Key_Return);
        }
        QCOMPARE(QApplication::focusWidget()->objectName(), order.last());
        QVERIFY(shop.prompter.texts().isEmpty());
    }

    // Choosing flag "1" relabels Exit. Cancelling an edit in that mode must show the cancel
    // prompt, reset the flag to "0" and restore the Exit label, and leave the cursor on the last
    // row. Closing the window must then emit chosen zero times.
    void cancelInChoosingModeHandsNothingOver()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addCustomer(*db, QStringLiteral("41"));
        }
        int handed = 0;
        CustomerRegisterWindow w;
        w.setChoosingFlag(QStringLiteral("1"));
        QCOMPARE(w.button(RegisterWindow::Exit)->text(), QStringLiteral("กลับใช้ข้อมูลนี้"));
        // Counts chosen signals, so any hand-over during cancel or close fails the test.
        connect(&w, &RegisterWindow::chosen, this, [&] { ++handed; });
        showActive(w);
        QTest::mouseClick(w.button(RegisterWindow::Edit), Qt::LeftButton);
        QTest::mouseClick(w.button(RegisterWindow::Cancel), Qt::LeftButton);
        QVERIFY(shop.prompter.saw(QStringLiteral("ข้อมูล ถูกยกเลิก... ")));
        QCOMPARE(w.choosingFlag(), QStringLiteral("0"));
        QCOMPARE(w.button(RegisterWindow::Exit)->text(), QStringLiteral("เลิก"));
        QCOMPARE(w.cursor().code(), QStringLiteral("41")); // the last row
        w.close();
        QCOMPARE(handed, 0);
    }

    // Rows are ordered 0, 41, 42, so Last then Prior lands on 41. Exit in choosing mode passes
    // that row to the hand-over callback as a map with uppercase keys, including the seeded
    // discount 5, together with flag "1", and then resets the flag to "0".
    void choosingHandsTheCurrentRowOver()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addCustomer(*db, QStringLiteral("41"), QStringLiteral("first"));
            addCustomer(*db, QStringLiteral("42"), QStringLiteral("second"));
        }
        QVariantMap got;
        QString flag;
        CustomerRegisterWindow w;
        w.setChoosingFlag(QStringLiteral("1"));
        w.setHandOver([&](const QVariantMap &row, const QString &f) {
            got = row;
            flag = f;
        });
        showActive(w);
        QTest::mouseClick(w.button(RegisterWindow::Last), Qt::LeftButton);
        QTest::mouseClick(w.button(RegisterWindow::Prior), Qt::LeftButton);
        QTest::mouseClick(w.button(RegisterWindow::Exit), Qt::LeftButton);
        QCOMPARE(flag, QStringLiteral("1"));
        QCOMPARE(got.value("CUST_NO").toString(), QStringLiteral("41"));
        QCOMPARE(got.value("CUST_NAME").toString(), QStringLiteral("first"));
        QCOMPARE(got.value("CUST_DISC").toDouble(), 5.0);
        QCOMPARE(w.choosingFlag(), QStringLiteral("0"));
    }

    // Search opens the panel set to search by name and disables Add while it is open. The
    // lower-case "soms" is a prefix only of Somsak, so it locates 42; Somchai diverges at the
    // fifth letter. Return fills in the full name and moves focus to the list. Back hides the
    // panel and moves the window's cursor and code field to 42, enabling Add and the member card
    // again.
    void searchLocatesByPrefix()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addCustomer(*db, QStringLiteral("41"), QStringLiteral("Somchai"), QStringLiteral("0811"));
            addCustomer(*db, QStringLiteral("42"), QStringLiteral("Somsak"), QStringLiteral("0822"));
            addCustomer(*db, QStringLiteral("43"), QStringLiteral("Anan"), QStringLiteral("0833"));
        }
        CustomerRegisterWindow w;
        showActive(w);
        QTest::mouseClick(w.button(RegisterWindow::Search), Qt::LeftButton);
        SearchPanel *p = w.findChild<SearchPanel *>();
        QVERIFY(p->isVisible());
        QCOMPARE(p->choice(), 1); // by name
        QVERIFY(!w.button(RegisterWindow::Add)->isEnabled());
        QTest::keyClicks(p->searchText(), QStringLiteral("soms"));
        QCOMPARE(p->currentCode(), QStringLiteral("42"));
        QTest::keyClick(p->searchText(), Qt::Key_Return);
        QCOMPARE(p->searchText()->text(), QStringLiteral("Somsak"));
        QVERIFY(p->list()->hasFocus());
        QTest::mouseClick(p->backButton(), Qt::LeftButton);
        QVERIFY(!p->isVisible());
        QCOMPARE(w.cursor().code(), QStringLiteral("42"));
        QCOMPARE(w.codeEdit()->text(), QStringLiteral("42"));
        QVERIFY(w.button(RegisterWindow::Add)->isEnabled());
        QVERIFY(w.memberCardButton()->isEnabled());
    }

    void failedWriteReturnsToNormalWithTheListUnchanged()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addCustomer(*db, QStringLiteral("41"));
            // refuseWrites makes every insert into the customer table fail with the message
            // "refused"; updates and reads are left alone.
            TestShop::refuseWrites(*db, QStringLiteral("customer"), QStringLiteral("INSERT"),
                                   QStringLiteral("refused"));
        }
        CustomerRegisterWindow w;
        showActive(w);
        QTest::mouseClick(w.button(RegisterWindow::Add), Qt::LeftButton);
        QTest::keyClicks(w.codeEdit(), QStringLiteral("50"));
        QTest::mouseClick(w.button(RegisterWindow::Save), Qt::LeftButton);
        // Exactly one message must appear, the Thai cannot-save text. The window must return to
        // normal with two rows, code 0 and 41, and show the cursor's row in the code field. No row
        // 50 may reach the table.
        QCOMPARE(shop.prompter.texts(), QStringList{QStringLiteral("ขณะนี้ ไม่สามารบนทึกข้อมูลได้")});
        QCOMPARE(w.modeName(), QStringLiteral("normal"));
        QCOMPARE(w.cursor().count(), 2);
        QCOMPARE(w.codeEdit()->text(), w.cursor().code());
        auto db = shop.connect();
        QCOMPARE(count(*db, QStringLiteral("50")), 0);
    }

    void envelopeFromTheWindow()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            // The shop details live in the tanisys table. An empty of_tel means the sender block
            // should carry no telephone.
            db->exec(QStringLiteral(
                "UPDATE tanisys SET of_name = 'ร้านเอ', of_add4 = 'ลำปาง', of_zip = '52000', of_tel = ''"));
            addCustomer(*db, QStringLiteral("41"), QStringLiteral("คุณซี"));
        }
        QStringList texts;
        // The sink receives the report the envelope button builds, prepares it and keeps page 0's
        // texts. It is cleared right after the click so later tests do not keep the capturing
        // lambda.
        RegisterWindow::setReportSink([&](Report &r) {
            r.prepare();
            texts = r.pageTexts(0);
        });
        CustomerRegisterWindow w;
        showActive(w);
        QTest::mouseClick(w.button(RegisterWindow::Last), Qt::LeftButton);
        QTest::mouseClick(w.envelopeButton(), Qt::LeftButton);
        RegisterWindow::setReportSink({});
        // "ลำปาง  52000" with two blanks matches the envelope rule traced in envelopeLines.
        // Neither the shop nor the seeded customer has a telephone, so no text carries the label.
        QVERIFY(texts.contains(QStringLiteral("ลำปาง  52000")));
        QVERIFY(texts.contains(QStringLiteral("คุณซี")));
        QVERIFY(texts.filter(QStringLiteral("โทร.")).isEmpty());
    }
};

// QTEST_MAIN supplies main and the application object that widget tests need. The moc include
// follows because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCustomerRegister)
#include "tst_customerregister.moc"
