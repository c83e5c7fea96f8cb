/*
 * Takes a customer code into the session and opens the next bill for that customer. Enter in the
 * customer box, the keypad and the walk-in button all end in take, which hands a found customer on
 * to the host. continueWithCustomer asks for the salesperson when posPass is not "0" and then
 * opens the bill. Whenever no bill results, noBill undoes the customer on the session and on the
 * screen and puts focus back in the customer box.
 */
#include "CounterCustomerEntry.h"

#include "core/Database.h"
#include "core/NumberSeries.h"
#include "pos/QuickPosSession.h"
#include "pos/QuickPosTexts.h"
#include "pos/ui/CounterHost.h"
#include "pos/ui/CounterMainPage.h"
#include "pos/ui/CounterScreen.h"
#include "pos/ui/CounterVariant.h"

#include <QLineEdit>

CounterCustomerEntry::CounterCustomerEntry(CounterHost &host, QuickPosSession &session,
                                           const QuickPosSettings &settings, CounterMainPage &main,
                                           CounterScreen &screen, const CounterVariant &variant,
                                           const QString &language, SalesPersonCheck salesPerson)
    : m_host(host)
    , m_session(session)
    , m_settings(settings)
    , m_main(main)
    , m_screen(screen)
    , m_variant(variant)
    , m_language(language)
    , m_salesPerson(std::move(salesPerson))
{ }

void CounterCustomerEntry::enter()
{
    // Ignored while a bill is open or the customer box is disabled.
    if (m_session.hasBill() || !m_main.edCustomer->isEnabled())
        return;
    const QString text = m_main.edCustomer->text();
    // An empty box opens the keypad only on touch screens; otherwise Enter does nothing.
    if (text.isEmpty()) {
        if (m_settings.touch == QLatin1String("1"))
            m_host.keypadFor(KeypadTarget::Customer);
        return;
    }
    take(text);
}

void CounterCustomerEntry::walkIn()
{
    if (m_session.hasBill())
        return;
    // Walk-in is code "0", taken through the same checks as Enter, so a disabled box still stops
    // it.
    m_main.edCustomer->setText(QStringLiteral("0"));
    enter();
}

void CounterCustomerEntry::take(const QString &text)
{
    // Every failure keeps focus in the customer box; only NotFound also clears the typed code.
    switch (m_session.takeCustomer(text)) {
    case QuickPosSession::CustomerStatus::NotFound:
        m_host.tell(m_variant.customerNotFound());
        m_main.edCustomer->clear();
        m_host.focusCustomerCode();
        return;
    case QuickPosSession::CustomerStatus::Failed:
        m_host.tell(QuickPosTexts::cannotProcess(m_language));
        m_host.focusCustomerCode();
        return;
    case QuickPosSession::CustomerStatus::Unreadable:
        m_host.tell(QuickPosTexts::storedValueUnreadable(m_language));
        m_host.focusCustomerCode();
        return;
    case QuickPosSession::CustomerStatus::Found:
        break;
    }
    m_host.showCustomer();
    m_host.continueWithCustomer();
}

void CounterCustomerEntry::continueWithCustomer()
{
    // The salesperson is asked only when posPass is not "0"; a refusal undoes the customer.
    if (m_settings.posPass != QLatin1String("0") && !m_salesPerson()) {
        noBill();
        return;
    }
    const QuickPosSession::OpenOutcome opened = m_session.openBill();
    // Only Opened returns here; SeriesFull and Locked tell why and NotNumbered tells nothing, and
    // all three fall through to noBill.
    switch (opened.status) {
    case QuickPosSession::OpenOutcome::Status::Opened:
        m_host.showBillOpened();
        if (opened.earlierSaved)
            m_host.tell(QuickPosTexts::earlierWorkSaved(m_language));
        return;
    case QuickPosSession::OpenOutcome::Status::SeriesFull:
        m_host.tell(NumberSeries::seriesFullMessage(m_session.seriesHead()));
        break;
    case QuickPosSession::OpenOutcome::Status::Locked:
        m_host.tell(Database::failureMessage(false, QuickPosTexts::billLock()));
        break;
    case QuickPosSession::OpenOutcome::Status::NotNumbered:
        break;
    }
    noBill();
}

void CounterCustomerEntry::noBill()
{
    // The screen goes back to where it was before the customer was entered.
    m_session.clearCustomer();
    m_screen.clearCustomer();
    // The line discount goes back to "0" together with the customer.
    m_main.edLineDiscount->setText(QStringLiteral("0"));
    m_host.focusCustomerCode();
}
