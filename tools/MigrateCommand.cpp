/*
 * Parses --from and --to, runs Migration::copy with a callback that redraws a percentage on
 * standard error, then prints each table's target row count on standard output and names skipped
 * tables on standard error. Returns 2 for any unknown argument, a flag without a value or a
 * missing endpoint, 1 when the copy reports failure, and 0 otherwise.
 */
#include "MigrateCommand.h"

#include "core/Database.h"
#include "core/Migration.h"

#include <QElapsedTimer>
#include <cstdio>

namespace {

void printError(const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
}

} // namespace

int runMigrateCommand(const QStringList &args)
{
    QString from;
    QString to;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // A flag given as the last argument has no value, so it falls into the error branch like
        // an unknown word.
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--from") && hasValue)
            from = args.at(++i);
        else if (a == QLatin1String("--to") && hasValue)
            to = args.at(++i);
        else {
            printError(QStringLiteral("Unexpected argument: %1").arg(a));
            printError(QStringLiteral("Usage: rankha-admin migrate --from FILE|URI --to URI|FILE"));
            return 2;
        }
    }
    if (from.isEmpty() || to.isEmpty()) {
        printError(QStringLiteral("Usage: rankha-admin migrate --from FILE|URI --to URI|FILE"));
        return 2;
    }
    QElapsedTimer shown;
    shown.start();
    const Migration::Result r = Migration::copy(from, to, [&shown](qint64 done, qint64 total) {
        // Redraws at most every 500 ms, but always once done reaches total, so the last figure
        // shown is 100 %.
        if (shown.elapsed() < 500 && done < total)
            return;
        shown.restart();
        std::fprintf(stderr, "\r%3d %%", total > 0 ? int(done * 100 / total) : 100);
        std::fflush(stderr);
    });
    // Returns the cursor to the start of the line so later messages write over the percentage.
    std::fputs("\r", stderr);
    if (!r.ok) {
        printError(
            QStringLiteral("Migration failed; nothing was written to %1: %2").arg(Database::displayName(to), r.error));
        return 1;
    }
    for (const Migration::TableCount &c : r.counts)
        std::printf("%-16s %10lld rows\n", qPrintable(c.table), static_cast<long long>(c.target));
    for (const QString &t : r.skippedTables)
        printError(QStringLiteral("Left out (not a table of this program): %1").arg(t));
    std::printf("Copied %s to %s\n", qPrintable(Database::displayName(from)), qPrintable(Database::displayName(to)));
    return 0;
}
