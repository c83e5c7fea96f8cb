/*
 * Tests Migration::copy, which moves a whole shop database between a SQLite file and a server
 * database, and the rankha-admin migrate command that wraps it. fill gives a shop products, one
 * invoice and invoice lines with one line deleted. dump turns every row into sorted text, and
 * copies are dumped and compared the same way. Product storage order, read through the dialect's
 * row-id column, is compared on its own. The server legs run only when TestShop::onServer() is
 * true, and the refusal test also checks that a refused copy leaves the source rows untouched.
 */
#include "TestShop.h"

#include "core/Database.h"
#include "core/Migration.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

// A shop moves between its file and a server and back with every row as it was.
namespace {

QString valueText(const QVariant &v)
{
    // Null gets a marker so it never equals an empty string, and doubles use 17 significant
    // digits, enough to tell any two distinct doubles apart, so a price that changed by one bit
    // shows in the dump.
    if (v.isNull())
        return QStringLiteral("<null>");
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 17);
    return v.toString();
}

// Every row of every table of the program, as sorted text (the storage-order column left out).
QStringList dump(Database &db)
{
    QStringList out;
    for (const QString &table : db.tableNames()) {
        // Tables under SQLite's reserved sqlite_ prefix belong to the engine, not to the program's
        // data, and are left out.
        if (table.startsWith(QLatin1String("sqlite_")))
            continue;
        QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM %1").arg(table));
        QStringList rows;
        while (q.next()) {
            const QSqlRecord rec = q.record();
            QStringList cells;
            for (int i = 0; i < rec.count(); ++i) {
                // Lower-cased so a column compares equal whatever case the engine reports its name
                // in; rankha_row is dropped here because storage order is compared through
                // productsInStorageOrder instead.
                const QString name = rec.fieldName(i).toLower();
                if (name != QLatin1String("rankha_row"))
                    cells << name + QLatin1Char('=') + valueText(q.value(i));
            }
            // Cells and then rows are sorted so neither column order nor the order SELECT *
            // returns rows in can make two equal databases differ.
            cells.sort();
            rows << table + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
        rows.sort();
        out += rows;
    }
    return out;
}

QStringList productsInStorageOrder(Database &db)
{
    QStringList out;
    // Ordering by the dialect's row-id column lists products in the order they were stored rather
    // than by any key.
    QSqlQuery q = db.exec(QStringLiteral("SELECT pro_no FROM product ORDER BY ") + db.dialect().rowIdColumn());
    while (q.next())
        out << q.value(0).toString();
    return out;
}

void fill(Database &db)
{
    // Inserted out of code order, so storage order differs from any sort.
    const QList<std::pair<QString, double>> products{{QStringLiteral("Z9"), 0.1},
                                                     {QStringLiteral("A1"), 123456.789},
                                                     {QStringLiteral("ม01"), 0.0001},
                                                     {QStringLiteral("M5"), -7.25}};
    // Prices include a tiny, a large and a negative value and one code has a non-ASCII character;
    // pro_total is bound as a typed null double, so a null numeric cell must come through the copy
    // as null.
    for (const auto &[code, price] : products)
        db.exec(QStringLiteral("INSERT INTO product (pro_no, pro_name, pro_sprice, pro_total) VALUES (:c, :n, :p, :t)"),
                {{QStringLiteral("c"), code},
                 {QStringLiteral("n"), QStringLiteral("สินค้า ") + code},
                 {QStringLiteral("p"), price},
                 {QStringLiteral("t"), QVariant(QMetaType(QMetaType::Double))}});
    db.exec(
        QStringLiteral("INSERT INTO invoice (inv_no, inv_date, sum_total) VALUES ('SALN1000001', '16/12/2026', 10.7)"));
    // Five lines cycle through the four products with quantities 1.5 to 5.5; i = 1 gives 2.5, the
    // line deleted below, leaving four lines, which is the count the admin test expects for
    // invoice1.
    for (int i = 0; i < 5; ++i)
        db.exec(QStringLiteral("INSERT INTO invoice1 (inv_no, pro_no, pro_qty, unit_price, stk_post) VALUES "
                               "('SALN1000001', :p, :q, 2.14, 1)"),
                {{QStringLiteral("p"), products.at(i % 4).first}, {QStringLiteral("q"), 1.5 + i}});
    // A gap in the generated keys moves along too.
    db.exec(QStringLiteral("DELETE FROM invoice1 WHERE pro_qty = 2.5"));
}

// Opens a separate Database on a copy and throws with the open error text instead of returning a
// database that failed to open.
std::unique_ptr<Database> openAt(const QString &where)
{
    auto db = std::make_unique<Database>(where);
    QString error;
    if (!db->open(&error))
        throw std::runtime_error(error.toStdString());
    return db;
}

} // namespace

class TestMigration : public QObject
{
    Q_OBJECT

private slots:
    void thereAndBackGivesIdenticalRows()
    {
        TestShop shop;
        auto db = shop.connect();
        fill(*db);
        const QStringList original = dump(*db);
        const QStringList order = productsInStorageOrder(*db);
        // Z9 was inserted first but sorts last, so matching this order later shows a copy kept
        // storage order rather than re-sorting.
        QCOMPARE(order.first(), QStringLiteral("Z9"));

        // Out to a file (from a server, this is also what the server-mode backup writes).
        const QString file = QDir(shop.root()).filePath(QStringLiteral("copy.s3db"));
        Migration::Result out = Migration::copy(shop.databasePath(), file);
        QVERIFY2(out.ok, qPrintable(out.error));
        QVERIFY(!out.counts.isEmpty());
        // copy reports a source and a target row count per table; each pair must match.
        for (const Migration::TableCount &c : out.counts)
            QCOMPARE(c.target, c.source);
        auto copy = openAt(file);
        QCOMPARE(dump(*copy), original);
        QCOMPARE(productsInStorageOrder(*copy), order);
        // Released before the file becomes the source of the next copy.
        copy.reset();
        // Without a server only the file leg runs.
        if (!TestShop::onServer())
            return;

        // Into an empty server database and out again: the same rows each time.
        const QString server = shop.newServerDatabase();
        const Migration::Result in = Migration::copy(file, server);
        QVERIFY2(in.ok, qPrintable(in.error));
        auto back = openAt(server);
        QCOMPARE(dump(*back), original);
        QCOMPARE(productsInStorageOrder(*back), order);
        // Generated keys continue after the copied ones.
        const qlonglong next =
            back->insertReturningKey(QStringLiteral("INSERT INTO invoice1 (inv_no) VALUES ('X')"), QVariantList{});
        QVERIFY(next > back->scalar(QStringLiteral("SELECT max(auto) FROM invoice1 WHERE inv_no <> 'X'")).toLongLong());
        back.reset();
        const QString again = QDir(shop.root()).filePath(QStringLiteral("again.s3db"));
        QVERIFY(Migration::copy(server, again).ok);
        auto last = openAt(again);
        QStringList got = dump(*last);
        // Everything as it was, beside the line added on the server.
        QCOMPARE(got.removeIf([](const QString &row) { return row.contains(QLatin1String("|inv_no=X|")); }),
                 qsizetype(1));
        QCOMPARE(got, original);
    }

    void refusesATargetThatHoldsAShop()
    {
        TestShop shop;
        auto db = shop.connect();
        fill(*db);
        const QStringList before = dump(*db);
        // On a server the target is the shop's own database, which the copy refuses because it has
        // tables; on a file the target is a file the first copy already created.
        if (TestShop::onServer()) {
            // A file copy of the shop cannot go back over the server database that holds it.
            const QString file = QDir(shop.root()).filePath(QStringLiteral("copy.s3db"));
            QVERIFY(Migration::copy(shop.databasePath(), file).ok);
            const Migration::Result r = Migration::copy(file, shop.databasePath());
            QVERIFY(!r.ok);
            QVERIFY2(r.error.contains(QStringLiteral("already has tables")), qPrintable(r.error));
        } else {
            const QString other = QDir(shop.root()).filePath(QStringLiteral("vorlak10/other.s3db"));
            QVERIFY(Migration::copy(shop.databasePath(), other).ok);
            const Migration::Result r = Migration::copy(shop.databasePath(), other);
            QVERIFY(!r.ok);
            QVERIFY(r.error.contains(QStringLiteral("already exists")));
        }
        // Either way the refused copy must not have changed the source rows.
        QCOMPARE(dump(*db), before);
    }

    void adminCommandCopiesAndCounts()
    {
        // The program path comes from the environment; with it unset the slot is skipped, not
        // failed.
        const QString admin = qEnvironmentVariable("RANKHA_ADMIN");
        if (admin.isEmpty())
            QSKIP("RANKHA_ADMIN names the rankha-admin program when the tests run under ctest");
        TestShop shop;
        {
            auto db = shop.connect();
            fill(*db);
        }
        const QString file = QDir(shop.root()).filePath(QStringLiteral("cli.s3db"));
        QProcess p;
        p.start(admin, {QStringLiteral("migrate"), QStringLiteral("--from"), shop.databasePath(),
                        QStringLiteral("--to"), file});
        // Waits up to 120000 ms, two minutes; a timeout fails the check instead of hanging the
        // run.
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 0);
        const QString printed = QString::fromUtf8(p.readAllStandardOutput());
        // The printed summary must give per-table counts: four products and four lines, the fifth
        // line having been deleted in fill.
        QVERIFY2(printed.contains(QRegularExpression(QStringLiteral("product\\s+4 rows"))), qPrintable(printed));
        QVERIFY(printed.contains(QRegularExpression(QStringLiteral("invoice1\\s+4 rows"))));
        // A second run refuses: the file exists now.
        p.start(admin, {QStringLiteral("migrate"), QStringLiteral("--from"), shop.databasePath(),
                        QStringLiteral("--to"), file});
        QVERIFY(p.waitForFinished(120000));
        // Exit code 1, not 0, shows that the refusal reaches the process status.
        QCOMPARE(p.exitCode(), 1);
    }
};

QTEST_GUILESS_MAIN(TestMigration)
#include "tst_migration.moc"
