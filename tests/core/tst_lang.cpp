/*
 * Checks that Lang picks one of a Thai, an English and an optional Lao text by language code. It
 * also checks that the UTF-8 literal overloads, the QString overloads and the context-driven pick
 * and pickBill all agree. Each data row gives a code, whether a Lao text is passed and whether it
 * is empty, and the expected text. Code "2" falls back to Thai when the Lao text is missing or
 * empty, and an unknown code also yields Thai. Slots that change the AppContext singleton's
 * language fields put them back before comparing.
 */
#include "core/AppContext.h"
#include "core/Lang.h"

#include <QTest>

// Texts written as UTF-8 literals are chosen by the same rule as QString ones.
class TestLang : public QObject
{
    Q_OBJECT
private slots:
    void literals_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("withLao");
        QTest::addColumn<bool>("emptyLao");
        QTest::addColumn<QString>("expected");

        QTest::newRow("thai") << "0" << true << false << QStringLiteral("บันทึก");
        QTest::newRow("english") << "1" << true << false << QStringLiteral("Save");
        QTest::newRow("lao") << "2" << true << false << QStringLiteral("ບັນທຶກ");
        QTest::newRow("lao without a lao text") << "2" << false << false << QStringLiteral("บันทึก");
        QTest::newRow("lao with an empty lao text") << "2" << true << true << QStringLiteral("บันทึก");
        QTest::newRow("english without a lao text") << "1" << false << false << QStringLiteral("Save");
        QTest::newRow("unknown language") << "9" << true << false << QStringLiteral("บันทึก");
    }

    void literals()
    {
        QFETCH(QString, language);
        QFETCH(bool, withLao);
        QFETCH(bool, emptyLao);
        QFETCH(QString, expected);
        // Builds the third argument from the two flags: null when withLao is false, an empty
        // literal when emptyLao is set, otherwise the Lao text; a null literal becomes a null
        // QString in the QString call below.
        const char *lao = !withLao ? nullptr : emptyLao ? "" : "ບັນທຶກ";

        QCOMPARE(Lang::pickIn(language, "บันทึก", "Save", lao), expected);
        // The literal and QString forms agree.
        QCOMPARE(Lang::pickIn(language, QStringLiteral("บันทึก"), QStringLiteral("Save"),
                              lao ? QString::fromUtf8(lao) : QString()),
                 expected);

        // pick is expected to follow screenLanguage and pickBill billLanguage, so each is set to
        // the row's code while the other holds "1"; a pick reading the wrong field would get
        // "Save" and fail every non-English row.
        AppContext &ctx = AppContext::instance();
        const QString screen = ctx.screenLanguage;
        const QString bill = ctx.billLanguage;
        ctx.screenLanguage = language;
        ctx.billLanguage = QStringLiteral("1");
        const QString onScreen = Lang::pick("บันทึก", "Save", lao);
        ctx.screenLanguage = QStringLiteral("1");
        ctx.billLanguage = language;
        const QString onBill = Lang::pickBill("บันทึก", "Save", lao);
        // Restored before the comparisons, because a failing QCOMPARE returns from the slot and
        // would otherwise leave the singleton changed for later slots.
        ctx.screenLanguage = screen;
        ctx.billLanguage = bill;
        QCOMPARE(onScreen, expected);
        QCOMPARE(onBill, expected);
    }

    void twoTextsMeanNoLao()
    {
        AppContext &ctx = AppContext::instance();
        const QString screen = ctx.screenLanguage;
        ctx.screenLanguage = QStringLiteral("2");
        // With only two texts given, a Lao screen still gets the Thai one.
        const QString text = Lang::pick("ยกเลิก", "Cancel");
        ctx.screenLanguage = screen;
        QCOMPARE(text, QStringLiteral("ยกเลิก"));
    }
};

QTEST_GUILESS_MAIN(TestLang)
#include "tst_lang.moc"
