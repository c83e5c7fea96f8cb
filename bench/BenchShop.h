#pragma once

#include <QString>
#include <QStringList>

// The shop the benchmarks run on: a --scale 10000 demonstration database generated once into a
// cache folder, copied to a working file for each run (the write benchmarks add rows).
struct BenchShop
{
    QString cacheFolder; // where the generated shop is kept between runs
    QString databasePath; // the working copy of this run
    bool coveringIndexes = false;

    // Generates the cached shop when it is missing, then makes the working copy. With
    // `covering`, the copy gets line indexes that also hold pro_qty. Returns false and prints
    // why on failure.
    bool prepare(int scale, bool covering);
    void removeWorkingCopy();
};

// A benchmark's command line: --cache DIR (default $RANKHA_BENCH_CACHE, else
// ~/.cache/rankha-bench), --scale N where the benchmark takes it, and the switches it names;
// everything else goes to Google Benchmark.
struct BenchArguments
{
    QString cache;
    int scale = 10000;
    QStringList given; // the named switches that were on the command line

    // False when an argument is not understood (the benchmark then exits with 2).
    bool parse(int argc, char **argv, bool takesScale, const QStringList &switches = {});
    bool has(const QString &name) const { return given.contains(name); }
};
