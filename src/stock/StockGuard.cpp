/*
 * Holds the quantity and lot checks windows run before writing a stock line. Each check reads
 * balances through StockModel and returns a value only when the change must be refused. Sale
 * checks skip products whose cut_stock is not "1". Receipt checks look at the lot, or at what the
 * line already gave out. lockProducts serializes writers on product rows, and the message helpers
 * format the shortfall for the screen language.
 */
#include "StockGuard.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"

namespace StockGuard {

namespace {

// The basis picks which count StockModel makes. The final zero is reached only for a value outside
// the three enumerators.
Money saleBalance(StockModel &stock, const QString &proNo, const QString &lot, SaleBasis basis)
{
    switch (basis) {
    case SaleBasis::OnHand:
        return stock.onHand(proNo, lot, LineCount::Posted);
    case SaleBasis::OnHandAnyPost:
        return stock.onHand(proNo, lot, LineCount::AnyPost);
    case SaleBasis::LotBalance:
        return stock.lotBalance(proNo, lot, LineCount::Posted);
    }
    return Money();
}

bool tracked(const QString &cutStock)
{
    return cutStock == QLatin1String("1");
}

} // namespace

std::optional<StockShort> saleAdd(StockModel &stock, const QString &proNo, const QString &lot, const QString &cutStock,
                                  Money quantity, SaleBasis basis)
{
    if (!tracked(cutStock))
        return std::nullopt;
    const Money available = saleBalance(stock, proNo, lot, basis);
    // Example: available 3 against a quantity of 4 is refused with 3 reported. A quantity of
    // exactly 3 passes.
    if (available < quantity)
        return StockShort{available};
    return std::nullopt;
}

std::optional<StockShort> saleEdit(StockModel &stock, const QString &proNo, const QString &lot, const QString &cutStock,
                                   Money oldQuantity, Money newQuantity, SaleBasis basis)
{
    if (!tracked(cutStock))
        return std::nullopt;
    const Money available = saleBalance(stock, proNo, lot, basis);
    // The line's old quantity is still counted as taken, so it is added back. Available 1 with old
    // 2 lets the new quantity rise to 3, while 4 is refused.
    if (available + oldQuantity < newQuantity)
        return StockShort{available};
    return std::nullopt;
}

std::optional<DuplicateLot> receiptAdd(StockModel &stock, const QString &proNo, const QString &lot)
{
    // Lots are compared without the blanks around them: "A1 " is the lot "A1".
    const QString trimmed = lot.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Only lines that count in stock (stk_post 2) are matched. The refusal reports the lot as
    // typed, blanks included.
    const QVariant hit = stock.database().scalar(
        QStringLiteral("SELECT 1 FROM order1 WHERE pro_no = :p AND stk_post = 2.00 AND TRIM(attrib) = :l LIMIT 1"),
        {{QStringLiteral("p"), proNo}, {QStringLiteral("l"), trimmed}});
    if (hit.isValid())
        return DuplicateLot{proNo, lot};
    return std::nullopt;
}

std::optional<StockShort> receiptEdit(StockModel &stock, const QString &proNo, const QString &lot, Money oldQuantity,
                                      Money newQuantity)
{
    const Money available = stock.onHand(proNo, lot, LineCount::Posted);
    // Example: old 10 with 4 on hand means 6 were already drawn, so a new quantity of 6 passes and
    // 5 is refused. The check applies whatever the product's cut_stock.
    if (oldQuantity - available > newQuantity)
        return StockShort{available};
    return std::nullopt;
}

std::optional<StockShort> receiptDelete(StockModel &stock, const QString &proNo, const QString &lot, Money quantity,
                                        double stkPost)
{
    // The posting flag is compared exactly with 2.0, so any other value skips the check.
    if (stkPost != 2.0)
        return std::nullopt;
    // Compared against the lot's posted lines without pro_total, so keyed stock cannot cover a
    // delete.
    const Money balance = stock.lotBalance(proNo, lot, LineCount::Posted);
    if (balance < quantity)
        return StockShort{balance};
    return std::nullopt;
}

std::optional<SetMemberShort> setSale(StockModel &stock, const QList<SetMemberLine> &members)
{
    for (const SetMemberLine &m : members) {
        if (!tracked(m.cutStock))
            continue;
        // The first short member stops the loop, so later members are not checked.
        const double available = stock.productLineBalance(m.proNo);
        if (available < m.quantity)
            return SetMemberShort{m.proNo, available};
    }
    return std::nullopt;
}

void lockProducts(Database &db, QStringList proNos)
{
    // Removing empty codes, sorting and then dropping repeats gives one fixed lock order for any
    // input list. Two writers therefore take their shared products in the same sequence.
    proNos.removeAll(QString());
    proNos.sort();
    proNos.removeDuplicates();
    for (const QString &proNo : std::as_const(proNos))
        db.dialect().lockProduct(db, proNo);
}

QString plainNumber(Money value)
{
    // A four-place text such as 2.5000 loses its trailing zeros to 2.5, and 3.0000 becomes "3."
    // and then "3".
    QString s = value.toString();
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    // A negative zero left after chopping is shown as plain 0.
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString counterShortMessageIn(const QString &language, Money available)
{
    const QString n = plainNumber(available);
    // Language "1" gives English, "2" gives an empty text, and any other value gives the Thai
    // text.
    if (language == QLatin1String("1"))
        return QStringLiteral(" Product total remain ") + n + QStringLiteral(" Units ...   Not enough for sale ");
    if (language == QLatin1String("2"))
        return QString();
    return QStringLiteral(" สินค้า มีจำนวน ") + n + QStringLiteral(" หน่วย  ไม่พอจำหน่าย ");
}

QString counterShortMessage(Money available)
{
    return counterShortMessageIn(AppContext::instance().screenLanguage, available);
}

} // namespace StockGuard
