/*
 * Works out what a counter customer owes in the chosen currency, the cash received and the change,
 * all in memory. start() sets the net. choose() turns the net into a due with a rate that the
 * caller reads through rate(). addBanknote() and clear() build up the cash, and check() compares
 * the cash with the due and sets the accepted flag. Every step that sets the due or the cash
 * clears acceptance first, so accepted() is true only after a check that found enough cash. The
 * static readers give one rule for typed amounts that other code reuses.
 */
#include "QuickPosPayment.h"

#include "core/AmountLimit.h"
#include "core/Database.h"
#include "core/FormatFloat.h"
#include "core/TextRoutines.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

Money units(qint64 whole, qint64 fraction = 0)
{
    // The fraction is in Money's raw units, not hundredths, so its meaning follows Money::Scale.
    return Money::fromUnits(whole * Money::Scale + fraction);
}

} // namespace

const std::array<QuickPosPayment::Banknote, 11> &QuickPosPayment::banknotes()
{
    // The table is built once, on the first call, and the same array is returned afterwards; it
    // runs from the largest value to the smallest.
    static const std::array<Banknote, 11> notes{{
        {units(1000), QStringLiteral("1000.jpg"), QStringLiteral("1000")},
        {units(500), QStringLiteral("500.jpg"), QStringLiteral("500")},
        {units(100), QStringLiteral("100.jpg"), QStringLiteral("100")},
        {units(50), QStringLiteral("50.jpg"), QStringLiteral("50")},
        {units(20), QStringLiteral("20.jpg"), QStringLiteral("20")},
        {units(10), QStringLiteral("10.jpg"), QStringLiteral("10")},
        {units(5), QStringLiteral("5.jpg"), QStringLiteral("5")},
        {units(2), QStringLiteral("2.jpg"), QStringLiteral("2")},
        {units(1), QStringLiteral("1.jpg"), QStringLiteral("1")},
        {units(0, 5000), QStringLiteral("050.jpg"), QStringLiteral("0.50")},
        {units(0, 2500), QStringLiteral("025.jpg"), QStringLiteral("0.25")},
    }};
    return notes;
}

namespace {

using ShopCurrency::Currency;

// The page title for paying in `c`, in the screen language.
QString titleFor(const QString &language, Currency c)
{
    // Languages "1" and "2" have their own title sets; any other value falls through to the last
    // switch.
    if (language == QLatin1String("1")) {
        switch (c) {
        case Currency::Baht:
            return QStringLiteral("Cash - Change (Baht)");
        case Currency::Dollar:
            return QStringLiteral("Cash - Change (US Dollar)");
        case Currency::Kip:
            return QStringLiteral("Cash - Change (Kip)");
        }
    }
    if (language == QLatin1String("2")) {
        switch (c) {
        case Currency::Baht:
            return QStringLiteral("รับเงิน - ทอนเงิน(บาท)");
        case Currency::Dollar:
            return QStringLiteral("Cash - Change (Dollar)");
        case Currency::Kip:
            return QStringLiteral("รับเงิน - ทอนเงิน(ກີບ)");
        }
    }
    switch (c) {
    case Currency::Baht:
        // Baht leaves the switch for the return below, which also covers any value outside the
        // three enumerators.
        break;
    case Currency::Dollar:
        return QStringLiteral("Cash - Change (US Dollar) ");
    case Currency::Kip:
        return QStringLiteral("ຮັບເງຶນ - ທອນເງຶນ (ກີບ)");
    }
    return QStringLiteral("รับเงิน - ทอนเงิน (บาท) ");
}

} // namespace

ExchangeChoice QuickPosPayment::choice(const QString &language, Currency own, int index)
{
    const QString thb = QStringLiteral("Exc THB = ");
    const QString usd = QStringLiteral("Exc USD = ");
    // Any language other than "1" and "2" counts as a Thai screen, an empty one included.
    const bool thaiScreen = language != QLatin1String("1") && language != QLatin1String("2");
    // A Thai screen in a baht shop and a Lao screen in a kip shop keep their own texts.
    if (own == Currency::Kip && language == QLatin1String("2")) {
        // Index 1 gives baht with rate "1" and index 2 gives the dollar with rate "2", both
        // divided. Any other index, 0 included, is the local kip with no rate.
        switch (index) {
        case 1:
            return {QStringLiteral("รับเงิน - ทอนเงิน(บาท)"), QStringLiteral("1"), true, thb};
        case 2:
            return {QStringLiteral("Cash - Change (Dollar)"), QStringLiteral("2"), true, usd};
        default:
            return {QStringLiteral("รับเงิน - ทอนเงิน(ກີບ)"), QString(), false, QString()};
        }
    }
    if (own == Currency::Baht && thaiScreen) {
        // Index 1 pays in dollars at rate "3", divided. Any index other than 1 and 2 gives the
        // baht title with no rate code.
        switch (index) {
        case 1:
            return {QStringLiteral("Cash - Change (US Dollar) "), QStringLiteral("3"), true,
                    QStringLiteral("Exc THB*exc = ")};
        case 2:
            return {QStringLiteral("ຮັບເງຶນ - ທອນເງຶນ (ກີບ)"), QStringLiteral("1"), false, usd};
        default:
            return {QStringLiteral("รับเงิน - ทอนเงิน (บาท) "), QString(), false, QString()};
        }
    }
    // Otherwise by the currencies themselves. The rates (money_ext): "1" kip for one baht,
    // "2" kip for one US dollar, "3" baht for one US dollar.
    const Currency c = ShopCurrency::choice(own, index);
    // When the chosen currency is the shop's own, the choice keeps an empty rate code, which
    // choose() reads as paying in local money.
    ExchangeChoice out;
    out.title = titleFor(language, c);
    if (c == own)
        return out;
    out.ratePrefix = QStringLiteral("Exc ") + ShopCurrency::code(c) + QStringLiteral(" = ");
    // For example, in a kip shop paying in baht, a net of 3,000 at rate 600 gives 3,000 ÷ 600 = 5
    // baht. In a baht shop paying in kip, rate "1" is multiplied, so a net of 100 at rate 600
    // gives 60,000 kip.
    if (own == Currency::Kip) {
        out.rateCode = c == Currency::Baht ? QStringLiteral("1") : QStringLiteral("2");
        out.divide = true;
    } else if (c == Currency::Dollar) {
        out.rateCode = QStringLiteral("3");
        out.divide = true;
    } else {
        out.rateCode = QStringLiteral("1");
        out.divide = false;
    }
    return out;
}

QString QuickPosPayment::openingTitle(const QString &language, Currency own)
{
    // A baht shop on a Thai screen opens on its own title text, which differs from choice 0's
    // title.
    if (own == Currency::Baht && language != QLatin1String("1") && language != QLatin1String("2"))
        return QStringLiteral("รับเงิน - ทอนเงิน(บาท)");
    return choice(language, own, 0).title;
}

std::optional<Money> QuickPosPayment::rate(Database &db, const QString &code)
{
    // With no ORDER BY, any one of several rows for the same code may be taken. A NULL mon_local
    // reads as 0, which choose() treats as no rate.
    QSqlQuery q = db.exec(QStringLiteral("SELECT mon_local FROM money_ext WHERE mon_type = :t LIMIT 1"),
                          {{QStringLiteral("t"), code}});
    if (!q.next())
        return std::nullopt;
    // A stored rate beyond the Money range counts as no rate instead of failing the page.
    try {
        return Money::fromDouble(q.value(0).toDouble());
    } catch (const MoneyOverflow &) {
        return std::nullopt;
    }
}

void QuickPosPayment::start(Money net)
{
    m_choice = 0;
    m_net = net;
    m_due = net;
    m_cash = Money();
    m_change = Money();
    m_accepted = false;
}

QuickPosPayment::ChoiceOutcome QuickPosPayment::choose(const QString &language, Currency own, int index,
                                                       std::optional<Money> rate)
{
    ChoiceOutcome out;
    // An index outside 0 to 2 falls back to choice 0.
    if (index < 0 || index >= ChoiceCount)
        index = 0;
    m_choice = index;
    m_change = Money();
    m_accepted = false;
    const ExchangeChoice c = choice(language, own, index);
    out.title = c.title;
    // Choice 0 ignores the rate: the due is the net, written without grouping.
    if (c.rateCode.isEmpty()) {
        m_due = m_net;
        out.due = m_due;
        out.dueText = FormatFloat(QStringLiteral("###0.00"), m_due);
        return out;
    }
    // The due starts at 0, so a missing rate, a rate of 0 or a failing calculation all leave a due
    // of 0.
    m_due = Money();
    if (rate) {
        out.rateMessage = c.ratePrefix + plain(*rate);
        // A rate of 0 would divide by zero: it counts as no rate.
        if (!rate->isZero()) {
            try {
                // For example, a net of 3,000 with rate 600 and divide set gives 5. Any
                // std::exception from the arithmetic, overflow included, leaves the due at 0.
                m_due = c.divide ? m_net / *rate : m_net * *rate;
            } catch (const std::exception &) {
                m_due = Money();
            }
        }
    }
    out.due = m_due;
    out.dueText = FormatFloat(QStringLiteral("#,##0.00"), m_due);
    return out;
}

Money QuickPosPayment::addBanknote(Money value, const QString &boxText)
{
    // The box text wins over the running cash when it reads as a number, so a value the cashier
    // typed becomes the base. For example, a box reading "20" plus a 50 note gives 70, whatever
    // m_cash held.
    const std::optional<Money> typed = readNumber(boxText);
    Money base = typed ? *typed : m_cash;
    try {
        m_cash = base + value;
    } catch (const MoneyOverflow &) {
        // On overflow the cash stays at the base, so only the note is lost.
        m_cash = base;
    }
    // The new amount has not been checked against the due.
    m_accepted = false;
    m_change = Money();
    return m_cash;
}

void QuickPosPayment::clear()
{
    m_cash = Money();
    m_change = Money();
    m_accepted = false;
}

QuickPosPayment::CashCheck QuickPosPayment::check(const QString &boxText)
{
    CashCheck out;
    m_accepted = false;
    // When the shared check rejects the text, the status stays NotNumber and the cash is left
    // untouched.
    if (!IsNumberText(boxText))
        return out;
    Money typed;
    // read() separates a value too large for an amount from a usable number.
    switch (read(boxText, &typed)) {
    case Reading::NotNumber:
        return out;
    case Reading::TooLarge:
        out.status = CashCheck::Status::TooLarge;
        return out;
    case Reading::Number:
        break;
    }
    // The cash is taken only once it has read as a number. Change is cash minus due: a due of
    // 95.50 with cash 100 gives 4.50 and Accepted. Cash of 90 gives -5.50 and Short, with
    // changeText left empty.
    m_cash = typed;
    out.cash = m_cash;
    out.cashText = plain(m_cash);
    try {
        m_change = m_cash - m_due;
    } catch (const MoneyOverflow &) {
        m_accepted = false;
        out.status = CashCheck::Status::TooLarge;
        return out;
    }
    out.change = m_change;
    if (m_change >= Money()) {
        m_accepted = true;
        out.status = CashCheck::Status::Accepted;
        out.changeText = FormatFloat(QStringLiteral("#,##0.00"), m_change);
    } else {
        m_accepted = false;
        out.status = CashCheck::Status::Short;
    }
    return out;
}

std::optional<Money> QuickPosPayment::readNumber(const QString &text)
{
    // The exponent reader is tried only when plain reading fails.
    if (std::optional<Money> m = Money::fromText(text))
        return m;
    // A number with an exponent, read by the same rule as every typed number.
    const std::optional<double> v = ReadDecimalNumber(text, true);
    if (!v)
        return std::nullopt;
    try {
        return Money::fromDouble(*v);
    } catch (const MoneyOverflow &) {
        return std::nullopt;
    }
}

QuickPosPayment::Reading QuickPosPayment::read(const QString &text, Money *value)
{
    // A value is written only for Number, and `value` may be null when the caller needs only the
    // kind of reading.
    if (const std::optional<Money> m = readNumber(text)) {
        // Beyond the bound a value is never written (it would not read back).
        if (!AmountLimit::fits(*m))
            return Reading::TooLarge;
        if (value)
            *value = *m;
        return Reading::Number;
    }
    // A number by the shared rule that an amount cannot hold; anything else is no number.
    return ReadDecimalText(text, true) ? Reading::TooLarge : Reading::NotNumber;
}

QString QuickPosPayment::plain(Money value)
{
    // Trailing zeros are trimmed only after a decimal point. So "2000" keeps its zeros, "20.50"
    // becomes "20.5" and "3.00" becomes "3".
    QString s = value.toString();
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}
