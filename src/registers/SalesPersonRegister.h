#pragma once

#include "registers/RegisterStore.h"
#include "rows/RegisterMode.h"

#include <QString>
#include <QVariantMap>

class Database;

// The field texts of one salesperson.
struct SalesPersonEntry
{
    QString code; // SALE_NO
    QString name; // SALE_NAME
    QString add1; // SALE_ADD1
    QString add2; // SALE_ADD2
    QString add4; // SALE_ADD4
    QString zip; // SALE_ZIP
    QString tel; // SALE_TEL
    QString division; // DIV_NO
    QString salary; // SALARY
    QString commission; // SALE_COM
};

// The rules of the salesperson register (table `sale`).
class SalesPersonRegister
{
public:
    explicit SalesPersonRegister(Database &db);

    static SalesPersonEntry fromRow(const QVariantMap &row);
    // Salary "0" and commission "0".
    static SalesPersonEntry newEntry();
    bool exists(const QString &code);

    // Add inserts, Edit updates the row whose code is keyBefore; both write the ten columns.
    // Empty salary or commission is 0. A code another salesperson already has is refused.
    RegisterSaveOutcome save(RegisterMode mode, const QString &keyBefore, const SalesPersonEntry &entry);
    // Deletes in a transaction; false (rolled back) on a database error.
    bool remove(const QString &code, QString *error = nullptr);

    static QString duplicateMessage();
    static QString emptyCodeMessage();
    static QString saveFailedMessage();
    static QString deleteFailedMessage();
    static QString deleteQuestion();
    static QString cancelledMessage();

private:
    Database &m_db;
};
