#pragma once

#include "core/Database.h"
#include "core/Prompter.h"

#include <QTemporaryDir>
#include <memory>

// A delivered shop in a temporary root: the database, the path files and folders, with
// AppContext pointed at it and a ScriptedPrompter installed. Everything is removed when the
// object goes away.
//
// With RANKHA_TEST_PG set to the URI of a PostgreSQL server database the test may create
// databases from (for instance postgresql:///postgres inside pg_virtualenv), the shop's
// database is a fresh server database instead of a file, dropped again afterwards; ctest runs
// each database test a second time that way (name suffix _pg; scripts/pg-test runs one).
class TestShop
{
public:
    explicit TestShop(const QString &language = QStringLiteral("0"));
    ~TestShop();

    QString root() const { return m_dir.path(); }
    // The database file, or the postgresql:// URI of the shop's server database.
    QString databasePath() const;
    // True when this run builds its shops on PostgreSQL (RANKHA_TEST_PG is set).
    static bool onServer();
    // The base server URI from RANKHA_TEST_PG (empty when not on a server).
    static QString serverBaseUri();
    // A new open connection to the shop's database (the test owns it).
    std::unique_ptr<Database> connect() const;

    // The URI of a new, empty server database, dropped together with the shop (server runs only).
    QString newServerDatabase();

    // Holds on `db` the lock another workstation holds while it saves, until the returned
    // transaction goes: SQLite's write lock; on the server every table locked against writers.
    static std::unique_ptr<Transaction> holdWriteLock(Database &db);
    // From now on every `event` ("INSERT", "UPDATE" or "DELETE") on `table` fails with
    // `message` (a trigger named refuse, written for the engine). Fixed texts only.
    static void refuseWrites(Database &db, const QString &table, const QString &event, const QString &message);
    // Makes `db` give up after `milliseconds` when another connection holds a lock it needs.
    static void setLockWait(Database &db, int milliseconds);

    ScriptedPrompter prompter;

    static constexpr const char *adminName = "admin";
    static constexpr const char *adminPassword = "s3cret-Pass";

private:
    QTemporaryDir m_dir;
    PrompterGuard m_guard;
    QString m_serverDatabase; // name of the server database this shop created
    QStringList m_extraDatabases;
    QString m_databasePath;
};
