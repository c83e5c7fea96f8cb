// Makes the window pictures of the hand book: a small demonstration shop in a temporary folder,
// logged in with every right, each window of the menu opened offscreen at 1024 x 768 in Thai,
// English and Lao, saved as <manual>/<th|en|lo>/images/<objectName>.png. A few states get a
// picture of their own (<objectName>-<state>.png): the counter with a bill on it.
//
// Usage: rankha-manual-pictures MANUAL_DIR [th en lo]

#include "app/MainWindow.h"
#include "app/MenuTable.h"
#include "app/help/HelpWindow.h"
#include "app/help/ManualLibrary.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Installer.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "core/Rights.h"
#include "core/Startup.h"
#include "demo/DemoGenerator.h"
#include "widgets/ScreenFit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

QString languageCode(const QString &folder)
{
    if (folder == QLatin1String("en"))
        return QStringLiteral("1");
    if (folder == QLatin1String("lo"))
        return QStringLiteral("2");
    return QStringLiteral("0");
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

// A window's picture with its frame left out: what the user sees inside it.
bool save(QWidget *w, const QString &file)
{
    QApplication::processEvents();
    return w->grab().save(file);
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Types `keys` into the focused control of `w`, then Enter.
void type(QWidget *w, const QString &keys)
{
    for (const QChar ch : keys) {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        QTest::keyClick(target, ch.toLatin1());
    }
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Return);
    settle();
}

struct Made
{
    QStringList pictures;
    QStringList failures;
};

Made picturesFor(const QString &folder, const QString &outDir)
{
    Made made;
    const QString language = languageCode(folder);
    QTemporaryDir root;
    if (!root.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    AppContext::reset();
    Paths::setRoot(root.path());
    InstallOptions o;
    o.adminName = QStringLiteral("admin");
    o.adminPassword = QStringLiteral("manual-Pictures-1");
    o.language = language;
    QString error;
    if (!Installer::install(root.path(), o, &error))
        throw std::runtime_error(("cannot create the demonstration shop: " + error).toStdString());
    AppContext &ctx = AppContext::instance();
    ctx.databasePath = Paths::defaultDatabase();
    QString counterProduct;
    {
        Database db(ctx.databasePath);
        if (!db.open(&error))
            throw std::runtime_error(error.toStdString());
        DemoOptions demo;
        demo.scale = 12;
        demo.years = 1;
        demo.endDate = QDate::currentDate();
        DemoGenerator(db).generate(demo);
        Startup::readSettings(db, ctx);
        counterProduct = db.scalar(QStringLiteral("SELECT pro_no FROM product WHERE cut_stock <> '1' OR pro_total > 5"
                                                  " ORDER BY pro_no"))
                             .toString();
    }
    ctx.screenLanguage = language;
    ctx.billLanguage = language;

    QDir().mkpath(outDir);
    MainWindow main;
    main.applyRights(UserRights::all());
    main.show();
    (void)QTest::qWaitForWindowExposed(&main);
    // The main window stands at the top of the screen; its picture shows the menu bar.
    if (save(&main, outDir + QStringLiteral("/main.png")))
        made.pictures << QStringLiteral("main");

    for (const MenuEntry &e : MenuTable::entries()) {
        const QString item = QString::fromLatin1(e.name);
        if (e.kind != MenuEntry::Action || item == QLatin1String("mmEXIT") || item == QLatin1String("mmbook"))
            continue;
        const QList<QWidget *> before = openWindows();
        main.choose(item);
        settle();
        QList<QWidget *> opened;
        for (QWidget *w : openWindows()) {
            if (!before.contains(w))
                opened << w;
        }
        for (QWidget *w : opened) {
            (void)QTest::qWaitForWindowExposed(w);
            const QString name = w->objectName();
            // Items whose window is not built yet show a stand-in; it gets no picture.
            if (name.isEmpty() || name.startsWith(QLatin1String("placeholder_")) || made.pictures.contains(name))
                continue;
            if (save(w, QStringLiteral("%1/%2.png").arg(outDir, name))) {
                made.pictures << name;
                std::printf("%s %s %s\n", qPrintable(folder), qPrintable(item), qPrintable(name));
            } else {
                made.failures << name;
            }
            // The counter once more with a bill on it: the walk-in customer and one product.
            if (name == QLatin1String("pos_quick") && !counterProduct.isEmpty()) {
                w->activateWindow();
                QApplication::setActiveWindow(w);
                settle();
                type(w, QStringLiteral("0"));
                type(w, counterProduct);
                if (save(w, QStringLiteral("%1/%2-bill.png").arg(outDir, name)))
                    made.pictures << name + QStringLiteral("-bill");
            }
        }
        for (QWidget *w : opened) {
            QPointer<QWidget> guard(w);
            w->close();
            if (guard && guard->isVisible())
                guard->hide();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The hand book itself, at its contents.
    {
        HelpWindow *help = main.openHelp(QStringLiteral("index"));
        settle();
        if (save(help, outDir + QStringLiteral("/help.png")))
            made.pictures << QStringLiteral("help");
        help->close();
    }
    main.hide();
    Paths::setRoot(QString());
    AppContext::reset();
    return made;
}

} // namespace

namespace {

// The offscreen screen cannot raise a window or pass on size hints and says so each time; every other
// message goes on to the standard error as usual.
void quietRaise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support ")))
        return;
    std::fputs(qPrintable(qFormatLogMessage(type, context, message) + QLatin1Char('\n')), stderr);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietRaise);
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fputs("Usage: rankha-manual-pictures MANUAL_DIR [th en lo]\n", stderr);
        return 2;
    }
    const QString manual = args.first();
    QStringList folders = args.mid(1);
    if (folders.isEmpty())
        folders = {QStringLiteral("th"), QStringLiteral("en"), QStringLiteral("lo")};
    // Messages of the windows are recorded, never waited for.
    ScriptedPrompter prompter;
    Prompter::install(&prompter);
    QElapsedTimer timer;
    timer.start();
    int failures = 0;
    for (const QString &folder : folders) {
        try {
            const Made made = picturesFor(folder, QStringLiteral("%1/%2/images").arg(manual, folder));
            failures += int(made.failures.size());
            for (const QString &f : made.failures)
                std::fprintf(stderr, "%s: picture of %s not saved\n", qPrintable(folder), qPrintable(f));
            std::printf("%s: %d pictures\n", qPrintable(folder), int(made.pictures.size()));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(folder), e.what());
            ++failures;
        }
    }
    Prompter::install(nullptr);
    std::printf("pictures made in %.1f s\n", timer.elapsed() / 1000.0);
    return failures == 0 ? 0 : 1;
}
