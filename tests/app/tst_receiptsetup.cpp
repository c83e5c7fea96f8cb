/*
 * Drives the print setup window's receipt printer page through its widgets and checks what comes
 * out: a profile saved and read back with ReceiptProfile::load, an incomplete profile refused, a
 * test page and a drawer pulse received by fake network printers and parsed with EscPosReader, an
 * unreachable-device message in each screen language, the Tab order, and whether the page fits
 * 1024 x 768. Each test builds a TestShop first and clicks the form's edit button before changing
 * fields, since the panel's controls stay disabled until then. The shop's prompter collects every
 * message the window shows, so an empty list means nothing was said.
 */
#include "../receipt/EscPosReader.h"
#include "../receipt/FakePrinter.h"
#include "TestShop.h"

#include "app/PrintSetupWindow.h"
#include "app/ReceiptPrinterPanel.h"
#include "receipt/ReceiptProfile.h"
#include "widgets/SettingsForm.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

// Points the receipt page at a printer on the network, as a user would.
void chooseNetworkPrinter(PrintSetupWindow &w, const QString &host, int port)
{
    ReceiptPrinterPanel *panel = w.receiptPanel();
    // The combo index is the Connection enum value cast to int, so the box's item order must match
    // the enum.
    panel->connectionBox()->setCurrentIndex(int(ReceiptProfile::Connection::Network));
    panel->findChild<QLineEdit *>(QStringLiteral("edReceiptHost"))->setText(host);
    // The port spin box is found by its maximum of 65535, the highest TCP port, not by name; any
    // other spin box with that maximum would get the port too.
    const QList<QSpinBox *> spins = panel->findChildren<QSpinBox *>();
    for (QSpinBox *s : spins) {
        if (s->maximum() == 65535)
            s->setValue(port);
    }
}

} // namespace

// Each private slot runs as a test; a slot ending in _data supplies the rows for the slot of the
// same name without that suffix.
class TestReceiptSetup : public QObject
{
    Q_OBJECT

private slots:
    // The receipt printer is saved with the print setup, in this workstation's own file.
    void savedWithThePrintSetup()
    {
        TestShop shop;
        // Checking that the file is absent here means the load below can only see what this save
        // wrote.
        QVERIFY(!QFile::exists(ReceiptProfile::file()));
        {
            PrintSetupWindow w;
            QVERIFY(!w.receiptPanel()->connectionBox()->isEnabled());
            QTest::mouseClick(w.form().editButton(), Qt::LeftButton);
            QVERIFY(w.receiptPanel()->connectionBox()->isEnabled());
            chooseNetworkPrinter(w, QStringLiteral("192.168.1.77"), 9101);
            auto *roll = w.receiptPanel()->findChild<QComboBox *>(QStringLiteral("cbReceiptRoll"));
            roll->setCurrentIndex(0);
            // setCurrentIndex does not emit activated, which Qt sends only on user action;
            // emitting it by hand runs the panel's handler that sets characters per line, giving
            // the charsA of 32 checked below.
            emit roll->activated(0); // the usual characters per line of a 58 mm roll
            // Index 1 of the Thai box is expected to load back as ThreePass.
            w.receiptPanel()->findChild<QComboBox *>(QStringLiteral("cbReceiptThai"))->setCurrentIndex(1);
            QTest::mouseClick(w.form().saveButton(), Qt::LeftButton);
            QVERIFY(!w.form().editing());
            QVERIFY(shop.prompter.texts().isEmpty());
        }
        const ReceiptProfile p = ReceiptProfile::load();
        QCOMPARE(p.connection, ReceiptProfile::Connection::Network);
        QCOMPARE(p.host, QStringLiteral("192.168.1.77"));
        QCOMPARE(p.tcpPort, 9101);
        QCOMPARE(p.rollMm, 58);
        QCOMPARE(p.charsA, 32);
        QCOMPARE(p.thaiMode, ReceiptProfile::ThaiMode::ThreePass);
        // Opened again, the page shows what was saved.
        PrintSetupWindow again;
        QCOMPARE(again.receiptPanel()->profile().host, QStringLiteral("192.168.1.77"));
        QCOMPARE(again.receiptPanel()->profile().rollMm, 58);
    }

    // A network printer without a host is refused before anything is written.
    void incompleteProfileKeepsEditing()
    {
        TestShop shop;
        PrintSetupWindow w;
        QTest::mouseClick(w.form().editButton(), Qt::LeftButton);
        // An empty host with a valid port: Save must leave the form editing, show exactly one
        // message and write no file.
        chooseNetworkPrinter(w, QString(), 9100);
        QTest::mouseClick(w.form().saveButton(), Qt::LeftButton);
        QVERIFY(w.form().editing());
        QCOMPARE(shop.prompter.texts().size(), 1);
        QVERIFY(!QFile::exists(ReceiptProfile::file()));
    }

    // The test page and the drawer go to the printer the page shows, saved or not.
    void testPageAndDrawer()
    {
        TestShop shop;
        FakeNetworkPrinter printer;
        PrintSetupWindow w;
        QTest::mouseClick(w.form().editButton(), Qt::LeftButton);
        chooseNetworkPrinter(w, QStringLiteral("127.0.0.1"), printer.port());
        QVERIFY(w.receiptPanel()->testButton()->isEnabled());
        QTest::mouseClick(w.receiptPanel()->testButton(), Qt::LeftButton);
        QVERIFY2(shop.prompter.texts().isEmpty(), qPrintable(shop.prompter.texts().join(QLatin1Char('\n'))));
        // The bytes the fake printer received are parsed, and the page must hold one cut, one QR
        // code and the text "Font A 48".
        const EscPosReader page(printer.waitFor(200));
        QCOMPARE(page.cuts, 1);
        QCOMPARE(page.qrs.size(), 1);
        QVERIFY(page.composed().contains(QStringLiteral("Font A 48")));

        // A second fake printer on a new port shows that the drawer button uses the port just
        // typed, though nothing was saved.
        FakeNetworkPrinter drawer;
        chooseNetworkPrinter(w, QStringLiteral("127.0.0.1"), drawer.port());
        QTest::mouseClick(w.receiptPanel()->drawerButton(), Qt::LeftButton);
        const EscPosReader pulse(drawer.waitFor(11));
        QCOMPARE(pulse.pulses.size(), 1);
        QVERIFY(shop.prompter.texts().isEmpty());
    }

    // A printer that cannot be reached: the message in the screen language, at once.
    void unreachablePrinterMessage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("words");
        // Each row pairs the language index string given to TestShop with a fragment the single
        // message must contain.
        QTest::newRow("th") << "0"
                            << "ติดต่อเครื่องพิมพ์ใบเสร็จ";
        QTest::newRow("en") << "1"
                            << "Cannot reach the receipt printer";
        QTest::newRow("lo") << "2"
                            << "ຕິດຕໍ່ເຄື່ອງພິມໃບບິນ";
    }
    void unreachablePrinterMessage()
    {
        QFETCH(QString, language);
        QFETCH(QString, words);
        TestShop shop(language);
        PrintSetupWindow w;
        QTest::mouseClick(w.form().editButton(), Qt::LeftButton);
        w.receiptPanel()->connectionBox()->setCurrentIndex(int(ReceiptProfile::Connection::Device));
        w.receiptPanel()
            ->findChild<QLineEdit *>(QStringLiteral("edReceiptDevice"))
            ->setText(shop.root() + QStringLiteral("/no-lp"));
        QTest::mouseClick(w.receiptPanel()->testButton(), Qt::LeftButton);
        QCOMPARE(shop.prompter.texts().size(), 1);
        QVERIFY2(shop.prompter.texts().first().contains(words), qPrintable(shop.prompter.texts().first()));
    }

    // Tab goes down the left column (connection, then the drawer), then down the right one
    // to the two buttons.
    void keyboardOrder()
    {
        TestShop shop;
        PrintSetupWindow w;
        w.findChild<QTabWidget *>(QStringLiteral("tabsPrint"))->setCurrentIndex(1);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(w.form().editButton(), Qt::LeftButton);
        w.receiptPanel()->connectionBox()->setCurrentIndex(int(ReceiptProfile::Connection::Network));
        w.receiptPanel()->connectionBox()->setFocus();
        QStringList seen;
        // At most 30 Tab presses are made from the connection box, recording each named widget the
        // first time it gets focus; the cap ends the loop if focus cycles back.
        for (int i = 0; i < 30; ++i) {
            QWidget *f = QApplication::focusWidget();
            if (!f)
                break;
            if (!f->objectName().isEmpty() && !seen.contains(f->objectName()))
                seen << f->objectName();
            QTest::keyClick(f, Qt::Key_Tab);
        }
        // indexOf gives -1 for a name never reached, so the first check, that the connection box
        // was seen, keeps the later ordering comparisons meaningful.
        const auto at = [&seen](const char *name) { return seen.indexOf(QString::fromLatin1(name)); };
        QVERIFY(at("cbReceiptConnection") >= 0);
        QVERIFY(at("edReceiptHost") > at("cbReceiptConnection"));
        QVERIFY(at("cbReceiptRoll") > at("edReceiptHost"));
        QVERIFY(at("cbReceiptThai") > at("cbReceiptRoll"));
        QVERIFY(at("btReceiptTest") > at("cbReceiptThai"));
        QVERIFY(at("btReceiptDrawer") > at("btReceiptTest"));
        // The drawer's fields come before the right column.
        QVERIFY(at("cbReceiptPin") > at("edReceiptHost"));
        QVERIFY(at("cbReceiptPin") < at("cbReceiptRoll"));
    }

    // The receipt page fits 1024 x 768 in each language; with RANKHA_SHOT_DIR set its picture
    // is written there.
    void pageFits_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("Thai") << "0";
        QTest::newRow("English") << "1";
        QTest::newRow("Lao") << "2";
    }
    void pageFits()
    {
        QFETCH(QString, language);
        TestShop shop(language);
        PrintSetupWindow w;
        w.resize(1024, 768);
        w.findChild<QTabWidget *>(QStringLiteral("tabsPrint"))->setCurrentIndex(1);
        QTest::mouseClick(w.form().editButton(), Qt::LeftButton);
        w.receiptPanel()->connectionBox()->setCurrentIndex(int(ReceiptProfile::Connection::Serial));
        w.show();
        const QSize least = w.minimumSizeHint();
        QVERIFY2(least.width() <= 1024 && least.height() <= 768,
                 qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
        // Every visible child of the receipt panel is mapped to window coordinates and must lie
        // wholly inside the window's rectangle.
        for (QWidget *child : w.receiptPanel()->findChildren<QWidget *>()) {
            if (child->isVisible())
                QVERIFY(w.rect().contains(QRect(child->mapTo(&w, QPoint(0, 0)), child->size())));
        }
        // A picture is saved only when the variable is set; its file name carries the language
        // index from the data row.
        const QString shots = qEnvironmentVariable("RANKHA_SHOT_DIR");
        if (!shots.isEmpty())
            w.grab().save(QStringLiteral("%1/Ref_print-receipt-%2.png").arg(shots, language));
    }
};

// QTEST_MAIN creates the application object the widgets need and runs the slots; the moc include
// supplies the Q_OBJECT code for a class declared in this .cpp.
QTEST_MAIN(TestReceiptSetup)
#include "tst_receiptsetup.moc"
