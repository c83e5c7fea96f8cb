#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>

class QPainter;

// The symbologies the shop prints.
enum class BarcodeType {
    Ean13, // 12 digits (the check digit is added) or 13 digits (the check digit must be right)
    Code128, // Code 128; the encoder picks the code sets (A, B, C) that give the shortest symbol
    Code93,
    Qr, // QR Code; the text is encoded as UTF-8
};

// A symbol as vector shapes in its own units (origin top-left), ready to be scaled onto a page.
struct BarcodeSymbol
{
    struct Text
    {
        QPointF position; // baseline point, meaning set by align
        double size = 0; // character height
        int align = 0; // 0 centred on position, 1 starting at it, 2 ending at it
        QString text;
    };
    struct Disc
    {
        QPointF centre;
        double diameter = 0;
        bool background = false;
    };

    BarcodeType type = BarcodeType::Code128;
    QSizeF size;
    int modules = 0; // modules across the symbol, quiet zones not included
    QList<QRectF> bars;
    QList<Text> texts;
    QList<Disc> discs;
};

// Encodes values through libzint and draws the result with QPainter.
class Barcode
{
public:
    struct Result
    {
        std::shared_ptr<const BarcodeSymbol> symbol; // null when the value cannot be encoded
        QString error; // why not, in the library's words
        bool ok() const { return symbol != nullptr; }
    };

    // Encodes value. For the linear symbologies, aspect (width / height of the place the
    // symbol will fill, 0 for the library's default) sets the bar height so that the symbol
    // fills that place without distorting its text. showText prints the human-readable line.
    static Result encode(BarcodeType type, const QString &value, bool showText = true, double aspect = 0);

    // Draws symbol into target (device coordinates), scaled uniformly and centred; the
    // human-readable text uses family.
    static void draw(QPainter &painter, const BarcodeSymbol &symbol, const QRectF &target, const QString &family);

    static QString typeName(BarcodeType type);
};
