/*
 * Reads the quick-sale buttons' names, pictures and products from declare_product. codeOf turns a
 * zero-based index into the three-digit code that links a button to its row. load fills all Count
 * faces from the table, and productOf gives the product a pressed button sells.
 */
#include "QuickButtonsTable.h"

#include "core/Database.h"
#include "core/Paths.h"

#include <QFileInfo>
#include <QSqlQuery>

QString QuickButtonsTable::codeOf(int index)
{
    // Index 0 gives "001" and index 27 gives "028".
    return QStringLiteral("%1").arg(index + 1, 3, 10, QLatin1Char('0'));
}

QList<QuickButtonFace> QuickButtonsTable::load(Database &db, const QString &pictureFolder)
{
    // Every button starts empty and takes only the row whose de_no is its own code, so a
    // missing or extra row never shifts a picture onto another button.
    QList<QuickButtonFace> faces;
    for (int i = 0; i < Count; ++i)
        faces.append({codeOf(i), QString(), emptyLabel()});
    QSqlQuery q = db.exec(QStringLiteral("SELECT de_no, de_pict, de_aliase FROM declare_product ORDER BY de_no"));
    while (q.next()) {
        // A de_no such as "01" converts to index 0 but is not "001", so the round-trip check below
        // skips it, as it skips any number outside 1 to Count.
        const int index = q.value(0).toString().trimmed().toInt() - 1;
        if (index < 0 || index >= Count || codeOf(index) != q.value(0).toString().trimmed())
            continue;
        QuickButtonFace &f = faces[index];
        f.label = q.value(2).toString();
        const QString pict = q.value(1).toString().trimmed();
        // The picture is used only when its name stays inside the folder and names an existing
        // file, looked up regardless of case.
        if (Paths::safeChild(pictureFolder, pict)) {
            const QString file = Paths::findCaseInsensitive(pictureFolder, pict);
            if (QFileInfo(file).isFile())
                f.picture = file;
        }
    }
    return faces;
}

QString QuickButtonsTable::emptyLabel()
{
    return QStringLiteral("ว่าง");
}

std::optional<QString> QuickButtonsTable::productOf(Database &db, const QString &code)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT de_pro_no FROM declare_product WHERE de_no = :c LIMIT 1"),
                          {{QStringLiteral("c"), code}});
    if (!q.next())
        return std::nullopt;
    const QString product = q.value(0).toString().trimmed();
    // A row whose product is blank counts as no product.
    if (product.isEmpty())
        return std::nullopt;
    return product;
}
