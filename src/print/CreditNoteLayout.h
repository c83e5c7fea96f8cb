#pragma once

#include "print/PrintContext.h"

#include <memory>

class Report;

// What a credit note prints besides its own rows: the original document it corrects, the value
// on that document, what earlier credit notes took off it, and this note's difference and the
// VAT on it (amounts positive; the stored rows of a credit note are negative).
struct CreditNotePrintData
{
    DocumentPrintData document; // the credit note's header, its lines with positive figures
    bool vatDocument = false; // the original is a VAT document (kind 2)
    QString originalNumber;
    QString originalDate;
    QString reason;
    double originalValue = 0; // the original's value before VAT
    double earlierCredits = 0; // value taken off by earlier credit notes
    double difference = 0; // this credit note's value before VAT
    double vat = 0; // the VAT on the difference
    double correctValue() const { return originalValue - earlierCredits - difference; }
};

namespace CreditNoteLayout {

// "ใบลดหนี้" for a VAT document, with the English or Lao beside it in those bill languages;
// "ใบรับคืนสินค้า" (likewise) for a flat-rate one.
QString title(bool vatDocument, const QString &language);

// The full-page credit note: seller and buyer with their tax lines, the original's number and
// date, the lines coming back, the original value, the correct value, the difference, the VAT
// on it and the reason.
std::unique_ptr<Report> build(const CreditNotePrintData &data);

} // namespace CreditNoteLayout
