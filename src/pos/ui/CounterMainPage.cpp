/*
 * Lays out the counter's main page in one constructor, from top to bottom: the customer block
 * beside the large total, the product entry row, the bill grid beside the picture buttons, the
 * discount boxes with the totals, then the action buttons. The widgets are public members, so the
 * code that drives the counter reads and fills them directly; CounterLineEntry, for example, works
 * on this page. The detailed flag, fixed at construction, adds the tax-id and staff row, a second
 * row of buttons and a two-page button panel, and decides which buttons are hidden. setCaptions
 * and setDetailedCaptions run afterwards: they set texts, and setCaptions also shows or hides the
 * baht discount by kind.
 */
#include "CounterMainPage.h"

#include "pos/ui/CounterBillGrid.h"
#include "pos/ui/CounterWidgets.h"
#include "pos/ui/LargeTotal.h"
#include "pos/ui/QuickButtonsPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace CounterWidgets;

CounterMainPage::CounterMainPage(bool detailed, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pageMain"));
    // page aliases this, so every widget is parented to the page itself.
    QWidget *page = this;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(4);

    // Customer (left) and the large total (right).
    auto *top = new QHBoxLayout;
    auto *customer = new QGridLayout;
    customer->setHorizontalSpacing(6);
    customer->setVerticalSpacing(2);
    lblCustomerCode = label(page, QStringLiteral("lblCustomerCode"));
    edCustomer = edit(page, QStringLiteral("edCustomer"));
    edCustomer->setMaximumWidth(190);
    lblCustomerCode->setBuddy(edCustomer);
    btnWalkIn = button(page, QStringLiteral("btnWalkIn"));
    btnWalkIn->setMaximumWidth(60);
    btnCustomerSearch = button(page, QStringLiteral("btnCustomerSearch"));
    customer->addWidget(lblCustomerCode, 0, 0);
    customer->addWidget(edCustomer, 0, 1);
    customer->addWidget(btnWalkIn, 0, 2);
    customer->addWidget(btnCustomerSearch, 0, 3);
    lblCustomerName = label(page, QStringLiteral("lblCustomerName"));
    setBig(lblCustomerName, 13);
    lblAddress = label(page, QStringLiteral("lblAddress"));
    lblContact = label(page, QStringLiteral("lblContact"));
    customer->addWidget(lblCustomerName, 1, 0, 1, 4);
    customer->addWidget(lblAddress, 2, 0, 1, 4);
    customer->addWidget(lblContact, 3, 0, 1, 4);
    auto *credit = new QHBoxLayout;
    credit->setSpacing(8);
    lblCreditCaption = label(page, QStringLiteral("lblCreditCaption"));
    lblCredit = label(page, QStringLiteral("lblCredit"));
    lblDueCaption = label(page, QStringLiteral("lblDueCaption"));
    lblDue = label(page, QStringLiteral("lblDue"));
    lblKind = label(page, QStringLiteral("lblKind"));
    setBig(lblKind, 11);
    lblCredit->setMinimumWidth(70);
    lblDue->setMinimumWidth(100);
    setBig(lblCredit, 11);
    setBig(lblDue, 11);
    credit->addWidget(lblCreditCaption);
    credit->addWidget(lblCredit);
    credit->addSpacing(12);
    credit->addWidget(lblDueCaption);
    credit->addWidget(lblDue);
    credit->addStretch(1);
    customer->addLayout(credit, 4, 0, 1, 4);
    // Rows 0 to 4 of the customer grid hold the code, name, address, contact and credit line. On
    // the detailed counter the ids row takes row 5 and the kind label moves to row 6; on the quick
    // counter the kind label sits in row 5.
    int nextRow = 5;
    if (detailed) {
        // The customer's tax id and the salesperson, read-only.
        auto *ids = new QHBoxLayout;
        ids->setSpacing(6);
        lblTaxId = label(page, QStringLiteral("lblTaxId"));
        edTaxId = edit(page, QStringLiteral("edTaxId"), 11);
        edTaxId->setReadOnly(true);
        // NoFocus keeps these read-only boxes out of the Tab order and stops a click from taking
        // focus, so typing stays in the entry boxes.
        edTaxId->setFocusPolicy(Qt::NoFocus);
        edTaxId->setMinimumHeight(28);
        edTaxId->setMaximumWidth(170);
        lblStaff = label(page, QStringLiteral("lblStaff"));
        edStaff = edit(page, QStringLiteral("edStaff"), 11);
        edStaff->setReadOnly(true);
        edStaff->setFocusPolicy(Qt::NoFocus);
        edStaff->setMinimumHeight(28);
        ids->addWidget(lblTaxId);
        ids->addWidget(edTaxId, 1);
        ids->addSpacing(8);
        ids->addWidget(lblStaff);
        ids->addWidget(edStaff, 1);
        customer->addLayout(ids, nextRow++, 0, 1, 4);
    }
    lblKind->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    customer->addWidget(lblKind, nextRow, 0, 1, 4);
    auto *customerBox = new QWidget(page);
    customerBox->setLayout(customer);
    // The customer block has a fixed width, so the large total, added with stretch 1, takes all
    // the remaining width.
    customerBox->setFixedWidth(470);
    top->addWidget(customerBox);
    largeTotal = new LargeTotal(page);
    largeTotal->setObjectName(QStringLiteral("largeTotal"));
    largeTotal->setMinimumHeight(150);
    top->addWidget(largeTotal, 1);
    v->addLayout(top);

    // Entry row.
    auto *entry = new QHBoxLayout;
    lblProductCode = label(page, QStringLiteral("lblProductCode"));
    setBig(lblProductCode, 12);
    edProduct = edit(page, QStringLiteral("edProduct"), 16);
    edProduct->setMinimumWidth(230);
    // With the buddy set, the label's shortcut moves focus to the product box. The quantity and
    // line-discount labels are set up the same way below.
    lblProductCode->setBuddy(edProduct);
    btnLookup = new QToolButton(page);
    btnLookup->setObjectName(QStringLiteral("btnLookup"));
    btnLookup->setText(QStringLiteral("F1"));
    btnLookup->setMinimumSize(44, 38);
    // Both tool buttons refuse focus, so clicking F1 or ? leaves the cursor in the product box and
    // a scan can follow at once.
    btnLookup->setFocusPolicy(Qt::NoFocus);
    btnHelp = new QToolButton(page);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setText(QStringLiteral("?"));
    btnHelp->setMinimumSize(44, 38);
    btnHelp->setFocusPolicy(Qt::NoFocus);
    lblQuantity = label(page, QStringLiteral("lblQuantity"));
    edQuantity = edit(page, QStringLiteral("edQuantity"));
    edQuantity->setMaximumWidth(90);
    edQuantity->setAlignment(Qt::AlignRight);
    lblQuantity->setBuddy(edQuantity);
    lblLineDiscount = label(page, QStringLiteral("lblLineDiscount"));
    edLineDiscount = edit(page, QStringLiteral("edLineDiscount"));
    edLineDiscount->setMaximumWidth(70);
    edLineDiscount->setAlignment(Qt::AlignRight);
    lblLineDiscount->setBuddy(edLineDiscount);
    btnProductSearch = button(page, QStringLiteral("btnProductSearch"));
    entry->addWidget(lblProductCode);
    entry->addWidget(edProduct, 1);
    entry->addWidget(btnLookup);
    entry->addWidget(btnHelp);
    entry->addSpacing(8);
    entry->addWidget(lblQuantity);
    entry->addWidget(edQuantity);
    entry->addWidget(lblLineDiscount);
    entry->addWidget(edLineDiscount);
    entry->addWidget(btnProductSearch);
    v->addLayout(entry);

    // The bill's lines and the picture buttons: 28 on one page at the quick counter, two pages
    // of ten at the detailed counter.
    auto *middle = new QHBoxLayout;
    billGrid = new CounterBillGrid(page);
    middle->addWidget(billGrid, 1);
    if (detailed)
        buttons = new QuickButtonsPanel(page, 20, 10, 2);
    else
        buttons = new QuickButtonsPanel(page);
    // Fixed panel widths, 240 detailed and 372 quick, let the bill grid (stretch 1) take every
    // change of window width.
    buttons->setFixedWidth(detailed ? 240 : 372);
    middle->addWidget(buttons);
    v->addLayout(middle, 1);

    // Discount boxes and totals.
    auto *bottom = new QHBoxLayout;
    cashDiscountPanel = new QWidget(page);
    cashDiscountPanel->setObjectName(QStringLiteral("pnlCashDiscount"));
    auto *cd = new QHBoxLayout(cashDiscountPanel);
    cd->setContentsMargins(0, 0, 0, 0);
    lblCashDiscount = label(cashDiscountPanel, QStringLiteral("lblCashDiscount"));
    edCashDiscount = edit(cashDiscountPanel, QStringLiteral("edCashDiscount"));
    edCashDiscount->setMaximumWidth(120);
    edCashDiscount->setAlignment(Qt::AlignRight);
    lblCashDiscountUnit = label(cashDiscountPanel, QStringLiteral("lblCashDiscountUnit"));
    cd->addWidget(lblCashDiscount);
    cd->addWidget(edCashDiscount);
    cd->addWidget(lblCashDiscountUnit);
    percentPanel = new QWidget(page);
    percentPanel->setObjectName(QStringLiteral("pnlPercent"));
    auto *pd = new QHBoxLayout(percentPanel);
    pd->setContentsMargins(0, 0, 0, 0);
    lblPercent = label(percentPanel, QStringLiteral("lblPercent"));
    edPercent = edit(percentPanel, QStringLiteral("edPercent"));
    edPercent->setMaximumWidth(80);
    edPercent->setAlignment(Qt::AlignRight);
    lblPercentUnit = label(percentPanel, QStringLiteral("lblPercentUnit"));
    pd->addWidget(lblPercent);
    pd->addWidget(edPercent);
    pd->addWidget(lblPercentUnit);
    bottom->addWidget(cashDiscountPanel);
    bottom->addWidget(percentPanel);
    bottom->addStretch(1);
    // Creates a caption named name plus "Caption" and a framed value label named name, then
    // appends both to the bottom row. Pairs are added after the stretch, so they line up on the
    // right in call order. Sizes of 16 or more get 190 by 38 pixels and smaller sizes get 120 by
    // 32.
    auto totalPair = [page, bottom](QLabel *&caption, QLabel *&value, const QString &name, int size) {
        caption = label(page, name + QStringLiteral("Caption"));
        value = label(page, name);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFrameShape(QFrame::StyledPanel);
        setBig(value, size);
        // A fixed size: a new amount repaints the label without laying the window out again.
        value->setFixedSize(size >= 16 ? 190 : 120, size >= 16 ? 38 : 32);
        bottom->addWidget(caption);
        bottom->addWidget(value);
        bottom->addSpacing(8);
    };
    totalPair(lblDiscountCaption, lblDiscountTotal, QStringLiteral("lblDiscountTotal"), 13);
    totalPair(lblTaxCaption, lblTax, QStringLiteral("lblTax"), 13);
    // The net total uses size 18, so it gets the 190 by 38 box, while discount and tax (13) get
    // 120 by 32. The object name is lblNetTotal although the member is lblTotal.
    totalPair(lblTotalCaption, lblTotal, QStringLiteral("lblNetTotal"), 18);
    v->addLayout(bottom);

    // Buttons: two rows at the detailed counter, which offers more of them.
    auto *buttons = new QHBoxLayout;
    auto *buttons2 = new QHBoxLayout;
    btnCashDiscount = button(page, QStringLiteral("btnCashDiscount"));
    btnPercent = button(page, QStringLiteral("btnPercent"));
    btnDeleteLine = button(page, QStringLiteral("btnDeleteLine"));
    btnDeleteBill = button(page, QStringLiteral("btnDeleteBill"));
    btnReprint = button(page, QStringLiteral("btnReprint"));
    btnReturn = button(page, QStringLiteral("btnReturn"));
    btnHold = button(page, QStringLiteral("btnHold"));
    btnResume = button(page, QStringLiteral("btnResume"));
    btnOpenBills = button(page, QStringLiteral("btnOpenBills"));
    btnClose = button(page, QStringLiteral("btnClose"));
    setBig(btnClose, 13);
    // The detailed counter splits the actions into four on the first row and five on the second;
    // the quick counter puts all nine on one row.
    if (detailed) {
        for (QPushButton *b : {btnCashDiscount, btnPercent, btnDeleteLine, btnDeleteBill})
            buttons->addWidget(b);
        for (QPushButton *b : {btnReprint, btnReturn, btnHold, btnResume, btnOpenBills})
            buttons2->addWidget(b);
    } else {
        for (QPushButton *b : {btnCashDiscount, btnPercent, btnDeleteLine, btnDeleteBill, btnReprint, btnReturn,
                               btnHold, btnResume, btnOpenBills})
            buttons->addWidget(b);
    }
    // The Close button is always last on the first row, pushed to the right edge by the stretch.
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    v->addLayout(buttons);
    if (detailed) {
        // The stretch after the second row's buttons keeps them packed to the left under the first
        // row.
        buttons2->addStretch(1);
        v->addLayout(buttons2);
    }

    // Hidden buttons are still created and captioned, so code can reach every member regardless of
    // the flag; only visibility differs.
    if (detailed) {
        // The customer code is typed: no walk-in button.
        btnWalkIn->hide();
    } else {
        // The percent button, the held-bill buttons and the open-bill list are not offered in
        // the quick counter.
        btnPercent->hide();
        btnHold->hide();
        btnResume->hide();
        btnOpenBills->hide();
    }
}

// Sets every caption shared by both counters. btnOpenBills gets its text only in
// setDetailedCaptions.
void CounterMainPage::setCaptions(const QuickPosTexts::Captions &c, int kind)
{
    lblKind->setText(c.kindName);
    lblCustomerCode->setText(c.customerCode);
    btnWalkIn->setText(c.walkIn);
    btnCustomerSearch->setText(c.customerSearch);
    lblProductCode->setText(c.productCode);
    lblQuantity->setText(c.quantity);
    lblLineDiscount->setText(c.lineDiscount);
    btnProductSearch->setText(c.productSearch);
    btnDeleteLine->setText(c.deleteLine);
    btnDeleteBill->setText(c.deleteBill);
    btnReprint->setText(c.reprint);
    btnCashDiscount->setText(c.cashDiscount);
    btnPercent->setText(c.percentDiscount);
    btnClose->setText(c.close);
    btnHold->setText(c.hold);
    btnResume->setText(c.resume);
    lblCashDiscount->setText(c.cashDiscountLabel);
    lblCashDiscountUnit->setText(c.cashDiscountUnit);
    lblPercent->setText(c.percentLabel);
    lblPercentUnit->setText(c.percentUnit);
    lblCreditCaption->setText(c.credit);
    lblDueCaption->setText(c.dueDate);
    lblTaxCaption->setText(c.tax);
    lblDiscountCaption->setText(c.discountTotal);
    lblTotalCaption->setText(c.grandTotal);
    billGrid->setHeaders(c.lineColumns);
    btnLookup->setToolTip(c.productLookupHint);
    btnHelp->setToolTip(c.helpHint);

    // The VAT window has no cash discount in baht.
    const bool flat = kind != 2;
    btnCashDiscount->setVisible(flat);
    lblDiscountCaption->setVisible(flat);
    lblDiscountTotal->setVisible(flat);
}

// Writes to lblTaxId and lblStaff, which are created only when the page was built with detailed
// true, so this must be called only on a detailed page.
void CounterMainPage::setDetailedCaptions(const QuickPosTexts::DetailedCaptions &d)
{
    lblTaxId->setText(d.taxId);
    lblStaff->setText(d.staff);
    btnOpenBills->setText(d.openBills);
}
