// A credit note in the books: the output-VAT listing of its month lists it with a negative value
// and VAT beside the tax invoice it corrects, and its sums agree to the satang with the stored
// documents; the stock card shows the returned units on the credit note's date and ends where
// the stock balance stands.

#include "CreditNoteShop.h"
#include "TestShop.h"

#include "core/Database.h"
#include "reports/VatListing.h"
#include "sales/CreditNoteSession.h"
#include "stock/StockCard.h"
#include "stock/StockModel.h"

#include <QTest>

using namespace CreditNoteShop;

class TestCreditNoteBooks : public QObject
{
    Q_OBJECT

private slots:
    void listingAndStockAgree_data()
    {
        QTest::addColumn<double>("qtyA"); // of 3 sold in lot L1 at 100.00
        QTest::addColumn<double>("qtyB"); // of 2 sold in lot L2 at 50.00
        QTest::addColumn<double>("reduction"); // a price reduction instead
        QTest::addColumn<double>("value"); // the credit note's value
        QTest::addColumn<double>("vat"); // and VAT (28.00 on 400.00, in proportion)
        QTest::newRow("whole return") << 3.0 << 2.0 << 0.0 << 400.0 << 28.0;
        QTest::newRow("part of a line") << 1.0 << 0.0 << 0.0 << 100.0 << 7.0;
        QTest::newRow("price reduction") << 0.0 << 0.0 << 33.33 << 33.33 << 2.33;
        QTest::newRow("a lot product, one lot") << 0.0 << 1.0 << 0.0 << 50.0 << 3.5;
    }
    void listingAndStockAgree()
    {
        QFETCH(double, qtyA);
        QFETCH(double, qtyB);
        QFETCH(double, reduction);
        QFETCH(double, value);
        QFETCH(double, vat);
        TestShop shop;
        auto db = shop.connect();
        add(*db);
        CreditRequest r;
        r.original = Original;
        if (qtyA > 0)
            r.returns << CreditReturn{QStringLiteral("A"), QStringLiteral("L1"), m(qtyA)};
        if (qtyB > 0)
            r.returns << CreditReturn{QStringLiteral("B"), QStringLiteral("L2"), m(qtyB)};
        r.priceReduction = m(reduction);
        r.reason = QStringLiteral("คืน");
        r.date = QStringLiteral("20/03/2024");
        r.time = QStringLiteral("11:00:00");
        const auto saved = CreditNoteSession(*db).save(r);
        QVERIFY2(saved.ok(), qPrintable(CreditNoteSession::message(saved)));

        // The listing: the tax invoice and the credit note with its negative figures.
        const VatListing::Result listed =
            VatListing(*db, VatListing::Mode::Output).run({QStringLiteral("3"), QStringLiteral("2024"), QString()});
        QCOMPARE(listed.rows.rowCount(), 2);
        int at = -1;
        for (int i = 0; i < listed.rows.rowCount(); ++i) {
            if (listed.rows.value(i, "INV_NO").toString().trimmed() == saved.number)
                at = i;
        }
        QVERIFY(at >= 0);
        QCOMPARE(listed.rows.value(1 - at, "INV_NO").toString().trimmed(), Original);
        QCOMPARE(listed.rows.value(at, "INV_DATE").toString().trimmed(), QStringLiteral("20/03/2024"));
        QCOMPARE(listed.rows.value(at, "REF_ORDER").toString().trimmed(), Original);
        QCOMPARE(m(listed.rows.value(at, "TOTAL").toDouble()), m(-value));
        QCOMPARE(m(listed.rows.value(at, "TAX").toDouble()), m(-vat));
        QCOMPARE(listed.valueSum, m(400 - value));
        QCOMPARE(listed.vatSum, m(28 - vat));
        // To the satang with the documents of the month.
        QCOMPARE(listed.valueSum, m(db->scalar(QStringLiteral("SELECT SUM(total) FROM invoice")).toDouble()).round2());
        QCOMPARE(listed.vatSum, m(db->scalar(QStringLiteral("SELECT SUM(tax) FROM invoice")).toDouble()).round2());
        // A month without the credit note does not list it.
        QCOMPARE(VatListing(*db, VatListing::Mode::Output)
                     .run({QStringLiteral("4"), QStringLiteral("2024"), QString()})
                     .rows.rowCount(),
                 0);

        // Stock: the lots and the card agree; the returned units come in on the note's date.
        StockModel stock(*db);
        QCOMPARE(stock.lotBalance(QStringLiteral("A"), QStringLiteral("L1")), m(7 + qtyA));
        QCOMPARE(stock.lotBalance(QStringLiteral("B"), QStringLiteral("L2")), m(8 + qtyB));
        for (const auto &[pro, back, left] : {std::tuple{"A", qtyA, 7.0}, std::tuple{"B", qtyB, 8.0}}) {
            const StockCard::Result card =
                StockCard(*db).run(QString::fromLatin1(pro), QStringLiteral("20240301"), QStringLiteral("20240331"),
                                   {QStringLiteral("1"), QStringLiteral("0")});
            QCOMPARE(card.closing, m(left + back));
            QCOMPARE(card.closing,
                     stock.lotBalance(QString::fromLatin1(pro), QString::fromLatin1(pro) == QLatin1String("A")
                                                                    ? QStringLiteral("L1")
                                                                    : QStringLiteral("L2")));
            const int last = card.rows.rowCount() - 1;
            if (back > 0) {
                QCOMPARE(card.rows.value(last, "INV_NO").toString().trimmed(), saved.number);
                QCOMPARE(card.rows.value(last, "INV_DATE").toString().trimmed(), QStringLiteral("20/03/2024"));
                QCOMPARE(card.rows.value(last, "QTY_IN").toDouble(), back);
                QCOMPARE(card.rows.value(last, "QTY_OUT").toDouble(), 0.0);
            } else {
                QVERIFY(card.rows.value(last, "INV_NO").toString().trimmed() != saved.number);
            }
            // Brought forward into April, the card starts where March ended.
            const StockCard::Result april =
                StockCard(*db).run(QString::fromLatin1(pro), QStringLiteral("20240401"), QStringLiteral("20240430"),
                                   {QStringLiteral("1"), QStringLiteral("0")});
            QCOMPARE(april.broughtForward, card.closing);
        }
    }
};

QTEST_GUILESS_MAIN(TestCreditNoteBooks)
#include "tst_creditnote_books.moc"
