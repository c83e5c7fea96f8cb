#pragma once

#include "Rights.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// One row of the users table `market`. The password column is never carried out of Users.
struct UserRow
{
    QString perNo; // PER_NO, staff code
    QString name; // NAME, staff name
    QString usrName; // USRNAME, login name
    QString typeUser; // TYPE_USER, "1" administrator, "2" other user
    UserRights rights;

    // TYPE_USER as a number (0 when it is not a number).
    int type() const { return typeUser.trimmed().toInt(); }
    bool isAdministrator() const { return typeUser.trimmed() == QLatin1String("1"); }
};

// A staff member of the salesperson register `sale`.
struct StaffRow
{
    QString saleNo;
    QString saleName;
};

// What the user-maintenance panel holds when Save is pressed.
struct UserDraft
{
    QString perNo;
    QString name;
    QString usrName;
    QString password;
    QString passwordAgain;
    int typeIndex = 1; // position in the user-type list: 0 administrator, 1 other user
    UserRights rights;
};

// Users, their passwords and their rights.
class Users
{
public:
    enum class NameMatch { CaseInsensitive, Exact };

    // The credential check shared by the login and the editing-authority panels: the first
    // user (in staff-code order) whose login name equals `name` and whose password matches.
    // A row still holding a clear-text password (older installation) is compared without regard
    // to letter case and is replaced by a hash of the typed password at this first success.
    static std::optional<UserRow> check(Database &db, const QString &name, const QString &password, NameMatch match);

    // All users in staff-code order (the list behind the maintenance panel).
    static QList<UserRow> list(Database &db);
    // The user with this exact login name (the counter salesperson prompt).
    static std::optional<UserRow> findByLoginName(Database &db, const QString &name);
    // The login name of the first administrator account (the hint of the login window).
    static QString initialAdministratorName(Database &db);

    // The salesperson register, in the order the database gives it.
    static QList<StaffRow> staffList(Database &db);
    static std::optional<StaffRow> findStaff(Database &db, const QString &saleNo);
    // The first position whose value begins with `prefix` (letter case counts), or -1.
    static int locatePrefix(const QStringList &values, const QString &prefix);

    // User maintenance. The outcome names what was wrong with the draft; message() words it.
    enum class SaveOutcome {
        Saved,
        StaffMissing, // add: no salesperson with this staff code
        StaffTaken, // another user already has this staff code
        LoginNameEmpty, // stopped without a message
        LoginNameTaken, // another user already has this login name (letter case ignored)
        PasswordMismatch,
        Failed // database error; the save ends without a message
    };
    static SaveOutcome addUser(Database &db, const UserDraft &draft);
    // Updates the row whose login name is `originalLoginName`. Both password fields empty keep
    // the stored password.
    static SaveOutcome editUser(Database &db, const QString &originalLoginName, const UserDraft &draft);

    enum class DeleteOutcome { Deleted, OnlyAdministrator, Failed };
    // True when `perNo` is the one and only administrator.
    static bool isOnlyAdministrator(Database &db, const QString &perNo);
    // Deletes the users with this staff code in one transaction (no question asked here).
    static DeleteOutcome deleteUser(Database &db, const QString &perNo);

    // The text shown for an outcome in the screen language; empty when nothing is shown.
    static QString message(SaveOutcome outcome);
    static QString message(DeleteOutcome outcome);
    static QString deleteQuestion();

    // The document-edit permission of the process: set from AC9 at login, granted and revoked
    // by the editing-authority panels of the document windows.
    static bool documentEditPermission();
    static void setDocumentEditPermission(bool granted);
};

// Slows down repeated wrong logins: each failure in a row doubles the wait before the next
// attempt, from 500 ms up to 4 s. A success starts again from nothing.
class LoginThrottle
{
public:
    static constexpr int firstDelayMs = 500;
    static constexpr int maxDelayMs = 4000;

    // Counts a failure and returns how long the next attempt must wait.
    int failed();
    void succeeded() { m_failures = 0; }
    int failures() const { return m_failures; }

private:
    int m_failures = 0;
};
