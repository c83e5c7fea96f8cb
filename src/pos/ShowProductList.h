#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// One row of the product look-up popup: the product, its default lot and the lot balance of
// that lot (posted receipt lines in, posted sale lines out, in double precision).
struct ShowProductRow
{
    QString proNo;
    QString proName;
    QString lotDefault;
    double quantity = 0;
};

// The rows of the product look-up popup and the product search page.
class ShowProductList
{
public:
    enum class Order { Code, Name };

    // Every product with its default-lot balance, in one statement. Throws DbError.
    static QList<ShowProductRow> load(Database &db, Order order);

    // The first row whose code (Order::Code) or name (Order::Name) starts with `prefix`, letter
    // case counting; -1 when none does.
    static int locate(const QList<ShowProductRow> &rows, Order order, const QString &prefix);

    // "picture\" + code + ".jpg" in the program folder; an empty text when the code cannot
    // name a file there.
    static QString pictureFile(const QString &proNo);
    // "picture\temp.jpg" in the program folder.
    static QString standInPicture();
    // "#,##0.00" as the popup shows quantities.
    static QString quantityText(double quantity);
};
