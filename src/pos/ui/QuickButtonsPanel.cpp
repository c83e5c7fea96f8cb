#include "QuickButtonsPanel.h"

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
    count = qBound(1, count, QuickButtonsTable::Count);
    for (int i = 0; i < count; ++i) {
        if (i % m_perPage == 0) {
            auto *page = new QWidget(m_pages);
            page->setObjectName(QStringLiteral("buttonPage%1").arg(i / m_perPage + 1));
            grid = new QGridLayout(page);
            grid->setContentsMargins(0, 0, 0, 0);
            grid->setSpacing(3);
            m_pages->addWidget(page);
        }
        auto *b = new QToolButton(m_pages->widget(m_pages->count() - 1));
        const QString code = QuickButtonsTable::codeOf(i);
        b->setObjectName(QStringLiteral("btnQuick%1").arg(code));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        b->setMinimumSize(80, 48);
        b->setFocusPolicy(Qt::StrongFocus);
        b->setText(QString::number(i + 1));
        connect(b, &QToolButton::clicked, this, [this, code] { emit sell(code); });
        const int onPage = i % m_perPage;
        grid->addWidget(b, onPage / columns, onPage % columns);
        m_buttons.append(b);
    }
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
    if (page < 0 || page >= pageCount())
        return;
    m_pages->setCurrentIndex(page);
    // F6 shows the first page, F7 the second.
    m_caption->setText(QStringLiteral("%1 (F%2)").arg(page + 1).arg(page + 6));
}

QToolButton *QuickButtonsPanel::firstOfPage() const
{
    return m_buttons.value(currentPage() * m_perPage);
}

void QuickButtonsPanel::setFaces(const QList<QuickButtonFace> &faces)
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        QToolButton *b = m_buttons.at(i);
        const QuickButtonFace face = faces.value(i);
        const QString name = face.label.trimmed();
        const QString text = name.isEmpty() ? QString::number(i + 1) : QStringLiteral("%1  %2").arg(i + 1).arg(name);
        b->setToolTip(text);
        QPixmap picture;
        if (!face.picture.isEmpty())
            picture.load(face.picture);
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
}
