#pragma once

#include <QList>
#include <QString>
#include <optional>

class Database;

// One picture button of the counter's quick-sale page.
struct QuickButtonFace
{
    QString code; // the button's own code "001" ... "028": the row it sells
    QString picture; // the picture file to show; empty when there is none to show
    QString label; // the name of the button's own row; "ว่าง" when the row is missing
};

// The quick-sale buttons of the quick counter: one page of 28, codes "001" ... "028".
// Each button shows the name and picture of the row whose de_no is its own code and sells that
// row's product; a button whose row is missing is empty.
class QuickButtonsTable
{
public:
    static constexpr int Count = 28;

    static QString codeOf(int index); // 0 → "001"
    static QString emptyLabel(); // "ว่าง", the name of an empty button

    // The 28 faces, pictures looked up in `pictureFolder` ("pict_button\" of the program folder).
    // Face n is the row whose de_no is codeOf(n); a missing row gives an empty face (no picture,
    // emptyLabel()). A file name that would leave the folder, or a file that does not exist,
    // gives no picture.
    // Throws DbError.
    static QList<QuickButtonFace> load(Database &db, const QString &pictureFolder);

    // The product code the button with `code` sells; no value when its row is missing or holds
    // no product. Throws DbError.
    static std::optional<QString> productOf(Database &db, const QString &code);
};
