#include "reports/ListingBasics.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "rows/ReportRows.h"

#include <QRegularExpression>
#include <QSet>

namespace ListingBasics {

Money money(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return Money();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return Money();
    return Money::fromDouble(d);
}

Money money2(const QVariant &v)
{
    return money(v).round2();
}

std::optional<QString> timeKey(const QString &typed)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*$"));
    const QRegularExpressionMatch m = re.match(typed);
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt();
    const int mi = m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    if (h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return QStringLiteral("%1:%2:%3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(mi, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}

QString kindDigit(bool sales, const QString &haveVat)
{
    const bool vat = haveVat == QLatin1String("1");
    if (sales)
        return vat ? QStringLiteral("2") : QStringLiteral("1");
    return vat ? QStringLiteral("4") : QStringLiteral("3");
}

QStringList offices(Database &db, const QString &headerTable)
{
    const QString table = headerTable.compare(QLatin1String("order0"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral("order0")
                              : QStringLiteral("invoice");
    QSqlQuery q = db.exec(QStringLiteral("SELECT DISTINCT TRIM(OF_NO) FROM ") + table +
                          QStringLiteral(" WHERE OF_NO IS NOT NULL AND TRIM(OF_NO) <> '' ORDER BY 1"));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

Totals sumRows(const ReportRows &rows, const QString &documentField, const QString &beforeField,
               const QString &taxField, const QString &discountField)
{
    Totals t;
    const int doc = rows.field(documentField);
    const int before = rows.field(beforeField);
    const int tax = rows.field(taxField);
    const int disc = rows.field(discountField);
    QSet<QString> seen;
    for (int r = 0; r < rows.rowCount(); ++r) {
        t.sum += money(rows.value(r, before));
        t.tax += money(rows.value(r, tax));
        const QString number = rows.value(r, doc).toString();
        if (!seen.contains(number)) {
            seen.insert(number);
            t.discount += money2(rows.value(r, disc));
        }
    }
    t.lines = rows.rowCount();
    t.documents = int(seen.size());
    t.afterDiscount = t.sum - t.discount;
    t.net = t.afterDiscount + t.tax;
    return t;
}

QStringList totalCaptions()
{
    return {Lang::pick(QStringLiteral("รวม"), QStringLiteral("Sum")),
            Lang::pick(QStringLiteral("ส่วนลดรวม"), QStringLiteral("Discount")),
            Lang::pick(QStringLiteral("หลังหักส่วนลด"), QStringLiteral("After Disc")),
            Lang::pick(QStringLiteral("ภาษี"), QStringLiteral("Tax")),
            Lang::pick(QStringLiteral("รวมสุทธิ"), QStringLiteral("Grand Total"))};
}

} // namespace ListingBasics
