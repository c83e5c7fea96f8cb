#pragma once

#include <QStringList>
#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class QWidget;
struct ProductShown;

// The lots of the product on the register's detail page: the default lot (a list of the lots
// received), the balance of all lots and of the default lot, and a line about the lot.
class ProductLotBox
{
public:
    // Makes the default-lot list on `page`; the register adds it to its fields.
    explicit ProductLotBox(QWidget *page);

    // Puts the balances, the list and the lot line into `grid` from `row` on (columns 0 to 3),
    // each after its caption; a quantity is followed by a unit label.
    void addTo(QGridLayout *grid, int &row, const std::function<QLabel *(const char *)> &caption,
               const std::function<QLabel *()> &unitLabel);

    // The lots in the list, `current` chosen (put first when it is not among them).
    void setLots(const QStringList &lots, const QString &current);
    // The balances and the lot line of a shown product.
    void show(const ProductShown &shown);
    // No balances (and, with `lotLine`, no lot line either).
    void clear(bool lotLine);

    QComboBox *list() const { return m_list; }
    QLabel *allLotBalance() const { return m_allLot; }
    QLabel *lotBalance() const { return m_lotBalance; }
    QLabel *lotBalanceCaption() const { return m_lotBalanceCaption; }
    QLabel *lotCaption() const { return m_lotCaption; }

private:
    QWidget *m_page = nullptr;
    QComboBox *m_list = nullptr;
    QLabel *m_allLot = nullptr;
    QLabel *m_lotBalance = nullptr;
    QLabel *m_lotBalanceCaption = nullptr;
    QLabel *m_lotCaption = nullptr;
};
