/*
 * Builds and fills the lot widgets of the product detail page. The constructor makes only the
 * default-lot list, so the register can add it as a field early. addTo then makes the labels and
 * lays everything out. setLots, show and clear fill or empty the widgets; show and clear use
 * labels made by addTo, so addTo must run first.
 */
#include "registers/ui/ProductLotBox.h"

#include "registers/ProductRegister.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

ProductLotBox::ProductLotBox(QWidget *page)
    : m_page(page)
{
    m_list = new QComboBox(page);
    m_list->setObjectName(QStringLiteral("cbLotDefault"));
}

void ProductLotBox::addTo(QGridLayout *grid, int &row, const std::function<QLabel *(const char *)> &caption,
                          const std::function<QLabel *()> &unitLabel)
{
    m_allLot = new QLabel(m_page);
    m_allLot->setObjectName(QStringLiteral("lblAllLot"));
    m_lotBalance = new QLabel(m_page);
    m_lotBalance->setObjectName(QStringLiteral("lblLotBalance"));
    m_lotBalanceCaption = new QLabel(m_page);
    m_lotBalanceCaption->setObjectName(QStringLiteral("lblLotBalanceCaption"));
    // Only the two balances get the sunken right-aligned look; the captions stay plain labels.
    for (QLabel *l : {m_allLot, m_lotBalance}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    // Three grid rows hold the all-lot balance, the default-lot balance and the list, and a fourth
    // spanning all four columns holds the lot line. row ends one past the last used row.
    grid->addWidget(caption("allLot"), row, 0);
    grid->addWidget(m_allLot, row, 2);
    grid->addWidget(unitLabel(), row++, 3);
    grid->addWidget(caption("oneLot"), row, 0);
    grid->addWidget(m_lotBalanceCaption, row, 1);
    grid->addWidget(m_lotBalance, row, 2);
    grid->addWidget(unitLabel(), row++, 3);
    grid->addWidget(caption("lotDefault"), row, 0);
    grid->addWidget(m_list, row++, 1, 1, 2);
    m_lotCaption = new QLabel(m_page);
    m_lotCaption->setObjectName(QStringLiteral("lblLotCaption"));
    grid->addWidget(m_lotCaption, row++, 0, 1, 4);
}

void ProductLotBox::setLots(const QStringList &lots, const QString &current)
{
    m_list->clear();
    m_list->addItems(lots);
    // A current lot not in the list is inserted at the top and chosen, so entry still reads the
    // stored default on save. An empty list with an empty current gives a single empty item.
    int i = m_list->findText(current);
    if (i < 0) {
        m_list->insertItem(0, current);
        i = 0;
    }
    m_list->setCurrentIndex(i);
}

void ProductLotBox::show(const ProductShown &shown)
{
    m_allLot->setText(shown.allLotBalance);
    m_lotBalance->setText(shown.lotBalance);
    m_lotBalanceCaption->setText(shown.lotBalanceCaption);
    m_lotCaption->setText(shown.lotCaption);
}

void ProductLotBox::clear(bool lotLine)
{
    for (QLabel *l : {m_allLot, m_lotBalance, m_lotBalanceCaption})
        l->clear();
    // With lotLine false the lot line keeps its text, while the three balance labels are always
    // emptied.
    if (lotLine)
        m_lotCaption->clear();
}
