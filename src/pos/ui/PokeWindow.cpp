/*
 * A dialog with one large button; each click asks CashDrawer to open the drawer and shows the
 * message for the outcome in the prompter.
 */
#include "PokeWindow.h"

#include "core/Lang.h"
#include "core/Prompter.h"
#include "pos/CashDrawer.h"

#include <QPushButton>
#include <QVBoxLayout>

PokeWindow::PokeWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("poke"));
    setWindowTitle(Lang::pick(QStringLiteral("เปิดลิ้นชักเก็บเงิน"), QStringLiteral("Open CashDrawer")));
    m_open = new QPushButton(QStringLiteral("Open Cashdrawer"), this);
    m_open->setObjectName(QStringLiteral("btnOpen"));
    m_open->setMinimumSize(320, 120);
    QFont f = m_open->font();
    f.setPointSize(20);
    f.setBold(true);
    m_open->setFont(f);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(m_open);
    connect(m_open, &QPushButton::clicked, this, &PokeWindow::openDrawer);
}

void PokeWindow::openDrawer()
{
    // Leaves the choice of port to CashDrawer's WindowHighestPort mode, and the outcome it returns
    // picks the message.
    const CashDrawer::Outcome o = CashDrawer::open(CashDrawer::WindowHighestPort);
    Prompter::instance().info(CashDrawer::windowMessage(o));
}
