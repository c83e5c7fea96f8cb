/*
 * Converts stored values to Money, builds the SQL fragments the listings share, and adds up a
 * listing's totals in two ways that must agree. TotalsSum works from rows already read, and
 * engineTotals works in one statement. Both take each line's rounded total and VAT and each
 * document's header figures once, then derive after-discount and net the same way.
 */
#include "reports/ListingBasics.h"

#include "core/Database.h"
#include "core/FormatFloat.h"
#include "core/Lang.h"
#include "core/SqlDialect.h"
#include "core/SqlStatement.h"

#include <QRegularExpression>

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
    // Compiled once; each part takes one or two digits, the seconds are optional, and spaces are
    // allowed only around the whole text.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*$"));
    const QRegularExpressionMatch m = re.match(typed);
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt();
    const int mi = m.captured(2).toInt();
    // Missing seconds count as 0, so "9:5" gives h=9, mi=5, s=0 and the key "09:05:00".
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    // A part out of range rejects the text: "24:00" and "12:60" give no key.
    if (h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    return QStringLiteral("%1:%2:%3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(mi, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}

QString kindDigit(bool sales, const QString &haveVat)
{
    // Only the exact text "1" selects the VAT digit. For example, sales with VAT give "2" and
    // purchases without VAT give "3".
    const bool vat = haveVat == QLatin1String("1");
    if (sales)
        return vat ? QStringLiteral("2") : QStringLiteral("1");
    return vat ? QStringLiteral("4") : QStringLiteral("3");
}

QString salesKindSql()
{
    // A credit note (kind 9) is kept only when the document it corrects has the listed kind, so
    // credit notes against other kinds stay out.
    return QStringLiteral("(substr(h.INV_NO, 5, 1) = :kind"
                          " OR (substr(h.INV_NO, 5, 1) = '9' AND substr(h.REF_BILL, 5, 1) = :creditOf))");
}

namespace {

// A credit-note line's share of its credit note's VAT.
const char *const creditLineTax = "COALESCE(l.PRICE * h.TAX / NULLIF(h.TOTAL, 0), 0)";

} // namespace

QString lineTaxSql()
{
    // Credit-note lines take their share of the header VAT, and other lines keep their stored TAX.
    // NULLIF turns a zero header TOTAL into NULL, so the share becomes 0 instead of a division by
    // zero. Example: PRICE -50, TAX -7, TOTAL -100 gives -3.5.
    return QStringLiteral("CASE WHEN substr(l.INV_NO, 5, 1) = '9' THEN %1 ELSE l.TAX END")
        .arg(QLatin1String(creditLineTax));
}

QString lineTotalSql()
{
    // A credit-note line's total is its PRICE (0 when NULL) plus that share, e.g. -50 + -3.5 =
    // -53.5.
    return QStringLiteral("CASE WHEN substr(l.INV_NO, 5, 1) = '9' THEN COALESCE(l.PRICE, 0) + %1 ELSE l.TOTAL END")
        .arg(QLatin1String(creditLineTax));
}

QStringList offices(Database &db, const QString &headerTable)
{
    // Only the two literals reach the SQL text: "order0" in any letter case picks order0, and
    // anything else reads invoice.
    const QString table = headerTable.compare(QLatin1String("order0"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral("order0")
                              : QStringLiteral("invoice");
    QSqlQuery q = db.exec(QStringLiteral("SELECT DISTINCT TRIM(OF_NO) FROM ") + table
                          + QStringLiteral(" WHERE OF_NO IS NOT NULL AND TRIM(OF_NO) <> '' ORDER BY 1"));
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

LineFigures lineFigures(const QVariant &storedTotal, const QVariant &storedTax, bool withVat)
{
    LineFigures f;
    // Before is the difference of the two rounded figures, so a row with total 107.00 and VAT 7.00
    // shows 100.00 and always foots.
    f.total = money2(storedTotal);
    f.tax = withVat ? money2(storedTax) : Money();
    f.before = f.total - f.tax;
    return f;
}

void TotalsSum::add(const QString &document, const LineFigures &line, const QVariant &headerDiscount,
                    const QVariant &headerTax, const QVariant &headerNet)
{
    m_totals.sum += line.before;
    m_totals.tax += line.tax;
    ++m_totals.lines;
    // Every line adds to the line sums, but header figures come only with the first line of each
    // document key; repeated keys add nothing more.
    if (m_seen.contains(document))
        return;
    m_seen.insert(document);
    m_totals.discount += money2(headerDiscount);
    m_totals.documentTax += money2(headerTax);
    m_totals.documentNet += money2(headerNet);
}

Totals TotalsSum::result(bool wholeDocuments) const
{
    Totals t = m_totals;
    t.documents = int(m_seen.size());
    // After-discount and net are derived rather than summed, so sum − discount + tax = net holds
    // exactly.
    t.afterDiscount = t.sum - t.discount;
    t.net = t.afterDiscount + t.tax;
    t.wholeDocuments = wholeDocuments;
    return t;
}

QString TotalsFrom::fromWhere() const
{
    QString sql = QStringLiteral("FROM %1 h JOIN %2 l ON l.INV_NO = h.INV_NO WHERE %3").arg(header, lines, headerWhere);
    if (!lineWhere.isEmpty())
        sql += QStringLiteral(" AND ") + lineWhere;
    return sql;
}

Totals engineTotals(Database &db, const TotalsFrom &from, const QVariantMap &binds, bool withVat, bool wholeDocuments)
{
    const SqlDialect &d = db.dialect();
    // The lines are summed as they are listed; the headers once each, as the headers of the
    // period that have a listed line. Two sums over the same rows rather than one grouped by
    // document: grouping sorts every line of the period by its document, which costs more than
    // the second look at the headers (one index step per header).
    QString exists = QStringLiteral("SELECT 1 FROM %1 l WHERE l.INV_NO = h.INV_NO").arg(from.lines);
    // The EXISTS repeats the line conditions, so a header counts only when at least one of its
    // lines is listed.
    if (!from.lineWhere.isEmpty())
        exists += QStringLiteral(" AND ") + from.lineWhere;
    // Each sum is a BIGINT count of Money units, 0 when no rows match, and is read back with
    // Money::fromUnits.
    const auto sum = [&](const QString &expr) {
        return QStringLiteral("CAST(COALESCE(%1, 0) AS BIGINT)").arg(d.sumUnitsRound2(expr));
    };
    // Two single-row subqueries joined without a condition give one row, whose positions 0 to 6
    // (N, LT, LX, D, HD, HX, HN) are read below.
    const QString sql = QStringLiteral("SELECT * FROM (SELECT CAST(COUNT(*) AS BIGINT) AS N, %1 AS LT, %2 AS LX %3) ls,"
                                       " (SELECT CAST(COUNT(*) AS BIGINT) AS D, %4 AS HD, %5 AS HX, %6 AS HN FROM %7 h"
                                       " WHERE %8 AND EXISTS (%9)) ds")
                            .arg(sum(lineTotalSql()), sum(lineTaxSql()), from.fromWhere(),
                                 sum(QStringLiteral("h.DISCOUNT")), sum(QStringLiteral("h.TAX")),
                                 sum(QStringLiteral("h.SUM_TOTAL")), from.header, from.headerWhere, exists);
    SqlStatement &q = db.statement(sql);
    q.planForValues();
    SqlFinish finishing(q);
    q.exec(binds);
    Totals t;
    if (q.next()) {
        const auto units = [&](int i) { return Money::fromUnits(q.value(i).toLongLong()); };
        t.lines = int(q.value(0).toLongLong());
        const Money total = units(1);
        // Without VAT, the line VAT is dropped and sum is the whole line total, as lineFigures
        // does per row.
        t.tax = withVat ? units(2) : Money();
        t.sum = total - t.tax;
        t.documents = int(q.value(3).toLongLong());
        t.discount = units(4);
        t.documentTax = units(5);
        t.documentNet = units(6);
    }
    t.afterDiscount = t.sum - t.discount;
    t.net = t.afterDiscount + t.tax;
    t.wholeDocuments = wholeDocuments;
    return t;
}

QString documentsNote(const Totals &totals)
{
    // No note is produced when the figures agree, when no document was read, or when a product
    // search narrowed the lines.
    if (!totals.differsFromDocuments())
        return QString();
    const QString tax = FormatFloat(QStringLiteral("###,###,##0.00"), totals.documentTax);
    const QString net = FormatFloat(QStringLiteral("###,###,##0.00"), totals.documentNet);
    return Lang::pick(
               QStringLiteral("ตามเอกสาร: ภาษี %1 รวมสุทธิ %2 (ต่างจากผลรวมรายการเพราะการปัดเศษของแต่ละเอกสาร)"),
               QStringLiteral("By documents: VAT %1, net %2 (differs from the lines by each document's rounding)"),
               QStringLiteral("ຕາມເອກະສານ: ອາກອນ %1 ລວມສຸດທິ %2 (ຕ່າງຈາກຜົນລວມລາຍການຍ້ອນການປັດເສດຂອງແຕ່ລະເອກະສານ)"))
        .arg(tax, net);
}

QStringList totalCaptions()
{
    // The order is sum, discount, after discount, tax, net, so callers can pair the captions by
    // index with those Totals values.
    return {Lang::pick(QStringLiteral("รวม"), QStringLiteral("Sum")),
            Lang::pick(QStringLiteral("ส่วนลดรวม"), QStringLiteral("Discount")),
            Lang::pick(QStringLiteral("หลังหักส่วนลด"), QStringLiteral("After Disc")),
            Lang::pick(QStringLiteral("ภาษี"), QStringLiteral("Tax")),
            Lang::pick(QStringLiteral("รวมสุทธิ"), QStringLiteral("Grand Total"))};
}

} // namespace ListingBasics
