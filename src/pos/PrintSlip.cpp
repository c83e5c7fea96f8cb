/*
 * Builds and prints the counter's slip for one sales bill. PrintSlip reads the settings row and
 * stops unless view1 is "0" or "1". It then asks BuildSlip for the report, checks the shop tax id
 * and hands the report to DocumentPrinter::output. BuildSlip reads the bill's header, lines and
 * customer row, fills a PrintContext through MakeSlipContext, adds a PromptPay payload when an id
 * is stored, and lays it all out through the narrow layout. Payment amounts come only from the
 * SlipPayment argument and enter the context only for a bill just settled.
 */
#include "PrintSlip.h"

#include "core/Database.h"
#include "core/PosId.h"
#include "core/PromptPay.h"
#include "core/TextRoutines.h"
#include "print/DocumentLayouts.h"
#include "print/Report.h"
#include "print/ReportDataSource.h"

#include <QSqlQuery>

PrintContext MakeSlipContext(const PrintSettings &s, const QVariantMap &header, const QVariantMap &customer,
                             const SlipPayment &payment, const QString &caller)
{
    using PrintText::field;
    PrintContext c;
    c.caller = caller;
    c.number = field(header, QStringLiteral("INV_NO"));
    c.vatDocument = PrintText::vatDocumentFlag(c.number);
    c.date = field(header, QStringLiteral("INV_DATE"));
    c.paymentTerm = PrintText::paymentTerm(field(header, QStringLiteral("CUST_CRE")), s.langque);
    c.dueDate = field(header, QStringLiteral("DUE_DATE"));
    c.shopName = s.ofName + QLatin1Char(' ') + FirstWord(s.ofAdd1);
    // The second address line is added only when it is filled, so no trailing space is left.
    c.shopAddress = s.ofAdd2.isEmpty() ? s.ofAdd1 : s.ofAdd1 + QLatin1Char(' ') + s.ofAdd2;
    c.customerName = field(header, QStringLiteral("CUST_NAME"));
    c.customerAddress = PrintText::joinParts(
        {field(customer, QStringLiteral("CUST_ADD1")), field(customer, QStringLiteral("CUST_ADD2")),
         field(customer, QStringLiteral("CUST_ADD4")), field(customer, QStringLiteral("CUST_ZIP")),
         field(customer, QStringLiteral("CUST_TEL"))});
    // Any haveVat value other than "0", an empty one included, gives document kind 2; only "0"
    // gives kind 1.
    c.documentKind = s.haveVat != QLatin1String("0") ? 2 : 1;
    // The slip of a VAT bill is the abbreviated tax invoice: the seller's tax id and branch and
    // this counter's POS ID. A reprint is a copy.
    c.sellerTaxLine = PrintText::sellerTaxLine(s);
    c.posId = PosId::read();
    c.copy = !payment.justFinished;
    // The counter's default print form: "0" delivery note, "1" receipt, "2" document set.
    if (s.posPrint == QLatin1String("1"))
        c.printKind = PrintKind::Receipt;
    else if (s.posPrint == QLatin1String("2"))
        c.printKind = PrintKind::DocumentSet;
    else
        c.printKind = PrintKind::DeliveryNote;
    // Only the slip of a bill just settled carries the payment; a reprint shows none.
    c.cashPayment = payment.justFinished;
    if (payment.justFinished) {
        c.exchangeChoice = payment.exchangeChoice;
        c.due = payment.due;
        c.cash = payment.cash;
        c.change = payment.change;
    }
    return c;
}

std::unique_ptr<Report> BuildSlip(Database &db, const QString &billNo, const SlipPayment &payment,
                                  const QString &caller)
{
    // Counter bills are sales: kind 1 or 2, in invoice / invoice1.
    const QString kind = billNo.mid(4, 1);
    if (kind != QLatin1String("1") && kind != QLatin1String("2"))
        return nullptr;
    DocumentPrinter printer(db);
    // No header row means no bill; the nullptr is reported by PrintSlip as NotFound.
    const std::optional<QVariantMap> head = printer.header(billNo);
    if (!head)
        return nullptr;
    DocumentPrintData d;
    d.settings = PrintSettings::read(db);
    d.header = *head;
    d.lines = printer.lines(billNo);
    QSqlQuery q = db.exec(QStringLiteral("select * from customer where cust_no = :no"),
                          {{QStringLiteral(":no"), PrintText::field(d.header, QStringLiteral("CUST_NO"))}});
    const QList<QVariantMap> customers = ReportDataSource::readAll(q);
    // The customer row is optional: value(0) gives an empty map when no row matches, so the
    // address parts print empty.
    d.context = MakeSlipContext(d.settings, d.header, customers.value(0), payment, caller);
    // The QR is added only when a PromptPay id is stored, and its amount is the header's
    // SUM_TOTAL.
    if (const std::optional<PromptPay::CheckedId> id = PromptPay::storedId(db)) {
        // A stored total beyond what Money holds prints the fixed picture instead.
        try {
            const double net = PrintText::number(d.header, QStringLiteral("SUM_TOTAL"));
            d.context.paymentQr = PromptPay::payload(*id, Money::fromDouble(net));
        } catch (const MoneyOverflow &) { }
    }
    return DocumentLayouts::narrow(d);
}

PrintOutcome PrintSlip(Database &db, const QString &billNo, const SlipPayment &payment, const QString &caller)
{
    const PrintSettings settings = PrintSettings::read(db);
    const QString view1 = settings.view1;
    // view1 is checked first, so a counter set to print nothing never builds the report.
    if (view1 != QLatin1String("0") && view1 != QLatin1String("1"))
        return PrintOutcome::NotPrinted;
    const std::unique_ptr<Report> report = BuildSlip(db, billNo, payment, caller);
    if (!report)
        return PrintOutcome::NotFound;
    // The tax-id check runs only after the report is built, so an unknown bill is reported as
    // NotFound before any tax-id check. The VAT flag is taken from the bill number itself.
    if (!DocumentPrinter::shopTaxIdAccepted(settings, PrintText::vatDocumentFlag(billNo) == QLatin1String("1")))
        return PrintOutcome::Stopped;
    return DocumentPrinter::output(*report, view1);
}
