/*
 * Copies the lines of a product set (suit1 rows) into a sales document already saved in invoice,
 * then recomputes that document's header, all in one Transaction. addSet first reads the invoice
 * header and loads the set lines, joined to each product's default lot and purchase price. It then
 * checks stock for stock-counted lines, inserts each line with amounts from lineAmounts, and
 * rewrites the header from BillTotals. Each failing step returns an Outcome status before the
 * commit, so such a failure commits nothing. setCodes lists the sets to choose from, and the
 * message functions give the texts for the outcomes.
 */
#include "registers/ProductSetPicker.h"

#include "core/AmountLimit.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "pricing/BillTotals.h"
#include "pricing/Pricing.h"
#include "stock/StockModel.h"

#include <QMap>
#include <QSqlQuery>

namespace {

Money money(const QVariant &v)
{
    // A NULL column becomes a default Money instead of a converted double.
    return v.isNull() ? Money() : Money::fromDouble(v.toDouble());
}

// Texts are written as texts, never NULL: balances match lots by equality, so an empty lot is
// the empty text on every row.
QString text(const QVariant &v)
{
    const QString t = v.toString();
    return t.isNull() ? QStringLiteral("") : t;
}

} // namespace

ProductSetPicker::ProductSetPicker(Database &db)
    : m_db(db)
{ }

QStringList ProductSetPicker::setCodes()
{
    QStringList codes;
    // Set codes sorted by suit_no, for choosing a set.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT suit_no FROM suit ORDER BY suit_no"));
    while (q.next())
        codes << q.value(0).toString();
    return codes;
}

SalesLineAmounts ProductSetPicker::lineAmounts(int kind, const QString &typeVat, Money quantity, Money unitPrice,
                                               Money discountPercent, Money taxRate)
{
    // The sales document's own line formula.
    const Pricing::Amounts a =
        Pricing::LineAmounts(unitPrice, quantity, discountPercent, taxRate, kind, typeVat.trimmed());
    // typeVat is trimmed before Pricing sees it; kind is the document kind that addSet has already
    // limited to 1 or 2.
    return {a.price, a.tax, a.total};
}

// Outcomes are decided in this order: document kind, document row, empty set, stock, per-line
// amount limits, then header totals.
ProductSetPicker::Outcome ProductSetPicker::addSet(const QString &setNo, const SetPickerDocument &document)
{
    using S = Outcome::Status;
    Outcome out;
    const QString number = document.documentNumber();
    const int kind = document.documentKind();
    try {
        // The transaction opens before the first read, so every early return leaves nothing
        // committed.
        Transaction t(m_db);
        // Any kind other than 1 or 2 is reported as NoDocument before any table is read.
        if (kind != 1 && kind != 2) {
            out.status = S::NoDocument;
            return out;
        }
        QSqlQuery h =
            m_db.exec(QStringLiteral("SELECT inv_date, inv_time, discount, cust_no FROM invoice WHERE inv_no = :n"),
                      {{QStringLiteral("n"), number}});
        // An empty document number is refused even when the query finds a row.
        if (number.isEmpty() || !h.next()) {
            out.status = S::NoDocument;
            return out;
        }
        const QString date = text(h.value(0));
        const QString time = text(h.value(1));
        const Money billDiscount = money(h.value(2));
        // A customer code on the open document takes precedence over the stored cust_no.
        const QString customer = document.customerCode().isEmpty() ? text(h.value(3)) : document.customerCode();
        h.finish();
        // The type_vat of the row with of_id 1 applies to every line and to the header totals.
        const QString typeVat = m_db.scalar(QStringLiteral("SELECT type_vat FROM tanisys WHERE of_id = 1")).toString();

        struct Line
        {
            QString proNo, proName, unit, cutStock, warnDate, lot;
            Money quantity, unitPrice, discount, taxRate, earn, cost;
            double stkPost = 1;
        };
        QList<Line> lines;
        QSqlQuery q = m_db.exec(
            QStringLiteral(
                "SELECT s.pro_no, s.pro_name, s.pro_unit, s.cut_stock, s.warn_date, s.pro_qty, s.unit_price, "
                "s.discount, "
                "s.tax_rate, s.earn, s.stk_post, p.lot_default, p.pro_bprice FROM suit1 s LEFT JOIN product p "
                "ON p.pro_no = s.pro_no WHERE s.suit_no = :s ORDER BY s.auto"),
            {{QStringLiteral("s"), setNo}});
        while (q.next()) {
            Line l;
            l.proNo = text(q.value(0));
            l.proName = text(q.value(1));
            l.unit = text(q.value(2));
            l.cutStock = text(q.value(3)).trimmed();
            l.warnDate = text(q.value(4));
            l.quantity = money(q.value(5));
            l.unitPrice = money(q.value(6));
            l.discount = money(q.value(7));
            l.taxRate = money(q.value(8));
            l.earn = money(q.value(9));
            // A NULL stk_post is written as 1.
            l.stkPost = q.value(10).isNull() ? 1 : q.value(10).toDouble();
            // Lot and cost come from the product through the LEFT JOIN; a set line whose product
            // has no row gets the empty lot and a default Money cost.
            l.lot = text(q.value(11));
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
            // Only lines whose trimmed cut_stock is exactly "1" are checked.
            if (l.cutStock != QLatin1String("1"))
                continue;
            const auto key = qMakePair(l.proNo, l.lot);
            // order keeps (product, lot) pairs in first-seen set order, joined by a NUL character,
            // so the Short result names the first short product in set order.
            if (!needed.contains(key))
                order << l.proNo + QChar(0) + l.lot;
            // Example: two lines of P1 in lot L1 with quantities 2 and 3 need 5; an on-hand of 4
            // returns Short with proNo P1 and available 4.
            needed[key] += l.quantity;
        }
        {
            StockModel stock(m_db);
            for (const QString &k : std::as_const(order)) {
                const QStringList parts = k.split(QChar(0));
                // parts.value(1) gives the empty text when the lot part is missing, matching an
                // empty lot.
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
            // Each line is checked just before its insert, so a TooLarge result can come after
            // earlier lines were inserted, and none of them is committed.
            if (!AmountLimit::product(l.quantity, l.unitPrice) || !AmountLimit::fits(a.price)
                || !AmountLimit::fits(a.total)) {
                out.status = S::TooLarge;
                return out;
            }
            m_db.exec(
                QStringLiteral(
                    "INSERT INTO invoice1 (of_no, inv_no, inv_date, inv_time, cust_no, pro_qty, pro_no, pro_name, "
                    "pro_unit, earn, warn_date, unit_price, discount, tax_rate, tax, cut_stock, stk_post, attrib, "
                    "s_price, price, total) VALUES (:of, :inv, :d, :t, :cust, :qty, :pro, :name, :unit, :earn, "
                    ":warn, :uprice, :disc, :rate, :tax, :cut, :post, :lot, :cost, :price, :total)"),
                {{QStringLiteral("of"), text(officeNo)},
                 {QStringLiteral("inv"), number},
                 {QStringLiteral("d"), date},
                 {QStringLiteral("t"), time},
                 {QStringLiteral("cust"), customer},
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

        // Header totals from every stored line, by the rule the sales document uses; one update.
        const BillTotals totals =
            BillTotals::fromStored(m_db, kind, number, typeVat.trimmed(), billDiscount, billDiscount);
        // Beyond the bound the document could not be read back: nothing is written.
        if (!AmountLimit::fits(totals.total) || !AmountLimit::fits(totals.sumTotal)) {
            out.status = S::TooLarge;
            return out;
        }
        // after_discount is derived here as total minus discount; a total of 100 with a discount
        // of 10 stores 90.
        m_db.exec(
            QStringLiteral("UPDATE invoice SET total = :total, discount = :disc, after_discount = :after, tax = :tax, "
                           "sum_total = :sum WHERE inv_no = :n"),
            {{QStringLiteral("total"), totals.total.toDouble()},
             {QStringLiteral("disc"), totals.discount.toDouble()},
             {QStringLiteral("after"), (totals.total - totals.discount).toDouble()},
             {QStringLiteral("tax"), totals.tax.toDouble()},
             {QStringLiteral("sum"), totals.sumTotal.toDouble()},
             {QStringLiteral("n"), number}});
        t.commit();
        // The line count is set only after a successful commit; it stays at its default on any
        // failure.
        out.lines = int(lines.size());
    } catch (const DbError &e) {
        out.status = S::Failed;
        // busy is copied from the error so the caller can tell a busy database from other
        // failures.
        out.busy = e.busy;
        out.error = e.message;
    } catch (const MoneyOverflow &) {
        // A Money overflow anywhere in the transaction is reported as TooLarge, the same as an
        // amount over the limit.
        out.status = S::TooLarge;
    } catch (const std::exception &e) {
        out.status = S::Failed;
        out.error = QString::fromUtf8(e.what());
    }
    return out;
}

QString ProductSetPicker::shortMessage(const QString &proNo)
{
    // The product code is placed inside each of the three language texts.
    return Lang::pick(QStringLiteral("สินค้ารหัส  ") + proNo + QStringLiteral("  มีจำนวนไม่พอ ..."),
                      QStringLiteral("Product  ") + proNo + QStringLiteral("  not enough in stock ..."),
                      QStringLiteral("ສິນຄ້າລະຫັດ  ") + proNo + QStringLiteral("  ມີຈຳນວນບໍ່ພໍ ..."));
}

QString ProductSetPicker::noDocumentMessage()
{
    return Lang::pick(QStringLiteral("ต้องบันทึกใบสำคัญก่อน จึงเพิ่มสินค้าจัดชุดได้..."),
                      QStringLiteral("Save the document before adding a set..."),
                      QStringLiteral("ຕ້ອງບັນທຶກໃບສຳຄັນກ່ອນ ຈຶ່ງເພີ່ມສິນຄ້າຈັດຊຸດໄດ້..."));
}

QString ProductSetPicker::failedMessage()
{
    return Lang::pick(QStringLiteral("ขณะนี้ ไม่สามารถบันทึกข้อมูลได้ "), QStringLiteral("Cannot save data... "),
                      QStringLiteral("ບໍ່ສາມາດບັນທຶກຂໍ້ມູນໄດ້ "));
}
