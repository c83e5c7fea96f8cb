/*
 * Builds the mixed-sale page: a group list, three rows of quantity caption, price caption and
 * price edit, and a back button that only emits backRequested. Caption labels start empty and are
 * kept by key for the register to fill. fields lists the group and price widgets the register adds
 * to its mode handling.
 */
#include "registers/ui/ProductMixPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ProductMixPage::ProductMixPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pageMix"));
    auto *box = new QGroupBox(QStringLiteral("การขายแบบคละชิ้น /  ขายแบบมีโปรโมชั่น"), this);
    auto *grid = new QGridLayout(box);
    // Names the label lbl_ plus its key and records it in m_captions; a repeated key would replace
    // the earlier label in the hash.
    auto caption = [this, box](const QString &key) {
        auto *l = new QLabel(box);
        l->setObjectName(QStringLiteral("lbl_") + key);
        m_captions.insert(key, l);
        return l;
    };
    m_group = new QComboBox(box);
    m_group->setObjectName(QStringLiteral("cbProMix"));
    grid->addWidget(caption(QStringLiteral("mixGroup")), 0, 0);
    grid->addWidget(m_group, 0, 1);
    // Step i sits on grid row i + 1 under the group row, and object names count from 1, so step 0
    // is lblMixQty1 and edPriceMix1.
    for (int i = 0; i < 3; ++i) {
        m_quantities[i] = new QLabel(box);
        m_quantities[i]->setObjectName(QStringLiteral("lblMixQty%1").arg(i + 1));
        m_prices[i] = new QLineEdit(box);
        m_prices[i]->setObjectName(QStringLiteral("edPriceMix%1").arg(i + 1));
        m_prices[i]->setMaxLength(16);
        m_prices[i]->setAlignment(Qt::AlignRight);
        grid->addWidget(m_quantities[i], i + 1, 0);
        grid->addWidget(caption(QStringLiteral("mixPrice%1").arg(i + 1)), i + 1, 1);
        grid->addWidget(m_prices[i], i + 1, 2);
    }
    auto *back = new QPushButton(QStringLiteral("กลับ"), this);
    back->setObjectName(QStringLiteral("btnMixBack"));
    back->setAutoDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(back, 0, Qt::AlignLeft);
    layout->addStretch(1);
    connect(back, &QPushButton::clicked, this, &ProductMixPage::backRequested);
}

QList<QWidget *> ProductMixPage::fields() const
{
    return {m_group, m_prices[0], m_prices[1], m_prices[2]};
}
