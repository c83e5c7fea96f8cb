/*
 * Turns stored product rows into the field texts of the detail page, and adds lot prices, stock
 * balances and captions for display. It also checks and writes product saves and finds product
 * pictures. The constructor reads the quantity-level texts once, and levelCaptions uses them
 * later. A StockModel owned by the register supplies the lot lists and balances. show starts from
 * fromRow and then replaces prices from receipt lines in order1, by the default lot and the stock
 * flag. save checks the entry texts, turns them into numbers, and writes the row with the first
 * scale row's quantity levels inside one Transaction.
 */
#include "registers/ProductRegister.h"

#include "core/Database.h"
#include "core/FormatFloat.h"
#include "core/Lang.h"
#include "core/Paths.h"
#include "pricing/PricingScale.h"
#include "registers/RegisterFiles.h"
#include "stock/StockModel.h"

#include <QFileInfo>

namespace {

// Reads a column by its Latin-1 name; a missing column gives an invalid QVariant, which converts
// to an empty text.
QString text(const QVariantMap &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toString();
}

QString price2(const QVariant &v)
{
    return FormatFloat(QStringLiteral("########0.00"), v.toDouble());
}

// Balances use the grouped pattern, so they are for display only and are never read back by save.
QString balanceText(double v)
{
    return FormatFloat(QStringLiteral("#,##0.00"), v);
}

// The five selling-price columns in level order; fromRow, show and save all index this by 0 to 4,
// so the order must match ProductEntry::prices.
const char *const kPriceColumns[5] = {"PRO_SPRICE", "PRO_SP2", "PRO_SP3", "PRO_SP4", "PRO_SP5"};
// Mixed-sale price columns, indexed 0 to 2 in step with ProductEntry::mixPrices and MixGroup.
const char *const kMixColumns[3] = {"PRICE1_MIX", "PRICE2_MIX", "PRICE3_MIX"};

} // namespace

ProductRegister::ProductRegister(Database &db)
    : m_db(db)
    , m_stock(std::make_unique<StockModel>(db))
{
    // The level texts are read only here, so later changes to the scale are seen only by a
    // register built afterwards.
    m_scaleTexts = PricingScale::load(db).texts;
}

ProductRegister::~ProductRegister() = default;

// Copies each column into the entry with no lot applied: quantities go through plainNumber, prices
// through price2, and mixed-sale prices through a wider two-decimal pattern. It reads no table,
// which is why it can be static.
ProductEntry ProductRegister::fromRow(const QVariantMap &row)
{
    using RegisterStore::plainNumber;
    ProductEntry e;
    e.code = text(row, "PRO_NO");
    e.name = text(row, "PRO_NAME");
    e.unit = text(row, "PRO_UNIT");
    e.group = text(row, "PRO_GROUP");
    e.taxRate = plainNumber(row.value(QStringLiteral("TAX_RATE")));
    e.cutStock = text(row, "CUT_STOCK");
    e.purchasePrice = price2(row.value(QStringLiteral("PRO_BPRICE")));
    for (int i = 0; i < 5; ++i)
        e.prices[i] = price2(row.value(QString::fromLatin1(kPriceColumns[i])));
    e.typePrice = text(row, "TYPE_PRICE");
    e.reorder = plainNumber(row.value(QStringLiteral("PRO_RORDER")));
    e.keyed = plainNumber(row.value(QStringLiteral("PRO_TOTAL")));
    e.brand = text(row, "PRO_BRAND");
    e.model = text(row, "PRO_TYPE");
    e.store = text(row, "INVEN_NO");
    e.useFor = text(row, "PRO_SEARCH");
    e.howNo = text(row, "HOW_NO");
    e.lotDefault = text(row, "LOT_DEFAULT");
    e.warnTerm = text(row, "WARN_TERM");
    e.mixGroup = text(row, "PRO_MIX");
    for (int i = 0; i < 3; ++i)
        e.mixPrices[i] =
            FormatFloat(QStringLiteral("##########0.00"), row.value(QString::fromLatin1(kMixColumns[i])).toDouble());
    return e;
}

ProductShown ProductRegister::show(const QVariantMap &row)
{
    ProductShown s;
    s.entry = fromRow(row);
    ProductEntry &e = s.entry;
    const QString code = e.code;
    const QString lot = e.lotDefault;

    // The lot list is asked for by code alone, whatever the default lot is.
    s.lots = m_stock->lotList(code);

    // Prices: those of the default lot's first receipt line, else the product's own.
    if (!lot.isEmpty()) {
        // The earliest receipt line (lowest auto) of the default lot sets all five selling prices
        // and the purchase price together.
        QSqlQuery q =
            m_db.exec(QStringLiteral("SELECT pro_sprice, pro_sp2, pro_sp3, pro_sp4, pro_sp5, unit_price FROM order1"
                                     " WHERE pro_no = :code AND COALESCE(attrib, '') = :lot ORDER BY auto LIMIT 1"),
                      {{QStringLiteral("code"), code}, {QStringLiteral("lot"), lot}});
        // When no receipt line of that lot exists, all six prices become zero rather than the
        // product's own values from fromRow.
        const bool found = q.next();
        for (int i = 0; i < 5; ++i)
            e.prices[i] = price2(found ? q.value(i) : QVariant(0.0));
        e.purchasePrice = price2(found ? q.value(5) : QVariant(0.0));
        // Releases the result set before the next statement runs on the same database.
        q.finish();
    } else if (e.cutStock == QLatin1String("0")) {
        // A product with cut_stock "0" keeps its stored purchase price; its selling prices are
        // already set by fromRow.
        e.purchasePrice = price2(row.value(QStringLiteral("PRO_BPRICE")));
    } else {
        // Any other stock flag without a default lot takes the unit_price of the newest receipt
        // line (highest auto) that has no lot; the selling prices stay as fromRow set them.
        const QVariant last = m_db.scalar(QStringLiteral("SELECT unit_price FROM order1 WHERE pro_no = :code"
                                                         " AND COALESCE(attrib, '') = '' ORDER BY auto DESC LIMIT 1"),
                                          {{QStringLiteral("code"), code}});
        // An invalid result, when no receipt line matched, is shown as the zero price.
        e.purchasePrice = price2(last.isValid() ? last : QVariant(0.0));
    }

    s.allLotBalance = balanceText(m_stock->productBalance(code));
    // With no default lot, the lot balance is asked for the empty lot text.
    s.lotBalance = balanceText(m_stock->productLotBalance(code, lot));
    s.lotBalanceCaption = QStringLiteral("Lot No. - S/N :") + lot;
    // Each caption comes from Lang::pick, one of three language texts; the lot is appended only
    // when one is set.
    if (lot.isEmpty())
        s.lotCaption =
            Lang::pick(QStringLiteral("ไม่กำหนด Lot No. หรือ S/N "), QStringLiteral("Not defined Lot No. or S/N "),
                       QStringLiteral("ບໍ່ກຳຫນົດ Lot No. or S/N "));
    else
        s.lotCaption = Lang::pick(QStringLiteral("Lot No. หรือ S/N  :  "), QStringLiteral("Lot No. or S/N  :  "),
                                  QStringLiteral("Lot No. or S/N  :  "))
                       + lot;

    // Grade letters are used only when typePrice is exactly "1".
    s.levelCaptions = levelCaptions(e.typePrice);
    // An empty mix group returns empty quantities, so each caption is just the language prefix.
    const MixGroup g = mixGroup(e.mixGroup);
    for (int i = 0; i < 3; ++i)
        s.mixQuantityCaptions[i] = mixQuantityCaption(g.quantities[i]);
    // howCaptions clears both outputs first, so an unknown label leaves them empty.
    howCaptions(e.howNo, &s.howLine, &s.howLevels);
    return s;
}

// Only the fields set below get values; code, name, unit, group, brand, model, useFor, howNo,
// lotDefault and mixPrices stay empty. Example: a shown product with store "S1" gives an entry
// with store "S1", tax "7" and every price "0".
ProductEntry ProductRegister::newEntry(const ProductEntry &shown)
{
    ProductEntry e;
    e.taxRate = QStringLiteral("7");
    e.cutStock = QStringLiteral("0");
    e.purchasePrice = QStringLiteral("0");
    e.prices.fill(QStringLiteral("0"));
    e.typePrice = QStringLiteral("0");
    e.reorder = QStringLiteral("0");
    e.keyed = QStringLiteral("0");
    e.store = shown.store;
    e.warnTerm = shown.warnTerm;
    e.mixGroup = shown.mixGroup;
    return e;
}

ProductEntry ProductRegister::copyEntry(const ProductEntry &current)
{
    // Starting from newEntry means the store, warranty term and mix group also come from current
    // before the fields below are copied.
    ProductEntry e = newEntry(current);
    // The code is copied unchanged, so saving in Add mode without editing it is refused as
    // Duplicate.
    e.code = current.code;
    e.name = current.name;
    e.unit = current.unit;
    e.group = current.group;
    e.taxRate = current.taxRate;
    e.purchasePrice = current.purchasePrice;
    e.prices = current.prices;
    e.reorder = current.reorder;
    return e;
}

// Exact text match with no trimming: " 7", "07" and the empty text are all refused.
bool ProductRegister::isTaxRateText(const QString &text)
{
    static const QStringList allowed{QStringLiteral("0"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                                     QStringLiteral("10")};
    return allowed.contains(text);
}

bool ProductRegister::isFlagText(const QString &text)
{
    // Exact match only; "1 " or "true" are refused.
    return text == QLatin1String("0") || text == QLatin1String("1");
}

bool ProductRegister::exists(const QString &code)
{
    return RegisterStore::exists(m_db, QStringLiteral("product"), QStringLiteral("pro_no"), code);
}

// Checks run in this order: duplicate code against the database, tax-rate text, empty code, then
// each number field. The first failure is returned with its column name, and nothing is written
// until all of them pass.
RegisterSaveOutcome ProductRegister::save(RegisterMode mode, const QString &keyBefore, const ProductEntry &entry)
{
    using S = RegisterSaveOutcome::Status;
    // keyBefore is compared untrimmed, so editing key "A1 " to "A1" counts as a code change and is
    // checked for a duplicate.
    const QString code = entry.code.trimmed();
    try {
        // The duplicate lookup runs before the empty-code check, so an empty code can come back as
        // Duplicate or BadTaxRate first.
        if (mode == RegisterMode::Add && exists(code))
            return RegisterSaveOutcome::fail(S::Duplicate);
        // Keeping the same code in Edit skips the lookup, so the row's own code is not taken as a
        // duplicate.
        if (mode == RegisterMode::Edit && code != keyBefore && exists(code))
            return RegisterSaveOutcome::fail(S::Duplicate);
    } catch (const DbError &e) {
        // A database error in the lookup becomes a failed outcome instead of leaving the method.
        return RegisterStore::failed(e);
    }
    if (!isTaxRateText(entry.taxRate))
        return RegisterSaveOutcome::fail(S::BadTaxRate, QStringLiteral("TAX_RATE"));
    if (code.isEmpty())
        return RegisterSaveOutcome::fail(S::EmptyCode, QStringLiteral("PRO_NO"));

    // Number fields; an empty field is 0.
    struct Num
    {
        const char *column;
        QString text;
    };
    // TAX_RATE is converted again here, after its text check, so it is written as a number like
    // the other fields.
    QList<Num> numbers{{"TAX_RATE", entry.taxRate}, {"PRO_BPRICE", entry.purchasePrice}};
    for (int i = 0; i < 5; ++i)
        numbers.append({kPriceColumns[i], entry.prices[i]});
    numbers.append({"PRO_RORDER", entry.reorder});
    numbers.append({"PRO_TOTAL", entry.keyed});
    for (int i = 0; i < 3; ++i)
        numbers.append({kMixColumns[i], entry.mixPrices[i]});
    QHash<QString, double> values;
    // values is keyed by the upper-case column names that the column list below looks up; the
    // first text that RegisterStore::number rejects stops the save with BadNumber.
    for (const Num &n : numbers) {
        const std::optional<double> v = RegisterStore::number(n.text);
        if (!v)
            return RegisterSaveOutcome::fail(S::BadNumber, QString::fromLatin1(n.column));
        values.insert(QString::fromLatin1(n.column), *v);
    }

    try {
        // Nothing is committed unless the commit call below is reached; every early return and
        // every DbError leaves the transaction uncommitted.
        Transaction transaction(m_db);
        // The quantity levels in use now go with the product.
        QVariantList scales{QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
        QSqlQuery q =
            m_db.exec(QStringLiteral("SELECT scale1, scale2, scale3, scale4, scale5 FROM scale ORDER BY auto LIMIT 1"));
        if (q.next()) {
            for (int i = 0; i < 5; ++i)
                scales[i] = q.value(i);
        }
        q.finish();

        auto col = [](const char *name, const QVariant &v) { return qMakePair(QString::fromLatin1(name), v); };
        // Only pro_search is trimmed among the texts; pro_function is always written as the empty
        // text, and the numeric columns take their parsed doubles.
        RegisterStore::Columns cols{
            col("pro_no", code),
            col("pro_name", entry.name),
            col("pro_unit", entry.unit),
            col("pro_group", entry.group),
            col("tax_rate", values.value(QStringLiteral("TAX_RATE"))),
            col("cut_stock", entry.cutStock),
            col("pro_bprice", values.value(QStringLiteral("PRO_BPRICE"))),
            col("pro_sprice", values.value(QStringLiteral("PRO_SPRICE"))),
            col("pro_sp2", values.value(QStringLiteral("PRO_SP2"))),
            col("pro_sp3", values.value(QStringLiteral("PRO_SP3"))),
            col("pro_sp4", values.value(QStringLiteral("PRO_SP4"))),
            col("pro_sp5", values.value(QStringLiteral("PRO_SP5"))),
            col("scale1", scales[0]),
            col("scale2", scales[1]),
            col("scale3", scales[2]),
            col("scale4", scales[3]),
            col("scale5", scales[4]),
            col("type_price", entry.typePrice),
            col("pro_rorder", values.value(QStringLiteral("PRO_RORDER"))),
            col("pro_total", values.value(QStringLiteral("PRO_TOTAL"))),
            col("pro_brand", entry.brand),
            col("pro_type", entry.model),
            col("inven_no", entry.store),
            col("pro_search", entry.useFor.trimmed()),
            col("pro_function", QString(QLatin1String(""))),
            col("how_no", entry.howNo),
            col("lot_default", entry.lotDefault),
            col("warn_term", entry.warnTerm),
            col("pro_mix", entry.mixGroup),
            col("price1_mix", values.value(QStringLiteral("PRICE1_MIX"))),
            col("price2_mix", values.value(QStringLiteral("PRICE2_MIX"))),
            col("price3_mix", values.value(QStringLiteral("PRICE3_MIX"))),
        };
        // A false result from write is reported through RegisterStore::gone with keyBefore,
        // without committing.
        if (!RegisterStore::write(m_db, QStringLiteral("product"), QStringLiteral("pro_no"), mode, keyBefore, cols))
            return RegisterStore::gone(keyBefore);
        transaction.commit();
    } catch (const DbError &e) {
        return RegisterStore::failed(e);
    }
    // The outcome carries the trimmed code, which may differ from the entered text.
    return RegisterStore::saved(code);
}

void ProductRegister::remove(const QString &code)
{
    // Unlike save, a DbError is not caught here and reaches the caller, and the deletion is not
    // committed.
    Transaction transaction(m_db);
    RegisterStore::remove(m_db, QStringLiteral("product"), QStringLiteral("pro_no"), code);
    transaction.commit();
}

std::array<QString, 5> ProductRegister::levelCaptions(const QString &typePrice) const
{
    std::array<QString, 5> out;
    static const char *grades[5] = {"A", "B", "C", "D", "E"};
    // Example: typePrice "1" gives "A" to "E"; "0" or any other text gives "x " plus each level
    // text, such as "x 10" for a level text "10".
    for (int i = 0; i < 5; ++i)
        out[i] =
            typePrice == QLatin1String("1") ? QString::fromLatin1(grades[i]) : QStringLiteral("x ") + m_scaleTexts[i];
    return out;
}

QStringList ProductRegister::mixGroups()
{
    QStringList out;
    // DISTINCT with ORDER BY gives each group once, sorted, for choosing a group.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT DISTINCT pro_mix FROM scale_mix ORDER BY pro_mix"));
    while (q.next())
        out << q.value(0).toString();
    q.finish();
    return out;
}

// Only the first scale_mix row (lowest auto) of the group counts; quantities go through
// plainNumber and prices through the wide two-decimal pattern.
ProductRegister::MixGroup ProductRegister::mixGroup(const QString &group)
{
    MixGroup g;
    if (group.isEmpty())
        return g;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT pro_qty1, pro_qty2, pro_qty3, pro_price1, pro_price2, pro_price3"
                                           " FROM scale_mix WHERE pro_mix = :g ORDER BY auto LIMIT 1"),
                            {{QStringLiteral("g"), group}});
    if (q.next()) {
        for (int i = 0; i < 3; ++i) {
            // Columns 0 to 2 are the quantities and 3 to 5 the matching prices, so index i pairs
            // quantity i with price i.
            g.quantities[i] = RegisterStore::plainNumber(q.value(i));
            g.prices[i] = FormatFloat(QStringLiteral("##########0.00"), q.value(i + 3).toDouble());
        }
    }
    q.finish();
    return g;
}

QString ProductRegister::mixQuantityCaption(const QString &quantity)
{
    return Lang::pick(QStringLiteral("จำนวน >= "), QStringLiteral("Qty >= "), QStringLiteral("จำนวน >= ")) + quantity;
}

void ProductRegister::howCaptions(const QString &howNo, QString *line, std::array<QString, 3> *levels)
{
    line->clear();
    levels->fill(QString());
    if (howNo.isEmpty())
        return;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT how_no, how_type, how_to4, how_to1, how_to2, how_to3 FROM how"
                                           " WHERE how_no = :h LIMIT 1"),
                            {{QStringLiteral("h"), howNo}});
    if (q.next()) {
        *line = q.value(0).toString() + QStringLiteral("   ") + q.value(1).toString() + QStringLiteral("   ")
                + q.value(2).toString();
        for (int i = 0; i < 3; ++i)
            (*levels)[i] = q.value(3 + i).toString();
    }
    q.finish();
}

QString ProductRegister::pictureFolder()
{
    // Looks up a folder named picture under the program folder, ignoring case.
    return Paths::findCaseInsensitive(Paths::programFolder(), QStringLiteral("picture"));
}

std::optional<QString> ProductRegister::picturePath(const QString &code)
{
    // The file name rule is RegisterFiles::pictureFor's; a code it refuses gives no value.
    return RegisterFiles::pictureFor(pictureFolder(), code);
}

QString ProductRegister::existingPicture(const QString &code)
{
    const std::optional<QString> p = picturePath(code);
    if (!p)
        return QString();
    // The folder is searched again ignoring case, so a file whose name differs only in case is
    // still found; only an existing file is returned.
    const QString found = Paths::findCaseInsensitive(pictureFolder(), QFileInfo(*p).fileName());
    return QFileInfo::exists(found) ? found : QString();
}

QString ProductRegister::standInPicture()
{
    // temp.jpg in the same folder, found ignoring case, is shown when a code has no picture.
    return Paths::findCaseInsensitive(pictureFolder(), QStringLiteral("temp.jpg"));
}

ProductRegister::PictureCopy ProductRegister::copyPicture(const QString &source, const QString &code)
{
    const std::optional<QString> target = picturePath(code);
    // A refused name returns BadName before any copy is tried; Failed means copyOver itself
    // returned false.
    if (!target)
        return PictureCopy::BadName;
    return RegisterFiles::copyOver(source, *target) ? PictureCopy::Copied : PictureCopy::Failed;
}

QString ProductRegister::duplicateMessage()
{
    // Each message picks one of three language texts through Lang::pick.
    return Lang::pick(QStringLiteral("รหัสข้อมูลซ้ำ ..."), QStringLiteral("Duplicate data ..."),
                      QStringLiteral("ລະຫັດຂໍ້ມູນຊ້ຳ ..."));
}

QString ProductRegister::taxRateMessage()
{
    return Lang::pick(QStringLiteral("อัตราภาษีผิด..."), QStringLiteral("Incorrect Tax Rate..."),
                      QStringLiteral("Incorrect ອາກອນ..."));
}

QString ProductRegister::incompleteMessage()
{
    return Lang::pick(QStringLiteral("ข้อมูลไม่ครบ ...."), QStringLiteral("Data not complete ...."),
                      QStringLiteral("ຂໍ້ມູນບໍ່ຄົບ ...."));
}

QString ProductRegister::dataErrorMessage()
{
    // A fixed two-language text that does not follow the Lang setting.
    return QStringLiteral("ข้อมูลผิดพลาด <Data Error>");
}

QString ProductRegister::deleteQuestion()
{
    return Lang::pick(QStringLiteral("ต้องการลบข้อมูลนี้ ?"), QStringLiteral("Delete ?"), QStringLiteral("ຕ້ອງການລົບຂໍ້ມູນນີ້ ?"));
}

QString ProductRegister::pictureHowTo()
{
    // A fixed text, not switched by Lang.
    return QStringLiteral("ให้นำรูปภาพเป็นแฟ้ม .jpg ขนาดไม่ต้องใหญ่มากนัก มาเปลี่ยนชื่อเป็นรหัสสินค้า (product id)   นามสกุล .jpg "
                          "นำไปเก็บที่แฟ้ม c:\\vorlak10\\picture   แค่นี้รูปก็มาแล้ว ");
}

QString ProductRegister::badPictureNameMessage(const QString &code)
{
    // Delegates to the shared register text so every register words it the same way.
    return RegisterStore::badFileNameMessage(code);
}

QString ProductRegister::numberMessage()
{
    return RegisterStore::numberMessage();
}

QString ProductRegister::stockHint()
{
    return Lang::pick(
        QStringLiteral("สินค้าทีเลือกตัดสต๊อค (1) แก้ไขราคาซื้อ หรือราคาขายได้ที่ เมนู ซื้อ -  รับสินค้าเข้าสต๊อค เท่านั้น"),
        QStringLiteral("Stock-counted product (1): its purchase and selling prices come from the stock receipt"
                       " (menu Back Office › In - Buy)"),
        QStringLiteral("ສິນຄ້າທີ່ຕັດສະຕ່ອກ (1): ລາຄາຊື້ ແລະ ລາຄາຂາຍ ມາຈາກໃບຮັບສິນຄ້າເຂົ້າ"
                       " (ເມນູ ຫລັງຮ້ານ Back Office › ນຳສິນຄ້າເຂ້າສະຕ່ອກ)"));
}

QString ProductRegister::stockOnMessage()
{
    // Fixed texts in one language, joined by a line break, that do not follow the Lang setting.
    return QStringLiteral("เลือกตัดสต๊อก ไม่สามารถใส่จำนวน และราคาในหน้านี้ได้ ") + QLatin1Char('\n')
           + QStringLiteral("ต้องไปกำหนดที่ เมนู -> หลังร้าน -> รับสินค้าเข้า Stock ");
}

QString ProductRegister::stockOffMessage()
{
    return QStringLiteral("เลือกไม่ตัดสต๊อก สามารถใส่จำนวน และราคาได้ที่หน้านี้เลย");
}

QStringList ProductRegister::stockItems()
{
    // Item index equals the flag text, so index 0 stands for cut_stock "0" and 1 for "1", the two
    // values isFlagText accepts.
    return {Lang::pick(QStringLiteral("0 = ไม่นับ Stock"), QStringLiteral("0 = no stock count"),
                       QStringLiteral("0 = ບໍ່ນັບ Stock")),
            Lang::pick(QStringLiteral("1 =  นับ Stock"), QStringLiteral("1 = stock counted"),
                       QStringLiteral("1 =  ນັບ Stock"))};
}

QStringList ProductRegister::typePriceItems()
{
    // Item index equals type_price, and levelCaptions switches to grade letters on "1".
    return {Lang::pick(QStringLiteral("0 = ราคาตามจำนวน"), QStringLiteral("0 = price by quantity"),
                       QStringLiteral("0 = ລາຄາຕາມຈຳນວນ")),
            Lang::pick(QStringLiteral("1 = ราคาตามเกรดลูกค้า"), QStringLiteral("1 = price by customer grade"),
                       QStringLiteral("1 = ລາຄາຕາມເກຣດລູກຄ້າ"))};
}
