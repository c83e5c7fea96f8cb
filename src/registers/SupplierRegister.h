#pragma once

#include "registers/RegisterStore.h"
#include "rows/RegisterMode.h"

#include <QString>
#include <QVariantMap>

class Database;

// The field texts of one supplier.
struct SupplierEntry
{
    QString code; // CUST_NO
    QString card; // CUST_CARD
    QString attn; // CUST_ATTN
    QString name; // CUST_NAME
    QString add1; // CUST_ADD1
    QString add2; // CUST_ADD2
    QString add4; // CUST_ADD4
    QString zip; // CUST_ZIP
    QString tel; // CUST_TEL
    QString fax; // CUST_FAX
    QString credit; // CUST_CRE
    QString discount; // CUST_DISC (overall discount; written only when a supplier is added)
    QString group; // CUST_GROUP
};

// The rules of the supplier register (table `supply`).
class SupplierRegister
{
public:
    explicit SupplierRegister(Database &db);

    static SupplierEntry fromRow(const QVariantMap &row);
    // Branch "สนง.ใหญ่", discount "0", the first credit entry of the screen language.
    static SupplierEntry newEntry(const QString &language);
    bool exists(const QString &code);

    // Add inserts the 13 columns; Edit updates them, except the overall discount, for the row
    // whose code is keyBefore. A code another supplier already has is refused.
    RegisterSaveOutcome save(RegisterMode mode, const QString &keyBefore, const SupplierEntry &entry,
                             const QString &language);
    bool remove(const QString &code, QString *error = nullptr);

    // What the stock-in window gets: the row plus CRE_POS, the position of its credit term in
    // the credit list (-1 when the text is none of the entries).
    static QVariantMap handOver(const QVariantMap &row);

    static QString duplicateMessage();
    static QString emptyCodeMessage();
    static QString creditMessage();
    static QString saveFailedMessage();
    static QString deleteQuestion();
    static QString cancelledMessage();

private:
    Database &m_db;
};
