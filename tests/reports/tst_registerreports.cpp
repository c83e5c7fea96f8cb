/*
 * Checks the customer, supplier and salesperson registers and the product list: each search mode
 * against seeded rows, Thai name order, how addresses are joined, on-hand quantities per product
 * and per lot, and the windows' search, click and export flow. Each test opens its own TestShop
 * and seeds tables with raw SQL through the helpers below. It then either runs the report object
 * and compares one column of its ReportRows, or drives the window and reads back the CSV written
 * to Paths::csvFolder(). In the window tests the seeding connection lives in its own block and is
 * released before the window is built.
 */
#include "TestShop.h"

#include "core/Database.h"
#include "core/Paths.h"
#include "reports/ProductList.h"
#include "reports/RegisterReport.h"
#include "reports/ui/ProductListWindow.h"
#include "reports/ui/RegisterReportWindow.h"
#include "rows/ReportRowsModel.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

void customer(Database &db, const QString &table, const QString &code, const QString &name, const QString &group,
              const QString &province, const QString &tel = QString(), const QString &fax = QString())
{
    db.exec(QStringLiteral("INSERT INTO %1 (cust_no, cust_name, cust_group, cust_add1, cust_add4, cust_tel, cust_fax)"
                           " VALUES (:c, :n, :g, '1 Road', :p, :t, :f)")
                .arg(table),
            {{"c", code}, {"n", name}, {"g", group}, {"p", province}, {"t", tel}, {"f", fax}});
}

// pro_total holds the keyed quantity. In the quantities test, P2 has no lines and reports exactly
// this value (3).
void product(Database &db, const QString &code, const QString &name, double keyed = 0, const QString &group = "G")
{
    db.exec(QStringLiteral("INSERT INTO product (pro_no, pro_name, pro_total, pro_group) VALUES (:p, :n, :t, :g)"),
            {{"p", code}, {"n", name}, {"t", keyed}, {"g", group}});
}

// Every line goes under one fixed document number. unit_price and pro_sprice both receive the same
// bound price. attrib holds the lot code and stk_post the posting flag.
void line(Database &db, const QString &table, const QString &code, const QString &lot, double qty, double post,
          double price = 0)
{
    db.exec(QStringLiteral("INSERT INTO %1 (inv_no, pro_no, attrib, pro_qty, stk_post, unit_price, pro_sprice)"
                           " VALUES ('TEST3000001', :p, :a, :q, :s, :u, :u)")
                .arg(table),
            {{"p", code}, {"a", lot}, {"q", qty}, {"s", post}, {"u", price}});
}

// Values come back as text in row order. A NULL value becomes "", which is how the seeded row with
// no code appears in the expected lists.
QStringList column(const ReportRows &rows, const QString &field)
{
    QStringList out;
    for (int i = 0; i < rows.rowCount(); ++i)
        out << rows.value(i, field).toString();
    return out;
}

// A missing file gives an empty list, so the size checks fail. Empty parts are dropped, so the
// count is one header line plus one line per row.
QStringList csvLines(const QString &name)
{
    QFile f(QDir(Paths::csvFolder()).filePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TestRegisterReports : public QObject
{
    Q_OBJECT
private slots:
    // The seven seeded codes are C1, C2, A1, A10, A1B, BA1 and one NULL, which shows as "".
    void search_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("search");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("codes");
        const int c = int(RegisterReport::Kind::Customers), s = int(RegisterReport::Kind::Suppliers);
        QTest::newRow("name equals") << c << int(RegisterReport::Name) << "สมชาย" << QStringList{"C1"};
        // "สม" starts both สมชาย (C1) and สมหญิง (C2).
        QTest::newRow("name begins, not contains")
            << c << int(RegisterReport::NameBegins) << "สม" << QStringList{"C1", "C2"};
        // BA1 contains "A1" but does not start with it, so it stays out.
        QTest::newRow("code begins A1") << c << int(RegisterReport::CodeBegins) << "A1"
                                        << QStringList{"A1", "A10", "A1B"};
        // No code starts with a literal "%". An empty result therefore shows the typed text is not
        // used as a wildcard.
        QTest::newRow("typed percent is literal") << c << int(RegisterReport::CodeBegins) << "%" << QStringList{};
        QTest::newRow("group") << c << int(RegisterReport::Group) << "2" << QStringList{"C2"};
        // เชียงใหม่ (C1) and เชียงราย (A10) begin with "เชียง", while ลำปาง and กรุงเทพ do not.
        QTest::newRow("province begins") << c << int(RegisterReport::ProvinceBegins) << "เชียง"
                                         << QStringList{"A10", "C1"};
        // A NUL typed into a filter is left out (a server refuses it inside a text).
        QTest::newRow("NUL left out of a name")
            << c << int(RegisterReport::Name) << QString(QStringLiteral("สมช") + QChar(0) + QStringLiteral("าย"))
            << QStringList{"C1"};
        QTest::newRow("NUL left out of a code")
            << s << int(RegisterReport::CodeBegins) << QString(QStringLiteral("A1") + QChar(0))
            << QStringList{"A1", "A10", "A1B"};
        QTest::newRow("all ignores the text")
            << c << int(RegisterReport::All) << "zz" << QStringList{"A1", "A10", "A1B", "BA1", "C1", "C2", ""};
        QTest::newRow("suppliers: all lists every row")
            << s << int(RegisterReport::All) << "C1" << QStringList{"A1", "A10", "A1B", "BA1", "C1", "C2", ""};
    }
    // The DELETE leaves only the seven rows seeded below. Both lists are sorted before comparing,
    // so only membership is tested here, not order.
    void search()
    {
        QFETCH(int, kind);
        QFETCH(int, search);
        QFETCH(QString, typed);
        QFETCH(QStringList, codes);
        TestShop shop;
        auto db = shop.connect();
        const QString table = kind == int(RegisterReport::Kind::Customers) ? "customer" : "supply";
        db->exec("DELETE FROM " + table);
        customer(*db, table, "C1", "สมชาย", "1", "เชียงใหม่");
        customer(*db, table, "C2", "สมหญิง", "2", "ลำปาง");
        customer(*db, table, "A1", "x", "1", "กรุงเทพ");
        customer(*db, table, "A10", "y", "1", "เชียงราย");
        customer(*db, table, "A1B", "z", "1", "");
        customer(*db, table, "BA1", "w", "1", "");
        // The row without a code matches no name or code filter and appears only in All results.
        db->exec("INSERT INTO " + table + " (cust_no, cust_name) VALUES (NULL, 'ไม่มีรหัส')");
        RegisterReport report(*db, RegisterReport::Kind(kind));
        QStringList got = column(report.run(search, typed, RegisterReport::ByCode), "CUST_NO");
        got.sort();
        codes.sort();
        QCOMPARE(got, codes);
    }

    // The expected list is Thai dictionary order, which skips the leading vowels เ and ไ. Plain
    // code-point order would instead give กา, ขนม, เขียว, ไก่, because เ (U+0E40) and ไ (U+0E44)
    // come after ก and ข.
    void nameOrderIsThai()
    {
        TestShop shop;
        auto db = shop.connect();
        db->exec("DELETE FROM sale");
        for (const auto &[code, name] :
             {std::pair{"S1", "ไก่"}, std::pair{"S2", "ขนม"}, std::pair{"S3", "เขียว"}, std::pair{"S4", "กา"}})
            db->exec("INSERT INTO sale (sale_no, sale_name) VALUES (:c, :n)", {{"c", code}, {"n", name}});
        RegisterReport report(*db, RegisterReport::Kind::SalesPersons);
        QCOMPARE(column(report.run(RegisterReport::All, {}, RegisterReport::ByName), "SALE_NAME"),
                 (QStringList{"กา", "ไก่", "ขนม", "เขียว"}));
    }

    // Empty parts are dropped together with their Tel./Fax. labels and extra spaces. So "1 Road",
    // "", "Lampang" gives "1 Road Lampang".
    void addressText_data()
    {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("text");
        QTest::newRow("all parts") << QStringList{"1 Road", "Muang", "Chiang Mai", "50000", "053", "054"}
                                   << "1 Road Muang Chiang Mai 50000 Tel. 053 Fax. 054";
        QTest::newRow("no telephone, no fax") << QStringList{"1 Road", "", "Lampang", "", "", ""} << "1 Road Lampang";
    }
    void addressText()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, text);
        QCOMPARE(RegisterReport::addressText(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]), text);
    }

    // The language code is handed to TestShop, and the expected CSV name depends on both the kind
    // and the language.
    void registerWindows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("file");
        QTest::newRow("customers, Thai") << int(RegisterReport::Kind::Customers) << "0"
                                         << "ทะเบียนลูกค้า.csv";
        QTest::newRow("suppliers, English") << int(RegisterReport::Kind::Suppliers) << "1"
                                            << "Report_Supply.csv";
        QTest::newRow("salespersons, Lao") << int(RegisterReport::Kind::SalesPersons) << "2"
                                           << "Report_Sale_Register.csv";
    }
    void registerWindows()
    {
        QFETCH(int, kind);
        QFETCH(QString, language);
        QFETCH(QString, file);
        TestShop shop(language);
        const bool sales = kind == int(RegisterReport::Kind::SalesPersons);
        {
            auto db = shop.connect();
            if (sales)
                db->exec(
                    "INSERT INTO sale (sale_no, sale_name, sale_add1, sale_tel) VALUES ('S9', 'Nok', '9 Road', '02')");
            else
                customer(*db, kind == 0 ? "customer" : "supply", "K9", "Nok", "1", "Lampang", "02");
        }
        RegisterReportWindow w{RegisterReport::Kind(kind)};
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The report button stays disabled while the grid is empty. It is enabled only after a
        // search finds a row.
        QCOMPARE(w.model()->rowCount(), 0); // the opening search looks for an empty name
        QVERIFY(!w.reportButton()->isEnabled());
        w.setChoice("searchBy", RegisterReport::CodeBegins);
        QTest::keyClicks(w.searchText(), sales ? "S" : "K");
        QTest::keyClick(w.searchText(), Qt::Key_Return);
        QCOMPARE(w.model()->rowCount(), 1);
        QVERIFY(w.reportButton()->isEnabled());
        const QString address = w.model()->rows()->value(0, "M_SUM_CUST_ADD1").toString();
        // The salesperson has only sale_add1 and sale_tel, giving "9 Road Tel. 02". The customer
        // adds its province: "1 Road Lampang Tel. 02".
        QCOMPARE(address, sales ? QStringLiteral("9 Road Tel. 02") : QStringLiteral("1 Road Lampang Tel. 02"));
        QVERIFY(w.exportCsv());
        const QStringList lines = csvLines(file);
        // Values are written in single quotes, one header line plus the one found row.
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.at(1).contains(sales ? "'S9'" : "'K9'"));
        QVERIFY(lines.at(1).contains("'" + address + "'"));
        const QString pdf = QDir(shop.root()).filePath("list.pdf");
        // Only the success of the PDF export is checked, not its content.
        QVERIFY(w.exportPdf(pdf));
        // Clicking a row copies the code into the search field.
        w.searchText()->clear();
        // The field is cleared first, so the text checked afterwards can only have come from the
        // click on row 0, column 1.
        QTest::mouseClick(w.grid()->viewport(), Qt::LeftButton, {},
                          w.grid()->visualRect(w.model()->index(0, 1)).center());
        QCOMPARE(w.searchText()->text(), sales ? QStringLiteral("S9") : QStringLiteral("K9"));
    }

    // The seeded products are A1, A10 and A1B (named "<code> name") and BA1 (มะม่วง).
    void productSearch_data()
    {
        QTest::addColumn<int>("search");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("code begins A1") << int(ProductList::CodeBegins) << "A1" << QStringList{"A1", "A10", "A1B"};
        QTest::newRow("code equals") << int(ProductList::Code) << "A1" << QStringList{"A1"};
        QTest::newRow("name contains") << int(ProductList::NameContains) << "มะ" << QStringList{"BA1"};
        // An unescaped "_" would match any one character and so every name. No name contains a
        // real underscore, so the result must be empty.
        QTest::newRow("underscore literal") << int(ProductList::NameContains) << "_" << QStringList{};
        QTest::newRow("all ignores text") << int(ProductList::All) << "zz" << QStringList{"A1", "A10", "A1B", "BA1"};
        // With the NUL removed, "A\0" + "10" becomes "A10", an exact code match.
        QTest::newRow("NUL left out") << int(ProductList::Code)
                                      << QString(QStringLiteral("A") + QChar(0) + QStringLiteral("10"))
                                      << QStringList{"A10"};
    }
    void productSearch()
    {
        QFETCH(int, search);
        QFETCH(QString, typed);
        QFETCH(QStringList, codes);
        TestShop shop;
        auto db = shop.connect();
        for (const char *c : {"A1", "A10", "A1B"})
            product(*db, c, QString::fromUtf8(c) + " name");
        product(*db, "BA1", "มะม่วง");
        ProductList list(*db);
        // The list is not sorted here, so the expected lists also fix the by-code order A1, A10,
        // A1B, BA1.
        QCOMPARE(column(list.run(search, typed, ProductList::ByCode), "PRO_NO"), codes);
    }

    void quantities()
    {
        TestShop shop;
        auto db = shop.connect();
        product(*db, "P1", "one", 5);
        product(*db, "P2", "two", 3); // no lines: its keyed quantity
        line(*db, "order1", "P1", "", 10, 2, 4.5);
        line(*db, "order1", "P1", "", 2, 0, 5.5); // not posted: counted for the product, not the lot
        line(*db, "order1", "P1", "L1", 4, 2, 6);
        line(*db, "order1", "P1", "L1", 1, 2, 7);
        line(*db, "invoice1", "P1", "", 3, 1);
        ProductList list(*db);
        const ReportRows rows = list.run(ProductList::All, {}, ProductList::ByCode);
        // P1: keyed 5 plus received 10 + 2 + 4 + 1, minus 3 sold, gives 19. The unposted line of 2
        // counts here.
        QCOMPARE(rows.value(0, "QTY_ON_HAND").toDouble(), 5 + 10 + 2 + 4 + 1 - 3.0);
        QCOMPARE(rows.value(1, "QTY_ON_HAND").toDouble(), 3.0);
        const ReportRows lots = list.lots("P1");
        QCOMPARE(column(lots, "ATTRIB"), (QStringList{"", "L1"})); // one row per lot
        // The lot "" gets 10 received minus 3 sold, giving 7. The unposted 2 and the keyed 5 are
        // not included. Lot L1 gets 4 + 1 = 5.
        QCOMPARE(lots.value(0, "QTY_ON_HAND").toDouble(), 7.0);
        QCOMPARE(lots.value(1, "QTY_ON_HAND").toDouble(), 5.0);
        // L1 has prices 6 and then 7, and the later line gives 7.
        QCOMPARE(lots.value(1, "UNIT_PRICE").toDouble(), 7.0); // the lot's latest receipt
    }

    void productListWindow()
    {
        // TestShop is given the language code "1".
        TestShop shop(QStringLiteral("1"));
        {
            auto db = shop.connect();
            product(*db, "P1", "เขียว", 1234.5);
            product(*db, "P2", "กา", 2);
            line(*db, "order1", "P1", "L1", 4, 2, 6);
        }
        ProductListWindow w;
        // Both exports stay disabled until process() has filled the grid.
        QVERIFY(!w.csvButton()->isEnabled());
        QVERIFY(!w.barcodeButton()->isEnabled());
        QVERIFY(w.process());
        QCOMPARE(w.model()->rowCount(), 2);
        // Rows come back in name order, so กา (P2) comes before เขียว (P1), and row 1 is P1.
        QCOMPARE(w.model()->rows()->value(0, "PRO_NAME").toString(), QStringLiteral("กา"));
        QVERIFY(w.barcodeButton()->isEnabled());
        w.grid()->selectRow(1);
        // Selecting P1 shows its lots, and P1 has only L1.
        QCOMPARE(w.lotsModel()->rowCount(), 1);
        QVERIFY(w.exportCsv());
        const QStringList full = csvLines("Report_Product.csv");
        QCOMPARE(full.size(), 3);
        QVERIFY(full.at(0).startsWith("'PRO_NO','PRO_NAME'"));
        QVERIFY(full.at(0).endsWith("'QTY_ON_HAND'"));
        // P1's last column is keyed 1234.5 plus the 4 received in lot L1, giving 1238.5.
        QVERIFY2(full.at(2).endsWith("'1238.5'"), qPrintable(full.at(2)));
        QVERIFY(w.exportBarcodeCsv());
        // The barcode file holds only code and name, in the same name order as the grid.
        QCOMPARE(csvLines("Report_Barcode.csv"), (QStringList{"'PRO_NO','PRO_NAME'", "'P2','กา'", "'P1','เขียว'"}));
        QVERIFY(w.exportPdf(QDir(shop.root()).filePath("products.pdf")));
    }
};

// Uses QTEST_MAIN rather than the GUI-less form because the tests build and click real widgets.
QTEST_MAIN(TestRegisterReports)
#include "tst_registerreports.moc"
