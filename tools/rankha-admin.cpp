// rankha-admin: creates a delivered database and seeds demonstration data.
#include "DemoCommand.h"
#include "InitCommand.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("Usage: rankha-admin init --root DIR --admin NAME [--language th|en|lo]\n"
               "       rankha-admin demo ...\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    if (command == QLatin1String("init"))
        return runInitCommand(args);
    if (command == QLatin1String("demo"))
        return runDemoCommand(args);
    return usage();
}
