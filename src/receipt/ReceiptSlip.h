#pragma once

#include "print/CreditNoteLayout.h"
#include "print/PrintContext.h"

#include <QImage>
#include <QList>
#include <QString>

// A counter slip laid out in the cells of a roll printer's line: what the slip says, line by
// line, before it becomes printer bytes.
struct SlipLine
{
    enum class Kind { Text, Qr, Picture };
    Kind kind = Kind::Text;
    QString text; // the line's cells from the left; no trailing blanks
    bool bold = false;
    bool tall = false; // double height
    QString qr; // Qr: the payload
    QImage picture; // Picture: the shop's fixed QR picture, printed about half the roll wide
};

struct ReceiptSlip
{
    int cells = 48;
    QList<SlipLine> lines;

    // The text lines joined by line feeds (the QR as its payload in brackets).
    QString plainText() const;
    bool hasLao() const;
};

namespace ReceiptLayout {

// The counter slip of a bill: title, shop, number and date, customer, the lines (quantity,
// name wrapped in its column, amount whole and right-aligned), discount and total, the payment
// of a bill just finished, and the payment QR when the bill has one (otherwise the shop's fixed
// QR picture, when there is one that can be read).
ReceiptSlip counterSlip(const DocumentPrintData &data, int cells);

// The slip of goods taken back at the counter (see CreditNoteSlip): the credit note's title,
// the seller (with tax id and branch for a VAT sale), POS ID, number and date, the original
// bill, the lines coming back, the summary and the reason.
ReceiptSlip creditNoteSlip(const CreditNotePrintData &data, int cells);

// The test page's lines: both fonts are the encoder's business; this is the code page sample.
QString thaiSample();

} // namespace ReceiptLayout
