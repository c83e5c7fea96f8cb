/*
 * Checks RegisterCursor, which walks the codes of one register table in code order, and
 * RegisterRowsModel, which loads a query into a model and finds a row by text prefix. The cursor
 * has no position until reload() reads the codes, then moves with last, prior, next and locate,
 * stopping at both ends; row() gives the current row as a map keyed by upper-case column names.
 */
#include "TestShop.h"

#include "core/Database.h"
#include "rows/RegisterCursor.h"
#include "rows/RegisterRowsModel.h"

#include <QTest>

class TestRegisterCursor : public QObject
{
    Q_OBJECT
private slots:
    void navigatesInCodeOrder()
    {
        TestShop shop;
        auto db = shop.connect();
        for (const char *c : {"B", "a", "A", "C"})
            db->exec(QStringLiteral("INSERT INTO supply (cust_no, cust_name) VALUES (:c, :n)"),
                     {{"c", QString::fromLatin1(c)}, {"n", QStringLiteral("name ") + QString::fromLatin1(c)}});
        RegisterCursor cur(*db, QStringLiteral("supply"), QStringLiteral("cust_no"));
        // Before the first reload the cursor has no row: position -1, empty code and empty row.
        QCOMPARE(cur.position(), -1);
        QVERIFY(cur.code().isEmpty());
        QVERIFY(cur.row().isEmpty());
        cur.reload();
        // Codes sort by binary value, so upper-case A, B and C come before lower-case a.
        QCOMPARE(cur.codes(), (QStringList{"A", "B", "C", "a"}));
        QCOMPARE(cur.position(), 0);
        // prior at the first row and next at the last stay put instead of wrapping.
        cur.prior();
        QCOMPARE(cur.position(), 0);
        cur.last();
        QCOMPARE(cur.code(), QStringLiteral("a"));
        cur.next();
        QCOMPARE(cur.code(), QStringLiteral("a"));
        QCOMPARE(cur.row().value("CUST_NAME").toString(), QStringLiteral("name a"));
        QVERIFY(cur.locate(QStringLiteral("B")));
        QCOMPARE(cur.position(), 1);
        // locate is case-sensitive by default, and a failed locate leaves the position unchanged.
        QVERIFY(!cur.locate(QStringLiteral("b")));
        QCOMPARE(cur.position(), 1);
        QVERIFY(cur.locate(QStringLiteral("c"), Qt::CaseInsensitive));
        QCOMPARE(cur.code(), QStringLiteral("C"));
    }

    void reloadKeepsThePositionWithinTheList()
    {
        TestShop shop;
        auto db = shop.connect();
        for (const char *c : {"S1", "S2", "S3"})
            db->exec(QStringLiteral("INSERT INTO supply (cust_no) VALUES (:c)"), {{"c", QString::fromLatin1(c)}});
        RegisterCursor cur(*db, QStringLiteral("supply"), QStringLiteral("cust_no"));
        cur.reload();
        cur.last();
        db->exec(QStringLiteral("DELETE FROM supply WHERE cust_no = 'S3'"));
        // The cursor was at index 2; after S3 is deleted the reload keeps it inside the shorter
        // list, on S2.
        cur.reload();
        QCOMPARE(cur.count(), 2);
        QCOMPARE(cur.code(), QStringLiteral("S2"));
        db->exec(QStringLiteral("DELETE FROM supply"));
        cur.reload();
        QCOMPARE(cur.position(), -1);
        QVERIFY(cur.row().isEmpty());
    }

    void findPrefix_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        // Rows are loaded in row-id order: apple 0, Banana 1, Cherry 2, the Thai name 3, Apricot
        // 4. Empty text matches row 0; "ap" matches apple and Apricot and the first, 0, wins; the
        // NUL is dropped so "ch" still finds Cherry.
        QTest::newRow("empty is the first row") << "" << 0;
        QTest::newRow("exact") << "Banana" << 1;
        QTest::newRow("prefix ignoring case") << "ch" << 2;
        QTest::newRow("first of two") << "ap" << 0;
        QTest::newRow("thai") << "มะ" << 3;
        QTest::newRow("none") << "zz" << -1;
        QTest::newRow("a NUL is left out") << QString(QStringLiteral("ch") + QChar(0)) << 2;
    }
    void findPrefix()
    {
        QFETCH(QString, text);
        QFETCH(int, row);
        TestShop shop;
        auto db = shop.connect();
        for (const char *n : {"apple", "Banana", "Cherry", "มะม่วง", "Apricot"})
            db->exec(QStringLiteral("INSERT INTO product (pro_no, pro_name) VALUES (:n, :n)"),
                     {{"n", QString::fromUtf8(n)}});
        RegisterRowsModel model;
        model.load(*db, QStringLiteral("SELECT pro_no, pro_name FROM product ORDER BY ") + db->dialect().rowIdColumn(),
                   {}, {QStringLiteral("รหัส"), QStringLiteral("ชื่อ")});
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("ชื่อ"));
        QCOMPARE(model.findPrefix(model.fieldIndex(QStringLiteral("pro_name")), text), row);
    }
};

QTEST_MAIN(TestRegisterCursor)
#include "tst_registercursor.moc"
