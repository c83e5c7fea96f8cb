/*
 * Links the counter's two search pages to the session and the window. The constructor connects
 * each page signal to a private step and runs every step inside the host's act. The open methods
 * reload the rows, show the page and seed the search box. Customer search opens only between bills
 * and product search only while a bill is open. The take steps read the current row, switch back
 * to the main page and pass the result on to the host, either as a customer through showCustomer
 * and continueWithCustomer or as a product code through addProductCode.
 */
#include "CounterSearchFlow.h"

#include "core/Database.h"
#include "core/Money.h"
#include "pos/QuickPosCustomer.h"
#include "pos/QuickPosSession.h"
#include "pos/QuickPosTexts.h"
#include "pos/ShowProductList.h"
#include "pos/ui/CounterBillGrid.h"
#include "pos/ui/CounterHost.h"
#include "pos/ui/CounterMainPage.h"
#include "pos/ui/CounterSearchPage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>

CounterSearchFlow::CounterSearchFlow(CounterHost &host, Database &db, QuickPosSession &session, CounterMainPage &main,
                                     CounterSearchPage &customers, CounterSearchPage &products, const QString &language)
    : m_host(host)
    , m_db(db)
    , m_session(session)
    , m_main(main)
    , m_customers(customers)
    , m_products(products)
    , m_language(language)
{
    // Turns a member function without arguments into a slot that runs it inside m_host.act.
    // Signals that carry the typed text use their own lambdas instead.
    const auto guarded = [this](void (CounterSearchFlow::*step)()) {
        return [this, step] { m_host.act([&] { (this->*step)(); }); };
    };
    // Typing only moves the current row, without reloading the list. Enter, activating a row and
    // the use button all take the current customer.
    QObject::connect(m_customers.searchBox(), &QLineEdit::textEdited, &m_customers,
                     [this](const QString &text) { m_host.act([&] { locateCustomer(text); }); });
    QObject::connect(m_customers.searchBox(), &QLineEdit::returnPressed, &m_customers,
                     guarded(&CounterSearchFlow::takeSearchedCustomer));
    QObject::connect(m_customers.grid(), &QTableView::activated, &m_customers,
                     guarded(&CounterSearchFlow::takeSearchedCustomer));
    // A new order choice reloads the rows in that order and puts focus back in the search box, so
    // the cashier can keep typing.
    QObject::connect(&m_customers, &CounterSearchPage::choiceChanged, &m_customers, [this] {
        m_host.act([&] {
            reloadCustomers();
            m_customers.searchBox()->setFocus();
        });
    });
    QObject::connect(m_customers.useButton(), &QPushButton::clicked, &m_customers,
                     guarded(&CounterSearchFlow::takeSearchedCustomer));
    QObject::connect(m_customers.refreshButton(), &QPushButton::clicked, &m_customers,
                     guarded(&CounterSearchFlow::reloadCustomers));

    QObject::connect(m_products.searchBox(), &QLineEdit::textEdited, &m_products,
                     [this](const QString &text) { m_host.act([&] { locateProduct(text); }); });
    QObject::connect(m_products.searchBox(), &QLineEdit::returnPressed, &m_products,
                     guarded(&CounterSearchFlow::productSearchEnter));
    // On the product grid both activation and a single click take the product. On the customer
    // grid only activation does.
    QObject::connect(m_products.grid(), &QTableView::activated, &m_products,
                     guarded(&CounterSearchFlow::takeSearchedProduct));
    QObject::connect(m_products.grid(), &QTableView::clicked, &m_products,
                     guarded(&CounterSearchFlow::takeSearchedProduct));
    QObject::connect(&m_products, &CounterSearchPage::choiceChanged, &m_products, [this] {
        m_host.act([&] {
            reloadProducts();
            m_products.searchBox()->setFocus();
        });
    });
    QObject::connect(m_products.useButton(), &QPushButton::clicked, &m_products,
                     guarded(&CounterSearchFlow::takeSearchedProduct));
    QObject::connect(m_products.refreshButton(), &QPushButton::clicked, &m_products,
                     guarded(&CounterSearchFlow::reloadProducts));
}

void CounterSearchFlow::openCustomerSearch()
{
    // The key does nothing while a bill is open or while the main page has the button switched
    // off.
    if (m_session.hasBill() || !m_main.btnCustomerSearch->isEnabled())
        return;
    reloadCustomers();
    m_host.showPage(CounterPage::Customers);
    m_customers.searchBox()->clear();
    m_customers.searchBox()->setFocus();
}

void CounterSearchFlow::reloadCustomers()
{
    QList<QStringList> rows;
    try {
        // The choice is clamped to 0 to 2 before it is cast to the session's order. A database
        // error shows a message and leaves rows empty, so setRows clears the list.
        rows = m_session.customerRows(static_cast<QuickPosSession::CustomerOrder>(qBound(0, m_customers.choice(), 2)));
    } catch (const DbError &) {
        m_host.tell(QuickPosTexts::cannotProcess(m_language));
    }
    m_customers.setRows(rows);
}

void CounterSearchFlow::locateCustomer(const QString &text)
{
    // The same clamped choice is the column that gets searched. With choice 2, for example, typing
    // is matched against column 2.
    m_customers.locate(qBound(0, m_customers.choice(), 2), text);
}

void CounterSearchFlow::takeSearchedCustomer()
{
    const QString code = m_customers.currentValue(0);
    // Nothing happens without a current row, or once a bill is open, because the bill's customer
    // is fixed.
    if (!m_customers.grid()->currentIndex().isValid() || m_session.hasBill())
        return;
    std::optional<QuickPosCustomer> customer;
    try {
        customer = QuickPosCustomer::findByCode(m_db, code);
    } catch (const DbError &) {
        customer.reset();
    } catch (const MoneyOverflow &) {
        m_host.tell(QuickPosTexts::storedValueUnreadable(m_language));
        return;
    }
    if (!customer) {
        m_host.tell(QuickPosTexts::customerGone(m_language));
        return;
    }
    // The main page is shown and the code is written into the customer box before the session
    // takes the customer. The host then redraws the customer and carries on.
    m_host.showPage(CounterPage::Main);
    m_main.edCustomer->setText(customer->custNo);
    m_session.takeCustomer(*customer);
    m_host.showCustomer();
    m_host.continueWithCustomer();
}

void CounterSearchFlow::openProductSearch()
{
    if (!m_session.hasBill() || !m_main.btnProductSearch->isEnabled())
        return;
    reloadProducts();
    m_host.showPage(CounterPage::Products);
    // The search box starts with the name of the grid's current line, or empty when that row is
    // outside the session's lines. It is selected as a whole, so typing replaces it.
    const int row = m_main.billGrid->currentLine();
    const QString current = row >= 0 && row < m_session.lines().size() ? m_session.lines().at(row).proName : QString();
    m_products.searchBox()->setText(current);
    locateProduct(current);
    m_products.searchBox()->setFocus();
    m_products.searchBox()->selectAll();
}

void CounterSearchFlow::reloadProducts()
{
    QList<QStringList> rows;
    try {
        // The session gets true only for choice 1. The search column follows the same rule: choice
        // 1 searches column 1, any other choice column 0.
        rows = m_session.productRows(m_products.choice() == 1);
    } catch (const DbError &) {
        m_host.tell(QuickPosTexts::cannotProcess(m_language));
    }
    m_products.setRows(rows);
}

void CounterSearchFlow::locateProduct(const QString &text)
{
    m_products.locate(m_products.choice() == 1 ? 1 : 0, text);
}

void CounterSearchFlow::productSearchEnter()
{
    if (!m_products.grid()->currentIndex().isValid())
        return;
    // The box takes the current row's value in the searched column. With choice 1 focus moves to
    // the grid so the row can be confirmed; with any other choice the product is taken at once.
    const bool byName = m_products.choice() == 1;
    m_products.searchBox()->setText(m_products.currentValue(byName ? 1 : 0));
    showSearchedProductPicture();
    if (byName)
        m_products.grid()->setFocus();
    else
        takeSearchedProduct();
}

void CounterSearchFlow::showSearchedProductPicture()
{
    QPixmap picture;
    if (m_products.grid()->currentIndex().isValid()) {
        const QString file = ShowProductList::pictureFile(m_products.currentValue(0));
        if (!file.isEmpty())
            picture.load(file);
    }
    if (picture.isNull()) {
        picture.load(ShowProductList::standInPicture());
        m_products.pictureNote()->setText(QuickPosTexts::pictureNotFound());
    } else {
        m_products.pictureNote()->clear();
    }
    QLabel *shown = m_products.picture();
    if (picture.isNull())
        shown->clear();
    else
        shown->setPixmap(picture.scaled(shown->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void CounterSearchFlow::takeSearchedProduct()
{
    // A product can only be added to an open bill. The code is read before the page switch, and
    // the main page is shown before addProductCode runs.
    if (!m_products.grid()->currentIndex().isValid() || !m_session.hasBill())
        return;
    const QString code = m_products.currentValue(0);
    m_host.showPage(CounterPage::Main);
    m_host.addProductCode(code);
}
