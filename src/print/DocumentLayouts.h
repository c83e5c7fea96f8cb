#pragma once

#include "core/ShopCurrency.h"

#include "print/PrintContext.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

class Report;

// The print layouts of sales documents, counter slips and stock receipts. Each function builds a
// fresh report from the settings, the print context and the document's rows, so nothing carries
// over from one document to the next. Positions are report units (1/96 inch) from the band's
// top-left corner, as in the layout tables.
namespace DocumentLayouts {

enum class Layout {
    Narrow, // 75 x 150 mm, the counter slip (also sales documents with line5 "0")
    HalfPage, // 210 x 137 mm
    FullPage, // 8.5 x 11 inch
    StockIn, // 8.5 x 11 inch, stock receipts
};

// The sales-document layout chosen by line5: "0" narrow, "1" half page, "2" and "3" full page;
// anything else ("4") chooses none and nothing is printed.
std::optional<Layout> forSetting(const QString &line5);

// Title of the full-page and half-page layouts by VAT document, print kind and bill language
// (with the half page's requisition form when requisition is set). A VAT document's title holds "ใบกำกับภาษี" in every bill language; an English or Lao title stands
// beside the Thai words, never alone. A document without VAT is never called a tax invoice.
QString documentTitle(Layout layout, const QString &vatDocument, int printKind, const QString &language,
                      bool requisition = false);
// Title of the narrow layout: for a VAT document the Thai words of the tax invoice (the counter's
// abbreviated one), with narrowSubtitle() the English or Lao beside them (empty in Thai).
QString narrowTitle(const PrintContext &context, const QString &language);
QString narrowSubtitle(const PrintContext &context, const QString &language);

// The words every tax invoice carries: "ใบกำกับภาษี", "ใบกำกับภาษีอย่างย่อ", and the note under
// the total of an abbreviated tax invoice ("ราคารวมภาษีมูลค่าเพิ่มแล้ว", with "VAT included" or the
// Lao beside it).
QString taxInvoiceWords();
QString abbreviatedTaxInvoiceWords();
QString vatIncludedWords(const QString &language);
// The narrow layout's currency text for the other-currency row: "= " and the code of the
// payment-page choice ("1" or "2") in a shop of currency `own`; empty for choice "0".
QString otherCurrencyCaption(ShopCurrency::Currency own, const QString &exchangeChoice);

// The document's grand total in words in the bill language ("0" Thai, "1" English, "2" Lao),
// from the amount formatted "########0.00".
QString amountInWords(double sumTotal, const QString &language);

// Picture files: logo.bmp in the program folder, c:\ruvozera8\qr_code.jpg.
QString logoPath();
QString qrCodePath();

std::unique_ptr<Report> build(Layout layout, const DocumentPrintData &data);
std::unique_ptr<Report> fullPage(const DocumentPrintData &data);
std::unique_ptr<Report> halfPage(const DocumentPrintData &data);
std::unique_ptr<Report> narrow(const DocumentPrintData &data);
std::unique_ptr<Report> stockIn(const DocumentPrintData &data);

// The five print layouts the program sets up at start, by their form names: fprnDO4s (half
// page), fprnDO9 (full page, the "big font" paper choice), fprnDO3 (narrow, the 3-inch paper),
// prnIN8 (stock-in) and fprnDO8 (full page). They are plain builders: a print makes its report
// when it is asked for.
struct LayoutForm
{
    QString name;
    Layout layout;
};
QList<LayoutForm> startupForms();
std::optional<Layout> formLayout(const QString &name);

} // namespace DocumentLayouts
