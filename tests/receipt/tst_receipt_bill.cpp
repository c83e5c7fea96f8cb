#include "EscPosReader.h"
#include "FakePrinter.h"
#include "TestShop.h"

#include "core/PromptPay.h"
#include "receipt/ReceiptPrint.h"
#include "receipt/SlipCells.h"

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
