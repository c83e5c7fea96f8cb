/*
 * Keeps the number of one held bill in memory and loads a stored bill back from the invoice table
 * with its lines and its customer. hold refuses a second bill or an empty number. resume reads
 * whatever is stored now under the held number. indicator builds the caption shown while a bill is
 * held.
 */
#include "HeldBills.h"

#include "core/Database.h"

#include <QSqlQuery>

bool HeldBills::hold(const QString &billNo)
{
    // Both checks keep at most one bill held; an empty number would also read as nothing held to
    // isHolding.
    if (!m_held.isEmpty() || billNo.isEmpty())
        return false;
    m_held = billNo;
    return true;
}

std::optional<ResumedBill> HeldBills::resume(Database &db) const
{
    if (m_held.isEmpty())
        return std::nullopt;
    return load(db, m_held);
}

std::optional<ResumedBill> HeldBills::load(Database &db, const QString &billNo)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT inv_no, inv_date, cust_no, cust_name, cust_cre, due_date, sum_total,"
                                         " discount, inv_time FROM invoice WHERE inv_no = :b LIMIT 1"),
                          {{QStringLiteral("b"), billNo}});
    if (!q.next())
        return std::nullopt;
    ResumedBill bill;
    bill.invNo = q.value(0).toString();
    bill.invDate = q.value(1).toString();
    bill.custNo = q.value(2).toString();
    bill.custName = q.value(3).toString();
    bill.custCre = q.value(4).toString();
    bill.dueDate = q.value(5).toString();
    bill.sumTotal = Money::fromDouble(q.value(6).toDouble());
    bill.discount = Money::fromDouble(q.value(7).toDouble());
    bill.invTime = q.value(8).toString();
    // The header query is finished before the lines and the customer are read with further queries
    // on the same database.
    q.finish();
    bill.lines = QuickPosLine::load(db, billNo);
    // A customer code with no row leaves customer empty, as ResumedBill allows.
    bill.customer = QuickPosCustomer::findByCode(db, bill.custNo);
    return bill;
}

QString HeldBills::indicator(const QString &heldNumber)
{
    return heldNumber.isEmpty() ? QString() : QStringLiteral("|| ") + heldNumber;
}
