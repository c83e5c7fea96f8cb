#pragma once

#include "rows/RegisterMode.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

class Database;
class DbError;

// What a register's save did. The window turns the status into its message and focus.
struct RegisterSaveOutcome
{
    enum class Status {
        Saved,
        EmptyCode, // no code typed
        Duplicate, // another row already has the code
        ProtectedCode, // the reserved code "0" may not be changed
        BadTaxRate, // tax rate not one of the allowed texts
        BadFlag, // a one-character choice that is not "0" or "1"
        BadCredit, // credit term not accepted on this screen language
        BadGrade, // customer grade not "A" ... "E"
        BadNumber, // a number field that does not read as a number
        Failed, // the database refused the write (rolled back)
    };
    Status status = Status::Saved;
    QString field; // the column whose field is at fault (BadNumber, BadFlag)
    QString error; // the database's text (Failed)
    bool busy = false;
    QString code; // the code as saved (Saved)

    bool saved() const { return status == Status::Saved; }
    static RegisterSaveOutcome fail(Status s, const QString &field = QString())
    {
        RegisterSaveOutcome o;
        o.status = s;
        o.field = field;
        return o;
    }
};

// The statements the registers share. Table and column names are fixed by the callers; every
// value is a bound parameter.
namespace RegisterStore {

using Columns = QList<QPair<QString, QVariant>>;

bool exists(Database &db, const QString &table, const QString &codeColumn, const QString &code);
void insert(Database &db, const QString &table, const Columns &columns);
// Updates the row whose code is `key`; returns the number of rows changed.
int update(Database &db, const QString &table, const QString &codeColumn, const QString &key, const Columns &columns);
void remove(Database &db, const QString &table, const QString &codeColumn, const QString &code);

// Add inserts the columns; Edit updates the row whose code is keyBefore. False when the update
// found no row under keyBefore. Runs inside the caller's transaction; throws DbError.
bool write(Database &db, const QString &table, const QString &codeColumn, RegisterMode mode, const QString &keyBefore,
           const Columns &columns);
// One save in its own transaction: a code another row already has (on Add, or on an Edit that
// changes the code) is Duplicate with codeField at fault; then write(); a database error or a
// vanished row is Failed. Saved carries `code`.
RegisterSaveOutcome save(Database &db, const QString &table, const QString &codeColumn, const QString &codeField,
                         RegisterMode mode, const QString &keyBefore, const QString &code, const Columns &columns);
// Deletes the row in its own transaction; false (rolled back, error text given) on a database error.
bool removeRow(Database &db, const QString &table, const QString &codeColumn, const QString &code,
               QString *error = nullptr);

// The outcomes a save ends with.
RegisterSaveOutcome saved(const QString &code);
RegisterSaveOutcome failed(const DbError &e);
RegisterSaveOutcome gone(const QString &key);

// A row's column as text.
QString text(const QVariantMap &row, const char *column);

// A number typed in a field: an empty (or blank) text is 0; a text that does not read as a
// number, or a number beyond AmountLimit, gives no value.
std::optional<double> number(const QString &text);

// Shown when an update finds no row under its key (another workstation deleted it).
QString goneMessage(const QString &key);
// Shown when a code cannot be used as a file name inside its folder.
QString badFileNameMessage(const QString &code);
// Shown when a number field does not read as a number.
QString numberMessage();

// A message worded in Thai and English only: the empty text (no message) on Lao screens.
QString thaiEnglishOnly(const QString &th, const QString &en);

// A stored number as a field shows it: "7", "12.5"; empty for NULL.
QString plainNumber(const QVariant &v);

} // namespace RegisterStore
