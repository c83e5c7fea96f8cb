/*
 * Keeps the counter's main page in step with the session. reset puts the page back into its
 * between-bills state, showCustomer and clearCustomer fill or empty the customer labels, and
 * showBillOpened turns the entry boxes on once a bill exists. refreshBill and showAddedLine redraw
 * the grid and then go through showLinesChanged and showTotals, which set the line buttons and the
 * totals. Each method reads the session and writes only widgets, except reset, which also forgets
 * the session's bill. The session must therefore change before the matching show call. Whatever
 * the two counters show differently goes to the variant after the shared widgets are set.
 */
#include "CounterScreen.h"

#include "pos/QuickPosPayment.h"
#include "pos/QuickPosSession.h"
#include "pos/ui/CounterBillGrid.h"
#include "pos/ui/CounterHost.h"
#include "pos/ui/CounterMainPage.h"
#include "pos/ui/CounterVariant.h"
#include "pos/ui/LargeTotal.h"
#include "pos/ui/QuickButtonsPanel.h"
#include "pricing/BillTotals.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CounterScreen::CounterScreen(CounterHost &host, QuickPosSession &session, CounterMainPage &main,
                             const CounterVariant &variant, bool touch)
    : m_host(host)
    , m_session(session)
    , m_main(main)
    , m_variant(variant)
    , m_touch(touch)
{ }

void CounterScreen::reset()
{
    // The bill is forgotten first so that showTotals at the end reads the totals of the empty
    // bill.
    m_session.resetBill();
    m_main.largeTotal->reset();
    m_main.largeTotal->lineLabel()->hide();
    m_main.billGrid->setLines({});
    m_main.billGrid->setScrollEnabled(false);
    // Between bills the discount, delete and close buttons have nothing to act on, so they stay
    // off until the bill has lines or is opened.
    for (QWidget *w : {static_cast<QWidget *>(m_main.btnCashDiscount), static_cast<QWidget *>(m_main.btnPercent),
                       static_cast<QWidget *>(m_main.btnDeleteLine), static_cast<QWidget *>(m_main.btnDeleteBill),
                       static_cast<QWidget *>(m_main.btnClose)})
        w->setEnabled(false);
    m_main.lblCredit->clear();
    m_main.lblDue->clear();
    m_main.edCustomer->setText(QStringLiteral("0"));
    clearCustomer();
    m_main.edProduct->clear();
    // A new bill starts with quantity 1 and no line discount. showCustomer later replaces the
    // discount with the customer's own.
    m_main.edQuantity->setText(QStringLiteral("1"));
    m_main.edLineDiscount->setText(QStringLiteral("0"));
    m_main.edCustomer->setEnabled(true);
    m_main.edCustomer->setReadOnly(false);
    m_main.btnWalkIn->setEnabled(true);
    m_main.btnReprint->setEnabled(true);
    m_main.btnCustomerSearch->setEnabled(true);
    // Product entry and the quick buttons stay disabled until showBillOpened enables them. Only
    // the customer side is usable between bills.
    for (QWidget *w : {static_cast<QWidget *>(m_main.edProduct), static_cast<QWidget *>(m_main.edQuantity),
                       static_cast<QWidget *>(m_main.edLineDiscount), static_cast<QWidget *>(m_main.btnProductSearch),
                       static_cast<QWidget *>(m_main.buttons)})
        w->setEnabled(false);
    m_main.edCashDiscount->setText(QStringLiteral("0"));
    m_main.cashDiscountPanel->hide();
    m_main.edPercent->setText(QStringLiteral("0"));
    m_main.percentPanel->hide();
    // The variant's reset runs after the shared widgets are set, so anything it changes on the
    // same widgets is what remains.
    m_variant.resetScreen(m_host, m_main);
    showTotals();
}

void CounterScreen::showHeld()
{
    // "|| number" while a bill is held; resume is offered while it is.
    const QString held = m_session.held().heldNumber();
    m_main.largeTotal->setHeldBill(held);
    m_main.btnResume->setEnabled(!held.isEmpty());
}

void CounterScreen::showCustomer()
{
    // Without a customer in the session nothing is touched, and the labels keep what they showed.
    if (!m_session.hasCustomer())
        return;
    const QuickPosCustomer &c = m_session.customer();
    m_main.lblCustomerName->setText(c.name);
    m_main.lblAddress->setText(c.addressLine());
    m_main.lblContact->setText(c.contactLine());
    // The customer's discount becomes the text of the line-discount box, written in plain form.
    m_main.edLineDiscount->setText(QuickPosPayment::plain(c.disc));
    m_main.lblCredit->setText(c.cre);
    m_main.lblDue->setText(m_session.dueDate());
    m_variant.showCustomer(m_main, c);
    // The grid is emptied and the totals are redrawn, so no lines from an earlier bill stay beside
    // the new customer.
    m_main.billGrid->setLines({});
    showTotals();
}

void CounterScreen::clearCustomer()
{
    m_main.lblCustomerName->clear();
    m_main.lblAddress->clear();
    m_main.lblContact->clear();
    m_main.lblCredit->clear();
    m_main.lblDue->clear();
    m_variant.clearCustomer(m_main);
}

void CounterScreen::showBillOpened()
{
    m_main.largeTotal->setBillNumber(m_session.billNo());
    m_main.largeTotal->setLineCount(m_session.lineCounter());
    // Once the bill is open its customer is fixed. The customer box becomes read-only, and
    // walk-in, open bills, reprint and customer search are switched off until reset.
    m_main.edCustomer->setReadOnly(true);
    m_main.btnWalkIn->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(m_main.edProduct), static_cast<QWidget *>(m_main.edQuantity),
                       static_cast<QWidget *>(m_main.edLineDiscount), static_cast<QWidget *>(m_main.btnProductSearch),
                       static_cast<QWidget *>(m_main.buttons), static_cast<QWidget *>(m_main.btnClose),
                       static_cast<QWidget *>(m_main.btnDeleteBill)})
        w->setEnabled(true);
    // Hold follows the held-bill rules: it is offered only while the session can hold, and resume
    // only while a bill is being held.
    m_main.btnHold->setEnabled(m_session.held().canHold());
    m_main.btnResume->setEnabled(m_session.held().isHolding());
    m_main.btnOpenBills->setEnabled(false);
    m_main.btnReprint->setEnabled(false);
    m_main.btnCustomerSearch->setEnabled(false);
    // Lines the bill already has are shown at once, and focus goes to the product code for the
    // first scan.
    refreshBill();
    m_host.focusProductCode();
    if (m_touch)
        m_host.keypadFor(KeypadTarget::Product);
}

void CounterScreen::refreshBill()
{
    m_main.billGrid->setLines(m_session.lines());
    showLinesChanged();
}

void CounterScreen::showAddedLine(const QList<int> &changedRows)
{
    // The grid gets the new row and the rows the group repricing changed; the
    // rows before stay as they are, so a scan costs the same on a long bill as on
    // a short one.
    m_main.billGrid->showAdded(m_session.lines(), changedRows);
    showLinesChanged();
}

void CounterScreen::showLinesChanged()
{
    m_main.billGrid->showLast();
    // The line buttons and scrolling follow whether any line is left. The line label is only ever
    // shown here; only reset hides it again.
    const bool lines = m_session.hasLines();
    m_main.btnCashDiscount->setEnabled(lines);
    m_main.btnPercent->setEnabled(lines);
    m_main.btnDeleteLine->setEnabled(lines);
    m_main.billGrid->setScrollEnabled(lines);
    m_main.largeTotal->setLineCount(m_session.lineCounter());
    if (m_session.lineCounter() > 0)
        m_main.largeTotal->lineLabel()->show();
    showTotals();
}

void CounterScreen::showTotals()
{
    // All labels and the large total are filled from one totals snapshot, so they always agree.
    const BillTotals t = m_session.totals();
    m_main.lblDiscountTotal->setText(BillTotals::display(t.discount));
    m_main.lblTax->setText(BillTotals::display(t.tax));
    m_main.lblTotal->setText(BillTotals::display(t.sumTotal));
    m_main.largeTotal->setTotal(t.sumTotal);
}
