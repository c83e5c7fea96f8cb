#pragma once

#include <QString>
#include <functional>

class CounterHost;
class CounterMainPage;
class CounterScreen;
class CounterVariant;
class QuickPosSession;
struct QuickPosSettings;

// The customer of the next bill at the counter: a code typed, keyed on the
// keypad or the walk-in button's 0, the salesperson confirmed when the settings
// ask for it, then the bill opened. When no bill can be opened the screen goes
// back to the customer box. Every step runs in the window's guard.
class CounterCustomerEntry
{
public:
    // Asks who the salesperson is (the keyboard back where it was afterwards);
    // true when confirmed.
    using SalesPersonCheck = std::function<bool()>;

    CounterCustomerEntry(CounterHost &host, QuickPosSession &session, const QuickPosSettings &settings,
                         CounterMainPage &main, CounterScreen &screen, const CounterVariant &variant,
                         const QString &language, SalesPersonCheck salesPerson);

    // Enter in the customer box.
    void enter();
    void walkIn();
    void take(const QString &text);
    void continueWithCustomer();

private:
    void noBill();

    CounterHost &m_host;
    QuickPosSession &m_session;
    const QuickPosSettings &m_settings;
    CounterMainPage &m_main;
    CounterScreen &m_screen;
    const CounterVariant &m_variant;
    const QString m_language;
    const SalesPersonCheck m_salesPerson;
};
