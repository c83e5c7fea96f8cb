#include "TestShop.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Paths.h"
#include "core/Startup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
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
