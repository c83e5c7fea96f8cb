#pragma once

#include "print/CreditNoteLayout.h"
#include "print/DocumentLayouts.h"
#include "print/PrintContext.h"

#include <QString>
#include <memory>
#include <optional>

class Database;
class Report;

// What became of a print request.
enum class PrintOutcome {
    NotPrinted, // the settings say not to print (view1 "2", or line5 with no layout)
    Previewed, // shown in the preview window
    Printed, // sent to the default printer
    Failed, // the printer could not be reached (the message has been shown)
    NotFound, // no such document
    Stopped, // the user chose not to print a tax invoice without a valid shop tax id
};

// Prints sales documents (invoice / invoice1) and stock receipts (order0 / order1) through their
// layouts. Reads the settings row and the document's rows by bound parameters each time.
class DocumentPrinter
{
public:
    explicit DocumentPrinter(Database &db);

    // The document's header row and its lines in AUTO order, with the settings and the print
    // context of a back-office print. The tables follow the kind digit of the number (fifth
    // character): 1 and 2 invoice, 3 and 4 order0. No value when the header does not exist.
    std::optional<DocumentPrintData> load(const QString &number, int printKind);

    // Header row and lines only (used by the counter slip, which fills its own context).
    std::optional<QVariantMap> header(const QString &number);
    QList<QVariantMap> lines(const QString &number);

    // The sales-document report the settings choose (line5); nullptr when none is chosen.
    std::unique_ptr<Report> buildSale(const DocumentPrintData &data) const;

    // The three print buttons of the sales document window: print kind 1 delivery note,
    // 2 receipt, 0 document set. Previews or prints by view1.
    PrintOutcome printSale(const QString &number, int printKind);
    // A credit note (kind digit 9) with its original's figures; no value when either is missing.
    std::optional<CreditNotePrintData> loadCreditNote(const QString &number);
    // Previews or prints the credit note by view1 (asking first, as for a tax invoice, when the
    // shop's tax id is not valid and the original is a VAT document).
    PrintOutcome printCreditNote(const QString &number);
    // The print button of the stock-in window.
    PrintOutcome printStockIn(const QString &number);

    // Previews (view1 "0"), prints (view1 "1") or leaves the report (anything else).
    static PrintOutcome output(Report &report, const QString &view1);

    // Before a VAT document (a tax invoice) is printed: a shop whose tax id is empty or fails its
    // check digit is told so and asked whether to print anyway. True to go on (also for a
    // document without VAT, which asks nothing).
    static bool shopTaxIdAccepted(const PrintSettings &settings, bool vatDocument);
    static QString shopTaxIdQuestion(const QString &taxId);

private:
    Database &m_db;
};
