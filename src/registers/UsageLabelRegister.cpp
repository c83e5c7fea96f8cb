/*
 * Maps rows of the `how` table to UsageLabelEntry values and writes them back through
 * RegisterStore, which receives table `how` and key column `how_no` on every call. save checks the
 * code itself before handing the columns to RegisterStore::save. productsUsing counts the products
 * whose how_no points at a label, so a caller can ask inUseQuestion before remove. The static
 * message methods return the texts a caller shows for each outcome, with Lang::pick choosing the
 * variant for the current language.
 */
#include "registers/UsageLabelRegister.h"

#include "core/Database.h"
#include "core/Lang.h"

UsageLabelRegister::UsageLabelRegister(Database &db)
    : m_db(db)
{ }

// Reads the upper-case column names of a fetched row, while save writes the lower-case ones.
UsageLabelEntry UsageLabelRegister::fromRow(const QVariantMap &row)
{
    UsageLabelEntry e;
    e.code = RegisterStore::text(row, "HOW_NO");
    e.type = RegisterStore::text(row, "HOW_TYPE");
    e.to1 = RegisterStore::text(row, "HOW_TO1");
    e.to2 = RegisterStore::text(row, "HOW_TO2");
    e.to3 = RegisterStore::text(row, "HOW_TO3");
    e.to4 = RegisterStore::text(row, "HOW_TO4");
    return e;
}

bool UsageLabelRegister::exists(const QString &code)
{
    return RegisterStore::exists(m_db, QStringLiteral("how"), QStringLiteral("how_no"), code);
}

int UsageLabelRegister::productsUsing(const QString &code)
{
    // The code is bound as :code rather than spliced into the SQL, and COUNT(*) yields 0 when no
    // product uses the label.
    return m_db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM product WHERE how_no = :code"), {{QStringLiteral("code"), code}})
        .toInt();
}

RegisterSaveOutcome UsageLabelRegister::save(RegisterMode mode, const QString &keyBefore, const UsageLabelEntry &e)
{
    // Trimming means a code of only spaces, such as "   ", is refused as empty, with the field
    // name HOW_NO, before any database access.
    if (e.code.trimmed().isEmpty())
        return RegisterSaveOutcome::fail(RegisterSaveOutcome::Status::EmptyCode, QStringLiteral("HOW_NO"));
    auto col = [](const char *name, const QVariant &v) { return qMakePair(QString::fromLatin1(name), v); };
    // Only HOW_TO4 is cut to TimingLength, so a 50-character text keeps its first 40 characters
    // and the other fields go through whole.
    const RegisterStore::Columns cols{
        col("how_no", e.code), col("how_type", e.type), col("how_to1", e.to1),
        col("how_to2", e.to2), col("how_to3", e.to3),   col("how_to4", e.to4.left(TimingLength)),
    };
    // keyBefore and the new code are passed separately so an Edit can also change a row's code.
    return RegisterStore::save(m_db, QStringLiteral("how"), QStringLiteral("how_no"), QStringLiteral("HOW_NO"), mode,
                               keyBefore, e.code, cols);
}

bool UsageLabelRegister::remove(const QString &code, QString *error)
{
    return RegisterStore::removeRow(m_db, QStringLiteral("how"), QStringLiteral("how_no"), code, error);
}

QString UsageLabelRegister::duplicateMessage()
{
    return Lang::pick(QStringLiteral("รหัสข้อมูลซ้ำ ..."), QStringLiteral("Duplicate data ..."),
                      QStringLiteral("ລະຫັດຂໍ້ມູນຊ້ຳ ..."));
}

QString UsageLabelRegister::emptyCodeMessage()
{
    return Lang::pick(QStringLiteral("ไม่มีรหัสข้อมูล..."), QStringLiteral("No code ..."), QStringLiteral("ບໍ່ມີລະຫັດຂໍ້ມູນ..."));
}

QString UsageLabelRegister::saveFailedMessage()
{
    return Lang::pick(QStringLiteral("ขณะนี้ ไม่สามารถบันทึกข้อมูลได้ "), QStringLiteral("Cannot save data... "),
                      QStringLiteral("ບໍ່ສາມາດບັນທຶກຂໍ້ມູນໄດ້ "));
}

QString UsageLabelRegister::deleteQuestion()
{
    return Lang::pick(QStringLiteral("ต้องการลบข้อมูลนี้ ?"), QStringLiteral("Delete ?"), QStringLiteral("ຕ້ອງການລົບຂໍ້ມູນນີ້ ?"));
}

QString UsageLabelRegister::inUseQuestion(int products)
{
    // For 3 products the English text reads "This label is used by 3 products. Delete it anyway
    // ?".
    const QString n = QString::number(products);
    return Lang::pick(QStringLiteral("ฉลากนี้ใช้อยู่กับสินค้า ") + n + QStringLiteral(" รายการ ต้องการลบหรือไม่ ?"),
                      QStringLiteral("This label is used by ") + n + QStringLiteral(" products. Delete it anyway ?"),
                      QStringLiteral("ສະຫຼາກນີ້ໃຊ້ຢູ່ກັບສິນຄ້າ ") + n + QStringLiteral(" ລາຍການ ຕ້ອງການລົບບໍ່ ?"));
}
