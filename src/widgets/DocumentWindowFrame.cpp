/*
 * Provides the frame that document windows share. It has a toolbar of document buttons, a stacked
 * widget holding the main page (header area, line grid with a column of line buttons, a hidden
 * line-entry panel and a totals area), the search page and the authority panel. The button
 * handlers drive the document work through newDocument, saveDocument, showDocument,
 * documentNumbers and the other hooks, each wrapped in guarded() so that thrown errors become
 * messages. Three pieces of state decide everything: the register mode, the line mode, and the
 * list of document numbers with the current position. updateButtons() derives every button's state
 * from them and runs after each change. Call start() once the frame is built to configure the
 * search page and load the first list.
 */
#include "widgets/DocumentWindowFrame.h"

#include "core/ActionError.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/Prompter.h"
#include "widgets/AuthorityPanel.h"
#include "widgets/DocumentSearchPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// One button: its id, its object name, three captions for Lang::pick, and its shortcut. A '&' in a
// caption marks the mnemonic letter.
struct ButtonDef
{
    DocumentWindowFrame::Button id;
    const char *name;
    const char *th;
    const char *en;
    const char *lo;
    QKeyCombination key; // the key that presses the button (none: no key)
};

// Toolbar then line buttons; the print buttons of the kind go between Cancel and First.
const ButtonDef kButtons[] = {
    {DocumentWindowFrame::AddDocument, "btnAddDocument", "เ&พิ่มบิล", "&Add Bill", "ເ&ພີ່ມບິນ", Qt::CTRL | Qt::Key_N},
    {DocumentWindowFrame::EditDocument, "btnEditDocument", "แ&ก้ไข", "&Edit", "ແ&ກ້ໄຂ", Qt::CTRL | Qt::Key_E},
    {DocumentWindowFrame::SaveDocument, "btnSaveDocument", "บัน&ทึก", "&Save", "ບັນ&ທຶກ", Qt::CTRL | Qt::Key_S},
    {DocumentWindowFrame::CancelDocument, "btnCancelDocument", "ไ&ม่บันทึก", "&Cancel", "ບໍ່ບັນທຶ&ກ", Qt::CTRL | Qt::Key_Q},
    {DocumentWindowFrame::DeleteDocument, "btnDeleteDocument", "ลบบิล", "Delete Bill", "ລົບບິນ", QKeyCombination()},
    {DocumentWindowFrame::First, "btnFirst", "[<", "[<", "[<", Qt::CTRL | Qt::Key_Home},
    {DocumentWindowFrame::Prior, "btnPrior", "<", "<", "<", Qt::CTRL | Qt::Key_PageUp},
    {DocumentWindowFrame::Next, "btnNext", ">", ">", ">", Qt::CTRL | Qt::Key_PageDown},
    {DocumentWindowFrame::Last, "btnLast", ">]", ">]", ">]", Qt::CTRL | Qt::Key_End},
    {DocumentWindowFrame::Refresh, "btnRefresh", "Refresh", "Refresh", "Refresh", Qt::Key_F5},
    {DocumentWindowFrame::Search, "btnSearch", "ค้นหา", "Search", "ຄົ້ນຫາ", Qt::CTRL | Qt::Key_F},
    {DocumentWindowFrame::Exit, "btnExit", "เ&ลิก", "E&xit", "ເ&ລີກ", QKeyCombination()},
    {DocumentWindowFrame::AddLine, "btnAddLine", "เพิ่มสินค้า", "Add Product", "ເພີ່ມສິນຄ້າ", Qt::Key_Insert},
    {DocumentWindowFrame::EditLine, "btnEditLine", "แก้ไข", "Edit", "ແກ້ໄຂ", Qt::Key_F4},
    {DocumentWindowFrame::DeleteLine, "btnDeleteLine", "ลบ", "Delete", "ລົບ", Qt::CTRL | Qt::Key_Delete},
    {DocumentWindowFrame::AcceptLine, "btnAcceptLine", "ตกลง", "OK", "ຕົກລົງ", Qt::Key_F10},
    {DocumentWindowFrame::CloseLine, "btnCloseLine", "จบ/ยกเลิก", "Close", "ຈົບ/ຍົກເລີກ", Qt::Key_Escape},
};

bool isToolbarButton(DocumentWindowFrame::Button b)
{
    // Every enumerator not greater than Exit counts as a toolbar button, so toolbar buttons must
    // come before Exit in the enum and line buttons after it.
    return b <= DocumentWindowFrame::Exit;
}

// A shortcut that presses the button only while it can be pressed.
void bindKey(QWidget *window, QPushButton *button, const QKeySequence &key)
{
    auto *s = new QShortcut(key, window);
    // The shortcut is live anywhere in the window, including the search and authority pages. The
    // check means a key never presses a disabled or hidden button: Escape does nothing while the
    // line panel holding Close is hidden.
    s->setContext(Qt::WindowShortcut);
    QObject::connect(s, &QShortcut::activated, button, [button] {
        if (button->isEnabled() && button->isVisibleTo(button->window()))
            button->click();
    });
    button->setToolTip(key.toString(QKeySequence::NativeText));
}

// A toolbar button as narrow as its caption allows, so that a kind's print buttons still fit
// 1024 pixels.
void fitToText(QPushButton *b)
{
    // The '&' mnemonic marks are removed before measuring. For example, a caption 40 pixels wide
    // gives a minimum of 58, and anything narrower than 16 pixels gets 34.
    const int text = b->fontMetrics().horizontalAdvance(QString(b->text()).remove(u'&'));
    b->setMinimumWidth(qMax(34, text + 18));
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

} // namespace

DocumentWindowFrame::DocumentWindowFrame(const QString &objectName, QWidget *parent)
    : QWidget(parent)
    , m_db(std::make_unique<Database>(AppContext::instance().databasePath))
{
    // A database that fails to open throws with its error text, so no window is ever built without
    // one.
    setObjectName(objectName);
    QString error;
    m_dbOpen = m_db->open(&error);
    if (!m_dbOpen)
        throw std::runtime_error(error.toStdString());
    build();
}

DocumentWindowFrame::~DocumentWindowFrame() = default;

void DocumentWindowFrame::build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(4);
    m_toolbar = new QHBoxLayout;
    m_toolbar->setSpacing(3);
    outer->addLayout(m_toolbar);
    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("pages"));
    outer->addWidget(m_pages, 1);

    m_main = new QWidget;
    m_main->setObjectName(QStringLiteral("mainPage"));
    auto *mainLayout = new QVBoxLayout(m_main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(4);
    m_header = new QWidget;
    m_header->setObjectName(QStringLiteral("headerArea"));
    mainLayout->addWidget(m_header);

    auto *middle = new QHBoxLayout;
    m_lines = new DocumentLinesModel(this);
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("lineGrid"));
    m_grid->setModel(m_lines);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->verticalHeader()->hide();
    m_grid->setWordWrap(false);
    middle->addWidget(m_grid, 1);
    m_lineButtonsBox = new QWidget;
    m_lineButtonColumn = new QVBoxLayout(m_lineButtonsBox);
    m_lineButtonColumn->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(m_lineButtonsBox);
    mainLayout->addLayout(middle, 1);

    m_linePanel = new QWidget;
    m_linePanel->setObjectName(QStringLiteral("linePanel"));
    auto *panelLayout = new QHBoxLayout(m_linePanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_lineFields = new QWidget;
    m_lineFields->setObjectName(QStringLiteral("lineFields"));
    panelLayout->addWidget(m_lineFields, 1);
    auto *panelButtons = new QVBoxLayout;
    panelLayout->addLayout(panelButtons);
    mainLayout->addWidget(m_linePanel);
    // Hidden until setLineMode opens a line mode.
    m_linePanel->hide();

    m_totals = new QWidget;
    m_totals->setObjectName(QStringLiteral("totalsArea"));
    mainLayout->addWidget(m_totals);
    m_pages->addWidget(m_main);

    for (const ButtonDef &d : kButtons) {
        auto *b =
            new QPushButton(Lang::pick(QString::fromUtf8(d.th), QString::fromUtf8(d.en), QString::fromUtf8(d.lo)));
        b->setObjectName(QLatin1String(d.name));
        b->setAutoDefault(false);
        m_buttons.insert(d.id, b);
        // DeleteDocument is kept aside here and added at the bottom of the line column once the
        // loop ends.
        if (d.id == DeleteDocument) {
            // Deleting a whole document is rare: it sits below the line buttons.
            m_deleteDocumentButton = b;
        } else if (isToolbarButton(d.id)) {
            m_toolbar->addWidget(b);
            fitToText(b);
            // Recording the count right after Cancel makes addPrintButton insert between Cancel
            // and First. DeleteDocument lies between them in the table, but it never enters the
            // toolbar.
            if (d.id == CancelDocument)
                m_printInsertAt = m_toolbar->count();
        } else if (d.id == AcceptLine || d.id == CloseLine) {
            panelButtons->addWidget(b);
        } else {
            m_lineButtonColumn->addWidget(b);
        }
        // Entries with an empty combination, Delete Bill and Exit, get no shortcut and no tooltip.
        if (d.key != QKeyCombination())
            bindKey(this, b, QKeySequence(d.key));
    }
    panelButtons->addStretch();
    m_lineButtonColumn->addStretch();
    // Placing the delete button after the stretch keeps it at the foot of the column, below every
    // line button.
    m_lineButtonColumn->addWidget(m_deleteDocumentButton);
    for (Button nav : {First, Prior, Next, Last})
        m_buttons.value(nav)->setFixedWidth(34);

    m_search = new DocumentSearchPage;
    m_pages->addWidget(m_search);
    m_authority = new AuthorityPanel;
    // The authority panel checks credentials through this window's own database.
    m_authority->setDatabase(m_db.get());
    m_pages->addWidget(m_authority);

    connect(button(AddDocument), &QPushButton::clicked, this, [this] { addDocument(); });
    connect(button(EditDocument), &QPushButton::clicked, this, [this] { startEdit(); });
    connect(button(SaveDocument), &QPushButton::clicked, this, [this] { save(); });
    connect(button(CancelDocument), &QPushButton::clicked, this, [this] { cancel(); });
    // Deleting works only in Normal mode with a document shown, and needs the authority first.
    // Afterwards the document before the deleted one is shown: deleting position 3 shows the new
    // list's position 2, and deleting position 0 shows whatever is now first.
    connect(button(DeleteDocument), &QPushButton::clicked, this, [this] {
        if (m_mode != RegisterMode::Normal || m_position < 0)
            return;
        withAuthority([this] {
            guarded([this] {
                const int before = m_position;
                if (!deleteDocument())
                    return;
                m_numbers = documentNumbers();
                reloadNumbers(m_numbers.value(qMax(0, before - 1)));
            });
        });
    });
    connect(button(First), &QPushButton::clicked, this, [this] { goTo(0); });
    // Prior at position 0 re-shows the first document. On an empty list, Next and Last compute -1,
    // which goTo rejects.
    connect(button(Prior), &QPushButton::clicked, this, [this] { goTo(qMax(0, m_position - 1)); });
    connect(button(Next), &QPushButton::clicked, this,
            [this] { goTo(qMin(int(m_numbers.size()) - 1, m_position + 1)); });
    connect(button(Last), &QPushButton::clicked, this, [this] { goTo(int(m_numbers.size()) - 1); });
    connect(button(Refresh), &QPushButton::clicked, this, [this] {
        // Refresh reloads the list and keeps the current document when it is still listed;
        // otherwise the last one is shown.
        if (m_mode == RegisterMode::Normal)
            reloadNumbers(currentNumber());
    });
    connect(button(Search), &QPushButton::clicked, this, [this] { openSearch(); });
    connect(button(Exit), &QPushButton::clicked, this, [this] { close(); });
    connect(button(AddLine), &QPushButton::clicked, this, [this] {
        guarded([this] {
            if (newLine())
                setLineMode(LineMode::Add);
        });
    });
    connect(button(EditLine), &QPushButton::clicked, this, [this] {
        withAuthority([this] {
            guarded([this] {
                if (editLine(selectedLine()))
                    setLineMode(LineMode::Edit);
            });
        });
    });
    connect(button(DeleteLine), &QPushButton::clicked, this,
            [this] { withAuthority([this] { guarded([this] { deleteLine(selectedLine()); }); }); });
    connect(button(AcceptLine), &QPushButton::clicked, this, [this] {
        guarded([this] {
            // The line mode is read before acceptLine runs. After a successful accept, Edit closes
            // the panel while Add keeps it open for the next line.
            const LineMode was = m_lineMode;
            if (acceptLine() && was == LineMode::Edit)
                setLineMode(LineMode::Normal);
        });
    });
    // setLineMode calls lineClosed only when a line mode was actually open.
    connect(button(CloseLine), &QPushButton::clicked, this, [this] { setLineMode(LineMode::Normal); });

    connect(m_search, &DocumentSearchPage::listRequested, this, &DocumentWindowFrame::listSearch);
    connect(m_search, &DocumentSearchPage::documentPicked, this, &DocumentWindowFrame::pickSearched);
    connect(m_search, &DocumentSearchPage::backRequested, this, [this] { showMainPage(); });
    connect(m_authority, &AuthorityPanel::granted, this, [this] {
        showMainPage();
        // The pending action is moved out and cleared before it runs, so it runs only once, and
        // any withAuthority call it makes now runs at once because the permission is set.
        auto then = std::move(m_afterAuthority);
        m_afterAuthority = nullptr;
        if (then)
            then();
    });
    connect(m_authority, &AuthorityPanel::revoked, this, [this] {
        // Revoking or cancelling drops the pending action unrun.
        m_afterAuthority = nullptr;
        showMainPage();
    });
    connect(m_authority, &AuthorityPanel::cancelled, this, [this] {
        m_afterAuthority = nullptr;
        showMainPage();
    });
}

void DocumentWindowFrame::start()
{
    // The search page is configured here rather than while building; then the list is loaded with
    // the last document shown.
    m_search->configure(searchChoices(), searchColumns(), searchNumberKey());
    reloadNumbers();
    updateButtons();
}

QPushButton *DocumentWindowFrame::addPrintButton(const QString &caption, const QString &objectName,
                                                 std::function<void()> action)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    // The insertion point moves on, so print buttons keep the order in which they were added.
    m_toolbar->insertWidget(m_printInsertAt++, b);
    fitToText(b);
    m_printButtons << b;
    // Print buttons are enabled only in Normal mode with a document shown and no line being
    // entered.
    connect(b, &QPushButton::clicked, this, [action = std::move(action)] { guarded(action); });
    updateButtons();
    return b;
}

QPushButton *DocumentWindowFrame::addLineButton(const QString &caption, const QString &objectName,
                                                std::function<void()> action)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    // count() - 2 places the button before the stretch and the delete-document button, which
    // always stay last.
    m_lineButtonColumn->insertWidget(m_lineButtonColumn->count() - 2, b);
    m_extraLineButtons << b;
    connect(b, &QPushButton::clicked, this, [action = std::move(action)] { guarded(action); });
    updateButtons();
    return b;
}

void DocumentWindowFrame::addPage(QWidget *page)
{
    m_pages->addWidget(page);
}

void DocumentWindowFrame::showPage(QWidget *page)
{
    m_pages->setCurrentWidget(page);
    updateButtons();
}

void DocumentWindowFrame::showMainPage()
{
    m_pages->setCurrentWidget(m_main);
    updateButtons();
}

// Returns true only when the action finishes without throwing. A DbError goes to
// Database::failureMessage with the lock message followed by its own text; anything else goes to
// ActionError::report.
bool DocumentWindowFrame::guarded(const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const DbError &e) {
        Prompter::instance().info(Database::failureMessage(e, Database::lockMessage() + QLatin1Char('\n') + e.message));
    } catch (...) {
        // Never the error's own text: the user is told in the screen language.
        ActionError::report(std::current_exception());
    }
    return false;
}

void DocumentWindowFrame::reloadNumbers(const QString &number)
{
    guarded([&] {
        const QStringList list = documentNumbers();
        m_numbers = list;
        // Shows the document with the given number, or the last one when the number is empty or
        // missing. With list {A, B, C}, "B" gives position 1 and "Z" gives 2; an empty list gives
        // -1 and an empty number.
        int pos = number.isEmpty() ? -1 : int(m_numbers.indexOf(number));
        if (pos < 0)
            pos = int(m_numbers.size()) - 1;
        m_position = pos;
        showDocument(pos >= 0 ? m_numbers.at(pos) : QString());
    });
    // Runs outside guarded so the buttons follow the state even when loading threw.
    updateButtons();
}

void DocumentWindowFrame::goTo(int position)
{
    if (m_mode != RegisterMode::Normal || position < 0 || position >= m_numbers.size())
        return;
    // The position changes only after showDocument succeeds, so a failed load keeps the old
    // position.
    guarded([&] {
        showDocument(m_numbers.at(position));
        m_position = position;
    });
    updateButtons();
}

int DocumentWindowFrame::selectedLine() const
{
    const QModelIndex i = m_grid->currentIndex();
    // Hooks receive -1 when the grid has no current row.
    return i.isValid() ? i.row() : -1;
}

void DocumentWindowFrame::selectLine(int row)
{
    if (row >= 0 && row < m_lines->rowCount())
        m_grid->selectRow(row);
}

void DocumentWindowFrame::setLineRows(const QList<QVariantMap> &rows, int select)
{
    m_lines->setRows(rows);
    const auto columns = m_lines->columns();
    for (int c = 0; c < columns.size(); ++c)
        m_grid->setColumnHidden(c, columns.at(c).hidden);
    m_grid->resizeColumnsToContents();
    // A negative or out-of-range select picks the last row: with 5 rows, -1 selects row 4.
    if (!rows.isEmpty())
        selectLine(select < 0 || select >= rows.size() ? int(rows.size()) - 1 : select);
    updateButtons();
}

void DocumentWindowFrame::setMode(RegisterMode mode)
{
    m_mode = mode;
    // Entering Add closes any open line panel; modeChanged is emitted only after the buttons are
    // updated.
    if (mode == RegisterMode::Add)
        setLineMode(LineMode::Normal);
    updateButtons();
    emit modeChanged(mode);
}

void DocumentWindowFrame::setLineMode(LineMode mode)
{
    // Only a change from an open line mode to Normal calls lineClosed and returns focus to the
    // grid, so closing when already Normal does nothing more.
    const bool closing = mode == LineMode::Normal && m_lineMode != LineMode::Normal;
    m_lineMode = mode;
    m_linePanel->setVisible(mode != LineMode::Normal);
    updateButtons();
    if (closing) {
        lineClosed();
        m_grid->setFocus();
    }
}

void DocumentWindowFrame::offerDocumentDelete(bool offered)
{
    m_deleteOffered = offered;
    updateButtons();
}

void DocumentWindowFrame::addDocument()
{
    if (m_mode != RegisterMode::Normal)
        return;
    guarded([this] {
        // The position is recorded before newDocument runs, so cancel() can return to the document
        // shown before the add.
        const int before = m_position;
        if (newDocument()) {
            m_positionBeforeChange = before;
            setLineMode(LineMode::Normal);
            setMode(RegisterMode::Add);
        }
    });
}

void DocumentWindowFrame::startEdit()
{
    if (m_mode != RegisterMode::Normal)
        return;
    guarded([this] {
        if (editDocument()) {
            m_positionBeforeChange = m_position;
            setMode(RegisterMode::Edit);
        }
    });
}

void DocumentWindowFrame::save()
{
    if (m_mode == RegisterMode::Normal)
        return;
    guarded([this] {
        if (!saveDocument())
            return;
        setMode(RegisterMode::Normal);
        reloadNumbers(currentNumber());
    });
}

void DocumentWindowFrame::cancel()
{
    if (m_mode == RegisterMode::Normal)
        return;
    // Errors from cancelDocument are reported but don't stop the return to Normal. The position
    // recorded before the change is looked up in the reloaded list, and a position outside it
    // shows the last document.
    guarded([this] { cancelDocument(); });
    setMode(RegisterMode::Normal);
    setLineMode(LineMode::Normal);
    const int pos = m_positionBeforeChange;
    reloadNumbers(pos >= 0 && pos < m_numbers.size() ? m_numbers.at(pos) : QString());
}

void DocumentWindowFrame::openSearch()
{
    // Searching is offered only when no document is being added or edited.
    if (m_mode != RegisterMode::Normal)
        return;
    showPage(m_search);
    m_search->searchText()->setFocus();
}

void DocumentWindowFrame::listSearch(int choice, const QString &text, bool all)
{
    guarded([&] {
        const QList<QVariantMap> rows = searchDocuments(choice, text, all);
        m_search->setRows(rows);
        // "No Data..." appears only when Find matches nothing; an empty Show all just leaves the
        // list empty. Focus moves to the list only when there are rows.
        if (rows.isEmpty() && !all)
            Prompter::instance().info(QStringLiteral("No Data..."));
        else if (!rows.isEmpty())
            m_search->list()->setFocus();
    });
}

void DocumentWindowFrame::pickSearched(const QString &number)
{
    showMainPage();
    // A picked number missing from the reloaded list shows the last document instead.
    reloadNumbers(number);
}

void DocumentWindowFrame::withAuthority(std::function<void()> then)
{
    // Ignored while the line panel is open, with nothing queued. If the permission is already held
    // the action runs at once; otherwise it waits for granted, replacing any earlier pending
    // action.
    if (m_lineMode != LineMode::Normal)
        return;
    if (Users::documentEditPermission()) {
        then();
        return;
    }
    m_afterAuthority = std::move(then);
    m_authority->prepare();
    showPage(m_authority);
}

void DocumentWindowFrame::updateButtons()
{
    const bool normal = m_mode == RegisterMode::Normal;
    const bool onMain = m_pages->currentWidget() == m_main;
    const bool hasDocument = !m_numbers.isEmpty() && m_position >= 0;
    const bool lineIdle = m_lineMode == LineMode::Normal;
    button(AddDocument)->setEnabled(normal && onMain && lineIdle);
    button(EditDocument)->setEnabled(normal && onMain && hasDocument && lineIdle);
    button(SaveDocument)->setEnabled(!normal && onMain);
    button(CancelDocument)->setEnabled(!normal && onMain);
    // Visibility follows offerDocumentDelete, while being enabled follows the same state as Edit.
    button(DeleteDocument)->setVisible(m_deleteOffered);
    button(DeleteDocument)->setEnabled(normal && onMain && hasDocument && lineIdle);
    for (Button nav : {First, Prior, Next, Last, Refresh, Search})
        button(nav)->setEnabled(normal && onMain && lineIdle);
    for (QPushButton *p : m_printButtons)
        p->setEnabled(normal && onMain && hasDocument && lineIdle);
    // Lines are written to a stored document only: none while a new one is being written.
    const bool linesOpen = m_mode != RegisterMode::Add && hasDocument;
    m_lineButtonsBox->setVisible(linesOpen);
    // Edit and delete stay enabled on an empty grid: the kind says there is nothing to change.
    for (Button b : {AddLine, EditLine, DeleteLine})
        button(b)->setEnabled(linesOpen && lineIdle && onMain);
    for (QPushButton *b : m_extraLineButtons)
        b->setEnabled(linesOpen && lineIdle && onMain);
    // Ends by calling updateWidgets, so window fields can follow the same state changes as the
    // buttons.
    updateWidgets();
}
