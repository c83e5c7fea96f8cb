/*
 * Loads the product look-up rows with their default-lot balances in one query, finds the first row
 * whose code or name starts with the typed text, and maps a product code to its picture file. Rows
 * come back in the order asked for, and locate scans them from the top, so its first match is the
 * first in that order.
 */
#include "ShowProductList.h"

#include "core/Database.h"
#include "core/FormatFloat.h"
#include "core/Paths.h"
#include "core/TextRoutines.h"

#include <QSqlQuery>

QList<ShowProductRow> ShowProductList::load(Database &db, Order order)
{
    // The order is one of two fixed column names; the balance of each row comes from the
    // (pro_no, attrib, stk_post) index of the line tables.
    const QString orderBy = order == Order::Name ? QStringLiteral("p.pro_name, p.pro_no") : QStringLiteral("p.pro_no");
    // coalesce makes a product with no lines read 0 - 0 = 0 rather than NULL; 10 received and 3
    // sold on the default lot give 7. Only orderBy is appended to the text, and it is always one
    // of the two fixed column lists.
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT p.pro_no, p.pro_name, coalesce(p.lot_default, ''),"
                               " (SELECT coalesce(sum(o.pro_qty), 0) FROM order1 o WHERE o.pro_no = p.pro_no"
                               "   AND o.attrib = coalesce(p.lot_default, '') AND o.stk_post = 2.00)"
                               " - (SELECT coalesce(sum(i.pro_qty), 0) FROM invoice1 i WHERE i.pro_no = p.pro_no"
                               "   AND i.attrib = coalesce(p.lot_default, '') AND i.stk_post = 1.00)"
                               " FROM product p ORDER BY ")
                + orderBy);
    QList<ShowProductRow> rows;
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble()});
    return rows;
}

int ShowProductList::locate(const QList<ShowProductRow> &rows, Order order, const QString &typed)
{
    // An empty cleaned prefix matches every value, so row 0 is returned whenever rows is not
    // empty.
    const QString prefix = CleanSearchText(typed);
    for (int i = 0; i < rows.size(); ++i) {
        const QString &value = order == Order::Name ? rows.at(i).proName : rows.at(i).proNo;
        if (value.startsWith(prefix, Qt::CaseSensitive))
            return i;
    }
    return -1;
}

QString ShowProductList::pictureFile(const QString &proNo)
{
    const QString folder = Paths::programFolder() + QStringLiteral("picture/");
    const QString name = proNo + QStringLiteral(".jpg");
    // A code that safeChild rejects yields an empty text before any look-up in the folder.
    if (!Paths::safeChild(folder, name))
        return QString();
    return Paths::findCaseInsensitive(folder, name);
}

QString ShowProductList::standInPicture()
{
    return Paths::findCaseInsensitive(Paths::programFolder() + QStringLiteral("picture/"), QStringLiteral("temp.jpg"));
}

QString ShowProductList::quantityText(double quantity)
{
    return FormatFloat(QStringLiteral("#,##0.00"), quantity);
}
