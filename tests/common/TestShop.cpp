#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Installer.h"
#include "core/PasswordHash.h"
#include "core/Paths.h"

#include <stdexcept>

TestShop::TestShop(const QString &language)
    : m_guard(&prompter)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    AppContext::reset();
    Paths::setRoot(m_dir.path());
    InstallOptions o;
    o.adminName = QString::fromLatin1(adminName);
    o.adminPassword = QString::fromLatin1(adminPassword);
    // Hashing takes a noticeable fraction of a second; one hash serves every shop of the run.
    static const QString hash = PasswordHash::hash(o.adminPassword);
    o.adminPasswordHash = hash;
    o.language = language;
    QString error;
    if (!Installer::install(m_dir.path(), o, &error))
        throw std::runtime_error(("cannot install the test shop: " + error).toStdString());
    AppContext &ctx = AppContext::instance();
    ctx.databasePath = databasePath();
    ctx.screenLanguage = language;
    ctx.billLanguage = language;
}

TestShop::~TestShop()
{
    Paths::setRoot(QString());
    AppContext::reset();
}

QString TestShop::databasePath() const
{
    return Paths::defaultDatabase();
}

std::unique_ptr<Database> TestShop::connect() const
{
    auto db = std::make_unique<Database>(databasePath());
    QString error;
    if (!db->open(&error))
        throw std::runtime_error(("cannot open the test database: " + error).toStdString());
    return db;
}
