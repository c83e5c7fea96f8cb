/*
 * Builds the credit-term lists from the program's payment-term tables and checks, stores and
 * locates credit texts against them. Thai screens get a Thai list with an altered second entry and
 * an extra "M". position searches that list first, then the English labels.
 */
#include "registers/CreditTerms.h"

#include "core/DateRoutines.h"

namespace CreditTerms {

QStringList thaiEntries()
{
    // The program's one payment-term table, as the Thai list shows it.
    QStringList entries = PaymentTermLabelsThai();
    entries[1] = QStringLiteral("1 ว. ");
    entries << QStringLiteral("M");
    return entries;
}

QStringList listFor(const QString &language)
{
    if (language == QLatin1String("1"))
        return PaymentTermLabelsEnglish();
    if (language == QLatin1String("2"))
        return PaymentTermLabelsThai();
    // Any language other than "1" and "2" is treated as Thai.
    return thaiEntries();
}

bool accepted(const QString &language, const QString &text)
{
    const QString t = text.trimmed();
    if (language != QLatin1String("1") && language != QLatin1String("2"))
        return !t.isEmpty();
    return PaymentTermLabelsThai().contains(t) || PaymentTermLabelsEnglish().contains(t);
}

QString stored(const QString &text)
{
    return text.trimmed();
}

int position(const QString &text)
{
    const QString t = text.trimmed();
    const QStringList thai = thaiEntries();
    for (int i = 0; i < thai.size(); ++i) {
        if (thai.at(i).trimmed() == t)
            return i;
    }
    // Not in the Thai list: the index of the English label, or -1 when it is none.
    return int(PaymentTermLabelsEnglish().indexOf(t));
}

} // namespace CreditTerms
