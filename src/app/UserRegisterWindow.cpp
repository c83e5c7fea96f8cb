/*
 * Runs the user register over the `market` table. Its detail page holds the staff link, login
 * name, two password fields, the user type and thirty right check boxes, with a staff look-up
 * panel laid over the page. RegisterWindow supplies the cursor, toolbar and modes. This class
 * connects its own add, edit, save, delete and cancel handlers, turns rows into UserRow and fields
 * into UserDraft for the Users functions, and reports their outcomes. Moves made by the window
 * itself run inside showQuietly, so that only browsing hands the shown user's rights to the menu.
 * The look-up refills from the staff list each time it opens and writes the chosen code and name
 * back into the fields.
 */
#include "UserRegisterWindow.h"

#include "PlacedWidgets.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/Prompter.h"
#include "core/Rights.h"
#include "rows/RegisterCursor.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Thai and English caption of one right; entry i captions box AC(i+1).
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

    // The reset makes an attached view drop its old selection and read the row count again.
    void setRows(QList<StaffRow> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const QList<StaffRow> &rows() const { return m_rows; }
    // Column 0 gives staff codes and any other value gives names, in row order, so an index found
    // in the list is also a grid row.
    QStringList column(int c) const
    {
        QStringList out;
        for (const StaffRow &r : m_rows)
            out << (c == 0 ? r.saleNo : r.saleName);
        return out;
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A flat table: any valid parent has no rows, only the root does.
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the display and edit roles carry text; every other role gets an empty QVariant.
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        const StaffRow &r = m_rows.at(index.row());
        return index.column() == 0 ? r.saleNo : r.saleName;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, o, role);
        // The header captions are fixed text and do not follow Lang.
        return section == 0 ? QStringLiteral("รหัส") : QStringLiteral("ชื่อ");
    }

private:
    QList<StaffRow> m_rows;
};

using PlacedWidgets::edit;
using PlacedWidgets::label;

// The shown columns of a `market` row (the cursor leaves the password column out).
UserRow userFromRow(const QVariantMap &row)
{
    // Rights are read as integers, and only a value of exactly 1 counts as granted, so 0, 2 or an
    // empty column gives no right. Rights are numbered 1 to 30, like the AC columns.
    UserRow u;
    u.perNo = row.value(QStringLiteral("PER_NO")).toString();
    u.name = row.value(QStringLiteral("NAME")).toString();
    u.usrName = row.value(QStringLiteral("USRNAME")).toString();
    u.typeUser = row.value(QStringLiteral("TYPE_USER")).toString();
    for (int i = 1; i <= 30; ++i)
        u.rights.set(i, row.value(QStringLiteral("AC%1").arg(i)).toInt() == 1);
    return u;
}

} // namespace

UserRegisterWindow::UserRegisterWindow(MenuRightsTarget *menu, QWidget *parent)
    : RegisterWindow(QStringLiteral("frmUsers"), QStringLiteral("market"), QStringLiteral("PER_NO"),
                     {Add, Edit, Delete, First, Prior, Next, Last, Cancel, Save}, parent)
    , m_menu(menu)
{
    // Narrow margins around the whole window.
    layout()->setContentsMargins(6, 6, 6, 6);
    // The password hash stays with the user logic: the window's row data never holds it.
    cursor().leaveOut({QStringLiteral("PASSWD")});
    // The navigator keeps the names the window has always had.
    button(First)->setObjectName(QStringLiteral("navFirst"));
    button(Prior)->setObjectName(QStringLiteral("navPrior"));
    button(Next)->setObjectName(QStringLiteral("navNext"));
    button(Last)->setObjectName(QStringLiteral("navLast"));
    // "Print" does nothing; it sits after Delete and follows the normal set.
    m_printButton = makeButton(QStringLiteral("btnPrint"), QString());
    // Inserted one place after Delete, so Print sits right behind it on the toolbar.
    toolbar()->insertWidget(toolbar()->indexOf(button(Delete)) + 1, m_printButton);
    addNormalButton(m_printButton);

    // buildPage creates m_page, which the look-up panel is placed on. setCaptions needs every
    // widget, including the print button. start runs inside showQuietly, so the first row shown
    // does not push its rights into the menu.
    buildPage();
    buildStaffLookup();
    setCaptions();
    connectActions(&UserRegisterWindow::addUser, &UserRegisterWindow::editUser, &UserRegisterWindow::saveUser,
                   &UserRegisterWindow::deleteUser, &UserRegisterWindow::cancelEdit);
    showQuietly([this] { start(); });
}

UserRegisterWindow::~UserRegisterWindow() = default;

void UserRegisterWindow::buildPage()
{
    m_page = addDetailPage(QStringLiteral("pageUsers"));
    QWidget *p = m_page;

    m_staffNoCaption = label(p, "lblSaleNo", 4, 4, 120);
    m_staffNoEdit = edit(p, "edSaleNo", 4, 24, 120);
    m_staffNameCaption = label(p, "lblSaleName", 134, 4, 250);
    m_staffNameEdit = edit(p, "edSaleName", 134, 24, 330);
    // Staff code and name are registered with Access::Never. They are filled by showRow, editUser
    // or the look-up, and the Search button, an editing button, opens the look-up.
    addField(m_staffNoEdit, Access::Never);
    addField(m_staffNameEdit, Access::Never);
    m_searchButton = PlacedWidgets::button(p, "btnSearch", 474, 22, 90, 28);
    addEditingButton(m_searchButton);

    m_userNameCaption = label(p, "lblUserName", 4, 54, 180);
    m_userNameEdit = edit(p, "edUserName", 4, 74, 180);
    // Login names are limited to 16 characters.
    m_userNameEdit->setMaxLength(16);
    m_pass1Caption = label(p, "lblPass1", 194, 54, 180);
    m_pass1Edit = edit(p, "edPass1", 194, 74, 180);
    m_pass1Edit->setEchoMode(QLineEdit::Password);
    m_pass2Caption = label(p, "lblPass2", 384, 54, 180);
    m_pass2Edit = edit(p, "edPass2", 384, 74, 180);
    m_pass2Edit->setEchoMode(QLineEdit::Password);
    for (QLineEdit *e : {m_userNameEdit, m_pass1Edit, m_pass2Edit})
        addField(e);

    m_typeGroup = new QGroupBox(p);
    m_typeGroup->setObjectName(QStringLiteral("rgTypeUser"));
    m_typeGroup->setGeometry(4, 104, 560, 50);
    m_adminRadio = new QRadioButton(m_typeGroup);
    m_adminRadio->setObjectName(QStringLiteral("rbAdmin"));
    m_adminRadio->setGeometry(10, 20, 260, 24);
    m_userRadio = new QRadioButton(m_typeGroup);
    m_userRadio->setObjectName(QStringLiteral("rbUser"));
    m_userRadio->setGeometry(280, 20, 270, 24);
    // A new page starts with the ordinary user type selected.
    m_userRadio->setChecked(true);

    m_grantGroup = new QGroupBox(p);
    m_grantGroup->setObjectName(QStringLiteral("gbGrant"));
    m_grantGroup->setGeometry(4, 158, 560, 300);
    auto *grid = new QGridLayout(m_grantGroup);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(0);
    // Boxes fill two columns of fifteen top to bottom: box AC16 (i = 15) goes to row 0 of column
    // 1.
    for (int i = 0; i < 30; ++i) {
        auto *box = new QCheckBox(m_grantGroup);
        box->setObjectName(QStringLiteral("cbAC%1").arg(i + 1));
        grid->addWidget(box, i % 15, i / 15);
        m_rightBoxes << box;
    }
    // The groups follow the mode as a whole (modeApplied); their buttons stay enabled in them.
    for (QWidget *w : {static_cast<QWidget *>(m_adminRadio), static_cast<QWidget *>(m_userRadio)})
        addField(w, Access::Always);
    for (QCheckBox *box : std::as_const(m_rightBoxes))
        addField(box, Access::Always);

    m_selectAll = new QCheckBox(p);
    m_selectAll->setObjectName(QStringLiteral("cbSelectAll"));
    m_selectAll->setGeometry(4, 462, 200, 24);
    // Select all is an ordinary field; its toggled signal drives selectAll.
    addField(m_selectAll);
    connect(m_selectAll, &QCheckBox::toggled, this, &UserRegisterWindow::selectAll);
    connect(m_searchButton, &QPushButton::clicked, this, &UserRegisterWindow::openStaffLookup);

    // Enter moves through the staff fields, login and passwords, the two type buttons, the thirty
    // rights in order and finally Select all.
    QList<QWidget *> order{m_staffNoEdit, m_staffNameEdit, m_userNameEdit, m_pass1Edit,
                           m_pass2Edit,   m_adminRadio,    m_userRadio};
    for (QCheckBox *box : std::as_const(m_rightBoxes))
        order << box;
    order << m_selectAll;
    setEnterOrder(order);
    setCodeField(m_staffNoEdit);
}

void UserRegisterWindow::buildStaffLookup()
{
    // The panel is a child of the page. It covers the login, type and rights area and stays hidden
    // until openStaffLookup shows it.
    m_lookup = new QFrame(m_page);
    m_lookup->setObjectName(QStringLiteral("pnlLookup"));
    m_lookup->setFrameShape(QFrame::Box);
    m_lookup->setAutoFillBackground(true);
    m_lookup->setGeometry(4, 56, 560, 400);

    auto *searchBy = new QGroupBox(QStringLiteral(" ค้นหาโดย "), m_lookup);
    searchBy->setObjectName(QStringLiteral("rgSearchBy"));
    searchBy->setGeometry(8, 6, 200, 48);
    // The search-by captions are fixed text and do not follow Lang.
    m_byCode = new QRadioButton(QStringLiteral("รหัส"), searchBy);
    m_byCode->setObjectName(QStringLiteral("rbByCode"));
    m_byCode->setGeometry(8, 20, 80, 22);
    m_byCode->setChecked(true);
    m_byName = new QRadioButton(QStringLiteral("ชื่อ"), searchBy);
    m_byName->setObjectName(QStringLiteral("rbByName"));
    m_byName->setGeometry(100, 20, 80, 22);

    m_searchEdit = edit(m_lookup, "edSearch", 216, 24, 230);
    m_backButton = PlacedWidgets::button(m_lookup, "btnBack", 454, 20, 96, 30);
    m_backButton->setText(QStringLiteral("กลับ"));

    // The window owns the model. It is stored in m_staffModel, and the look-up functions cast that
    // back to StaffModel.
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

    // textEdited fires only on typing, so clearing the search box in openStaffLookup does not
    // start a search.
    connect(m_searchEdit, &QLineEdit::textEdited, this, &UserRegisterWindow::locateStaff);
    connect(m_backButton, &QPushButton::clicked, this, &UserRegisterWindow::returnFromStaffLookup);
    // A double click chooses the row just like Back: the current row is copied and the panel
    // closes.
    connect(m_staffGrid, &QTableView::doubleClicked, this, &UserRegisterWindow::returnFromStaffLookup);
    m_lookup->hide();
}

void UserRegisterWindow::setCaptions()
{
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
    // The select-all caption follows the box's state, using the same texts as selectAll.
    m_selectAll->setText(m_selectAll->isChecked() ? Lang::pick("ไม่เลือกทั้งหมด", "Un select all")
                                                  : Lang::pick("เลือกทั้งหมด", "Select all"));
    button(Add)->setText(Lang::pick("เพิ่ม", "&Add"));
    button(Edit)->setText(Lang::pick("แก้ไข", "&Edit"));
    button(Delete)->setText(Lang::pick("ลบ", "&Delete"));
    m_printButton->setText(Lang::pick("พิมพ์", "&Print"));
    button(Save)->setText(Lang::pick("บันทึก", "&Save"));
    button(Cancel)->setText(Lang::pick("ยกเลิก", "&Cancel"));
}

int UserRegisterWindow::rowCount() const
{
    return cursor().count();
}

int UserRegisterWindow::currentIndex() const
{
    return cursor().position();
}

// The two groups are enabled only in Add or Edit. Their buttons are registered with
// Access::Always, so disabling the group is what locks them while browsing.
void UserRegisterWindow::modeApplied()
{
    const bool editing = mode() != RegisterMode::Normal;
    m_typeGroup->setEnabled(editing);
    m_grantGroup->setEnabled(editing);
}

// The previous flag is restored rather than cleared, so nested calls stay quiet until the
// outermost one returns.
void UserRegisterWindow::showQuietly(const std::function<void()> &move)
{
    const bool was = m_quiet;
    m_quiet = true;
    move();
    m_quiet = was;
}

void UserRegisterWindow::showRow(const QVariantMap &row)
{
    // The password fields are emptied on every show, so typed passwords never carry over to
    // another row.
    m_pass1Edit->clear();
    m_pass2Edit->clear();
    // An empty row counts as position -1. moved is true only when the position differs from the
    // last one shown, so showing the same row again does not reapply rights.
    const int pos = row.isEmpty() ? -1 : cursor().position();
    const bool moved = pos != m_shownPos;
    m_shownPos = pos;
    if (row.isEmpty()) {
        clearFields();
        return;
    }
    const UserRow u = userFromRow(row);
    m_staffNoEdit->setText(u.perNo);
    m_staffNameEdit->setText(u.name);
    m_userNameEdit->setText(u.usrName);
    (u.type() == 1 ? m_adminRadio : m_userRadio)->setChecked(true);
    for (int i = 0; i < 30; ++i)
        m_rightBoxes[i]->setChecked(u.rights.has(i + 1));
    // Browsing to another user gives the menu that user's rights.
    if (moved && !m_quiet && mode() == RegisterMode::Normal && m_menu)
        m_menu->applyRights(u.rights);
}

// The type buttons and Select all keep their state.
void UserRegisterWindow::clearFields()
{
    m_staffNoEdit->clear();
    m_staffNameEdit->clear();
    m_userNameEdit->clear();
    m_pass1Edit->clear();
    m_pass2Edit->clear();
    for (QCheckBox *b : std::as_const(m_rightBoxes))
        b->setChecked(false);
}

void UserRegisterWindow::clearPasswords()
{
    m_pass1Edit->clear();
    m_pass2Edit->clear();
}

// Returns to browsing and moves the cursor to the logged-in user's row. If the login name is not
// in the list, the cursor stays where reload left it. The whole move runs quietly, so the menu's
// rights are not changed.
void UserRegisterWindow::showLoggedIn(const QString &usrName)
{
    m_lookup->hide();
    setMode(RegisterMode::Normal);
    showQuietly([this, &usrName] {
        try {
            // The list is in staff-code order, as the cursor's.
            const QList<UserRow> users = Users::list(database());
            // The cursor is reloaded after the list is read, so both reflect the same table when
            // indexes are matched.
            cursor().reload();
            for (int i = 0; i < users.size(); ++i) {
                if (users.at(i).usrName == usrName) {
                    cursor().moveTo(i);
                    break;
                }
            }
        } catch (const DbError &e) {
            reportDbFailure(e.busy, e.message);
        }
        showCurrent();
    });
}

void UserRegisterWindow::addUser()
{
    setMode(RegisterMode::Add);
    // clearFields empties the rights; unchecking Select all keeps its caption and state in step
    // with that.
    clearFields();
    m_selectAll->setChecked(false);
    m_userNameEdit->setFocus();
}

void UserRegisterWindow::editUser()
{
    // Edit does nothing on an empty register.
    if (cursor().isEmpty())
        return;
    // The staff code and login name are kept from the row as it was. The login name tells
    // Users::editUser which user to change, and the staff code finds the row again after the save.
    const UserRow u = userFromRow(currentRow());
    m_rememberedStaffNo = u.perNo;
    m_rememberedLoginName = u.usrName;
    setMode(RegisterMode::Edit);
    m_staffNameEdit->setText(u.name);
    m_userNameEdit->setText(u.usrName);
    m_pass1Edit->clear();
    m_pass2Edit->clear();
    // The staff code field keeps the value showRow put there.
    m_staffNoEdit->setFocus();
}

UserDraft UserRegisterWindow::draftFromFields() const
{
    UserDraft d;
    d.perNo = m_staffNoEdit->text();
    d.name = m_staffNameEdit->text();
    d.usrName = m_userNameEdit->text();
    d.password = m_pass1Edit->text();
    d.passwordAgain = m_pass2Edit->text();
    // typeIndex is 0 for admin and 1 for user, whereas showRow treats UserRow::type() 1 as admin.
    d.typeIndex = m_adminRadio->isChecked() ? 0 : 1;
    for (int i = 0; i < 30; ++i)
        d.rights.set(i + 1, m_rightBoxes[i]->isChecked());
    return d;
}

void UserRegisterWindow::saveUser()
{
    // Save while browsing does nothing.
    if (mode() == RegisterMode::Normal)
        return;
    const bool added = mode() == RegisterMode::Add;
    const UserDraft d = draftFromFields();
    // Every outcome is reported through tell before it is acted on.
    const Users::SaveOutcome outcome =
        added ? Users::addUser(database(), d) : Users::editUser(database(), m_rememberedLoginName, d);
    tell(Users::message(outcome));
    // A password mismatch puts focus on the first password. Any other failure keeps the mode and
    // the fields as they are.
    if (outcome == Users::SaveOutcome::PasswordMismatch) {
        m_pass1Edit->setFocus();
        return;
    }
    if (outcome != Users::SaveOutcome::Saved)
        return;

    setMode(RegisterMode::Normal);
    // A new user is the last row; an edited one is found again by its staff code.
    showQuietly([this, added] {
        try {
            cursor().reload();
            // Example: with codes {A, B, C} and an edit of B, the cursor goes to row 1. If the
            // code is not found, lastIndexOf gives -1 and qMax turns that into row 0.
            const int row = added ? cursor().count() - 1 : qMax(0, cursor().codes().lastIndexOf(m_rememberedStaffNo));
            cursor().moveTo(row);
        } catch (const DbError &e) {
            reportDbFailure(e.busy, e.message);
        }
        showCurrent();
    });
}

void UserRegisterWindow::cancelEdit()
{
    // The look-up panel is closed as well, in case Cancel was pressed while it was open.
    m_lookup->hide();
    setMode(RegisterMode::Normal);
    showQuietly([this] { showCurrent(); });
}

void UserRegisterWindow::deleteUser()
{
    // Delete only works while browsing and with a row present.
    if (mode() != RegisterMode::Normal || cursor().isEmpty())
        return;
    const QString perNo = cursor().code();
    try {
        // Deleting the only administrator is refused. A database error during this check is
        // reported as a failed delete and nothing is removed.
        if (Users::isOnlyAdministrator(database(), perNo)) {
            tell(Users::message(Users::DeleteOutcome::OnlyAdministrator));
            return;
        }
    } catch (const DbError &) {
        tell(Users::message(Users::DeleteOutcome::Failed));
        return;
    }
    if (!confirmDelete(Users::deleteQuestion()))
        return;
    // The delete runs only after the question is confirmed; any outcome other than Deleted is
    // reported and the view stays as it is.
    const Users::DeleteOutcome outcome = Users::deleteUser(database(), perNo);
    if (outcome != Users::DeleteOutcome::Deleted) {
        tell(Users::message(outcome));
        return;
    }
    // The list was read again: whichever row is shown now counts as another row.
    m_shownPos = -2;
    // The marker set just above makes the row shown after the reload count as a move.
    reloadAtLast();
}

void UserRegisterWindow::selectAll(bool on)
{
    // Sets or clears all thirty rights, then switches the caption to the opposite action.
    for (QCheckBox *b : std::as_const(m_rightBoxes))
        b->setChecked(on);
    m_selectAll->setText(on ? Lang::pick("ไม่เลือกทั้งหมด", "Un select all") : Lang::pick("เลือกทั้งหมด", "Select all"));
}

void UserRegisterWindow::openStaffLookup()
{
    auto *model = static_cast<StaffModel *>(m_staffModel);
    try {
        // A database error leaves the look-up with no rows rather than the previous list.
        model->setRows(Users::staffList(database()));
    } catch (const DbError &) {
        model->setRows({});
    }
    m_searchEdit->clear();
    // The current staff code is preselected when it is in the list; otherwise row 0 is selected.
    const int row = model->column(0).indexOf(m_staffNoEdit->text());
    m_staffGrid->selectRow(row >= 0 ? row : 0);
    m_lookup->show();
    m_lookup->raise();
    m_searchEdit->setFocus();
}

void UserRegisterWindow::locateStaff(const QString &text)
{
    auto *model = static_cast<StaffModel *>(m_staffModel);
    // The code or name column is searched according to the chosen button. When nothing matches,
    // the selection stays where it was.
    const int row = Users::locatePrefix(model->column(m_byName->isChecked() ? 1 : 0), text);
    if (row >= 0)
        m_staffGrid->selectRow(row);
}

void UserRegisterWindow::returnFromStaffLookup()
{
    auto *model = static_cast<StaffModel *>(m_staffModel);
    const QModelIndex current = m_staffGrid->currentIndex();
    // The fields change only for a valid row inside the model. Otherwise the panel just closes and
    // the fields stay as they were.
    if (current.isValid() && current.row() < model->rows().size()) {
        const StaffRow &s = model->rows().at(current.row());
        m_staffNoEdit->setText(s.saleNo);
        m_staffNameEdit->setText(s.saleName);
    }
    m_lookup->hide();
    m_userNameEdit->setFocus();
}
