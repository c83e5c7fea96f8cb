// The printed credit note read back from its PDF: the title by the original's tax kind, seller
// and buyer with their tax lines, the original's number and date, the values and the reason.

#include "CreditNoteShop.h"
#include "PdfText.h"
#include "TestShop.h"

#include "core/Database.h"
#include "print/DocumentPrinter.h"
#include "print/Report.h"
#include "sales/CreditNoteSession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace CreditNoteShop;

namespace {

// Sets one column of the tanisys row with of_id 1. The column name is pasted into the statement
// text, so only a column name belongs there; the value goes in bound as :v.
void setSetting(Database &db, const char *column, const QString &value)
{
    db.exec(QStringLiteral("UPDATE tanisys SET %1 = :v WHERE of_id = 1").arg(QLatin1String(column)),
            {{QStringLiteral("v"), value}});
}

// A flat-rate sale of 4 x A in lot L1 at 100.00 on 04/03/2024.
const QString FlatOriginal = QStringLiteral("IVFL1000001");

// Seeds a second original beside the one add() writes. It has tax_rate 0 and tax 0, so its credit
// notes load with vatDocument false and print under the goods-returned title.
void addFlatSale(Database &db)
{
    db.exec(QStringLiteral(
                "INSERT INTO invoice (inv_no, inv_type, inv_date, cust_no, cust_name, cust_card, tax_rate, total, "
                "discount, after_discount, tax, sum_total, ret_no) VALUES (:no, '1', '04/03/2024', 'C1', "
                "'บริษัท ก จำกัด', '', 0, 400, 0, 400, 0, 400, '')"),
            {{QStringLiteral("no"), FlatOriginal}});
    // One line of 4 x A in lot L1 at 100.00 matches the header's total of 400. The flat-rate
    // credit note below takes a unit back from this lot.
    db.exec(
        QStringLiteral("INSERT INTO invoice1 (inv_no, pro_no, pro_name, attrib, pro_qty, pro_unit, unit_price, price, "
                       "cut_stock, stk_post) VALUES (:no, 'A', 'สินค้า A', 'L1', 4, 'ชิ้น', 100, 400, '1', 1)"),
        {{QStringLiteral("no"), FlatOriginal}});
}

} // namespace

// Each slot builds its own TestShop and connection, so no data carries over from one slot or data
// row to the next.
class TestCreditNotePrint : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the lang_bill setting, whether the original carries VAT, and the strings that
    // must all appear on the PDF's first page.
    void onPaper_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("vat");
        QTest::addColumn<QStringList>("wanted");
        // VAT: 3 x A sold for 300.00 of 400.00; 1 x B (50.00) came back earlier; now 2 x A:
        // 400.00 - 50.00 - 200.00 = 150.00 correct, VAT 14.00 on the difference.
        // The seller's tax id, the buyer's (from the original's header), and the branch words.
        const QStringList common{
            QStringLiteral("0105559999999"), QStringLiteral("0105551234567"), Original,
            QStringLiteral("03/03/2024"),    QStringLiteral("CNVA9000002"),   QStringLiteral("400.00"),
            QStringLiteral("50.00"),         QStringLiteral("150.00"),        QStringLiteral("200.00"),
            QStringLiteral("14.00"),         QStringLiteral("214.00")};
        // With lang_bill "0" the captions are Thai only. This row also expects the buyer's name
        // and the reason typed in the request.
        QTest::newRow("VAT, Thai") << "0" << true
                                   << (common
                                       + QStringList{QStringLiteral("ใบลดหนี้"), QStringLiteral("มูลค่าที่ถูกต้อง"),
                                                     QStringLiteral("ผลต่าง"), QStringLiteral("สินค้าชำรุด"),
                                                     QStringLiteral("บริษัท ก จำกัด")});
        // With lang_bill "1" the Thai title is followed by its English, joined by " / ".
        QTest::newRow("VAT, English") << "1" << true
                                      << (common
                                          + QStringList{QStringLiteral("ใบลดหนี้ / Credit Note"),
                                                        QStringLiteral("Correct value"), QStringLiteral("Difference"),
                                                        QStringLiteral("Tax ID")});
        // The one note saved here is the first, hence CNVA9000001. Taking 1 x 100.00 off 400.00
        // gives a correct value of 300.00 and a difference of 100.00, with no VAT figures.
        QTest::newRow("flat rate, Thai") << "0" << false
                                         << QStringList{QStringLiteral("ใบรับคืนสินค้า"), FlatOriginal,
                                                        QStringLiteral("04/03/2024"), QStringLiteral("CNVA9000001"),
                                                        QStringLiteral("400.00"),     QStringLiteral("300.00"),
                                                        QStringLiteral("100.00")};
        QTest::newRow("flat rate, English") << "1" << false
                                            << QStringList{QStringLiteral("ใบรับคืนสินค้า / Goods Returned"), FlatOriginal,
                                                           QStringLiteral("Correct value"), QStringLiteral("300.00")};
    }
    void onPaper()
    {
        QFETCH(QString, lang);
        QFETCH(bool, vat);
        QFETCH(QStringList, wanted);
        TestShop shop;
        auto db = shop.connect();
        add(*db);
        addFlatSale(*db);
        setSetting(*db, "of_name", QStringLiteral("ร้านรุ่งเรืองพาณิชย์"));
        setSetting(*db, "of_taxid", QStringLiteral("0105559999999"));
        setSetting(*db, "lang_bill", lang);
        CreditNoteSession s(*db);
        // Every request returns a single line, carries the same reason and is dated 05/03/2024,
        // after both originals.
        auto request = [](const QString &original, const QString &pro, const QString &lot, double qty) {
            CreditRequest r;
            r.original = original;
            r.returns = {{pro, lot, m(qty)}};
            r.reason = QStringLiteral("สินค้าชำรุด");
            r.date = QStringLiteral("05/03/2024");
            r.time = QStringLiteral("10:00:00");
            return r;
        };
        QString number;
        if (vat) {
            // This earlier credit of 1 x B takes CNVA9000001 and makes the 50.00 already credited
            // that the second note must print. The note checked is therefore CNVA9000002.
            QVERIFY(s.save(request(Original, QStringLiteral("B"), QStringLiteral("L2"), 1)).ok());
            number = s.save(request(Original, QStringLiteral("A"), QStringLiteral("L1"), 2)).number;
        } else {
            number = s.save(request(FlatOriginal, QStringLiteral("A"), QStringLiteral("L1"), 1)).number;
        }
        // An empty number means the save was refused.
        QVERIFY(!number.isEmpty());

        DocumentPrinter printer(*db);
        // The data is loaded and laid out here without printing, so the layout's texts can be
        // checked before any PDF is made.
        const std::optional<CreditNotePrintData> data = printer.loadCreditNote(number);
        QVERIFY(data);
        QCOMPARE(data->vatDocument, vat);
        auto report = CreditNoteLayout::build(*data);
        report->prepare();
        QCOMPARE(report->pageCount(), 1);
        const QString texts = report->pageTexts(0).join(QLatin1Char('|'));
        // Comparing with vat checks both ways. A VAT note must carry the credit-note title and a
        // flat-rate note must not; the goods-returned title is checked the other way round.
        QVERIFY2(vat == texts.contains(QStringLiteral("ใบลดหนี้")), qPrintable(texts));
        QVERIFY2(vat != texts.contains(QStringLiteral("ใบรับคืนสินค้า")), qPrintable(texts));
        // The seller's head-office words stand beside its tax id.
        QVERIFY2(texts.contains(QStringLiteral("0105559999999")) && texts.contains(QStringLiteral("สำนักงานใหญ่")),
                 qPrintable(texts));

        // The temporary directory and the PDF in it are removed when the test ends. Setting
        // RANKHA_KEEP_PRINTS to a directory copies the file there first, named by language and
        // kind.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("credit.pdf"));
        QVERIFY(report->exportPdf(pdf));
        const QString onPaper = readableThai(pdfPageText(pdf, 1));
        // Strings are looked for in the text read back from the exported PDF, not in the layout,
        // so anything lost in the export fails here. Each string is checked on its own, so the
        // message names the missing one.
        for (const QString &w : wanted)
            QVERIFY2(onPaper.contains(w), qPrintable(w + QStringLiteral(" not in the PDF: ") + onPaper));
        // What comes back prints as a positive figure.
        QVERIFY2(!onPaper.contains(QStringLiteral("-200.00")) && !onPaper.contains(QStringLiteral("-100.00")),
                 qPrintable(onPaper));
        const QString keep = qEnvironmentVariable("RANKHA_KEEP_PRINTS");
        if (!keep.isEmpty())
            QFile::copy(pdf, QDir(keep).filePath(QStringLiteral("creditnote-%1-%2.pdf")
                                                     .arg(lang, vat ? QStringLiteral("vat") : QStringLiteral("flat"))));
    }

    // A counter bill keeps no amount after its discount: the paper takes its total less the
    // discount as the original value (400.00 - 10.00), and a quarter of it comes back.
    void counterBillOriginalValue()
    {
        TestShop shop;
        auto db = shop.connect();
        add(*db);
        const QString bill = QStringLiteral("POS11000001");
        // The header gives total 400, discount 10 and sum_total 390, but fills no after_discount
        // column.
        db->exec(QStringLiteral("INSERT INTO invoice (inv_no, inv_type, inv_date, inv_time, cust_no, tax_rate, total,"
                                " discount, tax, sum_total, ret_no) VALUES (:no, '1', '04/03/2024', '10:00:00', 'C1',"
                                " 0, 400, 10, 0, 390, '')"),
                 {{QStringLiteral("no"), bill}});
        // Unlike the flat sale's line, this line row also fills its own total.
        db->exec(QStringLiteral("INSERT INTO invoice1 (inv_no, pro_no, pro_name, attrib, pro_qty, pro_unit, unit_price,"
                                " price, total, cut_stock, stk_post) VALUES (:no, 'A', 'สินค้า A', 'L1', 4, 'ชิ้น', 100,"
                                " 400, 400, '1', 1)"),
                 {{QStringLiteral("no"), bill}});
        CreditRequest r;
        r.original = bill;
        r.returns = {{QStringLiteral("A"), QStringLiteral("L1"), m(1)}};
        r.reason = QStringLiteral("สินค้าชำรุด");
        r.date = QStringLiteral("05/03/2024");
        r.time = QStringLiteral("10:00:00");
        const CreditNoteSession::Result saved = CreditNoteSession(*db).save(r);
        QVERIFY2(saved.ok(), qPrintable(CreditNoteSession::message(saved)));
        const std::optional<CreditNotePrintData> data = DocumentPrinter(*db).loadCreditNote(saved.number);
        QVERIFY(data);
        // Worked through: the original value is 400 - 10 = 390. One of 4 units back gives 390 / 4
        // = 97.5 as the difference, leaving 390 - 97.5 = 292.5 as the correct value.
        QCOMPARE(Money::fromDouble(data->originalValue), m(390));
        QCOMPARE(Money::fromDouble(data->difference), m(97.5));
        QCOMPARE(Money::fromDouble(data->correctValue()), m(292.5));
    }

    // Not a credit note, or a credit note whose original is gone: nothing to print.
    void nothingToPrint()
    {
        TestShop shop;
        auto db = shop.connect();
        add(*db);
        DocumentPrinter printer(*db);
        // Original is a sale, not a credit note, so nothing loads for it.
        QVERIFY(!printer.loadCreditNote(Original));
        // No document has this number, so both loading and printing report that nothing was found.
        QVERIFY(!printer.loadCreditNote(QStringLiteral("CNVA9000009")));
        QCOMPARE(printer.printCreditNote(QStringLiteral("CNVA9000009")), PrintOutcome::NotFound);
    }
};

// QTEST_MAIN, unlike the books test's QTEST_GUILESS_MAIN, creates a GUI application object before
// any slot runs.
QTEST_MAIN(TestCreditNotePrint)
#include "tst_creditnote_print.moc"
