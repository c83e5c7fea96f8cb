#include "registers/CreditTerms.h"

#include "core/DateRoutines.h"

namespace CreditTerms {

QStringList thaiEntries()
{
    return {QStringLiteral("สด"),     QStringLiteral("1 ว. "),  QStringLiteral("3 ว."),   QStringLiteral("7 ว."),
            QStringLiteral("15 ว."),  QStringLiteral("30 ว."),  QStringLiteral("45 ว."),  QStringLiteral("60 ว."),
            QStringLiteral("90 ว."),  QStringLiteral("120 ว."), QStringLiteral("150 ว."), QStringLiteral("180 ว."),
            QStringLiteral("210 ว."), QStringLiteral("270 ว."), QStringLiteral("300 ว."), QStringLiteral("330 ว."),
            QStringLiteral("365 ว."), QStringLiteral("0 ด."),   QStringLiteral("1 ด."),   QStringLiteral("2 ด."),
            QStringLiteral("3 ด."),   QStringLiteral("4 ด."),   QStringLiteral("5 ด."),   QStringLiteral("6 ด."),
            QStringLiteral("M")};
}

QStringList listFor(const QString &language)
{
    if (language == QLatin1String("1"))
        return PaymentTermLabelsEnglish();
    if (language == QLatin1String("2"))
        return PaymentTermLabelsThai();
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
    return int(PaymentTermLabelsEnglish().indexOf(t));
}

} // namespace CreditTerms
