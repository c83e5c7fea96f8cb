/*
 * Computes sums and products only when both inputs and the result stay within AmountLimit::max.
 * Out-of-range cases return no value instead of throwing. Also names the refused field in the
 * screen language for the number message.
 */
#include "core/AmountLimit.h"

#include "core/Lang.h"

namespace AmountLimit {

std::optional<Money> product(Money a, Money b)
{
    // Both factors are tested first, so an input beyond the bound is refused even when the product
    // would fit, for example when the other factor is zero.
    if (!fits(a) || !fits(b))
        return std::nullopt;
    // The product of two factors within the bound may still leave what Money holds; Money
    // reports that, and it is beyond the bound too.
    try {
        const Money p = a * b;
        if (fits(p))
            return p;
    } catch (const MoneyOverflow &) { }
    return std::nullopt;
}

std::optional<Money> sum(Money a, Money b)
{
    if (!fits(a) || !fits(b))
        return std::nullopt;
    const Money s = a + b; // within 2 x 10^16 units: never out of Money's range
    if (fits(s))
        return s;
    return std::nullopt;
}

QString fieldName(Field field)
{
    switch (field) {
    case Field::Quantity:
        return Lang::pick(QStringLiteral("จำนวน"), QStringLiteral("Quantity"), QStringLiteral("ຈຳນວນ"));
    case Field::UnitPrice:
        return Lang::pick(QStringLiteral("ราคา/หน่วย"), QStringLiteral("Unit price"), QStringLiteral("ລາຄາ/ໜ່ວຍ"));
    case Field::QuantityTimesPrice:
        return Lang::pick(QStringLiteral("จำนวน x ราคา/หน่วย"), QStringLiteral("Quantity x unit price"),
                          QStringLiteral("ຈຳນວນ x ລາຄາ/ໜ່ວຍ"));
    case Field::Total:
        return Lang::pick(QStringLiteral("รวม"), QStringLiteral("Total"), QStringLiteral("ລວມ"));
    case Field::BillDiscount:
        return Lang::pick(QStringLiteral("ส่วนลดรวม"), QStringLiteral("Discount"), QStringLiteral("ສ່ວນຫຼຸດລວມ"));
    case Field::Deposit:
        return Lang::pick(QStringLiteral("มัดจำ"), QStringLiteral("Deposit"), QStringLiteral("ມັດຈຳ"));
    case Field::SellingPrice:
        return Lang::pick(QStringLiteral("ราคาขาย"), QStringLiteral("Selling price"), QStringLiteral("ລາຄາຂາຍ"));
    }
    // Reached only for a value outside the listed enumerators.
    return QString();
}

QString numberMessage()
{
    return Lang::pick(QStringLiteral("ตัวเลข...ไม่ถูกต้อง "), QStringLiteral("Number incorrect... "),
                      QStringLiteral("ຕົວເລກ...ບໍ່ຖືກຕ້ອງ "));
}

QString message(Field field)
{
    // Example: Field::Total gives the number message, then ": ", then the word for "Total".
    return numberMessage() + QStringLiteral(": ") + fieldName(field);
}

} // namespace AmountLimit
