#pragma once

#include <QString>
#include <QStringList>

struct InstallOptions
{
    QString adminName;
    QString adminPassword; // never stored as given: only its Argon2id hash reaches the database
    // An Argon2 hash string made earlier by PasswordHash::hash; when set it is stored instead of
    // hashing adminPassword again (saves the hashing time when many shops are created).
    QString adminPasswordHash;
    QString language = QStringLiteral("0"); // "0" Thai, "1" English, "2" Lao
    // Server mode: a postgresql:// URI of an existing, empty database. install() then builds the
    // tables there instead of a file and writes the URI into app_provider.txt.
    QString serverUri;
};

// Creates the delivered database and the files and folders the program uses.
namespace Installer {

// Under `root` (the folder that stands for drive C): <root>/vorlak10/data.s3db with every table
// and the delivered rows, the two path files under <root>/ruvozera8/, App_Cash.txt holding "0",
// and the program's folders. Refuses to touch an existing database. On failure returns false,
// fills *error and leaves no half-written database behind.
bool install(const QString &root, const InstallOptions &options, QString *error);

// Creates only the database file at dbPath (which must not exist) with its delivered rows.
// The file is built under a temporary name in the same folder and renamed into place only
// when every statement succeeded.
bool createDatabase(const QString &dbPath, const InstallOptions &options, QString *error);

// Creates every table, index and delivered row in the empty server database `uri`, in one
// transaction: on failure nothing is left behind. Refuses a database that already has tables.
bool createServerDatabase(const QString &uri, const InstallOptions &options, QString *error);

// Checks the options before anything is written; returns an empty text when they are usable.
QString checkOptions(const InstallOptions &options);

// The database file under a root: <root>/vorlak10/data.s3db.
QString databasePathUnder(const QString &root);

// The program's folders under <root>/vorlak10/ that the installer creates.
QStringList programSubfolders();

// Full path of the SQLite library this process uses (informational, written to app_path.txt).
QString sqliteLibraryPath();

// The delivered number-series prefixes of series 1 ... 8.
QStringList deliveredPrefixes();

// The staff code of the delivered administrator (its sale row and market PER_NO).
QString adminStaffCode();

} // namespace Installer
