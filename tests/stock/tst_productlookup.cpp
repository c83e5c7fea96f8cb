// The product list a document's line panel picks from (ProductLookUp), as both document
// sessions read it.

#include "TestShop.h"

#include "core/Database.h"
#include "rows/ProductLookUp.h"
#include "stock/ReceiptSession.h"

#include <QTest>

class TestProductLookUp : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs a column index with the code order it expects; the three products below are
    // set up so that every index gives a different order.
    void listIsOrderedByTheColumnThenByCode_data()
    {
        QTest::addColumn<int>("byIndex");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("code") << 0 << QStringList{QStringLiteral("a1"), QStringLiteral("b2"), QStringLiteral("c3")};
        // By name, cable (c3) comes first, and the two pumps a1 and b2 fall back to code order.
        QTest::newRow("name") << 1 << QStringList{QStringLiteral("c3"), QStringLiteral("a1"), QStringLiteral("b2")};
        // By group, a1 and c3 share group m and go by code, then b2 in group z.
        QTest::newRow("group") << 2 << QStringList{QStringLiteral("a1"), QStringLiteral("c3"), QStringLiteral("b2")};
        // An index of -1 expects the same order as the code column.
        QTest::newRow("no choice") << -1
                                   << QStringList{QStringLiteral("a1"), QStringLiteral("b2"), QStringLiteral("c3")};
    }

    void listIsOrderedByTheColumnThenByCode()
    {
        QFETCH(int, byIndex);
        QFETCH(QStringList, codes);
        TestShop shop;
        auto db = shop.connect();
        // b2 and a1 share a name: the code decides between them.
        const QList<QStringList> products = {{QStringLiteral("b2"), QStringLiteral("pump"), QStringLiteral("z")},
                                             {QStringLiteral("c3"), QStringLiteral("cable"), QStringLiteral("m")},
                                             {QStringLiteral("a1"), QStringLiteral("pump"), QStringLiteral("m")}};
        for (const QStringList &p : products)
            db->exec(QStringLiteral("INSERT INTO product (pro_no, pro_name, pro_group, pro_brand, inven_no) "
                                    "VALUES (:c, :n, :g, 'brand', 'shelf')"),
                     {{QStringLiteral("c"), p[0]}, {QStringLiteral("n"), p[1]}, {QStringLiteral("g"), p[2]}});

        // Rows come back keyed by upper-case column names, and the reads below rely on that.
        const QList<QVariantMap> rows = ProductLookUp(*db).list(ProductLookUp::byIndex(byIndex));
        QStringList listed;
        for (const QVariantMap &row : rows)
            listed << row.value(QStringLiteral("PRO_NO")).toString();
        QCOMPARE(listed, codes);
        // The first row also carries the brand and shelf columns, not only the columns used for
        // sorting.
        QCOMPARE(rows.first().value(QStringLiteral("PRO_BRAND")).toString(), QStringLiteral("brand"));
        QCOMPARE(rows.first().value(QStringLiteral("INVEN_NO")).toString(), QStringLiteral("shelf"));

        // The stock-in session reads the same list.
        ReceiptSession session(*db, 3);
        QStringList fromSession;
        // The session's list must match ProductLookUp's list row for row, for every index.
        for (const QVariantMap &row : session.productList(ProductLookUp::byIndex(byIndex)))
            fromSession << row.value(QStringLiteral("PRO_NO")).toString();
        QCOMPARE(fromSession, codes);
    }
};

QTEST_MAIN(TestProductLookUp)
#include "tst_productlookup.moc"
