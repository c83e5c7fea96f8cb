#pragma once

#include "core/Money.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// Products read from a CSV file: the text's encoding (UTF-8, or Windows-874 / TIS-620 when the
// bytes are not UTF-8), the columns found by their Thai or English header, every row checked
// before anything is written, and the accepted rows written in one transaction.
namespace ProductImport {

enum class Encoding { Utf8, Windows874 };
// The text of the file's bytes; a UTF-8 byte-order mark is dropped.
QString decode(const QByteArray &bytes, Encoding *detected = nullptr);
// Windows-874 (TIS-620 with the Windows additions) to text.
QString fromWindows874(const QByteArray &bytes);

// The fields of a product row, in the order of the columns they may fill.
enum class Field { Code, Name, Unit, Price, Cost, Quantity, Count };
// The field a header names (Thai or English, letter case and blanks ignored), if any.
std::optional<Field> fieldFor(const QString &header);

// Records of a CSV text: commas, quotes doubling a quote inside a quoted field, CR LF or LF.
QList<QStringList> records(const QString &text);

struct Row
{
    enum class Refusal { None, MissingCode, DuplicateCode, PriceNotNumber, TextTooLong };
    int line = 0; // 1-based line of the file (the header is line 1)
    QString code, name, unit;
    Money price, cost, quantity;
    bool exists = false; // a product of this code is stored already
    Refusal refusal = Refusal::None;
    QString refusedField; // the column a refusal is about
    bool accepted() const { return refusal == Refusal::None; }
};

struct Preview
{
    bool hasCodeColumn = false;
    bool hasQuantityColumn = false; // opening quantities are read and checked, not yet written
    QList<Row> rows;
    int accepted() const;
};
// The rows of a CSV text checked against the stored codes `existing` (upper case).
Preview preview(const QString &text, const QSet<QString> &existing);
// The stored product codes, upper case. Throws DbError.
QSet<QString> storedCodes(Database &db);

enum class Existing { Skip, Update };
struct Outcome
{
    bool ok = false;
    int inserted = 0;
    int updated = 0;
    int skipped = 0;
    QString error;
};
// Writes the accepted rows (refused rows never) in one transaction: all or none. An existing
// code is skipped, or its name, unit and given prices are updated. Opening quantities are not
// written (no stock receipt is made from them).
Outcome import(Database &db, const Preview &preview, Existing existing);

// Why a row was refused, in the screen language.
QString refusalText(const Row &row);

} // namespace ProductImport
