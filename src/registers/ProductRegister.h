#pragma once

#include "registers/RegisterStore.h"
#include "rows/RegisterMode.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <memory>
#include <optional>

class Database;
class StockModel;

// The field texts of one product as the detail page holds them.
struct ProductEntry
{
    QString code; // pro_no
    QString name; // pro_name
    QString unit; // pro_unit
    QString group; // pro_group
    QString taxRate; // tax_rate: "0", "7", "8", "9" or "10"
    QString cutStock; // cut_stock: "0" not stock-tracked, "1" stock-tracked
    QString purchasePrice; // pro_bprice
    std::array<QString, 5> prices; // pro_sprice, pro_sp2 ... pro_sp5
    QString typePrice; // type_price: "0" by quantity, "1" by customer grade
    QString reorder; // pro_rorder
    QString keyed; // pro_total
    QString brand; // pro_brand
    QString model; // pro_type
    QString store; // inven_no
    QString useFor; // pro_search
    QString howNo; // how_no
    QString lotDefault; // lot_default
    QString warnTerm; // warn_term
    QString mixGroup; // pro_mix
    std::array<QString, 3> mixPrices; // price1_mix ... price3_mix
};

// Everything the detail page shows for a stored product.
struct ProductShown
{
    ProductEntry entry;
    QStringList lots; // the default-lot list
    QString allLotBalance; // "All Lot"
    QString lotBalance; // the default lot
    QString lotBalanceCaption; // "Lot No. - S/N :" + lot
    QString lotCaption; // "Lot No. หรือ S/N  :  " + lot, or "not defined"
    std::array<QString, 5> levelCaptions;
    std::array<QString, 3> mixQuantityCaptions;
    QString howLine; // how_no, how_type and how_to4 joined by three blanks
    std::array<QString, 3> howLevels; // how_to1 ... how_to3
};

// The rules of the product register: what a product shows (balances summed from the line rows,
// prices of the default lot, captions), the defaults of a new product, the checks and the
// write of a save, and the product pictures.
class ProductRegister
{
public:
    explicit ProductRegister(Database &db);
    ~ProductRegister();

    Database &database() const { return m_db; }

    // The stored columns as field texts (the product's own prices, no lot applied).
    static ProductEntry fromRow(const QVariantMap &row);
    // Everything the detail page shows for this row.
    ProductShown show(const QVariantMap &row);

    // A new product: the defaults over what the page shows. The storage place, warranty term
    // and mixed-sale group keep the values shown; the keyed quantity and the default lot start
    // empty, as a new code has neither stock nor lots.
    static ProductEntry newEntry(const ProductEntry &shown);
    // A new product pre-filled from the current one: code, name, unit, group, tax rate,
    // purchase price, the five selling prices and the reorder quantity.
    static ProductEntry copyEntry(const ProductEntry &current);

    static bool isTaxRateText(const QString &text);
    static bool isFlagText(const QString &text);

    // Checks and writes one product in one transaction. Add: inserts; Edit: updates the row
    // whose code is keyBefore (so a code can be changed). A code another row already has is
    // refused in both modes. The quantity levels of the first `scale` row are copied in.
    RegisterSaveOutcome save(RegisterMode mode, const QString &keyBefore, const ProductEntry &entry);
    // Deletes the product with this code; documents that name it are left as they are.
    void remove(const QString &code);
    bool exists(const QString &code);

    // Captions of the five price rows: "A" ... "E" by grade, else "x " + the quantity level.
    std::array<QString, 5> levelCaptions(const QString &typePrice) const;
    // The distinct mixed-sale group codes, ordered.
    QStringList mixGroups();
    struct MixGroup
    {
        std::array<QString, 3> quantities;
        std::array<QString, 3> prices;
    };
    // The three quantities and prices of a group (empty texts for a group without a row).
    MixGroup mixGroup(const QString &group);
    static QString mixQuantityCaption(const QString &quantity);
    // The usage label's line and levels (empty when the code names none).
    void howCaptions(const QString &howNo, QString *line, std::array<QString, 3> *levels);

    // Pictures: <program folder>/picture/<trimmed code>.jpg.
    static QString pictureFolder();
    // The picture file of a code; no value when the code would leave the folder as a file name.
    static std::optional<QString> picturePath(const QString &code);
    // The file to show for a code: its picture when it exists, else none.
    static QString existingPicture(const QString &code);
    static QString standInPicture();
    enum class PictureCopy { Copied, BadName, Failed };
    // Copies source over the code's picture file.
    static PictureCopy copyPicture(const QString &source, const QString &code);

    // Messages.
    static QString duplicateMessage();
    static QString taxRateMessage();
    static QString incompleteMessage();
    static QString dataErrorMessage();
    static QString deleteQuestion();
    static QString pictureHowTo();
    static QString badPictureNameMessage(const QString &code);
    static QString numberMessage();
    static QString stockHint();
    static QString stockOnMessage();
    static QString stockOffMessage();
    static QStringList stockItems();
    static QStringList typePriceItems();

private:
    Database &m_db;
    std::unique_ptr<StockModel> m_stock;
    std::array<QString, 5> m_scaleTexts;
};
