/*
 * Builds a paged grid of tool buttons, one per quick-button code, each emitting sell with its own
 * code when clicked. The constructor splits the buttons over QStackedWidget pages of perPage each,
 * laid out across the given columns, and showPage switches the page and its caption. setFaces
 * labels every button from its face (a picture when one loads, text otherwise), works out which
 * buttons are in use and passes that list to arrange. arrange then hides unused buttons on a
 * single-page panel, packs the rest and narrows the panel's fixed width. firstOfPage and
 * shownCount read the visibility that arrange leaves behind.
 */
#include "QuickButtonsPanel.h"

#include "core/Lang.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

QuickButtonsPanel::QuickButtonsPanel(QWidget *parent, int count, int perPage, int columns)
    : QWidget(parent)
    , m_perPage(qMax(1, perPage))
    , m_columns(qMax(1, columns))
{
    setObjectName(QStringLiteral("quickButtons"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lblButtonPage"));
    m_caption->setAlignment(Qt::AlignCenter);
    QFont f = m_caption->font();
    f.setBold(true);
    m_caption->setFont(f);
    v->addWidget(m_caption);
    m_pages = new QStackedWidget(this);
    v->addWidget(m_pages, 1);

    QGridLayout *grid = nullptr;
    // Clamping keeps at least one button, so at least one page exists for showPage(0) below. It
    // also keeps codeOf from being asked for an index at or past QuickButtonsTable::Count.
    count = qBound(1, count, QuickButtonsTable::Count);
    for (int i = 0; i < count; ++i) {
        // A new page starts every perPage buttons, and grid then points at that page's layout for
        // the buttons that follow. For example, 20 buttons with perPage 10 open pages at i = 0 and
        // i = 10.
        if (i % m_perPage == 0) {
            auto *page = new QWidget(m_pages);
            page->setObjectName(QStringLiteral("buttonPage%1").arg(i / m_perPage + 1));
            grid = new QGridLayout(page);
            grid->setContentsMargins(0, 0, 0, 0);
            grid->setSpacing(3);
            m_pages->addWidget(page);
        }
        // The last widget in the stack is the page this button's grid belongs to.
        auto *b = new QToolButton(m_pages->widget(m_pages->count() - 1));
        const QString code = QuickButtonsTable::codeOf(i);
        b->setObjectName(QStringLiteral("btnQuick%1").arg(code));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        b->setMinimumSize(80, 48);
        b->setFocusPolicy(Qt::StrongFocus);
        // The 1-based position is the label until setFaces gives the button a name.
        b->setText(QString::number(i + 1));
        // The code is captured by value, so each button keeps emitting its own code.
        connect(b, &QToolButton::clicked, this, [this, code] { emit sell(code); });
        const int onPage = i % m_perPage;
        // The cell comes from the position on the page: button 13 with perPage 10 and four columns
        // is at onPage 3, which is row 0, column 3.
        grid->addWidget(b, onPage / columns, onPage % columns);
        m_buttons.append(b);
    }
    // The caption, which names the page and its function key, only matters when there is more than
    // one page to switch between.
    m_caption->setVisible(pageCount() > 1);
    showPage(0);
}

int QuickButtonsPanel::pageCount() const
{
    return m_pages->count();
}

int QuickButtonsPanel::currentPage() const
{
    return m_pages->currentIndex();
}

void QuickButtonsPanel::showPage(int page)
{
    // An out-of-range page is ignored, so asking a one-page panel for page 1 changes nothing.
    if (page < 0 || page >= pageCount())
        return;
    m_pages->setCurrentIndex(page);
    // F6 shows the first page, F7 the second.
    m_caption->setText(QStringLiteral("%1 (F%2)").arg(page + 1).arg(page + 6));
}

QToolButton *QuickButtonsPanel::firstOfPage() const
{
    // The scan starts at the first index of the current page and stops at the end of the page or
    // of the list, whichever comes first. Page 1 with perPage 10 scans indexes 10 to 19.
    const int first = currentPage() * m_perPage;
    for (int i = first; i < qMin(first + m_perPage, int(m_buttons.size())); ++i) {
        if (!m_buttons.at(i)->isHidden())
            return m_buttons.at(i);
    }
    // When every button on the page is hidden, the first one is returned anyway. QList::value
    // gives nullptr if that index is past the list.
    return m_buttons.value(first);
}

int QuickButtonsPanel::shownCount() const
{
    // A hidden panel counts as showing nothing, even though its buttons are not hidden themselves.
    if (isHidden())
        return 0;
    int n = 0;
    for (QToolButton *b : m_buttons)
        n += b->isHidden() ? 0 : 1;
    return n;
}

void QuickButtonsPanel::arrange(const QList<bool> &used)
{
    // Only a panel of one page narrows; the paged panel keeps its fixed places.
    if (pageCount() != 1)
        return;
    auto *grid = qobject_cast<QGridLayout *>(m_pages->widget(0)->layout());
    if (!grid)
        return;
    // The full width is taken once, on the first arrange and before setFixedWidth changes it, so
    // repeated calls never narrow an already narrowed width.
    if (m_fullWidth < 0)
        m_fullWidth = maximumWidth() < QWIDGETSIZE_MAX ? maximumWidth() : sizeHint().width();
    const int inUse = int(used.count(true));
    const bool all = inUse == int(m_buttons.size());
    // Rows are counted from all buttons, and the columns needed round inUse over those rows
    // upward. With 28 buttons and 4 columns there are 7 rows, so 9 buttons in use need ceil(9/7) =
    // 2 columns.
    const int rows = (int(m_buttons.size()) + m_columns - 1) / m_columns;
    const int columns = all ? m_columns : qBound(1, (inUse + rows - 1) / rows, m_columns);
    for (QToolButton *b : m_buttons)
        grid->removeWidget(b);
    int place = 0;
    for (int i = 0; i < m_buttons.size(); ++i) {
        QToolButton *b = m_buttons.at(i);
        // used.value(i) is false for indexes past the end of the list, so missing entries count as
        // unused.
        const bool show = all || used.value(i);
        b->setVisible(show);
        if (!show)
            continue;
        grid->addWidget(b, place / columns, place % columns);
        ++place;
    }
    // The buttons keep their height when fewer rows are filled.
    for (int r = 0; r < rows; ++r) {
        grid->setRowMinimumHeight(r, 48);
        grid->setRowStretch(r, 1);
    }
    const int spacing = grid->horizontalSpacing();
    // Each button keeps the width it had with every column filled. With a full width of 400,
    // spacing 3 and 4 columns, a button is (400 - 9) / 4 = 97 wide, so 2 columns give 2 * 97 + 3 =
    // 197.
    const int buttonWidth = (m_fullWidth - (m_columns - 1) * spacing) / m_columns;
    setFixedWidth(columns * buttonWidth + (columns - 1) * spacing);
    setVisible(inUse > 0);
}

void QuickButtonsPanel::setFaces(const QList<QuickButtonFace> &faces)
{
    QList<bool> used;
    for (int i = 0; i < m_buttons.size(); ++i) {
        QToolButton *b = m_buttons.at(i);
        // A face missing from the list is default-constructed, so its label is empty and the
        // button counts as unused.
        const QuickButtonFace face = faces.value(i);
        QString name = face.label.trimmed();
        // A button is in use only when its trimmed label is non-empty and is not the table's empty
        // label.
        used << (!name.isEmpty() && name != QuickButtonsTable::emptyLabel());
        if (name == QuickButtonsTable::emptyLabel())
            name = Lang::pick(name, QStringLiteral("Empty"), QStringLiteral("ວ່າງ"));
        const QString text = name.isEmpty() ? QString::number(i + 1) : QStringLiteral("%1  %2").arg(i + 1).arg(name);
        b->setToolTip(text);
        QPixmap picture;
        if (!face.picture.isEmpty())
            picture.load(face.picture);
        // A button falls back to text when it has no picture path or the file does not load.
        if (picture.isNull()) {
            b->setIcon(QIcon());
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            b->setText(text);
        } else {
            b->setIcon(QIcon(picture));
            b->setIconSize(QSize(72, 40));
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            b->setText(text);
        }
    }
    // The layout is rebuilt only after every face is set, because arrange needs the whole in-use
    // list.
    arrange(used);
}
