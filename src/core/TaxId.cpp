/*
 * Checks Thai 13-digit tax numbers by their weighted check digit and turns office codes into the
 * head-office or branch words of a tax invoice. valid builds on checkDigit, and branchWords builds
 * on branchNumber.
 */
#include "core/TaxId.h"

namespace TaxId {

namespace {

bool asciiDigits(const QString &text)
{
    for (const QChar c : text) {
        // Only '0' to '9' pass, so Thai or full-width digits fail; an empty text also fails.
        if (c < u'0' || c > u'9')
            return false;
    }
    return !text.isEmpty();
}

} // namespace

int checkDigit(const QString &firstTwelve)
{
    if (firstTwelve.size() != 12 || !asciiDigits(firstTwelve))
        return -1;
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (firstTwelve.at(i).unicode() - u'0') * (13 - i);
    return (11 - sum % 11) % 10;
}

bool valid(const QString &taxId)
{
    if (taxId.size() != 13 || !asciiDigits(taxId))
        return false;
    return checkDigit(taxId.left(12)) == taxId.at(12).unicode() - u'0';
}

QString branchNumber(const QString &code)
{
    const QString c = code.trimmed();
    // A code of six or more digits, such as "000000", is no branch number, so branchWords gives it
    // back as typed.
    if (c.size() > 5 || !asciiDigits(c))
        return QString();
    return c.rightJustified(5, QLatin1Char('0'));
}

QString headOfficeWords()
{
    return QStringLiteral("สำนักงานใหญ่");
}

QString branchWords(const QString &code)
{
    const QString c = code.trimmed();
    const QString number = branchNumber(c);
    if (number.isEmpty())
        return c;
    if (number == QLatin1String("00000"))
        return headOfficeWords();
    return QStringLiteral("สาขาที่ ") + number;
}

} // namespace TaxId
