#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

class Database;

// Small helpers of the registers for picture files and single-row reads.
namespace RegisterFiles {

// The first row of a query as upper-case column name → value; empty when no row comes back.
QVariantMap readOne(Database &db, const QString &sql, const QVariantMap &binds);

// The picture to show from folder: `wanted` when that file exists, else temp.jpg of the folder
// when that exists, else empty.
QString pictureOrStandIn(const QString &folder, const std::optional<QString> &wanted);

// The picture file "<code>.jpg" of folder; none for an empty or blank code or a code that would
// leave the folder.
std::optional<QString> pictureFor(const QString &folder, const QString &code);

// Copies source over target (replacing it) through a temporary file beside it, so a failed copy
// leaves the old picture in place. Creates the folder when needed.
bool copyOver(const QString &source, const QString &target);

} // namespace RegisterFiles
