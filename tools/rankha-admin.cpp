// rankha-admin: creates a delivered database and seeds demonstration data.
#include "DemoCommand.h"
#include "InitCommand.h"
#include "MigrateCommand.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("Usage: rankha-admin init --root DIR --admin NAME [--language th|en|lo]\n"
               "       rankha-admin init --server URI --admin NAME [--root DIR] [--language th|en|lo]\n"
               "       rankha-admin migrate --from FILE|URI --to URI|FILE\n"
               "       rankha-admin demo ...\n",
               stderr);
    // Exit status 2 is returned both when no command word is given and when it matches none of
    // init, migrate or demo.
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // The QCoreApplication must exist before arguments() is called, because the argument list is
    // read from it.
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    // Drops the program path so the first remaining element is the command word.
    args.removeFirst();
    if (args.isEmpty())
        return usage();
    // takeFirst removes the command word, so each run*Command function receives only the options
    // that follow it.
    const QString command = args.takeFirst();
    if (command == QLatin1String("init"))
        return runInitCommand(args);
    if (command == QLatin1String("migrate"))
        return runMigrateCommand(args);
    if (command == QLatin1String("demo"))
        return runDemoCommand(args);
    return usage();
}
