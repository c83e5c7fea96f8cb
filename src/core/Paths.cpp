#include "Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

namespace Paths {

namespace {
QString g_root;

QString defaultRoot()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:/");
#else
    const QString env = qEnvironmentVariable("RANKHA_ROOT");
    if (!env.isEmpty())
        return env;
    return QDir::homePath() + QStringLiteral("/.local/share/rankha");
#endif
}

QString withSlash(QString dir)
{
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}
} // namespace

QString root()
{
    return withSlash(g_root.isEmpty() ? defaultRoot() : g_root);
}

void setRoot(const QString &dir)
{
    // Kept as a cleaned absolute path, so a relative --root is resolved against the working
    // directory at the time of the call; an empty dir returns to the default.
    g_root = dir.isEmpty() ? QString() : QDir::cleanPath(QDir(dir).absolutePath());
}

void initFromArguments(int argc, char **argv)
{
    // i + 1 < argc makes sure a value follows --root. The first --root wins, and a trailing --root
    // with no value is ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--root") == 0) {
            setRoot(QString::fromLocal8Bit(argv[i + 1]));
            return;
        }
    }
}

QString map(const QString &windowsPath)
{
    QString p = windowsPath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Example: "c:\vorlak10\backup\" becomes "c:/vorlak10/backup/", loses "c:" and its leading
    // slash, and ends as root() + "vorlak10/backup/". A path on another drive, such as "D:\x",
    // comes back as "D:/x".
    if (p.size() >= 2 && p.at(1) == QLatin1Char(':') && p.at(0).toLower() == QLatin1Char('c')) {
        p = p.mid(2);
        while (p.startsWith(QLatin1Char('/')))
            p.remove(0, 1);
        return root() + p;
    }
    return p;
}

QString pathFolder()
{
    return map(QStringLiteral("c:\\ruvozera8\\"));
}
QString programFolder()
{
    return map(QStringLiteral("c:\\vorlak10\\"));
}
QString backupFolder()
{
    return map(QStringLiteral("c:\\vorlak10\\backup\\"));
}
QString csvFolder()
{
    return map(QStringLiteral("c:\\vorlak10\\CSV\\"));
}
QString libraryPathFile()
{
    return map(QStringLiteral("c:\\ruvozera8\\app_path.txt"));
}
QString providerFile()
{
    return map(QStringLiteral("c:\\ruvozera8\\app_provider.txt"));
}
QString defaultDatabase()
{
    return map(QStringLiteral("c:\\vorlak10\\data.s3db"));
}

QString findCaseInsensitive(const QString &dir, const QString &name)
{
    const QString d = withSlash(dir);
    // The exact name is tried first, so only a miss pays for listing the folder; on a
    // case-sensitive file system that listing finds "app_posid.txt" for "App_PosId.txt".
    if (QFileInfo::exists(d + name))
        return d + name;
    const QStringList entries = QDir(d).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return d + e;
    }
    return d + name;
}

std::optional<QString> safeChild(const QString &dir, const QString &name)
{
    if (name.trimmed().isEmpty())
        return std::nullopt;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
        return std::nullopt;
    // Any name containing "..", such as "a..b", is refused.
    if (name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1String("..")))
        return std::nullopt;
    if (name.contains(QChar(0)))
        return std::nullopt;
    return withSlash(dir) + name;
}

QString serialPortName(int n)
{
    const QString env = qEnvironmentVariable(qPrintable(QStringLiteral("RANKHA_COM%1").arg(n)));
    if (!env.isEmpty())
        return env;
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(n);
#else
    // Port numbers count from 1 while ttyS devices count from 0: n = 1 gives /dev/ttyS0.
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
#endif
}

} // namespace Paths
