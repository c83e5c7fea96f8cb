#pragma once

#include "core/AppContext.h"
#include "core/Database.h"
#include "pricing/BillTotals.h"
#include "pricing/Pricing.h"

#include <QList>
#include <QPair>
#include <QString>

// Documents written straight into a test shop's tables, so that a listing reads exactly the
// header and line values a test sets up.
namespace ListingFixture {

struct Doc
{
    QString table = QStringLiteral("invoice"); // or "order0"
    QString invNo;
    QString date;
    QString time = QStringLiteral("10:00:00");
    QString office = QStringLiteral("000");
    QString custNo = QStringLiteral("C1");
    QString custName = QStringLiteral("Customer one");
    QString custCard;
    QString saleNo = QStringLiteral("S1");
    QString saleName = QStringLiteral("Seller one");
    double total = 0;
    double discount = 0;
    double tax = 0;
    double sumTotal = 0;
};

struct Line
{
    QString proNo;
    QString proName;
    QString lot;
    double qty = 1;
    double unitPrice = 0;
    double discount = 0;
    double price = 0; // qty × unit less the discount
    double tax = 0;
    double total = 0;
    QString office = QStringLiteral("000");
    QString date; // empty: the document's
};

inline void addDoc(Database &db, const Doc &d)
{
    db.exec(QStringLiteral("INSERT INTO %1 (INV_NO, OF_NO, INV_DATE, INV_TIME, CUST_NO, CUST_NAME, CUST_CARD,"
                           " SALE_NO, SALE_NAME, REF_ORDER, TOTAL, DISCOUNT, TAX, SUM_TOTAL)"
                           " VALUES (:n, :o, :d, :t, :c, :cn, :cc, :s, :sn, :r, :tt, :di, :tx, :st)")
                .arg(d.table == QLatin1String("order0") ? QStringLiteral("order0") : QStringLiteral("invoice")),
            {{"n", d.invNo},
             {"o", d.office},
             {"d", d.date},
             {"t", d.time},
             {"c", d.custNo},
             {"cn", d.custName},
             {"cc", d.custCard},
             {"s", d.saleNo},
             {"sn", d.saleName},
             {"r", QStringLiteral("ref ") + d.invNo},
             {"tt", d.total},
             {"di", d.discount},
             {"tx", d.tax},
             {"st", d.sumTotal}});
}

inline void addLine(Database &db, const Doc &d, const Line &l)
{
    const bool sale = d.table != QLatin1String("order0");
    db.exec(QStringLiteral("INSERT INTO %1 (INV_NO, OF_NO, INV_DATE, INV_TIME, CUST_NO, PRO_NO, PRO_NAME, ATTRIB,"
                           " ATTRIB2, PRO_QTY, PRO_UNIT, UNIT_PRICE, DISCOUNT, PRICE, TAX_RATE, TAX, TOTAL, STK_POST)"
                           " VALUES (:n, :o, :d, :t, :c, :p, :pn, :a, '', :q, 'pc', :u, :di, :pr, 7, :tx, :tt, :sp)")
                .arg(sale ? QStringLiteral("invoice1") : QStringLiteral("order1")),
            {{"n", d.invNo},
             {"o", l.office},
             {"d", l.date.isEmpty() ? d.date : l.date},
             {"t", d.time},
             {"c", d.custNo},
             {"p", l.proNo},
             {"pn", l.proName.isEmpty() ? l.proNo + QStringLiteral(" name") : l.proName},
             {"a", l.lot},
             {"q", l.qty},
             {"u", l.unitPrice},
             {"di", l.discount},
             {"pr", l.price},
             {"tx", l.tax},
             {"tt", l.total},
             {"sp", sale ? 1.0 : 2.0}});
}

// A line without VAT: price = total = qty × unit less the discount.
inline Line plain(const QString &code, double qty, double unit, double discount = 0, const QString &lot = QString())
{
    Line l;
    l.proNo = code;
    l.lot = lot;
    l.qty = qty;
    l.unitPrice = unit;
    l.discount = discount;
    l.price = qty * unit * (1 - discount / 100);
    l.total = l.price;
    return l;
}

// A line with 7 % VAT, added on top (inclusive false) or held in the price (inclusive true).
inline Line withVat(const QString &code, double qty, double unit, bool inclusive)
{
    Line l = plain(code, qty, unit);
    if (inclusive) {
        l.tax = l.price - l.price / 1.07;
        l.total = l.price;
    } else {
        l.tax = l.price * 0.07;
        l.total = l.price + l.tax;
    }
    return l;
}

// `doc` and its lines at 7 % stored as the counter stores them: each line's amounts by the
// pricing rule (four places, unrounded), the header's totals by the bill rule. The kind is the
// fifth character of the document number.
inline void addCharged(Database &db, Doc doc, const QString &typeVat,
                       const QList<QPair<double, double>> &quantityAndUnit, const QString &code = QStringLiteral("P1"))
{
    const int kind = doc.invNo.mid(4, 1).toInt();
    const Money rate = Money::fromUnits(7 * Money::Scale);
    QList<BillTotalsLine> billLines;
    QList<Line> lines;
    for (const auto &[qty, unit] : quantityAndUnit) {
        const Money q = Money::fromDouble(qty);
        const Money u = Money::fromDouble(unit);
        const Pricing::Amounts a = Pricing::LineAmounts(u, q, Money(), rate, kind, typeVat);
        Line l = plain(code, qty, unit);
        l.price = a.price.toDouble();
        l.tax = a.tax.toDouble();
        l.total = a.total.toDouble();
        lines << l;
        billLines.append({q, u, Money(), rate});
    }
    const BillTotals t = BillTotals::compute(billLines, kind, typeVat, Money());
    doc.total = t.total.toDouble();
    doc.tax = t.tax.toDouble();
    doc.sumTotal = t.sumTotal.toDouble();
    addDoc(db, doc);
    for (const Line &l : lines)
        addLine(db, doc, l);
}

} // namespace ListingFixture
