/*
 * Reads and writes the assignment of the fixed set of quick-sale buttons in declare_product. rows
 * merges the stored rows with the Count codes from codeOf and fills gaps with empty buttons. save
 * checks the code and the product, then updates or inserts the row and copies the picture inside
 * one transaction; clear is save with no product. The message functions give the texts for the
 * save outcomes in the screen language.
 */
#include "registers/ButtonAssignment.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "core/Paths.h"
#include "core/TextRoutines.h"
#include "registers/RegisterFiles.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>

ButtonAssignment::ButtonAssignment(Database &db)
    : m_db(db)
{ }

QString ButtonAssignment::codeOf(int index)
{
    // The code is the one-based index, zero-padded to three digits: index 0 gives "001", index 27
    // gives "028".
    return QStringLiteral("%1").arg(index + 1, 3, 10, QLatin1Char('0'));
}

QString ButtonAssignment::emptyName()
{
    return QStringLiteral("ว่าง");
}

QString ButtonAssignment::emptyPicture()
{
    return QStringLiteral("temp.jpg");
}

QString ButtonAssignment::pictureFolder()
{
    return Paths::programFolder() + QStringLiteral("pict_button/");
}

std::optional<QString> ButtonAssignment::picturePath(const ButtonRow &row)
{
    // Paths::safeChild first checks the stored picture name against the folder. The file is then
    // looked up in the folder by its bare file name, ignoring letter case.
    const std::optional<QString> path = Paths::safeChild(pictureFolder(), row.picture.trimmed());
    if (!path)
        return std::nullopt;
    const QString found = Paths::findCaseInsensitive(pictureFolder(), QFileInfo(*path).fileName());
    if (!QFileInfo(found).isFile())
        return std::nullopt;
    return found;
}

QList<ButtonRow> ButtonAssignment::rows()
{
    // Stored rows are keyed by trimmed code. A code stored twice keeps the later row in de_no
    // order, and a code outside the 28 is read but never returned.
    QHash<QString, ButtonRow> stored;
    QSqlQuery q = m_db.exec(QStringLiteral(
        "SELECT de_no, de_show, de_aliase, de_pro_no, de_pro_name, de_pict FROM declare_product ORDER BY de_no"));
    while (q.next()) {
        ButtonRow r;
        r.code = q.value(0).toString().trimmed();
        r.show = q.value(1).toString().trimmed();
        r.name = q.value(2).toString();
        r.proNo = q.value(3).toString().trimmed();
        r.proName = q.value(4).toString();
        r.picture = q.value(5).toString().trimmed();
        stored.insert(r.code, r);
    }
    QList<ButtonRow> list;
    // Walks the codes rather than the query, so the list always has Count entries in code order
    // whatever the table holds.
    for (int i = 0; i < Count; ++i) {
        const QString code = codeOf(i);
        if (stored.contains(code)) {
            list << stored.value(code);
            continue;
        }
        ButtonRow r;
        r.code = code;
        r.show = code;
        r.name = emptyName();
        r.picture = emptyPicture();
        r.stored = false;
        list << r;
    }
    return list;
}

QList<QPair<QString, QString>> ButtonAssignment::products()
{
    QList<QPair<QString, QString>> list;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT pro_no, pro_name FROM product ORDER BY pro_name, pro_no"));
    while (q.next())
        list.append({q.value(0).toString(), q.value(1).toString()});
    return list;
}

ButtonAssignment::SaveOutcome ButtonAssignment::save(const QString &code, const QString &name, const QString &proNo,
                                                     const std::optional<QString> &pictureSource)
{
    SaveOutcome out;
    bool known = false;
    // The code must be exactly one of the Count button codes; it is compared as given, without
    // trimming.
    for (int i = 0; i < Count; ++i)
        known = known || codeOf(i) == code;
    if (!known) {
        out.status = SaveOutcome::Status::BadButton;
        return out;
    }
    const QString product = CleanSearchText(proNo).trimmed();
    try {
        QString proName;
        if (!product.isEmpty()) {
            // An invalid result is taken as no such product, and the save stops before anything is
            // written.
            const QVariant n = m_db.scalar(QStringLiteral("SELECT pro_name FROM product WHERE pro_no = :p"),
                                           {{QStringLiteral("p"), product}});
            if (!n.isValid()) {
                out.status = SaveOutcome::Status::UnknownProduct;
                return out;
            }
            proName = n.toString();
        }
        // A button with a product always points at "<code>.jpg", e.g. "007.jpg", whether or not a
        // picture is given now. An emptied button points back at the shared empty picture.
        const QString picture = product.isEmpty() ? emptyPicture() : code + QStringLiteral(".jpg");
        // The name is cut to 15 characters and the product name to 40; the same binds serve both
        // the update and the insert.
        const QVariantMap binds{{QStringLiteral("no"), code},
                                {QStringLiteral("name"), name.left(15)},
                                {QStringLiteral("pro"), product},
                                {QStringLiteral("proname"), proName.left(40)},
                                {QStringLiteral("pict"), picture}};
        Transaction t(m_db);
        QSqlQuery u = m_db.exec(QStringLiteral("UPDATE declare_product SET de_aliase = :name, de_pro_no = :pro, "
                                               "de_pro_name = :proname, de_pict = :pict WHERE de_no = :no"),
                                binds);
        // No row updated means the button has no row. The insert also sets de_show to the code.
        if (u.numRowsAffected() == 0) {
            // The button's row is missing: it is written anew.
            m_db.exec(QStringLiteral(
                          "INSERT INTO declare_product (de_no, de_show, de_aliase, de_pro_no, de_pro_name, de_pict) "
                          "VALUES (:no, :no, :name, :pro, :proname, :pict)"),
                      binds);
        }
        // The copy happens before commit, so when it fails the function returns with the
        // transaction uncommitted and the row changes are not kept.
        if (pictureSource && !product.isEmpty()) {
            const std::optional<QString> target = Paths::safeChild(pictureFolder(), picture);
            if (!target || !RegisterFiles::copyOver(*pictureSource, *target)) {
                out.status = SaveOutcome::Status::PictureFailed;
                return out;
            }
        }
        t.commit();
    } catch (const DbError &e) {
        out.status = SaveOutcome::Status::Failed;
        out.busy = e.busy;
        out.error = e.message;
    }
    return out;
}

ButtonAssignment::SaveOutcome ButtonAssignment::clear(const QString &code)
{
    // With no picture source and an empty product, the row gets the empty name, no product name
    // and temp.jpg.
    return save(code, emptyName(), QString());
}

QString ButtonAssignment::unknownProductMessage()
{
    return Lang::pick(QStringLiteral("ไม่พบรหัสนี้... "), QStringLiteral("Product code not found... "),
                      QStringLiteral("ບໍ່ພົບລະຫັດນີ້... "));
}

QString ButtonAssignment::pictureFailedMessage()
{
    return Lang::pick(QStringLiteral("ไม่สามารถคัดลอกรูปภาพได้..."), QStringLiteral("The picture could not be copied..."),
                      QStringLiteral("ບໍ່ສາມາດສຳເນົາຮູບໄດ້..."));
}

QString ButtonAssignment::saveFailedMessage()
{
    return Lang::pick(QStringLiteral("ขณะนี้ ไม่สามารถบันทึกข้อมูลได้ "), QStringLiteral("Cannot save data... "),
                      QStringLiteral("ບໍ່ສາມາດບັນທຶກຂໍ້ມູນໄດ້ "));
}
