#pragma once

#include <QString>
#include <array>

// The currencies the counter takes. The shop's own currency is the one its documents are
// written in: kip when bills are printed in Lao (their amounts in words say kip), baht otherwise.
namespace ShopCurrency {

enum class Currency { Baht, Dollar, Kip };

// The shop's own currency for the bill language (`lang_bill`: "2" Lao, anything else Thai or
// English).
Currency forBillLanguage(const QString &billLanguage);

// The three choices of the payment page: the shop's own currency first (choice 0), then the
// two others: a Thai shop takes US dollars and kip, a Lao shop baht and US dollars.
std::array<Currency, 3> choices(Currency own);
// The currency of payment-page choice `index` (0, 1 or 2; anything else reads as 0).
Currency choice(Currency own, int index);

// "THB", "USD", "LAK".
QString code(Currency c);

} // namespace ShopCurrency
