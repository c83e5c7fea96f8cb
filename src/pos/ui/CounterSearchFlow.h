#pragma once

#include <QString>

class CounterHost;
class CounterMainPage;
class CounterSearchPage;
class Database;
class QuickPosSession;

// The counter's customer and product search pages: F5 lists the customers (by code, name or
// telephone) between bills, F8 the products while a bill is open; typing locates, Enter or a
// click takes the row. Drives the two search pages; every step runs in the window's guard.
class CounterSearchFlow
{
public:
    CounterSearchFlow(CounterHost &host, Database &db, QuickPosSession &session, CounterMainPage &main,
                      CounterSearchPage &customers, CounterSearchPage &products, const QString &language);

    void openCustomerSearch();
    void openProductSearch();

private:
    void reloadCustomers();
    void locateCustomer(const QString &text);
    void takeSearchedCustomer();
    void reloadProducts();
    void locateProduct(const QString &text);
    void productSearchEnter();
    void takeSearchedProduct();
    void showSearchedProductPicture();

    CounterHost &m_host;
    Database &m_db;
    QuickPosSession &m_session;
    CounterMainPage &m_main;
    CounterSearchPage &m_customers;
    CounterSearchPage &m_products;
    const QString m_language;
};
