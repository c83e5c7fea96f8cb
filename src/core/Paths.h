#pragma once

#include <QString>
#include <optional>

// Maps the system's fixed Windows folders onto one root folder: C:\ on Windows; elsewhere
// the folder given by --root or RANKHA_ROOT, by default ~/.local/share/rankha.
// c:\vorlak10\backup\ is <root>/vorlak10/backup/, c:\ruvozera8\ is <root>/ruvozera8/.
namespace Paths {

// The root in use. setRoot() overrides the environment and default.
QString root();
void setRoot(const QString &dir);
// Reads --root DIR from the command line arguments, then RANKHA_ROOT.
void initFromArguments(int argc, char **argv);

// Maps a path written as the system names it ("c:\vorlak10\backup\") onto the root. A path
// that is not on drive C is returned with its separators normalised.
QString map(const QString &windowsPath);

QString pathFolder(); // c:\ruvozera8\      (the two path files)
QString programFolder(); // c:\vorlak10\       (pictures, CSV\, App_Cash.txt)
QString backupFolder(); // c:\vorlak10\backup\  (dated database copies)
QString csvFolder(); // c:\vorlak10\CSV\ (saved CSV files)
QString libraryPathFile(); // c:\ruvozera8\app_path.txt
QString providerFile(); // c:\ruvozera8\app_provider.txt
QString defaultDatabase(); // c:\vorlak10\data.s3db

// The file `name` in `dir`, matched without regard to letter case; when no such file exists the
// path with `name` as written.
QString findCaseInsensitive(const QString &dir, const QString &name);

// dir/name when name is a plain file name that stays inside dir: no separator, no "..", no
// drive, not empty. Used for file names built from user input (product or customer codes).
std::optional<QString> safeChild(const QString &dir, const QString &name);

// The serial device for port number n: COMn on Windows, /dev/ttyS<n-1> elsewhere; the
// environment variable RANKHA_COM<n> may name another device.
QString serialPortName(int n);

} // namespace Paths
