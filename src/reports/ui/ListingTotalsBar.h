#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>
#include <QStringList>

class QHBoxLayout;
class QLabel;
class QWidget;

// The totals line under a listing's grid: caption and value pairs, values "###,###,##0.00",
// "0.00" until a run gives figures.
class ListingTotalsBar
{
public:
    ListingTotalsBar(QHBoxLayout *layout, QWidget *parent, const QStringList &captions);
    void setValues(const QList<Money> &values);
    QLabel *value(int i) const { return m_values.value(i); }
    QStringList texts() const;

private:
    QList<QLabel *> m_values;
};
