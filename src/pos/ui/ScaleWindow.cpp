/*
 * Edits five shop-wide quantity thresholds, which are kept in one stored row through PricingScale.
 * The constructor builds five validated boxes, an optional help picture and a row of buttons. It
 * then opens the database, loads the row and leaves the window read-only. setEditing switches
 * between viewing (Edit, Exit and Refresh enabled) and editing (Save and Cancel enabled). reload
 * fills the boxes and remembers the row key m_rowAuto, which save hands back to
 * PricingScale::saveShown. Cancel and a successful save both reload from the database before
 * leaving edit mode.
 */
#include "ScaleWindow.h"

#include "core/AppContext.h"
#include "core/Lang.h"
#include "core/Paths.h"
#include "core/Prompter.h"
#include "pricing/PricingScale.h"

#include <QDoubleValidator>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

ScaleWindow::ScaleWindow(QWidget *parent, const QString &databasePath)
    : QDialog(parent)
    , m_db(databasePath)
{
    setObjectName(QStringLiteral("fscale"));
    // The window is not deleted on close, so a caller that holds it can still read its boxes and
    // mode afterwards.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto *grid = new QGridLayout;
    m_levelHeading = new QLabel(this);
    m_quantityHeading = new QLabel(this);
    m_levelHeading->setObjectName(QStringLiteral("levelHeading"));
    m_quantityHeading->setObjectName(QStringLiteral("quantityHeading"));
    grid->addWidget(m_levelHeading, 0, 0);
    grid->addWidget(m_quantityHeading, 0, 1);
    // One validator serves all five boxes. It accepts 0 to 1e9 with up to four decimals, read in
    // the C locale so the decimal separator is '.' whatever the system locale.
    auto *validator = new QDoubleValidator(0, 1e9, 4, this);
    validator->setLocale(QLocale::c());
    validator->setNotation(QDoubleValidator::StandardNotation);
    for (int i = 0; i < 5; ++i) {
        auto *label = new QLabel(QString::number(i + 1), this);
        label->setAlignment(Qt::AlignCenter);
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("scale%1").arg(i + 1));
        box->setValidator(validator);
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(140);
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(box, i + 1, 1);
        m_boxes[i] = box;
    }
    // Enter moves to the next level, and from level 5 back to level 1.
    for (int i = 0; i < 5; ++i) {
        QLineEdit *next = m_boxes[(i + 1) % 5];
        connect(m_boxes[i], &QLineEdit::returnPressed, next, [next]() { next->setFocus(Qt::OtherFocusReason); });
    }

    m_picture = new QLabel(this);
    m_picture->setAlignment(Qt::AlignCenter);
    // The help picture is looked up in the program folder without regard to letter case. If it is
    // missing or unreadable, the label stays empty.
    const QString help = Paths::findCaseInsensitive(Paths::programFolder(), QStringLiteral("pict_help.jpg"));
    if (QFile::exists(help)) {
        const QPixmap pixmap(help);
        if (!pixmap.isNull())
            m_picture->setPixmap(pixmap.scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

    m_edit = new QPushButton(this);
    m_cancel = new QPushButton(this);
    m_save = new QPushButton(this);
    m_exit = new QPushButton(this);
    m_refresh = new QPushButton(QStringLiteral("Refresh"), this);
    // Auto-default is off on every button, so Enter in a box only moves the focus and never
    // presses Edit, Save or any other button.
    for (QPushButton *b : {m_edit, m_cancel, m_save, m_exit, m_refresh})
        b->setAutoDefault(false);
    connect(m_edit, &QPushButton::clicked, this, &ScaleWindow::startEdit);
    connect(m_cancel, &QPushButton::clicked, this, &ScaleWindow::cancelEdit);
    connect(m_save, &QPushButton::clicked, this, &ScaleWindow::save);
    connect(m_exit, &QPushButton::clicked, this, &ScaleWindow::close);
    connect(m_refresh, &QPushButton::clicked, this, &ScaleWindow::reload);

    auto *top = new QHBoxLayout;
    top->addLayout(grid);
    top->addWidget(m_picture, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_edit, m_cancel, m_save, m_exit, m_refresh})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    setCaptions();
    // The database must be open before reload reads the row. setEditing(false) comes last and
    // leaves the boxes read-only.
    m_db.open();
    reload();
    setEditing(false);
}

ScaleWindow::~ScaleWindow() = default;

void ScaleWindow::setCaptions()
{
    const QString language = AppContext::instance().screenLanguage;
    // Every language value other than "1" and "2" gets the Thai captions.
    const bool thai = language != QLatin1String("1") && language != QLatin1String("2");
    setWindowTitle(Lang::pickIn(language, QStringLiteral(" ระดับราคาสินค้า"), QStringLiteral(" Scale Price "),
                                QStringLiteral("ລະດັບລາຄາສຶນຄ້າ")));
    // English and Lao screens both take the English button and heading captions.
    m_edit->setText(thai ? QStringLiteral("แ&ก้ไข ") : QStringLiteral("&Edit"));
    m_cancel->setText(thai ? QStringLiteral("&ยกเลิก") : QStringLiteral("&Cancel"));
    m_save->setText(thai ? QStringLiteral("บัน&ทึก") : QStringLiteral("&Post"));
    m_exit->setText(thai ? QStringLiteral("เลิก") : QStringLiteral("E&xit"));
    m_levelHeading->setText(thai ? QStringLiteral("ระดับที่") : QStringLiteral("Level"));
    m_quantityHeading->setText(thai ? QStringLiteral("จำนวนหน่วย") : QStringLiteral("QTY."));
}

void ScaleWindow::setEditing(bool editing)
{
    m_editing = editing;
    for (QLineEdit *b : m_boxes)
        b->setReadOnly(!editing);
    m_edit->setEnabled(!editing);
    m_exit->setEnabled(!editing);
    // Refresh and Exit are disabled while editing, so typed values cannot be overwritten by a
    // reload or abandoned through Exit; only Save or Cancel ends edit mode.
    m_refresh->setEnabled(!editing);
    m_cancel->setEnabled(editing);
    m_save->setEnabled(editing);
}

void ScaleWindow::reload()
{
    PricingScale row;
    try {
        row = PricingScale::load(m_db);
    } catch (const DbError &) {
        // The boxes stay empty; Refresh reads again.
    } catch (const std::exception &) {
        // A stored threshold out of range: shown empty as well, never an exception out of the slot.
        row = PricingScale();
    }
    // Reached on every path. After a failure, m_rowAuto and the box texts come from a
    // default-constructed PricingScale.
    m_rowAuto = row.rowAuto;
    for (int i = 0; i < 5; ++i)
        m_boxes[i]->setText(row.texts[i]);
}

void ScaleWindow::startEdit()
{
    setEditing(true);
    m_boxes[0]->setFocus(Qt::OtherFocusReason);
    // The text of level 1 is selected, so typing replaces it at once.
    m_boxes[0]->selectAll();
}

void ScaleWindow::cancelEdit()
{
    reload();
    setEditing(false);
}

void ScaleWindow::save()
{
    std::array<QString, 5> texts;
    for (int i = 0; i < 5; ++i)
        texts[i] = m_boxes[i]->text().trimmed();
    if (!m_editing) {
        // Nothing to save outside mode "edit"; an empty box is still reported.
        for (const QString &t : texts) {
            if (t.isEmpty()) {
                Prompter::instance().info(PricingScale::incompleteMessage());
                return;
            }
        }
        return;
    }
    // saveShown gets the row key from the last reload. On Incomplete or Failed the window stays in
    // edit mode and keeps the typed values, so they can be corrected and posted again.
    switch (PricingScale::saveShown(m_db, m_rowAuto, texts)) {
    case PricingScale::SaveOutcome::Incomplete:
        Prompter::instance().info(PricingScale::incompleteMessage());
        return;
    case PricingScale::SaveOutcome::Failed:
        Prompter::instance().info(PricingScale::saveFailedMessage());
        return;
    case PricingScale::SaveOutcome::Saved:
        // After a successful save the boxes are read back from the database, so they show what was
        // stored rather than what was typed.
        reload();
        setEditing(false);
        return;
    }
}
