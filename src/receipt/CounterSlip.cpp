/*
 * Chooses, for a counter bill or a credit note, between the roll printer and the page route,
 * according to the workstation's receipt profile. Both functions follow the same steps: load the
 * profile, and fall back to the page route when it has no direct connection. With a direct
 * connection, print nothing for any view1 other than "0" or "1"; otherwise send the slip and show
 * any failure through the Prompter.
 */
#include "receipt/CounterSlip.h"

#include "core/Database.h"
#include "core/Prompter.h"
#include "pos/CreditNoteSlip.h"
#include "receipt/ReceiptPrint.h"

CounterSlipOutcome PrintCounterSlip(Database &db, const QString &billNo, const SlipPayment &payment,
                                    const QString &caller, const QString &profileFile)
{
    CounterSlipOutcome out;
    // An empty profileFile means the profile at ReceiptProfile::file().
    const ReceiptProfile profile = ReceiptProfile::load(profileFile.isEmpty() ? ReceiptProfile::file() : profileFile);
    if (!profile.direct()) {
        out.page = PrintSlip(db, billNo, payment, caller);
        return out;
    }
    out.direct = true;
    const QString view1 = PrintSettings::read(db).view1;
    // By this point direct is already true and ok still holds its default of true, so a slip
    // skipped by view1 reports as gone out.
    if (view1 != QLatin1String("0") && view1 != QLatin1String("1"))
        return out;
    const ReceiptPrint::Outcome o = ReceiptPrint::printSlip(db, profile, billNo, payment, caller);
    out.ok = o.ok();
    out.message = o.message;
    if (!o.ok())
        Prompter::instance().info(o.message);
    return out;
}

CounterSlipOutcome PrintCounterCreditNote(Database &db, const QString &number, const QString &profileFile)
{
    CounterSlipOutcome out;
    const ReceiptProfile profile = ReceiptProfile::load(profileFile.isEmpty() ? ReceiptProfile::file() : profileFile);
    if (!profile.direct()) {
        out.page = CreditNoteSlip::print(db, number);
        return out;
    }
    out.direct = true;
    const QString view1 = PrintSettings::read(db).view1;
    if (view1 != QLatin1String("0") && view1 != QLatin1String("1"))
        return out;
    const ReceiptPrint::Outcome o = ReceiptPrint::printCreditNote(db, profile, number, true);
    out.ok = o.ok();
    out.message = o.message;
    if (!o.ok())
        Prompter::instance().info(o.message);
    return out;
}
