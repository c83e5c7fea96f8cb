/*
 * Builds PromptPay QR payloads as EMV tag-length-value text and checks and stores the shop's
 * PromptPay ID. checkId normalises typed text into a CheckedId, which holds the stored digits and
 * the form the payload carries. payload walks a Scheme's root tags in order and turns each one
 * into a field from a fixed value, the point of initiation, the merchant account template or the
 * amount. It then appends tag 63 and a CRC-16 over everything before it. storedId and saveId read
 * and write tanisys.PROMPTPAY_ID, and both pass the value through checkId.
 */
#include "core/PromptPay.h"

#include "core/Database.h"
#include "core/Lang.h"

#include "core/SchemaUpkeep.h"
#include "core/TaxId.h"

namespace PromptPay {

namespace {

const char *const kChecksumTag = "63";

// Digits are kept, while blanks and dashes are skipped, and '+' is accepted only as the first
// character after trimming, where it sets *plus. Any other character returns empty, which checkId
// refuses; "+66 81-234-5678" gives "66812345678" with plus set.
QString onlyDigits(const QString &typed, bool *plus)
{
    QString digits;
    *plus = false;
    const QString t = typed.trimmed();
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c == u'+' && i == 0)
            *plus = true;
        else if (c != u'-' && c != u' ')
            return QString(); // anything else makes the ID unreadable
    }
    return digits;
}

// The check digit of a 13-digit Thai tax or national id (TaxId::valid).
bool taxIdCheckDigitRight(const QString &digits)
{
    return TaxId::valid(digits);
}

// Drops the last two characters of the rounded text, so a four-decimal text such as "631.0500"
// becomes "631.05".
QString amountText(Money amount)
{
    // Two decimals: "631.05", "4.22", "100.00".
    const QString four = amount.round2().toString();
    return four.left(four.size() - 2);
}

QString checksumHex(const QString &text)
{
    // The hex is zero-padded to four upper-case digits, so 0x1A2 gives "01A2".
    return QStringLiteral("%1").arg(crc16(text.toLatin1()), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString field(const QString &id, const QString &value)
{
    // The length is the value's character count in two zero-padded digits: field("58", "TH") gives
    // "5802TH". A value must stay under 100 characters to keep that width.
    return id + QStringLiteral("%1").arg(value.size(), 2, 10, QLatin1Char('0')) + value;
}

quint16 crc16(const QByteArray &text)
{
    quint16 crc = 0xFFFF;
    for (const char byte : text) {
        // Each byte is XORed into the high byte, then shifted out bit by bit, and the polynomial
        // is applied whenever the top bit was set.
        crc ^= quint16(quint8(byte)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

std::optional<CheckedId> checkId(const QString &typed)
{
    bool plus = false;
    const QString digits = onlyDigits(typed, &plus);
    if (digits.isEmpty())
        return std::nullopt;
    CheckedId id;
    // A local mobile number replaces its leading 0 with 0066: "0812345678" is carried as
    // "0066812345678".
    if (!plus && digits.size() == 10 && digits.startsWith(u'0')) {
        id.kind = IdKind::Mobile;
        id.digits = digits;
        id.national = QStringLiteral("0066") + digits.mid(1);
        return id;
    }
    // An international number must not have 0 after 66. "+66812345678" is stored as "0812345678"
    // with the same national form as the local entry, so both spellings save alike.
    if (plus && digits.size() == 11 && digits.startsWith(QLatin1String("66")) && digits.at(2) != u'0') {
        id.kind = IdKind::Mobile;
        id.digits = u'0' + digits.mid(2);
        id.national = QStringLiteral("00") + digits;
        return id;
    }
    // Only a 13-digit number without '+' whose check digit passes TaxId::valid is accepted. Any
    // other shape returns none, such as 9 digits, or '+' followed by 13 digits.
    if (!plus && digits.size() == 13 && taxIdCheckDigitRight(digits)) {
        id.kind = IdKind::TaxId;
        id.digits = digits;
        id.national = digits;
        return id;
    }
    return std::nullopt;
}

QString invalidIdMessage()
{
    return Lang::pick(QStringLiteral("พร้อมเพย์ ต้องเป็นเบอร์มือถือ 10 หลัก หรือเลขประจำตัวผู้เสียภาษี 13 หลักที่ถูกต้อง"),
                      QStringLiteral("The PromptPay ID must be a 10-digit mobile number or a valid 13-digit tax ID."),
                      QStringLiteral("ພ້ອມເພ ຕ້ອງເປັນເບີມືຖື 10 ຫຼັກ ຫຼື ເລກປະຈຳຕົວຜູ້ເສຍອາກອນ 13 ຫຼັກທີ່ຖືກຕ້ອງ"));
}

const Scheme &thaiPromptPay()
{
    // After the root list come, in Scheme order, the account tag, the application id, the mobile
    // sub-tag "01", the tax id sub-tag "02", the static initiation "11" and the dynamic initiation
    // "12". The root list's order is the order of the fields in the payload.
    static const Scheme scheme{
        {
            {"00", Source::Fixed, "01"}, // payload format version
            {"01", Source::Initiation, nullptr},
            {"29", Source::MerchantAccount, nullptr},
            {"58", Source::Fixed, "TH"}, // country
            {"53", Source::Fixed, "764"}, // currency: baht
            {"54", Source::Amount, nullptr},
        },
        "29",
        "A000000677010111",
        "01",
        "02",
        "11",
        "12",
    };
    return scheme;
}

QString payload(const CheckedId &id, std::optional<Money> amount, const Scheme &scheme)
{
    // A zero or negative amount is treated as no amount, which gives static initiation and no tag
    // 54.
    if (amount && amount->units() <= 0)
        amount.reset();
    QString out;
    for (const Tag &tag : scheme.root) {
        const QString tagId = QLatin1String(tag.id);
        switch (tag.source) {
        case Source::Fixed:
            out += field(tagId, QLatin1String(tag.value));
            break;
        case Source::Initiation:
            out += field(tagId, QLatin1String(amount ? scheme.dynamicInitiation : scheme.staticInitiation));
            break;
        case Source::MerchantAccount: {
            const char *sub = id.kind == IdKind::Mobile ? scheme.mobileSubTag : scheme.taxIdSubTag;
            // The template nests two fields inside one, and its outer length counts the whole
            // nested text. For example, the mobile sub-field is field("01", "0066812345678"),
            // which gives "01130066812345678".
            out += field(tagId, field(QStringLiteral("00"), QLatin1String(scheme.applicationId))
                                    + field(QLatin1String(sub), id.national));
            break;
        }
        case Source::Amount:
            // Without an amount, tag 54 is left out entirely instead of being written empty.
            if (amount)
                out += field(tagId, amountText(*amount));
            break;
        }
    }
    // The checksum covers everything before it, its own tag and length included.
    out += QLatin1String(kChecksumTag) + QStringLiteral("04");
    // The checksum is computed over the text that already ends in "6304".
    return out + checksumHex(out);
}

bool checksumMatches(const QString &text)
{
    // The text must end in "6304" followed by four characters. The recomputation covers everything
    // except those last four hex digits, and the comparison is against upper-case hex.
    if (text.size() < 8 || text.mid(text.size() - 8, 4) != QLatin1String(kChecksumTag) + QStringLiteral("04"))
        return false;
    return checksumHex(text.left(text.size() - 4)) == text.right(4);
}

std::optional<CheckedId> storedId(Database &db)
{
    // A database without the column gives none instead of a failing query.
    if (!SchemaUpkeep::hasColumn(db, QStringLiteral("tanisys"), QStringLiteral("PROMPTPAY_ID")))
        return std::nullopt;
    const QVariant v = db.scalar(QStringLiteral("SELECT PROMPTPAY_ID FROM tanisys WHERE OF_ID = 1"));
    // A null or empty column becomes empty text, which checkId refuses, so it also gives none.
    return checkId(v.toString());
}

std::optional<QString> saveId(Database &db, const QString &typed)
{
    QString stored;
    // Blank input stores an empty text, which clears the ID. Otherwise the normalised digits are
    // stored, so "+66 81 234 5678" is saved as "0812345678".
    if (!typed.trimmed().isEmpty()) {
        const std::optional<CheckedId> id = checkId(typed);
        if (!id)
            return invalidIdMessage();
        stored = id->digits;
    }
    // The ID is checked before the transaction opens, so a refused ID leaves the row untouched.
    Transaction t(db);
    db.exec(QStringLiteral("UPDATE tanisys SET PROMPTPAY_ID = :id WHERE OF_ID = 1"), {{QStringLiteral("id"), stored}});
    t.commit();
    return std::nullopt;
}

} // namespace PromptPay
