/*
 * Tests Users against a fresh TestShop holding one administrator, "admin", with staff code 0001:
 * login checks, conversion of clear-text passwords to hashes at login, listing, adding, editing
 * and deleting users, screen-language messages, staff-name lookup and the login throttle. Users
 * are rows of market tied by PER_NO to staff codes in sale. The helpers write staff and user rows
 * with plain SQL, bypassing Users, to build states such as clear-text passwords that Users itself
 * does not create.
 */
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/PasswordHash.h"
#include "core/Users.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Adds a staff record in sale, which addUser needs before a user can be attached to that staff
// code.
void addStaff(Database &db, const QString &no, const QString &name)
{
    db.exec(QStringLiteral("INSERT INTO sale (SALE_NO, SALE_NAME) VALUES (:no, :name)"),
            {{QStringLiteral("no"), no}, {QStringLiteral("name"), name}});
}

// A user row written directly, as an older installation would hold it.
void addRawUser(Database &db, const QString &perNo, const QString &login, const QString &passwd, const QString &type,
                bool ac9 = false)
{
    // Rights live in ACn columns; AC15 is always set and AC9 on request. The password is stored
    // exactly as passed, clear text or hash.
    db.exec(QStringLiteral("INSERT INTO market (PER_NO, NAME, USRNAME, PASSWD, TYPE_USER, AC9, AC15) "
                           "VALUES (:p, :n, :u, :pw, :t, :ac9, 1)"),
            {{QStringLiteral("p"), perNo},
             {QStringLiteral("n"), QStringLiteral("Name ") + perNo},
             {QStringLiteral("u"), login},
             {QStringLiteral("pw"), passwd},
             {QStringLiteral("t"), type},
             {QStringLiteral("ac9"), ac9 ? 1 : 0}});
}

// Reads the stored password for an exact login name, letting tests see whether a save or login
// rewrote it.
QString storedPassword(Database &db, const QString &login)
{
    return db.scalar(QStringLiteral("SELECT PASSWD FROM market WHERE USRNAME = :u"), {{QStringLiteral("u"), login}})
        .toString();
}

// The type index 1 is stored as TYPE_USER "2" and index 0 becomes an administrator, and rights 6,
// 15 and 30 are set, which addingAUser reads back from AC6, AC15 and AC30.
UserDraft draft(const QString &perNo, const QString &login, const QString &pw, const QString &again)
{
    UserDraft d;
    d.perNo = perNo;
    d.name = QStringLiteral("Staff ") + perNo;
    d.usrName = login;
    d.password = pw;
    d.passwordAgain = again;
    d.typeIndex = 1;
    d.rights.set(6, true);
    d.rights.set(15, true);
    d.rights.set(30, true);
    return d;
}

} // namespace

class TestUsers : public QObject
{
    Q_OBJECT
private slots:
    // The login name matches in any case unless exact matching is asked for, while the password's
    // case always counts; a quote in the name is matched as plain text and finds nobody.
    void credentialCheck_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<bool>("found");
        const QString pw = QString::fromLatin1(TestShop::adminPassword);
        QTest::newRow("as installed") << "admin" << pw << false << true;
        QTest::newRow("ADMIN finds admin") << "ADMIN" << pw << false << true;
        QTest::newRow("mixed case") << "AdMiN" << pw << false << true;
        QTest::newRow("exact name required") << "ADMIN" << pw << true << false;
        QTest::newRow("exact name") << "admin" << pw << true << true;
        QTest::newRow("password case counts") << "admin" << pw.toUpper() << false << false;
        QTest::newRow("wrong password") << "admin"
                                        << "nope" << false << false;
        QTest::newRow("empty password") << "admin"
                                        << "" << false << false;
        QTest::newRow("unknown user") << "root" << pw << false << false;
        QTest::newRow("quote in name") << "admin' --" << pw << true << false;
    }
    // Any found row must be the installed administrator, of type 1 and holding rights 1 and 30.
    void credentialCheck()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, exact);
        QFETCH(bool, found);
        TestShop shop;
        auto db = shop.connect();
        const auto row =
            Users::check(*db, name, password, exact ? Users::NameMatch::Exact : Users::NameMatch::CaseInsensitive);
        QCOMPARE(row.has_value(), found);
        if (row) {
            QCOMPARE(row->usrName, QStringLiteral("admin"));
            QVERIFY(row->isAdministrator());
            QCOMPARE(row->type(), 1);
            QVERIFY(row->rights.has(1) && row->rights.has(30));
        }
    }

    // An older row with a clear-text password is compared without regard to case and replaced
    // by a hash at its first successful login.
    void clearTextPasswordIsConvertedAtLogin()
    {
        TestShop shop;
        auto db = shop.connect();
        addStaff(*db, QStringLiteral("0007"), QStringLiteral("Noi"));
        addRawUser(*db, QStringLiteral("0007"), QStringLiteral("noi"), QStringLiteral("Secret7"), QStringLiteral("2"));

        // A failed attempt must leave the clear text untouched; conversion happens only on
        // success.
        QVERIFY(!Users::check(*db, QStringLiteral("noi"), QStringLiteral("wrong"), Users::NameMatch::CaseInsensitive));
        QCOMPARE(storedPassword(*db, QStringLiteral("noi")), QStringLiteral("Secret7"));

        // Name and password both in upper case still match the stored "Secret7", because clear
        // text is compared without regard to case.
        const auto row =
            Users::check(*db, QStringLiteral("NOI"), QStringLiteral("SECRET7"), Users::NameMatch::CaseInsensitive);
        QVERIFY(row.has_value());
        QCOMPARE(row->perNo, QStringLiteral("0007"));
        const QString stored = storedPassword(*db, QStringLiteral("noi"));
        QVERIFY(PasswordHash::isHash(stored));
        // The stored value must not contain the password in any case.
        QVERIFY(!stored.contains(QLatin1String("SECRET7"), Qt::CaseInsensitive));
        QVERIFY(PasswordHash::verify(stored, QStringLiteral("SECRET7")));

        // From now on the hash decides.
        QVERIFY(Users::check(*db, QStringLiteral("noi"), QStringLiteral("SECRET7"), Users::NameMatch::Exact));
        // The password typed at conversion keeps working, a wrong one fails, and repeated logins
        // leave the stored hash unchanged.
        QVERIFY(!Users::check(*db, QStringLiteral("noi"), QStringLiteral("wrong"), Users::NameMatch::Exact));
        QCOMPARE(storedPassword(*db, QStringLiteral("noi")), stored);
    }

    // The list must be ordered by staff code, putting 0000 before the administrator's 0001, and
    // must map AC9 to right 9 without setting right 8.
    void listHoldsNoPasswordAndFollowsStaffCode()
    {
        TestShop shop;
        auto db = shop.connect();
        addStaff(*db, QStringLiteral("0000"), QStringLiteral("First"));
        addRawUser(*db, QStringLiteral("0000"), QStringLiteral("first"), QStringLiteral("x"), QStringLiteral("2"),
                   true);
        const QList<UserRow> rows = Users::list(*db);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).perNo, QStringLiteral("0000"));
        QCOMPARE(rows.at(1).usrName, QStringLiteral("admin"));
        QVERIFY(rows.at(0).rights.has(9));
        QVERIFY(!rows.at(0).rights.has(8));
        // The initial administrator is still "admin" even when another user sorts first.
        QCOMPARE(Users::initialAdministratorName(*db), QStringLiteral("admin"));
    }

    // Each row breaks one rule only. An empty staff code counts as missing, "pw" against "pW"
    // shows passwords compare with case, and "ADMIN" clashes with "admin", so login names compare
    // without case; a refused empty login name has no message.
    void addingAUser_data()
    {
        QTest::addColumn<QString>("perNo");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        using O = Users::SaveOutcome;
        QTest::newRow("saved") << "0002"
                               << "somchai"
                               << "pw-2"
                               << "pw-2" << int(O::Saved) << "";
        QTest::newRow("staff missing") << "0099"
                                       << "somchai"
                                       << "pw"
                                       << "pw" << int(O::StaffMissing) << "ไม่มีรหัสนี้ ใน ทะเบียนพนักงาน...";
        QTest::newRow("staff code empty") << ""
                                          << "somchai"
                                          << "pw"
                                          << "pw" << int(O::StaffMissing) << "ไม่มีรหัสนี้ ใน ทะเบียนพนักงาน...";
        QTest::newRow("staff already a user") << "0001"
                                              << "somchai"
                                              << "pw"
                                              << "pw" << int(O::StaffTaken) << "รหัสพนักงานนี้มีอยู่ใน ทะเบียน Login แล้ว...";
        QTest::newRow("login name empty") << "0002"
                                          << ""
                                          << "pw"
                                          << "pw" << int(O::LoginNameEmpty) << "";
        QTest::newRow("passwords differ") << "0002"
                                          << "somchai"
                                          << "pw"
                                          << "pW" << int(O::PasswordMismatch) << "รหัสไม่เหมือนกัน ลองอีกครั้ง";
        QTest::newRow("login name taken") << "0002"
                                          << "ADMIN"
                                          << "pw"
                                          << "pw" << int(O::LoginNameTaken) << "User Name นี้มีอยู่ใน ทะเบียน Login แล้ว...";
    }
    void addingAUser()
    {
        QFETCH(QString, perNo);
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        TestShop shop;
        auto db = shop.connect();
        addStaff(*db, QStringLiteral("0002"), QStringLiteral("Somchai"));

        // Any refusal must leave only the installed user in market; a saved user adds a second
        // row.
        const Users::SaveOutcome got = Users::addUser(*db, draft(perNo, login, password, again));
        QCOMPARE(int(got), outcome);
        QCOMPARE(Users::message(got), message);
        const int users = db->scalar(QStringLiteral("SELECT count(*) FROM market")).toInt();
        QCOMPARE(users, got == Users::SaveOutcome::Saved ? 2 : 1);
        if (got != Users::SaveOutcome::Saved)
            return;
        // Reads back the stored fields: type "2" from index 1, rights 6, 15 and 30 set, right 7
        // not set, and a password that verifies as a hash.
        QSqlQuery q = db->exec(QStringLiteral("SELECT PER_NO, NAME, TYPE_USER, AC6, AC7, AC15, AC30, PASSWD "
                                              "FROM market WHERE USRNAME = 'somchai'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("0002"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("Staff 0002"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("2"));
        QCOMPARE(q.value(3).toInt(), 1);
        QCOMPARE(q.value(4).toInt(), 0);
        QCOMPARE(q.value(5).toInt(), 1);
        QCOMPARE(q.value(6).toInt(), 1);
        QVERIFY(PasswordHash::verify(q.value(7).toString(), password));
    }

    // Leaving both password fields empty keeps the stored hash; anything typed replaces it.
    void editingAUser_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("hashKept");
        using O = Users::SaveOutcome;
        QTest::newRow("both empty keep the hash") << ""
                                                  << "" << int(O::Saved) << true;
        QTest::newRow("new password") << "new-pw"
                                      << "new-pw" << int(O::Saved) << false;
        // Filling only one field is a mismatch and must keep the stored hash.
        QTest::newRow("one field filled") << "new-pw"
                                          << "" << int(O::PasswordMismatch) << true;
    }
    // The edit also renames the user, turns it into an administrator (index 0) and replaces the
    // rights with right 9 alone, so right 6 must disappear: rights are overwritten, not merged.
    void editingAUser()
    {
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(int, outcome);
        QFETCH(bool, hashKept);
        TestShop shop;
        auto db = shop.connect();
        addStaff(*db, QStringLiteral("0002"), QStringLiteral("Somchai"));
        QCOMPARE(Users::addUser(*db, draft(QStringLiteral("0002"), QStringLiteral("somchai"), QStringLiteral("old-pw"),
                                           QStringLiteral("old-pw"))),
                 Users::SaveOutcome::Saved);
        const QString before = storedPassword(*db, QStringLiteral("somchai"));

        UserDraft d = draft(QStringLiteral("0002"), QStringLiteral("somchai2"), password, again);
        d.typeIndex = 0;
        d.rights = UserRights();
        d.rights.set(9, true);
        const Users::SaveOutcome got = Users::editUser(*db, QStringLiteral("somchai"), d);
        QCOMPARE(int(got), outcome);
        if (got != Users::SaveOutcome::Saved) {
            QCOMPARE(storedPassword(*db, QStringLiteral("somchai")), before);
            return;
        }
        QCOMPARE(storedPassword(*db, QStringLiteral("somchai2")) == before, hashKept);
        // When the hash was kept, the old password must still log in under the new name.
        const QString pw = hashKept ? QStringLiteral("old-pw") : password;
        const auto row = Users::check(*db, QStringLiteral("somchai2"), pw, Users::NameMatch::Exact);
        QVERIFY(row.has_value());
        QVERIFY(row->isAdministrator());
        QVERIFY(row->rights.has(9));
        QVERIFY(!row->rights.has(6));
    }

    // One user per staff code: an edit may not move a user onto another user's staff code.
    void editCannotTakeAnotherUsersStaffCode()
    {
        TestShop shop;
        auto db = shop.connect();
        addStaff(*db, QStringLiteral("0002"), QStringLiteral("Somchai"));
        QCOMPARE(Users::addUser(*db, draft(QStringLiteral("0002"), QStringLiteral("somchai"), QStringLiteral("a"),
                                           QStringLiteral("a"))),
                 Users::SaveOutcome::Saved);
        // Staff code 0001 belongs to the administrator, so moving onto it gives StaffTaken;
        // renaming to "Admin" clashes with "admin" without regard to case.
        const UserDraft d = draft(QStringLiteral("0001"), QStringLiteral("somchai"), QString(), QString());
        QCOMPARE(Users::editUser(*db, QStringLiteral("somchai"), d), Users::SaveOutcome::StaffTaken);
        QCOMPARE(Users::editUser(*db, QStringLiteral("somchai"),
                                 draft(QStringLiteral("0002"), QStringLiteral("Admin"), QString(), QString())),
                 Users::SaveOutcome::LoginNameTaken);
        // Neither refused edit may have changed the stored staff code.
        QCOMPARE(db->scalar(QStringLiteral("SELECT PER_NO FROM market WHERE USRNAME = 'somchai'")).toString(),
                 QStringLiteral("0002"));
    }

    // Deletion is by staff code; it is refused only when it would remove the last user of type
    // "1", so with two administrators either one may go.
    void deletingAdministrators_data()
    {
        QTest::addColumn<QString>("secondType"); // empty: no second user
        QTest::addColumn<QString>("deleting");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("usersLeft");
        using O = Users::DeleteOutcome;
        QTest::newRow("only administrator") << ""
                                            << "0001" << int(O::OnlyAdministrator) << 1;
        QTest::newRow("only administrator beside a user") << "2"
                                                          << "0001" << int(O::OnlyAdministrator) << 2;
        QTest::newRow("one of two administrators") << "1"
                                                   << "0001" << int(O::Deleted) << 1;
        QTest::newRow("the other administrator") << "1"
                                                 << "0002" << int(O::Deleted) << 1;
        QTest::newRow("an ordinary user") << "2"
                                          << "0002" << int(O::Deleted) << 1;
    }
    void deletingAdministrators()
    {
        QFETCH(QString, secondType);
        QFETCH(QString, deleting);
        QFETCH(int, outcome);
        QFETCH(int, usersLeft);
        TestShop shop;
        auto db = shop.connect();
        if (!secondType.isEmpty()) {
            addStaff(*db, QStringLiteral("0002"), QStringLiteral("Second"));
            // The second user gets a hashed password so its row looks like one Users would write.
            addRawUser(*db, QStringLiteral("0002"), QStringLiteral("second"), PasswordHash::hash(QStringLiteral("x")),
                       secondType);
        }
        const Users::DeleteOutcome got = Users::deleteUser(*db, deleting);
        QCOMPARE(int(got), outcome);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM market")).toInt(), usersLeft);
    }

    // Screen language "0" gives Thai text and "1" English, except that the only-administrator
    // message is the same in both; "2" gives empty messages and keeps the delete question in Thai.
    void messagesFollowTheScreenLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("mismatch");
        QTest::addColumn<QString>("onlyAdmin");
        QTest::addColumn<QString>("question");
        const QString onlyAdmin = QStringLiteral("ไม่สามารถลบข้อมูลได้...  ผู้ใช้งาน ระดับ Admin (ระดับ 1) มีเพียง USER เดียว ...");
        QTest::newRow("Thai") << "0"
                              << "รหัสไม่เหมือนกัน ลองอีกครั้ง" << onlyAdmin << "ต้องการลบข้อมูลนี้ ?";
        QTest::newRow("English") << "1"
                                 << "Password Not Match..." << onlyAdmin << "Delete ?";
        QTest::newRow("Lao: no message, question in Thai") << "2"
                                                           << ""
                                                           << ""
                                                           << "ต้องการลบข้อมูลนี้ ?";
    }
    void messagesFollowTheScreenLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, mismatch);
        QFETCH(QString, onlyAdmin);
        QFETCH(QString, question);
        // Resets the shared AppContext before and after, so the language set here does not leak
        // into other tests.
        AppContext::reset();
        AppContext::instance().screenLanguage = language;
        QCOMPARE(Users::message(Users::SaveOutcome::PasswordMismatch), mismatch);
        QCOMPARE(Users::message(Users::DeleteOutcome::OnlyAdministrator), onlyAdmin);
        QCOMPARE(Users::deleteQuestion(), question);
        AppContext::reset();
    }

    // Returns the index of the first name that begins with the prefix, with case counting; no
    // match gives -1, an empty prefix matches the first name, and a NUL inside the prefix is
    // dropped before matching, so "Som", NUL, "s" finds index 2.
    void staffLookUpLocatesByBeginning_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("position");
        QTest::newRow("first match") << "So" << 1;
        QTest::newRow("case counts") << "so" << -1;
        QTest::newRow("exact") << "Somsak" << 2;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("none") << "X" << -1;
        QTest::newRow("a NUL is left out") << QString(QStringLiteral("Som") + QChar(0) + QStringLiteral("s")) << 2;
    }
    void staffLookUpLocatesByBeginning()
    {
        QFETCH(QString, prefix);
        QFETCH(int, position);
        const QStringList names{QStringLiteral("Anan"), QStringLiteral("Somchai"), QStringLiteral("Somsak")};
        QCOMPARE(Users::locatePrefix(names, prefix), position);
    }

    // Each failure doubles the delay from 500 to a ceiling of 4000, giving 500, 1000, 2000, then
    // 4000 repeatedly; a success clears the failure count, so the next failure starts again at
    // 500.
    void throttleDoublesUpToItsCeiling()
    {
        LoginThrottle t;
        QList<int> delays;
        for (int i = 0; i < 6; ++i)
            delays << t.failed();
        QCOMPARE(delays, (QList<int>{500, 1000, 2000, 4000, 4000, 4000}));
        t.succeeded();
        QCOMPARE(t.failures(), 0);
        QCOMPARE(t.failed(), 500);
    }
};

// Runs the tests under a core application with no GUI; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestUsers)
#include "tst_users.moc"
