/*
 * Sets up a throwaway shop for a test. Without a server it runs the installer into a temporary
 * folder. When RANKHA_TEST_PG holds a server URI, it copies a per-language template database and
 * writes path files that point at the copy. The constructor resets AppContext, roots Paths in the
 * temporary folder, then points AppContext at the database; the destructor undoes both and drops
 * the server databases it made. Static helpers make a connection hold write locks, refuse writes
 * through a trigger or stop waiting for locks, using the dialect or SQL of each engine.
 */
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Installer.h"
#include "core/PasswordHash.h"
#include "core/Paths.h"
#include "core/Schema.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QUrl>
#include <stdexcept>

namespace {

InstallOptions deliveredOptions(const QString &language)
{
    InstallOptions o;
    o.adminName = QString::fromLatin1(TestShop::adminName);
    o.adminPassword = QString::fromLatin1(TestShop::adminPassword);
    // Hashing takes a noticeable fraction of a second; one hash serves every shop of the run.
    static const QString hash = PasswordHash::hash(o.adminPassword);
    o.adminPasswordHash = hash;
    o.language = language;
    return o;
}

QString uriFor(const QString &base, const QString &database)
{
    QUrl url(base);
    url.setPath(QLatin1Char('/') + database);
    return url.toString();
}

// Turns a failed step into an exception, so a half-built shop aborts the test instead of running
// on.
void must(bool ok, const QString &what)
{
    if (!ok)
        throw std::runtime_error(what.toStdString());
}

void writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    // Truncate replaces any earlier content; the text is written as UTF-8.
    must(f.open(QIODevice::WriteOnly | QIODevice::Truncate), QStringLiteral("cannot write ") + path);
    f.write(text.toUtf8());
}

// A new server database filled with the delivered shop of `language`. The first shop of a
// language in a cluster builds a template database; later ones are copies of it, which is
// much quicker than running the schema again.
QString createServerShop(const QString &base, const InstallOptions &o)
{
    // The template name takes the first 10 hex characters of a SHA-1 over both schema scripts and
    // the language, so a changed schema or another language gets its own template instead of
    // reusing a stale one.
    const QByteArray schemaHash =
        QCryptographicHash::hash((Schema::tablesScript() + Schema::indexesScript() + o.language).toUtf8(),
                                 QCryptographicHash::Sha1)
            .toHex()
            .left(10);
    const QString templateName = QStringLiteral("rankha_tpl_") + QString::fromLatin1(schemaHash);
    static int counter = 0;
    // The process id and a per-process counter keep names apart: the third shop of process 4242 is
    // rankha_t4242_3.
    const QString name = QStringLiteral("rankha_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);

    Database admin(base);
    QString error;
    must(admin.open(&error), QStringLiteral("cannot reach the test server: ") + error);
    const bool haveTemplate = admin
                                  .scalar(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = :n"),
                                          {{QStringLiteral("n"), templateName}})
                                  .toInt()
                              == 1;
    if (!haveTemplate) {
        // Built under a name of its own, then renamed: two test processes may race here, and
        // only one rename wins.
        const QString building = templateName + QStringLiteral("_b%1").arg(QCoreApplication::applicationPid());
        // Clears what an earlier attempt by this same process may have left under this building
        // name.
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(building));
        admin.exec(QStringLiteral("CREATE DATABASE %1").arg(building));
        must(Installer::createServerDatabase(uriFor(base, building), o, &error),
             QStringLiteral("cannot build the template shop: ") + error);
        try {
            admin.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, templateName));
        } catch (const DbError &) {
            // When the rename fails, this process drops its own copy; the loop below copies
            // whichever template now carries the name.
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(building));
        }
    }
    // Up to 51 attempts 100 ms apart, about five seconds, before giving up.
    for (int attempt = 0;; ++attempt) {
        try {
            admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, templateName));
            break;
        } catch (const DbError &e) {
            // Another process may be copying the template at this very moment.
            if (attempt >= 50)
                throw std::runtime_error(("cannot create the test database: " + e.message).toStdString());
            QThread::msleep(100);
        }
    }
    return name;
}

} // namespace

bool TestShop::onServer()
{
    return !serverBaseUri().isEmpty();
}

QString TestShop::serverBaseUri()
{
    return qEnvironmentVariable("RANKHA_TEST_PG");
}

// prompter is declared before m_guard, so it is constructed before the guard receives its address.
TestShop::TestShop(const QString &language)
    : m_guard(&prompter)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    // The context is reset and the root set before anything is built, so nothing from an earlier
    // shop reaches this one.
    AppContext::reset();
    Paths::setRoot(m_dir.path());
    const InstallOptions o = deliveredOptions(language);
    if (onServer()) {
        m_serverDatabase = createServerShop(serverBaseUri(), o);
        m_databasePath = uriFor(serverBaseUri(), m_serverDatabase);
        // The same folders and path files the installer writes, pointing at the server.
        const QString program = QDir(m_dir.path()).filePath(QStringLiteral("vorlak10"));
        const QString pathFolder = QDir(m_dir.path()).filePath(QStringLiteral("ruvozera8"));
        must(QDir().mkpath(pathFolder), QStringLiteral("cannot create ") + pathFolder);
        for (const QString &sub : Installer::programSubfolders())
            must(QDir().mkpath(QDir(program).filePath(sub)), QStringLiteral("cannot create a program folder"));
        writeFile(QDir(pathFolder).filePath(QStringLiteral("app_path.txt")), Installer::sqliteLibraryPath());
        writeFile(QDir(pathFolder).filePath(QStringLiteral("app_provider.txt")), m_databasePath);
        writeFile(QDir(program).filePath(QStringLiteral("App_Cash.txt")), QStringLiteral("0"));
    } else {
        QString error;
        // The installer builds the file database under the root set above, which is also where
        // Paths::defaultDatabase looks.
        if (!Installer::install(m_dir.path(), o, &error))
            throw std::runtime_error(("cannot install the test shop: " + error).toStdString());
        m_databasePath = Paths::defaultDatabase();
    }
    AppContext &ctx = AppContext::instance();
    // AppContext is pointed at the database only after the database exists.
    ctx.databasePath = databasePath();
    ctx.screenLanguage = language;
    ctx.billLanguage = language;
}

TestShop::~TestShop()
{
    // Undoes the constructor's global settings before dropping databases.
    Paths::setRoot(QString());
    AppContext::reset();
    if (!m_serverDatabase.isEmpty()) {
        Database admin(serverBaseUri());
        // If the server cannot be reached, the databases are left in place; a failed drop is
        // caught, so the destructor never throws.
        if (admin.open()) {
            const QStringList names = QStringList(m_extraDatabases) << m_serverDatabase;
            for (const QString &name : names) {
                try {
                    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
                } catch (const DbError &) {
                    // Left for the throwaway cluster to take with it.
                }
            }
        }
    }
}

QString TestShop::databasePath() const
{
    return m_databasePath;
}

QString TestShop::newServerDatabase()
{
    if (!onServer())
        throw std::runtime_error("newServerDatabase needs a server run");
    // The first extra database of rankha_t4242_3 is rankha_t4242_3_x1.
    const QString name = m_serverDatabase + QStringLiteral("_x%1").arg(m_extraDatabases.size() + 1);
    Database admin(serverBaseUri());
    QString error;
    must(admin.open(&error), QStringLiteral("cannot reach the test server: ") + error);
    admin.exec(QStringLiteral("CREATE DATABASE %1").arg(name));
    m_extraDatabases << name;
    return uriFor(serverBaseUri(), name);
}

std::unique_ptr<Transaction> TestShop::holdWriteLock(Database &db)
{
    // The transaction starts before the lock is taken, so the lock lasts until the caller releases
    // the returned object.
    auto t = std::make_unique<Transaction>(db);
    db.dialect().lockAllWriters(db);
    return t;
}

void TestShop::refuseWrites(Database &db, const QString &table, const QString &event, const QString &message)
{
    if (db.isServer()) {
        // One shared function raises whatever text the trigger passes as its argument; CREATE OR
        // REPLACE lets later calls reuse it.
        db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION rankha_refuse() RETURNS trigger LANGUAGE plpgsql"
                               " AS $f$ BEGIN RAISE EXCEPTION '%', TG_ARGV[0]; END $f$"));
        db.exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION rankha_refuse('%3')")
                .arg(event, table, message));
    } else {
        // RAISE(ABORT) stops the statement and rolls back its changes, reporting the message.
        db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, '%3'); END")
                    .arg(event, table, message));
    }
}

void TestShop::setLockWait(Database &db, int milliseconds)
{
    db.dialect().setLockWait(db, milliseconds);
}

// The caller owns the connection; it comes back already open, or the call throws.
std::unique_ptr<Database> TestShop::connect() const
{
    auto db = std::make_unique<Database>(databasePath());
    QString error;
    if (!db->open(&error))
        throw std::runtime_error(("cannot open the test database: " + error).toStdString());
    return db;
}
