/*
 * Reads and saves the print setup, which lives in the settings row of tanisys (of_id = 1), plus
 * the workstation's POS ID, which lives in its own file. read turns each radio column into a
 * position text, formats the two bill offsets with two decimals, and takes the cheque offsets as
 * finite numbers. save checks the top offset, then the left offset, then the POS ID, and returns
 * at the first one that fails before anything is written. It then writes every choice column and
 * all four offsets in one UPDATE inside a transaction. The POS ID file is written only after that
 * commit.
 */
#include "core/PrintSetup.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "core/PosId.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"

#include <QStringList>
#include <cmath>

namespace PrintSetup {

const QList<SetupChoice> &choices()
{
    // Each entry is a column, its number of positions and a fallback position, and each pair is
    // passed to SettingsRow::choicePosition; for example LINE5 has 5 positions and falls back to
    // 2.
    static const QList<SetupChoice> list{
        {"LINE5", 5, 2},     {"LINE6", 5, 0}, {"LINE1", 2, 1}, {"VIEW1", 3, 0}, {"LINE4", 2, 0},
        {"HIDE_DATE", 2, 1}, {"FG_SN", 2, 0}, {"VIEW2", 2, 0}, {"LINE2", 2, 0}, {"POS_PRINT", 3, 0},
    };
    return list;
}

namespace {

// A null column shows as "0.00" and numeric text is reformatted to two decimals ("12.5" gives
// "12.50"); text that does not parse is shown as stored, trimmed.
QString offsetText(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("0.00");
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? QString::number(d, 'f', 2) : v.toString().trimmed();
}

// The cheque offsets are written back as read; one that is no finite number is written as 0.
double chequeOffset(const QVariant &v)
{
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    // Text that does not parse, or that parses to NaN or an infinity, becomes 0, so save never
    // writes a non-finite cheque offset.
    return ok && std::isfinite(d) ? d : 0;
}

} // namespace

PrintSetupValues read(Database &db)
{
    const QVariantMap row = SettingsRow::read(db);
    PrintSetupValues v;
    for (const SetupChoice &c : choices()) {
        const QString column = QString::fromLatin1(c.column);
        const int pos = column == QLatin1String("POS_PRINT")
                            ? 0 // the counter's default print is always the first entry
                            : SettingsRow::choicePosition(SettingsRow::text(row, column), c.count, c.fallback);
        // The position is stored as decimal text, so position 2 becomes "2".
        v.choices.insert(column, QString::number(pos));
    }
    v.top = offsetText(row.value(QStringLiteral("PRN_TOP")));
    v.left = offsetText(row.value(QStringLiteral("PRN_LEFT")));
    v.chequeTop = chequeOffset(row.value(QStringLiteral("PRN_C_TOP")));
    v.chequeLeft = chequeOffset(row.value(QStringLiteral("PRN_C_LEFT")));
    v.posId = PosId::read();
    return v;
}

// Both bounds are inclusive: with TopLimit 50, "50" is accepted and "50.01" is refused, and so is
// any negative number.
std::optional<double> offset(const QString &text, double limit)
{
    const std::optional<double> d = ReadDecimalNumber(text);
    if (!d || *d < 0 || *d > limit)
        return std::nullopt;
    return d;
}

SaveOutcome save(Database &db, const PrintSetupValues &values)
{
    SaveOutcome out;
    // The checks run in a fixed order, so a form with both offsets bad reports only BadTop.
    const std::optional<double> top = offset(values.top, TopLimit);
    if (!top) {
        out.status = SaveOutcome::Status::BadTop;
        return out;
    }
    const std::optional<double> left = offset(values.left, LeftLimit);
    if (!left) {
        out.status = SaveOutcome::Status::BadLeft;
        return out;
    }
    const std::optional<QString> posId = PosId::checked(values.posId);
    if (!posId) {
        out.status = SaveOutcome::Status::BadPosId;
        return out;
    }
    QStringList sets;
    QVariantMap binds;
    for (const SetupChoice &c : choices()) {
        const QString column = QString::fromLatin1(c.column);
        const int pos = column == QLatin1String("POS_PRINT")
                            ? 0
                            : SettingsRow::choicePosition(values.choices.value(column), c.count, c.fallback);
        // Each column gets a lower-case named placeholder, for example "LINE5 = :line5"; the bind
        // keys carry no colon.
        sets << column + QStringLiteral(" = :") + column.toLower();
        binds.insert(column.toLower(), QString::number(pos));
    }
    sets << QStringLiteral("PRN_TOP = :prn_top") << QStringLiteral("PRN_LEFT = :prn_left")
         << QStringLiteral("PRN_C_TOP = :prn_c_top") << QStringLiteral("PRN_C_LEFT = :prn_c_left");
    // The offsets are bound as checked numbers rather than the typed text, while the cheque
    // offsets are written back exactly as read.
    binds.insert(QStringLiteral("prn_top"), *top);
    binds.insert(QStringLiteral("prn_left"), *left);
    binds.insert(QStringLiteral("prn_c_top"), values.chequeTop);
    binds.insert(QStringLiteral("prn_c_left"), values.chequeLeft);
    // If exec throws, commit is never reached and the Transaction leaves scope uncommitted.
    try {
        Transaction t(db);
        db.exec(QStringLiteral("UPDATE tanisys SET ") + sets.join(QStringLiteral(", "))
                    + QStringLiteral(" WHERE of_id = 1"),
                binds);
        t.commit();
    } catch (const DbError &e) {
        out.status = SaveOutcome::Status::Failed;
        // The error's busy flag and message are handed to the caller, and the POS ID file is not
        // touched.
        out.busy = e.busy;
        out.error = e.message;
        return out;
    }
    QString error;
    // The row is already committed at this point, so a file failure reports FileFailed with the
    // settings kept.
    if (!PosId::write(*posId, &error)) {
        out.status = SaveOutcome::Status::FileFailed;
        out.error = error;
    }
    return out;
}

// Every status other than BadTop gets the left message. The ranges in these texts repeat TopLimit
// and LeftLimit, so any change to a limit must change the texts too.
QString badOffsetMessage(SaveOutcome::Status which)
{
    if (which == SaveOutcome::Status::BadTop)
        return Lang::pick(QStringLiteral("ระยะกั้นบนต้องเป็นตัวเลข 0.00 - 50.00"),
                          QStringLiteral("Print Top must be a number 0.00 - 50.00"),
                          QStringLiteral("Print Top must be a number 0.00 - 50.00"));
    return Lang::pick(QStringLiteral("ระยะกั้นซ้ายต้องเป็นตัวเลข 0.00 - 30.00"),
                      QStringLiteral("Print Left must be a number 0.00 - 30.00"),
                      QStringLiteral("Print Left must be a number 0.00 - 30.00"));
}

QString badPosIdMessage()
{
    return Lang::pick(QStringLiteral("POS ID ต้องเป็นตัวอักษรอังกฤษ ตัวเลข - หรือ / ไม่เกิน 20 ตัว"),
                      QStringLiteral("The POS ID must be up to 20 letters, digits, - or /."),
                      QStringLiteral("POS ID ຕ້ອງເປັນຕົວອັກສອນອັງກິດ ຕົວເລກ - ຫຼື / ບໍ່ເກີນ 20 ຕົວ"));
}

QString posIdFileMessage(const QString &error)
{
    const QString en = QStringLiteral("The settings are saved, but App_PosId.txt could not be written: ") + error;
    // The file error is appended to the message in every language.
    return Lang::pick(QStringLiteral("บันทึกค่าแล้ว แต่เขียนแฟ้ม App_PosId.txt ไม่ได้: ") + error, en,
                      QStringLiteral("ບັນທຶກຄ່າແລ້ວ ແຕ່ຂຽນແຟ້ມ App_PosId.txt ບໍ່ໄດ້: ") + error);
}

} // namespace PrintSetup
