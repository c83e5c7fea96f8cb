#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Database;

// One rule of the shop's scale labels: 13-digit in-store codes whose first two digits are
// `prefix`, then the product's code (`codeDigits` digits), then the value (the digits left
// before the check digit), then the EAN-13 check digit.
struct ScaleRule
{
    enum class Kind { Price, Weight }; // price: two decimals; weight: kilograms, three decimals
    int prefix = 20;
    int codeDigits = 5;
    Kind kind = Kind::Weight;
    bool checkDigit = true; // the label's check digit must match
    bool operator==(const ScaleRule &) const = default;
};

// Scale labels: the rules kept in the settings row (tanisys.SCALE_LABELS) and the reading of a
// scanned label into a product code and a quantity.
namespace ScaleLabel {

constexpr int LowestPrefix = 20;
constexpr int HighestPrefix = 29;
constexpr int MaxRules = 10;
// Product code digits: at least one, and at least one digit left for the value.
constexpr int MinCodeDigits = 1;
constexpr int MaxCodeDigits = 9;

bool ruleValid(const ScaleRule &rule);
// Digits of the value a rule leaves: 13 - 2 (prefix) - code - 1 (check digit).
int valueDigits(const ScaleRule &rule);

// "20:5:W:1;21:4:P:0" ↔ rules, in order. A text that does not read (or holds an invalid rule)
// gives no value.
QString format(const QList<ScaleRule> &rules);
std::optional<QList<ScaleRule>> parse(const QString &text);

// The EAN-13 check digit of twelve digits.
int ean13CheckDigit(const QString &twelveDigits);

// A scanned text read by the rules: the first rule whose prefix it starts with decides.
struct Decoded
{
    enum class Status {
        NotLabel, // not 13 digits, or no rule has its prefix: an ordinary product code
        BadCheckDigit, // the rule checks the digit and it does not match
        Decoded,
    };
    Status status = Status::NotLabel;
    int rule = -1; // position of the rule that matched
    ScaleRule::Kind kind = ScaleRule::Kind::Weight;
    QString productCode;
    Money value; // kilograms or money
};
Decoded decode(const QString &scanned, const QList<ScaleRule> &rules);

// A decoded label made into a line: the product found by its code, and the quantity (the
// weight, or what the price buys at the product's level-1 price, to three decimals).
struct Reading
{
    enum class Status {
        NotLabel,
        BadCheckDigit,
        ProductMissing, // no product with the label's code
        NoPrice, // a price label of a product without a price
        Read,
    };
    Status status = Status::NotLabel;
    Decoded decoded;
    QString proNo; // the product's code as stored
    Money quantity;
    Money unitPrice; // the product's level-1 price (price labels)
    // What the line shows of the label: " [1.250 kg]" or " [฿45.50]" (screen language).
    QString note;
};
// `productPrice` answers the stored code and level-1 price of a product code, or no value when
// no product has it.
using ProductPrice = std::function<std::optional<std::pair<QString, Money>>(const QString &code)>;
Reading read(const QString &scanned, const QList<ScaleRule> &rules, const ProductPrice &productPrice);

// The line's name with the note, cut so that it fits `width` characters.
QString nameWithNote(const QString &name, const QString &note, int width = 50);

// The rules stored in the settings row; none when the column is missing or empty, or does not
// read. Throws DbError.
QList<ScaleRule> stored(Database &db);
// Saves the rules (an empty list clears them). Invalid rules are refused with the message.
// Throws DbError.
std::optional<QString> save(Database &db, const QList<ScaleRule> &rules);

// Messages in the screen language.
QString badCheckDigitMessage();
QString productMissingMessage(const QString &code);
QString noPriceMessage(const QString &code);
QString invalidRuleMessage();
// The message of a refused reading (empty for Read and NotLabel).
QString message(const Reading &reading);

} // namespace ScaleLabel
