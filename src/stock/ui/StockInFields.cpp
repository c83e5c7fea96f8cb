/*
 * Builds the small widgets the stock-in screens share and turns money amounts into text, either
 * grouped with two decimals for display or in the plain form used for typing.
 */
#include "stock/ui/StockInFields.h"

#include "stock/StockGuard.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace StockInFields {

QLineEdit *edit(const char *name, int maxLength, bool readOnly)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setReadOnly(readOnly);
    return e;
}

QLabel *caption(const QString &text)
{
    auto *l = new QLabel(text);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QString grouped(Money m)
{
    // The C locale omits group separators by default, so resetting its options turns commas back
    // on; e.g. 1234567.891 rounds to 1,234,567.89.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(m.round2().toDouble(), 'f', 2);
}

QString plain(Money m)
{
    return StockGuard::plainNumber(m);
}

} // namespace StockInFields
