/*
 * Drives the product register through its window and through ProductRegister directly, against a
 * TestShop built in each test. The helpers insert products with fixed side values and document
 * lines into order1 or invoice1. The balances, lot prices and purchase prices the window shows can
 * then be checked against worked sums. Other tests cover the order in which save checks refuse
 * input, the stock-count flag that makes prices read-only, and the focus order under Return. They
 * also cover barcode sheets built by ProductBarcodeSheet and caught through a report sink, search,
 * usage labels, mix groups, delete, cancel and picture file names. Prompts go to shop.prompter,
 * which the tests read or answer ahead of time.
 */
#include "TestShop.h"

#include "core/Database.h"
#include "core/Paths.h"
#include "print/Report.h"
#include "registers/ProductBarcodeSheet.h"
#include "registers/ProductRegister.h"
#include "registers/ui/ProductRegisterWindow.h"
#include "rows/RegisterCursor.h"
#include "widgets/SearchPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

namespace {

// Inserts one product with bound code, name, stock flag, keyed quantity (pro_total), default lot
// and first price. Other columns get fixed values that later tests rely on: levels 2 to 5 at 24
// down to 21, purchase price 15, tax 7, quantity basis 0, attrib kept and earn 3.5.
void addProduct(Database &db, const QString &code, const QString &name = QStringLiteral("product"),
                const QString &cutStock = QStringLiteral("0"), double keyed = 0, const QString &lot = QString(),
                double price = 25)
{
    db.exec(QStringLiteral(
                "INSERT INTO product (pro_no, pro_name, cut_stock, pro_total, lot_default, pro_sprice, pro_sp2,"
                " pro_sp3, pro_sp4, pro_sp5, pro_bprice, tax_rate, type_price, pro_unit, pro_group, attrib, earn)"
                " VALUES (:c, :n, :s, :k, :l, :p, 24, 23, 22, 21, 15, 7, '0', 'ชิ้น', 'G1', 'kept', 3.5)"),
            {{"c", code}, {"n", name}, {"s", cutStock}, {"k", keyed}, {"l", lot}, {"p", price}});
}

// Inserts a document line into the named table. order1 holds receipt lines, and invoice1 lines
// lower a balance, as balancesAndLotPrices shows. The five sale prices are fixed at 101 to 105, so
// a price read from a line can be told apart from the product's own 25 to 21.
void addLine(Database &db, const QString &table, const QString &code, const QString &lot, double qty, double post,
             double unitPrice = 0)
{
    db.exec(
        QStringLiteral("INSERT INTO %1 (pro_no, attrib, pro_qty, stk_post, unit_price, pro_sprice, pro_sp2, pro_sp3,"
                       " pro_sp4, pro_sp5) VALUES (:c, :l, :q, :p, :u, 101, 102, 103, 104, 105)")
            .arg(table),
        {{"c", code}, {"l", lot}, {"q", qty}, {"p", post}, {"u", unitPrice}});
}

// Reads one product column by code. The column is spliced into the SQL text, so an expression such
// as count(*) works too. With no matching row the result is an invalid QVariant, which
// codeChangeUpdatesTheOldRow uses to show that a code is gone.
QVariant stored(Database &db, const QString &column, const QString &code)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM product WHERE pro_no = :c").arg(column), {{"c", code}});
}

// Shows the window and waits until it is active, since the focus checks and key clicks in the
// tests need an active window.
void showActive(QWidget &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// A left click at the widget's centre, the QTest default position.
void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}

} // namespace

class TestProductRegister : public QObject
{
    Q_OBJECT
private slots:
    // A1 is a stocked product with keyed 9 and lot L1, and the window opens on it; Add must carry
    // none of that into the new entry.
    void newProductIsNotTrackedAtSevenPercent()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addProduct(*db, QStringLiteral("A1"), QStringLiteral("first"), QStringLiteral("1"), 9,
                       QStringLiteral("L1"));
        }
        ProductRegisterWindow w;
        showActive(w);
        // The first row's flag is checked before Add, so the reset below is seen to change it.
        QCOMPARE(w.stockEdit()->text(), QStringLiteral("1"));
        click(w.button(RegisterWindow::Add));
        QCOMPARE(w.modeName(), QStringLiteral("add"));
        QVERIFY(w.codeEdit()->hasFocus());
        QCOMPARE(w.stockEdit()->text(), QStringLiteral("0"));
        QCOMPARE(w.stockList()->currentIndex(), 0);
        QCOMPARE(w.taxEdit()->text(), QStringLiteral("7"));
        QCOMPARE(w.typePriceEdit()->text(), QStringLiteral("0"));
        QCOMPARE(w.priceEdit(2)->text(), QStringLiteral("0"));
        // A new code has neither the previous product's keyed stock nor its lot.
        QCOMPARE(w.keyedEdit()->text(), QStringLiteral("0"));
        QCOMPARE(w.lotList()->currentText(), QString());
        QVERIFY(w.allLotBalance()->text().isEmpty());
        // Blanks around the typed code are trimmed on save: the cursor and the stored row both use
        // B2.
        QTest::keyClicks(w.codeEdit(), QStringLiteral("  B2 "));
        click(w.button(RegisterWindow::Save));
        QCOMPARE(w.modeName(), QStringLiteral("normal"));
        QCOMPARE(w.cursor().code(), QStringLiteral("B2"));
        auto db = shop.connect();
        QCOMPARE(stored(*db, QStringLiteral("cut_stock"), QStringLiteral("B2")).toString(), QStringLiteral("0"));
        QCOMPARE(stored(*db, QStringLiteral("tax_rate"), QStringLiteral("B2")).toDouble(), 7.0);
        QCOMPARE(stored(*db, QStringLiteral("pro_total"), QStringLiteral("B2")).toDouble(), 0.0);
        // Columns with no field on the form are stored empty or zero for a new product.
        QCOMPARE(stored(*db, QStringLiteral("pro_function"), QStringLiteral("B2")).toString(), QString());
        QCOMPARE(stored(*db, QStringLiteral("price1_mix"), QStringLiteral("B2")).toDouble(), 0.0);
    }

    // Only the exact texts 7, 10 and 0 save. A decimal, a leading zero, a trailing blank, an empty
    // text or another rate such as 11 is refused.
    void taxRateText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("7") << "7" << true;
        QTest::newRow("10") << "10" << true;
        QTest::newRow("0") << "0" << true;
        QTest::newRow("7.0") << "7.0" << false;
        QTest::newRow("07") << "07" << false;
        QTest::newRow("blank after") << "7 " << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("11") << "11" << false;
    }
    void taxRateText()
    {
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        // Language 2 is used, so the refusal text expected below is the one that language gives.
        TestShop shop(QStringLiteral("2"));
        ProductRegisterWindow w;
        showActive(w);
        click(w.button(RegisterWindow::Add));
        QTest::keyClicks(w.codeEdit(), QStringLiteral("T1"));
        w.taxEdit()->setText(typed);
        click(w.button(RegisterWindow::Save));
        auto db = shop.connect();
        // count(*) through stored gives 1 if T1 was written and 0 if not.
        QCOMPARE(stored(*db, QStringLiteral("count(*)"), QStringLiteral("T1")).toInt(), saved ? 1 : 0);
        if (saved) {
            QCOMPARE(stored(*db, QStringLiteral("tax_rate"), QStringLiteral("T1")).toDouble(), typed.toDouble());
            QVERIFY(shop.prompter.texts().isEmpty());
        } else {
            // A refused rate leaves the window in add mode with the typed code, so the entry can
            // be corrected and saved again.
            QCOMPARE(shop.prompter.texts(), QStringList{QStringLiteral("Incorrect ອາກອນ...")});
            QCOMPARE(w.modeName(), QStringLiteral("add"));
            QCOMPARE(w.codeEdit()->text(), QStringLiteral("T1"));
        }
    }

    // Some rows fail two checks at once, so the single message shown tells which check runs first.
    // A duplicate code is caught before a bad tax rate (A1 is stored, tax 07), and a bad tax rate
    // before an empty code (no code, tax 5). Languages 0, 1 and 2 pick the message text.
    void saveOrderOfChecks_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("message");
        QTest::newRow("duplicate before tax") << "0"
                                              << "A1"
                                              << "07"
                                              << "รหัสข้อมูลซ้ำ ...";
        QTest::newRow("duplicate en") << "1"
                                      << "A1"
                                      << "7"
                                      << "Duplicate data ...";
        QTest::newRow("tax before empty code") << "0"
                                               << ""
                                               << "5"
                                               << "อัตราภาษีผิด...";
        // A code of blanks counts as empty.
        QTest::newRow("empty code") << "0"
                                    << "  "
                                    << "7"
                                    << "ข้อมูลไม่ครบ ....";
        QTest::newRow("empty code en") << "1"
                                       << ""
                                       << "7"
                                       << "Data not complete ....";
        QTest::newRow("empty code lo") << "2"
                                       << ""
                                       << "7"
                                       << "ຂໍ້ມູນບໍ່ຄົບ ....";
    }
    void saveOrderOfChecks()
    {
        QFETCH(QString, language);
        QFETCH(QString, code);
        QFETCH(QString, tax);
        QFETCH(QString, message);
        TestShop shop(language);
        {
            auto db = shop.connect();
            addProduct(*db, QStringLiteral("A1"));
        }
        ProductRegisterWindow w;
        showActive(w);
        click(w.button(RegisterWindow::Add));
        w.codeEdit()->setText(code);
        w.taxEdit()->setText(tax);
        click(w.button(RegisterWindow::Save));
        // Exactly one message: the first check that fails stops the save.
        QCOMPARE(shop.prompter.texts(), QStringList{message});
        QCOMPARE(w.modeName(), QStringLiteral("add"));
    }

    // A1 is the first row. Editing its code to Z9 must rewrite that row, not add a new one beside
    // it.
    void codeChangeUpdatesTheOldRow()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addProduct(*db, QStringLiteral("A1"), QStringLiteral("first"));
            addProduct(*db, QStringLiteral("A2"), QStringLiteral("second"));
        }
        ProductRegisterWindow w;
        showActive(w);
        QCOMPARE(w.cursor().code(), QStringLiteral("A1"));
        click(w.button(RegisterWindow::Edit));
        w.codeEdit()->setText(QStringLiteral("Z9"));
        w.nameEdit()->setText(QStringLiteral("renamed"));
        click(w.button(RegisterWindow::Save));
        QCOMPARE(w.modeName(), QStringLiteral("normal"));
        QCOMPARE(w.cursor().code(), QStringLiteral("Z9"));
        // After the save the cursor follows Z9, now the second of two rows.
        QCOMPARE(w.recordCounter()->text(), QStringLiteral("  NO. :2/2"));
        auto db = shop.connect();
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM product")).toInt(), 2);
        QVERIFY(!stored(*db, QStringLiteral("pro_no"), QStringLiteral("A1")).isValid());
        QCOMPARE(stored(*db, QStringLiteral("pro_name"), QStringLiteral("Z9")).toString(), QStringLiteral("renamed"));
        // Columns the register never writes keep their values.
        QCOMPARE(stored(*db, QStringLiteral("attrib"), QStringLiteral("Z9")).toString(), QStringLiteral("kept"));
        QCOMPARE(stored(*db, QStringLiteral("earn"), QStringLiteral("Z9")).toDouble(), 3.5);
        // The other row is untouched.
        QCOMPARE(stored(*db, QStringLiteral("pro_name"), QStringLiteral("A2")).toString(), QStringLiteral("second"));
    }

    // Moving A1's code onto the stored A2 is refused with the duplicate message, and the edit
    // stays open.
    void editToATakenCodeIsRefused()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addProduct(*db, QStringLiteral("A1"), QStringLiteral("first"));
            addProduct(*db, QStringLiteral("A2"), QStringLiteral("second"));
        }
        ProductRegisterWindow w;
        showActive(w);
        click(w.button(RegisterWindow::Edit));
        w.codeEdit()->setText(QStringLiteral("A2"));
        click(w.button(RegisterWindow::Save));
        QCOMPARE(shop.prompter.texts(), QStringList{QStringLiteral("รหัสข้อมูลซ้ำ ...")});
        QCOMPARE(w.modeName(), QStringLiteral("edit"));
        auto db = shop.connect();
        // Neither row changed.
        QCOMPARE(stored(*db, QStringLiteral("pro_name"), QStringLiteral("A1")).toString(), QStringLiteral("first"));
        QCOMPARE(stored(*db, QStringLiteral("pro_name"), QStringLiteral("A2")).toString(), QStringLiteral("second"));
    }

    // Both price bases are covered, so the copy of levels must not depend on the basis.
    void saveCopiesTheScaleLevels_data()
    {
        QTest::addColumn<QString>("typePrice");
        QTest::newRow("by quantity") << "0";
        QTest::newRow("by grade") << "1";
    }
    void saveCopiesTheScaleLevels()
    {
        QFETCH(QString, typePrice);
        TestShop shop;
        auto db = shop.connect();
        // Levels are set in the shop-wide scale table before the save.
        db->exec(QStringLiteral("UPDATE scale SET scale1 = 2, scale2 = 10, scale3 = 20, scale4 = 50, scale5 = 100"));
        ProductRegister reg(*db);
        // An entry made by newEntry from an empty argument, with only code and basis set.
        ProductEntry e = ProductRegister::newEntry({});
        e.code = QStringLiteral("S1");
        e.typePrice = typePrice;
        // Add takes an empty original code; Edit below names S1 as the row to rewrite.
        QVERIFY(reg.save(RegisterMode::Add, QString(), e).saved());
        const QList<double> expected{2, 10, 20, 50, 100};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(stored(*db, QStringLiteral("scale%1").arg(i + 1), QStringLiteral("S1")).toDouble(),
                     expected.at(i));
        // A later change of the levels reaches the product at its next save.
        db->exec(QStringLiteral("UPDATE scale SET scale2 = 12"));
        QVERIFY(reg.save(RegisterMode::Edit, QStringLiteral("S1"), e).saved());
        QCOMPARE(stored(*db, QStringLiteral("scale2"), QStringLiteral("S1")).toDouble(), 12.0);
    }

    // No document lines exist, so both balances show the keyed pro_total of 5 with two decimals.
    void balancesWithoutLinesEqualTheKeyedQuantity()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addProduct(*db, QStringLiteral("K1"), QStringLiteral("keyed"), QStringLiteral("0"), 5);
            addProduct(*db, QStringLiteral("K2"), QStringLiteral("keyed lot"), QStringLiteral("1"), 5,
                       QStringLiteral("L7"));
        }
        ProductRegisterWindow w;
        showActive(w);
        QCOMPARE(w.allLotBalance()->text(), QStringLiteral("5.00"));
        QCOMPARE(w.lotBalance()->text(), QStringLiteral("5.00"));
        // K1 has no default lot, and the caption says so.
        QCOMPARE(w.lotCaption()->text(), QStringLiteral("ไม่กำหนด Lot No. หรือ S/N "));
        // K2 has default lot L7, and its balance is still the keyed 5, since it has no lines.
        click(w.button(RegisterWindow::Next));
        QCOMPARE(w.allLotBalance()->text(), QStringLiteral("5.00"));
        QCOMPARE(w.lotBalance()->text(), QStringLiteral("5.00"));
        QCOMPARE(w.lotBalanceCaption()->text(), QStringLiteral("Lot No. - S/N :L7"));
        QCOMPARE(w.lotCaption()->text(), QStringLiteral("Lot No. หรือ S/N  :  L7"));
    }

    void balancesAndLotPrices()
    {
        // Language 1 gives the English lot caption checked below.
        TestShop shop(QStringLiteral("1"));
        {
            auto db = shop.connect();
            addProduct(*db, QStringLiteral("P1"), QStringLiteral("lots"), QStringLiteral("1"), 2, QStringLiteral("L2"));
            // Receipt lines: L1 gets 10 at 11; L2 gets 6 at 12, then 1 at 13 with posting flag 0.
            // Invoice lines take 4 from L2 and 3 from L1.
            addLine(*db, QStringLiteral("order1"), QStringLiteral("P1"), QStringLiteral("L1"), 10, 2, 11);
            addLine(*db, QStringLiteral("order1"), QStringLiteral("P1"), QStringLiteral("L2"), 6, 2, 12);
            addLine(*db, QStringLiteral("order1"), QStringLiteral("P1"), QStringLiteral("L2"), 1, 0, 13);
            addLine(*db, QStringLiteral("invoice1"), QStringLiteral("P1"), QStringLiteral("L2"), 4, 1);
            addLine(*db, QStringLiteral("invoice1"), QStringLiteral("P1"), QStringLiteral("L1"), 3, 1);
        }
        ProductRegisterWindow w;
        showActive(w);
        // All lots, whatever the posting flag: 10 + 6 + 1 - 4 - 3 + 2.
        QCOMPARE(w.allLotBalance()->text(), QStringLiteral("12.00"));
        // Lot L2 only: 6 + 1 - 4 + 2.
        QCOMPARE(w.lotBalance()->text(), QStringLiteral("5.00"));
        QCOMPARE(w.lotCaption()->text(), QStringLiteral("Lot No. or S/N  :  L2"));
        // The default lot's first receipt line gives the prices and the purchase price.
        QCOMPARE(w.priceEdit(0)->text(), QStringLiteral("101.00"));
        QCOMPARE(w.priceEdit(4)->text(), QStringLiteral("105.00"));
        // The purchase price of 12 is the unit price of L2's first receipt line, not of the later
        // line at 13.
        QCOMPARE(w.purchaseEdit()->text(), QStringLiteral("12.00"));
        // The lot list holds the two lots met in the lines, with L1 first.
        QCOMPARE(w.lotList()->count(), 2);
        QCOMPARE(w.lotList()->itemText(0), QStringLiteral("L1"));
        // Before Edit is clicked, the lot list cannot be changed.
        QVERIFY(!w.lotList()->isEnabled());
        QCOMPARE(w.levelCaption(1)->text(), QStringLiteral("x 6"));
    }

    // A product without a default lot. A stock-counted one shows the unit price of its last
    // receipt line without a lot: 14, not the earlier 13 or L9's 99. One that is not counted shows
    // its own purchase price of 15.
    void purchasePriceWithoutDefaultLot_data()
    {
        QTest::addColumn<QString>("cutStock");
        QTest::addColumn<QString>("shown");
        QTest::newRow("tracked: last no-lot receipt") << "1"
                                                      << "14.00";
        QTest::newRow("not tracked: its own price") << "0"
                                                    << "15.00";
    }
    void purchasePriceWithoutDefaultLot()
    {
        QFETCH(QString, cutStock);
        QFETCH(QString, shown);
        TestShop shop;
        auto db = shop.connect();
        addProduct(*db, QStringLiteral("P1"), QStringLiteral("p"), cutStock);
        addLine(*db, QStringLiteral("order1"), QStringLiteral("P1"), QString(), 1, 2, 13);
        addLine(*db, QStringLiteral("order1"), QStringLiteral("P1"), QString(), 1, 2, 14);
        addLine(*db, QStringLiteral("order1"), QStringLiteral("P1"), QStringLiteral("L9"), 1, 2, 99);
        ProductRegister reg(*db);
        // show is called on the model directly, with the product row read through RegisterCursor.
        const ProductShown s = reg.show(RegisterCursor::readRow(*db, QStringLiteral("product"), 1));
        QCOMPARE(s.entry.purchasePrice, shown);
        // Without a default lot the first price is the product's own 25, shown with two decimals.
        QCOMPARE(s.entry.prices[0], QStringLiteral("25.00"));
    }

    // On the quantity basis the level captions show multipliers, from x 1 for level 1 up to x 48
    // for level 5. On the grade basis they become the letters A to E.
    void priceCaptionsFollowTheBasis()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addProduct(*db, QStringLiteral("A1"));
        }
        ProductRegisterWindow w;
        showActive(w);
        QCOMPARE(w.levelCaption(0)->text(), QStringLiteral("x 1"));
        QCOMPARE(w.levelCaption(4)->text(), QStringLiteral("x 48"));
        click(w.button(RegisterWindow::Edit));
        w.typePriceList()->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, so the signal is emitted here as a user's
        // choice would emit it.
        emit w.typePriceList()->activated(1);
        QCOMPARE(w.typePriceEdit()->text(), QStringLiteral("1"));
        QCOMPARE(w.levelCaption(0)->text(), QStringLiteral("A"));
        QCOMPARE(w.levelCaption(4)->text(), QStringLiteral("E"));
    }

    // Only 0 and 1 are kept. Any other text, the empty one included, raises the data-error prompt,
    // sets the flag to 1 and keeps focus on the field. With flag 1 the prices and the purchase
    // price are read-only and the keyed quantity is disabled.
    void stockFlagField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("pricesReadOnly");
        QTest::newRow("0") << "0"
                           << "0" << false << false;
        QTest::newRow("1") << "1"
                           << "1" << false << true;
        QTest::newRow("2") << "2"
                           << "1" << true << true;
        QTest::newRow("letter") << "x"
                                << "1" << true << true;
        QTest::newRow("empty") << ""
                               << "1" << true << true;
    }
    void stockFlagField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(bool, error);
        QFETCH(bool, pricesReadOnly);
        TestShop shop;
        ProductRegisterWindow w;
        showActive(w);
        click(w.button(RegisterWindow::Add));
        w.stockEdit()->setFocus();
        w.stockEdit()->clear();
        QTest::keyClicks(w.stockEdit(), typed);
        // Return commits the typed flag; without an error, focus leaves the field.
        QTest::keyClick(w.stockEdit(), Qt::Key_Return);
        QCOMPARE(w.stockEdit()->text(), after);
        // The list follows the field: its index equals the flag.
        QCOMPARE(w.stockList()->currentIndex(), after.toInt());
        QCOMPARE(shop.prompter.saw(QStringLiteral("ข้อมูลผิดพลาด <Data Error>")), error);
        QCOMPARE(w.stockEdit()->hasFocus(), error);
        QCOMPARE(w.priceEdit(0)->isReadOnly(), pricesReadOnly);
        QCOMPARE(w.purchaseEdit()->isReadOnly(), pricesReadOnly);
        QCOMPARE(w.keyedEdit()->isEnabled(), !pricesReadOnly);
    }

    // The prices of a stock-counted product look read-only (not only refuse typing), and a note
    // in the screen language says where they come from.
    void trackedPricesLookReadOnly_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("note");
        QTest::newRow("th") << "0"
                            << "สินค้าทีเลือกตัดสต๊อค (1) แก้ไขราคาซื้อ หรือราคาขายได้ที่ เมนู ซื้อ -  รับสินค้าเข้าสต๊อค เท่านั้น";
        QTest::newRow("en") << "1"
                            << "Stock-counted product (1): its purchase and selling prices come from the stock receipt"
                               " (menu Back Office › In - Buy)";
        QTest::newRow("lo") << "2"
                            << "ສິນຄ້າທີ່ຕັດສະຕ່ອກ (1): ລາຄາຊື້ ແລະ ລາຄາຂາຍ ມາຈາກໃບຮັບສິນຄ້າເຂົ້າ"
                               " (ເມນູ ຫລັງຮ້ານ Back Office › ນຳສິນຄ້າເຂ້າສະຕ່ອກ)";
    }
    void trackedPricesLookReadOnly()
    {
        QFETCH(QString, language);
        QFETCH(QString, note);
        TestShop shop(language);
        ProductRegisterWindow w;
        showActive(w);
        click(w.button(RegisterWindow::Add));
        // Samples a pixel four pixels in from the left, at mid-height of the rendered field, which
        // gives its background colour.
        auto background = [](QLineEdit *e) {
            const QImage image = e->grab().toImage();
            return image.pixelColor(4, image.height() / 2);
        };
        QVERIFY(!w.priceNote()->isVisible());
        // Editable prices are painted like the name field.
        QCOMPARE(background(w.priceEdit(0)), background(w.nameEdit()));

        // Choosing stock-counted in the list must change both the read-only state and the painted
        // background, and it must show the note.
        w.stockList()->setCurrentIndex(1);
        emit w.stockList()->activated(1);
        QVERIFY(w.priceEdit(0)->isReadOnly());
        QVERIFY(w.priceNote()->isVisible());
        QCOMPARE(w.priceNote()->text(), note);
        QCOMPARE(w.priceEdit(0)->toolTip(), note);
        for (QLineEdit *e : {w.purchaseEdit(), w.priceEdit(0), w.priceEdit(4)})
            QVERIFY(background(e) != background(w.nameEdit()));

        w.stockList()->setCurrentIndex(0);
        emit w.stockList()->activated(0);
        QVERIFY(!w.priceNote()->isVisible());
        QCOMPARE(background(w.priceEdit(0)), background(w.nameEdit()));
    }

    // A choice in the stock list prompts where prices are entered, in the default screen language.
    // Prompts pile up in texts(), so the message for the second choice is read at index 1.
    void stockListTellsWhereToKeyPrices()
    {
        TestShop shop;
        ProductRegisterWindow w;
        showActive(w);
        click(w.button(RegisterWindow::Add));
        w.stockList()->setCurrentIndex(1);
        emit w.stockList()->activated(1);
        QCOMPARE(w.stockEdit()->text(), QStringLiteral("1"));
        QVERIFY(w.priceEdit(3)->isReadOnly());
        QCOMPARE(shop.prompter.texts().value(0),
                 QStringLiteral(
                     "เลือกตัดสต๊อก ไม่สามารถใส่จำนวน และราคาในหน้านี้ได้ \nต้องไปกำหนดที่ เมนู -> หลังร้าน -> รับสินค้าเข้า Stock "));
        w.stockList()->setCurrentIndex(0);
        emit w.stockList()->activated(0);
        QCOMPARE(shop.prompter.texts().value(1), QStringLiteral("เลือกไม่ตัดสต๊อก สามารถใส่จำนวน และราคาได้ที่หน้านี้เลย"));
        QVERIFY(!w.priceEdit(3)->isReadOnly());
        QVERIFY(w.keyedEdit()->isEnabled());
    }

    // In add mode, Return in the level-1 price copies it to levels 2 to 5 and moves focus to level
    // 2.
    void levelOnePriceIsCopiedWhenAdding()
    {
        TestShop shop;
        ProductRegisterWindow w;
        showActive(w);
        click(w.button(RegisterWindow::Add));
        w.priceEdit(0)->setFocus();
        w.priceEdit(0)->setText(QStringLiteral("39.50"));
        QTest::keyClick(w.priceEdit(0), Qt::Key_Return);
        for (int i = 1; i < 5; ++i)
            QCOMPARE(w.priceEdit(i)->text(), QStringLiteral("39.50"));
        QVERIFY(w.priceEdit(1)->hasFocus());
    }

    // After the five prices, Return goes to the keyed quantity when the product is not
    // stock-counted and to the reorder quantity when it is.
    void enterOrder_data()
    {
        QTest::addColumn<QString>("cutStock");
        QTest::addColumn<QString>("quantityField");
        QTest::newRow("not tracked goes to the keyed quantity") << "0"
                                                                << "edProTotal";
        QTest::newRow("tracked goes to the reorder quantity") << "1"
                                                              << "edProRorder";
    }
    void enterOrder()
    {
        QFETCH(QString, cutStock);
        QFETCH(QString, quantityField);
        TestShop shop;
        ProductRegisterWindow w;
        showActive(w);
        click(w.button(RegisterWindow::Add));
        // The flag is set as text, not chosen from the list, and the walk must raise no prompt.
        w.stockEdit()->setText(cutStock);
        QTest::keyClicks(w.codeEdit(), QStringLiteral("E1"));
        const QStringList order{"edProNo",    "edProName", "edProUnit",   "edProGroup",  "edTaxRate", "edCutStock",
                                "edProBrand", "edProType", "edProSearch", "edProBprice", "edPrice1",  "edPrice2",
                                "edPrice3",   "edPrice4",  "edPrice5",    quantityField, "btnSave"};
        // Each Return must move focus to the next name in the order. The loop stops one short, and
        // Save is then checked to hold the focus.
        for (int i = 0; i + 1 < order.size(); ++i) {
            QWidget *f = QApplication::focusWidget();
            QVERIFY(f);
            QCOMPARE(f->objectName(), order.at(i));
            QTest::keyClick(f, Qt::Key_Return);
        }
        QCOMPARE(QApplication::focusWidget()->objectName(), order.last());
        QVERIFY(shop.prompter.texts().isEmpty());
    }

    // EAN-13 needs 13 digits ending in the right check digit. For 885123456789, the digits
    // weighted 1, 3, 1, 3 and so on sum to 132, so the check digit is (10 − 2) mod 10 = 8. That
    // makes 8851234567898 printable, while a code ending in 1, a letter or a wrong length is
    // refused.
    void ean13NeedsThirteenCharacters_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("printed");
        QTest::newRow("12 characters") << "885123456789" << false;
        QTest::newRow("14 characters") << "88512345678901" << false;
        QTest::newRow("13 with a wrong check digit") << "8851234567891" << false;
        QTest::newRow("13 with letters") << "885123456789X" << false;
        QTest::newRow("13 right") << "8851234567898" << true;
    }
    void ean13NeedsThirteenCharacters()
    {
        QFETCH(QString, code);
        QFETCH(bool, printed);
        TestShop shop;
        {
            auto db = shop.connect();
            // A name with a trailing blank and price 1234.5, to see formatting and trimming in the
            // report.
            addProduct(*db, code, QStringLiteral("น้ำดื่ม "), QStringLiteral("0"), 0, QString(), 1234.5);
        }
        int reports = 0;
        QStringList texts;
        // The sink receives each report the window builds; it counts them and keeps the texts of
        // the first page.
        RegisterWindow::setReportSink([&](Report &r) {
            ++reports;
            QVERIFY(r.prepare());
            texts = r.pageTexts(0);
        });
        ProductRegisterWindow w;
        showActive(w);
        click(w.barcodeButton());
        QCOMPARE(w.currentPage(), int(ProductRegisterWindow::BarcodePage));
        // Marks row 2 of the sheet for printing.
        w.rowBox(2)->setChecked(true);
        click(w.ean13Button());
        // The sink is cleared so that no later report reaches these locals after the test returns.
        RegisterWindow::setReportSink({});
        QCOMPARE(reports, printed ? 1 : 0);
        if (printed) {
            // The prompt keeps the name as stored, trailing blank included, and shows the price
            // with a thousands separator and two decimals; the page texts below are matched
            // without that blank.
            QCOMPARE(shop.prompter.texts(), QStringList{QStringLiteral("Product Code : ") + code
                                                        + QStringLiteral("\nProduct Name :น้ำดื่ม \nPrice :1,234.50\n")});
            // name and whole price side by side in each of the four cells of the row
            QCOMPARE(texts.count(QStringLiteral("น้ำดื่ม")), 4);
            QCOMPARE(texts.count(QStringLiteral("1,234.50")), 4);
        } else {
            // A refused code shows one message and builds no report.
            QCOMPARE(shop.prompter.texts(), QStringList{QStringLiteral("Not Ean13 format...")});
        }
    }

    // Code 128 takes any text, letters and dash included. Cells 1 and 40 are marked, and each gets
    // one barcode, with no report errors.
    void code128PrintsAnyCode()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addProduct(*db, QStringLiteral("ab-12"), QStringLiteral("สบู่"), QStringLiteral("0"), 0, QString(), 20);
        }
        int barcodes = 0;
        RegisterWindow::setReportSink([&](Report &r) {
            QVERIFY(r.prepare());
            QVERIFY(r.errors().isEmpty());
            for (const PreparedItem &i : r.pages().at(0).items)
                barcodes += i.barcode ? 1 : 0;
        });
        ProductRegisterWindow w;
        showActive(w);
        click(w.barcodeButton());
        w.barcodeBox(1)->setChecked(true);
        w.barcodeBox(40)->setChecked(true);
        click(w.code128Button());
        RegisterWindow::setReportSink({});
        QCOMPARE(barcodes, 2);
    }

    // The caption prints the name and the whole price; a long name is cut, never the price,
    // and no caption reaches into the bars of its own cell or of the cell below.
    void barcodeCaptionKeepsThePrice_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("priceText");
        QTest::addColumn<bool>("nameWhole");
        // A short name fits whole. A long name in English, Thai or Lao must be cut, while the
        // price is kept whole at every size up to 99,999.99.
        QTest::newRow("short name") << "Soap" << 20.0 << "20.00" << true;
        QTest::newRow("long English name")
            << "Premium jasmine rice extra long grain 5 kg bag" << 1234.5 << "1,234.50" << false;
        QTest::newRow("long Thai name") << QStringLiteral("น้ำปลาแท้ตราปลาหมึกขวดใหญ่พิเศษ 750 มล.") << 45.0 << "45.00"
                                        << false;
        QTest::newRow("long Lao name") << QStringLiteral("ເຂົ້າໜຽວຫອມມະລິພິເສດຖົງໃຫຍ່ 5 ກິໂລ") << 99999.99 << "99,999.99"
                                       << false;
        // A short Thai name with marks above its letters must still fit whole.
        QTest::newRow("Thai name with marks") << QStringLiteral("น้ำดื่ม") << 7.0 << "7.00" << true;
    }
    void barcodeCaptionKeepsThePrice()
    {
        QFETCH(QString, name);
        QFETCH(double, price);
        QFETCH(QString, priceText);
        QFETCH(bool, nameWhole);
        Report r;
        // Cell 0 and the cell under it are the only cells printed.
        ProductBarcodeSheet::Cells cells{};
        cells[0] = true;
        cells[4] = true; // the cell below
        QVERIFY(ProductBarcodeSheet::build(r, ProductBarcodeSheet::Symbology::Ean13, QStringLiteral("8851234567898"),
                                           name, price, cells));
        QVERIFY(r.prepare());
        QVERIFY(r.errors().isEmpty());
        QList<QRectF> bars;
        QList<PreparedItem> captions;
        // Bars and captions are split apart. Captions come name first, then price, for each cell
        // in cell order.
        for (const PreparedItem &i : r.pages().at(0).items) {
            if (i.barcode)
                bars << i.rect;
            else
                captions << i;
        }
        QCOMPARE(bars.size(), 2);
        QCOMPARE(captions.size(), 4);
        for (int cell = 0; cell < 2; ++cell) {
            const PreparedItem &namePart = captions.at(cell * 2);
            const PreparedItem &pricePart = captions.at(cell * 2 + 1);
            QCOMPARE(pricePart.text, priceText);
            QVERIFY(!namePart.text.isEmpty());
            // The shown name is a non-empty prefix of the full name.
            QVERIFY(name.startsWith(namePart.text));
            QCOMPARE(namePart.text == name, nameWhole);
            // The name ends at or before the point where the price starts, allowing 0.01 for
            // rounding.
            QVERIFY(namePart.rect.right() <= pricePart.rect.left() + 0.01);
            for (const QRectF &b : bars) {
                QVERIFY(!namePart.rect.intersects(b));
                QVERIFY(!pricePart.rect.intersects(b));
            }
        }
        // The first cell's bars end above the caption of the cell below.
        QVERIFY(bars.at(0).bottom() <= captions.at(2).rect.top());
        // When this environment variable names a folder, the laid-out page is also saved there as
        // a PNG at 150 dpi for inspection.
        const QString out = qEnvironmentVariable("RANKHA_LAYOUT_PNG");
        if (!out.isEmpty()) {
            QDir().mkpath(out);
            QVERIFY(r.savePng(
                QDir(out).filePath(
                    QStringLiteral("barcode-sheet-%1-p%2.png").arg(QTest::currentDataTag(), QStringLiteral("%1"))),
                150));
        }
    }

    // Each row gives the top of the caption line, the left edge of the bars and the left edge of
    // the caption for one cell. Cells run four to a row, so cell 6 is row 2, column 2. Yet the
    // column lefts 6, 160, 322 and 482 lie 154, 162 and 160 apart, and rows 1 to 2 differ by 64
    // while rows 6 to 7 differ by 63, which no fixed step gives.
    void barcodeCellsArePlacedByTheirTable_data()
    {
        QTest::addColumn<int>("cell");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("barcodeLeft");
        QTest::addColumn<double>("captionLeft");
        QTest::newRow("1") << 1 << 32.0 << 6.0 << 16.0;
        QTest::newRow("4") << 4 << 32.0 << 482.0 << 492.0;
        QTest::newRow("6") << 6 << 96.0 << 160.0 << 170.0;
        QTest::newRow("23") << 23 << 345.0 << 322.0 << 332.0;
        QTest::newRow("27") << 27 << 408.0 << 322.0 << 332.0;
        QTest::newRow("40") << 40 << 595.0 << 482.0 << 492.0;
    }
    void barcodeCellsArePlacedByTheirTable()
    {
        QFETCH(int, cell);
        QFETCH(double, top);
        QFETCH(double, barcodeLeft);
        QFETCH(double, captionLeft);
        Report r;
        ProductBarcodeSheet::Cells cells{};
        // Cells are numbered from 1 in the data and from 0 in the array.
        cells[cell - 1] = true;
        QVERIFY(ProductBarcodeSheet::build(r, ProductBarcodeSheet::Symbology::Code128, QStringLiteral("X1"),
                                           QStringLiteral("n"), 5, cells));
        // Cells are laid out in the page header band: one barcode and two texts for the single
        // marked cell.
        const auto &items = r.pageHeader().items();
        QCOMPARE(int(items.size()), 3);
        QCOMPARE(items.at(0)->kind(), ReportItem::Kind::Barcode);
        // the bars start below the caption and end above the next row
        QCOMPARE(items.at(0)->geometry(), QRectF(barcodeLeft, top + 16, 136, 42));
        QCOMPARE(items.at(1)->kind(), ReportItem::Kind::Text);
        QCOMPARE(items.at(2)->kind(), ReportItem::Kind::Text);
        // name and price share the caption line within the caption width
        QCOMPARE(items.at(1)->geometry().y(), top);
        QVERIFY(items.at(1)->geometry().left() >= captionLeft);
        // The caption is 116 wide, ten inside each side of the 136-wide bars; for cell 1 the bars
        // span 6 to 142 and the caption 16 to 132.
        QVERIFY(items.at(2)->geometry().right() <= captionLeft + 116 + 0.01);
        // A header 673 high holds the lowest row: cell 40's bars end at 595 + 16 + 42 = 653.
        QCOMPARE(r.pageHeader().height(), 673.0);
        QCOMPARE(r.pageFooter().height(), 56.0);
        QVERIFY(qAbs(r.bandWidth() - 718) < 1);
        QVERIFY(r.prepare());
        // Everything fits on one page.
        QCOMPARE(r.pageCount(), 1);
    }

    // Search by name ignores letter case, so ch finds Cherry. Return completes the text and moves
    // focus to Back, and Back returns to the detail page on the found row with the buttons enabled
    // again.
    void searchLocatesAndGoesBack()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addProduct(*db, QStringLiteral("A1"), QStringLiteral("Banana"));
            addProduct(*db, QStringLiteral("A2"), QStringLiteral("apple"));
            addProduct(*db, QStringLiteral("A3"), QStringLiteral("Cherry"));
        }
        ProductRegisterWindow w;
        showActive(w);
        click(w.button(RegisterWindow::Search));
        SearchPanel *p = w.findChild<SearchPanel *>();
        QCOMPARE(w.currentPage(), int(ProductRegisterWindow::SearchPage));
        // While the search page is open, Add-copy is off.
        QVERIFY(!w.button(RegisterWindow::AddCopy)->isEnabled());
        p->setChoice(1); // by name
        QTest::keyClicks(p->searchText(), QStringLiteral("ch"));
        QCOMPARE(p->currentCode(), QStringLiteral("A3"));
        QTest::keyClick(p->searchText(), Qt::Key_Return);
        QCOMPARE(p->searchText()->text(), QStringLiteral("Cherry"));
        QVERIFY(p->backButton()->hasFocus());
        QTest::keyClick(p->backButton(), Qt::Key_Return);
        QCOMPARE(w.currentPage(), int(ProductRegisterWindow::DetailPage));
        QCOMPARE(w.codeEdit()->text(), QStringLiteral("A3"));
        // A3 is the third of three rows.
        QCOMPARE(w.recordCounter()->text(), QStringLiteral("  NO. :3/3"));
        for (RegisterWindow::Button b :
             {RegisterWindow::Add, RegisterWindow::AddCopy, RegisterWindow::Edit, RegisterWindow::Delete})
            QVERIFY(w.button(b)->isEnabled());
    }

    // The usage label attaches only in edit mode; in normal mode the same call leaves the line
    // empty.
    void usageLabelAttachesOnlyWhileEditing()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addProduct(*db, QStringLiteral("A1"));
            db->exec(QStringLiteral("INSERT INTO how (how_no, how_type, how_to1, how_to2, how_to3, how_to4)"
                                    " VALUES ('H1', 'กิน', 'เด็ก 1 ช้อน', 'ผู้ใหญ่ 2 ช้อน', '3 ช้อน', 'วันละ 3 ครั้ง')"));
        }
        ProductRegisterWindow w;
        showActive(w);
        w.showPage(ProductRegisterWindow::UsagePage);
        w.attachUsageLabel(0);
        QVERIFY(w.howLine()->text().isEmpty());
        click(w.button(RegisterWindow::Edit));
        w.showPage(ProductRegisterWindow::UsagePage);
        QCOMPARE(w.usageGrid()->model()->rowCount(), 1);
        w.attachUsageLabel(0);
        // The line joins how_no, how_type and how_to4, each separated by three blanks.
        QCOMPARE(w.howLine()->text(), QStringLiteral("H1   กิน   วันละ 3 ครั้ง"));
        click(w.button(RegisterWindow::Save));
        auto db = shop.connect();
        // Saving the edit stores the attached usage code.
        QCOMPARE(stored(*db, QStringLiteral("how_no"), QStringLiteral("A1")).toString(), QStringLiteral("H1"));
    }

    void mixedGroupFillsItsPrices()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addProduct(*db, QStringLiteral("A1"));
            // One mix group M1, with quantities 10, 20 and 30 and prices 9.5, 9 and 8.25.
            db->exec(QStringLiteral(
                "INSERT INTO scale_mix (auto, pro_mix, pro_qty1, pro_qty2, pro_qty3, pro_price1, pro_price2,"
                " pro_price3) VALUES (1, 'M1', 10, 20, 30, 9.5, 9, 8.25)"));
        }
        ProductRegisterWindow w;
        showActive(w);
        click(w.button(RegisterWindow::Edit));
        w.showPage(ProductRegisterWindow::MixPage);
        const int i = w.mixGroupList()->findText(QStringLiteral("M1"));
        QVERIFY(i > 0);
        w.mixGroupList()->setCurrentIndex(i);
        // The choice is made by calling chooseMixGroup, which fills captions and prices from the
        // group.
        w.chooseMixGroup(i);
        // The level-2 caption shows the group's second quantity, 20.
        QCOMPARE(w.mixQuantityCaption(1)->text(), QStringLiteral("จำนวน >= 20"));
        QCOMPARE(w.mixPriceEdit(2)->text(), QStringLiteral("8.25"));
        // A cleared price is stored as 0, while the other two keep the group's values.
        w.mixPriceEdit(1)->clear();
        click(w.button(RegisterWindow::Save));
        auto db = shop.connect();
        QCOMPARE(stored(*db, QStringLiteral("pro_mix"), QStringLiteral("A1")).toString(), QStringLiteral("M1"));
        QCOMPARE(stored(*db, QStringLiteral("price1_mix"), QStringLiteral("A1")).toDouble(), 9.5);
        QCOMPARE(stored(*db, QStringLiteral("price2_mix"), QStringLiteral("A1")).toDouble(), 0.0);
        QCOMPARE(stored(*db, QStringLiteral("price3_mix"), QStringLiteral("A1")).toDouble(), 8.25);
    }

    // Deleting a product keeps the invoice lines that name it.
    void deleteKeepsDocumentLines()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addProduct(*db, QStringLiteral("A1"));
            addProduct(*db, QStringLiteral("A2"));
            addLine(*db, QStringLiteral("invoice1"), QStringLiteral("A1"), QString(), 1, 1);
        }
        ProductRegisterWindow w;
        showActive(w);
        // The confirmation is answered Yes ahead of time.
        shop.prompter.answers = {Prompter::Answer::Yes};
        click(w.button(RegisterWindow::Delete));
        QCOMPARE(shop.prompter.texts(), QStringList{QStringLiteral("ต้องการลบข้อมูลนี้ ?")});
        // One row is left, and the window moves on to A2.
        QCOMPARE(w.cursor().count(), 1);
        QCOMPARE(w.codeEdit()->text(), QStringLiteral("A2"));
        auto db = shop.connect();
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM invoice1 WHERE pro_no = 'A1'")).toInt(), 1);
    }

    // AddCopy fills the form from A2, code included. Cancel must return to normal mode on A2, the
    // row shown when the copy began, with the code read-only again.
    void cancelReturnsToTheRememberedRow()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addProduct(*db, QStringLiteral("A1"), QStringLiteral("first"));
            addProduct(*db, QStringLiteral("A2"), QStringLiteral("second"));
        }
        ProductRegisterWindow w;
        showActive(w);
        click(w.button(RegisterWindow::Next));
        click(w.button(RegisterWindow::AddCopy));
        QCOMPARE(w.codeEdit()->text(), QStringLiteral("A2"));
        QCOMPARE(w.nameEdit()->text(), QStringLiteral("second"));
        click(w.button(RegisterWindow::Cancel));
        QCOMPARE(w.modeName(), QStringLiteral("normal"));
        QCOMPARE(w.codeEdit()->text(), QStringLiteral("A2"));
        QVERIFY(w.codeEdit()->isReadOnly());
    }

    // The picture is saved as the trimmed code plus .jpg in the picture folder. A code with a
    // parent step, a slash or a drive colon, or one with nothing left after trimming, is refused.
    void pictureNameMustStayInItsFolder_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("copied");
        QTest::newRow("plain") << "8851234567892" << true;
        QTest::newRow("trimmed") << " P1 " << true;
        QTest::newRow("parent") << "../x" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("drive") << "c:x" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "   " << false;
    }
    void pictureNameMustStayInItsFolder()
    {
        QFETCH(QString, code);
        QFETCH(bool, copied);
        TestShop shop;
        // A 16×16 blue JPEG written under the shop root is the file the chooser returns.
        const QString source = shop.root() + QStringLiteral("/pick.jpg");
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(source, "JPG"));
        // The file chooser is replaced so it returns that file without a dialog, and it is reset
        // after use so later tests get the default.
        RegisterWindow::setFileChooser([&](QWidget *, const QString &) { return source; });
        ProductRegisterWindow w;
        showActive(w);
        click(w.button(RegisterWindow::Add));
        w.codeEdit()->setText(code);
        // Clicking the picture opens the picture page.
        QTest::mouseClick(w.findChild<QLabel *>(QStringLiteral("imgProduct")), Qt::LeftButton);
        QCOMPARE(w.currentPage(), int(ProductRegisterWindow::PicturePage));
        click(w.findChild<QPushButton *>(QStringLiteral("btnPictureOpen")));
        click(w.findChild<QPushButton *>(QStringLiteral("btnPictureUse")));
        RegisterWindow::setFileChooser({});
        const QString target =
            ProductRegister::pictureFolder() + QStringLiteral("/") + code.trimmed() + QStringLiteral(".jpg");
        if (copied) {
            QVERIFY(QFile::exists(target));
            QCOMPARE(w.currentPage(), int(ProductRegisterWindow::DetailPage));
            QCOMPARE(w.pictureCaption()->text(), code.trimmed() + QStringLiteral(".jpg"));
            QVERIFY(shop.prompter.texts().isEmpty());
        } else {
            QCOMPARE(shop.prompter.texts().size(), 1);
            QVERIFY(shop.prompter.texts().at(0).contains(QStringLiteral("ใช้เป็นชื่อแฟ้มรูปภาพไม่ได้")));
            QCOMPARE(w.currentPage(), int(ProductRegisterWindow::PicturePage));
            // For a refused name, nothing is written to the program folder or the picture folder.
            QVERIFY(!QFile::exists(Paths::programFolder() + QStringLiteral("/x.jpg")));
            QCOMPARE(QDir(ProductRegister::pictureFolder()).entryList({QStringLiteral("*.jpg")}).size(), 0);
        }
    }

    // UPDATE of product fails with the message refused here. The save must show that error, stay
    // in edit mode with the typed name, and leave the row as stored.
    void failedWriteKeepsTheModeAndShowsTheError()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addProduct(*db, QStringLiteral("A1"));
            TestShop::refuseWrites(*db, QStringLiteral("product"), QStringLiteral("UPDATE"),
                                   QStringLiteral("refused here"));
        }
        ProductRegisterWindow w;
        showActive(w);
        click(w.button(RegisterWindow::Edit));
        w.nameEdit()->setText(QStringLiteral("new name"));
        click(w.button(RegisterWindow::Save));
        QCOMPARE(shop.prompter.texts().size(), 1);
        QVERIFY(shop.prompter.texts().at(0).contains(QStringLiteral("refused here")));
        QCOMPARE(w.modeName(), QStringLiteral("edit"));
        QCOMPARE(w.nameEdit()->text(), QStringLiteral("new name"));
        auto db = shop.connect();
        QCOMPARE(stored(*db, QStringLiteral("pro_name"), QStringLiteral("A1")).toString(), QStringLiteral("product"));
    }

    // A1 has no picture file, so the caption reads Not Found.
    void missingPictureShowsNotFound()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addProduct(*db, QStringLiteral("A1"));
        }
        ProductRegisterWindow w;
        showActive(w);
        QCOMPARE(w.pictureCaption()->text(), QStringLiteral("Not Found ..."));
    }
};

// QTEST_MAIN builds a QApplication, which the windows in these tests need.
QTEST_MAIN(TestProductRegister)
#include "tst_productregister.moc"
