/*
 * Shows and edits supplier rows of table `supply` on a detail page of the shared register window,
 * with a search page for finding rows by code or name. The screen language is fixed when the
 * window is built, and it is used both to fill the credit list and to check the credit on save, so
 * the two always agree. The overall discount field is still read by entry() but is hidden,
 * disabled and left out of the Enter order. When a row is chosen, the row handed back also carries
 * the credit position from SupplierRegister::handOver().
 */
#include "registers/SupplierRegisterWindow.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "registers/CreditTerms.h"
#include "widgets/RegisterCursor.h"
#include "widgets/SearchPanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Pairs a caption key with its Thai and English texts. applyLanguage() finds each label by this
// key in m_captions, so the key must match one passed to line().
struct Caption {
    const char *key;
    const char *th;
    const char *en;
};

const Caption kCaptions[] = {
    {"code", "รหัสผู้ขาย", "Supply No."},
    {"codeNote", "( ไม่เกิน 8 หลัก )", "(Max 8 Digits)"},
    {"card", "เลขประจำตัวผู้เสียภาษี", "Tax ID."},
    {"cardNote", "( 13 หลัก )", "(Max 13 Digits)"},
    {"attn", "สำนักงาน / สาขา", "Branch"},
    {"attnNote", "สนง.ใหญ่ หรือ สาขาที่ __", "Head Office or Branch No."},
    {"name", "ชื่อผู้ขาย", "Name"},
    {"add1", "ที่อยู่", "Address"},
    {"add4", "จังหวัด", "Province"},
    {"zip", "รหัสไปรษณีย์", "รหัสไปรษณีย์"},
    {"tel", "โทร.", "โทร."},
    {"fax", "FAX", "FAX"},
    {"credit", "เครดิต", "Credit"},
    {"disc", "ส่วนลดรวม %", "Discount Percent"},
    {"group", "กลุ่ม", "Grade"},
    {"groupNote", "( 3 หลัก )", "( 3 หลัก )"},
};

// Converts the UTF-8 literals for Lang::pick; when no third text is given, an empty QString is
// passed in its place.
QString pick(const char *th, const char *en, const char *lo = nullptr)
{
    return Lang::pick(QString::fromUtf8(th), QString::fromUtf8(en), lo ? QString::fromUtf8(lo) : QString());
}

} // namespace

// m_language is read once here, so a language change during the window's life does not change the
// credit list or the credit check. buildPage() runs first because applyLanguage() fills widgets
// that it creates.
SupplierRegisterWindow::SupplierRegisterWindow(QWidget *parent)
    : RegisterWindow(QStringLiteral("Ref_Supply_Sql"), QStringLiteral("supply"), QStringLiteral("cust_no"),
                     {Add, Edit, Delete, Refresh, Search, First, Prior, Next, Last, Cancel, Save, Exit}, parent)
    , m_logic(std::make_unique<SupplierRegister>(*m_db))
    , m_language(AppContext::instance().screenLanguage)
{
    buildPage();
    applyLanguage();
    resize(820, 520);
    connect(button(Add), &QPushButton::clicked, this, &SupplierRegisterWindow::addSupplier);
    connect(button(Edit), &QPushButton::clicked, this, &SupplierRegisterWindow::editSupplier);
    connect(button(Save), &QPushButton::clicked, this, &SupplierRegisterWindow::saveSupplier);
    connect(button(Delete), &QPushButton::clicked, this, &SupplierRegisterWindow::deleteSupplier);
    connect(button(Cancel), &QPushButton::clicked, this, &SupplierRegisterWindow::cancelEdit);
    // Picking a credit entry moves on to the group.
    connect(m_credit, qOverload<int>(&QComboBox::activated), this, [this] { m_group->setFocus(); });
    start();
}

SupplierRegisterWindow::~SupplierRegisterWindow() = default;

// Always runs choosing with flag "1", so the Exit button offers to hand the current row back.
std::optional<QVariantMap> SupplierRegisterWindow::choose(QWidget *parent)
{
    SupplierRegisterWindow w(parent);
    return w.runChoosing(QStringLiteral("1"));
}

// Parents the edit to m_page, caps its length and registers it with addField(); m_page must exist
// first.
QLineEdit *SupplierRegisterWindow::lineField(const char *name, int maxLength)
{
    auto *e = new QLineEdit(m_page);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    addField(e);
    return e;
}

void SupplierRegisterWindow::buildPage()
{
    // The page is created first because every field is parented to it.
    m_page = new QWidget(pages());
    m_page->setObjectName(QStringLiteral("pageSupplier"));
    pages()->addWidget(m_page);
    setDetailPage(m_page);

    m_code = lineField("edCustNo", 8);
    m_card = lineField("edCustCard", 13);
    m_attn = lineField("edCustAttn", 40);
    m_name = lineField("edCustName", 80);
    m_add1 = lineField("edCustAdd1", 80);
    m_add2 = lineField("edCustAdd2", 80);
    m_add4 = lineField("edCustAdd4", 80);
    m_zip = lineField("edCustZip", 5);
    m_tel = lineField("edCustTel", 25);
    m_fax = lineField("edCustFax", 25);
    // Editable, so any text can be typed, but NoInsert keeps typed text out of the list; save()
    // then checks that text with CreditTerms.
    m_credit = new QComboBox(m_page);
    m_credit->setObjectName(QStringLiteral("cbCustCre"));
    m_credit->setEditable(true);
    m_credit->setInsertPolicy(QComboBox::NoInsert);
    addField(m_credit);
    // Built without lineField(), so it is never registered with addField() like the other fields.
    m_disc = new QLineEdit(m_page);
    m_disc->setObjectName(QStringLiteral("edCustDisc"));
    m_disc->setMaxLength(5);
    m_group = lineField("edCustGroup", 3);
    setCodeField(m_code);

    auto *grid = new QGridLayout(m_page);
    auto caption = [this](const char *key) {
        auto *l = new QLabel(m_page);
        l->setObjectName(QStringLiteral("lbl_") + QString::fromLatin1(key));
        m_captions.insert(QString::fromLatin1(key), l);
        return l;
    };
    int row = 0;
    // The credit combo is not a line edit, so it always gets the 420-pixel minimum width; line
    // edits get it only with a max length of 25 or more.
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
    line("card", m_card, "cardNote");
    line("attn", m_attn, "attnNote");
    line("name", m_name);
    line("add1", m_add1);
    // The second address line has no caption and takes its own row under the first.
    m_add2->setMinimumWidth(420);
    grid->addWidget(m_add2, row++, 1);
    line("add4", m_add4);
    line("zip", m_zip);
    line("tel", m_tel);
    line("fax", m_fax);
    line("credit", m_credit);
    line("group", m_group, "groupNote");
    line("disc", m_disc);
    // The overall discount is kept but neither shown nor edited here.
    m_disc->setEnabled(false);
    m_disc->hide();
    // line() created this label under the key "disc", so value() finds it here.
    m_captions.value(QStringLiteral("disc"))->hide();
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(3, 1);
    // These caps apply to short fields that line() gave no minimum width.
    m_code->setMaximumWidth(140);
    m_group->setMaximumWidth(60);
    m_zip->setMaximumWidth(80);

    addSearchPage();
    searchPanel()->setEnterMovesTo(SearchPanel::EnterMovesTo::List);

    // Enter skips the hidden discount field.
    setEnterOrder({m_code, m_card, m_attn, m_name, m_add1, m_add2, m_add4, m_zip, m_tel, m_fax, m_credit, m_group});
    watchLeave(m_code);
}

void SupplierRegisterWindow::applyLanguage()
{
    setWindowTitle(pick(" ทะเบียนผู้ขาย", " Vendor Registration", "ທະບຽນຜູ້ຂາຍ"));
    for (const Caption &c : kCaptions) {
        if (QLabel *l = m_captions.value(QString::fromLatin1(c.key)))
            l->setText(pick(c.th, c.en));
    }
    button(Add)->setText(pick("เ&พิ่ม", "Add"));
    button(Edit)->setText(pick("แ&ก้ไข", "Edit"));
    button(Delete)->setText(pick("ล&บ", "Delete"));
    button(Refresh)->setText(QStringLiteral("Refresh"));
    button(Cancel)->setText(pick("&ยกเลิก", "Cancel"));
    button(Save)->setText(pick("บัน&ทึก", "Save"));
    // The list is rebuilt from the window's fixed language, replacing any earlier entries, and
    // starts on the first entry.
    m_credit->clear();
    m_credit->addItems(CreditTerms::listFor(m_language));
    m_credit->setCurrentIndex(0);
    choosingFlagChanged();

    searchPanel()->setTitle(pick("  ค้นหาโดย  ", " Search By "));
    searchPanel()->setBackCaption(pick("กลับ", "Back"));
    searchPanel()->configure(m_db.get(), QStringLiteral("supply"), QStringLiteral("cust_no"),
                             {{QStringLiteral("cust_no"), pick("รหัสผู้ขาย", "Supply No.")},
                              {QStringLiteral("cust_name"), pick("ชื่อผู้ขาย", "Name")}},
                             {{pick("รหัส", "Code"), QStringLiteral("cust_no"), pick("รหัสที่ต้องการค้นหา", "Search No ...")},
                              {pick("ชื่อ", "Name"), QStringLiteral("cust_name"), pick("ชื่อที่ต้องการค้นหา", "Search Name ...")}},
                             1);
}

void SupplierRegisterWindow::choosingFlagChanged()
{
    if (QPushButton *exit = button(Exit)) {
        // Flag "0" gives the plain Exit caption; any other flag gives the caption for handing the
        // current row back.
        exit->setText(choosingFlag() == QLatin1String("0") ? pick("เลิก", "Exit", "ເລິກ")
                                                           : pick("กลับใช้ข้อมูลนี้", "Use Data", "ກລັບໃຊ້ຂ້ອມູນນີ້"));
    }
}

// Adds CRE_POS to the current row; an empty current row is passed on unchanged.
QVariantMap SupplierRegisterWindow::handOverRow() const
{
    return SupplierRegister::handOver(currentRow());
}

SupplierEntry SupplierRegisterWindow::entry() const
{
    SupplierEntry e;
    e.code = m_code->text();
    e.card = m_card->text();
    e.attn = m_attn->text();
    e.name = m_name->text();
    e.add1 = m_add1->text();
    e.add2 = m_add2->text();
    e.add4 = m_add4->text();
    e.zip = m_zip->text();
    e.tel = m_tel->text();
    e.fax = m_fax->text();
    // currentText() may be typed text that is not in the list, and save() decides whether it is
    // accepted.
    e.credit = m_credit->currentText();
    e.discount = m_disc->text();
    e.group = m_group->text();
    return e;
}

void SupplierRegisterWindow::setEntry(const SupplierEntry &e)
{
    m_code->setText(e.code);
    m_card->setText(e.card);
    m_attn->setText(e.attn);
    m_name->setText(e.name);
    m_add1->setText(e.add1);
    m_add2->setText(e.add2);
    m_add4->setText(e.add4);
    m_zip->setText(e.zip);
    m_tel->setText(e.tel);
    m_fax->setText(e.fax);
    // If the credit text is in the list, that entry is selected. setEditText then shows the text
    // either way, so a stored credit that is missing from the list still appears.
    const int i = m_credit->findText(e.credit);
    if (i >= 0)
        m_credit->setCurrentIndex(i);
    m_credit->setEditText(e.credit);
    m_disc->setText(e.discount);
    m_group->setText(e.group);
}

void SupplierRegisterWindow::showRow(const QVariantMap &row)
{
    setEntry(SupplierRegister::fromRow(row));
}

void SupplierRegisterWindow::addSupplier()
{
    // After the reset, the first credit entry is selected, the same one that newEntry() chose.
    setMode(RegisterMode::Add);
    setEntry(SupplierRegister::newEntry(m_language));
    m_credit->setCurrentIndex(0);
    m_code->setFocus();
}

// Does nothing when there is no current row. m_keyBefore keeps the original code, so save()
// updates that row even if the code field is then changed.
void SupplierRegisterWindow::editSupplier()
{
    if (cursor().isEmpty())
        return;
    m_keyBefore = cursor().code();
    setMode(RegisterMode::Edit);
    m_code->setFocus();
}

// Checks only the code field, and only in Add mode. On a database error the failure is reported
// and the leave is allowed, with Save still enabled. A duplicate disables Save, tells the user and
// puts focus back on the code.
bool SupplierRegisterWindow::fieldLeft(QWidget *field)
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
        tell(SupplierRegister::duplicateMessage());
        m_code->setFocus();
        return false;
    }
    return true;
}

void SupplierRegisterWindow::saveSupplier()
{
    using S = RegisterSaveOutcome::Status;
    // The window's fixed language goes with the entry, so the credit is checked against the same
    // list that the combo shows.
    const RegisterSaveOutcome out = m_logic->save(mode(), m_keyBefore, entry(), m_language);
    switch (out.status) {
    case S::Saved:
        setMode(RegisterMode::Normal);
        reloadAt(out.code);
        return;
    case S::EmptyCode:
        tell(SupplierRegister::emptyCodeMessage());
        m_code->setFocus();
        return;
    // Focus goes to the combo so another credit can be picked or typed.
    case S::BadCredit:
        tell(SupplierRegister::creditMessage());
        m_credit->setFocus();
        return;
    case S::Duplicate:
        tell(SupplierRegister::duplicateMessage());
        if (mode() == RegisterMode::Add)
            button(Save)->setEnabled(false);
        m_code->setFocus();
        return;
    // Raised only in Add mode, for the discount; no field gets focus because the discount field is
    // hidden.
    case S::BadNumber:
        tell(RegisterStore::numberMessage());
        return;
    // Covers Failed and any status not listed above. A busy database shows the lock message
    // instead of the save-failed text.
    default:
        // Rolled back; the window stays in its mode with the typed values.
        tell(out.busy ? Database::lockMessage() : SupplierRegister::saveFailedMessage());
        return;
    }
}

void SupplierRegisterWindow::deleteSupplier()
{
    if (cursor().isEmpty())
        return;
    if (!confirm(SupplierRegister::deleteQuestion()))
        return;
    // The error text that remove() fills in is shown to the user as it is.
    QString error;
    if (!m_logic->remove(cursor().code(), &error)) {
        tell(error);
        return;
    }
    reloadAtLast();
}

void SupplierRegisterWindow::cancelEdit()
{
    tell(SupplierRegister::cancelledMessage());
    pages()->setCurrentWidget(m_page);
    setMode(RegisterMode::Normal);
    // Sets the choosing flag back to "0", the value choosingFlagChanged() treats as plain use,
    // before reloading.
    setChoosingFlag(QStringLiteral("0"));
    reloadAtLast();
}
