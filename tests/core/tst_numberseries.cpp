/*
 * Tests NumberSeries, which hands out document numbers made of a prefix, a kind digit and a
 * six-digit running part, such as ABCD1000010. Kinds 1 to 8 each map to a header table, a column
 * of que holding the last number and a PREFIX column of tanisys, and kinds 6 and 8 use the
 * prefixes of 5 and 7. next works out a number without writing it, asking through TestShop's
 * ScriptedPrompter for a first running number when the stored number has another head.
 * insertHeaderWithNextNumber takes the number again inside the save, inserts the header and
 * advances que. rebuildAfterDelete, resync and writeAll rewrite the que columns from stored
 * documents or from given values.
 */
#include "TestShop.h"

#include "core/AppContext.h"
#include "core/NumberSeries.h"

#include <QSet>
#include <QSqlQuery>
#include <QTest>
#include <atomic>
#include <thread>

namespace {

void setPrefix(Database &db, int n, const QString &prefix)
{
    // %1 is the series digit, so n = 3 sets PREFIX3; the UPDATE has no WHERE, so it changes every
    // row of tanisys.
    db.exec(QStringLiteral("UPDATE tanisys SET PREFIX%1 = :p").arg(n), {{QStringLiteral("p"), prefix}});
}

void setQue(Database &db, int kind, const QString &value)
{
    // The column name comes from NumberSeries::queColumn, so this helper follows the same mapping
    // that seriesTable checks.
    db.exec(QStringLiteral("UPDATE que SET ") + NumberSeries::queColumn(kind) + QStringLiteral(" = :v"),
            {{QStringLiteral("v"), value}});
}

QString que(Database &db, const QString &column)
{
    // setQue updates every row of que and this reads the first value scalar returns, so the two
    // agree however many rows que has.
    return db.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM que")).toString();
}

void storeHeader(Database &db, const QString &table, const QString &number)
{
    // INV_TYPE gets the fifth character, the kind digit: ABCD1000010 is stored as type 1.
    db.exec(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (INV_NO, INV_TYPE) VALUES (:n, :t)"),
            {{QStringLiteral("n"), number}, {QStringLiteral("t"), number.mid(4, 1)}});
}

int headerCount(Database &db, const QString &table)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
}

} // namespace

class TestNumberSeries : public QObject
{
    Q_OBJECT
private slots:
    void seriesTable_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("prefix");
        // Kinds 6 and 8 have their own que columns but share PREFIX5 and PREFIX7; 0 and 9 lie
        // outside the series and map to empty names.
        QTest::newRow("1") << 1 << "invoice"
                           << "QUE_INV_N"
                           << "PREFIX1";
        QTest::newRow("2") << 2 << "invoice"
                           << "QUE_INV_V"
                           << "PREFIX2";
        QTest::newRow("3") << 3 << "order0"
                           << "QUE_ORD_N"
                           << "PREFIX3";
        QTest::newRow("4") << 4 << "order0"
                           << "QUE_ORD_V"
                           << "PREFIX4";
        QTest::newRow("5") << 5 << "Tmpord"
                           << "QUE_QUO2_N"
                           << "PREFIX5";
        QTest::newRow("6 shares 5") << 6 << "Tmpord"
                                    << "QUE_QUO2_V"
                                    << "PREFIX5";
        QTest::newRow("7") << 7 << "Quotation"
                           << "QUE_QUO_N"
                           << "PREFIX7";
        QTest::newRow("8 shares 7") << 8 << "Quotation"
                                    << "QUE_QUO_V"
                                    << "PREFIX7";
        QTest::newRow("0 none") << 0 << ""
                                << ""
                                << "";
        QTest::newRow("9 none") << 9 << ""
                                << ""
                                << "";
    }
    void seriesTable()
    {
        QFETCH(int, kind);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, prefix);
        QCOMPARE(NumberSeries::headerTable(kind), table);
        QCOMPARE(NumberSeries::queColumn(kind), column);
        QCOMPARE(NumberSeries::prefixColumn(kind), prefix);
    }

    void following_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected"); // empty: no number
        // following adds one to everything after the five-character head and pads it to six
        // digits: ABCD100009 has the short part 00009, which becomes 000010.
        QTest::newRow("plain") << "ABCD1000009"
                               << "ABCD1000010";
        QTest::newRow("carry") << "INVC2000041"
                               << "INVC2000042";
        QTest::newRow("last six digits") << "ABCD1999998"
                                         << "ABCD1999999";
        QTest::newRow("short running part") << "ABCD100009"
                                            << "ABCD1000010";
        // A letter in the running part, or an empty string, gives no number.
        QTest::newRow("letters") << "ABCD1A00009"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void following()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        const std::optional<QString> n = NumberSeries::following(stored);
        QCOMPARE(n.has_value(), !expected.isEmpty());
        if (n)
            QCOMPARE(*n, expected);
    }

    void nextContinuesTheStoredNumber()
    {
        TestShop shop;
        auto db = shop.connect();
        setPrefix(*db, 1, QStringLiteral("ABCD"));
        setQue(*db, 1, QStringLiteral("ABCD1000009"));
        // Prefix and stored head agree, so the next number follows the stored one and no box is
        // shown.
        const NumberSeries::Next n = NumberSeries::next(*db, 1);
        QCOMPARE(n.number, QStringLiteral("ABCD1000010"));
        QVERIFY(n.valid);
        QVERIFY(shop.prompter.shown.isEmpty());
    }

    // A changed prefix starts the series anew: the first running number is asked for.
    void nextAsksForTheFirstNumber_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("typed"); // empty with cancel false: the default is accepted
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("messages");
        const QString notNumber = NumberSeries::notNumberMessage();
        const QString notSix = NumberSeries::notSixDigitsMessage();
        // typed is queued as the prompter's answer; with cancel false an empty typed queues
        // nothing, and the prompt's default 000001 is taken. Whatever is typed is appended to the
        // head as it stands, even when invalid, and valid plus the messages shown afterwards say
        // why.
        QTest::newRow("default") << false << ""
                                 << "ABCE1000001" << true << QStringList();
        QTest::newRow("typed 001007") << false << "001007"
                                      << "ABCE1001007" << true << QStringList();
        QTest::newRow("typed 12") << false << "12"
                                  << "ABCE112" << false << QStringList{notSix};
        QTest::newRow("letters, six long") << false << "12a456"
                                           << "ABCE112a456" << false << QStringList{notNumber};
        // Text that is both non-numeric and short shows both messages, the not-a-number one first.
        QTest::newRow("letters, short") << false << "ab"
                                        << "ABCE1ab" << false << QStringList{notNumber, notSix};
        QTest::newRow("seven digits") << false << "0000001"
                                      << "ABCE10000001" << false << QStringList{notSix};
        QTest::newRow("cancelled") << true << ""
                                   << "" << false << QStringList();
    }
    void nextAsksForTheFirstNumber()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, typed);
        QFETCH(QString, number);
        QFETCH(bool, valid);
        QFETCH(QStringList, messages);

        TestShop shop;
        auto db = shop.connect();
        setPrefix(*db, 1, QStringLiteral("ABCE"));
        // The stored number's head is ABCD1 while the prefix is now ABCE, which sends next to the
        // first-number prompt.
        setQue(*db, 1, QStringLiteral("ABCD1000009"));
        if (cancel)
            shop.prompter.inputs << std::nullopt;
        else if (!typed.isEmpty())
            shop.prompter.inputs << typed;

        const NumberSeries::Next n = NumberSeries::next(*db, 1);
        QCOMPARE(n.number, number);
        QCOMPARE(n.valid, valid);

        // The first box is the input prompt itself; texts().mid(1) skips it, leaving only the
        // messages shown after the answer.
        QVERIFY(!shop.prompter.shown.isEmpty());
        const ScriptedPrompter::Shown box = shop.prompter.shown.first();
        QCOMPARE(box.kind, ScriptedPrompter::Shown::Input);
        QCOMPARE(box.caption, QStringLiteral("กำหนดเลขที่ใบสำคัญครั้งแรก"));
        QCOMPARE(box.text, QStringLiteral("เลขจำนวน 6 หลัก เช่น 001007 ค่าโดยปริยาย 000001"));
        QCOMPARE(shop.prompter.texts().mid(1), messages);
        // Working out a number writes nothing.
        QCOMPARE(que(*db, QStringLiteral("QUE_INV_N")), QStringLiteral("ABCD1000009"));
    }

    void firstNumberBoxSpeaksTheScreenLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("Thai") << "0"
                              << "กำหนดเลขที่ใบสำคัญครั้งแรก"
                              << "เลขจำนวน 6 หลัก เช่น 001007 ค่าโดยปริยาย 000001";
        QTest::newRow("English") << "1"
                                 << "Set Number of The first Bill"
                                 << "Numeric 6 Digit Etc 001007  Default value = 000001";
        // Lao, code 2, gets the same Thai caption and prompt as code 0.
        QTest::newRow("Lao") << "2"
                             << "กำหนดเลขที่ใบสำคัญครั้งแรก"
                             << "เลขจำนวน 6 หลัก เช่น 001007 ค่าโดยปริยาย 000001";
    }
    void firstNumberBoxSpeaksTheScreenLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, caption);
        QFETCH(QString, prompt);
        // The constructor argument is the screen language the prompt is shown in.
        TestShop shop(language);
        auto db = shop.connect();
        setPrefix(*db, 3, QStringLiteral("RCVX"));
        // Series 3 has no stored number, so the prompt is shown once and, with no answer queued,
        // the default gives RCVX3000001.
        const NumberSeries::Next n = NumberSeries::next(*db, 3);
        QCOMPARE(n.number, QStringLiteral("RCVX3000001"));
        QCOMPARE(shop.prompter.shown.size(), 1);
        QCOMPARE(shop.prompter.shown.first().caption, caption);
        QCOMPARE(shop.prompter.shown.first().text, prompt);
    }

    // The cleared flag stops the save: a number that is not six digits is never stored.
    void invalidFirstNumberIsNotSaved()
    {
        TestShop shop;
        auto db = shop.connect();
        setPrefix(*db, 1, QStringLiteral("ABCE"));
        setQue(*db, 1, QStringLiteral("ABCD1000009"));
        shop.prompter.inputs << QStringLiteral("12");
        const NumberSeries::Next n = NumberSeries::next(*db, 1);
        QVERIFY(!n.valid);
        QVERIFY(shop.prompter.saw(NumberSeries::notSixDigitsMessage()));

        // The invalid number goes in as the proposal; the save reports NotStarted, with no header
        // inserted and que unchanged.
        const NumberSeries::Issue issue = NumberSeries::insertHeaderWithNextNumber(*db, 1, {}, n.number);
        QCOMPARE(issue.status, NumberSeries::Issue::Status::NotStarted);
        QCOMPARE(headerCount(*db, QStringLiteral("invoice")), 0);
        QCOMPARE(que(*db, QStringLiteral("QUE_INV_N")), QStringLiteral("ABCD1000009"));
    }

    void failedReadTellsTheUser()
    {
        TestShop shop;
        auto db = shop.connect();
        setPrefix(*db, 1, QStringLiteral("ABCD"));
        // The X in the running part makes the stored number unreadable, so next shows only the
        // cannot-process message and returns an invalid result.
        setQue(*db, 1, QStringLiteral("ABCD1X00009"));
        const NumberSeries::Next n = NumberSeries::next(*db, 1);
        QVERIFY(!n.valid);
        QCOMPARE(shop.prompter.texts(), QStringList{NumberSeries::cannotProcessMessage()});
        QCOMPARE(NumberSeries::cannotProcessMessage(),
                 QStringLiteral(" ยังไม่สามารถกำหนดเลขที่ใบสำคัญตอนนี้ได้ ... รอสักครู่ และดำเนินการใหม่"));
    }

    // After 999999 no twelve-character number is made: the series needs a new prefix.
    void fullSeriesIsRefused()
    {
        // Language 1 makes the used-up message appear in English.
        TestShop shop(QStringLiteral("1"));
        auto db = shop.connect();
        setPrefix(*db, 2, QStringLiteral("ABCD"));
        setQue(*db, 2, QStringLiteral("ABCD2999999"));
        const NumberSeries::Next n = NumberSeries::next(*db, 2);
        QVERIFY(!n.valid);
        QVERIFY(n.number.isEmpty());
        QCOMPARE(shop.prompter.texts(),
                 QStringList{QStringLiteral("The bill numbers of series ABCD2 are used up (999999). "
                                            "Set a new prefix in System SETUP first...")});

        // With no proposal the save works out the number again, finds series 2 full and reports
        // SeriesFull, leaving invoice and QUE_INV_V as they were.
        const NumberSeries::Issue issue = NumberSeries::insertHeaderWithNextNumber(*db, 2, {});
        QCOMPARE(issue.status, NumberSeries::Issue::Status::SeriesFull);
        QCOMPARE(headerCount(*db, QStringLiteral("invoice")), 0);
        QCOMPARE(que(*db, QStringLiteral("QUE_INV_V")), QStringLiteral("ABCD2999999"));
    }

    // The number is taken again inside the save: the higher of que and the stored documents,
    // or the proposed number when that is higher.
    void issuedNumberFollowsQueAndStoredDocuments_data()
    {
        QTest::addColumn<QString>("queValue");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("expected"); // empty: not started
        // When ABCD1000007 is stored but que holds ABCD1000003, the higher 7 wins and 8 is issued.
        // When the proposal ABCD1000010 already exists, 11 is issued instead.
        QTest::newRow("que only") << "ABCD1000009" << QStringList() << ""
                                  << "ABCD1000010";
        QTest::newRow("stored is ahead of que") << "ABCD1000003" << QStringList{"ABCD1000007", "ABCD1000005"} << ""
                                                << "ABCD1000008";
        QTest::newRow("que is ahead of stored") << "ABCD1000020" << QStringList{"ABCD1000007"} << ""
                                                << "ABCD1000021";
        QTest::newRow("proposed was taken meanwhile") << "ABCD1000010" << QStringList{"ABCD1000010"} << "ABCD1000010"
                                                      << "ABCD1000011";
        // A typed proposal ABCD1001007 beats a que of another head, but the proposal ABCD1000001
        // gives way to a stored ABCD1000050, which issues 51.
        QTest::newRow("typed first number") << "ZZZZ1000004" << QStringList() << "ABCD1001007"
                                            << "ABCD1001007";
        QTest::newRow("typed first number below stored") << "" << QStringList{"ABCD1000050"} << "ABCD1000001"
                                                         << "ABCD1000051";
        // Stored numbers and proposals of another prefix count for nothing, so with nothing of
        // head ABCD1 anywhere no number is issued.
        QTest::newRow("other prefix ignored") << "" << QStringList{"ZZZZ1000050"} << "ABCD1000001"
                                              << "ABCD1000001";
        QTest::newRow("not started") << "ZZZZ1000004" << QStringList() << ""
                                     << "";
        QTest::newRow("proposed of another prefix") << "" << QStringList() << "ZZZZ1000001"
                                                    << "";
    }
    void issuedNumberFollowsQueAndStoredDocuments()
    {
        QFETCH(QString, queValue);
        QFETCH(QStringList, stored);
        QFETCH(QString, proposed);
        QFETCH(QString, expected);
        TestShop shop;
        auto db = shop.connect();
        setPrefix(*db, 1, QStringLiteral("ABCD"));
        setQue(*db, 1, queValue);
        for (const QString &s : stored)
            storeHeader(*db, QStringLiteral("invoice"), s);

        const NumberSeries::Issue issue = NumberSeries::insertHeaderWithNextNumber(
            *db, 1, {{QStringLiteral("CUST_NAME"), QStringLiteral("walk-in")}, {QStringLiteral("TOTAL"), 12.5}},
            proposed);
        // NotStarted must leave both the header count and que as they were.
        if (expected.isEmpty()) {
            QCOMPARE(issue.status, NumberSeries::Issue::Status::NotStarted);
            QCOMPARE(headerCount(*db, QStringLiteral("invoice")), stored.size());
            QCOMPARE(que(*db, QStringLiteral("QUE_INV_N")), queValue);
            return;
        }
        QVERIFY2(issue.ok(), qPrintable(issue.error));
        QCOMPARE(issue.number, expected);
        QCOMPARE(que(*db, QStringLiteral("QUE_INV_N")), expected);
        // The header row holds the issued number, the kind digit as INV_TYPE and the extra column
        // values passed in.
        QSqlQuery q = db->exec(QStringLiteral("SELECT INV_TYPE, CUST_NAME, TOTAL FROM invoice WHERE INV_NO = :n"),
                               {{QStringLiteral("n"), expected}});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("1"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("walk-in"));
        QCOMPARE(q.value(2).toDouble(), 12.5);
    }

    void issuingWorksInsideTheCallersTransaction_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::newRow("committed") << true;
        QTest::newRow("rolled back") << false;
    }
    void issuingWorksInsideTheCallersTransaction()
    {
        QFETCH(bool, commit);
        TestShop shop;
        auto db = shop.connect();
        setPrefix(*db, 3, QStringLiteral("RCVN"));
        setQue(*db, 3, QStringLiteral("RCVN3000041"));
        QString number;
        {
            // Leaving this block without commit() rolls the transaction back, and the header, the
            // caller's line and the que change then vanish together, so issuing joins the caller's
            // transaction instead of committing apart.
            Transaction t(*db);
            const NumberSeries::Issue issue = NumberSeries::insertHeaderWithNextNumber(*db, 3, {});
            QVERIFY2(issue.ok(), qPrintable(issue.error));
            number = issue.number;
            // A line written by the caller in the same transaction.
            db->exec(QStringLiteral("INSERT INTO order1 (INV_NO, PRO_NO) VALUES (:n, 'P1')"),
                     {{QStringLiteral("n"), number}});
            if (commit)
                t.commit();
        }
        QCOMPARE(number, QStringLiteral("RCVN3000042"));
        QCOMPARE(headerCount(*db, QStringLiteral("order0")), commit ? 1 : 0);
        QCOMPARE(headerCount(*db, QStringLiteral("order1")), commit ? 1 : 0);
        QCOMPARE(que(*db, QStringLiteral("QUE_ORD_N")), commit ? number : QStringLiteral("RCVN3000041"));
    }

    void columnNamesMustBeNames()
    {
        TestShop shop;
        auto db = shop.connect();
        setQue(*db, 1, QStringLiteral("SALN1000001"));
        const NumberSeries::Issue issue =
            NumberSeries::insertHeaderWithNextNumber(*db, 1, {{QStringLiteral("CUST_NAME) --"), 1}});
        QCOMPARE(issue.status, NumberSeries::Issue::Status::Failed);
        QCOMPARE(headerCount(*db, QStringLiteral("invoice")), 0);
        QCOMPARE(que(*db, QStringLiteral("QUE_INV_N")), QStringLiteral("SALN1000001"));
    }

    // Two workstations saving documents of one series at once never store one number twice.
    void twoConnectionsNeverShareANumber()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            setPrefix(*db, 1, QStringLiteral("ABCD"));
            setQue(*db, 1, QStringLiteral("ABCD1000000"));
        }
        const QString path = shop.databasePath();
        constexpr int perWorker = 25;
        std::atomic<int> failures{0};
        // Each thread opens its own Database on the same path, since a Qt SQL connection is used
        // only from the thread that created it; a failed open counts as a failure.
        auto worker = [&](const QString &who) {
            Database db(path); // a connection of this thread only
            if (!db.open()) {
                ++failures;
                return;
            }
            for (int i = 0; i < perWorker; ++i) {
                NumberSeries::Issue issue;
                // Busy means the other connection held the lock at that moment; each document is
                // tried up to 20 times before it counts as failed.
                for (int attempt = 0; attempt < 20; ++attempt) {
                    issue = NumberSeries::insertHeaderWithNextNumber(db, 1, {{QStringLiteral("CUST_NAME"), who}});
                    if (issue.status != NumberSeries::Issue::Status::Busy)
                        break;
                }
                if (!issue.ok())
                    ++failures;
            }
        };
        std::thread a(worker, QStringLiteral("A"));
        std::thread b(worker, QStringLiteral("B"));
        a.join();
        b.join();
        QCOMPARE(failures.load(), 0);

        auto db = shop.connect();
        QSqlQuery q = db->exec(QStringLiteral("SELECT INV_NO, CUST_NAME FROM invoice ORDER BY INV_NO"));
        QStringList numbers;
        QSet<QString> workers;
        while (q.next()) {
            numbers << q.value(0).toString();
            workers << q.value(1).toString();
        }
        // The 50 rows hold no duplicate and, sorted, run exactly from ABCD1000001 to ABCD1000050
        // with no gap, as que started at ABCD1000000; both workers saved some rows, and que ends
        // at the last number.
        QCOMPARE(numbers.size(), 2 * perWorker);
        QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()).size(), numbers.size());
        for (int i = 0; i < numbers.size(); ++i)
            QCOMPARE(numbers.at(i), QStringLiteral("ABCD1%1").arg(i + 1, 6, 10, QLatin1Char('0')));
        QCOMPARE(workers, (QSet<QString>{QStringLiteral("A"), QStringLiteral("B")}));
        QCOMPARE(que(*db, QStringLiteral("QUE_INV_N")), numbers.last());
    }

    // After a delete every series column gets the highest number still stored; a series with
    // no document becomes empty and asks for its first number again.
    void rebuildAfterDelete()
    {
        TestShop shop;
        auto db = shop.connect();
        setPrefix(*db, 1, QStringLiteral("SALN"));
        setPrefix(*db, 4, QStringLiteral("RCVV"));
        setQue(*db, 1, QStringLiteral("SALN1000012"));
        setQue(*db, 4, QStringLiteral("RCVV4000030"));
        // The server columns get arbitrary values to show that the rebuild clears them as well.
        db->exec(QStringLiteral("UPDATE que SET QUE_SRV_N = 'x', QUE_SRV_V = 'y'"));
        storeHeader(*db, QStringLiteral("invoice"), QStringLiteral("SALN1000010"));
        storeHeader(*db, QStringLiteral("invoice"), QStringLiteral("SALN1000011"));
        // OLDP1000099 has another prefix and does not count for series 1, so QUE_INV_N becomes
        // SALN1000011.
        storeHeader(*db, QStringLiteral("invoice"), QStringLiteral("OLDP1000099"));

        NumberSeries::rebuildAfterDelete(*db);
        QCOMPARE(que(*db, QStringLiteral("QUE_INV_N")), QStringLiteral("SALN1000011"));
        QCOMPARE(que(*db, QStringLiteral("QUE_ORD_V")), QString());
        QCOMPARE(que(*db, QStringLiteral("QUE_SRV_N")), QString());
        QCOMPARE(que(*db, QStringLiteral("QUE_SRV_V")), QString());

        // QUE_ORD_V was cleared because no RCVV4 document is stored, so next prompts for a first
        // number and the default gives RCVV4000001.
        const NumberSeries::Next n = NumberSeries::next(*db, 4);
        QCOMPARE(shop.prompter.shown.size(), 1);
        QCOMPARE(shop.prompter.shown.first().kind, ScriptedPrompter::Shown::Input);
        QCOMPARE(n.number, QStringLiteral("RCVV4000001"));
    }

    void resyncTouchesOnlyTheNamedSeries()
    {
        TestShop shop;
        auto db = shop.connect();
        setPrefix(*db, 1, QStringLiteral("SALN"));
        setQue(*db, 1, QStringLiteral("SALN1000012"));
        setQue(*db, 7, QStringLiteral("QUOT7000003"));
        db->exec(QStringLiteral("UPDATE que SET QUE_SRV_N = 'keep'"));
        storeHeader(*db, QStringLiteral("invoice"), QStringLiteral("SALN1000010"));

        // Only kinds 1 to 4 are resynced. Series 1 drops back to the stored SALN1000010 although
        // que was ahead, series 2 with nothing stored is cleared, and series 7 and the server
        // column keep their values.
        NumberSeries::resync(*db, {1, 2, 3, 4});
        QCOMPARE(que(*db, QStringLiteral("QUE_INV_N")), QStringLiteral("SALN1000010"));
        QCOMPARE(que(*db, QStringLiteral("QUE_INV_V")), QString());
        QCOMPARE(que(*db, QStringLiteral("QUE_QUO_N")), QStringLiteral("QUOT7000003"));
        QCOMPARE(que(*db, QStringLiteral("QUE_SRV_N")), QStringLiteral("keep"));
    }

    // Series 8 is looked up with the prefix of series 7, whatever PREFIX8 holds.
    void series8UsesThePrefixOfSeries7()
    {
        TestShop shop;
        auto db = shop.connect();
        setPrefix(*db, 7, QStringLiteral("QUOT"));
        setPrefix(*db, 8, QStringLiteral("ZZZZ"));
        storeHeader(*db, QStringLiteral("Quotation"), QStringLiteral("QUOT8000005"));
        storeHeader(*db, QStringLiteral("Quotation"), QStringLiteral("ZZZZ8000009"));
        storeHeader(*db, QStringLiteral("Quotation"), QStringLiteral("QUOT7000020"));

        // The head is series 7's prefix plus the digit 8, so ZZZZ8000009 is ignored and
        // QUOT7000020, a series 7 number, does not count for series 8.
        QCOMPARE(NumberSeries::head(*db, 8), QStringLiteral("QUOT8"));
        QCOMPARE(NumberSeries::highestStored(*db, 8), QStringLiteral("QUOT8000005"));
        // Entry 7 holds the series 8 number, so entries start with series 1 at entry 0.
        QCOMPARE(NumberSeries::highestStoredAll(*db).value(7), QStringLiteral("QUOT8000005"));

        setQue(*db, 8, QStringLiteral("QUOT8000005"));
        QCOMPARE(NumberSeries::next(*db, 8).number, QStringLiteral("QUOT8000006"));
        QCOMPARE(NumberSeries::insertHeaderWithNextNumber(*db, 8, {}).number, QStringLiteral("QUOT8000006"));
    }

    void writeAllSetsEveryColumn()
    {
        TestShop shop;
        auto db = shop.connect();
        QStringList numbers;
        for (int k = 1; k <= 8; ++k)
            numbers << QStringLiteral("TEST%1000007").arg(k);
        // writeAll takes the que row id from queId and one number per series in kind order; the
        // last argument fills both QUE_SRV columns.
        NumberSeries::writeAll(*db, NumberSeries::queId(*db), numbers, QStringLiteral("0"));
        for (int k = 1; k <= 8; ++k)
            QCOMPARE(que(*db, NumberSeries::queColumn(k)), numbers.at(k - 1));
        QCOMPARE(que(*db, QStringLiteral("QUE_SRV_N")), QStringLiteral("0"));
        QCOMPARE(que(*db, QStringLiteral("QUE_SRV_V")), QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TestNumberSeries)
#include "tst_numberseries.moc"
