/*
 * Drives a sales document of kind 1 or 2: it reads headers and lines from invoice and invoice1,
 * issues a number when a new header is saved, rewrites a stored header, and writes or removes
 * lines with stock posting, customer and product lookups, search and messages in the screen
 * language around them. reloadSettings, run by the constructor, fills the series head, the VAT
 * type and the price thresholds that numbers, search, compute and the line methods read. A header
 * must be saved and stored before acceptLine or addProductLine will write a line to it. Every line
 * write or delete recomputes the header totals from the stored lines in the same transaction.
 * Editing or deleting lines, and deleting the whole document, is refused while credit notes refer
 * to the document; that check runs under the numbering lock. m_numberInDoubt carries a number from
 * one save call to the next when a commit's outcome was unknown, so a retry cannot store the
 * document twice.
 */
#include "sales/SalesDocumentSession.h"

#include "core/AmountLimit.h"
#include "core/AppContext.h"
#include "core/CreditNoteLinks.h"
#include "core/Database.h"
#include "core/DateRoutines.h"
#include "core/Lang.h"
#include "core/NumberSeries.h"
#include "core/Prompter.h"
#include "core/SqlDialect.h"
#include "core/TextRoutines.h"
#include "pricing/Pricing.h"
#include "pricing/PricingScale.h"
#include "stock/StockModel.h"
#include "stock/StockPosting.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <utility>

namespace {

// One hundred as a Money (Money::Scale units per whole unit); acceptLine refuses a line discount
// percentage above it.
const Money kHundred = Money::fromUnits(100 * Money::Scale);

// Looks the column up by its upper-case name, as rowOf stores it; a missing column gives the empty
// text.
QString text(const QVariantMap &row, const char *key)
{
    return row.value(QLatin1String(key)).toString().trimmed();
}

// Goes through double, so a missing or non-numeric column reads as 0.
Money money(const QVariantMap &row, const char *key)
{
    return Money::fromDouble(row.value(QLatin1String(key)).toDouble());
}

// Keys are the column names upper-cased, so text(row, "INV_NO") finds the column whatever case the
// driver reports.
QVariantMap rowOf(const QSqlQuery &q)
{
    QVariantMap m;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        m.insert(r.fieldName(i).toUpper(), q.value(i));
    return m;
}

// Reads forward from the query's current position until the end, so a query that has already been
// advanced loses the rows before it.
QList<QVariantMap> rowsOf(QSqlQuery q)
{
    QList<QVariantMap> rows;
    while (q.next())
        rows << rowOf(q);
    return rows;
}

// A typed amount: blanks around are ignored, an empty text counts as 0.
std::optional<Money> typed(const QString &t)
{
    // Only blank text is taken as 0 here; any other text must parse, and a nullopt result is what
    // save and acceptLine report as NotNumber.
    if (t.trimmed().isEmpty())
        return Money();
    return Money::fromText(t);
}

// Texts are written as texts, never NULL: balances match lots by equality, so an empty lot
// must be the empty text on every row.
QString notNull(const QString &t)
{
    // A null QString becomes a non-null empty one, so the driver binds an empty text rather than
    // NULL.
    return t.isNull() ? QStringLiteral("") : t;
}

QString gregorian(const QDate &d)
{
    // Day and month are zero-padded, and the four-digit year is taken from QDate as it stands, so
    // the date is never shifted to another era.
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QVariantMap SalesLine::toRow() const
{
    // The column names match invoice1; amounts go out as doubles, which is how every writer in
    // this class stores Money.
    return {{QStringLiteral("AUTO"), lineAuto},
            {QStringLiteral("PRO_NO"), proNo},
            {QStringLiteral("PRO_NAME"), proName},
            {QStringLiteral("ATTRIB"), attrib},
            {QStringLiteral("PRO_QTY"), quantity.toDouble()},
            {QStringLiteral("PRO_UNIT"), unit},
            {QStringLiteral("UNIT_PRICE"), unitPrice.toDouble()},
            {QStringLiteral("DISCOUNT"), discount.toDouble()},
            {QStringLiteral("PRICE"), price.toDouble()},
            {QStringLiteral("WARN_DATE"), warnDate},
            {QStringLiteral("ATTRIB2"), attrib2}};
}

// Any kind other than 2 becomes 1, so a session never runs under a kind that headerColumns and
// compute do not know.
SalesDocumentSession::SalesDocumentSession(Database &db, int kind)
    : m_db(db)
    , m_kind(kind == 2 ? 2 : 1)
    , m_stock(std::make_unique<StockModel>(db))
{
    // Must come before any other call: numbers, search and compute read m_head, m_typeVat and
    // m_thresholds.
    reloadSettings();
}

SalesDocumentSession::~SalesDocumentSession() = default;

void SalesDocumentSession::reloadSettings()
{
    // Only the first row of tanisys is read; when there is none, the VAT type and the rent flag
    // keep the values they already had.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT prefix1, prefix2, type_vat, skin_rent FROM tanisys"));
    if (q.next()) {
        m_typeVat = q.value(2).toString().trimmed();
        // The rent flag is set only by the exact text "1"; any other value clears it.
        m_skinRent = q.value(3).toString().trimmed() == QLatin1String("1");
    }
    // The head restricts numbers() and search() to this kind's series, by comparing the leading
    // characters of inv_no with it.
    m_head = NumberSeries::head(m_db, m_kind);
    m_thresholds = PricingScale::load(m_db).thresholds;
}

// --- payment terms ---------------------------------------------------------------------------

QStringList SalesDocumentSession::termList(const QString &language)
{
    // The text "1" selects the English labels; every other language value gets the Thai ones.
    return language == QLatin1String("1") ? PaymentTermLabelsEnglish() : PaymentTermLabelsThai();
}

int SalesDocumentSession::termPosition(const QString &credit)
{
    // A stored term can be an index or a label. A number is used as the index when it falls inside
    // the Thai list and is 0 otherwise, so "-1" gives 0. A label is looked up in the Thai list and
    // then in the English one. Unknown or empty text also gives 0.
    const QString t = credit.trimmed();
    const QStringList thai = PaymentTermLabelsThai();
    bool isNumber = false;
    const int n = t.toInt(&isNumber);
    if (isNumber)
        return n >= 0 && n < thai.size() ? n : 0;
    int i = int(thai.indexOf(t));
    if (i < 0)
        i = int(PaymentTermLabelsEnglish().indexOf(t));
    return qMax(0, i);
}

bool SalesDocumentSession::isValidDate(const QString &date)
{
    return IsValidDateText(date);
}

QString SalesDocumentSession::dueDate(const QString &date, int term)
{
    // An invalid date or a negative term leaves the date as typed, trimmed, rather than computing
    // a due date from it.
    if (!isValidDate(date) || term < 0)
        return date.trimmed();
    // The term routine answers in the era of the date it is given: Gregorian stays Gregorian.
    return DueDateFromTerm(date.trimmed(), QString::number(term));
}

QString SalesDocumentSession::billingKey(const QString &dueDate, const QString &invNo, const QString &custNo)
{
    // Relies on the dd/mm/yyyy shape: "0", the last two digits of the year (positions 8–9), the
    // month (3–4), the fifth character of the document number, then the customer code. For a due
    // date in month 06 of a year ending in 25, a fifth character 1 and customer C01, the key is
    // 025061C01.
    return QStringLiteral("0") + dueDate.mid(8, 2) + dueDate.mid(3, 2) + invNo.mid(4, 1) + custNo;
}

// --- documents -------------------------------------------------------------------------------

QStringList SalesDocumentSession::numbers()
{
    // Every stored number of this kind's series, in text order.
    QStringList out;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT inv_no FROM invoice WHERE substr(inv_no,1,:hl) = :head"
                                           " ORDER BY inv_no"),
                            {{QStringLiteral("hl"), qlonglong(m_head.size())}, {QStringLiteral("head"), m_head}});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

std::optional<SalesHeader> SalesDocumentSession::load(const QString &number)
{
    // No row means no such document, and the result is nullopt; header fields are not filled from
    // anything else.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT * FROM invoice WHERE inv_no = :n"), {{QStringLiteral("n"), number}});
    if (!q.next())
        return std::nullopt;
    SalesHeader h;
    // The whole stored row is kept so headerColumns can write back the columns this screen never
    // edits.
    h.row = rowOf(q);
    h.stored = true;
    h.invNo = text(h.row, "INV_NO");
    h.invDate = text(h.row, "INV_DATE");
    h.invTime = text(h.row, "INV_TIME");
    h.saleName = text(h.row, "SALE_NAME");
    h.refOrder = text(h.row, "REF_ORDER");
    // The term is rebuilt from the stored CUST_CRE text, which may be an index or a label (see
    // termPosition).
    h.term = termPosition(text(h.row, "CUST_CRE"));
    h.taxRate = money(h.row, "TAX_RATE");
    h.totals.total = money(h.row, "TOTAL");
    h.totals.discount = money(h.row, "DISCOUNT");
    h.totals.tax = money(h.row, "TAX");
    h.totals.sumTotal = money(h.row, "SUM_TOTAL");
    h.afterDiscount = money(h.row, "AFTER_DISCOUNT");
    // The discount and deposit become two-decimal texts, the form save parses them back from.
    h.discountText = h.totals.discount.round2().toString();
    h.depositText = money(h.row, "EARN").round2().toString();
    const QString custNo = text(h.row, "CUST_NO");
    // The register supplies the address, group and other details; a code no longer in the register
    // keeps only the code.
    if (auto c = customerByCode(custNo)) {
        h.customer = *c;
    } else {
        h.customer.code = custNo;
    }
    // The header keeps what was stored, whatever the register says now.
    h.customer.name = text(h.row, "CUST_NAME");
    h.customer.card = text(h.row, "CUST_CARD");
    h.customer.discount = money(h.row, "CUST_DISC");
    return h;
}

// Lines come back in auto order, the order they were written; p_bill is the only text left
// untrimmed.
QList<SalesLine> SalesDocumentSession::lines(const QString &number)
{
    QList<SalesLine> out;
    QSqlQuery q =
        m_db.exec(QStringLiteral("SELECT auto, pro_no, pro_name, pro_mix, attrib, attrib2, pro_unit, cut_stock,"
                                 " warn_date, p_bill, pro_qty, unit_price, discount, price, tax_rate, tax,"
                                 " total, s_price, fg_bill FROM invoice1 WHERE inv_no = :n ORDER BY auto"),
                  {{QStringLiteral("n"), number}});
    while (q.next()) {
        SalesLine l;
        l.lineAuto = q.value(0).toLongLong();
        l.proNo = q.value(1).toString().trimmed();
        l.proName = q.value(2).toString().trimmed();
        l.proMix = q.value(3).toString().trimmed();
        l.attrib = q.value(4).toString().trimmed();
        l.attrib2 = q.value(5).toString().trimmed();
        l.unit = q.value(6).toString().trimmed();
        l.cutStock = q.value(7).toString().trimmed();
        l.warnDate = q.value(8).toString().trimmed();
        l.pBill = q.value(9).toString();
        l.quantity = Money::fromDouble(q.value(10).toDouble());
        l.unitPrice = Money::fromDouble(q.value(11).toDouble());
        l.discount = Money::fromDouble(q.value(12).toDouble());
        l.price = Money::fromDouble(q.value(13).toDouble());
        l.taxRate = Money::fromDouble(q.value(14).toDouble());
        l.tax = Money::fromDouble(q.value(15).toDouble());
        l.total = Money::fromDouble(q.value(16).toDouble());
        l.sPrice = Money::fromDouble(q.value(17).toDouble());
        l.fgBill = q.value(18).toInt();
        out << l;
    }
    return out;
}

SalesHeader SalesDocumentSession::startNew(const QDateTime &now) const
{
    SalesHeader h;
    // A placeholder number, TEMP and a random number below 999999; stored stays false, so save
    // issues the real number from the series.
    h.invNo = QStringLiteral("TEMP") + QString::number(QRandomGenerator::global()->bounded(999999));
    h.invDate = gregorian(now.date());
    h.invTime = now.time().toString(QStringLiteral("HH:mm:ss"));
    // A new kind 2 document starts at a 7 % tax rate and a kind 1 document at 0.
    h.taxRate = m_kind == 2 ? Money::fromUnits(7 * Money::Scale) : Money();
    const AppContext &ctx = AppContext::instance();
    // The salesperson is the context's sales name when it has one, otherwise the staff name.
    h.saleName = !ctx.salesName.trimmed().isEmpty() ? ctx.salesName.trimmed() : ctx.staffName.trimmed();
    return h;
}

BillTotals SalesDocumentSession::compute(const QList<SalesLine> &lines, Money billDiscount) const
{
    // Only quantity, unit price, discount and tax rate of each line reach the totals; the line's
    // stored amounts are not used.
    QList<BillTotalsLine> in;
    for (const SalesLine &l : lines)
        in.append({l.quantity, l.unitPrice, l.discount, l.taxRate});
    // The bill discount counts only for kind 1; kind 2 totals are always computed with 0, and the
    // same value goes to both discount arguments.
    const Money discount = m_kind == 1 ? billDiscount : Money();
    return BillTotals::compute(in, m_kind, m_typeVat, discount, discount);
}

BillTotals SalesDocumentSession::totalsOf(const QString &number, Money billDiscount)
{
    // Same rule as compute, applied to the lines stored under the number rather than to lines in
    // memory.
    const Money discount = m_kind == 1 ? billDiscount : Money();
    return BillTotals::fromStored(m_db, m_kind, number, m_typeVat, discount, discount);
}

namespace {
// after_discount: the total less the bill discount; nothing while the document has no line.
Money afterDiscountOf(const BillTotals &t, bool hasLines)
{
    // With no lines the column is written as 0 whatever the total and discount are.
    return hasLines ? t.total - t.discount : Money();
}
} // namespace

QVariantMap SalesDocumentSession::headerColumns(const SalesHeader &h, const BillTotals &t, Money afterDiscount)
{
    // The due date is computed from the header's date and term at every write, so changing either
    // one moves it.
    const QString due = dueDate(h.invDate, h.term);
    // A stored header writes back its own value, never NULL; a new header writes the empty text.
    auto carried = [&](const char *key) { return h.stored ? notNull(text(h.row, key)) : QStringLiteral(""); };
    QVariantMap c;
    c.insert(QStringLiteral("OF_NO"), AppContext::instance().officeNo);
    // None of these columns is edited through this class, so an update keeps whatever they held.
    for (const char *key :
         {"RET_NO", "REF_BILL", "WARN_DATE", "RET_DATE", "GET_BILL", "GET_MONEY", "MONEY_OK", "FP", "FG_END", "FG_BYE"})
        c.insert(QLatin1String(key), carried(key));
    // The same key as billingKey, except that the kind digit takes the place of the document
    // number's fifth character.
    c.insert(QStringLiteral("P_BILL"),
             QStringLiteral("0") + due.mid(8, 2) + due.mid(3, 2) + QString::number(m_kind) + h.customer.code);
    c.insert(QStringLiteral("INV_TYPE"), QString::number(m_kind));
    c.insert(QStringLiteral("INV_DATE"), h.invDate.trimmed());
    c.insert(QStringLiteral("INV_TIME"), h.invTime);
    c.insert(QStringLiteral("CUST_NO"), h.customer.code);
    c.insert(QStringLiteral("CUST_NAME"), h.customer.name);
    c.insert(QStringLiteral("CUST_CARD"), h.customer.card);
    c.insert(QStringLiteral("SALE_NO"), salespersonCode(h.saleName));
    c.insert(QStringLiteral("SALE_NAME"), h.saleName.trimmed());
    // The reference is cut to 50 characters before it is written.
    c.insert(QStringLiteral("REF_ORDER"), h.refOrder.left(50));
    c.insert(QStringLiteral("TAX_RATE"), h.taxRate.toDouble());
    c.insert(QStringLiteral("TOTAL"), t.total.toDouble());
    c.insert(QStringLiteral("DISCOUNT"), t.discount.toDouble());
    c.insert(QStringLiteral("AFTER_DISCOUNT"), afterDiscount.toDouble());
    c.insert(QStringLiteral("TAX"), t.tax.toDouble());
    c.insert(QStringLiteral("SUM_TOTAL"), t.sumTotal.toDouble());
    c.insert(QStringLiteral("DUE_DATE"), due);
    c.insert(QStringLiteral("FG_BILL"), qlonglong(0));
    // A new header starts at 0; a stored one keeps its stored value.
    c.insert(QStringLiteral("FG_MONEY"),
             h.stored ? qlonglong(h.row.value(QStringLiteral("FG_MONEY")).toLongLong()) : qlonglong(0));
    // Set to 1 only for term position 0, and to 0 for every other term.
    c.insert(QStringLiteral("FG_OK"), qlonglong(h.term == 0 ? 1 : 0));
    c.insert(QStringLiteral("CUST_CRE"), QString::number(h.term));
    c.insert(QStringLiteral("CUST_DISC"), h.customer.discount.toDouble());
    // An unreadable deposit text is written as 0, and so is a negative one: −5 becomes 0.
    const Money deposit = typed(h.depositText).value_or(Money());
    c.insert(QStringLiteral("EARN"), (deposit < Money() ? Money() : deposit).toDouble());
    return c;
}

// The checks run in a fixed order, and the first that fails decides the status. A failure returns
// before anything is written and leaves the caller's header untouched; on success the header is
// replaced by the row as stored.
SalesDocumentSession::SaveResult SalesDocumentSession::save(SalesHeader &header, const QDateTime &now)
{
    SaveResult r;
    const bool dateOk = isValidDate(header.invDate);
    // Both a bad date and a missing term give the single combined status; a bad date alone gives
    // DateInvalid.
    if (!dateOk && header.term < 0) {
        r.status = SaveStatus::CreditAndDateInvalid;
        return r;
    }
    if (!dateOk) {
        r.status = SaveStatus::DateInvalid;
        return r;
    }
    if (header.saleName.trimmed().isEmpty()) {
        r.status = SaveStatus::NoSalesperson;
        return r;
    }
    const bool noTerm = header.term < 0;
    const bool noCustomer = header.customer.code.trimmed().isEmpty();
    // Both missing give NoTermNoCustomer, for which messages() returns two texts.
    if (noTerm || noCustomer) {
        r.status = noTerm && noCustomer ? SaveStatus::NoTermNoCustomer
                                        : (noTerm ? SaveStatus::NoTerm : SaveStatus::NoCustomer);
        return r;
    }
    const std::optional<Money> discountTyped = typed(header.discountText);
    const std::optional<Money> depositTyped = typed(header.depositText);
    // Blank texts pass as 0; only text that cannot be read stops the save.
    if (!discountTyped || !depositTyped) {
        r.status = SaveStatus::NotNumber;
        return r;
    }
    // A value beyond the bound is never written: the document could not be read back.
    auto tooLarge = [&r](AmountLimit::Field field) {
        r.status = SaveStatus::TooLarge;
        r.field = field;
        return r;
    };
    // The bill discount is bounded only for kind 1, because kind 2 never uses it.
    if (m_kind == 1 && !AmountLimit::fits(*discountTyped))
        return tooLarge(AmountLimit::Field::BillDiscount);
    if (!AmountLimit::fits(*depositTyped))
        return tooLarge(AmountLimit::Field::Deposit);
    Money billDiscount = m_kind == 1 ? *discountTyped : Money();
    // A negative bill discount is stored as 0 instead of being refused.
    if (billDiscount < Money())
        billDiscount = Money();

    // The copy takes the normalized texts, so the caller's header changes only once the save has
    // succeeded.
    SalesHeader next = header;
    next.discountText = billDiscount.round2().toString();
    if (*depositTyped < Money())
        next.depositText = QStringLiteral("0");

    // Set only when an earlier insert of a new header ended with its commit in doubt. If the
    // database still reports the doubt and settles it as committed, the document stored then is
    // loaded under that number and reported as Saved, with no second insert. In every other case
    // the number is forgotten and a fresh insert follows.
    if (!header.stored && !m_numberInDoubt.isEmpty()) {
        // The same document saved before the server went may be stored already: never twice.
        if (m_db.commitInDoubt()) {
            bool saved = false;
            try {
                saved = m_db.settleCommitInDoubt();
            } catch (const DbError &e) {
                r.status = SaveStatus::Failed;
                r.error = e.message;
                return r;
            }
            if (saved) {
                // std::exchange clears the remembered number while handing it to load; if the row
                // cannot be loaded, the header stays as it was and Saved is still reported.
                if (auto stored = load(std::exchange(m_numberInDoubt, QString())))
                    header = *stored;
                r.status = SaveStatus::Saved;
                return r;
            }
        }
        m_numberInDoubt.clear();
    }
    // Stays empty until the series has handed out a number, so an in-doubt failure on the update
    // path remembers no number.
    QString issued;
    try {
        if (!header.stored) {
            // The number the series proposes (a series that has not started asks for its first
            // number here, before any lock is taken); the number itself is taken in the
            // transaction below.
            const NumberSeries::Next proposed = NumberSeries::next(m_db, m_kind);
            // A series that cannot propose a number stops the save before any transaction is
            // opened.
            if (!proposed.valid) {
                r.status = SaveStatus::NoNumber;
                return r;
            }
            // A new document takes the time of saving; its date stays as typed.
            next.invTime = now.time().toString(QStringLiteral("HH:mm:ss"));
            // A new header has no lines yet, so it is written with the totals of an empty list and
            // an after-discount of 0.
            const BillTotals t = compute({}, billDiscount);
            Transaction tx(m_db);
            const NumberSeries::Issue issue = NumberSeries::insertHeaderWithNextNumber(
                m_db, m_kind, headerColumns(next, t, Money()), proposed.number);
            if (!issue.ok()) {
                // Busy and Failed pass through as they are; any other refusal from the series
                // becomes NoNumber, after the prompter has shown the series' own message.
                if (issue.status == NumberSeries::Issue::Status::Busy) {
                    r.status = SaveStatus::Busy;
                } else if (issue.status == NumberSeries::Issue::Status::Failed) {
                    r.status = SaveStatus::Failed;
                    r.error = issue.error;
                } else {
                    r.status = SaveStatus::NoNumber;
                    Prompter::instance().info(NumberSeries::cannotProcessMessage());
                }
                // Returns without commit, so the header insert is not committed.
                return r;
            }
            issued = issue.number;
            // The number is adopted only after the commit, so a failed commit leaves next.invNo at
            // its placeholder.
            tx.commit();
            next.invNo = issue.number;
        } else {
            Transaction tx(m_db);
            // Whether the document has lines decides both the discount check and the
            // after-discount column.
            const bool hasLines = !BillTotals::storedLines(m_db, m_kind, header.invNo).isEmpty();
            const BillTotals t = totalsOf(header.invNo, billDiscount);
            // A document with no lines may carry a discount above its zero total; the check
            // applies only once lines exist, and only for kind 1.
            if (m_kind == 1 && hasLines && t.discount > t.total) {
                r.status = SaveStatus::DiscountOverTotal;
                return r;
            }
            // The stored lines can add up past the bound even when each line fits.
            if (!AmountLimit::fits(t.total) || !AmountLimit::fits(t.sumTotal))
                return tooLarge(AmountLimit::Field::Total);
            QVariantMap cols = headerColumns(next, t, afterDiscountOf(t, hasLines));
            QStringList sets;
            QVariantMap binds;
            // Every header column becomes a "COLUMN = :column" clause; the bind name is the
            // lower-cased key, so each value meets its own placeholder.
            for (auto it = cols.cbegin(); it != cols.cend(); ++it) {
                sets << it.key() + QStringLiteral(" = :") + it.key().toLower();
                binds.insert(it.key().toLower(), it.value());
            }
            // key_no is not the lower-cased name of any column headerColumns writes, so it cannot
            // clash with the SET binds.
            binds.insert(QStringLiteral("key_no"), header.invNo);
            m_db.exec(QStringLiteral("UPDATE invoice SET ") + sets.join(QStringLiteral(", "))
                          + QStringLiteral(" WHERE inv_no = :key_no"),
                      binds);
            // The lines carry copies of the header's date and customer.
            m_db.exec(QStringLiteral("UPDATE invoice1 SET inv_date = :d, cust_no = :c WHERE inv_no = :n"),
                      {{QStringLiteral("d"), next.invDate.trimmed()},
                       {QStringLiteral("c"), next.customer.code},
                       {QStringLiteral("n"), header.invNo}});
            // The header and its lines' copies are committed together, so they never show
            // different dates or customers.
            tx.commit();
        }
    } catch (const DbError &e) {
        // The error text is kept for Busy as well as Failed.
        r.status = e.busy ? SaveStatus::Busy : SaveStatus::Failed;
        r.error = e.message;
        // Only a commit in doubt on the insert path leaves a number here, for the next save to
        // settle.
        if (e.inDoubt)
            m_numberInDoubt = issued;
        return r;
    } catch (const MoneyOverflow &) {
        // Stored lines whose sum leaves what an amount holds.
        return tooLarge(AmountLimit::Field::Total);
    }
    // Reloading gives the caller the stored row, the stored flag and the issued number; if the row
    // cannot be read back, the header keeps its earlier state.
    if (auto stored = load(next.invNo))
        header = *stored;
    r.status = SaveStatus::Saved;
    return r;
}

QStringList SalesDocumentSession::messages(const SaveResult &result)
{
    // TooLarge needs the field that failed, which the status-only overload below cannot know.
    if (result.status == SaveStatus::TooLarge)
        return {AmountLimit::message(result.field)};
    return messages(result.status);
}

// Returns one text per problem; NoTermNoCustomer is the only status that gives two, and Saved
// gives none.
QStringList SalesDocumentSession::messages(SaveStatus status)
{
    const QString creditInvalid =
        Lang::pick(QStringLiteral("ข้อมูล กำหนดชำระเงิน ไม่ถูกต้อง ..."), QStringLiteral("Credit incorrect ..."),
                   QStringLiteral("ຂໍ້ມູນ ກຳນົດຊຳລະເງິນ ບໍ່ຖືກຕ້ອງ ..."));
    const QString noTerm =
        Lang::pick(QStringLiteral("กำหนดชำระ ไม่ถูกต้อง ไม่สามารถบันทึกได้ "), QStringLiteral("Credit incorrect..."),
                   QStringLiteral("ກຳນົດຊຳລະ ບໍ່ຖືກຕ້ອງ ບໍ່ສາມາດບັນທຶກໄດ້ "));
    const QString noCustomer =
        Lang::pick(QStringLiteral("ขาดรายละเอียดลูกค้า ไม่สามรถบันทึกได้ "), QStringLiteral("Custermer incorrect..."),
                   QStringLiteral("ຂາດລາຍລະອຽດລູກຄ້າ ບໍ່ສາມາດບັນທຶກໄດ້ "));
    switch (status) {
    case SaveStatus::Saved:
        return {};
    case SaveStatus::CreditAndDateInvalid:
        return {creditInvalid};
    case SaveStatus::DateInvalid:
        return {Lang::pick(QStringLiteral("วันที่ ไม่ถูกต้อง ไม่สามารถบันทึกได้ ..."), QStringLiteral("Date incorrect ..."),
                           QStringLiteral("ວັນທີ ບໍ່ຖືກຕ້ອງ ບໍ່ສາມາດບັນທຶກໄດ້ ..."))};
    case SaveStatus::NoSalesperson:
        return {Lang::pick(QStringLiteral("ข้อมูล พนักงาน ไม่ถูกต้อง ..."), QStringLiteral("Sales incorrect ..."),
                           QStringLiteral("ຂໍ້ມູນ ພະນັກງານ ບໍ່ຖືກຕ້ອງ ..."))};
    case SaveStatus::NoTerm:
        return {noTerm};
    case SaveStatus::NoCustomer:
        return {noCustomer};
    case SaveStatus::NoTermNoCustomer:
        return {noTerm, noCustomer};
    case SaveStatus::NotNumber:
        return {dataErrorMessage()};
    case SaveStatus::TooLarge:
        // Without a field, the message names the total.
        return {AmountLimit::message(AmountLimit::Field::Total)};
    case SaveStatus::DiscountOverTotal:
        return {Lang::pick(QStringLiteral("ส่วนลดรวม มากกว่ายอดรวม ไม่สามารถบันทึกได้ ..."),
                           QStringLiteral("The bill discount is larger than the total ..."),
                           QStringLiteral("ສ່ວນຫຼຸດລວມ ຫຼາຍກວ່າຍອດລວມ ບໍ່ສາມາດບັນທຶກໄດ້ ..."))};
    case SaveStatus::NoNumber:
        return {Lang::pick(QStringLiteral("ไม่สามารถบันทึกข้อมูลได้..."), QStringLiteral("Cannot save..."),
                           QStringLiteral("ບໍ່ສາມາດບັນທຶກຂໍ້ມູນໄດ້..."))};
    case SaveStatus::Busy:
    case SaveStatus::Failed:
        break;
    }
    // Busy and Failed share the lock message; the stored error text is not shown.
    return {Database::lockMessage()};
}

// --- customers and salespersons ---------------------------------------------------------------

SalesCustomer SalesDocumentSession::customerFromRow(const QVariantMap &row)
{
    // The term position comes from the customer's CUST_CRE text, read the same way load reads a
    // header's.
    SalesCustomer c;
    c.code = text(row, "CUST_NO");
    c.name = text(row, "CUST_NAME");
    c.add1 = text(row, "CUST_ADD1");
    c.add2 = text(row, "CUST_ADD2");
    c.add4 = text(row, "CUST_ADD4");
    c.zip = text(row, "CUST_ZIP");
    c.tel = text(row, "CUST_TEL");
    c.fax = text(row, "CUST_FAX");
    c.attn = text(row, "CUST_ATTN");
    c.card = text(row, "CUST_CARD");
    c.group = text(row, "CUST_GROUP");
    c.credit = text(row, "CUST_CRE");
    c.discount = money(row, "CUST_DISC");
    c.termPosition = termPosition(c.credit);
    return c;
}

std::optional<SalesCustomer> SalesDocumentSession::customerByCode(const QString &typed)
{
    // The typed code is cleaned and trimmed first; an empty result is not searched and gives
    // nullopt.
    const QString code = CleanSearchText(typed).trimmed();
    if (code.isEmpty())
        return std::nullopt;
    // An exact match on the code; a code that differs only in case is not found.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT * FROM customer WHERE cust_no = :c"), {{QStringLiteral("c"), code}});
    if (!q.next())
        return std::nullopt;
    return customerFromRow(rowOf(q));
}

std::optional<SalesCustomer> SalesDocumentSession::customerByPhone(const QString &typed)
{
    const QString tel = CleanSearchText(typed).trimmed();
    if (tel.isEmpty())
        return std::nullopt;
    // When several customers share the number, the one with the lowest code is taken.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT * FROM customer WHERE cust_tel = :t ORDER BY cust_no"),
                            {{QStringLiteral("t"), tel}});
    if (!q.next())
        return std::nullopt;
    return customerFromRow(rowOf(q));
}

void SalesDocumentSession::applyCustomer(SalesHeader &header, const SalesCustomer &customer)
{
    // The customer's own term replaces whatever term the header had.
    header.customer = customer;
    header.term = customer.termPosition;
}

QList<QVariantMap> SalesDocumentSession::customerList(bool byName, const QString &filter)
{
    // The column is one of two fixed names, so only those two can reach the SQL text; the filter
    // itself is bound.
    const QString column = byName ? QStringLiteral("cust_name") : QStringLiteral("cust_no");
    // An empty filter lists every customer; otherwise the match is a case-insensitive prefix on
    // the chosen column.
    if (filter.trimmed().isEmpty())
        return rowsOf(m_db.exec(QStringLiteral("SELECT cust_no, cust_name FROM customer ORDER BY ") + column));
    return rowsOf(m_db.exec(
        QStringLiteral("SELECT cust_no, cust_name FROM customer WHERE ")
            + m_db.dialect().likeInsensitive(column, QStringLiteral(":p")) + QStringLiteral(" ORDER BY ") + column,
        {{QStringLiteral("p"), SqlDialect::likePattern(filter.trimmed(), SqlDialect::Match::StartsWith)}}));
}

QString SalesDocumentSession::salespersonCode(const QString &typed)
{
    // An empty name gives an empty code without a query; if several rows share a name, the lowest
    // sale_no is taken.
    const QString name = CleanSearchText(typed).trimmed();
    if (name.isEmpty())
        return QString();
    return m_db
        .scalar(QStringLiteral("SELECT sale_no FROM sale WHERE sale_name = :n ORDER BY sale_no"),
                {{QStringLiteral("n"), name}})
        .toString()
        .trimmed();
}

QStringList SalesDocumentSession::salespersonNames()
{
    // Each name appears once, at its first place in sale_no order, and blank names are left out.
    QStringList out;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT sale_name FROM sale ORDER BY sale_no"));
    while (q.next()) {
        const QString n = q.value(0).toString().trimmed();
        if (!n.isEmpty() && !out.contains(n))
            out << n;
    }
    return out;
}

// --- lines -----------------------------------------------------------------------------------

std::optional<SalesProduct> SalesDocumentSession::findProduct(LookUp by, const QString &t)
{
    // An empty cleaned text gives nullopt without a query.
    const QString value = CleanSearchText(t).trimmed();
    if (value.isEmpty())
        return std::nullopt;
    static const QString cols = QStringLiteral(
        "SELECT pro_no, pro_name, pro_mix, lot_default, pro_unit, cut_stock, type_price, warn_term, tax_rate,"
        " pro_bprice, pro_sprice, pro_sp2, pro_sp3, pro_sp4, pro_sp5 FROM product WHERE ");
    QSqlQuery q;
    switch (by) {
    // A code matches without regard to case; if more than one matches, the lowest pro_no is taken.
    case LookUp::Code:
        q = m_db.exec(cols + QStringLiteral("UPPER(pro_no) = UPPER(:t) ORDER BY pro_no"),
                      {{QStringLiteral("t"), value}});
        break;
    case LookUp::Name:
    case LookUp::Group:
        // A name or group matches when its first n characters equal the typed text, n being the
        // typed length: "ABC" finds "ABCDEF". The lowest pro_no wins.
        q = m_db.exec(cols
                          + (by == LookUp::Name ? QStringLiteral("substr(pro_name,1,:n) = :t")
                                                : QStringLiteral("substr(pro_group,1,:n) = :t"))
                          + QStringLiteral(" ORDER BY pro_no"),
                      {{QStringLiteral("n"), qlonglong(value.size())}, {QStringLiteral("t"), value}});
        break;
    }
    if (!q.next())
        return std::nullopt;
    SalesProduct p;
    p.proNo = q.value(0).toString().trimmed();
    p.name = q.value(1).toString().trimmed();
    p.proMix = q.value(2).toString().trimmed();
    p.lotDefault = q.value(3).toString().trimmed();
    p.unit = q.value(4).toString().trimmed();
    p.cutStock = q.value(5).toString().trimmed();
    p.typePrice = q.value(6).toString().trimmed();
    p.warnTerm = q.value(7).toString().trimmed();
    p.taxRate = Money::fromDouble(q.value(8).toDouble());
    p.buyPrice = Money::fromDouble(q.value(9).toDouble());
    // The five selling prices, pro_sprice to pro_sp5, fill ownPrices in that order.
    for (int i = 0; i < 5; ++i)
        p.ownPrices[size_t(i)] = Money::fromDouble(q.value(10 + i).toDouble());
    return p;
}

QList<QVariantMap> SalesDocumentSession::productList()
{
    return ProductLookUp(m_db).list(LookUp::Code);
}

Money SalesDocumentSession::costOf(const QString &proNo, const QString &lot, Money buyPrice)
{
    // A lot counts as received when any order1 row of that product and lot has stk_post 2;
    // COALESCE lets a NULL lot match the empty lot.
    const bool received =
        m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM order1 WHERE pro_no = :p AND COALESCE(attrib,'') = :l"
                                   " AND stk_post = 2"),
                    {{QStringLiteral("p"), proNo}, {QStringLiteral("l"), lot}})
            .toLongLong()
        > 0;
    // A received lot is costed from the stock model's receipt cost; otherwise the product's buying
    // price is used, and a negative result becomes 0.
    const Money cost = received ? m_stock->receiptUnitCost(proNo, lot) : buyPrice;
    return cost < Money() ? Money() : cost;
}

Money SalesDocumentSession::unitPriceFor(const SalesProduct &product, const QString &lot, Money quantity,
                                         const QString &grade)
{
    // A product with no pricing record is priced at 0.
    std::optional<PriceProduct> pp = PriceProduct::load(m_db, product.proNo);
    if (!pp)
        return Money();
    if (product.cutStock == QLatin1String("1")) {
        // A stock-tracked product sells at the prices its receipt of that lot carried.
        QSqlQuery q = lot.isEmpty()
                          ? m_db.exec(QStringLiteral(
                                          "SELECT pro_sprice, pro_sp2, pro_sp3, pro_sp4, pro_sp5 FROM order1"
                                          " WHERE pro_no = :p AND COALESCE(attrib,'') = '' ORDER BY auto DESC LIMIT 1"),
                                      {{QStringLiteral("p"), product.proNo}})
                          : m_db.exec(QStringLiteral("SELECT pro_sprice, pro_sp2, pro_sp3, pro_sp4, pro_sp5 FROM order1"
                                                     " WHERE pro_no = :p AND attrib = :l ORDER BY auto LIMIT 1"),
                                      {{QStringLiteral("p"), product.proNo}, {QStringLiteral("l"), lot}});
        // A receipt written without selling prices leaves the product's own.
        if (q.next() && q.value(0).toDouble() > 0) {
            for (int i = 0; i < 5; ++i)
                pp->prices[size_t(i)] = Money::fromDouble(q.value(i).toDouble());
        }
    }
    // The pricing scale picks the unit price from the quantity, the customer's group and the
    // thresholds loaded by reloadSettings.
    return Pricing::EntryUnitPrice(*pp, quantity, grade, m_thresholds);
}

SalesLineDraft SalesDocumentSession::draftFor(const SalesProduct &p, const SalesHeader &header, Money customerDiscount)
{
    SalesLineDraft d;
    d.proNo = p.proNo;
    d.proName = p.name;
    d.proMix = p.proMix;
    // A new draft starts with the product's default lot and reads its balance on the OnHand basis
    // until pickLot changes it.
    d.attrib = p.lotDefault;
    d.unit = p.unit;
    d.cutStock = p.cutStock;
    d.warnTerm = p.warnTerm;
    d.taxRate = p.taxRate;
    d.basis = SaleBasis::OnHand;
    d.sPrice = costOf(p.proNo, d.attrib, p.buyPrice);
    // A fresh draft's quantity text does not parse as a number, so the price is taken for 1 unit
    // (Money::Scale units).
    const Money qty = Money::fromText(d.quantityText).value_or(Money::fromUnits(Money::Scale));
    // The price is rounded to two decimals before it becomes text, the form acceptLine parses
    // back.
    d.priceText = unitPriceFor(p, d.attrib, qty, header.customer.group).round2().toString();
    d.discountText = customerDiscount.toString();
    return d;
}

SalesDocumentSession::LabelDraft SalesDocumentSession::labelDraft(const QString &scanned, const SalesHeader &header,
                                                                  Money customerDiscount)
{
    LabelDraft out;
    // The label rules are read from the database once and kept for later scans; an empty rule set
    // returns the default result untouched.
    if (!m_scaleRules)
        m_scaleRules = ScaleLabel::stored(m_db);
    if (m_scaleRules->isEmpty())
        return out;
    const ScaleLabel::Reading reading =
        ScaleLabel::read(CleanSearchText(scanned).trimmed(), *m_scaleRules,
                         [this, &out](const QString &code) -> std::optional<std::pair<QString, Money>> {
                             out.product = findProduct(LookUp::Code, code);
                             if (!out.product)
                                 return std::nullopt;
                             return std::pair{out.product->proNo, out.product->ownPrices[0]};
                         });
    out.status = reading.status;
    // Any outcome other than Read drops the product the callback may have found and returns the
    // reader's message.
    if (reading.status != ScaleLabel::Reading::Status::Read) {
        out.product.reset();
        out.message = ScaleLabel::message(reading);
        return out;
    }
    out.draft = draftFor(*out.product, header, customerDiscount);
    out.draft.quantityText = reading.quantity.toString();
    // A price label supplies its own unit price; any other kind is priced like a typed line, for
    // the label's quantity.
    const Money unitPrice = reading.decoded.kind == ScaleRule::Kind::Price
                                ? reading.unitPrice
                                : unitPriceFor(*out.product, out.draft.attrib, reading.quantity, header.customer.group);
    out.draft.priceText = unitPrice.round2().toString();
    out.draft.proName = ScaleLabel::nameWithNote(out.product->name, reading.note);
    return out;
}

SalesLineDraft SalesDocumentSession::draftOf(const SalesLine &line)
{
    SalesLineDraft d;
    // A positive editAuto makes acceptLine update that line instead of inserting a new one.
    d.editAuto = line.lineAuto;
    // A line with no product code can only be edited as free text.
    d.freeText = line.proNo.isEmpty();
    d.proNo = line.proNo;
    d.proName = line.proName;
    d.proMix = line.proMix;
    d.attrib = line.attrib; // the line keeps its own lot
    d.attrib2 = line.attrib2;
    d.unit = line.unit;
    d.cutStock = line.cutStock;
    d.taxRate = line.taxRate;
    d.sPrice = line.sPrice;
    d.quantityText = line.quantity.toString();
    d.priceText = line.unitPrice.toString();
    d.discountText = line.discount.toString();
    d.basis = SaleBasis::OnHand;
    // The warranty term is not stored on the line, so it is read again from the product, if the
    // product still exists.
    if (auto p = findProduct(LookUp::Code, line.proNo))
        d.warnTerm = p->warnTerm;
    return d;
}

SalesLineDraft SalesDocumentSession::freeDraft()
{
    SalesLineDraft d;
    d.freeText = true;
    // A free line starts at a 7 % tax rate.
    d.taxRate = Money::fromUnits(7 * Money::Scale);
    return d;
}

Money SalesDocumentSession::balanceOf(const SalesLineDraft &draft)
{
    // A free line or one without a product has no balance, and shows 0.
    if (draft.freeText || draft.proNo.isEmpty())
        return Money();
    // A draft whose lot was picked shows the balance of that lot; otherwise it shows the product's
    // quantity on hand for the draft's lot.
    return draft.basis == SaleBasis::LotBalance ? m_stock->lotBalance(draft.proNo, draft.attrib)
                                                : m_stock->onHand(draft.proNo, draft.attrib);
}

QStringList SalesDocumentSession::lots(const QString &proNo)
{
    return m_stock->lotList(proNo);
}

void SalesDocumentSession::pickLot(SalesLineDraft &draft, const QString &lot, Money buyPrice)
{
    // Picking a lot also switches the draft to the lot's balance and recosts it from that lot's
    // receipt.
    draft.attrib = lot.trimmed();
    draft.basis = SaleBasis::LotBalance;
    draft.sPrice = costOf(draft.proNo, draft.attrib, buyPrice);
}

QList<Money> SalesDocumentSession::oldPrices(const QString &proNo, const QString &custNo)
{
    // Each unit price appears once, in the order the customer was first charged it for that
    // product.
    QList<Money> out;
    QSqlQuery q =
        m_db.exec(QStringLiteral("SELECT unit_price FROM invoice1 WHERE pro_no = :p AND cust_no = :c ORDER BY auto"),
                  {{QStringLiteral("p"), proNo}, {QStringLiteral("c"), custNo}});
    while (q.next()) {
        const Money m = Money::fromDouble(q.value(0).toDouble());
        if (!out.contains(m))
            out << m;
    }
    return out;
}

void SalesDocumentSession::writeTotals(const QString &number, const BillTotals &t, Money afterDiscount)
{
    // Writes only the five total columns; the rest of the header is left as it is.
    m_db.exec(
        QStringLiteral("UPDATE invoice SET total = :t, discount = :d, after_discount = :a, tax = :x, sum_total = :s"
                       " WHERE inv_no = :n"),
        {{QStringLiteral("t"), t.total.toDouble()},
         {QStringLiteral("d"), t.discount.toDouble()},
         {QStringLiteral("a"), afterDiscount.toDouble()},
         {QStringLiteral("x"), t.tax.toDouble()},
         {QStringLiteral("s"), t.sumTotal.toDouble()},
         {QStringLiteral("n"), number}});
}

// Writes one line and rewrites the header totals in one transaction. The input checks run in a
// fixed order, and each returns before anything is written. Editing keeps the line's product and
// its billing columns.
SalesDocumentSession::LineResult SalesDocumentSession::acceptLine(const SalesHeader &header,
                                                                  const SalesLineDraft &draft, const QDate &today)
{
    LineResult r;
    // A header that was never saved has no number to hang lines on.
    if (!header.stored || header.invNo.isEmpty()) {
        r.status = LineStatus::NotStored;
        return r;
    }
    const bool freeLine = draft.proNo.trimmed().isEmpty();
    // A line without a product code needs both the free-text flag and a name.
    if (freeLine && (!draft.freeText || draft.proName.trimmed().isEmpty())) {
        r.status = LineStatus::NoProduct;
        return r;
    }
    const std::optional<Money> qty = Money::fromText(draft.quantityText);
    const std::optional<Money> price = Money::fromText(draft.priceText);
    // A blank discount counts as 0; the quantity and the price must both parse.
    const std::optional<Money> discount = typed(draft.discountText);
    if (!qty || !price || !discount) {
        r.status = LineStatus::NotNumber;
        return r;
    }
    if (*qty <= Money()) {
        r.status = LineStatus::BadQuantity;
        return r;
    }
    if (*price < Money()) {
        r.status = LineStatus::BadPrice;
        return r;
    }
    // The discount is a percentage, 0 to 100 inclusive.
    if (*discount < Money() || *discount > kHundred) {
        r.status = LineStatus::BadDiscount;
        return r;
    }
    // A value beyond the bound is never written: the line could not be read back, nor added up.
    auto tooLarge = [&r](AmountLimit::Field field) {
        r.status = LineStatus::TooLarge;
        r.field = field;
        return r;
    };
    if (!AmountLimit::fits(*qty))
        return tooLarge(AmountLimit::Field::Quantity);
    if (!AmountLimit::fits(*price))
        return tooLarge(AmountLimit::Field::UnitPrice);
    // The product of quantity and price is bounded too, since each can fit alone while their
    // product does not.
    if (!AmountLimit::product(*qty, *price))
        return tooLarge(AmountLimit::Field::QuantityTimesPrice);

    SaleLineValues v;
    v.invNo = notNull(header.invNo);
    v.ofNo = notNull(AppContext::instance().officeNo);
    // The date, time and customer come from the stored header row, not from edited fields; save
    // copies any later change onto the lines.
    v.invDate = notNull(text(header.row, "INV_DATE"));
    v.invTime = notNull(text(header.row, "INV_TIME"));
    v.custNo = notNull(text(header.row, "CUST_NO"));
    // A free line is written with an empty product code, never the typed one.
    v.proNo = notNull(freeLine ? QString() : draft.proNo.trimmed());
    // The name is cut to 50 characters and the second attribute to 40.
    v.proName = notNull(draft.proName.trimmed().left(50));
    v.proMix = notNull(draft.proMix);
    v.attrib = notNull(draft.attrib.trimmed());
    v.attrib2 = notNull(draft.attrib2.left(40));
    v.proQty = *qty;
    v.proUnit = notNull(draft.unit);
    v.unitPrice = *price;
    v.earn = 1;
    const QString todayThai = DateToThaiText(today);
    // The warranty date is today in Thai text, or the end of the warranty term counted from today
    // when the product has one.
    v.warnDate = notNull(freeLine || draft.warnTerm.isEmpty() ? todayThai : WarrantyEndDate(todayThai, draft.warnTerm));
    v.discount = *discount;
    v.vStatus = notNull(m_typeVat);
    // The line's amounts depend on the kind and the VAT type; they are bounded again because VAT
    // can raise the total above the bounded product.
    const Pricing::Amounts a = Pricing::LineAmounts(*price, *qty, *discount, draft.taxRate, m_kind, m_typeVat);
    if (!AmountLimit::fits(a.price) || !AmountLimit::fits(a.total))
        return tooLarge(AmountLimit::Field::QuantityTimesPrice);
    v.price = a.price;
    v.tax = a.tax;
    v.total = a.total;
    // A negative cost is stored as 0.
    v.sPrice = draft.sPrice < Money() ? Money() : draft.sPrice;
    v.taxRate = draft.taxRate;
    v.cutStock = notNull(freeLine ? QString() : draft.cutStock);

    try {
        Transaction tx(m_db);
        SalePostOutcome posted;
        if (draft.editAuto > 0) {
            // A credit note took back from these lines: they stay as they were sold.
            if (refusedForCreditNotes(header.invNo, LineStatus::LinesCredited, r))
                return r;
            // The line must still exist and belong to this document; a line that is gone is
            // reported as LineGone.
            QSqlQuery q = m_db.exec(
                QStringLiteral("SELECT pro_no, fg_bill, p_bill FROM invoice1 WHERE auto = :a AND inv_no = :n"),
                {{QStringLiteral("a"), draft.editAuto}, {QStringLiteral("n"), header.invNo}});
            if (!q.next()) {
                r.status = LineStatus::LineGone;
                return r;
            }
            // The stored product code is compared without regard to case; a free line's empty code
            // must stay empty.
            if (q.value(0).toString().trimmed().compare(v.proNo, Qt::CaseInsensitive) != 0) {
                r.status = LineStatus::ProductChanged;
                return r;
            }
            // These come from the stored line, so an edit keeps the line's billing columns.
            v.fgBill = q.value(1).toInt();
            v.pBill = notNull(q.value(2).toString());
            posted = StockPosting::updateSaleLineGuarded(m_db, draft.editAuto, v, draft.basis);
            // A successful posting that names no line means the line vanished between the read and
            // the update.
            if (posted.ok() && posted.lineAuto == 0) {
                r.status = LineStatus::LineGone;
                return r;
            }
        } else {
            posted = StockPosting::insertSaleLineGuarded(*m_stock, v, draft.basis);
        }
        // A refused posting reports the quantity the stock could give.
        if (!posted.ok()) {
            r.status = LineStatus::StockShort;
            r.available = posted.refused->available;
            return r;
        }
        // The bill discount is read from the stored header, not from the caller's header, so the
        // totals match what is saved.
        const Money billDiscount =
            Money::fromDouble(m_db.scalar(QStringLiteral("SELECT discount FROM invoice WHERE inv_no = :n"),
                                          {{QStringLiteral("n"), header.invNo}})
                                  .toDouble());
        const BillTotals t = totalsOf(header.invNo, billDiscount);
        // Returns before commit, so the line just written is not committed.
        if (m_kind == 1 && t.discount > t.total) {
            r.status = LineStatus::DiscountOverTotal;
            return r;
        }
        if (!AmountLimit::fits(t.total) || !AmountLimit::fits(t.sumTotal))
            return tooLarge(AmountLimit::Field::Total);
        // A line was just written, so the document has lines and the after-discount column is
        // filled.
        writeTotals(header.invNo, t, afterDiscountOf(t, true));
        tx.commit();
        r.lineAuto = posted.lineAuto;
    } catch (const DbError &e) {
        r.status = e.busy ? LineStatus::Busy : LineStatus::Failed;
        r.error = e.message;
        return r;
    } catch (const MoneyOverflow &) {
        // Stored lines whose sum leaves what an amount holds.
        return tooLarge(AmountLimit::Field::Total);
    }
    r.status = LineStatus::Written;
    return r;
}

SalesDocumentSession::LineResult SalesDocumentSession::deleteLine(const SalesHeader &header, qint64 lineAuto)
{
    LineResult r;
    try {
        Transaction tx(m_db);
        // Refused before any delete, under the numbering lock, while any credit note refers to the
        // document.
        if (refusedForCreditNotes(header.invNo, LineStatus::LinesCredited, r))
            return r;
        QSqlQuery q = m_db.exec(QStringLiteral("DELETE FROM invoice1 WHERE auto = :a AND inv_no = :n"),
                                {{QStringLiteral("a"), lineAuto}, {QStringLiteral("n"), header.invNo}});
        // No row deleted means the line is gone or belongs to another document.
        if (q.numRowsAffected() <= 0) {
            r.status = LineStatus::LineGone;
            return r;
        }
        const Money billDiscount =
            Money::fromDouble(m_db.scalar(QStringLiteral("SELECT discount FROM invoice WHERE inv_no = :n"),
                                          {{QStringLiteral("n"), header.invNo}})
                                  .toDouble());
        // Counted after the delete: removing the last line sets the after-discount to 0 and skips
        // the discount check.
        const bool hasLines = !BillTotals::storedLines(m_db, m_kind, header.invNo).isEmpty();
        const BillTotals t = totalsOf(header.invNo, billDiscount);
        if (m_kind == 1 && hasLines && t.discount > t.total) {
            r.status = LineStatus::DiscountOverTotal;
            return r;
        }
        writeTotals(header.invNo, t, afterDiscountOf(t, hasLines));
        tx.commit();
    } catch (const DbError &e) {
        r.status = e.busy ? LineStatus::Busy : LineStatus::Failed;
        r.error = e.message;
        return r;
    }
    r.status = LineStatus::Written;
    return r;
}

QString SalesDocumentSession::message(const LineResult &r)
{
    switch (r.status) {
    case LineStatus::Written:
        return QString();
    case LineStatus::NoProduct:
        return Lang::pick(QStringLiteral("ยังไม่ได้ใส่รายการสินค้า...."), QStringLiteral("No product data...."),
                          QStringLiteral("ຍັງບໍ່ໄດ້ໃສ່ລາຍການສິນຄ້າ...."));
    case LineStatus::NotNumber:
        return Lang::pick(QStringLiteral("ตัวเลข...ไม่ถูกต้อง "), QStringLiteral("Number incorrect... "),
                          QStringLiteral("ຕົວເລກ...ບໍ່ຖືກຕ້ອງ "));
    case LineStatus::BadQuantity:
        return Lang::pick(QStringLiteral("จำนวน ต้องมากกว่า 0 ..."), QStringLiteral("The quantity must be above 0 ..."),
                          QStringLiteral("ຈຳນວນ ຕ້ອງຫຼາຍກວ່າ 0 ..."));
    case LineStatus::BadPrice:
        return Lang::pick(QStringLiteral("ราคา/หน่วย ติดลบไม่ได้ ..."),
                          QStringLiteral("The unit price cannot be negative ..."),
                          QStringLiteral("ລາຄາ/ໜ່ວຍ ຕິດລົບບໍ່ໄດ້ ..."));
    case LineStatus::BadDiscount:
        return Lang::pick(QStringLiteral("ลด % ต้องอยู่ระหว่าง 0 ถึง 100 ..."),
                          QStringLiteral("The discount must be 0 to 100 % ..."),
                          QStringLiteral("ຫຼຸດ % ຕ້ອງຢູ່ລະຫວ່າງ 0 ຫາ 100 ..."));
    case LineStatus::TooLarge:
        return AmountLimit::message(r.field);
    case LineStatus::StockShort:
        return Lang::pick(QStringLiteral("จำนวนไม่พอ..."), QStringLiteral("Quantity not enough..."),
                          QStringLiteral("ຈຳນວນບໍ່ພໍ..."));
    case LineStatus::ProductChanged:
        return changeProductMessage();
    case LineStatus::NotStored:
        return saveHintMessage();
    case LineStatus::LineGone:
        return Lang::pick(QStringLiteral("ไม่สามารถดำเนินการได้...กดแก้ไช แล้วทำรายการนี้ใหม่..."),
                          QStringLiteral("Not Complete ... Try again."),
                          QStringLiteral("ບໍ່ສາມາດດຳເນີນການໄດ້... ລອງໃໝ່ອີກຄັ້ງ..."));
    case LineStatus::DiscountOverTotal:
        return messages(SaveStatus::DiscountOverTotal).value(0);
    case LineStatus::HasCreditNotes:
        // The credit notes found by refusedForCreditNotes are named in the message.
        return CreditNoteLinks::deleteRefusedMessage(AppContext::instance().screenLanguage, r.creditNotes);
    case LineStatus::LinesCredited:
        return CreditNoteLinks::linesRefusedMessage(AppContext::instance().screenLanguage, r.creditNotes);
    case LineStatus::Busy:
    case LineStatus::Failed:
        break;
    }
    // Busy and Failed share the lock message; the stored error text is not shown.
    return Database::lockMessage();
}

bool SalesDocumentSession::refusedForCreditNotes(const QString &number, LineStatus status, LineResult &r)
{
    // Credit notes are written under the same lock: none can come between the check and the
    // change.
    m_db.dialect().lockNumbering(m_db);
    // The list is kept in the result so that message() can name the credit notes.
    r.creditNotes = CreditNoteLinks::notesOf(m_db, number);
    if (r.creditNotes.isEmpty())
        return false;
    // The caller chooses the status: HasCreditNotes for a whole document, LinesCredited for its
    // lines.
    r.status = status;
    return true;
}

SalesDocumentSession::LineResult SalesDocumentSession::deleteDocument(const QString &number)
{
    LineResult r;
    try {
        Transaction tx(m_db);
        if (refusedForCreditNotes(number, LineStatus::HasCreditNotes, r))
            return r;
        // The lines go before the header; a missing header then means nothing matched the number,
        // and returns before commit.
        m_db.exec(QStringLiteral("DELETE FROM invoice1 WHERE inv_no = :n"), {{QStringLiteral("n"), number}});
        QSqlQuery q =
            m_db.exec(QStringLiteral("DELETE FROM invoice WHERE inv_no = :n"), {{QStringLiteral("n"), number}});
        if (q.numRowsAffected() <= 0) {
            r.status = LineStatus::LineGone;
            return r;
        }
        // The series is rebuilt from what is stored, in the same transaction.
        NumberSeries::rebuildAfterDelete(m_db);
        tx.commit();
    } catch (const DbError &e) {
        r.status = e.busy ? LineStatus::Busy : LineStatus::Failed;
        r.error = e.message;
        return r;
    }
    r.status = LineStatus::Written;
    return r;
}

// --- search ----------------------------------------------------------------------------------

QList<QVariantMap> SalesDocumentSession::search(int choice, const QString &t, bool all)
{
    // The choice is clamped to 0–4, so any value above 4 sorts and searches by sum_total and any
    // value below 0 by inv_no.
    static const char *const columns[] = {"inv_no", "cust_name", "inv_date", "inv_time", "sum_total"};
    const QString column = QLatin1String(columns[qBound(0, choice, 4)]);
    const QString select = QStringLiteral("SELECT inv_no, cust_name, inv_date, inv_time, sum_total FROM invoice"
                                          " WHERE substr(inv_no,1,:hl) = :head");
    QVariantMap binds{{QStringLiteral("hl"), qlonglong(m_head.size())}, {QStringLiteral("head"), m_head}};
    const QString value = CleanSearchText(t).trimmed();
    // With all set, the typed text is ignored and every document of the series comes back, sorted
    // by the chosen column and then by number.
    if (all)
        return rowsOf(m_db.exec(select + QStringLiteral(" ORDER BY ") + column + QStringLiteral(", inv_no"), binds));
    QString where;
    switch (qBound(0, choice, 4)) {
    case 1:
        where =
            QStringLiteral(" AND ") + m_db.dialect().likeInsensitive(QStringLiteral("cust_name"), QStringLiteral(":p"));
        // A customer name matches anywhere in the name and without regard to case.
        binds.insert(QStringLiteral("p"), SqlDialect::likePattern(value, SqlDialect::Match::Contains));
        break;
    case 4: {
        // An amount that cannot be read returns no rows; one that can must equal sum_total
        // exactly.
        const std::optional<Money> amount = Money::fromText(value);
        if (!amount)
            return {};
        where = QStringLiteral(" AND sum_total = :v");
        binds.insert(QStringLiteral("v"), amount->toDouble());
        break;
    }
    default:
        where = QStringLiteral(" AND substr(") + column + QStringLiteral(",1,:n) = :v");
        binds.insert(QStringLiteral("n"), qlonglong(value.size()));
        binds.insert(QStringLiteral("v"), value);
        break;
    }
    return rowsOf(
        m_db.exec(select + where + QStringLiteral(" ORDER BY ") + column + QStringLiteral(", inv_no"), binds));
}

// --- the line sink ---------------------------------------------------------------------------

QString SalesDocumentSession::documentNumber() const
{
    // Empty unless the open document has been saved.
    return m_open && m_open->stored ? m_open->invNo : QString();
}

SalesLineAdded SalesDocumentSession::addProductLine(const QString &proNo, Money quantity, const QString &lot)
{
    SalesLineAdded out;
    // Lines go only to an open, saved document.
    if (!m_open || !m_open->stored) {
        out.status = SalesLineAdded::Status::NoDocument;
        return out;
    }
    try {
        const std::optional<SalesProduct> p = findProduct(LookUp::Code, proNo);
        if (!p) {
            out.status = SalesLineAdded::Status::NotFound;
            return out;
        }
        SalesLineDraft d = draftFor(*p, *m_open, m_open->customer.discount);
        if (!lot.trimmed().isEmpty())
            pickLot(d, lot, p->buyPrice);
        d.quantityText = quantity.toString();
        // Priced again for the actual quantity and the chosen lot, since draftFor priced the
        // default lot at 1 unit.
        d.priceText = unitPriceFor(*p, d.attrib, quantity, m_open->customer.group).round2().toString();
        // The warranty date counts from today's date.
        const LineResult r = acceptLine(*m_open, d, QDate::currentDate());
        switch (r.status) {
        case LineStatus::Written:
            out.status = SalesLineAdded::Status::Written;
            break;
        case LineStatus::BadQuantity:
        // An unreadable quantity counts as a bad quantity to the caller.
        case LineStatus::NotNumber:
            out.status = SalesLineAdded::Status::BadQuantity;
            break;
        case LineStatus::StockShort:
            out.status = SalesLineAdded::Status::StockShort;
            out.available = r.available;
            break;
        case LineStatus::DiscountOverTotal:
            out.status = SalesLineAdded::Status::DiscountOverTotal;
            break;
        case LineStatus::TooLarge:
            out.status = SalesLineAdded::Status::TooLarge;
            out.error = message(r);
            break;
        // Every other status, including a refusal for credit notes, reaches the caller as Failed
        // with the line result's error text.
        default:
            out.status = SalesLineAdded::Status::Failed;
            out.error = r.error;
            break;
        }
    } catch (const DbError &e) {
        out.status = SalesLineAdded::Status::Failed;
        out.error = e.message;
    }
    return out;
}

QString SalesDocumentSession::message(const SalesLineAdded &added) const
{
    switch (added.status) {
    case SalesLineAdded::Status::Written:
        return QString();
    case SalesLineAdded::Status::NoDocument:
        return saveHintMessage();
    case SalesLineAdded::Status::NotFound:
        return productNotFoundMessage();
    case SalesLineAdded::Status::BadQuantity:
        // A line result carrying only the status reuses the texts of message(LineResult).
        return message(LineResult{LineStatus::BadQuantity, {}, 0, {}});
    case SalesLineAdded::Status::StockShort:
        return message(LineResult{LineStatus::StockShort, {}, 0, {}});
    case SalesLineAdded::Status::DiscountOverTotal:
        return messages(SaveStatus::DiscountOverTotal).value(0);
    case SalesLineAdded::Status::TooLarge:
        // An empty error text falls back to the message that names the total.
        return added.error.isEmpty() ? AmountLimit::message(AmountLimit::Field::Total) : added.error;
    case SalesLineAdded::Status::Failed:
        break;
    }
    return Database::lockMessage();
}

// --- texts -----------------------------------------------------------------------------------

QString SalesDocumentSession::dataErrorMessage()
{
    // The same text is given in every screen language.
    return QStringLiteral("Data Error...");
}

QString SalesDocumentSession::notFoundCustomerMessage()
{
    // Each text below picks one of its three versions by the screen language.
    return Lang::pick(QStringLiteral("ไม่พบ รหัสลูกค้านี้.."), QStringLiteral("Customer code not found.."),
                      QStringLiteral("ບໍ່ພົບ ລະຫັດລູກຄ້ານີ້.."));
}

QString SalesDocumentSession::notFoundPhoneMessage()
{
    return Lang::pick(QStringLiteral("ไม่พบ หมายเลชนี้.."), QStringLiteral("Telephone number not found.."),
                      QStringLiteral("ບໍ່ພົບ ໝາຍເລກນີ້.."));
}

QString SalesDocumentSession::productNotFoundMessage()
{
    return Lang::pick(QStringLiteral(" ไม่พบรายการนี้ .."), QStringLiteral(" Not Found .."),
                      QStringLiteral(" ບໍ່ພົບລາຍການນີ້ .."));
}

QString SalesDocumentSession::changeProductMessage()
{
    return Lang::pick(
        QStringLiteral("การแก้ไข ไม่สามารถเปลี่ยนเป็นสินค้าอื่นได้...\nถ้าต้องการเปลี่ยน ต้องลบรายการนี้ก่อน แล้วเพิ่มใหม่"),
        QStringLiteral("An edited line cannot change its product...\nDelete the line first, then add a new one"),
        QStringLiteral("ການແກ້ໄຂ ບໍ່ສາມາດປ່ຽນເປັນສິນຄ້າອື່ນໄດ້...\nຖ້າຕ້ອງການປ່ຽນ ຕ້ອງລົບລາຍການນີ້ກ່ອນ ແລ້ວເພີ່ມໃໝ່"));
}

QString SalesDocumentSession::noLineToEditMessage()
{
    return Lang::pick(QStringLiteral("ไม่มีรายการแก้ไข..."), QStringLiteral("No Data..."),
                      QStringLiteral("ບໍ່ມີລາຍການແກ້ໄຂ..."));
}

QString SalesDocumentSession::noLineToDeleteMessage()
{
    return Lang::pick(QStringLiteral("ไม่มีรายการลบ..."), QStringLiteral("No Data..."), QStringLiteral("ບໍ່ມີລາຍການລົບ..."));
}

QString SalesDocumentSession::freeLineNotEditableMessage()
{
    return Lang::pick(QStringLiteral("รายการนี้ไม่สามารถแก้ไขได้ ต้องลบอกกแล้วเพิ่มใหม่..."),
                      QStringLiteral("This line cannot be edited: delete it and add it again..."),
                      QStringLiteral("ລາຍການນີ້ບໍ່ສາມາດແກ້ໄຂໄດ້ ຕ້ອງລົບອອກແລ້ວເພີ່ມໃໝ່..."));
}

QString SalesDocumentSession::deleteQuestion()
{
    return Lang::pick(QStringLiteral("ต้องการลบข้อมูลนี้ ?"), QStringLiteral("Confirm Delete ?"),
                      QStringLiteral("ຕ້ອງການລົບຂໍ້ມູນນີ້ ?"));
}

QString SalesDocumentSession::deletedMessage()
{
    return Lang::pick(QStringLiteral("ลบรายการแล้ว..."), QStringLiteral("Deleted..."), QStringLiteral("ລົບລາຍການແລ້ວ..."));
}

QString SalesDocumentSession::saveHintMessage()
{
    // Returned when a line is asked for before the document has been saved: NotStored and
    // NoDocument.
    return Lang::pick(
        QStringLiteral("กดปุ่มบันทึก (ด้านบน)  หากต้องการบันทึกข้อมูลบิลใบนี้ หรือ กดปุ่มไม่บีนทึก (ด้านบน)  หากไม่ต้องการบีนทึกบิลใบนี้  ..."),
        QStringLiteral("Click Button Save or Cancel (on top) To Save or Cancel This Bill..."),
        QStringLiteral("ກົດປຸ່ມບັນທຶກ (ດ້ານເທິງ) ຖ້າຕ້ອງການບັນທຶກບິນນີ້ ຫຼື ກົດປຸ່ມບໍ່ບັນທຶກ (ດ້ານເທິງ) ຖ້າບໍ່ຕ້ອງການ ..."));
}

QString SalesDocumentSession::addProductHintMessage()
{
    return Lang::pick(QStringLiteral("กดปุ่มเพิ่มสินค้า (ด้านขวา)  หากต้องการเพิ่มสินค้าให้กับบิลใบนี้..."),
                      QStringLiteral("Click Button Add Product (on right) To add Product in Bill..."),
                      QStringLiteral("ກົດປຸ່ມເພີ່ມສິນຄ້າ (ດ້ານຂວາ) ຖ້າຕ້ອງການເພີ່ມສິນຄ້າໃຫ້ບິນນີ້..."));
}

QString SalesDocumentSession::deleteDocumentQuestion()
{
    // Asks before the whole document is deleted, as against deleteQuestion, which is asked before
    // deleting data.
    return Lang::pick(QStringLiteral("ต้องการลบเอกสารนี้ทั้งใบ ?"), QStringLiteral("Delete this whole document ?"),
                      QStringLiteral("ຕ້ອງການລົບເອກະສານນີ້ທັງໃບ ?"));
}
