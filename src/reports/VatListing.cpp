/*
 * Lists the output-VAT or input-VAT documents of one calendar month, one row per document. run
 * first checks the month and the year, and a rejected query comes back with its field list and no
 * rows. It then builds one SQL statement whose header table, register table, reference column and
 * document-kind test all follow the mode, and adds a branch filter unless every branch is asked
 * for. Rows are read in document-number order, with value and VAT rounded to two places and
 * summed. branches() makes the same header-table choice as run.
 */
#include "reports/VatListing.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "reports/ListingBasics.h"
#include "rows/ReportSql.h"

#include <QSqlQuery>

VatListing::VatListing(Database &db, Mode mode)
    : m_db(db)
    , m_mode(mode)
{ }

// The column order of every row built in run; mtax and mtotal carry the rounded VAT and value,
// while TOTAL and TAX keep the stored figures.
QStringList VatListing::fields()
{
    return {QStringLiteral("mcust_attn"), QStringLiteral("mcust_card"), QStringLiteral("mtax"),
            QStringLiteral("INV_DATE"),   QStringLiteral("INV_NO"),     QStringLiteral("REF_ORDER"),
            QStringLiteral("CUST_NO"),    QStringLiteral("TOTAL"),      QStringLiteral("TAX"),
            QStringLiteral("CUST_NAME"),  QStringLiteral("CUST_CARD"),  QStringLiteral("mtotal")};
}

QString VatListing::monthKey(const QString &typed)
{
    // Trimmed text is parsed: "7" gives "07", " 12 " gives "12", and "0", "13" or "x" give an
    // empty key.
    bool ok = false;
    const int m = typed.trimmed().toInt(&ok);
    if (!ok || m < 1 || m > 12)
        return QString();
    return QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
}

QString VatListing::message(Outcome o)
{
    // Listed has no message, so a successful run returns an empty string.
    switch (o) {
    case Outcome::BadMonth:
        return Lang::pick(QStringLiteral("เดือนไม่ถูกต้อง (1 - 12)"), QStringLiteral("The month is not valid (1 - 12)"));
    case Outcome::BadYear:
        return Lang::pick(QStringLiteral("ปีไม่ถูกต้อง"), QStringLiteral("The year is not valid"));
    case Outcome::Listed:
        break;
    }
    return QString();
}

QStringList VatListing::branches()
{
    // Input VAT lists receipts, which are kept in the order0 header table, so its branches are
    // read from there.
    return ListingBasics::offices(m_db, m_mode == Mode::Output ? QStringLiteral("invoice") : QStringLiteral("order0"));
}

VatListing::Result VatListing::run(const Query &q)
{
    Result result;
    // Fields are set before the checks, so a rejected query still has its columns.
    result.rows.fields = fields();
    const QString month = monthKey(q.month);
    if (month.isEmpty()) {
        result.outcome = Outcome::BadMonth;
        return result;
    }
    bool yearOk = false;
    const int year = q.year.trimmed().toInt(&yearOk);
    // The trimmed year must be exactly four digits: "26" and "02026" are rejected, and "0000"
    // fails the lower bound.
    if (!yearOk || year < 1 || year > 9999 || q.year.trimmed().size() != 4) {
        result.outcome = Outcome::BadYear;
        return result;
    }

    // The select list gives the columns read in the loop below: 0 contact, 1 tax id with the
    // document's as fallback, 2 date, 3 number, 4 reference, 5 party number, 6 value, 7 VAT, 8
    // name with fallback, and 9 the register's own tax id.
    const bool output = m_mode == Mode::Output;
    // The register row may be gone: the document's own name and tax id stand in for it.
    QString sql =
        QStringLiteral("SELECT COALESCE(c.CUST_ATTN, ''), COALESCE(NULLIF(TRIM(c.CUST_CARD), ''), h.CUST_CARD, ''),"
                       " h.INV_DATE, h.INV_NO, %4, h.CUST_NO, h.TOTAL, h.TAX,"
                       " COALESCE(NULLIF(TRIM(c.CUST_NAME), ''), h.CUST_NAME, ''), c.CUST_CARD"
                       " FROM %1 h LEFT JOIN %2 c ON c.CUST_NO = h.CUST_NO"
                       " WHERE %3 BETWEEN :monthFirst AND :monthLast"
                       " AND substr(h.INV_DATE, 7, 4) = :year AND substr(h.INV_DATE, 4, 2) = :month"
                       " AND %5")
            .arg(output ? QStringLiteral("invoice") : QStringLiteral("order0"),
                 output ? QStringLiteral("customer") : QStringLiteral("supply"),
                 ReportSql::dateKeySql(QStringLiteral("h.INV_DATE")),
                 // A credit note refers to the tax invoice it corrects.
                 output ? QStringLiteral("CASE WHEN substr(h.INV_NO, 5, 1) = '9' THEN h.REF_BILL ELSE h.REF_ORDER END")
                        : QStringLiteral("h.REF_ORDER"),
                 // Output VAT: the tax invoices of the month and, with their negative value
                 // and VAT, the credit notes of the month that correct a tax invoice.
                 output ? QStringLiteral("(substr(h.INV_NO, 5, 1) = :kind OR (substr(h.INV_NO, 5, 1) = '9'"
                                         " AND substr(h.REF_BILL, 5, 1) = '2'))")
                        : QStringLiteral("substr(h.INV_NO, 5, 1) = :kind"));
    // For year "2026" and month "07" the key range is "20260700" to "20260799", and the substr
    // tests then fix the exact year and month; kind is the fifth character of the document number,
    // "2" for output and "4" for input.
    QVariantMap binds{{QStringLiteral("year"), q.year.trimmed()},
                      {QStringLiteral("month"), month},
                      // The key range of the month (any two day characters) lets the date index serve.
                      {QStringLiteral("monthFirst"), q.year.trimmed() + month + QStringLiteral("00")},
                      {QStringLiteral("monthLast"), q.year.trimmed() + month + QStringLiteral("99")},
                      {QStringLiteral("kind"), output ? QStringLiteral("2") : QStringLiteral("4")}};
    const QString branch = q.branch.trimmed();
    // An empty branch, the Thai word for all, or "All" in any letter case leaves every branch in
    // the listing.
    if (!branch.isEmpty() && branch != QStringLiteral("ทั้งหมด")
        && branch.compare(QLatin1String("All"), Qt::CaseInsensitive) != 0) {
        // Both sides are trimmed, so office numbers stored with padding still match.
        sql += QStringLiteral(" AND TRIM(h.OF_NO) = :branch");
        binds.insert(QStringLiteral("branch"), branch);
    }
    sql += QStringLiteral(" ORDER BY h.INV_NO");

    QSqlQuery query = m_db.exec(sql, binds);
    // Each row is read once, in order.
    query.setForwardOnly(true);
    while (query.next()) {
        // Each figure is rounded before it is added, so the sums equal the sums of the printed
        // figures.
        const Money value = ListingBasics::money2(query.value(6));
        const Money vat = ListingBasics::money2(query.value(7));
        result.valueSum += value;
        result.vatSum += vat;
        // Column 9 is null only when the left join found no register row, and the tax id from the
        // document is used then.
        const QString card = query.value(9).isNull() ? query.value(1).toString() : query.value(9).toString();
        QVariantList row;
        row << query.value(0).toString() << query.value(1).toString() << vat.toDouble() << query.value(2)
            << query.value(3) << query.value(4) << query.value(5) << query.value(6) << query.value(7)
            << query.value(8).toString() << card << value.toDouble();
        result.rows.rows << row;
    }
    // The grand total is the two rounded sums: 1000.00 value plus 70.00 VAT gives 1070.00.
    result.grandTotal = result.valueSum + result.vatSum;
    return result;
}
