/*
 * Shows and edits salesperson rows of table `sale` on a detail page inside the shared register
 * window, with a search page for finding rows by code or name. Field texts move between the line
 * edits and a SalesPersonEntry through entry() and setEntry(). Saving, deleting and the duplicate
 * check go to SalesPersonRegister, and the window answers each outcome by setting focus, showing a
 * message or reloading. Edit keeps the code shown when editing began in m_keyBefore, so a changed
 * code still updates the right row. The Exit caption follows the choosing flag given to choose().
 */
#include "registers/SalesPersonRegisterWindow.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "widgets/RegisterCursor.h"
#include "widgets/SearchPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Pairs a caption key with its Thai and English texts. applyLanguage() looks each key up in
// m_captions, so a key must match one passed to line() in buildPage() or its label never gets
// text.
struct Caption {
    const char *key;
    const char *th;
    const char *en;
};

const Caption kCaptions[] = {
    {"code", "รหัสพนักงาน", "Sales No."},
    {"codeNote", "( ไม่เกิน 8 หลัก )", "(Max 8 Digit)"},
    {"name", "ชื่อพนักงาน", "Name"},
    {"add1", "ที่อยู่", "Address"},
    {"add4", "จังหวัด", "Province"},
    {"zip", "รหัสไปรษณีย์", "รหัสไปรษณีย์"},
    {"tel", "โทร.", "โทร."},
    {"division", "รหัสแผนก", "Division"},
    {"divisionNote", "( ไม่เกิน 3 หลัก )", "(Max 3 Degit)"},
    {"salary", "เงินเดือน", "Salary"},
    {"commission", "อัตราคอมมิสชั่น %", "Commission %"},
};

// Converts the UTF-8 literals for Lang::pick; when no third text is given, an empty QString is
// passed in its place.
QString pick(const char *th, const char *en, const char *lo = nullptr)
{
    return Lang::pick(QString::fromUtf8(th), QString::fromUtf8(en), lo ? QString::fromUtf8(lo) : QString());
}

} // namespace

// buildPage() must run before applyLanguage(), because the labels, search panel and buttons it
// sets texts on are created or placed there. The handlers are connected before start() is called,
// and m_logic works on the database the base window holds.
SalesPersonRegisterWindow::SalesPersonRegisterWindow(QWidget *parent)
    : RegisterWindow(QStringLiteral("Ref_Sale_Sql"), QStringLiteral("sale"), QStringLiteral("sale_no"),
                     {Add, Edit, Delete, Refresh, Search, First, Prior, Next, Last, Cancel, Save, Exit}, parent)
    , m_logic(std::make_unique<SalesPersonRegister>(*m_db))
{
    buildPage();
    applyLanguage();
    resize(760, 440);
    connect(button(Add), &QPushButton::clicked, this, &SalesPersonRegisterWindow::addPerson);
    connect(button(Edit), &QPushButton::clicked, this, &SalesPersonRegisterWindow::editPerson);
    connect(button(Save), &QPushButton::clicked, this, &SalesPersonRegisterWindow::savePerson);
    connect(button(Delete), &QPushButton::clicked, this, &SalesPersonRegisterWindow::deletePerson);
    connect(button(Cancel), &QPushButton::clicked, this, &SalesPersonRegisterWindow::cancelEdit);
    start();
}

SalesPersonRegisterWindow::~SalesPersonRegisterWindow() = default;

// The window lives on the stack for this call only, and the result is whatever runChoosing yields
// for the given flag.
std::optional<QVariantMap> SalesPersonRegisterWindow::choose(const QString &flag, QWidget *parent)
{
    SalesPersonRegisterWindow w(parent);
    return w.runChoosing(flag);
}

// m_page must already exist, since each edit is parented to it and registered with addField(). The
// max length caps what can be typed, for example 8 characters for the code.
QLineEdit *SalesPersonRegisterWindow::lineField(const char *name, int maxLength)
{
    auto *e = new QLineEdit(m_page);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    addField(e);
    return e;
}

void SalesPersonRegisterWindow::buildPage()
{
    // The page is created first because lineField() parents every edit to it.
    m_page = new QWidget(pages());
    m_page->setObjectName(QStringLiteral("pageSalesPerson"));
    pages()->addWidget(m_page);
    setDetailPage(m_page);

    m_code = lineField("edSaleNo", 8);
    m_name = lineField("edSaleName", 80);
    m_add1 = lineField("edSaleAdd1", 80);
    m_add2 = lineField("edSaleAdd2", 80);
    m_add4 = lineField("edSaleAdd4", 80);
    m_zip = lineField("edSaleZip", 5);
    m_tel = lineField("edSaleTel", 25);
    m_division = lineField("edDivNo", 3);
    m_salary = lineField("edSalary", 15);
    m_commission = lineField("edSaleCom", 5);
    setCodeField(m_code);

    auto *grid = new QGridLayout(m_page);
    auto caption = [this](const char *key) {
        auto *l = new QLabel(m_page);
        l->setObjectName(QStringLiteral("lbl_") + QString::fromLatin1(key));
        m_captions.insert(QString::fromLatin1(key), l);
        return l;
    };
    int row = 0;
    // A field that is not a line edit, or whose max length is 25 or more, gets at least 420
    // pixels: the name (80) widens, the zip (5) does not. The optional note goes in column 2, and
    // row advances by one on each call.
    auto line = [&](const char *key, QWidget *field, const char *note = nullptr) {
        auto *edit = qobject_cast<QLineEdit *>(field);
        if (!edit || edit->maxLength() >= 25)
            field->setMinimumWidth(420);
        grid->addWidget(caption(key), row, 0);
        grid->addWidget(field, row, 1);
        if (note)
            grid->addWidget(caption(note), row, 2);
        ++row;
    };
    line("code", m_code, "codeNote");
    line("name", m_name);
    line("add1", m_add1);
    // The second address line has no caption; it takes its own row under the first, in column 1.
    m_add2->setMinimumWidth(420);
    grid->addWidget(m_add2, row++, 1);
    line("add4", m_add4);
    line("zip", m_zip);
    line("tel", m_tel);
    line("division", m_division, "divisionNote");
    line("salary", m_salary);
    line("commission", m_commission);
    // The stretch row after the last field keeps the fields at the top, and column 3 takes any
    // extra width so columns 0 to 2 keep their size.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);
    // These five all have a max length under 25, so line() gave them no 420-pixel minimum that
    // this cap would conflict with.
    for (QLineEdit *e : {m_code, m_zip, m_division, m_salary, m_commission})
        e->setMaximumWidth(140);

    addSearchPage();
    searchPanel()->setEnterMovesTo(SearchPanel::EnterMovesTo::List);

    // Enter moves through the ten fields in this order; fieldLeft() acts only on m_code.
    setEnterOrder({m_code, m_name, m_add1, m_add2, m_add4, m_zip, m_tel, m_division, m_salary, m_commission});
    watchLeave(m_code);
}

void SalesPersonRegisterWindow::applyLanguage()
{
    // Only the title and the Exit caption pass a third-language text; the captions and other
    // buttons pass Thai and English only.
    setWindowTitle(pick(" ทะเบียนพนักงาน", "Staff Registration", "ທະບຽນພະນັກງານ"));
    for (const Caption &c : kCaptions) {
        if (QLabel *l = m_captions.value(QString::fromLatin1(c.key)))
            l->setText(pick(c.th, c.en));
    }
    button(Add)->setText(pick("เ&พิ่ม", "Add"));
    button(Edit)->setText(pick("แ&ก้ไข", "Edit"));
    button(Delete)->setText(pick("ล&บ", "Delete"));
    button(Refresh)->setText(QStringLiteral("Refresh"));
    button(Cancel)->setText(pick("&ยกเลิก", "Cancel"));
    button(Save)->setText(pick("บันทึก", "Save"));
    // Called here so the Exit caption is right again after every language change.
    choosingFlagChanged();

    searchPanel()->setTitle(pick("  ค้นหาโดย  ", " Search By "));
    searchPanel()->setBackCaption(pick("กลับ", "Back"));
    // The search runs over table `sale`, keyed by sale_no, and lists the code and name, with a
    // search offered on each.
    searchPanel()->configure(m_db.get(), QStringLiteral("sale"), QStringLiteral("sale_no"),
                             {{QStringLiteral("sale_no"), pick("รหัสพนักงาน", "Sales No.")},
                              {QStringLiteral("sale_name"), pick("ชื่อพนักงาน", "Name")}},
                             {{pick("รหัส", "Code"), QStringLiteral("sale_no"), pick("รหัสที่ต้องการค้นหา", "Search No ...")},
                              {pick("ชื่อ", "Name"), QStringLiteral("sale_name"), pick("ชื่อที่ต้องการค้นหา", "Search Name ...")}},
                             1);
}

void SalesPersonRegisterWindow::choosingFlagChanged()
{
    // Flag "0" gives the plain Exit caption; any other flag gives the caption for handing the
    // current row back.
    if (QPushButton *exit = button(Exit)) {
        exit->setText(choosingFlag() == QLatin1String("0") ? pick("เลิก", "Exit", "ເລຶກ")
                                                           : pick("กลับใช้ข้อมูลนี้", "Use Data", "ກລັບໃຊ້ຂ້ອມູນນີ້"));
    }
}

// Returns the texts exactly as typed, with no trimming or checking; SalesPersonRegister::save()
// does the checks.
SalesPersonEntry SalesPersonRegisterWindow::entry() const
{
    SalesPersonEntry e;
    e.code = m_code->text();
    e.name = m_name->text();
    e.add1 = m_add1->text();
    e.add2 = m_add2->text();
    e.add4 = m_add4->text();
    e.zip = m_zip->text();
    e.tel = m_tel->text();
    e.division = m_division->text();
    e.salary = m_salary->text();
    e.commission = m_commission->text();
    return e;
}

void SalesPersonRegisterWindow::setEntry(const SalesPersonEntry &e)
{
    m_code->setText(e.code);
    m_name->setText(e.name);
    m_add1->setText(e.add1);
    m_add2->setText(e.add2);
    m_add4->setText(e.add4);
    m_zip->setText(e.zip);
    m_tel->setText(e.tel);
    m_division->setText(e.division);
    m_salary->setText(e.salary);
    m_commission->setText(e.commission);
}

// Fills the fields from a database row through SalesPersonRegister::fromRow.
void SalesPersonRegisterWindow::showRow(const QVariantMap &row)
{
    setEntry(SalesPersonRegister::fromRow(row));
}

// Switches to Add mode and resets every field to newEntry() before putting focus on the code.
void SalesPersonRegisterWindow::addPerson()
{
    setMode(RegisterMode::Add);
    setEntry(SalesPersonRegister::newEntry());
    m_code->setFocus();
}

// Does nothing when there is no current row. m_keyBefore keeps the code as it was before editing,
// so save() can find that row even if the code field is then changed.
void SalesPersonRegisterWindow::editPerson()
{
    if (cursor().isEmpty())
        return;
    m_keyBefore = cursor().code();
    setMode(RegisterMode::Edit);
    m_code->setFocus();
}

// Checks only the code field, and only in Add mode; every other field and mode passes. On a
// database error the failure is reported and duplicate stays false, so Save stays enabled and
// leaving is allowed. A duplicate disables Save, tells the user and puts focus back on the code.
bool SalesPersonRegisterWindow::fieldLeft(QWidget *field)
{
    if (field != m_code || mode() != RegisterMode::Add)
        return true;
    bool duplicate = false;
    try {
        duplicate = m_logic->exists(m_code->text());
    } catch (const DbError &e) {
        reportDbFailure(e.busy, e.message);
    }
    button(Save)->setEnabled(!duplicate);
    if (duplicate) {
        tell(SalesPersonRegister::duplicateMessage());
        m_code->setFocus();
        return false;
    }
    return true;
}

// Passes the mode, the remembered key and the typed fields to the register, then acts on the
// status. A successful save returns to Normal mode and reloads at the saved code. A duplicate in
// Add mode also disables Save, as fieldLeft() does. A bad number puts focus on salary when
// out.field is "SALARY", and on commission for any other field.
void SalesPersonRegisterWindow::savePerson()
{
    using S = RegisterSaveOutcome::Status;
    const RegisterSaveOutcome out = m_logic->save(mode(), m_keyBefore, entry());
    switch (out.status) {
    case S::Saved:
        setMode(RegisterMode::Normal);
        reloadAt(out.code);
        return;
    case S::EmptyCode:
        tell(SalesPersonRegister::emptyCodeMessage());
        m_code->setFocus();
        return;
    case S::Duplicate:
        tell(SalesPersonRegister::duplicateMessage());
        if (mode() == RegisterMode::Add)
            button(Save)->setEnabled(false);
        m_code->setFocus();
        return;
    case S::BadNumber:
        tell(RegisterStore::numberMessage());
        (out.field == QLatin1String("SALARY") ? m_salary : m_commission)->setFocus();
        return;
    // Covers Failed and any status not listed above. A busy database shows the lock message
    // instead of the save-failed text.
    default:
        // Rolled back; the window stays in its mode with the typed values.
        tell(out.busy ? Database::lockMessage() : SalesPersonRegister::saveFailedMessage());
        return;
    }
}

// Needs a current row and a confirmed question. No error pointer is passed to remove(), so every
// failure shows the same delete message; on success the list is reloaded through reloadAtLast().
void SalesPersonRegisterWindow::deletePerson()
{
    if (cursor().isEmpty())
        return;
    if (!confirm(SalesPersonRegister::deleteQuestion()))
        return;
    if (!m_logic->remove(cursor().code())) {
        tell(SalesPersonRegister::deleteFailedMessage());
        return;
    }
    reloadAtLast();
}

void SalesPersonRegisterWindow::cancelEdit()
{
    // The choosing flag stays: closing afterwards still hands the current row over.
    tell(SalesPersonRegister::cancelledMessage());
    // Switches back to the detail page in case the search page was showing, then leaves edit mode
    // and reloads.
    pages()->setCurrentWidget(m_page);
    setMode(RegisterMode::Normal);
    reloadAtLast();
}
