#include "QuickPosSession.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/DateRoutines.h"
#include "core/NumberSeries.h"
#include "pos/Pricing.h"
#include "stock/StockGuard.h"
#include "stock/StockModel.h"
#include "stock/StockPosting.h"

#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

namespace {

const Money hundred = Money::fromUnits(100 * Money::Scale);

QString dateText(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// A text bound as a text, never as NULL.
QVariant text(const QString &s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

// Writes a sale line without the stock guard (the shop switched the counter's check off).
void insertUnguarded(Database &db, const SaleLineValues &l)
{
    db.execPositional(
        QStringLiteral("INSERT INTO invoice1 (inv_no, of_no, inv_date, inv_time, cust_no, pro_no, pro_name,"
                       " pro_mix, attrib, attrib2, pro_qty, pro_unit, unit_price, earn, warn_date, discount,"
                       " v_status, price, s_price, fg_bill, p_bill, tax_rate, tax, total, cut_stock, stk_post)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {text(l.invNo),          text(l.ofNo),        text(l.invDate),       text(l.invTime),
         text(l.custNo),         text(l.proNo),       text(l.proName),       text(l.proMix),
         text(l.attrib),         text(l.attrib2),     l.proQty.toDouble(),   text(l.proUnit),
         l.unitPrice.toDouble(), l.earn,              text(l.warnDate),      l.discount.toDouble(),
         text(l.vStatus),        l.price.toDouble(),  l.sPrice.toDouble(),   l.fgBill,
         text(l.pBill),          l.taxRate.toDouble(), l.tax.toDouble(),     l.total.toDouble(),
         text(l.cutStock),       1.0});
}

// Runs a statement the session keeps prepared; throws DbError (busy when another connection
// holds the lock) on failure.
QSqlQuery &run(QSqlQuery &q, const QVariantList &binds)
{
    for (int i = 0; i < binds.size(); ++i)
        q.bindValue(i, binds.at(i));
    if (!q.exec()) {
        const QSqlError e = q.lastError();
        const int code = e.nativeErrorCode().toInt() & 0xff;
        throw DbError(e.text(), q.lastQuery(), code == 5 || code == 6); // SQLITE_BUSY, SQLITE_LOCKED
    }
    return q;
}

// Empty boxes count as 0 for the line discount; anything else must read as a number.
std::optional<Money> readDiscount(const QString &textValue)
{
    if (textValue.trimmed().isEmpty())
        return Money();
    return QuickPosPayment::readNumber(textValue);
}

} // namespace

QuickPosSession::QuickPosSession(Database &db, const QuickPosSettings &settings, int kind,
                                 const std::array<Money, 5> &thresholds)
    : m_db(db)
    , m_settings(settings)
    , m_kind(kind == 2 ? 2 : 1)
    , m_thresholds(thresholds)
{
}

StockModel &QuickPosSession::stock()
{
    // Made on first use, so that a session over a connection that failed to open only reports
    // failures (DbError) from its steps.
    if (!m_stock)
        m_stock = std::make_unique<StockModel>(m_db);
    return *m_stock;
}

QuickPosSession::~QuickPosSession() = default;

QString QuickPosSession::seriesHead() const
{
    return m_settings.prefixes.at(m_kind - 1) + QString::number(m_kind);
}

QString QuickPosSession::dueDateFor(const QDate &date, const QString &term)
{
    // The term routine counts in Buddhist-era dates; the bill keeps Gregorian ones.
    const QString due = DueDateFromTerm(DateToThaiText(date), term);
    const QDate d = ThaiTextToDate(due);
    return dateText(IsZeroDate(d) ? date : d);
}

// --- customer and bill ---------------------------------------------------------------------

QuickPosSession::CustomerStatus QuickPosSession::takeCustomer(const QString &textValue, const QDate &today)
{
    std::optional<QuickPosCustomer> found;
    try {
        found = QuickPosCustomer::find(m_db, textValue);
    } catch (const DbError &) {
        return CustomerStatus::Failed;
    }
    if (!found)
        return CustomerStatus::NotFound;
    takeCustomer(*found, today);
    return CustomerStatus::Found;
}

void QuickPosSession::takeCustomer(const QuickPosCustomer &customer, const QDate &today)
{
    m_lines.clear();
    m_totals = BillTotals();
    m_customer = customer;
    m_dueDate = dueDateFor(today, customer.cre);
}

void QuickPosSession::clearCustomer()
{
    m_customer.reset();
    m_dueDate.clear();
}

QuickPosSession::OpenOutcome QuickPosSession::openBill(const QDateTime &now)
{
    OpenOutcome out;
    if (!m_customer) {
        out.status = OpenOutcome::Status::NotNumbered;
        return out;
    }
    const NumberSeries::Next next = NumberSeries::next(m_db, m_kind);
    if (!next.valid) {
        out.status = OpenOutcome::Status::NotNumbered;
        return out;
    }
    const AppContext &ctx = AppContext::instance();
    const QString billDate = dateText(now.date());
    const QString billTime = now.time().toString(QStringLiteral("hh:mm:ss"));
    // "0" + year and month of the due date (two digits each) + kind digit + customer code.
    const QString pBill = QStringLiteral("0") + m_dueDate.mid(8, 2) + m_dueDate.mid(3, 2) + QString::number(m_kind)
                          + m_customer->custNo;
    const QString empty = QStringLiteral("");
    QVariantMap columns{
        {QStringLiteral("OF_NO"), text(ctx.officeNo)},
        {QStringLiteral("RET_NO"), empty},
        {QStringLiteral("REF_BILL"), empty},
        {QStringLiteral("P_BILL"), pBill},
        {QStringLiteral("INV_DATE"), billDate},
        {QStringLiteral("INV_TIME"), billTime},
        {QStringLiteral("WARN_DATE"), empty},
        {QStringLiteral("RET_DATE"), empty},
        {QStringLiteral("CUST_NO"), text(m_customer->custNo)},
        {QStringLiteral("CUST_NAME"), text(m_customer->name)},
        {QStringLiteral("CUST_CARD"), text(m_customer->card)},
        {QStringLiteral("CUST_BIRTH"), text(m_customer->birth)},
        {QStringLiteral("SALE_NO"), text(ctx.salesNo)},
        {QStringLiteral("SALE_NAME"), text(ctx.salesName)},
        {QStringLiteral("REF_ORDER"), empty},
        {QStringLiteral("TAX_RATE"), 7.0},
        {QStringLiteral("TOTAL"), 0.0},
        {QStringLiteral("DISCOUNT"), 0.0},
        {QStringLiteral("TAX"), 0.0},
        {QStringLiteral("SUM_TOTAL"), 0.0},
        {QStringLiteral("EARN"), 0.0},
        {QStringLiteral("DUE_DATE"), text(m_dueDate)},
        {QStringLiteral("GET_BILL"), empty},
        {QStringLiteral("FG_BILL"), 0},
        {QStringLiteral("GET_MONEY"), empty},
        {QStringLiteral("FG_MONEY"), 0},
        {QStringLiteral("MONEY_OK"), empty},
        {QStringLiteral("FG_OK"), 1},
        {QStringLiteral("CUST_CRE"), text(m_customer->cre)},
        {QStringLiteral("CUST_DISC"), m_customer->disc.toDouble()},
        {QStringLiteral("FP"), empty},
        {QStringLiteral("FG_END"), empty},
        {QStringLiteral("FG_BYE"), empty},
    };
    const NumberSeries::Issue issue = NumberSeries::insertHeaderWithNextNumber(m_db, m_kind, columns, next.number);
    switch (issue.status) {
    case NumberSeries::Issue::Status::Issued:
        break;
    case NumberSeries::Issue::Status::SeriesFull:
        out.status = OpenOutcome::Status::SeriesFull;
        return out;
    case NumberSeries::Issue::Status::NotStarted:
        out.status = OpenOutcome::Status::NotNumbered;
        return out;
    case NumberSeries::Issue::Status::Busy:
    case NumberSeries::Issue::Status::Failed:
        out.status = OpenOutcome::Status::Locked;
        out.error = issue.error;
        return out;
    }
    m_billNo = issue.number;
    m_billDate = billDate;
    m_billTime = billTime;
    m_lines.clear();
    m_totals = BillTotals();
    m_cashDiscount = Money();
    m_lineCounter = 0;
    out.status = OpenOutcome::Status::Opened;
    out.number = m_billNo;
    return out;
}

void QuickPosSession::resetBill()
{
    m_billNo.clear();
    m_billDate.clear();
    m_billTime.clear();
    m_lines.clear();
    m_totals = BillTotals();
    m_cashDiscount = Money();
    m_lineCounter = 0;
    m_payment.start(Money());
    clearCustomer();
}

// --- totals ---------------------------------------------------------------------------------

QList<BillTotalsLine> QuickPosSession::totalsLines(const QList<QuickPosLine> &lines) const
{
    QList<BillTotalsLine> out;
    out.reserve(lines.size());
    for (const QuickPosLine &l : lines)
        out.append({l.proQty, l.unitPrice, l.discount, l.taxRate});
    return out;
}

BillTotals QuickPosSession::totalsOf(const QList<QuickPosLine> &lines) const
{
    return BillTotals::compute(totalsLines(lines), m_kind, m_settings.typeVat, m_cashDiscount, m_totals.discount);
}

void QuickPosSession::recomputeTotals()
{
    m_totals = totalsOf(m_lines);
}

void QuickPosSession::reloadLines()
{
    m_lines = QuickPosLine::load(m_db, m_billNo);
    m_totals = totalsOf(m_lines);
}

bool QuickPosSession::repriceAndReload(const QString &group)
{
    RepriceContext context;
    context.kind = m_kind;
    context.autoMix = m_settings.autoMix;
    context.typeVat = m_settings.typeVat;
    context.cashDiscount = m_cashDiscount;
    context.previousDiscount = m_totals.discount;
    const RepriceOutcome r = Pricing::RepriceMixGroup(m_db, context, m_billNo, group);
    if (r.status == RepriceOutcome::Status::NotApplicable)
        return true;
    try {
        reloadLines();
    } catch (const DbError &) {
        // The lines in memory stay as they were; the next change reads them again.
    }
    return r.status == RepriceOutcome::Status::Repriced;
}

// --- lines ----------------------------------------------------------------------------------

QuickPosSession::AddOutcome QuickPosSession::addProduct(const QString &code, const QString &quantityText,
                                                        const QString &discountText)
{
    using Status = AddOutcome::Status;
    AddOutcome out;
    if (!hasBill() || !m_customer) {
        out.status = Status::NoBill;
        return out;
    }
    const QString proNo = code.trimmed();
    if (proNo.isEmpty()) {
        out.status = Status::EmptyCode;
        return out;
    }
    const std::optional<Money> quantity = QuickPosPayment::readNumber(quantityText);
    if (!quantity) {
        out.status = Status::BadQuantity;
        return out;
    }
    const std::optional<Money> typedDiscount = readDiscount(discountText);
    if (!typedDiscount) {
        out.status = Status::BadDiscount;
        return out;
    }

    try {
        QSqlQuery &q = run(stock().cachedStatement(QStringLiteral("quickpos.product"),
                                                    QStringLiteral("SELECT pro_name, pro_unit, lot_default, cut_stock,"
                                                                   " pro_bprice, %1 FROM product WHERE pro_no = ? LIMIT 1")
                                                        .arg(PriceProduct::columns())),
                           {proNo});
        if (!q.next()) {
            q.finish();
            out.status = Status::NotFound;
            return out;
        }
        const QString proName = q.value(0).toString();
        const QString proUnit = q.value(1).toString();
        const QString lot = q.value(2).toString().isNull() ? QStringLiteral("") : q.value(2).toString();
        const QString cutStock = q.value(3).toString();
        const Money buyPrice = Money::fromDouble(q.value(4).toDouble());
        const PriceProduct product = PriceProduct::fromQuery(q, 5);
        q.finish();

        const bool guarded = m_settings.checksStock();
        if (guarded) {
            if (const std::optional<StockShort> s =
                    StockGuard::saleAdd(stock(), product.proNo, lot, cutStock, *quantity, SaleBasis::OnHandAnyPost)) {
                out.status = Status::StockShort;
                out.available = s->available;
                return out;
            }
        }

        SaleLineValues line;
        line.invNo = m_billNo;
        line.ofNo = AppContext::instance().officeNo;
        line.invDate = m_billDate;
        line.invTime = m_billTime;
        line.custNo = m_customer->custNo;
        line.proNo = product.proNo;
        line.proName = proName;
        line.proMix = product.proMix;
        line.attrib = lot;
        line.attrib2 = QStringLiteral("");
        line.proQty = *quantity;
        line.proUnit = proUnit;
        line.unitPrice = Pricing::EntryUnitPrice(product, *quantity, m_customer->group, m_thresholds);
        line.earn = 0;
        line.warnDate = QStringLiteral("");
        line.discount = *typedDiscount > Money() ? *typedDiscount : Money();
        line.vStatus = m_settings.typeVat;
        const Pricing::Amounts amounts = Pricing::LineAmounts(line.unitPrice, line.proQty, line.discount,
                                                              product.taxRate, m_kind, m_settings.typeVat);
        line.price = amounts.price;
        line.tax = amounts.tax;
        line.total = amounts.total;
        if (cutStock == QLatin1String("1")) {
            line.sPrice = buyPrice;
        } else {
            line.sPrice = stock().receiptUnitCost(product.proNo, lot);
            if (line.sPrice <= Money())
                line.sPrice = buyPrice;
        }
        line.fgBill = 0;
        line.pBill = QStringLiteral("");
        line.taxRate = product.taxRate;
        line.cutStock = cutStock;

        Transaction transaction(m_db);
        if (guarded) {
            const SalePostOutcome posted = StockPosting::insertSaleLineGuarded(stock(), line, SaleBasis::OnHandAnyPost);
            if (posted.refused) {
                // Another workstation sold the last units meanwhile: nothing is written.
                out.status = Status::StockShort;
                out.available = posted.refused->available;
                return out;
            }
        } else {
            insertUnguarded(m_db, line);
        }
        const QList<QuickPosLine> lines =
            QuickPosLine::read(run(stock().cachedStatement(QStringLiteral("quickpos.lines"), QuickPosLine::loadSql()),
                                   {m_billNo}));
        const BillTotals totals = totalsOf(lines);
        const AppContext &ctx = AppContext::instance();
        run(stock().cachedStatement(QStringLiteral("quickpos.header"),
                                     QStringLiteral("UPDATE invoice SET sale_no = ?, sale_name = ?, total = ?, discount = ?,"
                                                    " tax = ?, sum_total = ? WHERE inv_no = ?")),
            {text(ctx.salesNo), text(ctx.salesName), totals.total.toDouble(), totals.discount.toDouble(),
             totals.tax.toDouble(), totals.sumTotal.toDouble(), m_billNo});
        transaction.commit();

        m_lines = lines;
        m_totals = totals;
        ++m_lineCounter;
        out.status = Status::Added;
        out.repriceFailed = !repriceAndReload(product.proMix);
    } catch (const DbError &e) {
        out.status = Status::Locked;
        out.error = e.message;
    } catch (const MoneyOverflow &) {
        // A quantity or price beyond the fixed-point range.
        out.status = Status::BadQuantity;
    }
    return out;
}

QuickPosSession::ChangeOutcome QuickPosSession::setCashDiscount(const QString &textValue)
{
    using Status = ChangeOutcome::Status;
    ChangeOutcome out;
    const std::optional<Money> d = QuickPosPayment::readNumber(textValue);
    if (!d) {
        out.status = Status::BadNumber;
        return out;
    }
    if (!hasBill())
        return out;
    const Money previous = m_cashDiscount;
    try {
        m_cashDiscount = *d;
        const BillTotals totals = totalsOf(m_lines);
        Transaction transaction(m_db);
        totals.writeHeader(m_db, m_kind, m_billNo);
        transaction.commit();
        m_totals = totals;
        out.status = Status::Done;
    } catch (const DbError &e) {
        m_cashDiscount = previous;
        out.status = Status::Locked;
        out.error = e.message;
    } catch (const MoneyOverflow &) {
        m_cashDiscount = previous;
        out.status = Status::BadNumber;
    }
    return out;
}

QuickPosSession::ChangeOutcome QuickPosSession::applyPercentToAll(const QString &textValue)
{
    using Status = ChangeOutcome::Status;
    ChangeOutcome out;
    const std::optional<Money> p = QuickPosPayment::readNumber(textValue);
    if (!p) {
        out.status = Status::BadNumber;
        return out;
    }
    if (!hasBill() || m_lines.isEmpty() || *p < Money())
        return out;
    try {
        Transaction transaction(m_db);
        m_db.exec(QStringLiteral("UPDATE invoice1 SET discount = :p WHERE inv_no = :b"),
                  {{QStringLiteral("p"), p->toDouble()}, {QStringLiteral("b"), m_billNo}});
        QList<QuickPosLine> lines = QuickPosLine::load(m_db, m_billNo);
        const QString sql = QStringLiteral("UPDATE invoice1 SET price = ? WHERE auto = ?");
        for (QuickPosLine &l : lines) {
            const Money gross = l.proQty * l.unitPrice;
            l.price = gross - gross * *p / hundred;
            m_db.execPositional(sql, {l.price.toDouble(), l.lineAuto});
        }
        const BillTotals totals = totalsOf(lines);
        totals.writeHeader(m_db, m_kind, m_billNo);
        transaction.commit();
        m_lines = lines;
        m_totals = totals;
        out.status = Status::Done;
    } catch (const DbError &e) {
        out.status = Status::Locked;
        out.error = e.message;
    } catch (const MoneyOverflow &) {
        out.status = Status::BadNumber;
    }
    return out;
}

QuickPosSession::ChangeOutcome QuickPosSession::deleteLine(qint64 lineAuto)
{
    using Status = ChangeOutcome::Status;
    ChangeOutcome out;
    if (!hasBill())
        return out;
    QString group;
    try {
        Transaction transaction(m_db);
        QSqlQuery del = m_db.exec(QStringLiteral("DELETE FROM invoice1 WHERE auto = :a AND inv_no = :b"),
                                  {{QStringLiteral("a"), lineAuto}, {QStringLiteral("b"), m_billNo}});
        if (del.numRowsAffected() < 1)
            return out; // not a line of this bill: nothing changes
        const QList<QuickPosLine> lines = QuickPosLine::load(m_db, m_billNo);
        const BillTotals totals = totalsOf(lines);
        totals.writeHeader(m_db, m_kind, m_billNo);
        transaction.commit();
        m_lines = lines;
        m_totals = totals;
        --m_lineCounter;
        group = lines.isEmpty() ? QString() : lines.constLast().proMix;
        out.status = Status::Done;
    } catch (const DbError &e) {
        out.status = Status::Locked;
        out.error = e.message;
        return out;
    }
    out.repriceFailed = !repriceAndReload(group);
    return out;
}

QuickPosSession::DeleteBillOutcome QuickPosSession::deleteBill()
{
    DeleteBillOutcome out;
    if (!hasBill())
        return out;
    try {
        Transaction transaction(m_db);
        const QVariantMap bill{{QStringLiteral("b"), m_billNo}};
        m_db.exec(QStringLiteral("DELETE FROM invoice1 WHERE inv_no = :b"), bill);
        m_db.exec(QStringLiteral("DELETE FROM invoice WHERE inv_no = :b"), bill);
        // The counters of the two sale and the two receipt series follow the highest number
        // that still exists, so deleting the newest bill frees its number.
        try {
            NumberSeries::resync(m_db, {1, 2, 3, 4});
        } catch (const DbError &) {
            out.counterFailed = true;
        }
        transaction.commit();
        out.deleted = true;
    } catch (const DbError &e) {
        out.deleted = false;
        out.error = e.message;
    }
    return out;
}

// --- settlement -----------------------------------------------------------------------------

void QuickPosSession::startPayment()
{
    m_held.forget();
    m_payment.start(net());
}

QuickPosPayment::ChoiceOutcome QuickPosSession::chooseExchange(int index)
{
    const ExchangeChoice c = QuickPosPayment::choice(language(), index);
    std::optional<Money> rate;
    if (!c.rateCode.isEmpty()) {
        try {
            rate = QuickPosPayment::rate(m_db, c.rateCode);
        } catch (const DbError &) {
            rate.reset();
        }
    }
    return m_payment.choose(language(), index, rate);
}

QuickPosSession::FinishOutcome QuickPosSession::finish(const QString &cashText, const QString &changeText)
{
    using Status = FinishOutcome::Status;
    FinishOutcome out;
    if (!m_payment.accepted()) {
        out.status = Status::CashError;
        return out;
    }
    const Money cash = QuickPosPayment::readNumber(cashText).value_or(Money());
    const Money change = QuickPosPayment::readNumber(changeText).value_or(Money());
    try {
        m_db.exec(QStringLiteral("UPDATE invoice SET cash = :c, mon_type = :t, mon_val = :v WHERE inv_no = :b"),
                  {{QStringLiteral("c"), cash.toDouble()},
                   {QStringLiteral("t"), QString::number(m_payment.choiceIndex())},
                   {QStringLiteral("v"), m_payment.due().toDouble()},
                   {QStringLiteral("b"), m_billNo}});
        reloadLines();
    } catch (const DbError &e) {
        out.status = Status::Locked;
        out.error = e.message;
        return out;
    }
    out.status = Status::Finished;
    out.hasLines = hasLines();
    out.slip.billNo = m_billNo;
    out.slip.exchangeChoice = m_payment.choiceIndex();
    out.slip.due = m_payment.due();
    out.slip.cash = cash;
    out.slip.change = change;
    return out;
}

// --- held bills -----------------------------------------------------------------------------

bool QuickPosSession::holdBill()
{
    return m_held.hold(m_billNo);
}

QuickPosSession::ResumeStatus QuickPosSession::resumeBill(const QDate &today)
{
    if (!m_held.isHolding())
        return ResumeStatus::NothingHeld;
    std::optional<ResumedBill> bill;
    try {
        bill = m_held.resume(m_db);
    } catch (const DbError &) {
        return ResumeStatus::Failed;
    }
    if (!bill)
        return ResumeStatus::Gone;
    if (bill->customer) {
        takeCustomer(*bill->customer, today);
    } else {
        QuickPosCustomer c;
        c.custNo = bill->custNo;
        c.name = bill->custName;
        c.cre = bill->custCre;
        takeCustomer(c, today);
    }
    m_dueDate = bill->dueDate;
    m_billNo = bill->invNo;
    m_billDate = bill->invDate;
    m_billTime.clear();
    m_cashDiscount = BillTotals::isVatKind(m_kind) ? Money() : bill->discount;
    m_lines = bill->lines;
    m_totals = BillTotals::compute(totalsLines(m_lines), m_kind, m_settings.typeVat, m_cashDiscount,
                                   bill->discount);
    m_lineCounter = int(m_lines.size());
    return ResumeStatus::Resumed;
}

// --- reprint --------------------------------------------------------------------------------

QList<ReprintRow> QuickPosSession::reprintList()
{
    QList<ReprintRow> rows;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT inv_no, inv_date, cust_name, sum_total FROM invoice"
                                           " WHERE substr(inv_no, 1, 5) = :h ORDER BY inv_no"),
                            {{QStringLiteral("h"), seriesHead()}});
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                     Money::fromDouble(q.value(3).toDouble())});
    return rows;
}

// --- search pages ---------------------------------------------------------------------------

QList<QStringList> QuickPosSession::customerRows(CustomerOrder order)
{
    // Each choice maps to a fixed column list.
    QString orderBy = QStringLiteral("cust_no");
    if (order == CustomerOrder::Name)
        orderBy = QStringLiteral("cust_name, cust_no");
    else if (order == CustomerOrder::Telephone)
        orderBy = QStringLiteral("cust_tel, cust_no");
    QList<QStringList> rows;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT cust_no, cust_name, cust_tel FROM customer ORDER BY ") + orderBy);
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return rows;
}

QList<QStringList> QuickPosSession::productRows(bool byName)
{
    const QString orderBy = byName ? QStringLiteral("pro_name, pro_no") : QStringLiteral("pro_no");
    QList<QStringList> rows;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT pro_no, pro_name, pro_brand, inven_no FROM product ORDER BY ") + orderBy);
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return rows;
}
