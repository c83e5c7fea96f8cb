// The sales document window driven by keys, its editing-authority panel and its look at
// 1024 x 768.

#include "../pos/QuickPosFixture.h"
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SqlDialect.h"
#include "core/Users.h"
#include "print/Report.h"
#include "print/ReportOutput.h"
#include "sales/ui/SalesDocumentWindow.h"
#include "widgets/AuthorityPanel.h"
#include "widgets/DocumentSearchPage.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

using namespace QuickPosFixture;

namespace {

// Writes every previewed report to a PDF file instead of showing it.
class PdfOutput : public ReportOutput
{
public:
    // File each previewed report is exported to; the tests set it to a path inside a temporary
    // directory before the window prints anything.
    QString path;
    // Counts preview calls, so a test can check that one key press produced exactly one report.
    int previews = 0;
    // Text of the first page of the latest report, kept so a test can look for the document number
    // without parsing the PDF.
    QStringList firstPageTexts;
    // The error text from exportPdf is not checked, so a failed export shows up only as a missing
    // or small file at path.
    void preview(Report &r) override
    {
        ++previews;
        QString error;
        r.exportPdf(path, &error);
        // A report without pages has no first page to read; firstPageTexts then keeps whatever the
        // previous report left in it.
        if (r.pageCount() > 0)
            firstPageTexts = r.pageTexts(0);
    }
    // Printing goes through preview, so printed reports are counted and written to the same file;
    // the result is always success.
    bool print(Report &r, QString *) override
    {
        preview(r);
        return true;
    }
};

// Sends one key press and then drains the event queue, so focus moves and queued slots have run
// before the caller checks the window.
void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(w, k, m);
    QCoreApplication::processEvents();
}

// Returns the widget holding application focus, or null when none does; the tests use it to follow
// where each Enter moves focus.
QWidget *focused()
{
    return QApplication::focusWidget();
}

// Types into the focused widget, replacing what it holds, and presses Enter.
void typeEnter(const QString &text)
{
    QWidget *f = focused();
    // A failing QVERIFY returns from this helper, so nothing is typed; the calling test is marked
    // failed but goes on.
    QVERIFY(f);
    // Selecting everything first makes the typed text replace the field's content; in other
    // widgets, such as combo boxes, the keys are simply sent.
    if (auto *e = qobject_cast<QLineEdit *>(f))
        e->selectAll();
    // With an empty string nothing is typed, so typeEnter(QString()) just presses Enter and
    // accepts the field's current value.
    if (!text.isEmpty())
        QTest::keyClicks(f, text);
    // Focus is read again rather than reusing f, so Enter reaches whichever widget holds focus
    // after the text has been typed.
    key(focused(), Qt::Key_Return);
}

} // namespace

// Each test calls start() for a fresh shop and database, drives a SalesDocumentWindow by keys or
// clicks, then checks both widgets and stored rows; cleanup() tears the shop down after every test
// function.
class TestSalesDocumentWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestShop> m_shop;
    // Reset before m_shop in cleanup, so this connection is closed before the shop it came from
    // goes away.
    std::unique_ptr<Database> m_db;

    // Seed data for every test: customer C01, salesperson S1 named Somchai, and three products.
    // FREE at 1234567.5 gives the largest amount that the totals and the grid column width are
    // checked against.
    void fill()
    {
        addCustomer(*m_db, QStringLiteral("C01"), QStringLiteral("บริษัท ลูกค้าหนึ่ง จำกัด"), QStringLiteral("021234567"),
                    QStringLiteral("30 ว."));
        m_db->exec(QStringLiteral("INSERT INTO sale (sale_no, sale_name) VALUES ('S1', 'Somchai')"));
        addProduct(*m_db, {QStringLiteral("8850000000017"), QStringLiteral("น้ำดื่ม 600 มล."), 107, QStringLiteral("0")});
        addProduct(*m_db, {QStringLiteral("STK"), QStringLiteral("Tracked item"), 25, QStringLiteral("1")});
        addProduct(*m_db, {QStringLiteral("FREE"), QStringLiteral("Service"), 1234567.5, QStringLiteral("0")});
        // Stock for the tracked product STK, received without a lot.
        addReceipt(*m_db, QStringLiteral("STK"), QStringLiteral(""), 10, 6);
    }

    // The language code goes to TestShop; data-driven tests also pass "1" and "2". Edit permission
    // starts off, so any line change must pass the authority panel first.
    void start(const QString &language = QStringLiteral("0"))
    {
        m_shop = std::make_unique<TestShop>(language);
        m_db = m_shop->connect();
        fill();
        Users::setDocumentEditPermission(false);
        // The replacement chooser always returns an empty optional, so a window path that asks it
        // for a choice gets none and no dialog opens.
        SalesDocumentWindow::setChooser([](QWidget *, const QString &) { return std::optional<QVariantMap>(); });
    }

private slots:
    // The chooser and the edit permission are static and outlive the window, so they are reset
    // here to keep one test from leaking into the next.
    void cleanup()
    {
        SalesDocumentWindow::setChooser({});
        Users::setDocumentEditPermission(false);
        m_db.reset();
        m_shop.reset();
    }

    // One document from creation to deletion in document mode 1, mostly by keys: header entry and
    // save, three lines, an authorised line edit, printing to PDF, then deletion.
    void wholeDocumentByKeys()
    {
        start();
        AppContext::instance().documentMode = 1;
        PdfOutput output;
        QTemporaryDir dir;
        output.path = dir.filePath(QStringLiteral("delivery.pdf"));
        // og is declared after output, so it is destroyed first and never points at an output that
        // has already gone.
        ReportOutputGuard og(&output);

        SalesDocumentWindow w;
        // The same 1024 x 768 size whose fit looksAt1024x768 checks.
        w.resize(1024, 768);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.objectName(), QStringLiteral("mobile"));
        // The session's kind is expected to follow the documentMode of 1 set just above.
        QCOMPARE(w.session().kind(), 1);

        // New document: the customer by its code, the salesperson, the reference.
        key(&w, Qt::Key_N, Qt::ControlModifier);
        // Ctrl+N starts a header in add mode with a TEMP number; the save below must replace that
        // with a real one.
        QCOMPARE(w.modeName(), QStringLiteral("add"));
        QVERIFY(w.field(QStringLiteral("invNo"))->text().startsWith(QStringLiteral("TEMP")));
        QCOMPARE(focused(), w.field(QStringLiteral("custCode")));
        // While the header is being added, the add-line button stays hidden.
        QVERIFY(!w.button(DocumentWindowFrame::AddLine)->isVisible());
        typeEnter(QStringLiteral("C01"));
        QCOMPARE(w.field(QStringLiteral("custName"))->text(), QStringLiteral("บริษัท ลูกค้าหนึ่ง จำกัด"));
        // Applying C01 moves the term box to index 5, and the save below stores "5" as cust_cre.
        QCOMPARE(w.termBox()->currentIndex(), 5);
        QCOMPARE(focused(), w.salespersonBox());
        // keyClicks is called directly because typeEnter's selectAll only applies to line edits,
        // not to the salesperson combo box.
        QTest::keyClicks(w.salespersonBox(), QStringLiteral("Somchai"));
        key(w.salespersonBox(), Qt::Key_Return);
        QCOMPARE(focused(), w.field(QStringLiteral("refOrder")));
        typeEnter(QStringLiteral("PO-77"));
        typeEnter(QString()); // discount
        typeEnter(QString()); // deposit
        // Ctrl+S saves the header, goes back to normal mode, and stores the reference, term and
        // salesperson code read back below.
        key(&w, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w.modeName(), QStringLiteral("normal"));
        const QString number = w.header().invNo;
        QVERIFY(!number.startsWith(QStringLiteral("TEMP")));
        QCOMPARE(headerValue(*m_db, number, "ref_order").toString(), QStringLiteral("PO-77"));
        QCOMPARE(headerValue(*m_db, number, "cust_cre").toString(), QStringLiteral("5"));
        QCOMPARE(headerValue(*m_db, number, "sale_no").toString(), QStringLiteral("S1"));

        // Three lines.
        key(&w, Qt::Key_Insert);
        QCOMPARE(w.lineMode(), DocumentWindowFrame::LineMode::Add);
        QCOMPARE(focused(), w.field(QStringLiteral("lookUp")));
        const QList<QPair<QString, QString>> lines = {{QStringLiteral("8850000000017"), QStringLiteral("2")},
                                                      {QStringLiteral("STK"), QStringLiteral("3")},
                                                      {QStringLiteral("FREE"), QStringLiteral("1")}};
        // For each line: code, quantity, the offered unit price and the offered discount. The last
        // Enter accepts the line and puts focus back on look-up for the next one.
        for (const auto &l : lines) {
            typeEnter(l.first); // look-up
            QCOMPARE(focused(), w.field(QStringLiteral("lineQty")));
            typeEnter(l.second); // quantity
            typeEnter(QString()); // unit price
            typeEnter(QString()); // discount: accepts the line
            QCOMPARE(focused(), w.field(QStringLiteral("lookUp")));
        }
        QCOMPARE(w.linesModel()->rowCount(), 3);
        // Escape leaves line entry once all three lines are in.
        key(focused(), Qt::Key_Escape);
        QCOMPARE(w.lineMode(), DocumentWindowFrame::LineMode::Normal);
        // 2*107 + 3*25 + 1234567.5 = 214 + 75 + 1234567.5 = 1234856.5, which the label shows
        // grouped with two decimals as 1,234,856.50.
        QCOMPARE(headerValue(*m_db, number, "sum_total").toDouble(), 2 * 107 + 3 * 25 + 1234567.5);
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("grandTotal"))->text(), QStringLiteral("1,234,856.50"));

        // Edit the STK line: the authority is asked for first.
        w.lineGrid()->setFocus();
        w.selectLine(2);
        key(w.lineGrid(), Qt::Key_Up);
        QCOMPARE(w.selectedLine(), 1);
        // F4 asks to edit the selected line; with permission off, the authority panel comes up
        // first.
        key(&w, Qt::Key_F4);
        QCOMPARE(w.pages()->currentWidget(), w.authorityPanel());
        QCOMPARE(focused(), w.authorityPanel()->userEdit());
        // The admin name and password grant permission, bring back the main page and go on into
        // line edit with STK loaded.
        typeEnter(QString::fromLatin1(TestShop::adminName));
        typeEnter(QString::fromLatin1(TestShop::adminPassword));
        QVERIFY(Users::documentEditPermission());
        QCOMPARE(w.pages()->currentWidget(), w.mainPage());
        QCOMPARE(w.lineMode(), DocumentWindowFrame::LineMode::Edit);
        QCOMPARE(w.field(QStringLiteral("lineCode"))->text(), QStringLiteral("STK"));
        // Quantity 7 replaces 3; the next two Enters keep price and discount and accept the line.
        typeEnter(QStringLiteral("7"));
        typeEnter(QString());
        typeEnter(QString());
        QCOMPARE(w.lineMode(), DocumentWindowFrame::LineMode::Normal);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT pro_qty FROM invoice1 WHERE pro_no = 'STK'")).toDouble(), 7.0);
        // The new total is 214 + 7*25 + 1234567.5 = 214 + 175 + 1234567.5 = 1234956.5.
        QCOMPARE(headerValue(*m_db, number, "sum_total").toDouble(), 2 * 107 + 7 * 25 + 1234567.5);
        QCOMPARE(w.selectedLine(), 1);

        // Print the delivery note to a PDF.
        key(&w, Qt::Key_F6);
        QCOMPARE(output.previews, 1);
        // Anything over 1000 bytes is taken as a real PDF rather than an empty file.
        QVERIFY(QFile(output.path).size() > 1000);
        QVERIFY(output.firstPageTexts.join(u' ').contains(number));
        // When RANKHA_SHOTS names a directory, the PDF is copied there to look at; whether the
        // copy worked is not checked.
        if (const QByteArray shots = qgetenv("RANKHA_SHOTS"); !shots.isEmpty())
            QFile::copy(output.path, QString::fromLocal8Bit(shots) + QStringLiteral("/sales-delivery.pdf"));

        // Delete the document: the series goes back to before it.
        m_shop->prompter.answers = {Prompter::Answer::Yes};
        // Ctrl+Shift+Delete deletes the whole document, header and lines, and leaves the window
        // without a current number.
        key(&w, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM invoice")), 0);
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM invoice1")), 0);
        QCOMPARE(w.numbers().size(), 0);
        QVERIFY(w.header().invNo.isEmpty());
        QVERIFY(m_shop->prompter.saw(SalesDocumentSession::deletedMessage()));
    }

    // Ways of entering a customer on a new header, then the bill discount's check of numbers.
    void customerEntryAndTotalsFields()
    {
        start();
        AppContext::instance().documentMode = 1;
        SalesDocumentWindow w;
        w.resize(1024, 768);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        key(&w, Qt::Key_N, Qt::ControlModifier);
        // An unknown code is cleared with its message.
        typeEnter(QStringLiteral("NOPE"));
        // The unknown code brings the not-found message and the code field is emptied.
        QVERIFY(m_shop->prompter.saw(SalesDocumentSession::notFoundCustomerMessage()));
        QCOMPARE(w.field(QStringLiteral("custCode"))->text(), QString());
        // By telephone number.
        w.field(QStringLiteral("custTel"))->setFocus();
        typeEnter(QStringLiteral("021234567"));
        QCOMPARE(w.field(QStringLiteral("custCode"))->text(), QStringLiteral("C01"));
        // An empty code opens the customer search; Enter in the list takes the customer.
        w.field(QStringLiteral("custCode"))->setFocus();
        w.field(QStringLiteral("custCode"))->selectAll();
        // Clearing the code and pressing Enter on the empty field opens the customer search page.
        key(focused(), Qt::Key_Delete);
        key(focused(), Qt::Key_Return);
        QCOMPARE(w.pages()->currentWidget()->objectName(), QStringLiteral("customerSearch"));
        // "C0" matches C01; the first Enter moves to the result list and the second takes the
        // customer and goes back to the main page.
        QTest::keyClicks(focused(), QStringLiteral("C0"));
        key(focused(), Qt::Key_Return); // to the list
        key(focused(), Qt::Key_Return); // use this customer
        QCOMPARE(w.pages()->currentWidget(), w.mainPage());
        QCOMPARE(w.field(QStringLiteral("custCode"))->text(), QStringLiteral("C01"));
        // "+" adds a customer on the quick-add page and puts it into the header.
        w.field(QStringLiteral("custCode"))->setFocus();
        // "+" in the code field opens the quick-add page, whose first two fields take the new code
        // and name.
        typeEnter(QStringLiteral("+"));
        QCOMPARE(w.pages()->currentWidget()->objectName(), QStringLiteral("customerQuickAdd"));
        typeEnter(QStringLiteral("C77"));
        typeEnter(QStringLiteral("New customer"));
        // The save button is clicked because the last Enter only moves on from the name.
        w.findChild<QPushButton *>(QStringLiteral("btnQuickAddSave"))->click();
        QCOMPARE(w.pages()->currentWidget(), w.mainPage());
        QCOMPARE(w.field(QStringLiteral("custName"))->text(), QStringLiteral("New customer"));
        // The quick-added customer is stored with the credit term text shown here, and applying it
        // moves the term box to index 0.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT cust_cre FROM customer WHERE cust_no = 'C77'")).toString(),
                 QStringLiteral("สด"));
        QCOMPARE(w.termBox()->currentIndex(), 0);
        // The bill discount takes numbers only.
        QLineEdit *discount = w.field(QStringLiteral("billDiscount"));
        discount->setFocus();
        // Text that is not a number brings the data-error message; the field goes back to 0.00 and
        // keeps focus so it can be retyped.
        typeEnter(QStringLiteral("ten"));
        QVERIFY(m_shop->prompter.saw(SalesDocumentSession::dataErrorMessage()));
        QCOMPARE(discount->text(), QStringLiteral("0.00"));
        QCOMPARE(focused(), discount);
        // A negative discount is refused as well, leaving 0.00.
        typeEnter(QStringLiteral("-4"));
        QCOMPARE(discount->text(), QStringLiteral("0.00"));
    }

    // A save that runs into a lock held by another connection shows the lock message and keeps
    // edit mode and the typed value; a later save goes through.
    void lockedDatabaseKeepsTheScreen()
    {
        start();
        AppContext::instance().documentMode = 1;
        // The document is saved through a session before the window opens, so the window has a
        // document to edit.
        SalesDocumentSession s(*m_db, 1);
        SalesHeader h = s.startNew(QDateTime::currentDateTime());
        h.saleName = QStringLiteral("Somchai");
        SalesDocumentSession::applyCustomer(h, *s.customerByCode(QStringLiteral("C01")));
        QVERIFY(s.save(h, QDateTime::currentDateTime()).ok());
        SalesDocumentWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Sets the lock wait on the window's own connection to 200, so the blocked save below ends
        // with the lock message.
        w.database().dialect().setLockWait(w.database(), 200);
        key(&w, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(w.modeName(), QStringLiteral("edit"));
        w.field(QStringLiteral("refOrder"))->setText(QStringLiteral("PO-LOCK"));
        {
            // The second connection's transaction keeps its locks until the end of this block.
            std::unique_ptr<Database> other = m_shop->connect();
            Transaction lock(*other);
            // These updates leave the values as they are but still take write locks on the que and
            // invoice rows.
            other->exec(QStringLiteral("UPDATE que SET que_inv_n = que_inv_n"));
            other->exec(QStringLiteral("UPDATE invoice SET ref_order = ref_order"));
            m_shop->prompter.clear();
            key(&w, Qt::Key_S, Qt::ControlModifier);
            QVERIFY(m_shop->prompter.saw(Database::lockMessage()));
            QCOMPARE(w.modeName(), QStringLiteral("edit"));
            QCOMPARE(w.field(QStringLiteral("refOrder"))->text(), QStringLiteral("PO-LOCK"));
        }
        // Once the block has ended, ref_order is still empty, which shows the refused save wrote
        // nothing.
        QCOMPARE(headerValue(*m_db, h.invNo, "ref_order").toString(), QString());
        key(&w, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w.modeName(), QStringLiteral("normal"));
        QCOMPARE(headerValue(*m_db, h.invNo, "ref_order").toString(), QStringLiteral("PO-LOCK"));
    }

    // A product kept in lots: the look-up offers one lot, the lot list switches to another, and
    // the quantity is checked against that lot's balance.
    void lotListPicksALot()
    {
        start();
        // Added with L2 as its fifth field; the look-up below starts on lot L2.
        addProduct(*m_db, {QStringLiteral("LOTS"), QStringLiteral("With lots"), 10, QStringLiteral("1"),
                           QStringLiteral("L2")});
        // The checks below show L1 ending with balance 5 at cost 6.00 and L2 with balance 6 at
        // cost 4.00.
        addReceipt(*m_db, QStringLiteral("LOTS"), QStringLiteral("L1"), 5, 6);
        addReceipt(*m_db, QStringLiteral("LOTS"), QStringLiteral("L2"), 6, 4);
        SalesDocumentSession s(*m_db, 1);
        SalesHeader h = s.startNew(QDateTime::currentDateTime());
        h.saleName = QStringLiteral("Somchai");
        SalesDocumentSession::applyCustomer(h, *s.customerByCode(QStringLiteral("C01")));
        QVERIFY(s.save(h, QDateTime::currentDateTime()).ok());
        // Here the kind is given to the constructor instead of being read from documentMode.
        SalesDocumentWindow w(nullptr, 1);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        key(&w, Qt::Key_Insert);
        typeEnter(QStringLiteral("lots")); // the code is found without regard to letter case
        QCOMPARE(w.field(QStringLiteral("lineLot"))->text(), QStringLiteral("L2"));
        QCOMPARE(w.field(QStringLiteral("lineBalance"))->text(), QStringLiteral("6"));
        QCOMPARE(w.field(QStringLiteral("lineCost"))->text(), QStringLiteral("4.00"));
        // The lots button focuses the lot list; Up then Enter takes L1, the row above L2, and
        // moves focus on to quantity.
        w.findChild<QPushButton *>(QStringLiteral("btnLots"))->click();
        QCOMPARE(focused()->objectName(), QStringLiteral("lotList"));
        key(focused(), Qt::Key_Up);
        key(focused(), Qt::Key_Return);
        QCOMPARE(w.field(QStringLiteral("lineLot"))->text(), QStringLiteral("L1"));
        QCOMPARE(w.field(QStringLiteral("lineBalance"))->text(), QStringLiteral("5"));
        QCOMPARE(w.field(QStringLiteral("lineCost"))->text(), QStringLiteral("6.00"));
        QCOMPARE(focused(), w.field(QStringLiteral("lineQty")));
        // 6 is more than L1's balance of 5, so accepting brings the shortage message and no line
        // is written.
        typeEnter(QStringLiteral("6"));
        typeEnter(QString());
        typeEnter(QString());
        QVERIFY(m_shop->prompter.saw(QStringLiteral("จำนวนไม่พอ...")));
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM invoice1")), 0);
        w.field(QStringLiteral("lineQty"))->setFocus();
        // 5 equals the balance and is accepted; the line's attrib column holds lot L1.
        typeEnter(QStringLiteral("5"));
        typeEnter(QString());
        typeEnter(QString());
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT attrib FROM invoice1")).toString(), QStringLiteral("L1"));
    }

    // Four logins at the authority panel; only the administrator is granted. The clerk has every
    // right except 9 and is refused.
    void authority_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("granted");
        QTest::newRow("administrator") << TestShop::adminName << TestShop::adminPassword << true;
        QTest::newRow("wrong password") << TestShop::adminName << "nope" << false;
        QTest::newRow("clerk without right 9") << "clerk"
                                               << "Clerk-pass1" << false;
        QTest::newRow("unknown user") << "nobody"
                                      << "x" << false;
    }
    // Clicking delete-line with permission off opens the authority panel. A refused row tries
    // twice so the growing throttle delay can be checked.
    void authority()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, granted);
        start();
        UserDraft clerk;
        clerk.perNo = QStringLiteral("S1");
        clerk.name = QStringLiteral("Somchai");
        clerk.usrName = QStringLiteral("clerk");
        clerk.password = clerk.passwordAgain = QStringLiteral("Clerk-pass1");
        clerk.rights = UserRights::all();
        clerk.rights.set(9, false);
        QCOMPARE(Users::addUser(*m_db, clerk), Users::SaveOutcome::Saved);

        AppContext::instance().documentMode = 2;
        SalesDocumentSession s(*m_db, 2);
        SalesHeader h = s.startNew(QDateTime::currentDateTime());
        h.saleName = QStringLiteral("Somchai");
        SalesDocumentSession::applyCustomer(h, *s.customerByCode(QStringLiteral("C01")));
        QVERIFY(s.save(h, QDateTime::currentDateTime()).ok());

        SalesDocumentWindow w;
        QList<int> delays;
        // The handler records each delay asked for instead of waiting, so the throttle shows in
        // delays without slowing the test.
        w.authorityPanel()->setDelayHandler([&](int ms) { delays << ms; });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.button(DocumentWindowFrame::DeleteLine)->click();
        QCOMPARE(w.pages()->currentWidget(), w.authorityPanel());
        // A granted login stops after the first try; a refused one tries twice, giving two
        // recorded delays.
        for (int attempt = 0; attempt < 2; ++attempt) {
            w.authorityPanel()->userEdit()->setText(user);
            w.authorityPanel()->passwordEdit()->setText(password);
            w.authorityPanel()->loginButton()->click();
            if (granted)
                break;
        }
        QCOMPARE(Users::documentEditPermission(), granted);
        if (granted) {
            // Granted, the delete went on: the document has no line.
            QVERIFY(m_shop->prompter.saw(SalesDocumentSession::noLineToDeleteMessage()));
            QCOMPARE(w.pages()->currentWidget(), w.mainPage());
            QVERIFY(delays.isEmpty());
        } else {
            QVERIFY(m_shop->prompter.saw(AuthorityPanel::refusedMessage()));
            QVERIFY(!m_shop->prompter.saw(SalesDocumentSession::noLineToDeleteMessage()));
            // Two failures ask for the first delay and then twice that.
            QCOMPARE(delays, (QList<int>{LoginThrottle::firstDelayMs, 2 * LoginThrottle::firstDelayMs}));
            // Cancel closes the panel without permission and goes back to the main page.
            w.authorityPanel()->cancelButton()->click();
            QCOMPARE(w.pages()->currentWidget(), w.mainPage());
        }
    }

    // Two documents of kind 1 and one of kind 2 are saved; a kind 1 window lists and searches only
    // its own two.
    void searchPageListsItsKindOnly()
    {
        start();
        SalesDocumentSession one(*m_db, 1);
        SalesDocumentSession two(*m_db, 2);
        // The order one, two, one puts the kind 2 document between the two kind 1 ones.
        for (SalesDocumentSession *s : {&one, &two, &one}) {
            SalesHeader h = s->startNew(QDateTime::currentDateTime());
            h.saleName = QStringLiteral("Somchai");
            SalesDocumentSession::applyCustomer(h, *s->customerByCode(QStringLiteral("C01")));
            QVERIFY(s->save(h, QDateTime::currentDateTime()).ok());
        }
        SalesDocumentWindow w(nullptr, 1);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.numbers().size(), 2);
        // The window opens on the later of its two documents, position 1; Ctrl+Home moves to
        // position 0.
        QCOMPARE(w.position(), 1);
        key(&w, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(w.position(), 0);
        key(&w, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(w.pages()->currentWidget(), w.searchPage());
        w.searchPage()->allButton()->click();
        QCOMPARE(w.searchPage()->model()->rowCount(), 2);
        // "zz" matches no document, which brings the No Data message.
        w.searchPage()->searchText()->setText(QStringLiteral("zz"));
        w.searchPage()->findButton()->click();
        QVERIFY(m_shop->prompter.saw(QStringLiteral("No Data...")));
        w.searchPage()->allButton()->click();
        w.searchPage()->list()->setFocus();
        // Enter on row 1 of the list goes back to the main page with that document, position 1,
        // current.
        w.searchPage()->list()->selectRow(1);
        key(w.searchPage()->list(), Qt::Key_Return);
        QCOMPARE(w.pages()->currentWidget(), w.mainPage());
        QCOMPARE(w.position(), 1);
    }

    // A quantity of 99999999999999 (a barcode in the quantity box) is refused with the number
    // message naming the field, in the screen language; nothing is written and the panel stays
    // open on the quantity, which then takes a quantity that fits.
    void lineBeyondTheBoundIsRefusedByName_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        // The expected message ends with the field's name after the colon, in the screen language.
        QTest::newRow("Thai") << "0" << QStringLiteral("ตัวเลข...ไม่ถูกต้อง : จำนวน");
        QTest::newRow("English") << "1" << QStringLiteral("Number incorrect... : Quantity");
    }
    void lineBeyondTheBoundIsRefusedByName()
    {
        QFETCH(QString, language);
        QFETCH(QString, message);
        start(language);
        AppContext::instance().documentMode = 1;
        {
            SalesDocumentSession s(*m_db, 1);
            SalesHeader h = s.startNew(QDateTime::currentDateTime());
            h.saleName = QStringLiteral("Somchai");
            SalesDocumentSession::applyCustomer(h, *s.customerByCode(QStringLiteral("C01")));
            QVERIFY(s.save(h, QDateTime::currentDateTime()).ok());
        }
        SalesDocumentWindow w;
        w.resize(1024, 768);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        key(&w, Qt::Key_Insert);
        QCOMPARE(focused(), w.field(QStringLiteral("lookUp")));
        typeEnter(QStringLiteral("8850000000017"));
        QCOMPARE(focused(), w.field(QStringLiteral("lineQty")));
        m_shop->prompter.clear();
        // Fourteen nines go into quantity, 10 into unit price, and Enter on discount tries to
        // accept the line.
        typeEnter(QStringLiteral("99999999999999"));
        typeEnter(QStringLiteral("10"));
        typeEnter(QString()); // discount: accepts the line
        // Exactly one message is expected: the number error and nothing else.
        QCOMPARE(m_shop->prompter.texts(), QStringList{message});
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM invoice1")), 0);
        QCOMPARE(w.lineMode(), DocumentWindowFrame::LineMode::Add);
        QCOMPARE(focused(), w.field(QStringLiteral("lineQty")));
        // The panel stays on quantity, so 3, price 10 and Enter write the single line.
        typeEnter(QStringLiteral("3"));
        typeEnter(QStringLiteral("10"));
        typeEnter(QString());
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM invoice1")), 1);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT pro_qty FROM invoice1")).toDouble(), 3.0);
    }

    // Three language and kind pairs; only kind 2 is expected to show the VAT label.
    void looksAt1024x768_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("kind");
        QTest::newRow("th kind 1") << "0" << 1;
        QTest::newRow("en kind 2") << "1" << 2;
        QTest::newRow("lo kind 2") << "2" << 2;
    }
    void looksAt1024x768()
    {
        QFETCH(QString, language);
        QFETCH(int, kind);
        start(language);
        SalesDocumentSession s(*m_db, kind);
        SalesHeader h = s.startNew(QDateTime::currentDateTime());
        h.saleName = QStringLiteral("Somchai");
        SalesDocumentSession::applyCustomer(h, *s.customerByCode(QStringLiteral("C01")));
        QVERIFY(s.save(h, QDateTime::currentDateTime()).ok());
        // Lines are added through the session with a default Money passed to draftFor, so the grid
        // holds the 13-digit code and the 1234567.5 amount.
        for (const char *code : {"8850000000017", "STK", "FREE"}) {
            const auto p = s.findProduct(SalesDocumentSession::LookUp::Code, QString::fromLatin1(code));
            SalesLineDraft d = s.draftFor(*p, h, Money());
            QVERIFY(s.acceptLine(h, d, QDate::currentDate()).ok());
        }
        SalesDocumentWindow w(nullptr, kind);
        w.resize(1024, 768);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Opening the line panel makes the screenshot and the size checks include it.
        w.button(DocumentWindowFrame::AddLine)->click();
        QCoreApplication::processEvents();
        if (const QByteArray shots = qgetenv("RANKHA_SHOTS"); !shots.isEmpty())
            w.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/sales-%1-%2.png").arg(language).arg(kind));
        // The minimum size hint must fit 1024 x 768; when it does not, the failure message gives
        // the actual width or height.
        QVERIFY2(w.minimumSizeHint().width() <= 1024, qPrintable(QString::number(w.minimumSizeHint().width())));
        QVERIFY2(w.minimumSizeHint().height() <= 768, qPrintable(QString::number(w.minimumSizeHint().height())));
        // Every grid value is shown whole: a 13-digit code and the largest amount fit their columns.
        QTableView *grid = w.lineGrid();
        const QFontMetrics fm(grid->font());
        // Column 0 holds the code and column 7 the amount; each must be at least as wide as its
        // longest text measured in the grid's font.
        QVERIFY(grid->columnWidth(0) >= fm.horizontalAdvance(QStringLiteral("8850000000017")));
        QVERIFY(grid->columnWidth(7) >= fm.horizontalAdvance(QStringLiteral("1,234,567.50")));
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("vat"))->isVisible(), kind == 2);
    }
};

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because this Q_OBJECT class is declared in the .cpp.
QTEST_MAIN(TestSalesDocumentWindow)
#include "tst_salesdocument_window.moc"
