#pragma once

#include <QString>

// Thai 13-digit tax identification numbers and the head-office / branch words that a tax
// invoice prints beside them.
namespace TaxId {

// Thirteen ASCII digits whose last is the check digit of the first twelve: the twelve digits
// weighted 13 down to 2, summed, check = (11 - sum mod 11) mod 10.
bool valid(const QString &taxId);

// The check digit of twelve ASCII digits; -1 when the text is not twelve digits.
int checkDigit(const QString &firstTwelve);

// The five-digit branch number of an office code of digits ("1" -> "00001"); empty when the
// code is not one to five digits.
QString branchNumber(const QString &code);

// The words for an office code: "สำนักงานใหญ่" for a code of zeros ("000", "00000", "0"),
// "สาขาที่ " and the five-digit branch number for another code of digits. A code that is not
// digits is taken as already written out (a customer's "สาขาบางนา") and given back trimmed;
// an empty code gives an empty text.
QString branchWords(const QString &code);

// Head office words for a code of zeros.
QString headOfficeWords();

} // namespace TaxId
