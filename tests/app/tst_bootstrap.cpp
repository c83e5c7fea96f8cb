#include "TestShop.h"
#include "app/Bootstrap.h"
#include "app/MainWindow.h"
#include "core/AppContext.h"
#include "core/Paths.h"

#include <QAction>
#include <QFile>
#include <QTest>
#include <memory>

class TestBootstrap : public QObject
{
    Q_OBJECT
private slots:
    // A delivered shop starts with the two information messages, the settings read and the
    // menu in the screen language.
    void startsOnADeliveredShop()
    {
        TestShop shop(QStringLiteral("1"));
        {
            auto db = shop.connect();
            db->exec(QStringLiteral("update tanisys set of_name = 'Corner Shop', have_vat = '1', lang_bill = '2'"));
        }
        AppContext::reset();
        std::unique_ptr<MainWindow> w(Bootstrap::start());
        QVERIFY(w);
        const AppContext &ctx = AppContext::instance();
        QCOMPARE(shop.prompter.texts(), (QStringList{QStringLiteral(" 11") + ctx.databasePath, ctx.libraryPath}));
        QCOMPARE(ctx.shopName, QStringLiteral("Corner Shop"));
        QCOMPARE(ctx.screenLanguage, QStringLiteral("1"));
        QCOMPARE(ctx.billLanguage, QStringLiteral("2"));
        QCOMPARE(ctx.haveVat, QStringLiteral("1"));
        QCOMPARE(ctx.userType, 1);
        QCOMPARE(ctx.documentMode, 0);
        QCOMPARE(w->item(QStringLiteral("mmpos_quick"))->text(), QStringLiteral("P.O.S quick"));
        QVERIFY(!w->isItemEnabled(QStringLiteral("mmref_product")));
    }

    // A database file that is not one of this program's ends the start with a message that
    // names it, and the file is left as it was.
    void refusesAForeignFile()
    {
        if (TestShop::onServer())
            QSKIP("about a shop file; a server database is checked the same way when it opens");
        TestShop shop;
        QFile f(shop.databasePath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(2048, 'z'));
        f.close();
        AppContext::reset();
        std::unique_ptr<MainWindow> w(Bootstrap::start());
        QVERIFY(!w);
        QVERIFY(shop.prompter.texts().last().contains(shop.databasePath()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray(2048, 'z'));
    }
};

QTEST_MAIN(TestBootstrap)
#include "tst_bootstrap.moc"
