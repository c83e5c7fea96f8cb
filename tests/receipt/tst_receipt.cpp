/*
 * Checks the roll-printer receipt path end to end. SlipCells measures, wraps and splits Thai text
 * into cells and maps it to single-byte codes. ReceiptLayout::counterSlip turns DocumentPrintData
 * into a ReceiptSlip for a given cell width. ReceiptEncoder turns that slip and a ReceiptProfile
 * into ESC/POS bytes, which EscPosReader parses back into text lines, rasters, QR commands, cuts
 * and drawer pulses for the asserts. QR pictures are checked by decoding them with the external
 * zbarimg tool, and one test points Paths at a temporary root and then restores it.
 */
#include "EscPosReader.h"
#include "SlipFixture.h"

#include "core/AppContext.h"
#include "core/FormatFloat.h"
#include "core/Paths.h"
#include "print/DocumentLayouts.h"
#include "receipt/EscPos.h"
#include "receipt/ReceiptEncoder.h"
#include "receipt/ReceiptProfile.h"
#include "receipt/ReceiptSlip.h"
#include "receipt/SlipCells.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// QTest data columns and QFETCH need the enum registered as a metatype, or the ThaiMode columns
// would not compile.
Q_DECLARE_METATYPE(ReceiptProfile::ThaiMode)

namespace {

// The text a QR picture holds, read by zbarimg.
QString readQr(const QImage &image)
{
    // The temporary directory is removed only when this function returns, after zbarimg has
    // finished reading the file.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("qr.png"));
    image.save(file);
    QProcess p;
    // --raw prints only the decoded text. If zbarimg is missing or reads nothing, the result is an
    // empty string and the caller's comparison fails.
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Keeps only the Text lines of the slip, in order, so they can be compared with the reader's
// composed() output; other line kinds are skipped.
QStringList slipTexts(const ReceiptSlip &slip)
{
    QStringList out;
    for (const SlipLine &l : slip.lines) {
        if (l.kind == SlipLine::Kind::Text)
            out << l.text;
    }
    return out;
}

} // namespace

class TestReceipt : public QObject
{
    Q_OBJECT

private slots:
    void cells_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cells");
        // Each row gives the expected number of printer cells. A base letter takes one cell and
        // any marks stacked on it share that cell, e.g. "ที่นี่" is six code points in two cells,
        // and in "น้ำใจ" the sara am needs a cell of its own, giving 4.
        QTest::newRow("latin") << "Total 12.00" << 11;
        QTest::newRow("tone over upper vowel") << "ที่นี่" << 2;
        QTest::newRow("lower vowel and tone") << "ปู่" << 1;
        QTest::newRow("sara am takes a cell") << "น้ำใจ" << 4;
        QTest::newRow("maitaikhu") << "เย็น" << 3;
        QTest::newRow("lao marks") << "ເງິນທອນ" << 6;
        QTest::newRow("empty") << "" << 0;
    }
    // Besides the width, the clusters must join back into the exact input and number one per cell,
    // so no character is dropped or reordered.
    void cells()
    {
        QFETCH(QString, text);
        QFETCH(int, cells);
        QCOMPARE(SlipCells::width(text), cells);
        QCOMPARE(SlipCells::clusters(text).join(QString()), text);
        QCOMPARE(int(SlipCells::clusters(text).size()), cells);
    }

    void wrap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cells");
        QTest::addColumn<QStringList>("lines");
        // "กาแฟเย็น" is 7 cells, so it fits in 10 unbroken. In the next row the text is 4 + 1 + 7
        // = 12 cells, so it breaks at the blank and the blank itself is dropped.
        QTest::newRow("fits") << "กาแฟเย็น" << 10 << QStringList{"กาแฟเย็น"};
        QTest::newRow("at the blank") << "น้ำดื่ม ขนาดใหญ่" << 10 << QStringList{"น้ำดื่ม", "ขนาดใหญ่"};
        // A word longer than the line breaks between cells, the marks staying with their letter.
        QTest::newRow("long word") << "ที่นี่ที่นี่ที่นี่" << 4 << QStringList{"ที่นี่ที่นี่", "ที่นี่"};
        // Empty text yields one empty line, not an empty list.
        QTest::newRow("empty") << "" << 5 << QStringList{""};
    }
    void wrap()
    {
        QFETCH(QString, text);
        QFETCH(int, cells);
        QFETCH(QStringList, lines);
        QCOMPARE(SlipCells::wrap(text, cells), lines);
    }

    // The three-pass lines: letters, the first mark above, a tone over an upper vowel, the marks
    // below, each in the cell of its letter.
    void markLines_data()
    {
        // Each of the four strings is exactly one character per cell of the text. A tone goes on
        // the top line only when an upper vowel already fills the upper line of that cell;
        // otherwise it sits on the upper line itself.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("lower");
        QTest::newRow("tone over upper vowel") << "ที่นี่"
                                               << "่่"
                                               << "ีี"
                                               << "ทน"
                                               << "  ";
        QTest::newRow("tone alone") << "ก่อน"
                                    << "   "
                                    << "่  "
                                    << "กอน"
                                    << "   ";
        QTest::newRow("lower vowel and tone") << "ปู่ กุ้ง"
                                              << "    "
                                              << "่ ้ "
                                              << "ป กง"
                                              << "ู ุ ";
        QTest::newRow("sara am") << "น้ำ"
                                 << "  "
                                 << "้ "
                                 << "นำ"
                                 << "  ";
        QTest::newRow("latin") << "A 1"
                               << "   "
                               << "   "
                               << "A 1"
                               << "   ";
    }
    // The comparison is exact, trailing blanks included, so every line must be padded to the full
    // cell count.
    void markLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, top);
        QFETCH(QString, upper);
        QFETCH(QString, base);
        QFETCH(QString, lower);
        const SlipCells::MarkLines m = SlipCells::splitMarks(text);
        QCOMPARE(m.top, top);
        QCOMPARE(m.upper, upper);
        QCOMPARE(m.base, base);
        QCOMPARE(m.lower, lower);
    }

    // The two loops cover U+0E01–U+0E3A and U+0E3F–U+0E5B, skipping the code points between them,
    // and then add ASCII text that must pass through unchanged.
    void thaiCodeRoundTrip()
    {
        QString all;
        for (ushort u = 0x0E01; u <= 0x0E3A; ++u)
            all.append(QChar(u));
        for (ushort u = 0x0E3F; u <= 0x0E5B; ++u)
            all.append(QChar(u));
        all += QStringLiteral(" ABC 1,234.00");
        const QByteArray code = SlipCells::toThaiCode(all);
        // One byte per character. Both checked bytes (U+0E01→0xA1, U+0E5B→0xFB) differ from their
        // code points by the same offset.
        QCOMPARE(code.size(), all.size());
        QCOMPARE(uchar(code.at(0)), uchar(0xA1)); // ko kai
        QCOMPARE(uchar(SlipCells::toThaiCode(QStringLiteral("๛")).at(0)), uchar(0xFB));
        QCOMPARE(SlipCells::fromThaiCode(code), all);
        // Characters with no Thai byte, here a Lao letter and the euro sign, each become a single
        // '?'.
        QCOMPARE(SlipCells::toThaiCode(QStringLiteral("ກ€")), QByteArray("??"));
    }

    // The slip on both rolls in every mode, written out and read back as a printer takes it.
    void slipStream_data()
    {
        QTest::addColumn<int>("roll");
        QTest::addColumn<int>("lines");
        QTest::addColumn<ReceiptProfile::ThaiMode>("mode");
        // Twelve rows in all: two roll widths × a short and a long bill × three text modes.
        for (int roll : {58, 80}) {
            for (int lines : {3, 40}) {
                QTest::addRow("%d mm, %d lines, native", roll, lines)
                    << roll << lines << ReceiptProfile::ThaiMode::Native;
                QTest::addRow("%d mm, %d lines, three-pass", roll, lines)
                    << roll << lines << ReceiptProfile::ThaiMode::ThreePass;
                QTest::addRow("%d mm, %d lines, image", roll, lines)
                    << roll << lines << ReceiptProfile::ThaiMode::Image;
            }
        }
    }
    void slipStream()
    {
        QFETCH(int, roll);
        QFETCH(int, lines);
        QFETCH(ReceiptProfile::ThaiMode, mode);
        ReceiptProfile p = ReceiptProfile::forRoll(roll);
        p.thaiMode = mode;
        // Set so the asserts can check that exactly this one code-page selection reaches the
        // stream.
        p.codePage = 21;
        const DocumentPrintData bill = fixtureBill(lines);
        const ReceiptSlip slip = ReceiptLayout::counterSlip(bill, p.cells());
        const EscPosReader r(ReceiptEncoder::slip(slip, p));

        QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join(QLatin1Char('\n'))));
        // The stream must start with init and end with the cut, with nothing after it.
        QCOMPARE(r.events.first(), QStringLiteral("init"));
        QCOMPARE(r.events.last(), QStringLiteral("cut"));
        QCOMPARE(r.cuts, 1);
        QVERIFY(!r.fullCut);
        QCOMPARE(r.cutFeed, 0); // the cut follows the content at once
        QVERIFY(r.pulses.isEmpty());
        // The payload is rebuilt from the header's SUM_TOTAL rather than copied from
        // context.paymentQr, so this also checks that the fixture's total and QR agree.
        const QString payload = fixturePayload(PrintText::number(bill.header, QStringLiteral("SUM_TOTAL")));
        if (mode == ReceiptProfile::ThaiMode::Image) {
            // In image mode the whole slip, QR included, is one raster as wide as the roll's dots,
            // with no text lines.
            QVERIFY(r.lines.isEmpty());
            QCOMPARE(r.rasters.size(), 1);
            QCOMPARE(r.rasters.first().width(), p.dots());
            // RANKHA_SLIP_PNG=DIR keeps the pictures to look at.
            if (qEnvironmentVariableIsSet("RANKHA_SLIP_PNG"))
                r.rasters.first().save(QStringLiteral("%1/slip-%2mm-%3.png")
                                           .arg(qEnvironmentVariable("RANKHA_SLIP_PNG"))
                                           .arg(roll)
                                           .arg(lines));
            // A lower bound on the picture height, proportional to the number of text lines, so
            // rows cannot vanish from the rendered image unnoticed.
            QVERIFY(r.rasters.first().height() > slipTexts(slip).size() * p.cellDots() * 3);
            QCOMPARE(readQr(r.rasters.first()), payload);
            return;
        }
        // The remaining modes send text, so the code page and a native QR command must be present
        // and no raster at all.
        QCOMPARE(r.codePages, QList<int>{21});
        QVERIFY(r.rasters.isEmpty());
        QCOMPARE(r.qrs, QList<QByteArray>{payload.toUtf8()});
        // The text reads back as the slip says it, and no line is wider than the roll.
        const QStringList back = r.composed();
        QCOMPARE(back, slipTexts(slip));
        for (const QString &l : back)
            QVERIFY2(SlipCells::width(l) <= p.cells(), qPrintable(l));
        // Every line of the bill is there, its amount whole at the right edge.
        for (const QVariantMap &line : bill.lines) {
            // Each amount is formatted #,##0.00, e.g. 12415 → "12,415.00". A match needs a blank
            // before it and the line's width equal to the roll's cells, meaning the amount is
            // right-aligned and not split.
            const QString amount =
                FormatFloat(QStringLiteral("#,##0.00"), line.value(QStringLiteral("PRICE")).toDouble());
            QVERIFY(std::any_of(back.begin(), back.end(), [&](const QString &l) {
                return l.endsWith(QLatin1Char(' ') + amount) && SlipCells::width(l) == p.cells();
            }));
        }
        if (mode == ReceiptProfile::ThaiMode::ThreePass) {
            // Each printed line holds one character per cell: the marks stand on lines of their own.
            for (const QByteArray &printed : [&] {
                     QList<QByteArray> b;
                     for (const auto &l : r.lines)
                         b << l.bytes;
                     return b;
                 }())
                QVERIFY(SlipCells::toThaiCode(SlipCells::fromThaiCode(printed)).size() <= p.cells());
            // The mark lines add printed lines, so three-pass must print more lines than it
            // composes; the other modes print one per slip line.
            QVERIFY(r.lines.size() > back.size());
        } else {
            QCOMPARE(r.lines.size(), back.size());
        }
    }

    void longNameWrapsUnderItsColumn()
    {
        const ReceiptProfile p = ReceiptProfile::forRoll(58);
        // Two rows make row 2 the long name with qty 2 and 12415.00. The 58 mm profile's cells()
        // sets how far the name column reaches.
        const ReceiptSlip slip = ReceiptLayout::counterSlip(fixtureBill(2), p.cells());
        const QStringList t = slipTexts(slip);
        if (qEnvironmentVariableIsSet("RANKHA_SHOW_SLIP"))
            qInfo().noquote() << slip.plainText();
        // Rows come after the header lines, so the match must have an index above 0.
        const int first = int(t.indexOf(QRegularExpression(QStringLiteral("2 น้ำดื่ม.*"))));
        QVERIFY(first > 0);
        QVERIFY(t.at(first).endsWith(QStringLiteral("12,415.00")));
        QCOMPARE(SlipCells::width(t.at(first)), p.cells());
        // The rest of the name stands under the name column, without an amount.
        QVERIFY(t.at(first + 1).startsWith(QStringLiteral("  ")));
        QVERIFY(!t.at(first + 1).startsWith(QStringLiteral("   ")));
        QVERIFY(!t.at(first + 1).contains(QLatin1Char('.')));
        // The quantity prefix and the amount are stripped, the two parts are rejoined, and the
        // result is compared word by word with the full name, so words are never cut across the
        // break.
        QString joined = t.at(first).mid(2);
        joined.chop(QStringLiteral("12,415.00").size());
        QCOMPARE((joined.trimmed() + QLatin1Char(' ') + t.at(first + 1).trimmed())
                     .split(QLatin1Char(' '), Qt::SkipEmptyParts),
                 QStringLiteral("น้ำดื่มตราช้าง ขนาดใหญ่ ที่นี่ราคาพิเศษสุด").split(QLatin1Char(' ')));
    }

    void totalsAndPayment()
    {
        DocumentPrintData bill = fixtureBill(3);
        // A width of 32 is passed straight in; the layout checked here needs no profile.
        const ReceiptSlip slip = ReceiptLayout::counterSlip(bill, 32);
        const QString text = slip.plainText();
        QVERIFY(text.contains(QStringLiteral("POSA1000007")));
        QVERIFY(text.contains(QStringLiteral("03/03/2024")));
        QVERIFY(text.contains(QStringLiteral("คุณมานี มีสุข")));
        QVERIFY(text.contains(QStringLiteral("รับมา")));
        QVERIFY(text.contains(QStringLiteral("เงินทอน")));
        // A reprint carries no payment.
        bill.context.cashPayment = false;
        const QString reprint = ReceiptLayout::counterSlip(bill, 32).plainText();
        QVERIFY(!reprint.contains(QStringLiteral("รับมา")));
        QVERIFY(reprint.contains(QStringLiteral("รวมเงิน")));
        // Without a PromptPay ID there is no QR.
        bill.context.paymentQr.clear();
        // This check treats any '[' in plainText as the QR's place on the slip.
        QVERIFY(!ReceiptLayout::counterSlip(bill, 32).plainText().contains(QLatin1Char('[')));
    }

    // Lao has no code page on the roll printers: such a slip always prints as a picture.
    void laoPrintsAsPicture_data()
    {
        QTest::addColumn<ReceiptProfile::ThaiMode>("mode");
        QTest::newRow("native") << ReceiptProfile::ThaiMode::Native;
        QTest::newRow("three-pass") << ReceiptProfile::ThaiMode::ThreePass;
    }
    void laoPrintsAsPicture()
    {
        QFETCH(ReceiptProfile::ThaiMode, mode);
        ReceiptProfile p = ReceiptProfile::forRoll(80);
        p.thaiMode = mode;
        // Bill language "2" gives the Lao captions that the next line looks for.
        const ReceiptSlip slip = ReceiptLayout::counterSlip(fixtureBill(3, QStringLiteral("2")), p.cells());
        QVERIFY(slip.plainText().contains(QStringLiteral("ເງິນທອນ")));
        // modeFor overrides both text modes with Image once the slip holds Lao; 576 is the 80 mm
        // roll's dot width.
        QCOMPARE(ReceiptEncoder::modeFor(p, slip), ReceiptProfile::ThaiMode::Image);
        const EscPosReader r(ReceiptEncoder::slip(slip, p));
        QVERIFY(r.errors.isEmpty());
        QVERIFY(r.lines.isEmpty());
        QCOMPARE(r.rasters.size(), 1);
        QCOMPARE(r.rasters.first().width(), 576);
        if (qEnvironmentVariableIsSet("RANKHA_SLIP_PNG"))
            r.rasters.first().save(QStringLiteral("%1/slip-lao-%2.png")
                                       .arg(qEnvironmentVariable("RANKHA_SLIP_PNG"), QTest::currentDataTag()));
    }

    void qrInsideTheRaster()
    {
        ReceiptProfile p = ReceiptProfile::forRoll(58);
        // In raster QR mode no native QR command may be sent; the QR must come back out of the
        // single 384-dot picture of the 58 mm roll.
        p.qr = ReceiptProfile::QrMode::Raster;
        const DocumentPrintData bill = fixtureBill(3);
        const EscPosReader r(ReceiptEncoder::slip(ReceiptLayout::counterSlip(bill, p.cells()), p));
        QVERIFY(r.errors.isEmpty());
        QVERIFY(r.qrs.isEmpty());
        QCOMPARE(r.rasters.size(), 1);
        QCOMPARE(r.rasters.first().width(), 384);
        QCOMPARE(readQr(r.rasters.first()), bill.context.paymentQr);
    }

    void drawerPulseWithTheSlip_data()
    {
        QTest::addColumn<int>("pin");
        QTest::addColumn<int>("onMs");
        QTest::addColumn<int>("offMs");
        QTest::newRow("pin 2") << 2 << 100 << 200;
        QTest::newRow("pin 5") << 5 << 50 << 500;
    }
    void drawerPulseWithTheSlip()
    {
        QFETCH(int, pin);
        QFETCH(int, onMs);
        QFETCH(int, offMs);
        ReceiptProfile p = ReceiptProfile::forRoll(80);
        p.drawerPin = pin;
        p.drawerOnMs = onMs;
        p.drawerOffMs = offMs;
        // The third argument asks for a drawer pulse with the slip. It must carry the profile's
        // pin and both timings unchanged.
        const EscPosReader r(ReceiptEncoder::slip(ReceiptLayout::counterSlip(fixtureBill(3), p.cells()), p, true));
        QCOMPARE(r.pulses.size(), 1);
        QCOMPARE(r.pulses.first().pin, pin);
        QCOMPARE(r.pulses.first().onMs, onMs);
        QCOMPARE(r.pulses.first().offMs, offMs);
        // drawer() alone produces just the pulse: no text and no cut.
        const EscPosReader only(ReceiptEncoder::drawer(p));
        QCOMPARE(only.pulses.size(), 1);
        QCOMPARE(only.lines.size(), 0);
        QCOMPARE(only.cuts, 0);
    }

    void cutAndMargin_data()
    {
        QTest::addColumn<int>("cut");
        QTest::addColumn<int>("cuts");
        QTest::addColumn<bool>("full");
        QTest::newRow("partial") << int(ReceiptProfile::Cut::Partial) << 1 << false;
        QTest::newRow("full") << int(ReceiptProfile::Cut::Full) << 1 << true;
        QTest::newRow("none") << int(ReceiptProfile::Cut::None) << 0 << false;
    }
    void cutAndMargin()
    {
        QFETCH(int, cut);
        QFETCH(int, cuts);
        QFETCH(bool, full);
        ReceiptProfile p = ReceiptProfile::forRoll(80);
        // The Cut value goes through an int column and back into the enum. None must yield no cut,
        // and the left margin must be sent exactly once.
        p.cut = ReceiptProfile::Cut(cut);
        p.leftMargin = 16;
        const EscPosReader r(ReceiptEncoder::slip(ReceiptLayout::counterSlip(fixtureBill(3), p.cells()), p));
        QCOMPARE(r.cuts, cuts);
        QCOMPARE(r.fullCut, full);
        QCOMPARE(r.margins, QList<int>{16});
    }

    void testPage_data()
    {
        QTest::addColumn<int>("roll");
        QTest::addColumn<ReceiptProfile::ThaiMode>("mode");
        QTest::newRow("58 native") << 58 << ReceiptProfile::ThaiMode::Native;
        QTest::newRow("80 three-pass") << 80 << ReceiptProfile::ThaiMode::ThreePass;
        QTest::newRow("80 image") << 80 << ReceiptProfile::ThaiMode::Image;
    }
    void testPage()
    {
        QFETCH(int, roll);
        QFETCH(ReceiptProfile::ThaiMode, mode);
        ReceiptProfile p = ReceiptProfile::forRoll(roll);
        p.thaiMode = mode;
        // The test page is built from the profile alone, with no bill.
        const EscPosReader r(ReceiptEncoder::testPage(p));
        QVERIFY2(r.errors.isEmpty(), qPrintable(r.errors.join(QLatin1Char('\n'))));
        QList<int> fonts;
        for (const auto &l : r.lines)
            fonts << l.font;
        // The page must print in both font A (0) and font B (1), with a ruler per font whose
        // length equals that font's chars per line.
        QVERIFY(fonts.contains(0) && fonts.contains(1));
        const QStringList t = r.composed();
        QVERIFY(t.contains(QStringLiteral("Font A %1").arg(p.charsA)));
        QVERIFY(t.contains(QStringLiteral("Font B %1").arg(p.charsB)));
        // The rulers are as long as each font's line.
        QVERIFY(std::any_of(t.begin(), t.end(), [&](const QString &l) {
            return l.size() == p.charsA && l.startsWith(QStringLiteral("1234"));
        }));
        QVERIFY(std::any_of(t.begin(), t.end(), [&](const QString &l) {
            return l.size() == p.charsB && l.startsWith(QStringLiteral("1234"));
        }));
        if (mode == ReceiptProfile::ThaiMode::Image) {
            // The sample and the QR, one picture after the other.
            QVERIFY(!r.rasters.isEmpty());
            QCOMPARE(r.rasters.last().width(), p.dots());
            // In image mode the QR is the last picture, after the sample; in text modes it is sent
            // as a native QR command with the same text.
            QCOMPARE(readQr(r.rasters.last()), QStringLiteral("RANKHA TEST %1 mm").arg(roll));
        } else {
            // The Thai sample reads back whole over its lines.
            QVERIFY(t.join(QString())
                        .remove(QLatin1Char(' '))
                        .contains(QString(ReceiptLayout::thaiSample()).remove(QLatin1Char(' '))));
            QCOMPARE(r.qrs, QList<QByteArray>{QStringLiteral("RANKHA TEST %1 mm").arg(roll).toUtf8()});
        }
        QCOMPARE(r.cuts, 1);
    }

    // Without a PromptPay ID the slip carries the shop's fixed QR picture, as the page slip
    // does, when there is one; a missing one leaves no place.
    void fixedPictureWithoutPromptPay_data()
    {
        QTest::addColumn<bool>("pictureFile");
        QTest::addColumn<ReceiptProfile::ThaiMode>("mode");
        QTest::newRow("picture, code page") << true << ReceiptProfile::ThaiMode::Native;
        QTest::newRow("picture, picture mode") << true << ReceiptProfile::ThaiMode::Image;
        QTest::newRow("no picture") << false << ReceiptProfile::ThaiMode::Native;
    }
    void fixedPictureWithoutPromptPay()
    {
        QFETCH(bool, pictureFile);
        QFETCH(ReceiptProfile::ThaiMode, mode);
        QTemporaryDir root;
        const QString before = Paths::root();
        // The fixed picture is looked up under Paths, so the root is pointed at a fresh directory
        // with the folder created before the picture is saved there.
        Paths::setRoot(root.path());
        QDir(root.path()).mkpath(QStringLiteral("ruvozera8"));
        if (pictureFile)
            QVERIFY(ReceiptEncoder::renderQr(QStringLiteral("SHOP FIXED QR"), 200).save(DocumentLayouts::qrCodePath()));
        DocumentPrintData bill = fixtureBill(3);
        // Clearing the PromptPay payload makes the slip fall back to the fixed picture when one
        // exists.
        bill.context.paymentQr.clear();
        ReceiptProfile p = ReceiptProfile::forRoll(80);
        p.thaiMode = mode;
        const ReceiptSlip slip = ReceiptLayout::counterSlip(bill, p.cells());
        // The previous root is restored once the slip is laid out, so later tests see the usual
        // paths.
        Paths::setRoot(before);
        const EscPosReader r(ReceiptEncoder::slip(slip, p));
        QVERIFY(r.errors.isEmpty());
        QVERIFY(r.qrs.isEmpty());
        // With no picture file there is neither a QR command nor a raster, so the QR leaves no
        // gap.
        if (!pictureFile) {
            QVERIFY(r.rasters.isEmpty());
            return;
        }
        // In both the code-page and the picture modes, the fixed picture arrives as exactly one
        // full-width raster.
        QCOMPARE(r.rasters.size(), 1);
        QCOMPARE(r.rasters.first().width(), 576);
        QCOMPARE(readQr(r.rasters.first()), QStringLiteral("SHOP FIXED QR"));
    }

    // The date's caption stands also when the date is not printed.
    void hiddenDate()
    {
        DocumentPrintData bill = fixtureBill(3);
        // Here hideDate "0" is the setting that drops the date value while keeping its caption.
        bill.settings.hideDate = QStringLiteral("0");
        const QString text = ReceiptLayout::counterSlip(bill, 48).plainText();
        QVERIFY(text.contains(QStringLiteral("วันที่ :")));
        QVERIFY(!text.contains(QStringLiteral("03/03/2024")));
    }

    void profileRoundTrip()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("receipt_printer.ini"));
        // No file: the 80 mm defaults, no connection.
        const ReceiptProfile none = ReceiptProfile::load(file);
        QVERIFY(!none.direct());
        QCOMPARE(none.cells(), 48);
        ReceiptProfile p = ReceiptProfile::forRoll(58);
        p.connection = ReceiptProfile::Connection::Network;
        p.host = QStringLiteral("192.168.1.50");
        p.tcpPort = 9101;
        p.thaiMode = ReceiptProfile::ThaiMode::ThreePass;
        p.codePage = 255;
        p.cut = ReceiptProfile::Cut::Full;
        p.drawerKick = true;
        p.drawerPin = 5;
        p.qr = ReceiptProfile::QrMode::Raster;
        p.fontB = 1;
        p.leftMargin = 8;
        // An empty optional from save() means the file was written.
        QCOMPARE(p.save(file), std::optional<QString>());
        const ReceiptProfile back = ReceiptProfile::load(file);
        QCOMPARE(back.connection, p.connection);
        QCOMPARE(back.host, p.host);
        QCOMPARE(back.tcpPort, 9101);
        // The roll width is saved and the derived sizes follow from it on load: 384 dots and 32 or
        // 42 chars. cells() equals charsB because fontB was set.
        QCOMPARE(back.rollMm, 58);
        QCOMPARE(back.dots(), 384);
        QCOMPARE(back.charsA, 32);
        QCOMPARE(back.charsB, 42);
        QCOMPARE(back.cells(), 42);
        QCOMPARE(back.thaiMode, p.thaiMode);
        QCOMPARE(back.codePage, 255);
        QCOMPARE(back.cut, p.cut);
        QVERIFY(back.drawerKick);
        QCOMPARE(back.drawerPin, 5);
        QCOMPARE(back.qr, p.qr);
        QCOMPARE(back.leftMargin, 8);
    }

    void profileProblems_data()
    {
        QTest::addColumn<int>("connection");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("fine");
        QTest::newRow("none") << int(ReceiptProfile::Connection::None) << "" << true;
        QTest::newRow("network without host") << int(ReceiptProfile::Connection::Network) << "" << false;
        QTest::newRow("network") << int(ReceiptProfile::Connection::Network) << "printer.local" << true;
        QTest::newRow("queue without name") << int(ReceiptProfile::Connection::Queue) << " " << false;
        QTest::newRow("device without file") << int(ReceiptProfile::Connection::Device) << "" << false;
    }
    void profileProblems()
    {
        QFETCH(int, connection);
        QFETCH(QString, value);
        QFETCH(bool, fine);
        ReceiptProfile p;
        p.connection = ReceiptProfile::Connection(connection);
        // All three targets get the same value, so only the chosen connection decides which one
        // problem() checks. A queue name of one blank counts as missing, and no connection is fine
        // even with empty fields.
        p.host = p.queue = p.device = value;
        QCOMPARE(!p.problem().has_value(), fine);
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because this Q_OBJECT class is declared in
// a .cpp file.
QTEST_MAIN(TestReceipt)
#include "tst_receipt.moc"
