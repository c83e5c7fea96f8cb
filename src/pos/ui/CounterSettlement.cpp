/*
 * Settles an open counter bill. closeSaleKey asks first, then starts payment and either opens the
 * payment page or, for a bill without lines, goes straight to finishingStep. The payment page's
 * signals lead to the exchange, banknote, cash-check, edit, clear, back and finish steps, each run
 * inside the host's act. The session's payment holds the checked cash and its acceptance, which
 * checkCash sets, cashEdited withdraws and finishBill uses. finishingStep prints the slip when the
 * settings call for it and returns the window to an empty main page.
 */
#include "CounterSettlement.h"

#include "core/Database.h"
#include "core/Prompter.h"
#include "pos/CashDrawer.h"
#include "pos/QuickPosTexts.h"
#include "pos/ui/CounterBillGrid.h"
#include "pos/ui/CounterHost.h"
#include "pos/ui/CounterMainPage.h"
#include "pos/ui/CounterPaymentPage.h"
#include "pos/ui/LargeTotal.h"
#include "pos/ui/QuickButtonsPanel.h"
#include "pricing/BillTotals.h"
#include "receipt/CounterSlip.h"

#include <QLineEdit>
#include <QPushButton>

CounterSettlement::CounterSettlement(CounterHost &host, Database &db, QuickPosSession &session,
                                     const QuickPosSettings &settings, CounterMainPage &main, CounterPaymentPage &page,
                                     bool detailed, const QString &language, const QString &slipCaller)
    : m_host(host)
    , m_db(db)
    , m_session(session)
    , m_settings(settings)
    , m_main(main)
    , m_page(page)
    , m_detailed(detailed)
    , m_language(language)
    , m_slipCaller(slipCaller)
{
    // Runs a member step without arguments inside m_host.act. The exchange and banknote signals
    // carry an index and use their own lambdas.
    const auto guarded = [this](void (CounterSettlement::*step)()) {
        return [this, step] { m_host.act([&] { (this->*step)(); }); };
    };
    QObject::connect(&m_page, &CounterPaymentPage::exchangeChosen, &m_page,
                     [this](int index) { m_host.act([&] { chooseExchange(index); }); });
    QObject::connect(&m_page, &CounterPaymentPage::banknote, &m_page,
                     [this](int index) { m_host.act([&] { addBanknote(index); }); });
    // Editing the cash after it was accepted takes the acceptance back: only checked cash is
    // stored.
    QObject::connect(&m_page, &CounterPaymentPage::cashEdited, &m_page, guarded(&CounterSettlement::cashEdited));
    // Enter in an empty cash box does nothing. With text in it, Enter checks the cash just as OK
    // does.
    QObject::connect(&m_page, &CounterPaymentPage::cashEntered, &m_page, [this] {
        m_host.act([&] {
            if (!m_page.cashText().isEmpty())
                checkCash();
        });
    });
    QObject::connect(&m_page, &CounterPaymentPage::okPressed, &m_page, guarded(&CounterSettlement::checkCash));
    QObject::connect(&m_page, &CounterPaymentPage::clearPressed, &m_page, guarded(&CounterSettlement::clearCash));
    QObject::connect(&m_page, &CounterPaymentPage::backPressed, &m_page, guarded(&CounterSettlement::paymentBack));
    QObject::connect(&m_page, &CounterPaymentPage::finishPressed, &m_page, guarded(&CounterSettlement::finishBill));
}

void CounterSettlement::closeSaleKey()
{
    if (!m_session.hasBill())
        return;
    // Any answer other than Yes leaves the bill open and unchanged.
    if (Prompter::instance().ask(QuickPosTexts::endQuestion(m_language), false, QuickPosTexts::endCaption(m_language))
        != Prompter::Answer::Yes)
        return;
    // Settlement starts: a held bill is forgotten (it stays on the open-bill list).
    m_session.startPayment();
    m_main.largeTotal->setHeldBill(QString());
    m_main.btnHold->setEnabled(false);
    m_main.btnResume->setEnabled(false);
    // A bill without lines skips the payment page. finishingStep with false prints nothing and
    // only resets the screen.
    if (!m_session.hasLines()) {
        finishingStep(false, SettledBill());
        return;
    }
    showPaymentPage();
}

void CounterSettlement::showPaymentPage()
{
    // The quick buttons stay off while paying. paymentBack switches them on again when the bill is
    // still open.
    m_main.buttons->setEnabled(false);
    const QuickPosTexts::PaymentCaptions p = QuickPosTexts::paymentCaptions(m_language, m_session.ownCurrency());
    m_page.open(p.openingTitle, BillTotals::display(m_session.net()));
    // With a PromptPay ID in the settings the customer can pay the net by scanning.
    m_page.showPaymentQr(m_db, m_session.net());
    m_main.edProduct->clear();
    m_host.showPage(CounterPage::Payment);
    m_page.cashBox()->setFocus();
}

void CounterSettlement::chooseExchange(int index)
{
    // The detailed counter ignores the exchange choice.
    if (m_detailed)
        return;
    const QuickPosPayment::ChoiceOutcome out = m_session.chooseExchange(index);
    // A new currency changes what is due. The change is therefore reset and finish disabled until
    // the cash is checked again.
    m_page.setChangeText(QStringLiteral("0"));
    m_page.setFinishEnabled(false);
    m_host.tell(out.rateMessage);
    m_page.setTitle(out.title);
    m_page.setDue(out.dueText);
    m_page.cashBox()->setFocus();
}

void CounterSettlement::addBanknote(int index)
{
    const auto &notes = QuickPosPayment::banknotes();
    // An index outside the banknote table is ignored.
    if (index < 0 || index >= int(notes.size()))
        return;
    // The note's value is added to whatever is in the cash box. Finish is switched on, but the
    // change stays empty until the cash is checked.
    const Money cash = m_session.payment().addBanknote(notes.at(index).value, m_page.cashText());
    m_page.setCashText(QuickPosPayment::plain(cash));
    m_page.setChangeText(QString());
    m_page.setFinishEnabled(true);
}

void CounterSettlement::clearCash()
{
    m_session.payment().clear();
    m_page.setChangeText(QString());
    m_page.setCashText(QString());
    m_page.cashBox()->setFocus();
}

void CounterSettlement::cashEdited()
{
    // Only an accepted payment is withdrawn. Editing cash that was never accepted changes nothing
    // here.
    if (m_session.payment().accepted()) {
        m_session.payment().withdrawAcceptance();
        m_page.setChangeText(QString());
        m_page.setFinishEnabled(false);
    }
}

void CounterSettlement::checkCash()
{
    // The drawer opens at every check, also when the cash turns out too small; the port
    // follows the counter rules (ports 1 to 8, 0 is no drawer).
    OpenCashDrawer();
    const QuickPosPayment::CashCheck check = m_session.payment().check(m_page.cashText());
    // A value that is not a number empties the box. One that is too large stays selected for
    // retyping. Cash that is short empties the box. Accepted cash writes the cash and change
    // texts, switches finish on and moves focus to it.
    switch (check.status) {
    case QuickPosPayment::CashCheck::Status::NotNumber:
        m_page.setCashText(QString());
        m_page.cashBox()->setFocus();
        return;
    case QuickPosPayment::CashCheck::Status::TooLarge:
        m_host.tell(QuickPosTexts::numberTooLarge(m_language));
        m_page.setChangeText(QString());
        m_page.cashBox()->selectAll();
        m_page.cashBox()->setFocus();
        return;
    case QuickPosPayment::CashCheck::Status::Short:
        m_host.tell(QuickPosTexts::cashShort(m_language));
        m_page.setChangeText(QString());
        m_page.setCashText(QString());
        m_page.cashBox()->setFocus();
        return;
    case QuickPosPayment::CashCheck::Status::Accepted:
        m_page.setCashText(check.cashText);
        m_page.setChangeText(check.changeText);
        m_page.setFinishEnabled(true);
        m_page.finishButton()->setFocus();
        return;
    }
}

void CounterSettlement::finishBill()
{
    // The session finishes first, with the page's cash and change texts. Only afterwards is the
    // host asked whether an earlier saved state must be shown, and in that case the outcome is not
    // used.
    const QuickPosSession::FinishOutcome out = m_session.finish(m_page.cashText(), m_page.changeText());
    if (m_host.showEarlierSaved()) {
        // The bill changed after the cash was checked: back to the bill, to be paid again.
        paymentBack();
        return;
    }
    switch (out.status) {
    case QuickPosSession::FinishOutcome::Status::CashError:
        m_host.tell(QuickPosTexts::cashError());
        return;
    case QuickPosSession::FinishOutcome::Status::Locked:
        // The locked message differs between the detailed counter and the other one.
        m_host.tell(Database::failureMessage(false, m_detailed ? QuickPosTexts::detailedCashError()
                                                               : QuickPosTexts::lineLock(m_language)));
        return;
    case QuickPosSession::FinishOutcome::Status::Finished:
        finishingStep(out.hasLines, out.slip);
        return;
    }
}

void CounterSettlement::finishingStep(bool hasLines, const SettledBill &bill)
{
    m_main.btnDeleteBill->setEnabled(false);
    if (hasLines) {
        bool print = false;
        const QString question =
            m_detailed ? QuickPosTexts::detailedPrintQuestion(m_language) : QuickPosTexts::printQuestion(m_language);
        // view1 "0" asks before printing, "1" prints without asking, and any other value never
        // prints.
        if (m_settings.view1 == QLatin1String("0"))
            print = Prompter::instance().ask(question, false, QuickPosTexts::printCaption(m_language))
                    == Prompter::Answer::Yes;
        else if (m_settings.view1 == QLatin1String("1"))
            print = true;
        if (print) {
            SlipPayment payment;
            payment.justFinished = true;
            // The slip takes the exchange choice as text and the due, cash and change amounts as
            // doubles.
            payment.exchangeChoice = QString::number(bill.exchangeChoice);
            payment.due = bill.due.toDouble();
            payment.cash = bill.cash.toDouble();
            payment.change = bill.change.toDouble();
            PrintCounterSlip(m_db, bill.billNo, payment, m_slipCaller);
        }
    }
    // Reprint is switched on after every finish, printed or not. The screen is then reset and
    // focus goes to the customer code for the next bill.
    m_main.btnReprint->setEnabled(true);
    m_host.resetScreen();
    m_host.showPage(CounterPage::Main);
    m_host.focusCustomerCode();
}

void CounterSettlement::paymentBack()
{
    m_host.showPage(CounterPage::Main);
    // The quick buttons come back only while the bill is still open. The payment's state is left
    // untouched.
    m_main.buttons->setEnabled(m_session.hasBill());
    m_host.focusProductCode();
}
