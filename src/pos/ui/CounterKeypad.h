#pragma once

#include "pos/VirtualKeyboard.h"

#include <QString>
#include <functional>

class CounterCustomerEntry;
class CounterHost;
class CounterLineEntry;
class CounterMainPage;

// The on-screen keypad of a touch-screen counter: what is typed on it goes into
// the box it was opened for and takes the step Enter takes there (the customer,
// a product code, the quantity, the discounts); on a touch screen the keypad
// then opens for the next box of the sale.
class CounterKeypad
{
public:
    // Shows the keypad for a box and returns its VirtualKeyboardDialog::Result,
    // the typed text in `typed`; the keyboard is back where it was afterwards.
    using Ask = std::function<int(KeypadTarget target, QString *typed)>;

    CounterKeypad(CounterHost &host, CounterMainPage &main, CounterLineEntry &lines, CounterCustomerEntry &customers,
                  bool touch, Ask ask);

    void open(KeypadTarget target);

private:
    CounterHost &m_host;
    CounterMainPage &m_main;
    CounterLineEntry &m_lines;
    CounterCustomerEntry &m_customers;
    const bool m_touch;
    const Ask m_ask;
};
