/*
 * Shows the manual in a window with a toolbar, a search box with a result list, a contents tree
 * and a text browser that displays Markdown pages. Every page, title, search hit and PDF path
 * comes from m_library and is looked up in the window's language. Contents items and search
 * results carry a page name under kPageRole, and activating either one calls openPage, which
 * resolves the name to a file and loads it. The browser does not open links itself: clicks go to
 * followLink, and history changes keep the back and forward buttons in step.
 */
#include "HelpWindow.h"

#include "core/Lang.h"
#include "core/Prompter.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The item data role that holds a page name on tree and list items. Items that have none, such as
// group headers and the "nothing found" line, read back as an empty string, which every reader
// ignores.
constexpr int kPageRole = Qt::UserRole + 1;

} // namespace

HelpWindow::HelpWindow(const QString &language, const QString &manualRoot, QWidget *parent)
    : QWidget(parent)
    , m_language(language)
    , m_library(manualRoot)
{
    setObjectName(QStringLiteral("help"));
    // Lang::pickIn returns the one of its three texts that matches the window's language.
    setWindowTitle(Lang::pickIn(language, "คู่มือการใช้งาน", "Hand Book", "ປຶ້ມຄູ່ມື"));
    resize(1000, 700);

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    // Creates a button, names it, gives it a shortcut and a tooltip only when the key is not
    // empty, and appends it to the bar. The order of the calls below is therefore the
    // left-to-right order of the buttons.
    const auto button = [this, bar](const char *name, const QString &text, const QKeySequence &key) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            b->setShortcut(key);
            b->setToolTip(key.toString(QKeySequence::NativeText));
        }
        bar->addWidget(b);
        return b;
    };
    m_back =
        button("btnBack", Lang::pickIn(language, "◀ ย้อนกลับ", "◀ Back", "◀ ກັບຄືນ"), QKeySequence(Qt::ALT | Qt::Key_Left));
    m_forward = button("btnForward", Lang::pickIn(language, "ถัดไป ▶", "Forward ▶", "ຕໍ່ໄປ ▶"),
                       QKeySequence(Qt::ALT | Qt::Key_Right));
    auto *home = button("btnContents", Lang::pickIn(language, "สารบัญ", "Contents", "ສາລະບານ"),
                        QKeySequence(Qt::ALT | Qt::Key_Home));
    auto *zoomIn = button("btnZoomIn", Lang::pickIn(language, "ขยาย +", "Zoom in +", "ຂະຫຍາຍ +"), QKeySequence());
    auto *zoomOut = button("btnZoomOut", Lang::pickIn(language, "ย่อ −", "Zoom out −", "ຫຍໍ້ −"), QKeySequence());
    m_pdf = button("btnPdf", Lang::pickIn(language, "คู่มือ PDF", "PDF book", "ປຶ້ມ PDF"), QKeySequence());
    // The stretch sits between the PDF button and Close, so Close is pushed to the right end of
    // the bar.
    bar->addStretch(1);
    auto *closeButton = button("btnClose", Lang::pickIn(language, "ปิด", "Close", "ປິດ"), QKeySequence());
    layout->addLayout(bar);

    auto *split = new QSplitter(Qt::Horizontal, this);
    auto *left = new QWidget(split);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *findLabel = new QLabel(Lang::pickIn(language, "ค้นหา (Ctrl+F)", "Search (Ctrl+F)", "ຊອກຫາ (Ctrl+F)"), left);
    leftLayout->addWidget(findLabel);
    m_search = new QLineEdit(left);
    m_search->setObjectName(QStringLiteral("searchText"));
    m_search->setClearButtonEnabled(true);
    m_search->setPlaceholderText(
        Lang::pickIn(language, "พิมพ์คำแล้วกด Enter", "Type words, press Enter", "ພິມຄຳແລ້ວກົດ Enter"));
    findLabel->setBuddy(m_search);
    leftLayout->addWidget(m_search);
    m_results = new QListWidget(left);
    m_results->setObjectName(QStringLiteral("searchResults"));
    m_results->setWordWrap(true);
    // The result list stays hidden until a search with non-blank words; search() shows it.
    m_results->hide();
    // With stretch factors 1 and 2, the contents tree gets twice as much of the spare height as
    // the result list whenever both are shown.
    leftLayout->addWidget(m_results, 1);
    m_contents = new QTreeWidget(left);
    m_contents->setObjectName(QStringLiteral("contents"));
    m_contents->setHeaderHidden(true);
    m_contents->setColumnCount(1);
    leftLayout->addWidget(m_contents, 2);

    m_browser = new QTextBrowser(split);
    m_browser->setObjectName(QStringLiteral("page"));
    // Turning off the browser's own link handling sends every click to anchorClicked and so to
    // followLink, which decides between the system handler, an in-page jump and another manual
    // page.
    m_browser->setOpenLinks(false);
    split->addWidget(left);
    split->addWidget(m_browser);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    // The initial widths split the 1000-pixel window; after that, the stretch factors 1 and 3
    // share any change in width.
    split->setSizes({260, 740});
    layout->addWidget(split, 1);

    // Back and forward use the browser's own history, and historyChanged calls updateButtons, so
    // the buttons follow it.
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(home, &QPushButton::clicked, this, [this] { openPage(QStringLiteral("index")); });
    connect(zoomIn, &QPushButton::clicked, m_browser, [this] { m_browser->zoomIn(2); });
    connect(zoomOut, &QPushButton::clicked, m_browser, [this] { m_browser->zoomOut(2); });
    connect(m_pdf, &QPushButton::clicked, this, &HelpWindow::openPdf);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    connect(m_browser, &QTextBrowser::historyChanged, this, &HelpWindow::updateButtons);
    // When there is at least one hit, the first result is selected and receives focus, so a second
    // Enter opens it through the event filter. With no hits, focus stays in the search box.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (search(m_search->text()) > 0) {
            m_results->setCurrentRow(0);
            m_results->setFocus();
        }
    });
    // Emptying the box hides and clears the results, but typing does not search; only Enter does.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t.trimmed().isEmpty()) {
            m_results->clear();
            m_results->hide();
        }
    });
    connect(m_results, &QListWidget::itemActivated, this, &HelpWindow::openResult);
    // Group headers carry no page name, so activating one does nothing.
    connect(m_contents, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        const QString page = item->data(0, kPageRole).toString();
        if (!page.isEmpty())
            openPage(page);
    });

    // Keys that work wherever the focus is in this window.
    const auto shortcut = [this](const QKeySequence &key, auto slot) {
        auto *s = new QShortcut(key, this);
        // With a window shortcut context, the key works whichever child widget has focus.
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence::ZoomIn, [this] { m_browser->zoomIn(2); });
    // A second zoom-in key besides the platform's standard zoom-in sequence.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { m_browser->zoomIn(2); });
    shortcut(QKeySequence::ZoomOut, [this] { m_browser->zoomOut(2); });
    shortcut(QKeySequence::Find, [this] {
        m_search->setFocus();
        m_search->selectAll();
    });
    shortcut(QKeySequence(Qt::Key_Escape), [this] { close(); });
    // The filter lets Enter and Escape in the result list act as described in eventFilter.
    m_results->installEventFilter(this);

    // Steps in order: fill the contents; enable the PDF button only if the file exists; load the
    // index page; and only then set the back and forward buttons, which start disabled because the
    // history holds a single page.
    buildContents();
    m_pdf->setEnabled(QFileInfo::exists(m_library.pdfFile(m_language)));
    openPage(QStringLiteral("index"));
    updateButtons();
    m_contents->setFocus();
}

void HelpWindow::buildContents()
{
    m_contents->clear();
    // The root item is the index page itself, with the title the library gives it.
    auto *top = new QTreeWidgetItem(m_contents, {m_library.title(m_language, QStringLiteral("index"))});
    top->setData(0, kPageRole, QStringLiteral("index"));
    QTreeWidgetItem *group = nullptr;
    QString groupName;
    for (const ManualLibrary::Entry &e : m_library.contents(m_language)) {
        QTreeWidgetItem *parent = top;
        if (!e.group.isEmpty()) {
            // A new group node is made whenever the group name differs from the last one seen, and
            // entries without a group neither close nor reset it. So the groups A, A, B, A produce
            // the nodes A, B, A, while A, (none), A keep both A entries under one node.
            if (!group || e.group != groupName) {
                group = new QTreeWidgetItem(top, {e.group});
                groupName = e.group;
            }
            parent = group;
        }
        auto *item = new QTreeWidgetItem(parent, {e.title});
        item->setData(0, kPageRole, e.page);
        item->setToolTip(0, e.title);
    }
    m_contents->expandAll();
    m_contents->setCurrentItem(top);
}

bool HelpWindow::openPage(const QString &page)
{
    // An empty file name means the page is not found. A message naming the page and the root
    // (shown as "-" when the root is empty) is displayed, and false is returned so followLink
    // skips the fragment jump.
    const QString file = m_library.pageFile(m_language, page);
    if (file.isEmpty()) {
        m_browser->setMarkdown(
            Lang::pickIn(m_language, "# ไม่พบคู่มือ\n\nไม่มีหน้า `%1` ในโฟลเดอร์คู่มือ `%2`",
                         "# The manual was not found\n\nThere is no page `%1` in the manual folder `%2`.",
                         "# ບໍ່ພົບຄູ່ມື\n\nບໍ່ມີໜ້າ `%1` ໃນໂຟນເດີຄູ່ມື `%2`")
                .arg(page, m_library.root().isEmpty() ? QStringLiteral("-") : m_library.root()));
        return false;
    }
    // Loading through setSource records the page in the browser's history, which emits
    // historyChanged.
    m_browser->setSource(QUrl::fromLocalFile(file), QTextDocument::MarkdownResource);
    return true;
}

QString HelpWindow::currentFile() const
{
    return m_browser->source().toLocalFile();
}

QString HelpWindow::currentPage() const
{
    const QString file = currentFile();
    // completeBaseName removes only the last suffix: "sales.md" gives "sales" and "a.b.md" gives
    // "a.b". No source means an empty page name.
    return file.isEmpty() ? QString() : QFileInfo(file).completeBaseName();
}

void HelpWindow::followLink(const QUrl &url)
{
    // Web and mail links are handed to the system's default handler and never shown in the
    // browser.
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")
        || url.scheme() == QLatin1String("mailto")) {
        QDesktopServices::openUrl(url);
        return;
    }
    const QString target = url.isRelative() ? url.toString()
                                            : QFileInfo(url.toLocalFile()).fileName()
                                                  + (url.hasFragment() ? u'#' + url.fragment() : QString());
    if (target.startsWith(u'#')) {
        m_browser->scrollToAnchor(target.mid(1));
        return;
    }
    // pageOfLink maps the target to a page name; an empty result, or a page that fails to open,
    // leaves the current page as it is.
    const QString page = ManualLibrary::pageOfLink(target);
    if (!page.isEmpty() && openPage(page)) {
        if (url.hasFragment())
            m_browser->scrollToAnchor(url.fragment());
    }
}

int HelpWindow::search(const QString &words)
{
    // Each call starts from an empty list; every hit shows its title, a line break and its
    // excerpt, and carries its page under kPageRole.
    m_results->clear();
    const QList<ManualLibrary::Hit> hits = m_library.search(m_language, words);
    for (const ManualLibrary::Hit &h : hits) {
        auto *item = new QListWidgetItem(h.title + QLatin1Char('\n') + h.excerpt, m_results);
        item->setData(kPageRole, h.page);
        item->setToolTip(h.excerpt);
    }
    if (hits.isEmpty() && !words.trimmed().isEmpty()) {
        auto *item = new QListWidgetItem(Lang::pickIn(m_language, "ไม่พบคำนี้", "Nothing found", "ບໍ່ພົບຄຳນີ້"), m_results);
        // Without flags the "nothing found" line cannot be selected or activated. It is not
        // counted in the value returned, so the Enter handler does not move focus onto it.
        item->setFlags(Qt::NoItemFlags);
    }
    // The list is visible exactly when the words are not blank, even if the only line is "nothing
    // found".
    m_results->setVisible(!words.trimmed().isEmpty());
    return int(hits.size());
}

void HelpWindow::openResult()
{
    QListWidgetItem *item = m_results->currentItem();
    if (!item)
        return;
    const QString page = item->data(kPageRole).toString();
    if (page.isEmpty())
        return;
    openPage(page);
    // The words found are marked on the page.
    const QStringList terms = m_search->text().simplified().split(u' ', Qt::SkipEmptyParts);
    if (!terms.isEmpty())
        m_browser->find(terms.first());
}

void HelpWindow::openPdf()
{
    const QString pdf = m_library.pdfFile(m_language);
    // The || short-circuits, so openUrl is not tried for a missing file. A missing file and a
    // failed open both show the same message with the path.
    if (!QFileInfo::exists(pdf) || !QDesktopServices::openUrl(QUrl::fromLocalFile(pdf))) {
        Prompter::instance().info(
            Lang::pickIn(m_language, "เปิดไฟล์คู่มือไม่ได้: ", "The book cannot be opened: ", "ເປີດໄຟລ໌ຄູ່ມືບໍ່ໄດ້: ") + pdf);
    }
}

void HelpWindow::updateButtons()
{
    // Each button follows its own direction of the browser's history.
    m_back->setEnabled(m_browser->isBackwardAvailable());
    m_forward->setEnabled(m_browser->isForwardAvailable());
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on a result opens it; Escape goes back to the search words.
    if (watched == m_results && event->type() == QEvent::KeyPress) {
        // Only key presses in the result list are handled here; all other events go on to
        // QWidget's filter. Returning true stops the list from also handling the key.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openResult();
            return true;
        }
        if (key == Qt::Key_Escape) {
            m_search->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
