#pragma once

#include "core/Money.h"

#include <QString>
#include <QStringList>
#include <array>

class Database;

// The shop-wide quantity thresholds of price levels 1 ... 5: the first row of `scale`.
// A counter window reads them once when it is created; the fscale window edits them.
class PricingScale
{
public:
    qint64 rowAuto = 0; // AUTO of the row shown; 0 when the table has no row
    std::array<Money, 5> thresholds{};
    std::array<QString, 5> texts{}; // the stored values as the window shows them

    // The first row of `scale` (by AUTO). Missing values read as 0 / empty.
    static PricingScale load(Database &db);

    // Writes scale1 ... scale5 of the row `rowAuto` (inside the caller's transaction).
    static void save(Database &db, qint64 rowAuto, const std::array<QString, 5> &values);

    // Saving the five texts of the thresholds window: every box must hold something; the
    // update runs in its own transaction and is rolled back when it fails.
    enum class SaveOutcome { Saved, Incomplete, Failed };
    static SaveOutcome saveShown(Database &db, qint64 rowAuto, const std::array<QString, 5> &texts);

    // The window's messages (the same text in every language).
    static QString incompleteMessage();
    static QString saveFailedMessage();
};
