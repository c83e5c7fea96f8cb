/*
 * Builds the customer register's two printouts in the page-header band of a Report, after emptying
 * its rows, so each printout is one band of items at fixed positions rather than a table.
 * memberCard draws both sides of the card in that band. envelope first gathers its lines through
 * envelopeText and then places them. Every field is read from a row map, where a missing column
 * reads as empty text.
 */
#include "registers/CustomerPrints.h"

#include "print/BarcodeItem.h"
#include "print/LineItem.h"
#include "print/PictureItem.h"
#include "print/RectItem.h"
#include "print/Report.h"
#include "print/TextItem.h"

namespace CustomerPrints {

namespace {

// The key must match exactly. A key absent from the map gives an invalid QVariant whose text is
// empty, so a missing column prints as a blank.
QString field(const QVariantMap &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toString();
}

// A value of only blanks counts as absent, so such a zip or phone adds no separator or label.
bool present(const QString &s)
{
    return !s.trimmed().isEmpty();
}

} // namespace

// Drops every detail row and rebuilds the page header, so each call replaces any earlier layout on
// this Report. The front spans x 0 to 340 and the back the same width shifted by side.
void memberCard(Report &report, const QVariantMap &customer, const QString &shopName, const QString &photoFile)
{
    report.setDocumentName(QStringLiteral("Member ") + field(customer, "CUST_NO"));
    report.setPaperMm(210, 297);
    report.setOrientation(Report::Orientation::Portrait);
    report.setMarginsMm(10, 10, 10, 10);
    report.setRows({});

    // A card is 340 x 214 units (about 90 x 57 mm) a side; front on the left, back on the right.
    constexpr double side = 340;
    constexpr double height = 214;
    Band &band = report.pageHeader();
    band.clear();
    band.setHeight(height + 10);
    band.addRect(0, 0, side * 2, height).setPenWidth(1.5).named(QStringLiteral("frame"));
    band.addVLine(side, 0, height).named(QStringLiteral("fold"));
    band.addHLine(0, 34, side * 2).named(QStringLiteral("topRule"));

    // Front.
    band.addText(0, 8, side, shopName).alignCenter().px(17).bold().named(QStringLiteral("frontShop"));
    band.addText(10, 44, 100, QStringLiteral("รหัสลูกค้า")).px(12);
    band.addText(110, 44, 130, field(customer, "CUST_NO")).px(13).bold().named(QStringLiteral("code"));
    band.addText(10, 68, 100, QStringLiteral("ชื่อลูกค้า")).px(12);
    band.addMemo(110, 68, 130, 40, field(customer, "CUST_NAME")).px(13).named(QStringLiteral("name"));
    band.addText(10, 110, 130, QStringLiteral("เลขประจำตัวประชาชน")).px(12);
    band.addText(10, 128, 230, field(customer, "CUST_CARD")).px(13).named(QStringLiteral("card"));
    band.addText(10, 156, 110, QStringLiteral("วันออกบัตร")).px(12);
    band.addText(125, 156, 110, QStringLiteral("บัตรหมดอายุ")).px(12);
    band.addText(10, 176, 110, field(customer, "START")).px(13).named(QStringLiteral("start"));
    band.addText(125, 176, 110, field(customer, "EXPIRE")).px(13).named(QStringLiteral("expire"));
    // Without a photo file the picture is left out, but the rectangle below is drawn either way,
    // so an empty frame still marks the photo's place.
    if (!photoFile.isEmpty())
        band.addPicture(248, 44, 84, 104, photoFile).fit(PictureItem::Fit::KeepAspect).named(QStringLiteral("photo"));
    band.addRect(248, 44, 84, 104).setPenWidth(0.5);

    // Back.
    band.addText(side, 8, side, shopName).alignCenter().px(17).bold().named(QStringLiteral("backShop"));
    // The barcode encodes the same CUST_NO that the front prints as text.
    band.addBarcode(side + 50, 44, 240, 64, BarcodeType::Code93, field(customer, "CUST_NO"))
        .showText(true)
        .named(QStringLiteral("barcode"));
    band.addHLine(side + 20, 150, 130);
    band.addText(side + 20, 154, 130, QStringLiteral("ผู้อนุมัติ")).alignCenter().px(12);
    band.addHLine(side + 190, 150, 130);
    band.addText(side + 190, 154, 130, QStringLiteral("เจ้าของบัตร")).alignCenter().px(12);
    band.addText(side, 188, side, QStringLiteral("โปรดนำบัตรนี้มาแสดงทุกครั้งที่ใช้งาน"))
        .alignCenter()
        .px(12)
        .named(QStringLiteral("reminder"));
}

// The sender block always has three entries and the addressee block always four (name, street,
// province with zip, phone). An empty part gives an empty entry, not a missing one.
EnvelopeText envelopeText(const QVariantMap &shop, const QVariantMap &customer)
{
    EnvelopeText t;
    t.sender << field(shop, "OF_NAME");
    t.sender << field(shop, "OF_ADD1") + QStringLiteral("  ") + field(shop, "OF_ADD2");
    QString third = field(shop, "OF_ADD4");
    if (present(field(shop, "OF_ZIP")))
        third += QStringLiteral("  ") + field(shop, "OF_ZIP");
    if (present(field(shop, "OF_TEL")))
        third += QStringLiteral(" โทร.") + field(shop, "OF_TEL");
    t.sender << third;
    t.pleaseSend = QStringLiteral("กรุณาส่ง");

    t.addressee << field(customer, "CUST_NAME");
    t.addressee << field(customer, "CUST_ADD1") + QLatin1Char(' ') + field(customer, "CUST_ADD2");
    QString province;
    if (present(field(customer, "CUST_ADD4")))
        province = field(customer, "CUST_ADD4");
    if (present(field(customer, "CUST_ZIP")))
        province += QLatin1Char(' ') + field(customer, "CUST_ZIP");
    t.addressee << province;
    // The label goes in front only when CUST_TEL is present. A fax alone is still appended after
    // two spaces.
    QString phone;
    if (present(field(customer, "CUST_TEL")))
        phone = QStringLiteral("โทร. ") + field(customer, "CUST_TEL");
    if (present(field(customer, "CUST_FAX")))
        phone += QStringLiteral("  ") + field(customer, "CUST_FAX");
    t.addressee << phone;
    return t;
}

void envelope(Report &report, const QVariantMap &shop, const QVariantMap &customer)
{
    const EnvelopeText t = envelopeText(shop, customer);
    report.setDocumentName(QStringLiteral("Envelope ") + field(customer, "CUST_NO"));
    report.setPaperMm(210, 297);
    report.setOrientation(Report::Orientation::Landscape);
    report.setMarginsMm(10, 10, 10, 10);
    report.setRows({});
    Band &band = report.pageHeader();
    band.clear();
    band.setHeight(660);
    for (int i = 0; i < t.sender.size(); ++i)
        band.addText(20, 20 + i * 26, 560, t.sender.at(i))
            .px(i == 0 ? 18 : 15)
            .bold(i == 0)
            .named(QStringLiteral("sender%1").arg(i + 1));
    band.addText(60, 150, 300, t.pleaseSend).px(18).named(QStringLiteral("pleaseSend"));
    for (int i = 0; i < t.addressee.size(); ++i)
        band.addText(380, 300 + i * 40, 640, t.addressee.at(i))
            .px(i == 0 ? 26 : 22)
            .bold(i == 0)
            .named(QStringLiteral("addressee%1").arg(i + 1));
}

} // namespace CustomerPrints
