#pragma once

#include "core/Rights.h"
#include "core/Users.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

class Database;
class QAbstractTableModel;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;

// The login window `password_advance`: logs a user in and out, applies the user's rights to
// the main menu, and lets an administrator maintain the users in the panel on its right.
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

    Mode mode() const { return m_mode; }
    int currentRow() const { return m_current; }
    int rowCount() const { return m_rows.size(); }

    // How a wrong login slows the next attempt down. The default locks the login fields for
    // `ms` milliseconds without blocking the event loop; tests record the value instead.
    void setDelayHandler(std::function<void(int ms)> handler) { m_delay = std::move(handler); }

public slots:
    void login();
    void logout();
    void goToWork();

    void addUser();
    void editUser();
    void deleteUser();
    void saveUser();
    void cancelEdit();
    void selectAll(bool on);

    void moveFirst();
    void movePrior();
    void moveNext();
    void moveLast();

    void openStaffLookup();
    void returnFromStaffLookup();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUpperPanel();
    void buildMaintenancePanel();
    void buildStaffLookup();
    void setCaptions();
    void setWide(bool wide);
    void setMode(Mode mode);
    void reloadList();
    void setCurrent(int row, bool applyRights);
    void showCurrent();
    void clearPanelFields();
    void locateStaff(const QString &text);
    void lockLoginFields(int ms);
    UserDraft draftFromFields() const;
    UserRights rightsFromBoxes() const;
    void tell(const QString &text);

    std::unique_ptr<Database> m_db;
    MenuRightsTarget *m_menu = nullptr;
    LoginThrottle m_throttle;
    std::function<void(int)> m_delay;

    QList<UserRow> m_rows;
    int m_current = -1;
    Mode m_mode = Mode::Normal;
    QString m_rememberedStaffNo;
    QString m_rememberedLoginName;

    // Upper panel.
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

    // User-maintenance panel.
    QFrame *m_panel = nullptr;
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
    QList<QPushButton *> m_navigator;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_printButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;

    // Staff look-up.
    QFrame *m_lookup = nullptr;
    QTableView *m_staffGrid = nullptr;
    QAbstractTableModel *m_staffModel = nullptr;
    QRadioButton *m_byCode = nullptr;
    QRadioButton *m_byName = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    QPushButton *m_backButton = nullptr;
};
