/*
 * Keeps the sales-person register in table sale. fromRow fills an entry from a row map with
 * upper-case keys and keeps salary and commission as display text. save checks the code and both
 * numbers, then hands the columns to RegisterStore::save; remove goes through
 * RegisterStore::removeRow. Most messages go through thaiEnglishOnly and so are empty on Lao
 * screens.
 */
#include "registers/SalesPersonRegister.h"

#include "core/Database.h"
#include "core/Lang.h"

SalesPersonRegister::SalesPersonRegister(Database &db)
    : m_db(db)
{ }

SalesPersonEntry SalesPersonRegister::fromRow(const QVariantMap &row)
{
    SalesPersonEntry e;
    e.code = RegisterStore::text(row, "SALE_NO");
    e.name = RegisterStore::text(row, "SALE_NAME");
    e.add1 = RegisterStore::text(row, "SALE_ADD1");
    e.add2 = RegisterStore::text(row, "SALE_ADD2");
    e.add4 = RegisterStore::text(row, "SALE_ADD4");
    e.zip = RegisterStore::text(row, "SALE_ZIP");
    e.tel = RegisterStore::text(row, "SALE_TEL");
    e.division = RegisterStore::text(row, "DIV_NO");
    // The numbers stay as text for the form's fields: a stored 1500.00 becomes "1500" and NULL
    // becomes empty.
    e.salary = RegisterStore::plainNumber(row.value(QStringLiteral("SALARY")));
    e.commission = RegisterStore::plainNumber(row.value(QStringLiteral("SALE_COM")));
    return e;
}

SalesPersonEntry SalesPersonRegister::newEntry()
{
    SalesPersonEntry e;
    // A new entry starts at "0" in both number fields, so they pass validation unless changed.
    e.salary = QStringLiteral("0");
    e.commission = QStringLiteral("0");
    return e;
}

bool SalesPersonRegister::exists(const QString &code)
{
    return RegisterStore::exists(m_db, QStringLiteral("sale"), QStringLiteral("sale_no"), code);
}

RegisterSaveOutcome SalesPersonRegister::save(RegisterMode mode, const QString &keyBefore,
                                              const SalesPersonEntry &entry)
{
    using S = RegisterSaveOutcome::Status;
    // Checks run in field order and stop at the first fault. The code is judged blank after
    // trimming, but entry.code is checked for duplicates and stored untrimmed.
    if (entry.code.trimmed().isEmpty())
        return RegisterSaveOutcome::fail(S::EmptyCode, QStringLiteral("SALE_NO"));
    // A blank salary reads as 0. Text that is not a number, or is beyond AmountLimit, gives
    // BadNumber with SALARY at fault.
    const std::optional<double> salary = RegisterStore::number(entry.salary);
    if (!salary)
        return RegisterSaveOutcome::fail(S::BadNumber, QStringLiteral("SALARY"));
    const std::optional<double> commission = RegisterStore::number(entry.commission);
    if (!commission)
        return RegisterSaveOutcome::fail(S::BadNumber, QStringLiteral("SALE_COM"));

    auto col = [](const char *name, const QVariant &v) { return qMakePair(QString::fromLatin1(name), v); };
    const RegisterStore::Columns cols{
        col("sale_no", entry.code),    col("sale_name", entry.name), col("sale_add1", entry.add1),
        col("sale_add2", entry.add2),  col("sale_add4", entry.add4), col("sale_zip", entry.zip),
        col("sale_tel", entry.tel),    col("salary", *salary),       col("sale_com", *commission),
        col("div_no", entry.division),
    };
    // Duplicate detection, the Edit key change and the rollback on a database error are all
    // handled by RegisterStore::save.
    return RegisterStore::save(m_db, QStringLiteral("sale"), QStringLiteral("sale_no"), QStringLiteral("SALE_NO"), mode,
                               keyBefore, entry.code, cols);
}

bool SalesPersonRegister::remove(const QString &code, QString *error)
{
    return RegisterStore::removeRow(m_db, QStringLiteral("sale"), QStringLiteral("sale_no"), code, error);
}

QString SalesPersonRegister::duplicateMessage()
{
    return RegisterStore::thaiEnglishOnly(QStringLiteral("รหัสข้อมูลซ้ำ ..."), QStringLiteral("Duplicate data ..."));
}

QString SalesPersonRegister::emptyCodeMessage()
{
    return RegisterStore::thaiEnglishOnly(QStringLiteral("ไม่มีข้อมูลรหัสลูกค้า ... "),
                                          QStringLiteral("Data incomplete ... "));
}

QString SalesPersonRegister::saveFailedMessage()
{
    return RegisterStore::thaiEnglishOnly(QStringLiteral("ขณะนี้ ไม่สามารถบันทึกข้อมูลได้ "),
                                          QStringLiteral("Cannot save data... "));
}

QString SalesPersonRegister::deleteFailedMessage()
{
    return RegisterStore::thaiEnglishOnly(QStringLiteral("ไม่สามารถดำเนินการได้..."), QStringLiteral("Cannot process..."));
}

// This uses Lang::pick with all three languages, so unlike the other messages here it still shows
// on Lao screens.
QString SalesPersonRegister::deleteQuestion()
{
    return Lang::pick(QStringLiteral("ต้องการลบข้อมูลนี้ ?"), QStringLiteral("Delete ?"), QStringLiteral("ຕ້ອງການລົບຂໍ້ມູນນີ້ ?"));
}

QString SalesPersonRegister::cancelledMessage()
{
    return RegisterStore::thaiEnglishOnly(QStringLiteral("ข้อมูล ถูกยกเลิก... "), QStringLiteral("Cancle Data... "));
}
