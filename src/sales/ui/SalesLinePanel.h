#pragma once

#include "sales/SalesDocumentSession.h"

#include <QWidget>
#include <optional>

class DocumentLinesModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableView;

// The line panel of the sales-document window: the product look-up and its list, the line's
// fields, the lot list, the old prices and the product's picture. It keeps the draft of the
// line being written; the session decides everything.
class SalesLinePanel : public QWidget
{
    Q_OBJECT
public:
    // `header` is the open document (the customer's discount, group and code).
    SalesLinePanel(SalesDocumentSession &session, const SalesHeader &header, QWidget *parent = nullptr);

    // Empties the fields for a new line and puts the focus in the look-up.
    void startNew();
    // Shows the stored line `line` for a change.
    void startEdit(const SalesLine &line);
    // The draft with what is typed in the fields.
    const SalesLineDraft &readDraft();
    // After a refused line: the focus goes to the field at fault.
    void focusFault(const SalesDocumentSession::LineResult &result);
    // After an added line: the panel stays open, empty, for the next one.
    void clearForNext();
    // The panel was closed.
    void closed();

signals:
    // Enter in the last field of the line: the window accepts it.
    void acceptRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void lookUpEntered();
    void loadProduct(const SalesProduct &product);
    void loadListed(int row);
    void showDraft();
    void quantityEntered();
    void toggleLots();
    void pickLot(const QString &lot);
    void showOldPrices();
    void useOldPrice();
    void showProductPicture(const QString &code);

    SalesDocumentSession &m_session;
    const SalesHeader &m_header;
    SalesLineDraft m_draft;
    std::optional<SalesProduct> m_product;

    QLineEdit *m_lookUp{}, *m_proNo{}, *m_proName{}, *m_freeName{}, *m_qty{}, *m_unit{}, *m_price{}, *m_lineDiscount{},
        *m_lot{}, *m_attrib2{}, *m_cost{}, *m_balance{};
    QComboBox *m_lookUpBy{};
    QLabel *m_stockMarker{}, *m_picture{};
    QPushButton *m_lotButton{}, *m_oldPriceButton{}, *m_useOldPrice{}, *m_cancelOldPrice{};
    QStackedWidget *m_side{};
    QTableView *m_productList{};
    DocumentLinesModel *m_productModel{};
    QListWidget *m_lotList{}, *m_oldPriceList{};
    QWidget *m_oldPricePage{};
};
