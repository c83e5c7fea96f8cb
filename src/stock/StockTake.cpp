/*
 * Runs stock counts in four steps. begin numbers a count and snapshots the stock of every product
 * and lot into stock_take_base. addLine records counted quantities into stock_take1 while the
 * count is open. differences compares the summed counts with the snapshot and costs them. approve
 * posts the differences as one receipt document for surplus and one sale document for shortage,
 * then marks the count approved. Writes run inside a Transaction after the dialect's numbering
 * lock, which serialises beginning, counting and approving. Outcomes come back as a Result status:
 * Refused carries a count-state refusal, and DbError a failure or a busy lock.
 */
#include "stock/StockTake.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/LotCost.h"
#include "core/ScaleLabel.h"
#include "core/SqlDialect.h"
#include "core/TextRoutines.h"
#include "stock/StockModel.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

// Running numbers have six digits, so 999999 is the last one a series can hold.
constexpr qint64 MaxRunning = 999999;

QString text(const QSqlQuery &q, int i)
{
    // NULL reads as a null QString, and any other value is trimmed.
    return q.value(i).isNull() ? QString() : q.value(i).toString().trimmed();
}

Money money(const QVariant &v)
{
    // A value whose conversion to a number fails becomes zero.
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? Money::fromDouble(d) : Money();
}

qint64 runningOf(const QString &number, const QString &head)
{
    // A number belongs to the series only as head followed by exactly six characters. head plus
    // "000042" gives 42. A number of another length, or with a tail that does not parse, gives −1.
    if (!number.startsWith(head) || number.size() != head.size() + 6)
        return -1;
    bool ok = false;
    const qint64 n = number.mid(head.size()).toLongLong(&ok);
    return ok ? n : -1;
}

// The highest running number of `head` stored in `table` (fixed names), or 0.
qint64 highestRunning(Database &db, const QString &table, const QString &column, const QString &head)
{
    // Only numbers eleven characters long, whose first five characters equal head and whose last
    // six the dialect accepts as digits, are considered. Since they all have one length,
    // descending text order is descending number order. Table and column are pasted into the text,
    // so only fixed names may be passed.
    const QString highest =
        db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE substr(%1, 1, 5) = :head AND length(%1) = 11 AND ")
                          .arg(column, table)
                      + db.dialect().digitsOnly(QStringLiteral("substr(%1, 6, 6)").arg(column), 6)
                      + QStringLiteral(" ORDER BY %1 DESC LIMIT 1").arg(column),
                  {{QStringLiteral("head"), head}})
            .toString();
    // When no number is stored, the string is empty, runningOf returns −1 and the result is 0, so
    // a new series starts at 1.
    return std::max<qint64>(0, runningOf(highest, head));
}

QString numberOf(const QString &head, qint64 running)
{
    // Zero-pads to six digits: 42 becomes head followed by "000042".
    return head + QStringLiteral("%1").arg(running, 6, 10, QLatin1Char('0'));
}

// Thrown inside a transaction to abandon it before commit. It carries a status to the catch in
// addLine or approve.
struct Refused
{
    StockTake::Status status;
};

// The state of a count read inside the caller's transaction; refuses a missing or approved one.
void requireOpen(Database &db, const QString &number)
{
    const QVariant state =
        db.scalar(QStringLiteral("SELECT STATE FROM stock_take WHERE TAKE_NO = :n"), {{QStringLiteral("n"), number}});
    // No row gives an invalid QVariant, reported as NotFound. Any state other than "O" is treated
    // as approved.
    if (!state.isValid())
        throw Refused{StockTake::Status::NotFound};
    if (state.toString().trimmed() != QLatin1String("O"))
        throw Refused{StockTake::Status::Approved};
}

} // namespace

StockTake::StockTake(Database &db)
    : m_db(db)
{ }

bool StockTake::isAdjustment(const QString &invNo)
{
    // Adjustment documents are recognised by their number prefix alone.
    return invNo.startsWith(adjustmentHead());
}

QString StockTake::reason(const QString &countNumber)
{
    // Written into the adjustment headers' cust_name and ref_order columns.
    return QStringLiteral("stock take ") + countNumber;
}

StockTake::Found StockTake::find(const QString &scanned)
{
    Found f;
    // The scanned text is cleaned and trimmed before any lookup, and an empty code stops with a
    // message.
    QString code = CleanSearchText(scanned).trimmed();
    if (code.isEmpty()) {
        f.message = Lang::pick("กรุณาระบุรหัสสินค้า", "Enter a product code.", "ກະລຸນາລະບຸລະຫັດສິນຄ້າ");
        return f;
    }
    // A scale label names its product and its weight, as at the counter.
    QList<ScaleRule> rules;
    try {
        rules = ScaleLabel::stored(m_db);
    } catch (const DbError &) {
        // Without readable rules every code is an ordinary product code.
    }
    if (!rules.isEmpty()) {
        const ScaleLabel::Reading reading =
            ScaleLabel::read(code, rules, [this](const QString &c) -> std::optional<std::pair<QString, Money>> {
                QSqlQuery q = m_db.exec(QStringLiteral("SELECT pro_no, pro_sprice FROM product WHERE pro_no = :p"),
                                        {{QStringLiteral("p"), c}});
                if (!q.next())
                    return std::nullopt;
                return std::pair{q.value(0).toString(), money(q.value(1))};
            });
        // A read label replaces the code with the product it names and keeps its quantity. Any
        // other outcome except NotLabel stops with the reader's message. An ordinary code falls
        // through unchanged.
        if (reading.status == ScaleLabel::Reading::Status::Read) {
            code = reading.proNo;
            f.labelQuantity = reading.quantity;
        } else if (reading.status != ScaleLabel::Reading::Status::NotLabel) {
            f.message = ScaleLabel::message(reading);
            return f;
        }
    }
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT pro_no, pro_name, pro_unit, lot_default FROM product "
                                           "WHERE pro_no = :p"),
                            {{QStringLiteral("p"), code}});
    if (!q.next()) {
        f.message = Lang::pick(QStringLiteral("ไม่พบสินค้ารหัส ") + code, QStringLiteral("No product has the code ") + code,
                               QStringLiteral("ບໍ່ພົບສິນຄ້າລະຫັດ ") + code);
        return f;
    }
    f.found = true;
    f.proNo = q.value(0).toString();
    f.proName = text(q, 1);
    f.unit = text(q, 2);
    f.defaultLot = text(q, 3);
    StockModel stock(m_db);
    f.lots = stock.lotList(f.proNo);
    // Lots are trimmed so that padded stored values compare equal to the trimmed default lot.
    // Trimming can make two stored lots identical, and removeDuplicates collapses them.
    for (QString &l : f.lots)
        l = l.trimmed();
    // The default lot is always offered, and it comes first when no receipt line names it.
    if (!f.lots.contains(f.defaultLot))
        f.lots.prepend(f.defaultLot);
    f.lots.removeDuplicates();
    return f;
}

StockTake::Result StockTake::begin(const QString &staff, const QString &workstation, const QString &date,
                                   const QString &time)
{
    Result r;
    try {
        Transaction t(m_db);
        // Taken before reading the highest number, so two workstations beginning at once cannot
        // both take the same next number.
        m_db.dialect().lockNumbering(m_db);
        const qint64 running =
            highestRunning(m_db, QStringLiteral("stock_take"), QStringLiteral("TAKE_NO"), countHead()) + 1;
        // Returning here skips the commit, so nothing is written.
        if (running > MaxRunning) {
            r.status = Status::SeriesFull;
            return r;
        }
        const QString number = numberOf(countHead(), running);
        m_db.exec(QStringLiteral("INSERT INTO stock_take (TAKE_NO, OF_NO, TAKE_DATE, TAKE_TIME, STATE, STAFF_NO, "
                                 "POS_ID) VALUES (:n, :office, :d, :t, 'O', :staff, :pos)"),
                  {{QStringLiteral("n"), number},
                   {QStringLiteral("office"), AppContext::instance().officeNo},
                   {QStringLiteral("d"), date},
                   {QStringLiteral("t"), time},
                   {QStringLiteral("staff"), staff},
                   {QStringLiteral("pos"), workstation}});
        // The stock of this moment, per product and lot, summed as StockModel::onHand sums it.
        const QString units = QLatin1String(StockModel::unitsFunction);
        // Receipts count positive, sales negative, and each product's pro_total counts on its
        // default lot, all in whole units. Each group's sum is then divided back by 10000.0.
        // Example: receipts of 10 and sales of 3 on lot A, with pro_total 5 and default lot A,
        // give 12. Lines with a NULL product or lot are skipped, and HAVING drops groups whose sum
        // stays NULL.
        m_db.exec(QStringLiteral("INSERT INTO stock_take_base (TAKE_NO, PRO_NO, ATTRIB, PRO_QTY)"
                                 " SELECT :n, s.pro_no, s.attrib, SUM(s.u) / 10000.0 FROM ("
                                 " SELECT pro_no, attrib, %1(pro_qty) AS u FROM order1"
                                 "  WHERE stk_post = 2.00 AND pro_no IS NOT NULL AND attrib IS NOT NULL"
                                 " UNION ALL SELECT pro_no, attrib, -%1(pro_qty) FROM invoice1"
                                 "  WHERE stk_post = 1.00 AND pro_no IS NOT NULL AND attrib IS NOT NULL"
                                 " UNION ALL SELECT pro_no, COALESCE(lot_default, ''), %1(pro_total) FROM product"
                                 "  WHERE pro_no IS NOT NULL AND pro_total IS NOT NULL) s"
                                 " GROUP BY s.pro_no, s.attrib HAVING SUM(s.u) IS NOT NULL")
                      .arg(units),
                  {{QStringLiteral("n"), number}});
        // The header and the snapshot commit together, so a count number never exists without its
        // base quantities.
        t.commit();
        r.status = Status::Done;
        r.number = number;
    } catch (const DbError &e) {
        r.status = e.busy ? Status::Busy : Status::Failed;
        r.error = e.message;
    }
    return r;
}

Money StockTake::countedSoFar(const QString &number, const QString &proNo, const QString &lot)
{
    const QVariant v =
        m_db.scalar(QStringLiteral("SELECT SUM(%1(PRO_QTY)) FROM stock_take1"
                                   " WHERE TAKE_NO = :n AND PRO_NO = :p AND ATTRIB = :l")
                        .arg(QLatin1String(StockModel::unitsFunction)),
                    {{QStringLiteral("n"), number}, {QStringLiteral("p"), proNo}, {QStringLiteral("l"), lot}});
    // With no lines the sum is NULL, and the count so far is zero.
    return v.isNull() ? Money() : Money::fromUnits(v.toLongLong());
}

StockTake::Result StockTake::addLine(const QString &number, const QString &proNo, const QString &lot, Money quantity,
                                     const QString &staff, const QString &workstation, const QString &date,
                                     const QString &time)
{
    Result r;
    r.number = number;
    // The lot is trimmed to match the trimmed lots that find offers.
    const QString lotText = lot.trimmed();
    try {
        Transaction t(m_db);
        // Serialised with the approval: a line is either in before it or refused after it.
        m_db.dialect().lockNumbering(m_db);
        requireOpen(m_db, number);
        QSqlQuery p =
            m_db.exec(QStringLiteral("SELECT pro_name FROM product WHERE pro_no = :p"), {{QStringLiteral("p"), proNo}});
        if (!p.next()) {
            r.status = Status::NoProduct;
            return r;
        }
        const QString name = text(p, 0);
        // Negative quantities are accepted as corrections, but the total may never go below zero.
        // Example: a count of 3 so far plus a line of −5 would give −2, so it is refused.
        if (countedSoFar(number, proNo, lotText) + quantity < Money()) {
            r.status = Status::Negative;
            return r;
        }
        // The product name is copied onto the line from the register as it reads now.
        m_db.exec(QStringLiteral("INSERT INTO stock_take1 (TAKE_NO, PRO_NO, PRO_NAME, ATTRIB, PRO_QTY, STAFF_NO, "
                                 "POS_ID, INV_DATE, INV_TIME) VALUES (:n, :p, :name, :l, :q, :staff, :pos, :d, :t)"),
                  {{QStringLiteral("n"), number},
                   {QStringLiteral("p"), proNo},
                   {QStringLiteral("name"), name},
                   {QStringLiteral("l"), lotText},
                   {QStringLiteral("q"), quantity.toDouble()},
                   {QStringLiteral("staff"), staff},
                   {QStringLiteral("pos"), workstation},
                   {QStringLiteral("d"), date},
                   {QStringLiteral("t"), time}});
        t.commit();
        r.status = Status::Done;
    } catch (const Refused &refused) {
        r.status = refused.status;
    } catch (const DbError &e) {
        r.status = e.busy ? Status::Busy : Status::Failed;
        r.error = e.message;
    }
    return r;
}

StockTake::Count StockTake::load(const QString &number)
{
    Count c;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT TAKE_NO, TAKE_DATE, TAKE_TIME, STATE, STAFF_NO, POS_ID, IN_NO, "
                                           "OUT_NO FROM stock_take WHERE TAKE_NO = :n"),
                            {{QStringLiteral("n"), number.trimmed()}});
    // A missing count returns a default Count with an empty number.
    if (!q.next())
        return c;
    c.number = text(q, 0);
    c.date = text(q, 1);
    c.time = text(q, 2);
    // Only state "A" reads as approved.
    c.approved = text(q, 3) == QLatin1String("A");
    c.staff = text(q, 4);
    c.workstation = text(q, 5);
    c.surplusNo = text(q, 6);
    c.shortageNo = text(q, 7);
    return c;
}

QList<StockTake::Count> StockTake::counts(bool openOnly)
{
    QList<Count> out;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT TAKE_NO FROM stock_take")
                            + (openOnly ? QStringLiteral(" WHERE STATE = 'O'") : QString())
                            + QStringLiteral(" ORDER BY TAKE_NO DESC"));
    // All numbers are collected before any load runs, so each load's statement starts after this
    // result is fully read.
    QStringList numbers;
    while (q.next())
        numbers << q.value(0).toString();
    for (const QString &n : numbers)
        out << load(n);
    return out;
}

Money StockTake::unitCost(const QString &proNo, const QString &lot)
{
    QSqlQuery q =
        m_db.exec(QStringLiteral("SELECT COST, VALUE_SUM, QTY_SUM FROM lot_cost WHERE PRO_NO = :p AND LOT = :l"),
                  {{QStringLiteral("p"), proNo}, {QStringLiteral("l"), lot}});
    // A named lot uses its stored cost directly. The no-lot lot uses the quantity-weighted
    // average: for example, VALUE_SUM 250 over QTY_SUM 10 gives 25.
    if (q.next()) {
        if (!lot.isEmpty())
            return money(q.value(0));
        const Money qty = money(q.value(2));
        if (!qty.isZero())
            return money(q.value(1)) / qty;
    }
    // The product's pro_bprice is used when there is no lot_cost row, or when the no-lot row has
    // zero quantity. With no product row this is zero.
    return money(m_db.scalar(QStringLiteral("SELECT pro_bprice FROM product WHERE pro_no = :p"),
                             {{QStringLiteral("p"), proNo}}));
}

Money StockTake::stockValue(const QString &proNo, const QString &lot)
{
    // Lot costs are made current only when no transaction is open.
    if (!m_db.inTransaction())
        LotCost::ensureCurrent(m_db);
    StockModel stock(m_db);
    const QString defaultLot =
        m_db.scalar(QStringLiteral("SELECT COALESCE(lot_default, '') FROM product WHERE pro_no = :p"),
                    {{QStringLiteral("p"), proNo}})
            .toString()
            .trimmed();
    // pro_total counts on the default lot, so that lot uses onHand, while other lots use their
    // line balance alone. Example: 12 on hand at a cost of 2.50 values at 30.00.
    const Money quantity = lot == defaultLot ? stock.onHand(proNo, lot) : stock.lotBalance(proNo, lot);
    return (quantity * unitCost(proNo, lot)).round2();
}

StockTake::Differences StockTake::differences(const QString &number)
{
    // Skipped inside a transaction; approve makes the costs current before opening its own.
    if (!m_db.inTransaction()) {
        try {
            LotCost::ensureCurrent(m_db);
        } catch (const DbError &) {
            // A file that cannot be written now still shows its costs as they are kept.
        }
    }
    Differences d;
    // One row per counted product and lot, with the counted sum in whole units and the snapshot
    // quantity for the same pair. Pairs that were snapshotted but never counted produce no row, so
    // they get no difference.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT c.PRO_NO, c.ATTRIB, SUM(%1(c.PRO_QTY)),"
                                           " (SELECT b.PRO_QTY FROM stock_take_base b WHERE b.TAKE_NO = c.TAKE_NO"
                                           "   AND b.PRO_NO = c.PRO_NO AND b.ATTRIB = c.ATTRIB),"
                                           " (SELECT p.pro_name FROM product p WHERE p.pro_no = c.PRO_NO),"
                                           " (SELECT p.pro_unit FROM product p WHERE p.pro_no = c.PRO_NO)"
                                           " FROM stock_take1 c WHERE c.TAKE_NO = :n"
                                           " GROUP BY c.TAKE_NO, c.PRO_NO, c.ATTRIB ORDER BY c.PRO_NO, c.ATTRIB")
                                .arg(QLatin1String(StockModel::unitsFunction)),
                            {{QStringLiteral("n"), number}});
    while (q.next()) {
        Difference row;
        row.proNo = q.value(0).toString();
        row.lot = text(q, 1);
        row.counted = Money::fromUnits(q.value(2).toLongLong());
        // A pair counted but absent from the snapshot has a NULL base, which is read as zero on
        // hand.
        row.onHand = money(q.value(3));
        row.proName = text(q, 4);
        row.unit = text(q, 5);
        d.rows << row;
    }
    // Costs are looked up only after the grouped query is fully read. Each row's figures are then
    // added into the totals.
    for (Difference &row : d.rows) {
        row.unitCost = unitCost(row.proNo, row.lot);
        d.onHand += row.onHand;
        d.counted += row.counted;
        d.difference += row.difference();
        d.value += row.value();
    }
    return d;
}

StockTake::Result StockTake::approve(const QString &number, const QString &staff, const QString &date,
                                     const QString &time)
{
    Result r;
    r.number = number;
    try {
        // The costs are read from lot_cost: make it current before the write begins.
        LotCost::ensureCurrent(m_db);
        Transaction t(m_db);
        // Serialises with begin and addLine, and guards the adjustment numbering below.
        m_db.dialect().lockNumbering(m_db);
        requireOpen(m_db, number);
        const Count count = load(number);
        // Called inside the transaction, so it reads the costs made current above without
        // refreshing them again.
        const Differences d = differences(number);
        if (d.rows.isEmpty()) {
            r.status = Status::NoLines;
            return r;
        }
        QList<Difference> surplus, shortage;
        // Rows whose difference is zero go to neither side and produce no document line.
        for (const Difference &row : d.rows) {
            if (row.difference() > Money())
                surplus << row;
            else if (row.difference() < Money())
                shortage << row;
        }
        // Receipt and sale adjustments share one series. The next number follows the higher of the
        // two tables, so no number is used in both.
        qint64 running =
            std::max(highestRunning(m_db, QStringLiteral("order0"), QStringLiteral("INV_NO"), adjustmentHead()),
                     highestRunning(m_db, QStringLiteral("invoice"), QStringLiteral("INV_NO"), adjustmentHead()));
        const QString office = AppContext::instance().officeNo;
        const QString why = reason(number);
        QString surplusNo, shortageNo;
        QStringList received;
        // One adjustment document per side: its header in `head`, its lines in `lines`, dated
        // when the count began.
        auto post = [&](const QList<Difference> &rows, const QString &head, const QString &lines, double stkPost) {
            // Each call takes the next number. Going past 999999 throws SeriesFull, which abandons
            // every write of this approval.
            ++running;
            if (running > MaxRunning)
                throw Refused{Status::SeriesFull};
            const QString docNo = numberOf(adjustmentHead(), running);
            Money total;
            for (const Difference &row : rows) {
                // Document lines carry positive quantities, and the side (receipt or sale) gives
                // the direction. Example: a difference of −3 at a cost of 12.50 writes a quantity
                // of 3 and an amount of 37.50.
                const Money qty = row.difference() < Money() ? -row.difference() : row.difference();
                const Money amount = (qty * row.unitCost).round2();
                total += amount;
                QString expiry;
                // The expiry comes from the earliest receipt line of the same product and lot that
                // has one. When none has one, the value is empty.
                if (stkPost == 2.0) {
                    // Surplus units carry the expiry date of their lot's receipts.
                    expiry = m_db.scalar(QStringLiteral("SELECT exp_date FROM order1 WHERE pro_no = :p AND "
                                                        "COALESCE(attrib, '') = :l AND COALESCE(exp_date, '') <> '' "
                                                        "ORDER BY auto LIMIT 1"),
                                         {{QStringLiteral("p"), row.proNo}, {QStringLiteral("l"), row.lot}})
                                 .toString();
                    // Products that receive surplus units are gathered for the lot cost refresh
                    // after posting.
                    received << row.proNo;
                }
                QVariantMap binds{{QStringLiteral("no"), docNo},
                                  {QStringLiteral("office"), office},
                                  {QStringLiteral("ref"), number},
                                  {QStringLiteral("d"), count.date},
                                  {QStringLiteral("t"), count.time},
                                  {QStringLiteral("p"), row.proNo},
                                  {QStringLiteral("name"), row.proName},
                                  {QStringLiteral("l"), row.lot},
                                  {QStringLiteral("q"), qty.toDouble()},
                                  {QStringLiteral("unit"), row.unit},
                                  {QStringLiteral("cost"), row.unitCost.toDouble()},
                                  {QStringLiteral("amount"), amount.toDouble()},
                                  {QStringLiteral("exp"), expiry},
                                  {QStringLiteral("post"), stkPost}};
                QString priceColumns, priceValues;
                if (stkPost == 2.0) {
                    // A receipt line is where the counter and the documents read a lot's selling
                    // prices: surplus units carry those of the lot's latest receipt line that has
                    // them, else the product's own, so a count never changes a price.
                    const QStringList columns{QStringLiteral("pro_sprice"), QStringLiteral("pro_sp2"),
                                              QStringLiteral("pro_sp3"), QStringLiteral("pro_sp4"),
                                              QStringLiteral("pro_sp5")};
                    QSqlQuery prices = m_db.exec(
                        QStringLiteral("SELECT pro_sprice, pro_sp2, pro_sp3, pro_sp4, pro_sp5 FROM order1 WHERE pro_no "
                                       "= :p AND COALESCE(attrib, '') = :l AND pro_sprice > 0 ORDER BY auto DESC "
                                       "LIMIT 1"),
                        {{QStringLiteral("p"), row.proNo}, {QStringLiteral("l"), row.lot}});
                    bool found = prices.next();
                    if (!found) {
                        prices = m_db.exec(QStringLiteral("SELECT pro_sprice, pro_sp2, pro_sp3, pro_sp4, pro_sp5 FROM "
                                                          "product WHERE pro_no = :p"),
                                           {{QStringLiteral("p"), row.proNo}});
                        found = prices.next();
                    }
                    // With neither a priced receipt line nor a product row, the five price columns
                    // are written as NULL.
                    for (int i = 0; i < columns.size(); ++i) {
                        priceColumns += QStringLiteral(", ") + columns.at(i);
                        priceValues += QStringLiteral(", :sp%1").arg(i);
                        binds.insert(QStringLiteral("sp%1").arg(i), found ? prices.value(i) : QVariant());
                    }
                }
                // Table names and price fragments are fixed, so only bound values vary. Discount,
                // tax and tax rate are zero, and total equals the costed amount.
                m_db.exec(QStringLiteral("INSERT INTO %1 (inv_no, of_no, inv_ref, inv_date, inv_time, cust_no, pro_no, "
                                         "pro_name, attrib, pro_qty, pro_unit, unit_price, discount, price, tax_rate, "
                                         "tax, total, exp_date, cut_stock, stk_post%2) VALUES (:no, :office, :ref, :d, "
                                         ":t, '', :p, :name, :l, :q, :unit, :cost, 0, :amount, 0, 0, :amount, :exp, "
                                         "'1', :post%3)")
                              .arg(lines, priceColumns, priceValues),
                          binds);
            }
            // The header total is the sum of the rounded line amounts. The header is dated when
            // the count began, not when it was approved.
            m_db.exec(QStringLiteral("INSERT INTO %1 (inv_no, of_no, ret_no, ref_bill, inv_type, inv_date, inv_time, "
                                     "cust_no, cust_name, ref_order, tax_rate, total, discount, after_discount, tax, "
                                     "sum_total, due_date, cust_cre, fg_bill, fg_money, fg_ok) VALUES (:no, :office, "
                                     "'', :ref, '0', :d, :t, '', :why, :why, 0, :total, 0, :total, 0, :total, :d, "
                                     "'0', 0, 0, 0)")
                          .arg(head),
                      {{QStringLiteral("no"), docNo},
                       {QStringLiteral("office"), office},
                       {QStringLiteral("ref"), number},
                       {QStringLiteral("d"), count.date},
                       {QStringLiteral("t"), count.time},
                       {QStringLiteral("why"), why},
                       {QStringLiteral("total"), total.toDouble()}});
            return docNo;
        };
        // A side with no rows writes no document and leaves its number empty on the count.
        if (!surplus.isEmpty())
            surplusNo = post(surplus, QStringLiteral("order0"), QStringLiteral("order1"), 2.0);
        if (!shortage.isEmpty())
            shortageNo = post(shortage, QStringLiteral("invoice"), QStringLiteral("invoice1"), 1.0);
        // Runs after both documents are inserted, so the refreshed costs include the surplus
        // receipt lines.
        LotCost::refresh(m_db, received);
        // The STATE = 'O' condition means an approved count is never overwritten.
        m_db.exec(QStringLiteral("UPDATE stock_take SET STATE = 'A', APPR_STAFF = :staff, APPR_DATE = :d, "
                                 "APPR_TIME = :t, IN_NO = :in, OUT_NO = :out WHERE TAKE_NO = :n AND STATE = 'O'"),
                  {{QStringLiteral("staff"), staff},
                   {QStringLiteral("d"), date},
                   {QStringLiteral("t"), time},
                   {QStringLiteral("in"), surplusNo},
                   {QStringLiteral("out"), shortageNo},
                   {QStringLiteral("n"), number}});
        t.commit();
        r.status = Status::Done;
    } catch (const Refused &refused) {
        r.status = refused.status;
    } catch (const DbError &e) {
        r.status = e.busy ? Status::Busy : Status::Failed;
        r.error = e.message;
    }
    return r;
}

QString StockTake::message(const Result &r)
{
    // Every status except Done maps to a fixed message in the current language. Failed falls
    // through to the generic text, with the database's error appended.
    switch (r.status) {
    case Status::Done:
        return QString();
    case Status::NotFound:
        return Lang::pick("ไม่พบใบตรวจนับสินค้า", "The stock count was not found.", "ບໍ່ພົບໃບກວດນັບສິນຄ້າ");
    case Status::Approved:
        return Lang::pick("ใบตรวจนับนี้อนุมัติแล้ว แก้ไขไม่ได้", "This count is approved and can no longer be changed.",
                          "ໃບກວດນັບນີ້ອະນຸມັດແລ້ວ ແກ້ໄຂບໍ່ໄດ້");
    case Status::NoLines:
        return Lang::pick("ใบตรวจนับยังไม่มีรายการ อนุมัติไม่ได้", "The count has no lines yet and cannot be approved.",
                          "ໃບກວດນັບຍັງບໍ່ມີລາຍການ ອະນຸມັດບໍ່ໄດ້");
    case Status::NoProduct:
        return Lang::pick("ไม่พบสินค้านี้ในทะเบียนสินค้า", "The product is not in the product register.",
                          "ບໍ່ພົບສິນຄ້ານີ້ໃນທະບຽນສິນຄ້າ");
    case Status::Negative:
        return Lang::pick("จำนวนนับรวมของสินค้านี้จะติดลบ",
                          "The counted total of this product and lot would fall below zero.",
                          "ຈຳນວນນັບລວມຂອງສິນຄ້ານີ້ຈະຕິດລົບ");
    case Status::SeriesFull:
        return Lang::pick("เลขที่เอกสารเต็มแล้ว", "The number series is full.", "ເລກທີເອກະສານເຕັມແລ້ວ");
    case Status::Busy:
        return Database::lockMessage();
    case Status::Failed:
        break;
    }
    return Lang::pick(QStringLiteral("ไม่สามารถบันทึกข้อมูลได้  ต้องดำเนินการใหม่อีกครั้ง... ") + r.error,
                      QStringLiteral("The stock count could not be saved: ") + r.error,
                      QStringLiteral("ບໍ່ສາມາດບັນທຶກຂໍ້ມູນໄດ້ ") + r.error);
}
