/*
 * Tests the PromptPay QR payload builder and its ID handling: CRC and field encoding, whole
 * payloads against fixed expected strings, parsing typed IDs into digits and national form, and
 * saving IDs to the shop database, including one missing the column. The slip and payment-view
 * tests render images and read them back with the external zbarimg tool through decodeQr, so
 * without that program those comparisons fail. TestShop gives each test its own shop database, and
 * addBill puts in one invoice so BuildSlip has a bill to print. When RANKHA_LAYOUT_PNG is set, the
 * rendered pictures are also saved there for inspection.
 */
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/PromptPay.h"
#include "core/SchemaUpkeep.h"
#include "pos/PrintSlip.h"
#include "pos/ui/PaymentQrView.h"
#include "print/Report.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What zbarimg reads from the picture: the payload of its one QR code.
QString decodeQr(const QImage &image)
{
    // The temporary directory and the PNG inside it are removed when the function returns; the
    // .png suffix picks the format for save.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("qr.png"));
    if (!image.save(file))
        return QStringLiteral("<not saved>");
    QProcess p;
    // --raw prints only the decoded data without a symbology prefix and -q drops the summary line,
    // so standard output holds just the payload and a newline, which trimmed() removes.
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    // waitForFinished also returns false when the process cannot start, so a missing zbarimg
    // yields this marker text and fails the comparison instead of hanging.
    if (!p.waitForFinished(30000))
        return QStringLiteral("<zbarimg did not finish>");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Fills a CheckedId by hand instead of calling checkId, so the fixed examples can use IDs checkId
// refuses, such as 1111111111111, whose check digit fails in idsAreChecked.
PromptPay::CheckedId idOf(PromptPay::IdKind kind, const QString &national)
{
    PromptPay::CheckedId id;
    id.kind = kind;
    id.national = national;
    id.digits = national;
    return id;
}

// Writes one cash invoice header and one item line keyed by the same number, with net as the total
// at every stage and zero discount and tax, so every total on the slip equals net.
void addBill(Database &db, const QString &no, double net)
{
    db.exec(QStringLiteral(
                "INSERT INTO invoice (INV_NO, INV_TYPE, INV_DATE, CUST_NO, CUST_NAME, TOTAL, DISCOUNT, "
                "AFTER_DISCOUNT, TAX, SUM_TOTAL) VALUES (:no, '1', '15/01/2024', '', 'Cash', :net, 0, :net, 0, :net)"),
            {{QStringLiteral("no"), no}, {QStringLiteral("net"), net}});
    db.exec(QStringLiteral(
                "INSERT INTO invoice1 (INV_NO, PRO_NO, PRO_NAME, PRO_QTY, PRO_UNIT, UNIT_PRICE, DISCOUNT, PRICE, "
                "STK_POST) VALUES (:no, 'P1', 'Rice 5 kg', 1, 'bag', :net, 0, :net, 1)"),
            {{QStringLiteral("no"), no}, {QStringLiteral("net"), net}});
}

} // namespace

class TestPromptPay : public QObject
{
    Q_OBJECT
private slots:
    void checksumIsCrc16CcittFalse()
    {
        // the catalogue check value of CRC-16/CCITT-FALSE
        QCOMPARE(PromptPay::crc16("123456789"), quint16(0x29B1));
        // field joins tag, a two-digit length and the value: "53", then "03" for the three
        // characters of "764", then "764".
        QCOMPARE(PromptPay::field(QStringLiteral("53"), QStringLiteral("764")), QStringLiteral("5303764"));
    }

    // Worked examples published with the Thai QR payment format, checksums included.
    void payloadsEqualPublishedExamples_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("national");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mobile, no amount")
            << int(PromptPay::IdKind::Mobile) << "0066801234567"
            << ""
            << "00020101021129370016A000000677010111011300668012345675802TH530376463046197";
        QTest::newRow("mobile from +66, no amount")
            << int(PromptPay::IdKind::Mobile) << "0066891234567"
            << ""
            << "00020101021129370016A000000677010111011300668912345675802TH5303764630429C1";
        QTest::newRow("national id, no amount")
            << int(PromptPay::IdKind::TaxId) << "1111111111111"
            << ""
            << "00020101021129370016A000000677010111021311111111111115802TH530376463047B5A";
        QTest::newRow("tax id, no amount")
            << int(PromptPay::IdKind::TaxId) << "0123456789012"
            << ""
            << "00020101021129370016A000000677010111021301234567890125802TH530376463040CBD";
        QTest::newRow("mobile with amount")
            << int(PromptPay::IdKind::Mobile) << "0066000000000"
            << "4.22"
            << "00020101021229370016A000000677010111011300660000000005802TH530376454044.226304E469";
    }
    // Rows with an empty amount use the one-argument overload; only the last row has an amount,
    // and its expected string starts with 010212 where the others have 010211, the same prefix
    // amountHasTwoDecimalsAndDynamicInitiation checks.
    void payloadsEqualPublishedExamples()
    {
        QFETCH(int, kind);
        QFETCH(QString, national);
        QFETCH(QString, amount);
        QFETCH(QString, expected);
        const auto id = idOf(PromptPay::IdKind(kind), national);
        const QString payload =
            amount.isEmpty() ? PromptPay::payload(id) : PromptPay::payload(id, Money::fromText(amount));
        QCOMPARE(payload, expected);
        // The payload must also pass its own check: checksumMatches recomputes the CRC over the
        // text before the trailing four hex digits.
        QVERIFY(PromptPay::checksumMatches(payload));
    }

    // The amount always gets two decimals and the length counts the value's characters: "12345.5"
    // becomes "12345.50", eight characters, so "5408"; "0.126" rounds to "0.13", four characters,
    // so "5404".
    void amountHasTwoDecimalsAndDynamicInitiation_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("field");
        QTest::newRow("631.05") << "631.05"
                                << "5406631.05";
        QTest::newRow("whole") << "100"
                               << "5406100.00";
        QTest::newRow("thousands") << "12345.5"
                                   << "540812345.50";
        QTest::newRow("rounded to satang") << "0.126"
                                           << "54040.13";
    }
    void amountHasTwoDecimalsAndDynamicInitiation()
    {
        QFETCH(QString, amount);
        QFETCH(QString, field);
        // Dashes in the typed number are accepted, as idsAreChecked also shows.
        const auto id = PromptPay::checkId(QStringLiteral("081-234-5678"));
        QVERIFY(id);
        const QString payload = PromptPay::payload(*id, Money::fromText(amount));
        // The amount field must come directly after the currency field 5303764 and directly before
        // the checksum tag 6304.
        QVERIFY2(payload.contains(QStringLiteral("5303764") + field + QStringLiteral("6304")), qPrintable(payload));
        QVERIFY(payload.startsWith(QStringLiteral("000201010212")));
        QVERIFY(PromptPay::checksumMatches(payload));
        // Swapping in another amount without recomputing the CRC must make the check fail; the
        // replacement differs from every row's field, so the text always changes.
        QVERIFY(!PromptPay::checksumMatches(QString(payload).replace(field, QStringLiteral("5406999.99"))));
    }

    void idsAreChecked_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("national");
        // A valid mobile is ten digits starting with 0, and its national form swaps that 0 for
        // 0066, giving 13 characters; a "+66" prefix is first turned back into the leading 0.
        QTest::newRow("mobile") << "0812345678" << true << "0812345678"
                                << "0066812345678";
        QTest::newRow("mobile with dashes") << "081-234-5678" << true << "0812345678"
                                            << "0066812345678";
        QTest::newRow("mobile +66") << "+66 81 234 5678" << true << "0812345678"
                                    << "0066812345678";
        // A thirteen-digit tax ID keeps the same text as digits and national form.
        QTest::newRow("tax id") << "0105540087061" << true << "0105540087061"
                                << "0105540087061";
        QTest::newRow("tax id with dashes") << "0-1055-40087-06-1" << true << "0105540087061"
                                            << "0105540087061";
        // Thirteen-digit IDs are refused on a wrong check digit, one digit off here from the valid
        // tax ID above.
        QTest::newRow("tax id, wrong check digit") << "0105540087062" << false << ""
                                                   << "";
        QTest::newRow("national id, wrong check digit") << "1111111111111" << false << ""
                                                        << "";
        QTest::newRow("mobile too short") << "081234567" << false << ""
                                          << "";
        QTest::newRow("mobile not from 0") << "8812345678" << false << ""
                                           << "";
        QTest::newRow("letters") << "08123456x8" << false << ""
                                 << "";
        QTest::newRow("12 digits") << "010554008706" << false << ""
                                   << "";
        QTest::newRow("empty") << "" << false << ""
                               << "";
    }
    void idsAreChecked()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(QString, digits);
        QFETCH(QString, national);
        // checkId yields an empty result for invalid input, so its bool value is the validity and
        // the fields are read only when it holds one.
        const auto id = PromptPay::checkId(typed);
        QCOMPARE(bool(id), valid);
        if (id) {
            QCOMPARE(id->digits, digits);
            QCOMPARE(id->national, national);
        }
    }

    // An invalid ID is refused when saved and leaves the stored one; an empty text clears it.
    void savingChecksTheId()
    {
        TestShop shop(QStringLiteral("1"));
        auto db = shop.connect();
        // saveId returns no value on success and the message text on refusal.
        QCOMPARE(PromptPay::saveId(*db, QStringLiteral("081-234-5678")), std::optional<QString>());
        QVERIFY(PromptPay::storedId(*db));
        QCOMPARE(PromptPay::storedId(*db)->digits, QStringLiteral("0812345678"));
        const std::optional<QString> refused = PromptPay::saveId(*db, QStringLiteral("0105540087062"));
        QVERIFY(refused);
        QCOMPARE(*refused, PromptPay::invalidIdMessage());
        QVERIFY(refused->contains(QStringLiteral("PromptPay")));
        QVERIFY(PromptPay::storedId(*db));
        QCOMPARE(PromptPay::storedId(*db)->digits, QStringLiteral("0812345678"));
        // Text of only spaces counts as empty: it clears the stored ID rather than being refused.
        QCOMPARE(PromptPay::saveId(*db, QStringLiteral("  ")), std::optional<QString>());
        QVERIFY(!PromptPay::storedId(*db));
    }

    // A database from before the column opens with the column added (empty).
    void olderDatabaseGetsTheColumn()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            // Dropping the column makes the database look older; the inner scope closes this
            // connection before the shop is opened again.
            db->exec(QStringLiteral("ALTER TABLE tanisys DROP COLUMN PROMPTPAY_ID"));
            QVERIFY(!SchemaUpkeep::hasColumn(*db, QStringLiteral("tanisys"), QStringLiteral("PROMPTPAY_ID")));
            // Reading the ID with the column missing gives no ID rather than failing.
            QVERIFY(!PromptPay::storedId(*db));
        }
        auto db = shop.connect();
        // Opening the shop again must add the column back, empty, and then accept a save.
        QVERIFY(SchemaUpkeep::hasColumn(*db, QStringLiteral("tanisys"), QStringLiteral("PROMPTPAY_ID")));
        QVERIFY(!PromptPay::storedId(*db));
        QCOMPARE(PromptPay::saveId(*db, QStringLiteral("0812345678")), std::optional<QString>());
        QVERIFY(PromptPay::storedId(*db));
    }

    // The slip of a bill of 631.05 carries a QR that reads back as the PromptPay payload for
    // 631.05; without an ID the fixed picture keeps its place.
    void slipQrDecodesToThePayload_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("id");
        QTest::newRow("Thai, mobile") << "0"
                                      << "0812345678";
        QTest::newRow("English, tax id") << "1"
                                         << "0105540087061";
        QTest::newRow("Lao, mobile") << "2"
                                     << "0899999999";
    }
    void slipQrDecodesToThePayload()
    {
        QFETCH(QString, language);
        QFETCH(QString, id);
        TestShop shop(language);
        auto db = shop.connect();
        const QString no = QStringLiteral("IVNO1000001");
        addBill(*db, no, 631.05);
        // First build before any ID is saved: page 0 must hold the fixed "qrCode" picture and no
        // "paymentQr" item.
        std::unique_ptr<Report> plain = BuildSlip(*db, no);
        QVERIFY(plain && plain->prepare());
        bool picture = false, qr = false;
        for (const PreparedItem &i : plain->pages().at(0).items) {
            // Prepared items without a report item are skipped by the null checks.
            picture = picture || (i.item && i.item->name() == QLatin1String("qrCode"));
            qr = qr || (i.item && i.item->name() == QLatin1String("paymentQr"));
        }
        QVERIFY(picture && !qr);

        QCOMPARE(PromptPay::saveId(*db, id), std::optional<QString>());
        std::unique_ptr<Report> slip = BuildSlip(*db, no);
        QVERIFY(slip && slip->prepare());
        // The expected payload is built from the text 631.05 while addBill stored a double, so the
        // slip must turn that number into exactly 631.05.
        const QString expected = PromptPay::payload(*PromptPay::checkId(id), Money::fromText(QStringLiteral("631.05")));
        QVERIFY(expected.contains(QStringLiteral("5406631.05")));
        const QImage page = slip->pageImage(0, 300);
        // The decoded text must equal the expected payload exactly, checksum included.
        QCOMPARE(decodeQr(page), expected);
        // The directory is created first, and each file name carries the language code, so the
        // three rows do not overwrite each other.
        const QString out = qEnvironmentVariable("RANKHA_LAYOUT_PNG");
        if (!out.isEmpty()) {
            QDir().mkpath(out);
            page.save(QDir(out).filePath(QStringLiteral("promptpay-slip-%1.png").arg(language)));
        }
    }

    // The payment page's view shows the QR for the amount given, and nothing without an ID.
    void paymentViewShowsTheAmount()
    {
        TestShop shop(QStringLiteral("0"));
        auto db = shop.connect();
        PaymentQrView view;
        view.resize(280, 320);
        view.showAmount(*db, Money::fromText(QStringLiteral("631.05")).value());
        // With no ID stored, showAmount leaves the view empty even for a real amount.
        QVERIFY(view.isEmpty());
        QCOMPARE(PromptPay::saveId(*db, QStringLiteral("0812345678")), std::optional<QString>());
        view.showAmount(*db, Money::fromText(QStringLiteral("631.05")).value());
        QVERIFY(!view.isEmpty());
        // For the Thai shop the caption is the Thai label followed by the amount with two
        // decimals.
        QCOMPARE(view.caption(), QStringLiteral("พร้อมเพย์ 631.05"));
        view.show();
        // Grabbing only after the window is exposed makes sure the picture holds the painted QR
        // before it is decoded.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage shot = view.grab().toImage();
        // The code shown on screen must decode to exactly the payload the view reports.
        QCOMPARE(decodeQr(shot), view.payload());
        QVERIFY(view.payload().contains(QStringLiteral("5406631.05")));
        const QString out = qEnvironmentVariable("RANKHA_LAYOUT_PNG");
        if (!out.isEmpty())
            shot.save(QDir(out).filePath(QStringLiteral("promptpay-view.png")));
        // A default Money empties the view again even though an ID is still stored.
        view.showAmount(*db, Money());
        QVERIFY(view.isEmpty());
    }
};

// QTEST_MAIN sets up a QApplication here, since QApplication is included, which the widget test
// needs.
QTEST_MAIN(TestPromptPay)
#include "tst_promptpay.moc"
