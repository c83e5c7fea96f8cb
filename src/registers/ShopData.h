#pragma once

#include <QString>
#include <optional>

class Database;

// The shop's own data as the settings row (OF_ID 1) holds it.
struct ShopEntry
{
    QString officeNo; // OF_NO
    QString name; // OF_NAME
    QString taxId; // OF_TAXID
    QString add1; // OF_ADD1
    QString add2; // OF_ADD2
    QString add4; // OF_ADD4
    QString zip; // OF_ZIP
    QString tel; // OF_TEL
    QString fax; // OF_FAX
    QString email; // OF_EMAIL
    QString promptPayId; // PROMPTPAY_ID: a mobile number or 13-digit tax id for payment QR codes
};

// The rules of the shop-data window: only the settings row OF_ID 1 is shown and saved.
namespace ShopData {

// Throws DbError. An empty entry when the row is missing.
ShopEntry read(Database &db);

// A 13-digit tax number whose last digit is the check digit of the first twelve (TaxId::valid).
bool taxIdValid(const QString &taxId);

// The office code as stored: one to three digits, padded to three ("1" -> "001"); "000" is the
// head office, any other code the branch whose five-digit number tax invoices print. No value
// for anything else.
std::optional<QString> officeCode(const QString &typed);

struct SaveOutcome
{
    // InvalidPromptPay: the PromptPay ID is neither a mobile number nor a valid tax id; nothing
    // is written (PromptPay::invalidIdMessage() tells the user).
    // BadOffice: the office code is not one to three digits; nothing is written.
    enum class Status { Saved, EmptyName, InvalidPromptPay, BadOffice, Failed };
    Status status = Status::Saved;
    bool busy = false;
    QString error;
};

// Updates OF_ID 1 in one transaction; OF_NO and OF_BRANCH both take `officeNo` (checked and
// padded by officeCode()). The PromptPay ID
// is checked first and kept as its digits (an empty one clears it), in the same statement.
SaveOutcome save(Database &db, const ShopEntry &entry, const QString &officeNo);

QString emptyNameMessage();
QString badOfficeMessage();
QString taxIdQuestion();
QString saveFailedMessage();
QString closingMessage();

} // namespace ShopData
