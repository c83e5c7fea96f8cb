#include "registers/ProductBarcodeSheet.h"

#include "core/FormatFloat.h"
#include "print/Barcode.h"
#include "print/BarcodeItem.h"
#include "print/RectItem.h"
#include "print/Report.h"
#include "print/TextItem.h"

QString ProductBarcodeSheet::caption(const QString &name, double price)
{
    return name.trimmed() + QLatin1Char(' ') + FormatFloat(QStringLiteral("#,##0.00"), price);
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
    const BarcodeType type = symbology == Symbology::Ean13 ? BarcodeType::Ean13 : BarcodeType::Code128;

    report.setDocumentName(QStringLiteral("Barcode ") + code);
    report.setPaperMm(210, 297);
    report.setOrientation(Report::Orientation::Portrait);
    report.setMarginsMm(10, 10, 10, 10);
    Band &band = report.pageHeader();
    band.clear();
    band.setHeight(673);
    const QString text = caption(name, price);
    for (int n = 1; n <= 40; ++n) {
        if (!cells[n - 1])
            continue;
        const double top = rowTops[rowOf(n) - 1];
        const int col = columnOf(n) - 1;
        band.addBarcode(barcodeLefts[col], top, 136, 48, type, code).named(QStringLiteral("barcode%1").arg(n));
        // Caption and barcode share their top; the caption is printed on white so it stays
        // legible over the upper end of the bars.
        band.addRect(captionLefts[col], top, 116, 16).color(Qt::white).fill(Qt::white).named(QStringLiteral("captionGround%1").arg(n));
        band.addText(captionLefts[col], top, 116, text).height(16).px(10).alignCenter().named(QStringLiteral("caption%1").arg(n));
    }
    report.pageFooter().clear();
    report.pageFooter().setHeight(56);
    report.setRows({});
    return true;
}

QString ProductBarcodeSheet::summaryMessage(const QString &code, const QString &name, double price)
{
    return QStringLiteral("Product Code : ") + code + QLatin1Char('\n') + QStringLiteral("Product Name :") + name
        + QLatin1Char('\n') + QStringLiteral("Price :") + FormatFloat(QStringLiteral("#,##0.00"), price) + QLatin1Char('\n');
}
