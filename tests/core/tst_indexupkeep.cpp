/*
 * Tests for IndexUpkeep, which reads a script of CREATE INDEX statements and builds whichever of
 * them a database lacks. A TestShop gives each test a database in a chosen language, plus a
 * prompter that records messages and progress notes. The tests break a unique index by inserting
 * duplicate numbers. They then check that apply builds a plain index in its place, reports the
 * duplicated numbers in one message and stays quiet on later runs. A progress note should appear
 * only while an index is built on a table larger than the given threshold.
 */
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/IndexUpkeep.h"
#include "core/Schema.h"

#include "TestShop.h"

#include <QTest>

namespace {

// Two rows of one number break the unique index of a register.
void breakUniqueIndex(Database &db, const QString &table, const QString &column, const QString &index,
                      const QStringList &numbers)
{
    // The unique index must go first, or the duplicate inserts would be rejected by the database.
    db.exec(QStringLiteral("DROP INDEX %1").arg(index));
    for (const QString &n : numbers)
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (:n)").arg(table, column), {{QStringLiteral("n"), n}});
}

// Three statements follow a comment line: a unique index, a plain index, and one on a table that
// does not exist. parse yields exactly these three, and reportsWhatItBuilt expects only the plain
// product index in created, so the absent table adds nothing there.
const QString kIndexes = QStringLiteral("-- test script\n"
                                        "CREATE UNIQUE INDEX IF NOT EXISTS ux_product_pro_no ON product (PRO_NO);\n"
                                        "CREATE INDEX IF NOT EXISTS ix_product_pro_name ON product (PRO_NAME);\n"
                                        "CREATE INDEX IF NOT EXISTS ix_nothing_here ON no_such_table (X);\n");

} // namespace

class TestIndexUpkeep : public QObject
{
    Q_OBJECT
private slots:
    void parsesTheIndexScript()
    {
        const QList<IndexUpkeep::IndexStatement> all = IndexUpkeep::parse(Schema::indexesScript());
        // The shipped script is checked only loosely: more than twenty statements, each with a
        // name, table and columns; a failing statement's SQL is printed.
        QVERIFY(all.size() > 20);
        for (const IndexUpkeep::IndexStatement &s : all)
            QVERIFY2(!s.name.isEmpty() && !s.table.isEmpty() && !s.columns.isEmpty(), qPrintable(s.sql));
        const QList<IndexUpkeep::IndexStatement> three = IndexUpkeep::parse(kIndexes);
        QCOMPARE(three.size(), 3);
        QVERIFY(three.at(0).unique);
        QCOMPARE(three.at(0).name, QStringLiteral("ux_product_pro_no"));
        QCOMPARE(three.at(0).table, QStringLiteral("product"));
        QCOMPARE(three.at(0).columns, QStringLiteral("PRO_NO"));
        QVERIFY(!three.at(1).unique);
    }

    // Damaged rows break a unique index: a plain index takes its place, the user is told once
    // which numbers are duplicated, and later connections do not try again.
    void duplicatedNumbersGetAPlainIndexAndOneMessage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("opening");
        // Inserting P2, P1, P1, P3, P2 gives the listing 'P1, P2': only repeated numbers, each
        // named once, in sorted order, with the single P3 left out.
        QTest::newRow("products, Thai") << "0"
                                        << "product"
                                        << "PRO_NO"
                                        << "ux_product_pro_no" << QStringList{"P2", "P1", "P1", "P3", "P2"}
                                        << "product.PRO_NO: P1, P2" << QStringLiteral("พบเลขที่ซ้ำกัน");
        QTest::newRow("customers, English") << "1"
                                            << "customer"
                                            << "CUST_NO"
                                            << "ux_customer_cust_no" << QStringList{"C7", "C7"}
                                            << "customer.CUST_NO: C7" << QStringLiteral("Duplicated numbers");
        QTest::newRow("bills, Lao") << "2"
                                    << "invoice"
                                    << "INV_NO"
                                    << "ux_invoice_inv_no" << QStringList{"B0001", "B0001", "B0002"}
                                    << "invoice.INV_NO: B0001" << QStringLiteral("ພົບເລກທີ່ຊໍ້າກັນ");
    }
    void duplicatedNumbersGetAPlainIndexAndOneMessage()
    {
        QFETCH(QString, language);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, index);
        QFETCH(QStringList, numbers);
        QFETCH(QString, listed);
        QFETCH(QString, opening);
        TestShop shop(language);
        {
            // This connection closes at the end of the block, so the next connect is a fresh
            // opening that has to discover the damage itself.
            auto db = shop.connect();
            breakUniqueIndex(*db, table, column, index, numbers);
        }
        // Messages from setting up are cleared so that only the next opening's messages are
        // counted.
        shop.prompter.clear();
        {
            auto db = shop.connect(); // the opening that finds the damage
            QCOMPARE(shop.prompter.texts().size(), 1);
            const QString message = shop.prompter.texts().first();
            QVERIFY2(message.startsWith(opening), qPrintable(message));
            QVERIFY2(message.endsWith(u'\n' + listed), qPrintable(message));
            // the plain index is there: nothing is left to build
            const IndexUpkeep::Outcome again = IndexUpkeep::apply(*db);
            QVERIFY(again.created.isEmpty());
            QVERIFY(again.plainInstead.isEmpty());
            // and look-ups by the number still work
            QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :n").arg(table, column),
                                {{QStringLiteral("n"), numbers.first()}})
                         .toInt(),
                     int(numbers.count(numbers.first())));
        }
        shop.prompter.clear();
        {
            // A third opening, with the plain index already in place, must not warn again.
            auto db = shop.connect();
            QVERIFY(shop.prompter.texts().isEmpty());
        }
    }

    void reportsWhatItBuilt()
    {
        TestShop shop;
        auto db = shop.connect();
        breakUniqueIndex(*db, QStringLiteral("product"), QStringLiteral("PRO_NO"), QStringLiteral("ux_product_pro_no"),
                         {QStringLiteral("A"), QStringLiteral("A")});
        // Dropping the plain name index gives apply one index to create as well as one to replace.
        db->exec(QStringLiteral("DROP INDEX ix_product_pro_name"));
        shop.prompter.clear();
        const IndexUpkeep::Outcome first = IndexUpkeep::apply(*db, kIndexes);
        QCOMPARE(first.created, QStringList{QStringLiteral("ix_product_pro_name")});
        QCOMPARE(first.plainInstead, QStringList{QStringLiteral("ux_product_pro_no")});
        QCOMPARE(first.duplicateNumbers, QStringList{QStringLiteral("product.PRO_NO: A")});
        // With only two product rows in play no progress note is expected.
        QVERIFY(!first.progressShown);
        QCOMPARE(shop.prompter.texts().size(), 1);
        // Running again on the same database must neither rebuild anything nor repeat the
        // duplicate message.
        const IndexUpkeep::Outcome second = IndexUpkeep::apply(*db, kIndexes);
        QVERIFY(second.created.isEmpty() && second.plainInstead.isEmpty() && second.duplicateNumbers.isEmpty());
        QCOMPARE(shop.prompter.texts().size(), 1);
        QVERIFY(shop.prompter.progressTexts.isEmpty());
    }

    // Building indexes on a large table (first start after an upgrade) shows a note meanwhile;
    // a small table or an up-to-date database shows none.
    void largeTablesShowAProgressNote_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("shown");
        QTest::newRow("large, Thai") << "0" << 30 << true;
        QTest::newRow("large, English") << "1" << 30 << true;
        QTest::newRow("large, Lao") << "2" << 30 << true;
        QTest::newRow("small") << "0" << 10 << false;
    }
    void largeTablesShowAProgressNote()
    {
        QFETCH(QString, language);
        QFETCH(int, rows);
        QFETCH(bool, shown);
        TestShop shop(language);
        auto db = shop.connect();
        db->exec(QStringLiteral("DROP INDEX ix_product_pro_name"));
        // Each row gets a distinct number, so the unique index on PRO_NO is never at risk here.
        for (int i = 0; i < rows; ++i)
            db->exec(
                QStringLiteral("INSERT INTO product (PRO_NO, PRO_NAME) VALUES (:n, :m)"),
                {{QStringLiteral("n"), QStringLiteral("P%1").arg(i)}, {QStringLiteral("m"), QStringLiteral("name")}});
        shop.prompter.clear();
        // 20 is the row threshold: the 30-row cases exceed it and bring the note, the 10-row case
        // does not.
        const IndexUpkeep::Outcome outcome = IndexUpkeep::apply(*db, kIndexes, 20);
        QCOMPARE(outcome.created, QStringList{QStringLiteral("ix_product_pro_name")});
        QCOMPARE(outcome.progressShown, shown);
        // When shown, the note is set and then cleared with an empty string, so exactly two
        // progress texts are recorded.
        const QStringList expected = shown ? QStringList{IndexUpkeep::progressMessage(), QString()} : QStringList();
        QCOMPARE(shop.prompter.progressTexts, expected);
        if (shown)
            QVERIFY(!IndexUpkeep::progressMessage().isEmpty());
        // Progress notes go to progressTexts, not to the message list, which must stay empty.
        QVERIFY(shop.prompter.texts().isEmpty());
        // nothing missing: no note at all
        shop.prompter.progressTexts.clear();
        // A threshold of 0 would let any table qualify, yet nothing is missing now, so no note
        // appears: the note depends on actually building something.
        QVERIFY(IndexUpkeep::apply(*db, kIndexes, 0).created.isEmpty());
        QVERIFY(shop.prompter.progressTexts.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestIndexUpkeep)
#include "tst_indexupkeep.moc"
