#include "LoginWindow.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/Paths.h"
#include "core/Prompter.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

constexpr int windowHeight = 560;

struct RightCaption
{
    const char *th;
    const char *en;
};

// Captions of the thirty right check boxes (AC1 ... AC30).
const RightCaption kRightCaptions[30] = {
    {"กำหนดเลขใบสำคัญ", "Bill"},
    {"เลือกฐานข้อมูล", "Choose Database"},
    {"EXPORT ข้อมูลไป สนง.ใหญ่", "Export data"},
    {"ลดขนาดข้อมูล", "Cut Database"},
    {"ค้นหาสินค้า", "Search"},
    {"ซื้อ / รับสินค้าเข้า", "In Stock <Buy>"},
    {"เปิดลิ้นชักเก็บเงิน", "Open Cash Drawer"},
    {"ขาย - จำหน่าย", "Out Stock <Sale>"},
    {"แก้ไขการ ขาย - จำหน่าย", "Edit Out Stock <Sale>"},
    {"ใบลดหนี้", "Credit Note"},
    {"ใบสั่งซื้อ", "Purchase Order"},
    {"ใบเสนอราคา", "Quotation"},
    {"ใบวางบิล", "Billing Note"},
    {"ใบรับวางบิล", "Planing Bill"},
    {"ขาย - จำหน่ายหน้าร้าน POS", "P.O.S"},
    {"ทะเบียนสินค้า/จัดชุด", "Product"},
    {"ทะเบียนลูกค้า (Customer)", "Customer"},
    {"ทะเบียนผู้ขาย  (Supplyer)", "Supplier"},
    {"ทะเบียนพนักงาน", "Sales"},
    {"ระดับราคาสินค้า", "Level Price"},
    {"กำหนดปุ่มขายด่วน", "Hot Sale"},
    {"ตั้งค่าการพิมพ์", "Set Printing"},
    {"สถานประกอบการ / ลงทะเบียน", "Set Office"},
    {"ตั้งค่าระบบการทำงาน / ลงทะเบียน", "Set System"},
    {"รายงานสินค้า", "Report Product"},
    {"รายงาน ซื้อ - ขาย", "Report Buy-Sale"},
    {"รายงานทะเบียนลูกค้า ผู้ขาย พนักงาน", "Report customer"},
    {"รายงานรายรับ รายจ่าย", "Report Debit,Credit"},
    {"รายงานวิเคราะห์การขาย", "Report Analysis"},
    {"พิมพ์เช็ค", "Print Cheque"},
};

// The salesperson register shown by the staff look-up: code and name.
class StaffModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QList<StaffRow> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const QList<StaffRow> &rows() const { return m_rows; }
    QStringList column(int c) const
    {
        QStringList out;
        for (const StaffRow &r : m_rows)
            out << (c == 0 ? r.saleNo : r.saleName);
        return out;
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        const StaffRow &r = m_rows.at(index.row());
        return index.column() == 0 ? r.saleNo : r.saleName;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, o, role);
        return section == 0 ? QStringLiteral("รหัส") : QStringLiteral("ชื่อ");
    }

private:
    QList<StaffRow> m_rows;
};

QPushButton *button(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, y, w, h);
    // Enter presses the focused button, so the keyboard alone gets through the window (the
    // focus goes to "เข้าที่ทำงาน" after a login).
    b->setAutoDefault(true);
    return b;
}

QLineEdit *edit(QWidget *parent, const char *name, int x, int y, int w)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(x, y, w, 24);
    return e;
}

QLabel *label(QWidget *parent, const char *name, int x, int y, int w)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, w, 20);
    return l;
}

} // namespace

LoginWindow::LoginWindow(QWidget *parent, MenuRightsTarget *menu)
    : QWidget(parent, Qt::Window)
    , m_db(std::make_unique<Database>())
    , m_menu(menu)
{
    setObjectName(QStringLiteral("password_advance"));
    setWindowTitle(QStringLiteral("Login -- Logout"));
    m_db->open();
    m_delay = [this](int ms) { lockLoginFields(ms); };

    buildUpperPanel();
    buildMaintenancePanel();
    buildStaffLookup();
    setCaptions();

    try {
        m_hint->setText(QStringLiteral("Login Name : ") + Users::initialAdministratorName(*m_db));
    } catch (const DbError &) {
        m_hint->setText(QStringLiteral("Login Name : "));
    }
    setMode(Mode::Normal);
    setWide(false);
    m_loginEdit->setFocus();
}

LoginWindow::~LoginWindow() = default;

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
    m_hint = label(this, "lblHint", 10, windowHeight - 60, 184);

    m_help = new QToolButton(this);
    m_help->setObjectName(QStringLiteral("helpPicture"));
    m_help->setText(QStringLiteral("?"));
    m_help->setGeometry(166, 4, 28, 24);
    connect(m_help, &QToolButton::clicked, this, [] {
        const QString dir = Paths::findCaseInsensitive(Paths::programFolder(), QStringLiteral("book_vorlak"));
        QDesktopServices::openUrl(QUrl::fromLocalFile(Paths::findCaseInsensitive(dir, QStringLiteral("password.pdf"))));
    });

    m_goButton->setEnabled(false);
    m_logoutButton->setEnabled(false);

    connect(m_loginButton, &QPushButton::clicked, this, &LoginWindow::login);
    connect(m_goButton, &QPushButton::clicked, this, &LoginWindow::goToWork);
    connect(m_logoutButton, &QPushButton::clicked, this, &LoginWindow::logout);
    m_loginEdit->installEventFilter(this);
    m_passwordEdit->installEventFilter(this);
}

void LoginWindow::buildMaintenancePanel()
{
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("pnlUsers"));
    m_panel->setFrameShape(QFrame::StyledPanel);
    m_panel->setGeometry(narrowWidth, 0, wideWidth - narrowWidth, windowHeight);
    QWidget *p = m_panel;

    m_staffNoCaption = label(p, "lblSaleNo", 10, 8, 120);
    m_staffNoEdit = edit(p, "edSaleNo", 10, 28, 120);
    m_staffNameCaption = label(p, "lblSaleName", 140, 8, 250);
    m_staffNameEdit = edit(p, "edSaleName", 140, 28, 330);
    m_staffNoEdit->setReadOnly(true);
    m_staffNameEdit->setReadOnly(true);
    m_searchButton = button(p, "btnSearch", 480, 26, 90, 28);

    m_userNameCaption = label(p, "lblUserName", 10, 58, 180);
    m_userNameEdit = edit(p, "edUserName", 10, 78, 180);
    m_userNameEdit->setMaxLength(16);
    m_pass1Caption = label(p, "lblPass1", 200, 58, 180);
    m_pass1Edit = edit(p, "edPass1", 200, 78, 180);
    m_pass1Edit->setEchoMode(QLineEdit::Password);
    m_pass2Caption = label(p, "lblPass2", 390, 58, 180);
    m_pass2Edit = edit(p, "edPass2", 390, 78, 180);
    m_pass2Edit->setEchoMode(QLineEdit::Password);

    m_typeGroup = new QGroupBox(p);
    m_typeGroup->setObjectName(QStringLiteral("rgTypeUser"));
    m_typeGroup->setGeometry(10, 108, 560, 50);
    m_adminRadio = new QRadioButton(m_typeGroup);
    m_adminRadio->setObjectName(QStringLiteral("rbAdmin"));
    m_adminRadio->setGeometry(10, 20, 260, 24);
    m_userRadio = new QRadioButton(m_typeGroup);
    m_userRadio->setObjectName(QStringLiteral("rbUser"));
    m_userRadio->setGeometry(280, 20, 270, 24);
    m_userRadio->setChecked(true);

    m_grantGroup = new QGroupBox(p);
    m_grantGroup->setObjectName(QStringLiteral("gbGrant"));
    m_grantGroup->setGeometry(10, 164, 560, 300);
    auto *grid = new QGridLayout(m_grantGroup);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(0);
    for (int i = 0; i < 30; ++i) {
        auto *box = new QCheckBox(m_grantGroup);
        box->setObjectName(QStringLiteral("cbAC%1").arg(i + 1));
        grid->addWidget(box, i % 15, i / 15);
        box->installEventFilter(this);
        m_rightBoxes << box;
    }

    m_selectAll = new QCheckBox(p);
    m_selectAll->setObjectName(QStringLiteral("cbSelectAll"));
    m_selectAll->setGeometry(10, 468, 200, 24);
    connect(m_selectAll, &QCheckBox::toggled, this, &LoginWindow::selectAll);

    const char *navNames[] = {"navFirst", "navPrior", "navNext", "navLast"};
    const char *navText[] = {"|<", "<", ">", ">|"};
    for (int i = 0; i < 4; ++i) {
        QPushButton *b = button(p, navNames[i], 330 + i * 60, 466, 56, 28);
        b->setText(QLatin1String(navText[i]));
        m_navigator << b;
    }
    connect(m_navigator[0], &QPushButton::clicked, this, &LoginWindow::moveFirst);
    connect(m_navigator[1], &QPushButton::clicked, this, &LoginWindow::movePrior);
    connect(m_navigator[2], &QPushButton::clicked, this, &LoginWindow::moveNext);
    connect(m_navigator[3], &QPushButton::clicked, this, &LoginWindow::moveLast);

    m_addButton = button(p, "btnAdd", 10, 505, 88, 32);
    m_editButton = button(p, "btnEdit", 103, 505, 88, 32);
    m_deleteButton = button(p, "btnDelete", 196, 505, 88, 32);
    m_printButton = button(p, "btnPrint", 289, 505, 88, 32);
    m_saveButton = button(p, "btnSave", 382, 505, 88, 32);
    m_cancelButton = button(p, "btnCancel", 475, 505, 95, 32);
    connect(m_addButton, &QPushButton::clicked, this, &LoginWindow::addUser);
    connect(m_editButton, &QPushButton::clicked, this, &LoginWindow::editUser);
    connect(m_deleteButton, &QPushButton::clicked, this, &LoginWindow::deleteUser);
    // "Print" does nothing.
    connect(m_saveButton, &QPushButton::clicked, this, &LoginWindow::saveUser);
    connect(m_cancelButton, &QPushButton::clicked, this, &LoginWindow::cancelEdit);
    connect(m_searchButton, &QPushButton::clicked, this, &LoginWindow::openStaffLookup);

    for (QWidget *w : {static_cast<QWidget *>(m_staffNoEdit), static_cast<QWidget *>(m_staffNameEdit),
                       static_cast<QWidget *>(m_userNameEdit), static_cast<QWidget *>(m_pass1Edit),
                       static_cast<QWidget *>(m_pass2Edit), static_cast<QWidget *>(m_adminRadio),
                       static_cast<QWidget *>(m_userRadio), static_cast<QWidget *>(m_selectAll)})
        w->installEventFilter(this);
}

void LoginWindow::buildStaffLookup()
{
    m_lookup = new QFrame(m_panel);
    m_lookup->setObjectName(QStringLiteral("pnlLookup"));
    m_lookup->setFrameShape(QFrame::Box);
    m_lookup->setAutoFillBackground(true);
    m_lookup->setGeometry(10, 60, 560, 400);

    auto *searchBy = new QGroupBox(QStringLiteral(" ค้นหาโดย "), m_lookup);
    searchBy->setObjectName(QStringLiteral("rgSearchBy"));
    searchBy->setGeometry(8, 6, 200, 48);
    m_byCode = new QRadioButton(QStringLiteral("รหัส"), searchBy);
    m_byCode->setObjectName(QStringLiteral("rbByCode"));
    m_byCode->setGeometry(8, 20, 80, 22);
    m_byCode->setChecked(true);
    m_byName = new QRadioButton(QStringLiteral("ชื่อ"), searchBy);
    m_byName->setObjectName(QStringLiteral("rbByName"));
    m_byName->setGeometry(100, 20, 80, 22);

    m_searchEdit = edit(m_lookup, "edSearch", 216, 24, 230);
    m_backButton = button(m_lookup, "btnBack", 454, 20, 96, 30);
    m_backButton->setText(QStringLiteral("กลับ"));

    auto *model = new StaffModel(this);
    m_staffModel = model;
    m_staffGrid = new QTableView(m_lookup);
    m_staffGrid->setObjectName(QStringLiteral("grdStaff"));
    m_staffGrid->setGeometry(8, 60, 544, 332);
    m_staffGrid->setModel(model);
    m_staffGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_staffGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_staffGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_staffGrid->horizontalHeader()->setStretchLastSection(true);
    m_staffGrid->setColumnWidth(0, 120);

    connect(m_searchEdit, &QLineEdit::textEdited, this, &LoginWindow::locateStaff);
    connect(m_backButton, &QPushButton::clicked, this, &LoginWindow::returnFromStaffLookup);
    connect(m_staffGrid, &QTableView::doubleClicked, this, &LoginWindow::returnFromStaffLookup);
    m_lookup->hide();
}

void LoginWindow::setCaptions()
{
    m_loginCaption->setText(QStringLiteral("Login Name"));
    m_passwordCaption->setText(QStringLiteral("Password"));
    m_loginButton->setText(QStringLiteral("Login"));
    m_goButton->setText(Lang::pick("เข้าที่ทำงาน", "GO"));
    m_logoutButton->setText(QStringLiteral("Logout"));

    m_staffNoCaption->setText(Lang::pick("รหัสพนักงาน", "Sales No."));
    m_staffNameCaption->setText(Lang::pick("ชื่อพนักงาน", "Sales name"));
    m_searchButton->setText(Lang::pick("ค้นหา", "Search"));
    m_userNameCaption->setText(QStringLiteral("User Name"));
    m_pass1Caption->setText(QStringLiteral("Password"));
    m_pass2Caption->setText(Lang::pick("Password (อีกครั้ง)", "Password (again)"));
    m_typeGroup->setTitle(QStringLiteral(" ประเภท USER "));
    m_adminRadio->setText(Lang::pick("1 ADMIN ผู้ดูแลระบบ ", "Admin (Super user)"));
    m_userRadio->setText(Lang::pick("2 USER อื่น ๆ ทั่วไป", "User (Normal user)"));
    m_grantGroup->setTitle(Lang::pick("การอนุญาตให้ใช้งานเมนูต่าง ๆ", "Grant"));
    for (int i = 0; i < 30; ++i)
        m_rightBoxes[i]->setText(Lang::pick(kRightCaptions[i].th, kRightCaptions[i].en));
    m_selectAll->setText(m_selectAll->isChecked() ? Lang::pick("ไม่เลือกทั้งหมด", "Un select all")
                                                  : Lang::pick("เลือกทั้งหมด", "Select all"));
    m_addButton->setText(Lang::pick("เพิ่ม", "&Add"));
    m_editButton->setText(Lang::pick("แก้ไข", "&Edit"));
    m_deleteButton->setText(Lang::pick("ลบ", "&Delete"));
    m_printButton->setText(Lang::pick("พิมพ์", "&Print"));
    m_saveButton->setText(Lang::pick("บันทึก", "&Save"));
    m_cancelButton->setText(Lang::pick("ยกเลิก", "&Cancel"));
}

void LoginWindow::setWide(bool wide)
{
    setFixedSize(wide ? wideWidth : narrowWidth, windowHeight);
    m_panel->setVisible(wide);
}

void LoginWindow::setMode(Mode mode)
{
    m_mode = mode;
    const bool editing = mode != Mode::Normal;
    for (QPushButton *b : std::as_const(m_navigator))
        b->setEnabled(!editing);
    m_addButton->setEnabled(!editing);
    m_editButton->setEnabled(!editing);
    m_deleteButton->setEnabled(!editing);
    m_printButton->setEnabled(!editing);
    m_saveButton->setEnabled(editing);
    m_cancelButton->setEnabled(editing);
    m_searchButton->setEnabled(editing);
    m_selectAll->setEnabled(editing);
    m_userNameEdit->setReadOnly(!editing);
    m_pass1Edit->setReadOnly(!editing);
    m_pass2Edit->setReadOnly(!editing);
    m_typeGroup->setEnabled(editing);
    m_grantGroup->setEnabled(editing);
}

void LoginWindow::reloadList()
{
    m_rows = Users::list(*m_db);
    m_current = m_rows.isEmpty() ? -1 : 0;
}

void LoginWindow::setCurrent(int row, bool applyRights)
{
    if (m_rows.isEmpty())
        row = -1;
    else
        row = qBound(0, row, int(m_rows.size()) - 1);
    const bool changed = row != m_current;
    m_current = row;
    if (m_mode != Mode::Normal)
        return;
    showCurrent();
    if (applyRights && changed && m_menu && m_current >= 0)
        m_menu->applyRights(m_rows.at(m_current).rights);
}

void LoginWindow::showCurrent()
{
    m_pass1Edit->clear();
    m_pass2Edit->clear();
    if (m_current < 0) {
        clearPanelFields();
        return;
    }
    const UserRow &u = m_rows.at(m_current);
    m_staffNoEdit->setText(u.perNo);
    m_staffNameEdit->setText(u.name);
    m_userNameEdit->setText(u.usrName);
    (u.type() == 1 ? m_adminRadio : m_userRadio)->setChecked(true);
    for (int i = 0; i < 30; ++i)
        m_rightBoxes[i]->setChecked(u.rights.has(i + 1));
}

void LoginWindow::clearPanelFields()
{
    m_staffNoEdit->clear();
    m_staffNameEdit->clear();
    m_userNameEdit->clear();
    m_pass1Edit->clear();
    m_pass2Edit->clear();
    for (QCheckBox *b : std::as_const(m_rightBoxes))
        b->setChecked(false);
}

void LoginWindow::tell(const QString &text)
{
    if (!text.isEmpty())
        Prompter::instance().info(text);
}

void LoginWindow::lockLoginFields(int ms)
{
    m_loginEdit->setEnabled(false);
    m_passwordEdit->setEnabled(false);
    m_loginButton->setEnabled(false);
    QTimer::singleShot(ms, this, [this] {
        m_loginEdit->setEnabled(true);
        m_passwordEdit->setEnabled(true);
        m_loginButton->setEnabled(true);
        m_loginEdit->setFocus();
    });
}

void LoginWindow::login()
{
    if (!m_loginButton->isEnabled())
        return; // a wrong login is still being waited out
    AppContext &ctx = AppContext::instance();
    const QString typedName = m_loginEdit->text();
    std::optional<UserRow> user;
    try {
        reloadList();
        user = Users::check(*m_db, typedName, m_passwordEdit->text(), Users::NameMatch::CaseInsensitive);
    } catch (const DbError &) {
        tell(Database::lockMessage());
        return;
    }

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

    ctx.loginName = typedName;
    ctx.userType = user->type();
    (user->type() == 1 ? m_adminRadio : m_userRadio)->setChecked(true);
    if (m_menu)
        m_menu->applyRights(user->rights);
    Users::setDocumentEditPermission(user->rights.has(9));

    // The panel shows the user who logged in.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).usrName == user->usrName) {
            m_current = i;
            break;
        }
    }
    setMode(Mode::Normal);
    showCurrent();

    std::optional<StaffRow> staff;
    try {
        staff = Users::findStaff(*m_db, user->perNo);
    } catch (const DbError &) {
        staff.reset();
    }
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

    if (ctx.userType == 1) {
        setWide(true);
        m_lookup->hide();
        setMode(Mode::Normal);
    } else {
        setWide(false);
    }
}

void LoginWindow::logout()
{
    setWide(false);
    if (m_menu)
        m_menu->disableStartList();
    AppContext::instance().userType = 0;
    close();
}

void LoginWindow::goToWork()
{
    close();
}

void LoginWindow::addUser()
{
    setMode(Mode::Add);
    clearPanelFields();
    m_selectAll->setChecked(false);
    m_userNameEdit->setFocus();
}

void LoginWindow::editUser()
{
    if (m_current < 0)
        return;
    const UserRow &u = m_rows.at(m_current);
    m_rememberedStaffNo = u.perNo;
    m_rememberedLoginName = u.usrName;
    setMode(Mode::Edit);
    m_staffNameEdit->setText(u.name);
    m_userNameEdit->setText(u.usrName);
    m_pass1Edit->clear();
    m_pass2Edit->clear();
    m_staffNoEdit->setFocus();
}

UserRights LoginWindow::rightsFromBoxes() const
{
    UserRights r;
    for (int i = 0; i < 30; ++i)
        r.set(i + 1, m_rightBoxes[i]->isChecked());
    return r;
}

UserDraft LoginWindow::draftFromFields() const
{
    UserDraft d;
    d.perNo = m_staffNoEdit->text();
    d.name = m_staffNameEdit->text();
    d.usrName = m_userNameEdit->text();
    d.password = m_pass1Edit->text();
    d.passwordAgain = m_pass2Edit->text();
    d.typeIndex = m_adminRadio->isChecked() ? 0 : 1;
    d.rights = rightsFromBoxes();
    return d;
}

void LoginWindow::saveUser()
{
    if (m_mode == Mode::Normal)
        return;
    const UserDraft d = draftFromFields();
    const Users::SaveOutcome outcome =
        m_mode == Mode::Add ? Users::addUser(*m_db, d) : Users::editUser(*m_db, m_rememberedLoginName, d);
    tell(Users::message(outcome));
    if (outcome == Users::SaveOutcome::PasswordMismatch) {
        m_pass1Edit->setFocus();
        return;
    }
    if (outcome != Users::SaveOutcome::Saved)
        return;

    const bool added = m_mode == Mode::Add;
    try {
        reloadList();
    } catch (const DbError &) {
        m_rows.clear();
        m_current = -1;
    }
    int row = int(m_rows.size()) - 1;
    if (!added) {
        row = 0;
        for (int i = 0; i < m_rows.size(); ++i) {
            if (m_rows.at(i).perNo == m_rememberedStaffNo)
                row = i;
        }
    }
    m_current = m_rows.isEmpty() ? -1 : row;
    setMode(Mode::Normal);
    showCurrent();
}

void LoginWindow::cancelEdit()
{
    setMode(Mode::Normal);
    showCurrent();
}

void LoginWindow::deleteUser()
{
    if (m_mode != Mode::Normal || m_current < 0)
        return;
    const QString perNo = m_rows.at(m_current).perNo;
    try {
        if (Users::isOnlyAdministrator(*m_db, perNo)) {
            tell(Users::message(Users::DeleteOutcome::OnlyAdministrator));
            return;
        }
    } catch (const DbError &) {
        tell(Users::message(Users::DeleteOutcome::Failed));
        return;
    }
    if (Prompter::instance().ask(Users::deleteQuestion()) != Prompter::Answer::Yes)
        return;
    const Users::DeleteOutcome outcome = Users::deleteUser(*m_db, perNo);
    if (outcome != Users::DeleteOutcome::Deleted) {
        tell(Users::message(outcome));
        return;
    }
    try {
        m_rows = Users::list(*m_db);
    } catch (const DbError &) {
        m_rows.clear();
    }
    m_current = -2; // the list was reopened: any row is a change of row
    setCurrent(int(m_rows.size()) - 1, true);
}

void LoginWindow::selectAll(bool on)
{
    for (QCheckBox *b : std::as_const(m_rightBoxes))
        b->setChecked(on);
    m_selectAll->setText(on ? Lang::pick("ไม่เลือกทั้งหมด", "Un select all") : Lang::pick("เลือกทั้งหมด", "Select all"));
}

void LoginWindow::moveFirst()
{
    setCurrent(0, true);
}

void LoginWindow::movePrior()
{
    setCurrent(m_current - 1, true);
}

void LoginWindow::moveNext()
{
    setCurrent(m_current + 1, true);
}

void LoginWindow::moveLast()
{
    setCurrent(int(m_rows.size()) - 1, true);
}

void LoginWindow::openStaffLookup()
{
    auto *model = static_cast<StaffModel *>(m_staffModel);
    try {
        model->setRows(Users::staffList(*m_db));
    } catch (const DbError &) {
        model->setRows({});
    }
    m_searchEdit->clear();
    const int row = model->column(0).indexOf(m_staffNoEdit->text());
    m_staffGrid->selectRow(row >= 0 ? row : 0);
    m_lookup->show();
    m_lookup->raise();
    m_searchEdit->setFocus();
}

void LoginWindow::locateStaff(const QString &text)
{
    auto *model = static_cast<StaffModel *>(m_staffModel);
    const int row = Users::locatePrefix(model->column(m_byName->isChecked() ? 1 : 0), text);
    if (row >= 0)
        m_staffGrid->selectRow(row);
}

void LoginWindow::returnFromStaffLookup()
{
    auto *model = static_cast<StaffModel *>(m_staffModel);
    const QModelIndex current = m_staffGrid->currentIndex();
    if (current.isValid() && current.row() < model->rows().size()) {
        const StaffRow &s = model->rows().at(current.row());
        m_staffNoEdit->setText(s.saleNo);
        m_staffNameEdit->setText(s.saleName);
    }
    m_lookup->hide();
    m_userNameEdit->setFocus();
}

void LoginWindow::closeEvent(QCloseEvent *event)
{
    m_loginEdit->clear();
    m_passwordEdit->clear();
    m_pass1Edit->clear();
    m_pass2Edit->clear();
    QWidget::closeEvent(event);
}

bool LoginWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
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
