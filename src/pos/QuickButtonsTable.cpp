#include "QuickButtonsTable.h"

#include "core/Database.h"
#include "core/Paths.h"

#include <QFileInfo>
#include <QSqlQuery>

QString QuickButtonsTable::codeOf(int index)
{
    return QStringLiteral("%1").arg(index + 1, 3, 10, QLatin1Char('0'));
}

QList<QuickButtonFace> QuickButtonsTable::load(Database &db, const QString &pictureFolder)
{
    QList<QuickButtonFace> faces;
    for (int i = 0; i < Count; ++i)
        faces.append({codeOf(i), QString(), QString()});
    QSqlQuery q = db.exec(QStringLiteral("SELECT de_pict, de_aliase FROM declare_product ORDER BY de_no LIMIT :n"),
                          {{QStringLiteral("n"), Count}});
    int i = 0;
    while (q.next() && i < Count) {
        QuickButtonFace &f = faces[i++];
        f.label = q.value(1).toString();
        const QString pict = q.value(0).toString().trimmed();
        if (Paths::safeChild(pictureFolder, pict)) {
            const QString file = Paths::findCaseInsensitive(pictureFolder, pict);
            if (QFileInfo(file).isFile())
                f.picture = file;
        }
    }
    return faces;
}

std::optional<QString> QuickButtonsTable::productOf(Database &db, const QString &code)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT de_pro_no FROM declare_product WHERE de_no = :c LIMIT 1"),
                          {{QStringLiteral("c"), code}});
    if (!q.next())
        return std::nullopt;
    const QString product = q.value(0).toString().trimmed();
    if (product.isEmpty())
        return std::nullopt;
    return product;
}
