/*
 * Drives the quick counter sale window end to end through its keys, mouse clicks and scripted
 * message boxes, and checks what it shows, stores and prints. Each test builds a Counter, which
 * seeds a delivered shop, sets the shared AppContext document mode, open-window flag and
 * salesperson, and adds three products and one customer before the window is opened. Keys and text
 * go through the CounterDriver helpers. Answers to questions are queued with answers() before the
 * key that asks them, and the messages shown are read back from the prompter. Results are compared
 * on three sides: the window's labels and session, the invoice, invoice1 and que rows in the
 * database, and the calls and texts captured by the recording report output.
 */
#include "CounterDriver.h"
#include "QuickPosFixture.h"
#include "RecordingOutput.h"
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Paths.h"
#include "pos/QuickPosLines.h"
#include "pos/ui/LargeTotal.h"
#include "pos/ui/PaymentQrView.h"
#include "pos/ui/QuickButtonsPanel.h"
#include "pos/ui/QuickPosWindow.h"
#include "pos/ui/ShowProductDialog.h"
#include "pos/ui/VirtualKeyboardDialog.h"
#include "pricing/BillTotals.h"
#include "print/Report.h"
#include "print/ReportOutput.h"
#include "sales/CreditNoteSession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace QuickPosFixture;

namespace {

// A delivered shop with three products and a quick counter window of the requested kind.
struct Counter : CounterDriver
{
    // kind becomes AppContext::documentMode, which totalsOnScreen shows decides whether the cash
    // discount button and label exist (kind 1 only) and how tax is shown. language goes to
    // CounterDriver; "0", "1" and "2" give the Thai, English and Lao captions checked in
    // captionsByLanguage.
    explicit Counter(int kind = 1, const QString &language = QStringLiteral("0"))
        : CounterDriver(language)
    {
        // AppContext is a process-wide singleton, so each Counter overwrites what the previous
        // test left there. closingAsksByLanguage relies on quickPosOpen being set true here and
        // cleared by the window when it closes.
        AppContext &ctx = AppContext::instance();
        ctx.documentMode = kind;
        ctx.quickPosOpen = true;
        ctx.salesNo = QStringLiteral("S01");
        ctx.salesName = QStringLiteral("Somchai");
        // P1 sells with no receipt, while P3 is refused with zero on hand in saleByKeysOnly; P2
        // gets a receipt, so the two units of P2 sold there are covered.
        addProduct(*db, {"P1", "กาแฟเย็น", 80});
        addProduct(*db, {"P2", "ขนมปัง", 25, "1", "", 7, 0, 10});
        addReceipt(*db, "P2", "", 5, 10);
        addProduct(*db, {"P3", "นมสด", 40, "1"});
        // C55 is found by its code on the F5 page and by its nine-character telephone in
        // customerEntry.
        addCustomer(*db, "C55", "คุณมานี", "081234567");
    }

    // show() comes from CounterDriver. Tests keep the returned pointer to read the session, the
    // current page and the large total state.
    QuickPosWindow *open() { return show(new QuickPosWindow); }
};

// Short names for the scripted answers. Each question shown takes the next queued answer, and a
// question asked with an empty queue is answered No, which notEnoughCash and everyKeyInEveryState
// rely on.
const auto Yes = Prompter::Answer::Yes;
const auto No = Prompter::Answer::No;
const auto Cancel = Prompter::Answer::Cancel;

// Group repricing on, stock unchecked, and the group MIX (steps 5, 50 and 150) of M1 and M2.
void addMixedGroup(Counter &c)
{
    // auto_mix turns group repricing on, and pos_chk_stk 0 lets M1 and M2 sell with no receipt at
    // all. Both settings are written before any window is opened.
    setSetting(*c.db, "auto_mix", "1");
    setSetting(*c.db, "pos_chk_stk", "0");
    // The group MIX has quantity steps 5, 50 and 150. Once the group's quantity on the bill
    // reaches a step, member lines move to price1_mix, price2_mix or price3_mix, which are 8, 7
    // and 6 for M1 and 18, 17 and 16 for M2.
    c.db->exec("INSERT INTO scale_mix (pro_mix, pro_qty1, pro_qty2, pro_qty3) VALUES ('MIX', 5, 50, 150)");
    // Raw SQL is used because these rows need the group, the five quantity-scale prices (breaks at
    // 1, 6, 12, 24 and 48) and the mix price columns, which the three-product setup does not fill.
    c.db->exec(
        "INSERT INTO product (pro_no, pro_name, pro_unit, pro_sprice, pro_sp2, pro_sp3, pro_sp4, pro_sp5,"
        " scale1, scale2, scale3, scale4, scale5, type_price, pro_mix, tax_rate, cut_stock, lot_default,"
        " pro_total, price1_mix, price2_mix, price3_mix)"
        " VALUES ('M1', 'Mixed one', 'ea', 10, 9.5, 9, 8.5, 8, 1, 6, 12, 24, 48, '0', 'MIX', 7, '0', '', 0,"
        " 8, 7, 6),"
        " ('M2', 'Mixed two', 'ea', 20, 19, 18, 17, 16, 1, 6, 12, 24, 48, '0', 'MIX', 7, '0', '', 0, 18, 17, 16)");
}

} // namespace

// Each private slot is one QtTest case. A slot named X_data declares columns and rows, and QTest
// runs X once per row, with the values read back by QFETCH.
class TestPosQuick : public QObject
{
    Q_OBJECT
private slots:
    // A whole sale with keys alone: the walk-in customer, two products in and one refused, then
    // payment by a banknote and then by typed cash. The stored bill and the printed slip are
    // checked afterwards.
    void saleByKeysOnly()
    {
        Counter c;
        QuickPosWindow *w = c.open();
        QCOMPARE(w->objectName(), QStringLiteral("pos_quick"));
        QCOMPARE(c.focusName(), QStringLiteral("edCustomer"));
        // The customer box starts with the walk-in code 0, so typing 0 then Enter opens a bill for
        // the general customer.
        QCOMPARE(c.edit("edCustomer"), QStringLiteral("0"));

        // The walk-in customer opens the first bill; the series asks for its first number.
        c.type("0");
        const QString bill = c.bill();
        // The first bill number is the series head followed by 000001. The same number appears at
        // once on the large customer-facing total.
        QCOMPARE(bill, w->session().seriesHead() + QStringLiteral("000001"));
        QCOMPARE(c.focusName(), QStringLiteral("edProduct"));
        QCOMPARE(w->largeTotal()->state().billText(), bill);

        // Three scans: coffee, then milk (nothing on hand: refused), then 2 x bread after F9.
        c.type("P1");
        // The prompter is cleared just before the P3 scan so that only the stock refusal is
        // compared. The quantity box is back at 1 after the refusal.
        c.shop.prompter.clear();
        c.type("P3");
        QCOMPARE(c.shop.prompter.texts(), QStringList{QStringLiteral(" สินค้า มีจำนวน 0 หน่วย  ไม่พอจำหน่าย ")});
        QCOMPARE(c.edit("edQuantity"), QStringLiteral("1"));
        // F9 moves focus into the quantity box. Typing 2 with Enter sends focus back to the
        // product box. After P2 is sold, the quantity resets to 1 for the next scan.
        c.key(Qt::Key_F9);
        QCOMPARE(c.focusName(), QStringLiteral("edQuantity"));
        c.type("2");
        QCOMPARE(c.focusName(), QStringLiteral("edProduct"));
        c.type("P2");
        QCOMPARE(c.edit("edQuantity"), QStringLiteral("1"));
        QCOMPARE(c.find<QTableView>("grdLines")->model()->rowCount(), 2);
        // 80 for P1 plus 2 x 25 for P2 gives 130.00. The large total shows the same figure and # 2
        // as the line count.
        QCOMPARE(c.text("lblNetTotal"), QStringLiteral("130.00"));
        QCOMPARE(w->largeTotal()->state().totalText(), QStringLiteral("130.00"));
        QCOMPARE(w->largeTotal()->state().lineText(), QStringLiteral("# 2"));

        // F12: payment page; a banknote, then the cash typed.
        c.answers({Yes, Yes});
        c.shop.prompter.clear();
        c.key(Qt::Key_F12);
        QCOMPARE(c.shop.prompter.shown.first().text, QStringLiteral("ต้องการจบรายการขายนี้..."));
        QCOMPARE(c.shop.prompter.shown.first().caption, QStringLiteral("จบรายการขาย"));
        QCOMPARE(w->page(), QuickPosWindow::Page::Payment);
        QCOMPARE(c.text("lblPayTotal"), QStringLiteral("130.00"));
        QCOMPARE(c.focusName(), QStringLiteral("edCash"));
        // tabTo walks the focus chain to the 100 banknote, and Space presses it, which sets the
        // cash box to 100. Ctrl+A then selects that text, so typing 200 replaces it instead of
        // appending.
        QVERIFY(c.tabTo(QStringLiteral("btnMoney100")));
        c.key(Qt::Key_Space);
        QCOMPARE(c.edit("edCash"), QStringLiteral("100"));
        QVERIFY(c.tabTo(QStringLiteral("edCash")));
        c.key(Qt::Key_A, Qt::ControlModifier);
        c.type("200");
        // Change is 200 - 130 = 70.00. The accepted cash moves focus to the finish button, so
        // Return finishes the sale.
        QCOMPARE(c.text("lblChange"), QStringLiteral("70.00"));
        QCOMPARE(c.focusName(), QStringLiteral("btnFinish"));
        c.key(Qt::Key_Return);

        // Finished: the print question, the slip, and a fresh screen.
        QCOMPARE(c.shop.prompter.shown.last().text, QStringLiteral("ต้องการพิมพ์ หรือไม่"));
        QCOMPARE(c.shop.prompter.shown.last().caption, QStringLiteral("พิมพ์"));
        // After finishing, the window is back on the main page with a fresh walk-in customer, a
        // 0.00 total and no bill held by the session.
        QCOMPARE(w->page(), QuickPosWindow::Page::Main);
        QCOMPARE(c.focusName(), QStringLiteral("edCustomer"));
        QCOMPARE(c.edit("edCustomer"), QStringLiteral("0"));
        QCOMPARE(w->largeTotal()->state().totalText(), QStringLiteral("0.00"));
        QVERIFY(!w->session().hasBill());

        // The header stores 200 received, currency choice 0 and 130 due in that currency.
        // sum_total goes through money() so the comparison is made on the two-decimal display
        // form.
        QCOMPARE(headerValue(*c.db, bill, "cash").toDouble(), 200.0);
        QCOMPARE(headerValue(*c.db, bill, "mon_type").toString(), QStringLiteral("0"));
        QCOMPARE(headerValue(*c.db, bill, "mon_val").toDouble(), 130.0);
        QCOMPARE(money(headerValue(*c.db, bill, "sum_total")), QStringLiteral("130.00"));
        QCOMPARE(headerValue(*c.db, bill, "cust_no").toString(), QStringLiteral("0"));
        QCOMPARE(headerValue(*c.db, bill, "sale_name").toString(), QStringLiteral("Somchai"));
        // Lines come back in insertion order through the auto column. Each line is formatted as
        // code, quantity x unit price = price /stk_post, so the whole list is compared at once.
        QSqlQuery lines = c.db->exec(QStringLiteral("SELECT pro_no, pro_qty, unit_price, price, stk_post FROM invoice1"
                                                    " WHERE inv_no = :b ORDER BY auto"),
                                     {{QStringLiteral("b"), bill}});
        QStringList got;
        while (lines.next())
            got << QStringLiteral("%1 %2 x %3 = %4 /%5")
                       .arg(lines.value(0).toString())
                       .arg(lines.value(1).toDouble())
                       .arg(lines.value(2).toDouble())
                       .arg(lines.value(3).toDouble())
                       .arg(lines.value(4).toDouble());
        // The refused P3 never reached invoice1, so exactly two lines exist, each with stk_post 1.
        QCOMPARE(got, (QStringList{"P1 1 x 80 = 80 /1", "P2 2 x 25 = 50 /1"}));
        // que_inv_n holds the last bill number used. escapeDeletesTheNewestBill shows that this
        // number moves back when the newest bill is deleted.
        QCOMPARE(c.db->scalar("SELECT que_inv_n FROM que").toString(), bill);

        // The print question was answered Yes, and with the default view1 setting the slip is
        // previewed. The recorded texts must contain the bill number, both names, the total, the
        // cash received and its caption, the change and its caption, and the slip title.
        QCOMPARE(c.output.calls, QStringList{QStringLiteral("preview")});
        for (const QString &t : {bill, QStringLiteral("กาแฟเย็น"), QStringLiteral("ขนมปัง"), QStringLiteral("130.00"),
                                 QStringLiteral("รับมา"), QStringLiteral("200.00"), QStringLiteral("เงินทอน"),
                                 QStringLiteral("70.00"), QStringLiteral("ใบเสร็จรับเงิน")})
            QVERIFY2(c.output.texts.contains(t), qPrintable(t));
        // Checking that P3's name is absent shows that the refused scan left no trace on the slip.
        QVERIFY(!c.output.texts.contains(QStringLiteral("นมสด")));
    }

    // Each scans list holds code and quantity pairs. Row 1: 100 + 50 = 150, less a cash discount
    // of 20, gives 130.00 with no tax shown. Row 2: 3 x 33.33 = 99.99 plus tax of 7.00 gives
    // 106.99. Row 3: the 7.00 tax is inside the price, so the net stays 107.00. Both tax figures
    // match a 7 percent rate.
    void totalsOnScreen_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typeVat");
        QTest::addColumn<QStringList>("scans"); // code, quantity pairs
        QTest::addColumn<QString>("cashDiscount");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("net");
        QTest::newRow("kind 1, 100 + 50, 20 off") << 1 << "1" << QStringList{"T100", "1", "T50", "1"} << "20"
                                                  << "20.00"
                                                  << "0.00"
                                                  << "130.00";
        QTest::newRow("kind 2 tax on top") << 2 << "0" << QStringList{"T33", "3"} << ""
                                           << ""
                                           << "7.00"
                                           << "106.99";
        QTest::newRow("kind 2 tax included") << 2 << "1" << QStringList{"T107", "1"} << ""
                                             << ""
                                             << "7.00"
                                             << "107.00";
    }
    // Sets type_vat before the window is opened. Each pair is entered as keypad *, the quantity,
    // then the code. The labels, the large total and the stored sum_total must all show the row's
    // figures.
    void totalsOnScreen()
    {
        QFETCH(int, kind);
        QFETCH(QString, typeVat);
        QFETCH(QStringList, scans);
        QFETCH(QString, cashDiscount);
        QFETCH(QString, discount);
        QFETCH(QString, tax);
        QFETCH(QString, net);
        Counter c(kind);
        setSetting(*c.db, "type_vat", typeVat);
        addProduct(*c.db, {"T100", "A", 100});
        addProduct(*c.db, {"T50", "B", 50});
        addProduct(*c.db, {"T33", "C", 33.33});
        addProduct(*c.db, {"T107", "D", 107});
        QuickPosWindow *w = c.open();
        c.type("0");
        // The condition i + 1 < size stops before an unpaired last item. The quantity is typed
        // before the code because the box's value applies to the next code scanned, as F9 shows in
        // saleByKeysOnly.
        for (int i = 0; i + 1 < scans.size(); i += 2) {
            c.key(Qt::Key_Asterisk, Qt::KeypadModifier);
            QCOMPARE(c.focusName(), QStringLiteral("edQuantity"));
            c.type(scans.at(i + 1));
            c.type(scans.at(i));
        }
        // The cash discount button and the discount total label are visible only for document kind
        // 1.
        QCOMPARE(c.find<QPushButton>("btnCashDiscount")->isVisibleTo(w), kind == 1);
        QCOMPARE(c.find<QLabel>("lblDiscountTotal")->isVisibleTo(w), kind == 1);
        // F3 opens the cash discount panel with focus in its box. Entering an amount hides the
        // panel, returns focus to the product box and shows the discount on the total label.
        if (!cashDiscount.isEmpty()) {
            c.key(Qt::Key_F3);
            QCOMPARE(c.focusName(), QStringLiteral("edCashDiscount"));
            QVERIFY(c.find<QWidget>("pnlCashDiscount")->isVisible());
            c.key(Qt::Key_A, Qt::ControlModifier);
            c.type(cashDiscount);
            QVERIFY(!c.find<QWidget>("pnlCashDiscount")->isVisible());
            QCOMPARE(c.focusName(), QStringLiteral("edProduct"));
            QCOMPARE(c.text("lblDiscountTotal"), discount);
        }
        QCOMPARE(c.text("lblTax"), tax);
        QCOMPARE(c.text("lblNetTotal"), net);
        QCOMPARE(w->largeTotal()->state().totalText(), net);
        QCOMPARE(money(headerValue(*c.db, c.bill(), "sum_total")), net);
    }

    void customerEntry_data()
    {
        // Three ways the customer box resolves. 0 is the walk-in customer. A nine-character entry
        // is matched as a telephone number. An unknown code is refused with a message and opens no
        // bill.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("walk-in") << "0"
                                 << "ลูกค้าทั่วไป"
                                 << "";
        QTest::newRow("9 characters are a telephone") << "081234567"
                                                      << "คุณมานี"
                                                      << "";
        QTest::newRow("unknown") << "77"
                                 << ""
                                 << "ไม่พบข้อมูลนี้...";
    }
    void customerEntry()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(QString, message);
        Counter c;
        QuickPosWindow *w = c.open();
        // A scripted text input is queued for the series question that opening the first bill can
        // ask. The unknown row never reaches it.
        c.shop.prompter.inputs = {QStringLiteral("000001")};
        // Ctrl+A selects the preset 0, so the typed value replaces it.
        c.key(Qt::Key_A, Qt::ControlModifier);
        c.type(typed);
        QCOMPARE(c.text("lblCustomerName"), name);
        // A bill exists exactly when a customer name was found, so the empty-name row must leave
        // the session without a bill.
        QCOMPARE(w->session().hasBill(), !name.isEmpty());
        if (message.isEmpty()) {
            QCOMPARE(c.focusName(), QStringLiteral("edProduct"));
            // While a bill is open, the customer box is read-only and reprinting is disabled.
            QVERIFY(c.find<QLineEdit>("edCustomer")->isReadOnly());
            QVERIFY(!c.find<QPushButton>("btnReprint")->isEnabled());
        } else {
            QCOMPARE(c.shop.prompter.texts(), QStringList{message});
            QCOMPARE(c.edit("edCustomer"), QString());
            QCOMPARE(c.focusName(), QStringLiteral("edCustomer"));
            // A refused customer creates no invoice header at all.
            QCOMPARE(count(*c.db, "SELECT count(*) FROM invoice"), 0);
        }
    }

    void deleteLineByKey_data()
    {
        // The Delete key asks before it removes the current line. Yes removes the line. No keeps
        // it and says so. Cancel keeps it without any message. answer is stored as int because the
        // data table holds the enum that way.
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("message");
        QTest::newRow("yes deletes the only line") << int(Yes) << 0 << "";
        QTest::newRow("no keeps it") << int(No) << 1 << "คุณ ยกเลิก การลบรายการนี้... ข้อมูลจะไม่ถูกลบออกจากระบบ ";
        QTest::newRow("cancel keeps it quietly") << int(Cancel) << 1 << "";
    }
    void deleteLineByKey()
    {
        QFETCH(int, answer);
        QFETCH(int, lines);
        QFETCH(QString, message);
        Counter c;
        QuickPosWindow *w = c.open();
        c.type("0");
        c.type("P1");
        // Prompter::Answer(answer) turns the int column back into the enum.
        c.answers({Prompter::Answer(answer)});
        c.shop.prompter.clear();
        c.key(Qt::Key_Delete);
        QCOMPARE(c.shop.prompter.shown.first().text, QStringLiteral("ลบข้อมูลรายการนี้ จำนวนสินค้าจะกลับคืน STOCK"));
        QCOMPARE(c.shop.prompter.shown.first().caption, QStringLiteral("ตกลง"));
        // mid(1) drops the delete question, so only what follows it is compared: the No message,
        // or nothing.
        QCOMPARE(c.shop.prompter.texts().mid(1), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(count(*c.db, "SELECT count(*) FROM invoice1"), lines);
        // Deleting the only line leaves the bill open with a 0.00 total. The delete button is
        // enabled only while lines remain.
        QVERIFY(w->session().hasBill());
        QCOMPARE(c.focusName(), QStringLiteral("edProduct"));
        const QString net = lines ? QStringLiteral("80.00") : QStringLiteral("0.00");
        QCOMPARE(c.text("lblNetTotal"), net);
        QCOMPARE(money(headerValue(*c.db, c.bill(), "sum_total")), net);
        QCOMPARE(c.find<QPushButton>("btnDeleteLine")->isEnabled(), lines > 0);
    }

    // A bill that a credit note refers to stays; the refusal names the credit note.
    void escapeKeepsABillWithCreditNotes()
    {
        // A bill that a credit note refers to must survive Esc even when deletion is confirmed.
        Counter c;
        QuickPosWindow *w = c.open();
        c.type("0");
        const QString bill = c.bill();
        c.type("P1");
        // A credit note returning one unit of P1 is saved against this bill directly through
        // CreditNoteSession. It uses the stored line's attrib so it points at that line, and the
        // bill stays open on screen.
        CreditRequest req;
        req.original = bill;
        req.returns = {{QStringLiteral("P1"), c.db->scalar("SELECT attrib FROM invoice1").toString().trimmed(),
                        Money::fromDouble(1)}};
        req.reason = QStringLiteral("ชำรุด");
        req.date = QStringLiteral("16/07/2024");
        req.time = QStringLiteral("09:00:00");
        const auto note = CreditNoteSession(*c.db).save(req);
        // The save must succeed; if it does not, its message is printed as the reason for the
        // failure.
        QVERIFY2(note.ok(), qPrintable(CreditNoteSession::message(note)));

        // Yes is queued for the delete question, yet the deletion is refused with the credit
        // note's number, and the header, the line and the open bill all remain.
        c.answers({Yes});
        c.shop.prompter.clear();
        c.key(Qt::Key_Escape);
        QCOMPARE(c.shop.prompter.texts(), (QStringList{QStringLiteral("ยืนยันการลบใบสำคัญ .. "),
                                                       QStringLiteral("ลบไม่ได้ เอกสารนี้มีใบลดหนี้อ้างถึง: ") + note.number}));
        QCOMPARE(count(*c.db, "SELECT count(*) FROM invoice WHERE inv_no = :b", {{"b", bill}}), 1);
        QCOMPARE(count(*c.db, "SELECT count(*) FROM invoice1 WHERE inv_no = :b", {{"b", bill}}), 1);
        QVERIFY(w->session().hasBill());
        QCOMPARE(c.bill(), bill);
    }

    void escapeDeletesTheNewestBill()
    {
        // Only the newest bill number can be freed. A first bill is finished empty, and a second
        // is opened, sold into, and then deleted with Esc.
        Counter c;
        QuickPosWindow *w = c.open();
        c.type("0");
        const QString first = c.bill();
        c.answers({Yes});
        // F12 on a bill with no lines finishes it after the one question, so the first number is
        // used up.
        c.key(Qt::Key_F12); // no lines: finished at once
        QVERIFY(!w->session().hasBill());
        c.type("0");
        const QString second = c.bill();
        c.type("P1");
        // The counter row now holds the second number.
        QCOMPARE(c.db->scalar("SELECT que_inv_n FROM que").toString(), second);

        c.answers({Yes});
        c.shop.prompter.clear();
        c.key(Qt::Key_Escape);
        QCOMPARE(c.shop.prompter.texts(),
                 (QStringList{QStringLiteral("ยืนยันการลบใบสำคัญ .. "), QStringLiteral("ลบข้อมูลแล้ว...")}));
        QCOMPARE(count(*c.db, "SELECT count(*) FROM invoice WHERE inv_no = :b", {{"b", second}}), 0);
        QCOMPARE(count(*c.db, "SELECT count(*) FROM invoice1"), 0);
        // Deleting the newest bill moves que_inv_n back to the first number, so the next bill
        // opened takes the second number again.
        QCOMPARE(c.db->scalar("SELECT que_inv_n FROM que").toString(), first);
        QVERIFY(!w->session().hasBill());
        QCOMPARE(c.focusName(), QStringLiteral("edCustomer"));
        // The freed number is used again.
        c.type("0");
        QCOMPARE(c.bill(), second);
    }

    void emptyBillFinishesWithoutPayment()
    {
        // Finishing a bill with no lines skips the payment page, stores no cash and prints
        // nothing. Reprinting becomes available again once no bill is open.
        Counter c;
        QuickPosWindow *w = c.open();
        c.type("0");
        const QString bill = c.bill();
        c.answers({Yes});
        c.shop.prompter.clear();
        c.key(Qt::Key_F12);
        QCOMPARE(c.shop.prompter.texts(), QStringList{QStringLiteral("ต้องการจบรายการขายนี้...")});
        QCOMPARE(w->page(), QuickPosWindow::Page::Main);
        QVERIFY(c.output.calls.isEmpty());
        QVERIFY(headerValue(*c.db, bill, "cash").isNull());
        QVERIFY(c.find<QPushButton>("btnReprint")->isEnabled());
    }

    void notEnoughCash()
    {
        // The bill is 80 + 25 = 105.00. Cash of 100 falls 5 short, so it is refused: the box and
        // the change are emptied, finish stays disabled, and focus and page stay on payment.
        Counter c;
        QuickPosWindow *w = c.open();
        c.type("0");
        c.type("P1");
        c.type("P2");
        c.answers({Yes});
        c.key(Qt::Key_F12);
        c.shop.prompter.clear();
        c.type("100");
        QCOMPARE(c.shop.prompter.texts(), QStringList{QStringLiteral(" จำนวนเงินไม่พอชำระค่าสินค้า.. ")});
        QCOMPARE(c.edit("edCash"), QString());
        QCOMPARE(c.text("lblChange"), QString());
        QVERIFY(!c.find<QPushButton>("btnFinish")->isEnabled());
        QCOMPARE(c.focusName(), QStringLiteral("edCash"));
        QCOMPARE(w->page(), QuickPosWindow::Page::Payment);
        // Letters are not a number: the shared check speaks, the box is cleared.
        c.shop.prompter.clear();
        // Letters go through the same number check used by other boxes, and the box is left empty
        // again.
        c.type("abc");
        QCOMPARE(c.shop.prompter.texts(), QStringList{QStringLiteral("ตัวเลข...ไม่ถูกต้อง ")});
        QCOMPARE(c.edit("edCash"), QString());
        // Back to the bill, which is unchanged.
        c.key(Qt::Key_Escape); // asks to delete the bill: answered No
        // The queue is empty, so the delete question that Esc asks is answered No and the bill
        // stays.
        QVERIFY(w->session().hasBill());
        // btnPayBack returns to the main page with the bill intact at 105.00.
        c.find<QPushButton>("btnPayBack")->click();
        QCOMPARE(w->page(), QuickPosWindow::Page::Main);
        QCOMPARE(c.text("lblNetTotal"), QStringLiteral("105.00"));
    }

    void banknoteWithoutCheckIsACashError()
    {
        // Banknote clicks add to the cash box without running the cash check. Two 1000 notes give
        // 2000 and finish becomes enabled, yet pressing finish reports a cash error and stores no
        // cash until btnCashOk checks the amount.
        Counter c;
        QuickPosWindow *w = c.open();
        c.type("0");
        c.type("P1");
        c.answers({Yes});
        c.key(Qt::Key_F12);
        QTest::mouseClick(c.find<QToolButton>("btnMoney1000"), Qt::LeftButton);
        QTest::mouseClick(c.find<QToolButton>("btnMoney1000"), Qt::LeftButton);
        QCOMPARE(c.edit("edCash"), QStringLiteral("2000"));
        QVERIFY(c.find<QPushButton>("btnFinish")->isEnabled());
        c.shop.prompter.clear();
        QTest::mouseClick(c.find<QPushButton>("btnFinish"), Qt::LeftButton);
        QCOMPARE(c.shop.prompter.texts(), QStringList{QStringLiteral("Cash Error...")});
        QCOMPARE(w->page(), QuickPosWindow::Page::Payment);
        QVERIFY(headerValue(*c.db, c.bill(), "cash").isNull());
        // "ตกลง" accepts it; then the bill finishes.
        QTest::mouseClick(c.find<QPushButton>("btnCashOk"), Qt::LeftButton);
        // Change is 2000 - 80 = 1,920.00, shown with a thousands separator.
        QCOMPARE(c.text("lblChange"), QStringLiteral("1,920.00"));
        c.answers({No});
        QTest::mouseClick(c.find<QPushButton>("btnFinish"), Qt::LeftButton);
        QCOMPARE(w->page(), QuickPosWindow::Page::Main);
        // Cash of 2000 is stored. The print question was answered No, so the report output got no
        // call.
        QCOMPARE(c.db->scalar("SELECT cash FROM invoice").toDouble(), 2000.0);
        QVERIFY(c.output.calls.isEmpty()); // the print question was answered No
    }

    void slipFollowsView1_data()
    {
        // The view1 setting decides the slip after payment. 0 asks, then previews on Yes. 1 prints
        // at once with no question. 2 prints nothing.
        QTest::addColumn<QString>("view1");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("0 asks, then previews") << "0" << QStringList{"ต้องการพิมพ์ หรือไม่"} << QStringList{"preview"};
        QTest::newRow("1 prints without asking") << "1" << QStringList{} << QStringList{"print"};
        QTest::newRow("2 prints nothing") << "2" << QStringList{} << QStringList{};
    }
    void slipFollowsView1()
    {
        QFETCH(QString, view1);
        QFETCH(QStringList, questions);
        QFETCH(QStringList, calls);
        Counter c;
        setSetting(*c.db, "view1", view1);
        c.open();
        c.type("0");
        c.type("P1");
        // The first Yes answers the finish question. The second is used only by the print question
        // that view1 0 shows.
        c.answers({Yes, Yes});
        c.key(Qt::Key_F12);
        c.type("100");
        c.shop.prompter.clear();
        c.key(Qt::Key_Return); // the finish button has the focus
        QCOMPARE(c.shop.prompter.texts(), questions);
        QCOMPARE(c.output.calls, calls);
        // Whatever happens to the slip, the sale is stored with cash of 100.
        QCOMPARE(count(*c.db, "SELECT count(*) FROM invoice WHERE cash = 100"), 1);
    }

    void exchangeAtRate35()
    {
        // The money_ext row with mon_type 3 is given a rate of 35 before the window is opened. For
        // a 700 bill, choosing the first exchange option shows that rate, and 700 / 35 = 20.00
        // becomes the due. Paying 25 gives 5.00 change.
        Counter c;
        c.db->exec("UPDATE money_ext SET mon_local = 35 WHERE mon_type = '3'");
        addProduct(*c.db, {"TV", "Radio", 700});
        c.open();
        c.type("0");
        c.type("TV");
        c.answers({Yes});
        c.key(Qt::Key_F12);
        QCOMPARE(c.text("lblPayTitle"), QStringLiteral("รับเงิน - ทอนเงิน(บาท)"));
        QCOMPARE(c.text("lblPayTotal"), QStringLiteral("700.00"));
        c.shop.prompter.clear();
        QTest::mouseClick(c.find<QRadioButton>("rbExchange1"), Qt::LeftButton);
        QCOMPARE(c.shop.prompter.texts(), QStringList{QStringLiteral("Exc THB*exc = 35")});
        QCOMPARE(c.text("lblPayTitle"), QStringLiteral("Cash - Change (US Dollar) "));
        QCOMPARE(c.text("lblPayTotal"), QStringLiteral("20.00"));
        // Until cash is entered in the newly chosen currency, the change shows a plain 0.
        QCOMPARE(c.text("lblChange"), QStringLiteral("0"));
        c.find<QLineEdit>("edCash")->setFocus();
        c.type("25");
        QCOMPARE(c.text("lblChange"), QStringLiteral("5.00"));
        c.answers({No});
        c.key(Qt::Key_Return);
        // The header records exchange option 1, the due of 20 in that currency and the 25
        // received.
        QCOMPARE(c.db->scalar("SELECT mon_type FROM invoice").toString(), QStringLiteral("1"));
        QCOMPARE(c.db->scalar("SELECT mon_val FROM invoice").toDouble(), 20.0);
        QCOMPARE(c.db->scalar("SELECT cash FROM invoice").toDouble(), 25.0);
    }

    // The payment page opens on the shop's own currency, named as such, whatever the screen
    // language: baht in a Thai shop, kip in a Lao one (bills in Lao). Paying there writes choice 0
    // with the net as the due.
    void paymentOpensOnTheShopsCurrency_data()
    {
        // language sets the screen captions. billLanguage is written to lang_bill and decides
        // which currency the shop counts in. In every row the first option is that currency,
        // captioned in the screen language, and the other two options follow in each shop's own
        // order.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("billLanguage");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("Thai shop, English screen")
            << "1"
            << "1"
            << "Cash - Change (Baht)" << QStringList{"Thai Baht", "US Dollar", "Lak ລາວ (ກີບ)"};
        QTest::newRow("Thai shop, Thai screen")
            << "0"
            << "0"
            << "รับเงิน - ทอนเงิน(บาท)" << QStringList{"Original (THB)", "USD Dollar", "Lak ລາວ (ກີບ)"};
        QTest::newRow("Lao shop, Lao screen")
            << "2"
            << "2"
            << "รับเงิน - ทอนเงิน(ກີບ)" << QStringList{"Original (LAK)", "Thai BAHT", "USD Dollar"};
        QTest::newRow("Lao shop, English screen")
            << "1"
            << "2"
            << "Cash - Change (Kip)" << QStringList{"Lak ລາວ (ກີບ)", "Thai Baht", "US Dollar"};
    }
    void paymentOpensOnTheShopsCurrency()
    {
        QFETCH(QString, language);
        QFETCH(QString, billLanguage);
        QFETCH(QString, title);
        QFETCH(QStringList, items);
        // The Counter's language is the screen language, and lang_bill must be written before the
        // window is opened.
        Counter c(1, language);
        setSetting(*c.db, "lang_bill", billLanguage);
        QuickPosWindow *w = c.open();
        c.type("0");
        const QString bill = c.bill();
        c.type("P1");
        c.answers({Yes});
        c.key(Qt::Key_F12);
        QCOMPARE(w->page(), QuickPosWindow::Page::Payment);
        QCOMPARE(c.text("lblPayTitle"), title);
        // Option 0 is preselected. Paying 100 against 80 there stores mon_type 0 with 80 due.
        QVERIFY(c.find<QRadioButton>("rbExchange0")->isChecked());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(c.find<QRadioButton>(qPrintable(QStringLiteral("rbExchange%1").arg(i)))->text(), items.at(i));
        QCOMPARE(c.text("lblPayTotal"), QStringLiteral("80.00"));
        c.type("100");
        c.answers({No});
        c.key(Qt::Key_Return);
        QCOMPARE(w->page(), QuickPosWindow::Page::Main);
        QCOMPARE(headerValue(*c.db, bill, "mon_type").toString(), QStringLiteral("0"));
        QCOMPARE(headerValue(*c.db, bill, "mon_val").toDouble(), 80.0);
    }

    void reprintPage()
    {
        // The Print key opens the reprint page. With no finished bills, printing reports that
        // there is nothing to print, and Esc returns to the main page.
        Counter c;
        QuickPosWindow *w = c.open();
        c.shop.prompter.clear();
        c.key(Qt::Key_Print);
        QCOMPARE(w->page(), QuickPosWindow::Page::Reprint);
        QTest::mouseClick(c.find<QPushButton>("btnReprintPrint"), Qt::LeftButton);
        QCOMPARE(c.shop.prompter.texts(), QStringList{QStringLiteral("ไม่มีรายการให้พิมพ์...")});
        c.key(Qt::Key_Escape);
        QCOMPARE(w->page(), QuickPosWindow::Page::Main);

        c.type("0");
        const QString bill = c.bill();
        c.type("P1");
        // Yes answers the finish question and No answers the print question, so nothing is output
        // until the reprint.
        c.answers({Yes, No});
        c.key(Qt::Key_F12);
        c.type("100");
        c.key(Qt::Key_Return);
        QVERIFY(c.output.calls.isEmpty());
        c.key(Qt::Key_Print);
        QCOMPARE(w->page(), QuickPosWindow::Page::Reprint);
        // The first row of the reprint list is the bill just finished. Return on the focused list
        // previews it, and the reprint carries no cash received line.
        QCOMPARE(c.find<QTableView>("grdReprint")->model()->index(0, 0).data().toString(), bill);
        c.key(Qt::Key_Return); // the list has the focus: prints the chosen bill
        QCOMPARE(c.output.calls, QStringList{QStringLiteral("preview")});
        QVERIFY(c.output.texts.contains(bill));
        QVERIFY(!c.output.texts.contains(QStringLiteral("รับมา"))); // no cash on a reprint
    }

    void searchPagesByKeys()
    {
        Counter c;
        QuickPosWindow *w = c.open();
        // F5: customers, located by code as typed, taken with Enter.
        c.key(Qt::Key_F5);
        QCOMPARE(w->page(), QuickPosWindow::Page::Customers);
        QCOMPARE(c.focusName(), QStringLiteral("edCustomerSearch"));
        // Typing C5 with Enter locates C55 by its code, takes it, returns to the main page and
        // opens a bill stored for that customer.
        c.type("C5");
        QCOMPARE(w->page(), QuickPosWindow::Page::Main);
        QCOMPARE(c.text("lblCustomerName"), QStringLiteral("คุณมานี"));
        QCOMPARE(headerValue(*c.db, c.bill(), "cust_no").toString(), QStringLiteral("C55"));
        // F5 is not offered while a bill is open.
        c.key(Qt::Key_F5);
        QCOMPARE(w->page(), QuickPosWindow::Page::Main);

        // F8: products by name; Enter copies the name and moves to the list, Enter there takes it.
        c.key(Qt::Key_F8);
        QCOMPARE(w->page(), QuickPosWindow::Page::Products);
        c.key(Qt::Key_A, Qt::ControlModifier);
        // Typing part of a name with Enter completes the search box to the found product's full
        // name and moves focus to the list. Enter there adds that product as a line and returns to
        // the main page.
        c.type(QStringLiteral("ขนม"));
        QCOMPARE(c.edit("edProductSearch"), QStringLiteral("ขนมปัง"));
        QCOMPARE(c.focusName(), QStringLiteral("grdProducts"));
        c.key(Qt::Key_Return);
        QCOMPARE(w->page(), QuickPosWindow::Page::Main);
        QCOMPARE(w->session().lines().size(), 1);
        QCOMPARE(w->session().lines().first().proNo, QStringLiteral("P2"));
        // Esc on the search page goes back without a question.
        c.key(Qt::Key_F8);
        c.shop.prompter.clear();
        c.key(Qt::Key_Escape);
        QCOMPARE(w->page(), QuickPosWindow::Page::Main);
        QCOMPARE(c.focusName(), QStringLiteral("edProduct"));
        QVERIFY(c.shop.prompter.texts().isEmpty());
    }

    // The name column takes what the code, quantity and amounts leave: with few picture
    // buttons in use the empty ones give their room to the bill, and a long name shows whole.
    void billNamesGetTheRoomOfUnusedButtons_data()
    {
        // assigned is how many picture-button rows get a product. nameWhole says whether the long
        // name is expected to fit. With all 28 buttons in use the panel keeps its room and the
        // name is cut.
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("assigned");
        QTest::addColumn<bool>("nameWhole");
        QTest::newRow("en none") << "1" << 0 << true;
        QTest::newRow("en three") << "1" << 3 << true;
        QTest::newRow("lo three") << "2" << 3 << true;
        QTest::newRow("th seven") << "0" << 7 << true;
        QTest::newRow("en all") << "1" << 28 << false;
    }
    void billNamesGetTheRoomOfUnusedButtons()
    {
        QFETCH(QString, language);
        QFETCH(int, assigned);
        QFETCH(bool, nameWhole);
        Counter c(1, language);
        const QString name = QStringLiteral("Drinking water 600 ml bottle, pack of twelve");
        addProduct(*c.db, {"P9", name, 1234.5});
        // P1 is assigned to every declare_product row whose numeric de_no is at most n. The other
        // rows stay empty and are hidden, as shownCount confirms.
        c.db->exec(
            QStringLiteral(
                "UPDATE declare_product SET de_pro_no = 'P1', de_aliase = 'Coffee' WHERE CAST(de_no AS INTEGER) <= :n"),
            {{QStringLiteral("n"), assigned}});
        QuickPosWindow *w = c.open();
        c.type("0");
        c.type("P9");
        QCOMPARE(w->session().lines().size(), 1);
        // processEvents lets the layout settle before any widths are measured.
        QApplication::processEvents();
        auto *panel = c.find<QuickButtonsPanel>("quickButtons");
        QCOMPARE(panel->shownCount(), assigned);
        auto *grid = c.find<QTableView>("grdLines");
        const int nameColumn = 1;
        // Every column but the name shows its value and its title whole.
        int others = 0;
        // Each column's title must fit its width. Every column except the name must also fit its
        // first-row value, and those widths are summed into others.
        for (int col = 0; col < grid->model()->columnCount(); ++col) {
            const QString title = grid->model()->headerData(col, Qt::Horizontal).toString();
            QVERIFY2(grid->columnWidth(col) >= grid->horizontalHeader()->fontMetrics().horizontalAdvance(title),
                     qPrintable(title));
            if (col == nameColumn)
                continue;
            const QString value = grid->model()->index(0, col).data().toString();
            QVERIFY2(grid->columnWidth(col) >= grid->fontMetrics().horizontalAdvance(value), qPrintable(value));
            others += grid->columnWidth(col);
        }
        // The name column has the rest of the grid.
        QVERIFY(grid->columnWidth(nameColumn) >= grid->viewport()->width() - others - 2);
        // 8 pixels of cell padding are added to the text width. Whether the column reaches that
        // width must match nameWhole.
        const int needed = grid->fontMetrics().horizontalAdvance(name) + 8;
        QCOMPARE(grid->columnWidth(nameColumn) >= needed, nameWhole);
        // A screenshot is saved only when the environment variable names a folder. The file name
        // carries the language and the assigned count.
        if (const QString dir = qEnvironmentVariable("RANKHA_SCREENSHOTS"); !dir.isEmpty())
            w->grab().save(QStringLiteral("%1/counter-%2-%3.png").arg(dir, language).arg(assigned));
    }

    void pictureButtonsSellTheirOwnCode()
    {
        // Buttons are placed by declare_product row number, not by row order. Deleting row 003
        // leaves button 3 empty instead of shifting row 005's face up to button 4.
        Counter c;
        c.db->exec("UPDATE declare_product SET de_pro_no = 'P1', de_aliase = 'Coffee' WHERE de_no = '005'");
        c.db->exec("DELETE FROM declare_product WHERE de_no = '003'");
        QuickPosWindow *w = c.open();
        QuickButtonsPanel *panel = c.find<QuickButtonsPanel>("quickButtons");
        // The panel holds 28 buttons and stays disabled until a bill is opened.
        QCOMPARE(panel->count(), 28);
        QVERIFY(!panel->isEnabled()); // no bill yet
        c.type("0");
        // Row 003 is missing: button 3 is empty, and the face of row 005 stays on button 5, the
        // button that sells it; button 4 shows its own empty row.
        QCOMPARE(panel->button(2)->text(), QStringLiteral("3  ว่าง"));
        QVERIFY(!panel->button(3)->text().contains(QStringLiteral("Coffee")));
        QVERIFY(panel->button(4)->text().contains(QStringLiteral("Coffee")));
        // Empty buttons leave their room to the bill; pressed anyhow they sell nothing.
        QVERIFY(panel->button(2)->isHidden() && panel->button(3)->isHidden());
        QVERIFY(panel->button(4)->isVisible());
        c.shop.prompter.clear();
        panel->button(2)->click();
        QCOMPARE(c.shop.prompter.texts(), QStringList{QStringLiteral("ไม่พบรหัสนี้... ")});
        c.shop.prompter.clear();
        panel->button(3)->click();
        QCOMPARE(c.shop.prompter.texts(), QStringList{QStringLiteral("ไม่พบรหัสนี้... ")});
        QVERIFY(w->session().lines().isEmpty());
        // A real mouse click on button 5 sells P1 and leaves the product box empty.
        QTest::mouseClick(panel->button(4), Qt::LeftButton);
        QCOMPARE(w->session().lines().size(), 1);
        QCOMPARE(w->session().lines().first().proNo, QStringLiteral("P1"));
        QCOMPARE(c.edit("edProduct"), QString());
        // F6 puts the keyboard on the first button in use.
        c.key(Qt::Key_F6);
        QCOMPARE(Counter::focus(), static_cast<QWidget *>(panel->button(4)));
    }

    void banknotePictures()
    {
        // Banknote pictures are read from pict_money under the program folder and are named by
        // value: 100.jpg for 100, 025.jpg for 0.25. Both files exist before the window is opened.
        Counter c;
        QDir().mkpath(Paths::programFolder() + "pict_money");
        QImage note(60, 30, QImage::Format_RGB32);
        note.fill(Qt::darkGreen);
        QVERIFY(note.save(Paths::programFolder() + "pict_money/100.jpg"));
        QVERIFY(note.save(Paths::programFolder() + "pict_money/025.jpg"));
        c.open();
        const auto *hundred = c.find<QToolButton>("btnMoney100");
        QVERIFY(!hundred->icon().isNull());
        // A button with a picture shows only its icon. A button without one, such as 500, shows
        // its value as text.
        QCOMPARE(hundred->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QVERIFY(!c.find<QToolButton>("btnMoney0.25")->icon().isNull());
        // No picture: a plain button with its value.
        const auto *five = c.find<QToolButton>("btnMoney500");
        QVERIFY(five->icon().isNull());
        QCOMPARE(five->text(), QStringLiteral("500"));
        QCOMPARE(five->toolButtonStyle(), Qt::ToolButtonTextOnly);
    }

    void salespersonBeforeEveryBill()
    {
        Counter c;
        // With pos_pass set to 1, the salesperson check runs each time a bill is about to be
        // opened. The callback counts its calls and, when confirm is true, switches the
        // salesperson in AppContext before it agrees.
        setSetting(*c.db, "pos_pass", "1");
        QuickPosWindow *w = c.open();
        bool confirm = false;
        int asked = 0;
        w->setSalesPersonCheck([&](QWidget *) {
            ++asked;
            if (confirm) {
                AppContext::instance().salesNo = QStringLiteral("S02");
                AppContext::instance().salesName = QStringLiteral("Malee");
            }
            return confirm;
        });
        // A refusal leaves no bill, no customer name and no invoice row, and the next 0 asks
        // again.
        c.type("0");
        QCOMPARE(asked, 1);
        QVERIFY(!w->session().hasBill());
        QCOMPARE(c.text("lblCustomerName"), QString());
        QCOMPARE(count(*c.db, "SELECT count(*) FROM invoice"), 0);
        confirm = true;
        c.type("0");
        QCOMPARE(asked, 2);
        // The stored sale_name is the one the callback set, not the one set in the Counter
        // constructor.
        QCOMPARE(headerValue(*c.db, c.bill(), "sale_name").toString(), QStringLiteral("Malee"));
    }

    void touchKeypad()
    {
        Counter c;
        // With touch set to 1, boxes are filled from an on-screen keypad through the injected
        // callback. Replies are handed out in order: an empty reply reports Closed and any text
        // reports Entered.
        setSetting(*c.db, "touch", "1");
        QuickPosWindow *w = c.open();
        QList<QPair<KeypadTarget, QString>> asked;
        QStringList replies{"", "3", "P1"};
        w->setKeypad([&](KeypadTarget target, QString *typed) {
            const QString reply = replies.isEmpty() ? QString() : replies.takeFirst();
            asked.append({target, reply});
            *typed = reply;
            return int(reply.isEmpty() ? VirtualKeyboardDialog::Result::Closed
                                       : VirtualKeyboardDialog::Result::Entered);
        });
        // Opening the bill brings up the product keypad, which is closed by the empty reply. F9
        // then asks for the quantity (3) and afterwards the product (P1): three requests in all,
        // and one line.
        c.type("0"); // bill opened: the keypad comes for the product code (closed)
        c.key(Qt::Key_F9); // quantity 3, then the product P1 on the keypad
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked.at(0).first, KeypadTarget::Product);
        QCOMPARE(asked.at(1).first, KeypadTarget::Quantity);
        QCOMPARE(asked.at(2).first, KeypadTarget::Product);
        QCOMPARE(w->session().lines().size(), 1);
        // Quantities are fixed-point, so 3 units is 3 * Money::Scale.
        QCOMPARE(w->session().lines().first().proQty, Money::fromUnits(3 * Money::Scale));
    }

    void everyKeyInEveryState()
    {
        // Twenty keys, some of them with no action, are pressed in four states: no bill, empty
        // bill, bill with a line, and payment page. After each key the window must stay visible
        // and take the keyboard back. The bill must survive, since every question is answered No.
        Counter c;
        QuickPosWindow *w = c.open();
        const QList<QPair<int, Qt::KeyboardModifiers>> keys{{Qt::Key_F1, {}},
                                                            {Qt::Key_F3, {}},
                                                            {Qt::Key_F4, {}},
                                                            {Qt::Key_F5, {}},
                                                            {Qt::Key_F6, {}},
                                                            {Qt::Key_F8, {}},
                                                            {Qt::Key_F9, {}},
                                                            {Qt::Key_F11, {}},
                                                            {Qt::Key_F12, {}},
                                                            {Qt::Key_Delete, {}},
                                                            {Qt::Key_Up, {}},
                                                            {Qt::Key_Down, {}},
                                                            {Qt::Key_Print, {}},
                                                            {Qt::Key_Escape, {}},
                                                            {Qt::Key_Return, {}},
                                                            {Qt::Key_Asterisk, Qt::KeypadModifier},
                                                            {Qt::Key_Minus, Qt::KeypadModifier},
                                                            {Qt::Key_F2, {}},
                                                            {Qt::Key_F7, {}},
                                                            {Qt::Key_F10, {}}};
        // Modal pop-ups (the look-up) are closed as soon as they open.
        QTimer closer;
        // Every 20 ms any modal dialog is closed, so keys that open pop-ups do not block the test.
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget *m = QApplication::activeModalWidget())
                m->close();
        });
        closer.start(20);
        auto pressAll = [&](const char *state) {
            for (const auto &k : keys) {
                c.shop.prompter.answers.clear(); // every question answered No
                // The int key from the list is cast back to Qt::Key and sent to the driver's
                // current target.
                QTest::keyClick(c.target(), Qt::Key(k.first), k.second);
                // Back from a pop-up the window takes the keyboard again.
                if (!w->isActiveWindow())
                    QVERIFY2(QTest::qWaitForWindowActive(w), state);
                QVERIFY2(w->isVisible(), state);
            }
        };
        pressAll("no bill");
        // Esc after the first round returns to the main page. Focus is then set by hand, since the
        // keys pressed earlier may have moved it.
        c.key(Qt::Key_Escape);
        w->findChild<QLineEdit *>("edCustomer")->setFocus();
        c.type("0");
        pressAll("empty bill");
        c.find<QLineEdit>("edProduct")->setFocus();
        c.type("P1");
        pressAll("bill with a line");
        c.answers({Yes});
        c.shop.prompter.clear();
        c.key(Qt::Key_F12);
        QCOMPARE(w->page(), QuickPosWindow::Page::Payment);
        pressAll("payment page");
        // The bill survived every key answered No.
        QVERIFY(w->session().hasBill());
        // The one line from the P1 scan is the only line left.
        QCOMPARE(count(*c.db, "SELECT count(*) FROM invoice1"), 1);
    }

    void lockedDatabaseKeepsTheScreen()
    {
        // A second connection holding the write lock makes opening a bill, and later adding a
        // line, fail with the lock message. The screen must still agree with the database.
        Counter c;
        QuickPosWindow *w = c.open();
        // other is a separate connection to the same shop. The object from holdWriteLock keeps the
        // lock until it is reset.
        auto other = c.shop.connect();
        // Opening a bill while another workstation holds the lock.
        auto lock = TestShop::holdWriteLock(*other);
        c.type("0");
        // The lock is released before the checks, so the test's own reads are not blocked.
        lock.reset();
        QCOMPARE(c.shop.prompter.texts().last(),
                 QStringLiteral("ยังไม่สามารถบันทึกได้ตอนนี้ USER อื่น กำลัง  LOCK  ข้อมูลอยู่ รอสักครู่.  แล้วลองใหม่อีกครั้ง ... "));
        QVERIFY(!w->session().hasBill());
        QCOMPARE(count(*c.db, "SELECT count(*) FROM invoice"), 0);
        QCOMPARE(c.text("lblCustomerName"), QString());
        QCOMPARE(c.focusName(), QStringLiteral("edCustomer"));
        // Again without the lock; then a scan under the lock.
        c.type("0");
        c.type("P1");
        lock = TestShop::holdWriteLock(*other);
        c.shop.prompter.clear();
        c.type("P1");
        lock.reset();
        // One lock message, and the screen still shows the single stored line at 80.00 and # 1 on
        // the large total.
        QCOMPARE(c.shop.prompter.texts().size(), 1);
        QVERIFY(c.shop.prompter.texts().first().startsWith(QStringLiteral("ยังไม่สามารถบันทึกได้ตอนนี้")));
        QCOMPARE(c.find<QTableView>("grdLines")->model()->rowCount(), 1);
        QCOMPARE(c.text("lblNetTotal"), QStringLiteral("80.00"));
        QCOMPARE(w->largeTotal()->state().lineText(), QStringLiteral("# 1"));
        QCOMPARE(c.edit("edProduct"), QStringLiteral("P1")); // the scan can be repeated
        QCOMPARE(count(*c.db, "SELECT count(*) FROM invoice1"), 1);
        // Return in the product box repeats the scan now that the lock is gone, and the second
        // line is stored.
        c.key(Qt::Key_Return);
        QCOMPARE(count(*c.db, "SELECT count(*) FROM invoice1"), 2);
    }

    void missingDatabaseFile()
    {
        // No Counter here, only a TestShop for its prompter and root folder. AppContext is set by
        // hand to a database path in a folder that does not exist.
        TestShop shop;
        AppContext::instance().databasePath = shop.root() + QStringLiteral("/nowhere/data.s3db");
        AppContext::instance().documentMode = 1;
        QuickPosWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Opening reports the failure once. Enter on the customer box reports it again and opens
        // no bill.
        QCOMPARE(shop.prompter.texts().size(), 1);
        QVERIFY(shop.prompter.texts().first().startsWith(QStringLiteral("ไม่สามารถดำเนินการได้ขณะนี้...")));
        // Entering a customer reports the failure and opens nothing.
        shop.prompter.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(shop.prompter.texts(), QStringList{QStringLiteral("ไม่สามารถดำเนินการได้ขณะนี้...")});
        QVERIFY(!w.session().hasBill());
        // The look-up pop-up opens on an empty list and is closed again.
        QTimer::singleShot(50, [] {
            if (QWidget *m = QApplication::activeModalWidget())
                m->close();
        });
        // Only one modal is closed, 50 ms later. Each key goes to the focused widget, or to the
        // window when nothing has focus, and the window must still be visible afterwards.
        for (Qt::Key k : {Qt::Key_F1, Qt::Key_F5, Qt::Key_Print, Qt::Key_Escape, Qt::Key_F12})
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, k);
        QVERIFY(w.isVisible());
    }

    void closingAsksByLanguage_data()
    {
        // Closing asks in Thai and Lao but not in English. No keeps the window open and
        // quickPosOpen set, while Yes closes it and clears the flag. In English the first close
        // already succeeded, so the second close finds the window closed.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("questions");
        QTest::newRow("Thai asks") << "0" << QStringList{"ต้องการเลิกการทำงาน ?"};
        QTest::newRow("English closes at once") << "1" << QStringList{};
        QTest::newRow("Lao asks") << "2" << QStringList{"ເລິກການທຳງານ ?"};
    }
    void closingAsksByLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, questions);
        Counter c(1, language);
        QuickPosWindow *w = c.open();
        c.answers({No});
        w->close();
        QCOMPARE(c.shop.prompter.texts(), questions);
        QCOMPARE(w->isVisible(), !questions.isEmpty());
        QCOMPARE(AppContext::instance().quickPosOpen, !questions.isEmpty());
        c.answers({Yes});
        w->close();
        QVERIFY(!w->isVisible());
        QVERIFY(!AppContext::instance().quickPosOpen);
    }

    void captionsByLanguage_data()
    {
        // Per language, the captions of the customer label, the close button and the finish
        // button. The hold and resume buttons are hidden in all three.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("finish");
        QTest::newRow("Thai") << "0"
                              << "รหัสลูกค้า"
                              << "F12  &จบการขาย"
                              << "   ขอบคุณทุกท่านที่ใช้บริการ";
        QTest::newRow("English") << "1"
                                 << "Customer No"
                                 << "F12 Post Bill"
                                 << "Thankyou";
        QTest::newRow("Lao") << "2"
                             << "ລະຫັດລູກຄ້າ"
                             << "F12  &ຈົບການຂາຍ"
                             << "ຂອບໃຈຫລາຍເດ້ອ";
    }
    void captionsByLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, customer);
        QFETCH(QString, close);
        QFETCH(QString, finish);
        Counter c(1, language);
        c.open();
        QCOMPARE(c.text("lblCustomerCode"), customer);
        QCOMPARE(c.find<QPushButton>("btnClose")->text(), close);
        QCOMPARE(c.find<QPushButton>("btnFinish")->text(), finish);
        QVERIFY(!c.find<QPushButton>("btnHold")->isVisibleTo(c.window));
        QVERIFY(!c.find<QPushButton>("btnResume")->isVisibleTo(c.window));
    }

    // Boxes refuse what a line cannot hold, each with its own message, and keep the focus.
    void boxesRefuse_data()
    {
        // key is the shortcut that opens the box: F9 for quantity, F11 for the line discount. A
        // quantity must be above 0 and within the program's number range, and a discount percent
        // must lie from 0 to 100. The messages are English because the test runs in language 1.
        QTest::addColumn<int>("key"); // the key that opens the box
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("box");
        QTest::newRow("quantity 0") << int(Qt::Key_F9) << "0"
                                    << "The quantity must be more than 0"
                                    << "edQuantity";
        QTest::newRow("negative quantity") << int(Qt::Key_F9) << "-3"
                                           << "The quantity must be more than 0"
                                           << "edQuantity";
        QTest::newRow("quantity too large") << int(Qt::Key_F9) << "99999999999999999999"
                                            << "This number is too large for the program"
                                            << "edQuantity";
        QTest::newRow("discount over 100") << int(Qt::Key_F11) << "150"
                                           << "The discount percent must be from 0 to 100"
                                           << "edLineDiscount";
        QTest::newRow("negative discount") << int(Qt::Key_F11) << "-1"
                                           << "The discount percent must be from 0 to 100"
                                           << "edLineDiscount";
    }
    void boxesRefuse()
    {
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, box);
        Counter c(1, QStringLiteral("1"));
        QuickPosWindow *w = c.open();
        c.type("0");
        c.key(Qt::Key(key));
        c.key(Qt::Key_A, Qt::ControlModifier);
        c.shop.prompter.clear();
        // Ctrl+A just before clears the box's default, so only the typed value is judged.
        c.type(typed);
        QCOMPARE(c.shop.prompter.texts(), QStringList{message});
        QCOMPARE(c.focusName(), box);
        // A scan with the box as it is adds nothing either.
        c.find<QLineEdit>("edProduct")->setText(QStringLiteral("P1"));
        c.shop.prompter.clear();
        QMetaObject::invokeMethod(c.find<QLineEdit>("edProduct"), "returnPressed");
        QCOMPARE(c.shop.prompter.texts(), QStringList{message});
        QVERIFY(w->session().lines().isEmpty());
        QCOMPARE(count(*c.db, "SELECT count(*) FROM invoice1"), 0);
    }

    void cashDiscountAboveTheTotal()
    {
        // On an 80 bill, a cash discount of 81 is refused and focus stays in the box. Exactly 80
        // is accepted, which brings the net to 0.00 and is held as 80 * Money::Scale units.
        Counter c(1, QStringLiteral("1"));
        QuickPosWindow *w = c.open();
        c.type("0");
        c.type("P1");
        c.key(Qt::Key_F3);
        QCOMPARE(c.focusName(), QStringLiteral("edCashDiscount"));
        c.key(Qt::Key_A, Qt::ControlModifier);
        c.shop.prompter.clear();
        c.type("81");
        QCOMPARE(c.shop.prompter.texts(),
                 QStringList{QStringLiteral("The cash discount cannot be negative or more than the bill total")});
        QCOMPARE(c.focusName(), QStringLiteral("edCashDiscount"));
        QCOMPARE(c.text("lblNetTotal"), QStringLiteral("80.00"));
        c.key(Qt::Key_A, Qt::ControlModifier);
        c.type("80");
        QCOMPARE(c.text("lblNetTotal"), QStringLiteral("0.00"));
        QCOMPARE(w->session().cashDiscount(), Money::fromUnits(80 * Money::Scale));
    }

    // Esc asks with No as the default answer: Esc, then Enter keeps the bill.
    void escapeQuestionDefaultsToNo()
    {
        // Esc with one line asks once, as an Ask with defaultNo set. With no answers queued, the
        // bill and its line remain.
        Counter c;
        QuickPosWindow *w = c.open();
        c.type("0");
        c.type("P1");
        c.shop.prompter.clear();
        c.key(Qt::Key_Escape);
        QCOMPARE(c.shop.prompter.shown.size(), 1);
        QCOMPARE(c.shop.prompter.shown.first().kind, ScriptedPrompter::Shown::Ask);
        QVERIFY(c.shop.prompter.shown.first().defaultNo);
        QVERIFY(w->session().hasBill());
        QCOMPARE(count(*c.db, "SELECT count(*) FROM invoice1"), 1);
    }

    // Changing the cash box after the cash was accepted takes the acceptance back.
    void editedCashMustBeCheckedAgain()
    {
        // After 200 is accepted with 120.00 change, typing 1 and 0 into the cash box withdraws the
        // acceptance: the change empties, finish is disabled, the page stays and no cash is
        // stored.
        Counter c;
        QuickPosWindow *w = c.open();
        c.type("0");
        c.type("P1");
        c.answers({Yes});
        c.key(Qt::Key_F12);
        c.type("200");
        QCOMPARE(c.text("lblChange"), QStringLiteral("120.00"));
        QCOMPARE(c.focusName(), QStringLiteral("btnFinish"));
        QVERIFY(c.tabTo(QStringLiteral("edCash")));
        c.key(Qt::Key_A, Qt::ControlModifier);
        // Single key presses are used instead of type(), which ends with Enter elsewhere in this
        // file and would run the cash check.
        c.key(Qt::Key_1);
        c.key(Qt::Key_0);
        QCOMPARE(c.edit("edCash"), QStringLiteral("10"));
        QCOMPARE(c.text("lblChange"), QString());
        QVERIFY(!c.find<QPushButton>("btnFinish")->isEnabled());
        QVERIFY(!w->session().payment().accepted());
        QCOMPARE(w->page(), QuickPosWindow::Page::Payment);
        QVERIFY(headerValue(*c.db, c.bill(), "cash").isNull());
        // Checked again: 100 is accepted and stored.
        c.key(Qt::Key_A, Qt::ControlModifier);
        // No answers the print question. The 100 typed next is checked anew, giving 20.00 change,
        // and is stored on Return.
        c.answers({No});
        c.type("100");
        QCOMPARE(c.text("lblChange"), QStringLiteral("20.00"));
        const QString bill = c.bill();
        c.key(Qt::Key_Return);
        QCOMPARE(w->page(), QuickPosWindow::Page::Main);
        QCOMPARE(headerValue(*c.db, bill, "cash").toDouble(), 100.0);
    }

    // Enter presses the focused button of the payment page.
    void enterPressesPaymentButtons_data()
    {
        // With 7 in the cash box, Return on each button acts like a click. The 500 note adds to
        // the box (7 + 500 = 507). Clear empties it. Back returns to the main page and keeps 7. OK
        // checks 7 against the 80 bill and refuses it, emptying the box.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<int>("page");
        QTest::newRow("banknote adds to the box") << "btnMoney500"
                                                  << "507" << int(QuickPosWindow::Page::Payment);
        QTest::newRow("clear") << "btnCashClear"
                               << "" << int(QuickPosWindow::Page::Payment);
        QTest::newRow("back") << "btnPayBack"
                              << "7" << int(QuickPosWindow::Page::Main);
        QTest::newRow("ok checks the cash") << "btnCashOk"
                                            << "" << int(QuickPosWindow::Page::Payment);
    }
    void enterPressesPaymentButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, cash);
        QFETCH(int, page);
        Counter c;
        QuickPosWindow *w = c.open();
        c.type("0");
        c.type("P1");
        c.answers({Yes});
        c.key(Qt::Key_F12);
        // setText puts 7 in without Enter, so the cash is not checked before the button is
        // reached.
        c.find<QLineEdit>("edCash")->setText(QStringLiteral("7"));
        QVERIFY(c.tabTo(button));
        c.shop.prompter.clear();
        c.key(Qt::Key_Return);
        QCOMPARE(int(w->page()), page);
        QCOMPARE(c.edit("edCash"), cash);
        if (button == QLatin1String("btnCashOk")) // 7 for an 80 bill: too little, said so
            QCOMPARE(c.shop.prompter.texts(), QStringList{QStringLiteral(" จำนวนเงินไม่พอชำระค่าสินค้า.. ")});
    }

    // Keys only, as at a real counter: scan, F12, yes, the cash, then Enter or keypad Enter on the
    // finish button, which the cash check focused. The key goes where a keyboard's key goes: to
    // the focused control of the application; and, while another window is the active one (as
    // after a message box closed on a desktop), to the counter window, which hands it to its own
    // focused control.
    void enterFinishesFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("elsewhereActive");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false;
        QTest::newRow("Return, another window active") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("keypad Enter, another window active") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    }
    void enterFinishesFromTheKeyboard()
    {
        // When another window is active, the key is sent to the counter window's handle. The
        // window passes it to its own focused control, btnFinish, which is asserted through
        // w->focusWidget() while the application's focus lies elsewhere.
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, elsewhereActive);
        Counter c;
        QuickPosWindow *w = c.open();
        c.type("0");
        const QString bill = c.bill();
        c.type("P1");
        // Yes answers the finish question and No answers the print question. The print question
        // must be the last one shown.
        c.answers({Yes, No});
        c.key(Qt::Key_F12);
        c.type("100");
        QCOMPARE(c.focusName(), QStringLiteral("btnFinish"));
        // other lives on the stack and goes away when the test ends.
        QWidget other;
        if (elsewhereActive) {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            QVERIFY(QApplication::focusWidget() != c.find<QPushButton>("btnFinish"));
            QCOMPARE(w->focusWidget(), c.find<QPushButton>("btnFinish"));
            QTest::keyClick(w->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        }
        QCOMPARE(w->page(), QuickPosWindow::Page::Main);
        QCOMPARE(headerValue(*c.db, bill, "cash").toDouble(), 100.0);
        QCOMPARE(c.shop.prompter.shown.last().text, QStringLiteral("ต้องการพิมพ์ หรือไม่"));
    }

    // The grid's code column holds 13 digits and the discount column "10.00" whole; the
    // search pages fit their columns to the window.
    void columnsShowValuesWhole()
    {
        // A 1024 x 738 window, a 10 percent line discount and a 13-digit code are used to check
        // that every cell text fits its column.
        Counter c;
        addProduct(*c.db, {"8850000000012", "ข้าวหอมมะลิ ถุงใหญ่พิเศษ ห้ากิโลกรัม", 1234.5});
        QuickPosWindow *w = c.open();
        w->resize(1024, 738);
        c.type("0");
        c.key(Qt::Key_F11);
        c.key(Qt::Key_A, Qt::ControlModifier);
        c.type("10");
        c.type("8850000000012");
        QTableView *grid = c.find<QTableView>("grdLines");
        QCOMPARE(grid->model()->rowCount(), 1);
        for (int column : {0, 2, 4, 5, 6}) {
            const QModelIndex cell = grid->model()->index(0, column);
            const QString text = cell.data().toString();
            // The room a cell's text has is the column width less the focus frame margin on both
            // sides and 2 more pixels.
            const int room =
                grid->columnWidth(column) - 2 * grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) - 2;
            QVERIFY2(grid->fontMetrics().horizontalAdvance(text) <= room, qPrintable(text));
        }
        QCOMPARE(grid->model()->index(0, 5).data().toString(), QStringLiteral("10.00"));
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("8850000000012"));
        // Column 1 is the name. It must keep more than 60 pixels even with the other columns
        // widened.
        QVERIFY(grid->columnWidth(1) > 60); // the name keeps room
        // fits allows one pixel over the viewport width for rounding.
        const auto fits = [](QTableView *g) {
            int sum = 0;
            for (int i = 0; i < g->model()->columnCount(); ++i)
                sum += g->columnWidth(i);
            return sum <= g->viewport()->width() + 1;
        };
        QVERIFY(fits(grid));
        c.key(Qt::Key_F8);
        QCOMPARE(w->page(), QuickPosWindow::Page::Products);
        QTableView *products = c.find<QTableView>("grdProducts");
        QVERIFY(fits(products));
        QVERIFY(products->columnWidth(0) >= products->fontMetrics().horizontalAdvance(QStringLiteral("8850000000012")));
        // Esc leaves the product page. The next Esc, answered Yes, deletes the bill, so F5, which
        // works only without a bill, opens the customers page.
        c.key(Qt::Key_Escape);
        c.answers({Yes});
        c.key(Qt::Key_Escape);
        QVERIFY(!w->session().hasBill());
        c.key(Qt::Key_F5);
        QCOMPARE(w->page(), QuickPosWindow::Page::Customers);
        QVERIFY(fits(c.find<QTableView>("grdCustomers")));
        c.key(Qt::Key_Escape);
        // Print opens the reprint list, whose columns are checked the same way.
        c.key(Qt::Key_Print);
        QCOMPARE(w->page(), QuickPosWindow::Page::Reprint);
        QVERIFY(fits(c.find<QTableView>("grdReprint")));
    }

    // After 300 scans of products in and out of a mixed group (repricing on) the grid shows
    // exactly the stored lines.
    void gridEqualsStoredLinesAfter300Scans()
    {
        // Scans go through setText and returnPressed, so focus and key handling play no part. The
        // seven-code cycle keeps moving in and out of the mixed group.
        Counter c;
        addMixedGroup(c);
        QuickPosWindow *w = c.open();
        c.type("0");
        const QStringList codes{"M1", "P1", "M2", "P2", "M1", "M2", "P1"};
        for (int i = 0; i < 300; ++i) {
            c.find<QLineEdit>("edProduct")->setText(codes.at(i % codes.size()));
            QMetaObject::invokeMethod(c.find<QLineEdit>("edProduct"), "returnPressed");
        }
        QCOMPARE(w->session().lines().size(), 300);
        // A QuickPosLineModel filled from the lines stored for the bill is compared with the
        // grid's model, cell by cell, as text.
        QuickPosLineModel stored;
        stored.setLines(QuickPosLine::load(*c.db, c.bill()));
        QAbstractItemModel *shown = c.find<QTableView>("grdLines")->model();
        QCOMPARE(shown->rowCount(), stored.rowCount());
        for (int row = 0; row < stored.rowCount(); ++row) {
            for (int column = 0; column < stored.columnCount(); ++column)
                QCOMPARE(shown->index(row, column).data().toString(), stored.index(row, column).data().toString());
        }
        // Group prices moved with the group's quantity: the first mixed line is at the top step.
        QCOMPARE(stored.index(0, 4).data().toString(), QStringLiteral("6.00"));
        // 300 = 42 x 7 + 6. Each cycle holds four mixed scans and the last six scans hold four
        // more, 172 in all, which is above the 150 step, so M1's first line shows its third mix
        // price, 6. The net label must equal BillTotals recomputed from the stored bill, and the
        // stored sum_total must equal the session net without thousands separators.
        QCOMPARE(c.text("lblNetTotal"),
                 BillTotals::display(
                     BillTotals::fromStored(*c.db, 1, c.bill(), w->session().settings().typeVat, Money()).sumTotal));
        QCOMPARE(money(headerValue(*c.db, c.bill(), "sum_total")),
                 BillTotals::display(w->session().net()).remove(QLatin1Char(',')));
    }

    // A scan repaints only the rows it changed: what the screen shows after each scan (the
    // window's stored image) equals the grid painted afresh, on a short bill, when the bill
    // outgrows the grid and scrolls, and when a group repricing changes rows above the new one.
    void gridOnScreenEqualsAFreshPaint()
    {
        // Real screen pixels are compared with a fresh paint after each scan, so any region left
        // stale by a partial repaint shows as a mismatch.
        Counter c;
        addMixedGroup(c);
        QuickPosWindow *w = c.open();
        c.type("0");
        QTableView *grid = c.find<QTableView>("grdLines");
        QWidget *viewport = grid->viewport();
        // onScreen flushes pending events, then grabs the viewport's area of the window as the
        // screen holds it.
        auto onScreen = [&]() {
            QCoreApplication::processEvents();
            const QPoint at = viewport->mapTo(w, QPoint(0, 0));
            return w->screen()->grabWindow(w->winId(), at.x(), at.y(), viewport->width(), viewport->height()).toImage();
        };
        const QStringList codes{"M1", "P1", "M2"}; // the group's price changes at the fifth
        for (int i = 0; i < 30; ++i) {
            c.find<QLineEdit>("edProduct")->setText(codes.at(i % codes.size()));
            QMetaObject::invokeMethod(c.find<QLineEdit>("edProduct"), "returnPressed");
            const QImage shown = onScreen();
            // grab() paints the viewport anew. Converting it to the screen image's format lets the
            // two images be compared pixel for pixel.
            const QImage fresh = viewport->grab().toImage().convertToFormat(shown.format());
            QVERIFY2(shown == fresh, qPrintable(QStringLiteral("scan %1").arg(i + 1)));
        }
        // Scans faster than the screen is painted (a scanner's burst), then one repaint.
        for (int i = 0; i < 5; ++i) {
            c.find<QLineEdit>("edProduct")->setText(codes.at(i % codes.size()));
            QMetaObject::invokeMethod(c.find<QLineEdit>("edProduct"), "returnPressed");
        }
        // After five scans with no repaint in between, the screen is compared only once.
        const QImage shown = onScreen();
        QCOMPARE(shown, viewport->grab().toImage().convertToFormat(shown.format()));
        // 30 + 5 = 35 lines. Row 34, the last, must lie wholly inside the viewport, so the grid
        // has scrolled to it.
        QCOMPARE(w->session().lines().size(), 35);
        // The last line is in view.
        const QRect last = grid->visualRect(grid->model()->index(34, 0));
        QVERIFY(viewport->rect().contains(last));
    }

    // A damaged stored number is reported, never an exception: a price threshold at opening,
    // a customer's discount when the bill is opened.
    void storedNumbersOutOfRange()
    {
        // English messages. 1e300, beyond the range a stored amount can be read into, is written
        // into a scale threshold and a customer discount. Opening reports the first. Entering C55
        // reports the second and opens no bill. The walk-in customer still sells.
        Counter c(1, QStringLiteral("1"));
        c.db->exec("UPDATE scale SET scale1 = 1e300");
        c.db->exec("UPDATE customer SET cust_disc = 1e300 WHERE cust_no = 'C55'");
        QuickPosWindow *w = c.open();
        QVERIFY(c.shop.prompter.saw(
            QStringLiteral("A stored number cannot be read (out of range); please check this record")));
        c.shop.prompter.clear();
        c.key(Qt::Key_A, Qt::ControlModifier);
        c.type("C55");
        QCOMPARE(
            c.shop.prompter.texts(),
            QStringList{QStringLiteral("A stored number cannot be read (out of range); please check this record")});
        QVERIFY(!w->session().hasBill());
        QCOMPARE(c.focusName(), QStringLiteral("edCustomer"));
        // The walk-in customer still sells.
        c.key(Qt::Key_A, Qt::ControlModifier);
        c.type("0");
        c.type("P1");
        QCOMPARE(w->session().lines().size(), 1);
    }

    // With a PromptPay ID set, the payment page shows the QR for the net amount; without one
    // it shows none.
    void paymentQrForTheNet_data()
    {
        QTest::addColumn<QString>("promptPayId");
        QTest::addColumn<bool>("shown");
        QTest::newRow("mobile number") << "081-234-5678" << true;
        QTest::newRow("no id") << "" << false;
    }
    void paymentQrForTheNet()
    {
        // The PromptPay ID is written into tanisys before the window is opened. An empty one hides
        // the view and leaves it empty.
        QFETCH(QString, promptPayId);
        QFETCH(bool, shown);
        Counter c;
        c.db->exec("UPDATE tanisys SET promptpay_id = :i", {{"i", promptPayId}});
        QuickPosWindow *w = c.open();
        c.type("0");
        c.type("P1");
        c.type("P2");
        c.answers({Yes});
        c.key(Qt::Key_F12);
        QCOMPARE(w->page(), QuickPosWindow::Page::Payment);
        auto *qr = c.find<PaymentQrView>("qrPayment");
        QVERIFY(qr);
        QCOMPARE(qr->isVisible(), shown);
        QCOMPARE(qr->isEmpty(), !shown);
        if (shown) {
            // The payload must hold tag 54 with length 06 and value 105.00, which is the net of 80
            // + 25. The caption repeats the amount.
            QVERIFY2(qr->payload().contains(QStringLiteral("5406105.00")),
                     qPrintable(qr->payload())); // tag 54: the amount
            QVERIFY(qr->caption().contains(QStringLiteral("105.00")));
            // Large, and whole inside the page above the finish button.
            QVERIFY(qr->height() >= 220);
            const QRect onPage(qr->mapTo(w, QPoint(0, 0)), qr->size());
            QVERIFY(onPage.bottom() < c.find<QPushButton>("btnFinish")->mapTo(w, QPoint(0, 0)).y());
        }
    }

    // Screenshots for a person to look at: RANKHA_SHOTS=/some/folder.
    void screenshots()
    {
        // The test is skipped unless the folder variable is set. For each language it saves the
        // main page with two lines and the payment page with 200 typed.
        const QString folder = qEnvironmentVariable("RANKHA_SHOTS");
        if (folder.isEmpty())
            QSKIP("set RANKHA_SHOTS to a folder to write screenshots");
        QDir().mkpath(folder);
        for (const QString &language : {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}) {
            Counter c(1, language);
            QuickPosWindow *w = c.open();
            w->resize(1024, 738);
            c.type("0");
            c.type("P1");
            c.type("P2");
            QVERIFY(w->grab().save(folder + QStringLiteral("/pos_quick_main_%1.png").arg(language)));
            c.answers({Yes});
            // The PromptPay ID is set before F12, so the payment screenshot includes a QR.
            c.db->exec("UPDATE tanisys SET promptpay_id = '0812345678'");
            c.key(Qt::Key_F12);
            c.type("200");
            QVERIFY(w->grab().save(folder + QStringLiteral("/pos_quick_payment_%1.png").arg(language)));
        }
    }
};

// QTEST_MAIN supplies main(), creating the QApplication the widgets need and running every slot.
// The .moc include provides the Q_OBJECT code for a class declared in this .cpp file.
QTEST_MAIN(TestPosQuick)
#include "tst_pos_quick.moc"
