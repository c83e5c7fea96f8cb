/*
 * Keeps the login users in table market and looks up staff in table sale. Every user query reads
 * its columns in one fixed order, and readUser takes them by position. check verifies a password
 * against its hash; a row still holding the typed password is accepted and rewritten as a hash.
 * addUser and editUser run their rule checks in order and return the first outcome that fails, and
 * message turns outcomes into texts in the screen language. A process-wide flag holds the document
 * edit permission, and LoginThrottle lengthens the wait after each failed login.
 */
#include "Users.h"

#include "AppContext.h"
#include "Database.h"
#include "Lang.h"
#include "PasswordHash.h"
#include "TextRoutines.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

namespace {

// One flag for the whole process, false until setDocumentEditPermission is called and tied to no
// user row.
bool g_documentEditPermission = false;

// The columns every user query reads. The password column is read only by the check.
QString rightsColumns()
{
    QStringList cols;
    for (int i = 1; i <= 30; ++i)
        cols << QStringLiteral("AC%1").arg(i);
    return cols.join(QLatin1String(", "));
}

QString userColumns()
{
    // Positions 0 to 3 hold the fixed fields and 4 to 33 the rights, which is why check finds
    // PASSWD at 34 and the row id at 35.
    return QStringLiteral("PER_NO, NAME, USRNAME, TYPE_USER, ") + rightsColumns();
}

UserRow readUser(const QSqlQuery &q)
{
    UserRow u;
    u.perNo = q.value(0).toString();
    u.name = q.value(1).toString();
    u.usrName = q.value(2).toString();
    u.typeUser = q.value(3).toString();
    // Right i sits at position 3 + i, so AC1 is at 4 and AC30 at 33; only a stored 1 grants it.
    for (int i = 1; i <= 30; ++i)
        u.rights.set(i, q.value(3 + i).toInt() == 1);
    return u;
}

// Messages of the users' rules: Thai on Thai screens, English on English screens, none on Lao
// screens. Without an English text the Thai text is shown on English screens too.
QString userMessage(const QString &th, const QString &en)
{
    const QString lang = AppContext::instance().screenLanguage;
    if (lang == QLatin1String("2"))
        return QString();
    // An empty English text falls back to the Thai one.
    return Lang::pickIn(lang, th, en.isEmpty() ? th : en);
}

bool loginNameUsedByAnother(Database &db, const QString &usrName, const QString *exceptLoginName)
{
    // All login names are fetched and compared here, ignoring letter case, so "SOMCHAI" counts as
    // taken by "somchai".
    QSqlQuery q = db.exec(QStringLiteral("SELECT USRNAME FROM market"));
    while (q.next()) {
        const QString other = q.value(0).toString();
        // On an edit, the user's own row is skipped only when it matches the current login name
        // exactly.
        if (exceptLoginName && other == *exceptLoginName)
            continue;
        if (other.compare(usrName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QVariantMap rowBinds(const UserDraft &d)
{
    QVariantMap b;
    b.insert(QStringLiteral("per_no"), d.perNo);
    b.insert(QStringLiteral("name"), d.name);
    b.insert(QStringLiteral("usrname"), d.usrName);
    // typeIndex counts from 0 but is stored as text from "1". Index 0 stores "1", the type that
    // isOnlyAdministrator and initialAdministratorName look for.
    b.insert(QStringLiteral("type_user"), QString::number(d.typeIndex + 1));
    for (int i = 1; i <= 30; ++i)
        b.insert(QStringLiteral("ac%1").arg(i), d.rights.has(i) ? 1 : 0);
    return b;
}

QString rightsAssignments()
{
    QStringList parts;
    for (int i = 1; i <= 30; ++i)
        parts << QStringLiteral("AC%1 = :ac%1").arg(i);
    return parts.join(QLatin1String(", "));
}

QString rightsPlaceholders()
{
    QStringList parts;
    for (int i = 1; i <= 30; ++i)
        parts << QStringLiteral(":ac%1").arg(i);
    return parts.join(QLatin1String(", "));
}

} // namespace

std::optional<UserRow> Users::check(Database &db, const QString &name, const QString &password, NameMatch match)
{
    // Exact filters in SQL. CaseInsensitive reads every user ordered by PER_NO and filters in the
    // loop, so when two rows differ only in case, the first whose password matches wins.
    const QString sql = QStringLiteral("SELECT ") + userColumns() + QStringLiteral(", PASSWD, ")
                        + db.dialect().rowIdColumn() + QStringLiteral(" FROM market ")
                        + (match == NameMatch::Exact ? QStringLiteral("WHERE USRNAME = :name ") : QString())
                        + QStringLiteral("ORDER BY PER_NO");
    QVariantMap binds;
    if (match == NameMatch::Exact)
        binds.insert(QStringLiteral("name"), name);

    QSqlQuery q = db.exec(sql, binds);
    while (q.next()) {
        const UserRow u = readUser(q);
        if (match == NameMatch::CaseInsensitive && u.usrName.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QVariant storedValue = q.value(34);
        const QString stored = storedValue.toString();
        // A hash that does not verify moves on to the next row instead of ending the check.
        if (PasswordHash::isHash(stored)) {
            if (PasswordHash::verify(stored, password))
                return u;
            continue;
        }
        // An older installation kept the password as it was typed.
        if (stored.compare(password, Qt::CaseInsensitive) != 0)
            continue;
        const qint64 rowId = q.value(35).toLongLong();
        // The select is finished before the update is sent on the same database, and the return
        // below leaves the loop.
        q.finish();
        try {
            QVariantMap b;
            b.insert(QStringLiteral("hash"), PasswordHash::hash(password));
            b.insert(QStringLiteral("rowid"), rowId);
            b.insert(QStringLiteral("old"), storedValue);
            // The password is replaced only while the column still holds the value just read, so a
            // password changed in between is kept.
            db.exec(QStringLiteral("UPDATE market SET PASSWD = :hash WHERE ") + db.dialect().rowIdColumn()
                        + QStringLiteral(" = :rowid AND PASSWD IS NOT DISTINCT FROM :old"),
                    b);
        } catch (const std::exception &) {
            // The row stays as it was and is converted at a later login.
        }
        return u;
    }
    return std::nullopt;
}

QList<UserRow> Users::list(Database &db)
{
    QList<UserRow> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT ") + userColumns() + QStringLiteral(" FROM market ORDER BY PER_NO"));
    while (q.next())
        out << readUser(q);
    return out;
}

std::optional<UserRow> Users::findByLoginName(Database &db, const QString &name)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT ") + userColumns() + QStringLiteral(" FROM market WHERE USRNAME = :name"),
                {{QStringLiteral("name"), name}});
    if (q.next())
        return readUser(q);
    return std::nullopt;
}

QString Users::initialAdministratorName(Database &db)
{
    // Among users of type '1', this takes the one with the lowest row id.
    return db
        .scalar(QStringLiteral("SELECT USRNAME FROM market WHERE TYPE_USER = '1' ORDER BY ")
                + db.dialect().rowIdColumn() + QStringLiteral(" LIMIT 1"))
        .toString();
}

QList<StaffRow> Users::staffList(Database &db)
{
    QList<StaffRow> out;
    // There is no ORDER BY, so the rows come in whatever order the database returns.
    QSqlQuery q = db.exec(QStringLiteral("SELECT sale_no, sale_name FROM sale"));
    while (q.next())
        out << StaffRow{q.value(0).toString(), q.value(1).toString()};
    return out;
}

std::optional<StaffRow> Users::findStaff(Database &db, const QString &saleNo)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT sale_no, sale_name FROM sale WHERE SALE_NO = :no"),
                          {{QStringLiteral("no"), saleNo}});
    if (q.next())
        return StaffRow{q.value(0).toString(), q.value(1).toString()};
    return std::nullopt;
}

int Users::locatePrefix(const QStringList &values, const QString &typed)
{
    // The compare is case-sensitive: "Som" finds "Somchai" but not "somchai". An empty typed text
    // matches the first value.
    const QString prefix = CleanSearchText(typed);
    for (int i = 0; i < values.size(); ++i) {
        if (values.at(i).startsWith(prefix, Qt::CaseSensitive))
            return i;
    }
    return -1;
}

Users::SaveOutcome Users::addUser(Database &db, const UserDraft &d)
{
    try {
        // The first failing check decides the outcome, in this order: the staff code exists, no
        // user holds it yet, a login name is given, both passwords agree, and the login name is
        // free in any letter case.
        if (!findStaff(db, d.perNo))
            return SaveOutcome::StaffMissing;
        if (db.scalar(QStringLiteral("SELECT count(*) FROM market WHERE PER_NO = :p"), {{QStringLiteral("p"), d.perNo}})
                .toInt()
            > 0)
            return SaveOutcome::StaffTaken;
        if (d.usrName.isEmpty())
            return SaveOutcome::LoginNameEmpty;
        if (d.password != d.passwordAgain)
            return SaveOutcome::PasswordMismatch;
        if (loginNameUsedByAnother(db, d.usrName, nullptr))
            return SaveOutcome::LoginNameTaken;

        QVariantMap b = rowBinds(d);
        // The typed password is hashed and stored even when both fields are empty.
        b.insert(QStringLiteral("passwd"), PasswordHash::hash(d.password));
        db.exec(QStringLiteral("INSERT INTO market (PER_NO, NAME, USRNAME, PASSWD, TYPE_USER, ") + rightsColumns()
                    + QStringLiteral(") VALUES (:per_no, :name, :usrname, :passwd, :type_user, ") + rightsPlaceholders()
                    + QStringLiteral(")"),
                b);
        return SaveOutcome::Saved;
    } catch (const std::exception &) {
        return SaveOutcome::Failed;
    }
}

Users::SaveOutcome Users::editUser(Database &db, const QString &originalLoginName, const UserDraft &d)
{
    try {
        if (d.usrName.isEmpty())
            return SaveOutcome::LoginNameEmpty;
        if (d.password != d.passwordAgain)
            return SaveOutcome::PasswordMismatch;
        // One user per staff code: the staff code may be changed through the look-up, but not
        // to one that another user already holds.
        if (db.scalar(QStringLiteral("SELECT count(*) FROM market WHERE PER_NO = :p AND USRNAME IS DISTINCT FROM :u"),
                      {{QStringLiteral("p"), d.perNo}, {QStringLiteral("u"), originalLoginName}})
                .toInt()
            > 0)
            return SaveOutcome::StaffTaken;
        if (loginNameUsedByAnother(db, d.usrName, &originalLoginName))
            return SaveOutcome::LoginNameTaken;

        QVariantMap b = rowBinds(d);
        b.insert(QStringLiteral("key"), originalLoginName);
        QString passwordPart;
        // Two empty fields keep the stored password. Typing in either field replaces it with the
        // hash of the first, and the mismatch check above has already passed by then.
        if (!d.password.isEmpty() || !d.passwordAgain.isEmpty()) {
            b.insert(QStringLiteral("passwd"), PasswordHash::hash(d.password));
            passwordPart = QStringLiteral("PASSWD = :passwd, ");
        }
        QSqlQuery q = db.exec(QStringLiteral("UPDATE market SET PER_NO = :per_no, NAME = :name, USRNAME = :usrname, ")
                                  + passwordPart + QStringLiteral("TYPE_USER = :type_user, ") + rightsAssignments()
                                  + QStringLiteral(" WHERE USRNAME = :key"),
                              b);
        // If no row changed, for instance because the original login name no longer exists, the
        // outcome is Failed.
        if (q.numRowsAffected() < 1)
            return SaveOutcome::Failed;
        return SaveOutcome::Saved;
    } catch (const std::exception &) {
        return SaveOutcome::Failed;
    }
}

bool Users::isOnlyAdministrator(Database &db, const QString &perNo)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT PER_NO FROM market WHERE TYPE_USER = '1'"));
    QStringList admins;
    while (q.next())
        admins << q.value(0).toString();
    // True only when exactly one administrator exists and it holds this staff code; with none or
    // with two it is false.
    return admins.size() == 1 && admins.first() == perNo;
}

Users::DeleteOutcome Users::deleteUser(Database &db, const QString &perNo)
{
    try {
        // The check runs before the transaction starts. Only DbError becomes Failed; other
        // exceptions reach the caller.
        if (isOnlyAdministrator(db, perNo))
            return DeleteOutcome::OnlyAdministrator;
        // The delete is committed only when it raises no DbError.
        Transaction t(db);
        db.exec(QStringLiteral("DELETE FROM market WHERE PER_NO = :p"), {{QStringLiteral("p"), perNo}});
        t.commit();
        return DeleteOutcome::Deleted;
    } catch (const DbError &) {
        return DeleteOutcome::Failed;
    }
}

QString Users::message(SaveOutcome outcome)
{
    switch (outcome) {
    case SaveOutcome::StaffMissing:
        return userMessage(QStringLiteral("ไม่มีรหัสนี้ ใน ทะเบียนพนักงาน..."), QStringLiteral("Cannot find data..."));
    case SaveOutcome::StaffTaken:
        return userMessage(QStringLiteral("รหัสพนักงานนี้มีอยู่ใน ทะเบียน Login แล้ว..."), QStringLiteral("Duplicate Name..."));
    case SaveOutcome::LoginNameTaken:
        return userMessage(QStringLiteral("User Name นี้มีอยู่ใน ทะเบียน Login แล้ว..."),
                           QStringLiteral("Duplicate User Name..."));
    case SaveOutcome::PasswordMismatch:
        return userMessage(QStringLiteral("รหัสไม่เหมือนกัน ลองอีกครั้ง"), QStringLiteral("Password Not Match..."));
    case SaveOutcome::Saved:
    case SaveOutcome::LoginNameEmpty:
    case SaveOutcome::Failed:
        // Saved, LoginNameEmpty and Failed give an empty text, so the caller supplies its own for
        // them.
        break;
    }
    return QString();
}

QString Users::message(DeleteOutcome outcome)
{
    switch (outcome) {
    case DeleteOutcome::OnlyAdministrator:
        return userMessage(QStringLiteral("ไม่สามารถลบข้อมูลได้...  ผู้ใช้งาน ระดับ Admin (ระดับ 1) มีเพียง USER เดียว ..."),
                           QString());
    case DeleteOutcome::Failed:
        return userMessage(QStringLiteral("ไม่สามารถดำเนินการได้..."), QStringLiteral("Cannot Process..."));
    case DeleteOutcome::Deleted:
        break;
    }
    return QString();
}

QString Users::deleteQuestion()
{
    // Lao screens are asked in Thai.
    return Lang::pick(QStringLiteral("ต้องการลบข้อมูลนี้ ?"), QStringLiteral("Delete ?"));
}

bool Users::documentEditPermission()
{
    return g_documentEditPermission;
}

void Users::setDocumentEditPermission(bool granted)
{
    g_documentEditPermission = granted;
}

int LoginThrottle::failed()
{
    ++m_failures;
    int delay = firstDelayMs;
    // The doubling stops once the cap is reached, so the value cannot overflow however many
    // failures pile up. Failure n waits firstDelayMs × 2^(n-1), capped at maxDelayMs: the third
    // failure waits four times firstDelayMs while still under the cap.
    for (int i = 1; i < m_failures && delay < maxDelayMs; ++i)
        delay *= 2;
    return qMin(delay, maxDelayMs);
}
