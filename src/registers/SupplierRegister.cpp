/*
 * Holds the supplier register's rules for table `supply`, keyed by cust_no. It turns rows into a
 * SupplierEntry and entries back into columns, checks an entry before saving, deletes rows and
 * prepares the row handed to a caller. Contact columns come from ContactFields, the credit goes
 * through CreditTerms for the screen language, and RegisterStore does the existence check, the
 * write and the delete. The overall discount is read from every row but written only on Add.
 */
#include "registers/SupplierRegister.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "registers/ContactFields.h"
#include "registers/CreditTerms.h"

SupplierRegister::SupplierRegister(Database &db)
    : m_db(db)
{ }

SupplierEntry SupplierRegister::fromRow(const QVariantMap &row)
{
    SupplierEntry e;
    ContactFields::read(e, row);
    // The discount is converted to plain number text by RegisterStore::plainNumber, while the
    // credit and group are read as text.
    e.credit = RegisterStore::text(row, "CUST_CRE");
    e.discount = RegisterStore::plainNumber(row.value(QStringLiteral("CUST_DISC")));
    e.group = RegisterStore::text(row, "CUST_GROUP");
    return e;
}

SupplierEntry SupplierRegister::newEntry(const QString &language)
{
    SupplierEntry e;
    e.attn = QStringLiteral("สนง.ใหญ่");
    e.discount = QStringLiteral("0");
    // QStringList::value(0) gives an empty string when the language has no credit entries.
    e.credit = CreditTerms::listFor(language).value(0);
    return e;
}

bool SupplierRegister::exists(const QString &code)
{
    return RegisterStore::exists(m_db, QStringLiteral("supply"), QStringLiteral("cust_no"), code);
}

RegisterSaveOutcome SupplierRegister::save(RegisterMode mode, const QString &keyBefore, const SupplierEntry &entry,
                                           const QString &language)
{
    using S = RegisterSaveOutcome::Status;
    // Checks run in this order: a blank code, then a credit text that the language's list does not
    // accept, then the discount. A discount that does not parse fails only in Add mode; in Edit it
    // is ignored because that column is not written.
    if (entry.code.trimmed().isEmpty())
        return RegisterSaveOutcome::fail(S::EmptyCode, QStringLiteral("CUST_NO"));
    if (!CreditTerms::accepted(language, entry.credit))
        return RegisterSaveOutcome::fail(S::BadCredit, QStringLiteral("CUST_CRE"));
    const std::optional<double> discount = RegisterStore::number(entry.discount);
    if (mode == RegisterMode::Add && !discount)
        return RegisterSaveOutcome::fail(S::BadNumber, QStringLiteral("CUST_DISC"));

    // Pairs a column name with its value as one entry of RegisterStore::Columns.
    auto col = [](const char *name, const QVariant &v) { return qMakePair(QString::fromLatin1(name), v); };
    RegisterStore::Columns cols = ContactFields::columns(entry);
    cols << RegisterStore::Columns{
        col("cust_cre", CreditTerms::stored(entry.credit)),
        col("cust_group", entry.group),
    };
    // The overall discount is written only when a supplier is added.
    if (mode == RegisterMode::Add)
        cols.insert(11, col("cust_disc", discount.value_or(0.0)));
    return RegisterStore::save(m_db, QStringLiteral("supply"), QStringLiteral("cust_no"), QStringLiteral("CUST_NO"),
                               mode, keyBefore, entry.code, cols);
}

bool SupplierRegister::remove(const QString &code, QString *error)
{
    return RegisterStore::removeRow(m_db, QStringLiteral("supply"), QStringLiteral("cust_no"), code, error);
}

// An empty row comes back unchanged, without CRE_POS. Otherwise CRE_POS is the position
// CreditTerms::position gives for the row's credit text.
QVariantMap SupplierRegister::handOver(const QVariantMap &row)
{
    QVariantMap out = row;
    if (!row.isEmpty())
        out.insert(QStringLiteral("CRE_POS"), CreditTerms::position(row.value(QStringLiteral("CUST_CRE")).toString()));
    return out;
}

QString SupplierRegister::duplicateMessage()
{
    return RegisterStore::thaiEnglishOnly(QStringLiteral("รหัสข้อมูลซ้ำ ..."), QStringLiteral("Duplicate Data ..."));
}

QString SupplierRegister::emptyCodeMessage()
{
    return RegisterStore::thaiEnglishOnly(QStringLiteral("ไม่มีข้อมูลรหัสลูกค้า ... "),
                                          QStringLiteral("Incorrect Customer No ... "));
}

QString SupplierRegister::creditMessage()
{
    return RegisterStore::thaiEnglishOnly(QStringLiteral("Incorrect Credit. ข้อมูลเครดิตไม่ถูกต้อง"),
                                          QStringLiteral("Incorrect Credit..."));
}

QString SupplierRegister::saveFailedMessage()
{
    return RegisterStore::thaiEnglishOnly(QStringLiteral("Cannot save nowขณะนี้ ไม่สามารถบันทึกข้อมูลได้ "),
                                          QStringLiteral("Cannot save now... "));
}

QString SupplierRegister::deleteQuestion()
{
    return Lang::pick(QStringLiteral("ต้องการลบข้อมูลนี้ ?"), QStringLiteral("Delete ?"), QStringLiteral("ຕ້ອງການລົບຂໍ້ມູນນີ້ ?"));
}

QString SupplierRegister::cancelledMessage()
{
    return RegisterStore::thaiEnglishOnly(QStringLiteral("ข้อมูล ถูกยกเลิก... "), QStringLiteral("Cancle Data... "));
}
