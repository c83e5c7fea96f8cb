#pragma once

#include "stock/ReceiptSession.h"

#include <QWidget>
#include <functional>
#include <optional>

class DocumentWindowFrame;
class ProductPanel;
class QLabel;
class QLineEdit;
class QPushButton;

// The line panel of the stock-in window: the line's fields with the five selling prices and the
// balance around the product part (ProductPanel: look-up, product list, lots, old prices). The
// session decides; the panel shows.
class StockInLinePanel : public QWidget
{
    Q_OBJECT
public:
    // `supplierCode` gives the supplier of the open document (its old prices).
    StockInLinePanel(DocumentWindowFrame &frame, ReceiptSession &session, std::function<QString()> supplierCode,
                     QWidget *parent = nullptr);

    // Empties the fields for a new line; the look-up takes the focus.
    void startNew();
    // Shows the stored line for a change; the quantity takes the focus.
    void startEdit(const ReceiptLine &line);
    // The line as typed; nothing when a code typed without Enter is not found.
    std::optional<ReceiptLineDraft> readDraft();
    // After an added line: empty again for the next one.
    void clearForNext();
    // The panel was closed.
    void closed();

signals:
    // Enter in the last selling price: the window accepts the line.
    void acceptRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void clear();
    void loadProduct(const QString &code, const QString &lot);
    void lookupEntered();
    void startFreeLine();
    void setStockMarker(bool counts);
    void showBalance();
    void setPriceLabels(const QString &typePrice);
    void toggleLots();
    void showOldPrices();
    void productChosen(const QString &code);

    DocumentWindowFrame &m_frame;
    ReceiptSession &m_session;
    std::function<QString()> m_supplierCode;
    QString m_lineProduct; // product loaded in the line panel ("" free line or none)
    qint64 m_editAuto = 0;
    bool m_freeLine = false;

    ProductPanel *m_products = nullptr;
    QLineEdit *m_lookup = nullptr;
    QLineEdit *m_freeName = nullptr;
    QLineEdit *m_qty = nullptr;
    QLineEdit *m_unit = nullptr;
    QLineEdit *m_price = nullptr;
    QLineEdit *m_discount = nullptr;
    QLineEdit *m_lot = nullptr;
    QLineEdit *m_attrib2 = nullptr;
    QLabel *m_warnTerm = nullptr;
    QLabel *m_productName = nullptr; // name of the product chosen for the line
    QLineEdit *m_warnDate = nullptr;
    QLineEdit *m_expDate = nullptr;
    QLineEdit *m_sell[5] = {};
    QLabel *m_sellLabel[5] = {};
    QLabel *m_marker = nullptr;
    QPushButton *m_oldPrice = nullptr;
    QPushButton *m_lotButton = nullptr;
    QPushButton *m_productRefresh = nullptr;
    QList<QLineEdit *> m_lineOrder;
};
