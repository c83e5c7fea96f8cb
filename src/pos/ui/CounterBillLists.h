#pragma once

#include "pos/QuickPosSession.h"

#include <QString>

class CounterHost;
class CounterMainPage;
class CounterOpenBillsPage;

// Held and open bills at the detailed counter: Ctrl+F1 puts the open bill aside, Ctrl+F2 takes
// it up again, Ctrl+F3 lists the unpaid bills of the counter's series to resume or delete one.
// Drives the open-bill page; every step runs in the window's guard.
class CounterBillLists
{
public:
    CounterBillLists(CounterHost &host, QuickPosSession &session, CounterMainPage &main, CounterOpenBillsPage &page,
                     bool detailed, const QString &language);

    void holdKey();
    void resumeKey();
    void openOpenBills();
    void deleteOpenBill();
    void closeOpenBills();

private:
    void reloadOpenBills();
    void resumeOpenBill();
    void takeUpBill(QuickPosSession::ResumeStatus status);

    CounterHost &m_host;
    QuickPosSession &m_session;
    CounterMainPage &m_main;
    CounterOpenBillsPage &m_page;
    const bool m_detailed;
    const QString m_language;
};
