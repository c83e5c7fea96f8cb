#pragma once

#include "core/Money.h"

#include <QString>
#include <optional>

// The bound every amount, quantity, quantity x price and total stays within before it is
// written. 10^12 is far beyond anything a shop buys or sells, and far enough inside what Money
// holds (about 9.2 x 10^14) that every value written reads back, and the sums and products the
// program later makes of stored values (a document of many lines, a price level times a
// quantity, a set's lines) still fit.
namespace AmountLimit {

inline constexpr Money max = Money::fromUnits(1'000'000'000'000LL * Money::Scale);

// True when -max <= value <= max.
constexpr bool fits(Money value)
{
    return value.units() <= max.units() && value.units() >= -max.units();
}

// a x b, when both factors and the product are within the bound; no value otherwise. Never
// throws.
std::optional<Money> product(Money a, Money b);
// a + b likewise.
std::optional<Money> sum(Money a, Money b);

// The field a refused value was typed into (or, for a product or a total, the figure that
// would leave the bound).
enum class Field {
    Quantity,
    UnitPrice,
    QuantityTimesPrice,
    Total,
    BillDiscount,
    Deposit,
    SellingPrice,
};

// The field's name in the screen language.
QString fieldName(Field field);
// The number message in the screen language.
QString numberMessage();
// The number message in the screen language, naming the field.
QString message(Field field);

} // namespace AmountLimit
