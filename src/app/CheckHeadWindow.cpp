/*
 * Shows one editable field for each of the eight number series and writes corrected numbers back.
 * The constructor opens its own database connection and lays out labels and fields in two pairs of
 * grid rows, with Thai captions. On the first show, activateFirstTime() switches the captions to
 * English when the screen language is "1", reads the que id and lets fill() load the highest
 * stored numbers. process() collects the eight texts in kind order, writes them inside a
 * transaction, refills the fields and tells the user the outcome.
 */
#include "CheckHeadWindow.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/NumberSeries.h"
#include "core/Prompter.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Column order of both rows: stock receipt, sale, purchase order, quotation; flat-rate tax
// series above, VAT series below.
const int kUpperRow[4] = {3, 1, 5, 7};
// Kinds are 1-based and index the lists as kind - 1. Column 0, for example, takes kind 3
// (m_fields[2]) in grid rows 0–1 and kind 4 (m_fields[3]) in rows 2–3.
const int kLowerRow[4] = {4, 2, 6, 8};

bool english()
{
    // Only "1" selects English here; any other value keeps the Thai captions set in the
    // constructor.
    return AppContext::instance().screenLanguage == QLatin1String("1");
}

} // namespace

CheckHeadWindow::CheckHeadWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_db(std::make_unique<Database>())
{
    setObjectName(QStringLiteral("check_head"));
    setWindowTitle(Lang::pick("กำหนดเลขใบสำคัญ", "Fix Head Bill", "ກຳຫນົດເລກໃບສຳຄັນ"));
    // This one connection serves every later read and write of the window; each of those catches
    // DbError on its own.
    m_db->open();

    auto *layout = new QVBoxLayout(this);
    m_heading = new QLabel(QStringLiteral("กำหนดเลขใบสำคัญ"), this);
    m_heading->setObjectName(QStringLiteral("lblHeading"));
    QFont f = m_heading->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    m_heading->setFont(f);
    layout->addWidget(m_heading);

    // Created in kind order, so position k - 1 in m_labels and m_fields belongs to series k.
    for (int k = 1; k <= 8; ++k) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("lblSeries%1").arg(k));
        auto *e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("edSeries%1").arg(k));
        e->setMinimumWidth(150);
        m_labels << l;
        m_fields << e;
    }
    auto *grid = new QGridLayout;
    for (int c = 0; c < 4; ++c) {
        grid->addWidget(m_labels[kUpperRow[c] - 1], 0, c);
        grid->addWidget(m_fields[kUpperRow[c] - 1], 1, c);
        grid->addWidget(m_labels[kLowerRow[c] - 1], 2, c);
        grid->addWidget(m_fields[kLowerRow[c] - 1], 3, c);
    }
    // Row 2 holds the lower labels, so the extra height separates the flat-rate pair of rows from
    // the VAT pair.
    grid->setRowMinimumHeight(2, 36);
    layout->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_processButton = new QPushButton(QStringLiteral("ปรับปัจจุบัน"), this);
    m_processButton->setObjectName(QStringLiteral("btnProcess"));
    m_exitButton = new QPushButton(QStringLiteral("เลิก"), this);
    m_exitButton->setObjectName(QStringLiteral("btnExit"));
    buttons->addWidget(m_processButton);
    buttons->addWidget(m_exitButton);
    layout->addLayout(buttons);

    // Thai captions until the first activation.
    for (int k = 1; k <= 8; ++k)
        m_labels[k - 1]->setText(NumberSeries::label(k, QStringLiteral("0")));

    connect(m_processButton, &QPushButton::clicked, this, &CheckHeadWindow::process);
    connect(m_exitButton, &QPushButton::clicked, this, &QWidget::close);
}

CheckHeadWindow::~CheckHeadWindow() = default;

QLineEdit *CheckHeadWindow::field(int kind) const
{
    // QList::value gives nullptr for a kind outside 1 ... 8 instead of failing.
    return m_fields.value(kind - 1);
}

void CheckHeadWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show runs this, because fill() would overwrite whatever the user had typed
    // since then.
    if (!m_activated) {
        m_activated = true;
        activateFirstTime();
    }
}

void CheckHeadWindow::activateFirstTime()
{
    if (english()) {
        m_heading->setText(QStringLiteral("Fix Bill No."));
        m_exitButton->setText(QStringLiteral("E&xit"));
        m_processButton->setText(QStringLiteral("&Process"));
        for (int k = 1; k <= 8; ++k)
            m_labels[k - 1]->setText(NumberSeries::label(k));
    }
    // A failed read leaves the id at 0, and process() then passes 0 to writeAll.
    try {
        m_queId = NumberSeries::queId(*m_db);
    } catch (const DbError &) {
        m_queId = 0;
    }
    fill();
}

void CheckHeadWindow::fill()
{
    QStringList numbers;
    try {
        // On DbError the list is empty, and value() yields an empty string for each kind, so every
        // field is cleared rather than left with stale text.
        numbers = NumberSeries::highestStoredAll(*m_db);
    } catch (const DbError &) {
        numbers.clear();
    }
    for (int k = 1; k <= 8; ++k)
        m_fields[k - 1]->setText(numbers.value(k - 1));
}

void CheckHeadWindow::process()
{
    // Restored after both the success path and the DbError path, since the catch does not rethrow.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList numbers;
    for (int k = 1; k <= 8; ++k)
        numbers << m_fields[k - 1]->text();
    QString message;
    try {
        {
            // The inner scope ends the Transaction before fill() reads. If writeAll throws, the
            // Transaction leaves scope without commit().
            Transaction t(*m_db);
            NumberSeries::writeAll(*m_db, m_queId, numbers, QStringLiteral("0"));
            t.commit();
        }
        // Re-reading shows what the database now holds, not just what was typed.
        fill();
        message = Lang::pick(QStringLiteral("ปรับฐานข้อมูลแล้ว..."), QStringLiteral("Command Process..."));
    } catch (const DbError &) {
        message = Lang::pick(QStringLiteral("Cannot process... ไม่สามารถดำเนินการได้..."),
                             QStringLiteral("Error..  Cannot process..."));
    }
    QApplication::restoreOverrideCursor();
    Prompter::instance().info(message);
}
