#include "app/Bootstrap.h"
#include "app/GuardedApplication.h"
#include "app/MainWindow.h"
#include "app/MenuTable.h"
#include "core/Paths.h"
#include "print/ui/ScreenReportOutput.h"
#include "widgets/WidgetPrompter.h"

#include <QLocale>

int main(int argc, char **argv)
{
    // Every event goes through the application's guard: an exception that escapes a window's
    // own handling is shown as a message and the program keeps running.
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rankha"));
    QApplication::setApplicationDisplayName(MenuTable::banner(QStringLiteral("0")));
    Paths::initFromArguments(argc, argv);

    WidgetPrompter prompter;
    Prompter::install(&prompter);
    ScreenReportOutput::makeDefault();

    MainWindow *main = nullptr;
    GuardedApplication::run([&] { main = Bootstrap::start(); });
    if (!main) {
        Prompter::install(nullptr);
        return 1;
    }
    main->show();
    const int rc = app.exec();
    delete main;
    Prompter::install(nullptr);
    return rc;
}
