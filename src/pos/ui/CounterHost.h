#pragma once

#include "pos/VirtualKeyboard.h"

#include <QList>
#include <QString>
#include <functional>

// The pages of the counter window.
enum class CounterPage { Loading, Main, Customers, Products, Payment, Reprint, OpenBills };

// What the counter's flows (settlement, search, bill lists) ask of the window that holds them:
// messages, page switching, the shared screen steps and the error guard every step runs in.
class CounterHost
{
public:
    virtual ~CounterHost() = default;

    // A message to the cashier through the Prompter; an empty text shows nothing.
    virtual void tell(const QString &text) = 0;
    virtual CounterPage page() const = 0;
    virtual void showPage(CounterPage page) = 0;
    // The screen between bills: no customer, no lines, the entry boxes at their defaults.
    virtual void resetScreen() = 0;
    // Runs one step: a database failure or any other exception is shown and never leaves the
    // slot.
    virtual void act(const std::function<void()> &step) = 0;

    virtual void focusCustomerCode() = 0;
    virtual void focusProductCode() = 0;
    // After a session step: work whose saving was in doubt turned out saved; the bill is shown
    // again and the cashier told. True when it was.
    virtual bool showEarlierSaved() = 0;
    // The customer of the session is shown, and a bill opened for them.
    virtual void showCustomer() = 0;
    virtual void continueWithCustomer() = 0;
    // A product code goes onto the open bill as a new line.
    virtual void addProductCode(const QString &code) = 0;
    // The open bill is shown with its lines; the held-bill indicator follows the session.
    virtual void showBillOpened() = 0;
    virtual void showHeld() = 0;
    // The lines of the bill: all of them again, or the added row and the rows it repriced.
    virtual void refreshBill() = 0;
    virtual void showAddedLine(const QList<int> &changedRows) = 0;
    virtual void showTotals() = 0;
    // The on-screen keypad for one box (touch screens).
    virtual void keypadFor(KeypadTarget target) = 0;
};
