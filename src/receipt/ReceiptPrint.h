#pragma once

#include "pos/PrintSlip.h"
#include "receipt/ReceiptProfile.h"
#include "receipt/ReceiptSlip.h"
#include "receipt/ReceiptTransport.h"

#include <optional>

class Database;

// The counter slip on the workstation's roll printer.
namespace ReceiptPrint {

// The bill as the slip prints it: settings row, header, lines, customer, the payment of the
// settlement and the PromptPay payload; none for a number that is no counter bill.
std::optional<DocumentPrintData> readBill(Database &db, const QString &billNo, const SlipPayment &payment,
                                          const QString &caller = QStringLiteral("pos_quick"));

// The bytes of the bill's slip for this profile (empty for a number with no bill).
QByteArray slipBytes(Database &db, const ReceiptProfile &profile, const QString &billNo,
                     const SlipPayment &payment = SlipPayment(), const QString &caller = QStringLiteral("pos_quick"));

struct Outcome
{
    bool found = true; // false: no such bill, nothing sent
    SendOutcome sent;
    QString message; // screen language; empty when the slip went out
    bool ok() const { return found && sent.ok(); }
};

// Reads the bill, lays it out, sends it. The bill itself is never touched: a failure leaves it
// saved, to be printed again from the reprint page.
Outcome printSlip(Database &db, const ReceiptProfile &profile, const QString &billNo,
                  const SlipPayment &payment = SlipPayment(), const QString &caller = QStringLiteral("pos_quick"));

// The bytes of the slip of goods taken back (credit note `number`); the drawer opens with it
// when the profile kicks the drawer and the cash was just paid back. Empty for a number that is
// no credit note.
QByteArray creditNoteBytes(Database &db, const ReceiptProfile &profile, const QString &number, bool justPaid);
Outcome printCreditNote(Database &db, const ReceiptProfile &profile, const QString &number, bool justPaid);

Outcome printTestPage(const ReceiptProfile &profile);
Outcome openDrawer(const ReceiptProfile &profile);

// The message for a number with no bill.
QString notFoundMessage(const QString &billNo);

} // namespace ReceiptPrint
