/*
 * Issues and tracks document numbers for eight fixed series. Each kind 1 to 8 is mapped to a
 * header table, a column of the one-row `que` table and a prefix column of `tanisys`. head()
 * builds the series head from that prefix and the kind digit. next() proposes a number when a
 * document starts, asking the user through the Prompter for a first running number when `que`
 * holds nothing under the current head. insertHeaderWithNextNumber() takes the final number under
 * the dialect's numbering lock, inserts the header and writes the number back to `que` in one
 * transaction; the rebuild, resync and writeAll paths rewrite `que` from the highest numbers
 * stored in the header tables.
 */
#include "NumberSeries.h"

#include "AppContext.h"
#include "Database.h"
#include "Lang.h"
#include "Prompter.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <memory>

namespace {

// One row of the series table: the table that holds the series' headers, the `que` column that
// keeps its last issued number, the settings column that holds its prefix, and its captions in the
// two screen languages.
struct SeriesInfo
{
    const char *table;
    const char *queColumn;
    const char *prefixColumn;
    const char *labelTh;
    const char *labelEn;
};

// Index 0 is series 1.
const SeriesInfo kSeries[8] = {
    {"invoice", "QUE_INV_N", "PREFIX1", "ใบจำหน่าย เหมาจ่าย", "Out stock No Vat"},
    {"invoice", "QUE_INV_V", "PREFIX2", "ใบจำหน่าย มูลค่าเพิ่ม", "Out stock Vat"},
    {"order0", "QUE_ORD_N", "PREFIX3", "ใบนำเข้า เหมาจ่าย", "In stock No Vat"},
    {"order0", "QUE_ORD_V", "PREFIX4", "ใบนำเข้า มูลค่าเพิ่ม", "In stock Vat"},
    {"Tmpord", "QUE_QUO2_N", "PREFIX5", "ใบสั่งซื้อ เหมาจ่าย", "Purchase No Vat"},
    {"Tmpord", "QUE_QUO2_V", "PREFIX5", "ใบสั่งซื้อ มูลค่าเพิ่ม", "Purchase Vat"},
    {"Quotation", "QUE_QUO_N", "PREFIX7", "ใบเสนอราคา เหมาจ่าย", "Quotation No Vat"},
    {"Quotation", "QUE_QUO_V", "PREFIX7", "ใบเสนอราคา มูลค่าเพิ่ม", "Quotation Vat"},
};

// Maps kind 1 to index 0. Any kind outside firstKind...lastKind gives nullptr, which the name
// getters turn into empty text and checkKind into a DbError.
const SeriesInfo *info(int kind)
{
    if (kind < NumberSeries::firstKind || kind > NumberSeries::lastKind)
        return nullptr;
    return &kSeries[kind - 1];
}

// Only the ASCII digits 0-9 count, so signs, spaces and digits of other scripts fail; an empty
// text fails too, so a missing running part is never taken as a number.
bool allDigits(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Opens a transaction of our own unless the caller already has one.
std::unique_ptr<Transaction> ownTransaction(Database &db)
{
    // An open transaction belongs to the caller. The nullptr tells each user of ownTransaction to
    // skip its own commit, and the caller's later commit decides for both.
    if (db.inTransaction())
        return nullptr;
    return std::make_unique<Transaction>(db);
}

QString runningText(qint64 n)
{
    // Pads to at least six digits: 42 gives "000042", but 1000000 keeps all seven digits, which is
    // why callers compare with maxRunning before building a number.
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// The methods that put queColumn() or prefixColumn() into SQL text call this first, so an unknown
// kind stops as a DbError before an empty column name reaches a query.
void checkKind(int kind)
{
    if (!info(kind))
        throw DbError(QStringLiteral("unknown document series %1").arg(kind), QString(), false);
}

} // namespace

QString NumberSeries::headerTable(int kind)
{
    const SeriesInfo *s = info(kind);
    return s ? QString::fromLatin1(s->table) : QString();
}

QString NumberSeries::queColumn(int kind)
{
    const SeriesInfo *s = info(kind);
    return s ? QString::fromLatin1(s->queColumn) : QString();
}

QString NumberSeries::prefixColumn(int kind)
{
    const SeriesInfo *s = info(kind);
    return s ? QString::fromLatin1(s->prefixColumn) : QString();
}

QString NumberSeries::label(int kind)
{
    return label(kind, AppContext::instance().screenLanguage);
}

QString NumberSeries::label(int kind, const QString &language)
{
    const SeriesInfo *s = info(kind);
    if (!s)
        return QString();
    return Lang::pickIn(language, QString::fromUtf8(s->labelTh), QString::fromLatin1(s->labelEn));
}

QString NumberSeries::head(Database &db, int kind)
{
    checkKind(kind);
    // The prefix comes from the first tanisys row by OF_ID; with prefix "ABCD", series 1 gets head
    // "ABCD1". Series 5 and 6 share PREFIX5, so their heads differ only in the kind digit.
    const QString prefix = db.scalar(QStringLiteral("SELECT ") + prefixColumn(kind)
                                     + QStringLiteral(" FROM tanisys ORDER BY OF_ID LIMIT 1"))
                               .toString();
    return prefix + QString::number(kind);
}

bool NumberSeries::isValidRunningPart(const QString &running)
{
    return running.size() == 6 && allDigits(running);
}

std::optional<QString> NumberSeries::following(const QString &stored)
{
    // The running part is read at a fixed offset after a five-character head: "ABCD1000042" gives
    // "000042" and the result "ABCD1000043". Text too short to reach the offset yields an empty
    // part, which allDigits rejects.
    const QString running = stored.mid(5, 6);
    if (!allDigits(running))
        return std::nullopt;
    bool ok = false;
    const qint64 n = running.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return stored.left(5) + runningText(n + 1);
}

qint64 NumberSeries::queId(Database &db)
{
    // The smallest QUE_ID picks the one `que` row that every read and update here addresses.
    return db.scalar(QStringLiteral("SELECT QUE_ID FROM que ORDER BY QUE_ID LIMIT 1")).toLongLong();
}

NumberSeries::Next NumberSeries::next(Database &db, int kind)
{
    Next result;
    Prompter &prompter = Prompter::instance();
    try {
        const QString seriesHead = head(db, kind);
        const QString stored =
            db.scalar(QStringLiteral("SELECT ") + queColumn(kind) + QStringLiteral(" FROM que ORDER BY QUE_ID LIMIT 1"))
                .toString();

        // An earlier prefix fails this comparison just as an unset column does, so changing the
        // prefix in the settings restarts the series at a typed number.
        if (stored.left(5) != seriesHead) {
            // The series starts now: the user gives its first running number.
            const std::optional<QString> typed =
                prompter.input(firstNumberCaption(), firstNumberPrompt(), QStringLiteral("000001"));
            if (!typed)
                return result; // cancelled: nothing to save under
            // The number is filled in even when the typed text is invalid, and `valid` alone
            // decides whether saving may go on. One text can trigger both messages: "12a" is not
            // all digits and is not six long.
            result.number = seriesHead + *typed;
            if (!allDigits(*typed))
                prompter.info(notNumberMessage());
            if (typed->size() != 6)
                prompter.info(notSixDigitsMessage());
            result.valid = isValidRunningPart(*typed);
            return result;
        }

        const QString running = stored.mid(5, 6);
        const std::optional<QString> n = following(stored);
        if (!n) {
            prompter.info(cannotProcessMessage());
            return result;
        }
        // Example: stored "ABCD1999999" has running 999999, which is not below maxRunning, so
        // nothing is offered even though following() produced "ABCD11000000".
        if (running.toLongLong() >= maxRunning) {
            // A twelfth character would be needed: the series needs a new prefix.
            prompter.info(seriesFullMessage(seriesHead));
            return result;
        }
        result.number = *n;
        // following() has already proved the part all digits, so `valid` is false only for a short
        // part: stored "ABCD142" gives running "42".
        result.valid = isValidRunningPart(running);
    } catch (const DbError &e) {
        // A lost server connection says so; any other failure keeps the series' own message.
        prompter.info(Database::failureMessage(e, cannotProcessMessage()));
        // Resets to the empty, invalid default whatever the try block had set.
        result = Next();
    }
    return result;
}

void NumberSeries::recordIssued(Database &db, int kind, const QString &number)
{
    checkKind(kind);
    // Writes into the row queId() picks and commits nothing itself; it runs inside the caller's
    // transaction.
    const qint64 id = queId(db);
    db.exec(QStringLiteral("UPDATE que SET ") + queColumn(kind) + QStringLiteral(" = :number WHERE QUE_ID = :id"),
            {{QStringLiteral("number"), number}, {QStringLiteral("id"), id}});
}

NumberSeries::Issue NumberSeries::insertHeaderWithNextNumber(Database &db, int kind, const QVariantMap &headerColumns,
                                                             const QString &proposed)
{
    Issue issue;
    // An unknown kind is reported in the result instead of thrown, before any database work.
    if (!info(kind)) {
        issue.error = QStringLiteral("unknown document series %1").arg(kind);
        return issue;
    }
    // Column names are spliced into the SQL text, so each must be a plain identifier; values
    // travel only as bound parameters.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QStringList columns;
    QStringList placeholders;
    QVariantMap binds;
    for (auto it = headerColumns.cbegin(); it != headerColumns.cend(); ++it) {
        const QString col = it.key();
        if (!identifier.match(col).hasMatch()) {
            issue.error = QStringLiteral("not a column name: %1").arg(col);
            return issue;
        }
        // Caller values for these two columns are dropped, since both are set below from the
        // issued number and the kind; keeping them would list a column twice.
        if (col.compare(QLatin1String("INV_NO"), Qt::CaseInsensitive) == 0
            || col.compare(QLatin1String("INV_TYPE"), Qt::CaseInsensitive) == 0)
            continue;
        columns << col;
        // Placeholder and bind key share one index, taken before the insert: the first kept column
        // becomes :c0 with key c0, the next :c1 with key c1.
        placeholders << QStringLiteral(":c%1").arg(binds.size());
        binds.insert(QStringLiteral("c%1").arg(binds.size()), it.value());
    }

    // Declared outside the try so the catch can still report the number when the commit is in
    // doubt.
    QString number;
    try {
        std::unique_ptr<Transaction> own = ownTransaction(db);
        // The lock comes before any read, so `que` and the header table are read only after
        // another workstation issuing a number has finished. Reading first could let two sessions
        // pick the same number.
        db.dialect().lockNumbering(db);

        // Inside the write lock: nobody else can issue a number of this series until commit.
        const QString seriesHead = head(db, kind);
        const QString stored =
            db.scalar(QStringLiteral("SELECT ") + queColumn(kind) + QStringLiteral(" FROM que ORDER BY QUE_ID LIMIT 1"))
                .toString();
        // The highest number of the series already stored (a prefix shorter than four
        // characters gives a shorter head; the running part always follows the head).
        const QString highest =
            db.scalar(QStringLiteral("SELECT inv_no FROM ") + headerTable(kind)
                          + QStringLiteral(" WHERE substr(inv_no,1,:len) = :head AND length(inv_no) = :len + 6"
                                           " AND ")
                          + db.dialect().digitsOnly(QStringLiteral("substr(inv_no,:len + 1,6)"), 6)
                          + QStringLiteral(" ORDER BY inv_no DESC LIMIT 1"),
                      {{QStringLiteral("head"), seriesHead}, {QStringLiteral("len"), seriesHead.size()}})
                .toString();

        // -1 means no source has given a usable number yet. The query keeps only rows of the
        // head's length plus six digits, so ordering inv_no as text, highest first, also gives the
        // numerically highest.
        qint64 running = -1;
        // Folds one candidate into `running`, ignoring text under another head or with a malformed
        // running part. Stored and highest count from the number after them (step 1); proposed
        // counts as itself (step 0).
        auto consider = [&](const QString &number, qint64 step) {
            if (!number.startsWith(seriesHead))
                return;
            const QString part = number.mid(seriesHead.size());
            if (!isValidRunningPart(part))
                return;
            running = qMax(running, part.toLongLong() + step);
        };
        // Example: stored "ABCD1000041", highest "ABCD1000042" and proposed "ABCD1000040" give
        // max(42, 43, 40) = 43, so the header gets "ABCD1000043".
        consider(stored, 1);
        consider(highest, 1);
        consider(proposed, 0);

        // Still -1 only when none of the three texts carries this head followed by six digits.
        if (running < 0) {
            issue.status = Issue::Status::NotStarted;
            return issue;
        }
        // running reaches 1000000 when 999999 is the highest so far; runningText would then make a
        // seven-digit part.
        if (running > maxRunning) {
            issue.status = Issue::Status::SeriesFull;
            return issue;
        }
        number = seriesHead + runningText(running);

        // The `que` update and the header insert both run before the single commit below.
        recordIssued(db, kind, number);
        // Prepending twice puts INV_NO first and INV_TYPE second, ahead of the caller's columns;
        // INV_TYPE holds the kind as text, e.g. "3".
        columns.prepend(QStringLiteral("INV_TYPE"));
        placeholders.prepend(QStringLiteral(":inv_type"));
        columns.prepend(QStringLiteral("INV_NO"));
        placeholders.prepend(QStringLiteral(":inv_no"));
        binds.insert(QStringLiteral("inv_no"), number);
        binds.insert(QStringLiteral("inv_type"), QString::number(kind));
        db.exec(QStringLiteral("INSERT INTO ") + headerTable(kind) + QStringLiteral(" (")
                    + columns.join(QLatin1String(", ")) + QStringLiteral(") VALUES (")
                    + placeholders.join(QLatin1String(", ")) + QStringLiteral(")"),
                binds);
        // A caller's transaction is left open: the caller commits the header and the `que` update
        // together.
        if (own)
            own->commit();
        issue.status = Issue::Status::Issued;
        issue.number = number;
    } catch (const DbError &e) {
        // busy marks a lock wait that ran out. inDoubt keeps the number, since the header may
        // already be stored under it; any other failure leaves `number` empty.
        issue.status = e.busy ? Issue::Status::Busy : Issue::Status::Failed;
        issue.error = e.message;
        issue.inDoubt = e.inDoubt;
        issue.number = e.inDoubt ? number : QString();
    }
    return issue;
}

QString NumberSeries::highestStored(Database &db, int kind)
{
    // Matches on the first five characters only, the length of a head built from a four-character
    // prefix; rows are ordered as text, highest first.
    checkKind(kind);
    // Series 6 and 8 are looked up with the prefixes of series 5 and 7 (head() does that).
    return db
        .scalar(QStringLiteral("SELECT inv_no FROM ") + headerTable(kind)
                    + QStringLiteral(" WHERE substr(inv_no,1,5) = :head ORDER BY inv_no DESC LIMIT 1"),
                {{QStringLiteral("head"), head(db, kind)}})
        .toString();
}

QStringList NumberSeries::highestStoredAll(Database &db)
{
    QStringList out;
    // Index k-1 holds series k; every k here is a known kind, so checkKind does not throw.
    for (int k = firstKind; k <= lastKind; ++k)
        out << highestStored(db, k);
    return out;
}

void NumberSeries::rebuildAfterDelete(Database &db)
{
    std::unique_ptr<Transaction> own = ownTransaction(db);
    // The lock comes before the highest numbers are read, so a number issued by another session
    // cannot slip in between the read and the update.
    db.dialect().lockNumbering(db);
    // The empty service text clears QUE_SRV_N and QUE_SRV_V too. writeAll finds the transaction
    // open, so it neither opens nor commits one of its own.
    writeAll(db, queId(db), highestStoredAll(db), QString());
    if (own)
        own->commit();
}

bool NumberSeries::rebuildAfterDeleteOrTell(Database &db)
{
    try {
        rebuildAfterDelete(db);
        return true;
    } catch (const DbError &) {
        // Any DbError ends here with the one generic message; the caller learns only the false
        // result.
        Prompter::instance().info(rebuildFailedMessage());
        return false;
    }
}

void NumberSeries::resync(Database &db, const QList<int> &kinds)
{
    std::unique_ptr<Transaction> own = ownTransaction(db);
    db.dialect().lockNumbering(db);
    const qint64 id = queId(db);
    QStringList sets;
    QVariantMap binds;
    binds.insert(QStringLiteral("id"), id);
    for (int k : kinds) {
        // An unknown kind in the list throws before the update runs, so none of the listed columns
        // changes.
        checkKind(k);
        sets << queColumn(k) + QStringLiteral(" = :s%1").arg(k);
        // Bind keys follow the kind: kind 3 binds :s3.
        binds.insert(QStringLiteral("s%1").arg(k), highestStored(db, k));
    }
    // An empty list still takes the lock and commits, but changes nothing.
    if (!sets.isEmpty())
        db.exec(QStringLiteral("UPDATE que SET ") + sets.join(QLatin1String(", "))
                    + QStringLiteral(" WHERE QUE_ID = :id"),
                binds);
    if (own)
        own->commit();
}

void NumberSeries::writeAll(Database &db, qint64 id, const QStringList &numbers, const QString &service)
{
    std::unique_ptr<Transaction> own = ownTransaction(db);
    db.dialect().lockNumbering(db);
    // Both service columns take the one :srv value.
    QStringList sets{QStringLiteral("QUE_SRV_N = :srv"), QStringLiteral("QUE_SRV_V = :srv")};
    QVariantMap binds;
    binds.insert(QStringLiteral("srv"), service);
    binds.insert(QStringLiteral("id"), id);
    for (int k = firstKind; k <= lastKind; ++k) {
        sets << queColumn(k) + QStringLiteral(" = :s%1").arg(k);
        // QStringList::value gives empty text for a missing index, so a list shorter than eight
        // blanks the remaining series columns.
        binds.insert(QStringLiteral("s%1").arg(k), numbers.value(k - 1));
    }
    db.exec(QStringLiteral("UPDATE que SET ") + sets.join(QLatin1String(", ")) + QStringLiteral(" WHERE QUE_ID = :id"),
            binds);
    if (own)
        own->commit();
}

QString NumberSeries::firstNumberCaption()
{
    // Lang::pick chooses between the two texts by the screen language.
    return Lang::pick(QStringLiteral("กำหนดเลขที่ใบสำคัญครั้งแรก"), QStringLiteral("Set Number of The first Bill"));
}

QString NumberSeries::firstNumberPrompt()
{
    return Lang::pick(QStringLiteral("เลขจำนวน 6 หลัก เช่น 001007 ค่าโดยปริยาย 000001"),
                      QStringLiteral("Numeric 6 Digit Etc 001007  Default value = 000001"));
}

QString NumberSeries::notNumberMessage()
{
    // This text and notSixDigitsMessage are the same whatever the screen language.
    return QStringLiteral("ต้องเป็นตัวเลข จำนวน 6 หลัก ยกเลิกแล้วเริ่มต้นใหม่ นะ.");
}

QString NumberSeries::notSixDigitsMessage()
{
    return QStringLiteral("ไม่ครบ 6 หลัก ยกเลิกแล้วเริ่มต้นใหม่ นะ.");
}

QString NumberSeries::cannotProcessMessage()
{
    return Lang::pick(QStringLiteral(" ยังไม่สามารถกำหนดเลขที่ใบสำคัญตอนนี้ได้ ... รอสักครู่ และดำเนินการใหม่"),
                      QStringLiteral(" Cannot Process Now.. Do it again..."));
}

QString NumberSeries::seriesFullMessage(const QString &head)
{
    // The series head, e.g. "ABCD1", is inserted into both language versions.
    return Lang::pick(
        QStringLiteral("เลขที่ใบสำคัญหมวด %1 ใช้ครบถึง 999999 แล้ว ต้องกำหนดหมวดนำหน้าใหม่ที่ ตั้งค่าระบบการทำงาน ก่อน...").arg(head),
        QStringLiteral("The bill numbers of series %1 are used up (999999). Set a new prefix in System SETUP first...")
            .arg(head));
}

QString NumberSeries::rebuildFailedMessage()
{
    return Lang::pick(QStringLiteral("ไม่สามารถกำหนดเลขใบสำคัญอัตโนมัติได้    ผู้ใช้งานจะต้องดำเนิการเองทันที ..."),
                      QStringLiteral("Cannot automatic register bill...   Please do it again Later..."));
}
