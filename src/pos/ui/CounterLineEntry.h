#pragma once

#include <QString>

class CounterHost;
class CounterMainPage;
class Database;
class QuickPosSession;
struct QuickPosSettings;

// The lines of the open bill at the counter: a scanned or typed code (or a picture button)
// becomes a line with the quantity and line discount of their boxes; F9 / F11 set those boxes,
// F3 the cash discount, F4 a percent on every line; Delete takes a line off, Esc the bill.
// Works on the main page; every step runs in the window's guard.
class CounterLineEntry
{
public:
    CounterLineEntry(CounterHost &host, Database &db, QuickPosSession &session, const QuickPosSettings &settings,
                     CounterMainPage &main, int kind, const QString &language);

    void addProductCode(const QString &code);
    void quantityKey();
    void lineDiscountKey();
    void cashDiscountKey();
    void enterCashDiscount();
    void applyPercentKey();
    void showPercentPanel();
    void enterPercent();
    void deleteLineKey();
    void deleteBillKey();

private:
    void enterProduct();
    void sellButton(const QString &code);
    void enterQuantity();
    void enterLineDiscount();
    bool touch() const;
    QString lockText() const;

    CounterHost &m_host;
    Database &m_db;
    QuickPosSession &m_session;
    const QuickPosSettings &m_settings;
    CounterMainPage &m_main;
    const int m_kind;
    const QString m_language;
};
