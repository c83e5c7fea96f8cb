/*
 * Checks the product CSV import from raw bytes to stored rows. CsvImport::decode turns file bytes
 * into text and reports the encoding it chose, and ProductImport::columnFor maps each heading to a
 * field. ProductImport::preview then reads the text into rows, each accepted or refused with a
 * reason. ProductImport::import writes the accepted rows of a preview in one go, skipping or
 * updating products already stored, and also writes one stock receipt numbered from the series
 * when the file carries opening quantities. Each test calls preview before import, passing
 * storedCodes of the same database so rows for stored products are flagged as existing.
 */
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/NumberSeries.h"
#include "registers/ProductImport.h"
#include "stock/StockCard.h"
#include "stock/StockModel.h"

#include <QSqlQuery>
#include <QTest>

// Registering the two enums as metatypes lets them serve as QTest data columns and be read back
// with QFETCH.
Q_DECLARE_METATYPE(CsvImport::Row::Refusal)
Q_DECLARE_METATYPE(CsvImport::Encoding)

namespace {

using Refusal = CsvImport::Row::Refusal;
using CsvImport::Encoding;

// Renders every product as code|name|unit|price|cost, sorted by code and joined with semicolons,
// so a whole table compares as one string. Prices go through QString::arg(double), which prints
// the shortest form: 25.50 becomes 25.5 and 100 stays 100. A null unit prints empty and a null
// price prints 0, giving A1|Old rice||0|0.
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
    // The expected refusal reasons and progress notes below are the English texts that this screen
    // language gives.
    void initTestCase() { AppContext::instance().screenLanguage = QStringLiteral("1"); }
    // A shop of an earlier test may have left another screen language.
    void init() { AppContext::instance().screenLanguage = QStringLiteral("1"); }

    // Each row pairs raw file bytes with the text decode must return and the encoding it must
    // report.
    void encoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<CsvImport::Encoding>("encoding");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8") << QByteArray("\xe0\xb8\x82\xe0\xb9\x89\xe0\xb8\xb2\xe0\xb8\xa7") << Encoding::Utf8
                               << QStringLiteral("ข้าว");
        // The expected text is the same as in the row before, so a leading byte-order mark must be
        // dropped, not kept as a character.
        QTest::newRow("UTF-8 with a byte-order mark")
            << QByteArray("\xef\xbb\xbf\xe0\xb8\x82\xe0\xb9\x89\xe0\xb8\xb2\xe0\xb8\xa7") << Encoding::Utf8
            << QStringLiteral("ข้าว");
        // These bytes must be recognised as Windows-874 and reported so through the out-parameter.
        QTest::newRow("Windows-874") << QByteArray("\xa2\xe9\xd2\xc7") << Encoding::Windows874 << QStringLiteral("ข้าว");
        // Quote marks of this code page must come out as the curly quotes in the expected text.
        QTest::newRow("Windows-874 quotes")
            << QByteArray("\x93\xa1\x94") << Encoding::Windows874 << QStringLiteral("“ก”");
        // Pure ASCII reads the same in both encodings; UTF-8 is the one expected to be reported
        // for it.
        QTest::newRow("plain ASCII") << QByteArray("code,name") << Encoding::Utf8 << QStringLiteral("code,name");
    }
    void encoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Encoding, encoding);
        QFETCH(QString, text);
        // Preset to Utf8, so the Windows-874 rows pass only if decode writes the encoding it
        // found.
        Encoding found = Encoding::Utf8;
        QCOMPARE(CsvImport::decode(bytes, &found), text);
        QCOMPARE(found, encoding);
    }

    // columnFor must match headings in Thai or English, ignoring letter case and surrounding
    // blanks. It must let several headings name one field, as the three Quantity rows show, and
    // return -1 for a heading it does not know.
    void headers_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("field");
        QTest::newRow("Thai code") << "รหัสสินค้า" << int(ProductImport::Code);
        QTest::newRow("English code, case and blanks") << " Product Code " << int(ProductImport::Code);
        QTest::newRow("Thai name") << "ชื่อสินค้า" << int(ProductImport::Name);
        QTest::newRow("Thai price") << "ราคาขาย" << int(ProductImport::Price);
        QTest::newRow("English cost") << "Cost" << int(ProductImport::Cost);
        QTest::newRow("Thai opening quantity") << "ยอดยกมา" << int(ProductImport::Quantity);
        QTest::newRow("Thai quantity") << "จำนวน" << int(ProductImport::Quantity);
        QTest::newRow("English opening stock") << "Opening_Stock" << int(ProductImport::Quantity);
        QTest::newRow("English lot") << "Lot No." << int(ProductImport::Lot);
        QTest::newRow("Thai expiry") << "วันหมดอายุ" << int(ProductImport::Expiry);
        QTest::newRow("English expiry") << "Expiry date" << int(ProductImport::Expiry);
        QTest::newRow("unknown") << "colour" << -1;
    }
    void headers()
    {
        QFETCH(QString, header);
        QFETCH(int, field);
        QCOMPARE(ProductImport::columnFor(header), field);
    }

    // Each refused row is marked with its reason; the others are accepted.
    void preview_data()
    {
        // Each row becomes the third line of a file whose second line is an accepted A1 row, so
        // the duplicate rows collide with that A1.
        QTest::addColumn<QString>("row");
        QTest::addColumn<Refusal>("refusal");
        QTest::addColumn<QString>("reason");
        QTest::newRow("sound row") << "B1,Sugar,kg,25.50,20" << Refusal::None << "";
        QTest::newRow("quoted name with a comma") << "B1,\"Sugar, white\",kg,25.50,20" << Refusal::None << "";
        // A quoted price with a thousands separator is read as 1250, not split at its comma into
        // two cells.
        QTest::newRow("thousands separator") << "B1,Sugar,kg,\"1,250.00\",20" << Refusal::None << "";
        QTest::newRow("missing code") << " ,Sugar,kg,25,20" << Refusal::MissingCode << "no code";
        // Duplicates are found within the file alone here, since the preview is given no stored
        // codes.
        QTest::newRow("duplicate code in the file")
            << "A1,Again,kg,25,20" << Refusal::DuplicateCode << "code repeated in the file";
        // Codes are compared without letter case: a1 repeats A1.
        QTest::newRow("duplicate code, other letter case")
            << "a1,Again,kg,25,20" << Refusal::DuplicateCode << "code repeated in the file";
        QTest::newRow("price not a number") << "B1,Sugar,kg,abc,20" << Refusal::NotNumber << "price is not a number";
        // A negative cost is refused with the same NotNumber reason as text that is no number.
        QTest::newRow("negative cost") << "B1,Sugar,kg,25,-3" << Refusal::NotNumber << "cost is not a number";
        // A 17-character code is over the code limit, while the two-character B1 of the other rows
        // passes.
        QTest::newRow("code too long") << "B1234567890123456,Sugar,kg,25,20" << Refusal::TextTooLong
                                       << "code is too long";
        // A 51-character name is over the name limit, while the five-character Sugar passes.
        QTest::newRow("name too long") << QStringLiteral("B1,%1,kg,25,20").arg(QString(51, u'x'))
                                       << Refusal::TextTooLong << "name is too long";
        // An 11-character unit is refused, while kg passes.
        QTest::newRow("unit too long") << "B1,Sugar,kilograms!!,25,20" << Refusal::TextTooLong << "unit is too long";
    }
    void preview()
    {
        QFETCH(QString, row);
        QFETCH(Refusal, refusal);
        QFETCH(QString, reason);
        // Heading, an accepted A1 row, then the row under test, each ending in a newline.
        const QString text = QStringLiteral("code,name,unit,price,cost\nA1,Rice,bag,100,80\n") + row + u'\n';
        const CsvImport::Preview p = ProductImport::preview(text, {});
        QVERIFY(p.hasCodeColumn());
        QVERIFY(!p.has(ProductImport::Quantity));
        // The heading is not a row; rows holds only the two data lines.
        QCOMPARE(p.rows.size(), 2);
        QVERIFY(p.rows.first().accepted());
        const CsvImport::Row &r = p.rows.at(1);
        QCOMPARE(r.line, 3);
        QCOMPARE(r.refusal, refusal);
        // refusalText gives the empty string for an accepted row and the reason for a refused one.
        QCOMPARE(CsvImport::refusalText(r), reason);
    }

    // The accepted rows are written together; an existing code is skipped or updated.
    void import_data()
    {
        // stored is the whole product table after the import, as productRows prints it. A1 is
        // stored as Old rice before the import; Skip leaves it at 90 and 70, while Update writes
        // Rice at 100 and 80 from the file. B1 and C1 are inserted either way, and C1's blank cost
        // is stored as 0.
        QTest::addColumn<bool>("update");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("updated");
        QTest::addColumn<int>("skipped");
        // Skip: 2 inserted (B1, C1), 0 updated, 1 skipped (A1); the two refused file rows are
        // counted in none of these.
        QTest::newRow("skip existing") << false << "A1|Old rice|bag|90|70;B1|Sugar|kg|25.5|20;C1|ข้าวเหนียว|ถุง|45|0" << 2
                                       << 0 << 1;
        // Update: the stored code keeps its letter case A1, though the file wrote a1.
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
        // The stored A1 makes the file's a1 row an existing product.
        db->exec(QStringLiteral("INSERT INTO product (pro_no, pro_name, pro_unit, pro_sprice, pro_bprice)"
                                " VALUES ('A1', 'Old rice', 'bag', 90, 70)"));
        // Thai headings and CRLF line ends; of the five data rows, the one without a code and the
        // one with price x are refused, leaving 3 accepted.
        const QString text = QStringLiteral("รหัสสินค้า,ชื่อสินค้า,หน่วย,ราคาขาย,ราคาทุน\r\n"
                                            "a1,Rice,bag,100,80\r\nB1,Sugar,kg,25.50,20\r\nC1,ข้าวเหนียว,ถุง,45,\r\n"
                                            ",No code,kg,1,1\r\nD1,Bad price,kg,x,1\r\n");
        // storedCodes of the same database lets preview flag a1 as existing despite its letter
        // case.
        const CsvImport::Preview p = ProductImport::preview(text, ProductImport::storedCodes(*db));
        QCOMPARE(p.rows.size(), 5);
        QCOMPARE(p.accepted(), 3);
        QVERIFY(p.rows.first().exists);
        // The Existing choice decides only what happens to rows flagged as existing.
        const CsvImport::Outcome out =
            ProductImport::import(*db, p, update ? CsvImport::Existing::Update : CsvImport::Existing::Skip);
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
        // From here any UPDATE of product fails with the message refused.
        TestShop::refuseWrites(*db, QStringLiteral("product"), QStringLiteral("UPDATE"), QStringLiteral("refused"));
        // B1 is new and comes first, A1 is stored and comes second, so the update of A1 fails
        // after B1 has been written.
        const CsvImport::Preview p =
            ProductImport::preview(QStringLiteral("code,name\nB1,Sugar\nA1,Rice\n"), ProductImport::storedCodes(*db));
        QCOMPARE(p.accepted(), 2);
        const CsvImport::Outcome out = ProductImport::import(*db, p, CsvImport::Existing::Update);
        QVERIFY(!out.ok);
        QVERIFY(out.error.contains(QStringLiteral("refused")));
        // Once the write fails, nothing is counted as inserted, and B1 is gone with the rest.
        QCOMPARE(out.inserted, 0);
        // A1 keeps its stored values; its null unit and prices print as empty, 0 and 0.
        QCOMPARE(productRows(*db), QStringLiteral("A1|Old rice||0|0"));
    }

    // Opening quantities: refused cells in a file with quantity, lot and expiry columns.
    void openingStockPreview_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("row");
        QTest::addColumn<Refusal>("refusal");
        QTest::addColumn<QString>("reason");
        // The first row opens product A1 with lot L1, and each tested row follows it in the same
        // file.
        const QString first = QStringLiteral("A1,Milk,25,5,L1,30/06/2027");
        QTest::newRow("sound row") << first << "B1,Milk,25,10,L2,31/12/2027" << Refusal::None << "";
        // A year of 2570 is read in the Buddhist era; openingStock shows such a year stored as
        // 2027, which is 543 years less.
        QTest::newRow("Buddhist-era expiry") << first << "B1,Milk,25,10,L2,31/12/2570" << Refusal::None << "";
        QTest::newRow("ISO expiry") << first << "B1,Milk,25,10,L2,2027-12-31" << Refusal::None << "";
        // A row that repeats a code with another lot adds a lot to that product, and it may leave
        // name and price blank.
        QTest::newRow("further lot of a product") << first << "A1,,,4,L2,31/12/2027" << Refusal::None << "";
        // When a product's first row is refused, its further lot rows take over that refusal and
        // its reason.
        QTest::newRow("further lot of a refused product")
            << "A1,Milk,cheap,5,L1,"
            << "A1,,,4,L2,31/12/2027" << Refusal::NotNumber << "price is not a number";
        QTest::newRow("quantity not a number")
            << first << "B1,Milk,25,ten,L2," << Refusal::NotNumber << "qty is not a number";
        // Negative quantities are refused as not a number.
        QTest::newRow("negative quantity")
            << first << "B1,Milk,25,-3,L2," << Refusal::NotNumber << "qty is not a number";
        // A day that does not exist in its month is refused just as plain text is.
        QTest::newRow("no such day") << first << "B1,Milk,25,1,L2,31/02/2027" << Refusal::BadDate
                                     << "expiry is not a date";
        QTest::newRow("not a date") << first << "B1,Milk,25,1,L2,soon" << Refusal::BadDate << "expiry is not a date";
        // Code and lot together must be unique, compared without letter case, so a1 with l1
        // repeats A1 with L1.
        QTest::newRow("same lot again") << first << "a1,Milk,25,4,l1," << Refusal::DuplicateCode
                                        << "code repeated in the file";
        // A 22-character lot is over the lot limit.
        QTest::newRow("lot too long") << first << "B1,Milk,25,1,L123456789012345678901," << Refusal::TextTooLong
                                      << "lot is too long";
    }
    void openingStockPreview()
    {
        QFETCH(QString, first);
        QFETCH(QString, row);
        QFETCH(Refusal, refusal);
        QFETCH(QString, reason);
        // The heading has a qty column, so this file carries opening quantities.
        const QString text = QStringLiteral("code,name,price,qty,lot,expiry\n") + first + u'\n' + row + u'\n';
        const CsvImport::Preview p = ProductImport::preview(text, {});
        QVERIFY(p.has(ProductImport::Quantity));
        QCOMPARE(p.rows.size(), 2);
        QCOMPARE(p.rows.at(1).refusal, refusal);
        QCOMPARE(CsvImport::refusalText(p.rows.at(1)), reason);
    }

    // The new products' opening quantities become one receipt of the import date: one posted line
    // per product and lot, so the stock, the lot costs and the stock card explain them. A product
    // stored already keeps its stock.
    void openingStock()
    {
        TestShop shop(QStringLiteral("1"));
        auto db = shop.connect();
        // OLD is stored as not stock-counted before the import; the file lists it with 8, which
        // must not reach its stock.
        db->exec(QStringLiteral("INSERT INTO product (pro_no, pro_name, pro_unit, pro_sprice, pro_bprice, cut_stock)"
                                " VALUES ('OLD', 'Old rice', 'bag', 90, 70, '0')"));
        // Highest receipt number of the series before the import, to show that the receipt gets a
        // new one.
        const QString before = NumberSeries::highestStored(*db, ProductImport::receiptKind);
        // M1 comes twice, with lots L1 and L2, and the L1 cost is quoted with a thousands
        // separator. S1 has stock without a lot, N1 has no quantity, and OLD is stored already.
        // The Buddhist-era expiry of L1 is stored 543 years earlier.
        const QString text = QStringLiteral("รหัสสินค้า,ชื่อสินค้า,หน่วย,ราคาขาย,ราคาทุน,ยอดยกมา,Lot No.,วันหมดอายุ\n"
                                            "M1,Milk,box,30,\"1,000.50\",12,L1,30/06/2570\n"
                                            "M1,,,,18,5,L2,31/12/2027\n"
                                            "S1,Salt,bag,10,6,20,,\n"
                                            "N1,Napkin,pack,5,3,,,\n"
                                            "OLD,Old rice,bag,95,70,8,,\n");
        const CsvImport::Preview p = ProductImport::preview(text, ProductImport::storedCodes(*db));
        QCOMPARE(p.accepted(), 5);
        // The second M1 row is marked as a repeat of the product, not as a product of its own.
        QVERIFY(p.rows.at(1).repeat);
        // OLD's row is accepted but carries a warning; its quantity does not reach the stock
        // below.
        QVERIFY(!p.rows.at(4).warning.isEmpty());
        QVERIFY(ProductImport::hasOpeningStock(p));
        // The receipt number is taken from the series before the import and passed in; the outcome
        // reports it as stockReceipt.
        const NumberSeries::Next next = NumberSeries::next(*db, ProductImport::receiptKind);
        QVERIFY(next.valid);
        const QDate day(2026, 3, 14);
        const CsvImport::Outcome out = ProductImport::import(*db, p, CsvImport::Existing::Update, next.number, day);
        QVERIFY2(out.ok, qPrintable(out.error));
        // Inserted counts products, not rows: M1, S1 and N1, with the repeat M1 row adding none.
        // OLD is the one update.
        QCOMPARE(out.inserted, 3);
        QCOMPARE(out.updated, 1);
        QCOMPARE(out.stockReceipt, next.number);
        QVERIFY(out.stockReceipt != before);

        // One receipt, in the series, dated the import date, its total the sum of its lines.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM order0")).toInt(), 1);
        QSqlQuery h = db->exec(QStringLiteral("SELECT inv_no, inv_date, sum_total FROM order0"));
        QVERIFY(h.next());
        QCOMPARE(h.value(0).toString(), out.stockReceipt);
        QCOMPARE(h.value(1).toString(), QStringLiteral("14/03/2026"));
        // 12 × 1000.5 + 5 × 18 + 20 × 6 = 12006 + 90 + 120 = 12216.
        QCOMPARE(h.value(2).toDouble(), 12 * 1000.5 + 5 * 18 + 20 * 6);
        // After the import the series' highest stored number is this receipt.
        QCOMPARE(NumberSeries::highestStored(*db, ProductImport::receiptKind), out.stockReceipt);
        // Products that came with stock are kept in stock; one without stays as a new product is.
        for (const auto &[code, tracked] : {std::pair{"M1", "1"}, std::pair{"S1", "1"}, std::pair{"N1", "0"}})
            QCOMPARE(db->scalar(QStringLiteral("SELECT cut_stock FROM product WHERE pro_no = :p"),
                                {{QStringLiteral("p"), QString::fromLatin1(code)}})
                         .toString(),
                     QString::fromLatin1(tracked));

        QStringList lines;
        // Lines are sorted by code and lot. N1 has no quantity and OLD is stored already, so
        // neither gets a line.
        QSqlQuery l = db->exec(QStringLiteral("SELECT pro_no, pro_name, attrib, exp_date, pro_qty, unit_price, stk_post"
                                              " FROM order1 WHERE inv_no = :n ORDER BY pro_no, attrib"),
                               {{QStringLiteral("n"), out.stockReceipt}});
        while (l.next())
            lines << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                         .arg(l.value(0).toString(), l.value(1).toString(), l.value(2).toString(),
                              l.value(3).toString())
                         .arg(l.value(4).toDouble())
                         .arg(l.value(5).toDouble())
                         .arg(l.value(6).toDouble());
        // The M1 L2 line carries the name Milk, though its file row left the name blank.
        QCOMPARE(lines, QStringList(
                            {"M1|Milk|L1|30/06/2027|12|1000.5|2", "M1|Milk|L2|31/12/2027|5|18|2", "S1|Salt|||20|6|2"}));

        // Stock follows the posted lines: 12 in L1 and 5 in L2 of M1, and 20 of S1. N1 has none,
        // and OLD stays at 0 though the file gave 8.
        StockModel stock(*db);
        QCOMPARE(stock.lotBalance("M1", "L1").toDouble(), 12.0);
        QCOMPARE(stock.lotBalance("M1", "L2").toDouble(), 5.0);
        QCOMPARE(stock.onHand("S1", "").toDouble(), 20.0);
        QCOMPARE(stock.onHand("N1", "").toDouble(), 0.0);
        QCOMPARE(stock.onHand("OLD", "").toDouble(), 0.0);
        // Lot costs come from the file's cost column, 18 for L2 and 1000.5 for L1.
        QCOMPARE(stock.receiptUnitCost("M1", "L2").toDouble(), 18.0);
        QCOMPARE(db->scalar(QStringLiteral("SELECT cost FROM lot_cost WHERE pro_no = 'M1' AND lot = 'L1'")).toDouble(),
                 1000.5);
        // The first lot the file gives for M1 becomes its default lot.
        QCOMPARE(db->scalar(QStringLiteral("SELECT lot_default FROM product WHERE pro_no = 'M1'")).toString(),
                 QStringLiteral("L1"));

        StockCard card(*db);
        // A stock card for M1 over the month that holds the import day.
        const StockCard::Result r = card.run("M1", "20260301", "20260331", {"0", "0"});
        QCOMPARE(r.lines, 2);
        QCOMPARE(r.rows.value(2, "INV_NO").toString(), out.stockReceipt);
        // The two receipt lines sit at rows 2 and 3 of the card: 12 + 5 = 17 in, which is also the
        // closing balance, since M1 has no other movement.
        QCOMPARE(r.rows.value(2, "QTY_IN").toDouble() + r.rows.value(3, "QTY_IN").toDouble(), 17.0);
        QCOMPARE(r.closing.toDouble(), 17.0);
    }

    // Importing the same file again adds no second receipt: its products are stored by then.
    void openingStockOnce()
    {
        TestShop shop;
        auto db = shop.connect();
        const QString text = QStringLiteral("code,name,quantity\nP1,Pen,3\n");
        // The first pass inserts P1 with 3 and writes a receipt. In the second pass storedCodes
        // already holds P1, so even Update adds no receipt.
        for (const auto existing : {CsvImport::Existing::Skip, CsvImport::Existing::Update}) {
            const CsvImport::Preview p = ProductImport::preview(text, ProductImport::storedCodes(*db));
            const NumberSeries::Next next = NumberSeries::next(*db, ProductImport::receiptKind);
            const CsvImport::Outcome out = ProductImport::import(*db, p, existing, next.number);
            QVERIFY2(out.ok, qPrintable(out.error));
        }
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM order0")).toInt(), 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT SUM(pro_qty) FROM order1")).toDouble(), 3.0);
    }

    // A failure anywhere (here the receipt's lines) leaves no product, no receipt and the series
    // as it was.
    void failingImportWritesNothing_data()
    {
        // Each row makes one kind of write fail: a receipt line, the receipt header, or the
        // product insert.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("event");
        QTest::newRow("receipt line refused") << "order1"
                                              << "INSERT";
        QTest::newRow("receipt header refused") << "order0"
                                                << "INSERT";
        QTest::newRow("product refused") << "product"
                                         << "INSERT";
    }
    void failingImportWritesNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, event);
        TestShop shop;
        auto db = shop.connect();
        // Reads the series column for the receipt kind from the first que row, where the series
        // keeps its number.
        const QString que = QStringLiteral("SELECT ") + NumberSeries::queColumn(ProductImport::receiptKind)
                            + QStringLiteral(" FROM que ORDER BY que_id LIMIT 1");
        const QString seriesBefore = db->scalar(que).toString();
        TestShop::refuseWrites(*db, table, event, QStringLiteral("refused"));
        const CsvImport::Preview p =
            ProductImport::preview(QStringLiteral("code,name,qty,lot,expiry\nP1,Pen,3,L1,01/01/2030\nP2,Ink,2,,\n"),
                                   ProductImport::storedCodes(*db));
        QCOMPARE(p.accepted(), 2);
        // A number is taken from the series first, yet the stored series must read as before once
        // the import fails.
        const NumberSeries::Next next = NumberSeries::next(*db, ProductImport::receiptKind);
        const CsvImport::Outcome out = ProductImport::import(*db, p, CsvImport::Existing::Skip, next.number);
        QVERIFY(!out.ok);
        QVERIFY2(out.error.contains(QStringLiteral("refused")), qPrintable(out.error));
        // Both products carry a quantity, so a full import would write products, a header and
        // lines; none of them may remain.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM product")).toInt(), 0);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM order0")).toInt(), 0);
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM order1")).toInt(), 0);
        QCOMPARE(db->scalar(que).toString(), seriesBefore);
    }

    // A large file tells how far the writing is, and takes the note away at the end.
    void progress()
    {
        TestShop shop(QStringLiteral("1"));
        auto db = shop.connect();
        QString text = QStringLiteral("code,name,price\n");
        for (int i = 0; i < 1200; ++i)
            text += QStringLiteral("C%1,Item %1,%2\n").arg(i).arg(i % 50);
        const CsvImport::Preview p = ProductImport::preview(text, {});
        QCOMPARE(p.accepted(), 1200);
        // Notes given before the import are dropped, so only the import's own notes are compared.
        shop.prompter.progressTexts.clear();
        const CsvImport::Outcome out = ProductImport::import(*db, p, CsvImport::Existing::Skip);
        QVERIFY2(out.ok, qPrintable(out.error));
        // A note after every 500 rows written (500 and 1000; 1200 is not a multiple), then an
        // empty text that clears it.
        QCOMPARE(shop.prompter.progressTexts,
                 QStringList({"Importing 500 / 1200 rows ...", "Importing 1000 / 1200 rows ...", QString()}));
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM product")).toInt(), 1200);
    }
};

// Runs without a GUI application, since nothing in these tests opens a window.
QTEST_GUILESS_MAIN(TestProductImport)
#include "tst_productimport.moc"
