/*
 * Drives the setup and register windows of the menu's reference items, each test on a fresh
 * TestShop. The tests click Edit and Save on the forms and type into the fields, then read the
 * settings row or tables back through a new connection to see what was written. EndWatch swaps the
 * program-ending hook of SettingsForm for a counter, so a save that would end the program is only
 * counted. The shop's prompter answers and records every message. Printed output is checked
 * through the text of an exported PDF, and the last tests open each window through the registry
 * and check it fits 1024 x 768.
 */
#include "TestShop.h"

#include "app/MainWindow.h"
#include "app/MenuTable.h"
#include "app/PrintSetupWindow.h"
#include "app/RestoreWindow.h"
#include "app/ScaleLabelWindow.h"
#include "app/SystemSetupWindow.h"
#include "app/WindowRegistry.h"
#include "core/AppContext.h"
#include "core/Backup.h"
#include "core/Database.h"
#include "core/Paths.h"
#include "core/PosId.h"
#include "core/PromptPay.h"
#include "core/Restore.h"
#include "core/ScaleLabel.h"
#include "core/SettingsRow.h"
#include "core/SystemSetup.h"
#include "pos/ui/ProductSearchWindow.h"
#include "print/DocumentPrinter.h"
#include "print/Report.h"
#include "registers/ProductSetPicker.h"
#include "registers/ShopData.h"
#include "registers/ui/ButtonAssignWindow.h"
#include "registers/ui/ExchangeRateRegisterWindow.h"
#include "registers/ui/ProductSetRegisterWindow.h"
#include "registers/ui/RegisterImportWindow.h"
#include "registers/ui/SetPickerDialog.h"
#include "registers/ui/ShopDataWindow.h"
#include "registers/ui/UsageLabelRegisterWindow.h"
#include "widgets/RegisterGrid.h"
#include "widgets/SettingsForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

QString setting(Database &db, const char *column)
{
    // Reads the whole settings row again on every call and returns one column as text, so a value
    // written through another connection is seen.
    return SettingsRow::text(SettingsRow::read(db), QString::fromLatin1(column));
}

QString pdfText(const QString &pdf)
{
    // Runs the external pdftotext with the layout kept and UTF-8 text written to standard output.
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // An empty string comes back when the tool has not finished within 30 seconds or could not
    // start. Any later check that expects text then fails rather than hangs.
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Counts the calls of the program's end while the guard lives.
struct EndWatch
{
    EndWatch()
    {
        // The hook captures this, so ends counts on this guard only while it lives. The destructor
        // clears the hook, so no later test calls into a destroyed guard.
        SettingsForm::setProgramEnder([this] { ++ends; });
    }
    ~EndWatch() { SettingsForm::setProgramEnder({}); }
    int ends = 0;
};

} // namespace

class TestSetupWindows : public QObject
{
    Q_OBJECT

private slots:
    void prefixesReadOnlyUntilEdit()
    {
        TestShop shop;
        SystemSetupWindow w;
        // Before Edit every one of the PrefixCount prefix fields is read-only and Save is
        // disabled.
        for (int i = 0; i < SystemSetup::PrefixCount; ++i)
            QVERIFY(w.prefixField(i)->isReadOnly());
        QVERIFY(!w.form().saveButton()->isEnabled());
        QTest::mouseClick(w.form().editButton(), Qt::LeftButton);
        for (int i = 0; i < SystemSetup::PrefixCount; ++i)
            QVERIFY(!w.prefixField(i)->isReadOnly());
        QVERIFY(w.form().saveButton()->isEnabled());
        // While editing, Exit is disabled, so the form can only be left through Save or Cancel.
        QVERIFY(!w.form().exitButton()->isEnabled());
        QTest::mouseClick(w.form().cancelButton(), Qt::LeftButton);
        // Cancel locks the fields again; the first field stands for all of them.
        QVERIFY(w.prefixField(0)->isReadOnly());
    }

    void saveEndsTheProgram_data()
    {
        QTest::addColumn<bool>("changePrefix");
        QTest::newRow("only a choice") << false;
        QTest::newRow("a prefix") << true;
    }
    // Both rows set TOUCH to its second entry and the port list to index 3, and one row also
    // replaces the first prefix with INV9. The program is ended once in either row. The
    // prefix-changed message appears only when a prefix changed, but the closing message appears
    // always. The stored TOUCH reads "1" and COM_PORT reads "3", so the entry index and the list
    // index are stored as they are.
    void saveEndsTheProgram()
    {
        QFETCH(bool, changePrefix);
        TestShop shop;
        EndWatch watch;
        SystemSetupWindow w;
        QTest::mouseClick(w.form().editButton(), Qt::LeftButton);
        w.form().choice(QStringLiteral("TOUCH"))->entry(1)->setChecked(true);
        w.portList()->setCurrentIndex(3);
        if (changePrefix) {
            // The field is cleared first so the typed INV9 replaces the prefix instead of being
            // appended to it.
            w.prefixField(0)->clear();
            QTest::keyClicks(w.prefixField(0), QStringLiteral("INV9"));
        }
        QTest::mouseClick(w.form().saveButton(), Qt::LeftButton);
        QCOMPARE(watch.ends, 1);
        QCOMPARE(shop.prompter.saw(SystemSetup::prefixChangedMessage()), changePrefix);
        QVERIFY(shop.prompter.saw(SystemSetup::closingMessage()));
        auto db = shop.connect();
        QCOMPARE(setting(*db, "TOUCH"), QStringLiteral("1"));
        QCOMPARE(setting(*db, "COM_PORT"), QStringLiteral("3"));
    }

    // The message after a prefix change names the menu items as the menu of the screen
    // language shows them.
    void prefixMessageNamesTheMenuItems_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "1";
        QTest::newRow("Lao") << "2";
    }
    void prefixMessageNamesTheMenuItems()
    {
        QFETCH(QString, language);
        // The language is set straight on AppContext with no TestShop, and the message is built
        // after that, so it takes the captions of that language.
        AppContext::instance().screenLanguage = language;
        const QString message = SystemSetup::prefixChangedMessage();
        for (const MenuEntry &e : MenuTable::entries()) {
            // Only the mmlogin and mmCheck_Head captions must appear in the message. In neither
            // language may it contain the text Fix Bill No.
            if (QByteArray(e.name) == "mmlogin" || QByteArray(e.name) == "mmCheck_Head")
                QVERIFY2(message.contains(MenuTable::caption(e, language)), qPrintable(message));
        }
        QVERIFY2(!message.contains(QStringLiteral("Fix Bill No.")), qPrintable(message));
    }

    void shortPrefixKeepsEditing()
    {
        TestShop shop;
        EndWatch watch;
        SystemSetupWindow w;
        QTest::mouseClick(w.form().editButton(), Qt::LeftButton);
        // A two-letter prefix in the fifth field is refused. The bad-prefix message is shown, the
        // program is not ended, and the form stays in edit mode with the text kept.
        w.prefixField(4)->setText(QStringLiteral("PO"));
        QTest::mouseClick(w.form().saveButton(), Qt::LeftButton);
        QCOMPARE(watch.ends, 0);
        QVERIFY(shop.prompter.saw(SystemSetup::badPrefixMessage()));
        QVERIFY(w.form().editing());
    }

    void saveClosesThroughTheMainWindow()
    {
        TestShop shop;
        MainWindow main;
        main.show();
        // No EndWatch is installed here, so the save reaches the default ender. The test then
        // waits until the main window is no longer visible.
        main.choose(QStringLiteral("mmref_sys"));
        auto *w = main.findChild<SystemSetupWindow *>();
        QVERIFY(w);
        QTest::mouseClick(w->form().editButton(), Qt::LeftButton);
        QTest::mouseClick(w->form().saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!main.isVisible());
        // The close sequence wrote the dated backup and said so.
        QVERIFY(!QDir(Paths::backupFolder()).entryList(QDir::Files).isEmpty());
        QVERIFY(shop.prompter.texts().join(QString()).contains(QStringLiteral("Backup")));
    }

    void printSetupHoldsFromTheNextPrint()
    {
        TestShop shop;
        auto db = shop.connect();
        const QString no = QStringLiteral("IV00100001");
        // One invoice head and one line are written straight into the tables, so the print depends
        // on no sales window.
        db->exec(
            QStringLiteral(
                "INSERT INTO invoice (inv_no, inv_type, inv_date, cust_no, cust_name, total, discount, tax, sum_total) "
                "VALUES (:n, '1', '15/01/2024', 'C1', 'Somsak', 100, 0, 0, 100)"),
            {{QStringLiteral("n"), no}});
        db->exec(QStringLiteral("INSERT INTO invoice1 (inv_no, pro_no, pro_name, pro_qty, pro_unit, unit_price, "
                                "discount, price, stk_post) "
                                "VALUES (:n, 'CODE4711', 'Teapot', 1, 'pc', 100, 0, 100, 1)"),
                 {{QStringLiteral("n"), no}});
        // Each call makes a new DocumentPrinter and loads the document again, so settings saved
        // between the two calls apply to the second print. The temporary directory and its PDF are
        // removed when the lambda returns, after the text has been read.
        auto printed = [&]() {
            DocumentPrinter printer(*db);
            const std::optional<DocumentPrintData> d = printer.load(no, 1);
            auto r = printer.buildSale(*d);
            QTemporaryDir dir;
            const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
            r->exportPdf(pdf);
            return pdfText(pdf);
        };
        const QString before = printed();
        QVERIFY(before.contains(QStringLiteral("CODE4711")));
        QVERIFY(before.contains(QStringLiteral("15/01/2024")));

        PrintSetupWindow w;
        QTest::mouseClick(w.form().editButton(), Qt::LeftButton);
        // With these two choices changed, the next print loses the product code and the date but
        // keeps the item name, as the checks on the second print show.
        w.form().choice(QStringLiteral("VIEW2"))->entry(1)->setChecked(true);
        w.form().choice(QStringLiteral("HIDE_DATE"))->entry(0)->setChecked(true);
        QTest::mouseClick(w.form().saveButton(), Qt::LeftButton);
        // A successful save leaves edit mode, and POS_PRINT then reads "0" in the settings row.
        QVERIFY(!w.form().editing());
        QCOMPARE(setting(*db, "POS_PRINT"), QStringLiteral("0"));

        const QString after = printed();
        QVERIFY(!after.contains(QStringLiteral("CODE4711")));
        QVERIFY(!after.contains(QStringLiteral("15/01/2024")));
        QVERIFY(after.contains(QStringLiteral("Teapot")));
    }

    void printOffsetOutOfRangeKeepsEditing()
    {
        TestShop shop;
        PrintSetupWindow w;
        QVERIFY(w.topField()->isReadOnly());
        QTest::mouseClick(w.form().editButton(), Qt::LeftButton);
        // A top offset of 75 is refused. Exactly one message is shown, editing continues, and
        // prn_top of tanisys row 1 stays 0.
        w.topField()->setText(QStringLiteral("75"));
        QTest::mouseClick(w.form().saveButton(), Qt::LeftButton);
        QVERIFY(w.form().editing());
        QCOMPARE(shop.prompter.texts().size(), 1);
        auto db = shop.connect();
        QCOMPARE(db->scalar(QStringLiteral("SELECT prn_top FROM tanisys WHERE of_id = 1")).toDouble(), 0.0);
    }

    // The office code is the shop's branch on its tax invoices: editable after Edit, stored padded
    // to three digits; a code that is not 1 to 3 digits is refused with its message and nothing
    // is written.
    void shopOfficeCodeEditable_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        // Worked examples: typed 7 is stored as 007, 000 stays 000, and B7 has letters and is
        // refused.
        QTest::newRow("branch 7") << "7"
                                  << "007";
        QTest::newRow("head office") << "000"
                                     << "000";
        QTest::newRow("letters") << "B7"
                                 << "";
    }
    void shopOfficeCodeEditable()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TestShop shop;
        EndWatch watch;
        ShopDataWindow w;
        // The office field is read-only until Edit, like the other shop fields.
        QLineEdit *office = w.field(QStringLiteral("officeNo"));
        QVERIFY(office->isReadOnly());
        QTest::mouseClick(w.form().editButton(), Qt::LeftButton);
        QVERIFY(!office->isReadOnly());
        w.field(QStringLiteral("name"))->setText(QStringLiteral("Rung Ruang"));
        office->setText(typed);
        QTest::mouseClick(w.form().saveButton(), Qt::LeftButton);
        auto db = shop.connect();
        // An empty stored value marks the refused row. Only the bad-office message is shown,
        // nothing ends, OF_NO keeps its initial 000, and the name typed in the same form is not
        // written either. A failed check therefore writes none of the form.
        if (stored.isEmpty()) {
            QCOMPARE(shop.prompter.texts(), QStringList{ShopData::badOfficeMessage()});
            QCOMPARE(watch.ends, 0);
            QVERIFY(w.form().editing());
            QCOMPARE(setting(*db, "OF_NO"), QStringLiteral("000"));
            QCOMPARE(setting(*db, "OF_NAME") == QLatin1String("Rung Ruang"), false);
        } else {
            QCOMPARE(watch.ends, 1);
            QCOMPARE(setting(*db, "OF_NO"), stored);
            // An accepted code goes into both OF_NO and OF_BRANCH in its padded form.
            QCOMPARE(setting(*db, "OF_BRANCH"), stored);
        }
    }

    // The POS ID is typed in the print setup and kept for this workstation only.
    void printSetupKeepsThePosId()
    {
        TestShop shop;
        PrintSetupWindow w;
        QVERIFY(w.posIdField()->isReadOnly());
        QTest::mouseClick(w.form().editButton(), Qt::LeftButton);
        // A POS ID with a space is refused with the bad-POS-ID message, and the stored ID stays
        // empty.
        w.posIdField()->setText(QStringLiteral("POS 1"));
        QTest::mouseClick(w.form().saveButton(), Qt::LeftButton);
        QCOMPARE(shop.prompter.texts(), QStringList{PrintSetup::badPosIdMessage()});
        QVERIFY(w.form().editing());
        QCOMPARE(PosId::read(), QString());
        // The same form, still in edit mode, then takes E0511234. That ID is kept, edit mode ends,
        // and both PosId::read and the field show it.
        w.posIdField()->setText(QStringLiteral("E0511234"));
        QTest::mouseClick(w.form().saveButton(), Qt::LeftButton);
        QVERIFY(!w.form().editing());
        QCOMPARE(PosId::read(), QStringLiteral("E0511234"));
        QCOMPARE(w.posIdField()->text(), QStringLiteral("E0511234"));
        // The window fits the screen with the new field.
        QVERIFY(w.sizeHint().width() <= 1024 && w.sizeHint().height() <= 768);
        // With RANKHA_KEEP_PRINTS set, a picture of the window at its size hint is saved into that
        // folder.
        const QString keep = qEnvironmentVariable("RANKHA_KEEP_PRINTS");
        if (!keep.isEmpty()) {
            w.resize(w.sizeHint());
            w.grab().save(QDir(keep).filePath(QStringLiteral("print-setup.png")));
        }
    }

    void shopTaxIdWarning_data()
    {
        QTest::addColumn<QString>("taxId");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("saved");
        // The two tax IDs differ only in the last digit, which the row names call the check digit.
        // The empty field is accepted like a valid number.
        QTest::newRow("valid number, no question") << "3101700123452" << false << false << true;
        QTest::newRow("empty, no question") << "" << false << false << true;
        QTest::newRow("bad check digit, No") << "3101700123453" << false << true << false;
        QTest::newRow("bad check digit, Yes") << "3101700123453" << true << true << true;
    }
    void shopTaxIdWarning()
    {
        QFETCH(QString, taxId);
        QFETCH(bool, answerYes);
        QFETCH(bool, asked);
        QFETCH(bool, saved);
        TestShop shop;
        EndWatch watch;
        // The answer is queued before the window is made, and it is used only when a question is
        // asked. In the rows with no question it stays unused.
        shop.prompter.answers = {answerYes ? Prompter::Answer::Yes : Prompter::Answer::No};
        ShopDataWindow w;
        QTest::mouseClick(w.form().editButton(), Qt::LeftButton);
        w.field(QStringLiteral("name"))->setText(QStringLiteral("Rung Ruang"));
        w.field(QStringLiteral("taxId"))->setText(taxId);
        QTest::mouseClick(w.form().saveButton(), Qt::LeftButton);
        bool wasAsked = false;
        // Any recorded entry of kind Ask counts as the question having been asked.
        for (const auto &s : shop.prompter.shown)
            wasAsked = wasAsked || s.kind == ScriptedPrompter::Shown::Ask;
        QCOMPARE(wasAsked, asked);
        // A saved form ends the program once, and an unsaved one ends it never. Answering No keeps
        // the typed name on screen for another try.
        QCOMPARE(watch.ends, saved ? 1 : 0);
        auto db = shop.connect();
        QCOMPARE(setting(*db, "OF_NAME") == QLatin1String("Rung Ruang"), saved);
        if (!saved)
            QCOMPARE(w.field(QStringLiteral("name"))->text(), QStringLiteral("Rung Ruang"));
    }

    void shopFailedSaveKeepsWhatWasTyped()
    {
        TestShop shop;
        EndWatch watch;
        ShopDataWindow w;
        QTest::mouseClick(w.form().editButton(), Qt::LeftButton);
        w.field(QStringLiteral("name"))->setText(QStringLiteral("Typed name"));
        w.field(QStringLiteral("tel"))->setText(QStringLiteral("081"));
        {
            // Another workstation holds the write lock for the whole save.
            auto other = shop.connect();
            // The lock lives only inside this block, so the save runs while another connection
            // holds it. The lock is released before the checks below.
            const auto lock = TestShop::holdWriteLock(*other);
            QTest::mouseClick(w.form().saveButton(), Qt::LeftButton);
        }
        // The save fails without ending the program, and the form stays in edit mode.
        QCOMPARE(watch.ends, 0);
        QVERIFY(w.form().editing());
        QCOMPARE(w.field(QStringLiteral("name"))->text(), QStringLiteral("Typed name"));
        QCOMPARE(w.field(QStringLiteral("tel"))->text(), QStringLiteral("081"));
        // The typed name and telephone stay in their fields, and exactly one message is shown.
        QCOMPARE(shop.prompter.texts().size(), 1);
    }

    // The PromptPay ID is shown from the settings row, read-only until Edit, and checked at
    // Save: a valid one is kept as its digits with the rest of the shop data; an invalid one is
    // refused with its message, nothing is written and what was typed stays on screen.
    void shopPromptPayId_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("mobile with dashes") << "081-234-5678"
                                            << "0812345678";
        QTest::newRow("mobile +66") << "+66 81 234 5678"
                                    << "0812345678";
        QTest::newRow("13-digit tax id") << "3101700123452"
                                         << "3101700123452";
        QTest::newRow("empty clears it") << ""
                                         << "";
        QTest::newRow("tax id, bad check digit") << "3101700123453"
                                                 << "";
        QTest::newRow("too short") << "08123"
                                   << "";
        QTest::newRow("letters") << "shop"
                                 << "";
    }
    void shopPromptPayId()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // A row is refused only when its stored value is empty and something was typed. An empty
        // typed value with an empty stored value is the clearing row, and that row saves.
        const bool refused = stored.isEmpty() && !typed.isEmpty();
        TestShop shop("1");
        EndWatch watch;
        {
            auto db = shop.connect();
            // Seeds a known name and PromptPay ID so a refused save can be told apart from a
            // written one: after a refusal both must still read Old name and 0899999999.
            db->exec(
                QStringLiteral("UPDATE tanisys SET of_name = 'Old name', promptpay_id = '0899999999' WHERE of_id = 1"));
        }
        ShopDataWindow w;
        QLineEdit *field = w.field(QStringLiteral("promptPay"));
        QVERIFY(field);
        // The field opens showing the stored ID, read-only until Edit.
        QCOMPARE(field->text(), QStringLiteral("0899999999"));
        QVERIFY(field->isReadOnly());
        QTest::mouseClick(w.form().editButton(), Qt::LeftButton);
        QVERIFY(!field->isReadOnly());
        w.field(QStringLiteral("name"))->setText(QStringLiteral("Rung Ruang"));
        field->setText(typed);
        QTest::mouseClick(w.form().saveButton(), Qt::LeftButton);
        auto db = shop.connect();
        if (refused) {
            QCOMPARE(shop.prompter.texts(), QStringList{PromptPay::invalidIdMessage()});
            QCOMPARE(watch.ends, 0);
            QVERIFY(w.form().editing());
            // After a refusal both the typed ID and the typed name stay on screen, while the
            // settings row keeps the seeded values.
            QCOMPARE(field->text(), typed);
            QCOMPARE(w.field(QStringLiteral("name"))->text(), QStringLiteral("Rung Ruang"));
            QCOMPARE(setting(*db, "PROMPTPAY_ID"), QStringLiteral("0899999999"));
            QCOMPARE(setting(*db, "OF_NAME"), QStringLiteral("Old name"));
        } else {
            QCOMPARE(watch.ends, 1);
            // An accepted ID is stored as digits only. For example, +66 81 234 5678 and
            // 081-234-5678 both become 0812345678, and the name is written in the same save.
            QCOMPARE(setting(*db, "PROMPTPAY_ID"), stored);
            QCOMPARE(setting(*db, "OF_NAME"), QStringLiteral("Rung Ruang"));
        }
    }

    // A database that could not take the PromptPay column when it was opened still saves the
    // shop data, but refuses a typed ID rather than losing it.
    void shopDataWithoutPromptPayColumn()
    {
        TestShop shop;
        auto db = shop.connect();
        db->exec(QStringLiteral("ALTER TABLE tanisys DROP COLUMN promptpay_id"));
        ShopEntry e;
        e.name = QStringLiteral("First");
        e.promptPayId = QStringLiteral("0812345678");
        // With promptpay_id dropped, saving an entry that carries an ID fails and writes nothing,
        // not even the name.
        QCOMPARE(ShopData::save(*db, e, QStringLiteral("000")).status, ShopData::SaveOutcome::Status::Failed);
        QCOMPARE(setting(*db, "OF_NAME") == QLatin1String("First"), false);
        e.promptPayId.clear();
        // The same entry with its ID cleared saves, and the name is then written.
        QCOMPARE(ShopData::save(*db, e, QStringLiteral("000")).status, ShopData::SaveOutcome::Status::Saved);
        QCOMPARE(setting(*db, "OF_NAME"), QStringLiteral("First"));
    }

    void buttonAssignedByKeys()
    {
        TestShop shop;
        auto db = shop.connect();
        db->exec(QStringLiteral(
            "INSERT INTO product (pro_no, pro_name, pro_sprice) VALUES ('8851234567890', 'Rice 5 kg', 180)"));
        ButtonAssignWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Index 2 selects the third button; Return on the grid opens its panel with focus in the
        // name field.
        w.setCurrentIndex(2);
        w.buttonGrid()->setFocus();
        QTest::keyClick(w.buttonGrid(), Qt::Key_Return);
        QVERIFY(w.panel()->isVisible());
        QVERIFY(w.nameEdit()->hasFocus());
        QTest::keyClicks(w.nameEdit(), QStringLiteral("Rice"));
        // Return in the name field moves focus to the code field, so the whole panel can be filled
        // from the keyboard.
        QTest::keyClick(w.nameEdit(), Qt::Key_Return);
        QVERIFY(w.codeEdit()->hasFocus());
        QTest::keyClicks(w.codeEdit(), QStringLiteral("8851234567890"));
        QTest::keyClick(w.codeEdit(), Qt::Key_Return);
        // The last Return goes to whatever widget holds focus after the code, and that closes the
        // panel and saves the button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!w.panel()->isVisible());
        // Button index 2 is stored under de_no 003, a three-digit number counted from 1.
        QCOMPARE(db->scalar(QStringLiteral("SELECT de_pro_no FROM declare_product WHERE de_no = '003'")).toString(),
                 QStringLiteral("8851234567890"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT de_aliase FROM declare_product WHERE de_no = '003'")).toString(),
                 QStringLiteral("Rice"));
        // The row's product name comes from the product table, Rice 5 kg, not from the typed alias
        // Rice.
        QCOMPARE(w.rows().at(2).proName, QStringLiteral("Rice 5 kg"));
        QCOMPARE(w.pages()->tabText(0), QStringLiteral("1 (F6)"));
        const QString shots = qEnvironmentVariable("RANKHA_SHOT_DIR");
        // Return on the grid opens the panel again, so the optional picture is taken with the
        // panel open.
        QTest::keyClick(w.buttonGrid(), Qt::Key_Return);
        if (!shots.isEmpty())
            w.grab().save(shots + QStringLiteral("/Ref_declare-panel.png"));
    }

    void setPickerAddsTheSet()
    {
        TestShop shop;
        auto db = shop.connect();
        db->exec(QStringLiteral("INSERT INTO product (pro_no, pro_name, cut_stock, lot_default, tax_rate) VALUES "
                                "('P1', 'Soap', '0', '', 7)"));
        db->exec(QStringLiteral("INSERT INTO suit (suit_no, suit_name) VALUES ('S1', 'Bath')"));
        db->exec(QStringLiteral("INSERT INTO suit1 (suit_no, pro_no, pro_name, pro_qty, unit_price, discount, "
                                "tax_rate, cut_stock, stk_post) "
                                "VALUES ('S1', 'P1', 'Soap', 2, 10, 0, 7, '0', 1)"));
        db->exec(QStringLiteral("INSERT INTO invoice (inv_no, inv_type, inv_date, inv_time, cust_no, discount) "
                                "VALUES ('IV00100009', '1', '01/02/2026', '09:00:00', 'C1', 0)"));
        // Doc answers for invoice IV00100009 of kind 1 with an empty customer code, and it counts
        // the reloads the dialog asks for.
        struct Doc : SetPickerDocument
        {
            int reloads = 0;
            QString documentNumber() const override { return QStringLiteral("IV00100009"); }
            int documentKind() const override { return 1; }
            QString customerCode() const override { return QString(); }
            void reloadAfterSet() override { ++reloads; }
        } doc;
        SetPickerDialog picker(doc);
        // Exactly one set is listed, and its grid shows the one line stored under S1.
        QCOMPARE(picker.setList()->count(), 1);
        QCOMPARE(picker.lineGrid()->model()->rowCount(), 1);
        // Using the set accepts the dialog and reloads the document once. The line is written with
        // the invoice's customer C1, and sum_total becomes 20, from 2 units at 10 with no
        // discount.
        QTest::mouseClick(picker.useButton(), Qt::LeftButton);
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(doc.reloads, 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT cust_no FROM invoice1 WHERE inv_no = 'IV00100009'")).toString(),
                 QStringLiteral("C1"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT sum_total FROM invoice WHERE inv_no = 'IV00100009'")).toDouble(),
                 20.0);
    }

    // The scale-label rules are edited as rows: added, set, moved and saved in their order;
    // Cancel shows the stored rules again.
    void scaleLabelRules()
    {
        TestShop shop(QStringLiteral("1"));
        {
            auto db = shop.connect();
            // A rule parsed from 20:5:W:1 is stored as the starting state. The save must return an
            // empty optional, meaning no error text.
            QCOMPARE(ScaleLabel::save(*db, *ScaleLabel::parse(QStringLiteral("20:5:W:1"))), std::optional<QString>());
        }
        ScaleLabelWindow w;
        QCOMPARE(w.table()->rowCount(), 1);
        // Add stays disabled until editing starts.
        QVERIFY(!w.addButton()->isEnabled());
        // The fifth column shows each rule as a layout; the stored 20:5:W:1 reads 20 PPPPP VV.VVV
        // C.
        QCOMPARE(w.table()->item(0, 4)->text(), QStringLiteral("20 PPPPP VV.VVV C"));
        w.startEdit();
        QVERIFY(w.addButton()->isEnabled());
        w.addRule();
        QCOMPARE(w.table()->rowCount(), 2);
        // The new second row is set through its cell widgets: 22, 4, the second entry of the list,
        // and an unchecked box. The layout column then reads 22 PPPP VVVV.VV C, and the stored
        // form becomes 22:4:P:0.
        qobject_cast<QSpinBox *>(w.table()->cellWidget(1, 0))->setValue(22);
        qobject_cast<QSpinBox *>(w.table()->cellWidget(1, 1))->setValue(4);
        qobject_cast<QComboBox *>(w.table()->cellWidget(1, 2))->setCurrentIndex(1);
        qobject_cast<QCheckBox *>(w.table()->cellWidget(1, 3))->setChecked(false);
        QCOMPARE(w.table()->item(1, 4)->text(), QStringLiteral("22 PPPP VVVV.VV C"));
        w.moveRule(-1); // the new rule first
        w.save();
        QVERIFY(!w.form().editing());
        auto db = shop.connect();
        // Rules are stored in table order, joined by semicolons, so the rule moved up comes first.
        QCOMPARE(ScaleLabel::format(ScaleLabel::stored(*db)), QStringLiteral("22:4:P:0;20:5:W:1"));
        if (const QString shots = qEnvironmentVariable("RANKHA_SHOT_DIR"); !shots.isEmpty()) {
            w.show();
            w.grab().save(shots + QStringLiteral("/Ref_scale_label-rules.png"));
        }

        w.startEdit();
        w.table()->setCurrentCell(0, 0);
        w.removeRule();
        QCOMPARE(w.table()->rowCount(), 1);
        // Cancel reloads the stored rules, which brings back the removed row in its saved order.
        w.cancelEdit();
        QCOMPARE(w.table()->rowCount(), 2);
        QCOMPARE(ScaleLabel::format(w.rules()), QStringLiteral("22:4:P:0;20:5:W:1"));
    }

    // The restore window lists the dated backups, shows why a file is refused, and schedules a
    // sound one for the next start, ending the program; only an administrator may use it, and
    // a shop on a server is refused with the way to do it there.
    void restoreWindow()
    {
        TestShop shop(QStringLiteral("1"));
        EndWatch end;
        AppContext::instance().loginName = QString::fromLatin1(TestShop::adminName);
        // On a server the restore button is disabled and the label names the command to use there.
        // restoreChosen then ends nothing, and the test stops.
        if (TestShop::onServer()) {
            RestoreWindow w;
            QVERIFY(!w.restoreButton()->isEnabled());
            QVERIFY(w.resultLabel()->text().contains(QStringLiteral("rankha-admin migrate")));
            w.restoreChosen();
            QCOMPARE(end.ends, 0);
            return;
        }
        const QString folder = Paths::backupFolder();
        QString error;
        // A real copy of the shop database and an 8192-byte file of one repeated byte give one
        // sound backup and one damaged backup in the backup folder.
        QVERIFY2(Backup::copyDatabase(shop.databasePath(), folder + QStringLiteral("data0101.s3db"), &error),
                 qPrintable(error));
        {
            QFile damaged(folder + QStringLiteral("data0202.s3db"));
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write(QByteArray(8192, '\x55'));
        }
        {
            RestoreWindow w;
            // Both files in the backup folder are listed.
            QCOMPARE(w.list()->rowCount(), 2);
            w.choose(folder + QStringLiteral("data0202.s3db"));
            // The damaged file fails the check, and the label says it is not a database.
            QVERIFY(!w.checkChosen());
            QVERIFY2(w.resultLabel()->text().contains(QStringLiteral("not a database")),
                     qPrintable(w.resultLabel()->text()));
            w.choose(folder + QStringLiteral("data0101.s3db"));
            QVERIFY(w.checkChosen());
            // Answering No leaves no staging file and ends nothing. Answering Yes writes the
            // staging file, shows the scheduled message and ends the program once.
            shop.prompter.answers = {Prompter::Answer::No};
            w.restoreChosen();
            QVERIFY(!QFileInfo::exists(Restore::stagingFile()));
            QCOMPARE(end.ends, 0);
            shop.prompter.answers = {Prompter::Answer::Yes};
            w.restoreChosen();
            QVERIFY(QFileInfo::exists(Restore::stagingFile()));
            QVERIFY(shop.prompter.saw(Restore::scheduledMessage()));
            QCOMPARE(end.ends, 1);
            if (const QString shots = qEnvironmentVariable("RANKHA_SHOT_DIR"); !shots.isEmpty()) {
                w.show();
                w.grab().save(shots + QStringLiteral("/restore-checked.png"));
            }
        }
        // The staging file is removed before the non-administrator check. For that login the
        // button is disabled and the label holds the administrator-only text.
        QFile::remove(Restore::stagingFile());
        AppContext::instance().loginName = QStringLiteral("nobody");
        RestoreWindow w;
        QVERIFY(!w.restoreButton()->isEnabled());
        QCOMPARE(w.resultLabel()->text(), QStringLiteral("Only an administrator may restore a backup."));
    }

    // The import window shows each row of a Windows-874 file with its check, and imports the
    // accepted ones.
    void productImportWindow()
    {
        TestShop shop(QStringLiteral("1"));
        // The file is written as raw bytes with CRLF line ends: a header line and two rows, where
        // K2 has a price that is not a number.
        const QString file = shop.root() + QStringLiteral("/products.csv");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // "รหัสสินค้า,ชื่อสินค้า,ราคาขาย" then rows in Windows-874
            f.write("\xc3\xcb\xd1\xca\xca\xd4\xb9\xa4\xe9\xd2,\xaa\xd7\xe8\xcd\xca\xd4\xb9\xa4\xe9\xd2,"
                    "\xc3\xd2\xa4\xd2\xa2\xd2\xc2\r\n"
                    "K1,\xa2\xe9\xd2\xc7,45\r\nK2,Salt,abc\r\n");
        }
        RegisterImportWindow w(RegisterImportWindow::Kind::Product);
        QVERIFY(w.load(file));
        // The header line is not counted, so two data rows are shown.
        QCOMPARE(w.table()->rowCount(), 2);
        QCOMPARE(w.table()->item(0, 2)->text(), QStringLiteral("ข้าว"));
        // The check column marks K1 new and refuses K2 by naming the price column whose value is
        // not a number.
        QCOMPARE(w.table()->item(0, w.checkColumn())->text(), QStringLiteral("new"));
        QCOMPARE(w.table()->item(1, w.checkColumn())->text(), QStringLiteral("ราคาขาย is not a number"));
        QVERIFY(!w.summary()->text().contains(QStringLiteral("opening quantities")));
        if (const QString shots = qEnvironmentVariable("RANKHA_SHOT_DIR"); !shots.isEmpty()) {
            w.show();
            w.grab().save(shots + QStringLiteral("/product_import-preview.png"));
        }
        // Only accepted rows are imported. K1 is written, K2 is not, the summary message counts 1
        // new, and the check of K1 turns to stored already.
        w.importRows();
        auto db = shop.connect();
        QCOMPARE(db->scalar(QStringLiteral("SELECT pro_name FROM product WHERE pro_no = 'K1'")).toString(),
                 QStringLiteral("ข้าว"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM product WHERE pro_no = 'K2'")).toInt(), 0);
        QVERIFY(shop.prompter.saw(QStringLiteral("Imported: 1 new, 0 updated, 0 skipped")));
        QCOMPARE(w.table()->item(0, w.checkColumn())->text(), QStringLiteral("stored already"));
    }

    void menuOpensTheWindows_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        QTest::newRow("system setup") << "mmref_sys"
                                      << "Ref_sys";
        QTest::newRow("print setup") << "mmref_print"
                                     << "Ref_print";
        QTest::newRow("scale labels") << "mmref_scale_label"
                                      << "Ref_scale_label";
        QTest::newRow("restore") << "mmrestore"
                                 << "restore";
        QTest::newRow("product import") << "mmref_product_import"
                                        << "product_import";
        QTest::newRow("customer import") << "mmref_customer_import"
                                         << "customer_import";
        QTest::newRow("supplier import") << "mmref_supply_import"
                                         << "supplier_import";
        QTest::newRow("shop data") << "mmref_office"
                                   << "Ref_office";
        QTest::newRow("usage labels") << "mmref_how"
                                      << "Ref_how";
        QTest::newRow("exchange rates") << "mmref_exc_mon"
                                        << "Ref_exc_mon";
        QTest::newRow("quick-sale buttons") << "mmref_short"
                                            << "Ref_declare";
        QTest::newRow("product sets") << "mmproduct_group"
                                      << "product_group";
        QTest::newRow("product search") << "mmsearch"
                                        << "search";
    }
    void menuOpensTheWindows()
    {
        QFETCH(QString, item);
        QFETCH(QString, form);
        TestShop shop;
        WindowFactory f = WindowRegistry::find(item);
        QVERIFY(f);
        // Both factory arguments are null, and the window's object name must equal the form name
        // of the row.
        std::unique_ptr<QWidget> w(f(nullptr, nullptr));
        QCOMPARE(w->objectName(), form);
    }

    // Every window fits a 1024 x 768 screen in each language. With RANKHA_SHOT_DIR set, a
    // picture of each is written there.
    void windowsFit_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("Thai") << "0";
        QTest::newRow("English") << "1";
        QTest::newRow("Lao") << "2";
    }
    void windowsFit()
    {
        QFETCH(QString, language);
        TestShop shop(language);
        const QString shots = qEnvironmentVariable("RANKHA_SHOT_DIR");
        // Each maker builds one window; the unique_ptr below deletes it before the next one is
        // built.
        const QList<std::function<QWidget *()>> makers{
            [] { return new SystemSetupWindow; },
            [] { return new PrintSetupWindow; },
            [] { return new ScaleLabelWindow; },
            [] { return new RestoreWindow; },
            [] { return new RegisterImportWindow(RegisterImportWindow::Kind::Product); },
            [] { return new ShopDataWindow; },
            [] { return new UsageLabelRegisterWindow; },
            [] { return new ExchangeRateRegisterWindow; },
            [] { return new ButtonAssignWindow; },
            [] { return new ProductSetRegisterWindow; },
            [] { return new ProductSearchWindow; },
            [] { return new RegisterImportWindow(RegisterImportWindow::Kind::Customer); },
            [] { return new RegisterImportWindow(RegisterImportWindow::Kind::Supplier); },
        };
        for (const auto &make : makers) {
            std::unique_ptr<QWidget> w(make());
            // boundedTo keeps the smaller value of each dimension, so a window sized 1200 x 700 is
            // resized to 1024 x 700.
            w->resize(w->size().boundedTo(QSize(1024, 768)));
            w->show();
            if (!shots.isEmpty())
                w->grab().save(QStringLiteral("%1/%2-%3.png").arg(shots, w->objectName(), language));
            // The minimum size hint must fit as well, since a window whose layout needs more than
            // 1024 x 768 cannot be shrunk to the screen. The failure message names the window and
            // the size it needs.
            const QSize least = w->minimumSizeHint();
            QVERIFY2(
                least.width() <= 1024 && least.height() <= 768,
                qPrintable(
                    QStringLiteral("%1 needs %2 x %3").arg(w->objectName()).arg(least.width()).arg(least.height())));
            // The real size after show is checked too, by object name.
            QVERIFY2(w->width() <= 1024 && w->height() <= 768, qPrintable(w->objectName()));
        }
    }
};

QTEST_MAIN(TestSetupWindows)
#include "tst_setupwindows.moc"
