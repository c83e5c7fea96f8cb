#pragma once

#include <QString>

class CounterHost;
class CounterMainPage;
class CounterReprintPage;
class Database;
class QuickPosSession;

// Reprint at the counter: between bills the Print key lists the bills of the counter's series
// and prints the chosen slip again, without payment. Drives the reprint page; every step runs
// in the window's guard.
class CounterReprintFlow
{
public:
    // `slipCaller` names the counter on the printed slip.
    CounterReprintFlow(CounterHost &host, Database &db, QuickPosSession &session, CounterMainPage &main,
                       CounterReprintPage &page, const QString &language, const QString &slipCaller);

    void openReprint();
    void closeReprint();

private:
    void reprintChosen();

    CounterHost &m_host;
    Database &m_db;
    QuickPosSession &m_session;
    CounterMainPage &m_main;
    CounterReprintPage &m_page;
    const QString m_language;
    const QString m_slipCaller;
};
