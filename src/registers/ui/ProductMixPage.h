#pragma once

#include <QHash>
#include <QList>
#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;

// The product register's mixed-sale page: the mixed-sale group of the product and the prices
// of its three quantity steps.
class ProductMixPage : public QWidget
{
    Q_OBJECT
public:
    explicit ProductMixPage(QWidget *parent = nullptr);

    QComboBox *groupList() const { return m_group; }
    QLineEdit *priceEdit(int step) const { return m_prices.at(step); }
    QLabel *quantityCaption(int step) const { return m_quantities.at(step); }
    // The caption labels by caption key (the register sets their texts).
    const QHash<QString, QLabel *> &captions() const { return m_captions; }
    // The fields that follow the register's mode.
    QList<QWidget *> fields() const;

signals:
    void backRequested();

private:
    QComboBox *m_group = nullptr;
    std::array<QLabel *, 3> m_quantities{};
    std::array<QLineEdit *, 3> m_prices{};
    QHash<QString, QLabel *> m_captions;
};
