#pragma once

#include <QList>

class CounterHost;
class CounterMainPage;
class CounterVariant;
class QuickPosSession;

// The counter's main page kept in step with the session: the screen between
// bills, the customer, the opened bill with its lines and totals, the held-bill
// indicator. What the two counters show differently is left to the window's
// variant.
class CounterScreen
{
public:
    // `touch`: the on-screen keypad opens for the product box when a bill is
    // opened.
    CounterScreen(CounterHost &host, QuickPosSession &session, CounterMainPage &main, const CounterVariant &variant,
                  bool touch);

    // No customer, no lines, the entry boxes at their defaults; the session's
    // bill forgotten.
    void reset();
    void showHeld();
    void showCustomer();
    void clearCustomer();
    void showBillOpened();
    // All the lines of the bill again, or the added row and the rows its group
    // repricing changed.
    void refreshBill();
    void showAddedLine(const QList<int> &changedRows);
    void showTotals();

private:
    void showLinesChanged();

    CounterHost &m_host;
    QuickPosSession &m_session;
    CounterMainPage &m_main;
    const CounterVariant &m_variant;
    const bool m_touch;
};
