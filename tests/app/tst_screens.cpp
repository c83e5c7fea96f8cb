// Every window of the main menu, opened as the menu opens it, on a demonstration shop in Thai,
// English and Lao: its frame (title bar and border reckoned in) lies inside 1024 x 768, and on
// English and Lao screens no visible caption is written in Thai script, but for the texts listed
// in tst_screens_thai.txt beside this file (texts that stay Thai on purpose, and Thai data).

#include "../pos/QuickPosFixture.h"
#include "TestShop.h"

#include "app/MainWindow.h"
#include "app/MenuTable.h"
#include "core/AppContext.h"
#include "core/Rights.h"
#include "demo/DemoGenerator.h"
#include "widgets/ScreenFit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeView>

namespace {

bool hasThai(const QString &s)
{
    for (const QChar c : s) {
        if (c.unicode() >= 0x0E00 && c.unicode() <= 0x0E7F)
            return true;
    }
    return false;
}

// The allowed Thai texts of one screen language, read from the list: one text a line (compared
// trimmed, with or without its "&"); a line starting with "*" allows every caption that contains
// the rest of the line; a line starting with "lo:" holds only on Lao screens; "#" starts a
// comment.
struct Allowed
{
    QSet<QString> exact;
    QStringList parts;

    bool allows(QString text) const
    {
        text = text.trimmed();
        if (exact.contains(text) || exact.contains(QString(text).remove(u'&')))
            return true;
        for (const QString &p : parts) {
            if (text.contains(p))
                return true;
        }
        return false;
    }
};

Allowed readAllowed(const QString &language)
{
    Allowed a;
    QFile f(QStringLiteral(RANKHA_SOURCE_DIR "/tests/app/tst_screens_thai.txt"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("the list of allowed Thai texts cannot be read");
    for (const QString &raw : QString::fromUtf8(f.readAll()).split(u'\n')) {
        QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(QLatin1String("lo:"))) {
            if (language != QLatin1String("2"))
                continue;
            line = line.mid(3).trimmed();
        }
        if (line.startsWith(u'*'))
            a.parts << line.mid(1).trimmed();
        else
            a.exact.insert(line);
    }
    return a;
}

// The captions a user sees in a window: title, labels, buttons, group boxes, list choices, tabs,
// grid headers.
QList<QPair<QString, QString>> visibleCaptions(QWidget *window)
{
    QList<QPair<QString, QString>> out;
    out << qMakePair(QStringLiteral("title"), window->windowTitle());
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        const QString name =
            w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        if (auto *l = qobject_cast<QLabel *>(w))
            out << qMakePair(name, l->text());
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            out << qMakePair(name, b->text());
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            out << qMakePair(name, g->title());
        else if (auto *c = qobject_cast<QComboBox *>(w); c && !c->isEditable()) {
            // the choices of a list (an editable list holds typed data)
            for (int i = 0; i < c->count(); ++i)
                out << qMakePair(name + QStringLiteral(" item"), c->itemText(i));
        }
        if (auto *t = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < t->count(); ++i) {
                if (t->isTabVisible(i))
                    out << qMakePair(name + QStringLiteral(" tab"), t->tabText(i));
            }
        }
        QHeaderView *header = nullptr;
        if (auto *v = qobject_cast<QTableView *>(w))
            header = v->horizontalHeader();
        else if (auto *v = qobject_cast<QTreeView *>(w))
            header = v->header();
        if (header && header->isVisibleTo(window) && header->model()) {
            for (int c = 0; c < header->count(); ++c) {
                if (!header->isSectionHidden(c))
                    out << qMakePair(name + QStringLiteral(" header"),
                                     header->model()->headerData(c, Qt::Horizontal).toString());
            }
        }
    }
    return out;
}

QList<QWidget *> openWindows()
{
    QList<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !qobject_cast<QMenu *>(w) && w->objectName() != QLatin1String("main"))
            out << w;
    }
    return out;
}

// Whether an item sits on the delivered menu (neither it nor a submenu above it hidden).
bool onMenu(const MenuEntry &e)
{
    if (e.hidden)
        return false;
    if (!*e.parent)
        return true;
    for (const MenuEntry &p : MenuTable::entries()) {
        if (QLatin1String(p.name) == QLatin1String(e.parent))
            return onMenu(p);
    }
    return false;
}

} // namespace

class TestScreens : public QObject
{
    Q_OBJECT
private slots:
    void everyWindowFitsAndSpeaksTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("th") << "0";
        QTest::newRow("en") << "1";
        QTest::newRow("lo") << "2";
    }
    void everyWindowFitsAndSpeaksTheLanguage()
    {
        QFETCH(QString, language);
        TestShop shop(language);
        {
            auto db = shop.connect();
            if (TestShop::onServer()) {
                // The generator writes through the file engine; a few rows stand in for it.
                QuickPosFixture::addProduct(*db, {QStringLiteral("P1"), QStringLiteral("น้ำดื่ม 600 มล."), 10});
                QuickPosFixture::addCustomer(*db, QStringLiteral("C01"), QStringLiteral("ลูกค้าหนึ่ง"),
                                             QStringLiteral("021234567"));
            } else {
                DemoOptions o;
                o.scale = 12;
                o.years = 1;
                o.endDate = QDate::currentDate();
                DemoGenerator(*db).generate(o);
            }
        }
        const Allowed allowed = readAllowed(language);
        const bool checkScript = language != QLatin1String("0");
        const QString shots = qEnvironmentVariable("RANKHA_SCREENSHOTS");
        QStringList faults;

        MainWindow main;
        main.applyRights(UserRights::all());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        if (!ScreenFit::fits(ScreenFit::frameOf(main.pos(), main.size())))
            faults << QStringLiteral("main: frame outside the screen");
        for (const MenuEntry &e : MenuTable::entries()) {
            const QString text = main.item(QString::fromLatin1(e.name))->text();
            if (checkScript && onMenu(e) && hasThai(text) && !allowed.allows(text))
                faults << QStringLiteral("menu %1: %2").arg(QString::fromLatin1(e.name), text);
        }
        if (checkScript && hasThai(main.windowTitle()))
            faults << QStringLiteral("main title: ") + main.windowTitle();

        for (const MenuEntry &e : MenuTable::entries()) {
            const QString item = QString::fromLatin1(e.name);
            if (e.kind != MenuEntry::Action || item == QLatin1String("mmEXIT") || item == QLatin1String("mmbook"))
                continue;
            const QList<QWidget *> before = openWindows();
            main.choose(item);
            QApplication::processEvents();
            QList<QWidget *> opened;
            for (QWidget *w : openWindows()) {
                if (!before.contains(w))
                    opened << w;
            }
            for (QWidget *w : opened) {
                QVERIFY(QTest::qWaitForWindowExposed(w));
                const QString who = item + QLatin1Char('/') + w->objectName();
                // Placed on purpose: a window left to the window manager may land anywhere.
                if (!w->testAttribute(Qt::WA_Moved))
                    faults << QStringLiteral("%1: not placed on the screen").arg(who);
                const QRect frame = ScreenFit::frameOf(w->pos(), w->size());
                if (!ScreenFit::fits(frame))
                    faults << QStringLiteral("%1: frame %2,%3 %4x%5 outside 1024x768")
                                  .arg(who)
                                  .arg(frame.x())
                                  .arg(frame.y())
                                  .arg(frame.width())
                                  .arg(frame.height());
                if (checkScript && onMenu(e)) {
                    for (const auto &[where, text] : visibleCaptions(w)) {
                        if (hasThai(text) && !allowed.allows(text))
                            faults << QStringLiteral("%1 %2: %3").arg(who, where, text);
                    }
                }
                if (!shots.isEmpty())
                    w->grab().save(QStringLiteral("%1/%2-%3.png").arg(shots, item, language));
            }
            for (QWidget *w : opened) {
                QPointer<QWidget> guard(w);
                w->close();
                if (guard && guard->isVisible())
                    guard->hide();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            shop.prompter.answers.clear();
        }
        for (const QString &f : faults)
            qWarning("%s", qPrintable(f));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults").arg(faults.size())));
    }
};

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
