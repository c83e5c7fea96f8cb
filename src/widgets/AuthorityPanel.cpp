/*
 * Builds the editing-authority panel: a login box with user name and password fields, and a revoke
 * button, of which prepare() shows only one depending on the process-wide edit permission held by
 * Users. Enter in the password or the login button runs tryLogin, which checks the credentials
 * through Users::check. A successful check sets the permission and emits granted. A refused one
 * reports it, then passes the wait that LoginThrottle returns to m_delay, which by default locks
 * the fields for that long. Revoking clears the permission and emits revoked, while Cancel only
 * emits cancelled and leaves the next page to the owner.
 */
#include "widgets/AuthorityPanel.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "core/Prompter.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

AuthorityPanel::AuthorityPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("authorityPanel"));
    auto *outer = new QVBoxLayout(this);
    m_title = new QLabel(Lang::pick(QStringLiteral("ผู้มีอำนาจแก้ไขข้อมูล"), QStringLiteral("Editing authority"),
                                    QStringLiteral("ຜູ້ມີອຳນາດແກ້ໄຂຂໍ້ມູນ")));
    QFont f = m_title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    m_title->setFont(f);
    outer->addWidget(m_title);

    m_loginBox = new QWidget;
    auto *form = new QFormLayout(m_loginBox);
    m_user = new QLineEdit;
    m_user->setObjectName(QStringLiteral("authorityUser"));
    m_user->setMaxLength(30);
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("authorityPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(64);
    form->addRow(Lang::pick(QStringLiteral("ชื่อผู้ใช้งาน"), QStringLiteral("User name"), QStringLiteral("ຊື່ຜູ້ໃຊ້")), m_user);
    form->addRow(Lang::pick(QStringLiteral("รหัสผ่าน"), QStringLiteral("Password"), QStringLiteral("ລະຫັດຜ່ານ")),
                 m_password);
    auto *buttons = new QHBoxLayout;
    m_login =
        new QPushButton(Lang::pick(QStringLiteral("เข้าใช้งาน"), QStringLiteral("Login"), QStringLiteral("ເຂົ້າໃຊ້ງານ")));
    m_login->setObjectName(QStringLiteral("authorityLogin"));
    m_cancel = new QPushButton(Lang::pick(QStringLiteral("เลิก"), QStringLiteral("Cancel"), QStringLiteral("ເລີກ")));
    m_cancel->setObjectName(QStringLiteral("authorityCancel"));
    buttons->addWidget(m_login);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    form->addRow(buttons);
    outer->addWidget(m_loginBox);

    m_revoke = new QPushButton(Lang::pick(QStringLiteral("อนุญาตให้แก้ไขข้อมูลได้       กดปุ่มนี้เพื่อยกเลิกการอนุญาต..."),
                                          QStringLiteral("Editing allowed.   Press here to withdraw the permission..."),
                                          QStringLiteral("ອະນຸຍາດໃຫ້ແກ້ໄຂຂໍ້ມູນໄດ້    ກົດປຸ່ມນີ້ເພື່ອຍົກເລີກການອະນຸຍາດ...")));
    m_revoke->setObjectName(QStringLiteral("authorityRevoke"));
    outer->addWidget(m_revoke);
    outer->addStretch();

    // Enter in the user name only moves on to the password; Enter in the password submits, just as
    // the login button does.
    connect(m_user, &QLineEdit::returnPressed, m_password, [this] { m_password->setFocus(); });
    connect(m_password, &QLineEdit::returnPressed, this, &AuthorityPanel::tryLogin);
    connect(m_login, &QPushButton::clicked, this, &AuthorityPanel::tryLogin);
    connect(m_cancel, &QPushButton::clicked, this, [this] { emit cancelled(); });
    // The permission is cleared before the signal, so any listener that reads
    // Users::documentEditPermission() already sees it withdrawn.
    connect(m_revoke, &QPushButton::clicked, this, [this] {
        Users::setDocumentEditPermission(false);
        emit revoked();
    });
    // A null handler set through setDelayHandler means a refused attempt is not made to wait at
    // all.
    m_delay = [this](int ms) { lockFor(ms); };
}

QString AuthorityPanel::refusedMessage()
{
    return Lang::pick(QStringLiteral("ไม่พบข้อมูลผู้มีอำนาจนี้..."), QStringLiteral("No such authorised user..."),
                      QStringLiteral("ບໍ່ພົບຂໍ້ມູນຜູ້ມີອຳນາດນີ້..."));
}

void AuthorityPanel::prepare()
{
    const bool granted = Users::documentEditPermission();
    m_loginBox->setVisible(!granted);
    m_revoke->setVisible(granted);
    // The password is cleared on every prepare so an earlier entry never stays in the field; focus
    // goes to whichever part is now visible.
    m_password->clear();
    if (granted)
        m_revoke->setFocus();
    else
        m_user->setFocus();
}

void AuthorityPanel::lockFor(int ms)
{
    m_user->setEnabled(false);
    m_password->setEnabled(false);
    m_login->setEnabled(false);
    QTimer::singleShot(ms, this, [this] {
        m_user->setEnabled(true);
        m_password->setEnabled(true);
        m_login->setEnabled(true);
        m_user->setFocus();
    });
}

void AuthorityPanel::tryLogin()
{
    // With no database set the attempt does nothing and shows nothing.
    if (!m_login->isEnabled() || !m_db)
        return; // a refused attempt is still being waited out
    std::optional<UserRow> user;
    // Errors return before the password is cleared and before the throttle is told anything, so a
    // failed check neither counts as a wrong answer nor slows the next attempt.
    try {
        user = Users::check(*m_db, m_user->text(), m_password->text(), Users::NameMatch::CaseInsensitive);
    } catch (const DbError &) {
        Prompter::instance().info(Database::lockMessage());
        return;
    } catch (const std::exception &e) {
        Prompter::instance().info(QString::fromUtf8(e.what()));
        return;
    }
    // Cleared after every completed check, whether it was accepted or refused.
    m_password->clear();
    // A known user lacking right 9 gets the same message as an unknown name or wrong password, and
    // counts as a failure: the delay handler receives whatever wait m_throttle.failed() returns.
    if (!user || !user->rights.has(9)) {
        Prompter::instance().info(refusedMessage());
        m_user->setFocus();
        if (m_delay)
            m_delay(m_throttle.failed());
        return;
    }
    // The permission is set before granted is emitted, so an action the listener runs on granted
    // already finds it set.
    m_throttle.succeeded();
    Users::setDocumentEditPermission(true);
    emit granted();
}
