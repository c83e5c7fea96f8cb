#pragma once

#include "core/Users.h"
#include "widgets/RegisterWindow.h"

#include <QList>

class MenuRightsTarget;
class QAbstractTableModel;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;

// The users of the shop (table `market`) on the register frame: one user shown at a time with
// the staff member, login name, password twice, the user type and the thirty rights; the staff
// member is chosen in a look-up of the salesperson register. The login window shows it to an
// administrator. Browsing to another user in normal mode applies that user's rights to the
// menu, as the login does.
class UserRegisterWindow : public RegisterWindow
{
    Q_OBJECT
public:
    // `menu` is the main window's menu (not owned; may be null).
    explicit UserRegisterWindow(MenuRightsTarget *menu, QWidget *parent = nullptr);
    ~UserRegisterWindow() override;

    int rowCount() const;
    int currentIndex() const;

    // Re-reads the list after a login and shows the user with this login name, in normal mode,
    // without applying rights (the login has done so).
    void showLoggedIn(const QString &usrName);
    // Empties both password fields (the login window closing).
    void clearPasswords();

public slots:
    void addUser();
    void editUser();
    void deleteUser();
    void saveUser();
    void cancelEdit();
    void selectAll(bool on);

    void openStaffLookup();
    void returnFromStaffLookup();

protected:
    void showRow(const QVariantMap &row) override;
    void modeApplied() override;
    QVariantMap handOverRow() const override { return {}; }

private:
    void buildPage();
    void buildStaffLookup();
    void setCaptions();
    void clearFields();
    void locateStaff(const QString &text);
    UserDraft draftFromFields() const;
    // Shows the current row again without applying its rights to the menu.
    void showQuietly(const std::function<void()> &move);

    MenuRightsTarget *m_menu = nullptr;
    bool m_quiet = false;
    int m_shownPos = -1;
    QString m_rememberedStaffNo;
    QString m_rememberedLoginName;

    QWidget *m_page = nullptr;
    QLabel *m_staffNoCaption = nullptr;
    QLabel *m_staffNameCaption = nullptr;
    QLabel *m_userNameCaption = nullptr;
    QLabel *m_pass1Caption = nullptr;
    QLabel *m_pass2Caption = nullptr;
    QLineEdit *m_staffNoEdit = nullptr;
    QLineEdit *m_staffNameEdit = nullptr;
    QPushButton *m_searchButton = nullptr;
    QLineEdit *m_userNameEdit = nullptr;
    QLineEdit *m_pass1Edit = nullptr;
    QLineEdit *m_pass2Edit = nullptr;
    QGroupBox *m_typeGroup = nullptr;
    QRadioButton *m_adminRadio = nullptr;
    QRadioButton *m_userRadio = nullptr;
    QGroupBox *m_grantGroup = nullptr;
    QList<QCheckBox *> m_rightBoxes;
    QCheckBox *m_selectAll = nullptr;
    QPushButton *m_printButton = nullptr;

    // Staff look-up.
    QFrame *m_lookup = nullptr;
    QTableView *m_staffGrid = nullptr;
    QAbstractTableModel *m_staffModel = nullptr;
    QRadioButton *m_byCode = nullptr;
    QRadioButton *m_byName = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    QPushButton *m_backButton = nullptr;
};
