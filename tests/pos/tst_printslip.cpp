/*
 * Checks counter slip printing. PrintSlip and BuildSlip read a bill and the shop settings row from
 * a TestShop database and lay out a 75 x 150 mm report. MakeSlipContext turns settings, a header
 * map, a customer map and a SlipPayment into the PrintContext the layout uses. For its lifetime,
 * ReportOutputGuard routes PrintSlip's output to a RecordingOutput, which records each call
 * (preview or print), the page size and every text drawn. BuildSlip's report is instead prepared
 * and read item by item. Settings are written with setSetting before the call, and shop.prompter
 * records and answers any question the print asks.
 */
#include "PdfText.h"
#include "RecordingOutput.h"
#include "TestShop.h"

#include "core/PosId.h"

#include "pos/PrintSlip.h"
#include "print/Barcode.h"
#include "print/Report.h"
#include "print/ReportOutput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Number of the flat bill addBill writes; printing any other number gives NotFound.
const QString Bill = QStringLiteral("POSA1000007");

// Writes one column of the shop settings row, of_id 1, that the slip reads. The column name is
// spliced into the SQL, so it must be an existing column; the value is bound.
void setSetting(Database &db, const QString &column, const QVariant &value)
{
    db.exec(QStringLiteral("update tanisys set %1 = :v where of_id = 1").arg(column), {{QStringLiteral(":v"), value}});
}

// A counter bill of two lines: 1 x 80.00 and 2 x 25.00, net 130.00.
void addBill(Database &db, const QString &no = Bill)
{
    // A customer row keyed M01, the cust_no the header below refers to.
    db.exec(
        QStringLiteral("insert into customer (cust_no, cust_name, cust_add1, cust_add2, cust_add4, cust_zip, cust_tel) "
                       "values ('M01', 'คุณมานี', '5 ซอยงามวงศ์', '', 'นนทบุรี', '11000', '089-000-1111')"));
    // Header of kind '1' with total and sum_total 130 and no tax, matching the lines below: 80 + 2
    // x 25 = 130.
    db.exec(QStringLiteral("insert into invoice (inv_no, inv_type, inv_date, cust_no, cust_name, total, discount, tax, "
                           "sum_total, due_date, cust_cre) values (:no, '1', '03/03/2024', 'M01', 'คุณมานี', 130, 0, 0, "
                           "130, '03/03/2024', '0')"),
            {{QStringLiteral(":no"), no}});
    db.exec(
        QStringLiteral("insert into invoice1 (inv_no, pro_no, pro_name, pro_qty, unit_price, price, stk_post) values "
                       "(:no, 'A1', 'กาแฟเย็น', 1, 80, 80, 1), (:no, 'B2', 'ขนมปัง', 2, 25, 50, 1)"),
        {{QStringLiteral(":no"), no}});
}

// Number of the VAT bill that addVatBill writes.
const QString VatBill = QStringLiteral("POSV2000007");

// A VAT shop (tax id valid, head office) and a counter bill of kind 2: 1 x 80.00 and 2 x 25.00,
// 130.00 with VAT 8.50 included.
void addVatBill(Database &db, const QString &taxId = QStringLiteral("0105551234567"))
{
    // HAVE_VAT "1" makes the shop a VAT shop, and OF_NO "000" makes it the head office.
    // abbreviatedTaxInvoice later overwrites OF_NO to print as a branch.
    setSetting(db, QStringLiteral("HAVE_VAT"), QStringLiteral("1"));
    setSetting(db, QStringLiteral("OF_NAME"), QStringLiteral("ร้านมีชัย"));
    setSetting(db, QStringLiteral("OF_TAXID"), taxId);
    setSetting(db, QStringLiteral("OF_TEL"), QStringLiteral("02-555-0101"));
    setSetting(db, QStringLiteral("OF_NO"), QStringLiteral("000"));
    // Kind '2' at 7 % with VAT included: 130 x 7 / 107 = 8.504..., stored as 8.5, and
    // after_discount is 130 - 8.5 = 121.5. cust_no '0' has no customer row here.
    db.exec(QStringLiteral(
                "insert into invoice (inv_no, inv_type, inv_date, cust_no, cust_name, tax_rate, total, discount, "
                "after_discount, tax, sum_total, due_date, cust_cre) values (:no, '2', '03/03/2024', '0', "
                "'เงินสด', 7, 130, 0, 121.5, 8.5, 130, '03/03/2024', '0')"),
            {{QStringLiteral(":no"), VatBill}});
    db.exec(
        QStringLiteral("insert into invoice1 (inv_no, pro_no, pro_name, pro_qty, unit_price, price, stk_post) values "
                       "(:no, 'A1', 'กาแฟเย็น', 1, 80, 80, 1), (:no, 'B2', 'ขนมปัง', 2, 25, 50, 1)"),
        {{QStringLiteral(":no"), VatBill}});
}

} // namespace

class TestPrintSlip : public QObject
{
    Q_OBJECT

private slots:
    void paymentOnlyOnTheSlipOfAFinishedBill_data()
    {
        QTest::addColumn<bool>("justFinished");
        QTest::newRow("just finished") << true;
        QTest::newRow("reprint") << false;
    }
    // The bill, its lines and totals print on a first print and a reprint alike. Only the payment
    // rows depend on justFinished.
    void paymentOnlyOnTheSlipOfAFinishedBill()
    {
        QFETCH(bool, justFinished);
        TestShop shop;
        auto db = shop.connect();
        addBill(*db);
        RecordingOutput out;
        ReportOutputGuard guard(&out);
        SlipPayment pay;
        pay.justFinished = justFinished;
        pay.cash = 200;
        pay.change = 70;
        pay.due = 130;
        QCOMPARE(PrintSlip(*db, Bill, pay), PrintOutcome::Previewed);
        QCOMPARE(out.calls, QStringList{QStringLiteral("preview")});
        // Always: the bill, its lines and totals on the 75 x 150 mm slip.
        QCOMPARE(out.pageSize.toSize(), QSizeF(Report::mmToUnits(75), Report::mmToUnits(150)).toSize());
        for (const QString &t : {Bill, QStringLiteral("03/03/2024"), QStringLiteral("คุณมานี"), QStringLiteral("กาแฟเย็น"),
                                 QStringLiteral("80.00"), QStringLiteral("50.00"), QStringLiteral("130.00"),
                                 QStringLiteral("ส่วนลด"), QStringLiteral("รวมเงิน")})
            QVERIFY2(out.texts.contains(t), qPrintable(t));
        // 200.00 and 70.00 are the cash and the change. They and their captions show only on the
        // slip of the bill just finished.
        QCOMPARE(out.texts.contains(QStringLiteral("รับมา")), justFinished);
        QCOMPARE(out.texts.contains(QStringLiteral("200.00")), justFinished);
        QCOMPARE(out.texts.contains(QStringLiteral("เงินทอน")), justFinished);
        QCOMPARE(out.texts.contains(QStringLiteral("70.00")), justFinished);
        // The payment page's exchange choice 0 shows no other currency.
        QVERIFY(!out.texts.join(QLatin1Char('|')).contains(QStringLiteral("= ")));
    }

    // With justFinished left unset, MakeSlipContext drops the payment. The context has no cash
    // payment, zero cash, change and due, and exchange choice "0", though the SlipPayment carries
    // 500, 20, 480 and choice "1".
    void reprintCarriesNoAmounts()
    {
        PrintSettings s;
        SlipPayment pay;
        pay.cash = 500;
        pay.change = 20;
        pay.due = 480;
        pay.exchangeChoice = QStringLiteral("1");
        const PrintContext c =
            MakeSlipContext(s, {{QStringLiteral("INV_NO"), Bill}}, {}, pay, QStringLiteral("pos_quick"));
        QVERIFY(!c.cashPayment);
        QCOMPARE(c.cash, 0.0);
        QCOMPARE(c.change, 0.0);
        QCOMPARE(c.due, 0.0);
        QCOMPARE(c.exchangeChoice, QStringLiteral("0"));
    }

    // The other-currency row names the currency of the payment page's choice: the shop's own
    // currency (kip when its bills are in Lao, baht otherwise) is choice 0, whatever the screen.
    void otherCurrencyRow_data()
    {
        // langque is the screen language and billLanguage is LANG_BILL; the row names read "0",
        // "1" and "2" as Thai, English and Lao. With bill language "2", choices 1 and 2 give THB
        // and USD; with any other, they give USD and LAK. The screen language never changes the
        // caption.
        QTest::addColumn<QString>("langque");
        QTest::addColumn<QString>("billLanguage");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("caption");
        QTest::newRow("th none") << "0"
                                 << "0"
                                 << "0"
                                 << "";
        QTest::newRow("th 1") << "0"
                              << "0"
                              << "1"
                              << "= USD";
        QTest::newRow("th 2") << "0"
                              << "0"
                              << "2"
                              << "= LAK";
        QTest::newRow("en screen, baht shop, 1") << "1"
                                                 << "0"
                                                 << "1"
                                                 << "= USD";
        QTest::newRow("en screen, baht shop, 2") << "1"
                                                 << "1"
                                                 << "2"
                                                 << "= LAK";
        QTest::newRow("en screen, kip shop, 1") << "1"
                                                << "2"
                                                << "1"
                                                << "= THB";
        QTest::newRow("lo 1") << "2"
                              << "2"
                              << "1"
                              << "= THB";
        QTest::newRow("lo 2") << "2"
                              << "2"
                              << "2"
                              << "= USD";
    }
    void otherCurrencyRow()
    {
        QFETCH(QString, langque);
        QFETCH(QString, billLanguage);
        QFETCH(QString, choice);
        QFETCH(QString, caption);
        TestShop shop;
        auto db = shop.connect();
        addBill(*db);
        setSetting(*db, QStringLiteral("LANGQUE"), langque);
        setSetting(*db, QStringLiteral("LANG_BILL"), billLanguage);
        SlipPayment pay;
        pay.justFinished = true;
        pay.exchangeChoice = choice;
        // The due of 3.71 differs from the bill total of 130, so the only row that can show it is
        // the other-currency row.
        pay.due = 3.71;
        pay.cash = 5;
        pay.change = 1.29;
        auto r = BuildSlip(*db, Bill, pay);
        QVERIFY(r);
        QStringList texts;
        for (int i = 0; i < r->pageCount(); ++i)
            texts << r->pageTexts(i);
        // The due shows exactly when a currency caption is expected, so choice "0" prints no
        // currency row at all.
        QCOMPARE(texts.contains(QStringLiteral("3.71")), !caption.isEmpty());
        // Each caption appears only when it is the expected one, so a second currency row would
        // also fail.
        for (const QString &c : {QStringLiteral("= USD"), QStringLiteral("= LAK"), QStringLiteral("= THB")})
            QCOMPARE(texts.contains(c), c == caption);
        // The bill language names the cash rows whatever the screen language.
        const QString received = billLanguage == QLatin1String("2")   ? QStringLiteral("ຮັບມາ")
                                 : billLanguage == QLatin1String("1") ? QStringLiteral("Cash")
                                                                      : QStringLiteral("รับมา");
        QVERIFY(texts.contains(received));
    }

    // The slip's QR keeps a quiet zone of four modules on every side: no text and no line of the
    // laid-out slip comes into it, in any bill language, with or without the payment rows.
    void qrKeepsItsQuietZone_data()
    {
        // Covers each bill language with the payment rows, plus a Thai reprint without them, since
        // the rows above the QR change with both.
        QTest::addColumn<QString>("billLanguage");
        QTest::addColumn<bool>("justFinished");
        QTest::newRow("Thai, paid") << "0" << true;
        QTest::newRow("English, paid") << "1" << true;
        QTest::newRow("Lao, paid") << "2" << true;
        QTest::newRow("Thai, reprint") << "0" << false;
    }
    void qrKeepsItsQuietZone()
    {
        QFETCH(QString, billLanguage);
        QFETCH(bool, justFinished);
        TestShop shop;
        auto db = shop.connect();
        addBill(*db);
        setSetting(*db, QStringLiteral("LANG_BILL"), billLanguage);
        // With a PromptPay id set, the slip is expected to carry a QR item named paymentQr; found
        // stays false otherwise.
        setSetting(*db, QStringLiteral("PROMPTPAY_ID"), QStringLiteral("0812345678"));
        SlipPayment pay;
        pay.justFinished = justFinished;
        pay.exchangeChoice = QStringLiteral("1");
        pay.due = 3.71;
        pay.cash = 200;
        pay.change = 70;
        auto r = BuildSlip(*db, Bill, pay);
        QVERIFY(r);
        // prepare lays the report out. pages() then holds each item with its final rect and, for a
        // barcode, the bars as drawn.
        r->prepare();
        bool found = false;
        for (const PreparedPage &page : r->pages()) {
            const PreparedItem *qr = nullptr;
            for (const PreparedItem &i : page.items) {
                if (i.item && i.item->name() == QLatin1String("paymentQr"))
                    qr = &i;
            }
            if (!qr)
                continue;
            found = true;
            QVERIFY(qr->barcode);
            // A module is the narrowest dark bar of the symbol (the timing rows alternate single
            // modules); the symbol is drawn square across the item.
            double narrowest = qr->barcode->size.width();
            for (const QRectF &bar : qr->barcode->bars)
                narrowest = std::min(narrowest, bar.width());
            // The symbol width over the narrowest bar gives the module count. A QR symbol is 17 +
            // 4 x version modules wide, 21 for version 1, so any other count means the narrowest
            // bar was not one module.
            const int modules = qRound(qr->barcode->size.width() / narrowest);
            QVERIFY2(modules >= 21 && (modules - 17) % 4 == 0, qPrintable(QString::number(modules)));
            // The zone is measured in page units: rect width over modules is one module on the
            // page. So 25 modules across 100 units give 4-unit modules and a 16-unit zone on each
            // side. That widened rect must also stay on the page, with no negative left or top.
            const double zone = 4 * qr->rect.width() / modules;
            const QRectF kept = qr->rect.adjusted(-zone, -zone, zone, zone);
            QVERIFY(kept.left() >= 0 && kept.top() >= 0);
            for (const PreparedItem &i : page.items) {
                if (&i == qr || !i.item)
                    continue;
                // Only texts and lines are checked; items of other kinds are skipped.
                if (i.item->kind() != ReportItem::Kind::Text && i.item->kind() != ReportItem::Kind::Line)
                    continue;
                // Touching edges count; a line is a rectangle without height.
                const QRectF &o = i.rect;
                // Across, an item that only meets the zone's side edge is not counted (strict <).
                // Down, edges are inclusive (<=), so a zero-height line lying on the zone's top or
                // bottom edge counts as entering it.
                const bool touches = o.left() < kept.right() && kept.left() < o.right() && o.top() <= kept.bottom()
                                     && kept.top() <= o.bottom();
                QVERIFY2(!touches,
                         qPrintable(QStringLiteral("%1 \"%2\" at %3,%4 %5x%6 enters the quiet zone %7,%8 - %9,%10")
                                        .arg(i.item->name(), i.text)
                                        .arg(o.x())
                                        .arg(o.y())
                                        .arg(o.width())
                                        .arg(o.height())
                                        .arg(kept.left())
                                        .arg(kept.top())
                                        .arg(kept.right())
                                        .arg(kept.bottom())));
            }
        }
        // At least one page must carry the QR, or the loop above checked nothing.
        QVERIFY(found);
    }

    void view1DecidesWhatHappens_data()
    {
        // VIEW1 "0" previews and "1" prints straight away. "2" or an empty value prints nothing
        // and makes no output call at all.
        QTest::addColumn<QString>("view1");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("preview") << "0" << int(PrintOutcome::Previewed) << QStringList{"preview"};
        QTest::newRow("print at once") << "1" << int(PrintOutcome::Printed) << QStringList{"print"};
        QTest::newRow("not used") << "2" << int(PrintOutcome::NotPrinted) << QStringList{};
        QTest::newRow("empty") << "" << int(PrintOutcome::NotPrinted) << QStringList{};
    }
    void view1DecidesWhatHappens()
    {
        QFETCH(QString, view1);
        QFETCH(int, outcome);
        QFETCH(QStringList, calls);
        TestShop shop;
        auto db = shop.connect();
        addBill(*db);
        // The slip is narrow whatever the back-office paper setting says.
        setSetting(*db, QStringLiteral("LINE5"), QStringLiteral("2"));
        setSetting(*db, QStringLiteral("VIEW1"), view1);
        RecordingOutput out;
        ReportOutputGuard guard(&out);
        QCOMPARE(int(PrintSlip(*db, Bill)), outcome);
        QCOMPARE(out.calls, calls);
        if (!calls.isEmpty())
            QCOMPARE(out.pageSize.toSize(), QSizeF(Report::mmToUnits(75), Report::mmToUnits(150)).toSize());
        // None of these settings calls for a question, so the prompter shows nothing.
        QVERIFY(shop.prompter.shown.isEmpty());
    }

    // The slip of a VAT shop is its abbreviated tax invoice: title words, the shop's name, tax id
    // and head office, the counter's POS ID, number, date, the lines, and the VAT included with
    // its amount; in the report's texts and in the PDF's text.
    void abbreviatedTaxInvoice_data()
    {
        // office is OF_NO. "000" expects the head-office text, and "007" expects the branch text
        // with the number widened to five digits, 00007. The English row also expects the Thai
        // title and the Thai head-office text besides its English words, so the Thai wording stays
        // on an English slip.
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("office");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QStringList>("more");
        QTest::newRow("th head office") << "0"
                                        << "000"
                                        << "สำนักงานใหญ่"
                                        << QStringList{QStringLiteral("เลขประจำตัวผู้เสียภาษี 0105551234567")};
        QTest::newRow("th branch 7") << "0"
                                     << "007"
                                     << "สาขาที่ 00007" << QStringList();
        QTest::newRow("en head office") << "1"
                                        << "000"
                                        << "สำนักงานใหญ่"
                                        << QStringList{QStringLiteral("Abbreviated Tax Invoice"),
                                                       QStringLiteral("VAT included"),
                                                       QStringLiteral("Tax ID 0105551234567"),
                                                       QStringLiteral("Head Office")};
    }
    void abbreviatedTaxInvoice()
    {
        QFETCH(QString, lang);
        QFETCH(QString, office);
        QFETCH(QString, branch);
        QFETCH(QStringList, more);
        TestShop shop;
        auto db = shop.connect();
        addVatBill(*db);
        setSetting(*db, QStringLiteral("OF_NO"), office);
        setSetting(*db, QStringLiteral("LANG_BILL"), lang);
        // PosId::write stores the counter's POS ID, which the slip must print after the "POS ID :
        // " caption.
        QVERIFY(PosId::write(QStringLiteral("E0511234")));
        RecordingOutput out;
        ReportOutputGuard guard(&out);
        SlipPayment pay;
        pay.justFinished = true;
        pay.cash = 200;
        pay.change = 70;
        QCOMPARE(PrintSlip(*db, VatBill, pay), PrintOutcome::Previewed);
        const QString texts = out.texts.join(QLatin1Char('|'));
        QStringList wanted{QStringLiteral("ใบกำกับภาษีอย่างย่อ"),
                           QStringLiteral("ร้านมีชัย"),
                           QStringLiteral("0105551234567"),
                           branch,
                           QStringLiteral("POS ID : E0511234"),
                           VatBill,
                           QStringLiteral("03/03/2024"),
                           QStringLiteral("กาแฟเย็น"),
                           QStringLiteral("ขนมปัง"),
                           QStringLiteral("50.00"),
                           QStringLiteral("130.00"),
                           QStringLiteral("ราคารวมภาษีมูลค่าเพิ่มแล้ว"),
                           QStringLiteral("8.50")};
        wanted << more;
        for (const QString &w : wanted)
            QVERIFY2(texts.contains(w), qPrintable(w + QStringLiteral(" not in ") + texts));
        // A slip printed right after settling carries no copy mark.
        QVERIFY(!texts.contains(QStringLiteral("สำเนา")));
        QVERIFY(shop.prompter.shown.isEmpty());

        // The same slip is built again and exported to PDF, so the words are also checked on the
        // rendered page, not only in the report's text items.
        auto r = BuildSlip(*db, VatBill, pay);
        QVERIFY(r);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("slip.pdf"));
        QVERIFY(r->exportPdf(pdf));
        // The reader puts blanks where the shaped Thai runs meet: compared without blanks.
        const QString onPaper = readableThai(pdfPageText(pdf, 1)).remove(QLatin1Char(' '));
        // Expected words lose their blanks too, so a branch text with a space still matches.
        for (QString w : {QStringLiteral("ใบกำกับภาษีอย่างย่อ"), QStringLiteral("0105551234567"), branch,
                          QStringLiteral("E0511234"), QStringLiteral("ราคารวมภาษีมูลค่าเพิ่มแล้ว"), QStringLiteral("8.50")})
            QVERIFY2(onPaper.contains(w.remove(QLatin1Char(' '))),
                     qPrintable(w + QStringLiteral(" not in the PDF: ") + onPaper));
        // When this environment variable names a folder, the PDF is copied there as
        // slip-<lang>-<office>.pdf for a look by eye. The test result does not depend on it.
        const QString keep = qEnvironmentVariable("RANKHA_KEEP_PRINTS");
        if (!keep.isEmpty())
            QFile::copy(pdf, QDir(keep).filePath(QStringLiteral("slip-%1-%2.pdf").arg(lang, office)));
    }

    // A flat-rate shop's slip stays a receipt and says nothing of VAT.
    void flatRateSlipSaysNothingOfVat_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("th") << "0";
        QTest::newRow("en") << "1";
    }
    void flatRateSlipSaysNothingOfVat()
    {
        QFETCH(QString, lang);
        TestShop shop;
        auto db = shop.connect();
        addBill(*db);
        // The tax id is set and a POS ID is written, yet without HAVE_VAT the slip must show
        // neither of them nor any tax word.
        setSetting(*db, QStringLiteral("OF_TAXID"), QStringLiteral("0105551234567"));
        setSetting(*db, QStringLiteral("LANG_BILL"), lang);
        QVERIFY(PosId::write(QStringLiteral("E0511234")));
        RecordingOutput out;
        ReportOutputGuard guard(&out);
        QCOMPARE(PrintSlip(*db, Bill), PrintOutcome::Previewed);
        const QString texts = out.texts.join(QLatin1Char('|'));
        for (const QString &w : {QStringLiteral("ภาษี"), QStringLiteral("VAT"), QStringLiteral("Tax"),
                                 QStringLiteral("POS ID"), QStringLiteral("0105551234567")})
            QVERIFY2(!texts.contains(w), qPrintable(w + QStringLiteral(" in ") + texts));
        // The title follows the bill language, matching the delivery-form rows of
        // titleByBillLanguageAndCounterForm.
        QVERIFY(texts.contains(lang == QLatin1String("0") ? QStringLiteral("ใบเสร็จรับเงิน") : QStringLiteral("Invoice")));
    }

    // A reprint of a slip is a copy; the slip of the bill just settled is not.
    void reprintedSlipIsACopy_data()
    {
        // The copy mark appears exactly when justFinished is false, for VAT and flat bills alike.
        QTest::addColumn<bool>("vat");
        QTest::addColumn<bool>("justFinished");
        QTest::newRow("vat, settled") << true << true;
        QTest::newRow("vat, reprint") << true << false;
        QTest::newRow("flat, reprint") << false << false;
    }
    void reprintedSlipIsACopy()
    {
        QFETCH(bool, vat);
        QFETCH(bool, justFinished);
        TestShop shop;
        auto db = shop.connect();
        if (vat)
            addVatBill(*db);
        else
            addBill(*db);
        SlipPayment pay;
        pay.justFinished = justFinished;
        RecordingOutput out;
        ReportOutputGuard guard(&out);
        QCOMPARE(PrintSlip(*db, vat ? VatBill : Bill, pay), PrintOutcome::Previewed);
        QCOMPARE(out.texts.contains(QStringLiteral("สำเนา")), !justFinished);
    }

    // A VAT shop without a valid tax id is asked before its slip prints: Yes prints, No stops.
    void vatSlipWithoutValidShopTaxId_data()
    {
        // An empty tax id and one with a wrong last digit both count as invalid. Exactly one
        // question is shown: an Ask with shopTaxIdQuestion's text for that id. Yes gives a preview
        // with one output call; No gives Stopped with none.
        QTest::addColumn<QString>("taxId");
        QTest::addColumn<bool>("answerYes");
        QTest::newRow("empty, stop") << "" << false;
        QTest::newRow("empty, print") << "" << true;
        QTest::newRow("bad check digit, stop") << "0105551234568" << false;
    }
    void vatSlipWithoutValidShopTaxId()
    {
        QFETCH(QString, taxId);
        QFETCH(bool, answerYes);
        TestShop shop;
        auto db = shop.connect();
        addVatBill(*db, taxId);
        shop.prompter.answers = {answerYes ? Prompter::Answer::Yes : Prompter::Answer::No};
        RecordingOutput out;
        ReportOutputGuard guard(&out);
        QCOMPARE(PrintSlip(*db, VatBill), answerYes ? PrintOutcome::Previewed : PrintOutcome::Stopped);
        QCOMPARE(out.calls.size(), answerYes ? 1 : 0);
        QCOMPARE(shop.prompter.shown.size(), 1);
        QCOMPARE(shop.prompter.shown.first().kind, ScriptedPrompter::Shown::Ask);
        QCOMPARE(shop.prompter.shown.first().text, DocumentPrinter::shopTaxIdQuestion(taxId));
    }

    // NotFound comes both on an empty database and for a number other than the one stored, and
    // nothing reaches the output.
    void unknownBill()
    {
        TestShop shop;
        auto db = shop.connect();
        RecordingOutput out;
        ReportOutputGuard guard(&out);
        QCOMPARE(PrintSlip(*db, Bill), PrintOutcome::NotFound);
        addBill(*db);
        QCOMPARE(PrintSlip(*db, QStringLiteral("POSA3000007")), PrintOutcome::NotFound);
        QVERIFY(out.calls.isEmpty());
    }

    void titleByBillLanguageAndCounterForm_data()
    {
        // lang is LANG_BILL and posPrint is POS_PRINT. Thai gives one title for forms 0 and 2,
        // while English gives a different title for each of 0, 1 and 2.
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("posPrint");
        QTest::addColumn<QString>("title");
        QTest::newRow("th delivery form") << "0"
                                          << "0"
                                          << "ใบเสร็จรับเงิน";
        QTest::newRow("th set") << "0"
                                << "2"
                                << "ใบเสร็จรับเงิน";
        QTest::newRow("en delivery") << "1"
                                     << "0"
                                     << "Invoice";
        QTest::newRow("en receipt") << "1"
                                    << "1"
                                    << "Recieve";
        QTest::newRow("en set") << "1"
                                << "2"
                                << "Inv/Recv";
        QTest::newRow("lo") << "2"
                            << "1"
                            << "ໃບຮັບເງິນ";
    }
    void titleByBillLanguageAndCounterForm()
    {
        QFETCH(QString, lang);
        QFETCH(QString, posPrint);
        QFETCH(QString, title);
        TestShop shop;
        auto db = shop.connect();
        addBill(*db);
        setSetting(*db, QStringLiteral("LANG_BILL"), lang);
        setSetting(*db, QStringLiteral("POS_PRINT"), posPrint);
        auto r = BuildSlip(*db, Bill);
        QVERIFY(r);
        r->prepare();
        QString printed;
        // Takes the text of the item named title on the first prepared page. A matching word
        // elsewhere on the slip therefore cannot pass the compare.
        for (const PreparedItem &i : r->pages().first().items) {
            if (i.item && i.item->name() == QLatin1String("title"))
                printed = i.text;
        }
        QCOMPARE(printed, title);
    }

    void slipContext_data()
    {
        // The two rows change the address split, haveVat and the bill number together. The flat
        // row expects vatDocument "0" with documentKind 1, the VAT row "1" with 2. A two-word add1
        // puts its first word on the shop line after the name, and the address is add1 and add2
        // joined by a blank. A one-word add1 with an empty add2 leaves the line as the name plus a
        // blank, and that word becomes the whole address.
        QTest::addColumn<QString>("add1");
        QTest::addColumn<QString>("add2");
        QTest::addColumn<QString>("haveVat");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("shopLine");
        QTest::addColumn<QString>("shopAddress");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<int>("kind");
        QTest::newRow("flat") << "12/3 ถนนงามวงศ์วาน"
                              << "ตำบลบางเขน"
                              << "0" << Bill << "ร้านมีชัย 12/3"
                              << "12/3 ถนนงามวงศ์วาน ตำบลบางเขน"
                              << "0" << 1;
        QTest::newRow("one-word address") << "นนทบุรี"
                                          << ""
                                          << "1"
                                          << "POSV2000001"
                                          << "ร้านมีชัย "
                                          << "นนทบุรี"
                                          << "1" << 2;
    }
    void slipContext()
    {
        QFETCH(QString, add1);
        QFETCH(QString, add2);
        QFETCH(QString, haveVat);
        QFETCH(QString, number);
        QFETCH(QString, shopLine);
        QFETCH(QString, shopAddress);
        QFETCH(QString, vat);
        QFETCH(int, kind);
        PrintSettings s;
        s.ofName = QStringLiteral("ร้านมีชัย");
        s.ofAdd1 = add1;
        s.ofAdd2 = add2;
        s.haveVat = haveVat;
        s.posPrint = QStringLiteral("1");
        const QVariantMap header{{QStringLiteral("INV_NO"), number},
                                 {QStringLiteral("CUST_NAME"), QStringLiteral("คุณมานี")},
                                 {QStringLiteral("CUST_CRE"), QStringLiteral("5")},
                                 {QStringLiteral("DUE_DATE"), QStringLiteral("02/04/2024")}};
        const QVariantMap customer{{QStringLiteral("CUST_ADD1"), QStringLiteral("5 ซอยงามวงศ์")},
                                   {QStringLiteral("CUST_ADD2"), QString()},
                                   {QStringLiteral("CUST_ADD4"), QStringLiteral("นนทบุรี")},
                                   {QStringLiteral("CUST_ZIP"), QStringLiteral("11000")},
                                   {QStringLiteral("CUST_TEL"), QStringLiteral("089-000-1111")}};
        SlipPayment pay;
        pay.justFinished = true;
        pay.cash = 200;
        // MakeSlipContext takes no database: every value comes from the settings, maps and payment
        // passed, and caller is carried through as given.
        const PrintContext c = MakeSlipContext(s, header, customer, pay, QStringLiteral("pos_sql"));
        QCOMPARE(c.caller, QStringLiteral("pos_sql"));
        QCOMPARE(c.number, number);
        QCOMPARE(c.shopName, shopLine);
        QCOMPARE(c.shopAddress, shopAddress);
        QCOMPARE(c.vatDocument, vat);
        QCOMPARE(c.documentKind, kind);
        // posPrint "1" is expected to give the Receipt print kind.
        QCOMPARE(c.printKind, PrintKind::Receipt);
        QCOMPARE(c.customerName, QStringLiteral("คุณมานี"));
        // The customer address parts join with single blanks, and the empty CUST_ADD2 is skipped,
        // so no double blank appears.
        QCOMPARE(c.customerAddress, QStringLiteral("5 ซอยงามวงศ์ นนทบุรี 11000 089-000-1111"));
        // CUST_CRE "5" is expected to yield this fixed term text, while DUE_DATE passes through
        // unchanged.
        QCOMPARE(c.paymentTerm, QStringLiteral("30 ว."));
        QCOMPARE(c.dueDate, QStringLiteral("02/04/2024"));
        // With justFinished true, the payment is kept: cash payment is on and cash stays 200.
        QVERIFY(c.cashPayment);
        QCOMPARE(c.cash, 200.0);
    }

    // HIDE_DATE "0" is expected to drop the bill's date value but keep the date caption. The phone
    // gets a "Tel. " prefix, and the shop line gets the first word of OF_ADD1 after the name.
    void shopPhoneAndHiddenDate()
    {
        TestShop shop;
        auto db = shop.connect();
        addBill(*db);
        setSetting(*db, QStringLiteral("OF_NAME"), QStringLiteral("ร้านมีชัย"));
        setSetting(*db, QStringLiteral("OF_ADD1"), QStringLiteral("12/3 ถนนงามวงศ์วาน"));
        setSetting(*db, QStringLiteral("OF_TEL"), QStringLiteral("02-580-1234"));
        setSetting(*db, QStringLiteral("HIDE_DATE"), QStringLiteral("0"));
        auto r = BuildSlip(*db, Bill);
        QVERIFY(r);
        const QStringList texts = r->pageTexts(0);
        QVERIFY(texts.contains(QStringLiteral("ร้านมีชัย 12/3")));
        QVERIFY(texts.contains(QStringLiteral("Tel. 02-580-1234")));
        QVERIFY(!texts.contains(QStringLiteral("03/03/2024")));
        QVERIFY(texts.contains(QStringLiteral("วันที่ :")));
    }
};

QTEST_MAIN(TestPrintSlip)
#include "tst_printslip.moc"
