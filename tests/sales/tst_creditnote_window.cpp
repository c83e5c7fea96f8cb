// The credit-note window driven by keys: the original by its number or by a search, the
// quantities coming back or a price reduction, the reason, save; refusals leave the data as it
// was; the window fits 1024 x 768 in every screen language.

#include "CreditNoteShop.h"
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Users.h"
#include "print/Report.h"
#include "print/ReportOutput.h"
#include "sales/ui/CreditNoteWindow.h"
#include "stock/StockModel.h"
#include "widgets/AuthorityPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace CreditNoteShop;

namespace {

// Clicks one key on w and then handles pending events. Whatever the key set off, such as focus
// moves or queued slots, has happened before the next check.
void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(w, k, mods);
    QCoreApplication::processEvents();
}

QWidget *focused()
{
    // Returns the widget with keyboard focus in the application, or null if no widget has it.
    return QApplication::focusWidget();
}

// Key presses carrying the characters of `text` (Thai ones as well).
void typeText(QWidget *w, const QString &text)
{
    // Each character goes in as the text of a KeyPress and a KeyRelease with Key_unknown, so the
    // widget receives the character itself, Thai ones included, without needing a key code.
    // sendEvent delivers at once, so no turn of the event loop is needed.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Types text into the focused widget and presses Enter, the way a user fills a field and moves on.
// An empty text just presses Enter.
void typeEnter(const QString &text)
{
    QWidget *f = focused();
    // A failed check here returns from this helper only: the test is marked failed, but the caller
    // carries on.
    QVERIFY(f);
    // Selecting everything first makes the typed text replace what the line edit already held
    // instead of adding to it.
    if (auto *e = qobject_cast<QLineEdit *>(f))
        e->selectAll();
    typeText(f, text);
    key(focused(), Qt::Key_Return);
}

// Keeps the first page's texts of every previewed report instead of showing it.
class KeptOutput : public ReportOutput
{
public:
    // Counts every report previewed or printed through this output.
    int previews = 0;
    // Only the latest report's first page is kept, because each new report overwrites it. A report
    // with no pages leaves an empty list.
    QStringList texts;
    void preview(Report &r) override
    {
        ++previews;
        texts = r.pageCount() > 0 ? r.pageTexts(0) : QStringList();
    }
    // Printing goes through preview and reports success, so a print also counts in previews and
    // nothing is printed.
    bool print(Report &r, QString *) override
    {
        preview(r);
        return true;
    }
};

int count(Database &db, const char *sql)
{
    // Reads the query's single value as a number; the tests use it for COUNT(*) queries.
    return db.scalar(QString::fromLatin1(sql)).toInt();
}

} // namespace

class TestCreditNoteWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestShop> m_shop;
    std::unique_ptr<Database> m_db;

    // Makes a fresh shop in the given screen language and seeds it with the original sale through
    // add().
    void start(const QString &language = QStringLiteral("0"))
    {
        m_shop = std::make_unique<TestShop>(language);
        m_db = m_shop->connect();
        add(*m_db);
    }

private slots:
    // Runs after each test function and data row. The connection is dropped before the shop that
    // made it, and the next start() builds both anew.
    void cleanup()
    {
        m_db.reset();
        m_shop.reset();
    }

    // By number: 2 of A come back, none of B; the reason typed; Ctrl+S writes the credit note
    // and the window shows the original again with what is left.
    void goodsBackByKeys()
    {
        start();
        CreditNoteWindow w;
        w.resize(1024, 768);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Focus starts in the original's number field, so typing can begin at once.
        QCOMPARE(focused(), w.field(QStringLiteral("original")));
        typeEnter(Original);
        QVERIFY(w.original());
        // The original shows two product lines, A on row 0 and B on row 1. Focus then goes to the
        // quantity coming back on the first row.
        QCOMPARE(w.linesGrid()->rowCount(), 2);
        QCOMPARE(focused(), w.field(QStringLiteral("backQty")));
        QCOMPARE(w.linesGrid()->currentRow(), 0);
        // Entering 2 puts it in column 6 of row 0 and moves focus to the next row.
        typeEnter(QStringLiteral("2"));
        QCOMPARE(w.linesGrid()->currentRow(), 1);
        QCOMPARE(w.linesGrid()->item(0, 6)->text(), QStringLiteral("2"));
        // Enter with nothing typed leaves B out and, on the last row, moves on to the reason.
        typeEnter(QString());
        QCOMPARE(focused(), w.reasonBox());
        typeText(focused(), QStringLiteral("ลูกค้าคืนสินค้าชำรุด"));
        // Enter from the reason lands on the save button, and Enter there saves.
        key(focused(), Qt::Key_Return);
        QCOMPARE(focused()->objectName(), QStringLiteral("save"));
        key(focused(), Qt::Key_Return);

        QCOMPARE(w.savedNumber(), QStringLiteral("CNVA9000001"));
        QVERIFY(m_shop->prompter.saw(QStringLiteral("บันทึกใบลดหนี้ CNVA9000001 แล้ว")));
        // The reason is read back from the note's ref_order column.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT ref_order FROM invoice WHERE inv_no = 'CNVA9000001'")).toString(),
                 QStringLiteral("ลูกค้าคืนสินค้าชำรุด"));
        // Worked through: 2 x 100.00 = 200.00, plus 7% VAT of 14.00, gives 214.00, stored as a
        // negative on the note.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT sum_total FROM invoice WHERE inv_no = 'CNVA9000001'")).toDouble(),
                 -214.0);
        QCOMPARE(m_db->scalar(QStringLiteral(
                                  "SELECT SUM(pro_qty) FROM invoice1 WHERE inv_no = 'CNVA9000001' AND pro_no = 'A'"))
                     .toDouble(),
                 -2.0);
        // Only the line with a quantity is written; B was left empty and gets no line.
        QCOMPARE(count(*m_db, "SELECT COUNT(*) FROM invoice1 WHERE inv_no = 'CNVA9000001'"), 1);
        // The lot holds 7 before, as the price-reduction test finds with no stock moved, so 2
        // coming back makes 9.
        QCOMPARE(StockModel(*m_db).lotBalance(QStringLiteral("A"), QStringLiteral("L1")), m(9));
        // The original again: 2 of A credited, 1 left; nothing chosen.
        QCOMPARE(w.linesGrid()->item(0, 4)->text(), QStringLiteral("2"));
        QCOMPARE(w.linesGrid()->item(0, 5)->text(), QStringLiteral("1"));
        QCOMPARE(w.linesGrid()->item(0, 6)->text(), QString());
        QCOMPARE(w.reasonBox()->currentText(), QString());

        // F6 prints the credit note just saved.
        m_db->exec(QStringLiteral("UPDATE tanisys SET of_taxid = '0105551234567' WHERE of_id = 1"));
        KeptOutput output;
        // With the guard in place, the report F6 produces lands in output rather than on screen.
        ReportOutputGuard guard(&output);
        key(focused(), Qt::Key_F6);
        QCOMPARE(output.previews, 1);
        QVERIFY2(output.texts.contains(QStringLiteral("ใบลดหนี้")), qPrintable(output.texts.join(u'|')));
        QVERIFY(output.texts.contains(QStringLiteral("CNVA9000001")));
    }

    // Refusals show the session's message in the screen language and write nothing.
    void refusals_data()
    {
        // Each row gives the screen language, what to type for A's quantity, what to type for a
        // price reduction (empty skips it), the reason, and the exact first message the prompter
        // must show.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("qtyA");
        QTest::addColumn<QString>("reduction");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("message");
        // 4 is above the 3 of A sold in L1.
        QTest::newRow("more than sold, Thai") << "0"
                                              << "4"
                                              << ""
                                              << "คืน"
                                              << "สินค้า A L1 รับคืนได้อีกไม่เกิน 3.00";
        QTest::newRow("more than sold, English") << "1"
                                                 << "3.5"
                                                 << ""
                                                 << "Back"
                                                 << "Product A L1: at most 3.00 can come back.";
        // The row gives a quantity but no reason, so the Lao message asks for one.
        QTest::newRow("no reason, Lao") << "2"
                                        << "1"
                                        << ""
                                        << ""
                                        << "ກະລຸນາລະບຸເຫດຜົນໃນການຫຼຸດໜີ້";
        // The row gives neither a quantity nor a reduction.
        QTest::newRow("nothing chosen") << "1"
                                        << ""
                                        << ""
                                        << "Back"
                                        << "Choose the quantities coming back or a price reduction.";
        // The reduction is one satang above the original's 400.00.
        QTest::newRow("reduction above the value") << "1"
                                                   << ""
                                                   << "400.01"
                                                   << "Price"
                                                   << "The price can be reduced by at most 400.00.";
    }
    void refusals()
    {
        QFETCH(QString, language);
        QFETCH(QString, qtyA);
        QFETCH(QString, reduction);
        QFETCH(QString, reason);
        QFETCH(QString, message);
        start(language);
        CreditNoteWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        typeEnter(Original);
        // An empty qtyA leaves row 0 blank and moves to row 1.
        typeEnter(qtyA);
        if (!reduction.isEmpty()) {
            // Ctrl+R jumps from the lines to the reduction field, and entering the reduction there
            // leads on to the reason.
            key(&w, Qt::Key_R, Qt::ControlModifier);
            QCOMPARE(focused(), w.field(QStringLiteral("reduction")));
            typeEnter(reduction);
        } else {
            // Enter on the empty row 1 leaves the lines and reaches the reason.
            typeEnter(QString());
        }
        QCOMPARE(focused(), w.reasonBox());
        if (!reason.isEmpty())
            typeText(focused(), reason);
        // Ctrl+S saves from wherever focus is.
        key(focused(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_shop->prompter.texts().value(0), message);
        QCOMPARE(w.savedNumber(), QString());
        // Nothing has been written: the original's header and the seeded three line rows are all
        // there is, and the original's ret_no is still empty.
        QCOMPARE(count(*m_db, "SELECT COUNT(*) FROM invoice"), 1);
        QCOMPARE(count(*m_db, "SELECT COUNT(*) FROM invoice1"), 3);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT ret_no FROM invoice")).toString(), QString());
    }

    // An unknown number is refused and stays in its field to be corrected.
    void unknownNumber()
    {
        start(QStringLiteral("1"));
        CreditNoteWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // No sale carries this number.
        typeEnter(QStringLiteral("IVVA2000999"));
        QVERIFY(!w.original());
        QVERIFY(m_shop->prompter.saw(QStringLiteral("The original sale was not found.")));
        // Focus stays in the number field so the number can be corrected in place.
        QCOMPARE(focused(), w.field(QStringLiteral("original")));
    }

    // The original deleted by another workstation after it was loaded: the save is refused and
    // writes nothing.
    void originalDeletedMeanwhile()
    {
        start(QStringLiteral("1"));
        CreditNoteWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        typeEnter(Original);
        typeEnter(QStringLiteral("1"));
        typeEnter(QString());
        typeText(focused(), QStringLiteral("Back"));
        // The lines are deleted first, then the header, after the window has loaded the original
        // and a quantity and reason have been typed.
        m_db->exec(QStringLiteral("DELETE FROM invoice1 WHERE inv_no = :n"), {{QStringLiteral("n"), Original}});
        m_db->exec(QStringLiteral("DELETE FROM invoice WHERE inv_no = :n"), {{QStringLiteral("n"), Original}});
        key(focused(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_shop->prompter.texts().value(0), QStringLiteral("The original sale was not found."));
        QCOMPARE(w.savedNumber(), QString());
        // The refused save writes no note either, so both tables stay empty.
        QCOMPARE(count(*m_db, "SELECT COUNT(*) FROM invoice"), 0);
        QCOMPARE(count(*m_db, "SELECT COUNT(*) FROM invoice1"), 0);
    }

    // By a search on the customer's name, then a price reduction with a reason from the list.
    void searchAndPriceReduction()
    {
        start(QStringLiteral("1"));
        CreditNoteWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // F3 opens the search with focus in its text field, and the customer's name finds the one
        // sale.
        key(&w, Qt::Key_F3);
        QCOMPARE(focused(), w.field(QStringLiteral("searchText")));
        typeEnter(QStringLiteral("บริษัท ก"));
        QVERIFY(w.foundGrid()->isVisible());
        QCOMPARE(w.foundGrid()->rowCount(), 1);
        QCOMPARE(w.foundGrid()->item(0, 0)->text(), Original);
        // Enter on the found row loads that sale as the original.
        key(focused(), Qt::Key_Return);
        QVERIFY(w.original());
        QCOMPARE(w.original()->number, Original);
        // Ctrl+R and then 100 credit 100.00 off the price, and focus moves to the reason.
        key(focused(), Qt::Key_R, Qt::ControlModifier);
        typeEnter(QStringLiteral("100"));
        QCOMPARE(focused(), w.reasonBox());
        // The third reason of the list.
        w.reasonBox()->setFocus();
        key(w.reasonBox(), Qt::Key_Down);
        key(w.reasonBox(), Qt::Key_Down);
        key(w.reasonBox(), Qt::Key_Down);
        QCOMPARE(w.reasonBox()->currentText(), QStringLiteral("Price reduced after the sale"));
        key(focused(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w.savedNumber(), QStringLiteral("CNVA9000001"));
        // Worked through: 100.00 plus 7% VAT of 7.00 makes 107.00, stored as a negative, with the
        // tax of -7.00 kept separately.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT sum_total FROM invoice WHERE inv_no = 'CNVA9000001'")).toDouble(),
                 -107.0);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT tax FROM invoice WHERE inv_no = 'CNVA9000001'")).toDouble(), -7.0);
        // No stock moves.
        QCOMPARE(StockModel(*m_db).lotBalance(QStringLiteral("A"), QStringLiteral("L1")), m(7));
        QVERIFY(w.findChild<QLabel *>(QStringLiteral("values"))->text().contains(QStringLiteral("credited 100.00")));
    }

    // F8 deletes the newest credit note of the original shown: without the editing authority
    // the panel asks for it first and nothing is deleted; "No" to the confirmation keeps the
    // credit note; "Yes" deletes it, its units leave the lot again and the original shows
    // nothing credited.
    void deleteByKeys()
    {
        start(QStringLiteral("1"));
        // A credit note of 2 x A is saved straight through the session before the window opens, so
        // the window finds it already credited as CNVA9000001.
        CreditRequest r;
        r.original = Original;
        r.returns << CreditReturn{QStringLiteral("A"), QStringLiteral("L1"), m(2)};
        r.reason = QStringLiteral("Back");
        r.date = QStringLiteral("20/03/2024");
        r.time = QStringLiteral("11:00:00");
        QVERIFY(CreditNoteSession(*m_db).save(r).ok());
        // The permission is set through a static call, so it applies to the window made after it.
        Users::setDocumentEditPermission(false);
        CreditNoteWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        typeEnter(Original);
        QCOMPARE(w.linesGrid()->item(0, 4)->text(), QStringLiteral("2"));

        // F8 without the authority opens the panel and deletes nothing. The 2 headers are the
        // original and its note.
        key(&w, Qt::Key_F8);
        QVERIFY(w.authorityPanel()->isVisible());
        QCOMPARE(count(*m_db, "SELECT COUNT(*) FROM invoice"), 2);
        w.authorityPanel()->cancelButton()->click();
        QVERIFY(!w.authorityPanel()->isVisible());

        Users::setDocumentEditPermission(true);
        m_shop->prompter.clear();
        // The queued No answers the confirmation. The prompter shows the note's number and the
        // question, and the note stays.
        m_shop->prompter.answers << Prompter::Answer::No;
        key(&w, Qt::Key_F8);
        QCOMPARE(m_shop->prompter.texts(), QStringList({QStringLiteral("Credit note no."),
                                                        QStringLiteral("Delete the whole credit note CNVA9000001 ?")}));
        QCOMPARE(count(*m_db, "SELECT COUNT(*) FROM invoice"), 2);

        m_shop->prompter.answers << Prompter::Answer::Yes;
        key(&w, Qt::Key_F8);
        // The permission is turned off again right after the deletion, so it does not carry past
        // this step.
        Users::setDocumentEditPermission(false);
        QVERIFY(m_shop->prompter.saw(QStringLiteral("Deleted...")));
        QCOMPARE(count(*m_db, "SELECT COUNT(*) FROM invoice"), 1);
        // The note's header and line are gone, and the original's three line rows stay.
        QCOMPARE(count(*m_db, "SELECT COUNT(*) FROM invoice1"), 3);
        // The lot held 9 with the note and is back to 7 as the 2 units leave L1 again.
        QCOMPARE(StockModel(*m_db).lotBalance(QStringLiteral("A"), QStringLiteral("L1")), m(7));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT ret_no FROM invoice")).toString(), QString());
        QCOMPARE(w.linesGrid()->item(0, 4)->text(), QStringLiteral("0"));
    }

    // Every caption whole at 1024 x 768 in the three screen languages.
    void fitsTheScreen_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("Thai") << "0";
        QTest::newRow("English") << "1";
        QTest::newRow("Lao") << "2";
    }
    void fitsTheScreen()
    {
        QFETCH(QString, language);
        // The original is loaded so the grid holds its figures before any sizes are measured.
        start(language);
        CreditNoteWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        typeEnter(Original);
        // Both the window as shown and its minimum size hint must fit 1024 x 768.
        QVERIFY(w.width() <= 1024 && w.height() <= 768);
        QVERIFY(w.minimumSizeHint().width() <= 1024);
        QVERIFY(w.minimumSizeHint().height() <= 768);
        // A visible label that does not wrap must be at least as wide as its text needs, or its
        // caption is cut.
        for (QLabel *l : w.findChildren<QLabel *>()) {
            if (l->isVisible() && !l->wordWrap())
                QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->text()));
        }
        // Every button, hidden ones included, is checked against its size hint.
        for (QPushButton *b : w.findChildren<QPushButton *>())
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
        // The grid shows its figures whole.
        QTableWidget *g = w.linesGrid();
        for (int c = 0; c < g->columnCount(); ++c) {
            // Column 2 holds the product name and stretches, so it is skipped.
            if (c == 2)
                continue; // the name stretches
            for (int r = 0; r < g->rowCount(); ++r)
                QVERIFY(g->columnWidth(c) >= g->fontMetrics().horizontalAdvance(g->item(r, c)->text()));
        }
        // Setting RANKHA_SHOTS to a directory saves a picture of the window there, one per
        // language.
        if (const QByteArray shots = qgetenv("RANKHA_SHOTS"); !shots.isEmpty())
            w.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/creditnote-%1.png").arg(language));
    }
};

// QTEST_MAIN creates the application object the window needs before any slot runs.
QTEST_MAIN(TestCreditNoteWindow)
#include "tst_creditnote_window.moc"
