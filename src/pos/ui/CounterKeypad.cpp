/*
 * Puts the text typed on the on-screen keypad into the box it was opened for and takes the step
 * Enter takes there. On a touch screen the quantity keypad opens the product keypad next, so one
 * sale runs quantity then product code.
 */
#include "CounterKeypad.h"

#include "pos/ui/CounterCustomerEntry.h"
#include "pos/ui/CounterHost.h"
#include "pos/ui/CounterLineEntry.h"
#include "pos/ui/CounterMainPage.h"
#include "pos/ui/VirtualKeyboardDialog.h"

#include <QLineEdit>

CounterKeypad::CounterKeypad(CounterHost &host, CounterMainPage &main, CounterLineEntry &lines,
                             CounterCustomerEntry &customers, bool touch, Ask ask)
    : m_host(host)
    , m_main(main)
    , m_lines(lines)
    , m_customers(customers)
    , m_touch(touch)
    , m_ask(std::move(ask))
{ }

void CounterKeypad::open(KeypadTarget target)
{
    QString typed;
    // m_ask returns an int, read as the dialog's result.
    const auto result = static_cast<VirtualKeyboardDialog::Result>(m_ask(target, &typed));
    if (result == VirtualKeyboardDialog::Result::Closed)
        return;
    // The switch to quantity drops the typed text, and opens the quantity keypad only on touch
    // screens.
    if (result == VirtualKeyboardDialog::Result::SwitchToQuantity) {
        if (m_touch)
            open(KeypadTarget::Quantity);
        return;
    }
    switch (target) {
    case KeypadTarget::Customer:
        m_main.edCustomer->setText(typed);
        // An empty customer code stays in the box without a lookup.
        if (!typed.isEmpty())
            m_customers.take(typed);
        return;
    case KeypadTarget::Product:
        m_main.edProduct->setText(typed);
        // A code of spaces only is shown but not added.
        if (!typed.trimmed().isEmpty())
            m_host.addProductCode(typed);
        return;
    case KeypadTarget::Quantity:
        m_main.edQuantity->setText(typed);
        m_host.focusProductCode();
        // Chains to the product keypad after a quantity, on touch screens only.
        if (m_touch)
            open(KeypadTarget::Product);
        return;
    case KeypadTarget::LineDiscount:
        m_main.edLineDiscount->setText(typed);
        m_host.focusProductCode();
        return;
    case KeypadTarget::PercentAll:
        m_main.edPercent->setText(typed);
        m_lines.enterPercent();
        return;
    case KeypadTarget::BahtAll:
        m_main.edCashDiscount->setText(typed);
        m_lines.enterCashDiscount();
        return;
    }
}
