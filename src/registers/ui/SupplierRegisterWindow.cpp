/*
 * Keeps the `supply` table of suppliers, keyed by cust_no, behind a detail page and a search page.
 * The detail page is the shared contact fields plus a credit combo, a group field and a hidden
 * discount. The constructor builds the page, captions it, wires the add, edit, save, delete and
 * cancel actions, and calls start() last. entry() and setEntry() carry SupplierEntry values
 * between the widgets and SupplierRegister, which saves and removes them. Each save outcome
 * becomes a message and a focus move. choose() runs the same window modally in choosing mode, and
 * handOverRow() supplies the row it returns.
 */
#include "registers/ui/SupplierRegisterWindow.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "registers/CreditTerms.h"
#include "registers/ui/ContactFieldsWidget.h"
#include "registers/ui/RegisterForm.h"
#include "rows/RegisterCursor.h"
#include "widgets/SearchPanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Captions of the supplier page by field (the shared contact ones come from the contact fields).
const CaptionText kCaptions[] = {
    {"code", "รหัสผู้ขาย", "Supply No."},
    {"codeNote", "( ไม่เกิน 8 หลัก )", "(Max 8 Digits)"},
    {"name", "ชื่อผู้ขาย", "Name"},
    {"add1", "ที่อยู่", "Address"},
    {"add4", "จังหวัด", "Province"},
    {"credit", "เครดิต", "Credit"},
    {"disc", "ส่วนลดรวม %", "Discount Percent"},
    {"group", "กลุ่ม", "Grade"},
    {"groupNote", "( 3 หลัก )", "(3 Digits)", "( 3 ຫຼັກ )"},
};

} // namespace

// m_logic is built on *m_db, which the RegisterWindow base has set by the time members are
// initialised. m_language is read once here and serves both the credit list and new entries.
SupplierRegisterWindow::SupplierRegisterWindow(QWidget *parent)
    : RegisterWindow(QStringLiteral("Ref_Supply_Sql"), QStringLiteral("supply"), QStringLiteral("cust_no"),
                     {Add, Edit, Delete, Refresh, Search, First, Prior, Next, Last, Cancel, Save, Exit}, parent)
    , m_logic(std::make_unique<SupplierRegister>(*m_db))
    , m_language(AppContext::instance().screenLanguage)
{
    // The widgets must exist before applyLanguage captions them and before m_credit is connected
    // below.
    buildPage();
    applyLanguage();
    resize(820, 520);
    connectActions(&SupplierRegisterWindow::addSupplier, &SupplierRegisterWindow::editSupplier,
                   &SupplierRegisterWindow::saveSupplier, &SupplierRegisterWindow::deleteSupplier,
                   &SupplierRegisterWindow::cancelEdit);
    // Picking a credit entry moves on to the group.
    connect(m_credit, qOverload<int>(&QComboBox::activated), this, [this] { m_group->setFocus(); });
    start();
}

SupplierRegisterWindow::~SupplierRegisterWindow() = default;

// The window is a local, so it lives only for the modal run; the result is whatever runChoosing
// returns.
std::optional<QVariantMap> SupplierRegisterWindow::choose(QWidget *parent)
{
    SupplierRegisterWindow w(parent);
    return w.runChoosing(QStringLiteral("1"));
}

void SupplierRegisterWindow::buildPage()
{
    m_page = addDetailPage(QStringLiteral("pageSupplier"));

    // The contact widget supplies the code, name and address edits; each one is registered with
    // the base through addField.
    m_contact = new ContactFieldsWidget(QStringLiteral("edCust"), ContactFieldsWidget::Kind::Company, m_page);
    for (QLineEdit *e : m_contact->fields())
        addField(e);
    m_code = m_contact->codeEdit();
    m_credit = new QComboBox(m_contact);
    m_credit->setObjectName(QStringLiteral("cbCustCre"));
    // The combo is editable but inserts nothing, so typed text never joins the list; entry() still
    // reads it through currentText(), and the save can reject it as BadCredit.
    m_credit->setEditable(true);
    m_credit->setInsertPolicy(QComboBox::NoInsert);
    addField(m_credit);
    m_disc = new QLineEdit(m_contact);
    m_disc->setObjectName(QStringLiteral("edCustDisc"));
    m_disc->setMaxLength(5);
    m_group = addLineField(m_contact, "edCustGroup", 3);
    setCodeField(m_code);

    auto *pageLayout = new QVBoxLayout(m_page);
    pageLayout->addWidget(m_contact);
    CaptionGrid &form = m_contact->form();
    // These lines go on the contact widget's own grid, after its fields.
    form.line("credit", m_credit);
    form.line("group", m_group, "groupNote");
    form.line("disc", m_disc);
    // The overall discount is kept but neither shown nor edited here.
    m_disc->setEnabled(false);
    m_disc->hide();
    m_contact->caption(QStringLiteral("disc"))->hide();
    // Stretching the row the form has reached keeps the lines packed at the top.
    m_contact->grid()->setRowStretch(form.row, 1);
    m_group->setMaximumWidth(60);

    addSearchPage();
    searchPanel()->setEnterMovesTo(SearchPanel::EnterMovesTo::List);

    QList<QWidget *> order;
    for (QLineEdit *e : m_contact->fields())
        order << e;
    // Enter walks the contact fields, then credit, then group; the hidden discount is left out.
    setEnterOrder(order + QList<QWidget *>{m_credit, m_group});
    // fieldLeft below reacts only to this field, and only in Add mode.
    watchLeave(m_code);
}

void SupplierRegisterWindow::applyLanguage()
{
    setWindowTitle(Lang::pick(" ทะเบียนผู้ขาย", " Vendor Registration", "ທະບຽນຜູ້ຂາຍ"));
    m_contact->applyLanguage();
    applyCaptions(m_contact->captions(), kCaptions);
    captionEditButtons(*this, "บัน&ทึก");
    // The list is rebuilt for m_language and reset to its first term, so any shown choice is lost
    // on a language change.
    m_credit->clear();
    m_credit->addItems(CreditTerms::listFor(m_language));
    m_credit->setCurrentIndex(0);
    choosingFlagChanged();

    searchPanel()->setTitle(Lang::pick("  ค้นหาโดย  ", " Search By "));
    searchPanel()->setBackCaption(Lang::pick("กลับ", "Back"));
    searchPanel()->configure(m_db.get(), QStringLiteral("supply"), QStringLiteral("cust_no"),
                             {{QStringLiteral("cust_no"), Lang::pick("รหัสผู้ขาย", "Supply No.")},
                              {QStringLiteral("cust_name"), Lang::pick("ชื่อผู้ขาย", "Name")}},
                             {{Lang::pick("รหัส", "Code"), QStringLiteral("cust_no"), RegisterCaptions::searchNo()},
                              {Lang::pick("ชื่อ", "Name"), QStringLiteral("cust_name"), RegisterCaptions::searchName()}},
                             1);
}

void SupplierRegisterWindow::choosingFlagChanged()
{
    captionExitButton(*this, "ເລິກ");
}

QVariantMap SupplierRegisterWindow::handOverRow() const
{
    return SupplierRegister::handOver(currentRow());
}

SupplierEntry SupplierRegisterWindow::entry() const
{
    SupplierEntry e;
    m_contact->read(e);
    // With an editable combo this is the typed text, even when it matches no list item.
    e.credit = m_credit->currentText();
    e.discount = m_disc->text();
    e.group = m_group->text();
    return e;
}

void SupplierRegisterWindow::setEntry(const SupplierEntry &e)
{
    m_contact->show(e);
    // A stored term that is in the list is selected; setEditText then shows the stored text either
    // way. For example, a stored "45" that is not in the list leaves the index where it was and
    // shows "45".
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
    setMode(RegisterMode::Add);
    setEntry(SupplierRegister::newEntry(m_language));
    // Overrides the credit text setEntry put in place, so a new supplier always starts on the
    // first term.
    m_credit->setCurrentIndex(0);
    m_code->setFocus();
}

void SupplierRegisterWindow::editSupplier()
{
    // Focus moves only when startEdit accepts; m_keyBefore is handed to it and later to save.
    if (startEdit(m_keyBefore))
        m_code->setFocus();
}

bool SupplierRegisterWindow::fieldLeft(QWidget *field)
{
    // Other fields, and the code outside Add mode, may always be left.
    if (field != m_code || mode() != RegisterMode::Add)
        return true;
    return codeIsFree(
        m_code, [this](const QString &code) { return m_logic->exists(code); }, SupplierRegister::duplicateMessage());
}

void SupplierRegisterWindow::saveSupplier()
{
    using S = RegisterSaveOutcome::Status;
    // The save is given the mode, the key held before the edit, the form values and the language.
    const RegisterSaveOutcome out = m_logic->save(mode(), m_keyBefore, entry(), m_language);
    switch (out.status) {
    case S::Saved:
        finishSave(out.code);
        return;
    case S::EmptyCode:
        tell(SupplierRegister::emptyCodeMessage());
        m_code->setFocus();
        return;
    // The credit is rejected here, so focus goes straight to the combo.
    case S::BadCredit:
        tell(SupplierRegister::creditMessage());
        m_credit->setFocus();
        return;
    case S::Duplicate:
        refuseDuplicateCode(SupplierRegister::duplicateMessage());
        return;
    // No focus move, because the outcome does not name a field.
    case S::BadNumber:
        tell(RegisterStore::numberMessage());
        return;
    default:
        // Rolled back; the window stays in its mode with the typed values.
        tell(Database::failureMessage(out.busy, SupplierRegister::saveFailedMessage()));
        return;
    }
}

void SupplierRegisterWindow::deleteSupplier()
{
    if (!confirmDelete(SupplierRegister::deleteQuestion()))
        return;
    QString error;
    // The error text from the logic is shown exactly as it comes back.
    if (!m_logic->remove(cursor().code(), &error)) {
        tell(error);
        return;
    }
    reloadAtLast();
}

void SupplierRegisterWindow::cancelEdit()
{
    // Unlike the usage-label window, cancelling here goes through cancelToList with a cancelled
    // message.
    cancelToList(SupplierRegister::cancelledMessage());
}
