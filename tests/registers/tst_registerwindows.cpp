/*
 * Checks the register windows for products, customers, suppliers, sales staff and product sets,
 * with a TestShop whose screen language is set per row. fill writes one row into each register and
 * the shop name, and each test lets that connection go before building a window. The checks cover
 * the captions per language, the starting mode and buttons, choosing a row through the modal
 * runChoosing, record navigation and its counter, and the refusal of a set line quantity beyond
 * the bound.
 */
#include "TestShop.h"

#include "core/Database.h"
#include "registers/ui/CustomerRegisterWindow.h"
#include "registers/ui/ProductRegisterWindow.h"
#include "registers/ui/ProductSetRegisterWindow.h"
#include "registers/ui/SalesPersonRegisterWindow.h"
#include "registers/ui/SupplierRegisterWindow.h"
#include "rows/RegisterCursor.h"
#include "widgets/RegisterGrid.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// Maps a kind name to its window; any name other than product, customer or supplier gives the
// sales staff window.
std::unique_ptr<RegisterWindow> make(const QString &kind)
{
    if (kind == QLatin1String("product"))
        return std::make_unique<ProductRegisterWindow>();
    if (kind == QLatin1String("customer"))
        return std::make_unique<CustomerRegisterWindow>();
    if (kind == QLatin1String("supplier"))
        return std::make_unique<SupplierRegisterWindow>();
    return std::make_unique<SalesPersonRegisterWindow>();
}

// Gives each register one row to open on; the product code here is the one
// registersOpenAtTheirFirstRowAndCount and the set line test expect.
void fill(Database &db)
{
    db.exec(QStringLiteral("UPDATE tanisys SET of_name = 'ร้านรุ่งเรืองพาณิชย์'"));
    db.exec(
        QStringLiteral("INSERT INTO product (pro_no, pro_name, pro_unit, pro_group, tax_rate, cut_stock, pro_bprice,"
                       " pro_sprice, pro_sp2, pro_sp3, pro_sp4, pro_sp5, type_price, pro_rorder, pro_total, pro_brand,"
                       " pro_type, inven_no, pro_search, lot_default)"
                       " VALUES ('8851234567898', 'น้ำดื่มตราช้าง 600 มล.', 'ขวด', 'DRK', 7, '0', 5, 7, 6.8, 6.5, 6.2, 6,"
                       " '0', 24, 120, 'ช้าง', '600 มล.', 'ชั้น A2', 'ดื่ม', '')"));
    db.exec(
        QStringLiteral("INSERT INTO customer (cust_no, cust_name, cust_card, cust_attn, cust_add1, cust_add4, cust_zip,"
                       " cust_tel, cust_cre, cust_disc, cust_group, start, expire)"
                       " VALUES ('00000041', 'สมชาย ใจดี', '3100500123456', 'สนง.ใหญ่', '12 ถนนสุขุมวิท', 'กรุงเทพฯ',"
                       " '10110', '081-234-5678', '30 ว.', 5, 'B', '01/03/2024', '01/03/2025')"));
    db.exec(QStringLiteral(
        "INSERT INTO supply (cust_no, cust_name, cust_attn, cust_add1, cust_add4, cust_tel, cust_cre, cust_disc,"
        " cust_group) VALUES ('S001', 'บริษัท ส่งดี จำกัด', 'สนง.ใหญ่', '5 ถนนพหลโยธิน', 'ปทุมธานี', '02-555',"
        " '30 ว.', 2, 'G1')"));
    db.exec(
        QStringLiteral("INSERT INTO sale (sale_no, sale_name, sale_add1, sale_add4, sale_tel, div_no, salary, sale_com)"
                       " VALUES ('S01', 'มาลี ขายเก่ง', '8 ซอยงาม', 'นนทบุรี', '089', 'FR', 15000, 2.5)"));
}

} // namespace

class TestRegisterWindows : public QObject
{
    Q_OBJECT
private slots:
    // Languages "0", "1" and "2" are the th, en and lo rows; captions differ per window, down to
    // leading spaces and whether a button text carries an & shortcut, and some lo rows reuse the
    // th button text.
    void captionsByLanguage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("exit");
        QTest::newRow("product th") << "product"
                                    << "0"
                                    << "Ref_Part_Sql"
                                    << " ทะเบียน สินค้า อะไหล่ และค่าบริการ"
                                    << "บัน&ทึก"
                                    << "เ&ลิก";
        QTest::newRow("product en") << "product"
                                    << "1"
                                    << "Ref_Part_Sql"
                                    << " Reference Product"
                                    << "&Post"
                                    << "E&xit";
        QTest::newRow("product lo") << "product"
                                    << "2"
                                    << "Ref_Part_Sql"
                                    << " ทะเบียน สินค้า อะไหล่ และค่าบริการ"
                                    << "&Post"
                                    << "E&xit";
        QTest::newRow("customer th") << "customer"
                                     << "0"
                                     << "Ref_Cust_Sql"
                                     << " ทะเบียนลูกค้า - สมาชิก"
                                     << "บัน&ทึก"
                                     << "เลิก";
        QTest::newRow("customer en") << "customer"
                                     << "1"
                                     << "Ref_Cust_Sql"
                                     << "Customer Registration"
                                     << "Save"
                                     << "Exit";
        QTest::newRow("customer lo") << "customer"
                                     << "2"
                                     << "Ref_Cust_Sql"
                                     << "ທະບຽນລຼກຄ້າ"
                                     << "บัน&ทึก"
                                     << "ເລິກ";
        QTest::newRow("supplier th") << "supplier"
                                     << "0"
                                     << "Ref_Supply_Sql"
                                     << " ทะเบียนผู้ขาย"
                                     << "บัน&ทึก"
                                     << "เลิก";
        QTest::newRow("supplier en") << "supplier"
                                     << "1"
                                     << "Ref_Supply_Sql"
                                     << " Vendor Registration"
                                     << "Save"
                                     << "Exit";
        QTest::newRow("supplier lo") << "supplier"
                                     << "2"
                                     << "Ref_Supply_Sql"
                                     << "ທະບຽນຜູ້ຂາຍ"
                                     << "บัน&ทึก"
                                     << "ເລິກ";
        QTest::newRow("sales th") << "sales"
                                  << "0"
                                  << "Ref_Sale_Sql"
                                  << " ทะเบียนพนักงาน"
                                  << "บันทึก"
                                  << "เลิก";
        QTest::newRow("sales en") << "sales"
                                  << "1"
                                  << "Ref_Sale_Sql"
                                  << "Staff Registration"
                                  << "Save"
                                  << "Exit";
        QTest::newRow("sales lo") << "sales"
                                  << "2"
                                  << "Ref_Sale_Sql"
                                  << "ທະບຽນພະນັກງານ"
                                  << "บันทึก"
                                  << "ເລຶກ";
    }
    void captionsByLanguage()
    {
        QFETCH(QString, kind);
        QFETCH(QString, language);
        QFETCH(QString, objectName);
        QFETCH(QString, title);
        QFETCH(QString, save);
        QFETCH(QString, exit);
        // The language goes to the shop before the window is built.
        TestShop shop(language);
        {
            // The connection is released at the end of the block, before the window is made.
            auto db = shop.connect();
            fill(*db);
        }
        auto w = make(kind);
        QCOMPARE(w->objectName(), objectName);
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(w->button(RegisterWindow::Save)->text(), save);
        QCOMPARE(w->button(RegisterWindow::Exit)->text(), exit);
        // A new window starts in normal mode with Save off, Add on, and a cursor already holding
        // fill's row.
        QCOMPARE(w->modeName(), QStringLiteral("normal"));
        QVERIFY(!w->button(RegisterWindow::Save)->isEnabled());
        QVERIFY(w->button(RegisterWindow::Add)->isEnabled());
        QVERIFY(!w->cursor().isEmpty());

        // Offscreen pictures of each window for a person to look at (RANKHA_SHOTS=folder).
        const QString shots = qEnvironmentVariable("RANKHA_SHOTS");
        // Pictures are only taken when the variable names a folder; each window is shot in normal,
        // edit and search view, and products also on the barcode page.
        if (!shots.isEmpty()) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            QDir().mkpath(shots);
            QVERIFY(w->grab().save(QStringLiteral("%1/%2-%3.png").arg(shots, kind, language)));
            w->button(RegisterWindow::Edit)->click();
            QVERIFY(w->grab().save(QStringLiteral("%1/%2-%3-edit.png").arg(shots, kind, language)));
            // Cancel leaves edit mode before the next picture.
            w->button(RegisterWindow::Cancel)->click();
            if (auto *p = qobject_cast<ProductRegisterWindow *>(w.get())) {
                p->showPage(ProductRegisterWindow::BarcodePage);
                QVERIFY(w->grab().save(QStringLiteral("%1/%2-%3-barcode.png").arg(shots, kind, language)));
            }
            w->button(RegisterWindow::Search)->click();
            QVERIFY(w->grab().save(QStringLiteral("%1/%2-%3-search.png").arg(shots, kind, language)));
        }
    }

    void runChoosingWaitsForTheWindowToClose()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            fill(*db);
        }
        SupplierRegisterWindow w;
        // The zero-delay timer fires inside the modal loop that runChoosing starts, so the window
        // is visible and modal when it runs, and Exit ends the loop.
        QTimer::singleShot(0, &w, [&w] {
            QVERIFY(w.isVisible());
            QVERIFY(w.isModal());
            w.button(RegisterWindow::Exit)->click();
        });
        // Exit in normal mode returns the current row, here supplier S001 from fill.
        const std::optional<QVariantMap> row = w.runChoosing();
        QVERIFY(row.has_value());
        QCOMPARE(row->value("CUST_NO").toString(), QStringLiteral("S001"));
        QCOMPARE(row->value("CRE_POS").toInt(), 5);
        QVERIFY(!w.isVisible());

        // Cancel first: nothing comes back.
        QTimer::singleShot(0, &w, [&w] {
            w.button(RegisterWindow::Edit)->click();
            w.button(RegisterWindow::Cancel)->click();
            w.button(RegisterWindow::Exit)->click();
        });
        // The same window can be run again after the first run closed it.
        QVERIFY(!w.runChoosing().has_value());
    }

    void registersOpenAtTheirFirstRowAndCount()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            fill(*db);
            // Codes B0000 to B0299, four digits with zero fill; with the product from fill there
            // are 301.
            for (int i = 0; i < 300; ++i)
                db->exec(QStringLiteral("INSERT INTO product (pro_no, pro_name) VALUES (:c, 'bulk')"),
                         {{"c", QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0'))}});
        }
        ProductRegisterWindow w;
        QCOMPARE(w.cursor().count(), 301);
        // The window opens on the first code in order; the digit code sorts before every B code.
        QCOMPARE(w.codeEdit()->text(), QStringLiteral("8851234567898"));
        // The counter shows the 1-based position over the count.
        QCOMPARE(w.recordCounter()->text(), QStringLiteral("  NO. :1/301"));
        w.goLast();
        QCOMPARE(w.codeEdit()->text(), QStringLiteral("B0299"));
        QCOMPARE(w.recordCounter()->text(), QStringLiteral("  NO. :301/301"));
        w.goPrior();
        QCOMPARE(w.codeEdit()->text(), QStringLiteral("B0298"));
        w.goFirst();
        // prior at the first row leaves the counter at 1.
        w.goPrior();
        QCOMPARE(w.recordCounter()->text(), QStringLiteral("  NO. :1/301"));
    }

    // A barcode scanned into the quantity of a set line is refused with the number message
    // naming the field, in the screen language; nothing is written, the window stays on the
    // line panel, and the line then saves with a quantity that fits.
    void setLineBeyondTheBoundIsRefusedByName_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("Thai") << "0" << QStringLiteral("ตัวเลข...ไม่ถูกต้อง : จำนวน");
        QTest::newRow("Lao") << "2" << QStringLiteral("ຕົວເລກ...ບໍ່ຖືກຕ້ອງ : ຈຳນວນ");
    }
    void setLineBeyondTheBoundIsRefusedByName()
    {
        QFETCH(QString, language);
        QFETCH(QString, message);
        TestShop shop(language);
        {
            auto db = shop.connect();
            fill(*db);
            db->exec(QStringLiteral("INSERT INTO suit (suit_no, suit_name) VALUES ('SET1', 'Drinks')"));
        }
        ProductSetRegisterWindow w;
        w.show();
        w.activateWindow();
        // The window must be active so focus can be checked after the refusal.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *add = w.findChild<QPushButton *>(QStringLiteral("btnLineAdd"));
        auto *save = w.findChild<QPushButton *>(QStringLiteral("btnLineSave"));
        auto *quantity = w.findChild<QLineEdit *>(QStringLiteral("edQty"));
        auto *price = w.findChild<QLineEdit *>(QStringLiteral("edUnitPrice"));
        auto *products = w.findChild<RegisterGrid *>(QStringLiteral("gridProducts"));
        QVERIFY(add && save && quantity && price && products);
        // Add opens the line panel, whose Save button becomes visible.
        QTest::mouseClick(add, Qt::LeftButton);
        QVERIFY(save->isVisible());
        // Emitting codeChosen picks the product as a choice in the grid would.
        emit products->codeChosen(QStringLiteral("8851234567898"));
        // A 13-digit barcode in the quantity box is beyond the bound, so the save is refused.
        quantity->setText(QStringLiteral("8850999320014"));
        price->setText(QStringLiteral("200"));
        // prompter records the messages shown; clearing it leaves only this save's message to
        // compare.
        shop.prompter.clear();
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(shop.prompter.texts(), QStringList{message});
        QVERIFY(save->isVisible());
        // Focus goes back to the quantity box.
        QCOMPARE(QApplication::focusWidget(), quantity);
        // A new connection reads what the window wrote.
        auto db = shop.connect();
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM suit1")).toInt(), 0);
        quantity->setText(QStringLiteral("2"));
        QTest::mouseClick(save, Qt::LeftButton);
        // Quantity 2 at 200 saves the line with sum 400.
        QCOMPARE(db->scalar(QStringLiteral("SELECT sum FROM suit1 WHERE suit_no = 'SET1'")).toDouble(), 400.0);
    }
};

QTEST_MAIN(TestRegisterWindows)
#include "tst_registerwindows.moc"
