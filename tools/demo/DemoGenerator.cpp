/*
 * Fills an SQLite shop database with a made-up catalogue, salespersons, customers, suppliers and a
 * day-by-day history of stock receipts and sales bills, all inside one transaction.
 * DemoGenerator::generate builds a Generator, whose run reads the shop settings and document
 * series, adds parties, builds products in memory, then simulates each day: receipts for products
 * flagged for restock first, then counter and office bills at sorted times. Products stay in
 * memory during the simulation, holding per-lot balances and costs that decide refused lines,
 * restocks and line costs; they reach the product table only at the end, with the mixed-sale
 * groups, series counters and shop settings. Rows go through statements prepared on the raw SQLite
 * handle rather than through Qt queries.
 */
#include "DemoGenerator.h"

#include "core/Database.h"
#include "core/DateRoutines.h"
#include "core/Money.h"
#include "pricing/BillTotals.h"
#include "pricing/Pricing.h"
#include "pricing/PricingScale.h"

#include <QHash>
#include <QSet>
#include <QSqlDriver>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <stdexcept>
#include <type_traits>

namespace {

// ---------------------------------------------------------------------------------------------
// A statement prepared once and run many times through the SQLite C API.

class Statement
{
public:
    // Prepares the whole SQL text (length -1 reads up to the terminating zero) and throws DbError
    // with SQLite's message and the SQL when preparing fails, so a constructed Statement always
    // holds a prepared handle.
    Statement(sqlite3 *db, const char *sql)
        : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), QString::fromUtf8(sql), false);
    }
    // Finalizes on destruction; copying is deleted because two copies would finalize the same
    // handle twice.
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // The comma fold binds the arguments left to right to parameters 1, 2, 3 and so on, so
    // argument order must match the ? order in the SQL, and each argument's C++ type picks the
    // overload and so the SQLite type: 0.0 binds a real, 0 an integer. After one step the
    // statement is reset and its bindings cleared for the next call; any result but SQLITE_DONE
    // throws, with the last DbError flag true only for busy or locked.
    template <typename... Args>
    void run(const Args &...args)
    {
        int index = 0;
        (bind(++index, args), ...);
        const int rc = sqlite3_step(m_stmt);
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        if (rc != SQLITE_DONE)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)), QString::fromUtf8(sqlite3_sql(m_stmt)),
                          rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    }

private:
    // A null QString is bound as empty text of length zero, not as SQL NULL; only the nullptr_t
    // overload writes NULL. The length is in bytes, two per UTF-16 unit. SQLITE_STATIC works here
    // and for the char pointer overload because the data belongs to run's arguments, and run
    // steps, resets and clears the bindings before returning.
    void bind(int i, const QString &v)
    {
        const void *data = v.isNull() ? static_cast<const void *>(u"") : static_cast<const void *>(v.utf16());
        sqlite3_bind_text16(m_stmt, i, data, int(v.size() * 2), SQLITE_STATIC);
    }
    void bind(int i, const char *v) { sqlite3_bind_text(m_stmt, i, v, -1, SQLITE_STATIC); }
    void bind(int i, double v) { sqlite3_bind_double(m_stmt, i, v); }
    void bind(int i, int v) { sqlite3_bind_int(m_stmt, i, v); }
    void bind(int i, qint64 v) { sqlite3_bind_int64(m_stmt, i, v); }
    void bind(int i, const Money &v) { sqlite3_bind_double(m_stmt, i, v.toDouble()); }
    void bind(int i, std::nullptr_t) { sqlite3_bind_null(m_stmt, i); }

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// Takes the sqlite3 pointer out of the Qt driver handle, which the Qt SQLite driver reports under
// the type name sqlite3*; any other driver makes it throw, so generation only runs on an SQLite
// shop file.
sqlite3 *rawHandle(Database &db)
{
    const QVariant v = db.handle().driver()->handle();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(v.constData());
    throw DbError(QStringLiteral("not an SQLite connection"), QString(), false);
}

// Runs SQL without a result callback; SQLite's allocated message is copied, freed with
// sqlite3_free, and thrown with the SQL, using "error" when SQLite gives none.
void execRaw(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString text = QString::fromUtf8(error ? error : "error");
        sqlite3_free(error);
        throw DbError(text, QString::fromUtf8(sql), false);
    }
}

// ---------------------------------------------------------------------------------------------
// The shop's catalogue.

struct Category
{
    // The group code written to each product's pro_group.
    const char *group;
    // Six kinds of goods: Thai name, English name, size and unit of each.
    const char *thai[6];
    const char *english[6];
    const char *sizes[6];
    const char *units[6];
    int lotPercent; // share of products received by lot with an expiry date
    int trackedPercent; // share of stock-tracked products
    // Copied into every product of the category as its tax rate: 7 for most, 0 for the fresh
    // goods.
    double taxRate;
    const char *warranty; // warranty term, empty for none
    // Bounds of the log-uniform base cost drawn for each product in makeProducts.
    double minCost;
    double maxCost;
    bool weighed; // sold by weight: fractional quantities
    bool service; // never received
    // Days from receipt to a lot's expiry, before up to 119 random days more; only read for
    // products received by lot.
    int expiryDays;
    int weight; // share of the catalogue
};

// The order matters: makeProducts walks this array subtracting weights, and the weights add up to
// 98. With slot = (i × 7919) mod 98, the second product has slot 79, which passes DRK to FRS (79 −
// 16 − 14 − 12 − 12 − 8 − 10 = 7) and lands in STA.
const Category categories[] = {
    {"DRK",
     {"น้ำดื่ม", "ชาเขียว", "กาแฟกระป๋อง", "น้ำส้ม", "นมถั่วเหลือง", "โซดา"},
     {"Drinking water", "Green tea", "Canned coffee", "Orange juice", "Soy milk", "Soda water"},
     {"600 มล.", "500 มล.", "180 มล.", "1 ลิตร", "300 มล.", "325 มล."},
     {"ขวด", "ขวด", "กระป๋อง", "กล่อง", "กล่อง", "ขวด"},
     40,
     85,
     7,
     "",
     5,
     60,
     false,
     false,
     270,
     16},
    {"SNK",
     {"มันฝรั่งทอด", "ข้าวเกรียบ", "คุกกี้เนย", "ถั่วลิสงอบ", "ขนมปังกรอบ", "สาหร่ายอบ"},
     {"Potato chips", "Rice crackers", "Butter cookies", "Roasted peanuts", "Crackers", "Seaweed snack"},
     {"50 ก.", "70 ก.", "120 ก.", "35 ก.", "100 ก.", "36 ก."},
     {"ซอง", "ซอง", "กล่อง", "ซอง", "ห่อ", "ซอง"},
     50,
     80,
     7,
     "",
     4,
     90,
     false,
     false,
     180,
     14},
    {"HOU",
     {"น้ำยาล้างจาน", "ผงซักฟอก", "กระดาษทิชชู", "ถุงขยะ", "น้ำยาถูพื้น", "ฟองน้ำล้างจาน"},
     {"Dish soap", "Detergent", "Tissue paper", "Garbage bags", "Floor cleaner", "Kitchen sponge"},
     {"500 มล.", "900 ก.", "6 ม้วน", "30 ใบ", "800 มล.", "แพ็ค 3"},
     {"ขวด", "ถุง", "แพ็ค", "แพ็ค", "ขวด", "แพ็ค"},
     0,
     90,
     7,
     "",
     10,
     250,
     false,
     false,
     0,
     12},
    {"PER",
     {"ยาสีฟัน", "แชมพู", "สบู่ก้อน", "โลชั่นทาผิว", "แปรงสีฟัน", "ครีมกันแดด"},
     {"Toothpaste", "Shampoo", "Bar soap", "Body lotion", "Toothbrush", "Sunscreen"},
     {"160 ก.", "340 มล.", "75 ก.", "400 มล.", "ขนแปรงนุ่ม", "SPF50 30 มล."},
     {"หลอด", "ขวด", "ก้อน", "ขวด", "ด้าม", "หลอด"},
     30,
     90,
     7,
     "",
     12,
     320,
     false,
     false,
     720,
     12},
    {"MED",
     {"ยาพาราเซตามอล", "ยาแก้ไอน้ำดำ", "พลาสเตอร์ปิดแผล", "วิตามินซี", "ยาธาตุน้ำขาว", "ผงเกลือแร่"},
     {"Paracetamol", "Cough syrup", "Plasters", "Vitamin C", "Antacid", "Oral rehydration salts"},
     {"500 มก. 10 เม็ด", "60 มล.", "100 ชิ้น", "30 เม็ด", "240 มล.", "5 ซอง"},
     {"แผง", "ขวด", "กล่อง", "ขวด", "ขวด", "กล่อง"},
     100,
     100,
     7,
     "",
     8,
     180,
     false,
     false,
     540,
     8},
    {"FRS",
     {"ไข่ไก่", "ผักกาดขาว", "มะนาว", "ข้าวหอมมะลิ", "กล้วยหอม", "หมูสับ"},
     {"Eggs", "Chinese cabbage", "Limes", "Jasmine rice", "Bananas", "Minced pork"},
     {"เบอร์ 2", "สด", "คัดพิเศษ", "ใหม่", "สุก", "สด"},
     {"กก.", "กก.", "กก.", "กก.", "กก.", "กก."},
     0,
     20,
     0,
     "",
     15,
     160,
     true,
     false,
     0,
     10},
    {"STA",
     {"ปากกาลูกลื่น", "ดินสอ", "สมุดปกอ่อน", "ยางลบ", "กาวแท่ง", "เทปใส"},
     {"Ballpoint pen", "Pencil", "Exercise book", "Eraser", "Glue stick", "Clear tape"},
     {"0.5 มม. สีน้ำเงิน", "2B", "60 แผ่น", "ก้อนเล็ก", "8 ก.", "18 มม."},
     {"ด้าม", "แท่ง", "เล่ม", "ก้อน", "แท่ง", "ม้วน"},
     0,
     85,
     7,
     "",
     3,
     60,
     false,
     false,
     0,
     12},
    {"ELE",
     {"ปลั๊กพ่วง", "หลอดไฟ LED", "ถ่านไฟฉาย", "พัดลมตั้งโต๊ะ", "หูฟัง", "สายชาร์จ"},
     {"Power strip", "LED bulb", "AA batteries", "Desk fan", "Earphones", "Charging cable"},
     {"3 ช่อง 3 เมตร", "9 วัตต์", "แพ็ค 4 ก้อน", "16 นิ้ว", "มีไมค์", "USB-C 1 เมตร"},
     {"ชิ้น", "หลอด", "แพ็ค", "เครื่อง", "ชิ้น", "เส้น"},
     0,
     100,
     7,
     "1 ป.",
     25,
     900,
     false,
     false,
     0,
     10},
    {"SRV",
     {"ค่าส่งสินค้า", "ค่าบริการติดตั้ง", "ค่าห่อของขวัญ", "ค่าถ่ายเอกสาร", "ค่าซ่อม", "ค่าบริการ"},
     {"Delivery fee", "Installation", "Gift wrapping", "Photocopy", "Repair service", "Service charge"},
     {"ในเขต", "มาตรฐาน", "กล่องเล็ก", "A4", "ทั่วไป", "ทั่วไป"},
     {"ครั้ง", "งาน", "ชิ้น", "แผ่น", "งาน", "ครั้ง"},
     0,
     0,
     7,
     "",
     5,
     150,
     false,
     true,
     0,
     4},
};

// Name pools drawn uniformly through pickText, which takes each length from the array type.
const char *brandsThai[] = {"ตราช้าง", "ตรานกยูง", "ตราดาว", "ตราเสือ", "สยาม", "ล้านนา", "จำปา", "แม่โขง"};
const char *brandsEnglish[] = {"Sunny", "Golden", "Mekong", "Lanna", "Champa", "Siam Best", "Blue Lotus", "Orchid"};

const char *firstNamesThai[] = {"สมชาย", "สมศรี", "วิไล", "ประเสริฐ", "บุญมี",  "จันทร์เพ็ญ", "สุรชัย", "มาลี",
                                "ทองดี",  "คำปุ่น", "บัวลี", "สุดา",     "อนุชา", "พรทิพย์",   "วันชัย", "นภา"};
const char *lastNamesThai[] = {"ใจดี",    "รักไทย",  "ศรีสุข",  "วงศ์ใหญ่", "แก้วมณี", "พูลสวัสดิ์",
                               "สีหาราช", "บุญเรือง", "ทองคำ", "มีสุข",    "พันธ์ดี",  "แสงจันทร์"};
const char *shopsThai[] = {"ร้านป้าแดง",         "ร้านกาแฟริมทาง", "ร้านก๋วยเตี๋ยวเจ๊หมวย", "หอพักสุขใจ",
                           "โรงเรียนบ้านหนองบัว", "อู่ช่างเอก",      "ร้านเสริมสวยนภา",    "วัดป่าสามัคคี"};
const char *provinces[] = {"กรุงเทพมหานคร", "เชียงใหม่",   "ขอนแก่น",   "อุดรธานี",
                           "หนองคาย",      "นครราชสีมา", "เวียงจันทน์", "หลวงพระบาง"};
const char *suppliersThai[] = {"บริษัท สยามเทรดดิ้ง จำกัด",  "ห้างหุ้นส่วน ล้านนาพาณิชย์", "บริษัท แม่โขงซัพพลาย จำกัด",
                               "บริษัท จำปาฟู้ดส์ จำกัด",     "ร้านส่งเจริญผล",         "บริษัท ไทยเมดิคอล จำกัด",
                               "บริษัท อีสานอิเล็กทริก จำกัด", "สหกรณ์การเกษตรหนองบัว"};

// ---------------------------------------------------------------------------------------------

struct Product
{
    // A 13-digit EAN code, unique against the product table and the products made in this run.
    QString code;
    QString name;
    QString brand;
    QString unit;
    QString group;
    // The mixed-sale group code (M001 and on) or empty; only products of one non-service category
    // share a group.
    QString mix;
    // Passed to the pricing routines as typePrice; "1" for about a fifth of products.
    QString typePrice;
    QString cutStock;
    QString warranty;
    // The lot sales take stock from; moved by receiveStock and sellBill and written to lot_default
    // at the end.
    QString lotDefault;
    QString shelf;
    const Category *category = nullptr;
    Money cost; // pro_bprice: the last purchase price
    // The cost drawn at creation; receipt prices vary around it, while cost follows the last
    // receipt.
    Money baseCost;
    std::array<Money, 5> prices{};
    std::array<Money, 3> mixPrices{};
    Money taxRate;
    Money keyed; // pro_total
    Money reorder; // pro_rorder
    // The quantity each receipt brings in, before the weighed-goods variation.
    Money batch;
    bool lots = false;
    // An index into Generator::m_suppliers, not a supplier code.
    int supplier = 0;
    // Counts this product's lots so each new lot name ends in the next letter, A to Z and round
    // again.
    int lotCounter = 0;
    // Stock as the rows give it: posted receipts minus posted sales, per lot.
    std::map<QString, Money> balance;
    // Receipt costs per lot: the first line of a named lot, all lines of the no-lot lot.
    QHash<QString, Money> firstCost;
    Money noLotCostSum;
    qint64 noLotCostCount = 0;
    // Set when stock falls below the reorder point or a line is refused; receiveStock collects
    // flagged products the next morning and clears the flag.
    bool pendingRestock = false;

    // Uses find, so an unknown lot gives zero without adding an entry to balance.
    Money lotBalance(const QString &lot) const
    {
        auto it = balance.find(lot);
        return it == balance.end() ? Money() : it->second;
    }
    // Sums every lot, negatives included: untracked products skip the stock guard and can sell
    // past zero.
    Money totalBalance() const
    {
        Money sum;
        for (const auto &b : balance)
            sum += b.second;
        return sum;
    }
    bool tracked() const { return cutStock == QLatin1String("1"); }
};

struct Customer
{
    QString code;
    QString name;
    QString card;
    QString birth;
    QString grade;
    QString credit; // cust_cre: a label of the term list
    // Index into the payment term labels; credit holds the trimmed label itself.
    int creditIndex = 0;
    // Used as the line discount of every line this customer buys; zero for most.
    Money discount;
};

// A supplier; creditIndex is 0 or 5 and picks its payment term label.
struct Party
{
    QString code;
    QString name;
    QString card;
    int creditIndex = 0;
};

struct Staff
{
    QString code;
    QString name;
};

Money money(double v)
{
    return Money::fromDouble(v);
}

// A shelf price: above 20 to the quarter baht, above 100 to the whole baht.
Money shelfPrice(double v)
{
    // For instance 137.6 becomes 138, 23.37 becomes 23.25 (round(93.48) = 93, divided by 4), and
    // 14.567 becomes 14.57.
    if (v >= 100)
        return money(std::round(v));
    if (v >= 20)
        return money(std::round(v * 4) / 4);
    return money(std::round(v * 100) / 100);
}

// Gregorian day/month/year text used for document and due dates.
QString dateText(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Formats seconds after midnight, for instance 30600 as 08:30:00; hours are not wrapped at 24.
QString timeText(int secondsOfDay)
{
    return QStringLiteral("%1:%2:%3")
        .arg(secondsOfDay / 3600, 2, 10, QLatin1Char('0'))
        .arg((secondsOfDay / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(secondsOfDay % 60, 2, 10, QLatin1Char('0'));
}

// The same layout with the year in the Buddhist era, the Gregorian year plus 543.
QString buddhistText(const QDate &d)
{
    return QStringLiteral("%1/%2/%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year() + 543);
}

// The due date of a payment term label ("สด", "7 ว.", "1 ด." ...): day terms add days, month
// terms give the last day of the month n months on.
QDate dueDate(const QDate &date, const QString &term)
{
    // The count is the first space-separated word; a label without a number gives 0, and a label
    // with neither marker returns the date unchanged.
    const QString t = term.trimmed();
    const int n = t.section(u' ', 0, 0).toInt();
    if (t.contains(QStringLiteral("ว.")))
        return date.addDays(n);
    if (t.contains(QStringLiteral("ด."))) {
        const QDate m = date.addMonths(n);
        // From the 15th of a month, a 1-month term lands on the last day of the following month,
        // whatever its length.
        return QDate(m.year(), m.month(), m.daysInMonth());
    }
    return date;
}

// Year terms add whole years, so a one-year term gives the same day a year later; any other term
// goes through dueDate.
QDate warrantyEnd(const QDate &date, const QString &term)
{
    const QString t = term.trimmed();
    const int n = t.section(u' ', 0, 0).toInt();
    if (t.contains(QStringLiteral("ป.")))
        return date.addYears(n);
    return dueDate(date, t);
}

// p_bill: "0" + two-digit year and month of the due date + the kind digit + the party code.
QString billingKey(const QDate &due, int kind, const QString &party)
{
    // For instance a due date in month 3 of a year ending in 25, kind 2 and party C00001 give
    // "025032C00001".
    return QStringLiteral("0%1%2%3%4")
        .arg(due.year() % 100, 2, 10, QLatin1Char('0'))
        .arg(due.month(), 2, 10, QLatin1Char('0'))
        .arg(kind)
        .arg(party);
}

// Digits at even positions weigh 1 and at odd positions 3, and the check digit brings the sum up
// to a multiple of ten. For 885100000000 the sum is 8 + 24 + 5 + 3 = 40, so the code is
// 8851000000000. Shorter numbers are padded with leading zeros to twelve digits first.
QString ean13(qint64 twelveDigits)
{
    QString digits = QString::number(twelveDigits).rightJustified(12, u'0');
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (digits.at(i).unicode() - u'0') * (i % 2 ? 3 : 1);
    return digits + QString::number((10 - sum % 10) % 10);
}

// One document series: the head (prefix + kind digit) and the last running number issued.
struct Series
{
    // The document prefix followed by the kind digit; readSettings compares the first five
    // characters of stored numbers with it and reads the running number from the sixth character
    // on.
    QString head;
    qint64 last = 0;
    // The que column that holds this series' last number.
    QString queColumn;
    // Set by next; only used series are written back to que.
    bool used = false;

    // Issues the next number padded to six digits: with last at 41 it returns the head followed by
    // 000042.
    QString next()
    {
        used = true;
        ++last;
        return head + QString::number(last).rightJustified(6, u'0');
    }
};

// Carries one generation from settings to commit: the random engine, the in-memory catalogue and
// parties, the two document series and the prepared insert statements. run is the only entry point
// and calls the other steps in a fixed order.
class Generator
{
public:
    // rawHandle runs in the initializer list, so a non-SQLite database is refused before any work;
    // the engine is seeded with the options' seed, so every draw follows from it.
    Generator(Database &db, const DemoOptions &o, const DemoGenerator::Progress &progress)
        : m_db(db)
        , m_raw(rawHandle(db))
        , m_options(o)
        , m_progress(progress)
        , m_rng(o.seed)
    { }

    DemoSummary run();

private:
    // Draws a real from a up to, but not including, b.
    double uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(m_rng); }
    // Draws an integer from 0 to n − 1 inclusive.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    // True with probability p.
    bool chance(double p) { return uniform(0, 1) < p; }
    template <typename T, size_t N>
    QString pickText(const T (&list)[N])
    {
        return QString::fromUtf8(list[pick(int(N))]);
    }

    void readSettings();
    void makeProducts();
    void makeParties();
    void prepareStatements();
    void simulate();
    void receiveStock(const QDate &day, int &clock);
    void sellBill(const QDate &day, int seconds, bool office);
    Money saleQuantity(const Product &p);
    void writeProductsAndSettings();

    Database &m_db;
    sqlite3 *m_raw;
    DemoOptions m_options;
    DemoGenerator::Progress m_progress;
    std::mt19937_64 m_rng;
    DemoSummary m_summary;

    // Defaults kept when tanisys has no row or an empty office number.
    QString m_officeNo = QStringLiteral("000");
    QString m_typeVat = QStringLiteral("1");
    // Stays "1": readSettings never reads it, so counter bills always reprice mixed-sale groups.
    QString m_autoMix = QStringLiteral("1");
    // 1 for shops without VAT, 2 with it; receipts use the kind two higher, 3 or 4.
    int m_saleKind = 1;
    int m_receiptKind = 3;
    PricingScale m_scale;
    Series m_saleSeries;
    Series m_receiptSeries;
    QStringList m_termLabels;

    QVector<Product> m_products;
    // Maps a product code to its index in m_products, for the lookup callback of the mixed-sale
    // pricing.
    QHash<QString, int> m_productIndex;
    // Three quantity steps per mixed-sale group, written to scale_mix as pro_qty1 to pro_qty3.
    QHash<QString, std::array<Money, 3>> m_mixSteps;
    // Picks the product of each sale line, weighted by the popularity drawn in makeProducts.
    std::discrete_distribution<int> m_popularity;
    QVector<Customer> m_customers; // index 0: the walk-in customer
    QVector<Party> m_suppliers;
    QVector<Staff> m_staff;
    // Average sale lines a day over the whole period; it sets both the bill rate and the stock
    // levels.
    double m_linesPerDay = 0;

    std::unique_ptr<Statement> m_insertProduct;
    std::unique_ptr<Statement> m_insertInvoice;
    std::unique_ptr<Statement> m_insertInvoiceLine;
    std::unique_ptr<Statement> m_insertOrder;
    std::unique_ptr<Statement> m_insertOrderLine;
};

// Reads the first tanisys row by of_id: office number, VAT flags and four document prefixes, and
// derives the sale and receipt kinds from have_vat. Prefix i belongs to kind i, so with VAT sales
// take prefix2 and receipts prefix4; any prefix not read becomes RNKH.
void Generator::readSettings()
{
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT of_no, have_vat, type_vat, prefix1, prefix2, prefix3, prefix4"
                                           " FROM tanisys ORDER BY of_id LIMIT 1"));
    QStringList prefixes;
    QString haveVat;
    if (q.next()) {
        m_officeNo = q.value(0).toString().isEmpty() ? m_officeNo : q.value(0).toString();
        haveVat = q.value(1).toString();
        m_typeVat = q.value(2).toString();
        for (int i = 3; i <= 6; ++i)
            prefixes << q.value(i).toString();
    }
    // Releases the result set before further queries on the same connection.
    q.finish();
    while (prefixes.size() < 4)
        prefixes << QStringLiteral("RNKH");
    m_saleKind = haveVat == QLatin1String("1") ? 2 : 1;
    m_receiptKind = m_saleKind + 2;
    m_saleSeries.head = prefixes.at(m_saleKind - 1) + QString::number(m_saleKind);
    m_saleSeries.queColumn = m_saleKind == 2 ? QStringLiteral("que_inv_v") : QStringLiteral("que_inv_n");
    m_receiptSeries.head = prefixes.at(m_receiptKind - 1) + QString::number(m_receiptKind);
    m_receiptSeries.queColumn = m_receiptKind == 4 ? QStringLiteral("que_ord_v") : QStringLiteral("que_ord_n");

    // A series that has already started continues after the higher of `que` and its stored
    // documents; otherwise it starts at 000001.
    for (Series *s : {&m_saleSeries, &m_receiptSeries}) {
        const QString table = s == &m_saleSeries ? QStringLiteral("invoice") : QStringLiteral("order0");
        const QString stored =
            m_db.scalar(QStringLiteral("SELECT %1 FROM que ORDER BY que_id LIMIT 1").arg(s->queColumn)).toString();
        // For instance, with que holding RNKH1000120 and the highest stored invoice RNKH1000118,
        // last becomes 120 and the first new bill is RNKH1000121; a que value under another head
        // is ignored.
        if (stored.left(5) == s->head)
            s->last = std::max<qint64>(s->last, stored.mid(5).toLongLong());
        // Only numbers starting with this head count, and ordering the text descending gives the
        // highest running number because all are padded to six digits.
        const QString highest =
            m_db.scalar(
                    QStringLiteral("SELECT inv_no FROM %1 WHERE substr(inv_no, 1, 5) = :h ORDER BY inv_no DESC LIMIT 1")
                        .arg(table),
                    {{QStringLiteral("h"), s->head}})
                .toString();
        if (!highest.isEmpty())
            s->last = std::max<qint64>(s->last, highest.mid(5).toLongLong());
    }
    // These thresholds price every sale entry and are written into each product's scale columns.
    m_scale = PricingScale::load(m_db);
    m_termLabels = PaymentTermLabelsThai();
}

// Builds the catalogue in memory only; the rows are written in writeProductsAndSettings after the
// simulation has set last costs and default lots. m_suppliers must be filled first, since each
// product draws a supplier index from it.
void Generator::makeProducts()
{
    // Codes already in the product table, so generated codes never collide with them.
    QSet<QString> taken;
    {
        QSqlQuery q = m_db.exec(QStringLiteral("SELECT pro_no FROM product"));
        while (q.next())
            taken.insert(q.value(0).toString());
    }
    int totalWeight = 0;
    for (const Category &c : categories)
        totalWeight += c.weight;
    std::vector<double> popularity;
    // At least one product even when scale is zero or negative.
    const int n = std::max(1, m_options.scale);
    // A seeded random starting point; each product then steps 1 to 7 ahead, skipping any code
    // already taken.
    qint64 serial = 885100000000LL + qint64(pick(100000)) * 1000;
    for (int i = 0; i < n; ++i) {
        // Categories in proportion to their weight, spread over the catalogue.
        int slot = (i * 7919) % totalWeight;
        // The fallback is never reached, because slot is always below totalWeight and so falls in
        // some category.
        const Category *cat = &categories[0];
        for (const Category &c : categories) {
            if (slot < c.weight) {
                cat = &c;
                break;
            }
            slot -= c.weight;
        }
        Product p;
        do {
            serial += 1 + pick(7);
            p.code = ean13(serial);
        } while (taken.contains(p.code));
        taken.insert(p.code);
        p.category = cat;
        p.group = QString::fromUtf8(cat->group);
        const int noun = pick(6);
        // 60 % of products get a Thai brand and noun; the rest take the English noun with an
        // English brand, each followed by the category's size text.
        const bool thai = chance(0.6);
        p.brand = thai ? pickText(brandsThai) : pickText(brandsEnglish);
        const QString size = QString::fromUtf8(cat->sizes[noun]);
        p.name = thai ? QString::fromUtf8(cat->thai[noun]) + u' ' + p.brand + u' ' + size
                      : QString::fromUtf8(cat->english[noun]) + u' ' + p.brand + u' ' + size;
        // From the 401st product on, a " #k" suffix with k = i mod 97 + 1 is added, since 6 nouns
        // and 8 brands per language in a category repeat quickly; names are then cut to 50
        // characters.
        if (i >= 400)
            p.name += QStringLiteral(" #%1").arg(i % 97 + 1);
        p.name = p.name.left(50);
        p.unit = QString::fromUtf8(cat->units[noun]);
        // Service products never get lots or stock tracking.
        p.lots = !cat->service && pick(100) < cat->lotPercent;
        p.cutStock = !cat->service && pick(100) < cat->trackedPercent ? QStringLiteral("1") : QStringLiteral("0");
        p.typePrice = chance(0.2) ? QStringLiteral("1") : QStringLiteral("0");
        p.warranty = QString::fromUtf8(cat->warranty);
        p.taxRate = money(cat->taxRate);
        // A shelf code, a letter A to H and a number 01 to 40, written to inven_no.
        p.shelf = QStringLiteral("%1-%2").arg(QChar(u'A' + pick(8))).arg(pick(40) + 1, 2, 10, QLatin1Char('0'));
        // Costs spread log-uniformly over the category's range.
        const double cost = std::exp(uniform(std::log(cat->minCost), std::log(cat->maxCost)));
        // The log-uniform draw spreads costs evenly over orders of magnitude: for ELE's 25 to 900,
        // a product is as likely to cost 25 to 150 as 150 to 900.
        p.baseCost = money(std::round(cost * 100) / 100);
        p.cost = p.baseCost;
        // Retail sits 18 % to 60 % above cost; the five price levels step down 3 % each to 88 % of
        // it and the three mixed-sale prices are 95 %, 90 % and 85 %, each rounded by shelfPrice.
        const double retail = cost * uniform(1.18, 1.6);
        const double steps[5] = {1.0, 0.97, 0.94, 0.91, 0.88};
        for (int l = 0; l < 5; ++l)
            p.prices[l] = shelfPrice(retail * steps[l]);
        for (int l = 0; l < 3; ++l)
            p.mixPrices[l] = shelfPrice(retail * (0.95 - 0.05 * l));
        // About 2 % of non-service products get a keyed stock of 5 to 24, which counts towards
        // every stock check on top of the lot balances.
        if (chance(0.02) && !cat->service)
            p.keyed = money(5 + pick(20));
        p.supplier = pick(std::max(1, int(m_suppliers.size())));
        // A random rank r from 1 to n gives weight 1 / r^0.8, so a few products sell far more than
        // most.
        popularity.push_back(1.0 / std::pow(double(1 + pick(n)), 0.8));
        m_products.append(p);
        m_productIndex.insert(p.code, i);
    }
    // Mixed-sale groups: a few small groups of products of one category.
    const int groups = std::max(1, n / 60);
    // One group per 60 products, at least one. Each starts at a random product and walks on
    // cyclically, taking up to 3 to 7 ungrouped products of the starting product's category; a
    // group that takes none, as when it starts at a service, is dropped and gets no steps.
    for (int g = 0; g < groups; ++g) {
        const QString code = QStringLiteral("M%1").arg(g + 1, 3, 10, QLatin1Char('0'));
        const int first = pick(n);
        const int members = std::min(n, 3 + pick(5));
        int added = 0;
        for (int k = 0; k < n && added < members; ++k) {
            Product &p = m_products[(first + k) % n];
            if (!p.mix.isEmpty() || p.category != m_products[first].category || p.category->service)
                continue;
            p.mix = code;
            ++added;
        }
        if (added == 0)
            continue;
        // The steps are base, 2 × base and 4 × base with base 3 to 6, for instance 4, 8 and 16.
        const int base = 3 + pick(4);
        m_mixSteps.insert(code, {money(base), money(base * 2), money(base * 4)});
    }
    m_summary.products = n;
    m_summary.mixGroups = int(m_mixSteps.size());
    // The distribution normalizes the weights itself; weightSum below serves only the stock
    // levels.
    m_popularity = std::discrete_distribution<int>(popularity.begin(), popularity.end());

    // Stock levels follow each product's expected sales.
    const double linesTarget = 95.0 * n;
    double weightSum = 0;
    for (double w : popularity)
        weightSum += w;
    // About 95 sale lines per product over the whole period, spread evenly over its days, with at
    // least one day.
    const double days = std::max(1.0, double(m_options.years) * 365.0);
    m_linesPerDay = linesTarget / days;
    for (int i = 0; i < n; ++i) {
        Product &p = m_products[i];
        // With 1000 products over one year, m_linesPerDay is 95000 / 365 ≈ 260.3; a product with
        // 0.2 % of the weight sells about 1.04 pieces a day, so reorder = ceil(7.29) = 8 and batch
        // = ceil(31.2 / 6) × 6 = 36. Weighed goods keep tenths in the reorder point and take 20
        // days' sales as the batch.
        const double perDay = m_linesPerDay * popularity[i] / weightSum * 2.0; // about 2 pieces a line
        double reorder = std::max(2.0, std::ceil(perDay * 7));
        double batch = std::max(6.0, std::ceil(perDay * 30 / 6) * 6);
        if (p.category->weighed) {
            reorder = std::max(1.0, std::round(perDay * 7 * 10) / 10);
            batch = std::max(5.0, std::round(perDay * 20));
        }
        p.reorder = money(reorder);
        p.batch = money(batch);
    }
}

// Adds salespersons, member customers and suppliers straight into their tables and keeps them in
// memory for the simulation. Existing salespersons join m_staff and count towards the wanted
// number; existing customers and suppliers only reserve their codes, except the walk-in customer.
void Generator::makeParties()
{
    // Salespersons: those registered already, and a few more.
    {
        QSqlQuery q = m_db.exec(QStringLiteral("SELECT sale_no, sale_name FROM sale ORDER BY sale_no"));
        while (q.next())
            m_staff.append({q.value(0).toString(), q.value(1).toString()});
    }
    QSet<QString> staffCodes;
    for (const Staff &s : m_staff)
        staffCodes.insert(s.code);
    Statement insertStaff(m_raw, "INSERT INTO sale (sale_no, sale_name, sale_com, sale_add1, sale_add2, sale_add4,"
                                 " sale_zip, sale_tel, salary, div_no) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The target counts existing staff too: the loop adds S001, S002 and on, skipping taken codes,
    // until m_staff holds staffWanted + 1 entries, and stops after code S999.
    const int staffWanted = 4 + m_options.scale / 2500;
    for (int i = 1; int(m_staff.size()) < staffWanted + 1 && i < 1000; ++i) {
        const QString code = QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'));
        if (staffCodes.contains(code))
            continue;
        const QString name = pickText(firstNamesThai) + u' ' + pickText(lastNamesThai);
        insertStaff.run(code, name, double(pick(4)), QStringLiteral("%1 หมู่ %2").arg(10 + pick(300)).arg(1 + pick(12)),
                        QStringLiteral("ตำบลในเมือง"), pickText(provinces), QStringLiteral("40000"),
                        QStringLiteral("08%1").arg(10000000 + pick(89999999)), double(9000 + 500 * pick(20)),
                        QStringLiteral("%1").arg(1 + pick(3), 3, 10, QLatin1Char('0')));
        m_staff.append({code, name});
        ++m_summary.salespersons;
    }

    // Customers: the walk-in customer first, then members with grades A to E.
    {
        QSqlQuery q = m_db.exec(QStringLiteral("SELECT cust_no, cust_name, cust_card, cust_birth, cust_group, cust_cre,"
                                               " cust_disc FROM customer WHERE cust_no = '0'"));
        // The walk-in customer sits at index 0 and is never inserted; its fields come from
        // customer row 0 when it exists, else from these defaults.
        Customer walkIn;
        walkIn.code = QStringLiteral("0");
        walkIn.name = QStringLiteral("ลูกค้าทั่วไป");
        walkIn.grade = QStringLiteral("A");
        walkIn.credit = QStringLiteral("สด");
        if (q.next()) {
            walkIn.name = q.value(1).toString();
            walkIn.card = q.value(2).toString();
            walkIn.birth = q.value(3).toString();
            walkIn.grade = q.value(4).toString();
            walkIn.credit = q.value(5).toString();
            walkIn.discount = money(q.value(6).toDouble());
        }
        m_customers.append(walkIn);
    }
    QSet<QString> customerCodes;
    {
        QSqlQuery q = m_db.exec(QStringLiteral("SELECT cust_no FROM customer"));
        while (q.next())
            customerCodes.insert(q.value(0).toString());
    }
    Statement insertCustomer(m_raw,
                             "INSERT INTO customer (cust_no, cust_name, cust_card, cust_birth, cust_attn, cust_add1,"
                             " cust_add2, cust_add4, cust_zip, cust_tel, cust_fax, cust_email, cust_cre, cust_disc,"
                             " cust_group, cust_favorite, start, expire) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                             " ?, ?, ?, ?, ?, ?)");
    // The loop runs until m_customers holds customers + 1 entries, so it adds this many members
    // unless codes run out, skipping codes already in the table.
    const int customers = 10 + m_options.scale / 10;
    // Three of six draws give index 0, so about half the members take the first term.
    const int terms[] = {0, 0, 0, 3, 5, 18}; // สด, 7 ว., 30 ว., 1 ด.
    // A and B appear twice, so each is twice as likely as C, D or E.
    const char *grades = "AABBCDE";
    for (int i = 1; int(m_customers.size()) <= customers && i < 1000000; ++i) {
        Customer c;
        c.code = QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0'));
        if (customerCodes.contains(c.code))
            continue;
        c.name = chance(0.8) ? pickText(firstNamesThai) + u' ' + pickText(lastNamesThai) : pickText(shopsThai);
        // A 13-digit card number built from a random middle and three random last digits.
        c.card = QStringLiteral("%1").arg(1000000000000LL + qint64(pick(1000000000)) * 1000 + pick(1000));
        const QDate birth = QDate(1950 + pick(55), 1 + pick(12), 1 + pick(28));
        c.birth = buddhistText(birth);
        c.grade = QString(QChar::fromLatin1(grades[pick(7)]));
        c.creditIndex = terms[pick(6)];
        // value gives the fallback text when the term list has no such index.
        c.credit = m_termLabels.value(c.creditIndex, QStringLiteral("สด")).trimmed();
        // A fifth of members get a discount of 2 or 5.
        c.discount = chance(0.2) ? money(double(2 + 3 * pick(2))) : Money();
        // Membership starts up to 1500 days before the end date and expires two years later, both
        // written in the Buddhist era.
        const QDate start = m_options.endDate.addDays(-pick(1500));
        insertCustomer.run(c.code, c.name, c.card, c.birth, QStringLiteral("สนง.ใหญ่"),
                           QStringLiteral("%1 ถนนมิตรภาพ").arg(1 + pick(999)), QStringLiteral("ตำบลในเมือง"),
                           pickText(provinces), QStringLiteral("%1").arg(10000 + pick(89999)),
                           QStringLiteral("08%1").arg(10000000 + pick(89999999)), QString(), QString(), c.credit,
                           c.discount, c.grade, QString(), buddhistText(start), buddhistText(start.addYears(2)));
        m_customers.append(c);
        ++m_summary.customers;
    }

    // Suppliers.
    QSet<QString> supplierCodes;
    {
        QSqlQuery q = m_db.exec(QStringLiteral("SELECT cust_no FROM supply"));
        while (q.next())
            supplierCodes.insert(q.value(0).toString());
    }
    Statement insertSupplier(m_raw,
                             "INSERT INTO supply (cust_no, cust_name, cust_card, cust_attn, cust_add1, cust_add2,"
                             " cust_add4, cust_zip, cust_tel, cust_fax, cust_cre, cust_disc, cust_group)"
                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Five suppliers plus one per hundred of scale; codes V0001 and on skip those already in the
    // supply table.
    const int suppliers = 5 + m_options.scale / 100;
    for (int i = 1; int(m_suppliers.size()) < suppliers && i < 100000; ++i) {
        Party s;
        s.code = QStringLiteral("V%1").arg(i, 4, 10, QLatin1Char('0'));
        if (supplierCodes.contains(s.code))
            continue;
        // Names cycle through the eight companies, adding a branch number from the ninth code on:
        // V0010 gives the third name with branch 1.
        s.name = QString::fromUtf8(suppliersThai[i % 8]) + (i > 8 ? QStringLiteral(" สาขา %1").arg(i / 8) : QString());
        s.card = QStringLiteral("0%1").arg(100000000000LL + qint64(pick(900000000)) * 100);
        // Half the suppliers take term index 0, the rest index 5; this sets both the label written
        // here and the due date of their receipts.
        s.creditIndex = chance(0.5) ? 0 : 5;
        insertSupplier.run(s.code, s.name, s.card, QStringLiteral("สนง.ใหญ่"),
                           QStringLiteral("%1 ถนนพหลโยธิน").arg(1 + pick(999)), QStringLiteral("แขวงสามเสนใน"),
                           pickText(provinces), QStringLiteral("10400"),
                           QStringLiteral("02%1").arg(1000000 + pick(8999999)), QString(),
                           m_termLabels.value(s.creditIndex).trimmed(), 0.0, QStringLiteral("A"));
        m_suppliers.append(s);
        ++m_summary.suppliers;
    }
}

// Prepares the four statements run for every document and line; run finalizes them before
// committing or rethrowing. Fixed columns are literals inside VALUES, so the ? markers and the
// arguments of each run call must stay in the same order.
void Generator::prepareStatements()
{
    m_insertInvoice = std::make_unique<Statement>(
        m_raw, "INSERT INTO invoice (inv_no, of_no, ret_no, ref_bill, p_bill, inv_type, inv_date, inv_time, warn_date,"
               " ret_date, cust_no, cust_name, cust_card, cust_birth, sale_no, sale_name, ref_order, tax_rate, total,"
               " discount, after_discount, tax, sum_total, due_date, get_bill, fg_bill, get_money, fg_money, money_ok,"
               " fg_ok, cust_cre, cust_disc, earn, fp, fg_end, fg_bye, cash, mon_type, mon_val)"
               " VALUES (?, ?, '', '', ?, ?, ?, ?, '', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 0, '', 0, '',"
               " ?, ?, ?, ?, '', '', '', ?, ?, ?)");
    m_insertInvoiceLine = std::make_unique<Statement>(
        m_raw, "INSERT INTO invoice1 (inv_no, of_no, inv_date, inv_time, cust_no, pro_no, pro_name, pro_mix, attrib,"
               " attrib2, pro_qty, pro_unit, unit_price, earn, warn_date, discount, v_status, price, s_price, fg_bill,"
               " p_bill, tax_rate, tax, total, cut_stock, stk_post)"
               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '', ?, ?, ?, ?, 1)");
    m_insertOrder = std::make_unique<Statement>(
        m_raw, "INSERT INTO order0 (inv_no, of_no, ret_no, ref_bill, p_bill, inv_type, inv_date, inv_time, warn_date,"
               " ret_date, cust_no, cust_name, cust_card, sale_no, sale_name, ref_order, tax_rate, total, discount,"
               " tax, sum_total, due_date, fg_bill, fg_money, fg_ok, cust_cre, cust_disc)"
               " VALUES (?, ?, '', '', ?, ?, ?, ?, '', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?)");
    m_insertOrderLine = std::make_unique<Statement>(
        m_raw, "INSERT INTO order1 (inv_no, of_no, inv_date, inv_time, cust_no, pro_no, pro_name, pro_unit, attrib,"
               " attrib2, pro_qty, unit_price, discount, type_price, pro_sprice, pro_sp2, pro_sp3, pro_sp4, pro_sp5,"
               " price, tax_rate, tax, total, warn_date, exp_date, cut_stock, stk_post, earn, v_status, s_price,"
               " fg_bill, p_bill)"
               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, '0', 0,"
               " 0, '')");
}

// Runs each morning before the sales: every product flagged by pendingRestock is received, grouped
// into one receipt per supplier, and its flag cleared. The std::map keeps receipts in supplier
// index order, and the clock moves on 1 to 11 minutes between receipts.
void Generator::receiveStock(const QDate &day, int &clock)
{
    // One receipt per supplier for the products that fell to their reorder point.
    std::map<int, QVector<int>> bySupplier;
    for (int i = 0; i < m_products.size(); ++i) {
        Product &p = m_products[i];
        if (p.pendingRestock) {
            bySupplier[p.supplier].append(i);
            p.pendingRestock = false;
        }
    }
    for (const auto &[supplierIndex, items] : bySupplier) {
        const Party &supplier = m_suppliers.at(supplierIndex);
        const QString number = m_receiptSeries.next();
        const QString date = dateText(day);
        const QString time = timeText(clock);
        clock += 60 + pick(600);
        const Staff &clerk = m_staff.at(pick(int(m_staff.size())));
        QList<BillTotalsLine> totalsLines;
        for (int index : items) {
            Product &p = m_products[index];
            QString lot;
            QString expiry;
            if (p.lots) {
                // Lot names are L, the receipt day as yyMMdd and a letter, so within a century
                // they sort in receipt order and the stock guard in sellBill meets older lots
                // first.
                lot = QStringLiteral("L%1%2")
                          .arg(day.toString(QStringLiteral("yyMMdd")))
                          .arg(QChar(u'A' + (p.lotCounter++ % 26)));
                expiry = dateText(day.addDays(p.category->expiryDays + pick(120)));
            }
            // Weighed goods arrive at 80 % to 120 % of the batch, in tenths.
            Money quantity = p.batch;
            if (p.category->weighed)
                quantity = money(std::round(p.batch.toDouble() * uniform(0.8, 1.2) * 10) / 10);
            // Purchase prices vary from 95 % to 108 % of the base cost; one receipt line in ten
            // has a discount of 2 to 5, used as a percentage in the net cost below.
            const Money unitPrice = money(std::round(p.baseCost.toDouble() * uniform(0.95, 1.08) * 100) / 100);
            const Money discount = chance(0.1) ? money(double(2 + pick(4))) : Money();
            const Pricing::Amounts a =
                Pricing::LineAmounts(unitPrice, quantity, discount, p.taxRate, m_receiptKind, m_typeVat);
            const QString warnDate = p.warranty.isEmpty() ? QString() : buddhistText(warrantyEnd(day, p.warranty));
            m_insertOrderLine->run(number, m_officeNo, date, time, supplier.code, p.code, p.name, p.unit, lot, quantity,
                                   unitPrice, discount, p.typePrice, p.prices[0], p.prices[1], p.prices[2], p.prices[3],
                                   p.prices[4], a.price, p.taxRate, a.tax, a.total, warnDate, expiry, p.cutStock, 2.0);
            ++m_summary.receiptLines;
            totalsLines.append({quantity, unitPrice, discount, p.taxRate});
            // The receipt counts in at once, and its price is the product's last purchase price.
            p.balance[lot] += quantity;
            // The cost is the price before the line discount, while the lot costs below use the
            // net price.
            p.cost = unitPrice;
            const Money hundred = money(100);
            // For instance 40.00 at a discount of 5 gives 38.00. Named lots keep the net cost of
            // their first receipt line; the no-lot lot keeps a running sum and count for an
            // average.
            const Money net = unitPrice - unitPrice * discount / hundred;
            if (lot.isEmpty()) {
                p.noLotCostSum += net;
                ++p.noLotCostCount;
            } else if (!p.firstCost.contains(lot)) {
                p.firstCost.insert(lot, net);
            }
            // The clerk makes a new lot the default when the default lot is used up.
            if (p.lots && (p.lotDefault.isEmpty() || p.lotBalance(p.lotDefault) <= Money()))
                p.lotDefault = lot;
        }
        // One receipt in twenty carries a freight line of 50 to 240 with tax 7, no product code
        // and no stock effect: it enters only the totals.
        if (chance(0.05)) {
            // A free line (freight) counts for no stock.
            const Money fee = money(50 + 10 * pick(20));
            const Pricing::Amounts a = Pricing::LineAmounts(fee, money(1), Money(), money(7), m_receiptKind, m_typeVat);
            m_insertOrderLine->run(number, m_officeNo, date, time, supplier.code, QString(), QStringLiteral("ค่าขนส่ง"),
                                   QStringLiteral("ครั้ง"), QString(), money(1), fee, Money(), QStringLiteral("0"),
                                   Money(), Money(), Money(), Money(), Money(), a.price, money(7), a.tax, a.total,
                                   QString(), QString(), QStringLiteral("0"), 0.0);
            ++m_summary.receiptLines;
            totalsLines.append({money(1), fee, Money(), money(7)});
        }
        // Only receipts of kind 3 get a bill discount, one in ten, of 10 to 50.
        const Money billDiscount = m_receiptKind == 3 && chance(0.1) ? money(double(10 * (1 + pick(5)))) : Money();
        const BillTotals t = BillTotals::compute(totalsLines, m_receiptKind, m_typeVat, billDiscount);
        // The due date follows the supplier's term, and fg_ok is 1 only for term index 0.
        const QDate due = dueDate(day, m_termLabels.value(supplier.creditIndex));
        m_insertOrder->run(number, m_officeNo, billingKey(due, m_receiptKind, supplier.code),
                           QString::number(m_receiptKind), date, time, supplier.code, supplier.name, supplier.card,
                           clerk.code, clerk.name, QStringLiteral("IV%1").arg(100000 + pick(899999)),
                           m_receiptKind == 4 ? 7.0 : 0.0, t.total, t.discount, t.tax, t.sumTotal, dateText(due),
                           supplier.creditIndex == 0 ? 1 : 0, QString::number(supplier.creditIndex), billDiscount);
        ++m_summary.receipts;
    }
}

// Weighed goods sell 0.2 to 3 in thousandths. Other goods: 72 % one piece, 16 % two to five, 7 %
// six to eleven, 4 % twelve to twenty-three and 1 % twenty-four to forty-eight.
Money Generator::saleQuantity(const Product &p)
{
    if (p.category->weighed)
        return money(std::round(uniform(0.2, 3.0) * 1000) / 1000);
    const double r = uniform(0, 1);
    if (r < 0.72)
        return money(1);
    if (r < 0.88)
        return money(double(2 + pick(4)));
    if (r < 0.95)
        return money(double(6 + pick(6)));
    if (r < 0.99)
        return money(double(12 + pick(12)));
    return money(double(24 + pick(25)));
}

// Builds one bill in memory, applying the stock guard and costing to each line and taking stock
// out at once, then reprices mixed-sale groups on counter bills and writes the lines and finally
// the head with totals from BillTotals. Office bills always go to a member; counter bills go to
// the walk-in customer 70 % of the time. A bill whose lines were all refused writes nothing and
// takes no number.
void Generator::sellBill(const QDate &day, int seconds, bool office)
{
    const Customer &customer =
        office || chance(0.3) ? m_customers.at(1 + pick(int(m_customers.size()) - 1)) : m_customers.at(0);
    const Staff &seller = m_staff.at(pick(int(m_staff.size())));
    struct Line
    {
        int product;
        QString lot;
        Money quantity;
        Money unitPrice;
        Money discount;
        Money cost;
    };
    QVector<Line> lines;
    // 1 plus a geometric count with p = 1/3 averages 3 lines, which is why simulate divides lines
    // per day by 3 to get bills.
    const int wanted = 1 + std::geometric_distribution<int>(1.0 / 3.0)(m_rng);
    for (int k = 0; k < wanted; ++k) {
        const int index = m_popularity(m_rng);
        Product &p = m_products[index];
        const Money quantity = saleQuantity(p);
        // Stock-tracked products sell only what the default lot holds (the stock guard); when
        // that lot is used up the clerk makes the oldest lot with stock the default.
        if (p.tracked() && p.keyed + p.lotBalance(p.lotDefault) < quantity) {
            // The guard takes the first named lot, in lot-name order, that holds enough together
            // with the keyed stock; when the product has no lots or no such lot, the line is
            // refused and the product flagged for restock. Untracked products skip the guard.
            bool moved = false;
            if (p.lots) {
                for (const auto &[lot, balance] : p.balance) {
                    if (!lot.isEmpty() && p.keyed + balance >= quantity) {
                        p.lotDefault = lot;
                        moved = true;
                        break;
                    }
                }
            }
            if (!moved) {
                ++m_summary.refusedLines;
                p.pendingRestock = true;
                continue;
            }
        }
        Line line;
        line.product = index;
        line.lot = p.lotDefault;
        line.quantity = quantity;
        PriceProduct priced;
        priced.proNo = p.code;
        priced.prices = p.prices;
        priced.typePrice = p.typePrice;
        // The entry price depends on quantity, the customer's grade and the scale thresholds;
        // mixed-sale repricing may replace it below.
        line.unitPrice = Pricing::EntryUnitPrice(priced, quantity, customer.grade, m_scale.thresholds);
        line.discount = customer.discount > Money() ? customer.discount : Money();
        // Unit cost: the last purchase price for tracked products, else the lot's receipt cost.
        if (p.tracked()) {
            line.cost = p.cost;
        } else {
            Money receiptCost;
            // Untracked goods on the no-lot lot cost the average of their no-lot receipt costs;
            // named lots take their first receipt cost, and a zero result falls back to the last
            // purchase price.
            if (line.lot.isEmpty() && p.noLotCostCount > 0)
                receiptCost = p.noLotCostSum / money(double(p.noLotCostCount));
            else if (!line.lot.isEmpty())
                receiptCost = p.firstCost.value(line.lot);
            line.cost = receiptCost > Money() ? receiptCost : p.cost;
        }
        // Takes stock from the default lot even below zero; the reorder check counts keyed stock
        // plus all lots, and service goods are never flagged.
        p.balance[line.lot] -= quantity;
        if (!p.category->service && p.keyed + p.totalBalance() < p.reorder)
            p.pendingRestock = true;
        lines.append(line);
    }
    if (lines.isEmpty())
        return;

    // Mixed-sale groups on the bill are repriced as the counter does after each line.
    if (!office && m_autoMix == QLatin1String("1")) {
        // Only counter bills are repriced, one group at a time, keyed by the line index k so the
        // returned prices go back to the right lines.
        QSet<QString> groups;
        QList<PricedLine> priced;
        for (int k = 0; k < lines.size(); ++k) {
            const Product &p = m_products.at(lines[k].product);
            priced.append({k, p.code, p.mix, lines[k].quantity, lines[k].unitPrice, lines[k].discount, p.taxRate});
            if (!p.mix.isEmpty())
                groups.insert(p.mix);
        }
        for (const QString &group : groups) {
            const std::array<Money, 3> steps = m_mixSteps.value(group);
            const auto prices =
                Pricing::groupUnitPrices(priced, group, steps, [this](const QString &code) -> const PriceProduct * {
                    // The callback returns a pointer into one thread_local scratch product that
                    // the next call overwrites, so each pointer holds only until the following
                    // lookup.
                    static thread_local PriceProduct scratch;
                    const Product &p = m_products.at(m_productIndex.value(code));
                    scratch.proNo = p.code;
                    scratch.prices = p.prices;
                    scratch.scales = m_scale.thresholds;
                    scratch.mixPrices = p.mixPrices;
                    scratch.typePrice = p.typePrice;
                    scratch.proMix = p.mix;
                    scratch.taxRate = p.taxRate;
                    return &scratch;
                });
            for (auto it = prices.constBegin(); it != prices.constEnd(); ++it)
                lines[int(it.key())].unitPrice = it.value();
        }
    }

    const QString number = m_saleSeries.next();
    const QString date = dateText(day);
    const QString time = timeText(seconds);
    QList<BillTotalsLine> totalsLines;
    for (const Line &line : lines) {
        const Product &p = m_products.at(line.product);
        const Pricing::Amounts a =
            Pricing::LineAmounts(line.unitPrice, line.quantity, line.discount, p.taxRate, m_saleKind, m_typeVat);
        QString warnDate;
        // Office lines carry a warranty end date, or the sale day when the product has none;
        // counter lines leave it empty.
        if (office)
            warnDate = buddhistText(p.warranty.isEmpty() ? day : warrantyEnd(day, p.warranty));
        m_insertInvoiceLine->run(number, m_officeNo, date, time, customer.code, p.code, p.name, p.mix, line.lot,
                                 line.quantity, p.unit, line.unitPrice, office ? 1.0 : 0.0, warnDate, line.discount,
                                 m_typeVat, a.price, line.cost, p.taxRate, a.tax, a.total, p.cutStock);
        ++m_summary.saleLines;
        totalsLines.append({line.quantity, line.unitPrice, line.discount, p.taxRate});
    }
    Money cashDiscount;
    // 15 % of counter bills without VAT drop the fractional part of their total as a cash
    // discount: totals are computed once without it, and units modulo Money::Scale is the part
    // below a whole unit, so 123.75 gives a discount of 0.75.
    if (!office && m_saleKind == 1 && chance(0.15)) {
        // The cashier drops the satang of the bill.
        const BillTotals before = BillTotals::compute(totalsLines, m_saleKind, m_typeVat, Money());
        const qint64 units = before.sumTotal.units();
        cashDiscount = Money::fromUnits(units % (Money::Scale));
    }
    const BillTotals t = BillTotals::compute(totalsLines, m_saleKind, m_typeVat, cashDiscount);
    // Office invoices take the customer's term for the due date, store its index in cust_cre and
    // leave cash, mon_type and mon_val NULL; fg_ok is 1 only for term index 0.
    if (office) {
        const int termIndex = customer.creditIndex;
        const QDate due = dueDate(day, m_termLabels.value(termIndex));
        m_insertInvoice->run(number, m_officeNo, billingKey(due, m_saleKind, customer.code),
                             QString::number(m_saleKind), date, time, customer.code, customer.name, customer.card,
                             QString(), seller.code, seller.name, QString(), m_saleKind == 2 ? 7.0 : 0.0, t.total,
                             t.discount, t.total - t.discount, t.tax, t.sumTotal, dateText(due), termIndex == 0 ? 1 : 0,
                             QString::number(termIndex), customer.discount, 0.0, nullptr, nullptr, nullptr);
        ++m_summary.officeDocuments;
    } else {
        // Counter bills take the due date from the customer's credit label and store that label in
        // cust_cre.
        const QDate due = dueDate(day, customer.credit);
        // Cash: the exact amount or the next note above it.
        const double net = t.sumTotal.toDouble();
        const double notes[] = {0, 20, 100, 500, 1000};
        const double note = notes[pick(5)];
        // A note of 0 means exact cash; otherwise the total is rounded up to a multiple of the
        // note, so 137.5 paid with 100s gives 200 and with 20s gives 140.
        const double cash = note == 0 ? net : std::ceil(net / note) * note;
        m_insertInvoice->run(number, m_officeNo, billingKey(due, m_saleKind, customer.code),
                             QString::number(m_saleKind), date, time, customer.code, customer.name, customer.card,
                             customer.birth, seller.code, seller.name, QString(), 7.0, t.total, t.discount, nullptr,
                             t.tax, t.sumTotal, dateText(due), 1, customer.credit, customer.discount, 0.0, cash,
                             QStringLiteral("0"), t.sumTotal);
        ++m_summary.counterBills;
    }
}

// Steps through every day of the period ending at endDate: morning receipts first, then the day's
// bills at sorted times, then a progress report.
void Generator::simulate()
{
    const QDate end = m_options.endDate;
    // Covers whole years ending on endDate, at least one: going back the years and one day forward
    // includes endDate but not the same day years earlier.
    const QDate start = end.addYears(-std::max(1, m_options.years)).addDays(1);
    const qint64 days = start.daysTo(end) + 1;
    const double billsPerDay = m_linesPerDay / 3.0;
    // Opening stock on the first morning.
    for (Product &p : m_products) {
        // Flags every stockable product so the first morning brings opening stock for all of them.
        if (!p.category->service)
            p.pendingRestock = true;
    }
    int lastPercent = -1;
    for (qint64 d = 0; d < days; ++d) {
        const QDate day = start.addDays(d);
        // Receipts start between 07:00 and 07:59, before the first bill at 08:00 or later.
        int clock = 7 * 3600 + pick(3600);
        receiveStock(day, clock);
        // Saturdays and Sundays sell 1.3 times the base rate, weekdays 0.88, and growth rises
        // linearly from 0.8 to almost 1.2 over the period.
        const double weekend = day.dayOfWeek() >= 6 ? 1.3 : 0.88;
        const double growth = 0.8 + 0.4 * double(d) / double(days);
        // Adding uniform(0, 1) before truncating rounds at random: a rate of 2.3 bills gives 3
        // about 30 % of the time, keeping the average.
        const int bills = int(billsPerDay * weekend * growth * uniform(0.8, 1.2) + uniform(0, 1));
        std::vector<int> times(size_t(std::max(0, bills)));
        for (int &t : times)
            t = 8 * 3600 + pick(12 * 3600);
        // Sorted times make bill numbers rise with the time of day.
        std::sort(times.begin(), times.end());
        // 8 % of bills are office invoices.
        for (int t : times)
            sellBill(day, t, chance(0.08));
        // The callback hears each new percent once, capped at 99 until run reports 100 after the
        // commit; a false answer throws, so run leaves without committing.
        const int percent = int(100 * (d + 1) / days);
        if (percent != lastPercent) {
            lastPercent = percent;
            if (m_progress && !m_progress(std::min(percent, 99)))
                throw std::runtime_error("stopped");
        }
    }
}

// Runs after the simulation so each product row holds its final last purchase price and default
// lot. pro_search takes the first word of the name and inven_no the shelf code; every product gets
// the same five scale thresholds.
void Generator::writeProductsAndSettings()
{
    Statement insertProduct(
        m_raw,
        "INSERT INTO product (pro_no, pro_name, attrib, pro_brand, pro_group, how_no, pro_type, pro_function,"
        " pro_search, pro_bprice, pro_sprice, pro_sp2, pro_sp3, pro_sp4, pro_sp5, warn_term, pro_total, pro_unit,"
        " pro_rorder, inven_no, cut_stock, tax_rate, lot_default, scale1, scale2, scale3, scale4, scale5, pro_mix,"
        " price1_mix, price2_mix, price3_mix, type_price)"
        " VALUES (?, ?, '', ?, ?, '', '', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
        " ?, ?)");
    const auto &s = m_scale.thresholds;
    for (const Product &p : m_products) {
        insertProduct.run(p.code, p.name, p.brand, p.group, p.name.section(u' ', 0, 0), p.cost, p.prices[0],
                          p.prices[1], p.prices[2], p.prices[3], p.prices[4], p.warranty, p.keyed, p.unit, p.reorder,
                          p.shelf, p.cutStock, p.taxRate, p.lotDefault, s[0], s[1], s[2], s[3], s[4], p.mix,
                          p.mixPrices[0], p.mixPrices[1], p.mixPrices[2], p.typePrice);
    }
    Statement insertGroup(m_raw, "INSERT INTO scale_mix (pro_mix, pro_qty1, pro_qty2, pro_qty3, pro_qty4, pro_qty5,"
                                 " pro_price1, pro_price2, pro_price3, pro_price4, pro_price5, attrib)"
                                 " VALUES (?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, '')");
    // QHash order is unspecified, so the group codes are sorted for a stable row order.
    std::vector<QString> groups(m_mixSteps.keyBegin(), m_mixSteps.keyEnd());
    std::sort(groups.begin(), groups.end());
    for (const QString &g : groups) {
        const auto &steps = m_mixSteps[g];
        insertGroup.run(g, steps[0], steps[1], steps[2]);
    }
    // The number series continue after the last numbers issued.
    for (const Series *series : {&m_saleSeries, &m_receiptSeries}) {
        // Each used series stores its last issued number in the first que row, so later numbering
        // continues after it.
        if (!series->used)
            continue;
        m_db.exec(QStringLiteral("UPDATE que SET %1 = :n WHERE que_id = (SELECT min(que_id) FROM que)")
                      .arg(series->queColumn),
                  {{QStringLiteral("n"), series->head + QString::number(series->last).rightJustified(6, u'0')}});
    }
    // The demonstration shows the mixed-sale promotions, and names the shop when it has no name.
    m_db.exec(QStringLiteral("UPDATE tanisys SET auto_mix = '1' WHERE of_id = 1"));
    // The shop details are written only when of_name is NULL or blank, so a named shop keeps its
    // own.
    m_db.exec(QStringLiteral("UPDATE tanisys SET of_name = :n, of_add1 = :a1, of_add2 = :a2, of_tel = :t"
                             " WHERE of_id = 1 AND coalesce(trim(of_name), '') = ''"),
              {{QStringLiteral("n"), QStringLiteral("ร้านรังคา มินิมาร์ท (ตัวอย่าง)")},
               {QStringLiteral("a1"), QStringLiteral("99/9 ถนนมิตรภาพ ตำบลในเมือง")},
               {QStringLiteral("a2"), QStringLiteral("อำเภอเมือง จังหวัดหนองคาย 43000")},
               {QStringLiteral("t"), QStringLiteral("042-000-000")}});
}

// Refuses a database that already has invoices or invoice lines. Parties come before products
// because each product draws a supplier index, and a run with no supplier stops. The prepared
// statements are finalized before the commit and also before rethrowing any failure, and the cache
// size is set back in both paths.
DemoSummary Generator::run()
{
    if (DemoGenerator::holdsSales(m_db))
        throw std::runtime_error("the database already holds sales");
    // A large cache keeps the index pages of the line tables in memory while they fill.
    execRaw(m_raw, "PRAGMA cache_size = -262144");
    Transaction transaction(m_db);
    try {
        readSettings();
        makeParties();
        if (m_suppliers.isEmpty())
            throw std::runtime_error("no supplier could be added");
        makeProducts();
        prepareStatements();
        simulate();
        writeProductsAndSettings();
        m_insertInvoice.reset();
        m_insertInvoiceLine.reset();
        m_insertOrder.reset();
        m_insertOrderLine.reset();
        transaction.commit();
    } catch (...) {
        m_insertInvoice.reset();
        m_insertInvoiceLine.reset();
        m_insertOrder.reset();
        m_insertOrderLine.reset();
        execRaw(m_raw, "PRAGMA cache_size = -2000");
        throw;
    }
    // A negative cache_size counts KiB, so the earlier -262144 asked for 256 MiB; -2000 is
    // SQLite's default.
    execRaw(m_raw, "PRAGMA cache_size = -2000");
    // Reported only after a successful commit, since simulate stops at 99.
    if (m_progress)
        m_progress(100);
    return m_summary;
}

} // namespace

DemoGenerator::DemoGenerator(Database &db)
    : m_db(db)
{ }

// True when invoice or invoice1 holds any row.
bool DemoGenerator::holdsSales(Database &db)
{
    return db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM invoice) OR EXISTS (SELECT 1 FROM invoice1)")).toInt()
           != 0;
}

// A fresh Generator per call, so no state carries from one generation to the next.
DemoSummary DemoGenerator::generate(const DemoOptions &options, const Progress &progress)
{
    Generator g(m_db, options, progress);
    return g.run();
}
