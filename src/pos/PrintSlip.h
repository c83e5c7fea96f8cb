#pragma once

#include "print/DocumentPrinter.h"
#include "print/PrintContext.h"

#include <QString>

class Database;

// What the settlement of a bill hands to its slip. A reprint passes the default: no payment,
// zero amounts.
struct SlipPayment
{
    bool justFinished = false; // the slip of a bill just settled at the counter
    QString exchangeChoice = QStringLiteral("0"); // "0", "1" or "2" of the payment page
    double due = 0; // amount due in the chosen currency
    double cash = 0; // cash received
    double change = 0; // change given
};

// The print context of a counter slip: the bill's header and the settings row, with the payment
// of the settlement. caller is "pos_quick" or "pos_sql".
PrintContext MakeSlipContext(const PrintSettings &settings, const QVariantMap &header, const QVariantMap &customer,
                             const SlipPayment &payment, const QString &caller);

// The counter slip of one bill through the narrow layout, as view1 says: "0" preview, "1" print
// at once, anything else nothing. The settings row and the bill are read again for every slip,
// and nothing of the payment outlives the call. Returns NotFound for a number with no bill.
PrintOutcome PrintSlip(Database &db, const QString &billNo, const SlipPayment &payment = SlipPayment(),
                       const QString &caller = QStringLiteral("pos_quick"));

// The slip's report without showing or printing it (nullptr for a number with no bill).
std::unique_ptr<Report> BuildSlip(Database &db, const QString &billNo, const SlipPayment &payment = SlipPayment(),
                                  const QString &caller = QStringLiteral("pos_quick"));
