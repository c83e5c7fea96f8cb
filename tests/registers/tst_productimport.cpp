#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "registers/ProductImport.h"

#include <QSqlQuery>
#include <QTest>

Q_DECLARE_METATYPE(ProductImport::Row::Refusal)
Q_DECLARE_METATYPE(ProductImport::Encoding)

namespace {

using Refusal = ProductImport::Row::Refusal;

QString productRows(Database &db)
{
    QStringList out;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT pro_no, pro_name, pro_unit, pro_sprice, pro_bprice FROM product ORDER BY pro_no"));
    while (q.next())
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString())
                   .arg(q.value(3).toDouble())
                   .arg(q.value(4).toDouble());
    return out.join(u';');
}

} // namespace

class TestProductImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { AppContext::instance().screenLanguage = QStringLiteral("1"); }

    void encoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ProductImport::Encoding>("encoding");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8") << QByteArray("\xe0\xb8\x82\xe0\xb9\x89\xe0\xb8\xb2\xe0\xb8\xa7")
                               << ProductImport::Encoding::Utf8 << QStringLiteral("ข้าว");
        QTest::newRow("UTF-8 with a byte-order mark")
            << QByteArray("\xef\xbb\xbf\xe0\xb8\x82\xe0\xb9\x89\xe0\xb8\xb2\xe0\xb8\xa7")
            << ProductImport::Encoding::Utf8 << QStringLiteral("ข้าว");
        QTest::newRow("Windows-874") << QByteArray("\xa2\xe9\xd2\xc7") << ProductImport::Encoding::Windows874
                                     << QStringLiteral("ข้าว");
        QTest::newRow("Windows-874 quotes")
            << QByteArray("\x93\xa1\x94") << ProductImport::Encoding::Windows874 << QStringLiteral("“ก”");
        QTest::newRow("plain ASCII") << QByteArray("code,name") << ProductImport::Encoding::Utf8
                                     << QStringLiteral("code,name");
    }
    void encoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(ProductImport::Encoding, encoding);
        QFETCH(QString, text);
        ProductImport::Encoding found = ProductImport::Encoding::Utf8;
        QCOMPARE(ProductImport::decode(bytes, &found), text);
        QCOMPARE(found, encoding);
    }

    void headers_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("field");
        QTest::newRow("Thai code") << "รหัสสินค้า" << int(ProductImport::Field::Code);
        QTest::newRow("English code, case and blanks") << " Product Code " << int(ProductImport::Field::Code);
        QTest::newRow("Thai name") << "ชื่อสินค้า" << int(ProductImport::Field::Name);
        QTest::newRow("Thai price") << "ราคาขาย" << int(ProductImport::Field::Price);
        QTest::newRow("English cost") << "Cost" << int(ProductImport::Field::Cost);
        QTest::newRow("Thai opening quantity") << "ยอดยกมา" << int(ProductImport::Field::Quantity);
        QTest::newRow("unknown") << "colour" << -1;
    }
    void headers()
    {
        QFETCH(QString, header);
        QFETCH(int, field);
        const auto f = ProductImport::fieldFor(header);
        QCOMPARE(f ? int(*f) : -1, field);
    }

    // Each refused row is marked with its reason; the others are accepted.
    void preview_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<Refusal>("refusal");
        QTest::addColumn<QString>("reason");
        QTest::newRow("sound row") << "B1,Sugar,kg,25.50,20" << Refusal::None << "";
        QTest::newRow("quoted name with a comma") << "B1,\"Sugar, white\",kg,25.50,20" << Refusal::None << "";
        QTest::newRow("thousands separator") << "B1,Sugar,kg,\"1,250.00\",20" << Refusal::None << "";
        QTest::newRow("missing code") << " ,Sugar,kg,25,20" << Refusal::MissingCode << "no product code";
        QTest::newRow("duplicate code in the file")
            << "A1,Again,kg,25,20" << Refusal::DuplicateCode << "code repeated in the file";
        QTest::newRow("duplicate code, other letter case")
            << "a1,Again,kg,25,20" << Refusal::DuplicateCode << "code repeated in the file";
        QTest::newRow("price not a number")
            << "B1,Sugar,kg,abc,20" << Refusal::PriceNotNumber << "price is not a number";
        QTest::newRow("negative cost") << "B1,Sugar,kg,25,-3" << Refusal::PriceNotNumber << "cost is not a number";
        QTest::newRow("code too long") << "B1234567890123456,Sugar,kg,25,20" << Refusal::TextTooLong
                                       << "code is too long";
        QTest::newRow("name too long") << QStringLiteral("B1,%1,kg,25,20").arg(QString(51, u'x'))
                                       << Refusal::TextTooLong << "name is too long";
        QTest::newRow("unit too long") << "B1,Sugar,kilograms!!,25,20" << Refusal::TextTooLong << "unit is too long";
    }
    void preview()
    {
        QFETCH(QString, row);
        QFETCH(Refusal, refusal);
        QFETCH(QString, reason);
        const QString text = QStringLiteral("code,name,unit,price,cost\nA1,Rice,bag,100,80\n") + row + u'\n';
        const ProductImport::Preview p = ProductImport::preview(text, {});
        QVERIFY(p.hasCodeColumn);
        QVERIFY(!p.hasQuantityColumn);
        QCOMPARE(p.rows.size(), 2);
        QVERIFY(p.rows.first().accepted());
        const ProductImport::Row &r = p.rows.at(1);
        QCOMPARE(r.line, 3);
        QCOMPARE(r.refusal, refusal);
        QCOMPARE(ProductImport::refusalText(r), reason);
    }

    // The accepted rows are written together; an existing code is skipped or updated.
    void import_data()
    {
        QTest::addColumn<bool>("update");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("updated");
        QTest::addColumn<int>("skipped");
        QTest::newRow("skip existing") << false << "A1|Old rice|bag|90|70;B1|Sugar|kg|25.5|20;C1|ข้าวเหนียว|ถุง|45|0" << 2
                                       << 0 << 1;
        QTest::newRow("update existing") << true << "A1|Rice|bag|100|80;B1|Sugar|kg|25.5|20;C1|ข้าวเหนียว|ถุง|45|0" << 2
                                         << 1 << 0;
    }
    void import()
    {
        QFETCH(bool, update);
        QFETCH(QString, stored);
        QFETCH(int, inserted);
        QFETCH(int, updated);
        QFETCH(int, skipped);
        TestShop shop;
        auto db = shop.connect();
        db->exec(QStringLiteral("INSERT INTO product (pro_no, pro_name, pro_unit, pro_sprice, pro_bprice)"
                                " VALUES ('A1', 'Old rice', 'bag', 90, 70)"));
        const QString text = QStringLiteral("รหัสสินค้า,ชื่อสินค้า,หน่วย,ราคาขาย,ราคาทุน\r\n"
                                            "a1,Rice,bag,100,80\r\nB1,Sugar,kg,25.50,20\r\nC1,ข้าวเหนียว,ถุง,45,\r\n"
                                            ",No code,kg,1,1\r\nD1,Bad price,kg,x,1\r\n");
        const ProductImport::Preview p = ProductImport::preview(text, ProductImport::storedCodes(*db));
        QCOMPARE(p.rows.size(), 5);
        QCOMPARE(p.accepted(), 3);
        QVERIFY(p.rows.first().exists);
        const ProductImport::Outcome out =
            ProductImport::import(*db, p, update ? ProductImport::Existing::Update : ProductImport::Existing::Skip);
        QVERIFY2(out.ok, qPrintable(out.error));
        QCOMPARE(out.inserted, inserted);
        QCOMPARE(out.updated, updated);
        QCOMPARE(out.skipped, skipped);
        QCOMPARE(productRows(*db), stored);
    }

    // A write that fails part-way (the update of the second row) leaves no row of the file behind.
    void allOrNone()
    {
        TestShop shop;
        auto db = shop.connect();
        db->exec(QStringLiteral("INSERT INTO product (pro_no, pro_name) VALUES ('A1', 'Old rice')"));
        TestShop::refuseWrites(*db, QStringLiteral("product"), QStringLiteral("UPDATE"), QStringLiteral("refused"));
        const ProductImport::Preview p =
            ProductImport::preview(QStringLiteral("code,name\nB1,Sugar\nA1,Rice\n"), ProductImport::storedCodes(*db));
        QCOMPARE(p.accepted(), 2);
        const ProductImport::Outcome out = ProductImport::import(*db, p, ProductImport::Existing::Update);
        QVERIFY(!out.ok);
        QVERIFY(out.error.contains(QStringLiteral("refused")));
        QCOMPARE(out.inserted, 0);
        QCOMPARE(productRows(*db), QStringLiteral("A1|Old rice||0|0"));
    }
};

QTEST_GUILESS_MAIN(TestProductImport)
#include "tst_productimport.moc"
