#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>
#include <optional>

class Database;

// Payment QR codes in the merchant-presented format of the EMV QR standard, as the Thai
// PromptPay scheme uses it: a string of tag-length-value fields ending in a CRC-16 checksum.
//
// A scheme is data: the list of its root tags in print order, each a fixed value or one of the
// values of a payment (point of initiation, merchant account, amount), and the layout of its
// merchant account template. Another national scheme (the Lao QR) is another such table: its
// merchant account tag and template (application id, acquirer id, merchant id), currency 418,
// country "LA", and whether it requires merchant name (59) and city (60).
namespace PromptPay {

// One tag-length-value field: id (two digits), length (two digits), value.
QString field(const QString &id, const QString &value);

// CRC-16/CCITT-FALSE (polynomial 0x1021, start 0xFFFF) over the bytes of text.
quint16 crc16(const QByteArray &text);

enum class IdKind { Mobile, TaxId };

// A PromptPay ID as the shop types it, checked: a Thai mobile number (10 digits starting with 0,
// or +66 and 9 digits) or a 13-digit tax or national id with its check digit right. Blanks and
// dashes are ignored.
struct CheckedId
{
    IdKind kind = IdKind::Mobile;
    QString digits; // as stored: "0812345678" or the 13 digits
    QString national; // as the payload carries it: "0066812345678" or the 13 digits
};
std::optional<CheckedId> checkId(const QString &typed);

// The message for an ID that checkId refuses (screen language).
QString invalidIdMessage();

// How a root tag of a scheme gets its value.
enum class Source { Fixed, Initiation, MerchantAccount, Amount };

struct Tag
{
    const char *id;
    Source source;
    const char *value; // Fixed: the value; otherwise unused
};

struct Scheme
{
    QList<Tag> root; // in print order; the checksum tag "63" follows them
    const char *accountTag; // tag of the merchant account template
    const char *applicationId; // sub-tag 00 of the template
    const char *mobileSubTag; // sub-tag carrying a mobile number
    const char *taxIdSubTag; // sub-tag carrying a tax or national id
    const char *staticInitiation; // point of initiation without an amount
    const char *dynamicInitiation; // with an amount
};

// The Thai PromptPay scheme (credit transfer to a mobile number or tax id).
const Scheme &thaiPromptPay();

// The payload for id, with the amount filled in when one is given (two decimals; "dynamic"
// point of initiation), ending in tag 63 and its checksum (4 upper-case hex digits).
QString payload(const CheckedId &id, std::optional<Money> amount = std::nullopt,
                const Scheme &scheme = thaiPromptPay());

// True when text ends in a checksum that matches the rest of it.
bool checksumMatches(const QString &text);

// The PromptPay ID kept in the shop's settings (tanisys.PROMPTPAY_ID); none when the column is
// empty, missing or not a valid ID.
std::optional<CheckedId> storedId(Database &db);
// Checks typed and saves it (an empty text clears the ID). Refused IDs are not saved; the
// message comes back. Throws DbError.
std::optional<QString> saveId(Database &db, const QString &typed);

} // namespace PromptPay
