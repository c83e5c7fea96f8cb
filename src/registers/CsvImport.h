#pragma once

#include "core/Money.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Database;

// Register rows read from a CSV file, the same way for every register: the text's encoding
// (UTF-8, or Windows-874 / TIS-620 when the bytes are not UTF-8), the columns found by their
// Thai or English header or chosen by the user, every row checked before anything is written,
// and the accepted rows written in one transaction. What differs between registers is a table
// of columns and the writer of one row.
namespace CsvImport {

enum class Encoding { Utf8, Windows874 };
// The text of the file's bytes; a UTF-8 byte-order mark is dropped.
QString decode(const QByteArray &bytes, Encoding *detected = nullptr);
// Windows-874 (TIS-620 with the Windows additions) to text.
QString fromWindows874(const QByteArray &bytes);

// Records of a CSV text: commas, quotes doubling a quote inside a quoted field, CR LF or LF.
// A blank line is an empty record, so that every record keeps its line number.
QList<QStringList> records(const QString &text);

// What a column holds and how its cells are checked.
enum class Kind {
    Text, // any text up to the column's width
    Number, // a number not below zero; thousands separators allowed; empty is no value
    Date, // dd/mm/yyyy of either era, or yyyy-mm-dd; empty is no value
    TaxId, // thirteen digits with their check digit; other text is kept with a warning
    Credit, // a credit term the register accepts
    Grade, // a customer grade A ... E
};

struct Column
{
    QString key; // the column's name in code ("code", "name", "quantity")
    Kind kind = Kind::Text;
    int width = 0; // the longest text the stored column takes; 0 for no limit
    QStringList headers; // the header texts that name it, Thai and English
    QString th, en, lo; // its caption
    QString caption() const;
};

// The columns of a register. Column 0 is the code. A code may repeat in a file only when
// `repeatColumn` names a column whose value differs between the rows (a product's lots); the
// repeating rows add to the first and change nothing of the register row.
struct Row;
struct Table
{
    QString name; // the register's name in code: "product", "customer", "supplier"
    QList<Column> columns;
    int repeatColumn = -1;
    std::function<void(Row &)> rowCheck; // the register's own checks, after the column checks
    int indexOf(const QString &key) const;
};

// The column of `table` a header names (letter case, blanks, '_', '-' and '.' ignored); -1 none.
int columnFor(const Table &table, const QString &header);
// For each column of `table`, the file column the header matches (-1 when none does).
QList<int> matchHeader(const Table &table, const QStringList &header);

struct Row
{
    enum class Refusal { None, MissingCode, DuplicateCode, NotNumber, TextTooLong, BadDate, BadTaxId, BadChoice };
    int line = 0; // 1-based line of the file (the header is line 1)
    QStringList values; // per column of the table, trimmed; empty where the file has no column
    QHash<int, Money> numbers; // the Number columns that hold a value
    bool exists = false; // a register row of this code is stored already
    bool repeat = false; // a further row of a code met earlier in the file
    Refusal refusal = Refusal::None;
    QString refusedField; // the caption of the column a refusal is about
    QString warning; // accepted, with something the user should look at
    bool accepted() const { return refusal == Refusal::None; }
    QString value(int column) const { return values.value(column); }
    Money number(int column) const { return numbers.value(column); }
    bool hasNumber(int column) const { return numbers.contains(column); }
};

struct Preview
{
    Table table;
    QStringList header; // the file's header record
    QList<int> mapping; // per column of the table, the file column it is read from (-1 none)
    QList<Row> rows;
    bool has(int column) const { return mapping.value(column, -1) >= 0; }
    bool hasCodeColumn() const { return has(0); }
    int accepted() const;
    int refused() const { return int(rows.size()) - accepted(); }
};

// Progress of a long piece of work: rows done of all rows.
using Progress = std::function<void(int done, int total)>;

// Checks the records after the header (records.first()) read through `mapping`, against the
// stored codes `existing` (upper case). The screen language decides which credit texts count.
Preview preview(const Table &table, const QList<QStringList> &records, const QList<int> &mapping,
                const QSet<QString> &existing, const Progress &progress = {});
// The same with the columns matched by header.
Preview preview(const Table &table, const QString &text, const QSet<QString> &existing);

// A date cell as stored, dd/MM/yyyy with the Gregorian year; no value when it is no date.
std::optional<QString> readDate(const QString &text);

// The stored codes of a register table, upper case.
QSet<QString> storedCodes(Database &db, const QString &table, const QString &codeColumn);

enum class Existing { Skip, Update };
struct Outcome
{
    bool ok = false;
    int inserted = 0;
    int updated = 0;
    int skipped = 0;
    QString stockReceipt; // the number of the receipt written with the rows, if any
    QString error;
};

// How a register writes: one accepted row (insert, or update of an existing code's mapped
// columns), then, once every row is written, whatever the rows bring with them (a product
// file's opening stock). Both run inside the import's transaction and throw DbError to stop it.
struct Writer
{
    std::function<void(Database &, const Preview &, const Row &, bool update)> row;
    std::function<void(Database &, const Preview &, const QList<const Row *> &written, Outcome &)> after;
};

// Writes the accepted rows (refused rows never) in one transaction: all or none. An existing
// code is skipped, or updated with the columns the file has. The Prompter shows how far the
// writing is for a large file.
Outcome import(Database &db, const Preview &preview, Existing existing, const Writer &writer);

// Why a row was refused, in the screen language.
QString refusalText(const Row &row);
// The note the Prompter shows while rows are checked or written.
QString progressText(int done, int total);

} // namespace CsvImport
