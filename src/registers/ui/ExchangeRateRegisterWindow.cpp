/*
 * Shows and edits the exchange-rate rows of money_ext. A grid lists every rate with a fixed
 * direction text, and below it the name and rate of the cursor's row can be edited. Only Edit,
 * Cancel, Save and Exit exist, so rows are never added or deleted here. While the rate is typed,
 * the direction label follows each keystroke. The grid is disabled outside Normal mode and is
 * reloaded after each save and language change.
 */
#include "registers/ui/ExchangeRateRegisterWindow.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "registers/ExchangeRateRegister.h"
#include "registers/RegisterStore.h"
#include "registers/ui/RegisterForm.h"
#include "rows/RegisterCursor.h"
#include "widgets/RegisterGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const CaptionText kCaptions[] = {
    {"name", "เงินประเทศ", "Currency", "ເງິນປະເທດ"},
    {"rate", "อัตราแลกเปลี่ยน", "Exchange rate", "ອັດຕາແລກປ່ຽນ"},
};

} // namespace

// Only the Edit, Save and Cancel buttons are connected here; Exit is left to the base.
ExchangeRateRegisterWindow::ExchangeRateRegisterWindow(QWidget *parent)
    : RegisterWindow(QStringLiteral("Ref_exc_mon"), QStringLiteral("money_ext"), QStringLiteral("mon_type"),
                     {Edit, Cancel, Save, Exit}, parent)
{
    buildPage();
    applyLanguage();
    resize(760, 460);
    connect(button(Edit), &QPushButton::clicked, this, &ExchangeRateRegisterWindow::editRate);
    connect(button(Save), &QPushButton::clicked, this, &ExchangeRateRegisterWindow::saveRate);
    connect(button(Cancel), &QPushButton::clicked, this, &ExchangeRateRegisterWindow::cancelEdit);
    start();
}

ExchangeRateRegisterWindow::~ExchangeRateRegisterWindow() = default;

void ExchangeRateRegisterWindow::buildPage()
{
    QWidget *page = addDetailPage(QStringLiteral("pageRate"));
    m_name = addLineField(page, "edMonName", 60);
    m_rate = addLineField(page, "edMonLocal", 15);
    m_rate->setMaximumWidth(140);
    m_direction = new QLabel(page);
    m_direction->setObjectName(QStringLiteral("lblDirection"));

    auto *outer = new QVBoxLayout(page);
    // The grid's rows are keyed on MON_TYPE, which codeChosen reports back to this window.
    m_grid = new RegisterGrid(QStringLiteral("MON_TYPE"), page);
    m_grid->setObjectName(QStringLiteral("gridRate"));
    outer->addWidget(m_grid, 1);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    CaptionGrid form(page, grid, m_captions);
    form.line("name", m_name);
    form.line("rate", m_rate);
    grid->addWidget(m_direction, form.row, 1);
    grid->setColumnStretch(3, 1);
    connect(m_rate, &QLineEdit::textChanged, this, &ExchangeRateRegisterWindow::showDirection);
    // A row clicked in the grid moves the cursor only in Normal mode and only when locate finds
    // the code.
    connect(m_grid, &RegisterGrid::codeChosen, this, [this](const QString &code) {
        if (mode() == RegisterMode::Normal && cursor().locate(code))
            showCurrent();
    });
    setEnterOrder({m_name, m_rate});
}

void ExchangeRateRegisterWindow::applyLanguage()
{
    setWindowTitle(Lang::pick("  อัตราแลกเปลื่ยนเงิน  ", " Exchance Money ", "ອັດຕາແລກປ່ຽນເງິນ"));
    applyCaptions(m_captions, kCaptions);
    button(Edit)->setText(Lang::pick("แ&ก้ไข ", "&Edit", "&ແກ້ໄຂ"));
    button(Cancel)->setText(Lang::pick("&ยกเลิก", "&Cancel", "&ຍົກເລີກ"));
    button(Save)->setText(Lang::pick("บัน&ทึก", "&Post", "&ບັນທຶກ"));
    button(Exit)->setText(Lang::pick("เลิก", "E&xit", "ເລີກ"));
    reloadGrid();
}

// After loading, the grid selects the cursor's key so that the highlight stays on the shown row.
// Key 1 shows THB to LAK, 2 shows USD to LAK, 3 shows USD to THB, and any other key shows a blank.
void ExchangeRateRegisterWindow::reloadGrid()
{
    // The direction column is a fixed text per key; the rate itself is its own column.
    const QString sql =
        QStringLiteral("SELECT mon_type, mon_name, mon_local, CASE mon_type WHEN '1' THEN '1 THB = ... LAK' WHEN '2' "
                       "THEN '1 USD = ... LAK' "
                       "WHEN '3' THEN '1 USD = ... THB' ELSE '' END AS direction FROM money_ext ORDER BY mon_type");
    try {
        m_grid->load(*m_db, sql,
                     {Lang::pick("รหัส", "Key", "ລະຫັດ"), Lang::pick("สกุลเงิน", "Contry", "ສະກຸນເງິນ"),
                      Lang::pick("อัตราแลกเปลี่ยน", "Exchence", "ອັດຕາແລກປ່ຽນ"), Lang::pick("ทิศทาง", "Direction", "ທິດທາງ")});
        m_grid->selectCode(cursor().code());
    } catch (const DbError &e) {
        reportDbFailure(e.busy, e.message);
    }
}

void ExchangeRateRegisterWindow::showDirection()
{
    // The direction comes from the cursor's key and the rate as parsed from the typed text, so it
    // changes as the rate is edited.
    m_direction->setText(
        ExchangeRateRegister::directionText(cursor().code(), ExchangeRateRegister::rate(m_rate->text())));
}

void ExchangeRateRegisterWindow::showRow(const QVariantMap &row)
{
    m_name->setText(RegisterStore::text(row, "MON_NAME"));
    m_rate->setText(RegisterStore::plainNumber(row.value(QStringLiteral("MON_LOCAL"))));
    showDirection();
    // The grid is skipped while it does not exist yet.
    if (m_grid)
        m_grid->selectCode(cursor().code());
}

void ExchangeRateRegisterWindow::modeApplied()
{
    if (m_grid)
        m_grid->setEnabled(mode() == RegisterMode::Normal);
}

void ExchangeRateRegisterWindow::editRate()
{
    if (startEdit(m_keyBefore))
        m_rate->setFocus();
}

void ExchangeRateRegisterWindow::saveRate()
{
    using S = ExchangeRateRegister::SaveOutcome::Status;
    // Validation and the write are done in one static call against the window's database.
    const ExchangeRateRegister::SaveOutcome out =
        ExchangeRateRegister::save(*m_db, m_keyBefore, m_name->text(), m_rate->text());
    switch (out.status) {
    case S::Saved:
        setMode(RegisterMode::Normal);
        // On success, the form is reloaded at the same key and the grid is refilled so that it
        // shows the new rate.
        reloadAt(m_keyBefore);
        reloadGrid();
        return;
    case S::Incomplete:
        tell(ExchangeRateRegister::incompleteMessage());
        (m_name->text().trimmed().isEmpty() ? m_name : m_rate)->setFocus();
        return;
    case S::BadRate:
        tell(ExchangeRateRegister::badRateMessage());
        m_rate->setFocus();
        return;
    case S::Gone:
        // In this case and the next, the window stays in edit mode with the typed values kept.
        tell(RegisterStore::goneMessage(m_keyBefore));
        return;
    case S::Failed:
        tell(Database::failureMessage(out.busy, ExchangeRateRegister::saveFailedMessage()));
        return;
    }
}

// Back in Normal mode, refresh() reloads the shown values, so anything typed is dropped.
void ExchangeRateRegisterWindow::cancelEdit()
{
    setMode(RegisterMode::Normal);
    refresh();
}
