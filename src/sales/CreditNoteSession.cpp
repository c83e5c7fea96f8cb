/*
 * Records and deletes credit notes against a sale. loadOriginal reads the sale's header and lines,
 * groups the lines by product and lot, values each unit before VAT and takes off what earlier
 * credit notes gave back. save checks a request against that, numbers the note after the stored
 * counter and the highest stored note, and writes a negative header, its lines and the links, all
 * in one transaction under the numbering lock. deleteCreditNote first checks that the lots still
 * hold the returned units, then removes the note and resets the original's link and the counter.
 * message() turns each outcome into screen-language text.
 */
#include "sales/CreditNoteSession.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/SqlDialect.h"
#include "stock/StockGuard.h"
#include "stock/StockModel.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

// Used when the stored prefix is not exactly four characters; with KindDigit it forms the
// five-character head of every credit note number.
const QString DefaultPrefix = QStringLiteral("CRNT");
// The largest running part that fits in the six digits after the head.
constexpr qint64 MaxRunning = 999999;

// A NULL column reads as an empty text; any other value is trimmed.
QString text(const QSqlQuery &q, int i)
{
    return q.value(i).isNull() ? QString() : q.value(i).toString().trimmed();
}

Money money(const QSqlQuery &q, int i)
{
    return Money::fromDouble(q.value(i).toDouble());
}

// The fifth character of a document number gives its kind; only kinds 1 and 2 are sales a credit
// note can refer to, and loadOriginal treats kind 2 as a sale with VAT.
bool isSale(const QString &number)
{
    const QString kind = number.mid(4, 1);
    return kind == QLatin1String("1") || kind == QLatin1String("2");
}

// Kept as doubles because save() scales each of them by the share of the original that is
// credited.
struct OriginalHeader
{
    double sumTotal = 0;
    double tax = 0;
    double afterDiscount = 0;
};

// The original's header and lines, grouped by product and lot in the order of their first
// line, with what earlier credit notes took back. The stock posting of each group is that of
// its first line.
struct Loaded
{
    CreditOriginal original;
    OriginalHeader header;
    // Parallel to original.lines: the stk_post and cut_stock of each group's first line, which
    // save() copies to the credit note's lines.
    QList<QString> stkPost;
    QList<QString> cutStock;
};

// Gives nothing when the number is not a sale's or no header row exists; a sale with no lines
// gives an original with no lines and a zero total.
std::optional<Loaded> loadOriginal(Database &db, const QString &number)
{
    if (!isSale(number))
        return std::nullopt;
    QSqlQuery h =
        db.exec(QStringLiteral("SELECT inv_no, inv_date, cust_no, cust_name, cust_card, tax_rate, total, tax, "
                               "sum_total, after_discount, discount FROM invoice WHERE inv_no = :no"),
                {{QStringLiteral("no"), number}});
    if (!h.next())
        return std::nullopt;
    Loaded l;
    CreditOriginal &o = l.original;
    o.number = text(h, 0);
    o.date = text(h, 1);
    o.custNo = text(h, 2);
    o.custName = text(h, 3);
    o.custCard = text(h, 4);
    o.vat = number.mid(4, 1) == QLatin1String("2");
    o.taxRate = h.value(5).toDouble();
    o.total = money(h, 6);
    l.header.tax = h.value(7).toDouble();
    l.header.sumTotal = h.value(8).toDouble();
    // A counter bill keeps no amount after its discount: it is the total less the discount.
    l.header.afterDiscount =
        h.value(9).isNull() ? h.value(6).toDouble() - h.value(10).toDouble() : h.value(9).toDouble();

    QList<Money> amounts;
    QSqlQuery lines =
        db.exec(QStringLiteral("SELECT pro_no, attrib, pro_name, pro_unit, pro_qty, price, stk_post, cut_stock, "
                               "total, tax FROM invoice1 WHERE inv_no = :no ORDER BY auto"),
                {{QStringLiteral("no"), number}});
    while (lines.next()) {
        const QString proNo = text(lines, 0);
        const QString attrib = text(lines, 1);
        // Each product and lot pair appears once in o.lines, so at either finds the group or stays
        // -1 for a new one.
        qsizetype at = -1;
        for (qsizetype i = 0; i < o.lines.size(); ++i) {
            if (o.lines.at(i).proNo == proNo && o.lines.at(i).attrib == attrib)
                at = i;
        }
        if (at < 0) {
            // A new group takes its name and unit, and in the parallel lists its stock posting,
            // from its first line only.
            CreditableLine c;
            c.proNo = proNo;
            c.attrib = attrib;
            c.proName = text(lines, 2);
            c.unit = text(lines, 3);
            o.lines << c;
            amounts << Money();
            l.stkPost << text(lines, 6);
            l.cutStock << text(lines, 7);
            at = o.lines.size() - 1;
        }
        // Quantities add up across the lines of one group; lines of 2 and 3 units give sold = 5.
        o.lines[at].sold += money(lines, 4);
        // Amounts before VAT: a line with its VAT inside the price holds it in its total as well.
        amounts[at] += lines.value(8).isNull() ? money(lines, 5) : money(lines, 8) - money(lines, 9);
    }
    // The value a credit note takes back is measured as the lines charged it before VAT; the
    // header's figures follow in that proportion.
    o.total = Money();
    // Worked: line amounts of 1000 for 4 units give a unitValue of 250; o.total becomes the sum of
    // the amounts before VAT, replacing the header total read above.
    for (qsizetype i = 0; i < o.lines.size(); ++i) {
        // A group with no units sold keeps its default unit value, so a return of it credits
        // nothing.
        if (o.lines.at(i).sold > Money())
            o.lines[i].unitValue = amounts.at(i) / o.lines.at(i).sold;
        o.total += amounts.at(i);
    }

    // Earlier credit notes: their lines carry the original's number and negative figures.
    QSqlQuery earlier = db.exec(QStringLiteral("SELECT pro_no, attrib, pro_qty, price FROM invoice1 "
                                               "WHERE inv_ref = :no AND substr(inv_no, 5, 1) = '9'"),
                                {{QStringLiteral("no"), number}});
    // Earlier credit note lines are stored negative, so subtracting them adds positive figures: a
    // line of -2 units at price -500 adds 2 credited units and 500 of credited value.
    while (earlier.next()) {
        o.creditedValue -= money(earlier, 3);
        const QString proNo = text(earlier, 0);
        const QString attrib = text(earlier, 1);
        // Only the first group with the same product and lot takes the units; a line whose product
        // is not on the original still counts in creditedValue.
        for (CreditableLine &c : o.lines) {
            if (c.proNo == proNo && c.attrib == attrib) {
                c.credited -= money(earlier, 2);
                break;
            }
        }
    }
    return l;
}

// Gives the running part of a number in the series of head, or -1 for another head, another length
// or a tail that is not a number; head followed by 000042 gives 42.
qint64 runningOf(const QString &number, const QString &head)
{
    if (!number.startsWith(head) || number.size() != head.size() + 6)
        return -1;
    bool ok = false;
    const qint64 n = number.mid(head.size()).toLongLong(&ok);
    return ok ? n : -1;
}

// Rounds to two decimals through Money's own rounding, so the header figures round the same way
// the line amounts do.
double round2(double v)
{
    return Money::fromDouble(v).round2().toDouble();
}

} // namespace

CreditNoteSession::CreditNoteSession(Database &db)
    : m_db(db)
{ }

// Hands out only the original; the stock postings of the groups stay inside this file.
std::optional<CreditOriginal> CreditNoteSession::load(const QString &original)
{
    const std::optional<Loaded> l = loadOriginal(m_db, original.trimmed());
    if (!l)
        return std::nullopt;
    return l->original;
}

QStringList CreditNoteSession::reasons()
{
    return {Lang::pick("สินค้าชำรุดเสียหาย", "Goods damaged", "ສິນຄ້າຊຳລຸດເສຍຫາຍ"),
            Lang::pick("สินค้าไม่ตรงตามที่สั่ง", "Goods not as ordered", "ສິນຄ້າບໍ່ກົງຕາມທີ່ສັ່ງ"),
            Lang::pick("ลดราคาให้หลังการขาย", "Price reduced after the sale", "ຫຼຸດລາຄາໃຫ້ຫຼັງການຂາຍ"),
            Lang::pick("คิดราคาผิด", "Wrong price charged", "ຄິດລາຄາຜິດ"),
            Lang::pick("ลูกค้าคืนสินค้า", "Customer returned the goods", "ລູກຄ້າສົ່ງສິນຄ້າຄືນ")};
}

// Reads prefix9 from the tanisys row with of_id 1; a prefix of any length other than four falls
// back to DefaultPrefix, so the head always has the five characters that the substr(inv_no, 1, 5)
// tests compare.
QString CreditNoteSession::seriesHead(Database &db)
{
    const QString prefix = db.scalar(QStringLiteral("SELECT prefix9 FROM tanisys WHERE of_id = 1")).toString();
    return (prefix.size() == 4 ? prefix : DefaultPrefix) + QLatin1Char(KindDigit);
}

// The checks that need no database run first (nothing asked, both kinds asked, no reason); the
// original is then reloaded inside the transaction, so the limits include credit notes committed
// meanwhile.
CreditNoteSession::Result CreditNoteSession::save(const CreditRequest &request)
{
    Result r;
    // The quantities asked for, one entry per product and lot.
    QList<CreditReturn> returns;
    // Quantities of zero or less are dropped, and entries for the same trimmed product and lot are
    // summed, so 2 and 3 of one lot are checked as 5.
    for (const CreditReturn &c : request.returns) {
        if (c.qty <= Money())
            continue;
        bool merged = false;
        for (CreditReturn &m : returns) {
            if (m.proNo == c.proNo.trimmed() && m.attrib == c.attrib.trimmed()) {
                m.qty += c.qty;
                merged = true;
            }
        }
        if (!merged)
            returns << CreditReturn{c.proNo.trimmed(), c.attrib.trimmed(), c.qty};
    }
    const bool reduction = request.priceReduction > Money();
    if (returns.isEmpty() && !reduction) {
        r.status = Status::NothingCredited;
        return r;
    }
    // One note either takes goods back or reduces the price, never both.
    if (!returns.isEmpty() && reduction) {
        r.status = Status::Mixed;
        return r;
    }
    const QString reason = request.reason.trimmed();
    if (reason.isEmpty()) {
        r.status = Status::NoReason;
        return r;
    }
    try {
        // Every failure below returns before t.commit() is reached.
        Transaction t(m_db);
        // Credit notes of one original are checked and written one at a time.
        m_db.dialect().lockNumbering(m_db);
        // Reloaded under the lock, so the sold and credited figures used by the checks below are
        // current.
        const std::optional<Loaded> loaded = loadOriginal(m_db, request.original.trimmed());
        if (!loaded) {
            r.status = Status::NotFound;
            return r;
        }
        const CreditOriginal &o = loaded->original;

        struct Written
        {
            qsizetype line;
            Money qty;
            Money amount;
        };
        QList<Written> written;
        Money value;
        for (const CreditReturn &c : returns) {
            qsizetype at = -1;
            for (qsizetype i = 0; i < o.lines.size(); ++i) {
                if (o.lines.at(i).proNo == c.proNo && o.lines.at(i).attrib == c.attrib)
                    at = i;
            }
            if (at < 0) {
                r.status = Status::NotOnOriginal;
                r.proNo = c.proNo;
                r.attrib = c.attrib;
                return r;
            }
            const CreditableLine &line = o.lines.at(at);
            // A quantity over the line's left() stops the save and reports the product, the lot
            // and that amount.
            if (c.qty > line.left()) {
                r.status = Status::TooMany;
                r.proNo = c.proNo;
                r.attrib = c.attrib;
                r.left = line.left();
                return r;
            }
            // Worked: 3 units at a unitValue of 250 credit 750.00; each line is rounded to two
            // decimals before value sums them.
            const Money amount = (c.qty * line.unitValue).round2();
            written << Written{at, c.qty, amount};
            value += amount;
        }
        if (reduction) {
            if (request.priceReduction > o.valueLeft()) {
                r.status = Status::TooMuch;
                r.left = o.valueLeft();
                return r;
            }
            // A reduction's value is the amount asked, rounded, in place of the zero left by the
            // empty returns.
            value = request.priceReduction.round2();
        }

        // The number: after the higher of que and the highest credit note stored.
        const QString head = seriesHead(m_db);
        const QString stored =
            m_db.scalar(QStringLiteral("SELECT que_ret_v FROM que ORDER BY que_id LIMIT 1")).toString();
        const QString highest =
            m_db.scalar(QStringLiteral("SELECT inv_no FROM invoice WHERE substr(inv_no, 1, 5) = :head "
                                       "AND length(inv_no) = 11 AND ")
                            + m_db.dialect().digitsOnly(QStringLiteral("substr(inv_no, 6, 6)"), 6)
                            + QStringLiteral(" ORDER BY inv_no DESC LIMIT 1"),
                        {{QStringLiteral("head"), head}})
                .toString();
        // Worked: a stored counter at 41 and a highest stored note at 45 give running 46; when
        // neither is in the series both terms are 0, so the running is 1.
        const qint64 running = std::max({qint64(1), runningOf(stored, head) + 1, runningOf(highest, head) + 1});
        if (running > MaxRunning) {
            r.status = Status::SeriesFull;
            return r;
        }
        // Zero-padded to six digits, the number has the eleven characters that the query for the
        // highest note expects.
        const QString number = head + QStringLiteral("%1").arg(running, 6, 10, QLatin1Char('0'));

        // Header figures in the proportion of the credited line amounts, VAT included.
        const double share = o.total > Money() ? value.toDouble() / o.total.toDouble() : 0.0;
        const double sumTotal = round2(loaded->header.sumTotal * share);
        const double tax = round2(loaded->header.tax * share);
        const double afterDiscount = round2(loaded->header.afterDiscount * share);
        const QString office = AppContext::instance().officeNo;
        // Header amounts are stored negative; discount is the gap between the value and the scaled
        // after-discount figure, and the reason, cut to 50 characters, goes into ref_order.
        m_db.exec(
            QStringLiteral("INSERT INTO invoice (inv_no, of_no, ret_no, ref_bill, inv_type, inv_date, inv_time, "
                           "cust_no, cust_name, cust_card, ref_order, tax_rate, total, discount, after_discount, tax, "
                           "sum_total, due_date, cust_cre, fg_bill, fg_money, fg_ok) VALUES (:no, :office, '', "
                           ":original, '9', :date, :time, :cust, :name, :card, :reason, :rate, :total, :discount, "
                           ":after, :tax, :sum, :date, '0', 0, 0, 0)"),
            {{QStringLiteral("no"), number},
             {QStringLiteral("office"), office},
             {QStringLiteral("original"), o.number},
             {QStringLiteral("date"), request.date},
             {QStringLiteral("time"), request.time},
             {QStringLiteral("cust"), o.custNo},
             {QStringLiteral("name"), o.custName},
             {QStringLiteral("card"), o.custCard},
             {QStringLiteral("reason"), reason.left(50)},
             {QStringLiteral("rate"), o.taxRate},
             {QStringLiteral("total"), -value.toDouble()},
             {QStringLiteral("discount"), -(value.toDouble() - afterDiscount)},
             {QStringLiteral("after"), -afterDiscount},
             {QStringLiteral("tax"), -tax},
             {QStringLiteral("sum"), -sumTotal}});
        const QString insertLine = QStringLiteral(
            "INSERT INTO invoice1 (inv_no, of_no, inv_ref, inv_date, inv_time, cust_no, pro_no, pro_name, attrib, "
            "pro_qty, "
            "pro_unit, unit_price, discount, price, tax_rate, total, cut_stock, stk_post) VALUES (:no, :office, "
            ":original, "
            ":date, :time, :cust, :pro, :name, :lot, :qty, :unit, :unitprice, 0, :price, :rate, :price, :cut, :post)");
        // Binds one credit note line: quantity and amount are negated while the unit value stays
        // positive, and total reuses the price bind.
        auto bindsOf = [&](const QString &pro, const QString &name, const QString &lot, Money qty, const QString &unit,
                           Money unitValue, Money amount, const QString &cut, const QVariant &post) {
            return QVariantMap{{QStringLiteral("no"), number},
                               {QStringLiteral("office"), office},
                               {QStringLiteral("original"), o.number},
                               {QStringLiteral("date"), request.date},
                               {QStringLiteral("time"), request.time},
                               {QStringLiteral("cust"), o.custNo},
                               {QStringLiteral("pro"), pro},
                               {QStringLiteral("name"), name},
                               {QStringLiteral("lot"), lot},
                               {QStringLiteral("qty"), -qty.toDouble()},
                               {QStringLiteral("unit"), unit},
                               {QStringLiteral("unitprice"), unitValue.toDouble()},
                               {QStringLiteral("price"), -amount.toDouble()},
                               {QStringLiteral("rate"), o.taxRate},
                               {QStringLiteral("cut"), cut},
                               {QStringLiteral("post"), post}};
        };
        for (const Written &w : written) {
            const CreditableLine &line = o.lines.at(w.line);
            bool ok = false;
            // The stock posting comes from the original group's first line; a value that is not a
            // number is written as 1.0.
            const double post = loaded->stkPost.at(w.line).toDouble(&ok);
            m_db.exec(insertLine, bindsOf(line.proNo, line.proName, line.attrib, w.qty, line.unit, line.unitValue,
                                          w.amount, loaded->cutStock.at(w.line), ok ? QVariant(post) : QVariant(1.0)));
        }
        if (reduction) {
            // A price reduction moves no stock.
            m_db.exec(insertLine, bindsOf(QString(), reason.left(50), QString(), Money(), QString(), Money(), value,
                                          QStringLiteral("0"), QVariant(0.0)));
        }
        // The payout is the scaled sum_total: it is stored as negative cash and handed back as a
        // positive paidOut.
        if (request.paidOutInCash) {
            m_db.exec(QStringLiteral("UPDATE invoice SET cash = :cash, mon_type = '0', mon_val = :cash "
                                     "WHERE inv_no = :no"),
                      {{QStringLiteral("cash"), -sumTotal}, {QStringLiteral("no"), number}});
            r.paidOut = Money::fromDouble(sumTotal);
        }
        // The original now names the note just written as its latest credit note.
        m_db.exec(QStringLiteral("UPDATE invoice SET ret_no = :no, ret_date = :date WHERE inv_no = :original"),
                  {{QStringLiteral("no"), number},
                   {QStringLiteral("date"), request.date},
                   {QStringLiteral("original"), o.number}});
        // The counter in the que row with the lowest que_id moves to the new number, so the next
        // save numbers after it.
        m_db.exec(QStringLiteral("UPDATE que SET que_ret_v = :no WHERE que_id = (SELECT MIN(que_id) FROM que)"),
                  {{QStringLiteral("no"), number}});
        t.commit();
        r.status = Status::Saved;
        r.number = number;
    } catch (const DbError &e) {
        // paidOut is cleared, so a note that was not saved reports no cash paid.
        r.status = e.busy ? Status::Busy : Status::Failed;
        r.paidOut = Money();
        r.error = e.message;
    }
    return r;
}

// The latest credit note referring to the original, by number order; empty when there is none.
QString CreditNoteSession::newestFor(const QString &original)
{
    return m_db
        .scalar(QStringLiteral("SELECT inv_no FROM invoice WHERE ref_bill = :o AND substr(inv_no, 5, 1) = '9' "
                               "ORDER BY inv_no DESC LIMIT 1"),
                {{QStringLiteral("o"), original.trimmed()}})
        .toString()
        .trimmed();
}

// Only a number whose fifth character is 9 can be a credit note; any other number is NotFound
// without touching the database.
CreditNoteSession::DeleteResult CreditNoteSession::deleteCreditNote(const QString &number)
{
    DeleteResult r;
    const QString no = number.trimmed();
    if (no.mid(4, 1) != QLatin1String("9")) {
        r.status = DeleteStatus::NotFound;
        return r;
    }
    try {
        Transaction t(m_db);
        m_db.dialect().lockNumbering(m_db);
        QSqlQuery h =
            m_db.exec(QStringLiteral("SELECT ref_bill FROM invoice WHERE inv_no = :no"), {{QStringLiteral("no"), no}});
        if (!h.next()) {
            r.status = DeleteStatus::NotFound;
            return r;
        }
        const QString original = text(h, 0);
        // Finishing each query releases its result before the next statements run in the same
        // transaction.
        h.finish();

        // The units that came back, per product and lot, where they count in the lot's balance.
        QList<CreditReturn> back;
        QSqlQuery lines = m_db.exec(QStringLiteral("SELECT pro_no, attrib, pro_qty, stk_post, cut_stock FROM invoice1 "
                                                   "WHERE inv_no = :no ORDER BY auto"),
                                    {{QStringLiteral("no"), no}});
        // Only lines with a product, a positive returned quantity (stored negative), stk_post 1
        // and cut_stock 1 put units back into a lot, so only those are summed per lot and checked.
        while (lines.next()) {
            const QString proNo = text(lines, 0);
            const Money qty = -money(lines, 2);
            if (proNo.isEmpty() || qty <= Money() || lines.value(3).toDouble() != 1.0
                || text(lines, 4) != QLatin1String("1"))
                continue;
            const QString attrib = text(lines, 1);
            bool merged = false;
            for (CreditReturn &c : back) {
                if (c.proNo == proNo && c.attrib == attrib) {
                    c.qty += qty;
                    merged = true;
                }
            }
            if (!merged)
                back << CreditReturn{proNo, attrib, qty};
        }
        lines.finish();
        QStringList products;
        for (const CreditReturn &c : back)
            products << c.proNo;
        // A sale of the same lots queues on these products until the delete is written.
        StockGuard::lockProducts(m_db, products);
        StockModel stock(m_db);
        for (const CreditReturn &c : back) {
            const Money balance = stock.lotBalance(c.proNo, c.attrib);
            // The lot must still hold the units that came back; with 2 left where 3 came back, the
            // delete stops and reports 2.
            if (balance < c.qty) {
                r.status = DeleteStatus::Short;
                r.proNo = c.proNo;
                r.attrib = c.attrib;
                r.left = balance;
                return r;
            }
        }

        // The lines are removed before the header with the same number.
        m_db.exec(QStringLiteral("DELETE FROM invoice1 WHERE inv_no = :no"), {{QStringLiteral("no"), no}});
        m_db.exec(QStringLiteral("DELETE FROM invoice WHERE inv_no = :no"), {{QStringLiteral("no"), no}});
        // The original names the newest credit note still referring to it.
        QString newest;
        QString newestDate;
        // When another note still refers to the original it becomes the link; when none does,
        // ret_no and ret_date are set empty.
        if (!original.isEmpty()) {
            QSqlQuery n = m_db.exec(QStringLiteral("SELECT inv_no, inv_date FROM invoice WHERE ref_bill = :o "
                                                   "AND substr(inv_no, 5, 1) = '9' ORDER BY inv_no DESC LIMIT 1"),
                                    {{QStringLiteral("o"), original}});
            if (n.next()) {
                newest = text(n, 0);
                newestDate = text(n, 1);
            }
            n.finish();
            m_db.exec(QStringLiteral("UPDATE invoice SET ret_no = :no, ret_date = :date WHERE inv_no = :original"),
                      {{QStringLiteral("no"), newest},
                       {QStringLiteral("date"), newestDate},
                       {QStringLiteral("original"), original}});
        }
        // The series from what is stored: its highest credit note, or nothing.
        const QString highest =
            m_db.scalar(QStringLiteral("SELECT inv_no FROM invoice WHERE substr(inv_no, 1, 5) = :head "
                                       "AND length(inv_no) = 11 AND ")
                            + m_db.dialect().digitsOnly(QStringLiteral("substr(inv_no, 6, 6)"), 6)
                            + QStringLiteral(" ORDER BY inv_no DESC LIMIT 1"),
                        {{QStringLiteral("head"), seriesHead(m_db)}})
                .toString()
                .trimmed();
        // The counter is set to the highest note left in the series, or to empty when none is
        // left, so deleting the newest note lets save() use its number again.
        m_db.exec(QStringLiteral("UPDATE que SET que_ret_v = :no WHERE que_id = (SELECT MIN(que_id) FROM que)"),
                  {{QStringLiteral("no"), highest}});
        t.commit();
        r.status = DeleteStatus::Deleted;
    } catch (const DbError &e) {
        r.status = e.busy ? DeleteStatus::Busy : DeleteStatus::Failed;
        r.error = e.message;
    }
    return r;
}

// The question asked before a delete, holding the note's number.
QString CreditNoteSession::deleteQuestion(const QString &number)
{
    return Lang::pick(QStringLiteral("ต้องการลบใบลดหนี้ %1 ทั้งใบ ?"), QStringLiteral("Delete the whole credit note %1 ?"),
                      QStringLiteral("ຕ້ອງການລົບໃບຫຼຸດໜີ້ %1 ທັງໃບ ?"))
        .arg(number);
}

// Failed, and any status the switch does not return for, reaches the closing text, whose English
// and Lao forms carry the database error.
QString CreditNoteSession::message(const DeleteResult &r)
{
    switch (r.status) {
    case DeleteStatus::Deleted:
        return Lang::pick(QStringLiteral("ลบรายการแล้ว..."), QStringLiteral("Deleted..."),
                          QStringLiteral("ລົບລາຍການແລ້ວ..."));
    case DeleteStatus::NotFound:
        return Lang::pick(QStringLiteral("ไม่พบใบลดหนี้ที่ต้องการลบ"), QStringLiteral("No such credit note."),
                          QStringLiteral("ບໍ່ພົບໃບຫຼຸດໜີ້ທີ່ຕ້ອງການລົບ"));
    case DeleteStatus::Short:
        return Lang::pick(QStringLiteral("ไม่สามารถลบได้ จำนวนที่เหลือไม่พอ... สินค้า %1 %2 เหลือ %3"),
                          QStringLiteral("Cannot Delete... Product not enough: %1 %2 holds %3."),
                          QStringLiteral("ບໍ່ສາມາດລົບໄດ້ ຈຳນວນທີ່ເຫຼືອບໍ່ພໍ... ສິນຄ້າ %1 %2 ເຫຼືອ %3"))
            .arg(r.proNo, r.attrib, StockGuard::plainNumber(r.left));
    case DeleteStatus::Busy:
        return Database::lockMessage();
    case DeleteStatus::Failed:
        break;
    }
    return Lang::pick(QStringLiteral("ไม่สามารถลบข้อมูลได้  ต้องดำเนินการใหม่อีกครั้ง..."),
                      QStringLiteral("The credit note could not be deleted: ") + r.error,
                      QStringLiteral("ບໍ່ສາມາດລົບຂໍ້ມູນໄດ້ ") + r.error);
}

QString CreditNoteSession::message(const Result &r)
{
    // The limit of TooMany and TooMuch is shown with two decimals, so 3 reads as 3.00.
    const QString left = QString::number(r.left.toDouble(), 'f', 2);
    switch (r.status) {
    case Status::Saved:
        return Lang::pick(QStringLiteral("บันทึกใบลดหนี้ ") + r.number + QStringLiteral(" แล้ว"),
                          QStringLiteral("Credit note ") + r.number + QStringLiteral(" saved"),
                          QStringLiteral("ບັນທຶກໃບຫຼຸດໜີ້ ") + r.number + QStringLiteral(" ແລ້ວ"));
    case Status::NotFound:
        return Lang::pick(QStringLiteral("ไม่พบเอกสารขายหรือบิลขายที่อ้างถึง"),
                          QStringLiteral("The original sale was not found."), QStringLiteral("ບໍ່ພົບເອກະສານຂາຍທີ່ອ້າງເຖິງ"));
    case Status::NothingCredited:
        return Lang::pick(QStringLiteral("ยังไม่ได้เลือกจำนวนที่รับคืน หรือจำนวนเงินที่ลดราคา"),
                          QStringLiteral("Choose the quantities coming back or a price reduction."),
                          QStringLiteral("ຍັງບໍ່ໄດ້ເລືອກຈຳນວນທີ່ຮັບຄືນ ຫຼື ຈຳນວນເງິນທີ່ຫຼຸດລາຄາ"));
    case Status::Mixed:
        return Lang::pick(QStringLiteral("ใบลดหนี้หนึ่งใบ รับคืนสินค้า หรือ ลดราคา อย่างใดอย่างหนึ่ง"),
                          QStringLiteral("A credit note takes goods back or reduces the price, not both."),
                          QStringLiteral("ໃບຫຼຸດໜີ້ໜຶ່ງໃບ ຮັບຄືນສິນຄ້າ ຫຼື ຫຼຸດລາຄາ ຢ່າງໃດຢ່າງໜຶ່ງ"));
    case Status::NotOnOriginal:
        return Lang::pick(QStringLiteral("สินค้า %1 %2 ไม่อยู่ในเอกสารที่อ้างถึง"),
                          QStringLiteral("Product %1 %2 is not on the original."),
                          QStringLiteral("ສິນຄ້າ %1 %2 ບໍ່ຢູ່ໃນເອກະສານທີ່ອ້າງເຖິງ"))
            .arg(r.proNo, r.attrib);
    case Status::TooMany:
        return Lang::pick(QStringLiteral("สินค้า %1 %2 รับคืนได้อีกไม่เกิน %3"),
                          QStringLiteral("Product %1 %2: at most %3 can come back."),
                          QStringLiteral("ສິນຄ້າ %1 %2 ຮັບຄືນໄດ້ອີກບໍ່ເກີນ %3"))
            .arg(r.proNo, r.attrib, left);
    case Status::TooMuch:
        return Lang::pick(QStringLiteral("ลดราคาได้อีกไม่เกิน %1"),
                          QStringLiteral("The price can be reduced by at most %1."),
                          QStringLiteral("ຫຼຸດລາຄາໄດ້ອີກບໍ່ເກີນ %1"))
            .arg(left);
    case Status::NoReason:
        return Lang::pick(QStringLiteral("กรุณาระบุเหตุผลในการลดหนี้"),
                          QStringLiteral("Give the reason for the credit note."),
                          QStringLiteral("ກະລຸນາລະບຸເຫດຜົນໃນການຫຼຸດໜີ້"));
    case Status::SeriesFull:
        return Lang::pick(QStringLiteral("เลขที่ใบลดหนี้เต็มแล้ว"), QStringLiteral("The credit note series is full."),
                          QStringLiteral("ເລກທີໃບຫຼຸດໜີ້ເຕັມແລ້ວ"));
    case Status::Busy:
        return Database::lockMessage();
    case Status::Failed:
        break;
    }
    return Lang::pick(QStringLiteral("ไม่สามารถบันทึกข้อมูลได้  ต้องดำเนินการใหม่อีกครั้ง..."),
                      QStringLiteral("The credit note could not be saved: ") + r.error,
                      QStringLiteral("ບໍ່ສາມາດບັນທຶກຂໍ້ມູນໄດ້ ") + r.error);
}
