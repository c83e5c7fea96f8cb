/*
 * Runs the program's main menu and the windows it opens. buildMenu() creates every menu and action
 * from MenuTable and files them by object name in m_items and m_menus. Every later step looks
 * items up there: captions, rights, the login note. choose() maps a chosen name to a direct
 * action, a single-instance document window guarded by an AppContext flag, or a window from
 * WindowRegistry (a PlaceholderWindow when none is registered). An application-wide event filter
 * opens the help page for F1. closeEvent() closes the other windows and then runs the backup once.
 */
#include "MainWindow.h"

#include "MenuTable.h"
#include "PlaceholderWindow.h"
#include "WindowRegistry.h"
#include "core/AppContext.h"
#include "core/Backup.h"
#include "core/Lang.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "help/HelpWindow.h"
#include "help/ManualLibrary.h"
#include "widgets/ScreenFit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProgressDialog>
#include <QShortcut>
#include <QUrl>

namespace {

// Shown when a document window of the chosen kind is already open.
const char *const kOpenMessage = "มีหน้านี้เปิดอยู่ ต้องปิดก่อน....";

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("main"));
    AppContext &ctx = AppContext::instance();
    // A provisional banner; setMenuLanguage() below sets the one for the actual screen language.
    setWindowTitle(MenuTable::banner(QStringLiteral("0")));
    buildMenu();
    // Until somebody logs in, the strip says where the login is and which key opens it.
    m_loginNote = new QLabel(this);
    m_loginNote->setObjectName(QStringLiteral("lblLoginNote"));
    m_loginNote->setContentsMargins(8, 0, 8, 0);
    menuBar()->setCornerWidget(m_loginNote, Qt::TopRightCorner);
    // Set before setMenuLanguage(), which reads this shortcut for the login note.
    m_items.value(QStringLiteral("mmlogin1"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    move(1, 1);
    resize(1007, 30);
    // No one is logged in yet: the rights-bound items start disabled and the login note is shown.
    disableStartList();
    setMenuLanguage(ctx.screenLanguage);
    // F1 is looked at once for every window of the program.
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("mainMenu"));
    // A submenu must come before its children in the table. A parent not yet in m_menus gives
    // nullptr, and the child lands on the menu bar.
    for (const MenuEntry &e : MenuTable::entries()) {
        const QString name = QString::fromLatin1(e.name);
        const QString parentName = QString::fromLatin1(e.parent);
        QMenu *parentMenu = parentName.isEmpty() ? nullptr : m_menus.value(parentName);
        QAction *action = nullptr;
        if (e.kind == MenuEntry::Submenu) {
            // Empty captions for now; setMenuLanguage() fills every one.
            auto *menu = parentMenu ? parentMenu->addMenu(QString()) : bar->addMenu(QString());
            menu->setObjectName(name);
            m_menus.insert(name, menu);
            action = menu->menuAction();
        } else {
            action = parentMenu ? parentMenu->addAction(QString()) : bar->addAction(QString());
            // Only Action entries react to a click; other non-submenu kinds stay inert items.
            if (e.kind == MenuEntry::Action)
                connect(action, &QAction::triggered, this, [this, name] { choose(name); });
        }
        // A submenu's menuAction is filed in m_items too, so captions and rights reach submenus as
        // well.
        action->setObjectName(name);
        action->setVisible(!e.hidden);
        m_items.insert(name, action);
    }
}

QAction *MainWindow::item(const QString &name) const
{
    return m_items.value(name);
}

QMenu *MainWindow::submenu(const QString &name) const
{
    return m_menus.value(name);
}

void MainWindow::setMenuLanguage(const QString &language)
{
    for (const MenuEntry &e : MenuTable::entries()) {
        QAction *a = m_items.value(QString::fromLatin1(e.name));
        const QString text = MenuTable::caption(e, language);
        // Every entry was filed by buildMenu(), so the lookup finds an action for each.
        a->setText(text);
        if (QMenu *m = m_menus.value(QString::fromLatin1(e.name)))
            m->setTitle(text);
    }
    const QString loginPath = m_items.value(QStringLiteral("mmlogin"))->text() + QStringLiteral(" › ")
                              + m_items.value(QStringLiteral("mmlogin1"))->text();
    // The key is written as the platform shows it, e.g. "Ctrl+L".
    const QString key = m_items.value(QStringLiteral("mmlogin1"))->shortcut().toString(QKeySequence::NativeText);
    m_loginNote->setText(Lang::pickIn(language, QStringLiteral("เข้าระบบ: เมนู %1 หรือกด %2"),
                                      QStringLiteral("To log in: menu %1, or press %2"),
                                      QStringLiteral("ເຂົ້າລະບົບ: ເມນູ %1 ຫຼື ກົດ %2"))
                             .arg(loginPath, key));
    // The platform adds the application's display name to every window title that does not end
    // with it; the main window's title is the banner of the screen language, so both agree.
    QGuiApplication::setApplicationDisplayName(MenuTable::banner(language));
    setWindowTitle(MenuTable::banner(language));
}

void MainWindow::applyRights(const UserRights &rights)
{
    // Rights run 1 ... 30. A held right enables its items; a refused one disables only its own
    // list. Items in neither list keep their state, e.g. from disableStartList().
    for (int n = 1; n <= 30; ++n) {
        const QStringList names =
            rights.has(n) ? MenuRights::itemsEnabledBy(n) : MenuRights::itemsDisabledWhenRefused(n);
        for (const QString &name : names)
            setItemEnabled(name, rights.has(n));
    }
    // After a login the menu itself shows what is allowed, so the note goes.
    m_loginNote->hide();
}

void MainWindow::disableStartList()
{
    for (const QString &name : MenuRights::startDisabledItems())
        setItemEnabled(name, false);
    m_loginNote->show();
}

void MainWindow::setItemEnabled(const QString &name, bool enabled)
{
    if (QAction *a = m_items.value(name)) {
        a->setEnabled(enabled);
        // The property records the rights decision; isItemEnabled() reads it first.
        a->setProperty("rightsEnabled", enabled);
    }
}

bool MainWindow::isItemEnabled(const QString &name) const
{
    QAction *a = m_items.value(name);
    if (!a)
        return false;
    const QVariant v = a->property("rightsEnabled");
    // Items never touched by rights fall back to the action's own state.
    return v.isValid() ? v.toBool() : a->isEnabled();
}

void MainWindow::choose(const QString &name)
{
    AppContext &ctx = AppContext::instance();
    if (name == QLatin1String("mmEXIT")) {
        close();
        return;
    }
    if (name == QLatin1String("mmbook")) {
        openManual();
        return;
    }
    // documentMode is set from this number before the window is created: 1 and 2 for the plain and
    // tax variants of the counter and of the sale document, 3 and 4 for stock received without and
    // with VAT.
    if (name == QLatin1String("mmpos_include"))
        return openDocumentWindow(QStringLiteral("pos_quick"), 1, &ctx.quickPosOpen);
    if (name == QLatin1String("pos_tax"))
        return openDocumentWindow(QStringLiteral("pos_quick"), 2, &ctx.quickPosOpen);
    if (name == QLatin1String("mmsale_include"))
        return openDocumentWindow(QStringLiteral("sale_document"), 1, &ctx.salesDocumentOpen);
    if (name == QLatin1String("mmsale_tax"))
        return openDocumentWindow(QStringLiteral("sale_document"), 2, &ctx.salesDocumentOpen);
    if (name == QLatin1String("mminstocknovat"))
        return openDocumentWindow(QStringLiteral("stock_in"), 3, &ctx.stockInOpen);
    if (name == QLatin1String("mminstockvat"))
        return openDocumentWindow(QStringLiteral("stock_in"), 4, &ctx.stockInOpen);

    // Report and register selectors are stored before the window is created.
    if (name == QLatin1String("mmref_product"))
        ctx.productWindowMode = 1;
    else if (name == QLatin1String("mmrep_best_buy"))
        ctx.bestListSelector = 0;
    else if (name == QLatin1String("mmrep_best_sale"))
        ctx.bestListSelector = 1;
    else if (name == QLatin1String("mmrep_in_stock_sn"))
        ctx.serialListSelector = QStringLiteral("0");
    else if (name == QLatin1String("mmrep_out_stock_sn"))
        ctx.serialListSelector = QStringLiteral("1");
    else if (name == QLatin1String("mmrep_tax_in_stock"))
        ctx.vatReportSelector = 0;
    else if (name == QLatin1String("mmrep_tax_out_stock"))
        ctx.vatReportSelector = 1;
    else if (name == QLatin1String("mmrep_out_stock_date") || name == QLatin1String("mmrep_out_stock_pro"))
        ctx.salesListSelector = QStringLiteral("1");
    // Every other name, including those that just stored a selector, opens through the registry.
    openWindow(name);
}

void MainWindow::openWindow(const QString &item)
{
    QWidget *w = createWindow(item);
    if (!w)
        return;
    // Each opening is a new top-level window that is deleted on close.
    w->setWindowFlag(Qt::Window, true);
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    ScreenFit::place(w);
    w->show();
    w->raise();
    w->activateWindow();
}

void MainWindow::openDocumentWindow(const QString &item, int mode, bool *openFlag)
{
    // Both variants of a kind share one flag, so only one window of that kind is open at a time,
    // whatever its mode.
    if (*openFlag) {
        Prompter::instance().info(QString::fromUtf8(kOpenMessage));
        return;
    }
    // Set before createWindow() so that the new window can find it.
    AppContext::instance().documentMode = mode;
    QWidget *w = createWindow(item);
    if (!w)
        return;
    *openFlag = true;
    // The flag follows the window: it is cleared when the window goes away.
    connect(w, &QObject::destroyed, this, [openFlag] { *openFlag = false; });
    w->setWindowFlag(Qt::Window, true);
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    ScreenFit::place(w);
    w->show();
    w->raise();
    w->activateWindow();
}

QWidget *MainWindow::createWindow(const QString &item)
{
    WindowFactory factory = WindowRegistry::find(item);
    // An unregistered name still opens something: the placeholder.
    if (!factory)
        return new PlaceholderWindow(item, this);
    try {
        return factory(this, this);
    } catch (const std::exception &e) {
        // A window that cannot start (its database cannot be opened, say) says why and the
        // main window stays as it was.
        Prompter::instance().info(Lang::pick(QStringLiteral("เปิดหน้าจอนี้ไม่ได้: "),
                                             QStringLiteral("This window cannot be opened: "),
                                             QStringLiteral("ເປີດໜ້າຈໍນີ້ບໍ່ໄດ້: "))
                                  + QString::fromUtf8(e.what()));
        // Null makes both callers stop, so no flag is set and nothing is shown.
        return nullptr;
    }
}

void MainWindow::openManual()
{
    openHelp(QStringLiteral("index"));
}

HelpWindow *MainWindow::openHelp(const QString &page)
{
    const QString language = AppContext::instance().screenLanguage;
    // The help window is built for one language; after a language change it is rebuilt.
    if (m_help && m_help->property("language").toString() != language) {
        m_help->close();
        delete m_help;
        m_help = nullptr;
    }
    if (!m_help) {
        m_help = new HelpWindow(language, QString(), this);
        m_help->setProperty("language", language);
        m_help->setWindowFlag(Qt::Window, true);
        ScreenFit::place(m_help);
    }
    // A missing manual is reported, but the window is still shown.
    if (!m_help->library().isValid()) {
        Prompter::instance().info(Lang::pick(QStringLiteral("ไม่พบคู่มือ ที่ "),
                                             QStringLiteral("The manual was not found in "), QStringLiteral("ບໍ່ພົບຄູ່ມື ທີ່ "))
                                  + ManualLibrary::candidates().join(QStringLiteral(", ")));
    }
    // An unknown page falls back to the index.
    if (!m_help->openPage(page))
        m_help->openPage(QStringLiteral("index"));
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
    return m_help;
}

QString MainWindow::helpPageFor(const QWidget *window)
{
    // The page follows the window's object name, e.g. "check_head"; no window means the index.
    return window ? ManualLibrary::pageForWindow(window->objectName()) : QStringLiteral("index");
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Installed on qApp, this filter sees events of every object; the widget check makes the cast
    // below valid.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The keypad modifier is masked, so F1 counts as plain whatever that flag says.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_F1 && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
            QWidget *window = static_cast<QWidget *>(watched)->window();
            // The counters keep F1 for their product lookup; Shift+F1 opens their page there.
            const bool ownF1 = window
                               && (window->objectName() == QLatin1String("pos_quick")
                                   || window->objectName() == QLatin1String("pos_sql"));
            // Plain F1 in pos_quick passes on to the counter, Shift+F1 there opens help, and F1
            // anywhere else opens help. The help window itself is left out.
            if (window && window != m_help && (mods == Qt::ShiftModifier || !ownF1)) {
                openHelp(helpPageFor(window));
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QLabel *MainWindow::showFirstStartGuide()
{
    const QString login = m_items.value(QStringLiteral("mmlogin"))->text() + QStringLiteral(" › ")
                          + m_items.value(QStringLiteral("mmlogin1"))->text();
    const QString book = m_items.value(QStringLiteral("mmabout"))->text() + QStringLiteral(" › ")
                         + m_items.value(QStringLiteral("mmbook"))->text();
    auto *note = new QLabel(this);
    note->setObjectName(QStringLiteral("firstStartGuide"));
    note->setWindowFlag(Qt::Window, true);
    note->setAttribute(Qt::WA_DeleteOnClose, true);
    note->setWordWrap(true);
    note->setMargin(16);
    note->setWindowTitle(Lang::pick("ร้านใหม่พร้อมใช้งาน", "The new shop is ready", "ຮ້ານໃໝ່ພ້ອມໃຊ້ງານ"));
    note->setText(
        Lang::pick(
            QStringLiteral("ร้านใหม่ถูกสร้างแล้ว\n\n1. เข้าระบบ: เมนู %1 (Ctrl+L) ด้วยชื่อและรหัสผ่านของผู้ดูแลที่เพิ่งตั้ง\n"
                           "2. คู่มือการใช้งานอยู่ที่เมนู %2 หรือกด F1 ในหน้าจอใดก็ได้\n\nกด Esc เพื่อปิดข้อความนี้"),
            QStringLiteral("The new shop has been created.\n\n1. Log in: menu %1 (Ctrl+L) with the administrator's "
                           "name and password you have just set.\n2. The manual is under menu %2, or press F1 in "
                           "any window.\n\nPress Esc to close this note."),
            QStringLiteral("ຮ້ານໃໝ່ຖືກສ້າງແລ້ວ\n\n1. ເຂົ້າລະບົບ: ເມນູ %1 (Ctrl+L) ດ້ວຍຊື່ ແລະ ລະຫັດຜ່ານຂອງຜູ້ດູແລທີ່ຫາກໍ່ຕັ້ງ\n"
                           "2. ຄູ່ມືການໃຊ້ງານຢູ່ທີ່ເມນູ %2 ຫຼື ກົດ F1 ໃນໜ້າຈໍໃດກໍໄດ້\n\nກົດ Esc ເພື່ອປິດຂໍ້ຄວາມນີ້"))
            .arg(login, book));
    // The note is a bare label window, so the shortcut is what Esc closes it with.
    auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), note);
    connect(close, &QShortcut::activated, note, &QWidget::close);
    note->resize(560, 240);
    ScreenFit::place(note);
    note->show();
    return note;
}

bool MainWindow::runCloseSequence(const QDate &today)
{
    const QString target = Paths::backupFolder() + Backup::fileNameFor(today);
    // A large shop (or a server's snapshot) takes a while: a progress bar appears after a second.
    QProgressDialog progress(Lang::pick(QStringLiteral("กำลังสำรองข้อมูล ..."), QStringLiteral("Backing up the data ..."),
                                        QStringLiteral("ກຳລັງສຳຮອງຂໍ້ມູນ ...")),
                             QString(), 0, 100, this);
    progress.setWindowModality(Qt::WindowModal);
    // A shorter backup never shows the dialog. With no cancel button, the copy cannot be broken
    // off.
    progress.setMinimumDuration(1000);
    progress.setCancelButton(nullptr);
    progress.setValue(0);
    const QString source = AppContext::instance().databasePath;
    const Backup::Outcome outcome = Backup::copy(source, target, [&progress](qint64 done, qint64 total) {
        // Example: 50 of 200 bytes gives 25; a total of 0 keeps the bar at 0.
        progress.setValue(total > 0 ? int(done * 100 / total) : 0);
    });
    // Hidden before the closing message appears.
    progress.reset();
    Prompter::instance().info(Backup::closingMessage(source, target, outcome));
    return outcome.ok;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // m_closing makes the backup run once even if a close event arrives again; the event is
    // accepted either way.
    if (!m_closing) {
        m_closing = true;
        // Other windows close first so that their connections are released.
        for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w->isWindow() && w->isVisible())
                w->close();
        }
        runCloseSequence(QDate::currentDate());
    }
    event->accept();
}
