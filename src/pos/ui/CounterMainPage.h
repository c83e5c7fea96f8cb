#pragma once

#include "pos/QuickPosTexts.h"

#include <QWidget>

class CounterBillGrid;
class LargeTotal;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QuickButtonsPanel;

// The counter's main page: the customer and the large total at the top, the entry row, the
// bill's lines beside the picture buttons, the discount boxes and totals, and the key buttons.
// The page builds and names its controls and sets their captions; the counter window connects
// them to its steps and fills them.
class CounterMainPage : public QWidget
{
    Q_OBJECT
public:
    // The detailed counter shows the tax id and salesperson boxes, two rows of buttons and two
    // pages of ten picture buttons; the quick counter the walk-in button and 28 picture buttons.
    CounterMainPage(bool detailed, QWidget *parent = nullptr);

    // Captions in the counter's language; `kind` 2 (VAT) has no cash discount in baht.
    void setCaptions(const QuickPosTexts::Captions &c, int kind);
    void setDetailedCaptions(const QuickPosTexts::DetailedCaptions &d);

    CounterBillGrid *billGrid = nullptr;
    QuickButtonsPanel *buttons = nullptr;
    LargeTotal *largeTotal = nullptr;
    QLabel *lblCustomerCode = nullptr;
    QLineEdit *edCustomer = nullptr;
    QPushButton *btnWalkIn = nullptr;
    QPushButton *btnCustomerSearch = nullptr;
    QLabel *lblCustomerName = nullptr;
    QLabel *lblAddress = nullptr;
    QLabel *lblContact = nullptr;
    QLabel *lblCreditCaption = nullptr;
    QLabel *lblCredit = nullptr;
    QLabel *lblDueCaption = nullptr;
    QLabel *lblDue = nullptr;
    QLabel *lblKind = nullptr;
    QLabel *lblTaxId = nullptr;
    QLineEdit *edTaxId = nullptr;
    QLabel *lblStaff = nullptr;
    QLineEdit *edStaff = nullptr;
    QLabel *lblProductCode = nullptr;
    QLineEdit *edProduct = nullptr;
    QToolButton *btnLookup = nullptr;
    QToolButton *btnHelp = nullptr;
    QLabel *lblQuantity = nullptr;
    QLineEdit *edQuantity = nullptr;
    QLabel *lblLineDiscount = nullptr;
    QLineEdit *edLineDiscount = nullptr;
    QPushButton *btnProductSearch = nullptr;
    QWidget *cashDiscountPanel = nullptr;
    QLabel *lblCashDiscount = nullptr;
    QLineEdit *edCashDiscount = nullptr;
    QLabel *lblCashDiscountUnit = nullptr;
    QWidget *percentPanel = nullptr;
    QLabel *lblPercent = nullptr;
    QLineEdit *edPercent = nullptr;
    QLabel *lblPercentUnit = nullptr;
    QLabel *lblDiscountCaption = nullptr;
    QLabel *lblDiscountTotal = nullptr;
    QLabel *lblTaxCaption = nullptr;
    QLabel *lblTax = nullptr;
    QLabel *lblTotalCaption = nullptr;
    QLabel *lblTotal = nullptr;
    QPushButton *btnCashDiscount = nullptr;
    QPushButton *btnPercent = nullptr;
    QPushButton *btnDeleteLine = nullptr;
    QPushButton *btnDeleteBill = nullptr;
    QPushButton *btnReprint = nullptr;
    QPushButton *btnReturn = nullptr;
    QPushButton *btnHold = nullptr;
    QPushButton *btnResume = nullptr;
    QPushButton *btnOpenBills = nullptr;
    QPushButton *btnClose = nullptr;
};
