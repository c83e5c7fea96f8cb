/*
 * Reads a CSV file into a checked preview and writes its accepted rows in one transaction. decode
 * chooses UTF-8 or the Windows Thai code page, records splits the text into fields, and
 * matchHeader maps table columns to file columns by header. preview normalises each cell by its
 * kind, refuses bad rows and marks repeated and existing codes. import then walks the preview in
 * order and passes each row to the caller's Writer; in both steps a ProgressNote reports progress
 * through the Prompter for large files.
 */
#include "registers/CsvImport.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/DateRoutines.h"
#include "core/Lang.h"
#include "core/Prompter.h"
#include "core/TaxId.h"
#include "registers/CreditTerms.h"
#include "registers/CustomerRegister.h"

#include <QStringDecoder>

namespace CsvImport {

namespace {

// Rows between two progress notes; a file of fewer rows shows none.
constexpr int kProgressStep = 500;

// Header comparison ignores blanks, underscores, hyphens, dots and letter case: "Post_Code" and
// "post code" both become "postcode".
QString squeezed(const QString &header)
{
    QString out;
    for (const QChar c : header)
        if (!c.isSpace() && c != u'_' && c != u'-' && c != u'.')
            out += c.toLower();
    return out;
}

bool allDigits(const QString &text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    // An empty text does not count as all digits.
    return !text.isEmpty();
}

// Tells the Prompter how far the work is, every kProgressStep rows of a large file.
class ProgressNote
{
public:
    ProgressNote(int total, Progress progress)
        : m_total(total)
        , m_progress(std::move(progress))
    { }
    ~ProgressNote()
    {
        // A note once shown is cleared with an empty text when the scope ends, also when an
        // exception leaves it.
        if (m_shown)
            Prompter::instance().progress(QString());
    }
    void step(int done)
    {
        // Notes come only at exact multiples of kProgressStep and only when the total reaches it:
        // 1200 rows give notes at 500 and 1000.
        if (done % kProgressStep != 0 || m_total < kProgressStep)
            return;
        m_shown = true;
        Prompter::instance().progress(progressText(done, m_total));
        if (m_progress)
            m_progress(done, m_total);
    }

private:
    int m_total;
    Progress m_progress;
    bool m_shown = false;
};

} // namespace

QString Column::caption() const
{
    // A Lao screen falls back to the Thai caption when no Lao one is given.
    return Lang::pick(th, en, lo.isEmpty() ? th : lo);
}

int Table::indexOf(const QString &key) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).key == key)
            return i;
    // Returns -1 when no column has that key.
    return -1;
}

QString fromWindows874(const QByteArray &bytes)
{
    // 0xA1 ... 0xFB are the Thai letters U+0E01 ... U+0E5B; 0x80 ... 0x9F hold the euro sign,
    // the ellipsis and the typographic quotes and dashes of the Windows code page.
    static const char16_t high[32] = {0x20AC, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0x2026, 0xFFFD, 0xFFFD,
                                      0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD};
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Bytes below 0x80 are ASCII and 0xA0 is the no-break space. The Thai letters map by the
        // same offset as in SlipCells, so 0xA1 gives U+0E01. 0xDB ... 0xDE and 0xFC ... 0xFF
        // become U+FFFD.
        if (b < 0x80)
            out += QChar(b);
        else if (b < 0xA0)
            out += QChar(high[b - 0x80]);
        else if (b == 0xA0)
            out += QChar(0x00A0);
        else if (b <= 0xDA || (b >= 0xDF && b <= 0xFB))
            out += QChar(0x0E00 + (b - 0xA0));
        else
            out += QChar(0xFFFD);
    }
    return out;
}

QString decode(const QByteArray &bytes, Encoding *detected)
{
    // Strict, stateless UTF-8 is tried first. A single invalid sequence anywhere makes the whole
    // file read as Windows-874 instead, and a file of ASCII only counts as UTF-8.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (detected)
            *detected = Encoding::Utf8;
        // A leading byte-order mark is dropped so it does not stick to the first header.
        return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    }
    if (detected)
        *detected = Encoding::Windows874;
    return fromWindows874(bytes);
}

QList<QStringList> records(const QString &text)
{
    QList<QStringList> out;
    QStringList record;
    QString field;
    bool quoted = false;
    bool any = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside quotes, commas and line breaks are text, and a doubled quote stands for one
        // quote.
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        // A quote opens quoting wherever it falls in a field and keeps the text already read:
        // a"b,c" gives the single field ab,c.
        if (c == u'"') {
            quoted = true;
            // any marks that the line has content even when every field is empty, so a line
            // holding only "," still yields two empty fields.
            any = true;
        } else if (c == u',') {
            record << field;
            field.clear();
            any = true;
        } else if (c == u'\n' || c == u'\r') {
            // CR LF counts as one line end, and a lone CR also ends a line.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            if (any || !field.isEmpty()) {
                record << field;
                out << record;
            } else {
                out << QStringList(); // a blank line keeps its line number
            }
            record.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    // The last record is kept even without a final line break.
    if (any || !field.isEmpty()) {
        record << field;
        out << record;
    }
    return out;
}

int columnFor(const Table &table, const QString &header)
{
    // A header that squeezes to nothing matches no column.
    const QString wanted = squeezed(header);
    if (wanted.isEmpty())
        return -1;
    // Columns are tried in table order, so a spelling listed by two columns goes to the first of
    // them.
    for (int i = 0; i < table.columns.size(); ++i)
        for (const QString &name : table.columns.at(i).headers)
            if (squeezed(name) == wanted)
                return i;
    return -1;
}

QList<int> matchHeader(const Table &table, const QStringList &header)
{
    QList<int> out(table.columns.size(), -1);
    // The result is indexed by table column and holds a file column or -1. When two file columns
    // match the same table column, the leftmost wins.
    for (int i = 0; i < header.size(); ++i)
        if (const int c = columnFor(table, header.at(i)); c >= 0 && out[c] < 0)
            out[c] = i;
    return out;
}

int Preview::accepted() const
{
    int n = 0;
    for (const Row &r : rows)
        n += r.accepted() ? 1 : 0;
    return n;
}

std::optional<QString> readDate(const QString &text)
{
    const QString t = text.trimmed();
    QDate d;
    if (IsValidDateText(t))
        d = ThaiTextToDate(t);
    else
        d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid() || IsZeroDate(d))
        return std::nullopt;
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

Preview preview(const Table &table, const QList<QStringList> &records, const QList<int> &mapping,
                const QSet<QString> &existing, const Progress &progress)
{
    Preview out;
    out.table = table;
    out.mapping = mapping;
    // The mapping is padded with -1 to one entry per table column, so a short mapping leaves the
    // later columns unmapped.
    out.mapping.resize(table.columns.size(), -1);
    if (records.isEmpty())
        return out;
    out.header = records.first();
    const QString language = AppContext::instance().screenLanguage;
    // The header record is not counted in the progress total.
    const int total = int(records.size()) - 1;
    ProgressNote note(total, progress);
    // A column as the file's header names it, else by its caption.
    auto fieldName = [&out, &table](int column) {
        const QString named = out.header.value(out.mapping.at(column)).trimmed();
        return named.isEmpty() ? table.columns.at(column).caption() : named;
    };
    // Codes met so far (upper case), with the repeat column's values under each.
    QHash<QString, QSet<QString>> seen;
    QHash<QString, QPair<Row::Refusal, QString>> firstRefused; // codes whose first row is refused
    for (int line = 1; line < records.size(); ++line) {
        note.step(line);
        const QStringList &record = records.at(line);
        // Blank lines, and lines holding one blank field, are skipped without a Row but keep their
        // place in the numbering.
        if (record.isEmpty() || (record.size() == 1 && record.first().trimmed().isEmpty()))
            continue;
        Row row;
        row.line = line + 1;
        row.values.reserve(table.columns.size());
        for (int c = 0; c < table.columns.size(); ++c) {
            const int i = out.mapping.at(c);
            // Never a null text: an empty cell is stored as an empty text, not as NULL.
            const QString v = i < 0 ? QString() : record.value(i).trimmed();
            row.values << (v.isNull() ? QStringLiteral("") : v);
        }
        auto refuse = [&row, &fieldName](Row::Refusal why, int column) {
            // Only the first refusal of a row is kept, so its message names the first failing
            // field.
            if (row.refusal == Row::Refusal::None) {
                row.refusal = why;
                row.refusedField = fieldName(column);
            }
        };
        // Codes are compared upper-cased, so "ab1" and "AB1" are the same code.
        const QString code = row.value(0).toUpper();
        if (code.isEmpty()) {
            refuse(Row::Refusal::MissingCode, 0);
        } else if (const auto it = seen.constFind(code); it != seen.constEnd()) {
            const QString again = table.repeatColumn >= 0 ? row.value(table.repeatColumn).toUpper() : QString();
            // A second row of a code is a repeat only when the table has a repeat column, the
            // row's value there is new and not blank for that code, and every earlier row of the
            // code had a value. Rows A/x, A/y, A/x give accepted, repeat, duplicate.
            if (again.isEmpty() || it->contains(again) || it->contains(QString()))
                refuse(Row::Refusal::DuplicateCode, 0);
            else
                row.repeat = true;
        }
        // A code is remembered even when its row is refused.
        if (!code.isEmpty())
            seen[code].insert(table.repeatColumn >= 0 ? row.value(table.repeatColumn).toUpper() : QString());
        for (int c = 0; c < table.columns.size(); ++c) {
            const Column &col = table.columns.at(c);
            QString &cell = row.values[c];
            // Empty cells pass every kind check.
            if (cell.isEmpty())
                continue;
            switch (col.kind) {
            case Kind::Text:
                break;
            case Kind::Number: {
                // Thousands separators are dropped and negative amounts refused: "1,250.50" is
                // read as 1250.50.
                QString plain = cell;
                plain.remove(u',');
                const std::optional<Money> m = Money::fromText(plain);
                if (!m || *m < Money())
                    refuse(Row::Refusal::NotNumber, c);
                else
                    row.numbers.insert(c, *m);
                break;
            }
            case Kind::Date:
                // A valid date replaces the cell with its dd/MM/yyyy text, so the width check and
                // the writer see the normalised form.
                if (const std::optional<QString> d = readDate(cell))
                    cell = *d;
                else
                    refuse(Row::Refusal::BadDate, c);
                break;
            case Kind::TaxId:
                // Thirteen digits are a Thai number whose check digit must hold; any other
                // text (a number of another country) is kept and pointed out.
                if (cell.size() == 13 && allDigits(cell)) {
                    if (!TaxId::valid(cell))
                        refuse(Row::Refusal::BadTaxId, c);
                } else if (row.warning.isEmpty()) {
                    row.warning =
                        Lang::pick(QStringLiteral("%1 ไม่ใช่เลข 13 หลัก"), QStringLiteral("%1 is not a 13-digit number"),
                                   QStringLiteral("%1 ບໍ່ແມ່ນເລກ 13 ຫຼັກ"))
                            .arg(fieldName(c));
                }
                break;
            case Kind::Credit:
                // Accepted when the screen's list accepts the text or it has a position in either
                // list; the cell is then trimmed for storing.
                if (!CreditTerms::accepted(language, cell) && CreditTerms::position(cell) < 0)
                    refuse(Row::Refusal::BadChoice, c);
                else
                    cell = CreditTerms::stored(cell);
                break;
            case Kind::Grade:
                // Grades are matched upper-cased and stored that way.
                cell = cell.toUpper();
                if (!CustomerRegister::isGrade(cell))
                    refuse(Row::Refusal::BadChoice, c);
                break;
            }
            // The width limit is checked on the normalised cell and counts characters; a width of
            // 0 means no limit.
            if (col.width > 0 && cell.size() > col.width)
                refuse(Row::Refusal::TextTooLong, c);
        }
        // A further row of a code stands or falls with the code's first row.
        if (row.repeat && row.accepted()) {
            const auto first = firstRefused.constFind(code);
            if (first != firstRefused.constEnd()) {
                row.refusal = first->first;
                row.refusedField = first->second;
            }
        } else if (!row.repeat && !code.isEmpty() && !row.accepted() && row.refusal != Row::Refusal::DuplicateCode) {
            firstRefused.insert(code, {row.refusal, row.refusedField});
        }
        // existing holds upper-cased codes, matching code here.
        row.exists = existing.contains(code);
        // The table's own check runs last, after all the rules above.
        if (table.rowCheck)
            table.rowCheck(row);
        out.rows << row;
    }
    return out;
}

Preview preview(const Table &table, const QString &text, const QSet<QString> &existing)
{
    const QList<QStringList> all = records(text);
    // The first record is the header. With no records the header is empty, every column is
    // unmapped and no rows result.
    return preview(table, all, matchHeader(table, all.value(0)), existing);
}

QSet<QString> storedCodes(Database &db, const QString &table, const QString &codeColumn)
{
    QSet<QString> out;
    // Table and column names are fixed by the register tables, never read from the file.
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2").arg(codeColumn, table));
    // Codes are trimmed and upper-cased so they compare with the codes in preview.
    while (q.next())
        out.insert(q.value(0).toString().trimmed().toUpper());
    return out;
}

Outcome import(Database &db, const Preview &preview, Existing existing, const Writer &writer)
{
    Outcome out;
    try {
        ProgressNote note(int(preview.rows.size()), {});
        // Every write and the after hook run in one transaction, which is committed only when all
        // of them succeed.
        Transaction t(db);
        QList<const Row *> written;
        QSet<QString> writtenCodes; // a repeating row counts only after its code's first row
        int done = 0;
        for (const Row &r : preview.rows) {
            note.step(++done);
            // Refused rows are passed over but still counted for progress.
            if (!r.accepted())
                continue;
            const QString code = r.value(0).toUpper();
            // A repeat row is not written by the writer. It is handed to the after hook only when
            // its code's first row was written in this import.
            if (r.repeat) {
                if (writtenCodes.contains(code))
                    written << &r;
                continue;
            }
            if (r.exists && existing == Existing::Skip) {
                ++out.skipped;
                continue;
            }
            // update is true exactly for codes already stored; with Skip those rows were passed
            // over above.
            writer.row(db, preview, r, r.exists);
            ++(r.exists ? out.updated : out.inserted);
            written << &r;
            writtenCodes.insert(code);
        }
        if (writer.after)
            writer.after(db, preview, written, out);
        t.commit();
        out.ok = true;
    } catch (const DbError &e) {
        // On any failure the counts are reset so nothing claims to be written. ok stays false and
        // the transaction is not committed.
        out = Outcome();
        // A busy database shows the lock message rather than the driver's text.
        out.error = e.busy ? Database::lockMessage() : e.message;
    } catch (const MoneyOverflow &) {
        out = Outcome();
        out.error = Lang::pick(QStringLiteral("จำนวนเงินเกินขอบเขต"), QStringLiteral("An amount is out of range"),
                               QStringLiteral("ຈຳນວນເງິນເກີນຂອບເຂດ"));
    }
    return out;
}

QString refusalText(const Row &row)
{
    // The texts with %1 name the field as the file's header gave it, or by its caption when the
    // column is unmapped.
    switch (row.refusal) {
    case Row::Refusal::None:
        return QString();
    case Row::Refusal::MissingCode:
        return Lang::pick(QStringLiteral("ไม่มีรหัส"), QStringLiteral("no code"), QStringLiteral("ບໍ່ມີລະຫັດ"));
    case Row::Refusal::DuplicateCode:
        return Lang::pick(QStringLiteral("รหัสซ้ำในแฟ้ม"), QStringLiteral("code repeated in the file"),
                          QStringLiteral("ລະຫັດຊ້ຳໃນແຟ້ມ"));
    case Row::Refusal::NotNumber:
        return Lang::pick(QStringLiteral("%1 ไม่ใช่ตัวเลข"), QStringLiteral("%1 is not a number"),
                          QStringLiteral("%1 ບໍ່ແມ່ນຕົວເລກ"))
            .arg(row.refusedField);
    case Row::Refusal::TextTooLong:
        return Lang::pick(QStringLiteral("%1 ยาวเกินไป"), QStringLiteral("%1 is too long"),
                          QStringLiteral("%1 ຍາວເກີນໄປ"))
            .arg(row.refusedField);
    case Row::Refusal::BadDate:
        return Lang::pick(QStringLiteral("%1 ไม่ใช่วันที่"), QStringLiteral("%1 is not a date"),
                          QStringLiteral("%1 ບໍ່ແມ່ນວັນທີ"))
            .arg(row.refusedField);
    case Row::Refusal::BadTaxId:
        return Lang::pick(QStringLiteral("%1: เลขตรวจสอบไม่ถูกต้อง"), QStringLiteral("%1: wrong check digit"),
                          QStringLiteral("%1: ເລກກວດສອບບໍ່ຖືກຕ້ອງ"))
            .arg(row.refusedField);
    case Row::Refusal::BadChoice:
        return Lang::pick(QStringLiteral("%1 ไม่ถูกต้อง"), QStringLiteral("%1 is not one of the choices"),
                          QStringLiteral("%1 ບໍ່ຖືກຕ້ອງ"))
            .arg(row.refusedField);
    }
    return QString();
}

QString progressText(int done, int total)
{
    return Lang::pick(QStringLiteral("กำลังนำเข้า %1 / %2 แถว ..."), QStringLiteral("Importing %1 / %2 rows ..."),
                      QStringLiteral("ກຳລັງນຳເຂົ້າ %1 / %2 ແຖວ ..."))
        .arg(done)
        .arg(total);
}

} // namespace CsvImport
