/*
 * Tests the CSV exporters: SaveDatasetAsCsv over a QSqlQuery or a QSqlQueryModel, and
 * ReportCsv::save over ReportRows. The fixture is an in-memory SQLite connection holding a two-row
 * item table and a 600-row table, plus a temporary directory with a CSV subfolder. A
 * ScriptedPrompter is installed for the whole run and cleared before each test. It captures the
 * messages the exporters show, and these are compared with the success, failure and empty texts of
 * each language. The expected file has a header line of column names and one line per row. Every
 * value is in single quotes with inner quotes doubled, fields are split by commas, lines end in
 * the platform line break, and null becomes ''.
 */
#include "core/AppContext.h"
#include "core/CsvWriter.h"
#include "core/Prompter.h"
#include "rows/ReportCsv.h"
#include "rows/ReportRows.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Connection name shared by db(), the fixture setup and cleanupTestCase; removeDatabase needs the
// same name.
const char *kConnection = "tst_csv";

#ifdef Q_OS_WIN
// The exporter writes the platform's line break, so the expected bytes must use the same one.
const QByteArray kBreak = "\r\n";
#else
const QByteArray kBreak = "\n";
#endif

QByteArray expectedItems()
{
    // The item table ordered by code: P'01 sorts first because the quote is below '0', and its
    // quote is doubled. The null qty becomes '', 40.0 is written as 40, and the Thai name is
    // compared as UTF-8 bytes.
    return "'code','name','price','qty'" + kBreak + "'P''01','" + QStringLiteral("กาแฟ เย็น").toUtf8() + "','12.5','3'"
           + kBreak + "'P02','Tea, hot','40',''" + kBreak;
}

// Reads a file written with single quotes around every value and doubled quotes inside them
// back into rows of values.
QList<QStringList> parseQuoted(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString value;
    // True while between an opening and a closing quote; commas and line breaks met there belong
    // to the value.
    bool inside = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inside) {
            if (c == u'\'') {
                // A doubled quote inside a value stands for one literal quote; the second one is
                // skipped so that it does not close the value.
                if (i + 1 < text.size() && text.at(i + 1) == u'\'') {
                    value += c;
                    ++i;
                } else {
                    inside = false;
                }
            } else {
                value += c;
            }
        } else if (c == u'\'') {
            inside = true;
        } else if (c == u',') {
            row << value;
            value.clear();
        } else if (c == u'\n') {
            row << value;
            value.clear();
            rows << row;
            row.clear();
        } else if (c != u'\r') {
            value += c; // outside quotes: not written by the exporter
        }
    }
    return rows;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A missing file gives a marker text, so that comparisons fail with a readable value rather
    // than an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

QString successText(const QString &language, const QString &file)
{
    // The language code picks the text: "1" English, "2" Lao, anything else Thai. The success text
    // carries the full path written.
    if (language == QLatin1String("1"))
        return QStringLiteral("Save  ") + file + QStringLiteral(" OK...");
    if (language == QLatin1String("2"))
        return QStringLiteral("ບິນທຄກລງແັ້ມ  ") + file + QStringLiteral("ສຳເຮ໊ຂ...");
    return QStringLiteral("บันทึกลงแฟ้ม  ") + file + QStringLiteral(" สำเร็จ...");
}

QString failureText(const QString &language)
{
    if (language == QLatin1String("1"))
        return QStringLiteral(" File not save...");
    if (language == QLatin1String("2"))
        return QStringLiteral(" ໄມ່ສາມາຮຸດຳເນຶນກາຮໄດ້...");
    return QStringLiteral("ไม่สามารถดำเนิการได้...");
}

QString emptyText(const QString &language)
{
    // Only Thai ("0") has its own empty text; English and Lao share "No Data...".
    return language == QLatin1String("0") ? QStringLiteral("ไม่มีรายการ...") : QStringLiteral("No Data...");
}

} // namespace

class TestCsv : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Installed as the global prompter in initTestCase; init clears its texts before each test.
    ScriptedPrompter m_prompter;

    QSqlDatabase db() const { return QSqlDatabase::database(QLatin1String(kConnection)); }
    QString csvPath(const QString &name) const { return m_dir.path() + QStringLiteral("/CSV/") + name; }

    QSqlQuery select(const QString &sql)
    {
        QSqlQuery q(db());
        // qFatal stops the whole run, since no later test can mean anything once a fixture query
        // fails.
        if (!q.exec(sql))
            qFatal("fixture query failed: %s", qPrintable(q.lastError().text()));
        return q;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("CSV")));
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kConnection));
        d.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(d.open());
        QSqlQuery q(d);
        QVERIFY(q.exec(QStringLiteral("create table item (code text, name text, price real, qty integer)")));
        QVERIFY(q.prepare(QStringLiteral("insert into item values (:code, :name, :price, :qty)")));
        // The first code holds a quote and the second name holds a comma, so quoting is exercised;
        // the second qty is null.
        const QVariantList codes{QStringLiteral("P'01"), QStringLiteral("P02")};
        const QVariantList names{QStringLiteral("กาแฟ เย็น"), QStringLiteral("Tea, hot")};
        const QVariantList prices{12.5, 40.0};
        const QVariantList qtys{3, QVariant()};
        for (int i = 0; i < 2; ++i) {
            q.bindValue(QStringLiteral(":code"), codes.at(i));
            q.bindValue(QStringLiteral(":name"), names.at(i));
            q.bindValue(QStringLiteral(":price"), prices.at(i));
            q.bindValue(QStringLiteral(":qty"), qtys.at(i));
            QVERIFY(q.exec());
        }
        QVERIFY(q.exec(QStringLiteral("create table many (n integer)")));
        // A recursive CTE inserts 1 to 600. That is more than a QSqlQueryModel loads in its first
        // fetch, so the exporter must fetch the remaining rows itself.
        QVERIFY(q.exec(QStringLiteral("with recursive c(n) as (select 1 union all select n + 1 from c where n < 600) "
                                      "insert into many select n from c")));
        Prompter::install(&m_prompter);
    }

    void cleanupTestCase()
    {
        // Removed before the connection goes, so that no prompter is left pointing at this object
        // after the run.
        Prompter::install(nullptr);
        QSqlDatabase::removeDatabase(QLatin1String(kConnection));
    }

    void init()
    {
        // Each test starts with no captured texts and the default AppContext, so languages set by
        // earlier rows do not carry over.
        m_prompter.clear();
        AppContext::reset();
    }

    void writesQuotedLines_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("Thai") << "0";
        QTest::newRow("English") << "1";
        QTest::newRow("Lao") << "2";
    }
    void writesQuotedLines()
    {
        QFETCH(QString, language);
        AppContext::instance().screenLanguage = language;
        const QString path = csvPath(QStringLiteral("items_%1.csv").arg(language));
        QSqlQuery q = select(QStringLiteral("select code, name, price, qty from item order by code"));
        QVERIFY(SaveDatasetAsCsv(path, q));
        QCOMPARE(readAll(path), expectedItems());
        // Exactly one message: the success text in the row's language, with the path.
        QCOMPARE(m_prompter.texts(), QStringList{successText(language, path)});
    }

    // Values holding the quote, the separator or line breaks read back into the same columns.
    void readsBackIntoTheSameColumns_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("quote inside") << "O'Brien";
        QTest::newRow("quotes at both ends") << "'quoted'";
        QTest::newRow("only a quote") << "'";
        QTest::newRow("two quotes") << "''";
        QTest::newRow("quote and separator") << "a',b";
        QTest::newRow("line break") << "first line\nsecond line";
        QTest::newRow("Windows line break") << "first\r\nsecond";
        QTest::newRow("quote before line break") << "12'\n13";
        QTest::newRow("Thai with quote") << QStringLiteral("ร้าน 'ดี'");
        QTest::newRow("empty") << "";
    }
    void readsBackIntoTheSameColumns()
    {
        QFETCH(QString, value);
        QSqlQuery q(db());
        // The value is placed between two fixed columns, so bad quoting would show up as a shifted
        // or merged neighbour.
        QVERIFY(q.prepare(QStringLiteral("select :a as first, :v as middle, :b as last")));
        q.bindValue(QStringLiteral(":a"), QStringLiteral("left"));
        q.bindValue(QStringLiteral(":v"), value);
        q.bindValue(QStringLiteral(":b"), QStringLiteral("right"));
        QVERIFY(q.exec());
        const QString path = csvPath(QStringLiteral("roundtrip.csv"));
        QVERIFY(SaveDatasetAsCsv(path, q));
        const QList<QStringList> rows = parseQuoted(QString::fromUtf8(readAll(path)));
        // The header plus the one data row; embedded line breaks must not add rows.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0), (QStringList{QStringLiteral("first"), QStringLiteral("middle"), QStringLiteral("last")}));
        QCOMPARE(rows.at(1), (QStringList{QStringLiteral("left"), value, QStringLiteral("right")}));
    }

    void readsFromTheFirstRowAfterUse()
    {
        const QString path = csvPath(QStringLiteral("again.csv"));
        QSqlQuery q = select(QStringLiteral("select code, name, price, qty from item order by code"));
        // The query is run to its end first, and the export must still start from the first row.
        while (q.next()) { }
        QVERIFY(SaveDatasetAsCsv(path, q));
        QCOMPARE(readAll(path), expectedItems());
    }

    void writesAModel()
    {
        const QString path = csvPath(QStringLiteral("model.csv"));
        QSqlQueryModel model;
        model.setQuery(select(QStringLiteral("select code, name, price, qty from item order by code")));
        // A model over the same query must give the same bytes as the query itself.
        QVERIFY(SaveDatasetAsCsv(path, model));
        QCOMPARE(readAll(path), expectedItems());
    }

    void modelRowsAreAllFetched()
    {
        const QString path = csvPath(QStringLiteral("many.csv"));
        QSqlQueryModel model;
        model.setQuery(select(QStringLiteral("select n from many order by n")));
        QVERIFY(SaveDatasetAsCsv(path, model));
        const QList<QByteArray> lines = readAll(path).split('\n');
        // header, 600 rows, and the empty text after the last line break
        QCOMPARE(lines.size(), 602);
        QCOMPARE(lines.at(600).trimmed(), QByteArray("'600'"));
    }

    void replacesAnExistingFile()
    {
        const QString path = csvPath(QStringLiteral("old.csv"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The longer old content must be gone entirely, so the file has to be truncated, not
            // written over in place.
            f.write("an older and much longer content that must disappear completely\n");
        }
        QSqlQuery q = select(QStringLiteral("select code, name, price, qty from item order by code"));
        QVERIFY(SaveDatasetAsCsv(path, q));
        QCOMPARE(readAll(path), expectedItems());
    }

    // A report's rows are written line by line with the same quoting, raw numbers and messages;
    // the fields chosen and ordered; no rows writes nothing.
    void reportRowsWrittenAsTheDatasetIs_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<int>("rowCount");
        QTest::newRow("Thai, every field") << "0" << QStringList() << 2;
        QTest::newRow("English, chosen order") << "1" << QStringList{"qty", "code", "missing"} << 2;
        QTest::newRow("Lao, no rows") << "2" << QStringList() << 0;
    }
    void reportRowsWrittenAsTheDatasetIs()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, fields);
        QFETCH(int, rowCount);
        AppContext::instance().screenLanguage = language;
        const QString path = csvPath(QStringLiteral("report_%1.csv").arg(language));
        QFile::remove(path);
        ReportRows rows;
        // fields names the columns and each row is a QVariantList in the same order; a null
        // QVariant stands for an empty value.
        rows.fields = {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("price"), QStringLiteral("qty")};
        if (rowCount > 0) {
            rows.rows << QVariantList{QStringLiteral("P'01"), QStringLiteral("กาแฟ เย็น"), 12.5, 3}
                      << QVariantList{QStringLiteral("P02"), QStringLiteral("Tea, hot"), 40.0, QVariant()};
        }
        // An empty field list writes every field in order. A listed field list picks and orders
        // the columns, and an unknown name ("missing") gives an empty heading and '' in every row.
        const bool written = ReportCsv::save(rows, path, fields);
        QCOMPARE(written, rowCount > 0);
        if (rowCount == 0) {
            // With no rows no file is created, only the empty message is shown, and save returns
            // false.
            QVERIFY(!QFile::exists(path));
            QCOMPARE(m_prompter.texts(), QStringList{emptyText(language)});
            return;
        }
        if (fields.isEmpty())
            QCOMPARE(readAll(path), expectedItems());
        else
            QCOMPARE(readAll(path), "'qty','code',''" + kBreak + "'3','P''01',''" + kBreak + "'','P02',''" + kBreak);
        QCOMPARE(m_prompter.texts(), QStringList{successText(language, path)});
    }

    void emptyResultWritesNothing_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("Thai") << "0";
        QTest::newRow("English") << "1";
        QTest::newRow("Lao") << "2";
    }
    void emptyResultWritesNothing()
    {
        QFETCH(QString, language);
        AppContext::instance().screenLanguage = language;
        const QString path = csvPath(QStringLiteral("empty.csv"));
        {
            // An existing file must keep its content when the result is empty.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("kept");
        }
        QSqlQuery q = select(QStringLiteral("select * from item where code = 'none'"));
        QVERIFY(!SaveDatasetAsCsv(path, q));
        QCOMPARE(readAll(path), QByteArray("kept"));
        QSqlQueryModel model;
        model.setQuery(select(QStringLiteral("select * from item where code = 'none'")));
        QVERIFY(!SaveDatasetAsCsv(path, model));
        QCOMPARE(readAll(path), QByteArray("kept"));
        // Each of the two calls shows the empty message once.
        QCOMPARE(m_prompter.texts(), (QStringList{emptyText(language), emptyText(language)}));
    }

    void failureShowsOnlyTheFailure_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("where");
        QTest::newRow("Thai, missing folder") << "0"
                                              << "missing";
        QTest::newRow("English, missing folder") << "1"
                                                 << "missing";
        QTest::newRow("Lao, missing folder") << "2"
                                             << "missing";
        QTest::newRow("Thai, name is a folder") << "0"
                                                << "folder";
    }
    void failureShowsOnlyTheFailure()
    {
        QFETCH(QString, language);
        QFETCH(QString, where);
        AppContext::instance().screenLanguage = language;
        // "missing" writes into a folder that does not exist; "folder" names an existing directory
        // as the target file.
        const QString path = where == QLatin1String("missing")
                                 ? m_dir.path() + QStringLiteral("/no such folder/items.csv")
                                 : m_dir.path() + QStringLiteral("/CSV");
        QSqlQuery q = select(QStringLiteral("select code, name, price, qty from item order by code"));
        QVERIFY(!SaveDatasetAsCsv(path, q));
        QCOMPARE(m_prompter.texts(), QStringList{failureText(language)});
        if (where == QLatin1String("missing"))
            QVERIFY(!QFile::exists(path));
        else
            QVERIFY(QFileInfo(path).isDir());
        // nothing half-written is left beside the target
        const QStringList left = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        // Files left in the temporary folder are listed in the failure message.
        QVERIFY2(left.isEmpty(), qPrintable(left.join(u',')));
    }
};

QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
