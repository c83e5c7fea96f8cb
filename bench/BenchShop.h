#pragma once

#include <QString>
#include <QStringList>

// The shop the benchmarks run on: a --scale 10000 demonstration database generated once into a
// cache folder, copied to a working file for each run (the write benchmarks add rows).
struct BenchShop
{
    QString cacheFolder;   // where the generated shop is kept between runs
    QString databasePath;  // the working copy of this run
    bool coveringIndexes = false;

    // Generates the cached shop when it is missing, then makes the working copy. With
    // `covering`, the copy gets line indexes that also hold pro_qty. Returns false and prints
    // why on failure.
    bool prepare(int scale, bool covering);
    void removeWorkingCopy();
};
