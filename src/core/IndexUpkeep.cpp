/*
 * Brings an opened database's indexes in line with the index script. parse() splits the script
 * into statements and reads name, table, columns and uniqueness from the usual form. apply() first
 * adds missing columns, then asks the dialect which index names exist on the script's tables and
 * builds only the missing ones. Row counts decide whether a progress note wraps the build. A
 * unique index that fails is retried as a plain index, and its duplicated values are collected
 * into one info message through the Prompter.
 */
#include "core/IndexUpkeep.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "core/Prompter.h"
#include "core/Schema.h"
#include "core/SchemaUpkeep.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlRecord>

namespace IndexUpkeep {

namespace {

// At most this many duplicated values are listed per index. The loop reads one more row only to
// learn that a trailing ellipsis is needed.
constexpr int kNumbersShown = 20;

// Failure is known only from the return value; the error text is dropped.
bool tryExec(Database &db, const QString &sql)
{
    QSqlQuery q(db.handle());
    return q.exec(sql);
}

// Groups by the index's column text as written, so a bracketed expression works too. Each
// duplicated key's values are joined with "/": columns "A, B" duplicated as 1 and 2 give "1/2".
QString duplicatesOf(Database &db, const IndexStatement &s)
{
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 GROUP BY %1 HAVING COUNT(*) > 1 ORDER BY %1").arg(s.columns, s.table);
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    QStringList numbers;
    bool more = false;
    // If the query fails, the text still names the table and columns, with an empty list.
    if (q.exec(sql)) {
        while (q.next()) {
            if (numbers.size() == kNumbersShown) {
                more = true;
                break;
            }
            QStringList parts;
            for (int i = 0; i < q.record().count(); ++i)
                parts << q.value(i).toString();
            numbers << parts.join(u'/');
        }
    }
    // simplified() collapses the whitespace and line breaks of the column text into single spaces.
    return s.table + u'.' + s.columns.simplified() + QStringLiteral(": ") + numbers.join(QStringLiteral(", "))
           + (more ? QStringLiteral(" …") : QString());
}

} // namespace

QList<IndexStatement> parse(const QString &script)
{
    // The pattern is anchored and case insensitive. The greedy column capture runs to the last
    // ")", so inner brackets of an expression stay inside it.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*CREATE\s+(UNIQUE\s+)?INDEX\s+IF\s+NOT\s+EXISTS\s+(\w+)\s+ON\s+(\w+)\s*\((.*)\)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    QList<IndexStatement> out;
    // Statements are cut at every ";". Whole lines whose trimmed text starts with "--" are dropped
    // before matching.
    for (const QString &raw : script.split(QLatin1Char(';'))) {
        QString sql;
        for (const QString &line : raw.split(QLatin1Char('\n'))) {
            if (!line.trimmed().startsWith(QLatin1String("--")))
                sql += line + QLatin1Char('\n');
        }
        sql = sql.trimmed();
        if (sql.isEmpty())
            continue;
        const QRegularExpressionMatch m = re.match(sql);
        IndexStatement s;
        s.sql = sql;
        // A statement of another form keeps only its SQL and an empty name. apply() runs it
        // without any check.
        if (m.hasMatch()) {
            s.unique = !m.captured(1).isEmpty();
            // The name is lowered to compare with the dialect's index names; the table is kept as
            // written for use in SQL.
            s.name = m.captured(2).toLower();
            s.table = m.captured(3);
            s.columns = m.captured(4).trimmed();
        }
        out << s;
    }
    return out;
}

QString duplicatesMessage(const QStringList &duplicateNumbers)
{
    const QString list = duplicateNumbers.join(u'\n');
    return Lang::pick(
        QStringLiteral("พบเลขที่ซ้ำกันในข้อมูล (ข้อมูลเสียหาย) ควรตรวจสอบและแก้ไข:\n") + list,
        QStringLiteral("Duplicated numbers were found in the data (damaged rows); please check and correct them:\n")
            + list,
        QStringLiteral("ພົບເລກທີ່ຊໍ້າກັນໃນຂໍ້ມູນ (ຂໍ້ມູນເສຍຫາຍ) ຄວນກວດສອບ ແລະ ແກ້ໄຂ:\n") + list);
}

QString progressMessage()
{
    return Lang::pick(QStringLiteral("กำลังจัดเตรียมดัชนีข้อมูล กรุณารอสักครู่..."),
                      QStringLiteral("Preparing the data indexes, please wait..."),
                      QStringLiteral("ກຳລັງຈັດກຽມດັດຊະນີຂໍ້ມູນ ກະລຸນາລໍຖ້າ..."));
}

Outcome apply(Database &db, const QString &script, qint64 largeTableRows)
{
    Outcome outcome;
    // Columns of later versions first, so that every statement of the program finds them. A
    // database that cannot take them now (read-only, or another writer holds it) opens as it
    // is and gets them at a later opening; readers of those columns allow for their absence.
    try {
        // Only DbError is swallowed here; any other exception leaves apply().
        SchemaUpkeep::addMissingColumns(db);
    } catch (const DbError &) { }
    const QList<IndexStatement> statements = parse(script.isEmpty() ? Schema::indexesScript() : script);

    // Table lookups are case insensitive through this map.
    QHash<QString, QString> tables; // lower case → as the database names it
    for (const QString &t : db.handle().tables())
        tables.insert(t.toLower(), t);
    // Each existing script table is passed to the dialect once, so only those tables' index names
    // are read.
    QStringList scriptTables;
    for (const IndexStatement &s : statements) {
        const QString t = tables.value(s.table.toLower());
        if (!t.isEmpty() && !scriptTables.contains(t))
            scriptTables << t;
    }
    const QSet<QString> existing = db.dialect().indexNames(db, scriptTables);

    QList<IndexStatement> missing;
    for (const IndexStatement &s : statements) {
        if (s.name.isEmpty()) {
            // Not of the usual form: run it and let it fail quietly as before.
            tryExec(db, s.sql);
            continue;
        }
        // Skipped when the index already exists or its table is absent from the database.
        if (existing.contains(s.name) || !tables.contains(s.table.toLower()))
            continue;
        missing << s;
    }
    if (missing.isEmpty())
        return outcome;

    // Each table is counted once. The first table above the limit ends the counting: with the
    // default, 50001 rows shows the note and 50000 does not.
    QSet<QString> counted;
    for (const IndexStatement &s : missing) {
        const QString t = s.table.toLower();
        if (counted.contains(t))
            continue;
        counted.insert(t);
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(s.table)).toLongLong() > largeTableRows) {
            outcome.progressShown = true;
            break;
        }
    }
    // The note is cleared with an empty text after the build, pairing with this call.
    if (outcome.progressShown)
        Prompter::instance().progress(progressMessage());

    for (const IndexStatement &s : missing) {
        if (tryExec(db, s.sql)) {
            outcome.created << s.name;
            continue;
        }
        // A failed plain index is left out of every list, and nothing is reported.
        if (!s.unique)
            continue;
        // Stored rows break the unique index: a plain index of the same name keeps look-ups
        // fast and tells later connections that there is nothing left to do.
        const QString plain =
            QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)").arg(s.name, s.table, s.columns);
        // If the plain index also fails, nothing is recorded for this name.
        if (tryExec(db, plain)) {
            outcome.plainInstead << s.name;
            outcome.duplicateNumbers << duplicatesOf(db, s);
        }
    }
    if (outcome.progressShown)
        Prompter::instance().progress(QString());
    if (!outcome.duplicateNumbers.isEmpty())
        Prompter::instance().info(duplicatesMessage(outcome.duplicateNumbers));
    return outcome;
}

} // namespace IndexUpkeep
