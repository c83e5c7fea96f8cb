#pragma once

#include "core/Money.h"

#include <QString>
#include <optional>

class Database;

// The customer fields the counter copies when a bill is opened for a customer.
struct QuickPosCustomer
{
    QString custNo;
    QString name;
    QString group; // grade "A" ... "E" (price by grade)
    QString attn; // contact
    QString card;
    QString birth;
    QString cre; // credit days (payment term text)
    Money disc; // discount percent, offered for every line
    QString add1;
    QString add2;
    QString add4;
    QString zip;
    QString tel;
    QString fax;

    // Address lines 1 and 2 joined by a blank.
    QString addressLine() const;
    // Address line 4, then " Tel " + telephone and " fax " + fax when they are present.
    QString contactLine() const;

    // More than 8 characters is a telephone number; anything shorter is a customer code.
    static bool isTelephone(const QString &text);

    // The customer whose code (or telephone, see isTelephone) is `text`. Throws DbError.
    static std::optional<QuickPosCustomer> find(Database &db, const QString &text);
    // By code only.
    static std::optional<QuickPosCustomer> findByCode(Database &db, const QString &custNo);
};
