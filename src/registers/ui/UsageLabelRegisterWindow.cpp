/*
 * Keeps the `how` table of usage labels, keyed by how_no. Its page has six line fields above a
 * RegisterGrid that lists every label. The grid is reloaded after a language change, a save or a
 * delete, and whenever its row count differs from the cursor's count. A code picked in the grid
 * moves the cursor only in Normal mode, and modeApplied disables the grid in every other mode.
 * Saves and removals go through UsageLabelRegister. Before deleting, it counts the products that
 * use the label, and the count decides which question is asked.
 */
#include "registers/ui/UsageLabelRegisterWindow.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "registers/ui/RegisterForm.h"
#include "rows/RegisterCursor.h"
#include "rows/RegisterRowsModel.h"
#include "widgets/RegisterGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const CaptionText kCaptions[] = {
    {"code", "รหัส", "Assign Name"},
    {"type", "ประเภทการใช้งาน", "Assign Type "},
    {"to1", "ข้อความที่ 1 / ขนาด / ปริมาณ / น้อย", "Assign Level 1"},
    {"to2", "ข้อความที่ 2 / ขนาด / ปริมาณ / ปานกลาง", "Assign Level 2"},
    {"to3", "ข้อความที่ 3 / ขนาด / ปริมาณ / มาก", "Assign Level 3"},
    {"to4", "ข้อความที่ 4 / ความถี่ในการใช้งาน", "Assign Timming"},
};

} // namespace

// There are no search or navigation buttons; the grid does that work.
UsageLabelRegisterWindow::UsageLabelRegisterWindow(QWidget *parent)
    : RegisterWindow(QStringLiteral("Ref_how"), QStringLiteral("how"), QStringLiteral("how_no"),
                     {Add, Edit, Delete, Refresh, Cancel, Save, Exit}, parent)
    , m_logic(std::make_unique<UsageLabelRegister>(*m_db))
{
    buildPage();
    applyLanguage();
    resize(1000, 640);
    connectActions(&UsageLabelRegisterWindow::addLabel, &UsageLabelRegisterWindow::editLabel,
                   &UsageLabelRegisterWindow::saveLabel, &UsageLabelRegisterWindow::deleteLabel,
                   &UsageLabelRegisterWindow::cancelEdit);
    start();
}

UsageLabelRegisterWindow::~UsageLabelRegisterWindow() = default;

void UsageLabelRegisterWindow::buildPage()
{
    QWidget *page = addDetailPage(QStringLiteral("pageHow"));
    // The code and timing lengths come from UsageLabelRegister, and the text limits are fixed
    // here.
    m_code = addLineField(page, "edHowNo", UsageLabelRegister::CodeLength);
    m_type = addLineField(page, "edHowType", 80);
    m_to1 = addLineField(page, "edHowTo1", 400);
    m_to2 = addLineField(page, "edHowTo2", 400);
    m_to3 = addLineField(page, "edHowTo3", 400);
    m_to4 = addLineField(page, "edHowTo4", UsageLabelRegister::TimingLength);
    setCodeField(m_code);

    auto *outer = new QVBoxLayout(page);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    CaptionGrid form(page, grid, m_captions);
    form.line("code", m_code);
    form.line("type", m_type);
    form.line("to1", m_to1);
    form.line("to2", m_to2);
    form.line("to3", m_to3);
    form.line("to4", m_to4);
    grid->setColumnStretch(3, 1);
    m_code->setMaximumWidth(90);

    m_grid = new RegisterGrid(QStringLiteral("HOW_NO"), page);
    m_grid->setObjectName(QStringLiteral("gridHow"));
    outer->addWidget(m_grid, 1);
    // Picks are ignored while adding or editing, so typed values are never replaced; a code the
    // cursor cannot locate shows nothing.
    connect(m_grid, &RegisterGrid::codeChosen, this, [this](const QString &code) {
        if (mode() != RegisterMode::Normal)
            return;
        if (cursor().locate(code))
            showCurrent();
    });

    setEnterOrder({m_code, m_type, m_to1, m_to2, m_to3, m_to4});
    watchLeave(m_code);
}

void UsageLabelRegisterWindow::applyLanguage()
{
    setWindowTitle(Lang::pick(" ฉลาก / วิธีใช้ / เอกสารกำกับ", " Reference How "));
    applyCaptions(m_captions, kCaptions);
    // Each button is captioned here one by one, rather than through shared helpers.
    button(Add)->setText(Lang::pick("เ&พิ่ม", "&Add"));
    button(Edit)->setText(Lang::pick("แ&ก้ไข ", "&Edit"));
    button(Delete)->setText(Lang::pick("ล&บ", "&Delete"));
    button(Refresh)->setText(Lang::pick("Refresh", "&Refresh"));
    button(Cancel)->setText(Lang::pick("&ยกเลิก", "&Cancel"));
    button(Save)->setText(Lang::pick("บัน&ทึก", "&Save"));
    button(Exit)->setText(Lang::pick("เลิก", "E&xit"));
    // The grid is reloaded so its headers follow the language.
    reloadGrid();
}

void UsageLabelRegisterWindow::reloadGrid()
{
    // When screenLanguage is "1", the headers are a fixed English set; otherwise each one goes
    // through Lang::pick.
    const QStringList headers =
        AppContext::instance().screenLanguage == QLatin1String("1")
            ? QStringList{QStringLiteral("How No"),   QStringLiteral("How Type"), QStringLiteral("How To 1"),
                          QStringLiteral("How To 2"), QStringLiteral("How To 3"), QStringLiteral("Timming to Use")}
            : QStringList{Lang::pick("รหัส", "How No"),         Lang::pick("ประเภทการใช้งาน", "How Type"),
                          Lang::pick("ข้อความที่ 1", "How To 1"), Lang::pick("ข้อความที่ 2", "How To 2"),
                          Lang::pick("ข้อความที่ 3", "How To 3"), Lang::pick("ความถี่ในการใช้งาน", "Timming to Use")};
    try {
        m_grid->load(
            *m_db,
            QStringLiteral("SELECT how_no, how_type, how_to1, how_to2, how_to3, how_to4 FROM how ORDER BY how_no"),
            headers);
        // Only the four text columns, 2 to 5, are capped at 200 and never widened: a column at 350
        // drops to 200, while one at 120 stays at 120.
        for (int c = 2; c < 6; ++c)
            m_grid->setColumnWidth(c, qMin(m_grid->columnWidth(c), 200));
        // After a reload, the row of the cursor's record is selected again.
        m_grid->selectCode(cursor().code());
    } catch (const DbError &e) {
        reportDbFailure(e.busy, e.message);
    }
}

UsageLabelEntry UsageLabelRegisterWindow::entry() const
{
    // Brace initialisation fills UsageLabelEntry in member order, so this order must match its
    // declaration.
    return {m_code->text(), m_type->text(), m_to1->text(), m_to2->text(), m_to3->text(), m_to4->text()};
}

void UsageLabelRegisterWindow::setEntry(const UsageLabelEntry &e)
{
    m_code->setText(e.code);
    m_type->setText(e.type);
    m_to1->setText(e.to1);
    m_to2->setText(e.to2);
    m_to3->setText(e.to3);
    m_to4->setText(e.to4);
}

void UsageLabelRegisterWindow::showRow(const QVariantMap &row)
{
    setEntry(UsageLabelRegister::fromRow(row));
    // This does nothing to the grid while m_grid is still null.
    if (m_grid) {
        // A count mismatch means records were added or removed, for example 10 grid rows against
        // 11 cursor rows, so the grid is refilled before the selection is made.
        if (m_grid->rows()->rowCount() != cursor().count())
            reloadGrid();
        m_grid->selectCode(cursor().code());
    }
}

void UsageLabelRegisterWindow::modeApplied()
{
    if (m_grid)
        m_grid->setEnabled(mode() == RegisterMode::Normal);
}

void UsageLabelRegisterWindow::addLabel()
{
    setMode(RegisterMode::Add);
    // An empty entry blanks all six fields.
    setEntry({});
    m_code->setFocus();
}

void UsageLabelRegisterWindow::editLabel()
{
    if (startEdit(m_keyBefore))
        m_code->setFocus();
}

bool UsageLabelRegisterWindow::fieldLeft(QWidget *field)
{
    if (field != m_code || mode() != RegisterMode::Add)
        return true;
    return codeIsFree(
        m_code, [this](const QString &code) { return m_logic->exists(code); }, UsageLabelRegister::duplicateMessage());
}

void UsageLabelRegisterWindow::saveLabel()
{
    using S = RegisterSaveOutcome::Status;
    const RegisterSaveOutcome out = m_logic->save(mode(), m_keyBefore, entry());
    switch (out.status) {
    case S::Saved:
        finishSave(out.code);
        // The grid is refilled after finishSave, so it shows the saved row.
        reloadGrid();
        return;
    case S::EmptyCode:
        tell(UsageLabelRegister::emptyCodeMessage());
        m_code->setFocus();
        return;
    case S::Duplicate:
        refuseDuplicateCode(UsageLabelRegister::duplicateMessage());
        return;
    default:
        tell(Database::failureMessage(out.busy, UsageLabelRegister::saveFailedMessage()));
        return;
    }
}

void UsageLabelRegisterWindow::deleteLabel()
{
    // An empty cursor returns before anything is asked or counted.
    const QString code = cursor().code();
    if (cursor().isEmpty())
        return;
    try {
        // If, say, 3 products use the label, the question names that count; with none, the
        // ordinary delete question is asked.
        const int using_ = m_logic->productsUsing(code);
        if (using_ > 0) {
            if (!confirm(UsageLabelRegister::inUseQuestion(using_)))
                return;
        } else if (!confirmDelete(UsageLabelRegister::deleteQuestion())) {
            return;
        }
    } catch (const DbError &e) {
        reportDbFailure(e.busy, e.message);
        return;
    }
    QString error;
    if (!m_logic->remove(code, &error)) {
        // The error text from remove is not shown; the generic save-failed message is shown
        // instead.
        tell(UsageLabelRegister::saveFailedMessage());
        return;
    }
    reloadGrid();
    reloadAtLast();
}

void UsageLabelRegisterWindow::cancelEdit()
{
    // Going back to Normal and redisplaying the current record discards the typed values.
    setMode(RegisterMode::Normal);
    showCurrent();
}
