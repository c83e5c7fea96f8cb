/*
 * Checks the Paths helpers against small cases. Windows paths on drive C are mapped under a root
 * that each case sets and then clears. Names that could leave their folder are refused. A file is
 * found whatever the case of its name. Serial port numbers map to device names, first through an
 * environment variable and then by default.
 */
#include "core/Paths.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPaths : public QObject
{
    Q_OBJECT
private slots:
    void mapsDriveCOntoRoot_data()
    {
        QTest::addColumn<QString>("windows");
        QTest::addColumn<QString>("relative");
        QTest::newRow("backup") << "c:\\vorlak10\\backup\\"
                                << "vorlak10/backup/";
        QTest::newRow("upper drive") << "C:\\ruvozera8\\app_provider.txt"
                                     << "ruvozera8/app_provider.txt";
        QTest::newRow("db") << "c:\\vorlak10\\data.s3db"
                            << "vorlak10/data.s3db";
    }
    void mapsDriveCOntoRoot()
    {
        QFETCH(QString, windows);
        QFETCH(QString, relative);
        Paths::setRoot(QStringLiteral("/tmp/shoproot"));
        // The drive letter is dropped, backslashes become slashes and a trailing separator is
        // kept: "c:\\vorlak10\\backup\\" gives "/tmp/shoproot/vorlak10/backup/".
        QCOMPARE(Paths::map(windows), QStringLiteral("/tmp/shoproot/") + relative);
        // The root is cleared so that later cases run with no root set.
        Paths::setRoot(QString());
    }

    void safeChildRefusesEscapes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ok");
        QTest::newRow("plain") << "P0001.jpg" << true;
        QTest::newRow("thai") << "สินค้า1.jpg" << true;
        QTest::newRow("parent") << "../x" << false;
        QTest::newRow("dots only") << ".." << false;
        QTest::newRow("backslash") << "a\\b.jpg" << false;
        QTest::newRow("slash") << "a/b.jpg" << false;
        // A drive prefix with no separator after it is refused as well.
        QTest::newRow("drive") << "c:x.jpg" << false;
        QTest::newRow("empty") << "" << false;
    }
    void safeChildRefusesEscapes()
    {
        QFETCH(QString, name);
        QFETCH(bool, ok);
        QCOMPARE(Paths::safeChild(QStringLiteral("/shop/picture"), name).has_value(), ok);
    }

    void findsFilesWhateverTheirCase()
    {
        QTemporaryDir dir;
        // The file is made in upper case and looked up in mixed case. The result is the name as it
        // is on disk.
        QFile f(dir.path() + QStringLiteral("/APP_CASH.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(Paths::findCaseInsensitive(dir.path(), QStringLiteral("App_Cash.txt")),
                 dir.path() + QStringLiteral("/APP_CASH.txt"));
    }

    void serialPortMapping()
    {
        // The variable takes the place of the default name for port 3. It is unset afterwards so
        // that it cannot reach later runs.
        qputenv("RANKHA_COM3", "/dev/pts/9");
        QCOMPARE(Paths::serialPortName(3), QStringLiteral("/dev/pts/9"));
        qunsetenv("RANKHA_COM3");
#ifndef Q_OS_WIN
        // With no variable set, port 1 maps to ttyS0, so device numbering starts one below the
        // port number.
        QCOMPARE(Paths::serialPortName(1), QStringLiteral("/dev/ttyS0"));
#endif
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
