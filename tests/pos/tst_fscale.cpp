/*
 * Drives the scale-price window through Qt Test against a TestShop fixture. Each test builds a
 * fresh shop and window, clicks or types into the five level boxes, and then checks several
 * things: the window's mode, which buttons and boxes are usable, the messages collected by
 * shop.prompter, and the first scale row read back through a separate connection. A fresh shop is
 * expected to hold the thresholds 1, 6, 12, 24 and 48. Helpers in the anonymous namespace read the
 * boxes, read the stored row and check the button state in one call.
 */
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "pos/ui/ScaleWindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Collects the box texts for levels 1 to 5 in order, so comparing against a five-item list checks
// every box and its position at once.
QStringList shownBoxes(ScaleWindow &w)
{
    QStringList texts;
    for (int level = 1; level <= 5; ++level)
        texts << w.box(level)->text();
    return texts;
}

// Reads the five thresholds from the scale row with the lowest auto value. With no row the list
// stays empty, so a comparison with five values fails instead of matching nothing.
QStringList storedThresholds(Database &db)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT scale1, scale2, scale3, scale4, scale5 FROM scale ORDER BY auto LIMIT 1"));
    QStringList values;
    if (q.next()) {
        for (int i = 0; i < 5; ++i)
            values << q.value(i).toString();
    }
    return values;
}

// The two groups of controls are always opposite. In edit mode only Cancel and Save work and the
// boxes are writable. Otherwise Edit, Exit and Refresh work and every box is read-only.
void checkButtons(ScaleWindow &w, bool editing)
{
    QCOMPARE(w.editButton()->isEnabled(), !editing);
    QCOMPARE(w.exitButton()->isEnabled(), !editing);
    QCOMPARE(w.refreshButton()->isEnabled(), !editing);
    QCOMPARE(w.cancelButton()->isEnabled(), editing);
    QCOMPARE(w.saveButton()->isEnabled(), editing);
    for (int level = 1; level <= 5; ++level)
        QCOMPARE(w.box(level)->isReadOnly(), !editing);
}

// Replaces the text the way a user would: select all, delete with Backspace, then type key by key,
// so whatever filters input on the box sees each keystroke.
void typeInto(QLineEdit *box, const QString &text)
{
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

} // namespace

class TestFscale : public QObject
{
    Q_OBJECT
private slots:
    // Rows are chosen by language code 0, 1 or 2. Code 2 keeps its own title, but its buttons and
    // headings are expected in English. Each list follows the order in which captions() reads the
    // controls.
    void captions_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("thai") << "0" << QStringLiteral(" ระดับราคาสินค้า")
                              << QStringList{QStringLiteral("แ&ก้ไข "),   QStringLiteral("&ยกเลิก"),
                                             QStringLiteral("บัน&ทึก"),    QStringLiteral("เลิก"),
                                             QStringLiteral("Refresh"),  QStringLiteral("ระดับที่"),
                                             QStringLiteral("จำนวนหน่วย")};
        QTest::newRow("english") << "1" << QStringLiteral(" Scale Price ")
                                 << QStringList{QStringLiteral("&Edit"),   QStringLiteral("&Cancel"),
                                                QStringLiteral("&Post"),   QStringLiteral("E&xit"),
                                                QStringLiteral("Refresh"), QStringLiteral("Level"),
                                                QStringLiteral("QTY.")};
        QTest::newRow("lao takes english buttons")
            << "2" << QStringLiteral("ລະດັບລາຄາສຶນຄ້າ")
            << QStringList{QStringLiteral("&Edit"), QStringLiteral("&Cancel"), QStringLiteral("&Post"),
                           QStringLiteral("E&xit"), QStringLiteral("Refresh"), QStringLiteral("Level"),
                           QStringLiteral("QTY.")};
    }
    void captions()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QStringList, buttons);
        // The shop is created first so the window finds that language and the seeded row. Captions
        // and boxes are checked straight after construction, without showing the window.
        TestShop shop(language);
        ScaleWindow w;
        QCOMPARE(w.objectName(), QStringLiteral("fscale"));
        QCOMPARE(w.windowTitle(), title);
        const QStringList shown{w.editButton()->text(),
                                w.cancelButton()->text(),
                                w.saveButton()->text(),
                                w.exitButton()->text(),
                                w.refreshButton()->text(),
                                w.findChild<QLabel *>(QStringLiteral("levelHeading"))->text(),
                                w.findChild<QLabel *>(QStringLiteral("quantityHeading"))->text()};
        QCOMPARE(shown, buttons);
        QCOMPARE(shownBoxes(w), QStringList({"1", "6", "12", "24", "48"}));
        QCOMPARE(w.mode(), QStringLiteral("normal"));
        checkButtons(w, false);
        // Only the Thai row writes a screenshot, for a person to look at; the image is not
        // compared.
        if (language == QLatin1String("0")) {
            w.resize(420, 240);
            w.grab().save(QStringLiteral("/tmp/fscale-thai.png"));
        }
    }

    void editSaveAndEnterCycle()
    {
        TestShop shop;
        ScaleWindow w;
        // The window is shown and made active because the focus checks below only hold in an
        // active window; the other tests click without showing it.
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(w.editButton(), Qt::LeftButton);
        QCOMPARE(w.mode(), QStringLiteral("edit"));
        checkButtons(w, true);
        QVERIFY(w.box(1)->hasFocus());
        // Enter walks the five boxes and comes back to level 1.
        for (int level = 1; level <= 5; ++level) {
            QVERIFY2(w.box(level)->hasFocus(), qPrintable(QStringLiteral("level %1").arg(level)));
            // Typing level*2 gives 2, 4, 6, 8 and 10, the values expected later both in the table
            // and back in the boxes.
            typeInto(w.box(level), QString::number(level * 2));
            QTest::keyClick(w.box(level), Qt::Key_Return);
        }
        QVERIFY(w.box(1)->hasFocus());
        QTest::mouseClick(w.saveButton(), Qt::LeftButton);
        // An empty list means the save raised no message of any kind.
        QVERIFY(shop.prompter.shown.isEmpty());
        QCOMPARE(w.mode(), QStringLiteral("normal"));
        checkButtons(w, false);
        // A second connection reads what was committed, apart from the window's own database.
        auto db = shop.connect();
        QCOMPARE(storedThresholds(*db), QStringList({"2", "4", "6", "8", "10"}));
        QCOMPARE(shownBoxes(w), QStringList({"2", "4", "6", "8", "10"}));
    }

    void emptyBoxIsNotSaved()
    {
        TestShop shop;
        ScaleWindow w;
        QTest::mouseClick(w.editButton(), Qt::LeftButton);
        typeInto(w.box(1), QStringLiteral("3"));
        // Box 1 already holds a valid 3, so a single empty box is enough to block the whole save:
        // the message appears, edit mode stays and the row keeps every default, including level
        // 1's old 1.
        w.box(4)->clear();
        QTest::mouseClick(w.saveButton(), Qt::LeftButton);
        QCOMPARE(shop.prompter.texts(), QStringList({QStringLiteral("ข้อมูลไม่ครบ ไม่สามารถบันทึกได้")}));
        QCOMPARE(w.mode(), QStringLiteral("edit"));
        auto db = shop.connect();
        QCOMPARE(storedThresholds(*db), QStringList({"1", "6", "12", "24", "48"}));
    }

    void boxesTakeNumbersOnly()
    {
        TestShop shop;
        ScaleWindow w;
        QTest::mouseClick(w.editButton(), Qt::LeftButton);
        // Letters are dropped keystroke by keystroke while digits and the point stay, so "7a.5x"
        // leaves 7.5.
        typeInto(w.box(2), QStringLiteral("7a.5x"));
        QCOMPARE(w.box(2)->text(), QStringLiteral("7.5"));
    }

    void cancelAndRefreshReread()
    {
        TestShop shop;
        ScaleWindow w;
        QTest::mouseClick(w.editButton(), Qt::LeftButton);
        typeInto(w.box(3), QStringLiteral("99"));
        // Cancel throws away the typed 99, so box 3 shows the stored 12 again in normal mode.
        QTest::mouseClick(w.cancelButton(), Qt::LeftButton);
        QCOMPARE(w.mode(), QStringLiteral("normal"));
        checkButtons(w, false);
        QCOMPARE(w.box(3)->text(), QStringLiteral("12"));
        // Another workstation changes the row; Refresh shows it.
        auto db = shop.connect();
        db->exec(QStringLiteral("UPDATE scale SET scale5 = 50"));
        // Before Refresh the box still shows 48, so the new value comes from Refresh and not from
        // watching the table.
        QCOMPARE(w.box(5)->text(), QStringLiteral("48"));
        QTest::mouseClick(w.refreshButton(), Qt::LeftButton);
        QCOMPARE(w.box(5)->text(), QStringLiteral("50"));
    }

    void lockedDatabaseIsReported()
    {
        TestShop shop;
        ScaleWindow w;
        // The window's lock wait is cut to 50 so the blocked save gives up quickly while the other
        // connection holds the write lock.
        TestShop::setLockWait(w.database(), 50);
        QTest::mouseClick(w.editButton(), Qt::LeftButton);
        typeInto(w.box(1), QStringLiteral("2"));
        auto other = shop.connect();
        auto lock = TestShop::holdWriteLock(*other);
        QTest::mouseClick(w.saveButton(), Qt::LeftButton);
        // Releasing the lock here lets the second Save below go through; the failed attempt must
        // leave edit mode and the typed 2 in place for it.
        lock.reset();
        QCOMPARE(shop.prompter.texts(), QStringList({QStringLiteral("ขณะนี้ ไม่สามารถบันทึกข้อมูลได้ ")}));
        QCOMPARE(w.mode(), QStringLiteral("edit"));
        QCOMPARE(storedThresholds(*other), QStringList({"1", "6", "12", "24", "48"}));
        // Once the lock is gone the same save goes through.
        QTest::mouseClick(w.saveButton(), Qt::LeftButton);
        QCOMPARE(storedThresholds(*other), QStringList({"2", "6", "12", "24", "48"}));
    }

    void exitCloses()
    {
        TestShop shop;
        ScaleWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Only visibility is checked after Exit.
        QTest::mouseClick(w.exitButton(), Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }
};

QTEST_MAIN(TestFscale)
#include "tst_fscale.moc"
