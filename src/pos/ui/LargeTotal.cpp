/*
 * The widget keeps its display values in a LargeTotalState, and every setter updates that state
 * and then calls refresh to push the four formatted texts into the labels. Painting fills the
 * whole widget with the background picture when one has loaded, or else with plain blue or black.
 * The total label carries its own matching background colour through its palette.
 */
#include "LargeTotal.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>

namespace {

QLabel *smallText(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    QPalette p = l->palette();
    // White text, so the small captions can be read on the dark background.
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    QFont f = l->font();
    f.setPointSize(10);
    l->setFont(f);
    return l;
}

} // namespace

LargeTotal::LargeTotal(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("largeTotal"));
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("lblTotal"));
    m_total->setAlignment(Qt::AlignCenter);
    m_total->setAutoFillBackground(true);
    QFont f = m_total->font();
    f.setPointSize(48);
    f.setBold(true);
    m_total->setFont(f);
    m_bill = smallText(this, QStringLiteral("lblBillNo"));
    m_held = smallText(this, QStringLiteral("lblHeld"));
    m_lines = smallText(this, QStringLiteral("lblLines"));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->addWidget(m_bill, 0, 0);
    grid->addWidget(m_held, 0, 1, Qt::AlignHCenter);
    grid->addWidget(m_lines, 0, 2, Qt::AlignRight);
    grid->addWidget(m_total, 1, 0, 1, 3);
    // The total row takes all the extra height, while the caption row keeps its natural size.
    grid->setRowStretch(1, 1);
    // Leaves room for the 48-point figures plus 30 pixels for the caption row and the margins.
    setMinimumHeight(m_total->sizeHint().height() + 30);
    // Sets the palette before the first paint; refresh then fills the labels from the state as it
    // was constructed.
    setBlue(false);
    refresh();
}

void LargeTotal::setBackgroundPicture(const QString &fileName)
{
    // The state resolves the name to a path; an empty path leaves a null image, so painting falls
    // back to the solid colour.
    m_backgroundPath = LargeTotalState::backgroundFile(fileName);
    m_background = m_backgroundPath.isEmpty() ? QImage() : QImage(m_backgroundPath);
    update();
}

void LargeTotal::setBlue(bool blue)
{
    m_blue = blue;
    QPalette p = m_total->palette();
    // Only the total label's background changes here, and the widget's own fill follows m_blue at
    // the paint that update schedules.
    p.setColor(QPalette::Window, blue ? QColor(Qt::blue) : QColor(Qt::black));
    p.setColor(QPalette::WindowText, Qt::white);
    m_total->setPalette(p);
    update();
}

void LargeTotal::setTotal(Money net)
{
    m_state.setTotal(net);
    refresh();
}

void LargeTotal::setBillNumber(const QString &number)
{
    m_state.setBillNumber(number);
    refresh();
}

void LargeTotal::setHeldBill(const QString &number)
{
    m_state.setHeldBill(number);
    refresh();
}

void LargeTotal::setLineCount(int lines)
{
    m_state.setLineCount(lines);
    refresh();
}

void LargeTotal::reset()
{
    m_state.reset();
    refresh();
}

void LargeTotal::refresh()
{
    m_total->setText(m_state.totalText());
    m_bill->setText(m_state.billText());
    m_held->setText(m_state.heldText());
    m_lines->setText(m_state.lineText());
}

void LargeTotal::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_background.isNull())
        p.fillRect(rect(), m_blue ? QColor(Qt::blue) : QColor(Qt::black));
    else
        p.drawImage(rect(), m_background);
}
