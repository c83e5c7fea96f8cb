#pragma once

#include "core/Rights.h"
#include "core/Users.h"

#include <QWidget>
#include <functional>
#include <memory>

class Database;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class UserRegisterWindow;

// The login window `password_advance`: logs a user in and out and applies the user's rights to
// the main menu. An administrator gets the user register (UserRegisterWindow) on its right.
class LoginWindow : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { Normal, Add, Edit };

    static constexpr int narrowWidth = 204;
    static constexpr int wideWidth = 792;

    // `menu` is the main window's menu (not owned; may be null).
    explicit LoginWindow(QWidget *parent = nullptr, MenuRightsTarget *menu = nullptr);
    ~LoginWindow() override;

    // The user register's mode, current row and number of rows.
    Mode mode() const;
    int currentRow() const;
    int rowCount() const;
    UserRegisterWindow *users() const { return m_users; }

    // How a wrong login slows the next attempt down. The default locks the login fields for
    // `ms` milliseconds without blocking the event loop; tests record the value instead.
    void setDelayHandler(std::function<void(int ms)> handler) { m_delay = std::move(handler); }

public slots:
    void login();
    void logout();
    void goToWork();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUpperPanel();
    void setCaptions();
    void setWide(bool wide);
    void lockLoginFields(int ms);
    void tell(const QString &text);

    std::unique_ptr<Database> m_db;
    MenuRightsTarget *m_menu = nullptr;
    LoginThrottle m_throttle;
    std::function<void(int)> m_delay;

    QLineEdit *m_loginEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QPushButton *m_loginButton = nullptr;
    QPushButton *m_goButton = nullptr;
    QPushButton *m_logoutButton = nullptr;
    QLabel *m_greeting = nullptr;
    QLabel *m_staffLabel = nullptr;
    QLabel *m_hint = nullptr;
    QToolButton *m_help = nullptr;
    QLabel *m_loginCaption = nullptr;
    QLabel *m_passwordCaption = nullptr;

    // The user register, shown to an administrator.
    QFrame *m_panel = nullptr;
    UserRegisterWindow *m_users = nullptr;
};
