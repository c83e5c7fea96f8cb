/*
 * Reads, checks and writes the shop's own details, which are kept in settings row OF_ID 1 of table
 * tanisys, and supplies the texts the shop window shows. read() maps the settings columns into a
 * ShopEntry. save() refuses an empty name, a bad office code or an invalid PromptPay ID before
 * touching the database, then updates all fields in one statement inside a transaction. save()
 * catches database errors and returns them as a Failed outcome with the busy flag and message;
 * read() lets them through.
 */
#include "registers/ShopData.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "core/PromptPay.h"
#include "core/SchemaUpkeep.h"
#include "core/SettingsRow.h"
#include "core/TaxId.h"

namespace ShopData {

ShopEntry read(Database &db)
{
    const QVariantMap row = SettingsRow::read(db);
    // Reads one settings column as text, by its upper-case name.
    auto t = [&row](const char *c) { return SettingsRow::text(row, QString::fromLatin1(c)); };
    ShopEntry e;
    e.officeNo = t("OF_NO");
    e.name = t("OF_NAME");
    e.taxId = t("OF_TAXID");
    e.add1 = t("OF_ADD1");
    e.add2 = t("OF_ADD2");
    e.add4 = t("OF_ADD4");
    e.zip = t("OF_ZIP");
    e.tel = t("OF_TEL");
    e.fax = t("OF_FAX");
    e.email = t("OF_EMAIL");
    e.promptPayId = t("PROMPTPAY_ID");
    return e;
}

bool taxIdValid(const QString &taxId)
{
    return TaxId::valid(taxId);
}

std::optional<QString> officeCode(const QString &typed)
{
    // Trims, then accepts one to three ASCII digits and pads them to three. For example, " 7 "
    // gives "007" and "12" gives "012", while "", "1234" and "1a" give no value.
    const QString t = typed.trimmed();
    if (t.isEmpty() || t.size() > 3)
        return std::nullopt;
    for (const QChar c : t) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return t.rightJustified(3, QLatin1Char('0'));
}

SaveOutcome save(Database &db, const ShopEntry &e, const QString &officeNo)
{
    SaveOutcome out;
    // The checks run in this order and each one returns at once, so nothing is written while any
    // of them fails. A name that is blank after trimming counts as empty.
    if (e.name.trimmed().isEmpty()) {
        out.status = SaveOutcome::Status::EmptyName;
        return out;
    }
    const std::optional<QString> office = officeCode(officeNo);
    if (!office) {
        out.status = SaveOutcome::Status::BadOffice;
        return out;
    }
    QString promptPay; // as stored: the digits only
    // An ID that is blank after trimming leaves promptPay empty, and saving that clears the stored
    // ID.
    if (!e.promptPayId.trimmed().isEmpty()) {
        const std::optional<PromptPay::CheckedId> id = PromptPay::checkId(e.promptPayId);
        if (!id) {
            out.status = SaveOutcome::Status::InvalidPromptPay;
            return out;
        }
        promptPay = id->digits;
    }
    try {
        // A database that could not take the PromptPay column when it was opened saves the rest,
        // unless an ID was typed: that would be lost, so the save is refused instead.
        const bool hasPromptPay =
            SchemaUpkeep::hasColumn(db, QStringLiteral("tanisys"), QStringLiteral("PROMPTPAY_ID"));
        // This refusal reports Failed with busy false and no error text.
        if (!hasPromptPay && !promptPay.isEmpty()) {
            out.status = SaveOutcome::Status::Failed;
            return out;
        }
        QVariantMap binds{{QStringLiteral("name"), e.name},   {QStringLiteral("tax"), e.taxId},
                          {QStringLiteral("add1"), e.add1},   {QStringLiteral("add2"), e.add2},
                          {QStringLiteral("add4"), e.add4},   {QStringLiteral("zip"), e.zip},
                          {QStringLiteral("tel"), e.tel},     {QStringLiteral("fax"), e.fax},
                          {QStringLiteral("email"), e.email}, {QStringLiteral("office"), *office}};
        // The PromptPay assignment is put in through %1 only when the column exists, so the
        // statement never names a missing column; its bind value is added at the same time.
        QString promptPaySet;
        if (hasPromptPay) {
            promptPaySet = QStringLiteral(", promptpay_id = :promptpay");
            binds.insert(QStringLiteral("promptpay"), promptPay);
        }
        Transaction t(db);
        // of_no and of_branch both take the padded office code.
        db.exec(QStringLiteral("UPDATE tanisys SET of_name = :name, of_taxid = :tax, of_add1 = :add1, of_add2 = :add2, "
                               "of_add4 = :add4, of_zip = :zip, of_tel = :tel, of_fax = :fax, of_email = :email, "
                               "of_no = :office, of_branch = :office%1 WHERE of_id = 1")
                    .arg(promptPaySet),
                binds);
        t.commit();
    } catch (const DbError &err) {
        out.status = SaveOutcome::Status::Failed;
        out.busy = err.busy;
        out.error = err.message;
    }
    return out;
}

QString emptyNameMessage()
{
    return Lang::pick(QStringLiteral("ไม่มีข้อมูลรหัส ... "), QStringLiteral("No Data found... "),
                      QStringLiteral("No Data found... "));
}

// The question shown for a tax ID that does not pass the check, offering to save anyway.
QString taxIdQuestion()
{
    const QString en = QStringLiteral("The tax ID is not 13 digits with a valid check digit. Save anyway?");
    return Lang::pick(QStringLiteral("เลขประจำตัวผู้เสียภาษีไม่ครบ 13 หลัก หรือเลขตรวจสอบไม่ถูกต้อง ต้องการบันทึกหรือไม่ ?"), en,
                      QStringLiteral("ເລກປະຈຳຕົວຜູ້ເສຍອາກອນບໍ່ຖືກຕ້ອງ ຕ້ອງການບັນທຶກບໍ່ ?"));
}

QString badOfficeMessage()
{
    return Lang::pick(QStringLiteral("รหัส สนง. / สาขา ต้องเป็นตัวเลข 1-3 หลัก (000 = สำนักงานใหญ่)"),
                      QStringLiteral("The office / branch code must be 1 to 3 digits (000 = head office)."),
                      QStringLiteral("ລະຫັດ ສຳນັກງານ / ສາຂາ ຕ້ອງເປັນຕົວເລກ 1-3 ຫຼັກ (000 = ສຳນັກງານໃຫຍ່)"));
}

QString saveFailedMessage()
{
    return QStringLiteral("ไม่สามารถบันทึกข้อมูลได้...");
}

// The English text serves as both the second and the third language.
QString closingMessage()
{
    const QString en = QStringLiteral("Program will close now. After open!  new configuration will effict. ");
    return Lang::pick(QStringLiteral("Program will close now. โปรแกรมนี้จะปิดตัวเองทันที เมื่อเปิดขึ้นมาใหม่ ค่าที่ตั้งไว้จึงจะมีผล "), en,
                      en);
}

} // namespace ShopData
