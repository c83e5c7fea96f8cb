/*
 * Computes a bill's total, discount, tax and sum_total from its lines and writes them into the
 * header row. share() turns each line into a net amount and a tax; the shares are summed and
 * finished by fromShares(), which applies the flat-rate or VAT rule of the document kind.
 * compute() chains the two, storedLines() reads the lines from the kind's line table, fromStored()
 * feeds them to compute(), and writeHeader() stores the result.
 */
#include "BillTotals.h"

#include "core/Database.h"
#include "core/FormatFloat.h"

namespace {
const Money hundred = Money::fromUnits(100 * Money::Scale);
}

BillTotals::Share BillTotals::share(const BillTotalsLine &l, int kind, const QString &typeVat)
{
    Share s;
    // Example, VAT kind with rate 7: 2 × 107 = 214 gross, no discount, net 214; type_vat "1"
    // extracts 214 − round2(214 ÷ 1.07) = 14, while type_vat "0" on a net of 200 adds 14. Any
    // other type_vat, a flat-rate kind or a zero rate leaves tax at 0.
    const Money gross = (l.proQty * l.unitPrice).round2();
    const Money lineDiscount = l.discount > Money() ? gross * l.discount / hundred : Money();
    s.net = gross - lineDiscount;
    if (isVatKind(kind) && l.taxRate > Money()) {
        if (typeVat == QLatin1String("0"))
            s.tax = (s.net * l.taxRate / hundred).round2();
        else if (typeVat == QLatin1String("1"))
            s.tax = s.net - (s.net / ((l.taxRate + hundred) / hundred)).round2();
    }
    return s;
}

BillTotals BillTotals::fromShares(const Share &sum, bool hasLines, int kind, const QString &typeVat, Money cashDiscount,
                                  Money previousDiscount)
{
    BillTotals t;
    if (!hasLines) {
        t.discount = previousDiscount;
        return t;
    }
    t.total = sum.net;
    if (isVatKind(kind)) {
        t.tax = sum.tax;
        // With type_vat "1" the net already includes VAT, so it is taken out of total and added
        // back in sumTotal: net 214 and tax 14 give total 200, sumTotal 214.
        if (typeVat == QLatin1String("1"))
            t.total -= t.tax;
        t.sumTotal = t.total + t.tax;
        t.discount = Money();
    } else {
        // Flat-rate: net 214 and a cash discount of 10 give sumTotal 204.
        t.discount = cashDiscount;
        t.sumTotal = t.total - cashDiscount;
        t.tax = Money();
    }
    return t;
}

BillTotals BillTotals::compute(const QList<BillTotalsLine> &lines, int kind, const QString &typeVat, Money cashDiscount,
                               Money previousDiscount)
{
    Share sum;
    for (const BillTotalsLine &l : lines)
        sum += share(l, kind, typeVat);
    return fromShares(sum, !lines.isEmpty(), kind, typeVat, cashDiscount, previousDiscount);
}

QList<BillTotalsLine> BillTotals::storedLines(Database &db, int kind, const QString &billNo)
{
    const QString table = lineTable(kind);
    QList<BillTotalsLine> lines;
    // An unknown kind yields no lines, which compute() treats as an empty bill.
    if (table.isEmpty())
        return lines;
    QSqlQuery q = db.exec(QStringLiteral("SELECT pro_qty, unit_price, discount, tax_rate FROM %1"
                                         " WHERE inv_no = :b ORDER BY auto")
                              .arg(table),
                          {{QStringLiteral("b"), billNo}});
    while (q.next())
        lines.append({Money::fromDouble(q.value(0).toDouble()), Money::fromDouble(q.value(1).toDouble()),
                      Money::fromDouble(q.value(2).toDouble()), Money::fromDouble(q.value(3).toDouble())});
    return lines;
}

BillTotals BillTotals::fromStored(Database &db, int kind, const QString &billNo, const QString &typeVat,
                                  Money cashDiscount, Money previousDiscount)
{
    return compute(storedLines(db, kind, billNo), kind, typeVat, cashDiscount, previousDiscount);
}

void BillTotals::writeHeader(Database &db, int kind, const QString &billNo) const
{
    const QString table = headerTable(kind);
    if (table.isEmpty())
        return;
    db.exec(QStringLiteral("UPDATE %1 SET total = :t, discount = :d, tax = :x, sum_total = :s"
                           " WHERE inv_no = :b")
                .arg(table),
            {{QStringLiteral("t"), total.toDouble()},
             {QStringLiteral("d"), discount.toDouble()},
             {QStringLiteral("x"), tax.toDouble()},
             {QStringLiteral("s"), sumTotal.toDouble()},
             {QStringLiteral("b"), billNo}});
}

QString BillTotals::display(Money value)
{
    return FormatFloat(QStringLiteral("##,###,##0.00"), value);
}

QString BillTotals::headerTable(int kind)
{
    switch (kind) {
    case 1:
    case 2:
        return QStringLiteral("invoice");
    case 3:
    case 4:
        return QStringLiteral("order0");
    case 5:
    case 6:
        return QStringLiteral("Tmpord");
    case 7:
    case 8:
        return QStringLiteral("Quotation");
    default:
        return QString();
    }
}

QString BillTotals::lineTable(int kind)
{
    const QString header = headerTable(kind);
    // order0 pairs with order1; the other headers append "1", for example invoice gives invoice1.
    if (header == QLatin1String("order0"))
        return QStringLiteral("order1");
    return header.isEmpty() ? QString() : header + QLatin1Char('1');
}
