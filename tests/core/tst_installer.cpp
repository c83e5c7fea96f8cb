#include "core/Database.h"
#include "core/Installer.h"
#include "core/PasswordHash.h"

#include "TestShop.h"
#include "UnusedPort.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

const char *kPassword = "Tr0ub4dor&3-zebra";

InstallOptions options(const QString &language = QStringLiteral("0"))
{
    InstallOptions o;
    o.adminName = QStringLiteral("owner");
    o.adminPassword = QString::fromLatin1(kPassword);
    o.language = language;
    return o;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Every file under dir whose name starts with "data.s3db" (the database, a temporary copy, a
// journal).
QStringList databaseFiles(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("data.s3db*")}, QDir::Files | QDir::Hidden);
}

QVariantMap oneRow(Database &db, const QString &sql)
{
    QSqlQuery q = db.exec(sql);
    QVariantMap row;
    if (q.next()) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            row.insert(r.fieldName(i).toUpper(), q.value(i));
    }
    return row;
}

} // namespace

class TestInstaller : public QObject
{
    Q_OBJECT
private slots:
    void createsFilesAndFolders()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY2(Installer::install(dir.path(), options(), &error), qPrintable(error));

        const QString db = dir.filePath(QStringLiteral("vorlak10/data.s3db"));
        QVERIFY(QFileInfo(db).isFile());
        // The path file names the database exactly, on one line without a line break.
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("ruvozera8/app_provider.txt"))),
                 QFileInfo(db).absoluteFilePath().toUtf8());
        const QByteArray lib = fileBytes(dir.filePath(QStringLiteral("ruvozera8/app_path.txt")));
        QVERIFY(!lib.isEmpty());
        QVERIFY(!lib.contains('\n'));
        QVERIFY2(QFileInfo::exists(QString::fromUtf8(lib)), lib.constData());
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("vorlak10/App_Cash.txt"))), QByteArray("0"));
        for (const QString &sub : {"backup", "CSV", "picture", "pict_member", "pict_button", "pict_money"})
            QVERIFY2(QFileInfo(dir.filePath(QStringLiteral("vorlak10/") + sub)).isDir(), qPrintable(sub));
        // Nothing is left over from building the file.
        QCOMPARE(databaseFiles(dir.filePath(QStringLiteral("vorlak10"))), QStringList{QStringLiteral("data.s3db")});
    }

    void refusesExistingDatabase_data()
    {
        QTest::addColumn<QByteArray>("existing");
        QTest::newRow("delivered database") << QByteArray();
        QTest::newRow("foreign file") << QByteArray("not a database, keep me");
    }
    void refusesExistingDatabase()
    {
        QFETCH(QByteArray, existing);
        QTemporaryDir dir;
        const QString db = Installer::databasePathUnder(dir.path());
        QString error;
        if (existing.isEmpty()) {
            QVERIFY2(Installer::install(dir.path(), options(), &error), qPrintable(error));
        } else {
            QVERIFY(QDir().mkpath(QFileInfo(db).absolutePath()));
            QFile f(db);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(existing);
        }
        const QByteArray before = fileBytes(db);

        InstallOptions other = options(QStringLiteral("1"));
        other.adminName = QStringLiteral("intruder");
        error.clear();
        QVERIFY(!Installer::install(dir.path(), other, &error));
        QVERIFY2(error.contains(QLatin1String("already exists")), qPrintable(error));
        error.clear();
        QVERIFY(!Installer::createDatabase(db, other, &error));
        QVERIFY2(error.contains(QLatin1String("already exists")), qPrintable(error));
        QCOMPARE(fileBytes(db), before);
    }

    void passwordIsStoredOnlyAsHash()
    {
        TestShop shop;
        auto db = shop.connect();
        const QString stored = db->scalar(QStringLiteral("SELECT PASSWD FROM market WHERE USRNAME = :u"),
                                          {{QStringLiteral("u"), QString::fromLatin1(TestShop::adminName)}})
                                   .toString();
        QVERIFY2(stored.startsWith(QLatin1String("$argon2id$")), qPrintable(stored));
        QVERIFY(PasswordHash::verify(stored, QString::fromLatin1(TestShop::adminPassword)));
        QVERIFY(!PasswordHash::verify(stored, QStringLiteral("s3cret-pass")));
        db->close();
        if (TestShop::onServer())
            return; // no file to look into; the stored text is the hash, checked above

        const QByteArray bytes = fileBytes(shop.databasePath());
        QVERIFY(!bytes.isEmpty());
        const QString clear = QString::fromLatin1(TestShop::adminPassword);
        QVERIFY(!bytes.contains(clear.toUtf8()));
        QVERIFY(!bytes.contains(QByteArray(reinterpret_cast<const char *>(clear.utf16()), clear.size() * 2)));
    }

    void passwordHash_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("ascii") << QStringLiteral("abc123");
        QTest::newRow("thai") << QStringLiteral("รหัสผ่าน๑๒๓");
        QTest::newRow("spaces kept") << QStringLiteral(" pad ");
    }
    void passwordHash()
    {
        QFETCH(QString, password);
        const QString h1 = PasswordHash::hash(password);
        const QString h2 = PasswordHash::hash(password);
        QVERIFY(PasswordHash::isHash(h1));
        QVERIFY(h1.size() < 128);
        QVERIFY2(h1 != h2, "each hash carries its own salt");
        QVERIFY(PasswordHash::verify(h1, password));
        QVERIFY(!PasswordHash::verify(h1, password.trimmed() + QStringLiteral("x")));
        // A clear-text value in the column is not a hash and never verifies here.
        QVERIFY(!PasswordHash::isHash(password));
        QVERIFY(!PasswordHash::verify(password, password));
    }

    void deliveredRows_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("walkInName");
        QTest::addColumn<QString>("walkInTerm");
        QTest::newRow("thai") << "0" << QStringLiteral("ลูกค้าทั่วไป") << QStringLiteral("สด");
        QTest::newRow("english") << "1" << QStringLiteral("Walk-in customer") << QStringLiteral("Cash");
        QTest::newRow("lao") << "2" << QStringLiteral("ລູກຄ້າທົ່ວໄປ") << QStringLiteral("สด");
    }
    void deliveredRows()
    {
        QFETCH(QString, language);
        QFETCH(QString, walkInName);
        QFETCH(QString, walkInTerm);
        TestShop shop(language);
        auto db = shop.connect();

        // Settings row.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM tanisys")).toInt(), 1);
        const QVariantMap s = oneRow(*db, QStringLiteral("SELECT * FROM tanisys WHERE OF_ID = 1"));
        QCOMPARE(s.value(QStringLiteral("OF_NO")).toString(), QStringLiteral("000"));
        QCOMPARE(s.value(QStringLiteral("LANGQUE")).toString(), language);
        QCOMPARE(s.value(QStringLiteral("LANG_BILL")).toString(), language);
        for (int i = 1; i <= 8; ++i) {
            const QString p = s.value(QStringLiteral("PREFIX%1").arg(i)).toString();
            QVERIFY2(p.size() == 4 && p.toLatin1().size() == 4, qPrintable(p));
        }
        QCOMPARE(s.value(QStringLiteral("PREFIX6")), s.value(QStringLiteral("PREFIX5")));
        QCOMPARE(s.value(QStringLiteral("PREFIX8")), s.value(QStringLiteral("PREFIX7")));
        // A new shop's half-page documents are receipts and invoices, not requisition forms.
        QCOMPARE(s.value(QStringLiteral("LINE2")).toString(), QStringLiteral("0"));
        // Every choice holds one of its positions.
        const QList<std::pair<const char *, int>> choices{
            {"LINE1", 1},    {"LINE2", 1},    {"LINE4", 1},       {"LINE5", 4},         {"LINE6", 4},
            {"VIEW1", 2},    {"VIEW2", 1},    {"COM_PORT", 8},    {"SKIN_BUSINESS", 4}, {"SKIN_RENT", 1},
            {"HAVE_VAT", 1}, {"TYPE_VAT", 1}, {"POS_CHK_STK", 1}, {"POS_PRINT", 2},     {"HIDE_DATE", 1},
            {"FG_STOCK", 1}, {"AUTO_MIX", 1}, {"POS_PASS", 1},    {"TOUCH", 1},         {"FG_SN", 1}};
        for (const auto &[column, last] : choices) {
            const QString v = s.value(QString::fromLatin1(column)).toString();
            bool ok = false;
            const int pos = v.toInt(&ok);
            QVERIFY2(ok && v.size() == 1 && pos >= 0 && pos <= last, column);
        }
        QCOMPARE(s.value(QStringLiteral("COM_PORT")).toString(), QStringLiteral("0"));
        QCOMPARE(s.value(QStringLiteral("POS_PRINT")).toString(), QStringLiteral("0"));

        // Number series: one row, no series started (no column begins with its series head).
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM que")).toInt(), 1);
        const QVariantMap q = oneRow(*db, QStringLiteral("SELECT * FROM que"));
        QCOMPARE(q.value(QStringLiteral("QUE_ID")).toInt(), 1);
        const QStringList series{QStringLiteral("QUE_INV_N"),  QStringLiteral("QUE_INV_V"),
                                 QStringLiteral("QUE_ORD_N"),  QStringLiteral("QUE_ORD_V"),
                                 QStringLiteral("QUE_QUO2_N"), QStringLiteral("QUE_QUO2_V"),
                                 QStringLiteral("QUE_QUO_N"),  QStringLiteral("QUE_QUO_V")};
        const int prefixOf[] = {1, 2, 3, 4, 5, 5, 7, 7};
        for (int k = 0; k < 8; ++k) {
            const QString head =
                s.value(QStringLiteral("PREFIX%1").arg(prefixOf[k])).toString() + QString::number(k + 1);
            const QString v = q.value(series.at(k)).toString();
            QVERIFY2(v.left(5) != head, qPrintable(series.at(k)));
        }

        // First price-level row.
        const QVariantMap sc = oneRow(*db, QStringLiteral("SELECT * FROM scale ORDER BY AUTO"));
        const double levels[] = {1, 6, 12, 24, 48};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(sc.value(QStringLiteral("SCALE%1").arg(i + 1)).toDouble(), levels[i]);

        // Walk-in customer.
        const QVariantMap c = oneRow(*db, QStringLiteral("SELECT * FROM customer WHERE CUST_NO = '0'"));
        QCOMPARE(c.value(QStringLiteral("CUST_NAME")).toString(), walkInName);
        QCOMPARE(c.value(QStringLiteral("CUST_CRE")).toString(), walkInTerm);
        QCOMPARE(c.value(QStringLiteral("CUST_DISC")).toDouble(), 0.0);

        // Exchange rates: keys "1", "2", "3" with usable rates.
        QSqlQuery m =
            db->exec(QStringLiteral("SELECT MON_TYPE, MON_NAME, MON_LOCAL, MON_DATE FROM money_ext ORDER BY MON_TYPE"));
        QStringList keys;
        while (m.next()) {
            keys << m.value(0).toString();
            QVERIFY(!m.value(1).toString().isEmpty());
            QVERIFY(m.value(2).toDouble() > 0);
            QVERIFY(QDate::fromString(m.value(3).toString(), QStringLiteral("dd/MM/yyyy")).isValid());
        }
        QCOMPARE(keys, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));

        // 28 empty quick-sale buttons.
        QSqlQuery b =
            db->exec(QStringLiteral("SELECT DE_NO, DE_ALIASE, DE_PICT, DE_PRO_NO FROM declare_product ORDER BY DE_NO"));
        int n = 0;
        while (b.next()) {
            ++n;
            QCOMPARE(b.value(0).toString(), QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')));
            QCOMPARE(b.value(1).toString(), QStringLiteral("ว่าง"));
            QCOMPARE(b.value(2).toString(), QStringLiteral("temp.jpg"));
            QCOMPARE(b.value(3).toString(), QString());
        }
        QCOMPARE(n, 28);

        // The administrator: all thirty rights, tied to its own salesperson row.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM market")).toInt(), 1);
        const QVariantMap u = oneRow(*db, QStringLiteral("SELECT * FROM market"));
        QCOMPARE(u.value(QStringLiteral("USRNAME")).toString(), QString::fromLatin1(TestShop::adminName));
        QCOMPARE(u.value(QStringLiteral("TYPE_USER")).toString(), QStringLiteral("1"));
        for (int i = 1; i <= 30; ++i)
            QVERIFY2(u.value(QStringLiteral("AC%1").arg(i)).toInt() == 1, qPrintable(QStringLiteral("AC%1").arg(i)));
        const QString staff = u.value(QStringLiteral("PER_NO")).toString();
        QVERIFY(!staff.isEmpty());
        QCOMPARE(
            db->scalar(QStringLiteral("SELECT SALE_NAME FROM sale WHERE SALE_NO = :s"), {{QStringLiteral("s"), staff}})
                .toString(),
            u.value(QStringLiteral("NAME")).toString());
    }

    void refusesBadOptions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("hash");
        QTest::newRow("no name") << "  "
                                 << "pw"
                                 << "0"
                                 << "";
        QTest::newRow("name too long") << "abcdefghijklmnopq"
                                       << "pw"
                                       << "0"
                                       << "";
        QTest::newRow("no password") << "owner"
                                     << ""
                                     << "0"
                                     << "";
        QTest::newRow("unknown language") << "owner"
                                          << "pw"
                                          << "3"
                                          << "";
        QTest::newRow("clear text given as hash") << "owner"
                                                  << ""
                                                  << "0"
                                                  << "pw";
    }
    void refusesBadOptions()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, language);
        QFETCH(QString, hash);
        QTemporaryDir dir;
        InstallOptions o;
        o.adminName = name;
        o.adminPassword = password;
        o.language = language;
        o.adminPasswordHash = hash;
        QString error;
        QVERIFY(!Installer::install(dir.path(), o, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFileInfo::exists(Installer::databasePathUnder(dir.path())));
    }

    // A failure at any step leaves no database file behind.
    void failureLeavesNoDatabase_data()
    {
        QTest::addColumn<QString>("blocker"); // a plain file put where a folder must go
        QTest::newRow("root is a file") << "";
        QTest::newRow("program folder is a file") << "vorlak10";
        QTest::newRow("path file is a folder") << "ruvozera8/app_provider.txt";
    }
    void failureLeavesNoDatabase()
    {
        QFETCH(QString, blocker);
        QTemporaryDir dir;
        QString root = dir.path();
        if (blocker.isEmpty()) {
            root = dir.filePath(QStringLiteral("root"));
            QFile f(root);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (blocker.endsWith(QLatin1String(".txt"))) {
            QVERIFY(QDir().mkpath(dir.filePath(blocker)));
        } else {
            QFile f(dir.filePath(blocker));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QString error;
        QVERIFY(!Installer::install(root, options(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFileInfo::exists(Installer::databasePathUnder(root)));
        if (QFileInfo(dir.filePath(QStringLiteral("vorlak10"))).isDir())
            QCOMPARE(databaseFiles(dir.filePath(QStringLiteral("vorlak10"))), QStringList());
    }

    // A server shop that cannot be made leaves no half-made root: what the installer created is
    // taken back, and what was there before stays.
    void failedServerInstallLeavesRootAsFound_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("rootExisted");
        QTest::addColumn<QString>("said");
        QTest::newRow("server down, new root") << "postgresql://rankha@127.0.0.1:%1/demo" << false << "Cannot connect";
        QTest::newRow("server down, existing root")
            << "postgresql://rankha@127.0.0.1:%1/demo" << true << "Cannot connect";
        QTest::newRow("password in address")
            << "postgresql://rankha:Secr3t-pw@127.0.0.1:%1/demo" << false << "~/.pgpass";
    }
    void failedServerInstallLeavesRootAsFound()
    {
        QFETCH(QString, address);
        QFETCH(bool, rootExisted);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("shop"));
        const QString kept = QDir(root).filePath(QStringLiteral("ruvozera8/notes.txt"));
        if (rootExisted) {
            QVERIFY(QDir().mkpath(QDir(root).filePath(QStringLiteral("ruvozera8"))));
            QFile f(kept);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("kept");
        }
        InstallOptions o = options();
        o.serverUri = address.arg(unusedPort());
        QString error;
        QVERIFY(!Installer::install(root, o, &error));
        QVERIFY2(error.contains(said), qPrintable(error));
        QVERIFY(!error.contains(QStringLiteral("Secr3t-pw")));
        if (!rootExisted) {
            QVERIFY2(!QFileInfo::exists(root), qPrintable(QDir(root).entryList().join(u' ')));
            return;
        }
        QCOMPARE(fileBytes(kept), QByteArray("kept"));
        QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("ruvozera8")});
        QCOMPARE(
            QDir(QDir(root).filePath(QStringLiteral("ruvozera8"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("notes.txt")});
    }

    // rankha-admin init --server: a password in the address is refused, naming where it
    // belongs; a server that is down leaves no root folder.
    void adminToolInitOnServerRefuses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("said");
        QTest::newRow("password in address") << "postgresql://rankha:Secr3t-pw@127.0.0.1:%1/demo"
                                             << "PGPASSWORD";
        QTest::newRow("password as query item") << "postgresql://rankha@127.0.0.1:%1/demo?password=Secr3t-pw"
                                                << "~/.pgpass";
        QTest::newRow("server down") << "postgresql://rankha@127.0.0.1:%1/demo"
                                     << "Cannot connect";
    }
    void adminToolInitOnServerRefuses()
    {
        QFETCH(QString, address);
        QFETCH(QString, said);
        const QString tool = QProcessEnvironment::systemEnvironment().value(QStringLiteral("RANKHA_ADMIN"));
        if (tool.isEmpty())
            QSKIP("RANKHA_ADMIN is not set (run through ctest)");
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("shop"));
        QProcess p;
        p.start(tool, {QStringLiteral("init"), QStringLiteral("--server"), address.arg(unusedPort()),
                       QStringLiteral("--admin"), QStringLiteral("boss"), QStringLiteral("--root"), root});
        QVERIFY(p.waitForStarted());
        p.write("pa55 word\n");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        const QByteArray out = p.readAllStandardOutput() + p.readAllStandardError();
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(out.contains(said.toUtf8()), out.constData());
        QVERIFY2(!out.contains("Secr3t-pw"), out.constData());
        QVERIFY(!QFileInfo::exists(root));
    }

    void adminToolUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no command") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"create"};
    }
    void adminToolUsage()
    {
        QFETCH(QStringList, args);
        const QString tool = QProcessEnvironment::systemEnvironment().value(QStringLiteral("RANKHA_ADMIN"));
        if (tool.isEmpty())
            QSKIP("RANKHA_ADMIN is not set (run through ctest)");
        QProcess p;
        p.start(tool, args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardError().contains("Usage: rankha-admin init"));
    }

    void adminToolInit_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("created");
        QTest::addColumn<QString>("language");
        QTest::newRow("english, password on stdin") << QStringList{"--admin", "boss", "--language", "en"}
                                                    << QByteArray("pa55 word\nignored\n") << 0 << true << "1";
        QTest::newRow("lao, crlf") << QStringList{"--language", "lo", "--admin", "boss"} << QByteArray("pa55 word\r\n")
                                   << 0 << true << "2";
        QTest::newRow("default thai, no line break")
            << QStringList{"--admin", "boss"} << QByteArray("pa55 word") << 0 << true << "0";
        QTest::newRow("empty password") << QStringList{"--admin", "boss"} << QByteArray("\n") << 1 << false << "";
        QTest::newRow("no input") << QStringList{"--admin", "boss"} << QByteArray() << 1 << false << "";
        QTest::newRow("missing admin") << QStringList{} << QByteArray("pw\n") << 2 << false << "";
        QTest::newRow("bad language") << QStringList{"--admin", "boss", "--language", "de"} << QByteArray("pw\n") << 2
                                      << false << "";
        QTest::newRow("password argument")
            << QStringList{"--admin", "boss", "--password", "pw"} << QByteArray("pw\n") << 2 << false << "";
    }
    void adminToolInit()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(bool, created);
        QFETCH(QString, language);
        const QString tool = QProcessEnvironment::systemEnvironment().value(QStringLiteral("RANKHA_ADMIN"));
        if (tool.isEmpty())
            QSKIP("RANKHA_ADMIN is not set (run through ctest)");
        QTemporaryDir dir;
        QProcess p;
        p.start(tool, QStringList{QStringLiteral("init"), QStringLiteral("--root"), dir.path()} + args);
        QVERIFY(p.waitForStarted());
        p.write(input);
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        const QByteArray out = p.readAllStandardOutput();
        const QByteArray err = p.readAllStandardError();
        QVERIFY2(p.exitCode() == exitCode, (out + err).constData());
        const QString db = Installer::databasePathUnder(dir.path());
        QCOMPARE(QFileInfo::exists(db), created);
        if (exitCode == 2)
            QVERIFY2(err.contains("Usage"), err.constData());
        if (!created)
            return;
        QVERIFY2(out.contains(QFileInfo(db).absoluteFilePath().toUtf8()), out.constData());
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("ruvozera8/app_provider.txt"))),
                 QFileInfo(db).absoluteFilePath().toUtf8());
        Database conn(db);
        QVERIFY(conn.open());
        QCOMPARE(conn.scalar(QStringLiteral("SELECT LANGQUE FROM tanisys")).toString(), language);
        const QString stored =
            conn.scalar(QStringLiteral("SELECT PASSWD FROM market WHERE USRNAME = 'boss'")).toString();
        QVERIFY(PasswordHash::verify(stored, QStringLiteral("pa55 word")));
    }

    void adminToolInitOnServer()
    {
        const QString tool = QProcessEnvironment::systemEnvironment().value(QStringLiteral("RANKHA_ADMIN"));
        if (tool.isEmpty() || !TestShop::onServer())
            QSKIP("needs RANKHA_ADMIN and a server (the _pg run under ctest)");
        TestShop shop;
        const QString uri = shop.newServerDatabase();
        QTemporaryDir dir;
        QProcess p;
        p.start(tool, {QStringLiteral("init"), QStringLiteral("--server"), uri, QStringLiteral("--admin"),
                       QStringLiteral("boss"), QStringLiteral("--root"), dir.path()});
        QVERIFY(p.waitForStarted());
        p.write("pa55 word\n");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        // The path file names the server; no database file was made.
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("ruvozera8/app_provider.txt"))), uri.toUtf8());
        QVERIFY(!QFileInfo::exists(Installer::databasePathUnder(dir.path())));
        {
            Database conn(uri);
            QVERIFY(conn.open());
            QCOMPARE(conn.scalar(QStringLiteral("SELECT count(*) FROM declare_product")).toInt(), 28);
            const QString stored =
                conn.scalar(QStringLiteral("SELECT PASSWD FROM market WHERE USRNAME = 'boss'")).toString();
            QVERIFY(PasswordHash::verify(stored, QStringLiteral("pa55 word")));
        }
        // A database that already holds a shop is refused and kept.
        p.start(tool, {QStringLiteral("init"), QStringLiteral("--server"), uri, QStringLiteral("--admin"),
                       QStringLiteral("other")});
        QVERIFY(p.waitForStarted());
        p.write("pw\n");
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(p.readAllStandardError().contains("already has tables"));
        Database conn(uri);
        QVERIFY(conn.open());
        QCOMPARE(conn.scalar(QStringLiteral("SELECT count(*) FROM market")).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestInstaller)
#include "tst_installer.moc"
