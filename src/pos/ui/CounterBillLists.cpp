/*
 * Puts the open bill aside, takes a held or listed bill up again, and lists, resumes or deletes
 * the counter's open bills, all only where m_detailed is set. The session does the work and
 * returns a status; this code turns each status into a message through the host and sets the main
 * page's boxes, the hold and resume buttons and the page shown. takeUpBill is the shared tail of
 * both resume paths, the held one and the one chosen from the list. The open-bills page's three
 * signals are run through the host's guard, so an exception in any of them is shown rather than
 * leaving the slot.
 */
#include "CounterBillLists.h"

#include "core/CreditNoteLinks.h"
#include "core/Database.h"
#include "core/NumberSeries.h"
#include "core/Prompter.h"
#include "pos/QuickPosTexts.h"
#include "pos/ui/CounterBillGrid.h"
#include "pos/ui/CounterHost.h"
#include "pos/ui/CounterListPages.h"
#include "pos/ui/CounterMainPage.h"
#include "pos/ui/LargeTotal.h"
#include "pricing/BillTotals.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

CounterBillLists::CounterBillLists(CounterHost &host, QuickPosSession &session, CounterMainPage &main,
                                   CounterOpenBillsPage &page, bool detailed, const QString &language)
    : m_host(host)
    , m_session(session)
    , m_main(main)
    , m_page(page)
    , m_detailed(detailed)
    , m_language(language)
{
    // Turns a member step into a slot that runs it inside m_host.act; the inner lambda captures by
    // reference, so it relies on act running the step before returning.
    const auto guarded = [this](void (CounterBillLists::*step)()) {
        return [this, step] { m_host.act([&] { (this->*step)(); }); };
    };
    // m_page is the context object, so these connections go away with the page.
    QObject::connect(&m_page, &CounterOpenBillsPage::resumeChosen, &m_page, guarded(&CounterBillLists::resumeOpenBill));
    QObject::connect(&m_page, &CounterOpenBillsPage::deleteChosen, &m_page, guarded(&CounterBillLists::deleteOpenBill));
    QObject::connect(&m_page, &CounterOpenBillsPage::closePressed, &m_page, guarded(&CounterBillLists::closeOpenBills));
}

void CounterBillLists::holdKey()
{
    // Only at the detailed counter, with an open bill that the held state allows to be put aside.
    if (!m_detailed || !m_session.hasBill() || !m_session.held().canHold())
        return;
    // A hold that fails leaves the buttons and the bill as they were.
    if (!m_session.holdBill())
        return;
    // The buttons flip before the question, so they already show the held state while it is asked.
    m_main.btnHold->setEnabled(false);
    m_main.btnResume->setEnabled(true);
    if (Prompter::instance().ask(QuickPosTexts::holdQuestion(), false, QuickPosTexts::holdCaption())
        != Prompter::Answer::Yes) {
        // Not put aside after all: the bill stays open and nothing is held.
        m_session.held().forget();
        m_main.btnHold->setEnabled(true);
        m_host.showHeld();
        return;
    }
    // Yes: the bill stays held and the screen is cleared for the next customer.
    m_host.resetScreen();
    m_host.showPage(CounterPage::Main);
    m_host.focusCustomerCode();
}

void CounterBillLists::resumeKey()
{
    // Does nothing unless a bill is being held.
    if (!m_detailed || !m_session.held().isHolding())
        return;
    takeUpBill(m_session.resumeBill());
}

void CounterBillLists::takeUpBill(QuickPosSession::ResumeStatus status)
{
    // Only Resumed goes on to fill the screen; NothingHeld returns silently and every other status
    // tells its own message.
    switch (status) {
    case QuickPosSession::ResumeStatus::Resumed:
        break;
    case QuickPosSession::ResumeStatus::NothingHeld:
        return;
    case QuickPosSession::ResumeStatus::Gone:
        m_host.tell(QuickPosTexts::heldBillGone(m_language));
        return;
    case QuickPosSession::ResumeStatus::Failed:
        m_host.tell(QuickPosTexts::cannotProcess(m_language));
        return;
    case QuickPosSession::ResumeStatus::Unreadable:
        m_host.tell(QuickPosTexts::storedValueUnreadable(m_language));
        return;
    }
    m_host.showPage(CounterPage::Main);
    // The customer boxes are filled again from the session's customer, and the cash discount in
    // its plain form.
    m_main.edCustomer->setText(m_session.customer().custNo);
    const QuickPosCustomer &c = m_session.customer();
    m_main.lblCustomerName->setText(c.name);
    m_main.lblAddress->setText(c.addressLine());
    m_main.lblContact->setText(c.contactLine());
    m_main.lblCredit->setText(c.cre);
    m_main.lblDue->setText(m_session.dueDate());
    m_main.edTaxId->setText(c.card);
    m_main.edCashDiscount->setText(QuickPosPayment::plain(m_session.cashDiscount()));
    // The grid is emptied here; showBillOpened then shows the resumed bill with its lines.
    m_main.billGrid->setLines({});
    m_host.showBillOpened();
    m_main.btnResume->setEnabled(false);
    m_main.edProduct->clear();
}

void CounterBillLists::openOpenBills()
{
    // The list is not offered while a bill is open, so a listed bill is never taken up over
    // another one.
    if (!m_detailed || m_session.hasBill())
        return;
    reloadOpenBills();
    m_host.showPage(CounterPage::OpenBills);
    m_page.grid()->setFocus();
}

void CounterBillLists::reloadOpenBills()
{
    // If openBills throws a DbError the message is told and the page gets an empty list, since
    // rows is filled only after the whole list has been read.
    QList<QStringList> rows;
    try {
        const QList<OpenBillRow> bills = m_session.openBills();
        for (const OpenBillRow &b : bills)
            rows.append({b.invNo, b.invDate, b.invTime, b.custName, BillTotals::display(b.sumTotal)});
    } catch (const DbError &) {
        m_host.tell(QuickPosTexts::cannotProcess(m_language));
    }
    m_page.setRows(rows);
}

void CounterBillLists::resumeOpenBill()
{
    // An empty number means no row is chosen or the list is empty.
    const QString bill = m_page.currentBill();
    if (bill.isEmpty()) {
        m_host.tell(QuickPosTexts::noOpenBills(m_language));
        return;
    }
    takeUpBill(m_session.resumeBillNo(bill));
}

void CounterBillLists::deleteOpenBill()
{
    const QString bill = m_page.currentBill();
    if (bill.isEmpty()) {
        m_host.tell(QuickPosTexts::noOpenBills(m_language));
        return;
    }
    // No is the default answer, so an accidental Enter keeps the bill.
    if (Prompter::instance().askDefaultNo(QuickPosTexts::deleteOpenBillQuestion(m_language, bill))
        != Prompter::Answer::Yes)
        return;
    const QuickPosSession::DeleteBillOutcome out = m_session.deleteOpenBill(bill);
    // Credit notes that refer to the bill refuse the deletion before anything else is looked at;
    // only then is a failed number-series rebuild told apart from other failures.
    if (!out.creditNotes.isEmpty()) {
        m_host.tell(CreditNoteLinks::deleteRefusedMessage(m_language, out.creditNotes));
        return;
    }
    if (!out.deleted) {
        m_host.tell(out.counterFailed ? NumberSeries::rebuildFailedMessage()
                                      : QuickPosTexts::cannotProcess(m_language));
        return;
    }
    // After a deletion the held indicator is updated and the list read again, with focus back on
    // its grid.
    m_host.tell(QuickPosTexts::billDeleted(m_language));
    m_host.showHeld();
    reloadOpenBills();
    m_page.grid()->setFocus();
}

void CounterBillLists::closeOpenBills()
{
    // Leaves the list without a choice: back to the main page, ready for a customer code.
    m_host.showPage(CounterPage::Main);
    m_host.focusCustomerCode();
}
