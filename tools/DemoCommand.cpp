/*
 * Implements the demo subcommand of rankha-admin. It parses the arguments into DemoOptions, opens
 * the database that init created under the root, and refuses a shop that already has sales. It
 * then runs DemoGenerator with a progress display on standard error and prints a summary on
 * standard output. It exits with 2 for bad usage, 1 when the database cannot be opened, already
 * has sales or generation throws, and 0 on success.
 */
#include "DemoCommand.h"

#include "core/Database.h"
#include "core/Installer.h"
#include "demo/DemoGenerator.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

namespace {

void printError(const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
}

int usage(const QString &why)
{
    printError(why);
    printError(
        QStringLiteral("Usage: rankha-admin demo --root DIR --scale N [--years Y] [--seed S] [--end dd/mm/yyyy]\n"
                       "Fills the database that 'rankha-admin init' created under DIR with a demonstration\n"
                       "shop of N products and about 100 x N document lines."));
    // Exit code 2 marks a usage error, kept apart from the 1 used for failures after parsing.
    return 2;
}

} // namespace

int runDemoCommand(const QStringList &args)
{
    QString root;
    DemoOptions options;
    bool scaleGiven = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args.at(i);
        // A flag given as the last argument has no value, so it falls through to Unexpected
        // argument.
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (a == QLatin1String("--root") && hasValue) {
            root = args.at(++i);
        } else if (a == QLatin1String("--scale") && hasValue) {
            options.scale = args.at(++i).toInt(&ok);
            // Scale must lie between 1 and 1000000 and years between 1 and 20. A seed only has to
            // parse, and --end must be a valid date in dd/mm/yyyy form.
            ok = ok && options.scale >= 1 && options.scale <= 1000000;
            scaleGiven = true;
        } else if (a == QLatin1String("--years") && hasValue) {
            options.years = args.at(++i).toInt(&ok);
            ok = ok && options.years >= 1 && options.years <= 20;
        } else if (a == QLatin1String("--seed") && hasValue) {
            options.seed = args.at(++i).toULongLong(&ok);
        } else if (a == QLatin1String("--end") && hasValue) {
            options.endDate = QDate::fromString(args.at(++i), QStringLiteral("dd/MM/yyyy"));
            ok = options.endDate.isValid();
        } else {
            return usage(QStringLiteral("Unexpected argument: %1").arg(a));
        }
        // Here i already points at the value, so the message shows the flag together with its bad
        // value.
        if (!ok)
            return usage(QStringLiteral("Bad value for %1: %2").arg(a, args.at(i)));
    }
    if (root.isEmpty())
        return usage(QStringLiteral("--root is missing."));
    if (!scaleGiven)
        return usage(QStringLiteral("--scale is missing."));

    const QString path = QFileInfo(Installer::databasePathUnder(root)).absoluteFilePath();
    Database db(path);
    QString error;
    if (!db.open(&error)) {
        printError(QStringLiteral("Cannot open %1: %2\nCreate it first with 'rankha-admin init --root %3 ...'.")
                       .arg(path, error, root));
        return 1;
    }
    try {
        if (DemoGenerator::holdsSales(db)) {
            printError(
                QStringLiteral("%1 already holds sales; demonstration data goes only into a new shop.").arg(path));
            return 1;
        }
        QElapsedTimer timer;
        timer.start();
        int shown = -1;
        DemoGenerator generator(db);
        const DemoSummary s = generator.generate(options, [&shown](int percent) {
            // Redraws the percentage on one line only when its tens digit changes. After 30 is
            // shown, the values 31 to 39 are skipped and 40 is shown.
            if (percent / 10 != shown / 10) {
                shown = percent;
                std::fprintf(stderr, "\r%3d %%", percent);
                std::fflush(stderr);
            }
            return true;
        });
        // Returns the cursor to the start of the progress line before the summary goes to standard
        // output.
        std::fprintf(stderr, "\r");
        std::printf("%s\n"
                    "  products %d (mixed-sale groups %d), customers %d, suppliers %d, salespersons %d\n"
                    "  receipts %d with %lld lines; counter bills %d and sales documents %d with %lld lines\n"
                    "  counter entries refused for stock %lld; %.1f s\n",
                    qPrintable(path), s.products, s.mixGroups, s.customers, s.suppliers, s.salespersons, s.receipts,
                    static_cast<long long>(s.receiptLines), s.counterBills, s.officeDocuments,
                    static_cast<long long>(s.saleLines), static_cast<long long>(s.refusedLines),
                    double(timer.elapsed()) / 1000.0);
    } catch (const DbError &e) {
        // Both handlers report that nothing was written. DbError carries its own message text, and
        // other exceptions give theirs through what().
        printError(QStringLiteral("Nothing was written: %1").arg(e.message));
        return 1;
    } catch (const std::exception &e) {
        printError(QStringLiteral("Nothing was written: %1").arg(QString::fromUtf8(e.what())));
        return 1;
    }
    return 0;
}
