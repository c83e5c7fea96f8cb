#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// One radio choice of a setup window: the settings column that stores its position, how many
// entries it has and the entry shown when the stored value is empty or out of range.
struct SetupChoice
{
    const char *column;
    int count;
    int fallback;
};

// What the system setup shows and saves.
struct SystemSetupValues
{
    // The six prefixes: series 1, 2, 3, 4, purchase order (5 and 6), quotation (7 and 8).
    QStringList prefixes = QStringList(6, QString());
    // Choice column (upper case) → stored one-digit text.
    QMap<QString, QString> choices;
    // Cash-drawer port 0 ... 8.
    int comPort = 0;
    // Whether the port came from App_Cash.txt (otherwise from COM_PORT).
    bool portFromFile = false;
};

// The rules of the system setup: prefixes of the number series, tax system, languages, drawer
// port and counter switches, kept in the settings row and App_Cash.txt.
namespace SystemSetup {

constexpr int PrefixCount = 6;
constexpr int HighestPort = 8;

// The radio choices in the order the window lays them out.
const QList<SetupChoice> &choices();
// The settings columns a prefix field is written to ("PREFIX5", "PREFIX6" for the purchase order).
QStringList prefixColumns(int index);

// Reads the settings row and the port file. A missing or unreadable port file (or a first line
// that is not a port number) takes the port from COM_PORT; every other value still comes from
// the row. Throws DbError.
SystemSetupValues read(Database &db);

// The port number the first line of App_Cash.txt holds; none when the file is missing or the
// line is not a number 0 ... 8.
std::optional<int> readPortFile();
// Replaces App_Cash.txt (whatever the letter case of the existing file) with the one line
// `port`, through a temporary file renamed over it. False with *error on failure.
bool writePortFile(int port, QString *error = nullptr);

// A prefix is exactly four printable ASCII characters without blanks.
bool prefixValid(const QString &prefix);

struct SaveOutcome
{
    enum class Status {
        Saved,
        BadPrefix, // prefixIndex names the field; nothing written
        Failed, // the database refused; rolled back
        FileFailed, // the row is saved but App_Cash.txt could not be written
    };
    Status status = Status::Saved;
    int prefixIndex = -1;
    bool busy = false;
    QString error;
    // A prefix differs from the value remembered when editing began.
    bool prefixChanged = false;
};

// Checks the prefixes, updates the settings row in one transaction and, once it is committed,
// writes the port file. `before` holds the prefixes as they were when editing began.
SaveOutcome save(Database &db, const SystemSetupValues &values, const QStringList &before);

// Messages in the screen language.
QString stockCheckOffMessage();
QString badPrefixMessage();
QString prefixChangedMessage();
QString closingMessage();
QString saveFailedMessage();
QString portFileFailedMessage(const QString &error);

} // namespace SystemSetup
