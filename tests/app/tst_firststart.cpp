/*
 * Tests the first-start dialog under a temporary root. accept() checks the administrator fields,
 * and only when they pass does it create the default database with the chosen language and a
 * hashed password, filling a demo shop when asked. An existing database file is left untouched.
 * cleanup() clears the root after each test.
 */
#include "app/FirstStartDialog.h"
#include "core/Database.h"
#include "core/PasswordHash.h"
#include "core/Paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

class TestFirstStart : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { Paths::setRoot(QString()); }

    void createsTheDeliveredDatabase()
    {
        QTemporaryDir root;
        Paths::setRoot(root.path());
        FirstStartDialog d(QStringLiteral("The path files are missing."));
        QTest::keyClicks(d.adminField(), QStringLiteral("owner"));
        QTest::keyClicks(d.passwordField(), QStringLiteral("pass-1"));
        QTest::keyClicks(d.repeatField(), QStringLiteral("pass-2"));
        d.languageBox()->setCurrentIndex(2);
        d.accept();
        // Mismatched passwords keep the dialog rejected with an error mentioning the difference,
        // and no database file is written.
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(d.lastError().contains(QStringLiteral("differ")));
        QVERIFY(!QFile::exists(Paths::defaultDatabase()));

        // keyClicks appends, so the repeat field reads "pass-1" only if the failed accept emptied
        // it; the password field is set outright.
        QTest::keyClicks(d.repeatField(), QStringLiteral("pass-1"));
        d.passwordField()->setText(QStringLiteral("pass-1"));
        d.accept();
        QVERIFY2(d.lastError().isEmpty(), qPrintable(d.lastError()));
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // The fields do not keep the password once used.
        QVERIFY(d.passwordField()->text().isEmpty());

        Database db(Paths::defaultDatabase());
        QVERIFY(db.open());
        // Language index 2 from the box is stored as langque "2" in the first office row.
        QCOMPARE(db.scalar(QStringLiteral("select langque from tanisys where of_id = 1")).toString(),
                 QStringLiteral("2"));
        const QString stored =
            db.scalar(QStringLiteral("select passwd from market where usrname = 'owner'")).toString();
        // The stored password is a hash, not the text typed, and it still verifies against
        // "pass-1".
        QVERIFY(PasswordHash::isHash(stored));
        QVERIFY(PasswordHash::verify(stored, QStringLiteral("pass-1")));
    }

    void fillsTheDemoShopWhenAsked()
    {
        QTemporaryDir root;
        Paths::setRoot(root.path());
        FirstStartDialog d(QString{});
        d.adminField()->setText(QStringLiteral("owner"));
        d.passwordField()->setText(QStringLiteral("pw"));
        d.repeatField()->setText(QStringLiteral("pw"));
        d.demoBox()->setChecked(true);
        d.accept();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        Database db(Paths::defaultDatabase());
        QVERIFY(db.open());
        // The demo shop holds exactly 50 products and at least one invoice1 row.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from product")).toInt(), 50);
        QVERIFY(db.scalar(QStringLiteral("select count(*) from invoice1")).toInt() > 0);
    }

    void refusesAnExistingDatabase()
    {
        QTemporaryDir root;
        Paths::setRoot(root.path());
        // The folder is made first so that a file can sit at the default database path before the
        // dialog runs; its "keep me" bytes must survive the accept.
        QDir().mkpath(root.path() + QStringLiteral("/vorlak10"));
        QFile existing(Paths::defaultDatabase());
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("keep me");
        existing.close();
        FirstStartDialog d(QString{});
        d.adminField()->setText(QStringLiteral("owner"));
        d.passwordField()->setText(QStringLiteral("x"));
        d.repeatField()->setText(QStringLiteral("x"));
        d.accept();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(!d.lastError().isEmpty());
        QFile again(Paths::defaultDatabase());
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), QByteArray("keep me"));
    }
};

QTEST_MAIN(TestFirstStart)
#include "tst_firststart.moc"
