/*
 * Runs one quick-counter window's bill against the database, from the customer to the payment.
 * takeCustomer picks the buyer and openBill numbers the bill and writes its header. addProduct
 * reads, prices and writes each line in a transaction and keeps m_lines, m_shares and m_totals in
 * step with the stored bill without reading it back. The change and delete steps rewrite lines and
 * header under the numbering lock. When a commit's answer is lost the work is kept in m_inDoubt,
 * and the bill-changing steps and finish first call settleInDoubt to learn whether it was saved.
 * Payment, held and open bills, reprints and search lists complete the window.
 */
#include "QuickPosSession.h"

#include "core/AmountLimit.h"
#include "core/AppContext.h"
#include "core/CreditNoteLinks.h"
#include "core/Database.h"
#include "core/DateRoutines.h"
#include "core/NumberSeries.h"
#include "core/SqlStatement.h"
#include "core/TextRoutines.h"
#include "pricing/Pricing.h"
#include "stock/StockGuard.h"
#include "stock/StockModel.h"
#include "stock/StockPosting.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <stdexcept>

namespace {

// 100 as an amount, the upper bound of every percent discount here.
const Money hundred = Money::fromUnits(100 * Money::Scale);

QString dateText(const QDate &d)
{
    // Bills keep Gregorian dd/MM/yyyy texts; openBill takes the year and month of the due date
    // from this layout by position.
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// A text bound as a text, never as NULL.
QVariant text(const QString &s)
{
    // A null QString would bind as SQL NULL, so it is bound as an empty text instead.
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

// Reads the typed value of a bill change. False, with out.status set, when it is not a number
// (BadNumber) or beyond what an amount holds (`tooLarge`: what that means for this change).
bool readChangeValue(const QString &textValue, Money *value, QuickPosSession::ChangeOutcome &out,
                     QuickPosSession::ChangeOutcome::Status tooLarge)
{
    // The value is written only for a number; on any other reading the caller's out carries the
    // reason.
    switch (QuickPosPayment::read(textValue, value)) {
    case QuickPosPayment::Reading::NotNumber:
        out.status = QuickPosSession::ChangeOutcome::Status::BadNumber;
        return false;
    case QuickPosPayment::Reading::TooLarge:
        out.status = tooLarge;
        return false;
    case QuickPosPayment::Reading::Number:
        break;
    }
    return true;
}

// Writes a sale line without the stock guard (the shop switched the counter's check off) and
// gives the line's AUTO.
qint64 insertUnguarded(StockModel &stock, const SaleLineValues &l)
{
    // The text is built once, and the same text is passed to statement() on every call.
    static const QString sql =
        QStringLiteral("INSERT INTO invoice1 (inv_no, of_no, inv_date, inv_time, cust_no, pro_no, pro_name,"
                       " pro_mix, attrib, attrib2, pro_qty, pro_unit, unit_price, earn, warn_date, discount,"
                       " v_status, price, s_price, fg_bill, p_bill, tax_rate, tax, total, cut_stock, stk_post)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                       " RETURNING auto");
    SqlStatement &q = stock.database().statement(sql);
    // SqlFinish finishes the statement on every exit, including a throw, so the same statement can
    // be run again.
    SqlFinish finishing(q);
    // The binds follow the column list. Amounts go as doubles, earn and fg_bill go as they are,
    // and stk_post is always 1.
    q.exec({text(l.invNo),          text(l.ofNo),
            text(l.invDate),        text(l.invTime),
            text(l.custNo),         text(l.proNo),
            text(l.proName),        text(l.proMix),
            text(l.attrib),         text(l.attrib2),
            l.proQty.toDouble(),    text(l.proUnit),
            l.unitPrice.toDouble(), l.earn,
            text(l.warnDate),       l.discount.toDouble(),
            text(l.vStatus),        l.price.toDouble(),
            l.sPrice.toDouble(),    l.fgBill,
            text(l.pBill),          l.taxRate.toDouble(),
            l.tax.toDouble(),       l.total.toDouble(),
            text(l.cutStock),       1.0});
    // Without a returned row the AUTO is 0, which writeLine treats as unknown and looks up.
    const qint64 lineAuto = q.next() ? q.integer(0) : 0;
    return lineAuto;
}

} // namespace

// Any kind other than 2 is taken as 1, so prefixes.at(m_kind - 1) only ever reads index 0 or 1.
QuickPosSession::QuickPosSession(Database &db, const QuickPosSettings &settings, int kind,
                                 const std::array<Money, 5> &thresholds)
    : m_db(db)
    , m_settings(settings)
    , m_kind(kind == 2 ? 2 : 1)
    , m_thresholds(thresholds)
{ }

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
    // The queries compare this head with substr(inv_no, 1, 5), so bills of the series match only
    // when prefix and digit together are five characters long.
    return m_settings.prefixes.at(m_kind - 1) + QString::number(m_kind);
}

QString QuickPosSession::dueDateFor(const QDate &date, const QString &term)
{
    // The term routine counts in Buddhist-era dates; the bill keeps Gregorian ones.
    const QString due = DueDateFromTerm(DateToThaiText(date), term);
    // The result goes back through the Thai-date reader to become a Gregorian date.
    const QDate d = ThaiTextToDate(due);
    // A term that yields no date, read as the zero date, makes the bill due on `date` itself.
    return dateText(IsZeroDate(d) ? date : d);
}

// --- customer and bill ---------------------------------------------------------------------

QuickPosSession::CustomerStatus QuickPosSession::takeCustomer(const QString &textValue, const QDate &today)
{
    std::optional<QuickPosCustomer> found;
    try {
        // A database error gives Failed, and a stored amount of the customer beyond the Money
        // range gives Unreadable.
        found = QuickPosCustomer::find(m_db, textValue);
    } catch (const DbError &) {
        return CustomerStatus::Failed;
    } catch (const MoneyOverflow &) {
        return CustomerStatus::Unreadable;
    }
    if (!found)
        return CustomerStatus::NotFound;
    takeCustomer(*found, today);
    return CustomerStatus::Found;
}

void QuickPosSession::takeCustomer(const QuickPosCustomer &customer, const QDate &today)
{
    // Taking a customer drops the lines and totals in memory but keeps the bill number; the stored
    // bill is not touched. The due date comes from the customer's credit term.
    m_lines.clear();
    m_shares = BillTotals::Share();
    m_totals = BillTotals();
    m_customer = customer;
    m_dueDate = dueDateFor(today, customer.cre);
}

void QuickPosSession::clearCustomer()
{
    // The lines and the bill number stay as they are.
    m_customer.reset();
    m_dueDate.clear();
}

QuickPosSession::OpenOutcome QuickPosSession::openBill(const QDateTime &now)
{
    OpenOutcome out;
    // Without a customer no bill is opened; the NotNumbered status is used for that case.
    if (!m_customer) {
        out.status = OpenOutcome::Status::NotNumbered;
        return out;
    }
    // This is read before settleInDoubt clears m_inDoubt. An earlier opening that turns out saved
    // is now the current bill, so a second number must not be taken.
    const bool openingInDoubt = m_inDoubt && m_inDoubt->opening;
    switch (settleInDoubt(&out.error)) {
    case Settled::Unreachable:
        out.status = OpenOutcome::Status::Locked;
        return out;
    case Settled::Saved:
        if (openingInDoubt) {
            out.status = OpenOutcome::Status::Opened;
            out.number = m_billNo;
            out.earlierSaved = true;
            return out;
        }
        break;
    case Settled::Nothing:
    case Settled::NotSaved:
        break;
    }
    // A series that cannot give a number stops here, before anything is written.
    const NumberSeries::Next next = NumberSeries::next(m_db, m_kind);
    if (!next.valid) {
        out.status = OpenOutcome::Status::NotNumbered;
        return out;
    }
    const AppContext &ctx = AppContext::instance();
    const QString billDate = dateText(now.date());
    const QString billTime = now.time().toString(QStringLiteral("hh:mm:ss"));
    // "0" + year and month of the due date (two digits each) + kind digit + customer code.
    const QString pBill =
        QStringLiteral("0") + m_dueDate.mid(8, 2) + m_dueDate.mid(3, 2) + QString::number(m_kind) + m_customer->custNo;
    const QString empty = QStringLiteral("");
    // The header columns are keyed by name. The tax rate starts at 7 and every amount at 0; each
    // written line updates the totals later.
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
    // The header goes in with the number looked up above, and the status says which number was
    // issued or why none was.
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
        // Only a failure whose commit answer was lost records an opening in doubt, with everything
        // needed to adopt the bill if it turns out saved.
        if (issue.inDoubt) {
            InDoubt work;
            work.opening = true;
            work.billNo = issue.number;
            work.billDate = billDate;
            work.billTime = billTime;
            work.customer = m_customer;
            work.dueDate = m_dueDate;
            m_inDoubt = work;
        }
        return out;
    }
    // A new bill starts with no lines, no totals, no cash discount and a line counter of 0; the
    // customer stays.
    m_billNo = issue.number;
    m_billDate = billDate;
    m_billTime = billTime;
    m_lines.clear();
    m_shares = BillTotals::Share();
    m_totals = BillTotals();
    m_cashDiscount = Money();
    m_lineCounter = 0;
    out.status = OpenOutcome::Status::Opened;
    out.number = m_billNo;
    return out;
}

QuickPosSession::Settled QuickPosSession::settleInDoubt(QString *error)
{
    if (!m_inDoubt)
        return Settled::Nothing;
    // When the connection no longer holds an unsettled commit, the record is dropped and the
    // caller goes on as if nothing were pending.
    if (!m_db.commitInDoubt()) {
        // Nothing is in doubt on the connection any more.
        m_inDoubt.reset();
        return Settled::Nothing;
    }
    bool saved = false;
    try {
        // This asks the server whether the lost commit went through. A database error leaves
        // m_inDoubt in place, so a later step asks again.
        saved = m_db.settleCommitInDoubt();
    } catch (const DbError &e) {
        if (error)
            *error = e.message;
        return Settled::Unreachable;
    }
    // The record is taken out before it is acted on, so each doubt is settled once whatever the
    // answer.
    InDoubt work = std::move(*m_inDoubt);
    m_inDoubt.reset();
    // Not saved: memory is left as the failed step left it.
    if (!saved)
        return Settled::NotSaved;
    // A saved opening becomes the current bill with no lines. A saved line restores lines, shares,
    // totals and counter, but only when its bill is still the current one.
    if (work.opening) {
        m_customer = work.customer;
        m_dueDate = work.dueDate;
        m_billNo = work.billNo;
        m_billDate = work.billDate;
        m_billTime = work.billTime;
        m_lines.clear();
        m_shares = BillTotals::Share();
        m_totals = BillTotals();
        m_cashDiscount = Money();
        m_lineCounter = 0;
    } else if (work.billNo == m_billNo) {
        m_lines = work.lines;
        m_shares = work.shares;
        m_totals = work.totals;
        m_lineCounter = work.lineCounter;
    }
    // The flag lets the window tell the cashier through takeEarlierSaved.
    m_earlierSaved = true;
    return Settled::Saved;
}

bool QuickPosSession::takeEarlierSaved()
{
    // The flag is reported once and cleared in the same call.
    return std::exchange(m_earlierSaved, false);
}

void QuickPosSession::resetBill()
{
    m_billNo.clear();
    m_billDate.clear();
    m_billTime.clear();
    m_lines.clear();
    m_shares = BillTotals::Share();
    m_totals = BillTotals();
    m_cashDiscount = Money();
    m_lineCounter = 0;
    // The payment page restarts with a net of 0.
    m_payment.start(Money());
    clearCustomer();
}

// --- totals ---------------------------------------------------------------------------------

QList<BillTotalsLine> QuickPosSession::totalsLines(const QList<QuickPosLine> &lines) const
{
    // Only quantity, unit price, discount and tax rate feed the totals; the stored price, tax and
    // total of the lines are not read.
    QList<BillTotalsLine> out;
    out.reserve(lines.size());
    for (const QuickPosLine &l : lines)
        out.append({l.proQty, l.unitPrice, l.discount, l.taxRate});
    return out;
}

BillTotals QuickPosSession::totalsOf(const QList<QuickPosLine> &lines) const
{
    // The header discount from the current totals is passed on, so a resumed bill keeps its stored
    // discount.
    return BillTotals::compute(totalsLines(lines), m_kind, m_settings.typeVat, m_cashDiscount, m_totals.discount);
}

BillTotals::Share QuickPosSession::shareOf(const QuickPosLine &l) const
{
    return BillTotals::share({l.proQty, l.unitPrice, l.discount, l.taxRate}, m_kind, m_settings.typeVat);
}

BillTotals QuickPosSession::totalsFromShares(const BillTotals::Share &sum, bool hasLines) const
{
    return BillTotals::fromShares(sum, hasLines, m_kind, m_settings.typeVat, m_cashDiscount, m_totals.discount);
}

void QuickPosSession::resum()
{
    // m_shares is the sum of every line's share. writeLine instead moves it by differences, and
    // both ways must give the same sum.
    m_shares = BillTotals::Share();
    for (const QuickPosLine &l : std::as_const(m_lines))
        m_shares += shareOf(l);
}

void QuickPosSession::recomputeTotals()
{
    resum();
    // With no lines, fromShares is told so and gives an empty bill's totals.
    m_totals = totalsFromShares(m_shares, !m_lines.isEmpty());
}

void QuickPosSession::reloadLines()
{
    m_lines = QuickPosLine::load(m_db, m_billNo);
    recomputeTotals();
}

SqlStatement &QuickPosSession::cached(const QString &sql, const QVariantList &binds)
{
    // The statement is run with positional binds; the caller reads it and finishes it.
    SqlStatement &s = m_db.statement(sql);
    s.exec(binds);
    return s;
}

QList<std::pair<int, QuickPosLine>> QuickPosSession::repriceGroup(QList<QuickPosLine> &lines, const QString &group)
{
    QList<std::pair<int, QuickPosLine>> changed;
    // Repricing runs only when autoMix is "1" and the line belongs to a group; otherwise nothing
    // changes.
    if (m_settings.autoMix != QLatin1String("1") || group.isEmpty())
        return changed;

    // The group's three quantity steps come from scale_mix. A missing row or a NULL step stays 0.
    std::array<Money, 3> steps{};
    {
        static const QString sql = QStringLiteral("SELECT pro_qty1, pro_qty2, pro_qty3 FROM scale_mix"
                                                  " WHERE pro_mix = ? ORDER BY auto LIMIT 1");
        SqlStatement &q = cached(sql, {group});
        SqlFinish finishing(q);
        if (q.next()) {
            for (int i = 0; i < 3; ++i)
                steps[i] = q.isNull(i) ? Money() : Money::fromDouble(q.real(i));
        }
    }

    // The group's lines and the price rows of their products (read inside the transaction, so
    // a price changed meanwhile at another workstation is the one applied).
    QList<PricedLine> groupLines;
    // Each product is queried once per call. A missing product is stored as no value, so the
    // lambda below returns nullptr for it.
    QHash<QString, std::optional<PriceProduct>> products;
    for (const QuickPosLine &l : std::as_const(lines)) {
        if (l.proMix != group)
            continue;
        groupLines.append({l.lineAuto, l.proNo, l.proMix, l.proQty, l.unitPrice, l.discount, l.taxRate});
        if (!products.contains(l.proNo)) {
            static const QString sql =
                QStringLiteral("SELECT %1 FROM product WHERE pro_no = ? LIMIT 1").arg(PriceProduct::columns());
            SqlStatement &q = cached(sql, {l.proNo});
            SqlFinish finishing(q);
            std::optional<PriceProduct> p;
            if (q.next())
                p = PriceProduct::fromQuery(q, 0);
            products.insert(l.proNo, p);
        }
    }
    // The result maps a line's AUTO to its new unit price, for lines of the group only.
    const QHash<qint64, Money> prices =
        Pricing::groupUnitPrices(groupLines, group, steps, [&products](const QString &code) -> const PriceProduct * {
            auto it = products.constFind(code);
            return it == products.constEnd() || !it.value() ? nullptr : &*it.value();
        });

    for (int row = 0; row < lines.size(); ++row) {
        QuickPosLine &l = lines[row];
        if (l.proMix != group)
            continue;
        const auto it = prices.constFind(l.lineAuto);
        // A line missing from the result, or whose price is unchanged, is left alone. So `changed`
        // holds only real changes, each with the line as it was before, for undoing or for taking
        // out its old share.
        if (it == prices.constEnd() || it.value() == l.unitPrice)
            continue;
        changed.append({row, l});
        l.unitPrice = it.value();
        // The amounts are worked out again with the line's own discount and tax rate. The line is
        // then written by its AUTO inside the caller's transaction.
        const Pricing::Amounts a =
            Pricing::LineAmounts(l.unitPrice, l.proQty, l.discount, l.taxRate, m_kind, m_settings.typeVat);
        l.price = a.price;
        l.tax = a.tax;
        l.total = a.total;
        static const QString repriceSql =
            QStringLiteral("UPDATE invoice1 SET unit_price = ?, price = ?, tax = ?, total = ? WHERE auto = ?");
        cached(repriceSql,
               {l.unitPrice.toDouble(), l.price.toDouble(), l.tax.toDouble(), l.total.toDouble(), l.lineAuto});
    }
    return changed;
}

// --- lines ----------------------------------------------------------------------------------

// What the cashier typed for one entry, read.
struct QuickPosSession::AddEntry
{
    QString proNo;
    Money quantity;
    // A percent from 0 to 100; 0 when the discount box is empty.
    Money discount;
    // Read from a scale label: the price the line keeps (price labels) and what the line shows.
    std::optional<Money> labelUnitPrice;
    // When this is not empty, the line's name carries it through nameWithNote.
    QString labelNote;
};

// The product row an entry sells.
struct QuickPosSession::ProductRow
{
    PriceProduct product;
    QString name;
    QString unit;
    QString lot;
    // "1" makes the line's cost the product's buy price instead of the stock receipt cost.
    QString cutStock;
    Money buyPrice;
};

QuickPosSession::AddOutcome QuickPosSession::addProduct(const QString &code, const QString &quantityText,
                                                        const QString &discountText)
{
    using Status = AddOutcome::Status;
    AddOutcome out;
    // A line needs both an open bill and a customer.
    if (!hasBill() || !m_customer) {
        out.status = Status::NoBill;
        return out;
    }
    AddEntry entry;
    // The entry is read before anything is settled, so a badly typed entry never touches the
    // database.
    if (!readEntry(code, quantityText, discountText, entry, out))
        return out;
    // The entry before may have been written already: it is not written twice.
    const QList<int> rowsInDoubt = m_inDoubt ? m_inDoubt->changedRows : QList<int>();
    switch (settleInDoubt(&out.error)) {
    case Settled::Unreachable:
        out.status = Status::Locked;
        return out;
    // Saved: the earlier line is now on the bill, and this entry is not written. The outcome
    // reports Added with the rows repriced then, and m_earlierSaved is cleared because the outcome
    // already carries that news.
    case Settled::Saved:
        out.status = Status::Added;
        out.earlierSaved = true;
        out.changedRows = rowsInDoubt;
        m_earlierSaved = false;
        return out;
    case Settled::Nothing:
    case Settled::NotSaved:
        break;
    }
    try {
        // The steps run in order. A label may replace code and quantity, then the product is read,
        // the line priced and written; each step that returns false has set out.status.
        if (!readLabel(entry, out))
            return out;
        ProductRow row;
        if (!readProduct(entry.proNo, row, out))
            return out;
        SaleLineValues line;
        if (!priceLine(entry, row, line, out))
            return out;
        writeLine(line, out);
    } catch (const DbError &e) {
        // The Restore guard in writeLine has already put the lines in memory back by the time this
        // runs.
        out.status = Status::Locked;
        out.error = e.message;
    } catch (const MoneyOverflow &) {
        // A quantity or price whose product leaves the fixed-point range.
        out.status = Status::TooLarge;
    }
    return out;
}

bool QuickPosSession::readEntry(const QString &code, const QString &quantityText, const QString &discountText,
                                AddEntry &entry, AddOutcome &out)
{
    using Status = AddOutcome::Status;
    // The code is cleaned by the shared search rule, then trimmed; a code of only blanks counts as
    // empty.
    entry.proNo = CleanSearchText(code).trimmed();
    if (entry.proNo.isEmpty()) {
        out.status = Status::EmptyCode;
        return false;
    }
    switch (QuickPosPayment::read(quantityText, &entry.quantity)) {
    case QuickPosPayment::Reading::NotNumber:
        out.status = Status::BadQuantity;
        return false;
    case QuickPosPayment::Reading::TooLarge:
        // A quantity too large for an amount is reported as TooLarge.
        out.status = Status::TooLarge;
        return false;
    case QuickPosPayment::Reading::Number:
        break;
    }
    if (entry.quantity <= Money()) {
        // A line of 0 or less would put stock back and make the bill negative.
        out.status = Status::QuantityNotPositive;
        return false;
    }
    // An empty discount box leaves the discount at 0.
    if (!discountText.trimmed().isEmpty()) {
        switch (QuickPosPayment::read(discountText, &entry.discount)) {
        case QuickPosPayment::Reading::NotNumber:
            out.status = Status::BadDiscount;
            return false;
        case QuickPosPayment::Reading::TooLarge:
            // A discount too large to read counts as out of range, not as TooLarge.
            out.status = Status::DiscountOutOfRange;
            return false;
        case QuickPosPayment::Reading::Number:
            break;
        }
    }
    // Both 0 and 100 are accepted.
    if (entry.discount < Money() || entry.discount > hundred) {
        out.status = Status::DiscountOutOfRange;
        return false;
    }
    return true;
}

bool QuickPosSession::readProduct(const QString &proNo, ProductRow &row, AddOutcome &out)
{
    using Status = AddOutcome::Status;
    // A buy price or price field beyond the Money range gives Unreadable; a database error passes
    // on to addProduct.
    try {
        static const QString sql = QStringLiteral("SELECT pro_name, pro_unit, lot_default, cut_stock,"
                                                  " pro_bprice, %1 FROM product WHERE pro_no = ? LIMIT 1")
                                       .arg(PriceProduct::columns());
        SqlStatement &q = cached(sql, {proNo});
        SqlFinish finishing(q);
        if (!q.next()) {
            out.status = Status::NotFound;
            return false;
        }
        row.name = q.text(0);
        row.unit = q.text(1);
        // A NULL lot becomes an empty text, so it is later bound as a text.
        row.lot = q.isNull(2) ? QStringLiteral("") : q.text(2);
        row.cutStock = q.text(3);
        // A NULL buy price reads as 0.
        row.buyPrice = Money::fromDouble(q.real(4));
        row.product = PriceProduct::fromQuery(q, 5);
    } catch (const MoneyOverflow &) {
        out.status = Status::Unreadable;
        return false;
    }
    return true;
}

bool QuickPosSession::readLabel(AddEntry &entry, AddOutcome &out)
{
    // The scale rules are loaded on the first entry of the session and kept; rules stored later
    // are not seen by this session.
    if (!m_scaleRules)
        m_scaleRules = ScaleLabel::stored(m_db);
    // Without rules every code is a plain product code.
    if (m_scaleRules->isEmpty())
        return true;
    const ScaleLabel::Reading reading = ScaleLabel::read(
        entry.proNo, *m_scaleRules, [this](const QString &code) -> std::optional<std::pair<QString, Money>> {
            static const QString sql =
                QStringLiteral("SELECT pro_no, pro_sprice FROM product WHERE pro_no = ? LIMIT 1");
            SqlStatement &q = cached(sql, {code});
            SqlFinish finishing(q);
            if (!q.next())
                return std::nullopt;
            return std::pair{q.text(0), Money::fromDouble(q.real(1))};
        });
    switch (reading.status) {
    case ScaleLabel::Reading::Status::NotLabel:
        return true;
    case ScaleLabel::Reading::Status::Read:
        entry.proNo = reading.proNo;
        entry.quantity = reading.quantity;
        // Only a label of kind Price fixes the unit price; for other kinds, pricing gives the
        // price as for a typed entry.
        if (reading.decoded.kind == ScaleRule::Kind::Price)
            entry.labelUnitPrice = reading.unitPrice;
        entry.labelNote = reading.note;
        return true;
    case ScaleLabel::Reading::Status::BadCheckDigit:
    case ScaleLabel::Reading::Status::ProductMissing:
    case ScaleLabel::Reading::Status::NoPrice:
        break;
    }
    // A bad check digit, a missing product or a missing price refuse the label, with ScaleLabel's
    // message.
    out.status = AddOutcome::Status::LabelRefused;
    out.error = ScaleLabel::message(reading);
    return false;
}

bool QuickPosSession::priceLine(const AddEntry &entry, const ProductRow &row, SaleLineValues &line, AddOutcome &out)
{
    const PriceProduct &product = row.product;
    line.invNo = m_billNo;
    line.ofNo = AppContext::instance().officeNo;
    line.invDate = m_billDate;
    line.invTime = m_billTime;
    line.custNo = m_customer->custNo;
    line.proNo = product.proNo;
    // A label note goes into the line's name; a typed entry keeps the product's name.
    line.proName = entry.labelNote.isEmpty() ? row.name : ScaleLabel::nameWithNote(row.name, entry.labelNote);
    line.proMix = product.proMix;
    line.attrib = row.lot;
    line.attrib2 = QStringLiteral("");
    line.proQty = entry.quantity;
    line.proUnit = row.unit;
    // A label's price wins. Otherwise the price follows the quantity, the customer's grade and the
    // session's thresholds.
    line.unitPrice = entry.labelUnitPrice
                         ? *entry.labelUnitPrice
                         : Pricing::EntryUnitPrice(product, entry.quantity, m_customer->group, m_thresholds);
    line.earn = 0;
    line.warnDate = QStringLiteral("");
    line.discount = entry.discount;
    line.vStatus = m_settings.typeVat;
    const Pricing::Amounts amounts =
        Pricing::LineAmounts(line.unitPrice, line.proQty, line.discount, product.taxRate, m_kind, m_settings.typeVat);
    line.price = amounts.price;
    line.tax = amounts.tax;
    line.total = amounts.total;
    // A line beyond the bound is never written: it would not read back, nor add up.
    if (!AmountLimit::product(entry.quantity, line.unitPrice) || !AmountLimit::fits(line.price)
        || !AmountLimit::fits(line.total)) {
        out.status = AddOutcome::Status::TooLarge;
        return false;
    }
    if (row.cutStock == QLatin1String("1")) {
        // With cutStock "1" the cost is the buy price. Otherwise it is the receipt cost of the
        // product and lot, and a cost of 0 or less falls back to the buy price.
        line.sPrice = row.buyPrice;
    } else {
        line.sPrice = stock().receiptUnitCost(product.proNo, row.lot);
        if (line.sPrice <= Money())
            line.sPrice = row.buyPrice;
    }
    line.fgBill = 0;
    line.pBill = QStringLiteral("");
    line.taxRate = product.taxRate;
    line.cutStock = row.cutStock;
    return true;
}

void QuickPosSession::writeLine(const SaleLineValues &line, AddOutcome &out)
{
    using Status = AddOutcome::Status;
    // Stock is checked once, by the guard inside the write transaction: a check before it
    // would give the same answer from the same rows and cost a second sum of the product's
    // lines on every scan.
    const bool guarded = m_settings.checksStock();
    // The stock basis follows m_detailed: OnHand when it is set, OnHandAnyPost otherwise.
    const SaleBasis basis = m_detailed ? SaleBasis::OnHand : SaleBasis::OnHandAnyPost;

    // Everything below runs in this transaction, and an early return or exception leaves it
    // uncommitted.
    Transaction transaction(m_db);
    qint64 lineAuto = 0;
    if (guarded) {
        const SalePostOutcome posted = StockPosting::insertSaleLineGuarded(stock(), line, basis);
        if (posted.refused) {
            // Another workstation sold the last units meanwhile: nothing is written.
            out.status = Status::StockShort;
            out.available = posted.refused->available;
            return;
        }
        lineAuto = posted.lineAuto;
    } else {
        lineAuto = insertUnguarded(stock(), line);
    }
    if (lineAuto <= 0) {
        // The newest line of the bill is the one just written (the bill is written from
        // this window only).
        static const QString sql = QStringLiteral("SELECT MAX(auto) FROM invoice1 WHERE inv_no = ?");
        SqlStatement &q = cached(sql, {m_billNo});
        SqlFinish finishing(q);
        lineAuto = q.next() ? q.integer(0) : 0;
    }

    // The bill in memory plus the new line: nothing is read back.
    QuickPosLine added;
    // The line in memory is built from the values just written, with the AUTO found above.
    added.lineAuto = lineAuto;
    added.proNo = line.proNo;
    added.proName = line.proName;
    added.proUnit = line.proUnit;
    added.proMix = line.proMix;
    added.proQty = line.proQty;
    added.unitPrice = line.unitPrice;
    added.discount = line.discount;
    added.price = line.price;
    added.taxRate = line.taxRate;
    added.tax = line.tax;
    added.total = line.total;

    // The new line joins the bill in memory; nothing is read back. Should anything below
    // fail, the transaction rolls back and the lines in memory are put back as they were.
    const int newRow = int(m_lines.size());
    m_lines.append(added);
    QList<std::pair<int, QuickPosLine>> repriced;
    // Restore's destructor puts the repriced rows back, then removes the appended line. It runs on
    // every exit until `armed` is cleared after the commit.
    struct Restore
    {
        QuickPosSession *s;
        QList<std::pair<int, QuickPosLine>> *before;
        bool armed = true;
        ~Restore()
        {
            if (!armed)
                return;
            // Rows are restored before the last line is removed, so their indexes are still valid.
            for (const auto &[row, old] : std::as_const(*before))
                s->m_lines[row] = old;
            s->m_lines.removeLast();
        }
    } restore{this, &repriced};
    // Repricing works on m_lines directly, the new line included, and writes changed prices in the
    // same transaction.
    repriced = repriceGroup(m_lines, line.proMix);

    // The totals change by what the new line and the repriced lines add.
    BillTotals::Share shares = m_shares;
    QList<int> changedRows;
    for (const auto &[row, old] : std::as_const(repriced)) {
        // The new row is skipped here because its share is added once below, whether or not it was
        // repriced. Other repriced rows swap their old share for their new one.
        if (row == newRow)
            continue;
        shares -= shareOf(old);
        shares += shareOf(m_lines.at(row));
        changedRows.append(row);
    }
    shares += shareOf(m_lines.at(newRow));
    // The totals come from the running shares, and the bill has at least the new line.
    const BillTotals totals = totalsFromShares(shares, true);
    if (!AmountLimit::fits(totals.total) || !AmountLimit::fits(totals.sumTotal)) {
        // The transaction rolls back and the lines in memory are put back.
        out.status = Status::TooLarge;
        return;
    }
    const AppContext &ctx = AppContext::instance();
    static const QString headerSql = QStringLiteral("UPDATE invoice SET sale_no = ?, sale_name = ?, total = ?,"
                                                    " discount = ?, tax = ?, sum_total = ? WHERE inv_no = ?");
    // The header gets the salesman and the new totals in the same transaction as the line.
    cached(headerSql, {text(ctx.salesNo), text(ctx.salesName), totals.total.toDouble(), totals.discount.toDouble(),
                       totals.tax.toDouble(), totals.sumTotal.toDouble(), m_billNo});
    // Should the commit's answer be lost with the server, the line's key (never given twice)
    // tells whether it was saved.
    try {
        // If the commit's answer is lost, this count tells whether the line was saved: 1 means it
        // was.
        transaction.commit([lineAuto](Database &db) {
            return db.scalar(QStringLiteral("SELECT count(*) FROM invoice1 WHERE auto = :a"),
                             {{QStringLiteral("a"), lineAuto}})
                       .toInt()
                   == 1;
        });
    } catch (const DbError &e) {
        // When in doubt, the whole new bill state is kept, so settleInDoubt can adopt it if the
        // line turns out saved. The exception is rethrown, and Restore puts memory back meanwhile.
        if (e.inDoubt) {
            InDoubt work;
            work.billNo = m_billNo;
            work.lines = m_lines;
            work.shares = shares;
            work.totals = totals;
            work.lineCounter = m_lineCounter + 1;
            work.changedRows = changedRows;
            m_inDoubt = std::move(work);
        }
        throw;
    }
    // Committed: the guard must not undo the new line.
    restore.armed = false;

    m_shares = shares;
    m_totals = totals;
    ++m_lineCounter;
    out.status = Status::Added;
    out.changedRows = changedRows;
}

QuickPosSession::ChangeOutcome QuickPosSession::setCashDiscount(const QString &textValue)
{
    using Status = ChangeOutcome::Status;
    ChangeOutcome out;
    Money d;
    // A discount too large to read is reported as TooLarge.
    if (!readChangeValue(textValue, &d, out, Status::TooLarge))
        return out;
    // Without a bill the outcome keeps its default status.
    if (!hasBill())
        return out;
    if (settleInDoubt(&out.error) == Settled::Unreachable) {
        out.status = Status::Locked;
        return out;
    }
    // The discount is taken off the bill total: it cannot make the bill negative.
    if (d < Money() || d > m_totals.total) {
        out.status = Status::OutOfRange;
        return out;
    }
    // totalsFromShares reads m_cashDiscount, so the old value is kept to put back on any failure.
    const Money previous = m_cashDiscount;
    try {
        Transaction transaction(m_db);
        // A credited bill returns before anything is written; the uncommitted transaction changes
        // nothing.
        if (linesCredited(out))
            return out;
        m_cashDiscount = d;
        // For example, with a bill total of 500, a discount of 50 is written, while 600 was
        // already refused as out of range.
        const BillTotals totals = totalsFromShares(m_shares, !m_lines.isEmpty());
        totals.writeHeader(m_db, m_kind, m_billNo);
        transaction.commit();
        // m_totals changes only after the commit, so a failure leaves the totals in memory as they
        // were.
        m_totals = totals;
        out.status = Status::Done;
    } catch (const DbError &e) {
        m_cashDiscount = previous;
        out.status = Status::Locked;
        out.error = e.message;
    } catch (const MoneyOverflow &) {
        m_cashDiscount = previous;
        out.status = Status::TooLarge;
    }
    return out;
}

QuickPosSession::ChangeOutcome QuickPosSession::applyPercentToAll(const QString &textValue)
{
    using Status = ChangeOutcome::Status;
    ChangeOutcome out;
    Money p;
    // A percent too large to read counts as out of range.
    if (!readChangeValue(textValue, &p, out, Status::OutOfRange))
        return out;
    if (p < Money() || p > hundred) {
        out.status = Status::OutOfRange;
        return out;
    }
    // With no bill or no lines there is nothing to change, and the outcome keeps its default
    // status.
    if (!hasBill() || m_lines.isEmpty())
        return out;
    if (settleInDoubt(&out.error) == Settled::Unreachable) {
        out.status = Status::Locked;
        return out;
    }
    try {
        Transaction transaction(m_db);
        if (linesCredited(out))
            return out;
        // Every line of the bill gets the percent in one statement; the lines are then read back
        // to rewrite their amounts.
        m_db.exec(QStringLiteral("UPDATE invoice1 SET discount = :p WHERE inv_no = :b"),
                  {{QStringLiteral("p"), p.toDouble()}, {QStringLiteral("b"), m_billNo}});
        QList<QuickPosLine> lines = QuickPosLine::load(m_db, m_billNo);
        const QString sql = QStringLiteral("UPDATE invoice1 SET price = ? WHERE auto = ?");
        for (QuickPosLine &l : lines) {
            const Money gross = l.proQty * l.unitPrice;
            // For example, quantity 2 at 50 gives a gross of 100, and 10 percent gives 100 − 1000
            // ÷ 100 = 90.
            l.price = gross - gross * p / hundred;
            m_db.execPositional(sql, {l.price.toDouble(), l.lineAuto});
        }
        // The totals are computed again from the lines read back, not from the running shares.
        const BillTotals totals = totalsOf(lines);
        totals.writeHeader(m_db, m_kind, m_billNo);
        transaction.commit();
        // Memory follows the database only after the commit.
        m_lines = lines;
        resum();
        m_totals = totals;
        out.status = Status::Done;
    } catch (const DbError &e) {
        out.status = Status::Locked;
        out.error = e.message;
    } catch (const MoneyOverflow &) {
        out.status = Status::TooLarge;
    }
    return out;
}

bool QuickPosSession::linesCredited(ChangeOutcome &out)
{
    // A bill taken up again after goods of it came back: the lines stay as they were sold.
    // Credit notes are written under the same lock: none can come between the check and the
    // change.
    m_db.dialect().lockNumbering(m_db);
    // Any credit note against the bill blocks the change, and the list goes back for the message.
    out.creditNotes = CreditNoteLinks::notesOf(m_db, m_billNo);
    if (out.creditNotes.isEmpty())
        return false;
    out.status = ChangeOutcome::Status::LinesCredited;
    return true;
}

QuickPosSession::ChangeOutcome QuickPosSession::deleteLine(qint64 lineAuto)
{
    using Status = ChangeOutcome::Status;
    ChangeOutcome out;
    if (!hasBill())
        return out;
    if (settleInDoubt(&out.error) == Settled::Unreachable) {
        out.status = Status::Locked;
        return out;
    }
    int row = -1;
    // The row is -1 when the line is not in memory.
    for (int i = 0; i < m_lines.size() && row < 0; ++i) {
        if (m_lines.at(i).lineAuto == lineAuto)
            row = i;
    }
    try {
        Transaction transaction(m_db);
        if (linesCredited(out))
            return out;
        // The bill condition means a key from another bill deletes nothing.
        QSqlQuery del = m_db.exec(QStringLiteral("DELETE FROM invoice1 WHERE auto = :a AND inv_no = :b"),
                                  {{QStringLiteral("a"), lineAuto}, {QStringLiteral("b"), m_billNo}});
        if (del.numRowsAffected() < 1)
            return out; // not a line of this bill: nothing changes
        QList<QuickPosLine> lines = m_lines;
        // When the row is known, the memory copy simply drops it; otherwise the bill is read
        // again.
        if (row >= 0)
            lines.removeAt(row);
        else
            lines = QuickPosLine::load(m_db, m_billNo);
        // The group of the bill's last line is priced again in the same transaction.
        const QString group = lines.isEmpty() ? QString() : lines.constLast().proMix;
        // The rows returned are not used, because the totals below are computed in full.
        repriceGroup(lines, group);
        const BillTotals totals = totalsOf(lines);
        totals.writeHeader(m_db, m_kind, m_billNo);
        transaction.commit();
        m_lines = lines;
        resum();
        m_totals = totals;
        // The line counter follows the deleted line.
        --m_lineCounter;
        out.status = Status::Done;
    } catch (const DbError &e) {
        out.status = Status::Locked;
        out.error = e.message;
    } catch (const MoneyOverflow &) {
        out.status = Status::TooLarge;
    }
    return out;
}

QuickPosSession::DeleteBillOutcome QuickPosSession::deleteBill()
{
    DeleteBillOutcome out;
    if (!hasBill())
        return out;
    // When the server cannot be reached, the bill stays and the settle error is reported.
    if (settleInDoubt(&out.error) == Settled::Unreachable)
        return out;
    try {
        Transaction transaction(m_db);
        // Credit notes are written under the same lock: none can come between the check and
        // the delete.
        m_db.dialect().lockNumbering(m_db);
        out.creditNotes = CreditNoteLinks::notesOf(m_db, m_billNo);
        if (!out.creditNotes.isEmpty())
            return out;
        const QVariantMap bill{{QStringLiteral("b"), m_billNo}};
        // The lines go before the header.
        m_db.exec(QStringLiteral("DELETE FROM invoice1 WHERE inv_no = :b"), bill);
        m_db.exec(QStringLiteral("DELETE FROM invoice WHERE inv_no = :b"), bill);
        // The series follow the highest number that still exists, so deleting the newest bill
        // frees its number. A failed rebuild undoes the delete: the bill and the series stay
        // as they were, never a deleted bill with a counter that no longer matches.
        try {
            NumberSeries::rebuildAfterDelete(m_db);
        } catch (const DbError &) {
            // counterFailed tells the caller that the rollback came from rebuilding the series;
            // the rethrow reaches the outer catch.
            out.counterFailed = true;
            throw;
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
    // Starting payment drops any held bill number.
    m_held.forget();
    // The page opens on the net of the current totals.
    m_payment.start(net());
}

QuickPosPayment::ChoiceOutcome QuickPosSession::chooseExchange(int index)
{
    const ExchangeChoice c = QuickPosPayment::choice(language(), ownCurrency(), index);
    std::optional<Money> rate;
    // A rate is read only for a foreign-currency choice. A database error counts as no rate, which
    // gives a due of 0.
    if (!c.rateCode.isEmpty()) {
        try {
            rate = QuickPosPayment::rate(m_db, c.rateCode);
        } catch (const DbError &) {
            rate.reset();
        }
    }
    return m_payment.choose(language(), ownCurrency(), index, rate);
}

QuickPosSession::FinishOutcome QuickPosSession::finish(const QString &cashText, const QString &changeText)
{
    Q_UNUSED(changeText);
    using Status = FinishOutcome::Status;
    FinishOutcome out;
    // Only the checked cash is stored: a box edited after the check (or never checked) is a
    // cash error, so the stored cash and change always match what was accepted.
    if (!m_payment.accepted() || QuickPosPayment::readNumber(cashText) != std::optional<Money>(m_payment.cash())) {
        out.status = Status::CashError;
        return out;
    }
    // A line whose commit's answer was lost may turn out saved: the bill then changed after the
    // cash was checked, and is paid again.
    switch (settleInDoubt(&out.error)) {
    case Settled::Unreachable:
        out.status = Status::Locked;
        return out;
    case Settled::Saved:
        // The bill changed after the check, so payment restarts on the new net and the cash must
        // be checked again.
        m_payment.start(net());
        out.status = Status::CashError;
        return out;
    case Settled::Nothing:
    case Settled::NotSaved:
        break;
    }
    const Money cash = m_payment.cash();
    const Money change = m_payment.change();
    try {
        // With m_detailed only the cash is stored; otherwise the choice index and the due in the
        // chosen currency go with it.
        if (m_detailed)
            m_db.exec(QStringLiteral("UPDATE invoice SET cash = :c WHERE inv_no = :b"),
                      {{QStringLiteral("c"), cash.toDouble()}, {QStringLiteral("b"), m_billNo}});
        else
            m_db.exec(QStringLiteral("UPDATE invoice SET cash = :c, mon_type = :t, mon_val = :v WHERE inv_no = :b"),
                      {{QStringLiteral("c"), cash.toDouble()},
                       {QStringLiteral("t"), QString::number(m_payment.choiceIndex())},
                       {QStringLiteral("v"), m_payment.due().toDouble()},
                       {QStringLiteral("b"), m_billNo}});
    } catch (const DbError &e) {
        out.status = Status::Locked;
        out.error = e.message;
        return out;
    }
    out.status = Status::Finished;
    out.hasLines = hasLines();
    // The slip takes the values from the payment page, not from the boxes.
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
    // The bill is held by its number only.
    return m_held.hold(m_billNo);
}

QuickPosSession::ResumeStatus QuickPosSession::resumeBill(const QDate &today)
{
    if (!m_held.isHolding())
        return ResumeStatus::NothingHeld;
    return resumeBillNo(m_held.heldNumber(), today);
}

QuickPosSession::ResumeStatus QuickPosSession::resumeBillNo(const QString &billNo, const QDate &today)
{
    std::optional<ResumedBill> bill;
    try {
        // No bill under this number gives Gone.
        bill = HeldBills::load(m_db, billNo);
    } catch (const DbError &) {
        return ResumeStatus::Failed;
    } catch (const MoneyOverflow &) {
        // A stored amount of the bill or its customer cannot be read: the bill is not taken up.
        return ResumeStatus::Unreadable;
    }
    if (!bill)
        return ResumeStatus::Gone;
    // A stored customer is preferred; otherwise one is built from the customer fields of the bill
    // header.
    if (bill->customer) {
        takeCustomer(*bill->customer, today);
    } else {
        QuickPosCustomer c;
        c.custNo = bill->custNo;
        c.name = bill->custName;
        c.cre = bill->custCre;
        takeCustomer(c, today);
    }
    // This comes after takeCustomer, which works out a due date from today; the bill's stored due
    // date replaces it.
    m_dueDate = bill->dueDate;
    m_billNo = bill->invNo;
    m_billDate = bill->invDate;
    // Lines added from now on carry the bill's own date and time.
    m_billTime = bill->invTime;
    // For VAT kinds the stored discount is not a cash discount. It still reaches the totals
    // through m_totals.discount, which is set before recomputeTotals reads it.
    m_cashDiscount = BillTotals::isVatKind(m_kind) ? Money() : bill->discount;
    m_lines = bill->lines;
    m_totals.discount = bill->discount;
    recomputeTotals();
    // The line counter starts from the number of stored lines.
    m_lineCounter = int(m_lines.size());
    return ResumeStatus::Resumed;
}

QList<OpenBillRow> QuickPosSession::openBills()
{
    QList<OpenBillRow> rows;
    // Open bills are those of this series with no cash and at least one line, leaving out the
    // current bill.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT h.inv_no, h.inv_date, h.inv_time, h.cust_name, h.sum_total"
                                           " FROM invoice h WHERE substr(h.inv_no, 1, 5) = :h AND h.cash IS NULL"
                                           " AND h.inv_no <> :cur"
                                           " AND EXISTS (SELECT 1 FROM invoice1 l WHERE l.inv_no = h.inv_no)"
                                           " ORDER BY h.inv_no"),
                            {{QStringLiteral("h"), seriesHead()}, {QStringLiteral("cur"), text(m_billNo)}});
    while (q.next()) {
        OpenBillRow r;
        r.invNo = q.value(0).toString();
        r.invDate = q.value(1).toString();
        r.invTime = q.value(2).toString();
        r.custName = q.value(3).toString();
        const double total = q.value(4).toDouble();
        // A total that is not finite or is beyond 1e14 shows as 0 instead of stopping the list.
        r.sumTotal = std::isfinite(total) && std::abs(total) < 1e14 ? Money::fromDouble(total) : Money();
        rows.append(r);
    }
    return rows;
}

QuickPosSession::DeleteBillOutcome QuickPosSession::deleteOpenBill(const QString &billNo)
{
    DeleteBillOutcome out;
    // The current bill is never deleted here, and neither is an empty number.
    if (billNo.isEmpty() || billNo == m_billNo)
        return out;
    try {
        Transaction transaction(m_db);
        // Only an unpaid bill of this window's series is deleted here.
        QSqlQuery head = m_db.exec(QStringLiteral("SELECT inv_no FROM invoice WHERE inv_no = :b AND cash IS NULL"
                                                  " AND substr(inv_no, 1, 5) = :h"),
                                   {{QStringLiteral("b"), billNo}, {QStringLiteral("h"), seriesHead()}});
        if (!head.next())
            return out;
        // The head query is finished before the numbering lock is taken.
        head.finish();
        m_db.dialect().lockNumbering(m_db);
        out.creditNotes = CreditNoteLinks::notesOf(m_db, billNo);
        if (!out.creditNotes.isEmpty())
            return out;
        const QVariantMap bill{{QStringLiteral("b"), billNo}};
        m_db.exec(QStringLiteral("DELETE FROM invoice1 WHERE inv_no = :b"), bill);
        m_db.exec(QStringLiteral("DELETE FROM invoice WHERE inv_no = :b"), bill);
        try {
            NumberSeries::rebuildAfterDelete(m_db);
        } catch (const DbError &) {
            out.counterFailed = true;
            throw;
        }
        transaction.commit();
        out.deleted = true;
        // A deleted bill that was held is no longer held.
        if (m_held.heldNumber() == billNo)
            m_held.forget();
    } catch (const DbError &e) {
        out.deleted = false;
        out.error = e.message;
    }
    return out;
}

// --- reprint --------------------------------------------------------------------------------

QList<ReprintRow> QuickPosSession::reprintList()
{
    QList<ReprintRow> rows;
    // Every bill of the series is listed, paid or not. A stored total beyond the Money range
    // passes its exception on to the caller.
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
    // Equal names or telephones are ordered further by customer code.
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
    // The ORDER BY text is one of two fixed column lists; equal names are ordered further by code.
    const QString orderBy = byName ? QStringLiteral("pro_name, pro_no") : QStringLiteral("pro_no");
    QList<QStringList> rows;
    QSqlQuery q =
        m_db.exec(QStringLiteral("SELECT pro_no, pro_name, pro_brand, inven_no FROM product ORDER BY ") + orderBy);
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return rows;
}
