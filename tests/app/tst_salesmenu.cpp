// The two back-office sale items of the menu open the sales document window in their kind, one
// window at a time.

#include "TestShop.h"

#include "app/MainWindow.h"
#include "core/AppContext.h"
#include "sales/ui/SalesDocumentWindow.h"

#include <QApplication>
#include <QTest>

class TestSalesMenu : public QObject
{
    Q_OBJECT

    static SalesDocumentWindow *openWindow()
    {
        // Returns the last visible SalesDocumentWindow among the top-level widgets, or null when
        // none is visible. The checks below count on at most one being visible at a time.
        SalesDocumentWindow *found = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *s = qobject_cast<SalesDocumentWindow *>(w); s && s->isVisible())
                found = s;
        }
        return found;
    }

private slots:
    void itemsOpenTheirKindOnce_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        // The kind column is the number that both the window's session and
        // AppContext::documentMode must report: 1 for the flat-rate item and 2 for the VAT item.
        QTest::newRow("flat-rate tax") << "mmsale_include" << 1 << "DELIVERY  ORDER";
        QTest::newRow("VAT") << "mmsale_tax" << 2 << "TAX INVOICE";
    }
    void itemsOpenTheirKindOnce()
    {
        QFETCH(QString, item);
        QFETCH(int, kind);
        QFETCH(QString, title);
        TestShop shop;
        // Replaces the window's chooser with one that returns an empty optional for any call. The
        // last step of the test hands back an empty function, so later tests do not inherit it.
        SalesDocumentWindow::setChooser([](QWidget *, const QString &) { return std::optional<QVariantMap>(); });
        MainWindow main;
        main.choose(item);
        SalesDocumentWindow *w = openWindow();
        QVERIFY(w);
        QCOMPARE(w->objectName(), QStringLiteral("mobile"));
        QCOMPARE(w->session().kind(), kind);
        QCOMPARE(AppContext::instance().documentMode, kind);
        QVERIFY(w->windowTitle().contains(title));
        QVERIFY(AppContext::instance().salesDocumentOpen);

        // A second request, of either kind, is refused while the window is open.
        main.choose(QStringLiteral("mmsale_include"));
        main.choose(QStringLiteral("mmsale_tax"));
        // Both refused requests show the same refusal text, so it appears exactly twice, and
        // openWindow still finds the first window.
        QCOMPARE(shop.prompter.texts().count(QStringLiteral("มีหน้านี้เปิดอยู่ ต้องปิดก่อน....")), 2);
        QCOMPARE(openWindow(), w);

        // Closed, it can be opened again.
        w->close();
        // QTRY_VERIFY polls until salesDocumentOpen is cleared or the timeout passes, since the
        // flag need not be cleared by the time close returns.
        QTRY_VERIFY(!AppContext::instance().salesDocumentOpen);
        main.choose(item);
        QVERIFY(openWindow());
        openWindow()->close();
        SalesDocumentWindow::setChooser({});
    }
};

QTEST_MAIN(TestSalesMenu)
#include "tst_salesmenu.moc"
