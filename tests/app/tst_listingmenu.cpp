/*
 * Builds each report listing window straight from its WindowRegistry factory and checks the
 * window's object name, a part of its title and the selector it leaves in AppContext. Each row
 * pairs a menu item with the form it must build. Several items build the same form and differ only
 * in title and selector. Every row gets a fresh TestShop, and the window is deleted when the row
 * ends.
 */
#include "TestShop.h"

#include "app/WindowRegistry.h"
#include "core/AppContext.h"

#include <QTest>
#include <QWidget>
#include <memory>

// Every listing item of the report menu opens its real window and sets its selector.
class TestListingMenu : public QObject
{
    Q_OBJECT
private slots:
    void opens_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("title");
        QTest::newRow("sales by date and time") << "mmrep_out_stock_date"
                                                << "Trbuy_sale_name"
                                                << "รายงานการขาย";
        QTest::newRow("sales with product") << "mmrep_out_stock_pro"
                                            << "Trbuy_sale_pro"
                                            << "รายงานการขาย";
        QTest::newRow("purchases by S/N") << "mmrep_in_stock_sn"
                                          << "Trbuy_sale_lod_sn"
                                          << "รายการซื้อ";
        QTest::newRow("sales by S/N") << "mmrep_out_stock_sn"
                                      << "Trbuy_sale_lod_sn"
                                      << "รายการขาย";
        QTest::newRow("input VAT") << "mmrep_tax_in_stock"
                                   << "Rep_Vat"
                                   << "ภาษีซื้อ";
        QTest::newRow("output VAT") << "mmrep_tax_out_stock"
                                    << "Rep_Vat"
                                    << "รายงานภาษีขาย";
        QTest::newRow("best buy") << "mmrep_best_buy"
                                  << "Best_Buy"
                                  << "สินค้าที่ซื้อมาก";
        QTest::newRow("best sale") << "mmrep_best_sale"
                                   << "Best_Buy"
                                   << "สินค้าที่ขายดี";
        QTest::newRow("value") << "mmrep_in_out"
                               << "profit"
                               << "มูลค่าซื้อ";
        QTest::newRow("profit before VAT") << "mmrep_profit"
                                           << "rep_profit"
                                           << "กำไร";
    }
    void opens()
    {
        QFETCH(QString, item);
        QFETCH(QString, form);
        QFETCH(QString, title);
        TestShop shop;
        // find gives an empty factory for an unknown item, which fails the row with the item's
        // name.
        const WindowFactory factory = WindowRegistry::find(item);
        QVERIFY2(factory, qPrintable(item));
        // Both factory arguments are null, so the window has no parent and the unique_ptr alone
        // owns it.
        std::unique_ptr<QWidget> w(factory(nullptr, nullptr));
        QVERIFY(w);
        QCOMPARE(w->objectName(), form);
        QVERIFY2(w->windowTitle().contains(title), qPrintable(w->windowTitle()));
        const AppContext &ctx = AppContext::instance();
        // Selectors are checked only for items that share a form with another item; for example,
        // output VAT must set 1 and input VAT must set 0.
        if (item == QLatin1String("mmrep_tax_out_stock"))
            QCOMPARE(ctx.vatReportSelector, 1);
        if (item == QLatin1String("mmrep_tax_in_stock"))
            QCOMPARE(ctx.vatReportSelector, 0);
        if (item == QLatin1String("mmrep_best_sale"))
            QCOMPARE(ctx.bestListSelector, 1);
        if (item == QLatin1String("mmrep_out_stock_sn"))
            QCOMPARE(ctx.serialListSelector, QStringLiteral("1"));
        // Fits the smallest screen.
        w->resize(1024, 768);
        // The minimum size hint, not the current size, decides whether the window can shrink to
        // the smallest screen.
        QVERIFY(w->minimumSizeHint().width() <= 1024 && w->minimumSizeHint().height() <= 768);
    }
};

QTEST_MAIN(TestListingMenu)
#include "tst_listingmenu.moc"
