#include "EscPosReader.h"
#include "FakePrinter.h"
#include "TestShop.h"

#include "core/Paths.h"
#include "core/PromptPay.h"
#include "print/DocumentLayouts.h"
#include "receipt/ReceiptPrint.h"
#include "receipt/SlipCells.h"
#include "sales/CreditNoteSession.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

namespace {

const QString Bill = QStringLiteral("POSA1000007");

// A counter bill of two lines: 1 x 80.00 and 2 x 25.00, net 130.00.
void addBill(Database &db)
{
    db.exec(
        QStringLiteral("insert into customer (cust_no, cust_name, cust_add1) values ('M01', 'คุณมานี', '5 ซอยงามวงศ์')"));
    db.exec(QStringLiteral("insert into invoice (inv_no, inv_type, inv_date, cust_no, cust_name, total, discount, tax, "
                           "sum_total, due_date, cust_cre) values (:no, '1', '03/03/2024', 'M01', 'คุณมานี', 130, 0, 0, "
                           "130, '03/03/2024', '0')"),
            {{QStringLiteral(":no"), Bill}});
    db.exec(
        QStringLiteral("insert into invoice1 (inv_no, pro_no, pro_name, pro_qty, unit_price, price, stk_post) values "
                       "(:no, 'A1', 'กาแฟเย็น', 1, 80, 80, 1), (:no, 'B2', 'ขนมปังปิ้งเนยน้ำตาล', 2, 25, 50, 1)"),
        {{QStringLiteral(":no"), Bill}});
}

// A shop with its tax id and POS ID; `vat` makes it VAT-registered and the bill POSA2000007 a
// VAT sale (lines 130.00, VAT 9.10, net 139.10), otherwise the bill POSA1000007 of a flat-rate
// shop. The bill is paid in cash.
QString addTaxShopBill(Database &db, bool vat)
{
    db.exec(QStringLiteral("update tanisys set have_vat = :v, of_taxid = '0105551234567', of_no = '00000', "
                           "prefix9 = 'CNVA' where of_id = 1"),
            {{QStringLiteral(":v"), vat ? QStringLiteral("1") : QStringLiteral("0")}});
    const QString bill = vat ? QStringLiteral("POSA2000007") : Bill;
    db.exec(QStringLiteral("insert into invoice (inv_no, inv_type, inv_date, cust_no, cust_name, tax_rate, total, "
                           "discount, after_discount, tax, sum_total, due_date, cust_cre, cash) values (:no, :k, "
                           "'03/03/2024', '0', 'เงินสด', 7, 130, 0, 130, :tax, :sum, '03/03/2024', '0', 200)"),
            {{QStringLiteral(":no"), bill},
             {QStringLiteral(":k"), vat ? QStringLiteral("2") : QStringLiteral("1")},
             {QStringLiteral(":tax"), vat ? 9.1 : 0.0},
             {QStringLiteral(":sum"), vat ? 139.1 : 130.0}});
    db.exec(
        QStringLiteral("insert into invoice1 (inv_no, pro_no, pro_name, attrib, pro_qty, unit_price, price, stk_post) "
                       "values (:no, 'A1', 'กาแฟเย็น', '', 1, 80, 80, 1), (:no, 'B2', 'ขนมปัง', '', 2, 25, 50, 1)"),
        {{QStringLiteral(":no"), bill}});
    QDir().mkpath(Paths::programFolder());
    QFile id(QDir(Paths::programFolder()).filePath(QStringLiteral("App_PosId.txt")));
    id.open(QIODevice::WriteOnly);
    id.write("POS-07");
    return bill;
}

QString rollText(const QByteArray &bytes)
{
    const EscPosReader r(bytes);
    return r.composed().join(QLatin1Char('\n'));
}

void keepText(const QString &name, const QString &text)
{
    const QString shots = qEnvironmentVariable("RANKHA_SHOTS");
    if (shots.isEmpty())
        return;
    QFile f(QDir(shots).filePath(name + QStringLiteral(".txt")));
    if (f.open(QIODevice::WriteOnly))
        f.write(text.toUtf8());
}

ReceiptProfile networkProfile(int port)
{
    ReceiptProfile p = ReceiptProfile::forRoll(58);
    p.connection = ReceiptProfile::Connection::Network;
    p.host = QStringLiteral("127.0.0.1");
    p.tcpPort = port;
    return p;
}

} // namespace

class TestReceiptBill : public QObject
{
    Q_OBJECT

private slots:
    // The slip reads the bill from the database as the page slip does, with the PromptPay
    // payload of the bill's net amount.
    void slipOfTheStoredBill_data()
    {
        QTest::addColumn<bool>("promptPay");
        QTest::newRow("with PromptPay") << true;
        QTest::newRow("without") << false;
    }
    void slipOfTheStoredBill()
    {
        QFETCH(bool, promptPay);
        TestShop shop;
        auto db = shop.connect();
        addBill(*db);
        if (promptPay)
            QCOMPARE(PromptPay::saveId(*db, QStringLiteral("081-234-5678")), std::optional<QString>());
        SlipPayment pay;
        pay.justFinished = true;
        pay.cash = 200;
        pay.change = 70;
        pay.due = 130;
        const ReceiptProfile p = ReceiptProfile::forRoll(80);
        const EscPosReader r(ReceiptPrint::slipBytes(*db, p, Bill, pay));
        QVERIFY(r.errors.isEmpty());
        const QString text = r.composed().join(QLatin1Char('\n'));
        for (const QString &t :
             {Bill, QStringLiteral("03/03/2024"), QStringLiteral("คุณมานี"), QStringLiteral("กาแฟเย็น"),
              QStringLiteral("ขนมปังปิ้งเนยน้ำตาล"), QStringLiteral("80.00"), QStringLiteral("50.00"),
              QStringLiteral("130.00"), QStringLiteral("รับมา"), QStringLiteral("200.00"), QStringLiteral("70.00")})
            QVERIFY2(text.contains(t), qPrintable(t));
        if (promptPay) {
            const QString expected = PromptPay::payload(*PromptPay::storedId(*db), Money::fromDouble(130));
            QCOMPARE(r.qrs, QList<QByteArray>{expected.toUtf8()});
            QVERIFY(PromptPay::checksumMatches(QString::fromUtf8(r.qrs.first())));
        } else {
            QVERIFY(r.qrs.isEmpty());
        }
    }

    // The roll slip of a VAT sale is the abbreviated tax invoice the page slip is: the POS ID,
    // the seller's tax id with head office or branch, the VAT and "VAT included"; a reprint is
    // a copy. A flat-rate shop's slip stays a receipt without any of the VAT words.
    void taxLinesOfTheRollSlip_data()
    {
        QTest::addColumn<bool>("vat");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("reprint");
        QTest::newRow("VAT shop, Thai") << true << "0" << false;
        QTest::newRow("VAT shop, English, reprint") << true << "1" << true;
        QTest::newRow("flat-rate shop, Thai") << false << "0" << false;
        QTest::newRow("flat-rate shop, English, reprint") << false << "1" << true;
    }
    void taxLinesOfTheRollSlip()
    {
        QFETCH(bool, vat);
        QFETCH(QString, language);
        QFETCH(bool, reprint);
        TestShop shop;
        auto db = shop.connect();
        db->exec(QStringLiteral("update tanisys set lang_bill = :l where of_id = 1"),
                 {{QStringLiteral(":l"), language}});
        const QString bill = addTaxShopBill(*db, vat);
        SlipPayment pay;
        pay.justFinished = !reprint;
        pay.cash = 200;
        pay.change = vat ? 60.9 : 70;
        pay.due = vat ? 139.1 : 130;
        const QString text = rollText(ReceiptPrint::slipBytes(*db, ReceiptProfile::forRoll(80), bill, pay));
        keepText(QStringLiteral("roll-slip-") + (vat ? QStringLiteral("vat-") : QStringLiteral("flat-")) + language,
                 text);
        const QStringList vatLines{QStringLiteral("POS ID : POS-07"), QStringLiteral("0105551234567"),
                                   PrintText::branchLabel(QStringLiteral("00000"), language),
                                   DocumentLayouts::vatIncludedWords(language), QStringLiteral("9.10")};
        for (const QString &t : vatLines)
            QVERIFY2(text.contains(t) == vat, qPrintable(t));
        QVERIFY(text.contains(QStringLiteral("ภาษีมูลค่าเพิ่ม")) == vat);
        QVERIFY(text.contains(QStringLiteral("VAT")) == (vat && language == QLatin1String("1")));
        QCOMPARE(text.contains(PrintText::copyMark(language)), reprint);
    }

    // Goods taken back at the counter: the roll slip of the credit note, "ใบลดหนี้" with the
    // seller's tax line and the VAT on the difference for a VAT sale, "ใบรับคืนสินค้า" without
    // VAT words for a flat-rate one; the original bill, the values and the reason on both.
    void creditNoteRollSlip_data()
    {
        QTest::addColumn<bool>("vat");
        QTest::newRow("VAT sale") << true;
        QTest::newRow("flat-rate sale") << false;
    }
    void creditNoteRollSlip()
    {
        QFETCH(bool, vat);
        TestShop shop;
        auto db = shop.connect();
        const QString bill = addTaxShopBill(*db, vat);
        CreditRequest req;
        req.original = bill;
        req.returns = {{QStringLiteral("B2"), QString(), Money::fromDouble(2)}};
        req.reason = QStringLiteral("สินค้าชำรุดเสียหาย");
        req.date = QStringLiteral("04/03/2024");
        req.time = QStringLiteral("10:00:00");
        req.paidOutInCash = true;
        const CreditNoteSession::Result note = CreditNoteSession(*db).save(req);
        QVERIFY2(note.ok(), qPrintable(CreditNoteSession::message(note)));
        QCOMPARE(note.paidOut, Money::fromDouble(vat ? 53.5 : 50));
        ReceiptProfile p = ReceiptProfile::forRoll(80);
        p.drawerKick = true;
        const QByteArray bytes = ReceiptPrint::creditNoteBytes(*db, p, note.number, true);
        const QString text = rollText(bytes);
        keepText(QStringLiteral("roll-credit-note-") + (vat ? QStringLiteral("vat") : QStringLiteral("flat")), text);
        for (const QString &t : {note.number, bill, QStringLiteral("03/03/2024"), QStringLiteral("ขนมปัง"),
                                 QStringLiteral("130.00"), QStringLiteral("80.00"), QStringLiteral("50.00"),
                                 QStringLiteral("สินค้าชำรุดเสียหาย"), QStringLiteral("POS ID : POS-07")})
            QVERIFY2(text.contains(t), qPrintable(t));
        QCOMPARE(text.contains(QStringLiteral("ใบลดหนี้")), vat);
        QCOMPARE(text.contains(QStringLiteral("ใบรับคืนสินค้า")), !vat);
        QCOMPARE(text.contains(QStringLiteral("0105551234567")), vat);
        QCOMPARE(text.contains(QStringLiteral("ภาษีมูลค่าเพิ่ม")), vat);
        QCOMPARE(text.contains(QStringLiteral("53.50")), vat);
        // The drawer opens with the slip of cash just paid back, not with a reprint.
        QVERIFY(!EscPosReader(bytes).pulses.isEmpty());
        QVERIFY(EscPosReader(ReceiptPrint::creditNoteBytes(*db, p, note.number, false)).pulses.isEmpty());
        QVERIFY(ReceiptPrint::creditNoteBytes(*db, p, bill, true).isEmpty());
    }

    void noSuchBill()
    {
        TestShop shop;
        auto db = shop.connect();
        FakeNetworkPrinter printer;
        const ReceiptPrint::Outcome o =
            ReceiptPrint::printSlip(*db, networkProfile(printer.port()), QStringLiteral("POSA1999999"));
        QVERIFY(!o.found);
        QVERIFY(!o.ok());
        QVERIFY(o.message.contains(QStringLiteral("POSA1999999")));
        printer.stop();
        QVERIFY(printer.received().isEmpty());
    }

    // A printer out of paper: the message comes back, the bill stays as saved, and once the
    // roll is in again the slip prints from the reprint (no payment on it).
    void failedSlipCanBeReprinted()
    {
        TestShop shop;
        auto db = shop.connect();
        addBill(*db);
        SlipPayment pay;
        pay.justFinished = true;
        pay.cash = 200;
        pay.change = 70;
        {
            PrinterState empty;
            empty.paper = 0x72;
            FakeNetworkPrinter printer(empty);
            const ReceiptPrint::Outcome o = ReceiptPrint::printSlip(*db, networkProfile(printer.port()), Bill, pay);
            QCOMPARE(o.sent.status, SendOutcome::Status::PaperOut);
            QVERIFY(!o.message.isEmpty());
        }
        // The bill is as it was saved.
        QSqlQuery q = db->exec(QStringLiteral("select count(*) from invoice1 where inv_no = :no"),
                               {{QStringLiteral(":no"), Bill}});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        FakeNetworkPrinter printer;
        const ReceiptPrint::Outcome again = ReceiptPrint::printSlip(*db, networkProfile(printer.port()), Bill);
        QVERIFY2(again.ok(), qPrintable(again.message));
        const EscPosReader r(printer.waitFor(again.sent.written + 6));
        const QString text = r.composed().join(QLatin1Char('\n'));
        QVERIFY(text.contains(QStringLiteral("130.00")));
        QVERIFY(!text.contains(QStringLiteral("รับมา")));
    }
};

QTEST_MAIN(TestReceiptBill)
#include "tst_receipt_bill.moc"
