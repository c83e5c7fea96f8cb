#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class Database;

// One quick-sale button as the assignment window shows it.
struct ButtonRow
{
    QString code; // DE_NO "001" ... "028"
    QString show; // DE_SHOW
    QString name; // DE_ALIASE
    QString proNo; // DE_PRO_NO
    QString proName; // DE_PRO_NAME
    QString picture; // DE_PICT, a file name in "pict_button\"
    bool stored = true; // false: the row is missing from declare_product (saving inserts it)
};

// The rules of the quick-sale button assignment (table declare_product, window Ref_declare):
// each of the 28 buttons sells one product and shows one picture.
class ButtonAssignment
{
public:
    static constexpr int Count = 28;

    explicit ButtonAssignment(Database &db);

    static QString codeOf(int index); // 0 → "001"
    static QString emptyName(); // "ว่าง"
    static QString emptyPicture(); // "temp.jpg"
    // "pict_button\" of the program folder.
    static QString pictureFolder();
    // The picture file a row shows, inside the picture folder; none when its name would leave
    // the folder or the file does not exist.
    static std::optional<QString> picturePath(const ButtonRow &row);

    // Always the 28 buttons in code order; a missing row comes back as an empty button with
    // stored false. Throws DbError.
    QList<ButtonRow> rows();
    // Every product (code, name) ordered by name. Throws DbError.
    QList<QPair<QString, QString>> products();

    struct SaveOutcome
    {
        enum class Status {
            Saved,
            UnknownProduct, // the product code is not in the product register; nothing written
            BadButton, // not one of the 28 codes
            PictureFailed, // the picture could not be copied; nothing written
            Failed, // the database refused; rolled back
        };
        Status status = Status::Saved;
        bool busy = false;
        QString error;
    };

    // Writes the button `code`: name, product (its name read from the register) and picture
    // name "<code>.jpg"; an empty product code empties the button (picture temp.jpg). A missing
    // row is inserted. When picturePath is given, that file is copied over "<code>.jpg" in the
    // picture folder within the same save (never onto itself).
    SaveOutcome save(const QString &code, const QString &name, const QString &proNo,
                     const std::optional<QString> &pictureSource = std::nullopt);
    // Empties the button: name "ว่าง", no product, picture temp.jpg.
    SaveOutcome clear(const QString &code);

    static QString unknownProductMessage();
    static QString pictureFailedMessage();
    static QString saveFailedMessage();

private:
    Database &m_db;
};
