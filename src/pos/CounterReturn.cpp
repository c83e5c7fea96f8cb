/*
 * Backs the counter's return page. It checks the user's right, loads a paid counter bill with what
 * can still come back, prices the chosen quantities and hands the return to CreditNoteSession to
 * write. load() and dayBills() read the invoice table directly for the paid test and the day's
 * list. goodsValue(), refund() and save() pair quantities with the bill's lines by position, so
 * the list must follow the loaded bill's order. check() repeats save()'s refusals without touching
 * the database, and cashOfDay() totals a day's cash.
 */
#include "pos/CounterReturn.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/Users.h"

#include <QSqlQuery>
#include <algorithm>

namespace {

// The fifth character (index 4) of the number is its kind, and only 1 and 2 pass. A number shorter
// than five characters gives an empty kind and is rejected.
bool counterKind(const QString &number)
{
    const QString kind = number.mid(4, 1);
    return kind == QLatin1String("1") || kind == QLatin1String("2");
}

// The queries match inv_date against this exact text form.
QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

CounterReturn::CounterReturn(Database &db)
    : m_db(db)
{ }

// False without a logged-in name or when that name has no user row; otherwise the user's rights
// decide on right number Right.
bool CounterReturn::allowed(Database &db)
{
    const QString login = AppContext::instance().loginName;
    if (login.isEmpty())
        return false;
    const std::optional<UserRow> user = Users::findByLoginName(db, login);
    return user && user->rights.has(Right);
}

QString CounterReturn::noRightMessage()
{
    return Lang::pick(QStringLiteral("คุณไม่มีสิทธิ์ใช้งานส่วนนี้"), QStringLiteral("You have no right to use this."),
                      QStringLiteral("ທ່ານບໍ່ມີສິດໃຊ້ງານສ່ວນນີ້"));
}

// An unknown kind or an unknown number leaves the default NotFound. A NULL cash column gives
// NotPaid. Otherwise the net is kept, CreditNoteSession loads the lines, and the bill is Loaded
// only if at least one line has more than zero left, else NothingLeft.
CounterReturn::Loaded CounterReturn::load(const QString &billNo)
{
    Loaded out;
    const QString number = billNo.trimmed();
    if (!counterKind(number))
        return out;
    // Only a bill whose cash was taken gives cash back; one still open or held is changed at
    // the counter instead.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT cash, sum_total FROM invoice WHERE inv_no = :no"),
                            {{QStringLiteral("no"), number}});
    if (!q.next())
        return out;
    if (q.value(0).isNull()) {
        out.status = LoadStatus::NotPaid;
        return out;
    }
    out.net = Money::fromDouble(q.value(1).toDouble());
    out.bill = CreditNoteSession(m_db).load(number);
    if (!out.bill) {
        out.status = LoadStatus::NotFound;
        return out;
    }
    bool anyLeft = false;
    for (const CreditableLine &l : out.bill->lines)
        anyLeft = anyLeft || l.left() > Money();
    out.status = anyLeft ? LoadStatus::Loaded : LoadStatus::NothingLeft;
    return out;
}

// Loaded gives no text; every other status names the bill in the screen language.
QString CounterReturn::loadMessage(LoadStatus status, const QString &billNo)
{
    switch (status) {
    case LoadStatus::Loaded:
        return QString();
    case LoadStatus::NotFound:
        return Lang::pick(QStringLiteral("ไม่พบบิลขายเลขที่ %1"), QStringLiteral("No counter bill %1."),
                          QStringLiteral("ບໍ່ພົບບິນຂາຍເລກທີ %1"))
            .arg(billNo);
    case LoadStatus::NotPaid:
        return Lang::pick(QStringLiteral("บิล %1 ยังไม่ได้รับเงิน รับคืนไม่ได้"),
                          QStringLiteral("Bill %1 is not paid yet: nothing can come back."),
                          QStringLiteral("ບິນ %1 ຍັງບໍ່ໄດ້ຮັບເງິນ ຮັບຄືນບໍ່ໄດ້"))
            .arg(billNo);
    case LoadStatus::NothingLeft:
        return Lang::pick(QStringLiteral("สินค้าในบิล %1 รับคืนครบแล้ว"),
                          QStringLiteral("Everything on bill %1 has come back already."),
                          QStringLiteral("ສິນຄ້າໃນບິນ %1 ຮັບຄືນຄົບແລ້ວ"))
            .arg(billNo);
    }
    // Reached only for a value outside the enum.
    return QString();
}

// Lines and quantities are paired by position, and the shorter list ends the loop. Each line's
// value is rounded to two places before it is added: e.g. 2 at 10.00 and 1 at 5.00 give 25.00.
Money CounterReturn::goodsValue(const CreditOriginal &bill, const QList<Money> &quantities)
{
    Money value;
    for (qsizetype i = 0; i < bill.lines.size() && i < quantities.size(); ++i)
        value += (quantities.at(i) * bill.lines.at(i).unitValue).round2();
    return value;
}

// The net is scaled by the goods' share of the bill's total. For example, a total of 200.00, a net
// of 214.00 and goods worth 50.00 give a share of 0.25 and a refund of 53.50. A total of zero or
// less returns zero before any division.
Money CounterReturn::refund(const CreditOriginal &bill, Money net, const QList<Money> &quantities)
{
    if (bill.total <= Money())
        return Money();
    const double share = goodsValue(bill, quantities).toDouble() / bill.total.toDouble();
    return Money::fromDouble(net.toDouble() * share).round2();
}

// Applies the same paid and kind rules as load(), in SQL: substr is 1-based, so position 5 is the
// character that mid(4, 1) reads.
QList<CounterDayBill> CounterReturn::dayBills(const QDate &day)
{
    QList<CounterDayBill> out;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT inv_no, inv_time, cust_name, sum_total FROM invoice "
                                           "WHERE inv_date = :d AND cash IS NOT NULL AND "
                                           "(substr(inv_no, 5, 1) = '1' OR substr(inv_no, 5, 1) = '2') "
                                           "ORDER BY inv_no"),
                            {{QStringLiteral("d"), dayText(day)}});
    while (q.next()) {
        CounterDayBill b;
        b.number = q.value(0).toString().trimmed();
        b.time = q.value(1).toString().trimmed();
        b.customer = q.value(2).toString().trimmed();
        b.net = Money::fromDouble(q.value(3).toDouble());
        out << b;
    }
    return out;
}

// Only lines with a quantity above zero become returns, each taking the product and attrib of the
// bill line at the same position. The cash is marked as paid out, and the date uses the same
// dd/MM/yyyy form that the invoice queries match.
CounterReturn::Outcome CounterReturn::save(const CreditOriginal &bill, const QList<Money> &quantities,
                                           const QString &reason, const QDateTime &now)
{
    CreditRequest request;
    request.original = bill.number;
    for (qsizetype i = 0; i < bill.lines.size() && i < quantities.size(); ++i) {
        if (quantities.at(i) > Money())
            request.returns << CreditReturn{bill.lines.at(i).proNo, bill.lines.at(i).attrib, quantities.at(i)};
    }
    request.reason = reason;
    request.date = now.date().toString(QStringLiteral("dd/MM/yyyy"));
    request.time = now.time().toString(QStringLiteral("HH:mm:ss"));
    request.paidOutInCash = true;
    Outcome out;
    out.result = CreditNoteSession(m_db).save(request);
    out.paidOut = out.result.paidOut;
    return out;
}

// Tests the two refusals in a fixed order: no quantity above zero first, then a reason that is
// blank after trimming.
CreditNoteSession::Status CounterReturn::check(const QList<Money> &quantities, const QString &reason)
{
    const bool any = std::any_of(quantities.cbegin(), quantities.cend(), [](const Money &m) { return m > Money(); });
    if (!any)
        return CreditNoteSession::Status::NothingCredited;
    if (reason.trimmed().isEmpty())
        return CreditNoteSession::Status::NoReason;
    return CreditNoteSession::Status::Saved;
}

// Sums kinds 1, 2 and 9 with cash taken; COALESCE turns a day with no rows into 0 rather than
// NULL.
Money CounterReturn::cashOfDay(Database &db, const QDate &day)
{
    // Paid counter bills count their net; returns paid in cash carry their negative net.
    return Money::fromDouble(db.scalar(QStringLiteral("SELECT COALESCE(SUM(sum_total), 0) FROM invoice "
                                                      "WHERE inv_date = :d AND cash IS NOT NULL AND "
                                                      "substr(inv_no, 5, 1) IN ('1', '2', '9')"),
                                       {{QStringLiteral("d"), dayText(day)}})
                                 .toDouble());
}

QStringList CounterReturn::reasons()
{
    return CreditNoteSession::reasons();
}
