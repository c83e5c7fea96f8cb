/*
 * Logs users in and out. The constructor opens its own database connection, places the login
 * fields at fixed positions on the left and puts a UserRegisterWindow in a panel on the right that
 * is visible only while the window is wide. login() checks the name and password. A failed check
 * locks the fields for the throttle's delay through m_delay. On success it fills AppContext,
 * applies the rights to the menu, looks up the staff record and widens the window for user type 1.
 * logout() and closeEvent() clear the typed passwords; Enter in the fields moves focus or logs in.
 */
#include "LoginWindow.h"

#include "PlacedWidgets.h"
#include "UserRegisterWindow.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "widgets/ScreenFit.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The common height of both widths and of the user panel; the hint label sits 60 px above its
// bottom.
constexpr int windowHeight = 560;

using PlacedWidgets::button;
using PlacedWidgets::edit;
using PlacedWidgets::label;

} // namespace

LoginWindow::LoginWindow(QWidget *parent, MenuRightsTarget *menu)
    : QWidget(parent, Qt::Window)
    , m_db(std::make_unique<Database>())
    , m_menu(menu)
{
    setObjectName(QStringLiteral("password_advance"));
    setWindowTitle(QStringLiteral("Login -- Logout"));
    m_db->open();
    // The default handler. setDelayHandler() can replace it, and login() passes it the throttle's
    // value for a failed attempt.
    m_delay = [this](int ms) { lockLoginFields(ms); };

    buildUpperPanel();
    // The user register takes the part of the window right of the login fields.
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("pnlUsers"));
    m_panel->setFrameShape(QFrame::StyledPanel);
    // The panel starts at x = 204 and is 792 - 204 = 588 px wide, exactly the part added when the
    // window widens.
    m_panel->setGeometry(narrowWidth, 0, wideWidth - narrowWidth, windowHeight);
    auto *panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_users = new UserRegisterWindow(menu, m_panel);
    panelLayout->addWidget(m_users);
    setCaptions();

    try {
        // If the name cannot be read, the hint keeps only its caption.
        m_hint->setText(QStringLiteral("Login Name : ") + Users::initialAdministratorName(*m_db));
    } catch (const DbError &) {
        m_hint->setText(QStringLiteral("Login Name : "));
    }
    // Starts narrow; the register appears only after an administrator logs in.
    setWide(false);
    m_loginEdit->setFocus();
}

LoginWindow::~LoginWindow() = default;

LoginWindow::Mode LoginWindow::mode() const
{
    // Normal, like any value not listed, ends as Mode::Normal.
    switch (m_users->mode()) {
    case RegisterMode::Add:
        return Mode::Add;
    case RegisterMode::Edit:
        return Mode::Edit;
    case RegisterMode::Normal:
        break;
    }
    return Mode::Normal;
}

int LoginWindow::currentRow() const
{
    return m_users->currentIndex();
}

int LoginWindow::rowCount() const
{
    return m_users->rowCount();
}

void LoginWindow::buildUpperPanel()
{
    m_loginCaption = label(this, "lblLoginName", 10, 10, 150);
    m_loginEdit = edit(this, "edLogin", 10, 30, 184);
    m_loginEdit->setMaxLength(16);
    m_passwordCaption = label(this, "lblPassword", 10, 60, 150);
    m_passwordEdit = edit(this, "edPassword", 10, 80, 184);
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_loginButton = button(this, "btnLogin", 10, 115, 184, 30);
    m_goButton = button(this, "btnGo", 10, 150, 184, 30);
    m_logoutButton = button(this, "btnLogout", 10, 185, 184, 30);
    m_greeting = label(this, "lblHello", 10, 225, 184);
    m_staffLabel = label(this, "lblStaff", 10, 250, 184);
    // y = 560 - 60 = 500.
    m_hint = label(this, "lblHint", 10, windowHeight - 60, 184);

    m_help = new QToolButton(this);
    m_help->setObjectName(QStringLiteral("helpPicture"));
    m_help->setText(QStringLiteral("?"));
    m_help->setGeometry(166, 4, 28, 24);
    connect(m_help, &QToolButton::clicked, this, [] {
        // Both names are looked up without regard to case, so the manual is found on a
        // case-sensitive file system.
        const QString dir = Paths::findCaseInsensitive(Paths::programFolder(), QStringLiteral("book_vorlak"));
        QDesktopServices::openUrl(QUrl::fromLocalFile(Paths::findCaseInsensitive(dir, QStringLiteral("password.pdf"))));
    });

    // Go and Logout stay off until a login also finds a staff record.
    m_goButton->setEnabled(false);
    m_logoutButton->setEnabled(false);

    connect(m_loginButton, &QPushButton::clicked, this, &LoginWindow::login);
    connect(m_goButton, &QPushButton::clicked, this, &LoginWindow::goToWork);
    connect(m_logoutButton, &QPushButton::clicked, this, &LoginWindow::logout);
    // Both edits send their keys through eventFilter() for the Enter handling.
    m_loginEdit->installEventFilter(this);
    m_passwordEdit->installEventFilter(this);
}

void LoginWindow::setCaptions()
{
    m_loginCaption->setText(QStringLiteral("Login Name"));
    m_passwordCaption->setText(QStringLiteral("Password"));
    m_loginButton->setText(QStringLiteral("Login"));
    m_goButton->setText(Lang::pick("เข้าที่ทำงาน", "GO"));
    m_logoutButton->setText(QStringLiteral("Logout"));
}

void LoginWindow::setWide(bool wide)
{
    // A fixed size keeps the user from resizing between the two layouts.
    setFixedSize(wide ? wideWidth : narrowWidth, windowHeight);
    m_panel->setVisible(wide);
    // Placed for its narrow width, the window would reach past the screen's edge once wide.
    if (isVisible())
        ScreenFit::place(this);
}

void LoginWindow::tell(const QString &text)
{
    // An empty text shows nothing.
    if (!text.isEmpty())
        Prompter::instance().info(text);
}

void LoginWindow::lockLoginFields(int ms)
{
    m_loginEdit->setEnabled(false);
    m_passwordEdit->setEnabled(false);
    m_loginButton->setEnabled(false);
    // The timer has this window as its context, so the lambda is dropped if the window is
    // destroyed first.
    QTimer::singleShot(ms, this, [this] {
        m_loginEdit->setEnabled(true);
        m_passwordEdit->setEnabled(true);
        m_loginButton->setEnabled(true);
        m_loginEdit->setFocus();
    });
}

void LoginWindow::login()
{
    // The disabled login button marks the lock period, so calling login() by another route then
    // does nothing.
    if (!m_loginButton->isEnabled())
        return; // a wrong login is still being waited out
    AppContext &ctx = AppContext::instance();
    const QString typedName = m_loginEdit->text();
    std::optional<UserRow> user;
    try {
        // The name matches without regard to case; the typed spelling, not the stored one, goes
        // into ctx.loginName.
        user = Users::check(*m_db, typedName, m_passwordEdit->text(), Users::NameMatch::CaseInsensitive);
    } catch (const DbError &) {
        // A database error only shows the lock message and leaves every state unchanged.
        tell(Database::lockMessage());
        return;
    }

    // A failed check also resets userType to 0 and narrows the window, so an earlier administrator
    // view closes.
    if (!user) {
        m_greeting->clear();
        m_loginEdit->setFocus();
        ctx.userType = 0;
        setWide(false);
        if (m_delay)
            m_delay(m_throttle.failed());
        return;
    }
    m_throttle.succeeded();

    // Rights and the document permission are applied here, before the staff lookup, so they hold
    // even when no staff record is found.
    ctx.loginName = typedName;
    ctx.userType = user->type();
    if (m_menu)
        m_menu->applyRights(user->rights);
    // Right 9 decides whether documents may be edited.
    Users::setDocumentEditPermission(user->rights.has(9));

    // The user register shows the user who logged in.
    m_users->showLoggedIn(user->usrName);

    std::optional<StaffRow> staff;
    try {
        // A database error here counts as no staff record.
        staff = Users::findStaff(*m_db, user->perNo);
    } catch (const DbError &) {
        staff.reset();
    }
    // Without a staff record, Go and Logout stay disabled. The message is English for "1", none
    // for "2", and Thai for any other language.
    if (!staff) {
        m_greeting->clear();
        m_staffLabel->clear();
        const QString lang = ctx.screenLanguage;
        if (lang == QLatin1String("1"))
            tell(QStringLiteral("Not define user..."));
        else if (lang != QLatin1String("2"))
            tell(QStringLiteral("ไม่มีพนักงาน ") + user->name
                 + QStringLiteral("  ใน ทะเบียนอ้างอิง พนักงาน... เลือกพนักงานคนอื่น หรือต้องไปเพิ่มข้อมูลก่อน..."));
    } else {
        // The same record fills both the staff and the sales fields of the context.
        ctx.staffNo = staff->saleNo;
        ctx.staffName = staff->saleName;
        ctx.salesNo = staff->saleNo;
        ctx.salesName = staff->saleName;
        m_staffLabel->setText(staff->saleNo + QStringLiteral(" : ") + staff->saleName);
        m_greeting->setText(QStringLiteral("Hello ") + user->name);
        m_logoutButton->setEnabled(true);
        m_goButton->setEnabled(true);
        m_goButton->setFocus();
    }

    // Only user type 1 gets the wide window with the user register; every other type ends narrow.
    setWide(ctx.userType == 1);
}

void LoginWindow::logout()
{
    // Narrowing and locking the menu come before close(), whose closeEvent() then clears the typed
    // text.
    setWide(false);
    if (m_menu)
        m_menu->disableStartList();
    AppContext::instance().userType = 0;
    close();
}

void LoginWindow::goToWork()
{
    // The rights were already applied at login, so leaving only needs the window closed.
    close();
}

void LoginWindow::closeEvent(QCloseEvent *event)
{
    // The typed passwords, including those in the register, do not stay in a hidden window.
    m_loginEdit->clear();
    m_passwordEdit->clear();
    m_users->clearPasswords();
    QWidget::closeEvent(event);
}

bool LoginWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Both the main and the keypad Enter count. Returning true keeps the edit itself from
        // seeing the key.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == m_passwordEdit) {
                login();
                return true;
            }
            // Enter moves on to the next field.
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
