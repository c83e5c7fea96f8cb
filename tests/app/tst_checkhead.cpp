/*
 * Tests the window that sets the next document number of each series. On first activation it shows
 * the highest stored number per series in eight fields, laid out as flat-rate fields above VAT
 * fields, and Process writes the fields into the que table. Each test builds a TestShop in a
 * screen language and stores a few invoice, order and quotation headers. It then drives the window
 * through its fields and buttons and reads que back through a separate connection. A write lock
 * held on another connection checks that a failed Process writes nothing.
 */
#include "TestShop.h"

#include "app/CheckHeadWindow.h"
#include "core/AppContext.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

void storeHeader(Database &db, const QString &table, const QString &number)
{
    // INV_TYPE is the fifth character of the number: "SALN1000004" gives "1" and "RCVN3000002"
    // gives "3".
    db.exec(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (INV_NO, INV_TYPE) VALUES (:n, :t)"),
            {{QStringLiteral("n"), number}, {QStringLiteral("t"), number.mid(4, 1)}});
}

QString que(Database &db, const QString &column)
{
    return db.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM que")).toString();
}

// A shop with documents in series 1, 3 and 8 (the delivered prefixes SALN, RCVN, QUOT).
void storeDocuments(const TestShop &shop)
{
    auto db = shop.connect();
    // Series 8 then holds "QUOT8000009" and the higher "ZZZZ8000011" under the new prefix; the
    // tests below expect "QUOT8000009" in field 8.
    db->exec(QStringLiteral("UPDATE tanisys SET PREFIX8 = 'ZZZZ'"));
    storeHeader(*db, QStringLiteral("invoice"), QStringLiteral("SALN1000004"));
    storeHeader(*db, QStringLiteral("invoice"), QStringLiteral("SALN1000007"));
    storeHeader(*db, QStringLiteral("order0"), QStringLiteral("RCVN3000002"));
    storeHeader(*db, QStringLiteral("Quotation"), QStringLiteral("QUOT8000009"));
    storeHeader(*db, QStringLiteral("Quotation"), QStringLiteral("ZZZZ8000011"));
}

} // namespace

class TestCheckHead : public QObject
{
    Q_OBJECT
private slots:
    void firstActivationFillsTheHighestNumbers_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("label3");
        QTest::newRow("Thai") << "0"
                              << "กำหนดเลขใบสำคัญ"
                              << "ปรับปัจจุบัน"
                              << "ใบนำเข้า เหมาจ่าย";
        QTest::newRow("English") << "1"
                                 << "Fix Bill No."
                                 << "&Process"
                                 << "In stock No Vat";
        // The Lao run expects the same heading, button and label texts as the Thai run.
        QTest::newRow("Lao") << "2"
                             << "กำหนดเลขใบสำคัญ"
                             << "ปรับปัจจุบัน"
                             << "ใบนำเข้า เหมาจ่าย";
    }
    void firstActivationFillsTheHighestNumbers()
    {
        QFETCH(QString, language);
        QFETCH(QString, heading);
        QFETCH(QString, process);
        QFETCH(QString, label3);
        TestShop shop(language);
        storeDocuments(shop);
        CheckHeadWindow w;
        QCOMPARE(w.objectName(), QStringLiteral("check_head"));
        QVERIFY(w.field(1)->text().isEmpty()); // filled on first activation
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("lblHeading"))->text(), heading);
        QCOMPARE(w.findChild<QPushButton *>(QStringLiteral("btnProcess"))->text(), process);
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("lblSeries3"))->text(), label3);

        // Entry k-1 is field k; only series 1, 3 and 8 have documents, and series 1 shows
        // "SALN1000007", the higher of its two numbers.
        const QStringList expected{QStringLiteral("SALN1000007"),
                                   QString(),
                                   QStringLiteral("RCVN3000002"),
                                   QString(),
                                   QString(),
                                   QString(),
                                   QString(),
                                   QStringLiteral("QUOT8000009")};
        for (int k = 1; k <= 8; ++k)
            QCOMPARE(w.field(k)->text(), expected.at(k - 1));

        // Flat-rate series above, VAT series below: stock receipt, sale, purchase order, quotation.
        const int upper[4] = {3, 1, 5, 7};
        const int lower[4] = {4, 2, 6, 8};
        // Column c puts upper[c] level with field 1 and lower[c] level with field 2, at the same
        // x; each column lies to the right of the one before. For example, column 1 holds fields 1
        // and 2 to the right of fields 3 and 4.
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(w.field(upper[c])->y(), w.field(1)->y());
            QCOMPARE(w.field(lower[c])->y(), w.field(2)->y());
            if (c > 0) {
                QVERIFY(w.field(upper[c])->x() > w.field(upper[c - 1])->x());
                QCOMPARE(w.field(lower[c])->x(), w.field(upper[c])->x());
            }
        }
        QVERIFY(w.field(2)->y() > w.field(1)->y());
        // Only the Thai run saves a picture of the window to a file.
        if (language == QLatin1String("0"))
            w.grab().save(QStringLiteral("/tmp/rankha-check-head.png"));
    }

    void processWritesTheFields_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("Thai") << "0"
                              << "ปรับฐานข้อมูลแล้ว...";
        QTest::newRow("English") << "1"
                                 << "Command Process...";
    }
    void processWritesTheFields()
    {
        QFETCH(QString, language);
        QFETCH(QString, message);
        TestShop shop(language);
        storeDocuments(shop);
        CheckHeadWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Field 2 is given a number even though series 2 has no document, to check that a typed
        // value is written as typed.
        w.field(2)->setText(QStringLiteral("SALV2000100"));
        w.field(1)->setText(QStringLiteral("SALN1000020"));
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btnProcess")), Qt::LeftButton);

        // Process shows exactly one message and leaves no busy cursor behind.
        QCOMPARE(shop.prompter.texts(), QStringList{message});
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        auto db = shop.connect();
        QCOMPARE(que(*db, QStringLiteral("QUE_INV_N")), QStringLiteral("SALN1000020"));
        QCOMPARE(que(*db, QStringLiteral("QUE_INV_V")), QStringLiteral("SALV2000100"));
        QCOMPARE(que(*db, QStringLiteral("QUE_ORD_N")), QStringLiteral("RCVN3000002"));
        // An empty field is written as empty, field 8 goes to QUE_QUO_V, and the two service
        // columns become "0" although no field holds them.
        QCOMPARE(que(*db, QStringLiteral("QUE_ORD_V")), QString());
        QCOMPARE(que(*db, QStringLiteral("QUE_QUO_V")), QStringLiteral("QUOT8000009"));
        QCOMPARE(que(*db, QStringLiteral("QUE_SRV_N")), QStringLiteral("0"));
        QCOMPARE(que(*db, QStringLiteral("QUE_SRV_V")), QStringLiteral("0"));
        // The fields are refilled from the stored documents.
        QCOMPARE(w.field(1)->text(), QStringLiteral("SALN1000007"));
        QCOMPARE(w.field(2)->text(), QString());
    }

    void processFailsWhileAnotherUserHoldsTheLock()
    {
        TestShop shop(QStringLiteral("1"));
        storeDocuments(shop);
        CheckHeadWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto other = shop.connect();
        // lock must stay alive until the test ends so that the window's write meets it; process()
        // is called directly instead of by a click.
        auto lock = TestShop::holdWriteLock(*other);
        w.field(1)->setText(QStringLiteral("SALN1000099"));
        w.process();
        QCOMPARE(shop.prompter.texts(), QStringList{QStringLiteral("Error..  Cannot process...")});
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // Both columns are still empty, not even "0", so the failed Process wrote nothing.
        QCOMPARE(que(*other, QStringLiteral("QUE_INV_N")), QString());
        QCOMPARE(que(*other, QStringLiteral("QUE_SRV_N")), QString());
    }

    void exitCloses()
    {
        TestShop shop;
        CheckHeadWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btnExit")), Qt::LeftButton);
        // Exit hides the window.
        QVERIFY(!w.isVisible());
    }
};

QTEST_MAIN(TestCheckHead)
#include "tst_checkhead.moc"
