#pragma once

#include "core/Money.h"
#include "core/ShopCurrency.h"

#include <QString>
#include <array>
#include <optional>

class Database;

// One entry of the exchange group of the payment page, by screen language and the shop's own
// currency.
struct ExchangeChoice
{
    QString title; // the payment page's title
    QString rateCode; // money_ext.mon_type of the rate; empty for the local currency
    bool divide = false; // due = net ÷ rate (otherwise net × rate)
    QString ratePrefix; // the text shown before the rate ("Exc USD = ")
};

// The payment page of the quick counter: the amount due in the chosen currency, the cash
// received and the change. Nothing here is written to the database.
class QuickPosPayment
{
public:
    static constexpr int ChoiceCount = 3;

    // The banknotes and coins of the page, largest first, with their picture files.
    struct Banknote
    {
        Money value;
        QString file; // in "pict_money\" of the program folder
        QString label;
    };
    static const std::array<Banknote, 11> &banknotes();

    // Choice 0 is the shop's own currency `own`; 1 and 2 the other two (ShopCurrency::choices).
    static ExchangeChoice choice(const QString &language, ShopCurrency::Currency own, int index);
    // The page's title when it opens on choice 0.
    static QString openingTitle(const QString &language, ShopCurrency::Currency own);
    // mon_local of the rate row with this code; no value without a row. Throws DbError.
    static std::optional<Money> rate(Database &db, const QString &code);

    // The page opens: choice 0, due = net, cash 0, no change, not accepted.
    void start(Money net);

    struct ChoiceOutcome
    {
        QString title;
        QString rateMessage; // shown before the due changes; empty for choice 0
        Money due;
        QString dueText; // "#,##0.00" ("###0.00" for choice 0)
    };
    // Picks choice `index` with the rate read for it (ignored for choice 0). A missing rate,
    // or a rate of 0, gives a due of 0.
    ChoiceOutcome choose(const QString &language, ShopCurrency::Currency own, int index, std::optional<Money> rate);

    // The cash box was edited after the check: the cash is no longer accepted.
    void withdrawAcceptance() { m_accepted = false; }
    // A banknote adds its value to the cash (the number in the box when it reads as one, else
    // the cash so far); the new cash is returned and shown in the box. Cash stays unchecked.
    Money addBanknote(Money value, const QString &boxText);
    // "ลบ": cash 0, no change, not accepted.
    void clear();

    struct CashCheck
    {
        enum class Status { NotNumber, TooLarge, Short, Accepted };
        Status status = Status::NotNumber;
        Money cash;
        Money change;
        QString cashText; // the cash written back into the box
        QString changeText; // "#,##0.00"
    };
    // Checks the typed cash against the due. The text goes through the shared number check
    // first, which tells the user when it is not a number.
    CashCheck check(const QString &boxText);

    // The number a text reads as, quietly: plain or grouped decimals, or a number with an
    // exponent; no value otherwise.
    static std::optional<Money> readNumber(const QString &text);
    // The same, telling a number too large for an amount (beyond AmountLimit) apart from a text
    // that is no number.
    enum class Reading { Number, NotNumber, TooLarge };
    static Reading read(const QString &text, Money *value);
    // A value for a box: plain decimals without trailing zeros ("2000", "20.5").
    static QString plain(Money value);

    int choiceIndex() const { return m_choice; }
    Money net() const { return m_net; }
    Money due() const { return m_due; }
    Money cash() const { return m_cash; }
    Money change() const { return m_change; }
    bool accepted() const { return m_accepted; }

private:
    int m_choice = 0;
    Money m_net;
    Money m_due;
    Money m_cash;
    Money m_change;
    bool m_accepted = false;
};
