/*
 * Maps the bill language to the shop's own currency, orders the payment-page choices with that
 * currency first, and names each currency by its code.
 */
#include "ShopCurrency.h"

namespace ShopCurrency {

Currency forBillLanguage(const QString &billLanguage)
{
    return billLanguage == QLatin1String("2") ? Currency::Kip : Currency::Baht;
}

std::array<Currency, 3> choices(Currency own)
{
    if (own == Currency::Kip)
        return {Currency::Kip, Currency::Baht, Currency::Dollar};
    return {Currency::Baht, Currency::Dollar, Currency::Kip};
}

Currency choice(Currency own, int index)
{
    // An index outside 1..2 reads as 0, the shop's own currency, so at() is never reached out of
    // range.
    return choices(own).at(index >= 1 && index <= 2 ? index : 0);
}

QString code(Currency c)
{
    switch (c) {
    case Currency::Baht:
        return QStringLiteral("THB");
    case Currency::Dollar:
        return QStringLiteral("USD");
    case Currency::Kip:
        return QStringLiteral("LAK");
    }
    return QString();
}

} // namespace ShopCurrency
