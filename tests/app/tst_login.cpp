/*
 * Drives the login window against a test shop database and a fake menu. Rows for staff and users
 * are written straight into the sale and market tables before the window opens; rights are stored
 * as columns AC1 to AC30 and passwords as hashes. FakeMenu keeps the on or off state of each menu
 * item by name and counts the window's calls to apply rights and to disable the start list, so
 * tests can read the menu effect of a login, a logout or a row change. Window wraps the login
 * window and records the delays it asks for after wrong logins. The tests cover logging in and
 * out, the delay after failures, the counter right, and the user maintenance panel.
 */
#include "TestShop.h"

#include "app/LoginWindow.h"
#include "app/UserRegisterWindow.h"
#include "core/AppContext.h"
#include "core/PasswordHash.h"
#include "core/Users.h"
#include "rows/RegisterCursor.h"
#include "widgets/ScreenFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

namespace {

// Stands in for the main window's menu: enables and disables items by the rights table.
class FakeMenu : public MenuRightsTarget
{
public:
    // Starts with every item that some right enables switched on, then switches the start list
    // off. In this order the start list wins for an item that is in both. mmpos starts on.
    FakeMenu()
    {
        for (int n = 1; n <= 30; ++n) {
            for (const QString &item : MenuRights::itemsEnabledBy(n))
                enabled.insert(item, true);
        }
        for (const QString &item : MenuRights::startDisabledItems())
            enabled.insert(item, false);
        enabled.insert(QStringLiteral("mmpos"), true);
    }
    // A granted right n switches on the items it enables. A refused right switches off only the
    // items on its refusal list, so items in neither list keep their state, as counterRightAC15
    // expects for the counter items.
    void applyRights(const UserRights &rights) override
    {
        ++applied;
        last = rights;
        for (int n = 1; n <= 30; ++n) {
            const QStringList items =
                rights.has(n) ? MenuRights::itemsEnabledBy(n) : MenuRights::itemsDisabledWhenRefused(n);
            for (const QString &item : items)
                enabled.insert(item, rights.has(n));
        }
    }
    void disableStartList() override
    {
        ++disabled;
        for (const QString &item : MenuRights::startDisabledItems())
            enabled.insert(item, false);
    }
    // An item that was never inserted reads as off.
    bool on(const char *item) const { return enabled.value(QLatin1String(item)); }

    // enabled maps each item name to its state; last holds the rights of the latest application;
    // applied and disabled count the two calls.
    QHash<QString, bool> enabled;
    UserRights last;
    int applied = 0;
    int disabled = 0;
};

// Adds a salesperson register row, which a user row's PER_NO can point at.
void addStaff(Database &db, const QString &no, const QString &name)
{
    db.exec(QStringLiteral("INSERT INTO sale (SALE_NO, SALE_NAME) VALUES (:no, :name)"),
            {{QStringLiteral("no"), no}, {QStringLiteral("name"), name}});
}

// Inserts a user row in which each of AC1 to AC30 is 1 when its number is in rights and 0
// otherwise; for rights {8, 15}, only AC8 and AC15 are 1. The password is stored hashed, and NAME
// is the login followed by " name".
void addUser(Database &db, const QString &perNo, const QString &login, const QString &password, const QString &type,
             const QList<int> &rights)
{
    QString cols = QStringLiteral("PER_NO, NAME, USRNAME, PASSWD, TYPE_USER");
    QString vals = QStringLiteral(":p, :n, :u, :pw, :t");
    for (int n = 1; n <= 30; ++n) {
        cols += QStringLiteral(", AC%1").arg(n);
        vals += rights.contains(n) ? QStringLiteral(", 1") : QStringLiteral(", 0");
    }
    db.exec(QStringLiteral("INSERT INTO market (") + cols + QStringLiteral(") VALUES (") + vals + QStringLiteral(")"),
            {{QStringLiteral("p"), perNo},
             {QStringLiteral("n"), login + QStringLiteral(" name")},
             {QStringLiteral("u"), login},
             {QStringLiteral("pw"), PasswordHash::hash(password)},
             {QStringLiteral("t"), type}});
}

// A missing child ends the whole run through qFatal, not just the current test, so a renamed
// widget shows at once.
template <typename T>
T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("missing child %s", name);
    return c;
}

// Clears the field first, then types key by key so that the field's key handling runs as it would
// for a user.
void typeInto(QLineEdit *e, const QString &text)
{
    e->clear();
    QTest::keyClicks(e, text);
}

// Return in the password field submits the login.
void logIn(LoginWindow &w, const QString &name, const QString &password)
{
    typeInto(child<QLineEdit>(w, "edLogin"), name);
    typeInto(child<QLineEdit>(w, "edPassword"), password);
    QTest::keyClick(child<QLineEdit>(w, "edPassword"), Qt::Key_Return);
}

// Holds the window through a QPointer, so the destructor's delete does nothing if the window has
// already deleted itself.
struct Window
{
    explicit Window(FakeMenu *menu)
        : w(new LoginWindow(nullptr, menu))
    {
        // Records each requested delay in milliseconds, without waiting it out.
        w->setDelayHandler([this](int ms) { delays << ms; });
        w->show();
        w->activateWindow();
        // A window that does not become active only causes a warning; tests that depend on focus
        // check the focus themselves.
        if (!QTest::qWaitForWindowActive(w))
            qWarning("login window not active");
    }
    ~Window() { delete w.data(); }
    LoginWindow *operator->() { return w; }
    LoginWindow &operator*() { return *w; }
    QPointer<LoginWindow> w;
    QList<int> delays;
};

// The password of the administrator row that the test shop provides.
const QString adminPw = QString::fromLatin1(TestShop::adminPassword);

} // namespace

class TestLogin : public QObject
{
    Q_OBJECT
private slots:
    void loginNameIsComparedWithoutCase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("as stored") << "admin";
        QTest::newRow("upper case") << "ADMIN";
    }
    // The login name matches in any letter case, while the context keeps the name exactly as
    // typed.
    void loginNameIsComparedWithoutCase()
    {
        QFETCH(QString, typed);
        TestShop shop;
        FakeMenu menu;
        Window w(&menu);
        QCOMPARE(w->objectName(), QStringLiteral("password_advance"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Login -- Logout"));
        // Before a login the window is narrow and Go is off. An administrator login widens it,
        // shows the users panel and applies the rights once.
        QCOMPARE(w->width(), LoginWindow::narrowWidth);
        QCOMPARE(child<QLabel>(*w, "lblHint")->text(), QStringLiteral("Login Name : admin"));
        QVERIFY(!child<QPushButton>(*w, "btnGo")->isEnabled());

        logIn(*w, typed, adminPw);
        AppContext &ctx = AppContext::instance();
        QCOMPARE(ctx.userType, 1);
        QCOMPARE(ctx.loginName, typed);
        QCOMPARE(ctx.staffNo, QStringLiteral("0001"));
        QCOMPARE(ctx.staffName, QStringLiteral("admin"));
        QCOMPARE(ctx.salesNo, QStringLiteral("0001"));
        QCOMPARE(ctx.salesName, QStringLiteral("admin"));
        QCOMPARE(child<QLabel>(*w, "lblHello")->text(), QStringLiteral("Hello admin"));
        QCOMPARE(child<QLabel>(*w, "lblStaff")->text(), QStringLiteral("0001 : admin"));
        QVERIFY(child<QPushButton>(*w, "btnGo")->isEnabled());
        QVERIFY(child<QPushButton>(*w, "btnLogout")->isEnabled());
        // After the login the focus moves to Go, so Enter can go straight on.
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(*w, "btnGo"));
        QCOMPARE(w->width(), LoginWindow::wideWidth);
        QVERIFY(child<QFrame>(*w, "pnlUsers")->isVisible());
        QVERIFY(!child<QFrame>(*w, "pnlLookup")->isVisible());
        QVERIFY(child<QRadioButton>(*w, "rbAdmin")->isChecked());
        QCOMPARE(menu.applied, 1);
        QVERIFY(menu.on("mmCheck_Head") && menu.on("mmprint_cheque") && menu.on("mmpos_quick"));
        // The administrator may edit documents; the clerk in counterRightAC15 may not.
        QVERIFY(Users::documentEditPermission());
        QVERIFY(shop.prompter.shown.isEmpty());
    }

    // A wrong login shows nothing, leaves the menu alone and slows the next attempt down.
    void wrongLoginLeavesTheMenuAlone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong password") << "admin"
                                        << "wrong";
        // Passwords are compared with their letter case, unlike login names.
        QTest::newRow("password in other case") << "admin" << adminPw.toUpper();
        QTest::newRow("unknown user") << "nobody" << adminPw;
    }
    void wrongLoginLeavesTheMenuAlone()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        TestShop shop;
        FakeMenu menu;
        Window w(&menu);
        logIn(*w, name, password);
        QCOMPARE(AppContext::instance().userType, 0);
        QVERIFY(child<QLabel>(*w, "lblHello")->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(*w, "edLogin"));
        QCOMPARE(menu.applied, 0);
        QVERIFY(!menu.on("mmCheck_Head"));
        QVERIFY(shop.prompter.shown.isEmpty());
        // A second failure in a row doubles the delay: 500 milliseconds, then 1000.
        logIn(*w, name, password);
        QCOMPARE(w.delays, (QList<int>{500, 1000}));
        // A right login afterwards starts the count again.
        logIn(*w, QStringLiteral("admin"), adminPw);
        QCOMPARE(AppContext::instance().userType, 1);
        // After the successful login in between, the next failure starts again at 500.
        logIn(*w, name, password);
        QCOMPARE(w.delays, (QList<int>{500, 1000, 500}));
    }

    // Without an injected handler a wrong login locks the login fields for a moment, without
    // blocking the event loop.
    void defaultDelayLocksTheFieldsForAMoment()
    {
        TestShop shop;
        FakeMenu menu;
        LoginWindow w(nullptr, &menu);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        child<QLineEdit>(w, "edLogin")->setText(QStringLiteral("admin"));
        child<QLineEdit>(w, "edPassword")->setText(QStringLiteral("wrong"));
        // login() is called directly and no delay handler is injected, so the window's own lock is
        // used.
        w.login();
        QVERIFY(!child<QPushButton>(w, "btnLogin")->isEnabled());
        QVERIFY(!child<QLineEdit>(w, "edPassword")->isEnabled());
        // While locked, a further attempt is ignored.
        child<QLineEdit>(w, "edPassword")->setText(adminPw);
        w.login();
        QCOMPARE(AppContext::instance().userType, 0);
        // QTRY keeps the event loop running while it waits, for up to ten seconds, which lets the
        // lock end by itself.
        QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(w, "btnLogin")->isEnabled(), 10000);
        QVERIFY(child<QLineEdit>(w, "edPassword")->isEnabled());
        w.login();
        // Once the fields are unlocked, the same right password logs in.
        QCOMPARE(AppContext::instance().userType, 1);
    }

    // Granting AC15 enables both counter items; refusing it disables the counter menu while
    // its items keep their state.
    void counterRightAC15_data()
    {
        QTest::addColumn<bool>("granted");
        QTest::addColumn<bool>("itemsBefore");
        QTest::newRow("granted") << true << false;
        QTest::newRow("refused, items were on") << false << true;
        QTest::newRow("refused, items were off") << false << false;
    }
    void counterRightAC15()
    {
        QFETCH(bool, granted);
        QFETCH(bool, itemsBefore);
        TestShop shop;
        {
            // The braces release the connection before the window is created.
            auto db = shop.connect();
            addStaff(*db, QStringLiteral("0002"), QStringLiteral("Clerk"));
            // The clerk gets rights 6 and 8, and right 15 only in the granted row; type "2" is an
            // ordinary user.
            QList<int> rights{6, 8};
            if (granted)
                rights << 15;
            addUser(*db, QStringLiteral("0002"), QStringLiteral("clerk"), QStringLiteral("pw"), QStringLiteral("2"),
                    rights);
        }
        FakeMenu menu;
        // The counter items are preset, so the refused rows show whether a refusal touches them.
        menu.enabled.insert(QStringLiteral("mmpos_quick"), itemsBefore);
        menu.enabled.insert(QStringLiteral("mmpos_sql"), itemsBefore);
        Window w(&menu);
        logIn(*w, QStringLiteral("clerk"), QStringLiteral("pw"));
        QCOMPARE(AppContext::instance().userType, 2);
        QCOMPARE(menu.last.has(15), granted);
        // mmpos follows the right. The two counter items are on when the right is granted, and
        // otherwise keep the state they had.
        QCOMPARE(menu.on("mmpos"), granted);
        QCOMPARE(menu.on("mmpos_quick"), granted || itemsBefore);
        QCOMPARE(menu.on("mmpos_sql"), granted || itemsBefore);
        QVERIFY(menu.on("mminstock"));
        QVERIFY(!menu.on("mmref_sys"));
        QVERIFY(!Users::documentEditPermission());
        // Other users get the narrow window without the maintenance panel.
        QCOMPARE(w->width(), LoginWindow::narrowWidth);
        QVERIFY(!child<QFrame>(*w, "pnlUsers")->isVisible());
    }

    // A user whose staff code is missing from the salesperson register logs in and receives
    // rights; the salesperson fields keep their values and the message names the user.
    void missingStaffMember_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("Thai") << "0"
                              << QStringList{
                                     QStringLiteral("ไม่มีพนักงาน ghost name  ใน ทะเบียนอ้างอิง พนักงาน... เลือกพนักงานคนอื่น "
                                                    "หรือต้องไปเพิ่มข้อมูลก่อน...")};
        QTest::newRow("English") << "1" << QStringList{QStringLiteral("Not define user...")};
        QTest::newRow("Lao") << "2" << QStringList();
    }
    void missingStaffMember()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, messages);
        TestShop shop(language);
        {
            auto db = shop.connect();
            // The user's PER_NO 0404 has no salesperson row, so the staff look-up fails after a
            // correct password.
            addUser(*db, QStringLiteral("0404"), QStringLiteral("ghost"), QStringLiteral("pw"), QStringLiteral("2"),
                    {8, 15});
        }
        AppContext &ctx = AppContext::instance();
        // These preset salesperson fields must survive the failed look-up unchanged.
        ctx.salesNo = QStringLiteral("0001");
        ctx.salesName = QStringLiteral("admin");
        FakeMenu menu;
        Window w(&menu);
        logIn(*w, QStringLiteral("ghost"), QStringLiteral("pw"));
        QCOMPARE(ctx.userType, 2);
        QCOMPARE(ctx.loginName, QStringLiteral("ghost"));
        QCOMPARE(menu.applied, 1);
        QVERIFY(menu.on("mmoutstock"));
        QCOMPARE(ctx.salesNo, QStringLiteral("0001"));
        QCOMPARE(ctx.salesName, QStringLiteral("admin"));
        QVERIFY(ctx.staffNo.isEmpty());
        QVERIFY(child<QLabel>(*w, "lblHello")->text().isEmpty());
        QVERIFY(child<QLabel>(*w, "lblStaff")->text().isEmpty());
        // Thai names the user by the NAME column that addUser wrote, English shows a fixed text,
        // and Lao shows nothing.
        QCOMPARE(shop.prompter.texts(), messages);
    }

    void logoutDisablesTheStartList()
    {
        TestShop shop;
        FakeMenu menu;
        Window w(&menu);
        logIn(*w, QStringLiteral("admin"), adminPw);
        QVERIFY(menu.on("mmref_sys"));
        QTest::mouseClick(child<QPushButton>(*w, "btnLogout"), Qt::LeftButton);
        // Logout disables the start list once: mmref_sys goes off and mmpos stays on.
        QCOMPARE(menu.disabled, 1);
        QVERIFY(!menu.on("mmref_sys"));
        QVERIFY(menu.on("mmpos"));
        // The user type drops to 0, while the login name and staff number keep their values.
        QCOMPARE(AppContext::instance().userType, 0);
        QCOMPARE(AppContext::instance().loginName, QStringLiteral("admin"));
        QCOMPARE(AppContext::instance().staffNo, QStringLiteral("0001"));
        QVERIFY(!w->isVisible());
        QCOMPARE(w->width(), LoginWindow::narrowWidth);
        // Closing cleared the login fields.
        QVERIFY(child<QLineEdit>(*w, "edLogin")->text().isEmpty());
        QVERIFY(child<QLineEdit>(*w, "edPassword")->text().isEmpty());
    }

    void passwordIsMaskedEverywhere()
    {
        TestShop shop;
        FakeMenu menu;
        Window w(&menu);
        // All three password fields must mask their input from the start, before any login.
        for (const char *name : {"edPassword", "edPass1", "edPass2"})
            QCOMPARE(child<QLineEdit>(*w, name)->echoMode(), QLineEdit::Password);
        logIn(*w, QStringLiteral("admin"), adminPw);
        // The panel shows the row but never its password.
        QCOMPARE(child<QLineEdit>(*w, "edUserName")->text(), QStringLiteral("admin"));
        QVERIFY(child<QLineEdit>(*w, "edPass1")->text().isEmpty());
        // No field may show text taken from the stored hash; the check looks for the word argon2
        // in every line edit.
        for (QLineEdit *e : w->findChildren<QLineEdit *>())
            QVERIFY(!e->text().contains(QLatin1String("argon2")));
        // Nor does the user list's row data hold the stored hash.
        auto *users = w->findChild<UserRegisterWindow *>();
        QVERIFY(users);
        // The user register's cursor row must not carry the PASSWD column at all.
        const QVariantMap row = users->cursor().row();
        QCOMPARE(row.value(QStringLiteral("USRNAME")).toString().trimmed(), QStringLiteral("admin"));
        QVERIFY(!row.contains(QStringLiteral("PASSWD")));
    }

    // The narrow window placed in the middle of the screen grows with the user register when
    // an administrator logs in: it moves so that its frame stays on the 1024 x 768 screen.
    void wideWindowStaysOnScreen()
    {
        TestShop shop;
        FakeMenu menu;
        Window w(&menu);
        // x is half the width left free by the narrow window, so the window is centred across the
        // screen; the height 88 is fixed.
        w->move((ScreenFit::kScreenWidth - w->width()) / 2, 88);
        QVERIFY(ScreenFit::fits(ScreenFit::frameOf(w->pos(), w->size())));
        logIn(*w, QStringLiteral("admin"), adminPw);
        QVERIFY(child<QWidget>(*w, "pnlUsers")->isVisible());
        QVERIFY(w->width() > ScreenFit::kScreenWidth / 2);
        QVERIFY2(ScreenFit::fits(ScreenFit::frameOf(w->pos(), w->size())),
                 qPrintable(QStringLiteral("at %1,%2").arg(w->x()).arg(w->y())));
    }

    void panelModes()
    {
        TestShop shop;
        FakeMenu menu;
        Window w(&menu);
        logIn(*w, QStringLiteral("admin"), adminPw);
        // The first list is on only outside editing; the second is on only while adding or
        // editing.
        const char *normalOn[] = {"navFirst", "navLast", "btnAdd", "btnEdit", "btnDelete", "btnPrint"};
        const char *normalOff[] = {"btnSave", "btnCancel", "btnSearch"};
        auto check = [&](bool editing) {
            for (const char *n : normalOn)
                QCOMPARE(child<QPushButton>(*w, n)->isEnabled(), !editing);
            for (const char *n : normalOff)
                QCOMPARE(child<QPushButton>(*w, n)->isEnabled(), editing);
            QCOMPARE(child<QCheckBox>(*w, "cbSelectAll")->isEnabled(), editing);
            QCOMPARE(child<QLineEdit>(*w, "edUserName")->isReadOnly(), !editing);
            QCOMPARE(child<QCheckBox>(*w, "cbAC1")->isEnabled(), editing);
            // The sale number stays read-only in every mode, because it is filled from the staff
            // look-up.
            QVERIFY(child<QLineEdit>(*w, "edSaleNo")->isReadOnly());
        };
        check(false);
        // Add clears the fields and the rights boxes; Cancel brings back the administrator's row
        // with AC1 ticked.
        QTest::mouseClick(child<QPushButton>(*w, "btnAdd"), Qt::LeftButton);
        QCOMPARE(w->mode(), LoginWindow::Mode::Add);
        check(true);
        QVERIFY(child<QLineEdit>(*w, "edUserName")->text().isEmpty());
        QVERIFY(!child<QCheckBox>(*w, "cbAC1")->isChecked());
        QTest::mouseClick(child<QPushButton>(*w, "btnCancel"), Qt::LeftButton);
        QCOMPARE(w->mode(), LoginWindow::Mode::Normal);
        check(false);
        QCOMPARE(child<QLineEdit>(*w, "edUserName")->text(), QStringLiteral("admin"));
        QVERIFY(child<QCheckBox>(*w, "cbAC1")->isChecked());
        QTest::mouseClick(child<QPushButton>(*w, "btnEdit"), Qt::LeftButton);
        QCOMPARE(w->mode(), LoginWindow::Mode::Edit);
        check(true);
        // Edit puts the focus on the sale number.
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(*w, "edSaleNo"));
    }

    void selectAllTogglesEveryBox_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<QString>("cleared");
        QTest::newRow("Thai") << "0"
                              << "ไม่เลือกทั้งหมด"
                              << "เลือกทั้งหมด";
        QTest::newRow("English") << "1"
                                 << "Un select all"
                                 << "Select all";
    }
    void selectAllTogglesEveryBox()
    {
        QFETCH(QString, language);
        QFETCH(QString, ticked);
        QFETCH(QString, cleared);
        TestShop shop(language);
        FakeMenu menu;
        Window w(&menu);
        logIn(*w, QStringLiteral("admin"), adminPw);
        QTest::mouseClick(child<QPushButton>(*w, "btnAdd"), Qt::LeftButton);
        auto *toggle = child<QCheckBox>(*w, "cbSelectAll");
        // The caption offers the opposite of the boxes' state: the cleared text before the first
        // click, and the ticked text once all 30 boxes are ticked.
        QCOMPARE(toggle->text(), cleared);
        toggle->click();
        QCOMPARE(toggle->text(), ticked);
        for (int n = 1; n <= 30; ++n)
            QVERIFY(w->findChild<QCheckBox *>(QStringLiteral("cbAC%1").arg(n))->isChecked());
        toggle->click();
        QCOMPARE(toggle->text(), cleared);
        for (int n = 1; n <= 30; ++n)
            QVERIFY(!w->findChild<QCheckBox *>(QStringLiteral("cbAC%1").arg(n))->isChecked());
    }

    // Adding a user through the panel: staff chosen in the look-up, rights ticked, saved with
    // a hashed password.
    void addUserThroughThePanel()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addStaff(*db, QStringLiteral("0002"), QStringLiteral("Somchai"));
            addStaff(*db, QStringLiteral("0003"), QStringLiteral("Somsri"));
        }
        FakeMenu menu;
        Window w(&menu);
        logIn(*w, QStringLiteral("admin"), adminPw);
        QTest::mouseClick(child<QPushButton>(*w, "btnAdd"), Qt::LeftButton);

        QTest::mouseClick(child<QPushButton>(*w, "btnSearch"), Qt::LeftButton);
        QVERIFY(child<QFrame>(*w, "pnlLookup")->isVisible());
        auto *grid = child<QTableView>(*w, "grdStaff");
        // Three staff rows: the administrator's 0001 and the two added here.
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("รหัส"));
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("ชื่อ"));
        child<QRadioButton>(*w, "rbByName")->setChecked(true);
        // A search by name moves the grid to the first match; "Soms" starts only the name of 0003.
        QTest::keyClicks(child<QLineEdit>(*w, "edSearch"), QStringLiteral("Soms"));
        QCOMPARE(grid->model()->index(grid->currentIndex().row(), 0).data().toString(), QStringLiteral("0003"));
        // Back closes the look-up and copies the chosen staff member into the panel.
        QTest::mouseClick(child<QPushButton>(*w, "btnBack"), Qt::LeftButton);
        QVERIFY(!child<QFrame>(*w, "pnlLookup")->isVisible());
        QCOMPARE(child<QLineEdit>(*w, "edSaleNo")->text(), QStringLiteral("0003"));
        QCOMPARE(child<QLineEdit>(*w, "edSaleName")->text(), QStringLiteral("Somsri"));

        typeInto(child<QLineEdit>(*w, "edUserName"), QStringLiteral("somsri"));
        typeInto(child<QLineEdit>(*w, "edPass1"), QStringLiteral("pw-1"));
        typeInto(child<QLineEdit>(*w, "edPass2"), QStringLiteral("pw-2"));
        child<QCheckBox>(*w, "cbAC8")->setChecked(true);
        child<QCheckBox>(*w, "cbAC15")->setChecked(true);
        // Adding keeps the type shown (the administrator's row); this user is an ordinary one.
        QVERIFY(child<QRadioButton>(*w, "rbAdmin")->isChecked());
        child<QRadioButton>(*w, "rbUser")->setChecked(true);
        QTest::mouseClick(child<QPushButton>(*w, "btnSave"), Qt::LeftButton);
        // Different passwords are refused with a message, the focus goes to the first password
        // field, and the panel stays in Add mode.
        QCOMPARE(shop.prompter.texts(), QStringList{QStringLiteral("รหัสไม่เหมือนกัน ลองอีกครั้ง")});
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(*w, "edPass1"));
        QCOMPARE(w->mode(), LoginWindow::Mode::Add);

        typeInto(child<QLineEdit>(*w, "edPass2"), QStringLiteral("pw-1"));
        QTest::mouseClick(child<QPushButton>(*w, "btnSave"), Qt::LeftButton);
        QCOMPARE(w->mode(), LoginWindow::Mode::Normal);
        // The new user becomes the second row and the one shown.
        QCOMPARE(w->rowCount(), 2);
        QCOMPARE(w->currentRow(), 1);
        QCOMPARE(child<QLineEdit>(*w, "edUserName")->text(), QStringLiteral("somsri"));

        auto db = shop.connect();
        // An exact name check with the typed password confirms the stored hash, the staff number
        // from the look-up, type "2" from rbUser, and rights 8 and 15.
        const auto row = Users::check(*db, QStringLiteral("somsri"), QStringLiteral("pw-1"), Users::NameMatch::Exact);
        QVERIFY(row.has_value());
        QCOMPARE(row->perNo, QStringLiteral("0003"));
        QCOMPARE(row->name, QStringLiteral("Somsri"));
        QCOMPARE(row->typeUser, QStringLiteral("2"));
        QVERIFY(row->rights.has(8) && row->rights.has(15) && !row->rights.has(1));
    }

    // Saving without a staff member is refused. Search then Back without typing takes the first
    // staff row, 0001, which the administrator already uses. Lao shows no message, yet the save is
    // still refused.
    void addUserMessages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("staffNo");
        QTest::addColumn<QString>("message");
        QTest::newRow("staff missing, Thai") << "0"
                                             << ""
                                             << "ไม่มีรหัสนี้ ใน ทะเบียนพนักงาน...";
        QTest::newRow("staff missing, English") << "1"
                                                << ""
                                                << "Cannot find data...";
        QTest::newRow("staff taken, Thai") << "0"
                                           << "0001"
                                           << "รหัสพนักงานนี้มีอยู่ใน ทะเบียน Login แล้ว...";
        QTest::newRow("staff taken, English") << "1"
                                              << "0001"
                                              << "Duplicate Name...";
        QTest::newRow("staff taken, Lao") << "2"
                                          << "0001"
                                          << "";
    }
    void addUserMessages()
    {
        QFETCH(QString, language);
        QFETCH(QString, staffNo);
        QFETCH(QString, message);
        TestShop shop(language);
        FakeMenu menu;
        Window w(&menu);
        logIn(*w, QStringLiteral("admin"), adminPw);
        QTest::mouseClick(child<QPushButton>(*w, "btnAdd"), Qt::LeftButton);
        if (!staffNo.isEmpty()) {
            QTest::mouseClick(child<QPushButton>(*w, "btnSearch"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(*w, "btnBack"), Qt::LeftButton);
            QCOMPARE(child<QLineEdit>(*w, "edSaleNo")->text(), staffNo);
        }
        typeInto(child<QLineEdit>(*w, "edUserName"), QStringLiteral("x"));
        QTest::mouseClick(child<QPushButton>(*w, "btnSave"), Qt::LeftButton);
        // In every row the panel stays in Add mode and no row is added.
        QCOMPARE(shop.prompter.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(w->mode(), LoginWindow::Mode::Add);
        QCOMPARE(w->rowCount(), 1);
    }

    // Editing with both password fields empty keeps the stored hash.
    void editKeepsThePasswordWhenLeftEmpty()
    {
        TestShop shop;
        QString before;
        {
            auto db = shop.connect();
            addStaff(*db, QStringLiteral("0002"), QStringLiteral("Clerk"));
            addUser(*db, QStringLiteral("0002"), QStringLiteral("clerk"), QStringLiteral("pw"), QStringLiteral("2"),
                    {8});
            // Reads the stored hash before the edit, to compare with it afterwards.
            before = db->scalar(QStringLiteral("SELECT PASSWD FROM market WHERE PER_NO = '0002'")).toString();
        }
        FakeMenu menu;
        Window w(&menu);
        logIn(*w, QStringLiteral("admin"), adminPw);
        // The clerk's row is the last of the two.
        QTest::mouseClick(child<QPushButton>(*w, "navLast"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(*w, "edUserName")->text(), QStringLiteral("clerk"));
        QTest::mouseClick(child<QPushButton>(*w, "btnEdit"), Qt::LeftButton);
        child<QCheckBox>(*w, "cbAC25")->setChecked(true);
        child<QRadioButton>(*w, "rbAdmin")->setChecked(true);
        QTest::mouseClick(child<QPushButton>(*w, "btnSave"), Qt::LeftButton);
        QCOMPARE(w->mode(), LoginWindow::Mode::Normal);
        QCOMPARE(child<QLineEdit>(*w, "edSaleNo")->text(), QStringLiteral("0002"));

        auto db = shop.connect();
        QSqlQuery q = db->exec(QStringLiteral("SELECT PASSWD, AC25, AC8, TYPE_USER FROM market WHERE PER_NO = '0002'"));
        QVERIFY(q.next());
        // The hash is unchanged, AC25 is added, AC8 is kept, and TYPE_USER is now "1".
        QCOMPARE(q.value(0).toString(), before);
        QCOMPARE(q.value(1).toInt(), 1);
        QCOMPARE(q.value(2).toInt(), 1);
        QCOMPARE(q.value(3).toString(), QStringLiteral("1"));
    }

    // Browsing the list in normal mode applies the shown row's rights to the menu.
    void browsingAppliesTheRowsRights()
    {
        TestShop shop;
        {
            auto db = shop.connect();
            addStaff(*db, QStringLiteral("0002"), QStringLiteral("Clerk"));
            addUser(*db, QStringLiteral("0002"), QStringLiteral("clerk"), QStringLiteral("pw"), QStringLiteral("2"),
                    {8});
        }
        FakeMenu menu;
        Window w(&menu);
        logIn(*w, QStringLiteral("admin"), adminPw);
        QCOMPARE(menu.applied, 1);
        // Moving to the clerk's row applies that row's rights: mmoutstock on and mmref_sys off.
        QTest::mouseClick(child<QPushButton>(*w, "navNext"), Qt::LeftButton);
        QCOMPARE(menu.applied, 2);
        QVERIFY(menu.on("mmoutstock"));
        QVERIFY(!menu.on("mmref_sys"));
        QVERIFY(!child<QCheckBox>(*w, "cbAC24")->isChecked());
        // No row change, no new application.
        QTest::mouseClick(child<QPushButton>(*w, "navNext"), Qt::LeftButton);
        QCOMPARE(menu.applied, 2);
        // Back on the administrator's row, the rights are applied again.
        QTest::mouseClick(child<QPushButton>(*w, "navFirst"), Qt::LeftButton);
        QCOMPARE(menu.applied, 3);
        QVERIFY(menu.on("mmref_sys"));
    }

    // Each row gives the second user's type, whether that user's row or the administrator's is
    // deleted, the answer to the question, the messages expected and the rows left.
    void deletingUsers_data()
    {
        QTest::addColumn<QString>("secondType");
        QTest::addColumn<bool>("onSecond");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("rowsLeft");
        const QString onlyAdmin = QStringLiteral("ไม่สามารถลบข้อมูลได้...  ผู้ใช้งาน ระดับ Admin (ระดับ 1) มีเพียง USER เดียว ...");
        const QString question = QStringLiteral("ต้องการลบข้อมูลนี้ ?");
        const int yes = int(Prompter::Answer::Yes);
        const int no = int(Prompter::Answer::No);
        // Deleting the only administrator is refused without a question, so the queued answer is
        // never used.
        QTest::newRow("the only administrator") << "2" << false << yes << QStringList{onlyAdmin} << 2;
        // With two administrators the question is asked, and the administrator's row is deleted.
        QTest::newRow("one of two administrators") << "1" << false << yes << QStringList{question} << 1;
        QTest::newRow("a user, answered No") << "2" << true << no << QStringList{question} << 2;
        QTest::newRow("a user, answered Yes") << "2" << true << yes << QStringList{question} << 1;
    }
    void deletingUsers()
    {
        QFETCH(QString, secondType);
        QFETCH(bool, onSecond);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        QFETCH(int, rowsLeft);
        TestShop shop;
        {
            auto db = shop.connect();
            addStaff(*db, QStringLiteral("0002"), QStringLiteral("Second"));
            addUser(*db, QStringLiteral("0002"), QStringLiteral("second"), QStringLiteral("pw"), secondType, {8});
        }
        FakeMenu menu;
        Window w(&menu);
        logIn(*w, QStringLiteral("admin"), adminPw);
        if (onSecond)
            QTest::mouseClick(child<QPushButton>(*w, "navLast"), Qt::LeftButton);
        // The answer is queued before the click, so the question that Delete asks finds it.
        shop.prompter.answers << Prompter::Answer(answer);
        QTest::mouseClick(child<QPushButton>(*w, "btnDelete"), Qt::LeftButton);
        QCOMPARE(shop.prompter.texts(), messages);
        QCOMPARE(w->rowCount(), rowsLeft);
        auto db = shop.connect();
        // The table count must match the window's count: a Yes reaches the database and a No
        // leaves the table as it was.
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM market")).toInt(), rowsLeft);
    }

    void enterMovesToTheNextField()
    {
        TestShop shop;
        FakeMenu menu;
        Window w(&menu);
        auto *login = child<QLineEdit>(*w, "edLogin");
        login->setFocus();
        // Enter in the login name field moves to the password field instead of submitting.
        QTest::keyClick(login, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(*w, "edPassword"));

        logIn(*w, QStringLiteral("admin"), adminPw);
        QTest::mouseClick(child<QPushButton>(*w, "btnAdd"), Qt::LeftButton);
        auto *user = child<QLineEdit>(*w, "edUserName");
        user->setFocus();
        // In the panel, Enter walks from the user name to the first and then the second password
        // field.
        QTest::keyClick(user, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(*w, "edPass1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(*w, "edPass2"));
    }

    // After a login the focus sits on "เข้าที่ทำงาน"; Enter there closes the window.
    void enterOnGoClosesTheWindow()
    {
        TestShop shop;
        FakeMenu menu;
        Window w(&menu);
        logIn(*w, QStringLiteral("admin"), adminPw);
        auto *go = child<QPushButton>(*w, "btnGo");
        QCOMPARE(QApplication::focusWidget(), go);
        QTest::keyClick(go, Qt::Key_Return);
        // The close may come later, and the window may delete itself, so both a null pointer and a
        // hidden window pass.
        QTRY_VERIFY(!w.w || !w->isVisible());
    }

    void captionsFollowTheScreenLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("go");
        QTest::addColumn<QString>("ac1");
        QTest::addColumn<QString>("ac7");
        QTest::addColumn<QString>("admin");
        QTest::addColumn<QString>("grant");
        QTest::newRow("Thai") << "0"
                              << "เข้าที่ทำงาน"
                              << "กำหนดเลขใบสำคัญ"
                              << "เปิดลิ้นชักเก็บเงิน"
                              << "1 ADMIN ผู้ดูแลระบบ "
                              << "การอนุญาตให้ใช้งานเมนูต่าง ๆ";
        QTest::newRow("English") << "1"
                                 << "GO"
                                 << "Bill"
                                 << "Open Cash Drawer"
                                 << "Admin (Super user)"
                                 << "Grant";
        // Lao expects the Thai captions for all five texts.
        QTest::newRow("Lao") << "2"
                             << "เข้าที่ทำงาน"
                             << "กำหนดเลขใบสำคัญ"
                             << "เปิดลิ้นชักเก็บเงิน"
                             << "1 ADMIN ผู้ดูแลระบบ "
                             << "การอนุญาตให้ใช้งานเมนูต่าง ๆ";
    }
    void captionsFollowTheScreenLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, go);
        QFETCH(QString, ac1);
        QFETCH(QString, ac7);
        QFETCH(QString, admin);
        QFETCH(QString, grant);
        TestShop shop(language);
        FakeMenu menu;
        Window w(&menu);
        QCOMPARE(child<QPushButton>(*w, "btnGo")->text(), go);
        QCOMPARE(child<QCheckBox>(*w, "cbAC1")->text(), ac1);
        QCOMPARE(child<QCheckBox>(*w, "cbAC7")->text(), ac7);
        QCOMPARE(child<QRadioButton>(*w, "rbAdmin")->text(), admin);
        QCOMPARE(child<QGroupBox>(*w, "gbGrant")->title(), grant);
        // The user type group keeps one title in every language.
        QCOMPARE(child<QGroupBox>(*w, "rgTypeUser")->title(), QStringLiteral(" ประเภท USER "));
        // every right has a caption
        for (int n = 1; n <= 30; ++n)
            QVERIFY2(!child<QCheckBox>(*w, QStringLiteral("cbAC%1").arg(n).toLatin1().constData())
                          ->text()
                          .trimmed()
                          .isEmpty(),
                     qPrintable(QString::number(n)));
    }

    // Screenshots for a look at the window as a user sees it.
    void screenshots()
    {
        TestShop shop;
        FakeMenu menu;
        Window w(&menu);
        // Saves three pictures: the narrow window, the window after the administrator login, and
        // the window with the staff look-up. Only the wide width is asserted.
        w->grab().save(QStringLiteral("/tmp/rankha-login-narrow.png"));
        logIn(*w, QStringLiteral("admin"), adminPw);
        w->grab().save(QStringLiteral("/tmp/rankha-login-admin.png"));
        QTest::mouseClick(child<QPushButton>(*w, "btnAdd"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(*w, "btnSearch"), Qt::LeftButton);
        w->grab().save(QStringLiteral("/tmp/rankha-login-lookup.png"));
        QCOMPARE(w->width(), LoginWindow::wideWidth);
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
