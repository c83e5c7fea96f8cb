/*
 * Helpers the registers share for single-row reads and picture files. readOne returns the first
 * row keyed by upper-case column names. pictureFor builds "<code>.jpg" inside a folder through
 * Paths::safeChild. pictureOrStandIn looks a name up without regard to case and falls back to
 * temp.jpg. copyOver replaces a file through a ".part" copy.
 */
#include "registers/RegisterFiles.h"

#include "core/Database.h"
#include "core/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>

namespace RegisterFiles {

QVariantMap readOne(Database &db, const QString &sql, const QVariantMap &binds)
{
    QVariantMap out;
    QSqlQuery q = db.exec(sql, binds);
    if (q.next()) {
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            out.insert(rec.fieldName(i).toUpper(), q.value(i));
    }
    q.finish();
    return out;
}

std::optional<QString> pictureFor(const QString &folder, const QString &code)
{
    const QString name = code.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    return Paths::safeChild(folder, name + QStringLiteral(".jpg"));
}

QString pictureOrStandIn(const QString &folder, const std::optional<QString> &wanted)
{
    if (wanted) {
        const QString found = Paths::findCaseInsensitive(folder, QFileInfo(*wanted).fileName());
        if (QFileInfo(found).isFile())
            return found;
    }
    const QString temp = Paths::findCaseInsensitive(folder, QStringLiteral("temp.jpg"));
    return QFileInfo(temp).isFile() ? temp : QString();
}

bool copyOver(const QString &source, const QString &target)
{
    if (!QFileInfo(source).isFile())
        return false;
    QDir().mkpath(QFileInfo(target).absolutePath());
    // A target that resolves to the same file as the source is already in place, so success is
    // reported without copying.
    if (QFileInfo::exists(target) && QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return true;
    const QString temp = target + QStringLiteral(".part");
    QFile::remove(temp);
    if (!QFile::copy(source, temp))
        return false;
    // The old target is removed first because QFile::rename does not replace an existing file.
    QFile::remove(target);
    if (!QFile::rename(temp, target)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

} // namespace RegisterFiles
