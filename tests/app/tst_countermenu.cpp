// The hidden detailed-counter item of the menu opens the detailed counter pos_sql, one window
// at a time.

#include "TestShop.h"

#include "app/MainWindow.h"
#include "pos/ui/QuickPosWindow.h"

#include <QApplication>
#include <QTest>

class TestCounterMenu : public QObject
{
    Q_OBJECT

    static QList<QuickPosWindow *> openCounters()
    {
        QList<QuickPosWindow *> found;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *c = qobject_cast<QuickPosWindow *>(w); c && c->isVisible())
                found << c;
        }
        return found;
    }

private slots:
    void detailedCounterOpensOnce()
    {
        TestShop shop;
        MainWindow main;
        main.choose(QStringLiteral("mmpos_sql"));
        QCOMPARE(openCounters().size(), 1);
        QuickPosWindow *w = openCounters().first();
        QCOMPARE(w->objectName(), QStringLiteral("pos_sql"));
        QCOMPARE(w->variant(), QuickPosWindow::Variant::Detailed);
        QVERIFY(w->width() <= 1024 && w->height() <= 768);

        // Chosen again, the open window comes to the front; no second window.
        main.choose(QStringLiteral("mmpos_sql"));
        QCOMPARE(openCounters().size(), 1);
        QCOMPARE(openCounters().first(), w);

        // Closed, it opens again.
        shop.prompter.answers = {Prompter::Answer::Yes}; // the close question
        w->close();
        QTRY_COMPARE(openCounters().size(), 0);
        main.choose(QStringLiteral("mmpos_sql"));
        QTRY_COMPARE(openCounters().size(), 1);
        shop.prompter.answers = {Prompter::Answer::Yes};
        openCounters().first()->close();
    }
};

QTEST_MAIN(TestCounterMenu)
#include "tst_countermenu.moc"
