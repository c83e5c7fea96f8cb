#pragma once

#include "pos/PrintSlip.h"

#include <QString>

class Database;

// Where the counter's slip goes: with a connection in this workstation's receipt-printer profile
// straight to the roll printer, otherwise the page way (preview, PDF, office printer) as
// before. view1 "2" prints nothing either way.
struct CounterSlipOutcome
{
    bool direct = false; // sent to the roll printer (or tried)
    bool ok = true; // the slip went out (or, the page way, whatever the page way did)
    QString message; // the failure, in the screen language; already shown
    PrintOutcome page = PrintOutcome::NotPrinted;
};

// A failure of the roll printer is shown through the Prompter; the bill stays as saved and can
// be printed again from the reprint page.
CounterSlipOutcome PrintCounterSlip(Database &db, const QString &billNo, const SlipPayment &payment,
                                    const QString &caller, const QString &profileFile = QString());

// The slip of goods taken back at the counter (credit note `number`, its cash just paid back),
// the same way as the bill's slip.
CounterSlipOutcome PrintCounterCreditNote(Database &db, const QString &number, const QString &profileFile = QString());
