#pragma once

#include "registers/RegisterStore.h"
#include "rows/RegisterMode.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class Database;

// The field texts of one customer.
struct CustomerEntry
{
    QString code; // CUST_NO
    QString card; // CUST_CARD
    QString attn; // CUST_ATTN (head office or branch)
    QString name; // CUST_NAME
    QString add1; // CUST_ADD1
    QString add2; // CUST_ADD2
    QString add4; // CUST_ADD4 (province)
    QString zip; // CUST_ZIP
    QString tel; // CUST_TEL
    QString fax; // CUST_FAX
    QString email; // CUST_EMAIL
    QString credit; // CUST_CRE
    QString discount; // CUST_DISC
    QString grade; // CUST_GROUP
    QString favorite; // CUST_FAVORITE
    QString start; // START
    QString expire; // EXPIRE
};

// The rules of the customer register: a new customer's defaults, the next numeric code, the
// checks and writes of save and delete (the walk-in customer "0" keeps its code and is never
// deleted), and the member photographs.
class CustomerRegister
{
public:
    explicit CustomerRegister(Database &db);

    static CustomerEntry fromRow(const QVariantMap &row);
    // Branch "สนง.ใหญ่", discount "0", grade "A", both membership dates today with the Gregorian
    // year, the first entry of the credit list of the screen language.
    static CustomerEntry newEntry(const QDate &today, const QString &language);

    // The code after the last row in storage order: that code plus one, padded with "0" to 8
    // characters; empty when there is no row or the last code is not a whole number.
    QString nextCode();
    bool exists(const QString &code);
    static bool isGrade(const QString &text);

    // Checks and writes one customer in its own transaction. Add inserts; Edit updates the row
    // whose code is keyBefore. A code another row already has is refused, and so is a change of
    // the code "0".
    RegisterSaveOutcome save(RegisterMode mode, const QString &keyBefore, const CustomerEntry &entry,
                             const QString &language);
    enum class DeleteResult { Deleted, Protected, Failed };
    DeleteResult remove(const QString &code, QString *error = nullptr);

    // The customer row with this code, re-read (empty when gone).
    QVariantMap customerRow(const QString &code);
    // The settings row in use (the shop's name and address).
    QVariantMap shopRow();

    // Photographs: <program folder>/pict_member/<trimmed code>.jpg.
    static QString photoFolder();
    static std::optional<QString> photoPath(const QString &code);
    // The photograph to show: the code's file when it exists, else pict_member/temp.jpg when that
    // exists, else empty.
    static QString photoToShow(const QString &code);
    enum class PhotoCopy { Copied, BadName, Failed };
    static PhotoCopy copyPhoto(const QString &source, const QString &code);

    // Messages (an empty text: none on this screen language).
    static QString duplicateMessage();
    static QString emptyCodeMessage();
    static QString creditMessage();
    static QString gradeMessage();
    static QString saveFailedMessage();
    static QString codeZeroEditMessage();
    static QString codeZeroDeleteMessage();
    static QString deleteQuestion();
    static QString cancelledMessage();

private:
    Database &m_db;
};
