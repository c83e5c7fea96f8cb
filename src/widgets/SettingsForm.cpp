/*
 * Builds the radio-button choices that hold one-digit settings, and the toolbar that switches a
 * settings window between browsing and editing. SettingsChoice gives each button a group id equal
 * to its index, so the checked id, the position and the stored digit are the same number.
 * SettingsForm creates the Edit, Cancel, Save, Exit and optional Refresh buttons and re-emits
 * their clicks as signals. It tracks the choices made through addChoice for values() and
 * setValues(), and setEditing() flips the buttons and the registered fields together. endProgram
 * closes the main window through a queued call, unless setProgramEnder has installed a
 * replacement.
 */
#include "widgets/SettingsForm.h"

#include "core/Lang.h"
#include "core/SettingsRow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Object names follow the column, e.g. column "LANG" gives the group "rg_lang" and buttons
// "rg_lang_0", "rg_lang_1"; the buttons show their index digits until setTexts relabels them.
SettingsChoice::SettingsChoice(const QString &column, int count, int fallback, QWidget *parent)
    : QGroupBox(parent)
    , m_column(column)
    , m_fallback(fallback)
    , m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("rg_") + column.toLower());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(0);
    for (int i = 0; i < count; ++i) {
        auto *b = new QRadioButton(QString::number(i), this);
        b->setObjectName(objectName() + QStringLiteral("_%1").arg(i));
        m_group->addButton(b, i);
        m_buttons << b;
        layout->addWidget(b);
    }
    // If fallback is outside 0..count-1, no button is checked here, and position() still reports
    // the fallback.
    setPosition(fallback);
}

int SettingsChoice::position() const
{
    // checkedId() is -1 while no button is checked.
    const int id = m_group->checkedId();
    return id < 0 ? m_fallback : id;
}

void SettingsChoice::setPosition(int position)
{
    // An id with no button (negative, or count and above) leaves the current check as it was.
    if (QAbstractButton *b = m_group->button(position))
        b->setChecked(true);
}

void SettingsChoice::setStored(const QString &stored)
{
    setPosition(SettingsRow::choicePosition(stored, count(), m_fallback));
}

void SettingsChoice::setTexts(const QString &title, const QStringList &entries)
{
    setTitle(title);
    // Only the first min(buttons, entries) buttons are relabelled; for example, 3 buttons with 2
    // entries leave the third button showing "2".
    for (int i = 0; i < m_buttons.size() && i < entries.size(); ++i)
        m_buttons.at(i)->setText(entries.at(i));
}

namespace {

std::function<void()> &programEnder()
{
    // One ender is shared by every form; it starts empty, so endProgram searches for the main
    // window until an ender is installed.
    static std::function<void()> ender;
    return ender;
}

} // namespace

SettingsForm::SettingsForm(QWidget *owner, QHBoxLayout *toolbar, bool withRefresh)
    : QObject(owner)
    , m_owner(owner)
{
    auto make = [owner, toolbar](const char *name) {
        auto *b = new QPushButton(owner);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(true);
        toolbar->addWidget(b);
        return b;
    };
    m_edit = make("btnEdit");
    m_cancel = make("btnCancel");
    m_save = make("btnSave");
    m_exit = make("btnExit");
    // Without a refresh button m_refresh stays null, and every later use checks for that.
    if (withRefresh)
        m_refresh = make("btnRefresh");
    // The stretch keeps the buttons packed to the left of the toolbar.
    toolbar->addStretch(1);
    connect(m_edit, &QPushButton::clicked, this, &SettingsForm::editRequested);
    connect(m_cancel, &QPushButton::clicked, this, &SettingsForm::cancelRequested);
    connect(m_save, &QPushButton::clicked, this, &SettingsForm::saveRequested);
    // Exit goes straight to the owner's close, so the window's own close handling decides what
    // happens.
    connect(m_exit, &QPushButton::clicked, owner, &QWidget::close);
    if (m_refresh)
        connect(m_refresh, &QPushButton::clicked, this, &SettingsForm::refreshRequested);
    captionButtons();
    // Starts in browsing: Edit and Exit enabled, Cancel and Save disabled.
    setEditing(false);
}

SettingsChoice *SettingsForm::addChoice(const QString &column, int count, int fallback, QWidget *parent)
{
    // The Qt parent given owns the choice; the form only keeps the pointer, and choice(), values()
    // and setValues() see only choices made here.
    auto *c = new SettingsChoice(column, count, fallback, parent);
    m_choices << c;
    return c;
}

SettingsChoice *SettingsForm::choice(const QString &column) const
{
    // This is a linear search; if two choices share a column, the first one added is returned.
    for (SettingsChoice *c : m_choices) {
        if (c->column() == column)
            return c;
    }
    return nullptr;
}

QMap<QString, QString> SettingsForm::values() const
{
    QMap<QString, QString> v;
    for (SettingsChoice *c : m_choices)
        v.insert(c->column(), c->stored());
    return v;
}

void SettingsForm::setValues(const QMap<QString, QString> &values)
{
    for (SettingsChoice *c : m_choices)
        c->setStored(values.value(c->column()));
}

void SettingsForm::addEditField(QWidget *field)
{
    m_editFields << field;
    // Reapplies the current state, so a field added while editing is writable at once and one
    // added while browsing is locked.
    setEditing(m_editing);
}

void SettingsForm::setEditing(bool editing)
{
    m_editing = editing;
    m_edit->setEnabled(!editing);
    m_exit->setEnabled(!editing);
    if (m_refresh)
        m_refresh->setEnabled(!editing);
    m_cancel->setEnabled(editing);
    m_save->setEnabled(editing);
    for (QWidget *f : m_editFields) {
        // A read-only line edit can still take focus and have its text selected and copied; the
        // other widgets are disabled outright.
        if (auto *e = qobject_cast<QLineEdit *>(f))
            e->setReadOnly(!editing);
        else
            f->setEnabled(editing);
    }
}

void SettingsForm::captionButtons()
{
    // The & marks the mnemonic letter in each caption; the first Refresh text has none, so it gets
    // no shortcut.
    m_edit->setText(Lang::pick(QStringLiteral("แ&ก้ไข"), QStringLiteral("&Edit"), QStringLiteral("&Edit")));
    m_cancel->setText(Lang::pick(QStringLiteral("&ยกเลิก"), QStringLiteral("&Cancel"), QStringLiteral("&Cancel")));
    m_save->setText(Lang::pick(QStringLiteral("บัน&ทึก"), QStringLiteral("&Save"), QStringLiteral("&Save")));
    m_exit->setText(Lang::pick(QStringLiteral("เ&ลิก"), QStringLiteral("E&xit"), QStringLiteral("E&xit")));
    if (m_refresh)
        m_refresh->setText(
            Lang::pick(QStringLiteral("Refresh"), QStringLiteral("&Refresh"), QStringLiteral("&Refresh")));
}

void SettingsForm::endProgram(QWidget *from)
{
    // An installed ender replaces the whole search for the main window.
    if (programEnder()) {
        programEnder()();
        return;
    }
    // The main window is the ancestor named "main"; closing it runs its close sequence after
    // the current action has returned.
    QWidget *main = nullptr;
    // The walk goes all the way to the top, so if several ancestors are named "main", the
    // outermost one is taken.
    for (QWidget *w = from; w; w = w->parentWidget()) {
        if (w->objectName() == QLatin1String("main"))
            main = w;
    }
    if (!main) {
        // If the caller is not inside the main window, the top-level windows are searched; the
        // last match wins.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("main"))
                main = w;
        }
    }
    if (main)
        QMetaObject::invokeMethod(
            main, [main] { main->close(); }, Qt::QueuedConnection);
    else if (from)
        QMetaObject::invokeMethod(
            from, [from] { from->close(); }, Qt::QueuedConnection);
}

void SettingsForm::setProgramEnder(std::function<void()> ender)
{
    // Moving in an empty function clears the ender.
    programEnder() = std::move(ender);
}
