#include "TestShop.h"
#include "UnusedPort.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Paths.h"
#include "core/Startup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

namespace {
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}
// Sets an environment variable for the life of the object, then puts the old value back.
class EnvironmentValue
{
public:
    EnvironmentValue(const char *name, const QByteArray &value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentValue()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// Path files under a new root naming `provider` as the database.
void writePathFiles(const QString &root, const QString &provider)
{
    Paths::setRoot(root);
    writeFile(Paths::libraryPathFile(), "/usr/lib/libsqlite3.so.0");
    writeFile(Paths::providerFile(), provider.toUtf8());
}
} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        Paths::setRoot(QString());
        AppContext::reset();
    }

    void deliveredShopStarts()
    {
        TestShop shop(QStringLiteral("1"));
        AppContext::reset();
        const Startup::PathCheck check = Startup::readPathFiles(AppContext::instance());
        QCOMPARE(check.kind, Startup::PathCheck::Ok);
        QCOMPARE(QFileInfo(AppContext::instance().databasePath).canonicalFilePath(),
                 QFileInfo(shop.databasePath()).canonicalFilePath());
        QVERIFY(!AppContext::instance().libraryPath.isEmpty());

        Database db(AppContext::instance().databasePath);
        QString message;
        QVERIFY2(Startup::checkDatabase(db, &message), qPrintable(message));
        db.exec(QStringLiteral("update tanisys set of_name = '  Corner Shop  ', of_tel = '02-111', lang_bill = '2', "
                               "have_vat = '1', type_vat = '0'"));
        Startup::readSettings(db, AppContext::instance());
        const AppContext &ctx = AppContext::instance();
        QCOMPARE(ctx.shopName, QStringLiteral("Corner Shop"));
        QCOMPARE(ctx.shopPhone, QStringLiteral("02-111"));
        QCOMPARE(ctx.screenLanguage, QStringLiteral("1"));
        QCOMPARE(ctx.billLanguage, QStringLiteral("2"));
        QCOMPARE(ctx.haveVat, QStringLiteral("1"));
        QCOMPARE(ctx.typeVat, QStringLiteral("0"));
        QCOMPARE(Startup::menuLanguage(db, QStringLiteral("9")), QStringLiteral("1"));
    }

    void missingFilesOfferFirstStart()
    {
        QTemporaryDir root;
        Paths::setRoot(root.path());
        QCOMPARE(Startup::readPathFiles(AppContext::instance()).kind, Startup::PathCheck::FirstStart);

        // Path files that name the delivered place, with no database there yet.
        writeFile(Paths::libraryPathFile(), "/usr/lib/libsqlite3.so.0");
        writeFile(Paths::providerFile(), Paths::defaultDatabase().toUtf8());
        QCOMPARE(Startup::readPathFiles(AppContext::instance()).kind, Startup::PathCheck::FirstStart);
    }

    void otherFailuresNameTheFile()
    {
        QTemporaryDir root;
        Paths::setRoot(root.path());
        writeFile(Paths::libraryPathFile(), "/usr/lib/libsqlite3.so.0");

        // A database named on a folder that is not there is never replaced by a new shop.
        const QString elsewhere = root.path() + QStringLiteral("/share/data.s3db");
        writeFile(Paths::providerFile(), elsewhere.toUtf8());
        Startup::PathCheck check = Startup::readPathFiles(AppContext::instance());
        QCOMPARE(check.kind, Startup::PathCheck::Failed);
        QVERIFY(check.message.contains(elsewhere));

        writeFile(Paths::providerFile(), "");
        check = Startup::readPathFiles(AppContext::instance());
        QCOMPARE(check.kind, Startup::PathCheck::Failed);
        QVERIFY(check.message.contains(QStringLiteral("app_provider.txt")));

        // A file that is not a database, and a database of another program.
        const QString junk = root.path() + QStringLiteral("/junk.s3db");
        writeFile(junk, QByteArray(4096, 'x'));
        {
            Database db(junk);
            QString message;
            QVERIFY(!Startup::checkDatabase(db, &message));
            QVERIFY(message.contains(junk));
        }
        const QString other = root.path() + QStringLiteral("/other.s3db");
        {
            Database db(other);
            QVERIFY(db.create());
            db.exec(QStringLiteral("create table notes (t text)"));
        }
        Database db(other);
        QString message;
        QVERIFY(!Startup::checkDatabase(db, &message));
        QVERIFY(message.contains(other));
        QVERIFY(message.contains(QStringLiteral("not a database of this program")));
        // Nothing was written to the other program's file.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from sqlite_master where type = 'table'")).toInt(), 1);
    }

    // A server that cannot be used at start is told as such, in the screen language, with its
    // host and port whole: not as a damaged file to restore from a backup.
    void serverFailureSaysWhatFailed_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("said");
        QTest::newRow("server down, English") << "down"
                                              << "1"
                                              << "could not be reached";
        QTest::newRow("server down, Thai") << "down"
                                           << "0"
                                           << "ติดต่อเซิร์ฟเวอร์ฐานข้อมูล";
        QTest::newRow("server down, Lao") << "down"
                                          << "2"
                                          << "ຕິດຕໍ່ເຊີບເວີຖານຂໍ້ມູນ";
        QTest::newRow("wrong password, English") << "password"
                                                 << "1"
                                                 << "refused the user";
        QTest::newRow("wrong password, Thai") << "password"
                                              << "0"
                                              << "ไม่ยอมรับผู้ใช้";
        QTest::newRow("unknown database, English") << "database"
                                                   << "1"
                                                   << "has no database named rankha_no_such_shop";
        QTest::newRow("unknown database, Lao") << "database"
                                               << "2"
                                               << "ບໍ່ມີຖານຂໍ້ມູນຊື່ rankha_no_such_shop";
    }
    void serverFailureSaysWhatFailed()
    {
        QFETCH(QString, failure);
        QFETCH(QString, language);
        QFETCH(QString, said);
        const QString host = QStringLiteral("127.0.0.1");
        int port = 0;
        QString user = QStringLiteral("rankha");
        QString database = QStringLiteral("demo");
        std::unique_ptr<EnvironmentValue> password;
        if (failure == QLatin1String("down")) {
            port = unusedPort();
        } else {
            if (!TestShop::onServer())
                QSKIP("needs the throwaway PostgreSQL server (the _pg run)");
            // The test server itself, over TCP, where it asks for a password.
            const QUrl base(TestShop::serverBaseUri());
            port = base.port() > 0 ? base.port() : qEnvironmentVariableIntValue("PGPORT");
            user = !base.userName().isEmpty() ? base.userName()
                                              : qEnvironmentVariable("PGUSER", QStringLiteral("postgres"));
            database = base.path().mid(1).isEmpty() ? qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres"))
                                                    : base.path().mid(1);
            if (failure == QLatin1String("password"))
                password = std::make_unique<EnvironmentValue>("PGPASSWORD", "not-the-password");
            else
                database = QStringLiteral("rankha_no_such_shop");
        }
        const QString uri = QStringLiteral("postgresql://%1@%2:%3/%4").arg(user, host).arg(port).arg(database);
        QTemporaryDir root;
        writePathFiles(root.path(), uri);
        AppContext &ctx = AppContext::instance();
        QCOMPARE(Startup::readPathFiles(ctx).kind, Startup::PathCheck::Ok);
        ctx.screenLanguage = language;
        Database db(ctx.databasePath);
        QString message;
        QVERIFY(!Startup::checkDatabase(db, &message));
        QVERIFY2(message.contains(said), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("%1:%2").arg(host).arg(port)), qPrintable(message));
        // Not a damaged file: no advice to restore a backup.
        QVERIFY2(!message.contains(QStringLiteral("backup"), Qt::CaseInsensitive), qPrintable(message));
        QVERIFY2(!message.contains(QStringLiteral("The file")), qPrintable(message));
    }

    // A password written into the server address is refused at start, by name of where it
    // belongs, and shown nowhere.
    void passwordInAddressIsRefused_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("language");
        QTest::newRow("user part, English") << "postgresql://rankha:Secr3t-pw@127.0.0.1:%1/demo"
                                            << "1";
        QTest::newRow("user part, Thai") << "postgresql://rankha:Secr3t-pw@127.0.0.1:%1/demo"
                                         << "0";
        QTest::newRow("query item, Lao") << "postgresql://rankha@127.0.0.1:%1/demo?sslmode=disable&password=Secr3t-pw"
                                         << "2";
    }
    void passwordInAddressIsRefused()
    {
        QFETCH(QString, address);
        QFETCH(QString, language);
        const QString secret = QStringLiteral("Secr3t-pw");
        const QString uri = address.arg(unusedPort());
        QTemporaryDir root;
        writePathFiles(root.path(), uri);
        AppContext &ctx = AppContext::instance();
        ctx.screenLanguage = language;
        const Startup::PathCheck check = Startup::readPathFiles(ctx);
        QCOMPARE(check.kind, Startup::PathCheck::Failed);
        for (const QString &named : {QStringLiteral("~/.pgpass"), QStringLiteral("PGPASSWORD")})
            QVERIFY2(check.message.contains(named), qPrintable(check.message));
        QVERIFY(!check.message.contains(secret));
        QVERIFY(!ctx.databasePath.contains(secret));

        // Every other way in refuses it too, and says so without the password.
        Database db(uri);
        QString error;
        QVERIFY(!db.open(&error));
        QVERIFY2(error.contains(QStringLiteral("~/.pgpass")) && error.contains(QStringLiteral("PGPASSWORD")),
                 qPrintable(error));
        QVERIFY(!error.contains(secret));
        QVERIFY(!Database::displayName(uri).contains(secret));
        QString message;
        QVERIFY(!Startup::checkDatabase(db, &message));
        QVERIFY2(message.contains(QStringLiteral("PGPASSWORD")), qPrintable(message));
        QVERIFY(!message.contains(secret));
    }

    void menuLanguageFallsBackToThai()
    {
        QTemporaryDir root;
        Database db(root.path() + QStringLiteral("/empty.s3db"));
        QVERIFY(db.create());
        QCOMPARE(Startup::menuLanguage(db, QStringLiteral("1")), QStringLiteral("0"));
        db.exec(QStringLiteral("create table tanisys (langque text)"));
        QCOMPARE(Startup::menuLanguage(db, QStringLiteral("1")), QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
