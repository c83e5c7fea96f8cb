#pragma once

#include <QString>
#include <array>

class Report;

// The barcode sheet of the product register: one A4 page of forty cells (ten rows of four),
// each printing the product code as a barcode with a caption of name and price, only in the
// cells that are ticked.
class ProductBarcodeSheet
{
public:
    enum class Symbology { Ean13, Code128 };
    using Cells = std::array<bool, 40>;

    // Row tops within the band, and the left edges of the barcode and caption per column. The
    // caption takes the first captionHeight of a cell; the bars start below it.
    static constexpr std::array<double, 10> rowTops{32, 96, 160, 223, 283, 345, 408, 469, 531, 595};
    static constexpr std::array<double, 4> barcodeLefts{6, 160, 322, 482};
    static constexpr std::array<double, 4> captionLefts{16, 170, 332, 492};
    static constexpr double captionWidth = 116;
    static constexpr double captionHeight = 15;
    static constexpr double captionPx = 10;
    static constexpr double barcodeWidth = 136;
    static constexpr double barcodeTop = 16; // below the row top
    static constexpr double barcodeHeight = 42; // ends above the next row (rows are 60 or more apart)

    // Row (1 ... 10) and column (1 ... 4) of cell n (1 ... 40).
    static int rowOf(int n) { return (n + 3) / 4; }
    static int columnOf(int n) { return (n - 1) % 4 + 1; }

    // "name price": trimmed name, one blank, the level-1 price as "#,##0.00". On the sheet the
    // two are separate texts side by side, centred over the bars; when they do not fit the
    // caption width the name is cut, the price always prints whole.
    static QString caption(const QString &name, double price);
    static QString priceText(double price);

    // Lays the sheet out in report. An EAN-13 sheet needs a code of exactly 13 characters that
    // the symbology can encode (digits with the right check digit); otherwise nothing is laid
    // out and false comes back (the window then says "Not Ean13 format...").
    static bool build(Report &report, Symbology symbology, const QString &code, const QString &name, double price,
                      const Cells &cells);

    static QString notEan13Message() { return QStringLiteral("Not Ean13 format..."); }
    // Shown after the sheet has been previewed.
    static QString summaryMessage(const QString &code, const QString &name, double price);
};
