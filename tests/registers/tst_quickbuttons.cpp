/*
 * Checks the quick-sale buttons, the product search and the customer favourites read, each test on
 * a fresh test shop database. ButtonAssignment keeps a fixed list of numbered button rows in
 * declare_product, checks the product code before saving, and copies a chosen picture into its
 * picture folder under the button code. QuickButtonsTable turns a button code back into a product
 * code that a QuickPosSession then sells. ProductSearch::build turns typed brand, model, use-for
 * and name texts into a statement with bound values, and run executes the search.
 */
#include "../pos/QuickPosFixture.h"
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Paths.h"
#include "pos/CustomerFavourites.h"
#include "pos/ProductSearch.h"
#include "pos/QuickButtonsTable.h"
#include "pos/QuickPosSession.h"
#include "pos/QuickPosSettings.h"
#include "pricing/PricingScale.h"
#include "registers/ButtonAssignment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

using namespace QuickPosFixture;

namespace {

// Makes the folder if needed and saves an 8×8 single-colour JPG, so the picture tests have real
// files whose bytes can be compared.
QString writePicture(const QString &path, Qt::GlobalColor colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "JPG");
    return path;
}

// Returns an empty array when the file cannot be opened.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestQuickButtons : public QObject
{
    Q_OBJECT

private slots:
    void assignClearAndSell()
    {
        TestShop shop;
        auto db = shop.connect();
        addProduct(*db, {QStringLiteral("8850001"), QStringLiteral("Green tea"), 15});
        addProduct(*db, {QStringLiteral("8850002"), QStringLiteral("Coffee"), 25});
        ButtonAssignment buttons(*db);
        using S = ButtonAssignment::SaveOutcome::Status;
        // Button codes are three-digit text; "005" is the fifth row, index 4, in rows().
        QCOMPARE(int(buttons.save(QStringLiteral("005"), QStringLiteral("Tea"), QStringLiteral("8850001")).status),
                 int(S::Saved));
        QCOMPARE(int(buttons.save(QStringLiteral("006"), QStringLiteral("Coffee"), QStringLiteral("8850002")).status),
                 int(S::Saved));
        // Clearing a button reports the same Saved status as a save.
        QCOMPARE(int(buttons.clear(QStringLiteral("006")).status), int(S::Saved));

        const QList<ButtonRow> rows = buttons.rows();
        // rows() gives Count rows; missingRowInsertedOnSave shows a button with no table row is
        // still listed.
        QCOMPARE(rows.size(), ButtonAssignment::Count);
        QCOMPARE(rows.at(4).name, QStringLiteral("Tea"));
        QCOMPARE(rows.at(4).proNo, QStringLiteral("8850001"));
        QCOMPARE(rows.at(4).proName, QStringLiteral("Green tea"));
        // The picture name is the button code plus .jpg.
        QCOMPARE(rows.at(4).picture, QStringLiteral("005.jpg"));
        // A cleared button goes back to the placeholder name, no product and temp.jpg.
        QCOMPARE(rows.at(5).name, QStringLiteral("ว่าง"));
        QCOMPARE(rows.at(5).proNo, QString());
        QCOMPARE(rows.at(5).picture, QStringLiteral("temp.jpg"));

        // The counter sells through the buttons.
        QCOMPARE(QuickButtonsTable::productOf(*db, QStringLiteral("005")).value_or(QString()),
                 QStringLiteral("8850001"));
        // productOf returns an empty optional for a button with no product.
        QVERIFY(!QuickButtonsTable::productOf(*db, QStringLiteral("006")));
        // Set on the shared AppContext singleton before the session is built, and it stays set for
        // the rest of the process.
        AppContext::instance().salesNo = QStringLiteral("S01");
        const QuickPosSettings settings = QuickPosSettings::load(*db);
        QuickPosSession session(*db, settings, settings.kindFor(1), PricingScale::load(*db).thresholds);
        // The customer is taken and a bill opened before any product is added.
        QCOMPARE(int(session.takeCustomer(QStringLiteral("0"))), int(QuickPosSession::CustomerStatus::Found));
        QCOMPARE(int(session.openBill().status), int(QuickPosSession::OpenOutcome::Status::Opened));
        const QString code = *QuickButtonsTable::productOf(*db, QStringLiteral("005"));
        // Adds 2 of the product the button maps to; the count below finds that line on the
        // session's bill.
        QCOMPARE(int(session.addProduct(code, QStringLiteral("2"), QStringLiteral("0")).status),
                 int(QuickPosSession::AddOutcome::Status::Added));
        QCOMPARE(count(*db,
                       QStringLiteral(
                           "SELECT COUNT(*) FROM invoice1 WHERE inv_no = :b AND pro_no = '8850001' AND pro_qty = 2"),
                       {{QStringLiteral("b"), session.billNo()}}),
                 1);
    }

    void unknownProductRefused()
    {
        TestShop shop;
        auto db = shop.connect();
        ButtonAssignment buttons(*db);
        const QList<ButtonRow> before = buttons.rows();
        // An unknown product is refused and the button row keeps its old name.
        QCOMPARE(int(buttons.save(QStringLiteral("001"), QStringLiteral("X"), QStringLiteral("NOPE")).status),
                 int(ButtonAssignment::SaveOutcome::Status::UnknownProduct));
        QCOMPARE(buttons.rows().at(0).name, before.at(0).name);
        // There are 28 buttons here, so "029" is BadButton even with an empty product code.
        QCOMPARE(int(buttons.save(QStringLiteral("029"), QStringLiteral("X"), QString()).status),
                 int(ButtonAssignment::SaveOutcome::Status::BadButton));
    }

    void missingRowInsertedOnSave()
    {
        TestShop shop;
        auto db = shop.connect();
        addProduct(*db, {QStringLiteral("P3"), QStringLiteral("Water"), 10});
        // Deleting the row for 003 checks that rows() still lists all 28 buttons in code order,
        // with the missing one marked not stored.
        db->exec(QStringLiteral("DELETE FROM declare_product WHERE de_no = '003'"));
        ButtonAssignment buttons(*db);
        QList<ButtonRow> rows = buttons.rows();
        QCOMPARE(rows.size(), 28);
        QVERIFY(!rows.at(2).stored);
        QCOMPARE(rows.at(2).code, QStringLiteral("003"));
        QCOMPARE(rows.at(3).code, QStringLiteral("004"));
        // Saving a button whose row is missing inserts the row, bringing the table back to 28
        // rows.
        QCOMPARE(int(buttons.save(QStringLiteral("003"), QStringLiteral("Water"), QStringLiteral("P3")).status),
                 int(ButtonAssignment::SaveOutcome::Status::Saved));
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM declare_product")), 28);
        rows = buttons.rows();
        QVERIFY(rows.at(2).stored);
        QCOMPARE(rows.at(2).proNo, QStringLiteral("P3"));
        // The inserted row gets its show field set to the button code.
        QCOMPARE(rows.at(2).show, QStringLiteral("003"));
    }

    void pictureCopiedOnSave()
    {
        TestShop shop;
        auto db = shop.connect();
        addProduct(*db, {QStringLiteral("P1"), QStringLiteral("Tea"), 10});
        ButtonAssignment buttons(*db);
        // The source lies outside the picture folder, under the shop root.
        const QString source = writePicture(shop.root() + QStringLiteral("/pictures/tea.jpg"), Qt::red);
        // The copy lands in the picture folder under the button code, 002.jpg, and must not exist
        // before the save.
        const QString target = ButtonAssignment::pictureFolder() + QStringLiteral("002.jpg");
        QVERIFY(!QFile::exists(target));
        QCOMPARE(int(buttons.save(QStringLiteral("002"), QStringLiteral("Tea"), QStringLiteral("P1"), source).status),
                 int(ButtonAssignment::SaveOutcome::Status::Saved));
        QCOMPARE(bytesOf(target), bytesOf(source));
        ButtonRow row = buttons.rows().at(1);
        QCOMPARE(ButtonAssignment::picturePath(row).value_or(QString()), target);
        // Saving the picture onto itself keeps it.
        QCOMPARE(int(buttons.save(QStringLiteral("002"), QStringLiteral("Tea"), QStringLiteral("P1"), target).status),
                 int(ButtonAssignment::SaveOutcome::Status::Saved));
        QCOMPARE(bytesOf(target), bytesOf(source));
        // A refused save copies nothing.
        const QString other = writePicture(shop.root() + QStringLiteral("/pictures/other.jpg"), Qt::blue);
        QCOMPARE(int(buttons.save(QStringLiteral("002"), QStringLiteral("Tea"), QStringLiteral("NOPE"), other).status),
                 int(ButtonAssignment::SaveOutcome::Status::UnknownProduct));
        QCOMPARE(bytesOf(target), bytesOf(source));
        // A stored picture name that would leave the folder shows nothing.
        row.picture = QStringLiteral("../data.s3db");
        // picturePath returns no path for a name with a parent step.
        QVERIFY(!ButtonAssignment::picturePath(row));
    }

    // Each row lists the columns expected as LIKE conditions and the codes expected, in order,
    // from the three products that searchConditions inserts. Brand "Hon" finds both Honda rows;
    // use-for "brake" finds "rear brake" and "front brake"; name "chain" finds only Drive chain.
    // any = true joins the conditions with OR, so Yamaha brand or "chain" in the name gives A1 and
    // B1.
    void searchConditions_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("useFor");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("any");
        QTest::addColumn<QStringList>("fragments");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("brand only") << "Hon"
                                    << ""
                                    << ""
                                    << "" << false << QStringList{"pro_brand"} << QStringList{"A1", "A2"};
        QTest::newRow("brand and model") << "Honda"
                                         << "Wave"
                                         << ""
                                         << "" << false << QStringList{"pro_brand", "pro_type"} << QStringList{"A1"};
        QTest::newRow("use-for inside the text")
            << ""
            << ""
            << "brake"
            << "" << false << QStringList{"pro_function"} << QStringList{"A2", "B1"};
        QTest::newRow("name contains") << ""
                                       << ""
                                       << ""
                                       << "chain" << false << QStringList{"pro_name"} << QStringList{"A1"};
        QTest::newRow("or") << "Yamaha"
                            << ""
                            << ""
                            << "chain" << true << QStringList{"pro_brand", "pro_name"} << QStringList{"A1", "B1"};
        // A typed % finds nothing, so it is matched as a character, not as a wildcard.
        QTest::newRow("typed percent is literal") << "%"
                                                  << ""
                                                  << ""
                                                  << "" << false << QStringList{"pro_brand"} << QStringList{};
        // A NUL typed into a box is left out (a server refuses it inside a text).
        QTest::newRow("NUL left out") << QString(QStringLiteral("Hon") + QChar(0) + QStringLiteral("da")) << ""
                                      << QString(QStringLiteral("bra") + QChar(0)) << "" << false
                                      << QStringList{"pro_brand", "pro_function"} << QStringList{"A2"};
    }
    // In the NUL row the NULs are dropped, leaving brand "Honda" and use-for "bra"; B1 also has
    // "bra" in its use-for but is a Yamaha, so only A2 is found.
    void searchConditions()
    {
        QFETCH(QString, brand);
        QFETCH(QString, model);
        QFETCH(QString, useFor);
        QFETCH(QString, name);
        QFETCH(bool, any);
        QFETCH(QStringList, fragments);
        QFETCH(QStringList, codes);
        TestShop shop;
        auto db = shop.connect();
        db->exec(QStringLiteral("INSERT INTO product (pro_no, pro_name, pro_brand, pro_type, pro_function) VALUES "
                                "('A1', 'Drive chain', 'Honda', 'Wave 110', 'engine'), "
                                "('A2', 'Brake shoe', 'Honda', 'Click', 'rear brake'), "
                                "('B1', 'Brake cable', 'Yamaha', 'Fino', 'front brake')"));
        ProductSearchQuery q;
        q.brand = brand;
        q.model = model;
        q.useFor = useFor;
        q.name = name;
        q.any = any;
        // build takes the database's dialect, so the operator may be LIKE or ILIKE; the pattern
        // below accepts both.
        const std::optional<ProductSearch::Statement> s = ProductSearch::build(db->dialect(), q);
        QVERIFY(s);
        // Each column must appear as a condition exactly when the row lists it, and there is one
        // bound value per condition.
        for (const char *column : {"pro_brand", "pro_type", "pro_function", "pro_name", "pro_no"}) {
            const bool wanted = fragments.contains(QString::fromLatin1(column));
            QCOMPARE(s->sql.contains(QRegularExpression(QStringLiteral("\\b%1 I?LIKE :").arg(QLatin1String(column)))),
                     wanted);
        }
        QCOMPARE(s->binds.size(), fragments.size());
        // Typed texts are bound values, never part of the statement.
        for (const QString &typed : {brand, model, useFor, name}) {
            // For the % row this means the statement holds no % at all, so any wildcard has to be
            // in the bound values.
            if (!typed.isEmpty())
                QVERIFY(!s->sql.contains(typed));
        }
        QStringList found;
        // run executes the search; the first of each pair is the product code, compared in order.
        for (const auto &row : ProductSearch::run(*db, q))
            found << row.first;
        QCOMPARE(found, codes);
    }

    // The lists of the brand, model and use-for boxes follow a typed brand or model without its NULs.
    void searchListsLeaveOutNul()
    {
        TestShop shop;
        auto db = shop.connect();
        db->exec(QStringLiteral("INSERT INTO product (pro_no, pro_name, pro_brand, pro_type, pro_function) VALUES "
                                "('A1', 'Drive chain', 'Honda', 'Wave 110', 'engine'), "
                                "('A2', 'Brake shoe', 'Honda', 'Click', 'rear brake')"));
        const QString brand = QStringLiteral("Hon") + QChar(0) + QStringLiteral("da");
        // Models come back sorted, Click before Wave 110; usesFor takes brand then model.
        QCOMPARE(ProductSearch::models(*db, brand), (QStringList{QStringLiteral("Click"), QStringLiteral("Wave 110")}));
        QCOMPARE(ProductSearch::usesFor(*db, brand, QStringLiteral("Cl") + QChar(0) + QStringLiteral("ick")),
                 QStringList{QStringLiteral("rear brake")});
    }

    void searchWithNothingTyped()
    {
        TestShop shop;
        auto db = shop.connect();
        // No statement is built for an empty query or for one whose only text is spaces.
        QVERIFY(!ProductSearch::build(db->dialect(), ProductSearchQuery{}));
        ProductSearchQuery blank;
        blank.brand = QStringLiteral("  ");
        QVERIFY(!ProductSearch::build(db->dialect(), blank));
    }

    void favourites()
    {
        TestShop shop;
        auto db = shop.connect();
        db->exec(QStringLiteral(
            "INSERT INTO customer (cust_no, cust_name, cust_favorite) VALUES ('C7', 'Malee', 'Jasmine rice')"));
        // An unknown customer code gives an empty name and favourite.
        const CustomerFavourites f = CustomerFavourites::read(*db, QStringLiteral("C7"));
        QCOMPARE(f.name, QStringLiteral("Malee"));
        QCOMPARE(f.favourite, QStringLiteral("Jasmine rice"));
        const CustomerFavourites none = CustomerFavourites::read(*db, QStringLiteral("C8"));
        QVERIFY(none.name.isEmpty() && none.favourite.isEmpty());
    }
};

QTEST_MAIN(TestQuickButtons)
#include "tst_quickbuttons.moc"
