#pragma once

#include "pos/QuickPosSession.h"

#include <QString>

class CounterHost;
class CounterMainPage;
class CounterPaymentPage;
class Database;

// Settlement at the counter: F12 ends the bill, the payment page takes the cash (banknotes,
// currency choice on the quick counter), the cash is checked and the bill finished, the slip
// printed as the settings say. Drives the payment page; every step runs in the window's guard.
class CounterSettlement
{
public:
    // `slipCaller` names the counter on the printed slip.
    CounterSettlement(CounterHost &host, Database &db, QuickPosSession &session, const QuickPosSettings &settings,
                      CounterMainPage &main, CounterPaymentPage &page, bool detailed, const QString &language,
                      const QString &slipCaller);

    // F12 / the close button: asks, then opens the payment page (or finishes a bill without
    // lines at once).
    void closeSaleKey();

private:
    void showPaymentPage();
    void chooseExchange(int index);
    void addBanknote(int index);
    void clearCash();
    void cashEdited();
    void checkCash();
    void finishBill();
    void finishingStep(bool hasLines, const SettledBill &bill);
    void paymentBack();

    CounterHost &m_host;
    Database &m_db;
    QuickPosSession &m_session;
    const QuickPosSettings &m_settings;
    CounterMainPage &m_main;
    CounterPaymentPage &m_page;
    const bool m_detailed;
    const QString m_language;
    const QString m_slipCaller;
};
