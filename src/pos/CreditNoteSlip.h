#pragma once

#include "print/CreditNoteLayout.h"
#include "print/DocumentPrinter.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class Database;
class Report;

// The slip the counter prints for goods taken back: "ใบลดหนี้" when the bill was a VAT sale (the
// seller with tax id and head office or branch, as the abbreviated tax invoice has them), or
// "ใบรับคืนสินค้า" without VAT words for a flat-rate sale; the original bill's number and date,
// the lines coming back, the original value, the correct value, the difference (with the VAT
// on it for a VAT sale), the cash paid back and the reason.
namespace CreditNoteSlip {

// One caption and amount of the slip's summary, in the bill language.
struct Row
{
    QString caption;
    double value = 0;
    QString name; // names the printed item
};

// The credit note as the slip prints it, with this counter's POS ID; `copy` for a reprint.
// None for a number that is no credit note.
std::optional<CreditNotePrintData> read(Database &db, const QString &number, bool copy = false);

QString title(const CreditNotePrintData &data);
QString originalLine(const CreditNotePrintData &data);
QString reasonLine(const CreditNotePrintData &data);
// Original value, earlier credit notes (when any), correct value, difference, VAT (VAT sale),
// cash paid back.
QList<Row> summary(const CreditNotePrintData &data);
// The cash paid back: the credit note's net, VAT included.
double paidBack(const CreditNotePrintData &data);

// The page slip (75 mm wide, as the counter's bill slip).
std::unique_ptr<Report> build(const CreditNotePrintData &data);

// The page slip as view1 says ("0" preview, "1" print at once, anything else nothing).
PrintOutcome print(Database &db, const QString &number, bool copy = false);

} // namespace CreditNoteSlip
