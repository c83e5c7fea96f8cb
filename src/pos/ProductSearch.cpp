/*
 * Builds and runs the back office's product search and fills its pick lists. build turns each
 * filled box into a case-insensitive LIKE condition from the dialect, with the typed text bound as
 * a pattern. It joins the conditions with OR or AND. run executes that statement and returns code
 * and name pairs. The pick-list readers return trimmed, non-empty, distinct values in the order
 * the query gives them.
 */
#include "pos/ProductSearch.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SqlDialect.h"
#include "core/TextRoutines.h"

#include <QSqlQuery>

namespace ProductSearch {

namespace {

// Collects the first column of every row, trimmed. Blanks are dropped and a value seen before is
// skipped, so values that differ only by surrounding spaces appear once, which SQL DISTINCT alone
// would not ensure.
QStringList distinctValues(Database &db, const QString &sql, const QVariantMap &binds)
{
    QStringList list;
    QSqlQuery q = db.exec(sql, binds);
    while (q.next()) {
        const QString v = q.value(0).toString().trimmed();
        if (!v.isEmpty() && !list.contains(v))
            list << v;
    }
    return list;
}

} // namespace

std::optional<Statement> build(const SqlDialect &dialect, const ProductSearchQuery &query)
{
    // Each box pairs its text with a fixed column and bind name, so no typed text ever becomes
    // part of the statement text.
    struct Box
    {
        QString text;
        const char *column;
        const char *bind;
        bool contains; // otherwise the value begins with the text
    };
    // Brand, model and code match from the start of the column, while use and name match anywhere
    // in it; for example, name "pump" is bound as a contains pattern and code "A1" as a
    // starts-with pattern.
    const Box boxes[] = {
        {query.brand.trimmed(), "pro_brand", "brand", false},     {query.model.trimmed(), "pro_type", "model", false},
        {query.useFor.trimmed(), "pro_function", "usefor", true}, {query.name.trimmed(), "pro_name", "name", true},
        {query.code.trimmed(), "pro_no", "code", false},
    };
    Statement s;
    QStringList conditions;
    for (const Box &b : boxes) {
        if (b.text.isEmpty())
            continue;
        // Fixed fragments; the typed text is a bound pattern whose %, _ and \ match literally.
        conditions << dialect.likeInsensitive(QString::fromLatin1(b.column),
                                              QLatin1Char(':') + QString::fromLatin1(b.bind));
        s.binds.insert(
            QString::fromLatin1(b.bind),
            SqlDialect::likePattern(b.text, b.contains ? SqlDialect::Match::Contains : SqlDialect::Match::StartsWith));
    }
    // With no filled box there is no statement at all, and run then returns an empty list instead
    // of every product.
    if (conditions.isEmpty())
        return std::nullopt;
    // With any set, two filled boxes give "c1 OR c2"; otherwise they give "c1 AND c2".
    s.sql = QStringLiteral("SELECT pro_no, pro_name FROM product WHERE ")
            + conditions.join(query.any ? QStringLiteral(" OR ") : QStringLiteral(" AND "))
            + QStringLiteral(" ORDER BY pro_no");
    return s;
}

QList<QPair<QString, QString>> run(Database &db, const ProductSearchQuery &query)
{
    QList<QPair<QString, QString>> rows;
    const std::optional<Statement> s = build(db.dialect(), query);
    if (!s)
        return rows;
    QSqlQuery q = db.exec(s->sql, s->binds);
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString()});
    return rows;
}

QStringList brands(Database &db)
{
    return distinctValues(db, QStringLiteral("SELECT DISTINCT pro_brand FROM product ORDER BY pro_brand"), {});
}

QStringList models(Database &db, const QString &brand)
{
    // The brand is cleaned with CleanSearchText and trimmed before binding, and it is matched
    // exactly, not as a pattern.
    return distinctValues(
        db, QStringLiteral("SELECT DISTINCT pro_type FROM product WHERE pro_brand = :b ORDER BY pro_type"),
        {{QStringLiteral("b"), CleanSearchText(brand).trimmed()}});
}

QStringList usesFor(Database &db, const QString &brand, const QString &model)
{
    return distinctValues(
        db,
        QStringLiteral("SELECT DISTINCT pro_function FROM product WHERE pro_brand = :b AND pro_type = :m "
                       "ORDER BY pro_function"),
        {{QStringLiteral("b"), CleanSearchText(brand).trimmed()},
         {QStringLiteral("m"), CleanSearchText(model).trimmed()}});
}

QString copiedMessage()
{
    // Shown on Thai screens only.
    if (AppContext::instance().screenLanguage != QLatin1String("0"))
        return QString();
    return (QStringLiteral("ข้อมูลรหัสและชื่อสินค้านี้ได้ถูกบันทึกลงใน Clip Board แล้ว \n"
                           "เมื่อเปิดหน้าขายขึ้นมาในช่องที่ต้องใส่รหัสสินค้า\n"
                           "คลิก(ขวา)เม้าส์ในช่องรหัสสินค้า คลิก Paste ข้อมูลจะปรากฏ และใช้งานได้..."));
}

} // namespace ProductSearch
