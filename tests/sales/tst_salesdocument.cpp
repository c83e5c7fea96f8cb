// The back-office sales document without its window: saving, numbering, line writing with the
// stock guard, totals and deleting, against a delivered test shop.

#include "../pos/QuickPosFixture.h"
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/NumberSeries.h"
#include "core/ScaleLabel.h"
#include "core/SqlDialect.h"
#include "sales/CreditNoteSession.h"
#include "sales/SalesDocumentSession.h"

#include <QSet>
#include <QSqlQuery>
#include <QTest>
#include <atomic>
#include <thread>

using namespace QuickPosFixture;

namespace {

// Fixed clock passed to every save and line: it makes inv_time read 10:30:00 and gives the date
// 15/07/2024 from which the due dates in termsOnSave are counted.
const QDateTime kNow(QDate(2024, 7, 15), QTime(10, 30, 0));

// One line of a totals row, kept as the texts a user would type so the session's own parsing runs;
// taxRate is written to product P100 just before that line is added.
struct LineSpec
{
    QString qty;
    QString price;
    QString discount;
    // Tax rate for this line only; a 0 here gives a line without VAT inside a VAT document.
    double taxRate;
};

} // namespace

// Registers the row types with Qt's meta-type system so QTest::addColumn and QFETCH can carry a
// list of lines and a scale-label status.
Q_DECLARE_METATYPE(QList<LineSpec>)
Q_DECLARE_METATYPE(ScaleLabel::Reading::Status)

class TestSalesDocument : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestShop> m_shop;
    // Connection opened on m_shop; init makes a new one for each test and cleanup drops it before
    // the shop.
    std::unique_ptr<Database> m_db;

    // A stored document of `kind` for customer C01, cash, with today's date.
    SalesHeader storedDocument(SalesDocumentSession &s, const QString &discount = QStringLiteral("0"))
    {
        // startNew hands back an unsaved header. The fields set below are the ones saveRefusals
        // shows save checks (date, salesperson, customer, term, discount), each filled with a
        // value it accepts.
        SalesHeader h = s.startNew(kNow);
        h.invDate = QStringLiteral("15/07/2024");
        h.saleName = QStringLiteral("Somchai");
        // The look-up is dereferenced without a check: init inserts C01, so a missing customer
        // here means the fixture itself broke.
        SalesDocumentSession::applyCustomer(h, *s.customerByCode(QStringLiteral("C01")));
        h.term = 0;
        h.discountText = discount;
        // qFatal stops the whole run rather than one test, since every caller goes on to use the
        // stored number in h.invNo.
        const auto r = s.save(h, kNow);
        if (!r.ok())
            qFatal("a document could not be saved");
        return h;
    }

    // Adds one line of product `code` to a stored header the way the window does: look the product
    // up, take its draft, overwrite the typed texts and accept. It returns the session's verdict
    // as it is, so tests can check refusals.
    SalesDocumentSession::LineResult addLine(SalesDocumentSession &s, const SalesHeader &h, const QString &code,
                                             const QString &qty, const QString &price = QString(),
                                             const QString &discount = QStringLiteral("0"))
    {
        const auto p = s.findProduct(SalesDocumentSession::LookUp::Code, code);
        if (!p)
            qFatal("no such test product");
        // The draft already carries the product's own price: stockGuard sells at 10 and
        // lineSinkForPickers at 100 without typing one.
        SalesLineDraft d = s.draftFor(*p, h, Money());
        d.quantityText = qty;
        // A null price keeps the drafted price; any text passed, even an empty one, replaces it.
        if (!price.isNull())
            d.priceText = price;
        d.discountText = discount;
        // Lines are accepted as of kNow's date; linesStayWhileCreditNotesReferToThem passes the
        // day after instead.
        return s.acceptLine(h, d, kNow.date());
    }

    // Reads one numeric column of the stored header through the fixture, so checks see what was
    // committed and not the session's copy in memory.
    double header(const QString &number, const char *column) { return headerValue(*m_db, number, column).toDouble(); }

private slots:
    // Each test and data row starts on a new shop, so numbering, stock and the que row never carry
    // over.
    void init()
    {
        m_shop = std::make_unique<TestShop>();
        m_db = m_shop->connect();
        // C01 is the cash customer storedDocument uses; C02 carries a credit text and term
        // position 5, which gives a 30-day due date once applied.
        addCustomer(*m_db, QStringLiteral("C01"), QStringLiteral("Customer one"), QStringLiteral("021234567"));
        addCustomer(*m_db, QStringLiteral("C02"), QStringLiteral("Customer two"), QStringLiteral("027654321"),
                    QStringLiteral("30 ว."), 5);
        // The only salesperson: saving with the name Somchai stores sale_no S1, and
        // salespersonCode resolves the name back to S1.
        m_db->exec(QStringLiteral("INSERT INTO sale (sale_no, sale_name) VALUES ('S1', 'Somchai')"));
        // The fourth field is the cut_stock flag: with "1" the stock guard applies (STK, LOTS),
        // with "0" FREE and the priced products sell without stock.
        addProduct(*m_db, {QStringLiteral("P107"), QStringLiteral("Priced 107"), 107, QStringLiteral("0")});
        addProduct(*m_db, {QStringLiteral("P100"), QStringLiteral("Priced 100"), 100, QStringLiteral("0")});
        addProduct(*m_db, {QStringLiteral("STK"), QStringLiteral("Tracked"), 10, QStringLiteral("1")});
        addProduct(*m_db, {QStringLiteral("FREE"), QStringLiteral("Untracked"), 10, QStringLiteral("0")});
        // LOTS names L2 as its default lot, which draftFor picks in editingKeepsTheLinesLot.
        addProduct(*m_db, {QStringLiteral("LOTS"), QStringLiteral("With lots"), 10, QStringLiteral("1"),
                           QStringLiteral("L2")});
        // 4 units of STK on hand; LOTS has 5 in L1 and 6 in its default lot L2.
        addReceipt(*m_db, QStringLiteral("STK"), QStringLiteral(""), 4, 6);
        addReceipt(*m_db, QStringLiteral("LOTS"), QStringLiteral("L1"), 5, 6);
        addReceipt(*m_db, QStringLiteral("LOTS"), QStringLiteral("L2"), 6, 6);
    }

    // Drops the connection before the shop it was opened on, then the shop, leaving nothing for
    // the next init.
    void cleanup()
    {
        m_db.reset();
        m_shop.reset();
    }

    // Header totals for each document kind and VAT mode. First row: one line at 107 with prices
    // including VAT splits into total 100 and tax 7 (107 / 1.07 = 100), so sum_total is 107 again.
    // Kind 1 rows keep 107 as total and take no tax.
    void totals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typeVat");
        QTest::addColumn<QList<LineSpec>>("lines");
        QTest::addColumn<QString>("billDiscount");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("afterDiscount");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("sumTotal");

        // Shared by rows that differ only in kind, VAT mode or bill discount.
        const QList<LineSpec> one107{{"1", "107", "0", 7}};
        QTest::newRow("kind 2, prices include VAT: 107 at 7%")
            << 2 << "1" << one107 << "0" << 100.0 << 0.0 << 100.0 << 7.0 << 107.0;
        QTest::newRow("kind 2, prices exclude VAT: 100 at 7%")
            << 2 << "0" << QList<LineSpec>{{"1", "100", "0", 7}} << "0" << 100.0 << 0.0 << 100.0 << 7.0 << 107.0;
        QTest::newRow("kind 1 takes no VAT, whatever Type_Vat")
            << 1 << "1" << one107 << "0" << 107.0 << 0.0 << 107.0 << 0.0 << 107.0;
        QTest::newRow("kind 1 type 0") << 1 << "0" << one107 << "0" << 107.0 << 0.0 << 107.0 << 0.0 << 107.0;
        // Kind 1 applies the bill discount: 2 × 50 = 100, less 10, leaves after_discount and
        // sum_total at 90.
        QTest::newRow("kind 1, 100 less a bill discount of 10")
            << 1 << "1" << QList<LineSpec>{{"2", "50", "0", 7}} << "10" << 100.0 << 10.0 << 90.0 << 0.0 << 90.0;
        // Kind 2 stores a discount of 0 although 10 was typed, so sum_total stays 107.
        QTest::newRow("kind 2 keeps no bill discount")
            << 2 << "1" << one107 << "10" << 100.0 << 0.0 << 100.0 << 7.0 << 107.0;
        // 2 × 50 = 100 less 10 % on the line gives 90, with no bill discount on top.
        QTest::newRow("line discount 10%")
            << 1 << "1" << QList<LineSpec>{{"2", "50", "10", 7}} << "0" << 90.0 << 0.0 << 90.0 << 0.0 << 90.0;
        // 3 × 33.333 = 99.999, stored as 100 once rounded to two places.
        QTest::newRow("no line discount: gross rounded to 2 places")
            << 1 << "1" << QList<LineSpec>{{"3", "33.333", "0", 7}} << "0" << 100.0 << 0.0 << 100.0 << 0.0 << 100.0;
        // VAT is summed line by line: 7 % of the 100 line is 7 and the 50 line at 0 % adds none,
        // giving total 150, tax 7 and sum_total 157.
        QTest::newRow("kind 2 two lines, one without VAT")
            << 2 << "0" << QList<LineSpec>{{"1", "100", "0", 7}, {"1", "50", "0", 0}} << "0" << 150.0 << 0.0 << 150.0
            << 7.0 << 157.0;
    }
    // Every line of every row uses P100 with the row's price typed in, so the product's own price
    // never enters the totals.
    void totals()
    {
        QFETCH(int, kind);
        QFETCH(QString, typeVat);
        QFETCH(QList<LineSpec>, lines);
        QFETCH(QString, billDiscount);
        QFETCH(double, total);
        QFETCH(double, discount);
        QFETCH(double, afterDiscount);
        QFETCH(double, tax);
        QFETCH(double, sumTotal);
        // type_vat tells whether typed prices already include VAT ("1") or not ("0").
        setSetting(*m_db, "type_vat", typeVat);
        // Sets every product to 7 % first; the loop then narrows P100 to each line's own rate.
        m_db->exec(QStringLiteral("UPDATE product SET tax_rate = 7"));
        SalesDocumentSession s(*m_db, kind);
        // The bill discount goes in with the first save, before any line exists.
        const SalesHeader h = storedDocument(s, billDiscount);
        for (const LineSpec &l : lines) {
            // Written before each line because the line takes the product's rate at the time it is
            // added; this is how one product gives two lines at different rates in the last row.
            m_db->exec(QStringLiteral("UPDATE product SET tax_rate = :r WHERE pro_no = 'P100'"),
                       {{QStringLiteral("r"), l.taxRate}});
            const auto r = addLine(s, h, QStringLiteral("P100"), l.qty, l.price, l.discount);
            QVERIFY2(r.ok(), qPrintable(SalesDocumentSession::message(r)));
        }
        // Totals are read back from the stored header, so the session must rewrite the header each
        // time a line is accepted.
        QCOMPARE(header(h.invNo, "total"), total);
        QCOMPARE(header(h.invNo, "discount"), discount);
        QCOMPARE(header(h.invNo, "after_discount"), afterDiscount);
        QCOMPARE(header(h.invNo, "tax"), tax);
        QCOMPARE(header(h.invNo, "sum_total"), sumTotal);
        // The header rate is 7 for kind 2 and 0 for kind 1, whatever the products carry.
        QCOMPARE(header(h.invNo, "tax_rate"), kind == 2 ? 7.0 : 0.0);
    }

    // Checks what a single line stores from its product and its header, rather than the header
    // totals.
    void lineAmounts()
    {
        // A line of 107 at 7 % in a VAT document with prices including VAT.
        setSetting(*m_db, "type_vat", QStringLiteral("1"));
        m_db->exec(QStringLiteral("UPDATE product SET tax_rate = 7"));
        SalesDocumentSession s(*m_db, 2);
        const SalesHeader h = storedDocument(s);
        QVERIFY(addLine(s, h, QStringLiteral("P107"), QStringLiteral("1")).ok());
        QSqlQuery q =
            m_db->exec(QStringLiteral("SELECT price, tax, total, v_status, stk_post, earn, cut_stock, cust_no, inv_date"
                                      " FROM invoice1 WHERE inv_no = :n"),
                       {{QStringLiteral("n"), h.invNo}});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), 107.0);
        // The line keeps the VAT part of its price (107 includes 7), formatted by the fixture's
        // money helper to two places.
        QCOMPARE(money(q.value(1)), QStringLiteral("7.00"));
        QCOMPARE(q.value(2).toDouble(), 107.0);
        // v_status, stk_post and earn are the flags this accepted line is expected to carry;
        // cut_stock is copied as "0" from P107.
        QCOMPARE(q.value(3).toString(), QStringLiteral("1"));
        QCOMPARE(q.value(4).toDouble(), 1.0);
        QCOMPARE(q.value(5).toDouble(), 1.0);
        QCOMPARE(q.value(6).toString(), QStringLiteral("0"));
        // The line holds copies of the header's customer and date; headerEditUpdatesLineCopies
        // shows a header save rewrites them.
        QCOMPARE(q.value(7).toString(), QStringLiteral("C01"));
        QCOMPARE(q.value(8).toString(), QStringLiteral("15/07/2024"));
    }

    // What save derives from customer and term position. Term 5 counts 30 days from 15/07/2024 to
    // 14/08/2024; term 13 counts 240 days to 12/03/2025; term 19 runs to the last day of the next
    // month, 31/08/2024. fg_ok is 1 only for cash, cust_cre holds the term position as text and
    // p_bill ends with the customer code.
    void termsOnSave_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<int>("term");
        QTest::addColumn<QString>("dueDate");
        QTest::addColumn<QString>("pBill");
        QTest::addColumn<int>("fgOk");
        QTest::addColumn<QString>("custCre");
        QTest::newRow("cash") << "C01" << 0 << "15/07/2024"
                              << "024071C01" << 1 << "0";
        QTest::newRow("30 days") << "C01" << 5 << "14/08/2024"
                                 << "024081C01" << 0 << "5";
        QTest::newRow("240 days") << "C02" << 13 << "12/03/2025"
                                  << "025031C02" << 0 << "13";
        QTest::newRow("1 month: end of next month") << "C02" << 19 << "31/08/2024"
                                                    << "024081C02" << 0 << "19";
    }
    void termsOnSave()
    {
        QFETCH(QString, customer);
        QFETCH(int, term);
        QFETCH(QString, dueDate);
        QFETCH(QString, pBill);
        QFETCH(int, fgOk);
        QFETCH(QString, custCre);
        SalesDocumentSession s(*m_db, 1);
        SalesHeader h = s.startNew(kNow);
        h.invDate = QStringLiteral("15/07/2024");
        h.saleName = QStringLiteral("Somchai");
        SalesDocumentSession::applyCustomer(h, *s.customerByCode(customer));
        h.term = term;
        QVERIFY(s.save(h, kNow).ok());
        // Read straight from the table, so these are the committed values.
        QCOMPARE(headerValue(*m_db, h.invNo, "due_date").toString(), dueDate);
        QCOMPARE(headerValue(*m_db, h.invNo, "p_bill").toString(), pBill);
        QCOMPARE(headerValue(*m_db, h.invNo, "fg_ok").toInt(), fgOk);
        QCOMPARE(headerValue(*m_db, h.invNo, "cust_cre").toString(), custCre);
        QCOMPARE(headerValue(*m_db, h.invNo, "sale_no").toString(), QStringLiteral("S1"));
        QCOMPARE(headerValue(*m_db, h.invNo, "inv_time").toString(), QStringLiteral("10:30:00"));
        // of_no comes from the shared AppContext singleton, not from anything set on the header.
        QCOMPARE(headerValue(*m_db, h.invNo, "of_no").toString(), AppContext::instance().officeNo);
        // The header and the number of its series were committed together.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT que_inv_n FROM que")).toString(), h.invNo);
        // The first five characters of a number are the session's series head, which
        // nulInTypedSearches uses to search by number.
        QCOMPARE(h.invNo.left(5), s.seriesHead());
    }

    // termPosition maps a credit text to its index in the payment-term list. Both spellings of 240
    // days map to 13, the list has 25 entries with 24 as the last index, and termList("1") holds
    // the English spelling at the same index.
    void customerTermIsReadFromTheOneTable()
    {
        // C02 keeps "30 ว." as its credit: position 5 of the payment-term table.
        SalesDocumentSession s(*m_db, 1);
        QCOMPARE(s.customerByCode(QStringLiteral("C02"))->termPosition, 5);
        QCOMPARE(SalesDocumentSession::termPosition(QStringLiteral("240 ว.")), 13);
        QCOMPARE(SalesDocumentSession::termPosition(QStringLiteral("240 D.")), 13);
        QCOMPARE(SalesDocumentSession::termPosition(QStringLiteral("6 ด.")), 24);
        QCOMPARE(SalesDocumentSession::termList(QStringLiteral("0")).size(), 25);
        QCOMPARE(SalesDocumentSession::termList(QStringLiteral("1")).at(13), QStringLiteral("240 D."));
    }

    // Each row leaves the header in a state save must refuse, with the status it must give.
    // Combined faults have their own statuses rather than the first found: a bad date with no term
    // gives CreditAndDateInvalid, no term and no customer gives NoTermNoCustomer. A term of -1
    // stands for none chosen.
    void saveRefusals_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("term");
        QTest::addColumn<QString>("salesperson");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<int>("status");
        using S = SalesDocumentSession::SaveStatus;
        // 2024 is a leap year, yet 31 February is refused because no month has it.
        QTest::newRow("invalid date alone") << "31/02/2024" << 0 << "Somchai"
                                            << "C01"
                                            << "0" << int(S::DateInvalid);
        QTest::newRow("date not a date") << "15-07-2024" << 5 << "Somchai"
                                         << "C01"
                                         << "0" << int(S::DateInvalid);
        QTest::newRow("date with points") << "15.07.2024" << 5 << "Somchai"
                                          << "C01"
                                          << "0" << int(S::DateInvalid);
        // One date rule with the stock receipts: a Buddhist-era year has the leap days of its
        // Gregorian year (2568 is 2025).
        QTest::newRow("29 February of a Buddhist-era common year") << "29/02/2568" << 0 << "Somchai"
                                                                   << "C01"
                                                                   << "0" << int(S::DateInvalid);
        // Day 32 with term -1 expects the combined status, not DateInvalid.
        QTest::newRow("invalid date and no term") << "32/01/2024" << -1 << "Somchai"
                                                  << "C01"
                                                  << "0" << int(S::CreditAndDateInvalid);
        QTest::newRow("no salesperson") << "15/07/2024" << 0 << ""
                                        << "C01"
                                        << "0" << int(S::NoSalesperson);
        QTest::newRow("no term") << "15/07/2024" << -1 << "Somchai"
                                 << "C01"
                                 << "0" << int(S::NoTerm);
        QTest::newRow("no customer") << "15/07/2024" << 0 << "Somchai"
                                     << ""
                                     << "0" << int(S::NoCustomer);
        QTest::newRow("no term, no customer") << "15/07/2024" << -1 << "Somchai"
                                              << ""
                                              << "0" << int(S::NoTermNoCustomer);
        QTest::newRow("discount not a number") << "15/07/2024" << 0 << "Somchai"
                                               << "C01"
                                               << "ten" << int(S::NotNumber);
        // A comma groups thousands and stands nowhere else.
        QTest::newRow("discount with a decimal comma") << "15/07/2024" << 0 << "Somchai"
                                                       << "C01"
                                                       << "1,00" << int(S::NotNumber);
        QTest::newRow("discount with a comma first") << "15/07/2024" << 0 << "Somchai"
                                                     << "C01"
                                                     << ",5" << int(S::NotNumber);
    }
    // Besides the status, a refusal must write no header, leave the series counter where it was
    // and keep the header unstored, so a corrected retry starts from nothing.
    void saveRefusals()
    {
        QFETCH(QString, date);
        QFETCH(int, term);
        QFETCH(QString, salesperson);
        QFETCH(QString, customer);
        QFETCH(QString, discount);
        QFETCH(int, status);
        SalesDocumentSession s(*m_db, 1);
        SalesHeader h = s.startNew(kNow);
        h.invDate = date;
        h.saleName = salesperson;
        if (!customer.isEmpty())
            SalesDocumentSession::applyCustomer(h, *s.customerByCode(customer));
        h.term = term;
        h.discountText = discount;
        // The counter is read before the save so the check below proves a refused save takes no
        // number.
        const QString que = m_db->scalar(QStringLiteral("SELECT que_inv_n FROM que")).toString();
        const auto r = s.save(h, kNow);
        QCOMPARE(int(r.status), status);
        // messages() gives at least one text for every refusal status.
        QVERIFY(!SalesDocumentSession::messages(r.status).isEmpty());
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM invoice")), 0);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT que_inv_n FROM que")).toString(), que);
        QVERIFY(!h.stored);
    }

    // The stock guard on writing and editing lines. STK has 4 on hand; edit rows receive 3 more
    // first. An edit is checked against the balance plus what the line already holds: with 7 on
    // hand and a line of 3 the balance is 4, so 7 passes and 8 fails. A second line of 2 after 3
    // of 4 meets a balance of 1 and is refused.
    void stockGuard_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("received"); // received on top of the 4 STK on hand
        QTest::addColumn<QString>("firstQty"); // the line written first
        QTest::addColumn<QString>("editTo"); // then edited to this quantity ("" adds a second line of secondQty)
        QTest::addColumn<QString>("secondQty");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("selling 5 against 4 is refused") << "STK" << 0.0 << ""
                                                        << ""
                                                        << "5" << false;
        QTest::newRow("selling 4 against 4") << "STK" << 0.0 << ""
                                             << ""
                                             << "4" << true;
        QTest::newRow("editing 3 to 7 with a balance of 4") << "STK" << 3.0 << "3"
                                                            << "7"
                                                            << "" << true;
        QTest::newRow("editing 3 to 8 with a balance of 4") << "STK" << 3.0 << "3"
                                                            << "8"
                                                            << "" << false;
        QTest::newRow("a second line of 2 after 3 of 4") << "STK" << 0.0 << "3"
                                                         << ""
                                                         << "2" << false;
        // FREE has cut_stock 0, so 50 passes with nothing on hand.
        QTest::newRow("cut_stock 0 sells without stock") << "FREE" << 0.0 << ""
                                                         << ""
                                                         << "50" << true;
    }
    void stockGuard()
    {
        QFETCH(QString, code);
        QFETCH(double, received);
        QFETCH(QString, firstQty);
        QFETCH(QString, editTo);
        QFETCH(QString, secondQty);
        QFETCH(bool, accepted);
        // The extra STK receipt is only for the edit rows, raising on hand to 7.
        if (received > 0)
            addReceipt(*m_db, QStringLiteral("STK"), QStringLiteral(""), received, 6);
        SalesDocumentSession s(*m_db, 1);
        const SalesHeader h = storedDocument(s);
        if (!firstQty.isEmpty())
            QVERIFY(addLine(s, h, code, firstQty).ok());
        // The header total is taken before the attempt so a refusal can be shown to leave it
        // untouched.
        const double sumBefore = header(h.invNo, "sum_total");
        SalesDocumentSession::LineResult r;
        if (!editTo.isEmpty()) {
            // draftOf rebuilds an editable draft from the stored line; accepting it rewrites that
            // line, as the quantity check below shows, rather than adding another.
            SalesLineDraft d = s.draftOf(s.lines(h.invNo).first());
            QCOMPARE(s.balanceOf(d), Money::fromText(QStringLiteral("4")).value()); // 7 less the 3 sold
            d.quantityText = editTo;
            r = s.acceptLine(h, d, kNow.date());
        } else {
            r = addLine(s, h, code, secondQty);
        }
        QCOMPARE(r.ok(), accepted);
        // A refused line changes nothing: header total, line count and, on an edit, the stored
        // quantity stay as they were.
        if (!accepted) {
            QCOMPARE(int(r.status), int(SalesDocumentSession::LineStatus::StockShort));
            QCOMPARE(SalesDocumentSession::message(r), QStringLiteral("จำนวนไม่พอ..."));
            QCOMPARE(header(h.invNo, "sum_total"), sumBefore);
            QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM invoice1")), firstQty.isEmpty() ? 0 : 1);
            if (!editTo.isEmpty())
                QCOMPARE(m_db->scalar(QStringLiteral("SELECT pro_qty FROM invoice1")).toDouble(), firstQty.toDouble());
        } else {
            // STK and FREE both sell at 10, so the header total is ten times the quantity sold: 4
            // units give 40.
            const double expected = editTo.isEmpty() ? secondQty.toDouble() + firstQty.toDouble() : editTo.toDouble();
            QCOMPARE(m_db->scalar(QStringLiteral("SELECT SUM(pro_qty) FROM invoice1")).toDouble(), expected);
            QCOMPARE(header(h.invNo, "sum_total"), expected * 10);
        }
    }

    // Each bad field gets its own status and message: the quantity must be above 0, the price not
    // negative and the discount between 0 and 100; text that does not parse as a number gives
    // NotNumber.
    void lineRefusals_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        using S = SalesDocumentSession::LineStatus;
        QTest::newRow("quantity 0") << "0"
                                    << "10"
                                    << "0" << int(S::BadQuantity) << "จำนวน ต้องมากกว่า 0 ...";
        QTest::newRow("negative quantity") << "-2"
                                           << "10"
                                           << "0" << int(S::BadQuantity) << "จำนวน ต้องมากกว่า 0 ...";
        QTest::newRow("negative price") << "1"
                                        << "-1"
                                        << "0" << int(S::BadPrice) << "ราคา/หน่วย ติดลบไม่ได้ ...";
        QTest::newRow("discount above 100") << "1"
                                            << "10"
                                            << "101" << int(S::BadDiscount) << "ลด % ต้องอยู่ระหว่าง 0 ถึง 100 ...";
        QTest::newRow("negative discount") << "1"
                                           << "10"
                                           << "-5" << int(S::BadDiscount) << "ลด % ต้องอยู่ระหว่าง 0 ถึง 100 ...";
        QTest::newRow("quantity not a number") << "two"
                                               << "10"
                                               << "0" << int(S::NotNumber) << "ตัวเลข...ไม่ถูกต้อง ";
        // A letter O, not a zero, so the price text does not parse.
        QTest::newRow("price not a number") << "1"
                                            << "1O"
                                            << "0" << int(S::NotNumber) << "ตัวเลข...ไม่ถูกต้อง ";
        QTest::newRow("discount not a number") << "1"
                                               << "10"
                                               << "%" << int(S::NotNumber) << "ตัวเลข...ไม่ถูกต้อง ";
    }
    // Uses FREE so the stock guard cannot be what refuses; nothing may be written and the header
    // total stays 0.
    void lineRefusals()
    {
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, discount);
        QFETCH(int, status);
        QFETCH(QString, message);
        SalesDocumentSession s(*m_db, 1);
        const SalesHeader h = storedDocument(s);
        const auto r = addLine(s, h, QStringLiteral("FREE"), qty, price, discount);
        QCOMPARE(int(r.status), status);
        QCOMPARE(SalesDocumentSession::message(r), message);
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM invoice1")), 0);
        QCOMPARE(header(h.invNo, "sum_total"), 0.0);
    }

    // A scanned scale label drafts its product's line with the label's quantity and price; the
    // accepted line keeps them and shows what the label said.
    void scaleLabelLine_data()
    {
        using Status = ScaleLabel::Reading::Status;
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("proNo");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("unitPrice");
        QTest::addColumn<double>("sumTotal");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // Worked numbers: 1.25 at 180 gives 225, and 2.5 at 18.2 gives 45.5; the line name adds
        // the label's reading in brackets.
        QTest::newRow("weight") << "2012345012509" << Status::Read << "12345" << 1.25 << 180.0 << 225.0
                                << "Pork [1.250 kg]"
                                << "";
        QTest::newRow("price") << "2155555045506" << Status::Read << "55555" << 2.5 << 18.2 << 45.5
                               << "Cheese [price 45.50]"
                               << "";
        // An unreadable label or unknown product yields no product and a message containing the
        // row's text; a code that is no label yields an empty message.
        QTest::newRow("bad check digit") << "2155555045507" << Status::BadCheckDigit << "" << 0.0 << 0.0 << 0.0 << ""
                                         << "check digit";
        QTest::newRow("product missing") << "2099999012505" << Status::ProductMissing << "" << 0.0 << 0.0 << 0.0 << ""
                                         << "99999";
        QTest::newRow("an ordinary code") << "P100" << Status::NotLabel << "" << 0.0 << 0.0 << 0.0 << ""
                                          << "";
    }
    void scaleLabelLine()
    {
        QFETCH(QString, scanned);
        QFETCH(ScaleLabel::Reading::Status, status);
        QFETCH(QString, proNo);
        QFETCH(double, quantity);
        QFETCH(double, unitPrice);
        QFETCH(double, sumTotal);
        QFETCH(QString, name);
        QFETCH(QString, message);
        // Screen language "1" makes name suffixes and messages come out as the rows expect; the
        // singleton stays shared with later tests.
        AppContext::instance().screenLanguage = QStringLiteral("1");
        // The two products the label rows refer to, not cut from stock.
        addProduct(*m_db, {QStringLiteral("12345"), QStringLiteral("Pork"), 180, QStringLiteral("0")});
        addProduct(*m_db, {QStringLiteral("55555"), QStringLiteral("Cheese"), 18.2, QStringLiteral("0")});
        // ScaleLabel::save returns no text once the layout is stored, so an empty optional means
        // success.
        QCOMPARE(ScaleLabel::save(*m_db, *ScaleLabel::parse(QStringLiteral("20:5:W:1;21:5:P:1"))),
                 std::optional<QString>());
        SalesDocumentSession s(*m_db, 1);
        const SalesHeader h = storedDocument(s);
        // labelDraft reads the scanned text against the stored layout and, when read, returns the
        // product together with a draft already holding the label's quantity.
        const SalesDocumentSession::LabelDraft label = s.labelDraft(scanned, h, Money());
        QCOMPARE(label.status, status);
        QVERIFY2(label.message.contains(message), qPrintable(label.message));
        // Also proves a read label carries no message at all, not merely one containing the empty
        // text.
        QCOMPARE(label.message.isEmpty(), message.isEmpty());
        if (status != ScaleLabel::Reading::Status::Read) {
            QVERIFY(!label.product);
            return;
        }
        QVERIFY(label.product);
        QCOMPARE(label.product->proNo, proNo);
        QVERIFY(s.acceptLine(h, label.draft, kNow.date()).ok());
        // The accepted label line must be the only line and keep the label's quantity and name.
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT pro_no, pro_qty, unit_price, pro_name FROM invoice1"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), proNo);
        QCOMPARE(q.value(1).toDouble(), quantity);
        QCOMPARE(q.value(2).toDouble(), unitPrice);
        QCOMPARE(q.value(3).toString(), name);
        QVERIFY(!q.next());
        QCOMPARE(header(h.invNo, "sum_total"), sumTotal);
    }

    // A line needs a product or a free-text draft; a default draft is refused with NoProduct.
    void freeTextLine()
    {
        SalesDocumentSession s(*m_db, 1);
        const SalesHeader h = storedDocument(s);
        SalesLineDraft none;
        QCOMPARE(int(s.acceptLine(h, none, kNow.date()).status), int(SalesDocumentSession::LineStatus::NoProduct));
        // freeDraft starts a line with no product code, so the typed name is stored as given and
        // cut_stock stays empty.
        SalesLineDraft d = SalesDocumentSession::freeDraft();
        d.proName = QStringLiteral("Labour");
        d.quantityText = QStringLiteral("2");
        d.priceText = QStringLiteral("150");
        QVERIFY(s.acceptLine(h, d, kNow.date()).ok());
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT pro_no, pro_name, cut_stock, warn_date FROM invoice1"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString());
        QCOMPARE(q.value(1).toString(), QStringLiteral("Labour"));
        QCOMPARE(q.value(2).toString(), QString());
        // warn_date holds the date passed to acceptLine in the Buddhist-era year, 2567 for 2024.
        QCOMPARE(q.value(3).toString(), QStringLiteral("15/07/2567"));
        // 2 × 150 = 300.
        QCOMPARE(header(h.invNo, "sum_total"), 300.0);
    }

    // A line sold from a chosen lot stays on that lot when edited, and its guard uses that lot's
    // balance, not the default lot's.
    void editingKeepsTheLinesLot()
    {
        SalesDocumentSession s(*m_db, 1);
        const SalesHeader h = storedDocument(s);
        const auto p = s.findProduct(SalesDocumentSession::LookUp::Code, QStringLiteral("LOTS"));
        SalesLineDraft d = s.draftFor(*p, h, Money());
        QCOMPARE(d.attrib, QStringLiteral("L2")); // the default lot after loading
        QCOMPARE(s.balanceOf(d), Money::fromText(QStringLiteral("6")).value());
        // pickLot moves the draft to lot L1 and the lot-balance basis, so the guard now counts
        // L1's 5 units.
        s.pickLot(d, QStringLiteral("L1"), p->buyPrice);
        QCOMPARE(int(d.basis), int(SaleBasis::LotBalance));
        QCOMPARE(s.balanceOf(d), Money::fromText(QStringLiteral("5")).value());
        d.quantityText = QStringLiteral("2");
        QVERIFY(s.acceptLine(h, d, kNow.date()).ok());

        SalesLineDraft e = s.draftOf(s.lines(h.invNo).first());
        QCOMPARE(e.attrib, QStringLiteral("L1"));
        e.quantityText = QStringLiteral("5"); // 3 left in L1 plus the 2 of this line
        // 5 passes because the line's own 2 count back: 3 left in L1 plus 2.
        QVERIFY(s.acceptLine(h, e, kNow.date()).ok());
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT attrib FROM invoice1")).toString(), QStringLiteral("L1"));
        e.quantityText = QStringLiteral("6");
        // 6 exceeds L1's 5 even though L2 still holds 6.
        QCOMPARE(int(s.acceptLine(h, e, kNow.date()).status), int(SalesDocumentSession::LineStatus::StockShort));

        // Another product on an edited line is refused.
        e.proNo = QStringLiteral("STK");
        e.quantityText = QStringLiteral("1");
        QCOMPARE(int(s.acceptLine(h, e, kNow.date()).status), int(SalesDocumentSession::LineStatus::ProductChanged));
        // The refused edit leaves the stored line on LOTS.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT pro_no FROM invoice1")).toString(), QStringLiteral("LOTS"));
    }

    // Saving a header after lines exist rewrites the copies on each line. Switching to C02 brings
    // its 30-day term, moving the due date from the new date 20/07/2024 to 19/08/2024; sum_total
    // 110 is FREE's 10 plus P100's 100.
    void headerEditUpdatesLineCopies()
    {
        SalesDocumentSession s(*m_db, 1);
        SalesHeader h = storedDocument(s);
        QVERIFY(addLine(s, h, QStringLiteral("FREE"), QStringLiteral("1")).ok());
        QVERIFY(addLine(s, h, QStringLiteral("P100"), QStringLiteral("1")).ok());
        h.invDate = QStringLiteral("20/07/2024");
        SalesDocumentSession::applyCustomer(h, *s.customerByCode(QStringLiteral("C02")));
        QVERIFY(s.save(h, kNow).ok());
        QCOMPARE(count(*m_db, QStringLiteral(
                                  "SELECT COUNT(*) FROM invoice1 WHERE inv_date = '20/07/2024' AND cust_no = 'C02'")),
                 2);
        QCOMPARE(headerValue(*m_db, h.invNo, "cust_no").toString(), QStringLiteral("C02"));
        QCOMPARE(headerValue(*m_db, h.invNo, "due_date").toString(), QStringLiteral("19/08/2024"));
        QCOMPARE(header(h.invNo, "sum_total"), 110.0);
    }

    // The bill discount may never exceed the goods total: a line that would leave it so and a save
    // raising it above the total are both refused, with the stored discount kept.
    void billDiscountAboveTotalIsRefused()
    {
        SalesDocumentSession s(*m_db, 1);
        // A discount typed before the first save is stored with the header.
        SalesHeader h = storedDocument(s, QStringLiteral("20"));
        QCOMPARE(header(h.invNo, "discount"), 20.0);
        // With no lines sum_total stays 0 rather than 20 below zero.
        QCOMPARE(header(h.invNo, "sum_total"), 0.0);
        // A line that would leave the total below the discount is refused.
        auto r = addLine(s, h, QStringLiteral("FREE"), QStringLiteral("1"));
        // FREE's 10 is below the 20 discount.
        QCOMPARE(int(r.status), int(SalesDocumentSession::LineStatus::DiscountOverTotal));
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM invoice1")), 0);
        QVERIFY(addLine(s, h, QStringLiteral("P100"), QStringLiteral("1")).ok());
        // 100 less 20 gives 80.
        QCOMPARE(header(h.invNo, "sum_total"), 80.0);
        QCOMPARE(header(h.invNo, "after_discount"), 80.0);
        h.discountText = QStringLiteral("100.01");
        // 100.01 is above the 100 of goods.
        QCOMPARE(int(s.save(h, kNow).status), int(SalesDocumentSession::SaveStatus::DiscountOverTotal));
        QCOMPARE(header(h.invNo, "discount"), 20.0);
        h.discountText = QStringLiteral("-5"); // a negative discount counts as 0
        QVERIFY(s.save(h, kNow).ok());
        QCOMPARE(header(h.invNo, "discount"), 0.0);
        // With the discount at 0, sum_total is the goods' 100.
        QCOMPARE(header(h.invNo, "sum_total"), 100.0);
    }

    void deletingTheOnlyLine()
    {
        // Kind 2, so tax too must return to zero when the last line goes.
        SalesDocumentSession s(*m_db, 2);
        const SalesHeader h = storedDocument(s);
        QVERIFY(addLine(s, h, QStringLiteral("STK"), QStringLiteral("4")).ok());
        // Proves there was something to zero.
        QVERIFY(header(h.invNo, "sum_total") > 0);
        // lineAuto identifies which stored line to delete.
        const auto r = s.deleteLine(h, s.lines(h.invNo).first().lineAuto);
        QVERIFY(r.ok());
        QCOMPARE(header(h.invNo, "total"), 0.0);
        QCOMPARE(header(h.invNo, "tax"), 0.0);
        QCOMPARE(header(h.invNo, "after_discount"), 0.0);
        QCOMPARE(header(h.invNo, "sum_total"), 0.0);
        // The units are back.
        QVERIFY(addLine(s, h, QStringLiteral("STK"), QStringLiteral("4")).ok());
    }

    // Deleting the newest document removes its lines and moves the counter back to the previous
    // number, so the next save reuses the deleted number.
    void deletingADocumentRebuildsTheSeries()
    {
        SalesDocumentSession s(*m_db, 1);
        const SalesHeader first = storedDocument(s);
        const SalesHeader second = storedDocument(s);
        // A line on the second document proves its lines go with it.
        QVERIFY(addLine(s, second, QStringLiteral("STK"), QStringLiteral("4")).ok());
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT que_inv_n FROM que")).toString(), second.invNo);
        QVERIFY(s.deleteDocument(second.invNo).ok());
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM invoice1")), 0);
        // numbers() lists the stored numbers of the session's kind.
        QCOMPARE(s.numbers(), QStringList{first.invNo});
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT que_inv_n FROM que")).toString(), first.invNo);
        const SalesHeader third = storedDocument(s);
        QCOMPARE(third.invNo, second.invNo);
    }

    // A document that a credit note refers to stays: its lines are what the note took back
    // from. The refusal names the credit note in the screen language and deletes nothing.
    void deleteRefusedWhileCreditNotesReferToIt_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        // %1 is filled with the credit note's number by message().
        QTest::newRow("Thai") << "0"
                              << "ลบไม่ได้ เอกสารนี้มีใบลดหนี้อ้างถึง: %1";
        QTest::newRow("English") << "1"
                                 << "Cannot delete: credit notes refer to this document: %1";
        QTest::newRow("Lao") << "2"
                             << "ລຶບບໍ່ໄດ້ ເອກະສານນີ້ມີໃບຫຼຸດໜີ້ອ້າງເຖິງ: %1";
    }
    // The language changes in place and is reset to "0" before each check that does not need it,
    // so a failed comparison, which returns at once, leaves the shared singleton at the default
    // for the tests that follow.
    void deleteRefusedWhileCreditNotesReferToIt()
    {
        QFETCH(QString, language);
        QFETCH(QString, message);
        AppContext::instance().screenLanguage = language;
        SalesDocumentSession s(*m_db, 1);
        const SalesHeader h = storedDocument(s);
        QVERIFY(addLine(s, h, QStringLiteral("STK"), QStringLiteral("4")).ok());
        CreditRequest req;
        req.original = h.invNo;
        // Takes back 1 of the 4 STK sold, saved as a credit note against the document.
        req.returns = {{QStringLiteral("STK"), QString(), Money::fromDouble(1)}};
        req.reason = QStringLiteral("damaged");
        req.date = QStringLiteral("16/07/2024");
        req.time = QStringLiteral("09:00:00");
        const auto note = CreditNoteSession(*m_db).save(req);
        QVERIFY2(note.ok(), qPrintable(CreditNoteSession::message(note)));
        // The counter as it stands after the note, to prove the refused delete leaves it alone.
        const QString series = m_db->scalar(QStringLiteral("SELECT que_inv_n FROM que")).toString();

        // deleteDocument reports with a LineStatus, the same enum line writes use.
        const auto r = s.deleteDocument(h.invNo);
        AppContext::instance().screenLanguage = QStringLiteral("0");
        QCOMPARE(int(r.status), int(SalesDocumentSession::LineStatus::HasCreditNotes));
        AppContext::instance().screenLanguage = language;
        // message() formats in the language current when it is called, which is why the row's
        // language is set again just for this comparison.
        QCOMPARE(SalesDocumentSession::message(r), message.arg(note.number));
        AppContext::instance().screenLanguage = QStringLiteral("0");
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM invoice WHERE inv_no = :n"),
                       {{QStringLiteral("n"), h.invNo}}),
                 1);
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM invoice1 WHERE inv_no = :n"),
                       {{QStringLiteral("n"), h.invNo}}),
                 1);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT que_inv_n FROM que")).toString(), series);

        // A document without credit notes still goes.
        const SalesHeader other = storedDocument(s);
        QVERIFY(s.deleteDocument(other.invNo).ok());
    }

    // Once a credit note takes units back from a document, its lines refuse both edits and
    // deletion and name the notes; the stored quantity stays 4.
    void linesStayWhileCreditNotesReferToThem()
    {
        SalesDocumentSession s(*m_db, 1);
        const SalesHeader h = storedDocument(s);
        const auto added = addLine(s, h, QStringLiteral("STK"), QStringLiteral("4"));
        QVERIFY(added.ok());
        CreditRequest req;
        req.original = h.invNo;
        req.returns = {{QStringLiteral("STK"), QString(), Money::fromDouble(3)}};
        req.reason = QStringLiteral("damaged");
        req.date = QStringLiteral("16/07/2024");
        req.time = QStringLiteral("09:00:00");
        const auto note = CreditNoteSession(*m_db).save(req);
        QVERIFY2(note.ok(), qPrintable(CreditNoteSession::message(note)));

        // Selling 1 where 3 came back would leave more credited than sold.
        const QList<SalesLine> stored = s.lines(h.invNo);
        QCOMPARE(stored.size(), 1);
        SalesLineDraft edit = s.draftOf(stored.first());
        edit.quantityText = QStringLiteral("1");
        // Dated the day after the note.
        const auto edited = s.acceptLine(h, edit, QDate(2024, 7, 16));
        QCOMPARE(int(edited.status), int(SalesDocumentSession::LineStatus::LinesCredited));
        // creditNotes gives the caller the refusing note numbers.
        QCOMPARE(edited.creditNotes, QStringList{note.number});
        QVERIFY(SalesDocumentSession::message(edited).contains(note.number));
        const auto deleted = s.deleteLine(h, stored.first().lineAuto);
        QCOMPARE(int(deleted.status), int(SalesDocumentSession::LineStatus::LinesCredited));
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM invoice1 WHERE inv_no = :n AND pro_qty = 4"),
                       {{QStringLiteral("n"), h.invNo}}),
                 1);

        // A document without credit notes keeps its lines editable.
        const SalesHeader other = storedDocument(s);
        const auto line = addLine(s, other, QStringLiteral("STK"), QStringLiteral("2"));
        QVERIFY(line.ok());
        // The lineAuto returned by an accepted line is enough to delete it.
        QVERIFY(s.deleteLine(other, line.lineAuto).ok());
    }

    // Sessions of kind 1 and kind 2 keep separate number series and lists, even when saved in
    // between each other. search takes a field index: 1 matches customer names (both documents are
    // C01's), 0 numbers and 4 amounts.
    void navigationStaysInItsSeries()
    {
        SalesDocumentSession one(*m_db, 1);
        SalesDocumentSession two(*m_db, 2);
        const SalesHeader a = storedDocument(one);
        const SalesHeader b = storedDocument(two);
        const SalesHeader c = storedDocument(one);
        QCOMPARE(one.numbers(), (QStringList{a.invNo, c.invNo}));
        QCOMPARE(two.numbers(), QStringList{b.invNo});
        QCOMPARE(one.search(1, QStringLiteral("customer"), false).size(), 2);
        // With the flag set a's first 8 characters find both documents; with it clear c's full
        // number finds only c.
        QCOMPARE(one.search(0, a.invNo.left(8), true).size(), 2);
        QCOMPARE(one.search(0, c.invNo, false).size(), 1);
        // Neither document has lines, so both amounts are 0: "12" finds none, "0" finds both.
        QCOMPARE(one.search(4, QStringLiteral("12"), false).size(), 0);
        QCOMPARE(one.search(4, QStringLiteral("0"), false).size(), 2);
    }

    // A NUL typed into a search or look-up of the document window is left out: the search
    // finds what the text without it finds (a server refuses a NUL inside a text).
    void nulInTypedSearches_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        // The NUL character, code point 0.
        const QChar nul(0);
        QTest::newRow("documents by number") << "number" << QString(nul) << "1";
        QTest::newRow("documents by customer") << "customer" << QString(QStringLiteral("one") + nul) << "1";
        QTest::newRow("documents by date")
            << "date" << QString(QStringLiteral("15/07") + nul + QStringLiteral("/2024")) << "1";
        QTest::newRow("documents by amount") << "amount" << QString(QStringLiteral("0") + nul) << "1";
        // Rows split a matching text with the NUL, so only its removal lets the look-up match.
        QTest::newRow("customer by code")
            << "code" << QString(QStringLiteral("C0") + nul + QStringLiteral("2")) << "C02";
        QTest::newRow("customer by telephone")
            << "telephone" << QString(QStringLiteral("0276") + nul + QStringLiteral("54321")) << "C02";
        QTest::newRow("customer list") << "list" << QString(QStringLiteral("Customer t") + nul) << "C02";
        // Typed in lower case, yet the row expects P107.
        QTest::newRow("product by code") << "product" << QString(QStringLiteral("p1") + nul + QStringLiteral("07"))
                                         << "P107";
        QTest::newRow("product by name") << "name" << QString(QStringLiteral("Priced 10") + nul + QStringLiteral("7"))
                                         << "P107";
        QTest::newRow("salesperson") << "salesperson" << QString(QStringLiteral("Som") + nul + QStringLiteral("chai"))
                                     << "S1";
    }
    void nulInTypedSearches()
    {
        QFETCH(QString, what);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        SalesDocumentSession s(*m_db, 1);
        // One kind 1 document for C01 with sum_total 0, for the document searches to find.
        storedDocument(s);
        QString got;
        // Field indices as in navigationStaysInItsSeries: 0 number, 1 customer, 2 date, 4 amount.
        if (what == QLatin1String("number"))
            got = QString::number(s.search(0, s.seriesHead() + typed, false).size());
        else if (what == QLatin1String("customer"))
            got = QString::number(s.search(1, typed, false).size());
        else if (what == QLatin1String("date"))
            got = QString::number(s.search(2, typed, false).size());
        else if (what == QLatin1String("amount"))
            got = QString::number(s.search(4, typed, false).size());
        else if (what == QLatin1String("code"))
            got = s.customerByCode(typed).value_or(SalesCustomer{}).code;
        else if (what == QLatin1String("telephone"))
            got = s.customerByPhone(typed).value_or(SalesCustomer{}).code;
        else if (what == QLatin1String("list"))
            for (const QVariantMap &row : s.customerList(true, typed))
                got += row.value(QStringLiteral("CUST_NO")).toString();
        else if (what == QLatin1String("product"))
            got = s.findProduct(SalesDocumentSession::LookUp::Code, typed).value_or(SalesProduct{}).proNo;
        else if (what == QLatin1String("name"))
            got = s.findProduct(SalesDocumentSession::LookUp::Name, typed).value_or(SalesProduct{}).proNo;
        else if (what == QLatin1String("salesperson"))
            got = s.salespersonCode(typed);
        // Each branch turns its result into text so one column compares counts and codes; a
        // look-up that finds nothing gives a default value with an empty code.
        QCOMPARE(got, found);
    }

    // A write lock held by another connection must turn each write into Busy and leave the stored
    // document as it was.
    void databaseErrorChangesNothing()
    {
        SalesDocumentSession s(*m_db, 1);
        SalesHeader h = storedDocument(s);
        QVERIFY(addLine(s, h, QStringLiteral("P100"), QStringLiteral("1")).ok());
        // Another workstation holds the write lock.
        std::unique_ptr<Database> other = m_shop->connect();
        // A short lock wait, so each blocked write gives up soon instead of stalling the test.
        m_db->dialect().setLockWait(*m_db, 200);
        {
            // It holds the series and this document's header (on a file, any write holds the
            // whole file).
            Transaction lock(*other);
            // An update that changes nothing still takes the write on the que row.
            other->exec(QStringLiteral("UPDATE que SET que_inv_n = que_inv_n"));
            other->exec(QStringLiteral("UPDATE invoice SET ref_order = ref_order WHERE inv_no = :n"),
                        {{QStringLiteral("n"), h.invNo}});
            // A blocked line reports the database's shared lock message.
            const auto line = addLine(s, h, QStringLiteral("P100"), QStringLiteral("2"));
            QCOMPARE(int(line.status), int(SalesDocumentSession::LineStatus::Busy));
            QCOMPARE(SalesDocumentSession::message(line), Database::lockMessage());
            SalesHeader edited = h;
            edited.refOrder = QStringLiteral("PO-9");
            QCOMPARE(int(s.save(edited, kNow).status), int(SalesDocumentSession::SaveStatus::Busy));
            // A Busy save leaves the caller's header as typed, so the user can try again.
            QCOMPARE(edited.refOrder, QStringLiteral("PO-9"));
            SalesHeader fresh = s.startNew(kNow);
            fresh.invDate = h.invDate;
            fresh.saleName = h.saleName;
            SalesDocumentSession::applyCustomer(fresh, h.customer);
            fresh.term = 0;
            // A new document is refused too; it needs the series row the other connection holds.
            QCOMPARE(int(s.save(fresh, kNow).status), int(SalesDocumentSession::SaveStatus::Busy));
            QVERIFY(!fresh.stored);
            QCOMPARE(int(s.deleteLine(h, s.lines(h.invNo).first().lineAuto).status),
                     int(SalesDocumentSession::LineStatus::Busy));
        }
        // Once the lock's scope ends: one header, one line of 100 and no ref_order, so none of the
        // four attempts left a trace.
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM invoice")), 1);
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM invoice1")), 1);
        QCOMPARE(header(h.invNo, "sum_total"), 100.0);
        QCOMPARE(headerValue(*m_db, h.invNo, "ref_order").toString(), QString());
    }

    // oldPrices lists the prices a customer was charged for a product, each once: lines at 90, 100
    // and 90 give 90 then 100, and C02, who bought nothing, gets none.
    void oldPricesOfTheCustomer()
    {
        SalesDocumentSession s(*m_db, 1);
        const SalesHeader h = storedDocument(s);
        for (const char *price : {"90", "100", "90"})
            QVERIFY(addLine(s, h, QStringLiteral("P100"), QStringLiteral("1"), QString::fromLatin1(price)).ok());
        const QList<Money> prices = s.oldPrices(QStringLiteral("P100"), QStringLiteral("C01"));
        QCOMPARE(prices, (QList<Money>{Money::fromText(QStringLiteral("90")).value(),
                                       Money::fromText(QStringLiteral("100")).value()}));
        QVERIFY(s.oldPrices(QStringLiteral("P100"), QStringLiteral("C02")).isEmpty());
    }

    // The session also serves pickers through SalesLineSink, which adds by product code and
    // quantity to whichever document was set open.
    void lineSinkForPickers()
    {
        SalesDocumentSession s(*m_db, 1);
        SalesLineSink &sink = s;
        // With no open document an add is refused with NoDocument.
        QCOMPARE(int(sink.addProductLine(QStringLiteral("P100"), Money::fromText(QStringLiteral("1")).value()).status),
                 int(SalesLineAdded::Status::NoDocument));
        SalesHeader h = storedDocument(s);
        // The sink works on the header given here by address.
        s.setOpenDocument(&h);
        QCOMPARE(sink.documentNumber(), h.invNo);
        QVERIFY(sink.addProductLine(QStringLiteral("P100"), Money::fromText(QStringLiteral("2")).value()).ok());
        const SalesLineAdded short5 =
            sink.addProductLine(QStringLiteral("STK"), Money::fromText(QStringLiteral("5")).value());
        QCOMPARE(int(short5.status), int(SalesLineAdded::Status::StockShort));
        // A short add reports what was available: STK's 4 on hand.
        QCOMPARE(short5.available, Money::fromText(QStringLiteral("4")).value());
        QCOMPARE(int(sink.addProductLine(QStringLiteral("NONE"), Money::fromText(QStringLiteral("1")).value()).status),
                 int(SalesLineAdded::Status::NotFound));
        // Only the 2 units of P100 at 100 were written: 200.
        QCOMPARE(header(h.invNo, "sum_total"), 200.0);
    }

    // Two threads, each on its own connection, save eight documents and try to sell one STK on
    // each; numbers must stay unique and the stock guard must hold across connections, so exactly
    // the 4 units on hand are sold.
    void twoWorkstationsSaveAtOnce()
    {
        // Start the series here (its first number is asked for once).
        {
            SalesDocumentSession s(*m_db, 1);
            storedDocument(s);
        }
        const QString path = m_shop->databasePath();
        // 2 × 8 = 16 attempts against 4 STK: 4 sold, 12 refused.
        constexpr int perStation = 8;
        std::atomic<int> sold{0};
        std::atomic<int> refused{0};
        std::atomic<int> failures{0};
        // A failed open, a failed save or any refusal other than StockShort counts as a failure;
        // none is expected, so contention between the stations must never show up as an error.
        auto station = [&](int id) {
            Database db(path);
            if (!db.open()) {
                ++failures;
                return;
            }
            {
                // The session lives in its own scope so it is gone before db.close.
                SalesDocumentSession s(db, 1);
                for (int i = 0; i < perStation; ++i) {
                    SalesHeader h = s.startNew(kNow);
                    h.invDate = QStringLiteral("15/07/2024");
                    h.saleName = QStringLiteral("Somchai");
                    SalesDocumentSession::applyCustomer(h, *s.customerByCode(QStringLiteral("C01")));
                    h.term = 0;
                    // ref_order marks which station wrote the header.
                    h.refOrder = QStringLiteral("station %1").arg(id);
                    if (!s.save(h, kNow).ok()) {
                        ++failures;
                        continue;
                    }
                    const auto p = s.findProduct(SalesDocumentSession::LookUp::Code, QStringLiteral("STK"));
                    SalesLineDraft d = s.draftFor(*p, h, Money());
                    d.quantityText = QStringLiteral("1");
                    const auto r = s.acceptLine(h, d, kNow.date());
                    if (r.ok())
                        ++sold;
                    else if (r.status == SalesDocumentSession::LineStatus::StockShort)
                        ++refused;
                    else
                        ++failures;
                }
            }
            db.close();
        };
        std::thread a(station, 1);
        std::thread b(station, 2);
        a.join();
        b.join();
        QCOMPARE(failures.load(), 0);
        QCOMPARE(sold.load(), 4);
        QCOMPARE(refused.load(), 2 * perStation - 4);
        // One document from before the threads plus 16: 17 numbers, each distinct.
        const QStringList numbers = SalesDocumentSession(*m_db, 1).numbers();
        QCOMPARE(numbers.size(), 1 + 2 * perStation);
        QCOMPARE(QSet<QString>(numbers.cbegin(), numbers.cend()).size(), numbers.size());
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(DISTINCT inv_no) FROM invoice")), 1 + 2 * perStation);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT SUM(pro_qty) FROM invoice1 WHERE pro_no = 'STK'")).toDouble(),
                 4.0);
        // The counter ends at the last number listed.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT que_inv_n FROM que")).toString(), numbers.last());
    }
};

// QTEST_MAIN builds the application and runs each private slot, calling init before and cleanup
// after each test and data row.
QTEST_MAIN(TestSalesDocument)
#include "tst_salesdocument.moc"
