#pragma once

#include "sales/SalesDocumentSession.h"

#include <QWidget>
#include <optional>

class ProductPanel;
class QLabel;
class QLineEdit;
class QPushButton;

// The line panel of the sales-document window: the line's fields around the product part
// (ProductPanel: look-up, product grid, lots, old prices, picture). It keeps the draft of the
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

private:
    void build();
    void lookUpEntered();
    void loadProduct(const SalesProduct &product);
    void loadListed(const QString &code);
    void showDraft();
    void quantityEntered();
    void toggleLots();
    void pickLot(const QString &lot);
    void showOldPrices();
    void useOldPrice(const QString &typed);

    SalesDocumentSession &m_session;
    const SalesHeader &m_header;
    SalesLineDraft m_draft;
    std::optional<SalesProduct> m_product;

    ProductPanel *m_products{};
    QLineEdit *m_lookUp{}, *m_proNo{}, *m_proName{}, *m_freeName{}, *m_qty{}, *m_unit{}, *m_price{}, *m_lineDiscount{},
        *m_lot{}, *m_attrib2{}, *m_cost{};
    QLabel *m_stockMarker{};
    QPushButton *m_lotButton{}, *m_oldPriceButton{};
};
