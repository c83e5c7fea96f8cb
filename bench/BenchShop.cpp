/*
 * Builds the benchmarks' database and reads their command line. prepare generates the shop for a
 * scale into the cache folder once, by installing it and filling it with demo data. On every run
 * it copies that shop to a fresh working file, optionally adding covering indexes to the line
 * tables, and removeWorkingCopy deletes the file afterwards. BenchArguments::parse takes its own
 * options out of argv and hands the rest to Google Benchmark.
 */
#include "BenchShop.h"

#include "core/Database.h"
#include "core/Installer.h"
#include "demo/DemoGenerator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

bool BenchShop::prepare(int scale, bool covering)
{
    // Each scale gets its own folder, e.g. scale 10000 uses <cache>/scale10000, so shops of
    // different sizes never replace each other.
    const QString root = QDir(cacheFolder).filePath(QStringLiteral("scale%1").arg(scale));
    const QString cached = Installer::databasePathUnder(root);
    if (!QFile::exists(cached)) {
        std::fprintf(stderr, "Generating the --scale %d shop into %s (once) ...\n", scale, qPrintable(root));
        QDir().mkpath(cacheFolder);
        InstallOptions o;
        o.adminName = QStringLiteral("admin");
        // A throw-away password: the shop is only read and written by the benchmarks.
        o.adminPassword = QString::number(QRandomGenerator::system()->generate64(), 36) + QStringLiteral("-Aa1");
        QString error;
        if (!Installer::install(root, o, &error)) {
            std::fprintf(stderr, "cannot create the shop: %s\n", qPrintable(error));
            return false;
        }
        Database db(cached);
        if (!db.open(&error)) {
            std::fprintf(stderr, "cannot open the shop: %s\n", qPrintable(error));
            return false;
        }
        DemoOptions options;
        options.scale = scale;
        options.endDate = QDate(2025, 12, 31);
        QElapsedTimer timer;
        timer.start();
        const DemoSummary s = DemoGenerator(db).generate(options);
        std::fprintf(stderr, "  %lld sale lines, %lld receipt lines in %.1f s\n", static_cast<long long>(s.saleLines),
                     static_cast<long long>(s.receiptLines), double(timer.elapsed()) / 1000.0);
    }
    // The old working copy is removed first, because QFile::copy does not overwrite an existing
    // file and a leftover file would make the copy fail.
    databasePath = QDir(cacheFolder).filePath(QStringLiteral("work-scale%1.s3db").arg(scale));
    QFile::remove(databasePath);
    if (!QFile::copy(cached, databasePath)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(cached));
        return false;
    }
    // Owner read and write are set on the copy, whatever permissions the cached file carries, so
    // the write benchmarks can add rows to it.
    QFile(databasePath).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    coveringIndexes = covering;
    Database db(databasePath);
    QString error;
    if (!db.open(&error)) {
        std::fprintf(stderr, "cannot open the working copy: %s\n", qPrintable(error));
        return false;
    }
    // The indexes go only into the working copy. The cached shop stays without them, so runs with
    // and without covering share one generated file.
    if (covering) {
        db.exec(QStringLiteral(
            "CREATE INDEX IF NOT EXISTS bench_invoice1_stock_qty ON invoice1 (PRO_NO, ATTRIB, STK_POST, PRO_QTY)"));
        db.exec(QStringLiteral(
            "CREATE INDEX IF NOT EXISTS bench_order1_stock_qty ON order1 (PRO_NO, ATTRIB, STK_POST, PRO_QTY)"));
    }
    return true;
}

void BenchShop::removeWorkingCopy()
{
    if (!databasePath.isEmpty())
        QFile::remove(databasePath);
}

bool BenchArguments::parse(int argc, char **argv, bool takesScale, const QStringList &switches)
{
    cache = qEnvironmentVariable("RANKHA_BENCH_CACHE");
    if (cache.isEmpty())
        cache = QDir::home().filePath(QStringLiteral(".cache/rankha-bench"));
    // rest starts with argv[0], as Google Benchmark expects. When --cache or --scale is the last
    // argument it has no value, so it falls through to rest and is reported as unrecognized.
    std::vector<char *> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--cache") && i + 1 < argc)
            cache = QString::fromLocal8Bit(argv[++i]);
        else if (takesScale && a == QLatin1String("--scale") && i + 1 < argc)
            scale = std::max(1, std::atoi(argv[++i]));
        else if (switches.contains(a))
            given << a;
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    // Initialize takes out the flags it knows and lowers restCount. Anything still left is
    // reported and makes the result false.
    return !benchmark::ReportUnrecognizedArguments(restCount, rest.data());
}
