/*
 * A salesperson register window: the constructor builds a detail page from the shared contact
 * fields plus division, salary and commission, adds a search page, wires the toolbar actions and
 * then starts the base window. Values move between the edits and a SalesPersonEntry through
 * entry() and setEntry(). The SalesPersonRegister logic, built on the base window's database,
 * checks codes, saves and removes rows. Each save outcome is turned into a message and a focused
 * field, and the window keeps its mode and typed values when the save is refused.
 */
#include "registers/ui/SalesPersonRegisterWindow.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "registers/ui/ContactFieldsWidget.h"
#include "registers/ui/RegisterForm.h"
#include "rows/RegisterCursor.h"
#include "widgets/SearchPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Captions of the salesperson page by field (the shared contact ones come from the contact fields).
const CaptionText kCaptions[] = {
    {"code", "รหัสพนักงาน", "Sales No."},
    {"codeNote", "( ไม่เกิน 8 หลัก )", "(Max 8 Digit)"},
    {"name", "ชื่อพนักงาน", "Name"},
    {"add1", "ที่อยู่", "Address"},
    {"add4", "จังหวัด", "Province"},
    {"division", "รหัสแผนก", "Division"},
    {"divisionNote", "( ไม่เกิน 3 หลัก )", "(Max 3 Degit)"},
    {"salary", "เงินเดือน", "Salary"},
    {"commission", "อัตราคอมมิสชั่น %", "Commission %"},
};

} // namespace

SalesPersonRegisterWindow::SalesPersonRegisterWindow(QWidget *parent)
    : RegisterWindow(QStringLiteral("Ref_Sale_Sql"), QStringLiteral("sale"), QStringLiteral("sale_no"),
                     {Add, Edit, Delete, Refresh, Search, First, Prior, Next, Last, Cancel, Save, Exit}, parent)
    , m_logic(std::make_unique<SalesPersonRegister>(*m_db))
{
    // buildPage must run first: applyLanguage captions the contact widget and the search panel
    // that only exist once the page is built.
    buildPage();
    applyLanguage();
    resize(760, 440);
    connectActions(&SalesPersonRegisterWindow::addPerson, &SalesPersonRegisterWindow::editPerson,
                   &SalesPersonRegisterWindow::savePerson, &SalesPersonRegisterWindow::deletePerson,
                   &SalesPersonRegisterWindow::cancelEdit);
    // start() comes last, once the page, captions and action slots are all in place.
    start();
}

SalesPersonRegisterWindow::~SalesPersonRegisterWindow() = default;

std::optional<QVariantMap> SalesPersonRegisterWindow::choose(const QString &flag, QWidget *parent)
{
    // The window lives on the stack for the modal run only; runChoosing returns the row before it
    // is destroyed.
    SalesPersonRegisterWindow w(parent);
    return w.runChoosing(flag);
}

void SalesPersonRegisterWindow::buildPage()
{
    m_page = addDetailPage(QStringLiteral("pageSalesPerson"));

    m_contact = new ContactFieldsWidget(QStringLiteral("edSale"), ContactFieldsWidget::Kind::Person, m_page);
    // Each shared contact edit is also registered with the base window as one of its fields.
    for (QLineEdit *e : m_contact->fields())
        addField(e);
    m_code = m_contact->codeEdit();
    // The maximum lengths match the captions' limits, for example 3 characters for the division
    // code.
    m_division = addLineField(m_contact, "edDivNo", 3);
    m_salary = addLineField(m_contact, "edSalary", 15);
    m_commission = addLineField(m_contact, "edSaleCom", 5);
    setCodeField(m_code);

    auto *pageLayout = new QVBoxLayout(m_page);
    pageLayout->addWidget(m_contact);
    CaptionGrid &form = m_contact->form();
    form.line("division", m_division, "divisionNote");
    form.line("salary", m_salary);
    form.line("commission", m_commission);
    // The grid row after the last caption line takes the spare height, so the lines stay packed at
    // the top.
    m_contact->grid()->setRowStretch(form.row, 1);
    for (QLineEdit *e : {m_code, m_contact->zipEdit(), m_division, m_salary, m_commission})
        e->setMaximumWidth(140);

    addSearchPage();
    // After a search, Enter moves to the result list rather than another field.
    searchPanel()->setEnterMovesTo(SearchPanel::EnterMovesTo::List);

    QList<QWidget *> order;
    for (QLineEdit *e : m_contact->fields())
        order << e;
    // Enter walks the contact fields first, then division, salary and commission, in the order
    // they appear on the page.
    setEnterOrder(order + QList<QWidget *>{m_division, m_salary, m_commission});
    // Leaving the code edit calls fieldLeft, which is where a duplicate code is caught before
    // saving.
    watchLeave(m_code);
}

void SalesPersonRegisterWindow::applyLanguage()
{
    setWindowTitle(Lang::pick(" ทะเบียนพนักงาน", "Staff Registration", "ທະບຽນພະນັກງານ"));
    m_contact->applyLanguage();
    applyCaptions(m_contact->captions(), kCaptions);
    captionEditButtons(*this, "บันทึก");
    choosingFlagChanged();

    searchPanel()->setTitle(Lang::pick("  ค้นหาโดย  ", " Search By "));
    searchPanel()->setBackCaption(Lang::pick("กลับ", "Back"));
    searchPanel()->configure(m_db.get(), QStringLiteral("sale"), QStringLiteral("sale_no"),
                             {{QStringLiteral("sale_no"), Lang::pick("รหัสพนักงาน", "Sales No.")},
                              {QStringLiteral("sale_name"), Lang::pick("ชื่อพนักงาน", "Name")}},
                             {{Lang::pick("รหัส", "Code"), QStringLiteral("sale_no"), RegisterCaptions::searchNo()},
                              {Lang::pick("ชื่อ", "Name"), QStringLiteral("sale_name"), RegisterCaptions::searchName()}},
                             1);
}

void SalesPersonRegisterWindow::choosingFlagChanged()
{
    captionExitButton(*this, "ເລຶກ");
}

SalesPersonEntry SalesPersonRegisterWindow::entry() const
{
    SalesPersonEntry e;
    m_contact->read(e);
    e.division = m_division->text();
    e.salary = m_salary->text();
    e.commission = m_commission->text();
    return e;
}

void SalesPersonRegisterWindow::setEntry(const SalesPersonEntry &e)
{
    m_contact->show(e);
    m_division->setText(e.division);
    m_salary->setText(e.salary);
    m_commission->setText(e.commission);
}

void SalesPersonRegisterWindow::showRow(const QVariantMap &row)
{
    setEntry(SalesPersonRegister::fromRow(row));
}

void SalesPersonRegisterWindow::addPerson()
{
    setMode(RegisterMode::Add);
    setEntry(SalesPersonRegister::newEntry());
    m_code->setFocus();
}

void SalesPersonRegisterWindow::editPerson()
{
    // m_keyBefore is the key later passed to save as the row's key before editing; focus moves to
    // the code only if editing began.
    if (startEdit(m_keyBefore))
        m_code->setFocus();
}

bool SalesPersonRegisterWindow::fieldLeft(QWidget *field)
{
    // Only the code in Add mode is checked; every other field, and the code while editing, lets
    // focus leave.
    if (field != m_code || mode() != RegisterMode::Add)
        return true;
    return codeIsFree(
        m_code, [this](const QString &code) { return m_logic->exists(code); }, SalesPersonRegister::duplicateMessage());
}

void SalesPersonRegisterWindow::savePerson()
{
    using S = RegisterSaveOutcome::Status;
    // The outcome carries the status, the saved code, the rejected field name and whether the
    // database was busy.
    const RegisterSaveOutcome out = m_logic->save(mode(), m_keyBefore, entry());
    switch (out.status) {
    case S::Saved:
        finishSave(out.code);
        return;
    case S::EmptyCode:
        tell(SalesPersonRegister::emptyCodeMessage());
        m_code->setFocus();
        return;
    case S::Duplicate:
        refuseDuplicateCode(SalesPersonRegister::duplicateMessage());
        return;
    case S::BadNumber:
        tell(RegisterStore::numberMessage());
        (out.field == QLatin1String("SALARY") ? m_salary : m_commission)->setFocus();
        return;
    default:
        // Rolled back; the window stays in its mode with the typed values.
        tell(Database::failureMessage(out.busy, SalesPersonRegister::saveFailedMessage()));
        return;
    }
}

void SalesPersonRegisterWindow::deletePerson()
{
    if (!confirmDelete(SalesPersonRegister::deleteQuestion()))
        return;
    if (!m_logic->remove(cursor().code())) {
        tell(SalesPersonRegister::deleteFailedMessage());
        return;
    }
    // After a removal the rows are reloaded and the cursor is placed on the last row.
    reloadAtLast();
}

void SalesPersonRegisterWindow::cancelEdit()
{
    // The choosing flag stays: closing afterwards still hands the current row over.
    cancelToList(SalesPersonRegister::cancelledMessage(), true);
}
