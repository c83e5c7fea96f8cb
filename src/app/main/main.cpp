#include "app/Bootstrap.h"
#include "app/MainWindow.h"
#include "app/MenuTable.h"
#include "core/Paths.h"
#include "print/ui/ScreenReportOutput.h"
#include "widgets/WidgetPrompter.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rankha"));
    QApplication::setApplicationDisplayName(MenuTable::banner(QStringLiteral("0")));
    Paths::initFromArguments(argc, argv);

    WidgetPrompter prompter;
    Prompter::install(&prompter);
    ScreenReportOutput::makeDefault();

    MainWindow *main = Bootstrap::start();
    if (!main)
        return 1;
    main->show();
    const int rc = app.exec();
    delete main;
    Prompter::install(nullptr);
    return rc;
}
