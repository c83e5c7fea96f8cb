/*
 * Reads EAN-13 scale labels, where a two-digit prefix selects a rule that splits the rest of the
 * code into a product code and a weight or price. Rules are stored as text in
 * tanisys.SCALE_LABELS: format writes that text and parse reads it back. decode applies the rules
 * to a scanned code. read then looks the product up through a callback from the caller and turns
 * the value into a quantity and a note for the line name. The message functions give the screen
 * text for each failing Reading.
 */
#include "core/ScaleLabel.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "core/SchemaUpkeep.h"

#include <QStringList>

namespace ScaleLabel {

namespace {

const QString kColumn = QStringLiteral("SCALE_LABELS");

// Only the ASCII digits 0–9 count, and an empty text is not all digits.
bool allDigits(const QString &text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return !text.isEmpty();
}

// Money as plain text with `places` decimals (places ≤ 4, the value already rounded to them).
QString fixed(Money m, int places)
{
    // Drops the last 4 − places characters, which relies on toString() giving four decimals. For
    // example, 1.2340 with places 3 gives 1.234.
    const QString four = m.toString();
    return four.left(four.size() - (4 - places));
}

// To three places, halves away from zero.
Money round3(Money m)
{
    const qint64 u = m.units();
    // Units are ten-thousandths, so rounding to three places removes the last digit: 12345 →
    // 12350, 12344 → 12340, -12345 → -12350.
    const qint64 r = u >= 0 ? (u + 5) / 10 * 10 : -((-u + 5) / 10 * 10);
    return Money::fromUnits(r);
}

} // namespace

bool ruleValid(const ScaleRule &rule)
{
    return rule.prefix >= LowestPrefix && rule.prefix <= HighestPrefix && rule.codeDigits >= MinCodeDigits
           && rule.codeDigits <= MaxCodeDigits;
}

int valueDigits(const ScaleRule &rule)
{
    // A label has 13 digits: two for the prefix, the code, and one check digit. The value takes
    // the rest, so a 5-digit code leaves 5 value digits.
    return 13 - 2 - rule.codeDigits - 1;
}

QString format(const QList<ScaleRule> &rules)
{
    QStringList parts;
    // One price rule with prefix 21, a 5-digit code and a check digit becomes "21:5:P:1"; rules
    // are joined with ';'.
    for (const ScaleRule &r : rules)
        parts << QStringLiteral("%1:%2:%3:%4")
                     .arg(r.prefix)
                     .arg(r.codeDigits)
                     .arg(r.kind == ScaleRule::Kind::Price ? QStringLiteral("P") : QStringLiteral("W"))
                     .arg(r.checkDigit ? 1 : 0);
    return parts.join(u';');
}

std::optional<QList<ScaleRule>> parse(const QString &text)
{
    QList<ScaleRule> rules;
    const QString trimmed = text.trimmed();
    // A blank text is a valid, empty rule list, not a parse failure.
    if (trimmed.isEmpty())
        return rules;
    for (const QString &part : trimmed.split(u';')) {
        const QStringList f = part.trimmed().split(u':');
        // Any malformed part rejects the whole text; no partial list is returned.
        if (f.size() != 4)
            return std::nullopt;
        bool okPrefix = false;
        bool okDigits = false;
        ScaleRule r;
        r.prefix = f[0].toInt(&okPrefix);
        r.codeDigits = f[1].toInt(&okDigits);
        if (!okPrefix || !okDigits)
            return std::nullopt;
        if (f[2] == QLatin1String("P"))
            r.kind = ScaleRule::Kind::Price;
        else if (f[2] == QLatin1String("W"))
            r.kind = ScaleRule::Kind::Weight;
        else
            return std::nullopt;
        if (f[3] != QLatin1String("0") && f[3] != QLatin1String("1"))
            return std::nullopt;
        r.checkDigit = f[3] == QLatin1String("1");
        if (!ruleValid(r))
            return std::nullopt;
        rules << r;
    }
    // The rule count is tested only after every part has parsed.
    if (rules.size() > MaxRules)
        return std::nullopt;
    return rules;
}

int ean13CheckDigit(const QString &twelveDigits)
{
    int sum = 0;
    for (int i = 0; i < 12 && i < twelveDigits.size(); ++i) {
        const int d = twelveDigits.at(i).unicode() - u'0';
        // Digits at even positions weigh 1 and digits at odd positions weigh 3. For example,
        // "200000000000" sums to 2, which gives check digit 8.
        sum += (i % 2 == 0) ? d : 3 * d;
    }
    return (10 - sum % 10) % 10;
}

Decoded decode(const QString &scanned, const QList<ScaleRule> &rules)
{
    Decoded out;
    const QString text = scanned.trimmed();
    // Anything other than exactly thirteen ASCII digits, after trimming, is left undecoded.
    if (text.size() != 13 || !allDigits(text))
        return out;
    const int prefix = text.left(2).toInt();
    // The first valid rule with a matching prefix wins; later rules with the same prefix are never
    // tried.
    for (int i = 0; i < rules.size(); ++i) {
        const ScaleRule &r = rules.at(i);
        if (r.prefix != prefix || !ruleValid(r))
            continue;
        // rule and kind are filled in even when the check digit then fails.
        out.rule = i;
        out.kind = r.kind;
        if (r.checkDigit && ean13CheckDigit(text.left(12)) != text.at(12).unicode() - u'0') {
            out.status = Decoded::Status::BadCheckDigit;
            return out;
        }
        out.productCode = text.mid(2, r.codeDigits);
        // With prefix 20 and a 5-digit code, digits 3–7 are the code and digits 8–12 the value.
        // Value digits 01234 give 1234, which a weight rule turns into 12340 units (1.234) and a
        // price rule into 123400 units (12.34).
        const qint64 value = text.mid(2 + r.codeDigits, valueDigits(r)).toLongLong();
        // Money keeps four places: a weight in grams is value × 10 units, a price in satang × 100.
        out.value = Money::fromUnits(value * (r.kind == ScaleRule::Kind::Weight ? 10 : 100));
        out.status = Decoded::Status::Decoded;
        return out;
    }
    return out;
}

Reading read(const QString &scanned, const QList<ScaleRule> &rules, const ProductPrice &productPrice)
{
    Reading out;
    out.decoded = decode(scanned, rules);
    switch (out.decoded.status) {
    case Decoded::Status::NotLabel:
        return out;
    case Decoded::Status::BadCheckDigit:
        out.status = Reading::Status::BadCheckDigit;
        return out;
    case Decoded::Status::Decoded:
        break;
    }
    // productPrice is the caller's lookup from the label code to a product number and unit price;
    // no value means there is no such product.
    const std::optional<std::pair<QString, Money>> product = productPrice(out.decoded.productCode);
    if (!product) {
        out.status = Reading::Status::ProductMissing;
        return out;
    }
    out.proNo = product->first;
    out.unitPrice = product->second;
    if (out.decoded.kind == ScaleRule::Kind::Weight) {
        out.quantity = out.decoded.value;
        out.note = QStringLiteral(" [%1 %2]")
                       .arg(fixed(out.decoded.value, 3),
                            Lang::pick(QStringLiteral("กก."), QStringLiteral("kg"), QStringLiteral("ກກ.")));
    } else {
        // A price label needs a positive unit price to divide by; a zero or negative price stops
        // here.
        if (out.unitPrice <= Money()) {
            out.status = Reading::Status::NoPrice;
            return out;
        }
        // The quantity is the label's price divided by the unit price, rounded to three places
        // like a weight.
        out.quantity = round3(out.decoded.value / out.unitPrice);
        out.note = QStringLiteral(" [%1 %2]")
                       .arg(Lang::pick(QStringLiteral("ราคา"), QStringLiteral("price"), QStringLiteral("ລາຄາ")),
                            fixed(out.decoded.value, 2));
    }
    if (out.quantity <= Money()) {
        // A label of weight or price 0 sells nothing.
        out.status = Reading::Status::NoPrice;
        out.note.clear();
        return out;
    }
    out.status = Reading::Status::Read;
    return out;
}

QString nameWithNote(const QString &name, const QString &note, int width)
{
    // With width 20 and note " [1.234 kg]" (11 characters), the first 9 characters of the name are
    // kept. A note as wide as the field replaces the name entirely.
    if (note.size() >= width)
        return note.left(width);
    return name.left(width - note.size()) + note;
}

QList<ScaleRule> stored(Database &db)
{
    // A database without the SCALE_LABELS column has no rules. A stored text that does not parse
    // also gives none.
    if (!SchemaUpkeep::hasColumn(db, QStringLiteral("tanisys"), kColumn))
        return {};
    const QVariant v = db.scalar(QStringLiteral("SELECT SCALE_LABELS FROM tanisys WHERE OF_ID = 1"));
    return parse(v.toString()).value_or(QList<ScaleRule>());
}

std::optional<QString> save(Database &db, const QList<ScaleRule> &rules)
{
    // The rules are checked before the transaction starts, so an invalid list writes nothing. A
    // return of nullopt means the rules were saved.
    if (rules.size() > MaxRules)
        return invalidRuleMessage();
    for (const ScaleRule &r : rules)
        if (!ruleValid(r))
            return invalidRuleMessage();
    Transaction t(db);
    db.exec(QStringLiteral("UPDATE tanisys SET SCALE_LABELS = :r WHERE OF_ID = 1"),
            {{QStringLiteral("r"), format(rules)}});
    t.commit();
    return std::nullopt;
}

QString badCheckDigitMessage()
{
    return Lang::pick(
        QStringLiteral("เลขตรวจสอบของฉลากจากเครื่องชั่งไม่ถูกต้อง กรุณาสแกนใหม่หรือพิมพ์รหัสสินค้า"),
        QStringLiteral("The check digit of the scale label is wrong: scan it again or type the product code."),
        QStringLiteral("ເລກກວດສອບຂອງສະຫຼາກຈາກເຄື່ອງຊັ່ງບໍ່ຖືກຕ້ອງ ກະລຸນາສະແກນໃໝ່ ຫຼື ພິມລະຫັດສິນຄ້າ"));
}

QString productMissingMessage(const QString &code)
{
    return Lang::pick(QStringLiteral("ไม่พบสินค้ารหัส %1 ของฉลากจากเครื่องชั่ง"),
                      QStringLiteral("No product has the code %1 of the scale label."),
                      QStringLiteral("ບໍ່ພົບສິນຄ້າລະຫັດ %1 ຂອງສະຫຼາກຈາກເຄື່ອງຊັ່ງ"))
        .arg(code);
}

QString noPriceMessage(const QString &code)
{
    return Lang::pick(QStringLiteral("สินค้ารหัส %1 ไม่มีราคาขาย หรือฉลากมีค่าเป็นศูนย์ จึงคำนวณจำนวนจากฉลากไม่ได้"),
                      QStringLiteral("Product %1 has no selling price, or the label's value is zero: no quantity can "
                                     "be read from the label."),
                      QStringLiteral("ສິນຄ້າລະຫັດ %1 ບໍ່ມີລາຄາຂາຍ ຫຼື ສະຫຼາກມີຄ່າເປັນສູນ ຈຶ່ງຄຳນວນຈຳນວນຈາກສະຫຼາກບໍ່ໄດ້"))
        .arg(code);
}

QString invalidRuleMessage()
{
    return Lang::pick(
        QStringLiteral("กฎฉลากจากเครื่องชั่ง: คำนำหน้าต้องเป็น 20 ถึง 29 และรหัสสินค้ามี 1 ถึง 9 หลัก (ไม่เกิน 10 กฎ)"),
        QStringLiteral(
            "Scale label rules: the prefix is 20 to 29 and the product code has 1 to 9 digits (at most 10 rules)."),
        QStringLiteral("ກົດສະຫຼາກຈາກເຄື່ອງຊັ່ງ: ຄຳນຳໜ້າຕ້ອງເປັນ 20 ຫາ 29 ແລະ ລະຫັດສິນຄ້າມີ 1 ຫາ 9 ຫຼັກ (ບໍ່ເກີນ 10 ກົດ)"));
}

QString message(const Reading &reading)
{
    switch (reading.status) {
    case Reading::Status::BadCheckDigit:
        return badCheckDigitMessage();
    case Reading::Status::ProductMissing:
        return productMissingMessage(reading.decoded.productCode);
    case Reading::Status::NoPrice:
        // When the product was found but the price or quantity was unusable, it is named by its
        // product number; otherwise by the code read from the label.
        return noPriceMessage(reading.proNo.isEmpty() ? reading.decoded.productCode : reading.proNo);
    case Reading::Status::NotLabel:
    case Reading::Status::Read:
        break;
    }
    return QString();
}

} // namespace ScaleLabel
