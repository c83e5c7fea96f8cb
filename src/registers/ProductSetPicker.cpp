#include "registers/ProductSetPicker.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "stock/StockModel.h"

#include <QMap>
#include <QSqlQuery>

namespace {

Money money(const QVariant &v)
{
    return v.isNull() ? Money() : Money::fromDouble(v.toDouble());
}

const Money kHundred = Money::fromUnits(100 * Money::Scale);
const Money kOne = Money::fromUnits(Money::Scale);

} // namespace

ProductSetPicker::ProductSetPicker(Database &db)
    : m_db(db)
{
}

QStringList ProductSetPicker::setCodes()
{
    QStringList codes;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT suit_no FROM suit ORDER BY suit_no"));
    while (q.next())
        codes << q.value(0).toString();
    return codes;
}

SalesLineAmounts ProductSetPicker::lineAmounts(int kind, const QString &typeVat, Money quantity, Money unitPrice,
                                               Money discountPercent, Money taxRate)
{
    SalesLineAmounts a;
    const Money gross = quantity * unitPrice;
    a.price = gross - gross * discountPercent / kHundred;
    if (kind != 2) {
        a.total = a.price;
        return a;
    }
    if (typeVat.trimmed() == QLatin1String("0")) {
        a.tax = a.price * taxRate / kHundred;
        a.total = a.price + a.tax;
    } else {
        a.tax = a.price - a.price / (kOne + taxRate / kHundred);
        a.total = a.price;
    }
    return a;
}

ProductSetPicker::Outcome ProductSetPicker::addSet(const QString &setNo, const SetPickerDocument &document)
{
    using S = Outcome::Status;
    Outcome out;
    const QString number = document.documentNumber();
    const int kind = document.documentKind();
    try {
        Transaction t(m_db);
        QSqlQuery h = m_db.exec(QStringLiteral("SELECT inv_date, inv_time, discount FROM invoice WHERE inv_no = :n"),
                                {{QStringLiteral("n"), number}});
        if (number.isEmpty() || !h.next()) {
            out.status = S::NoDocument;
            return out;
        }
        const QString date = h.value(0).toString();
        const QString time = h.value(1).toString();
        const Money billDiscount = money(h.value(2));
        h.finish();
        const QString typeVat = m_db.scalar(QStringLiteral("SELECT type_vat FROM tanisys WHERE of_id = 1")).toString();

        struct Line
        {
            QString proNo, proName, unit, cutStock, warnDate, lot;
            Money quantity, unitPrice, discount, taxRate, earn, cost;
            double stkPost = 1;
        };
        QList<Line> lines;
        QSqlQuery q = m_db.exec(
            QStringLiteral("SELECT s.pro_no, s.pro_name, s.pro_unit, s.cut_stock, s.warn_date, s.pro_qty, s.unit_price, s.discount, "
                           "s.tax_rate, s.earn, s.stk_post, p.lot_default, p.pro_bprice FROM suit1 s LEFT JOIN product p "
                           "ON p.pro_no = s.pro_no WHERE s.suit_no = :s ORDER BY s.auto"),
            {{QStringLiteral("s"), setNo}});
        while (q.next()) {
            Line l;
            l.proNo = q.value(0).toString();
            l.proName = q.value(1).toString();
            l.unit = q.value(2).toString();
            l.cutStock = q.value(3).toString().trimmed();
            l.warnDate = q.value(4).toString();
            l.quantity = money(q.value(5));
            l.unitPrice = money(q.value(6));
            l.discount = money(q.value(7));
            l.taxRate = money(q.value(8));
            l.earn = money(q.value(9));
            l.stkPost = q.value(10).isNull() ? 1 : q.value(10).toDouble();
            l.lot = q.value(11).toString();
            l.cost = money(q.value(12));
            lines << l;
        }
        q.finish();
        if (lines.isEmpty()) {
            out.status = S::EmptySet;
            return out;
        }

        // The check runs inside the write lock: a product that appears twice is checked on the
        // sum of its lines, against the lot the lines go to.
        QMap<QPair<QString, QString>, Money> needed;
        QStringList order;
        for (const Line &l : std::as_const(lines)) {
            if (l.cutStock != QLatin1String("1"))
                continue;
            const auto key = qMakePair(l.proNo, l.lot);
            if (!needed.contains(key))
                order << l.proNo + QChar(0) + l.lot;
            needed[key] += l.quantity;
        }
        {
            StockModel stock(m_db);
            for (const QString &k : std::as_const(order)) {
                const QStringList parts = k.split(QChar(0));
                const Money available = stock.onHand(parts.at(0), parts.value(1));
                if (available < needed.value(qMakePair(parts.at(0), parts.value(1)))) {
                    out.status = S::Short;
                    out.proNo = parts.at(0);
                    out.available = available;
                    return out;
                }
            }
        }

        const QString officeNo = AppContext::instance().officeNo;
        for (const Line &l : std::as_const(lines)) {
            const SalesLineAmounts a = lineAmounts(kind, typeVat, l.quantity, l.unitPrice, l.discount, l.taxRate);
            m_db.exec(QStringLiteral("INSERT INTO invoice1 (of_no, inv_no, inv_date, inv_time, cust_no, pro_qty, pro_no, pro_name, "
                                     "pro_unit, earn, warn_date, unit_price, discount, tax_rate, tax, cut_stock, stk_post, attrib, "
                                     "s_price, price, total) VALUES (:of, :inv, :d, :t, :cust, :qty, :pro, :name, :unit, :earn, "
                                     ":warn, :uprice, :disc, :rate, :tax, :cut, :post, :lot, :cost, :price, :total)"),
                      {{QStringLiteral("of"), officeNo},
                       {QStringLiteral("inv"), number},
                       {QStringLiteral("d"), date},
                       {QStringLiteral("t"), time},
                       {QStringLiteral("cust"), document.customerCode()},
                       {QStringLiteral("qty"), l.quantity.toDouble()},
                       {QStringLiteral("pro"), l.proNo},
                       {QStringLiteral("name"), l.proName},
                       {QStringLiteral("unit"), l.unit},
                       {QStringLiteral("earn"), l.earn.toDouble()},
                       {QStringLiteral("warn"), l.warnDate},
                       {QStringLiteral("uprice"), l.unitPrice.toDouble()},
                       {QStringLiteral("disc"), l.discount.toDouble()},
                       {QStringLiteral("rate"), l.taxRate.toDouble()},
                       {QStringLiteral("tax"), a.tax.toDouble()},
                       {QStringLiteral("cut"), l.cutStock},
                       {QStringLiteral("post"), l.stkPost},
                       {QStringLiteral("lot"), l.lot},
                       {QStringLiteral("cost"), l.cost.toDouble()},
                       {QStringLiteral("price"), a.price.toDouble()},
                       {QStringLiteral("total"), a.total.toDouble()}});
        }

        // Header totals from every stored line of the document, as the document computes them.
        Money total, vat;
        QSqlQuery all = m_db.exec(QStringLiteral("SELECT pro_qty, unit_price, discount, tax_rate FROM invoice1 WHERE inv_no = :n"),
                                  {{QStringLiteral("n"), number}});
        while (all.next()) {
            const Money gross = (money(all.value(0)) * money(all.value(1))).round2();
            const Money percent = money(all.value(2));
            const Money discount = percent > Money() ? gross * percent / kHundred : Money();
            const Money net = gross - discount;
            total += net;
            const Money rate = money(all.value(3));
            if (kind == 2 && rate > Money()) {
                if (typeVat.trimmed() == QLatin1String("0"))
                    vat += (net * rate / kHundred).round2();
                else
                    vat += net - (net / (kOne + rate / kHundred)).round2();
            }
        }
        all.finish();
        Money discount, afterDiscount, sumTotal;
        if (kind == 2) {
            if (typeVat.trimmed() != QLatin1String("0"))
                total -= vat;
            afterDiscount = total;
            sumTotal = total + vat;
        } else {
            vat = Money();
            discount = billDiscount;
            afterDiscount = total - discount;
            sumTotal = afterDiscount;
        }
        m_db.exec(QStringLiteral("UPDATE invoice SET total = :total, discount = :disc, after_discount = :after, tax = :tax, "
                                 "sum_total = :sum WHERE inv_no = :n"),
                  {{QStringLiteral("total"), total.toDouble()},
                   {QStringLiteral("disc"), discount.toDouble()},
                   {QStringLiteral("after"), afterDiscount.toDouble()},
                   {QStringLiteral("tax"), vat.toDouble()},
                   {QStringLiteral("sum"), sumTotal.toDouble()},
                   {QStringLiteral("n"), number}});
        t.commit();
        out.lines = int(lines.size());
    } catch (const DbError &e) {
        out.status = S::Failed;
        out.busy = e.busy;
        out.error = e.message;
    } catch (const std::exception &e) {
        out.status = S::Failed;
        out.error = QString::fromUtf8(e.what());
    }
    return out;
}

QString ProductSetPicker::shortMessage(const QString &proNo)
{
    return Lang::pick(QStringLiteral("สินค้ารหัส  ") + proNo + QStringLiteral("  มีจำนวนไม่พอ ..."),
                      QStringLiteral("Product  ") + proNo + QStringLiteral("  not enough in stock ..."),
                      QStringLiteral("ສິນຄ້າລະຫັດ  ") + proNo + QStringLiteral("  ມີຈຳນວນບໍ່ພໍ ..."));
}

QString ProductSetPicker::failedMessage()
{
    return Lang::pick(QStringLiteral("ขณะนี้ ไม่สามารถบันทึกข้อมูลได้ "), QStringLiteral("Cannot save data... "),
                      QStringLiteral("ບໍ່ສາມາດບັນທຶກຂໍ້ມູນໄດ້ "));
}
