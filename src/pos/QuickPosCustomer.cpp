/*
 * Looks up a counter customer by code or by telephone in the customer table and builds its address
 * and contact texts. find treats text longer than eight characters as a telephone number and
 * anything else as a customer code. Both lookups go through one query that reads a single row,
 * with the value cleaned by CleanSearchText and bound.
 */
#include "QuickPosCustomer.h"

#include "core/Database.h"
#include "core/TextRoutines.h"

#include <QSqlQuery>

namespace {

std::optional<QuickPosCustomer> findBy(Database &db, const char *column, const QString &value)
{
    // `column` is one of two fixed names; the value is bound.
    QSqlQuery q = db.exec(QStringLiteral("SELECT cust_no, cust_name, cust_group, cust_attn, cust_card, cust_birth,"
                                         " cust_cre, cust_disc, cust_add1, cust_add2, cust_add4, cust_zip,"
                                         " cust_tel, cust_fax FROM customer WHERE %1 = :v LIMIT 1")
                              .arg(QLatin1String(column)),
                          {{QStringLiteral("v"), CleanSearchText(value)}});
    if (!q.next())
        return std::nullopt;
    QuickPosCustomer c;
    int i = 0;
    // text reads the next column in order, so the assignments below must follow the SELECT list;
    // disc is read as a number at its own position.
    auto text = [&q, &i]() { return q.value(i++).toString(); };
    c.custNo = text();
    c.name = text();
    c.group = text();
    c.attn = text();
    c.card = text();
    c.birth = text();
    c.cre = text();
    c.disc = Money::fromDouble(q.value(i++).toDouble());
    c.add1 = text();
    c.add2 = text();
    c.add4 = text();
    c.zip = text();
    c.tel = text();
    c.fax = text();
    return c;
}

} // namespace

QString QuickPosCustomer::addressLine() const
{
    // The two lines are always joined with one space, even when add2 is empty.
    return add1 + QLatin1Char(' ') + add2;
}

QString QuickPosCustomer::contactLine() const
{
    // Telephone and fax are added with their captions only when filled; for example, add4 "X" and
    // tel "021234567" give "X Tel 021234567".
    QString s = add4;
    if (!tel.isEmpty())
        s += QStringLiteral(" Tel ") + tel;
    if (!fax.isEmpty())
        s += QStringLiteral(" fax ") + fax;
    return s;
}

bool QuickPosCustomer::isTelephone(const QString &text)
{
    // For example, "081234567" (nine characters) counts as a telephone, while "C0001" counts as a
    // code.
    return text.size() > 8;
}

std::optional<QuickPosCustomer> QuickPosCustomer::find(Database &db, const QString &text)
{
    return findBy(db, isTelephone(text) ? "cust_tel" : "cust_no", text);
}

std::optional<QuickPosCustomer> QuickPosCustomer::findByCode(Database &db, const QString &custNo)
{
    return findBy(db, "cust_no", custNo);
}
