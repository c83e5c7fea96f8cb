/*
 * Builds one product's stock card from order0/order1 receipts and invoice/invoice1 sales. It runs
 * in three steps. First it reads the keyed quantity. Then it sums the movements before the range
 * by the kind digit of the document number to get the balance brought forward. Finally it walks
 * the range's lines from one ordered UNION query, keeping a running balance. The kind digit of
 * each document number decides whether its lines add, subtract or are left out. Stock-take
 * adjustments are told apart by their number head and take their direction from the table they sit
 * in.
 */
#include "stock/StockCard.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "core/TextRoutines.h"
#include "rows/ReportSql.h"
#include "stock/StockTake.h"

#include <QStringList>

namespace {

// Turns a stored column into Money. A value that is not a number, or one that Money::fromDouble
// rejects by throwing, becomes zero rather than stopping the report.
Money money(const QVariant &v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return Money();
    try {
        return Money::fromDouble(d);
    } catch (const std::exception &) {
        return Money();
    }
}

// The fifth character is the kind digit, the same one the SQL reads with substr(h.inv_no,5,1). A
// number shorter than five characters yields a null QChar, which matches none of the tests below.
QChar kindOf(const QString &invNo)
{
    return invNo.size() >= 5 ? invNo.at(4) : QChar();
}

bool isIn(QChar k)
{
    return k == u'3' || k == u'4';
}

bool isOut(QChar k)
{
    return k == u'1' || k == u'2';
}

// A credit note's lines carry the returned units with a negative quantity: they come in.
bool isReturn(QChar k)
{
    return k == u'9';
}

} // namespace

StockCard::StockCard(Database &db)
    : m_db(db)
{ }

// VAT is split only for a VAT shop and a kind 2 or 4 document. Every other line keeps its price
// with zero tax. Example with prices including VAT: price 107.00 and stored tax 6.9999 give tax
// 7.00 and net 100.00. When prices exclude VAT the price is already net, so only the tax is set.
void StockCard::netOfVat(Money price, Money storedTax, QChar kind, const Settings &s, Money &net, Money &tax)
{
    net = price;
    tax = Money();
    const bool vatDocument = kind == u'2' || kind == u'4';
    if (s.haveVat != QLatin1String("1") || !vatDocument)
        return;
    // The line's own VAT, rounded to two places as the VAT listing rounds what it sums.
    tax = storedTax.round2();
    if (s.typeVat == QLatin1String("1"))
        net = price.round2() - tax;
}

QStringList StockCard::soldCodes()
{
    QSqlQuery q =
        m_db.exec(QStringLiteral("SELECT DISTINCT pro_no FROM invoice1 WHERE pro_no IS NOT NULL ORDER BY pro_no"));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

StockCard::Result StockCard::run(const QString &typedCode, const QString &fromKey, const QString &toKey,
                                 const Settings &settings)
{
    const QString proNo = CleanSearchText(typedCode);
    Result res;
    const QString hKey = ReportSql::dateKeySql(QStringLiteral("h.inv_date"));
    const QVariantMap binds{{QStringLiteral("p"), proNo}, {QStringLiteral("f"), fromKey}, {QStringLiteral("t"), toKey}};
    res.keyed = money(
        m_db.scalar(QStringLiteral("SELECT pro_total FROM product WHERE pro_no = :p"), {{QStringLiteral("p"), proNo}}));

    // Movements before the range, by the kind digit of the document number.
    Money inBefore, outBefore;
    // Grouping also by the five-character head keeps stock-take adjustments apart from ordinary
    // documents that share the kind digit. The strict < :f puts lines dated on the first day of
    // the range into the range itself, not into the brought-forward figures.
    const QString before = QStringLiteral("SELECT substr(h.inv_no,5,1), SUM(l.pro_qty), substr(h.inv_no,1,5) FROM %1 h"
                                          " JOIN %2 l ON l.inv_no = h.inv_no WHERE l.pro_no = :p AND ")
                           + hKey + QStringLiteral(" < :f GROUP BY substr(h.inv_no,5,1), substr(h.inv_no,1,5)");
    // The same statement runs against receipts and then sales, with the table pair substituted for
    // %1 and %2.
    for (const auto &[head, line] : {std::pair{"order0", "order1"}, std::pair{"invoice", "invoice1"}}) {
        QSqlQuery q = m_db.exec(before.arg(QLatin1String(head), QLatin1String(line)), binds);
        while (q.next()) {
            const QString digit = q.value(0).toString();
            const QChar k = digit.isEmpty() ? QChar() : digit.at(0);
            // A stock-take adjustment: a surplus is a receipt line, a shortage a sale line.
            if (StockTake::isAdjustment(q.value(2).toString())) {
                if (QLatin1String(head) == QLatin1String("order0"))
                    inBefore += money(q.value(1));
                else
                    outBefore += money(q.value(1));
            } else if (isIn(k))
                inBefore += money(q.value(1));
            else if (isReturn(k))
                inBefore -= money(q.value(1));
            else if (isOut(k))
                outBefore += money(q.value(1));
        }
    }
    // Example: keyed 10, in 5 and out 3 before the range give a brought-forward balance of 12.
    res.broughtForward = res.keyed + inBefore - outBefore;

    // Lines of the range: receipts (0) before sales (1) at one moment.
    const QString part =
        QStringLiteral("SELECT %3 AS side, ") + hKey
        + QStringLiteral(
            " AS dkey, h.inv_no, h.inv_date, COALESCE(l.inv_time,'') AS inv_time,"
            " h.due_date, h.cust_no, h.cust_name, l.pro_no, l.pro_name, l.pro_qty, l.pro_unit, l.unit_price,"
            " l.tax_rate, l.price, l.auto, l.tax FROM %1 h JOIN %2 l ON l.inv_no = h.inv_no"
            " WHERE l.pro_no = :p AND ")
        + hKey + QStringLiteral(" BETWEEN :f AND :t");
    // side is 0 for receipts and 1 for sales. The ORDER BY positions are dkey (2), inv_time (5),
    // side (1), inv_no (3) and l.auto (16), so lines of one document keep their stored order. The
    // q.value indices below are zero-based against this same column list.
    const QString sql = part.arg(QStringLiteral("order0"), QStringLiteral("order1"), QStringLiteral("0"))
                        + QStringLiteral(" UNION ALL ")
                        + part.arg(QStringLiteral("invoice"), QStringLiteral("invoice1"), QStringLiteral("1"))
                        + QStringLiteral(" ORDER BY 2, 5, 1, 3, 16");
    QSqlQuery q = m_db.exec(sql, binds);

    ReportRows &rows = res.rows;
    rows.fields = {"INV_NO",  "INV_DATE", "INV_TIME", "CUST_NAME", "PRO_NO",  "PRO_NAME", "QTY_IN",     "QTY_OUT",
                   "BALANCE", "PRICE",    "TAX",      "DUE_DATE",  "CUST_NO", "PRO_QTY",  "UNIT_PRICE", "TAX_RATE"};
    // The keyed quantity shows as an incoming amount and as the balance. PRO_QTY repeats it, so
    // this row reads as a movement of its own.
    rows.rows << QVariantList{QString(),
                              QString(),
                              QString(),
                              Lang::pick(QStringLiteral("จำนวนตั้งต้น"), QStringLiteral("Keyed quantity")),
                              proNo,
                              QString(),
                              res.keyed.toDouble(),
                              0.0,
                              res.keyed.toDouble(),
                              QVariant(),
                              QVariant(),
                              QString(),
                              QString(),
                              res.keyed.toDouble(),
                              QVariant(),
                              QVariant()};
    // This row's balance is the keyed row's balance plus the earlier movements, so the running
    // balance below starts from it.
    rows.rows << QVariantList{QString(),
                              QString(),
                              QString(),
                              Lang::pick(QStringLiteral("ยอดยกมา"), QStringLiteral("Incoming Balance")),
                              proNo,
                              QString(),
                              inBefore.toDouble(),
                              outBefore.toDouble(),
                              res.broughtForward.toDouble(),
                              QVariant(),
                              QVariant(),
                              QString(),
                              QString(),
                              QVariant(),
                              QVariant(),
                              QVariant()};
    Money balance = res.broughtForward;
    while (q.next()) {
        const QString invNo = q.value(2).toString();
        const QChar k = kindOf(invNo);
        const bool adjustment = StockTake::isAdjustment(invNo);
        // The skip comes before the balance update, so documents of other kinds never move the
        // running balance.
        if (!isIn(k) && !isOut(k) && !isReturn(k) && !adjustment)
            continue;
        const Money qty = money(q.value(10));
        const bool receipt = q.value(0).toInt() == 0;
        // A price reduction moves no unit and has no line on the card.
        if (isReturn(k) && qty == Money())
            continue;
        // A credit note of −2 comes in as 2. An adjustment counts in on the receipt side and out
        // on the sales side, whatever its kind digit.
        const Money in = adjustment ? (receipt ? qty : Money()) : isIn(k) ? qty : isReturn(k) ? Money() - qty : Money();
        const Money out = adjustment ? (receipt ? Money() : qty) : isOut(k) ? qty : Money();
        balance += in - out;
        Money net, tax;
        netOfVat(money(q.value(14)), money(q.value(16)), k, settings, net, tax);
        rows.rows << QVariantList{invNo,
                                  q.value(3),
                                  q.value(4),
                                  q.value(7),
                                  q.value(8),
                                  q.value(9),
                                  in.toDouble(),
                                  out.toDouble(),
                                  balance.toDouble(),
                                  net.toDouble(),
                                  tax.toDouble(),
                                  q.value(5),
                                  q.value(6),
                                  qty.toDouble(),
                                  q.value(12).toDouble(),
                                  q.value(13).toDouble()};
        // Only listed document lines are counted, never the two opening rows or skipped lines.
        ++res.lines;
    }
    res.closing = balance;
    return res;
}
