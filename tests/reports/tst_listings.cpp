/*
 * Tests the shop's report engines: the sales and lot/serial listings, the VAT listing, the profit
 * listing, best sellers and the value summary. Each test opens a fresh TestShop database and
 * writes documents and lines through the ListingFixture helpers (addDoc, addLine, addCharged). It
 * then runs one engine with a Query and compares the rows and Money totals against figures worked
 * out by hand in the comments and data rows. The engines read the VAT settings from the shared
 * AppContext::instance(), so a test that depends on haveVat or typeVat sets them itself before it
 * writes or lists. Each slot ending in _data feeds rows to the slot of the same name, which runs
 * once per row.
 */
#include "ListingFixture.h"
#include "TestShop.h"

#include "core/AppContext.h"
#include "reports/BestSellers.h"
#include "reports/ProfitListing.h"
#include "reports/SalesListing.h"
#include "reports/SerialListing.h"
#include "reports/ValueSummary.h"
#include "reports/VatListing.h"

#include <QTest>

using namespace ListingFixture;

namespace {

// Turns a fixed amount text from the test data, such as "300.00", into Money. The result of
// fromText is dereferenced directly, so only texts the tests write out by hand are passed.
Money m(const char *text)
{
    return *Money::fromText(QString::fromLatin1(text));
}

// A short form for the dates that the queries take as bounds.
QDate d(int y, int mo, int day)
{
    return QDate(y, mo, day);
}

// Collects one field of every row as text, in the listing's order, so that the order and content
// of a listing can be compared with a QStringList in one QCOMPARE.
QStringList column(const ReportRows &rows, const QString &field)
{
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.value(r, field).toString();
    return out;
}

// A document with only its number, date and time set, so each test changes just the fields it is
// about. The time defaults to mid-morning, which keeps it inside any whole-day range.
Doc sale(const QString &no, const QString &date, const QString &time = QStringLiteral("10:00:00"))
{
    Doc doc;
    doc.invNo = no;
    doc.date = date;
    doc.time = time;
    return doc;
}

// Writes one document whose lines are charged through addCharged with the given VAT type. It
// always uses the same day inside the January ranges that the tests query, so only the table,
// number and lines vary between callers.
void charged(Database &db, const QString &table, const QString &no, const QString &typeVat,
             const QList<QPair<double, double>> &quantityAndUnit, const QString &code = QStringLiteral("P1"))
{
    Doc doc = sale(no, QStringLiteral("15/01/2026"));
    doc.table = table;
    addCharged(db, doc, typeVat, quantityAndUnit, code);
}

// Every row of a listing foots (before + VAT = total) and the block is the sum of the rows.
void checkFoots(const ReportRows &rows, const ListingBasics::Totals &t, const QString &totalField)
{
    // Sums are kept in Money, and each field is read as a double and turned into Money first. Both
    // sides of a comparison are therefore in whole cents rather than raw floating-point values.
    Money before, tax;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const Money b = Money::fromDouble(rows.value(r, QStringLiteral("total_price")).toDouble());
        const Money x = Money::fromDouble(rows.value(r, QStringLiteral("total_rate_vat")).toDouble());
        // Each row must foot on its own: its before-VAT amount plus its VAT equals its total in
        // the named field. For example, 11.21 + 0.79 = 12.00.
        QCOMPARE(b + x, Money::fromDouble(rows.value(r, totalField).toDouble()));
        before += b;
        tax += x;
    }
    // The block's sum and tax must equal the row sums exactly, so the engine may not round the
    // total differently from its rows.
    QCOMPARE(t.sum, before);
    QCOMPARE(t.tax, tax);
    // Net is derived from the block, not from the rows: the header discount is taken off once and
    // the VAT is added. For example, 300.00 − 3.00 + 21.00 = 318.00.
    QCOMPARE(t.net, before - t.discount + tax);
}

} // namespace

// Each private slot is one test case. Where a slot named X_data exists, QTest runs X once per row
// that X_data adds, and QFETCH reads the row's columns by name.
class TestListings : public QObject
{
    Q_OBJECT
private slots:
    // A sale of the last second of the range is listed; one of the next day's first second not.
    void salesRangeBounds_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("toTime");
        QTest::addColumn<bool>("listed");
        // The range is one month with the end time 23:59:59. A sale at that exact second on the
        // last day must be inside it, so the upper bound is inclusive.
        QTest::newRow("23:59:59 on the last day") << "31/01/2026"
                                                  << "23:59:59"
                                                  << "23:59:59" << true;
        // The first second of the next day must be outside, so the end date does not spill into
        // the following day.
        QTest::newRow("00:00:00 the next day") << "01/02/2026"
                                               << "00:00:00"
                                               << "23:59:59" << false;
        QTest::newRow("00:00:00 on the first day") << "01/01/2026"
                                                   << "00:00:00"
                                                   << "23:59:59" << true;
        QTest::newRow("23:59:59 the day before") << "31/12/2025"
                                                 << "23:59:59"
                                                 << "23:59:59" << false;
        // An end time typed with a one-digit hour and no seconds, "9:30", is taken as 09:30:00. A
        // sale at exactly that time is listed.
        QTest::newRow("one-digit hour typed as the bound") << "31/01/2026"
                                                           << "09:30:00"
                                                           << "9:30" << true;
        // With the bound read as 09:30:00, a sale one second later falls outside. The typed time
        // is not widened to the end of its minute.
        QTest::newRow("one second after a typed bound") << "31/01/2026"
                                                        << "09:30:01"
                                                        << "9:30" << false;
    }
    void salesRangeBounds()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, toTime);
        QFETCH(bool, listed);
        TestShop shop;
        auto db = shop.connect();
        // A flat-rate shop, matching the INV11 number used below, which the VAT-free tests in this
        // file use for flat-rate sales.
        AppContext::instance().haveVat = QStringLiteral("0");
        Doc doc = sale(QStringLiteral("INV11000001"), date, time);
        addDoc(*db, doc);
        addLine(*db, doc, plain(QStringLiteral("P1"), 1, 10));
        SalesListing listing(*db, AppContext::instance());
        SalesListing::Query q;
        q.from = d(2026, 1, 1);
        q.to = d(2026, 1, 31);
        q.toTime = toTime;
        const SalesListing::Result r = listing.run(q);
        // The outcome is Listed even when the sale falls outside and no row comes back. An empty
        // period is not an error, unlike a bad time.
        QCOMPARE(r.outcome, SalesListing::Outcome::Listed);
        QCOMPARE(r.rows.rowCount(), listed ? 1 : 0);
    }

    void salesBadTime()
    {
        TestShop shop;
        auto db = shop.connect();
        SalesListing listing(*db, AppContext::instance());
        SalesListing::Query q;
        // A one-day range, so the only thing that can fail is the end time.
        q.from = q.to = d(2026, 1, 1);
        q.toTime = QStringLiteral("25:00:00");
        // An hour of 25 is refused before any query runs, with its own outcome rather than an
        // empty listing. The message for that outcome must have text to show the user.
        QCOMPARE(listing.run(q).outcome, SalesListing::Outcome::BadToTime);
        QVERIFY(!SalesListing::message(SalesListing::Outcome::BadToTime).isEmpty());
    }

    // Three lines of one document: its header discount once, the VAT of each line, the amount
    // before VAT whatever way the line held its VAT.
    void salesTotals_data()
    {
        QTest::addColumn<QString>("haveVat");
        QTest::addColumn<bool>("inclusive");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("net");
        // 3 lines of 100.00 before VAT, 7.00 VAT each.
        QTest::newRow("VAT added on top") << "1" << false << 0.0 << "300.00"
                                          << "21.00"
                                          << "321.00";
        // The price 107 includes 7% VAT, so each line is 100.00 before VAT and 7.00 VAT. The
        // totals match the row where VAT is added on top: 300.00, 21.00 and 321.00.
        QTest::newRow("VAT inside the price") << "1" << true << 0.0 << "300.00"
                                              << "21.00"
                                              << "321.00";
        // In a flat-rate shop no VAT is split out. The header discount is taken once from the
        // three lines: 300.00 − 15.00 = 285.00.
        QTest::newRow("flat-rate, discount 15") << "0" << false << 15.0 << "300.00"
                                                << "0.00"
                                                << "285.00";
    }
    void salesTotals()
    {
        QFETCH(QString, haveVat);
        QFETCH(bool, inclusive);
        QFETCH(double, discount);
        QFETCH(QString, sum);
        QFETCH(QString, tax);
        QFETCH(QString, net);
        TestShop shop;
        auto db = shop.connect();
        AppContext::instance().haveVat = haveVat;
        // The document number follows the shop's kind, INV12 for a VAT sale and INV11 for a
        // flat-rate one, as elsewhere in this file. This keeps the document inside the listing for
        // the haveVat value being tested.
        Doc doc = sale(haveVat == QLatin1String("1") ? QStringLiteral("INV12000001") : QStringLiteral("INV11000001"),
                       QStringLiteral("15/01/2026"));
        doc.discount = discount;
        addDoc(*db, doc);
        for (const char *code : {"A", "B", "C"}) {
            // The inclusive line is priced 107 so that, like the exclusive line at 100, it comes
            // to 100.00 before VAT.
            Line l = haveVat == QLatin1String("1")
                         ? withVat(QString::fromLatin1(code), 1, inclusive ? 107 : 100, inclusive)
                         : plain(QString::fromLatin1(code), 1, 100);
            addLine(*db, doc, l);
        }
        SalesListing listing(*db, AppContext::instance());
        SalesListing::Query q;
        q.from = d(2026, 1, 1);
        q.to = d(2026, 1, 31);
        const SalesListing::Result r = listing.run(q);
        QCOMPARE(r.rows.rowCount(), 3);
        QCOMPARE(r.totals.sum, m(sum.toLatin1()));
        // The header discount is set once on the document, and the totals show it once, not once
        // per line.
        QCOMPARE(r.totals.discount, Money::fromDouble(discount));
        QCOMPARE(r.totals.tax, m(tax.toLatin1()));
        QCOMPARE(r.totals.net, m(net.toLatin1()));
        // Three lines from one document count as a single document in the totals.
        QCOMPARE(r.totals.documents, 1);
    }

    // With a product search the discount counts only documents that have a listed line.
    void productSearchDiscount()
    {
        TestShop shop;
        auto db = shop.connect();
        AppContext::instance().haveVat = QStringLiteral("0");
        Doc a = sale(QStringLiteral("INV11000001"), QStringLiteral("10/01/2026"));
        // Two documents with different header discounts, 5 and 7. The search below decides which
        // of the discounts count.
        a.discount = 5;
        Doc b = sale(QStringLiteral("INV11000002"), QStringLiteral("11/01/2026"));
        b.discount = 7;
        addDoc(*db, a);
        addDoc(*db, b);
        // Document a sells 2 of P1 at 10 and 1 of P2 at 10; document b sells 1 of P2 at 10.
        addLine(*db, a, plain(QStringLiteral("P1"), 2, 10));
        addLine(*db, a, plain(QStringLiteral("P2"), 1, 10));
        addLine(*db, b, plain(QStringLiteral("P2"), 1, 10));
        SalesListing listing(*db, AppContext::instance());
        SalesListing::Query q;
        q.from = d(2026, 1, 1);
        q.to = d(2026, 1, 31);
        q.type = SalesListing::SearchType::Product;
        q.by = SalesListing::SearchBy::Code;
        q.text = QStringLiteral("P1");
        // Searching P1 lists only a's P1 line: sum 2 × 10 = 20, discount 5 (only a has a listed
        // line), net 20 − 5 = 15.
        SalesListing::Result r = listing.run(q);
        QCOMPARE(r.rows.rowCount(), 1);
        QCOMPARE(r.totals.sum, m("20"));
        QCOMPARE(r.totals.discount, m("5"));
        QCOMPARE(r.totals.net, m("15"));
        q.text = QStringLiteral("P2");
        // Searching P2 lists one line from each document. The sum is 10 + 10 = 20, and both
        // discounts count, 5 + 7 = 12.
        r = listing.run(q);
        QCOMPARE(r.totals.discount, m("12"));
        QCOMPARE(r.totals.sum, m("20"));
    }

    // Each row shows the line as charged: its total rounded to two places, its VAT rounded the
    // same way, and before VAT the difference; in both the sales and the lot/serial listing.
    void lineAsCharged_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<QString>("typeVat");
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("unit");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("total");
        // 12.00 with VAT inside: stored VAT 0.7850, before 11.2150.
        QTest::newRow("sales, VAT inside 12.00") << false << "1" << 1.0 << 12.0 << "11.21"
                                                 << "0.79"
                                                 << "12.00";
        // The lot listing must give the same figures for the same charged line. Here 0.7850 rounds
        // to 0.79 and before VAT is 12.00 − 0.79 = 11.21, not 11.2150 rounded on its own, which
        // would give 11.22 and break the footing.
        QTest::newRow("serial, VAT inside 12.00") << true << "1" << 1.0 << 12.0 << "11.21"
                                                  << "0.79"
                                                  << "12.00";
        // 1.5 × 3.33 = 4.995 before VAT, VAT 0.3496, total 5.3446.
        QTest::newRow("sales, VAT on top of 4.995") << false << "0" << 1.5 << 3.33 << "4.99"
                                                    << "0.35"
                                                    << "5.34";
        // Total 5.3446 rounds to 5.34 and VAT 0.3496 to 0.35. Before VAT is the difference, 5.34 −
        // 0.35 = 4.99, not 4.995 rounded by itself.
        QTest::newRow("serial, VAT on top of 4.995") << true << "0" << 1.5 << 3.33 << "4.99"
                                                     << "0.35"
                                                     << "5.34";
        // A round case where no rounding is needed: 100.00 plus 7% is 7.00 VAT, 107.00 in total.
        QTest::newRow("sales, VAT on top of 100.00") << false << "0" << 1.0 << 100.0 << "100.00"
                                                     << "7.00"
                                                     << "107.00";
    }
    void lineAsCharged()
    {
        QFETCH(bool, serial);
        QFETCH(QString, typeVat);
        QFETCH(double, qty);
        QFETCH(double, unit);
        QFETCH(QString, before);
        QFETCH(QString, tax);
        QFETCH(QString, total);
        TestShop shop;
        auto db = shop.connect();
        // Both VAT settings come from the shared context and are set to match the line written
        // below. A VAT document is needed for these rows to appear.
        AppContext::instance().haveVat = QStringLiteral("1");
        AppContext::instance().typeVat = typeVat;
        // The lot case writes a receipt (order0, ORD14) and lists it in purchases mode; the sales
        // case writes an invoice.
        charged(*db, serial ? QStringLiteral("order0") : QStringLiteral("invoice"),
                serial ? QStringLiteral("ORD14000001") : QStringLiteral("INV12000001"), typeVat, {{qty, unit}});
        ReportRows rows;
        ListingBasics::Totals totals;
        if (serial) {
            SerialListing listing(*db, AppContext::instance(), SerialListing::Mode::Purchases);
            // The brace list fills the query's from, to and third member. The third member is the
            // office in wholeOrByPages, and is empty here.
            SerialListing::Result r = listing.run({d(2026, 1, 1), d(2026, 1, 31), QString()});
            rows = r.rows;
            totals = r.totals;
        } else {
            SalesListing listing(*db, AppContext::instance());
            SalesListing::Query q;
            q.from = d(2026, 1, 1);
            q.to = d(2026, 1, 31);
            SalesListing::Result r = listing.run(q);
            rows = r.rows;
            totals = r.totals;
        }
        // The two listings name the line total differently, so the field is chosen per listing
        // before the shared checks.
        const QString totalField = serial ? QStringLiteral("total") : QStringLiteral("total_all");
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(Money::fromDouble(rows.value(0, QStringLiteral("total_price")).toDouble()), m(before.toLatin1()));
        QCOMPARE(Money::fromDouble(rows.value(0, QStringLiteral("total_rate_vat")).toDouble()), m(tax.toLatin1()));
        QCOMPARE(Money::fromDouble(rows.value(0, totalField).toDouble()), m(total.toLatin1()));
        // The lot listing also carries the line VAT in mvat, which must equal the rounded
        // total_rate_vat.
        if (serial)
            QCOMPARE(Money::fromDouble(rows.value(0, QStringLiteral("mvat")).toDouble()), m(tax.toLatin1()));
        checkFoots(rows, totals, totalField);
        // With one line and no discount, the listing's net is exactly the charged line total.
        QCOMPARE(totals.net, m(total.toLatin1()));
    }

    // A day of 12.00 sales with VAT inside: the listing's net is what the bills charged; the
    // VAT of the lines (0.79 each) and of the bills (0.78 each) differ by each bill's rounding,
    // which a note under the totals says, with the bills' figures. A product search lists only
    // part of a bill, so it makes no such comparison.
    void linesAgainstDocuments_data()
    {
        QTest::addColumn<QString>("typeVat");
        QTest::addColumn<bool>("byProduct");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("documentTax");
        QTest::addColumn<bool>("note");
        // Three bills of 12.00 with VAT inside. The lines give 3 × 0.79 = 2.37 VAT, while each
        // bill rounds its own VAT to 0.78, 3 × 0.78 = 2.34, so a note is expected.
        QTest::newRow("VAT inside: bills round their VAT") << "1" << false << "36.00"
                                                           << "2.37"
                                                           << "2.34" << true;
        // Searching P1 keeps the first two bills: net 24.00, line VAT 1.58, bill VAT 1.56. Since
        // only part of a bill could be listed, no note is made even though the figures differ.
        QTest::newRow("VAT inside, by product: no comparison") << "1" << true << "24.00"
                                                               << "1.58"
                                                               << "1.56" << false;
        // With VAT on top, each bill is 12.00 + 0.84 = 12.84, three make 38.52, and 0.84 × 3 =
        // 2.52 on both sides, so no note.
        QTest::newRow("VAT on top: lines and bills agree") << "0" << false << "38.52"
                                                           << "2.52"
                                                           << "2.52" << false;
    }
    void linesAgainstDocuments()
    {
        QFETCH(QString, typeVat);
        QFETCH(bool, byProduct);
        QFETCH(QString, net);
        QFETCH(QString, tax);
        QFETCH(QString, documentTax);
        QFETCH(bool, note);
        TestShop shop;
        auto db = shop.connect();
        AppContext::instance().haveVat = QStringLiteral("1");
        AppContext::instance().typeVat = typeVat;
        // Two bills sell P1 and the third sells P2, so the product search in the second data row
        // drops the third bill.
        charged(*db, QStringLiteral("invoice"), QStringLiteral("INV12000001"), typeVat, {{1, 12}});
        charged(*db, QStringLiteral("invoice"), QStringLiteral("INV12000002"), typeVat, {{1, 12}});
        charged(*db, QStringLiteral("invoice"), QStringLiteral("INV12000003"), typeVat, {{1, 12}},
                QStringLiteral("P2"));
        SalesListing listing(*db, AppContext::instance());
        SalesListing::Query q;
        q.from = d(2026, 1, 1);
        q.to = d(2026, 1, 31);
        if (byProduct) {
            q.type = SalesListing::SearchType::Product;
            q.by = SalesListing::SearchBy::Code;
            q.text = QStringLiteral("P1");
        }
        const SalesListing::Result r = listing.run(q);
        checkFoots(r.rows, r.totals, QStringLiteral("total_all"));
        QCOMPARE(r.totals.net, m(net.toLatin1()));
        QCOMPARE(r.totals.tax, m(tax.toLatin1()));
        QCOMPARE(r.totals.documentTax, m(documentTax.toLatin1()));
        QCOMPARE(r.totals.documentNet, r.totals.net); // every bill charged its lines' totals
        // differsFromDocuments decides whether there is a note, and documentsNote returns empty
        // text exactly when there is none. When there is a note it must quote the bills' VAT and
        // the net.
        QCOMPARE(r.totals.differsFromDocuments(), note);
        const QString text = ListingBasics::documentsNote(r.totals);
        QCOMPARE(text.isEmpty(), !note);
        if (note)
            QVERIFY2(text.contains(documentTax) && text.contains(net), qPrintable(text));
    }

    // Search, sort and kind rules of the sales listing.
    void salesSearchAndOrder_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("by");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("numbers");
        // The enums are stored as ints in the test table, because the QTest columns are declared
        // as int, and are cast back in the test.
        const int cust = int(SalesListing::SearchType::Customer);
        const int seller = int(SalesListing::SearchType::Salesperson);
        const int all = int(SalesListing::SearchBy::All);
        const int name = int(SalesListing::SearchBy::Name);
        const int code = int(SalesListing::SearchBy::Code);
        const int byDate = int(SalesListing::Order::Date);
        const int byBill = int(SalesListing::Order::BillNo);
        // The dates are day/month/year text. Sorting them as text would give b (01/03), a (02/02),
        // c (03/01). Sorting by year, month and day gives c, a, b.
        QTest::newRow("date order is by year, month, day")
            << cust << all << "" << byDate << QStringList{"INV11000003", "INV11000001", "INV11000002"};
        // "ab" matches Abel but not Kab, so the name search matches from the start. Matching Abel
        // with lower-case "ab" also shows that case is not compared here.
        QTest::newRow("name begins with, not contains") << cust << name << "ab" << byBill << QStringList{"INV11000001"};
        // If the % were a wildcard, "%b" would match Kab; an empty list shows it is taken
        // literally.
        QTest::newRow("a typed % is a plain character") << cust << name << "%b" << byBill << QStringList{};
        // The search by salesperson code finds only b, the one document given S2.
        QTest::newRow("salesperson code") << seller << code << "S2" << byBill << QStringList{"INV11000002"};
        // A NUL typed into the search is left out (a server refuses it inside a text).
        QTest::newRow("NUL left out") << cust << name << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"))
                                      << byBill << QStringList{"INV11000001"};
    }
    void salesSearchAndOrder()
    {
        QFETCH(int, type);
        QFETCH(int, by);
        QFETCH(QString, text);
        QFETCH(int, order);
        QFETCH(QStringList, numbers);
        TestShop shop;
        auto db = shop.connect();
        // A flat-rate shop: the INV12 document dated inside the range never appears in any
        // expected list, so only INV11 numbers are listed.
        AppContext::instance().haveVat = QStringLiteral("0");
        Doc a = sale(QStringLiteral("INV11000001"), QStringLiteral("02/02/2026"));
        a.custName = QStringLiteral("Abel");
        Doc b = sale(QStringLiteral("INV11000002"), QStringLiteral("01/03/2026"));
        b.custName = QStringLiteral("Kab");
        b.saleNo = QStringLiteral("S2");
        Doc c = sale(QStringLiteral("INV11000003"), QStringLiteral("03/01/2026"));
        c.custName = QStringLiteral("Zed");
        Doc vat = sale(QStringLiteral("INV12000001"), QStringLiteral("03/01/2026"));
        for (const Doc &doc : {a, b, c, vat}) {
            addDoc(*db, doc);
            addLine(*db, doc, plain(QStringLiteral("P1"), 1, 10));
        }
        SalesListing listing(*db, AppContext::instance());
        SalesListing::Query q;
        q.from = d(2026, 1, 1);
        q.to = d(2026, 12, 31);
        q.type = SalesListing::SearchType(type);
        q.by = SalesListing::SearchBy(by);
        q.text = text;
        q.order = SalesListing::Order(order);
        // Each document has one line, so the INV_NO column lists each matching document exactly
        // once, in the chosen order.
        QCOMPARE(column(listing.run(q).rows, QStringLiteral("INV_NO")), numbers);
    }

    // Receipts or sales by lot: every line of the period in document order, VAT once.
    void serialListing()
    {
        TestShop shop;
        auto db = shop.connect();
        AppContext::instance().haveVat = QStringLiteral("1");
        Doc r1;
        r1.table = QStringLiteral("order0");
        r1.invNo = QStringLiteral("ORD14000001");
        r1.date = QStringLiteral("05/01/2026");
        // The header discount of 3 is taken off the lot listing's totals once, not per line.
        r1.discount = 3;
        addDoc(*db, r1);
        // 2 × 107 with VAT inside is 200 before VAT and 14 VAT, 214 in all. The second line, 100
        // with VAT on top, adds 100 and 7.
        Line l1 = withVat(QStringLiteral("P1"), 2, 107, true);
        l1.lot = QStringLiteral("LOT-A");
        addLine(*db, r1, l1);
        addLine(*db, r1, withVat(QStringLiteral("P2"), 1, 100, false));
        Doc other = r1;
        other.invNo = QStringLiteral("ORD13000001"); // flat-rate receipt: not listed with VAT
        addDoc(*db, other);
        addLine(*db, other, plain(QStringLiteral("P1"), 1, 10));
        SerialListing listing(*db, AppContext::instance(), SerialListing::Mode::Purchases);
        SerialListing::Query q;
        q.from = d(2026, 1, 5);
        q.to = d(2026, 1, 5);
        const SerialListing::Result r = listing.run(q);
        // The period is a single day. Only the two lines of the VAT receipt are listed, in the
        // order they were written, the lot line first.
        QCOMPARE(r.rows.rowCount(), 2);
        QCOMPARE(r.rows.value(0, QStringLiteral("ATTRIB")).toString(), QStringLiteral("LOT-A"));
        // Sum 200 + 100 = 300, tax 14 + 7 = 21, net 300 − 3 + 21 = 318. The first row's total is
        // 214, VAT included.
        QCOMPARE(r.totals.sum, m("300"));
        QCOMPARE(r.totals.tax, m("21"));
        QCOMPARE(r.totals.discount, m("3"));
        QCOMPARE(r.totals.net, m("318"));
        QCOMPARE(Money::fromDouble(r.rows.value(0, QStringLiteral("total")).toDouble()), m("214"));
    }

    // A listing read by pages gives the rows of a whole read, and the engine's totals the block
    // summed from those rows: amounts that round at a half cent, lines without VAT or figures,
    // a negative (returned) line, header discounts, three dates and a narrowing search.
    void wholeOrByPages_data()
    {
        QTest::addColumn<QString>("listing");
        QTest::addColumn<QString>("haveVat");
        QTest::addColumn<int>("pageRows");
        QTest::newRow("sales, VAT, pages of 2") << "sales"
                                                << "1" << 2;
        QTest::newRow("sales, flat rate, pages of 3") << "sales"
                                                      << "0" << 3;
        QTest::newRow("sales searched by product, pages of 1") << "product"
                                                               << "1" << 1;
        QTest::newRow("lots of sales, pages of 2") << "serial sales"
                                                   << "1" << 2;
        QTest::newRow("lots of purchases, pages of 4") << "serial purchases"
                                                       << "1" << 4;
        // Conditions beside the period: on the lines (the office of a line) and on the headers
        // (the customer); some documents then have only part of their lines listed.
        QTest::newRow("sales of one office, pages of 2") << "office"
                                                         << "1" << 2;
        QTest::newRow("sales searched by customer, pages of 3") << "customer"
                                                                << "0" << 3;
        QTest::newRow("lots of sales of one office, pages of 2") << "serial sales office"
                                                                 << "1" << 2;
    }
    void wholeOrByPages()
    {
        QFETCH(QString, listing);
        QFETCH(QString, haveVat);
        QFETCH(int, pageRows);
        TestShop shop;
        auto db = shop.connect();
        AppContext::instance().haveVat = haveVat;
        const bool purchases = listing == QLatin1String("serial purchases");
        // The fourth character of the number follows the kind of document the test writes: 1 for a
        // flat-rate sale, 2 for a VAT sale, 3 and 4 for the same two kinds of receipt.
        const QString kind = purchases ? (haveVat == QLatin1String("1") ? QStringLiteral("4") : QStringLiteral("3"))
                                       : (haveVat == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1"));
        int n = 0;
        // Three dates with two documents each, six documents numbered 1 to 6 by n. The second of
        // each pair (k = 1) is written earlier in the day and belongs to office 002 and customer
        // C2.
        for (const char *date : {"03/01/2026", "15/01/2026", "31/01/2026"}) {
            for (int k = 0; k < 2; ++k) {
                Doc doc = sale(QStringLiteral("INV1%1%2").arg(kind).arg(++n, 6, 10, QLatin1Char('0')),
                               QString::fromLatin1(date));
                if (purchases) {
                    doc.table = QStringLiteral("order0");
                    doc.invNo.replace(0, 3, QStringLiteral("ORD"));
                }
                // The discounts, 0.005 per n plus 1.115 on the second of each pair, land on half
                // cents, so any difference in rounding between the whole read and the engine's
                // totals would show.
                doc.discount = 0.005 * n + (k ? 1.115 : 0);
                doc.tax = 1.005 * n;
                doc.sumTotal = 100.125 + n;
                doc.time = k ? QStringLiteral("09:00:00") : QStringLiteral("17:30:00");
                if (k) {
                    doc.office = QStringLiteral("002");
                    doc.custNo = QStringLiteral("C2");
                }
                addDoc(*db, doc);
                // Line A is 3 × 33.335, with VAT inside on even n and on top on odd n, so both
                // ways of holding VAT appear in one listing.
                Line a = withVat(QStringLiteral("A"), 3, 33.335, n % 2 == 0);
                a.lot = QStringLiteral("L%1").arg(n);
                addLine(*db, doc, a);
                // Line B is a returned unit, with a negative quantity and a negative tax, so the
                // sums must handle amounts below zero.
                Line b = plain(QStringLiteral("B"), -1, 10.005);
                b.tax = -0.705;
                addLine(*db, doc, b);
                Line c = plain(QStringLiteral("C"), 2, 0.125);
                addLine(*db, doc, c);
                // Line C loses its TAX and TOTAL, so the listing must cope with a line whose
                // figures are NULL.
                db->exec(QStringLiteral("UPDATE %1 SET TAX = NULL, TOTAL = NULL WHERE INV_NO = :n AND PRO_NO = 'C'")
                             .arg(purchases ? QStringLiteral("order1") : QStringLiteral("invoice1")),
                         {{"n", doc.invNo}});
                // The lines of office 002's documents, and one line of an office-000 document.
                if (k)
                    db->exec(QStringLiteral("UPDATE %1 SET OF_NO = '002' WHERE INV_NO = :n")
                                 .arg(purchases ? QStringLiteral("order1") : QStringLiteral("invoice1")),
                             {{"n", doc.invNo}});
                // On document 3, an office-000 document, only line B moves to office 002. An
                // office filter therefore lists part of that document and the whole of documents
                // 2, 4 and 6.
                if (n == 3)
                    db->exec(QStringLiteral("UPDATE %1 SET OF_NO = '002' WHERE INV_NO = :n AND PRO_NO = 'B'")
                                 .arg(purchases ? QStringLiteral("order1") : QStringLiteral("invoice1")),
                             {{"n", doc.invNo}});
            }
        }
        if (!purchases) {
            // A credit note of the period for the first sale, as the credit-note session writes
            // it: negative lines (a unit of A back into its lot, a price reduction without a
            // product) without VAT of their own, the VAT on the header.
            Doc note = sale(QStringLiteral("INV19000007"), QStringLiteral("15/01/2026"), QStringLiteral("12:00:00"));
            // The credit note's header carries all of its VAT, −1.405, on the header only. The
            // engine has to spread that share over lines that have no VAT of their own.
            note.total = -20.01;
            note.discount = -0.005;
            note.tax = -1.405;
            note.sumTotal = -21.415;
            addDoc(*db, note);
            Line back = plain(QStringLiteral("A"), -1, 10.005);
            back.lot = QStringLiteral("L1");
            addLine(*db, note, back);
            // A line with no product and zero quantity, whose price and total carry the reduction
            // of −10.005.
            Line reduced = plain(QString(), 0, 0);
            reduced.price = reduced.total = -10.005;
            addLine(*db, note, reduced);
            // The credit note points back to document 1 both on its header (REF_BILL) and on its
            // lines (INV_REF). The line TAX is nulled so the line has no VAT of its own.
            db->exec(QStringLiteral("UPDATE invoice SET REF_BILL = :o WHERE INV_NO = :n"),
                     {{"o", QStringLiteral("INV1%1000001").arg(kind)}, {"n", note.invNo}});
            db->exec(QStringLiteral("UPDATE invoice1 SET INV_REF = :o, TAX = NULL WHERE INV_NO = :n"),
                     {{"o", QStringLiteral("INV1%1000001").arg(kind)}, {"n", note.invNo}});
        }
        ReportRows whole;
        ListingBasics::Totals counted;
        ListingBasics::Totals summed;
        QList<ReportRows> pages;
        if (listing.startsWith(QLatin1String("serial"))) {
            SerialListing l(*db, AppContext::instance(),
                            purchases ? SerialListing::Mode::Purchases : SerialListing::Mode::Sales);
            const SerialListing::Query q{d(2026, 1, 1), d(2026, 1, 31),
                                         listing.endsWith(QLatin1String("office")) ? QStringLiteral("002") : QString()};
            const SerialListing::Result r = l.run(q);
            whole = r.rows;
            counted = r.totals;
            summed = l.totals(q).totals;
            // Pages are asked from 0 in steps of pageRows while from ≤ rowCount, so the last
            // request may start exactly at the end and must come back empty. For example, 8 rows
            // in pages of 2 ask from 0, 2, 4, 6 and 8.
            for (int from = 0; from <= whole.rowCount(); from += pageRows)
                pages << l.page(q, from, pageRows);
        } else {
            SalesListing l(*db, AppContext::instance());
            SalesListing::Query q;
            q.from = d(2026, 1, 1);
            q.to = d(2026, 1, 31);
            q.order = SalesListing::Order::Date;
            if (listing == QLatin1String("product")) {
                q.type = SalesListing::SearchType::Product;
                q.by = SalesListing::SearchBy::Code;
                q.text = QStringLiteral("A");
            } else if (listing == QLatin1String("office")) {
                q.office = QStringLiteral("002");
            } else if (listing == QLatin1String("customer")) {
                q.type = SalesListing::SearchType::Customer;
                q.by = SalesListing::SearchBy::Code;
                q.text = QStringLiteral("C2");
            }
            const SalesListing::Result r = l.run(q);
            whole = r.rows;
            counted = r.totals;
            summed = l.totals(q).totals;
            for (int from = 0; from <= whole.rowCount(); from += pageRows)
                pages << l.page(q, from, pageRows);
        }
        // At least six rows, so that even pages of 4 split the listing across more than one page.
        QVERIFY(whole.rowCount() >= 6);
        ReportRows joined;
        joined.fields = whole.fields;
        for (const ReportRows &p : pages) {
            QCOMPARE(p.fields, whole.fields);
            // No page may exceed its requested size, and the joined pages must reproduce the whole
            // read row for row and in the same order.
            QVERIFY(p.rowCount() <= pageRows);
            joined.rows += p.rows;
        }
        QCOMPARE(joined.rows, whole.rows);
        // The separate totals query must agree field by field with the totals counted during the
        // whole read, including the document-level figures and the count of whole documents.
        QCOMPARE(summed.sum, counted.sum);
        QCOMPARE(summed.discount, counted.discount);
        QCOMPARE(summed.afterDiscount, counted.afterDiscount);
        QCOMPARE(summed.tax, counted.tax);
        QCOMPARE(summed.net, counted.net);
        QCOMPARE(summed.documents, counted.documents);
        QCOMPARE(summed.lines, counted.lines);
        QCOMPARE(summed.documentTax, counted.documentTax);
        QCOMPARE(summed.documentNet, counted.documentNet);
        QCOMPARE(summed.wholeDocuments, counted.wholeDocuments);
        // A nonzero sum shows the listing really read amounts, so the agreement above is not just
        // between two zero results.
        QVERIFY(!counted.sum.isZero());
        // The credit note is read with the sales, with its share of the VAT on every line.
        if (!purchases) {
            const QStringList numbers = column(whole, QStringLiteral("INV_NO"));
            const bool otherOffice = listing.endsWith(QLatin1String("office")) || listing == QLatin1String("customer");
            // The credit note has two lines. The product search on A keeps only the unit returned
            // into its lot. The office and customer listings drop it, since it is of office 000
            // and has no customer C2.
            QCOMPARE(numbers.count(QStringLiteral("INV19000007")),
                     listing == QLatin1String("product") ? 1 : (otherOffice ? 0 : 2));
            if (haveVat == QLatin1String("1") && !otherOffice) {
                const int at = int(numbers.indexOf(QStringLiteral("INV19000007")));
                // In a VAT shop, the credit note's first listed line shows a negative LINE_TAX,
                // its share of the header VAT.
                QVERIFY(Money::fromDouble(whole.value(at, QStringLiteral("LINE_TAX")).toDouble()) < Money());
            }
        }
    }

    // VAT listing: a month typed "7", a document whose customer row is gone, rounding before
    // summing, branches and kinds.
    void vatListing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("valueSum");
        QTest::addColumn<QString>("vatSum");
        const int out = int(VatListing::Mode::Output);
        const int in = int(VatListing::Mode::Input);
        // Month "7" is read as July. The value sum rounds each document before adding: 100 +
        // 10.005 → 10.01 gives 110.01, and VAT 7 + 0.705 → 0.71 gives 7.71.
        QTest::newRow("July typed as 7") << out << "7"
                                         << "" << QStringList{"INV12000001", "INV12000002"} << "110.01"
                                         << "7.71";
        // "07" means the same month, and branch 001 keeps only document b, with 10.01 and 0.71.
        QTest::newRow("July typed as 07, branch 001") << out << "07"
                                                      << "001" << QStringList{"INV12000002"} << "10.01"
                                                      << "0.71";
        // The branch text "All" applies no branch filter, and gives the same result as an empty
        // branch.
        QTest::newRow("All lists every branch") << out << "07"
                                                << "All" << QStringList{"INV12000001", "INV12000002"} << "110.01"
                                                << "7.71";
        // No document falls in the eighth month, so the listing is empty with zero sums, and the
        // outcome is still Listed.
        QTest::newRow("empty month") << out << "8"
                                     << "" << QStringList{} << "0.00"
                                     << "0.00";
        // Input VAT lists the VAT receipt only: 50.00 and 3.50.
        QTest::newRow("input VAT") << in << "7"
                                   << "" << QStringList{"ORD14000001"} << "50.00"
                                   << "3.50";
    }
    void vatListing()
    {
        QFETCH(int, mode);
        QFETCH(QString, month);
        QFETCH(QString, branch);
        QFETCH(QStringList, numbers);
        QFETCH(QString, valueSum);
        QFETCH(QString, vatSum);
        TestShop shop;
        auto db = shop.connect();
        // Only C1 has a customer row. Document a has no custNo set here, and its expected name
        // comes from that row, so the fixture's default customer is expected to be C1.
        db->exec(QStringLiteral("INSERT INTO customer (CUST_NO, CUST_NAME, CUST_CARD, CUST_ATTN)"
                                " VALUES ('C1', 'Register name', '1234567890123', 'HQ')"));
        Doc a = sale(QStringLiteral("INV12000001"), QStringLiteral("03/07/2026"));
        a.total = 100;
        a.tax = 7;
        Doc b = sale(QStringLiteral("INV12000002"), QStringLiteral("31/07/2026"));
        // Document b names a customer that has no row, so its name and card must come from the
        // bill itself.
        b.custNo = QStringLiteral("GONE");
        b.custName = QStringLiteral("Name on the bill");
        b.custCard = QStringLiteral("9999999999999");
        b.office = QStringLiteral("001");
        b.total = 10.005;
        b.tax = 0.705;
        // The flat-rate sale (INV11) and the sale of the previous year must never be listed, even
        // though they are in the same month.
        Doc flat = sale(QStringLiteral("INV11000001"), QStringLiteral("04/07/2026"));
        flat.total = 500;
        Doc otherYear = sale(QStringLiteral("INV12000003"), QStringLiteral("04/07/2025"));
        otherYear.total = 500;
        Doc receipt;
        receipt.table = QStringLiteral("order0");
        receipt.invNo = QStringLiteral("ORD14000001");
        receipt.date = QStringLiteral("10/07/2026");
        receipt.office = QStringLiteral("009");
        receipt.total = 50;
        receipt.tax = 3.5;
        for (const Doc &doc : {a, b, flat, otherYear, receipt})
            addDoc(*db, doc);
        VatListing listing(*db, VatListing::Mode(mode));
        // The query is month, year and branch, all as text, as a user types them.
        const VatListing::Result r = listing.run({month, QStringLiteral("2026"), branch});
        QCOMPARE(r.outcome, VatListing::Outcome::Listed);
        QCOMPARE(column(r.rows, QStringLiteral("INV_NO")), numbers);
        QCOMPARE(r.valueSum, m(valueSum.toLatin1()));
        QCOMPARE(r.vatSum, m(vatSum.toLatin1()));
        // The grand total is the two rounded sums added, so it foots with the listed values.
        QCOMPARE(r.grandTotal, r.valueSum + r.vatSum);
        const int gone = numbers.indexOf(QStringLiteral("INV12000002"));
        if (gone >= 0) {
            QCOMPARE(r.rows.value(gone, QStringLiteral("CUST_NAME")).toString(), QStringLiteral("Name on the bill"));
            QCOMPARE(r.rows.value(gone, QStringLiteral("mcust_card")).toString(), QStringLiteral("9999999999999"));
        }
        // When document a is listed, it is first, and its name and attention come from the
        // customer table rather than the bill.
        if (numbers.value(0) == QLatin1String("INV12000001")) {
            QCOMPARE(r.rows.value(0, QStringLiteral("CUST_NAME")).toString(), QStringLiteral("Register name"));
            QCOMPARE(r.rows.value(0, QStringLiteral("mcust_attn")).toString(), QStringLiteral("HQ"));
        }
        // Input VAT offers the branches of the receipts.
        const QStringList branches =
            mode == int(VatListing::Mode::Input) ? QStringList{"009"} : QStringList{"000", "001"};
        // The branch list is built from the documents of the listing's kind. Receipts give 009;
        // sales give 000 and 001.
        QCOMPARE(listing.branches(), branches);
    }

    void vatMonthYearChecked_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("outcome");
        QTest::newRow("month 13") << "13"
                                  << "2026" << int(VatListing::Outcome::BadMonth);
        QTest::newRow("month text") << "July"
                                    << "2026" << int(VatListing::Outcome::BadMonth);
        QTest::newRow("year of two digits") << "7"
                                            << "26" << int(VatListing::Outcome::BadYear);
        // Spaces around the month are allowed, so the month is trimmed before it is checked.
        QTest::newRow("good") << " 7 "
                              << "2026" << int(VatListing::Outcome::Listed);
    }
    void vatMonthYearChecked()
    {
        QFETCH(QString, month);
        QFETCH(QString, year);
        QFETCH(int, outcome);
        TestShop shop;
        auto db = shop.connect();
        VatListing listing(*db, VatListing::Mode::Output);
        QCOMPARE(int(listing.run({month, year, QString()}).outcome), outcome);
    }

    // Purchases 10 at 5.00 and 10 at 7.00, a sale of 4 at 10.00 less 10 %: 24.00, 36.00, 12.00;
    // a lot takes its earliest receipt's price; a product never bought costs 0.
    void profit_data()
    {
        QTest::addColumn<QString>("lot");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("buyUnit");
        QTest::addColumn<QString>("buyTotal");
        QTest::addColumn<QString>("saleTotal");
        QTest::addColumn<QString>("difference");
        QTest::newRow("weighted mean without lot") << ""
                                                   << "P1"
                                                   << "6"
                                                   << "24"
                                                   << "36"
                                                   << "12";
        // Lot L1 was received at 7 on r1 and at 5 on r2. r2 is dated earlier, so the lot costs 5:
        // 4 × 5 = 20 against 36, a difference of 16.
        QTest::newRow("earliest receipt of the lot") << "L1"
                                                     << "P1"
                                                     << "5"
                                                     << "20"
                                                     << "36"
                                                     << "16";
        // P9 has no receipts, so its cost is 0 and the whole sale, 36, is the difference.
        QTest::newRow("never bought") << ""
                                      << "P9"
                                      << "0"
                                      << "0"
                                      << "36"
                                      << "36";
        // P0's receipts, +5 and −5, add up to a quantity of 0. The mean would divide by zero, so
        // the cost is expected to be 0 instead.
        QTest::newRow("receipts adding up to 0") << ""
                                                 << "P0"
                                                 << "0"
                                                 << "0"
                                                 << "36"
                                                 << "36";
        // The receipt of PV is 107 with VAT inside, so its cost is 100 before VAT: 4 × 100 = 400
        // against 36, a difference of −364.
        QTest::newRow("VAT inside the receipt price") << ""
                                                      << "PV"
                                                      << "100"
                                                      << "400"
                                                      << "36"
                                                      << "-364";
    }
    void profit()
    {
        QFETCH(QString, lot);
        QFETCH(QString, product);
        QFETCH(QString, buyUnit);
        QFETCH(QString, buyTotal);
        QFETCH(QString, saleTotal);
        QFETCH(QString, difference);
        TestShop shop;
        auto db = shop.connect();
        Doc r1;
        r1.table = QStringLiteral("order0");
        r1.invNo = QStringLiteral("ORD13000001");
        r1.date = QStringLiteral("05/01/2026");
        Doc r2 = r1;
        r2.invNo = QStringLiteral("ORD13000002");
        r2.date = QStringLiteral("03/01/2026"); // written later, received earlier
        addDoc(*db, r1);
        addDoc(*db, r2);
        addLine(*db, r1, plain(QStringLiteral("P1"), 10, 5));
        addLine(*db, r1, plain(QStringLiteral("P1"), 10, 7));
        // The lot lines are written on r1 first and r2 second, so the earliest receipt is found by
        // date, not by the order of writing.
        addLine(*db, r1, plain(QStringLiteral("P1"), 10, 7, 0, QStringLiteral("L1")));
        addLine(*db, r2, plain(QStringLiteral("P1"), 10, 5, 0, QStringLiteral("L1")));
        addLine(*db, r1, plain(QStringLiteral("P0"), 5, 5));
        addLine(*db, r1, plain(QStringLiteral("P0"), -5, 5));
        addLine(*db, r1, withVat(QStringLiteral("PV"), 1, 107, true));
        Doc s = sale(QStringLiteral("INV11000001"), QStringLiteral("10/01/2026"));
        addDoc(*db, s);
        // The sale is 4 units at 10 less 10%, 36 in all, and the test always expects a unit sale
        // price of 9. Only the product and lot change from row to row.
        addLine(*db, s, plain(product, 4, 10, 10, lot));
        ProfitListing listing(*db);
        ProfitListing::Query q;
        q.from = d(2026, 1, 1);
        q.to = d(2026, 1, 31);
        const ProfitListing::Result r = listing.run(q);
        QCOMPARE(r.rows.rowCount(), 1);
        QCOMPARE(Money::fromDouble(r.rows.value(0, QStringLiteral("BUY_UNIT")).toDouble()), m(buyUnit.toLatin1()));
        QCOMPARE(Money::fromDouble(r.rows.value(0, QStringLiteral("SALE_UNIT")).toDouble()), m("9"));
        QCOMPARE(r.buyTotal, m(buyTotal.toLatin1()));
        QCOMPARE(r.saleTotal, m(saleTotal.toLatin1()));
        QCOMPARE(r.difference, m(difference.toLatin1()));
        // Repeatable: a second run gives the same figures.
        QCOMPARE(listing.run(q).difference, r.difference);
    }

    // A VAT-inclusive sale line counts without its VAT.
    void profitSaleBeforeVat()
    {
        TestShop shop;
        auto db = shop.connect();
        Doc s = sale(QStringLiteral("INV12000001"), QStringLiteral("10/01/2026"));
        addDoc(*db, s);
        addLine(*db, s, withVat(QStringLiteral("P1"), 2, 107, true));
        ProfitListing listing(*db);
        const ProfitListing::Result r =
            listing.run({d(2026, 1, 1), d(2026, 1, 31), {}, {}, {}, ProfitListing::Order::BillNo});
        // 2 × 107 with VAT inside counts as 2 × 100 = 200, and the unit price shows 100.
        QCOMPARE(r.saleTotal, m("200"));
        QCOMPARE(Money::fromDouble(r.rows.value(0, QStringLiteral("SALE_UNIT")).toDouble()), m("100"));
    }

    // Best sellers: the period's sums, free text left out, ties by code.
    void bestSellers_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("quantities");
        // A sells 2 + 3 = 5; B and C tie at 3 and are ordered by code. Ordered by value, C's 3 ×
        // 10 = 30 comes before A's 5 and B's 3.
        QTest::newRow("by quantity, tie by code")
            << int(BestSellers::Order::Quantity) << QStringList{"A", "B", "C"} << QStringList{"5", "3", "3"};
        QTest::newRow("by value") << int(BestSellers::Order::Value) << QStringList{"C", "A", "B"}
                                  << QStringList{"3", "5", "3"};
    }
    void bestSellers()
    {
        QFETCH(int, order);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, quantities);
        TestShop shop;
        auto db = shop.connect();
        AppContext::instance().haveVat = QStringLiteral("0");
        Doc s = sale(QStringLiteral("INV11000001"), QStringLiteral("10/01/2026"));
        Doc old = sale(QStringLiteral("INV11000002"), QStringLiteral("10/12/2025"));
        addDoc(*db, s);
        addDoc(*db, old);
        addLine(*db, s, plain(QStringLiteral("A"), 2, 1));
        addLine(*db, s, plain(QStringLiteral("A"), 3, 1));
        addLine(*db, s, plain(QStringLiteral("C"), 3, 10));
        addLine(*db, s, plain(QStringLiteral("B"), 3, 1));
        addLine(*db, s, plain(QString(), 50, 100)); // free text
        // The 100 units of B on a December bill lie outside the period, so B stays at 3.
        addLine(*db, old, plain(QStringLiteral("B"), 100, 1));
        BestSellers best(*db, AppContext::instance(), BestSellers::Mode::Sold);
        const BestSellers::Result r = best.run({d(2026, 1, 1), d(2026, 1, 31), BestSellers::Order(order)});
        QCOMPARE(column(r.rows, QStringLiteral("PRO_NO")), codes);
        QCOMPARE(column(r.rows, QStringLiteral("QTY")), quantities);
        // Quantity 5 + 3 + 3 = 11 and amount 5 + 30 + 3 = 38. The 50 free-text units at 100 are in
        // neither sum.
        QCOMPARE(r.quantity, m("11"));
        QCOMPARE(r.amount, m("38"));
    }

    // The value of a product is what its lines charged, VAT included (each line's total rounded
    // to two places), bought or sold.
    void bestSellersValue_data()
    {
        QTest::addColumn<bool>("sold");
        QTest::addColumn<QString>("typeVat");
        QTest::addColumn<double>("unit");
        QTest::addColumn<QString>("amount");
        // Two lines of 108.50 with VAT inside: 202.80 before VAT, 217.00 paid.
        QTest::newRow("sold, VAT inside") << true << "1" << 108.5 << "217.00";
        QTest::newRow("bought, VAT inside") << false << "1" << 108.5 << "217.00";
        // Two lines of 1.5 × 3.33 with VAT on top: 5.3446 each, charged 5.34.
        QTest::newRow("sold, VAT on top, each line rounded") << true << "0" << 3.33 << "10.68";
    }
    void bestSellersValue()
    {
        QFETCH(bool, sold);
        QFETCH(QString, typeVat);
        QFETCH(double, unit);
        QFETCH(QString, amount);
        TestShop shop;
        auto db = shop.connect();
        AppContext::instance().haveVat = QStringLiteral("1");
        AppContext::instance().typeVat = typeVat;
        // Only the 3.33 case sells 1.5 units. The inclusive cases sell one unit a line, so each
        // line's total is its price.
        const double qty = unit == 3.33 ? 1.5 : 1.0;
        charged(*db, sold ? QStringLiteral("invoice") : QStringLiteral("order0"),
                sold ? QStringLiteral("INV12000001") : QStringLiteral("ORD14000001"), typeVat,
                {{qty, unit}, {qty, unit}});
        BestSellers best(*db, AppContext::instance(), sold ? BestSellers::Mode::Sold : BestSellers::Mode::Bought);
        const BestSellers::Result r = best.run({d(2026, 1, 1), d(2026, 1, 31), BestSellers::Order::Value});
        QCOMPARE(r.rows.rowCount(), 1);
        // Rounding each line first gives 2 × 5.34 = 10.68. Rounding the sum of 5.3446 + 5.3446 =
        // 10.6892 would give 10.69.
        QCOMPARE(Money::fromDouble(r.rows.value(0, QStringLiteral("AMOUNT")).toDouble()), m(amount.toLatin1()));
        QCOMPARE(r.amount, m(amount.toLatin1()));
    }

    // Value sold against bought: every office or one, header totals rounded first.
    void valueSummary_data()
    {
        QTest::addColumn<QString>("office");
        QTest::addColumn<QString>("sales");
        QTest::addColumn<QString>("purchases");
        // Header totals are rounded first: 100.005 → 100.01 and 10.005 → 10.01 make 110.02.
        // Summing first would give 110.01. The February sale of 999 is outside the period; the one
        // receipt adds 40.
        QTest::newRow("all offices") << ""
                                     << "110.02"
                                     << "40.00";
        // Only document b belongs to office 001, and the receipt is not of that office, so
        // purchases are 0.00.
        QTest::newRow("office 001") << "001"
                                    << "10.01"
                                    << "0.00";
    }
    void valueSummary()
    {
        QFETCH(QString, office);
        QFETCH(QString, sales);
        QFETCH(QString, purchases);
        TestShop shop;
        auto db = shop.connect();
        Doc a = sale(QStringLiteral("INV11000001"), QStringLiteral("10/01/2026"));
        a.sumTotal = 100.005;
        Doc b = sale(QStringLiteral("INV12000001"), QStringLiteral("11/01/2026"));
        b.sumTotal = 10.005;
        b.office = QStringLiteral("001");
        Doc c = sale(QStringLiteral("INV11000002"), QStringLiteral("01/02/2026"));
        c.sumTotal = 999;
        Doc r;
        r.table = QStringLiteral("order0");
        r.invNo = QStringLiteral("ORD13000001");
        r.date = QStringLiteral("31/01/2026");
        r.sumTotal = 40;
        for (const Doc &doc : {a, b, c, r})
            addDoc(*db, doc);
        ValueSummary summary(*db);
        const ValueSummary::Result res = summary.run({d(2026, 1, 1), d(2026, 1, 31), office});
        QCOMPARE(res.sales, m(sales.toLatin1()));
        QCOMPARE(res.purchases, m(purchases.toLatin1()));
        // The difference is always sales minus purchases, both already rounded.
        QCOMPARE(res.difference, res.sales - res.purchases);
    }
};

// QTEST_GUILESS_MAIN runs these cases with no GUI application, since none of them opens a window.
QTEST_GUILESS_MAIN(TestListings)
#include "tst_listings.moc"
