#pragma once

#include "core/SystemSetup.h"

#include <QMap>
#include <QString>

class Database;

// What the print setup shows and saves.
struct PrintSetupValues
{
    // Choice column (upper case) → stored one-digit text.
    QMap<QString, QString> choices;
    // The bill offsets as typed (millimetres) and the cheque offsets as read.
    QString top;
    QString left;
    double chequeTop = 0;
    double chequeLeft = 0;
    // This workstation's POS ID (App_PosId.txt in the program folder, not the settings row).
    QString posId;
};

// The rules of the print setup: how documents are printed, kept in the settings row. The
// print layouts read these columns at every print.
namespace PrintSetup {

constexpr double TopLimit = 50;
constexpr double LeftLimit = 30;

// The radio choices in the order the window lays them out (POS_PRINT last: always position 0).
const QList<SetupChoice> &choices();

// Throws DbError.
PrintSetupValues read(Database &db);

struct SaveOutcome
{
    enum class Status {
        Saved,
        BadTop, // the top offset is not a number in 0 ... TopLimit; nothing written
        BadLeft, // the left offset is not a number in 0 ... LeftLimit; nothing written
        BadPosId, // the POS ID is not up to 20 letters, digits, '-' or '/'; nothing written
        Failed, // the database refused; rolled back
        FileFailed, // the settings row is saved, but App_PosId.txt could not be written (error)
    };
    Status status = Status::Saved;
    bool busy = false;
    QString error;
};

// An offset typed as text: a number in 0 ... limit read as every typed number is read (so never
// NaN or an infinity), or none.
std::optional<double> offset(const QString &text, double limit);

// Checks the offsets and the POS ID, updates the settings row in one transaction (POS_PRINT is
// written "0"), then writes the workstation's POS ID file.
SaveOutcome save(Database &db, const PrintSetupValues &values);

QString badOffsetMessage(SaveOutcome::Status which);
QString badPosIdMessage();
QString posIdFileMessage(const QString &error);

} // namespace PrintSetup
