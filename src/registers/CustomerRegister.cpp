/*
 * Keeps the customer register: turns stored rows into a CustomerEntry, fills a new entry with
 * defaults, proposes the next code, checks and saves entries, deletes customers and finds member
 * photos. save checks the fields here, then hands the column list, mode and previous key to
 * RegisterStore::save, which writes the row. Code 0 is held apart: an edit cannot change it and it
 * cannot be deleted.
 */
#include "registers/CustomerRegister.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "core/Paths.h"
#include "core/TextRoutines.h"
#include "registers/ContactFields.h"
#include "registers/CreditTerms.h"
#include "registers/RegisterFiles.h"

#include <QFileInfo>

namespace {

QString thaiEnglish(const QString &th, const QString &en)
{
    return RegisterStore::thaiEnglishOnly(th, en);
}

} // namespace

CustomerRegister::CustomerRegister(Database &db)
    : m_db(db)
{ }

// Contact columns come through ContactFields::read and the discount through
// RegisterStore::plainNumber. The other columns are read as text.
CustomerEntry CustomerRegister::fromRow(const QVariantMap &row)
{
    CustomerEntry e;
    ContactFields::read(e, row);
    e.email = RegisterStore::text(row, "CUST_EMAIL");
    e.credit = RegisterStore::text(row, "CUST_CRE");
    e.discount = RegisterStore::plainNumber(row.value(QStringLiteral("CUST_DISC")));
    e.grade = RegisterStore::text(row, "CUST_GROUP");
    e.favorite = RegisterStore::text(row, "CUST_FAVORITE");
    e.start = RegisterStore::text(row, "START");
    e.expire = RegisterStore::text(row, "EXPIRE");
    return e;
}

// The credit term is the first one CreditTerms lists for the language, or empty text when that
// list is empty.
CustomerEntry CustomerRegister::newEntry(const QDate &today, const QString &language)
{
    CustomerEntry e;
    e.attn = QStringLiteral("สนง.ใหญ่");
    e.discount = QStringLiteral("0");
    e.grade = QStringLiteral("A");
    e.credit = CreditTerms::listFor(language).value(0);
    e.start = today.toString(QStringLiteral("dd/MM/yyyy"));
    // A membership runs one year from its start unless the clerk types another end.
    e.expire = today.addYears(1).toString(QStringLiteral("dd/MM/yyyy"));
    return e;
}

// Only an all-digit last code yields a next code. An invalid result, or a code that is empty,
// longer than 17 characters or holds a non-digit, gives empty text, and earlier rows are not
// searched. Seventeen digits fit a long long, so adding one cannot overflow. Example: a last code
// 00000041 reads as 41, and 42 goes to ZeroPadLeft with 8.
QString CustomerRegister::nextCode()
{
    // The last row in storage order is the customer added last.
    const QVariant last = m_db.scalar(QStringLiteral("SELECT cust_no FROM customer ORDER BY ")
                                      + m_db.dialect().rowIdColumn() + QStringLiteral(" DESC LIMIT 1"));
    if (!last.isValid())
        return QString();
    const QString code = last.toString();
    if (code.isEmpty() || code.size() > 17)
        return QString();
    for (const QChar c : code) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
    }
    return ZeroPadLeft(QString::number(code.toLongLong() + 1), 8).value_or(QString());
}

bool CustomerRegister::exists(const QString &code)
{
    return RegisterStore::exists(m_db, QStringLiteral("customer"), QStringLiteral("cust_no"), code);
}

// Exactly one upper-case letter from A to E is accepted; lower case is refused.
bool CustomerRegister::isGrade(const QString &text)
{
    return text.size() == 1 && text.at(0) >= QLatin1Char('A') && text.at(0) <= QLatin1Char('E');
}

// Returns at the first failure, naming the column the screen should point at, in this order: empty
// code, credit term not accepted for the language, discount not a number, renamed code 0.
RegisterSaveOutcome CustomerRegister::save(RegisterMode mode, const QString &keyBefore, const CustomerEntry &entry,
                                           const QString &language)
{
    using S = RegisterSaveOutcome::Status;
    if (entry.code.trimmed().isEmpty())
        return RegisterSaveOutcome::fail(S::EmptyCode, QStringLiteral("CUST_NO"));
    if (!CreditTerms::accepted(language, entry.credit))
        return RegisterSaveOutcome::fail(S::BadCredit, QStringLiteral("CUST_CRE"));
    const std::optional<double> discount = RegisterStore::number(entry.discount);
    if (!discount)
        return RegisterSaveOutcome::fail(S::BadNumber, QStringLiteral("CUST_DISC"));
    // Editing the other fields of code 0 passes; only changing its code is refused.
    if (mode == RegisterMode::Edit && keyBefore == QLatin1String("0") && entry.code != keyBefore)
        return RegisterSaveOutcome::fail(S::ProtectedCode, QStringLiteral("CUST_NO"));

    // The discount is stored as the parsed number and the credit term in its stored form, after
    // the contact columns.
    auto col = [](const char *name, const QVariant &v) { return qMakePair(QString::fromLatin1(name), v); };
    RegisterStore::Columns cols = ContactFields::columns(entry);
    cols << RegisterStore::Columns{
        col("cust_email", entry.email),       col("cust_cre", CreditTerms::stored(entry.credit)),
        col("cust_disc", *discount),          col("cust_group", entry.grade),
        col("cust_favorite", entry.favorite), col("start", entry.start),
        col("expire", entry.expire),
    };
    return RegisterStore::save(m_db, QStringLiteral("customer"), QStringLiteral("cust_no"), QStringLiteral("CUST_NO"),
                               mode, keyBefore, entry.code, cols);
}

CustomerRegister::DeleteResult CustomerRegister::remove(const QString &code, QString *error)
{
    // Code 0 is refused before the database is touched.
    if (code == QLatin1String("0"))
        return DeleteResult::Protected;
    if (!RegisterStore::removeRow(m_db, QStringLiteral("customer"), QStringLiteral("cust_no"), code, error))
        return DeleteResult::Failed;
    return DeleteResult::Deleted;
}

QVariantMap CustomerRegister::customerRow(const QString &code)
{
    return RegisterFiles::readOne(m_db, QStringLiteral("SELECT * FROM customer WHERE cust_no = :code"),
                                  {{QStringLiteral("code"), code}});
}

QVariantMap CustomerRegister::shopRow()
{
    // The shop's details come from the tanisys row with the lowest of_id.
    return RegisterFiles::readOne(m_db, QStringLiteral("SELECT * FROM tanisys ORDER BY of_id LIMIT 1"), {});
}

QString CustomerRegister::photoFolder()
{
    // The pict_member folder is found with letter case ignored.
    return Paths::findCaseInsensitive(Paths::programFolder(), QStringLiteral("pict_member"));
}

std::optional<QString> CustomerRegister::photoPath(const QString &code)
{
    return RegisterFiles::pictureFor(photoFolder(), code);
}

QString CustomerRegister::photoToShow(const QString &code)
{
    return RegisterFiles::pictureOrStandIn(photoFolder(), photoPath(code));
}

CustomerRegister::PhotoCopy CustomerRegister::copyPhoto(const QString &source, const QString &code)
{
    const std::optional<QString> target = photoPath(code);
    // When photoPath gives no path for the code, nothing is copied.
    if (!target)
        return PhotoCopy::BadName;
    return RegisterFiles::copyOver(source, *target) ? PhotoCopy::Copied : PhotoCopy::Failed;
}

QString CustomerRegister::duplicateMessage()
{
    return thaiEnglish(QStringLiteral("รหัสข้อมูลซ้ำ ..."), QStringLiteral("Duplicate Data ..."));
}

QString CustomerRegister::emptyCodeMessage()
{
    return thaiEnglish(QStringLiteral("ไม่มีข้อมูลรหัสลูกค้า ... "), QStringLiteral("Incorrect Customer No ... "));
}

QString CustomerRegister::creditMessage()
{
    return thaiEnglish(QStringLiteral("ข้อมูลเครดิตไม่ถูกต้อง"), QStringLiteral("Incorrect Credit..."));
}

QString CustomerRegister::gradeMessage()
{
    return QStringLiteral("เกรดไม่ถูกต้อง...");
}

QString CustomerRegister::saveFailedMessage()
{
    return thaiEnglish(QStringLiteral("ขณะนี้ ไม่สามารบนทึกข้อมูลได้"), QStringLiteral("Cannot save now... "));
}

QString CustomerRegister::codeZeroEditMessage()
{
    return thaiEnglish(QStringLiteral("รหัส 0 ไม่สามารถ ลบ แก้ไข รหัส ได้..."),
                       QStringLiteral("Code 0 cannot Edit or Delete..."));
}

QString CustomerRegister::codeZeroDeleteMessage()
{
    return thaiEnglish(QStringLiteral("รหัส 0 ไม่สามารถลบได้..."), QStringLiteral("Code 0 not delete..."));
}

QString CustomerRegister::deleteQuestion()
{
    // Picks among Thai, English and Lao, while the other messages go through thaiEnglish.
    return Lang::pick(QStringLiteral("ต้องการลบข้อมูลนี้ ?"), QStringLiteral("Delete ?"), QStringLiteral("ຕ້ອງການລົບຂໍ້ມູນນີ້ ?"));
}

QString CustomerRegister::cancelledMessage()
{
    return thaiEnglish(QStringLiteral("ข้อมูล ถูกยกเลิก... "), QStringLiteral("Cancle Data... "));
}
