#pragma once

#include "rows/ProductLookUp.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <utility>

class DocumentLinesModel;
class QBoxLayout;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableView;

// The product part of a document's line panel: the look-up field and its "by" choice, the side
// list that shows the products, the lots of the line's product or the prices paid for it
// before, and the product's picture. The line panel places the parts in its own layout, reads
// through its session and decides what a chosen product, lot or price does.
class ProductPanel : public QObject
{
    Q_OBJECT
public:
    enum class Side {
        Pages, // a page each: the product grid, the lot list, the old prices with Use and Cancel
        OneList, // one titled list shows all three
    };
    enum class Showing { Products, Lots, OldPrices };
    enum class Balance {
        Field, // a read-only field (the line panel puts its caption before it)
        Captioned, // a label that says "Balance : " before the quantity
    };

    struct Options
    {
        Side side = Side::Pages;
        // Object names of the look-up field and of its "by" choice.
        QString lookUpName;
        QString byName;
        // The captions of the code and name columns (the "by" choice and the product grid).
        QString codeCaption;
        QString nameCaption;
        // The "by" choice takes the focus only by click (Enter goes from field to field).
        bool byClickFocus = false;
        // A 90 x 90 picture of the product (picture()).
        bool picture = false;
        // How the product's balance is shown, and the object name of its widget.
        Balance balance = Balance::Field;
        QString balanceName;
        // The products, ordered by the column; reads may throw (the choice is guarded).
        std::function<QList<QVariantMap>(ProductLookUp::By)> products;
    };

    ProductPanel(Options options, QObject *parent);

    QLineEdit *lookUp() const { return m_lookUp; }
    QComboBox *lookUpBy() const { return m_lookUpBy; }
    QLabel *picture() const { return m_picture; }
    QWidget *balance() const { return m_balance; }
    // The column the look-up searches.
    ProductLookUp::By by() const;
    // Puts the side list into `layout` (one list: stretch 1).
    void addSideTo(QBoxLayout *layout);

    Showing showing() const;
    // The products again: the grid (read once, when it is still empty) or the list (read again
    // in the order of the "by" choice).
    void showProducts();
    // The lots, `current` chosen; a grid panel gives the lot list the focus and chooses the first
    // lot when `current` is not among them.
    void showLots(const QStringList &lots, const QString &current);
    // The prices paid before, each as shown and as typed; the list takes the focus.
    void showOldPrices(const QList<std::pair<QString, QString>> &prices);
    // The balance, a quantity as the line panel writes it; nothing shown once cleared.
    void showBalance(const QString &quantity);
    void clearBalance();
    // The picture of the product (picture/<code>.jpg, else picture/temp.jpg, in the program folder).
    void showPicture(const QString &code);

signals:
    // Enter or a double click on a product of the list.
    void productChosen(const QString &code);
    // Enter or a click on a lot.
    void lotChosen(const QString &lot);
    // An old price used: its typed text (empty when none was chosen); the products show again.
    void oldPriceChosen(const QString &typed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPages();
    void buildOneList();
    void selectListed(const QString &typed);
    void choose();
    void useOldPrice();
    QListWidget *lotList() const;
    QListWidget *oldPriceList() const;

    Options m_options;
    Showing m_showing = Showing::Products; // one list: what it shows
    QLineEdit *m_lookUp{};
    QComboBox *m_lookUpBy{};
    QLabel *m_picture{};
    QWidget *m_balance{};
    // Pages
    QStackedWidget *m_stack{};
    QTableView *m_productGrid{};
    DocumentLinesModel *m_productModel{};
    QListWidget *m_lotList{}, *m_oldPriceList{};
    QGroupBox *m_oldPricePage{};
    QPushButton *m_useOldPrice{}, *m_cancelOldPrice{};
    // One list
    QLabel *m_pickTitle{};
    QListWidget *m_pickList{};
};
