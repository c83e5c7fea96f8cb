/*
 * Qt Test suite that builds MainWindow and drives it through its public calls, then checks
 * captions, visibility, enabled state, window opening and the close-time backup. All tests share
 * the AppContext singleton: tests set fields such as screenLanguage or databasePath before
 * building the window, and read back flags such as documentMode afterwards. Tests swap
 * WindowRegistry factories to watch which window a menu choice opens, and put a registration back
 * at their end. ScriptedPrompter, installed through PrompterGuard, records the messages shown.
 * Backup tests point Paths at a temporary root.
 */
#include "app/MainWindow.h"
#include "app/MenuTable.h"
#include "app/WindowRegistry.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Paths.h"
#include "core/Prompter.h"

#include "UnusedPort.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

// QTEST_MAIN runs each private slot as a test function; a slot with a matching _data slot runs
// once per data row.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function and every data row, so screen language, user type, document
    // flags and selectors left by an earlier test cannot leak into the next one.
    void init()
    {
        // Starts each test from a freshly reset context; later tests rely on the reset userType
        // and cleared quickPosOpen.
        AppContext::reset();
        // Empties the recorded messages so counts such as shown.size() == 1 cover only the current
        // test.
        m_prompter.clear();
    }

    // Each row pairs a screen language code with a menu item name and its expected caption. Rows
    // named "keeps design" expect a caption that the language does not replace. Code 5 is outside
    // 0, 1 and 2, and its rows expect those captions.
    void captionsByLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::newRow("th login") << "0"
                                  << "mmlogin"
                                  << "เริ่ม - เลิก";
        QTest::newRow("th pos") << "0"
                                << "mmpos"
                                << "ระบบหน้าร้าน P.O.S";
        QTest::newRow("th quick") << "0"
                                  << "mmpos_quick"
                                  << "P.O.S ขายหน้าร้าน";
        QTest::newRow("th hidden detailed pos") << "0"
                                                << "mmpos_sql"
                                                << "P.O.S ละเอียด";
        QTest::newRow("th exit keeps design") << "0"
                                              << "mmEXIT"
                                              << "เ&ลิกการทำงาน ( EXIT )";
        QTest::newRow("en pos") << "1"
                                << "mmpos"
                                << "P.O.S";
        QTest::newRow("en quick") << "1"
                                  << "mmpos_quick"
                                  << "P.O.S quick";
        QTest::newRow("en flat-rate counter") << "1"
                                              << "mmpos_include"
                                              << "P.O.S flat-rate tax";
        QTest::newRow("en VAT counter") << "1"
                                        << "pos_tax"
                                        << "P.O.S VAT";
        QTest::newRow("en flat-rate purchase") << "1"
                                               << "mminstocknovat"
                                               << "Buy, flat-rate tax";
        QTest::newRow("en VAT sale") << "1"
                                     << "mmsale_tax"
                                     << "Sell, VAT";
        QTest::newRow("lo VAT purchase") << "2"
                                         << "mminstockvat"
                                         << "ຊື້ ໂດຍພາສີມູນຄ່າເພີ່ມ";
        QTest::newRow("th flat-rate counter") << "0"
                                              << "mmpos_include"
                                              << "P.O.S โดยภาษีเหมาจ่าย";
        QTest::newRow("en vendor") << "1"
                                   << "mmref_supply"
                                   << "Vendor";
        QTest::newRow("en heading") << "1"
                                    << "mmrep_m_bs"
                                    << "-----BUY - SELL";
        QTest::newRow("en about") << "1"
                                  << "mmabout_about"
                                  << "About ME";
        QTest::newRow("lo pos") << "2"
                                << "mmpos"
                                << "ຂາຍຫນ້າຮ້ານ P.O.S";
        QTest::newRow("lo exit") << "2"
                                 << "mmEXIT"
                                 << "ເລິກການທຳງານ(EXIT)";
        QTest::newRow("lo dash keeps design") << "2"
                                              << "mmlogin1"
                                              << "Login / Logout";
        QTest::newRow("lo low limit") << "2"
                                      << "mmrep_point"
                                      << "Product Low limit";
        QTest::newRow("5 keeps design pos") << "5"
                                            << "mmpos"
                                            << "ຫນ້າຮ້ານ P.O.S";
        QTest::newRow("5 keeps design quick") << "5"
                                              << "mmpos_quick"
                                              << "POS ขายหน้าร้าน";
        QTest::newRow("5 keeps design reference") << "5"
                                                  << "mmref"
                                                  << "อ้างอิง";
    }
    void captionsByLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, item);
        QFETCH(QString, caption);
        // Set before the window is built, because the captions are read straight after
        // construction with no later refresh call.
        AppContext::instance().screenLanguage = language;
        MainWindow w;
        // The item must exist before its text is read; otherwise the next line would dereference
        // null.
        QVERIFY(w.item(item));
        QCOMPARE(w.item(item)->text(), caption);
        // When the item also heads a submenu, the submenu's title must carry the same caption as
        // its action.
        if (QMenu *m = w.submenu(item))
            QCOMPARE(m->title(), caption);
    }

    // The title names the banner once: the platform adds the application's display name to a
    // title that does not already end with it.
    void titleNamesTheBannerOnce_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("th") << "0";
        QTest::newRow("en") << "1";
        QTest::newRow("lo") << "2";
    }
    void titleNamesTheBannerOnce()
    {
        QFETCH(QString, language);
        // Sets the display name to the language-0 banner, as is done at start. A title in another
        // language therefore passes only if its banner has the same ending.
        QGuiApplication::setApplicationDisplayName(MenuTable::banner(QStringLiteral("0"))); // as at start
        AppContext::instance().screenLanguage = language;
        MainWindow w;
        QCOMPARE(w.windowTitle(), MenuTable::banner(language));
        // Because the title already ends with the display name, the platform adds nothing. The
        // next check confirms that the closing text appears exactly once and is not doubled.
        QVERIFY2(w.windowTitle().endsWith(QGuiApplication::applicationDisplayName()), qPrintable(w.windowTitle()));
        QCOMPARE(w.windowTitle().count(QStringLiteral("Rankha developers")), 1);
    }

    // Before anybody logs in the strip says, in the screen language, where the login is and
    // which key opens it; the key does open it, and the note goes once rights are applied.
    void loginNoteBeforeLogin_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("note");
        QTest::newRow("th") << "0"
                            << "เข้าระบบ: เมนู เริ่ม - เลิก › Login / Logout หรือกด Ctrl+L";
        QTest::newRow("en") << "1"
                            << "To log in: menu Start - End › Login / Logout, or press Ctrl+L";
        QTest::newRow("lo") << "2"
                            << "ເຂົ້າລະບົບ: ເມນູ ເລິ່ມ-ເລິກ › Login / Logout ຫຼື ກົດ Ctrl+L";
    }
    void loginNoteBeforeLogin()
    {
        QFETCH(QString, language);
        QFETCH(QString, note);
        AppContext::instance().screenLanguage = language;
        int opened = 0;
        // Keeps the registered login factory so it can be put back at the end. The replacement
        // only counts how often the login window is asked for.
        const WindowFactory login = WindowRegistry::find(QStringLiteral("mmlogin1"));
        WindowRegistry::set(QStringLiteral("mmlogin1"), [&opened](QWidget *parent, MenuRightsTarget *) {
            ++opened;
            return new QWidget(parent);
        });
        MainWindow w;
        // The window must be shown and active before the key click can reach its shortcut and
        // before isVisible() means anything.
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(w.loginNote());
        QCOMPARE(w.loginNote()->text(), note);
        QVERIFY(w.loginNote()->isVisible());
        // The note fits the strip beside the menu.
        QVERIFY(w.loginNote()->geometry().right() < w.width());
        // Ctrl+L must open the mmlogin1 window exactly once, matching the key named in the note.
        QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(opened, 1);
        // Granting rights hides the note, and disableStartList, which returns the menu to its
        // pre-login state, shows it again.
        w.applyRights(UserRights::all());
        QVERIFY(!w.loginNote()->isVisible());
        w.disableStartList();
        QVERIFY(w.loginNote()->isVisible());
        WindowRegistry::set(QStringLiteral("mmlogin1"), login);
    }

    void layoutAndHiddenItems()
    {
        MainWindow w;
        QCOMPARE(w.objectName(), QStringLiteral("main"));
        // A 1007 by 30 window holds little more than the menu strip and the login note beside it.
        QCOMPARE(w.size(), QSize(1007, 30));
        // Each listed item must exist but be unreachable.
        for (const char *hidden : {"mmpos_sql", "mmrep_profit", "mmrep_stockcard", "mmsearch", "mmexport",
                                   "mmref_scale_mix", "mmchoose_database"}) {
            QAction *a = w.item(QString::fromLatin1(hidden));
            QVERIFY2(a, hidden);
            // Hidden either itself or through a hidden submenu.
            bool visible = a->isVisible();
            // Walks up the QObject parent chain and stops once visibility is lost. A menu ancestor
            // counts as hidden when its menuAction is hidden.
            for (QObject *p = a->parent(); visible && p; p = p->parent()) {
                if (auto *m = qobject_cast<QMenu *>(p))
                    visible = m->menuAction()->isVisible();
            }
            QVERIFY2(!visible, hidden);
        }
        QVERIFY(w.item(QStringLiteral("mmpos_quick"))->isVisible());
        // The credit note is offered under the back office.
        QVERIFY(w.item(QStringLiteral("mmcredit_note"))->isVisible());
        // Checks both that the credit note is visible and that its action sits directly in the
        // mmback submenu.
        QVERIFY(w.submenu(QStringLiteral("mmback"))->actions().contains(w.item(QStringLiteral("mmcredit_note"))));
    }

    void startListDisabledBeforeLogin()
    {
        MainWindow w;
        // A freshly reset context has userType 1, the state in which the start list applies.
        QCOMPARE(AppContext::instance().userType, 1);
        // Every name in startDisabledItems must exist and be disabled, while the items in the next
        // loop stay usable before anyone logs in.
        for (const QString &name : MenuRights::startDisabledItems()) {
            QVERIFY2(w.item(name), qPrintable(name));
            QVERIFY2(!w.isItemEnabled(name), qPrintable(name));
        }
        for (const char *open : {"mmpos", "mmlogin", "mmlogin1", "mmEXIT", "mmreport", "mmabout_about", "mmback"})
            QVERIFY2(w.isItemEnabled(QString::fromLatin1(open)), open);
    }

    void rightsApplied()
    {
        MainWindow w;
        UserRights r;
        // Rights 16, 26 and 7 together must enable the five items checked below and leave
        // customer, cheque head and credit note disabled.
        r.set(16, true);
        r.set(26, true);
        r.set(7, true);
        w.applyRights(r);
        QVERIFY(w.isItemEnabled(QStringLiteral("mmref_product")));
        QVERIFY(w.isItemEnabled(QStringLiteral("mmproduct_group")));
        QVERIFY(w.isItemEnabled(QStringLiteral("mmrep_out_stock_sn")));
        QVERIFY(w.isItemEnabled(QStringLiteral("mmcash")));
        QVERIFY(w.isItemEnabled(QStringLiteral("mmcashdrawer")));
        QVERIFY(!w.isItemEnabled(QStringLiteral("mmref_customer")));
        QVERIFY(!w.isItemEnabled(QStringLiteral("mmCheck_Head")));
        QVERIFY(!w.isItemEnabled(QStringLiteral("mmcredit_note")));
        // Right 10 toggles the credit note both ways. Each applyRights call therefore recomputes
        // state from the rights given, and does not only add permissions.
        r.set(10, true);
        w.applyRights(r);
        QVERIFY(w.isItemEnabled(QStringLiteral("mmcredit_note")));
        r.set(10, false);
        w.applyRights(r);
        QVERIFY(!w.isItemEnabled(QStringLiteral("mmcredit_note")));

        // AC15 refused disables the counter menu only; its items keep their state.
        QVERIFY(!w.isItemEnabled(QStringLiteral("mmpos")));
        QVERIFY(!w.isItemEnabled(QStringLiteral("mmpos_quick")));

        // With right 15 the counter menu and its items are enabled, the hidden mmpos_sql included.
        r.set(15, true);
        w.applyRights(r);
        QVERIFY(w.isItemEnabled(QStringLiteral("mmpos")));
        QVERIFY(w.isItemEnabled(QStringLiteral("mmpos_quick")));
        QVERIFY(w.isItemEnabled(QStringLiteral("mmpos_sql")));

        // Removing right 15 again disables mmpos itself, while mmpos_quick keeps the enabled state
        // it got above.
        r.set(15, false);
        w.applyRights(r);
        QVERIFY(!w.isItemEnabled(QStringLiteral("mmpos")));
        QVERIFY(w.isItemEnabled(QStringLiteral("mmpos_quick")));

        // disableStartList overrides full rights: reference system settings and the quick counter
        // both end up disabled.
        w.applyRights(UserRights::all());
        QVERIFY(w.isItemEnabled(QStringLiteral("mmref_sys")));
        w.disableStartList();
        QVERIFY(!w.isItemEnabled(QStringLiteral("mmref_sys")));
        QVERIFY(!w.isItemEnabled(QStringLiteral("mmpos_quick")));
    }

    // mmpos_include and pos_tax open the same pos_quick window. A second request while it is open
    // is refused with one message and leaves documentMode unchanged, while mminstockvat still
    // opens its own window and sets mode 4.
    void documentWindowOpensOnce()
    {
        PrompterGuard guard(&m_prompter);
        // Gives the created widget an object name so findChild can locate it under the main window
        // later.
        WindowRegistry::set(QStringLiteral("pos_quick"), [](QWidget *parent, MenuRightsTarget *) {
            auto *stand = new QWidget(parent);
            stand->setObjectName(QStringLiteral("stand_in_pos_quick"));
            return stand;
        });
        MainWindow w;
        w.choose(QStringLiteral("mmpos_include"));
        QCOMPARE(AppContext::instance().documentMode, 1);
        QVERIFY(AppContext::instance().quickPosOpen);
        // Refused because quickPosOpen is still set. documentMode stays 1 from the first choice
        // rather than moving to 2.
        w.choose(QStringLiteral("pos_tax"));
        QCOMPARE(AppContext::instance().documentMode, 1);
        QCOMPARE(m_prompter.texts(), QStringList{QStringLiteral("มีหน้านี้เปิดอยู่ ต้องปิดก่อน....")});

        // Another document window is independent.
        w.choose(QStringLiteral("mminstockvat"));
        QCOMPARE(AppContext::instance().documentMode, 4);

        // Closing the window clears its flag; the next request opens it again.
        QWidget *pos = w.findChild<QWidget *>(QStringLiteral("stand_in_pos_quick"));
        QVERIFY(pos);
        pos->close();
        // The flag clears after the close is processed, so QTRY_VERIFY polls the event loop
        // instead of checking once.
        QTRY_VERIFY(!AppContext::instance().quickPosOpen);
        w.choose(QStringLiteral("pos_tax"));
        // Once reopened through pos_tax, documentMode is 2, which distinguishes it from the mode 1
        // set by mmpos_include.
        QCOMPARE(AppContext::instance().documentMode, 2);
        // An empty factory removes the registration so later tests use the default.
        WindowRegistry::set(QStringLiteral("pos_quick"), {});
    }

    void windowThatCannotStartIsReported()
    {
        PrompterGuard guard(&m_prompter);
        // The factory throws instead of returning a window. choose must catch the exception, leave
        // quickPosOpen false and report a single message ending with the exception text.
        WindowRegistry::set(QStringLiteral("pos_quick"), [](QWidget *, MenuRightsTarget *) -> QWidget * {
            throw std::runtime_error("no database");
        });
        MainWindow w;
        w.choose(QStringLiteral("pos_tax"));
        QVERIFY(!AppContext::instance().quickPosOpen);
        QCOMPARE(m_prompter.shown.size(), 1);
        QVERIFY(m_prompter.shown.first().text.endsWith(QStringLiteral("no database")));
        WindowRegistry::set(QStringLiteral("pos_quick"), {});
    }

    // Shows that choose writes its selector into AppContext before calling the factory. The
    // factory reads bestListSelector at call time, and it is registered after the window is built,
    // so the lookup happens at choose time.
    void selectorsStoredBeforeTheWindowOpens()
    {
        MainWindow w;
        int seen = -1;
        WindowRegistry::set(QStringLiteral("mmrep_best_sale"), [&seen](QWidget *parent, MenuRightsTarget *) {
            seen = AppContext::instance().bestListSelector;
            return new QWidget(parent);
        });
        w.choose(QStringLiteral("mmrep_best_sale"));
        QCOMPARE(seen, 1);
        w.choose(QStringLiteral("mmrep_tax_in_stock"));
        // vatReportSelector is compared as an integer, while serialListSelector holds a string.
        QCOMPARE(AppContext::instance().vatReportSelector, 0);
        w.choose(QStringLiteral("mmrep_out_stock_sn"));
        QCOMPARE(AppContext::instance().serialListSelector, QStringLiteral("1"));
        WindowRegistry::set(QStringLiteral("mmrep_best_sale"), {});
    }

    void closeSequenceWritesDatedBackup()
    {
        PrompterGuard guard(&m_prompter);
        QTemporaryDir root;
        // Redirects all data paths into the temporary directory so the backup lands there; the
        // backup folder is created first.
        Paths::setRoot(root.path());
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("vorlak10/backup")));
        const QString dbPath = Paths::defaultDatabase();
        {
            Database db(dbPath);
            QVERIFY(db.create());
            db.exec(QStringLiteral("create table t (v integer)"));
        }
        AppContext::instance().databasePath = dbPath;
        MainWindow w;
        // Returns true when the copy is written. The file name carries the day then the month of
        // the given date, as data0903.s3db shows.
        QVERIFY(w.runCloseSequence(QDate(2026, 3, 9)));
        QVERIFY(QFile::exists(root.path() + QStringLiteral("/vorlak10/backup/data0903.s3db")));
        QCOMPARE(m_prompter.shown.size(), 1);
        QVERIFY(m_prompter.shown.first().text.startsWith(QStringLiteral("*** การ  Backup ข้้อมูล\nระบบได้ทำการ Backup")));
        // the message names this computer's backup folder and file
        const QString backupFolder =
            QDir::toNativeSeparators(QDir(root.path()).absolutePath() + QStringLiteral("/vorlak10/backup/"));
        // The folder appears with native separators and a trailing separator, wrapped in "[ " and
        // " ]", followed by the copied file name.
        QVERIFY2(m_prompter.shown.first().text.contains(QStringLiteral("[ ") + backupFolder
                                                        + QStringLiteral(" ]\nCopy แฟ้ม data0903.s3db ")),
                 qPrintable(m_prompter.shown.first().text));

        m_prompter.clear();
        QVERIFY(QDir(root.path() + QStringLiteral("/vorlak10/backup")).removeRecursively());
        // With the backup folder gone the sequence returns false. The message then names the data
        // folder and data.s3db so the file can be copied by hand.
        QVERIFY(!w.runCloseSequence(QDate(2026, 12, 31)));
        QVERIFY(m_prompter.shown.first().text.startsWith(QStringLiteral("*** การ  Backup ข้้อมูล\nหลังจากปิดโปรแกรมแล้ว")));
        const QString dataFolder =
            QDir::toNativeSeparators(QDir(root.path()).absolutePath() + QStringLiteral("/vorlak10/"));
        QVERIFY2(m_prompter.shown.first().text.contains(QStringLiteral("[ ") + dataFolder
                                                        + QStringLiteral(" ]\nCopy แฟ้ม data.s3db ")),
                 qPrintable(m_prompter.shown.first().text));
        Paths::setRoot(QString());
    }

    // Closing in server mode with the server down: the message says so, in the screen
    // language, and names no folder made up from the address.
    void closeSequenceWithServerDown()
    {
        PrompterGuard guard(&m_prompter);
        QTemporaryDir root;
        Paths::setRoot(root.path());
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("vorlak10/backup")));
        // unusedPort gives a port that nothing is expected to listen on, so the connection fails.
        // The URL's user and database name must not leak into the message.
        const QString address = QStringLiteral("127.0.0.1:%1").arg(unusedPort());
        AppContext::instance().databasePath = QStringLiteral("postgresql://rankha@%1/demo").arg(address);
        AppContext::instance().screenLanguage = QStringLiteral("1");
        MainWindow w;
        QVERIFY(!w.runCloseSequence(QDate(2026, 3, 9)));
        QCOMPARE(m_prompter.shown.size(), 1);
        const QString text = m_prompter.shown.first().text;
        QVERIFY2(text.contains(
                     QStringLiteral("No backup was made: the database server %1 could not be reached.").arg(address)),
                 qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("postgresql:")) && !text.contains(QStringLiteral("demo")),
                 qPrintable(text));
        // No file may be written into the backup folder when the server cannot be reached.
        QCOMPARE(QDir(root.path() + QStringLiteral("/vorlak10/backup")).entryList(QDir::Files), QStringList());
        Paths::setRoot(QString());
    }

    // With RANKHA_SCREENSHOTS=DIR, saves the main window and its menus in each language there.
    void screenshots()
    {
        // Skipped unless the variable names a directory, so normal runs write no images.
        const QString dir = qEnvironmentVariable("RANKHA_SCREENSHOTS");
        if (dir.isEmpty())
            QSKIP("RANKHA_SCREENSHOTS not set");
        // For each language, grabs the window before and after rights are granted. Each listed
        // submenu is then popped up at the origin so it renders, grabbed, and hidden before the
        // next one opens.
        for (const QString &language : {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}) {
            AppContext::instance().screenLanguage = language;
            MainWindow w;
            w.show();
            QVERIFY(w.grab().save(dir + QStringLiteral("/main-%1-before-login.png").arg(language)));
            w.applyRights(UserRights::all());
            QVERIFY(w.grab().save(dir + QStringLiteral("/main-%1.png").arg(language)));
            for (const char *name : {"mmlogin", "mmpos", "mmback", "mmref", "mmreport"}) {
                QMenu *m = w.submenu(QString::fromLatin1(name));
                m->popup(QPoint(0, 0));
                QVERIFY(
                    m->grab().save(dir + QStringLiteral("/menu-%1-%2.png").arg(language, QString::fromLatin1(name))));
                m->hide();
            }
        }
    }

private:
    // Shared by all tests. PrompterGuard installs it for one test's scope, and init clears its
    // record.
    ScriptedPrompter m_prompter;
};

// QTEST_MAIN creates the QApplication that widgets need. The moc include is required because
// Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
