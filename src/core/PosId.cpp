/*
 * Keeps the POS ID in App_PosId.txt in the program folder: read() takes the file's first line
 * through checked(), and write() replaces the file with a value already checked.
 */
#include "core/PosId.h"

#include "core/Paths.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace PosId {

namespace {

QString path()
{
    return Paths::findCaseInsensitive(Paths::programFolder(), QStringLiteral("App_PosId.txt"));
}

} // namespace

QString read()
{
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Only the first line is read. A leading BOM is removed here and the line break by the
    // trimming in checked(); a stored value that checked() rejects reads as empty.
    QString text = QString::fromUtf8(file.readLine());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return checked(text).value_or(QString());
}

std::optional<QString> checked(const QString &typed)
{
    const QString t = typed.trimmed();
    // The length limit applies after trimming, so surrounding spaces do not count.
    if (t.size() > MaxLength)
        return std::nullopt;
    for (const QChar c : t) {
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !digit && c != u'-' && c != u'/')
            return std::nullopt;
    }
    return t;
}

bool write(const QString &posId, QString *error)
{
    QDir().mkpath(Paths::programFolder());
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves the old POS ID in place.
    QSaveFile file(path());
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Written without a line break; read() accepts either form.
    file.write(posId.toUtf8());
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace PosId
