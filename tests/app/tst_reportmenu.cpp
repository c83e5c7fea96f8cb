/*
 * Opens each report item of the menu through the window registry, one data row per item, on a
 * fresh TestShop. For each one it checks that the registry has a factory, that the factory builds
 * a window with the row's object name, and that the window shows at 1024 x 768 with a minimum size
 * hint inside that size. It also checks that no prompt was shown while the window opened.
 */
#include "TestShop.h"

#include "app/WindowRegistry.h"

#include <QTest>
#include <QWidget>
#include <memory>

// Each report item of the menu opens its own window, not a placeholder.
class TestReportMenu : public QObject
{
    Q_OBJECT
private slots:
    void opens_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("form");
        QTest::newRow("customers") << "mmrep_cust"
                                   << "Trepcust";
        QTest::newRow("suppliers") << "mmrep_supply"
                                   << "Trepsupply";
        QTest::newRow("salespersons") << "mmrep_sale_per"
                                      << "Trepsale";
        QTest::newRow("product list") << "mmrep_pro"
                                      << "rep_product";
        QTest::newRow("reorder") << "mmrep_point"
                                 << "Point";
        QTest::newRow("expiry") << "mmrep_expire"
                                << "expire_product";
        QTest::newRow("stock card") << "mmrep_stockcard"
                                    << "rStock_Card_All";
    }
    void opens()
    {
        QFETCH(QString, item);
        QFETCH(QString, form);
        TestShop shop;
        const WindowFactory factory = WindowRegistry::find(item);
        QVERIFY(factory);
        // Both factory arguments are null here. The unique_ptr owns the window, so each row
        // deletes its window before the next row builds another.
        std::unique_ptr<QWidget> w(factory(nullptr, nullptr));
        QVERIFY(w);
        QCOMPARE(w->objectName(), form);
        w->resize(1024, 768);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Every control fits the 1024 x 768 window.
        QVERIFY(w->minimumSizeHint().width() <= 1024);
        QVERIFY(w->minimumSizeHint().height() <= 768);
        // The prompter records every message it shows, so any entry at all fails the row, even
        // when the window itself came up.
        QVERIFY(shop.prompter.shown.isEmpty());
    }
};

QTEST_MAIN(TestReportMenu)
#include "tst_reportmenu.moc"
