/*
 * Lays the product barcode sheet into a Report: A4 portrait page setup, one page-header band
 * holding a barcode and a two-part caption for each ticked cell, an emptied footer and no data
 * rows. The whole sheet is therefore printed as header. Every cell shows the same name and price,
 * so the caption widths are measured once before the cell loop. priceText is shared by caption and
 * build, so both show the price in the same format.
 */
#include "registers/ProductBarcodeSheet.h"

#include "core/FormatFloat.h"
#include "print/Barcode.h"
#include "print/BarcodeItem.h"
#include "print/RectItem.h"
#include "print/Report.h"
#include "print/TextItem.h"

#include <algorithm>

QString ProductBarcodeSheet::priceText(double price)
{
    return FormatFloat(QStringLiteral("#,##0.00"), price);
}

QString ProductBarcodeSheet::caption(const QString &name, double price)
{
    return name.trimmed() + QLatin1Char(' ') + priceText(price);
}

bool ProductBarcodeSheet::build(Report &report, Symbology symbology, const QString &code, const QString &name,
                                double price, const Cells &cells)
{
    if (symbology == Symbology::Ean13) {
        // The length comes first; a 13-character value the encoder refuses (letters, a wrong
        // check digit) would print empty cells, so it is refused the same way.
        if (code.length() != 13 || !Barcode::encode(BarcodeType::Ean13, code).ok())
            return false;
    }
    // Any symbology other than EAN-13 prints as Code 128, which takes the code without the length
    // check.
    const BarcodeType type = symbology == Symbology::Ean13 ? BarcodeType::Ean13 : BarcodeType::Code128;

    report.setDocumentName(QStringLiteral("Barcode ") + code);
    report.setPaperMm(210, 297);
    report.setOrientation(Report::Orientation::Portrait);
    report.setMarginsMm(10, 10, 10, 10);
    // The band is cleared first so that building into the same report again does not stack a
    // second set of items.
    Band &band = report.pageHeader();
    band.clear();
    band.setHeight(673);
    // The caption: the price keeps its whole width, the name gets what is left (cut by its item
    // when longer), and the pair is centred in the caption width.
    FontSpec captionType;
    captionType.px = captionPx;
    // Unset font fields are filled from the report's default font, so the measured widths match
    // the printed text.
    const FontSpec resolved = captionType.over(report.defaultFont());
    const QString priceCaption = priceText(price);
    const QString nameCaption = name.trimmed();
    const double gap = TextItem::textWidth(QStringLiteral(" "), resolved);
    // Half a unit of slack keeps a measured text from being cut by rounding. Example: captionWidth
    // 116, price 40.5, gap 3 leave a nameRoom of 72.5; a name measuring 50 gets 50.5, used is 94,
    // and the indent is 11.
    const double priceWidth = std::min(captionWidth, TextItem::textWidth(priceCaption, resolved) + 0.5);
    const double nameRoom = std::max(0.0, captionWidth - priceWidth - gap);
    const double nameWidth = std::min(nameRoom, TextItem::textWidth(nameCaption, resolved) + 0.5);
    // The gap only counts when the name prints; with no room for the name, the price alone is
    // centred.
    const double used = nameWidth + (nameWidth > 0 ? gap : 0) + priceWidth;
    const double indent = std::max(0.0, (captionWidth - used) / 2);
    // Cells are indexed from 0 and n from 1. For n = 6 the cell is row 2, column 2: top 96, bars
    // at left 160, caption at 170 plus the indent.
    for (int n = 1; n <= 40; ++n) {
        if (!cells[n - 1])
            continue;
        const double top = rowTops[rowOf(n) - 1];
        const int col = columnOf(n) - 1;
        band.addBarcode(barcodeLefts[col], top + barcodeTop, barcodeWidth, barcodeHeight, type, code)
            .named(QStringLiteral("barcode%1").arg(n));
        const double left = captionLefts[col] + indent;
        if (nameWidth > 0)
            band.addText(left, top, nameWidth, nameCaption)
                .height(captionHeight)
                .px(captionPx)
                .alignLeft()
                .named(QStringLiteral("captionName%1").arg(n));
        // The price ends at the right of the used span, so in the example above it starts at left
        // + 53.5.
        band.addText(left + used - priceWidth, top, priceWidth, priceCaption)
            .height(captionHeight)
            .px(captionPx)
            .alignRight()
            .named(QStringLiteral("captionPrice%1").arg(n));
    }
    report.pageFooter().clear();
    report.pageFooter().setHeight(56);
    // With no rows, the report prints only its header and footer bands.
    report.setRows({});
    return true;
}

QString ProductBarcodeSheet::summaryMessage(const QString &code, const QString &name, double price)
{
    return QStringLiteral("Product Code : ") + code + QLatin1Char('\n') + QStringLiteral("Product Name :") + name
           + QLatin1Char('\n') + QStringLiteral("Price :") + FormatFloat(QStringLiteral("#,##0.00"), price)
           + QLatin1Char('\n');
}
