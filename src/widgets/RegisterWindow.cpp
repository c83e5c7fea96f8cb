/*
 * Provides the shared machinery of register maintenance windows. It holds a toolbar built from a
 * fixed button table, a stack of pages (detail fields and an optional search page), a
 * RegisterCursor over one table that supplies the current row, and the normal/add/edit mode
 * switch. A register builds its fields, then start() loads the list; setMode() drives button
 * enablement and field access together. The event filter turns Enter into field-to-field movement
 * and focus loss into fieldLeft() checks, and closeEvent() hands the current row back when a
 * choosing flag other than "0" is set. Report output and image-file choice go through replaceable
 * process-wide hooks.
 */
#include "widgets/RegisterWindow.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Prompter.h"
#include "print/Report.h"
#include "print/ui/ReportPreview.h"
#include "rows/RegisterCursor.h"
#include "widgets/SearchPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// A function-local static, so one hook is shared by every window; an empty function means
// showReport() falls back to the preview.
RegisterWindow::ReportSink &reportSink()
{
    static RegisterWindow::ReportSink sink;
    return sink;
}

// Same pattern as the report sink: while empty, chooseImageFile() uses the file dialog.
RegisterWindow::FileChooser &fileChooser()
{
    static RegisterWindow::FileChooser chooser;
    return chooser;
}

// Pairs a button id with its object name and default caption; the order of kButtons is also the
// left-to-right toolbar order.
struct ButtonDef
{
    RegisterWindow::Button id;
    const char *name;
    const char *caption;
};

// Object names and the captions shown before a register sets its own.
const ButtonDef kButtons[] = {
    {RegisterWindow::Add, "btnAdd", "Add"},
    {RegisterWindow::AddAuto, "btnAddAuto", "Add Auto"},
    {RegisterWindow::AddCopy, "btnAddCopy", "Add Copy"},
    {RegisterWindow::Edit, "btnEdit", "Edit"},
    {RegisterWindow::Delete, "btnDelete", "Delete"},
    {RegisterWindow::Refresh, "btnRefresh", "Refresh"},
    {RegisterWindow::Search, "btnSearch", "?"},
    {RegisterWindow::First, "btnFirst", "|<"},
    {RegisterWindow::Prior, "btnPrior", "<"},
    {RegisterWindow::Next, "btnNext", ">"},
    {RegisterWindow::Last, "btnLast", ">|"},
    {RegisterWindow::Cancel, "btnCancel", "Cancel"},
    {RegisterWindow::Save, "btnSave", "Save"},
    {RegisterWindow::Exit, "btnExit", "Exit"},
};

// Navigator buttons get a narrow maximum width in the constructor.
bool isNavigator(int id)
{
    return id == RegisterWindow::First || id == RegisterWindow::Prior || id == RegisterWindow::Next
           || id == RegisterWindow::Last;
}

// Cancel and Save are the only toolbar buttons enabled while adding or editing; every other
// toolbar button is enabled only in normal mode.
bool inEditingSet(int id)
{
    return id == RegisterWindow::Cancel || id == RegisterWindow::Save;
}

// Text editors are made read-only rather than disabled, so their text can still be selected; any
// other widget type is disabled outright.
void setWritable(QWidget *w, bool writable)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setReadOnly(!writable);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        p->setReadOnly(!writable);
    else if (auto *t = qobject_cast<QTextEdit *>(w))
        t->setReadOnly(!writable);
    else
        w->setEnabled(writable);
}

} // namespace

// Buttons not listed in `buttons` are never created, so m_buttons has no entry for them and each
// connection below for them is skipped.
RegisterWindow::RegisterWindow(const QString &objectName, const QString &table, const QString &codeColumn,
                               const QList<Button> &buttons, QWidget *parent)
    : QWidget(parent)
    , m_db(std::make_unique<Database>(AppContext::instance().databasePath))
{
    setObjectName(objectName);
    // The window is not deleted when it closes, so the caller of runChoosing() still holds it
    // after the event loop returns.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QString error;
    // A failed open is only shown to the user; construction carries on and the cursor is built on
    // the same Database either way.
    if (!m_db->open(&error))
        Prompter::instance().info(error);
    m_cursor = std::make_unique<RegisterCursor>(*m_db, table, codeColumn);

    auto *layout = new QVBoxLayout(this);
    m_toolbar = new QHBoxLayout;
    m_toolbar->setSpacing(4);
    layout->addLayout(m_toolbar);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    layout->addWidget(m_pages, 1);

    for (const ButtonDef &def : kButtons) {
        if (!buttons.contains(def.id))
            continue;
        QPushButton *b = makeButton(QString::fromLatin1(def.name), QString::fromLatin1(def.caption));
        if (isNavigator(def.id))
            b->setMaximumWidth(34);
        m_buttons.insert(def.id, b);
        m_toolbar->addWidget(b);
    }
    m_toolbar->addStretch(1);

    // A generic lambda, so each slot's member-function type is deduced; a button this register
    // lacks is skipped without error.
    auto connectButton = [this](Button id, auto slot) {
        if (QPushButton *b = m_buttons.value(id))
            connect(b, &QPushButton::clicked, this, slot);
    };
    connectButton(First, &RegisterWindow::goFirst);
    connectButton(Prior, &RegisterWindow::goPrior);
    connectButton(Next, &RegisterWindow::goNext);
    connectButton(Last, &RegisterWindow::goLast);
    connectButton(Refresh, &RegisterWindow::refresh);
    // Exit runs closeEvent(), which may hand the current row over.
    connectButton(Exit, &RegisterWindow::close);
}

RegisterWindow::~RegisterWindow()
{
    // The cursor, built on *m_db, is released before the connection is closed.
    m_cursor.reset();
    if (m_db)
        m_db->close();
}

QPushButton *RegisterWindow::makeButton(const QString &objectName, const QString &caption, QWidget *parent)
{
    // With no parent given, the button becomes a child of the window itself.
    auto *b = new QPushButton(caption, parent ? parent : this);
    b->setObjectName(objectName);
    // Enter on a focused button presses it (Enter moves to Save at the end of the fields).
    b->setAutoDefault(true);
    return b;
}

void RegisterWindow::addField(QWidget *field, Access access)
{
    // The access rule is stored only; it takes effect at the next setMode() or setAccess().
    m_fields.append({field, access});
    field->installEventFilter(this);
    // An editable combo box gets its keys and focus on its inner line edit, so that edit is
    // watched too and mapped back to the combo through m_proxies.
    if (auto *combo = qobject_cast<QComboBox *>(field)) {
        if (QLineEdit *e = combo->lineEdit()) {
            e->installEventFilter(this);
            m_proxies.insert(e, combo);
        }
    }
}

void RegisterWindow::setAccess(QWidget *field, Access access)
{
    // Every entry for this widget is updated, then access is reapplied to all fields at once.
    for (auto &f : m_fields) {
        if (f.first == field)
            f.second = access;
    }
    applyAccess();
}

void RegisterWindow::watchLeave(QWidget *field)
{
    // Only watched fields call fieldLeft() when they lose focus in add or edit mode.
    m_leaveWatched.insert(field);
}

void RegisterWindow::start()
{
    // A load failure is reported but not rethrown, so the window still enters normal mode and
    // shows the cursor's row, or clears the fields.
    try {
        m_cursor->reload();
        m_cursor->first();
    } catch (const DbError &e) {
        reportDbFailure(e.busy, e.message);
    }
    setMode(RegisterMode::Normal);
    showCurrent();
}

QVariantMap RegisterWindow::currentRow() const
{
    return m_cursor->row();
}

void RegisterWindow::setChoosingFlag(const QString &flag)
{
    // An empty flag is stored as "0", so an empty flag and "0" both mean maintenance; the hook
    // runs on every call, even when the flag is unchanged.
    m_choosing = flag.isEmpty() ? QStringLiteral("0") : flag;
    choosingFlagChanged();
}

void RegisterWindow::addSearchPage()
{
    // A second call neither adds another page nor connects the Search button again.
    if (m_search)
        return;
    m_search = new SearchPanel(m_pages);
    m_pages->addWidget(m_search);
    connect(m_search, &SearchPanel::backRequested, this, [this](const QString &code) { searchBack(code); });
    if (QPushButton *b = m_buttons.value(Search))
        connect(b, &QPushButton::clicked, this, &RegisterWindow::openSearch);
}

bool RegisterWindow::onDetailPage() const
{
    // Without an explicit detail page, page 0 counts as the detail page.
    return m_pages->currentWidget() == (m_detail ? m_detail : m_pages->widget(0));
}

void RegisterWindow::openSearch()
{
    // Does nothing until addSearchPage() has run.
    if (!m_search)
        return;
    try {
        // A failed reload is reported and the search page is still shown.
        m_search->reload();
    } catch (const DbError &e) {
        reportDbFailure(e.busy, e.message);
    }
    m_pages->setCurrentWidget(m_search);
    // Row actions are disabled while searching; setMode(Normal) in searchBack() turns them back
    // on.
    for (Button b : {Add, AddAuto, AddCopy, Edit, Delete})
        if (QPushButton *p = m_buttons.value(b))
            p->setEnabled(false);
    for (QAbstractButton *b : std::as_const(m_normalExtras))
        b->setEnabled(false);
    m_search->searchText()->setFocus();
}

void RegisterWindow::searchBack(const QString &code)
{
    // An empty code leaves the cursor where it was; otherwise an exact match is tried first, e.g.
    // "ab01" finds "AB01" only when no row is exactly "ab01".
    if (!code.isEmpty() && !m_cursor->locate(code))
        m_cursor->locate(code, Qt::CaseInsensitive);
    m_pages->setCurrentWidget(m_detail ? m_detail : m_pages->widget(0));
    setMode(RegisterMode::Normal);
    showCurrent();
}

QWidget *RegisterWindow::addDetailPage(const QString &objectName)
{
    // Each call adds a page and makes it the detail page, so the page added last is the one used.
    auto *page = new QWidget(m_pages);
    page->setObjectName(objectName);
    m_pages->addWidget(page);
    setDetailPage(page);
    return page;
}

QLineEdit *RegisterWindow::addLineField(QWidget *parent, const char *objectName, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(objectName));
    e->setMaxLength(maxLength);
    addField(e);
    return e;
}

bool RegisterWindow::codeIsFree(QLineEdit *code, const std::function<bool(const QString &)> &taken,
                                const QString &duplicateMessage)
{
    bool duplicate = false;
    try {
        // `taken` is the register's own lookup and may throw DbError.
        duplicate = taken(code->text());
    } catch (const DbError &e) {
        // After a database error duplicate stays false, so Save is enabled and the code counts as
        // free.
        reportDbFailure(e.busy, e.message);
    }
    // This needs a Save button on this register.
    button(Save)->setEnabled(!duplicate);
    if (duplicate) {
        tell(duplicateMessage);
        code->setFocus();
        return false;
    }
    return true;
}

bool RegisterWindow::startEdit(QString &keyBefore)
{
    // Nothing can be edited in an empty list; keyBefore is then left untouched.
    if (m_cursor->isEmpty())
        return false;
    // keyBefore holds the code as it was before any field is edited.
    keyBefore = m_cursor->code();
    setMode(RegisterMode::Edit);
    return true;
}

bool RegisterWindow::confirmDelete(const QString &question)
{
    if (m_cursor->isEmpty())
        return false;
    return confirm(question);
}

void RegisterWindow::finishSave(const QString &code)
{
    setMode(RegisterMode::Normal);
    reloadAt(code);
}

void RegisterWindow::refuseDuplicateCode(const QString &message)
{
    tell(message);
    // Save is turned off only in add mode; in edit mode it stays enabled.
    if (m_mode == RegisterMode::Add)
        button(Save)->setEnabled(false);
    if (m_codeField)
        m_codeField->setFocus();
}

void RegisterWindow::cancelToList(const QString &message, bool keepChoosing)
{
    tell(message);
    // The detail page comes back only when one was set explicitly; then the list is re-read and
    // its last row shown.
    if (m_detail)
        m_pages->setCurrentWidget(m_detail);
    setMode(RegisterMode::Normal);
    if (!keepChoosing)
        setChoosingFlag(QStringLiteral("0"));
    reloadAtLast();
}

void RegisterWindow::tell(const QString &text)
{
    if (!text.isEmpty())
        Prompter::instance().info(text);
}

bool RegisterWindow::confirm(const QString &text)
{
    return Prompter::instance().ask(text) == Prompter::Answer::Yes;
}

// Turns the widget into a top-level, application-modal window and runs a local event loop until
// closed() fires. closeEvent() fills m_handedOver before that, so the result is empty unless a
// non-empty row was handed over.
std::optional<QVariantMap> RegisterWindow::runChoosing(const QString &flag)
{
    setChoosingFlag(flag);
    // Cleared so that a row from an earlier run is never returned again.
    m_handedOver.reset();
    setWindowFlag(Qt::Window, true);
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(this, &RegisterWindow::closed, &loop, &QEventLoop::quit);
    show();
    loop.exec();
    return m_handedOver;
}

void RegisterWindow::setReportSink(ReportSink sink)
{
    reportSink() = std::move(sink);
}

void RegisterWindow::showReport(Report &report, QWidget *parent)
{
    // A non-empty sink takes every report, and no preview is shown.
    if (reportSink()) {
        reportSink()(report);
        return;
    }
    ReportPreview::showOrPrint(report, true, parent);
}

void RegisterWindow::setFileChooser(FileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

QString RegisterWindow::chooseImageFile(QWidget *parent, const QString &startDir)
{
    if (fileChooser())
        return fileChooser()(parent, startDir);
    // The filter lists both letter cases of the JPEG extensions, plus an all-files choice.
    return QFileDialog::getOpenFileName(parent, QString(), startDir,
                                        QStringLiteral("JPEG (*.jpg *.jpeg *.JPG *.JPEG);;* (*)"));
}

void RegisterWindow::goFirst()
{
    m_cursor->first();
    showCurrent();
}

void RegisterWindow::goPrior()
{
    m_cursor->prior();
    showCurrent();
}

void RegisterWindow::goNext()
{
    m_cursor->next();
    showCurrent();
}

void RegisterWindow::goLast()
{
    m_cursor->last();
    showCurrent();
}

void RegisterWindow::refresh()
{
    // The code is read before the reload, so the same row can be found again in the fresh list.
    const QString code = m_cursor->code();
    reloadAt(code);
}

void RegisterWindow::showCurrent()
{
    // If reading the row fails, the empty map goes to showRow(), which clears the fields.
    QVariantMap row;
    try {
        row = m_cursor->row();
    } catch (const DbError &e) {
        reportDbFailure(e.busy, e.message);
    }
    showRow(row);
}

void RegisterWindow::reloadAt(const QString &code)
{
    try {
        m_cursor->reload();
        // Exact code first, then ignoring case, as in searchBack().
        if (!m_cursor->locate(code))
            m_cursor->locate(code, Qt::CaseInsensitive);
    } catch (const DbError &e) {
        reportDbFailure(e.busy, e.message);
    }
    showCurrent();
}

void RegisterWindow::reloadAtLast()
{
    try {
        m_cursor->reload();
        m_cursor->last();
    } catch (const DbError &e) {
        reportDbFailure(e.busy, e.message);
    }
    showCurrent();
}

// Buttons come first, then field access, then the register's modeApplied(), which sees both
// already set; modeChanged is emitted last.
void RegisterWindow::setMode(RegisterMode mode)
{
    m_mode = mode;
    // Add and Edit both count as editing; e.g. in Edit, Save and Cancel are on while Add, Refresh,
    // Exit and the navigator are off.
    const bool editing = mode != RegisterMode::Normal;
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        it.value()->setEnabled(inEditingSet(it.key()) ? editing : !editing);
    for (QAbstractButton *b : std::as_const(m_normalExtras))
        b->setEnabled(!editing);
    for (QAbstractButton *b : std::as_const(m_editingExtras))
        b->setEnabled(editing);
    applyAccess();
    modeApplied();
    emit modeChanged(mode);
}

void RegisterWindow::setNavigatorEnabled(bool on)
{
    // Only navigator buttons that exist are touched; the next setMode() sets them again.
    for (Button b : {First, Prior, Next, Last}) {
        if (QPushButton *p = m_buttons.value(b))
            p->setEnabled(on);
    }
}

void RegisterWindow::applyAccess()
{
    const bool editing = m_mode != RegisterMode::Normal;
    // Applied to every registered field on each mode change; combo boxes and other non-text
    // widgets are disabled rather than made read-only.
    for (const auto &f : std::as_const(m_fields)) {
        switch (f.second) {
        case Access::InModes:
            setWritable(f.first, editing);
            break;
        case Access::Always:
            setWritable(f.first, true);
            break;
        case Access::Never:
            setWritable(f.first, false);
            break;
        }
    }
}

// A widget outside m_enterOrder yields nullptr. With order [code, name], Enter in name moves to
// Save while adding or editing and keeps the focus while browsing.
QWidget *RegisterWindow::nextField(QWidget *from)
{
    const int i = m_enterOrder.indexOf(from);
    if (i < 0)
        return nullptr;
    if (i + 1 < m_enterOrder.size())
        return m_enterOrder.at(i + 1);
    if (m_mode != RegisterMode::Normal)
        return m_buttons.value(Save);
    return nullptr;
}

// By default every value is accepted.
bool RegisterWindow::fieldLeft(QWidget *)
{
    return true;
}

void RegisterWindow::reportDbFailure(bool busy, const QString &text)
{
    Prompter::instance().info(Database::failureMessage(busy, text));
}

// Maps a combo box's inner line edit back to the combo, so the entry order and the watched set can
// hold the registered widget.
QWidget *RegisterWindow::enterOwner(QObject *watched) const
{
    if (QWidget *owner = m_proxies.value(watched))
        return owner;
    return qobject_cast<QWidget *>(watched);
}

bool RegisterWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Only plain Enter or keypad Enter is handled; with any other modifier the key passes on.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            QWidget *owner = enterOwner(watched);
            // Fields outside the entry order keep their own Enter handling.
            if (m_enterOrder.contains(owner)) {
                if (QWidget *n = nextField(owner)) {
                    // A disabled or hidden next field is not focused, but the key is still
                    // consumed.
                    if (n->isEnabled() && n->isVisible())
                        n->setFocus(Qt::TabFocusReason);
                }
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut) {
        auto *f = static_cast<QFocusEvent *>(event);
        QWidget *owner = enterOwner(watched);
        // Focus lost because the window was deactivated or a popup opened, such as a combo's list,
        // does not count as leaving the field.
        const bool userMove = f->reason() != Qt::ActiveWindowFocusReason && f->reason() != Qt::PopupFocusReason;
        // m_inLeave blocks re-entry, since fieldLeft() may move the focus itself and raise another
        // FocusOut.
        if (userMove && m_mode != RegisterMode::Normal && !m_inLeave && m_leaveWatched.contains(owner)) {
            // The focus may be inside the same combo box (its line edit).
            QWidget *now = QApplication::focusWidget();
            // A move between a combo and its own line edit is not leaving the field.
            if (now && (now == owner || m_proxies.value(now) == owner))
                return QWidget::eventFilter(watched, event);
            m_inLeave = true;
            // The result is not used here; a register that refuses a value puts the focus back
            // itself.
            fieldLeft(owner);
            m_inLeave = false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RegisterWindow::closeEvent(QCloseEvent *event)
{
    // Any flag other than "0" means choosing; a DbError from handOverRow() counts as no row.
    if (m_choosing != QLatin1String("0")) {
        QVariantMap row;
        try {
            row = handOverRow();
        } catch (const DbError &) { }
        // An empty row, as from an empty list, hands nothing over, so runChoosing() returns no
        // value.
        if (!row.isEmpty()) {
            // The flag is copied before the signal, so the callback gets the flag in force at
            // close.
            const QString flag = m_choosing;
            m_handedOver = row;
            emit chosen(row, flag);
            if (m_handOver)
                m_handOver(row, flag);
        }
    }
    // Reset on every close, so a reopened window starts in maintenance mode unless a flag is set
    // again.
    m_choosing = QStringLiteral("0");
    event->accept();
    emit closed();
}
