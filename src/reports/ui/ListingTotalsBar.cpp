/*
 * Builds right-aligned caption and value label pairs in a given layout and later writes money
 * values into them in caption order.
 */
#include "reports/ui/ListingTotalsBar.h"

#include "core/FormatFloat.h"

#include <QHBoxLayout>
#include <QLabel>

ListingTotalsBar::ListingTotalsBar(QHBoxLayout *layout, QWidget *parent, const QStringList &captions)
{
    // The stretch pushes every pair to the right end of the line.
    layout->addStretch(1);
    for (int i = 0; i < captions.size(); ++i) {
        auto *c = new QLabel(captions.at(i), parent);
        auto *v = new QLabel(QStringLiteral("0.00"), parent);
        // Value labels are named total0, total1 and so on, in caption order.
        v->setObjectName(QStringLiteral("total%1").arg(i));
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setFrameShape(QFrame::StyledPanel);
        v->setMinimumWidth(110);
        layout->addWidget(c);
        layout->addWidget(v);
        layout->addSpacing(8);
        m_values << v;
    }
}

void ListingTotalsBar::setValues(const QList<Money> &values)
{
    for (int i = 0; i < m_values.size(); ++i)
        m_values.at(i)->setText(FormatFloat(QStringLiteral("###,###,##0.00"), values.value(i)));
}

QStringList ListingTotalsBar::texts() const
{
    QStringList out;
    for (QLabel *l : m_values)
        out << l->text();
    return out;
}
