#pragma once

#include "core/Database.h"
#include "core/Prompter.h"

#include <QTemporaryDir>
#include <memory>

// A delivered shop in a temporary root: the database, the path files and folders, with
// AppContext pointed at it and a ScriptedPrompter installed. Everything is removed when the
// object goes away.
class TestShop
{
public:
    explicit TestShop(const QString &language = QStringLiteral("0"));
    ~TestShop();

    QString root() const { return m_dir.path(); }
    QString databasePath() const;
    // A new open connection to the shop's database (the test owns it).
    std::unique_ptr<Database> connect() const;

    ScriptedPrompter prompter;

    static constexpr const char *adminName = "admin";
    static constexpr const char *adminPassword = "s3cret-Pass";

private:
    QTemporaryDir m_dir;
    PrompterGuard m_guard;
};
