/*
 * Exercises the report engine from layout to output. Each slot builds a Report, sets paper, bands
 * and rows, then calls prepare or an export that lays the pages out, and inspects the result
 * through the helpers in the anonymous namespace. instancesOf gathers the placed copies a layout
 * item left on the pages, codesOn picks the detail codes out of a page's texts, and darkPixels,
 * inkRows and firstInk measure ink in rendered images. PDF checks read files back through the
 * external pdftotext, pdfinfo and pdftoppm tools, and preview checks drive ReportPreview widgets
 * found by object name. Most page-flow expectations rest on basicLayout's forty rows per page.
 */
#include "print/BarcodeItem.h"
#include "print/PictureItem.h"
#include "print/Report.h"
#include "print/TextItem.h"
#include "print/ui/ReportPreview.h"
#include "print/ui/ReportPrinting.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Rows P001, P002 ... with a price of 1.10 each and a group letter per ten rows.
QList<QVariantMap> makeRows(int n)
{
    QList<QVariantMap> rows;
    for (int i = 0; i < n; ++i) {
        // The code is zero-padded to three digits, so i = 0 gives P001 and i = 11 gives P012, the
        // four-character shape codesOn looks for; the group letter is 'A' + i / 10, so rows 0 to 9
        // are A and rows 10 to 19 are B.
        rows << QVariantMap{{QStringLiteral("PRO_NO"), QStringLiteral("P%1").arg(i + 1, 3, 10, QLatin1Char('0'))},
                            {QStringLiteral("PRICE"), 1.10},
                            {QStringLiteral("GRP"), QString(QChar('A' + i / 10))}};
    }
    return rows;
}

// A4 portrait, 10 mm margins: 1046.9 units between the margins. With a page header of 100, a
// footer of 50 and detail rows of 22, forty rows fit on a page.
void basicLayout(Report &r)
{
    r.setPaperMm(210, 297);
    r.setMarginsMm(10, 10, 10, 10);
    // Header 100 plus footer 50 plus 40 rows of 22 makes 1030, which fits in 1046.9; a forty-first
    // row would need 1052, which is why the data sets break a page after row 40.
    r.pageHeader().setHeight(100);
    // named gives the item a key that the band's item(name) returns later, as the tests do for
    // code and page.
    r.pageHeader().addText(0, 10, 300, QStringLiteral("LISTING")).named(QStringLiteral("heading"));
    r.detail().setHeight(22);
    r.detail().addField(0, 3, 80, QStringLiteral("PRO_NO")).named(QStringLiteral("code"));
    r.pageFooter().setHeight(50);
    // %1 becomes the page number and %2 the page count, so the second of three pages reads Page (
    // 2 / 3 ).
    r.pageFooter().addPageNumber(10, 10, 200, QStringLiteral("Page ( %1 / %2 )")).named(QStringLiteral("page"));
}

// Keeps only texts that start with P and are four characters long: the codes makeRows produces for
// up to 999 rows. LISTING fails the first test, and Page ( 1 / 2 ) fails the length test.
QStringList codesOn(Report &r, int page)
{
    QStringList codes;
    for (const QString &t : r.pageTexts(page)) {
        if (t.startsWith(QLatin1Char('P')) && t.size() == 4)
            codes << t;
    }
    return codes;
}

// Walks the prepared pages and returns every placed copy whose item pointer is the given layout
// item, so one detail item yields one entry per printed row. A negative page (the default)
// searches all pages, otherwise only that zero-based page; the tests treat an empty result as a
// hidden item.
QList<PreparedItem> instancesOf(Report &r, const ReportItem *item, int page = -1)
{
    QList<PreparedItem> out;
    const QList<PreparedPage> &pages = r.pages();
    for (int p = 0; p < pages.size(); ++p) {
        if (page >= 0 && p != page)
            continue;
        for (const PreparedItem &i : pages.at(p).items) {
            if (i.item == item)
                out << i;
        }
    }
    return out;
}

// Counts pixels whose gray level is below 128. The area is first clipped to the image so a
// rectangle reaching past the page edge reads no pixel outside it; QRect's right() and bottom()
// are inclusive, hence <=.
int darkPixels(const QImage &image, const QRect &area)
{
    int n = 0;
    const QRect a = area.intersected(image.rect());
    for (int y = a.top(); y <= a.bottom(); ++y) {
        for (int x = a.left(); x <= a.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                ++n;
        }
    }
    return n;
}

QString pdfText(const QString &pdf)
{
    QProcess p;
    // pdftotext writes UTF-8 text to standard output because of the trailing "-"; if it does not
    // finish within 30 seconds the result is an empty string, so the contains checks fail instead
    // of hanging.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The first page's size in points as pdfinfo reads it.
QSizeF pdfPageSize(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(30000))
        return QSizeF();
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    // Captures the two numbers of pdfinfo's "Page size: W x H pts" line; with no match the
    // default, invalid QSizeF comes back, which can never fall within a point of an expected size.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// Shaped Thai text read back from a PDF: the font draws some marks with variant glyphs that a
// reader finds under the private code points Thai fonts share for them (a lowered tone mark,
// a vowel moved left, a letter without its tail); this gives them their characters back.
QString readableThai(QString text)
{
    // Indexed by distance from U+F700: a character at U+F700 + k becomes variants[k]. Only the
    // std::size(variants) code points from there are touched; several entries repeat, so more than
    // one private code point maps back to the same character.
    static const char16_t variants[] = {u'\u0E10', u'\u0E34', u'\u0E35', u'\u0E36', u'\u0E37', u'\u0E48', u'\u0E49',
                                        u'\u0E4A', u'\u0E4B', u'\u0E4C', u'\u0E48', u'\u0E49', u'\u0E4A', u'\u0E4B',
                                        u'\u0E4C', u'\u0E0D', u'\u0E31', u'\u0E4D', u'\u0E47', u'\u0E48', u'\u0E49',
                                        u'\u0E4A', u'\u0E4B', u'\u0E4C', u'\u0E38', u'\u0E39', u'\u0E3A'};
    // The loop rewrites text in place by reference; text was taken by value, so the caller's
    // string stays as it was.
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xF700 && u < 0xF700 + std::size(variants))
            c = QChar(variants[u - 0xF700]);
    }
    return text;
}

// The first page of a PDF as pdftoppm draws it, at dotsPerInch.
QImage pdfPage(const QString &pdf, int dotsPerInch)
{
    QProcess p;
    const QString stem = pdf + QStringLiteral("-page");
    // -singlefile writes exactly stem.png with no page suffix, which lets the name be rebuilt
    // below; -f 1 starts at the first page and -r sets the resolution.
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dotsPerInch), QStringLiteral("-f"),
             QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, stem});
    if (!p.waitForFinished(30000))
        return QImage();
    // If the tool failed, no file exists and the QImage loads as null, which the caller checks
    // with isNull.
    return QImage(stem + QStringLiteral(".png"));
}

// Dark pixels per row of image.
QList<int> inkRows(const QImage &image)
{
    // Same below-128 gray threshold as darkPixels, one zero-initialised count per image row.
    QList<int> rows(image.height(), 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++rows[y];
    return rows;
}

// Returns the index of the first row holding any ink, or -1 for a blank image; on a reversed list
// it gives the distance of the lowest ink from the bottom.
int firstInk(const QList<int> &rows)
{
    for (int y = 0; y < rows.size(); ++y)
        if (rows.at(y) > 0)
            return y;
    return -1;
}

} // namespace

// Each private slot is a Qt Test case; a slot with a _data partner runs once per row the partner
// adds, reading its columns with QFETCH.
class TestReport : public QObject
{
    Q_OBJECT
private slots:
    void rowsFlowOverPages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("perPage");
        // With no rows a page still prints with its header and footer, so the list holds one page
        // with zero codes.
        QTest::newRow("no rows") << 0 << QList<int>{0};
        QTest::newRow("one") << 1 << QList<int>{1};
        QTest::newRow("exactly full") << 40 << QList<int>{40};
        // The forty-first row starts a second page; 85 rows split as 40 + 40 + 5.
        QTest::newRow("one over") << 41 << QList<int>{40, 1};
        QTest::newRow("three pages") << 85 << QList<int>{40, 40, 5};
    }
    void rowsFlowOverPages()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, perPage);
        Report r;
        basicLayout(r);
        r.setRows(makeRows(rows));
        QVERIFY(r.prepare());
        QCOMPARE(r.pageCount(), int(perPage.size()));
        // next is the code expected first on each page: after forty codes the next page must open
        // with P041, so no row is skipped or repeated at a break.
        int next = 1;
        for (int p = 0; p < perPage.size(); ++p) {
            const QStringList codes = codesOn(r, p);
            QCOMPARE(int(codes.size()), perPage.at(p));
            if (!codes.isEmpty())
                QCOMPARE(codes.first(), QStringLiteral("P%1").arg(next, 3, 10, QLatin1Char('0')));
            next += int(codes.size());
            // The header is on every page, the footer at the bottom of every page.
            QVERIFY(r.pageTexts(p).contains(QStringLiteral("LISTING")));
        }
        // Rows never run into the footer.
        const ReportItem *code = r.detail().item(QStringLiteral("code"));
        // The footer's top is the page height minus the 10 mm bottom margin minus the footer's 50
        // units.
        const double footerTop = r.pageSize().height() - Report::mmToUnits(10) - 50;
        // The code field sits 3 units into its 22-unit row, so top + 19 is the row's bottom edge;
        // the 0.01 allows for rounding in the millimetre conversion.
        for (const PreparedItem &i : instancesOf(r, code))
            QVERIFY(i.rect.top() + 22 - 3 <= footerTop + 0.01);
    }

    void pageNumberAndCount_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("texts");
        // Three rows fit one page and 41 need two, so the count in %2 is already known when page
        // one's footer is laid out.
        QTest::newRow("one page") << 3 << QStringList{QStringLiteral("Page ( 1 / 1 )")};
        QTest::newRow("two pages") << 41
                                   << QStringList{QStringLiteral("Page ( 1 / 2 )"), QStringLiteral("Page ( 2 / 2 )")};
    }
    void pageNumberAndCount()
    {
        QFETCH(int, rows);
        QFETCH(QStringList, texts);
        Report r;
        basicLayout(r);
        r.setRows(makeRows(rows));
        QVERIFY(r.prepare());
        QCOMPARE(r.pageCount(), int(texts.size()));
        for (int p = 0; p < texts.size(); ++p) {
            const auto page = instancesOf(r, r.pageFooter().item(QStringLiteral("page")), p);
            // Each page carries exactly one copy of the footer's page number.
            QCOMPARE(page.size(), 1);
            QCOMPARE(page.first().text, texts.at(p));
        }
    }

    void callbackTextReplacesThePagePattern()
    {
        // As a half-page footer does: "หน้า n  (ยังมีต่อ...)" on every page but the last.
        Report r;
        basicLayout(r);
        TextItem &words = r.pageFooter().addText(10, 28, 270, QStringLiteral("หนึ่งร้อยบาทถ้วน"));
        // The page number item is looked up by the name basicLayout gave it and cast, as the test
        // expects addPageNumber to have made a TextItem.
        TextItem &page = *static_cast<TextItem *>(r.pageFooter().item(QStringLiteral("page")));
        // The replaced texts apply only to the page being printed: on the last page both items
        // keep their designed text and pattern.
        r.pageFooter().onBeforePrint([&](BandContext &c) {
            if (!c.isLastPage()) {
                c.setText(words, QStringLiteral("หน้า %1  (ยังมีต่อ...)").arg(c.page()));
                c.setText(page, QStringLiteral("-"));
            }
        });
        // 81 rows are 40 + 40 + 1, three pages.
        r.setRows(makeRows(81));
        r.prepare();
        QCOMPARE(r.pageCount(), 3);
        QStringList seen;
        for (int p = 0; p < 3; ++p)
            seen << instancesOf(r, &words, p).first().text + QLatin1Char('|') + instancesOf(r, &page, p).first().text;
        QCOMPARE(seen, (QStringList{QStringLiteral("หน้า 1  (ยังมีต่อ...)|-"), QStringLiteral("หน้า 2  (ยังมีต่อ...)|-"),
                                    QStringLiteral("หนึ่งร้อยบาทถ้วน|Page ( 3 / 3 )")}));
    }

    void summaryPrintsOnceAfterTheLastRow()
    {
        Report r;
        basicLayout(r);
        r.summary().setHeight(30);
        r.summary().addText(0, 5, 200, QStringLiteral("END OF LIST"));
        // 45 rows leave five on page two: 100 + 5 × 22 + 30 + 50 = 290 units, room enough for the
        // 30-unit summary.
        r.setRows(makeRows(45));
        r.prepare();
        QCOMPARE(r.pageCount(), 2);
        QVERIFY(!r.pageTexts(0).contains(QStringLiteral("END OF LIST")));
        QCOMPARE(r.pageTexts(1).count(QStringLiteral("END OF LIST")), 1);
        // It comes after the last row.
        const auto last = instancesOf(r, r.detail().item(QStringLiteral("code")), 1).last();
        // front() is the summary's only item, the END OF LIST text; its top must lie below the
        // last row's top.
        const auto end = instancesOf(r, r.summary().items().front().get(), 1).first();
        QVERIFY(end.rect.top() > last.rect.top());
    }

    void summaryThatDoesNotFitStartsANewPage()
    {
        Report r;
        basicLayout(r);
        // Forty rows use 1030 of the 1046.9 units, leaving 16.9, too little for a 40-unit summary,
        // so it moves alone to page two with that page's header and footer.
        r.summary().setHeight(40);
        r.summary().addText(0, 5, 200, QStringLiteral("END OF LIST"));
        r.setRows(makeRows(40)); // the page is full
        r.prepare();
        QCOMPARE(r.pageCount(), 2);
        QVERIFY(codesOn(r, 1).isEmpty());
        QVERIFY(r.pageTexts(1).contains(QStringLiteral("END OF LIST")));
        QVERIFY(r.pageTexts(1).contains(QStringLiteral("Page ( 2 / 2 )")));
    }

    void footerTotalsOnTheLastPageOnly_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("totals");
        QTest::newRow("one page") << 2 << QStringList{QStringLiteral("9,999.00")};
        // 50 rows need two pages and 81 need three; an empty string marks a page where the total
        // must not appear.
        QTest::newRow("two pages") << 50 << QStringList{QString(), QStringLiteral("9,999.00")};
        QTest::newRow("three pages") << 81 << QStringList{QString(), QString(), QStringLiteral("9,999.00")};
    }
    void footerTotalsOnTheLastPageOnly()
    {
        QFETCH(int, rows);
        QFETCH(QStringList, totals);
        Report r;
        basicLayout(r);
        // The master map uses sum_total while the field asks for SUM_TOTAL, so the lookup ignores
        // letter case; under #,##0.00 the value 9999 prints as 9,999.00.
        r.setMaster({{QStringLiteral("sum_total"), 9999.0}});
        TextItem &total =
            r.pageFooter().addMasterField(600, 10, 100, QStringLiteral("SUM_TOTAL"), QStringLiteral("#,##0.00"));
        // total is captured by reference; the callback hides it on every page but the last.
        r.pageFooter().onBeforePrint([&total](BandContext &c) {
            if (!c.isLastPage())
                c.hide(total);
        });
        r.setRows(makeRows(rows));
        r.prepare();
        QCOMPARE(r.pageCount(), int(totals.size()));
        for (int p = 0; p < totals.size(); ++p) {
            const auto shown = instancesOf(r, &total, p);
            // Presence must match: no placed copy where an empty text is expected, one copy where
            // a total is.
            QCOMPARE(shown.isEmpty(), totals.at(p).isEmpty());
            if (!shown.isEmpty())
                QCOMPARE(shown.first().text, totals.at(p));
        }
    }

    void headerCallbackSeesPageCountAndLastPage()
    {
        Report r;
        basicLayout(r);
        QMap<int, QPair<int, bool>> seen;
        // Page numbers seen here are 1-based, and the header of page one already reports a count
        // of 2 for 41 rows, so the count is known before the first header is laid out.
        r.pageHeader().onBeforePrint([&seen](BandContext &c) { seen[c.page()] = {c.pageCount(), c.isLastPage()}; });
        r.setRows(makeRows(41));
        r.prepare();
        QCOMPARE(seen.value(1), qMakePair(2, false));
        QCOMPARE(seen.value(2), qMakePair(2, true));
    }

    void beforePrintHidesAndChangesItems()
    {
        Report r;
        basicLayout(r);
        TextItem &mark = r.detail().addText(100, 3, 60, QStringLiteral("*"));
        TextItem &name = r.detail().addField(200, 3, 200, QStringLiteral("PRO_NO"));
        r.detail().onBeforePrint([&](BandContext &c) {
            // rowIndex counts from zero, so rows 1 and 3 lose the mark and two of the four rows
            // keep it.
            if (c.rowIndex() % 2 == 1)
                c.hide(mark);
            // value takes the lower-case pro_no for the PRO_NO column, again ignoring letter case.
            if (c.value(QStringLiteral("pro_no")).toString() == QLatin1String("P003"))
                c.setText(name, QStringLiteral("third"));
        });
        r.setRows(makeRows(4));
        r.prepare();
        QCOMPARE(instancesOf(r, &mark).size(), 2);
        QStringList names;
        for (const PreparedItem &i : instancesOf(r, &name))
            names << i.text;
        QCOMPARE(names, (QStringList{QStringLiteral("P001"), QStringLiteral("P002"), QStringLiteral("third"),
                                     QStringLiteral("P004")}));
        // Changes hold for one printing: the layout itself is untouched.
        QVERIFY(mark.isVisible());
        QCOMPARE(name.fieldName(), QStringLiteral("PRO_NO"));
    }

    void skippedBandsTakeNoRoom()
    {
        Report r;
        basicLayout(r);
        r.detail().onBeforePrint([](BandContext &c) {
            // Rows 0 to 39 are skipped, leaving P041 to P045; since skipped rows use no height,
            // all five fit on one page.
            if (c.rowIndex() < 40)
                c.skip();
        });
        r.setRows(makeRows(45));
        r.prepare();
        QCOMPARE(r.pageCount(), 1);
        QCOMPARE(codesOn(r, 0).size(), 5);
    }

    void runningSums_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<QStringList>("perPage");
        // 45 rows at 1.10: page one sums 40 × 1.10 = 44.00; report scope carries on to 45 × 1.10 =
        // 49.50, while page scope restarts and gives 5 × 1.10 = 5.50 on page two.
        QTest::newRow("report") << int(SumScope::Report)
                                << QStringList{QStringLiteral("44.00"), QStringLiteral("49.50")};
        QTest::newRow("page") << int(SumScope::Page) << QStringList{QStringLiteral("44.00"), QStringLiteral("5.50")};
    }
    void runningSums()
    {
        QFETCH(int, scope);
        QFETCH(QStringList, perPage);
        Report r;
        basicLayout(r);
        TextItem &sum =
            r.pageFooter().addSum(600, 10, 100, QStringLiteral("price"), QStringLiteral("#,##0.00"), SumScope(scope));
        r.setRows(makeRows(45));
        r.prepare();
        QCOMPARE(r.pageCount(), 2);
        for (int p = 0; p < 2; ++p)
            QCOMPARE(instancesOf(r, &sum, p).first().text, perPage.at(p));
    }

    void runningSumInTheDetailIncludesItsRow()
    {
        Report r;
        basicLayout(r);
        TextItem &balance =
            r.detail().addSum(300, 3, 100, QStringLiteral("PRICE"), QStringLiteral("#,##0.00"), SumScope::Report);
        auto rows = makeRows(3);
        rows[1][QStringLiteral("PRICE")] = QStringLiteral("2.25"); // a number stored as text
        rows[2][QStringLiteral("PRICE")] = QVariant(); // no value adds nothing
        r.setRows(rows);
        r.prepare();
        QStringList texts;
        for (const PreparedItem &i : instancesOf(r, &balance))
            texts << i.text;
        // Each row's running sum includes that row: 1.10, then 1.10 + 2.25 = 3.35, then the null
        // price adds nothing and 3.35 stays.
        QCOMPARE(texts, (QStringList{QStringLiteral("1.10"), QStringLiteral("3.35"), QStringLiteral("3.35")}));
    }

    void groupsPrintHeadersFootersAndGroupSums()
    {
        Report r;
        basicLayout(r);
        // Rows are grouped by the value of GRP: a change of value closes the current group with
        // its footer and opens the next with its header.
        r.setGroupField(QStringLiteral("GRP"));
        r.groupHeader().setHeight(20);
        r.groupHeader().addField(0, 2, 100, QStringLiteral("GRP")).named(QStringLiteral("g"));
        r.groupFooter().setHeight(20);
        TextItem &gs =
            r.groupFooter().addSum(0, 2, 100, QStringLiteral("PRICE"), QStringLiteral("0.00"), SumScope::Group);
        r.setRows(makeRows(12)); // ten rows of A, two of B
        r.prepare();
        QStringList heads;
        for (const PreparedItem &i : instancesOf(r, r.groupHeader().item(QStringLiteral("g"))))
            heads << i.text;
        QCOMPARE(heads, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        QStringList sums;
        for (const PreparedItem &i : instancesOf(r, &gs))
            sums << i.text;
        QCOMPARE(sums, (QStringList{QStringLiteral("11.00"), QStringLiteral("2.20")}));
    }

    void memoGrowsItsBand()
    {
        Report r;
        basicLayout(r);
        // Besides the 120 width, the memo has a designed height of 16; the NOTE column is added to
        // the rows below, as makeRows has none.
        TextItem &memo = r.detail().addMemoField(100, 3, 120, 16, QStringLiteral("NOTE"));
        auto rows = makeRows(3);
        rows[0][QStringLiteral("NOTE")] = QStringLiteral("short");
        rows[1][QStringLiteral("NOTE")] =
            QStringLiteral("สินค้านำเข้า lot L01 สีแดง ขนาดใหญ่ พร้อมกล่อง และคู่มือการใช้งานภาษาไทย");
        rows[2][QStringLiteral("NOTE")] = QStringLiteral("short");
        r.setRows(rows);
        r.prepare();
        const auto codes = instancesOf(r, r.detail().item(QStringLiteral("code")));
        const auto memos = instancesOf(r, &memo);
        QCOMPARE(codes.size(), 3);
        QCOMPARE(memos.at(0).lines.size(), 1);
        // The long note must wrap onto at least three lines within the 120 width, while a short
        // one stays on one line.
        QVERIFY(memos.at(1).lines.size() >= 3);
        // Every line fits the memo's width and nothing is lost.
        QCOMPARE(memos.at(1).lines.join(QString()).remove(QLatin1Char(' ')),
                 rows[1][QStringLiteral("NOTE")].toString().remove(QLatin1Char(' ')));
        // A short memo keeps the designed height; a long one pushes the next row down by its
        // extra lines, keeping the 3 units below the memo.
        QCOMPARE(codes.at(1).rect.top() - codes.at(0).rect.top(), 22.0);
        // The designed row is 3 above the memo, its 16 units and 3 below: 3 + 16 + 3 = 22, the
        // spacing the short memo keeps.
        const double grown = codes.at(2).rect.top() - codes.at(1).rect.top();
        QVERIFY(grown > 22.0);
        QCOMPARE(grown, 3 + memos.at(1).rect.height() + 3);
    }

    void formatsValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::newRow("thousands") << QVariant(1234.5) << "#,##0.00"
                                   << "1,234.50";
        // Number text is parsed before formatting: "12.345" under 0.00 becomes 12.35.
        QTest::newRow("number text") << QVariant(QStringLiteral("12.345")) << "0.00"
                                     << "12.35";
        QTest::newRow("negative") << QVariant(-1234567.891) << "###,###,##0.00"
                                  << "-1,234,567.89";
        // A zero under a mask of # placeholders alone prints nothing; the next row shows that a 0
        // placeholder keeps the digit, so 7 prints as 7.
        QTest::newRow("zero, hash mask") << QVariant(0.0) << "#,###"
                                         << "";
        QTest::newRow("rate") << QVariant(7.0) << "#,##0"
                              << "7";
        // Empty text and a null value both print nothing, even with a mask.
        QTest::newRow("empty text") << QVariant(QString()) << "#,##0.00"
                                    << "";
        QTest::newRow("null") << QVariant() << "#,##0.00"
                              << "";
        // Text that is not a number passes through unchanged.
        QTest::newRow("not a number") << QVariant(QStringLiteral("n/a")) << "#,##0.00"
                                      << "n/a";
        QTest::newRow("no mask") << QVariant(2.0) << ""
                                 << "2";
        // With no mask a text value is kept as given, leading zeros included, and 2.0 prints
        // without decimals.
        QTest::newRow("code kept") << QVariant(QStringLiteral("00123")) << ""
                                   << "00123";
    }
    void formatsValues()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, mask);
        QFETCH(QString, text);
        Report r;
        // A fresh Report with no paper or margins set is enough for one 20-unit row; the row's key
        // is the lower-case v while the field is V.
        TextItem &f = r.detail().addField(0, 0, 300, QStringLiteral("V"), mask);
        r.detail().setHeight(20);
        r.setRows({{{QStringLiteral("v"), value}}});
        r.prepare();
        QCOMPARE(instancesOf(r, &f).first().text, text);
    }

    void textIsCutAtItsWidth()
    {
        Report r;
        r.detail().setHeight(20);
        const QString name = QStringLiteral("น้ำดื่มตราช้าง ขนาด 600 มล. แพ็ค 12 ขวด");
        TextItem &narrow = r.detail().addText(0, 0, 60, name);
        // A width of 0 leaves the text uncut, as the last check shows.
        TextItem &wide = r.detail().addText(0, 0, 0, name);
        r.setRows(makeRows(1));
        r.prepare();
        const QString cut = instancesOf(r, &narrow).first().text;
        QVERIFY(!cut.isEmpty());
        QVERIFY(cut.size() < name.size());
        // The cut text must be a leading part of the original.
        QVERIFY(name.startsWith(cut));
        // Cut between whole characters: a Thai vowel or tone mark never starts the rest.
        const QChar next = name.at(cut.size());
        QVERIFY(next.category() != QChar::Mark_NonSpacing);
        QCOMPARE(instancesOf(r, &wide).first().text, name);
    }

    void barcodes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<QString>("printedText");
        // For EAN-13 thirteen digits need a correct check digit and twelve digits get it appended
        // (590123412345 becomes 5901234123457); anything else is rejected.
        QTest::newRow("ean13 with its check digit")
            << int(BarcodeType::Ean13) << "5901234123457" << true << "5901234123457";
        QTest::newRow("ean13 twelve digits get the check digit")
            << int(BarcodeType::Ean13) << "590123412345" << true << "5901234123457";
        QTest::newRow("ean13 wrong check digit") << int(BarcodeType::Ean13) << "5901234123458" << false << "";
        QTest::newRow("ean13 letters") << int(BarcodeType::Ean13) << "59012341234A" << false << "";
        QTest::newRow("ean13 too short") << int(BarcodeType::Ean13) << "1234567" << false << "";
        QTest::newRow("code128") << int(BarcodeType::Code128) << "P-0001" << true << "P-0001";
        QTest::newRow("code93") << int(BarcodeType::Code93) << "C0001" << true << "C0001";
        // A QR code carries Thai text and prints no human-readable line.
        QTest::newRow("qr thai") << int(BarcodeType::Qr) << "ร้านรังคะ 0812345678" << true << "";
        // An empty value is treated as an error, not as a blank code.
        QTest::newRow("empty") << int(BarcodeType::Code128) << "" << false << "";
    }
    void barcodes()
    {
        QFETCH(int, type);
        QFETCH(QString, value);
        QFETCH(bool, drawn);
        QFETCH(QString, printedText);
        Report r;
        r.pageHeader().setHeight(200);
        const bool qr = BarcodeType(type) == BarcodeType::Qr;
        // QR gets a square 99 × 99 place, the linear codes a 136 × 48 strip.
        BarcodeItem &b = r.pageHeader()
                             .addBarcode(20, 20, qr ? 99 : 136, qr ? 99 : 48, BarcodeType(type))
                             .bindField(QStringLiteral("CODE"));
        r.setRows({{{QStringLiteral("CODE"), value}}});
        // prepare's result must match drawn: a rejected value makes it return false and adds one
        // error that names the value.
        QCOMPARE(r.prepare(), drawn);
        const auto placed = instancesOf(r, &b);
        QCOMPARE(placed.size(), 1);
        // Even a rejected value places the item once, but without barcode data.
        QCOMPARE(placed.first().barcode != nullptr, drawn);
        QCOMPARE(r.errors().size(), drawn ? 0 : 1);
        if (!drawn)
            QVERIFY(r.errors().first().contains(value));
        const QImage page = r.pageImage(0, 96);
        const QRect area = placed.first().rect.toAlignedRect();
        const int dark = darkPixels(page, area);
        // More than 100 dark pixels counts as drawn, so a rejected code must leave its place
        // nearly blank.
        QCOMPARE(dark > 100, drawn);
        if (drawn) {
            // Nothing strays outside the item's place.
            QCOMPARE(darkPixels(page, page.rect()), dark);
            QString text;
            // Joins every text piece the barcode carries, however it is split, before comparing
            // with the expected digits.
            for (const auto &t : placed.first().barcode->texts)
                text += t.text;
            QCOMPARE(text, printedText);
        }
    }

    void pictures_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("present") << true;
        QTest::newRow("missing") << false;
    }
    void pictures()
    {
        QFETCH(bool, fileExists);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("logo.bmp"));
        if (fileExists) {
            // A black 40 × 20 bitmap, proportion 2:1, written only in the present case.
            QImage img(40, 20, QImage::Format_RGB32);
            img.fill(Qt::black);
            QVERIFY(img.save(file, "BMP"));
        }
        Report r;
        r.pageHeader().setHeight(100);
        // The place is square, 46 × 46; the 2:1 picture fills 46 × 23 of it, and the text at x 63
        // lies outside it.
        PictureItem &pic = r.pageHeader().addPicture(8, 30, 46, 46, file);
        r.pageHeader().addText(63, 46, 200, QStringLiteral("shop"));
        QVERIFY(r.prepare()); // a missing picture is not an error
        const auto placed = instancesOf(r, &pic);
        QCOMPARE(placed.size(), 1);
        QCOMPARE(!placed.first().image.isNull(), fileExists);
        const QImage page = r.pageImage(0, 96);
        const int dark = darkPixels(page, placed.first().rect.toAlignedRect());
        // 46 x 23 when the 2:1 picture keeps its proportions.
        QCOMPARE(dark > 900, fileExists);
        // A missing file must leave no ink at all inside the picture's place.
        QCOMPARE(dark == 0, !fileExists);
    }

    void landscapePaper()
    {
        Report r;
        r.setPaperMm(210, 297);
        r.setOrientation(Report::Orientation::Landscape);
        r.setMarginsMm(10, 10, 10, 10);
        // Landscape swaps the sides, so the band width is 297 − 2 × 10 = 277 mm.
        QVERIFY(r.pageSize().width() > r.pageSize().height());
        QCOMPARE(qRound(r.bandWidth()), qRound(Report::mmToUnits(277)));
        // pageImage with its default resolution gives 1123 × 794, the A4 sides at 96 pixels per
        // inch.
        QCOMPARE(r.pageImage(0).size(), QSize(1123, 794));
    }

    void pngPages()
    {
        QTemporaryDir dir;
        Report r;
        basicLayout(r);
        r.setRows(makeRows(41));
        // savePng lays the pages out itself and writes one file per page, %1 becoming the 1-based
        // page number; 41 rows give exactly two files.
        QVERIFY(r.savePng(dir.filePath(QStringLiteral("page-%1.png"))));
        for (int p = 1; p <= 2; ++p) {
            const QImage img(dir.filePath(QStringLiteral("page-%1.png").arg(p)));
            QCOMPARE(img.size(), QSize(794, 1123));
            QVERIFY(darkPixels(img, img.rect()) > 50);
        }
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("page-3.png"))));
        QString error;
        // A folder that does not exist makes saving fail and fills the error text.
        QVERIFY(!r.savePng(QStringLiteral("/nonexistent-folder/p-%1.png"), 96, &error));
        QVERIFY(!error.isEmpty());
    }

    void thaiAndLaoStaySearchableInPdf()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
        Report r;
        r.setPaperMm(75, 150);
        r.setMarginsMm(3, 3, 5, 3);
        r.title().setHeight(131);
        r.title().addText(0, 2, 245, QStringLiteral("ใบเสร็จรับเงิน")).alignCenter().px(17);
        r.title().addText(3, 27, 240, QStringLiteral("ໃບຮັບເງິນ")).alignCenter();
        r.title().addText(3, 48, 240, QStringLiteral("Tel. 02-123-4567")).alignCenter();
        r.detail().setHeight(19);
        r.detail().addField(41, 0, 156, QStringLiteral("PRO_NAME"));
        r.setRows({{{QStringLiteral("PRO_NAME"), QStringLiteral("ปลาแท้ ที่นั้น")}}});
        // exportPdf lays the report out itself; no prepare call comes before it.
        QVERIFY(r.exportPdf(pdf));
        const QString text = pdfText(pdf);
        // On failure QVERIFY2 prints the extracted text, which shows what the reader found
        // instead.
        QVERIFY2(text.contains(QStringLiteral("ใบเสร็จรับเงิน")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("ໃບຮັບເງິນ")), qPrintable(text));
        // Shaped, SARA AM is drawn as its two parts, so "น้ำ" is not among the words looked for.
        QVERIFY2(readableThai(text).contains(QStringLiteral("ปลาแท้ ที่นั้น")), qPrintable(text));
        // Latin text on the same slip comes back as written.
        QVERIFY(text.contains(QStringLiteral("Tel. 02-123-4567")));
        QString error;
        // An output folder that does not exist makes the export fail with an error text.
        QVERIFY(!r.exportPdf(QStringLiteral("/nonexistent-folder/x.pdf"), &error));
        QVERIFY(!error.isEmpty());
    }

    // Marks in a PDF sit where the screen puts them: the PDF page drawn by pdftoppm and the page
    // drawn directly hold their ink in the same rows (a Lao tone mark written unshaped falls onto
    // the upper vowel, so the text ends lower), and English words keep their letters.
    void pdfGlyphsSitWhereTheScreenPutsThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("Lao tone marks over upper vowels") << QStringLiteral("ເກື້ອ ສິ່ງ ທີ່ ເບິ່ງ ຈີ້");
        QTest::newRow("Thai tone marks") << QStringLiteral("ผู้ได้รับเงินจาก ที่นั้น ปี่ น้ำ");
        QTest::newRow("English") << QStringLiteral("Staff office fluffy");
    }
    void pdfGlyphsSitWhereTheScreenPutsThem()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("marks.pdf"));
        Report r;
        r.setPaperMm(150, 40);
        r.setMarginsMm(5, 5, 5, 5);
        r.title().setHeight(100);
        r.title().addText(0, 10, 500, text).px(48);
        QVERIFY(r.exportPdf(pdf));
        // Both images are drawn at 96 per inch, so their sizes and ink rows can be compared
        // directly.
        const QImage fromPdf = pdfPage(pdf, 96);
        QVERIFY(!fromPdf.isNull());
        const QImage direct = r.pageImage(0, 96);
        // When RANKHA_LAYOUT_PNG names a folder, both images are saved there under the data row's
        // tag for inspection; unset, nothing is written.
        const QString out = qEnvironmentVariable("RANKHA_LAYOUT_PNG");
        if (!out.isEmpty()) {
            fromPdf.save(QDir(out).filePath(QStringLiteral("marks-pdf-%1.png").arg(QTest::currentDataTag())));
            direct.save(QDir(out).filePath(QStringLiteral("marks-screen-%1.png").arg(QTest::currentDataTag())));
        }
        // the two pages may differ by a pixel of rounding
        QVERIFY(qAbs(fromPdf.height() - direct.height()) <= 1 && qAbs(fromPdf.width() - direct.width()) <= 1);
        QList<int> a = inkRows(fromPdf);
        QList<int> b = inkRows(direct);
        // Both lists are cut to the shorter height, so after reversing they start from the same
        // bottom row.
        a.resize(std::min(a.size(), b.size()));
        b.resize(a.size());
        // The direct drawing must hold ink at all, or a blank PDF page would match it.
        QVERIFY(firstInk(b) >= 0);
        // The top rows of ink may differ by at most 2 pixels.
        QVERIFY2(qAbs(firstInk(a) - firstInk(b)) <= 2,
                 qPrintable(QStringLiteral("top of the ink: PDF %1, screen %2").arg(firstInk(a)).arg(firstInk(b))));
        // and the lowest ink too (marks below the letters)
        std::reverse(a.begin(), a.end());
        std::reverse(b.begin(), b.end());
        QVERIFY2(qAbs(firstInk(a) - firstInk(b)) <= 2,
                 qPrintable(QStringLiteral("bottom of the ink: PDF %1, screen %2").arg(firstInk(a)).arg(firstInk(b))));
    }

    // English words print without ligatures, so a reader finds them in the file.
    void englishWordsAreSearchableInPdf()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("words.pdf"));
        Report r;
        r.setPaperMm(150, 40);
        r.setMarginsMm(5, 5, 5, 5);
        r.title().setHeight(100);
        // Each word holds ff, fi, fl or ffl, letter pairs a font can draw as one joined glyph;
        // pdftotext must still find the plain letters.
        r.title().addText(0, 10, 500, QStringLiteral("Staff office fluffy afflict"));
        QVERIFY(r.exportPdf(pdf));
        const QString words = pdfText(pdf);
        for (const QString &w :
             {QStringLiteral("Staff"), QStringLiteral("office"), QStringLiteral("fluffy"), QStringLiteral("afflict")})
            QVERIFY2(words.contains(w), qPrintable(words));
    }

    // The preview opens at a size that fits a 1024 x 768 screen with its title bar and frame.
    void previewFitsTheSmallScreen()
    {
        Report r;
        basicLayout(r);
        r.setRows(makeRows(5));
        ReportPreview preview(r);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QVERIFY(preview.width() <= 1024);
        // 40 pixels are kept for the title bar and frame within the 768 height.
        QVERIFY(preview.height() + 40 <= 768);
        // The minimum size hint must fit as well, so the layout cannot force the window larger
        // than the screen.
        QVERIFY(preview.minimumSizeHint().width() <= 1024);
        QVERIFY(preview.minimumSizeHint().height() + 40 <= 768);
    }

    // The preview opens at page width: a wide page shows whole, without scrolling sideways.
    void previewOpensAtPageWidth_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::newRow("portrait A4") << false;
        QTest::newRow("landscape A4") << true;
    }
    void previewOpensAtPageWidth()
    {
        QFETCH(bool, landscape);
        Report r;
        basicLayout(r);
        if (landscape)
            r.setOrientation(Report::Orientation::Landscape);
        r.setRows(makeRows(5));
        ReportPreview preview(r);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        auto *zoom = preview.findChild<QComboBox *>(QStringLiteral("zoom"));
        // The last zoom entry is the one expected to be selected when the preview opens.
        QCOMPARE(zoom->currentIndex(), zoom->count() - 1);
        auto *scroll = preview.findChild<QScrollArea *>(QStringLiteral("pageScroll"));
        const auto *view = preview.findChild<QLabel *>(QStringLiteral("pageView"));
        // Pending events are processed so the page pixmap reflects the final viewport width before
        // it is measured.
        QCoreApplication::processEvents();
        QVERIFY2(view->pixmap().deviceIndependentSize().width() <= scroll->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2")
                                .arg(view->pixmap().deviceIndependentSize().width())
                                .arg(scroll->viewport()->width())));
        // A horizontal scrollbar maximum of 0 means there is nothing to scroll sideways.
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        // and fills most of it
        QVERIFY(view->pixmap().deviceIndependentSize().width() > scroll->viewport()->width() - 60);
    }

    void pdfPagesHaveThePaperSize_data()
    {
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<double>("heightMm");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("throughPrinter");
        QTest::addColumn<QSizeF>("points");
        // Points are millimetres × 72 / 25.4: 75 mm gives 212.6 and 150 mm gives 425.2.
        QTest::newRow("slip") << 75.0 << 150.0 << false << false << QSizeF(212.6, 425.2);
        QTest::newRow("half page") << 210.0 << 137.0 << false << false << QSizeF(595.3, 388.3);
        // Landscape A4 swaps the sides to 841.9 × 595.3 points.
        QTest::newRow("envelope, landscape A4") << 210.0 << 297.0 << true << false << QSizeF(841.9, 595.3);
        // Letter, 215.9 × 279.4 mm, comes to exactly 612 × 792 points.
        QTest::newRow("letter through a printer") << 215.9 << 279.4 << false << true << QSizeF(612.0, 792.0);
        QTest::newRow("landscape through a printer") << 210.0 << 297.0 << true << true << QSizeF(841.9, 595.3);
    }
    void pdfPagesHaveThePaperSize()
    {
        QFETCH(double, widthMm);
        QFETCH(double, heightMm);
        QFETCH(bool, landscape);
        QFETCH(bool, throughPrinter);
        QFETCH(QSizeF, points);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        Report r;
        r.setPaperMm(widthMm, heightMm);
        if (landscape)
            r.setOrientation(Report::Orientation::Landscape);
        r.setMarginsMm(5, 5, 5, 5);
        r.pageHeader().setHeight(30);
        r.pageHeader().addText(0, 0, 0, QStringLiteral("กรุณาส่ง"));
        if (throughPrinter) {
            // Printed through a QPrinter in PDF mode, the page must still take the report's paper
            // size and orientation.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            QVERIFY(ReportPrinting::print(r, printer));
        } else {
            QVERIFY(r.exportPdf(pdf));
        }
        const QSizeF size = pdfPageSize(pdf);
        // Each side must fall within one point of the expected size.
        QVERIFY2(qAbs(size.width() - points.width()) < 1 && qAbs(size.height() - points.height()) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        QVERIFY(readableThai(pdfText(pdf)).contains(QStringLiteral("กรุณาส่ง")));
    }

    void readsSqlModelsByColumnName()
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tst_report"));
            db.setDatabaseName(QStringLiteral(":memory:"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("create table t (PRO_NO text, PRICE real)")));
            for (int i = 0; i < 300; ++i)
                QVERIFY(q.exec(QStringLiteral("insert into t values ('P%1', 1.5)").arg(i)));
            QSqlQueryModel model;
            model.setQuery(QStringLiteral("select PRO_NO, PRICE from t order by rowid"), db);
            // The header label is changed, yet fieldNames below still gives PRO_NO and PRICE, so
            // fields are read by the query's column names, not by header labels.
            model.setHeaderData(0, Qt::Horizontal, QStringLiteral("รหัสสินค้า"));
            auto source = std::make_shared<ModelDataSource>(&model);
            QCOMPARE(source->rowCount(), 300); // beyond the model's first fetch
            QCOMPARE(source->fieldNames(), (QStringList{QStringLiteral("PRO_NO"), QStringLiteral("PRICE")}));
            Report r;
            // A detail height of 1 keeps 300 rows cheap to lay out; only the summary is checked,
            // 300 × 1.5 = 450.00.
            r.detail().setHeight(1);
            TextItem &sum =
                r.summary().addSum(0, 0, 100, QStringLiteral("price"), QStringLiteral("#,##0.00"), SumScope::Report);
            r.summary().setHeight(20);
            r.setDataSource(source);
            r.prepare();
            QCOMPARE(instancesOf(r, &sum).first().text, QStringLiteral("450.00"));

            QSqlQuery all(db);
            QVERIFY(all.exec(QStringLiteral("select PRO_NO from t where rowid <= 3 order by rowid")));
            // readAll turns every row of an executed query into a map keyed by column name; rowid
            // up to 3 gives three rows, the first being P0 because the inserts counted from 0.
            const auto rows = ReportDataSource::readAll(all);
            QCOMPARE(rows.size(), 3);
            QCOMPARE(rows.first().value(QStringLiteral("PRO_NO")).toString(), QStringLiteral("P0"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("tst_report"));
    }

    void previewNavigatesPages()
    {
        Report r;
        basicLayout(r);
        // 85 rows give three pages, so the label starts at 1 / 3.
        r.setRows(makeRows(85));
        ReportPreview preview(r);
        auto *label = preview.findChild<QLabel *>(QStringLiteral("pageLabel"));
        auto *next = preview.findChild<QToolButton *>(QStringLiteral("nextPage"));
        auto *last = preview.findChild<QToolButton *>(QStringLiteral("lastPage"));
        auto *first = preview.findChild<QToolButton *>(QStringLiteral("firstPage"));
        QVERIFY(label && next && last && first);
        QCOMPARE(label->text(), QStringLiteral("1 / 3"));
        // On the first page the first-page button is disabled, as is next on the last.
        QVERIFY(!first->isEnabled());
        next->click();
        QCOMPARE(label->text(), QStringLiteral("2 / 3"));
        last->click();
        QCOMPARE(label->text(), QStringLiteral("3 / 3"));
        QVERIFY(!next->isEnabled());
        // currentPage counts from zero: PageUp from the third page leaves index 1, the page
        // labelled 2 / 3.
        QTest::keyClick(&preview, Qt::Key_PageUp);
        QCOMPARE(preview.currentPage(), 1);
        // At half zoom the 794 × 1123 A4 page becomes 397 × 562, half of each side rounded.
        preview.setZoom(0.5);
        const auto *view = preview.findChild<QLabel *>(QStringLiteral("pageView"));
        QCOMPARE(view->pixmap().size(), QSize(397, 562));
        QTemporaryDir dir;
        // Saving from the preview writes the whole report, so the last page's footer text is in
        // the file.
        QVERIFY(preview.saveAsPdfTo(dir.filePath(QStringLiteral("p.pdf"))));
        QVERIFY(pdfText(dir.filePath(QStringLiteral("p.pdf"))).contains(QStringLiteral("Page ( 3 / 3 )")));
    }
};

// QTEST_MAIN supplies main and runs every slot; the moc include is needed because the Q_OBJECT
// class is declared in this file.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
