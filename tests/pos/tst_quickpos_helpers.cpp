/*
 * Tests the counter's helper pieces on their own: the on-screen keypad's titles and key handling,
 * the product look-up popup's listing, locating and reordering, and the loading of quick-button
 * faces and their products from the declare_product table. Each test builds its own dialog or
 * TestShop database. The popup and button tests first save small pictures under
 * Paths::programFolder(), because the code under test looks for picture files there. Each slot
 * ending in _data feeds its twin slot, which QTest runs once for every row.
 */
#include "QuickPosFixture.h"
#include "TestShop.h"

#include "core/Paths.h"
#include "pos/QuickButtonsTable.h"
#include "pos/QuickPosListModel.h"
#include "pos/ShowProductList.h"
#include "pos/VirtualKeyboard.h"
#include "pos/ui/ShowProductDialog.h"
#include "pos/ui/VirtualKeyboardDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace QuickPosFixture;

// One QObject whose private slots QTest runs in order; no slot shares state with another, so each
// starts from a fresh shop or widget.
class TestQuickPosHelpers : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs a keypad target with its expected object name and the titles given for
    // language codes "0" and "1". Where both titles are the same, that target has one title for
    // either language.
    void keypadTitles_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("thai");
        QTest::addColumn<QString>("english");
        QTest::newRow("customer") << int(KeypadTarget::Customer) << "lo_cust"
                                  << " รหัสลูกค้า"
                                  << " Customer No";
        QTest::newRow("product") << int(KeypadTarget::Product) << "lo_product"
                                 << " รหัสสินค้า"
                                 << " Product No";
        QTest::newRow("quantity") << int(KeypadTarget::Quantity) << "lo_qty"
                                  << " Quantity"
                                  << " Quantity";
        QTest::newRow("line discount") << int(KeypadTarget::LineDiscount) << "lo_discount_per"
                                       << " Discount Percent"
                                       << " Discount Percent";
        QTest::newRow("bill percent") << int(KeypadTarget::PercentAll) << "lo_discount_percent_all"
                                      << " ส่วนลดรวม เปอร์เซ็นต์"
                                      << " Sum Discount Percent";
        QTest::newRow("bill baht") << int(KeypadTarget::BahtAll) << "lo_discount_bath_all"
                                   << " ส่วนลดรวม บาท"
                                   << " Sum Discount Bath";
    }
    void keypadTitles()
    {
        QFETCH(int, target);
        QFETCH(QString, name);
        QFETCH(QString, thai);
        QFETCH(QString, english);
        // The target travels through the data table as an int and is cast back here.
        const auto t = KeypadTarget(target);
        QCOMPARE(VirtualKeyboard::targetName(t), name);
        QCOMPARE(VirtualKeyboard::title(t, "0"), thai);
        QCOMPARE(VirtualKeyboard::title(t, "1"), english);
        // A dialog made with language "1" must take the "1" title as its window title, and must
        // keep the fixed object name v_keyboard for every target.
        VirtualKeyboardDialog dialog(t, "1");
        QCOMPARE(dialog.objectName(), QStringLiteral("v_keyboard"));
        QCOMPARE(dialog.windowTitle(), english);
    }

    void keypadKeys_data()
    {
        QTest::addColumn<QStringList>("presses"); // key object names, or "<key>" for the keyboard
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("result");
        using R = VirtualKeyboardDialog::Result;
        // Two digits, the point and a third digit build "12.5" in both the display and typed().
        QTest::newRow("digits and point, then Enter")
            << QStringList{"key_1", "key_2", "key_dot", "key_5", "key_enter"} << "12.5"
            << "12.5" << int(R::Entered);
        // Enter with nothing typed still shows 0, but typed() stays empty, so an untouched keypad
        // is not read as the value 0.
        QTest::newRow("nothing typed shows 0 and gives nothing") << QStringList{"key_enter"} << "0"
                                                                 << "" << int(R::Entered);
        // key_back drops the last digit: 78 becomes 7.
        QTest::newRow("backspace") << QStringList{"key_7", "key_8", "key_back", "key_enter"} << "7"
                                   << "7" << int(R::Entered);
        // Angle-bracketed entries are real key events, so this row checks that keyboard digits,
        // Backspace and Return behave like the on-screen keys: 4 0, back, 2 gives 42.
        QTest::newRow("keyboard keys") << QStringList{"<4>", "<0>", "<Backspace>", "<2>", "<Return>"} << "42"
                                       << "42" << int(R::Entered);
        // Esc ends with Closed while the typed 3 stays in typed(); only result() tells it apart
        // from an Enter.
        QTest::newRow("Esc closes without effect") << QStringList{"key_3", "<Escape>"} << "3"
                                                   << "3" << int(R::Closed);
        // key_qty ends the entry at once with SwitchToQuantity, and nothing is typed.
        QTest::newRow("quantity key") << QStringList{"key_qty"} << "0"
                                      << "" << int(R::SwitchToQuantity);
    }
    void keypadKeys()
    {
        QFETCH(QStringList, presses);
        QFETCH(QString, display);
        QFETCH(QString, typed);
        QFETCH(int, result);
        // The Product target in language "0" is used for every row, so the hint label is checked
        // in that language.
        VirtualKeyboardDialog dialog(KeypadTarget::Product, "0");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.findChild<QLabel *>("lblHint")->text(), QStringLiteral(" ESC = ปิด"));
        // Names in angle brackets are sent to the dialog as key events; a single character such as
        // "<4>" is sent through its Latin-1 code. Any other name is clicked as the button that
        // dialog.key() returns.
        for (const QString &p : presses) {
            if (p == "<Backspace>")
                QTest::keyClick(&dialog, Qt::Key_Backspace);
            else if (p == "<Return>")
                QTest::keyClick(&dialog, Qt::Key_Return);
            else if (p == "<Escape>")
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else if (p.startsWith(u'<'))
                QTest::keyClick(&dialog, p.at(1).toLatin1());
            else
                QTest::mouseClick(dialog.key(p), Qt::LeftButton);
            // Every row ends with a key that closes the dialog, so the loop stops once the dialog
            // is hidden and sends nothing to it after that.
            if (!dialog.isVisible())
                break;
        }
        QCOMPARE(dialog.displayText(), display);
        QCOMPARE(dialog.typed(), typed);
        QCOMPARE(int(dialog.result()), result);
        // Whether it ends by Enter, Esc or the quantity key, the dialog must be hidden at the end.
        QVERIFY(!dialog.isVisible());
    }

    void lookupPopup()
    {
        // The TestShop gives a database of its own, and the popup reads products, receipts and
        // sales from it.
        TestShop shop;
        auto db = shop.connect();
        // B2 uses cut-stock flag "1" with lot L1; A1 uses "0" and has no lot. Per the column
        // checks below, the list shows B2's lot and an empty lot for A1.
        addProduct(*db, {"B2", "Banana", 10, "1", "L1"});
        addProduct(*db, {"A1", "Cherry", 10, "0", ""});
        // Receipt of 10 for B2 in lot L1; per the trailing comments, only the receipts in the
        // product's own lot with a price count toward the balance.
        addReceipt(*db, "B2", "L1", 10, 5); // counts
        addReceipt(*db, "B2", "L2", 7, 5); // another lot: not counted
        addReceipt(*db, "B2", "L1", 4, 0, 0, 0); // free line: not counted
        // Two posted sales lines (stk_post 1) take stock away: B2 ends at 10 − 2.5 = 7.50, and A1,
        // with no receipt, at 0 − 3 = −3.00, as column 3 expects.
        db->exec("INSERT INTO invoice1 (inv_no, pro_no, attrib, pro_qty, stk_post) VALUES ('X', 'B2', 'L1', 2.5, 1)");
        db->exec("INSERT INTO invoice1 (inv_no, pro_no, attrib, pro_qty, stk_post) VALUES ('X', 'A1', '', 3, 1)");
        // The popup looks for picture/<code>.jpg under the program folder; only B2 gets a picture,
        // so A1's row shows the no-picture note.
        QDir().mkpath(Paths::programFolder() + "picture");
        QImage picture(20, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(Paths::programFolder() + "picture/B2.jpg"));

        ShowProductDialog dialog(*db, "1");
        QCOMPARE(dialog.objectName(), QStringLiteral("show_product"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Search Product"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The list starts ordered by code, so A1 comes before B2.
        QCOMPARE(dialog.model()->column(0), (QStringList{"A1", "B2"}));
        QCOMPARE(dialog.model()->column(3), (QStringList{"-3.00", "7.50"}));
        QCOMPARE(dialog.model()->column(2), (QStringList{"", "L1"}));
        // No picture for A1: the stand-in text; B2 has one.
        QCOMPARE(dialog.findChild<QLabel *>("lblPictureNote")->text(), QStringLiteral("ไม่พบรูป ..."));
        // Focus must be in the search box before typing. Typing "B" moves the current row to the
        // first code starting with B, which is row 1.
        dialog.searchBox()->setFocus();
        QTest::keyClicks(dialog.searchBox(), "B");
        QCOMPARE(dialog.currentRow(), 1);
        // On B2 the note is empty and the picture label holds the saved red square.
        QCOMPARE(dialog.findChild<QLabel *>("lblPictureNote")->text(), QString());
        QVERIFY(!dialog.pictureLabel()->pixmap().isNull());
        // Locating is case-sensitive.
        dialog.list()->setFocus();
        dialog.searchBox()->setFocus();
        QCOMPARE(dialog.searchBox()->text(), QString()); // entering the box clears it
        // Lower-case "a" does not match "A1", so the current row stays on B2.
        QTest::keyClicks(dialog.searchBox(), "a");
        QCOMPARE(dialog.currentRow(), 1);
        // By name: the list is reordered, the search starts afresh and Enter copies the name.
        dialog.list()->setFocus();
        // Switching to name order resorts the rows by name and clears the search box.
        dialog.setOrder(ShowProductList::Order::Name);
        QCOMPARE(dialog.model()->column(1), (QStringList{"Banana", "Cherry"}));
        QCOMPARE(dialog.searchBox()->text(), QString());
        // "Ch" locates Cherry, and Return writes the full name of the located row into the box.
        QTest::keyClicks(dialog.searchBox(), "Ch");
        QTest::keyClick(dialog.searchBox(), Qt::Key_Return);
        QCOMPARE(dialog.searchBox()->text(), QStringLiteral("Cherry"));
        // Escape in the search box closes the whole popup.
        QTest::keyClick(dialog.searchBox(), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }

    void buttonFacesAndPictures()
    {
        TestShop shop;
        auto db = shop.connect();
        // Button pictures are looked up by file name inside this folder; the trailing slash
        // matters because the name is added straight onto it.
        const QString folder = Paths::programFolder() + "pict_button/";
        QDir().mkpath(folder);
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(folder + "005.jpg"));
        // Row 005 gets a picture that exists and the product P5, so both the face and productOf
        // can be checked on it.
        db->exec("UPDATE declare_product SET de_pict = '005.jpg', de_pro_no = 'P5' WHERE de_no = '005'");
        // Row 006 names a file outside the folder, which load must not use as a picture.
        db->exec("UPDATE declare_product SET de_pict = '../data.s3db' WHERE de_no = '006'");
        QList<QuickButtonFace> faces = QuickButtonsTable::load(*db, folder);
        // load returns one face per button, 28 in all, whatever the table holds.
        QCOMPARE(faces.size(), 28);
        QCOMPARE(faces.at(4).code, QStringLiteral("005"));
        QCOMPARE(QFileInfo(faces.at(4).picture).fileName(), QStringLiteral("005.jpg"));
        QVERIFY(faces.at(5).picture.isEmpty()); // a name leaving the folder is not used
        QVERIFY(faces.at(0).picture.isEmpty()); // temp.jpg is not there
        // productOf gives the button's product code, or std::nullopt when the button sells
        // nothing.
        QCOMPARE(QuickButtonsTable::productOf(*db, "005"), std::optional<QString>(QStringLiteral("P5")));
        QCOMPARE(QuickButtonsTable::productOf(*db, "001"), std::nullopt); // an empty button

        // Row 003 missing: button 3 is empty and every later button keeps its own row, so the
        // picture of row 005 stays on button 5, the button that sells P5.
        db->exec("UPDATE declare_product SET de_aliase = 'Last' WHERE de_no = '028'");
        // With row 003 gone, the faces must still line up by button number and not shift down one
        // place.
        db->exec("DELETE FROM declare_product WHERE de_no = '003'");
        faces = QuickButtonsTable::load(*db, folder);
        QCOMPARE(faces.size(), 28);
        QCOMPARE(faces.at(2).code, QStringLiteral("003"));
        QVERIFY(faces.at(2).picture.isEmpty());
        // A missing row shows the fixed empty-button label.
        QCOMPARE(faces.at(2).label, QStringLiteral("ว่าง"));
        QCOMPARE(faces.at(3).code, QStringLiteral("004"));
        QVERIFY(faces.at(3).picture.isEmpty()); // its own row's temp.jpg, not row 005's picture
        QCOMPARE(faces.at(4).code, QStringLiteral("005"));
        QCOMPARE(QFileInfo(faces.at(4).picture).fileName(), QStringLiteral("005.jpg"));
        QCOMPARE(QuickButtonsTable::productOf(*db, faces.at(4).code), std::optional<QString>(QStringLiteral("P5")));
        // The last button still reads its own row, which shows that the list was not cut short or
        // shifted.
        QCOMPARE(faces.at(27).label, QStringLiteral("Last"));
        QCOMPARE(QuickButtonsTable::productOf(*db, "003"), std::nullopt);
    }
};

// QTEST_MAIN builds the application object and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is declared inside this .cpp.
QTEST_MAIN(TestQuickPosHelpers)
#include "tst_quickpos_helpers.moc"
