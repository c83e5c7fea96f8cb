#pragma once

#include "core/Users.h"

#include <QWidget>
#include <functional>

class Database;
class QLabel;
class QLineEdit;
class QPushButton;

// The editing-authority panel of the document windows. Editing or deleting a stored line needs
// the authority; the panel asks for a user name and password, checks them through the one
// credential check of Users and grants the authority (process-wide, shared by every document
// window) only to a user holding right 9. Wrong answers in a row slow the next attempt down as
// the login window does. While the authority is granted the panel offers one button that
// revokes it.
class AuthorityPanel : public QWidget
{
    Q_OBJECT
public:
    explicit AuthorityPanel(QWidget *parent = nullptr);

    void setDatabase(Database *db) { m_db = db; }
    // Shows the login fields, or the revoke button when the authority is already granted.
    void prepare();

    QLineEdit *userEdit() const { return m_user; }
    QLineEdit *passwordEdit() const { return m_password; }
    QPushButton *loginButton() const { return m_login; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *revokeButton() const { return m_revoke; }

    // How a refused attempt waits: the fields are locked for `ms` normally; tests may replace it.
    void setDelayHandler(std::function<void(int ms)> handler) { m_delay = std::move(handler); }

    static QString refusedMessage();

signals:
    void granted();
    void revoked();
    void cancelled();

private:
    void tryLogin();
    void lockFor(int ms);

    Database *m_db = nullptr;
    QLabel *m_title;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QPushButton *m_login;
    QPushButton *m_cancel;
    QPushButton *m_revoke;
    QWidget *m_loginBox;
    LoginThrottle m_throttle;
    std::function<void(int)> m_delay;
};
