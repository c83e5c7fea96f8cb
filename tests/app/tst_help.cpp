// The hand book: finding pages (with the Thai fallback of Lao), the contents, the search, the
// check of links and pictures, the help window, and F1 from the windows of the menu.

#include "TestShop.h"

#include "app/MainWindow.h"
#include "app/help/HelpWindow.h"
#include "app/help/ManualLibrary.h"
#include "core/AppContext.h"
#include "core/Rights.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {

// Creates any missing parent folders, then replaces the file with the text as UTF-8. If the open
// fails, QVERIFY records the failure for the running test and returns from this helper only.
void write(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// Writes a 40 by 30 picture in one colour. QImage::save picks the format from the file suffix, so
// the .png paths used here give PNG files that the picture check can find.
void picture(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(path));
}

// A small manual: Thai and English with every page name, Lao with its index and one page.
void makeManual(const QString &root)
{
    // Thai and English get every name in ManualLibrary::pageNames(). Lao is written after the loop
    // with only its contents and one page, which is what the fallback rows and the Lao search rows
    // rely on.
    for (const QString &lang : {QStringLiteral("th"), QStringLiteral("en")}) {
        const bool thai = lang == QLatin1String("th");
        QString index = thai ? QStringLiteral("# คู่มือการใช้งาน\n\n") : QStringLiteral("# Hand Book\n\n");
        index += thai ? QStringLiteral("## เริ่มต้น\n\n") : QStringLiteral("## Getting started\n\n");
        for (const QString &page : ManualLibrary::pageNames()) {
            // The index page is skipped here because it is the contents file itself; it is written
            // after the loop, once all its lines are known.
            if (page == QLatin1String("index"))
                continue;
            // Pages met before products fall under the first heading, and products and every later
            // page fall under the second, so the order of pageNames() decides each page's group.
            if (page == QLatin1String("products"))
                index += thai ? QStringLiteral("\n## ทะเบียน\n\n") : QStringLiteral("\n## Registers\n\n");
            // For the page products the English line is "- [Page products](products.md)", and its
            // link text becomes the page's title in the contents.
            index +=
                QStringLiteral("- [%1 %2](%2.md)\n").arg(thai ? QStringLiteral("หน้า") : QStringLiteral("Page"), page);
            QString text =
                QStringLiteral("# %1 %2\n\n").arg(thai ? QStringLiteral("หน้า") : QStringLiteral("Page"), page);
            // Every generated page links back to index.md, which exists, so the link check finds
            // nothing wrong in these pages.
            text += QStringLiteral("Back to the [contents](index.md).\n");
            write(QStringLiteral("%1/%2/%3.md").arg(root, lang, page), text);
        }
        // The contents page shows images/main.png, and picture() below makes that file in the same
        // language folder, so the picture check passes.
        index += QStringLiteral("\n![main](images/main.png)\n");
        write(QStringLiteral("%1/%2/index.md").arg(root, lang), index);
        picture(QStringLiteral("%1/%2/images/main.png").arg(root, lang));
    }
    // Overwrites the generated products and receiving-goods pages with real words for the search
    // rows. The Thai page carries a picture and a link with an anchor, which must still count as a
    // link to receiving-goods.
    write(root + QStringLiteral("/th/products.md"),
          QStringLiteral("# สินค้า\n\nการกำหนดราคาขายตามระดับราคา และเลขล็อต\n\n"
                         "![ทะเบียนสินค้า](images/product.png)\n\nดู [การรับสินค้า](receiving-goods.md#lots)\n"));
    picture(root + QStringLiteral("/th/images/product.png"));
    write(root + QStringLiteral("/en/products.md"),
          QStringLiteral("# Products\n\nPrice levels decide the selling price; Lot numbers and serial numbers.\n\n"
                         "See [receiving goods](receiving-goods.md).\n"));
    write(root + QStringLiteral("/en/receiving-goods.md"),
          QStringLiteral("# Receiving goods\n\nA stock receipt adds to the balance of each lot.\n\n"
                         "[Products](products.md) [Contents](index.md)\n"));
    // Lao links products.md, which only Thai and English hold. checkFindsFaults first expects this
    // manual to have no faults, so such a link has to be accepted through the fallback.
    write(root + QStringLiteral("/lo/index.md"),
          QStringLiteral("# ປຶ້ມຄູ່ມື\n\n- [ເລີ່ມຕົ້ນ](first-start.md)\n- [ສິນຄ້າ](products.md)\n"));
    write(root + QStringLiteral("/lo/first-start.md"), QStringLiteral("# ເລີ່ມຕົ້ນ\n\nເຂົ້າລະບົບ\n"));
}

// Lists the visible top-level windows other than menus and the windows named main and help, so
// that the F1 test can find the single window a menu item opened.
QList<QWidget *> openWindows()
{
    QList<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !qobject_cast<QMenu *>(w) && w->objectName() != QLatin1String("main")
            && w->objectName() != QLatin1String("help"))
            out << w;
    }
    return out;
}

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT
private slots:
    // The manual is built once for the whole run in m_dir and shared by every test except
    // checkFindsFaults, which edits its own copy.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_root = m_dir.path() + QStringLiteral("/manual");
        makeManual(m_root);
        // The program finds this manual first.
        qputenv("RANKHA_MANUAL", m_root.toUtf8());
    }

    // Language codes are "0" Thai, "1" English and "2" Lao, as the row names show. An empty folder
    // means no file may be returned.
    void pageFileFallsBackToThai_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("folder");
        QTest::newRow("lao page written") << "2"
                                          << "first-start"
                                          << "lo";
        QTest::newRow("lao page missing: thai") << "2"
                                                << "products"
                                                << "th";
        QTest::newRow("lao contents") << "2"
                                      << "index"
                                      << "lo";
        QTest::newRow("english") << "1"
                                 << "products"
                                 << "en";
        QTest::newRow("thai") << "0"
                              << "products"
                              << "th";
        QTest::newRow("no such page") << "2"
                                      << "nothing-here"
                                      << "";
        // A name that climbs out of the language folder must be refused, even though the file it
        // reaches exists.
        QTest::newRow("outside the folder") << "0"
                                            << "../th/index"
                                            << "";
    }
    void pageFileFallsBackToThai()
    {
        QFETCH(QString, language);
        QFETCH(QString, page);
        QFETCH(QString, folder);
        const ManualLibrary lib(m_root);
        const QString file = lib.pageFile(language, page);
        // An empty folder in the row means pageFile must give an empty string; otherwise the
        // expected path is root/folder/page.md.
        if (folder.isEmpty())
            QCOMPARE(file, QString());
        else
            QCOMPARE(file, QStringLiteral("%1/%2/%3.md").arg(m_root, folder, page));
    }

    void locateFindsTheManual()
    {
        // locate must return the folder named in the environment variable set in initTestCase, as
        // an absolute path.
        QCOMPARE(ManualLibrary::locate(), QDir(m_root).absolutePath());
        // With an empty root the library is expected to find that manual by itself and be valid; a
        // folder that does not exist is invalid.
        QVERIFY(ManualLibrary(QString()).isValid());
        QVERIFY(!ManualLibrary(m_dir.path() + QStringLiteral("/none")).isValid());
    }

    void contentsAreGroupedByTheIndex()
    {
        const ManualLibrary lib(m_root);
        const QList<ManualLibrary::Entry> entries = lib.contents(QStringLiteral("1"));
        // One entry for each page except index, since index is the contents page itself.
        QCOMPARE(entries.size(), ManualLibrary::pageNames().size() - 1);
        // The group comes from the "##" heading above the line and the title from the link text,
        // both written by makeManual.
        QCOMPARE(entries.first().group, QStringLiteral("Getting started"));
        QCOMPARE(entries.first().page, QStringLiteral("first-start"));
        QCOMPARE(entries.first().title, QStringLiteral("Page first-start"));
        bool registers = false;
        for (const auto &e : entries) {
            if (e.page == QLatin1String("products")) {
                QCOMPARE(e.group, QStringLiteral("Registers"));
                registers = true;
            }
        }
        QVERIFY(registers);
        // The Thai products title comes from the page's own "# " heading after makeManual
        // overwrote it, not from the contents link text.
        QCOMPARE(lib.title(QStringLiteral("0"), QStringLiteral("products")), QStringLiteral("สินค้า"));
    }

    // Each row lists the expected pages in order, so the ranking is checked as well as the
    // finding.
    void searchFindsWords_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QStringList>("pages");
        QTest::newRow("thai word") << "0"
                                   << "ระดับราคา" << QStringList{"products"};
        QTest::newRow("letter case ignored") << "1"
                                             << "price LEVELS" << QStringList{"products"};
        // "receiving" appears in the title of receiving-goods, in the index link text "Page
        // receiving-goods" and in the products text. The page with the word in its title comes
        // first.
        QTest::newRow("title first") << "1"
                                     << "receiving" << QStringList{"receiving-goods", "index", "products"};
        // "lot" matches "Lot numbers" in products and "each lot" in receiving-goods.
        QTest::newRow("two pages") << "1"
                                   << "lot" << QStringList{"products", "receiving-goods"};
        // "receipt" appears only in receiving-goods and "serial" only in products, so no page
        // holds both and nothing is found.
        QTest::newRow("every word needed") << "1"
                                           << "receipt serial" << QStringList{};
        // Lao has no products page, so the search reads the Thai one in its place.
        QTest::newRow("lao reads thai pages") << "2"
                                              << "เลขล็อต" << QStringList{"products"};
        QTest::newRow("lao page") << "2"
                                  << "ເຂົ້າລະບົບ" << QStringList{"first-start"};
        // product.png appears only as a picture target in the Thai products page, so it is not
        // searched text.
        QTest::newRow("link targets are not text") << "0"
                                                   << "product.png" << QStringList{};
        QTest::newRow("nothing typed") << "0"
                                       << "  " << QStringList{};
    }
    void searchFindsWords()
    {
        QFETCH(QString, language);
        QFETCH(QString, words);
        QFETCH(QStringList, pages);
        QStringList found;
        // Only the page of each hit is kept, in the order search returns them.
        for (const ManualLibrary::Hit &h : ManualLibrary(m_root).search(language, words))
            found << h.page;
        QCOMPARE(found, pages);
    }

    // Each row changes one file of a fresh manual and names one fault line the check must report.
    // An empty text means the file is deleted.
    void checkFindsFaults_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fault");
        QTest::newRow("picture not made") << "en/products.md"
                                          << "# P\n\n![x](images/nowhere.png)\n[c](index.md)\n"
                                          << "en/products.md: picture images/nowhere.png was not made";
        // The picture does exist in the Thai folder, but a target that leads out of the page's own
        // images folder is still reported as not made.
        QTest::newRow("picture outside images") << "en/products.md"
                                                << "# P\n\n![x](../th/images/main.png)\n"
                                                << "en/products.md: picture ../th/images/main.png was not made";
        // The fault quotes the link with its anchor, while the page looked for is stock.
        QTest::newRow("link to no page") << "en/products.md"
                                         << "# P\n\nSee [x](stock.md#top).\n"
                                         << "en/products.md: link to stock.md#top, no such page";
        // extra.md links to the contents, but no page links to it.
        QTest::newRow("page not reachable") << "en/extra.md"
                                            << "# Extra\n\n[c](index.md)\n"
                                            << "en/extra.md: not reachable from index.md";
        QTest::newRow("lao page not reachable") << "lo/reports.md"
                                                << "# ລາຍງານ\n"
                                                << "lo/reports.md: not reachable from index.md";
        // The row deletes a page that pageNames() lists, and the completeness check reports it by
        // language folder.
        QTest::newRow("english page missing") << "en/messages.md"
                                              << ""
                                              << "en: page messages is missing";
    }
    void checkFindsFaults()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QFETCH(QString, fault);
        // A new temporary folder for each row keeps the edits away from the shared manual in
        // m_dir.
        QTemporaryDir dir;
        const QString root = dir.path() + QStringLiteral("/manual");
        makeManual(root);
        // The untouched manual must have no faults even with the completeness check, so the fault
        // found next comes from this row's change.
        QCOMPARE(ManualLibrary(root).faults(true), QStringList());
        if (text.isEmpty())
            QVERIFY(QFile::remove(root + u'/' + file));
        else
            write(root + u'/' + file, text);
        // The fault list may hold other lines as well; on failure all of them are printed.
        QVERIFY2(ManualLibrary(root).faults(true).contains(fault),
                 qPrintable(ManualLibrary(root).faults(true).join(u'\n')));
    }

    void lookingForALinkAndAPicture()
    {
        const QString md =
            QStringLiteral("See [a](a.md), [b](b.md#x \"t\") and ![p](images/p.png) [web](https://x.org)");
        // Picture targets are left out of the links, the quoted title after b.md#x is dropped, and
        // a web address is kept as a link.
        QCOMPARE(ManualLibrary::linkTargets(md), (QStringList{"a.md", "b.md#x", "https://x.org"}));
        QCOMPARE(ManualLibrary::pictureTargets(md), QStringList{"images/p.png"});
        // pageOfLink strips the anchor and the .md suffix. A web address or a bare anchor names no
        // page.
        QCOMPARE(ManualLibrary::pageOfLink(QStringLiteral("b.md#x")), QStringLiteral("b"));
        QCOMPARE(ManualLibrary::pageOfLink(QStringLiteral("https://x.org/a.md")), QString());
        QCOMPARE(ManualLibrary::pageOfLink(QStringLiteral("#x")), QString());
    }

    void helpWindowSearchLinksAndHistory()
    {
        HelpWindow w(QStringLiteral("1"), m_root);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The window must fit the smallest screen, 1024 by 768.
        QVERIFY(w.width() <= 1024 && w.height() <= 768);
        QCOMPARE(w.currentPage(), QStringLiteral("index"));
        // The title is the "#" heading of the English contents page.
        QCOMPARE(w.windowTitle(), QStringLiteral("Hand Book"));
        // contents: the groups and their pages
        QVERIFY(w.contentsTree()->topLevelItemCount() == 1);
        QCOMPARE(w.contentsTree()->topLevelItem(0)->childCount(), 2);

        // Ctrl+F, words, Enter: the results get the focus; Enter opens the first.
        QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), w.searchField());
        QTest::keyClicks(w.searchField(), QStringLiteral("balance"));
        QTest::keyClick(w.searchField(), Qt::Key_Return);
        QStringList found;
        for (int i = 0; i < w.resultList()->count(); ++i)
            found << w.resultList()->item(i)->text();
        // "balance" occurs only in the English receiving-goods page, so exactly one result is
        // expected; the list is printed on failure.
        QVERIFY2(found.size() == 1, qPrintable(found.join(u'|')));
        QCOMPARE(QApplication::focusWidget(), w.resultList());
        QTest::keyClick(w.resultList(), Qt::Key_Return);
        QCOMPARE(w.currentPage(), QStringLiteral("receiving-goods"));

        // a link to another page, then back and forward by keys
        emit w.browser()->anchorClicked(QUrl(QStringLiteral("products.md")));
        QCOMPARE(w.currentPage(), QStringLiteral("products"));
        auto *back = w.findChild<QPushButton *>(QStringLiteral("btnBack"));
        auto *forward = w.findChild<QPushButton *>(QStringLiteral("btnForward"));
        // After a second page, back is on and forward is off; going back turns forward on.
        QVERIFY(back->isEnabled());
        QVERIFY(!forward->isEnabled());
        back->click();
        QCOMPARE(w.currentPage(), QStringLiteral("receiving-goods"));
        QVERIFY(forward->isEnabled());
        forward->click();
        QCOMPARE(w.currentPage(), QStringLiteral("products"));

        // zoom in and out
        const qreal size = w.browser()->font().pointSizeF();
        QTest::keyClick(&w, Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(w.browser()->font().pointSizeF() > size);
        QTest::keyClick(&w, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(w.browser()->font().pointSizeF(), size);
    }

    void laoWindowShowsThaiPageAndItsPicture()
    {
        HelpWindow w(QStringLiteral("2"), m_root);
        // The title comes from the heading of the Lao contents page.
        QCOMPARE(w.windowTitle(), QStringLiteral("ປຶ້ມຄູ່ມື"));
        QVERIFY(w.openPage(QStringLiteral("products")));
        // Lao has no products page, so the Thai file is the one shown.
        QCOMPARE(w.currentFile(), m_root + QStringLiteral("/th/products.md"));
        // The picture of the Thai page is loaded from the Thai folder.
        const QVariant image =
            w.browser()->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("images/product.png")));
        QVERIFY(!image.isNull());
        // The Thai text is shown as written, not replaced.
        QVERIFY(w.browser()->toPlainText().contains(QStringLiteral("ระดับราคา")));
        // A page that no language holds cannot be opened.
        QVERIFY(!w.openPage(QStringLiteral("nothing-here")));
    }

    // Each row names a menu item, the modifiers pressed with F1 and the page expected. Several
    // items share one page, and a window with no page of its own opens the contents.
    void f1OpensThePageOfTheWindow_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("page");
        QTest::newRow("products") << "mmref_product" << Qt::KeyboardModifiers() << "products";
        QTest::newRow("customers") << "mmref_customer" << Qt::KeyboardModifiers() << "customers-suppliers-staff";
        QTest::newRow("suppliers") << "mmref_supply" << Qt::KeyboardModifiers() << "customers-suppliers-staff";
        QTest::newRow("restore") << "mmrestore" << Qt::KeyboardModifiers() << "backup-restore";
        QTest::newRow("sales document") << "mmsale_tax" << Qt::KeyboardModifiers() << "sales-documents";
        QTest::newRow("users") << "mmlogin1" << Qt::KeyboardModifiers() << "users-rights";
        QTest::newRow("VAT report") << "mmrep_tax_out_stock" << Qt::KeyboardModifiers() << "reports";
        QTest::newRow("window without a page") << "mmabout_about" << Qt::KeyboardModifiers() << "index";
        QTest::newRow("stock receipt") << "mminstocknovat" << Qt::KeyboardModifiers() << "receiving-goods";
        // The counter keeps F1 for its product lookup: Shift+F1 is its help key.
        QTest::newRow("counter, Shift+F1")
            << "mmpos_include" << Qt::KeyboardModifiers(Qt::ShiftModifier) << "quick-counter";
    }
    void f1OpensThePageOfTheWindow()
    {
        QFETCH(QString, item);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, page);
        // The screen language is "1", so the page must come from the English folder.
        TestShop shop(QStringLiteral("1"));
        MainWindow main;
        // All rights are granted so that every item in the table can open its window.
        main.applyRights(UserRights::all());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.choose(item);
        // Lets the chosen window appear before the open windows are counted.
        QApplication::processEvents();
        const QList<QWidget *> opened = openWindows();
        QCOMPARE(opened.size(), 1);
        QWidget *w = opened.first();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The help window must not be showing yet, so the one seen after the key press was opened
        // by that press.
        QVERIFY(main.helpWindow() == nullptr || !main.helpWindow()->isVisible());
        // The key goes to the widget holding the focus, as a real press would. who names the
        // window and widget for the failure message.
        QWidget *target = w->focusWidget() ? w->focusWidget() : w;
        const QString who = target->window()->objectName() + u'/' + target->objectName();
        QTest::keyClick(target, Qt::Key_F1, modifiers);
        QVERIFY(main.helpWindow());
        QVERIFY(main.helpWindow()->isVisible());
        QVERIFY2(main.helpWindow()->currentPage() == page, qPrintable(who));
        QCOMPARE(main.helpWindow()->currentFile(), QStringLiteral("%1/en/%2.md").arg(m_root, page));
        // Closes each other visible window. The QPointer tells whether closing deleted the window,
        // and a window still visible after close is hidden.
        for (QWidget *o : QApplication::topLevelWidgets()) {
            QPointer<QWidget> guard(o);
            if (o != &main && o->isVisible())
                o->close();
            if (guard && guard->isVisible())
                guard->hide();
        }
        // Runs the pending deletions so the next row starts with no leftover window, which would
        // break the count of one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void handBookOpensTheContents()
    {
        // The screen language is Thai here, so the contents file must come from the th folder.
        TestShop shop(QStringLiteral("0"));
        MainWindow main;
        main.choose(QStringLiteral("mmbook"));
        QVERIFY(main.helpWindow());
        QVERIFY(main.helpWindow()->isVisible());
        QCOMPARE(main.helpWindow()->currentFile(), m_root + QStringLiteral("/th/index.md"));
        // Opening the hand book must show no message.
        QVERIFY(shop.prompter.shown.isEmpty());
        main.helpWindow()->close();
    }

    void firstStartGuideNamesLoginAndManual()
    {
        TestShop shop(QStringLiteral("1"));
        MainWindow main;
        // The guide must name the login keys, F1 and the caption of the hand book menu item, must
        // fit the smallest screen, and must close on Escape.
        QLabel *note = main.showFirstStartGuide();
        QVERIFY(QTest::qWaitForWindowActive(note));
        QVERIFY(note->text().contains(QStringLiteral("Ctrl+L")));
        QVERIFY(note->text().contains(QStringLiteral("F1")));
        QVERIFY(note->text().contains(main.item(QStringLiteral("mmbook"))->text()));
        QVERIFY(note->width() <= 1024 && note->height() <= 768);
        QTest::keyClick(note, Qt::Key_Escape);
        QVERIFY(!note->isVisible());
    }

private:
    // Lives as long as the test object, so the manual stays until the last test; QTemporaryDir
    // removes it on destruction.
    QTemporaryDir m_dir;
    QString m_root;
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
