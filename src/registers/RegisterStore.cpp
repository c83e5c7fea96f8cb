/*
 * Holds the SQL the registers share: an existence check, an insert, an update and a delete of a
 * row keyed by one code column. Table and column names are placed into the statement text and
 * values are bound. save combines them: a duplicate check, then write() in its own transaction,
 * with each ending mapped to a RegisterSaveOutcome through saved, failed or gone. The remaining
 * functions turn typed text into numbers, stored values into field text, and outcomes into
 * messages.
 */
#include "registers/RegisterStore.h"

#include "core/AmountLimit.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/Money.h"

#include <QStringList>
#include <cmath>

namespace RegisterStore {

bool exists(Database &db, const QString &table, const QString &codeColumn, const QString &code)
{
    // Any row found gives a valid scalar. No row gives an invalid QVariant, hence false.
    return db
        .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :code LIMIT 1").arg(table, codeColumn),
                {{QStringLiteral("code"), code}})
        .isValid();
}

void insert(Database &db, const QString &table, const Columns &columns)
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (const auto &c : columns) {
        names << c.first;
        marks << QStringLiteral("?");
        values << c.second;
    }
    // Values are bound by position, in the same order as the column names.
    db.execPositional(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                      values);
}

int update(Database &db, const QString &table, const QString &codeColumn, const QString &key, const Columns &columns)
{
    QStringList sets;
    QVariantList values;
    for (const auto &c : columns) {
        sets << c.first + QStringLiteral(" = ?");
        values << c.second;
    }
    // The key is appended last to match the final ? of the WHERE clause.
    values << key;
    QSqlQuery q = db.execPositional(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, sets.join(QStringLiteral(", ")), codeColumn),
        values);
    return q.numRowsAffected();
}

void remove(Database &db, const QString &table, const QString &codeColumn, const QString &code)
{
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = :code").arg(table, codeColumn), {{QStringLiteral("code"), code}});
}

bool write(Database &db, const QString &table, const QString &codeColumn, RegisterMode mode, const QString &keyBefore,
           const Columns &columns)
{
    if (mode == RegisterMode::Add) {
        insert(db, table, columns);
        // An insert that runs without throwing always counts as written. Only Edit can find no
        // row.
        return true;
    }
    return update(db, table, codeColumn, keyBefore, columns) != 0;
}

RegisterSaveOutcome save(Database &db, const QString &table, const QString &codeColumn, const QString &codeField,
                         RegisterMode mode, const QString &keyBefore, const QString &code, const Columns &columns)
{
    try {
        // An Edit that keeps its code skips the duplicate check, since the row would otherwise
        // find itself. The check runs before the transaction opens.
        if ((mode == RegisterMode::Add || code != keyBefore) && exists(db, table, codeColumn, code))
            return RegisterSaveOutcome::fail(RegisterSaveOutcome::Status::Duplicate, codeField);
        Transaction transaction(db);
        if (!write(db, table, codeColumn, mode, keyBefore, columns))
            return gone(keyBefore);
        transaction.commit();
    } catch (const DbError &e) {
        return failed(e);
    }
    return saved(code);
}

bool removeRow(Database &db, const QString &table, const QString &codeColumn, const QString &code, QString *error)
{
    try {
        Transaction transaction(db);
        remove(db, table, codeColumn, code);
        transaction.commit();
    } catch (const DbError &e) {
        if (error)
            *error = e.message;
        return false;
    }
    return true;
}

RegisterSaveOutcome saved(const QString &code)
{
    RegisterSaveOutcome o;
    o.code = code;
    return o;
}

RegisterSaveOutcome failed(const DbError &e)
{
    RegisterSaveOutcome o = RegisterSaveOutcome::fail(RegisterSaveOutcome::Status::Failed);
    o.error = e.message;
    o.busy = e.busy;
    return o;
}

RegisterSaveOutcome gone(const QString &key)
{
    RegisterSaveOutcome o = RegisterSaveOutcome::fail(RegisterSaveOutcome::Status::Failed);
    o.error = goneMessage(key);
    return o;
}

QString text(const QVariantMap &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toString();
}

QString goneMessage(const QString &key)
{
    return Lang::pick(QStringLiteral("ไม่พบรหัส ") + key + QStringLiteral(" ในทะเบียนแล้ว ข้อมูลไม่ได้บันทึก"),
                      QStringLiteral("Code ") + key
                          + QStringLiteral(" is no longer in the register; nothing was saved"));
}

QString badFileNameMessage(const QString &code)
{
    return Lang::pick(
        QStringLiteral("รหัส \"") + code
            + QStringLiteral("\" ใช้เป็นชื่อแฟ้มรูปภาพไม่ได้ (มีเครื่องหมาย / \\ : หรือ ..) รูปไม่ได้ถูกคัดลอก"),
        QStringLiteral("The code \"") + code
            + QStringLiteral(
                "\" cannot be used as a picture file name (it holds / \\ : or ..); the picture was not copied"));
}

QString thaiEnglishOnly(const QString &th, const QString &en)
{
    // Screen language "2" gets no text at all. Other languages go to Lang::pick with the Thai and
    // English texts.
    if (AppContext::instance().screenLanguage == QLatin1String("2"))
        return QString();
    return Lang::pick(th, en);
}

QString numberMessage()
{
    return QStringLiteral("ตัวเลข...ไม่ถูกต้อง ");
}

std::optional<double> number(const QString &text)
{
    // Blank text reads as 0, so an empty salary field saves 0.
    if (text.trimmed().isEmpty())
        return 0.0;
    // Beyond the bound a value is never written: it would not read back.
    if (const std::optional<Money> m = Money::fromText(text); m && AmountLimit::fits(*m))
        return m->toDouble();
    return std::nullopt;
}

QString plainNumber(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Values that are not numeric or not finite are shown as their own text.
    if (!ok || !std::isfinite(d))
        return v.toString();
    // Numbers are shown with up to 15 significant digits in shortest form: 12.50 shows as "12.5"
    // and 7.0 as "7".
    return QString::number(d, 'g', 15);
}

} // namespace RegisterStore
