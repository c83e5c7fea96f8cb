/*
 * Describes the product CSV table for CsvImport and supplies the writer that CsvImport::import
 * runs. writeProduct runs for each accepted row; writeOpeningStock then runs once with the rows
 * written, turning the opening quantities of new products into one stock receipt. takesStock is
 * the single test shared by hasOpeningStock, the product's cut_stock flag and the receipt lines,
 * so the preview, the product and the receipt agree. The table is built once and reused by
 * preview, columnFor and import.
 */
#include "registers/ProductImport.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Lang.h"
#include "core/LotCost.h"
#include "core/NumberSeries.h"
#include "stock/ReceiptTotals.h"

#include <QHash>
#include <QTime>

namespace ProductImport {

namespace {

using CsvImport::Kind;

// Thai and Lao literals are UTF-8 bytes, so they must be read with fromUtf8 to stay intact.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// headers are the names a CSV header may match for this column; th, en and lo are the column's
// display titles per language.
CsvImport::Column column(const char *key, Kind kind, int width, std::initializer_list<const char *> headers,
                         const char *th, const char *en, const char *lo)
{
    CsvImport::Column c;
    c.key = QString::fromLatin1(key);
    c.kind = kind;
    c.width = width;
    for (const char *h : headers)
        c.headers << s(h);
    c.th = s(th);
    c.en = s(en);
    c.lo = s(lo);
    return c;
}

// The columns of order1 a receipt line fills, as the stock-in window writes them.
const char *const lineColumns =
    "inv_no, of_no, inv_date, inv_time, cust_no, pro_no, pro_name, pro_unit, attrib, attrib2, pro_qty, unit_price, "
    "discount, type_price, pro_sprice, pro_sp2, pro_sp3, pro_sp4, pro_sp5, price, tax_rate, tax, total, warn_date, "
    "exp_date, cut_stock, stk_post, earn, v_status, s_price, fg_bill, p_bill";

// The tax rate and price type a product added by the import is given.
constexpr double kTaxRate = 7;

// A row takes stock only when it was accepted, its code is new, and it has a quantity above zero;
// a blank or zero quantity writes no receipt line and leaves cut_stock at "0".
bool takesStock(const CsvImport::Row &r)
{
    return r.accepted() && !r.exists && r.hasNumber(Quantity) && r.number(Quantity) > Money();
}

void writeProduct(Database &db, const CsvImport::Preview &p, const CsvImport::Row &r, bool update)
{
    // A new product gets the one price in all five selling-price columns and the cost as its
    // buying price.
    const double price = r.number(Price).toDouble();
    const double cost = r.number(Cost).toDouble();
    if (!update) {
        db.exec(QStringLiteral("INSERT INTO product (pro_no, pro_name, pro_unit, pro_sprice, pro_sp2, pro_sp3, pro_sp4,"
                               " pro_sp5, pro_bprice, tax_rate, cut_stock, type_price, pro_rorder, pro_total,"
                               " lot_default, pro_mix)"
                               " VALUES (:c, :n, :u, :p, :p, :p, :p, :p, :b, :t, :cs, '0', 0, 0, :l, '')"),
                {{QStringLiteral("c"), r.value(Code)},
                 {QStringLiteral("n"), r.value(Name)},
                 {QStringLiteral("u"), r.value(Unit)},
                 {QStringLiteral("p"), price},
                 {QStringLiteral("b"), cost},
                 {QStringLiteral("t"), kTaxRate},
                 // A product that comes with opening stock is kept in stock: the counter and the
                 // documents check its balance. Others stay as the register makes a new product.
                 {QStringLiteral("cs"), takesStock(r) ? QStringLiteral("1") : QStringLiteral("0")},
                 // The counter sells from the default lot: the first lot received.
                 {QStringLiteral("l"), r.hasNumber(Quantity) ? r.value(Lot) : QString()}});
        return;
    }
    // An update changes what the file gives; an empty cell leaves the stored value.
    QStringList sets;
    QVariantMap binds{{QStringLiteral("c"), r.value(Code)}};
    auto set = [&](const char *column, const char *bind, const QVariant &v) {
        sets << QString::fromLatin1(column) + QStringLiteral(" = :") + QString::fromLatin1(bind);
        binds.insert(QString::fromLatin1(bind), v);
    };
    if (p.has(Name) && !r.value(Name).isEmpty())
        set("pro_name", "n", r.value(Name));
    if (p.has(Unit) && !r.value(Unit).isEmpty())
        set("pro_unit", "u", r.value(Unit));
    if (r.hasNumber(Price))
        set("pro_sprice", "p", price);
    if (r.hasNumber(Cost))
        set("pro_bprice", "b", cost);
    // Nothing to change means no statement runs at all.
    if (sets.isEmpty())
        return;
    // The code is matched case-insensitively, like the upper-case stored codes the preview
    // checked.
    db.exec(QStringLiteral("UPDATE product SET ") + sets.join(QStringLiteral(", "))
                + QStringLiteral(" WHERE UPPER(pro_no) = UPPER(:c)"),
            binds);
}

// One receipt (kind 3) holding the opening quantities of the products just added: the header
// under the series' next number, a posted line per product and lot, the header totals, and the
// lot costs of those products.
void writeOpeningStock(Database &db, const CsvImport::Preview &p, const QList<const CsvImport::Row *> &written,
                       CsvImport::Outcome &out, const QString &proposed, const QDate &date)
{
    QList<const CsvImport::Row *> lines;
    for (const CsvImport::Row *r : written)
        if (takesStock(*r))
            lines << r;
    // Without a quantity column, or with no new product above zero, no receipt header is issued
    // and no number is used up.
    if (!p.has(Quantity) || lines.isEmpty())
        return;
    const AppContext &ctx = AppContext::instance();
    // The VAT type of the first settings row decides how ReceiptTotals splits line and document
    // amounts.
    const QString typeVat =
        db.scalar(QStringLiteral("SELECT type_vat FROM tanisys ORDER BY of_id LIMIT 1")).toString().trimmed();
    const QString day = date.toString(QStringLiteral("dd/MM/yyyy"));
    const QString time = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));

    QVariantMap cols;
    cols.insert(QStringLiteral("OF_NO"), ctx.officeNo);
    cols.insert(QStringLiteral("INV_DATE"), day);
    cols.insert(QStringLiteral("INV_TIME"), time);
    cols.insert(QStringLiteral("CUST_NO"), QString());
    cols.insert(QStringLiteral("CUST_NAME"), openingStockName());
    cols.insert(QStringLiteral("CUST_CARD"), QString());
    cols.insert(QStringLiteral("SALE_NO"), QString());
    cols.insert(QStringLiteral("SALE_NAME"), ctx.loginName);
    cols.insert(QStringLiteral("REF_ORDER"), QStringLiteral("CSV"));
    cols.insert(QStringLiteral("TAX_RATE"), 0.0);
    cols.insert(QStringLiteral("DUE_DATE"), day);
    cols.insert(QStringLiteral("CUST_CRE"), QStringLiteral("0"));
    cols.insert(QStringLiteral("FG_OK"), qlonglong(1));
    // Built from the dd/MM/yyyy day: 05/03/2024 gives "0" + "24" + "03" + "3" = "024033".
    cols.insert(QStringLiteral("P_BILL"),
                QStringLiteral("0") + day.mid(8, 2) + day.mid(3, 2) + QString::number(receiptKind));
    cols.insert(QStringLiteral("FG_BILL"), qlonglong(0));
    const NumberSeries::Issue issue = NumberSeries::insertHeaderWithNextNumber(db, receiptKind, cols, proposed);
    // The message prefers the full-series text, then the series' own error, then a general one;
    // the busy flag is passed on so the caller can tell a locked database from other failures.
    if (!issue.ok()) {
        const QString why = issue.status == NumberSeries::Issue::Status::SeriesFull
                                ? NumberSeries::seriesFullMessage(NumberSeries::head(db, receiptKind))
                            : issue.status == NumberSeries::Issue::Status::Failed && !issue.error.isEmpty()
                                ? issue.error
                                : NumberSeries::cannotProcessMessage();
        throw DbError(why, QString(), issue.status == NumberSeries::Issue::Status::Busy);
    }

    // The 32 positional values below must stay in the order of lineColumns; the lot goes to attrib
    // and the expiry to exp_date.
    const QString insert = QStringLiteral("INSERT INTO order1 (") + QLatin1String(lineColumns)
                           + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // A repeated code takes the product's name and unit from its first row.
    QHash<QString, const CsvImport::Row *> first;
    QList<ReceiptTotalsLine> totalsLines;
    QStringList products;
    const Money taxRate = Money::fromDouble(kTaxRate);
    for (const CsvImport::Row *r : lines) {
        const QString key = r->value(Code).toUpper();
        const CsvImport::Row *product = first.value(key, r);
        if (!first.contains(key)) {
            first.insert(key, r);
            products << r->value(Code);
        }
        const Money qty = r->number(Quantity);
        // A lot row without its own cost falls back to the cost of the product's first row.
        const Money unit = r->hasNumber(Cost) ? r->number(Cost) : product->number(Cost);
        const Money sell = product->number(Price);
        // Each line has no discount and carries the same tax rate a new product is given.
        const ReceiptLineAmounts a = ReceiptTotals::line(receiptKind, typeVat, qty, unit, Money(), taxRate);
        db.execPositional(insert, {issue.number,
                                   ctx.officeNo,
                                   day,
                                   time,
                                   QString(),
                                   product->value(Code),
                                   product->value(Name),
                                   product->value(Unit),
                                   r->value(Lot),
                                   QString(),
                                   qty.toDouble(),
                                   unit.toDouble(),
                                   0.0,
                                   QStringLiteral("0"),
                                   sell.toDouble(),
                                   sell.toDouble(),
                                   sell.toDouble(),
                                   sell.toDouble(),
                                   sell.toDouble(),
                                   a.price.toDouble(),
                                   taxRate.toDouble(),
                                   a.tax.toDouble(),
                                   a.total.toDouble(),
                                   QString(),
                                   r->value(Expiry),
                                   QStringLiteral("0"),
                                   2.0,
                                   1.0,
                                   QStringLiteral("0"),
                                   0.0,
                                   qlonglong(0),
                                   QString()});
        totalsLines << ReceiptTotalsLine{qty, unit, Money(), taxRate};
    }
    // The header totals are worked out over all lines with no document discount; cust_disc is
    // written with the same value as discount.
    const ReceiptDocumentTotals t = ReceiptTotals::document(receiptKind, typeVat, totalsLines, Money());
    db.exec(
        QStringLiteral("UPDATE order0 SET total = :t, discount = :d, after_discount = :a, tax = :x, sum_total = :s, "
                       "cust_disc = :d WHERE inv_no = :n"),
        {{QStringLiteral("t"), t.total.toDouble()},
         {QStringLiteral("d"), t.discount.toDouble()},
         {QStringLiteral("a"), t.afterDiscount.toDouble()},
         {QStringLiteral("x"), t.tax.toDouble()},
         {QStringLiteral("s"), t.sumTotal.toDouble()},
         {QStringLiteral("n"), issue.number}});
    // One product at a time: each refresh reads only that product's receipt lines.
    for (const QString &code : products)
        LotCost::refresh(db, {code});
    // Set only here, so an import without opening stock leaves stockReceipt as CsvImport left it.
    out.stockReceipt = issue.number;
}

} // namespace

const CsvImport::Table &table()
{
    // A function-local static, so the table is built on first use and the same object is returned
    // after that.
    static const CsvImport::Table t = [] {
        CsvImport::Table t;
        t.name = QStringLiteral("product");
        t.columns = {
            column("code", Kind::Text, 15, {"รหัสสินค้า", "รหัส", "code", "product code", "item code", "pro_no"}, "รหัสสินค้า",
                   "Code", "ລະຫັດສິນຄ້າ"),
            column("name", Kind::Text, 50, {"ชื่อสินค้า", "ชื่อ", "name", "product name", "description", "pro_name"},
                   "ชื่อสินค้า", "Name", "ຊື່ສິນຄ້າ"),
            column("unit", Kind::Text, 10, {"หน่วย", "หน่วยนับ", "unit", "pro_unit"}, "หน่วย", "Unit", "ຫົວໜ່ວຍ"),
            column("price", Kind::Number, 0, {"ราคาขาย", "ราคา", "price", "selling price", "sale price", "pro_sprice"},
                   "ราคาขาย", "Price", "ລາຄາຂາຍ"),
            column("cost", Kind::Number, 0,
                   {"ราคาทุน", "ต้นทุน", "ราคาซื้อ", "cost", "unit cost", "purchase price", "pro_bprice"}, "ราคาทุน", "Cost",
                   "ລາຄາທຶນ"),
            column("quantity", Kind::Number, 0,
                   {"จำนวน", "ยอดยกมา", "คงเหลือ", "quantity", "qty", "opening stock", "opening quantity", "stock"},
                   "ยอดยกมา", "Opening stock", "ຍອດຍົກມາ"),
            column("lot", Kind::Text, 20, {"ล็อต", "lot", "lot no", "lot number", "s/n", "serial", "attrib"}, "Lot No.",
                   "Lot No.", "Lot No."),
            column("expiry", Kind::Date, 0,
                   {"วันหมดอายุ", "หมดอายุ", "expiry", "expiry date", "expires", "exp date", "best before"}, "วันหมดอายุ",
                   "Expiry", "ວັນໝົດອາຍຸ"),
        };
        t.repeatColumn = Lot;
        // Only accepted rows are checked. A stored product with a quantity keeps its row accepted
        // with a warning; takesStock leaves its quantity out of the receipt.
        t.rowCheck = [](CsvImport::Row &r) {
            if (!r.accepted())
                return;
            // A product stored already keeps the stock it has: its quantity is not received.
            if (r.exists && r.hasNumber(Quantity) && r.number(Quantity) > Money())
                r.warning = Lang::pick(s("มีสินค้านี้อยู่แล้ว: ไม่รับยอดยกมา"),
                                       QStringLiteral("stored already: its opening stock is not received"),
                                       s("ມີສິນຄ້ານີ້ຢູ່ແລ້ວ: ບໍ່ຮັບຍອດຍົກມາ"));
        };
        return t;
    }();
    return t;
}

int columnFor(const QString &header)
{
    return CsvImport::columnFor(table(), header);
}

CsvImport::Preview preview(const QString &text, const QSet<QString> &existing)
{
    return CsvImport::preview(table(), text, existing);
}

QSet<QString> storedCodes(Database &db)
{
    return CsvImport::storedCodes(db, QStringLiteral("product"), QStringLiteral("pro_no"));
}

// Uses the same test as writeOpeningStock, so the window can say beforehand whether a receipt will
// be written.
bool hasOpeningStock(const CsvImport::Preview &preview)
{
    if (!preview.has(Quantity))
        return false;
    for (const CsvImport::Row &r : preview.rows)
        if (takesStock(r))
            return true;
    return false;
}

CsvImport::Outcome import(Database &db, const CsvImport::Preview &preview, CsvImport::Existing existing,
                          const QString &proposedNumber, const QDate &date)
{
    CsvImport::Writer w;
    w.row = writeProduct;
    // The after step receives the rows that were written and turns the added products' quantities
    // into the receipt, using the proposed number and date given to import.
    w.after = [&proposedNumber, &date](Database &d, const CsvImport::Preview &p,
                                       const QList<const CsvImport::Row *> &written, CsvImport::Outcome &out) {
        writeOpeningStock(d, p, written, out, proposedNumber, date);
    };
    return CsvImport::import(db, preview, existing, w);
}

// Written as CUST_NAME of the receipt header, in the screen language at import time.
QString openingStockName()
{
    return Lang::pick(s("ยอดยกมา (นำเข้าจาก CSV)"), QStringLiteral("Opening stock (CSV import)"),
                      s("ຍອດຍົກມາ (ນຳເຂົ້າຈາກ CSV)"));
}

} // namespace ProductImport
