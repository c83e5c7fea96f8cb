/*
 * Prints counter slips, credit-note slips, a test page and a drawer pulse on the roll printer.
 * Each bill and credit-note path first builds its bytes by reading the records and laying them out
 * with ReceiptLayout and ReceiptEncoder. Empty bytes are treated as a number that was not found;
 * otherwise the bytes go to ReceiptTransport through sendBytes, whose Outcome carries the
 * transport's result and message.
 */
#include "receipt/ReceiptPrint.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "core/PromptPay.h"
#include "pos/CreditNoteSlip.h"
#include "print/DocumentPrinter.h"
#include "print/ReportDataSource.h"
#include "receipt/ReceiptEncoder.h"

#include <QSqlQuery>

namespace ReceiptPrint {

std::optional<DocumentPrintData> readBill(Database &db, const QString &billNo, const SlipPayment &payment,
                                          const QString &caller)
{
    // Counter bills are sales: kind 1 or 2, in invoice / invoice1.
    const QString kind = billNo.mid(4, 1);
    // The fifth character of billNo (index 4) must be 1 or 2. Any other character, or a number
    // shorter than five characters, yields no data.
    if (kind != QLatin1String("1") && kind != QLatin1String("2"))
        return std::nullopt;
    DocumentPrinter printer(db);
    const std::optional<QVariantMap> head = printer.header(billNo);
    if (!head)
        return std::nullopt;
    DocumentPrintData d;
    d.settings = PrintSettings::read(db);
    d.header = *head;
    d.lines = printer.lines(billNo);
    QSqlQuery q = db.exec(QStringLiteral("select * from customer where cust_no = :no"),
                          {{QStringLiteral(":no"), PrintText::field(d.header, QStringLiteral("CUST_NO"))}});
    const QList<QVariantMap> customers = ReportDataSource::readAll(q);
    // customers.value(0) is an empty map when no customer row matches, so the slip is still built.
    d.context = MakeSlipContext(d.settings, d.header, customers.value(0), payment, caller);
    if (const std::optional<PromptPay::CheckedId> id = PromptPay::storedId(db)) {
        // Without a stored PromptPay id there is no payment QR. A total too large for Money leaves
        // paymentQr unset, and the bill still prints.
        try {
            const double net = PrintText::number(d.header, QStringLiteral("SUM_TOTAL"));
            d.context.paymentQr = PromptPay::payload(*id, Money::fromDouble(net));
        } catch (const MoneyOverflow &) { }
    }
    return d;
}

QByteArray slipBytes(Database &db, const ReceiptProfile &profile, const QString &billNo, const SlipPayment &payment,
                     const QString &caller)
{
    const std::optional<DocumentPrintData> d = readBill(db, billNo, payment, caller);
    if (!d)
        return QByteArray();
    const ReceiptSlip slip = ReceiptLayout::counterSlip(*d, profile.cells());
    // The drawer opens with the slip of a bill just paid in cash.
    return ReceiptEncoder::slip(slip, profile, profile.drawerKick && payment.justFinished);
}

namespace {

Outcome sendBytes(const ReceiptProfile &profile, const QByteArray &bytes)
{
    Outcome o;
    // ReceiptTransport::message is asked for in both cases, so the Outcome's message is whatever
    // the transport reports for this result.
    o.sent = ReceiptTransport::send(profile, bytes);
    o.message = ReceiptTransport::message(o.sent, profile);
    return o;
}

} // namespace

Outcome printSlip(Database &db, const ReceiptProfile &profile, const QString &billNo, const SlipPayment &payment,
                  const QString &caller)
{
    const QByteArray bytes = slipBytes(db, profile, billNo, payment, caller);
    // Empty bytes can only mean the bill was not read, because ReceiptEncoder::slip always starts
    // with at least the reset.
    if (bytes.isEmpty()) {
        Outcome o;
        o.found = false;
        o.message = notFoundMessage(billNo);
        return o;
    }
    return sendBytes(profile, bytes);
}

QByteArray creditNoteBytes(Database &db, const ReceiptProfile &profile, const QString &number, bool justPaid)
{
    const std::optional<CreditNotePrintData> d = CreditNoteSlip::read(db, number, !justPaid);
    if (!d)
        return QByteArray();
    const ReceiptSlip slip = ReceiptLayout::creditNoteSlip(*d, profile.cells());
    return ReceiptEncoder::slip(slip, profile, profile.drawerKick && justPaid);
}

Outcome printCreditNote(Database &db, const ReceiptProfile &profile, const QString &number, bool justPaid)
{
    const QByteArray bytes = creditNoteBytes(db, profile, number, justPaid);
    if (bytes.isEmpty()) {
        Outcome o;
        o.found = false;
        o.message = notFoundMessage(number);
        return o;
    }
    return sendBytes(profile, bytes);
}

Outcome printTestPage(const ReceiptProfile &profile)
{
    // The test page and the drawer pulse come from the profile alone, with no database read, so
    // they work before any bill exists.
    return sendBytes(profile, ReceiptEncoder::testPage(profile));
}

Outcome openDrawer(const ReceiptProfile &profile)
{
    return sendBytes(profile, ReceiptEncoder::drawer(profile));
}

QString notFoundMessage(const QString &billNo)
{
    // Lang::pick chooses among the Thai, English and Lao texts according to the screen language.
    return Lang::pick(QStringLiteral("ไม่พบใบสำคัญ %1").arg(billNo), QStringLiteral("No bill %1").arg(billNo),
                      QStringLiteral("ບໍ່ພົບບິນ %1").arg(billNo));
}

} // namespace ReceiptPrint
