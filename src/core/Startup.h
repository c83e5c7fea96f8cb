#pragma once

#include <QString>

struct AppContext;
class Database;

// The start-up steps that need no window: the two path files, the database check and the two
// settings reads.
namespace Startup {

struct PathCheck
{
    enum Kind {
        Ok, // both path files read and the database file exists
        FirstStart, // path files or the default database missing: offer to create them
        Failed, // anything else: show `message` and end without writing
    } kind = Ok;
    QString message;
};

// Reads c:\ruvozera8\app_path.txt into libraryPath and app_provider.txt into databasePath
// and checks that the database file can be used.
PathCheck readPathFiles(AppContext &ctx);

// Checks that the file is a database of this system (it holds the settings row); on failure
// fills *message with a text that names the file and what to do.
bool checkDatabase(Database &db, QString *message);

// The settings reads of start-up: shop name, telephone, screen and bill languages, then the
// VAT settings. A failing read leaves the fields as they were.
void readSettings(Database &db, AppContext &ctx);

// The screen language from "select langque from tanisys": the value of the first row, `current`
// when no row comes back, "0" when the query fails.
QString menuLanguage(Database &db, const QString &current);

} // namespace Startup
