/*
 * Lists the bills the session offers for reprint and prints the chosen slip again without a
 * payment. The constructor routes the page's print and close signals through m_host.act, so each
 * step runs inside the host's wrapper. openReprint fills the page and shows it, reprintChosen
 * prints the selected bill, and closeReprint brings back the main page.
 */
#include "CounterReprintFlow.h"

#include "core/Database.h"
#include "core/FormatFloat.h"
#include "pos/QuickPosSession.h"
#include "pos/QuickPosTexts.h"
#include "pos/ui/CounterHost.h"
#include "pos/ui/CounterListPages.h"
#include "pos/ui/CounterMainPage.h"
#include "receipt/CounterSlip.h"

#include <QPushButton>
#include <QTableView>

CounterReprintFlow::CounterReprintFlow(CounterHost &host, Database &db, QuickPosSession &session, CounterMainPage &main,
                                       CounterReprintPage &page, const QString &language, const QString &slipCaller)
    : m_host(host)
    , m_db(db)
    , m_session(session)
    , m_main(main)
    , m_page(page)
    , m_language(language)
    , m_slipCaller(slipCaller)
{
    QObject::connect(&m_page, &CounterReprintPage::printChosen, &m_page,
                     [this] { m_host.act([&] { reprintChosen(); }); });
    QObject::connect(&m_page, &CounterReprintPage::closePressed, &m_page,
                     [this] { m_host.act([&] { closeReprint(); }); });
}

void CounterReprintFlow::openReprint()
{
    // Nothing happens while a bill is open or while the main page's Reprint button is disabled.
    if (m_session.hasBill() || !m_main.btnReprint->isEnabled())
        return;
    QList<ReprintRow> rows;
    try {
        rows = m_session.reprintList();
    } catch (const DbError &) {
        m_host.tell(QuickPosTexts::cannotProcess(m_language));
    }
    QList<QStringList> texts;
    texts.reserve(rows.size());
    for (const ReprintRow &r : rows)
        texts.append({r.invNo, r.invDate, r.custName, FormatFloat(QStringLiteral("#,##0.00"), r.sumTotal)});
    m_page.setRows(texts);
    m_host.showPage(CounterPage::Reprint);
    m_page.grid()->setFocus();
}

void CounterReprintFlow::reprintChosen()
{
    const QString bill = m_page.currentBill();
    if (bill.isEmpty()) {
        // An empty number means no row is selected.
        m_host.tell(QuickPosTexts::noDataToPrint(m_language));
        return;
    }
    // A reprint carries no payment: cash and change print as 0.
    PrintCounterSlip(m_db, bill, SlipPayment(), m_slipCaller);
}

void CounterReprintFlow::closeReprint()
{
    m_host.showPage(CounterPage::Main);
    // Going back resets the main screen and puts the focus on the customer code.
    m_host.resetScreen();
    m_host.focusCustomerCode();
}
