#pragma once

#include <QString>

struct InstallOptions
{
    QString adminName;
    QString adminPassword; // never stored as given: only its Argon2id hash reaches the database
    QString language = QStringLiteral("0"); // "0" Thai, "1" English, "2" Lao
};

// Creates the delivered database and the files and folders the program uses.
namespace Installer {

// Under `root` (the folder that stands for drive C): <root>/vorlak10/data.s3db with every table
// and the delivered rows, the two path files under <root>/ruvozera8/, App_Cash.txt holding "0",
// and the program's folders. Refuses to touch an existing database. On failure returns false,
// fills *error and leaves no half-written database behind.
bool install(const QString &root, const InstallOptions &options, QString *error);

// Creates only the database file at dbPath (which must not exist) with its delivered rows.
bool createDatabase(const QString &dbPath, const InstallOptions &options, QString *error);

} // namespace Installer
