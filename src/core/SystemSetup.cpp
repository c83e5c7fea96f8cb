/*
 * Reads and saves the system setup: the settings row (saved into row of_id 1 of tanisys) and the
 * drawer port kept in App_Cash.txt in the program folder. read fills a SystemSetupValues from the
 * row and the file, and a window edits it. save checks the prefixes, writes every column in one
 * UPDATE inside a transaction, and rewrites the port file only after the commit. choices and
 * prefixColumns are the shared tables that both directions walk, so a column added to either is
 * read and written alike. The message functions give the texts shown for each outcome, picked by
 * the screen language.
 */
#include "core/SystemSetup.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "core/Paths.h"
#include "core/SettingsRow.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace SystemSetup {

// Each entry is column name, entry count and fallback position. The static list is built once and
// returned by reference, so callers may keep the reference.
const QList<SetupChoice> &choices()
{
    // Fallbacks are the values a delivered shop starts with.
    static const QList<SetupChoice> list{
        {"TYPE_VAT", 2, 1},    {"HAVE_VAT", 2, 0},      {"LANGQUE", 3, 0},  {"LANG_BILL", 3, 0},
        {"POS_CHK_STK", 2, 1}, {"POS_PASS", 2, 0},      {"AUTO_MIX", 2, 0}, {"TOUCH", 2, 0},
        {"SKIN_RENT", 2, 0},   {"SKIN_BUSINESS", 5, 0}, {"FG_STOCK", 2, 0},
    };
    return list;
}

// Indexes 0 to 3 map to one column each (0 → PREFIX1, 3 → PREFIX4). Index 4 covers PREFIX5 and
// PREFIX6, and index 5 covers PREFIX7 and PREFIX8; read uses only the first column of each pair.
QStringList prefixColumns(int index)
{
    switch (index) {
    case 4:
        return {QStringLiteral("PREFIX5"), QStringLiteral("PREFIX6")};
    case 5:
        return {QStringLiteral("PREFIX7"), QStringLiteral("PREFIX8")};
    default:
        return {QStringLiteral("PREFIX%1").arg(index + 1)};
    }
}

std::optional<int> readPortFile()
{
    // The file is found whatever the letter case of its name in the program folder.
    QFile file(Paths::findCaseInsensitive(Paths::programFolder(), QStringLiteral("App_Cash.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Only the first line counts. A leading byte order mark is dropped so a file saved with one
    // still reads, and blanks and the line end are trimmed before the base-10 parse: "3\r\n" gives
    // 3, while "9" or "x" give no value.
    QString text = QString::fromUtf8(file.readLine());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    if (!ok || n < 0 || n > HighestPort)
        return std::nullopt;
    return n;
}

bool writePortFile(int port, QString *error)
{
    // The file keeps the name it has on disk; QSaveFile writes beside it and renames over it.
    const QString path = Paths::findCaseInsensitive(Paths::programFolder(), QStringLiteral("App_Cash.txt"));
    QDir().mkpath(Paths::programFolder());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The port is written as bare digits with no line end, which readPortFile reads back as its
    // first line.
    file.write(QByteArray::number(port));
    // Until the commit the old file stays in place, so a failed commit leaves it unchanged and
    // reports the error text.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

SystemSetupValues read(Database &db)
{
    const QVariantMap row = SettingsRow::read(db);
    SystemSetupValues v;
    // Each field shows the first column of its prefix; field 4 shows PREFIX5, although save writes
    // PREFIX6 too.
    for (int i = 0; i < PrefixCount; ++i)
        v.prefixes[i] = SettingsRow::text(row, prefixColumns(i).first());
    // Every stored choice passes through choicePosition with its count and fallback, so the window
    // gets an in-range position as text.
    for (const SetupChoice &c : choices()) {
        const QString column = QString::fromLatin1(c.column);
        v.choices.insert(
            column, QString::number(SettingsRow::choicePosition(SettingsRow::text(row, column), c.count, c.fallback)));
    }
    // The file takes precedence over COM_PORT, and portFromFile tells the window which source was
    // used.
    if (const std::optional<int> port = readPortFile()) {
        v.comPort = *port;
        v.portFromFile = true;
    } else {
        // With a count of HighestPort + 1 the column accepts 0 to 8 and otherwise falls back to 0.
        v.comPort = SettingsRow::choicePosition(SettingsRow::text(row, QStringLiteral("COM_PORT")), HighestPort + 1, 0);
    }
    return v;
}

bool prefixValid(const QString &prefix)
{
    if (prefix.size() != 4)
        return false;
    // Every character must lie in 0x21 to 0x7E. "AB12" passes; "AB 1" fails on the blank and
    // "ABÇD" on the non-ASCII letter.
    for (QChar c : prefix) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F)
            return false;
    }
    return true;
}

SaveOutcome save(Database &db, const SystemSetupValues &values, const QStringList &before)
{
    SaveOutcome out;
    // All six prefixes are checked before anything is written. BadPrefix therefore leaves both the
    // row and the file untouched, and prefixIndex names the first bad field.
    for (int i = 0; i < PrefixCount; ++i) {
        if (!prefixValid(values.prefixes.value(i))) {
            out.status = SaveOutcome::Status::BadPrefix;
            out.prefixIndex = i;
            return out;
        }
    }
    QStringList sets;
    QVariantMap binds;
    for (int i = 0; i < PrefixCount; ++i) {
        for (const QString &column : prefixColumns(i)) {
            // Bind names are the lower-cased column names, as in "PREFIX5 = :prefix5", which keeps
            // the SET text and the map in step.
            sets << column + QStringLiteral(" = :") + column.toLower();
            binds.insert(column.toLower(), values.prefixes.at(i));
        }
    }
    for (const SetupChoice &c : choices()) {
        const QString column = QString::fromLatin1(c.column);
        // Choice values are normalised again here, so a value out of range in the map is stored as
        // the fallback position.
        const int pos = SettingsRow::choicePosition(values.choices.value(column), c.count, c.fallback);
        sets << column + QStringLiteral(" = :") + column.toLower();
        binds.insert(column.toLower(), QString::number(pos));
    }
    // A port outside 0 to 8 is saved as 0. The same clamped value goes to the file, so the row and
    // the file agree.
    const int port = values.comPort < 0 || values.comPort > HighestPort ? 0 : values.comPort;
    sets << QStringLiteral("COM_PORT = :com_port");
    binds.insert(QStringLiteral("com_port"), QString::number(port));
    try {
        Transaction t(db);
        // All columns go in one statement under one transaction. On DbError the busy flag and
        // message are passed on, and nothing else is done.
        db.exec(QStringLiteral("UPDATE tanisys SET ") + sets.join(QStringLiteral(", "))
                    + QStringLiteral(" WHERE of_id = 1"),
                binds);
        t.commit();
    } catch (const DbError &e) {
        out.status = SaveOutcome::Status::Failed;
        out.busy = e.busy;
        out.error = e.message;
        return out;
    }
    // prefixChanged is set only after the commit, so a failed save never asks for the bill numbers
    // to be set again.
    for (int i = 0; i < PrefixCount; ++i) {
        if (values.prefixes.at(i) != before.value(i))
            out.prefixChanged = true;
    }
    QString fileError;
    // If the file cannot be written, the status becomes FileFailed, but the row stays saved and
    // prefixChanged keeps its value.
    if (!writePortFile(port, &fileError)) {
        out.status = SaveOutcome::Status::FileFailed;
        out.error = fileError;
    }
    return out;
}

QString stockCheckOffMessage()
{
    return Lang::pick(
        QStringLiteral("เลือกไม่ตรวจนับสินค้าก่อนการขาย เฉพาะระบบ ( P.O.S เท่านั้น )  จะไม่ตรวจว่ามีจำนวนจริงใน Stock "
                       "หรือไม่ ถ้าจะเลือกใช้งานต้องแน่ใจว่ามีสินค้าอยู่จริง..."),
        QStringLiteral("P.O.S.... If choose no check stock before sale ...  << System do not check stock >>"),
        QStringLiteral("P.O.S.... If choose no check stock before sale ...  << System do not check stock >>"));
}

QString badPrefixMessage()
{
    return QStringLiteral("ข้อมูลหมวดนำหน้าไม่ครบ 4 หลัก");
}

QString prefixChangedMessage()
{
    // Names the menu items as the menu shows them.
    return Lang::pick(
        QStringLiteral("มีการเปลี่ยนหมวด ต้องกำหนดเลขที่ใบสำคัญใหม่ที่ เมนู / เริ่ม-เลิก/กำหนดเลขที่ใบสำคัญ / ปรับปัจจุบัน ... "),
        QStringLiteral("Goto Menu Start - End / Fix Head Bill and process it... "),
        QStringLiteral("ມີການປ່ຽນຫມວດ ຕ້ອງກຳຫນົດເລກໃບສຳຄັນໃໝ່ທີ່ ເມນູ ເລິ່ມ-ເລິກ / ກຳຫນົດເລກໃບສຳຄັນ ... "));
}

QString closingMessage()
{
    // The English text fills the last two language places, as in stockCheckOffMessage.
    const QString en = QStringLiteral("Program will close now. After open!  new configuration will effict. ");
    return Lang::pick(QStringLiteral("โปรแกรมนี้จะปิดตัวเองทันที เมื่อเปิดขึ้นมาใหม่ ค่าที่ตั้งไว้จึงจะมีผล "), en, en);
}

QString saveFailedMessage()
{
    return QStringLiteral("ไม่สามารถบันทึกข้อมูลได้  ต้องดำเนินการใหม่อีกครั้ง...");
}

QString portFileFailedMessage(const QString &error)
{
    // error is the QSaveFile error text, appended unchanged in both languages.
    const QString en = QStringLiteral("The settings are saved, but App_Cash.txt could not be written: ") + error;
    return Lang::pick(QStringLiteral("บันทึกค่าแล้ว แต่เขียนแฟ้ม App_Cash.txt ไม่ได้: ") + error, en, en);
}

} // namespace SystemSetup
