// Every listing of one small, fixed shop is written as CSV (with its totals) and compared with
// the files kept in tests/reports/reference. A change in any figure, column, order or rounding
// shows as a difference in a named file, and the same files must come out of both engines.
//
// After a deliberate change of a listing, write the files again with
//   RANKHA_WRITE_REFERENCE=1 build/tst_reference
// and read the diff before committing it.

#include "ListingFixture.h"
#include "TestShop.h"

#include "core/AppContext.h"
#include "reports/BestSellers.h"
#include "reports/ProfitListing.h"
#include "reports/SalesListing.h"
#include "reports/SerialListing.h"
#include "reports/ValueSummary.h"
#include "reports/VatListing.h"
#include "rows/ReportCsv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ListingFixture;

namespace {

// The folder is fixed at compile time from RANKHA_SOURCE_DIR, so kept files are read from and
// written to the source tree, not the build folder, whichever engine runs the test.
QString referenceDir()
{
    return QStringLiteral(RANKHA_SOURCE_DIR "/tests/reports/reference");
}

// Names are derived from the codes, e.g. cust "C1" gives "Customer C1" and seller "E2" gives
// "Seller E2". Time, office and the totals keep the Doc defaults unless the caller sets them, as
// is done for the late January sale.
Doc doc(const QString &table, const QString &no, const QString &date, const QString &cust, const QString &seller)
{
    Doc d;
    d.table = table;
    d.invNo = no;
    d.date = date;
    d.custNo = cust;
    d.custName = QStringLiteral("Customer ") + cust;
    d.saleNo = seller;
    d.saleName = QStringLiteral("Seller ") + seller;
    return d;
}

// A document whose header is the sum of its plain lines (no VAT).
void plainDoc(Database &db, Doc d, const QList<Line> &lines)
{
    // d is a copy, so the header totals start from whatever the caller's Doc held and the caller's
    // Doc is left unchanged. Summing here keeps the header equal to the sum of its lines.
    for (const Line &l : lines) {
        d.total += l.price;
        d.tax += l.tax;
        d.sumTotal += l.total;
    }
    // The header goes in first, and every addLine gets the same d, which now carries the summed
    // totals.
    addDoc(db, d);
    for (const Line &l : lines)
        addLine(db, d, l);
}

// Returns a changed copy. The Thai product name puts non-ASCII text through the CSV writer and the
// byte comparison.
Line named(Line l, const QString &name)
{
    l.proName = name;
    return l;
}

// The shop: three products (one VAT-charged, one sold by lots, one flat-rate), two receipts, six
// sales over two months, two offices, a last-second sale of January, VAT on top and each line
// rounded the counter's way.
void fillShop(Database &db)
{
    // These settings go into the process-wide AppContext that the listings below receive as ctx.
    // The same typeVat value is handed to every addCharged call.
    AppContext &ctx = AppContext::instance();
    ctx.haveVat = QStringLiteral("1");
    ctx.typeVat = QStringLiteral("0");

    // p2 is the only product given lot codes (L1, L2). p1 appears only in charged documents, and
    // p2 and p3 only in plain ones.
    const QString p1 = QStringLiteral("8850000000017");
    const QString p2 = QStringLiteral("P2LOT");
    const QString p3 = QStringLiteral("P3");

    // Dates are day/month/year strings. This and the next document are the two receipts (table
    // order0). The rest are sales in invoice.
    Doc r1 = doc(QStringLiteral("order0"), QStringLiteral("ORD14000001"), QStringLiteral("02/01/2026"),
                 QStringLiteral("S01"), QStringLiteral("E1"));
    addCharged(db, r1, ctx.typeVat, {{20, 50}}, p1);
    plainDoc(db,
             doc(QStringLiteral("order0"), QStringLiteral("ORD13000001"), QStringLiteral("03/01/2026"),
                 QStringLiteral("S02"), QStringLiteral("E1")),
             {named(plain(p2, 10, 30, 0, QStringLiteral("L1")), QStringLiteral("Rice 5 kg")),
              named(plain(p2, 10, 35, 0, QStringLiteral("L2")), QStringLiteral("Rice 5 kg")),
              named(plain(p3, 50, 8), QStringLiteral("น้ำดื่ม 600 ml"))});

    plainDoc(db,
             doc(QStringLiteral("invoice"), QStringLiteral("INV11000001"), QStringLiteral("10/01/2026"),
                 QStringLiteral("C1"), QStringLiteral("E1")),
             {named(plain(p3, 5, 12.5), QStringLiteral("น้ำดื่ม 600 ml")),
              named(plain(p2, 2, 45, 10, QStringLiteral("L1")), QStringLiteral("Rice 5 kg"))});
    addCharged(db,
               doc(QStringLiteral("invoice"), QStringLiteral("INV12000001"), QStringLiteral("15/01/2026"),
                   QStringLiteral("C2"), QStringLiteral("E2")),
               ctx.typeVat, {{2, 99.5}, {1, 99.5}}, p1);
    // The sale is at 23:59:59 on 31 January, so a January range ending at jan31 must still include
    // it. It is the only document given an office, so the ValueSummary run for office "001" sees
    // this one alone.
    Doc late = doc(QStringLiteral("invoice"), QStringLiteral("INV12000002"), QStringLiteral("31/01/2026"),
                   QStringLiteral("C1"), QStringLiteral("E2"));
    late.time = QStringLiteral("23:59:59");
    late.office = QStringLiteral("001");
    addCharged(db, late, ctx.typeVat, {{3, 100}}, p1);
    plainDoc(db,
             doc(QStringLiteral("invoice"), QStringLiteral("INV11000002"), QStringLiteral("01/02/2026"),
                 QStringLiteral("C3"), QStringLiteral("E1")),
             {named(plain(p2, 4, 50, 0, QStringLiteral("L2")), QStringLiteral("Rice 5 kg")),
              named(plain(p3, 7, 12.5), QStringLiteral("น้ำดื่ม 600 ml"))});
    // The values 1.5 and 3.33 give figures that fall between cents, so a change in how lines are
    // rounded shows in the February VAT and sales files.
    addCharged(db,
               doc(QStringLiteral("invoice"), QStringLiteral("INV12000003"), QStringLiteral("14/02/2026"),
                   QStringLiteral("C2"), QStringLiteral("E2")),
               ctx.typeVat, {{1.5, 3.33}, {1.5, 3.33}}, p1);
}

// Every figure in every kept file passes through Money::toString, so a change in its formatting
// shows in all of them.
QString money(const Money &m)
{
    return m.toString();
}

// QString::arg with several arguments takes only strings, so the counts are filled by separate arg
// calls. Each call replaces the lowest marker still left, which is why the calls follow the order
// %1–%5, %6, %7, then %8–%9.
QString totalsText(const ListingBasics::Totals &t)
{
    return QStringLiteral("# sum %1, discount %2, after discount %3, VAT %4, net %5, documents %6, lines %7,"
                          " document VAT %8, document net %9\n")
        .arg(money(t.sum), money(t.discount), money(t.afterDiscount), money(t.tax), money(t.net))
        .arg(t.documents)
        .arg(t.lines)
        .arg(money(t.documentTax), money(t.documentNet));
}

} // namespace

// m_out is created once for the whole test object and removed with it. Every CSV that csvOf writes
// goes there, never into the reference folder.
class TstReference : public QObject
{
    Q_OBJECT

    QTemporaryDir m_out;

    // The rows as the program's CSV routine writes them, then `tail` (the report's totals).
    QByteArray csvOf(const ReportRows &rows, const QString &name, const QString &tail)
    {
        // The rows go through the program's own CSV routine and are read back from disk, so the
        // comparison covers the exact bytes a user would get. A failure returns a short marker
        // text, which then shows as a difference from the kept file.
        const QString path = m_out.filePath(name);
        if (!ReportCsv::save(rows, path))
            return QByteArray("CSV not written");
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray("CSV not readable");
        // A name used twice overwrites the earlier file, which is harmless because each file is
        // read back before the next write.
        return f.readAll() + tail.toUtf8();
    }

    // Compares with the kept file, or writes it when asked to. On a difference the first
    // differing line of each side is shown.
    void compareWithReference(const QString &name, const QByteArray &actual)
    {
        const QString path = QDir(referenceDir()).filePath(name);
        // Files are written only when the variable is set and the run is not against the server.
        // Server runs therefore always compare, which is how both engines are held to the same
        // files. Truncate drops the old content, and a failed QVERIFY returns at once.
        if (qEnvironmentVariableIsSet("RANKHA_WRITE_REFERENCE") && !TestShop::onServer()) {
            QDir().mkpath(referenceDir());
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(actual);
            return;
        }
        // A missing kept file fails and names the full path it looked for.
        QFile in(path);
        QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(QStringLiteral("no reference file ") + path));
        const QByteArray expected = in.readAll();
        if (expected == actual)
            return;
        // Splitting loses nothing, so any byte difference shows up in some line. The shorter side
        // is padded with an end marker, so an added or dropped line is reported at its position. A
        // trailing newline gives one final empty element on each side.
        const QList<QByteArray> e = expected.split('\n');
        const QList<QByteArray> a = actual.split('\n');
        for (int i = 0; i < qMax(e.size(), a.size()); ++i) {
            const QByteArray el = i < e.size() ? e.at(i) : QByteArray("<end of file>");
            const QByteArray al = i < a.size() ? a.at(i) : QByteArray("<end of file>");
            // QFAIL returns, so only the first differing line is reported, numbered from 1.
            if (el != al)
                QFAIL(qPrintable(QStringLiteral("%1 line %2\n  kept:    %3\n  now:     %4")
                                     .arg(name)
                                     .arg(i + 1)
                                     .arg(QString::fromUtf8(el), QString::fromUtf8(al))));
        }
        // This is a fallback, so that a byte difference never passes without a failure.
        QFAIL(qPrintable(name + QStringLiteral(" differs")));
    }

private slots:
    // Runs once before the tests. Without a usable temporary folder no CSV could be written.
    void initTestCase() { QVERIFY(m_out.isValid()); }

    // Each listing of the fixed shop, with the query a shop would give it.
    void listingsMatchTheKeptFiles()
    {
        // fillShop writes through this connection and also changes the shared AppContext that ctx
        // refers to below.
        TestShop shop;
        auto db = shop.connect();
        fillShop(*db);
        AppContext &ctx = AppContext::instance();
        // jan1 to feb28 covers every document, the latest being 14/02.
        const QDate jan1(2026, 1, 1), jan31(2026, 1, 31), feb28(2026, 2, 28);

        {
            // The second run reuses q, so from stays jan1. Only the seller E2 documents dated in
            // January remain, INV12000001 (15/01) and INV12000002 (31/01 23:59:59), while
            // INV12000003 (14/02) falls outside the range.
            SalesListing listing(*db, ctx);
            SalesListing::Query q;
            q.from = jan1;
            q.to = feb28;
            q.order = SalesListing::Order::BillNo;
            const SalesListing::Result r = listing.run(q);
            compareWithReference(QStringLiteral("sales-by-bill.csv"),
                                 csvOf(r.rows, QStringLiteral("a.csv"), totalsText(r.totals)));
            q.to = jan31;
            q.order = SalesListing::Order::ProductName;
            q.type = SalesListing::SearchType::Salesperson;
            q.by = SalesListing::SearchBy::Code;
            q.text = QStringLiteral("E2");
            const SalesListing::Result e2 = listing.run(q);
            compareWithReference(QStringLiteral("sales-january-seller-e2.csv"),
                                 csvOf(e2.rows, QStringLiteral("b.csv"), totalsText(e2.totals)));
        }
        // Both modes run over the whole range with an empty text. The CSV is written under the
        // kept file's own name inside m_out.
        for (const auto mode : {SerialListing::Mode::Sales, SerialListing::Mode::Purchases}) {
            SerialListing listing(*db, ctx, mode);
            const SerialListing::Result r = listing.run({jan1, feb28, QString()});
            const QString name = mode == SerialListing::Mode::Sales ? QStringLiteral("lots-sold.csv")
                                                                     : QStringLiteral("lots-bought.csv");
            compareWithReference(name, csvOf(r.rows, name, totalsText(r.totals)));
        }
        // The VAT listing takes month and year as text rather than dates. The tuple holds plain C
        // strings, so the month and the name are converted with fromLatin1.
        for (const auto &[mode, month, name] :
             {std::tuple{VatListing::Mode::Output, "1", "vat-output-january.csv"},
              std::tuple{VatListing::Mode::Output, "2", "vat-output-february.csv"},
              std::tuple{VatListing::Mode::Input, "1", "vat-input-january.csv"}}) {
            VatListing listing(*db, mode);
            const VatListing::Result r = listing.run({QString::fromLatin1(month), QStringLiteral("2026"), QString()});
            // Checked before comparing, so a run that lists nothing fails here rather than as a
            // file difference.
            QCOMPARE(r.outcome, VatListing::Outcome::Listed);
            compareWithReference(
                QString::fromLatin1(name),
                csvOf(r.rows, QString::fromLatin1(name),
                      QStringLiteral("# value %1, VAT %2, grand total %3\n")
                          .arg(money(r.valueSum), money(r.vatSum), money(r.grandTotal))));
        }
        // The three braced members between the dates and the order keep their default values.
        for (const auto order : {ProfitListing::Order::BillNo, ProfitListing::Order::Product}) {
            ProfitListing listing(*db);
            const ProfitListing::Result r = listing.run({jan1, feb28, {}, {}, {}, order});
            const QString name = order == ProfitListing::Order::BillNo ? QStringLiteral("profit-by-bill.csv")
                                                                        : QStringLiteral("profit-by-product.csv");
            compareWithReference(name, csvOf(r.rows, name,
                                             QStringLiteral("# bought %1, sold %2, difference %3\n")
                                                 .arg(money(r.buyTotal), money(r.saleTotal), money(r.difference))));
        }
        for (const auto &[mode, order, name] :
             {std::tuple{BestSellers::Mode::Sold, BestSellers::Order::Quantity, "best-sold-by-quantity.csv"},
              std::tuple{BestSellers::Mode::Bought, BestSellers::Order::Value, "best-bought-by-value.csv"}}) {
            BestSellers best(*db, ctx, mode);
            const BestSellers::Result r = best.run({jan1, feb28, order});
            compareWithReference(QString::fromLatin1(name),
                                 csvOf(r.rows, QString::fromLatin1(name),
                                       QStringLiteral("# quantity %1, amount %2\n")
                                           .arg(money(r.quantity), money(r.amount))));
        }
        {
            // Both office runs go into one plain text file instead of a CSV. The empty office
            // comes first, then "001", which only the late January sale carries.
            QByteArray text;
            ValueSummary summary(*db);
            for (const QString &office : {QString(), QStringLiteral("001")}) {
                const ValueSummary::Result r = summary.run({jan1, feb28, office});
                text += QStringLiteral("office '%1': sales %2 in %3 documents, purchases %4 in %5 documents,"
                                       " difference %6\n")
                            .arg(office, money(r.sales))
                            .arg(r.salesDocuments)
                            .arg(money(r.purchases))
                            .arg(r.purchaseDocuments)
                            .arg(money(r.difference))
                            .toUtf8();
            }
            compareWithReference(QStringLiteral("value-summary.txt"), text);
        }
    }
};

// Runs with QCoreApplication, since no widgets are used. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TstReference)
#include "tst_reference.moc"
