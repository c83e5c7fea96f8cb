/*
 * Checks where the slip of a finished counter bill goes. The Counter fixture prepares the context
 * and a product P1 priced 80, and sell rings up one P1 paid with 100. useNetworkPrinter saves a 58
 * mm roll profile pointing at a FakeNetworkPrinter on localhost. The printer's bytes are read back
 * with EscPosReader. With no connection the page output records "print", and when the printer
 * reports a fault the bill is still saved and can be printed again from the reprint page.
 */
#include "../receipt/EscPosReader.h"
#include "../receipt/FakePrinter.h"
#include "CounterDriver.h"
#include "QuickPosFixture.h"
#include "RecordingOutput.h"
#include "TestShop.h"

#include "core/AppContext.h"
#include "pos/ui/QuickPosWindow.h"
#include "receipt/ReceiptProfile.h"

#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace QuickPosFixture;

namespace {

const auto Yes = Prompter::Answer::Yes;
const auto No = Prompter::Answer::No;

// Opens the counter on customer "0" in the given mode and with the given salesperson.
struct Counter : CounterDriver
{
    Counter()
        : CounterDriver(QStringLiteral("0"))
    {
        AppContext &ctx = AppContext::instance();
        ctx.documentMode = 1;
        ctx.quickPosOpen = true;
        ctx.salesNo = QStringLiteral("S01");
        ctx.salesName = QStringLiteral("Somchai");
        addProduct(*db, {"P1", "กาแฟเย็น", 80});
        setSetting(*db, "view1", QStringLiteral("1"));
    }
    QuickPosWindow *open() { return show(new QuickPosWindow); }

    // A bill of one coffee paid with 100.
    QString sell()
    {
        type(QStringLiteral("0"));
        // The bill number is read right after the customer is taken, so sell can return it for the
        // slip checks.
        const QString no = bill();
        type(QStringLiteral("P1"));
        answers({Yes});
        key(Qt::Key_F12);
        type(QStringLiteral("100"));
        // Clears earlier prompts so that the slot sees only messages from finishing the bill.
        shop.prompter.clear();
        key(Qt::Key_Return);
        return no;
    }
};

void useNetworkPrinter(int port)
{
    ReceiptProfile p = ReceiptProfile::forRoll(58);
    p.connection = ReceiptProfile::Connection::Network;
    p.host = QStringLiteral("127.0.0.1");
    p.tcpPort = port;
    // save returns an empty optional on success, so any value fails the test.
    QVERIFY(!p.save().has_value());
}

} // namespace

class TestCounterReceipt : public QObject
{
    Q_OBJECT

private slots:
    // With a roll printer in the profile the finished bill's slip goes there, not the page way.
    void slipGoesToTheRollPrinter()
    {
        Counter c;
        FakeNetworkPrinter printer;
        useNetworkPrinter(printer.port());
        c.open();
        const QString bill = c.sell();
        QVERIFY2(c.shop.prompter.texts().isEmpty(), qPrintable(c.shop.prompter.texts().join(QLatin1Char('\n'))));
        // Nothing went the page way when a roll printer is set.
        QVERIFY(c.output.calls.isEmpty());
        const EscPosReader r(printer.waitFor(400));
        const QString text = r.composed().join(QLatin1Char('\n'));
        QVERIFY(text.contains(bill));
        QVERIFY(text.contains(QStringLiteral("กาแฟเย็น")));
        QVERIFY(text.contains(QStringLiteral("รับมา")));
        // 100 paid minus 80 for the coffee gives 20.00 change.
        QVERIFY(text.contains(QStringLiteral("20.00"))); // the change
        QCOMPARE(r.cuts, 1);
    }

    // Without a connection the slip is printed the page way, as before.
    void noConnectionKeepsThePageWay()
    {
        Counter c;
        c.open();
        c.sell();
        QCOMPARE(c.output.calls, QStringList{QStringLiteral("print")});
    }

    // A printer out of paper: the message, the bill saved and finished, and the reprint page
    // prints it once the roll is in.
    void failedSlipIsToldAndCanBeReprinted()
    {
        Counter c;
        PrinterState empty;
        empty.paper = 0x72;
        auto printer = std::make_unique<FakeNetworkPrinter>(empty);
        useNetworkPrinter(printer->port());
        QuickPosWindow *w = c.open();
        const QString bill = c.sell();
        QCOMPARE(c.shop.prompter.texts().size(), 1);
        QVERIFY(c.shop.prompter.texts().first().contains(QStringLiteral("กระดาษหมด")));
        QCOMPARE(count(*c.db, "SELECT count(*) FROM invoice WHERE cash = 100"), 1);
        QCOMPARE(w->page(), QuickPosWindow::Page::Main);

        // A new fake printer with its default state gets its own port, so the profile is saved
        // again.
        printer = std::make_unique<FakeNetworkPrinter>();
        useNetworkPrinter(printer->port());
        c.shop.prompter.clear();
        c.key(Qt::Key_Print);
        QCOMPARE(w->page(), QuickPosWindow::Page::Reprint);
        // The finished bill is the first row of the reprint grid, and Return prints it.
        QCOMPARE(c.find<QTableView>("grdReprint")->model()->index(0, 0).data().toString(), bill);
        c.key(Qt::Key_Return);
        QVERIFY(c.shop.prompter.texts().isEmpty());
        const QString text = EscPosReader(printer->waitFor(300)).composed().join(QLatin1Char('\n'));
        QVERIFY(text.contains(bill));
        QVERIFY(!text.contains(QStringLiteral("รับมา"))); // no cash on a reprint
    }
};

QTEST_MAIN(TestCounterReceipt)
#include "tst_counter_receipt.moc"
