/*
 * Describes the customer and supplier CSV files for CsvImport and writes their accepted rows.
 * column builds each column with its accepted header spellings, and customerTable and
 * supplierTable hold the two layouts, built once; preview and import pass them to CsvImport. For
 * each row, import hands CsvImport a writer that fills a register entry with its defaults and
 * overlays the file's non-empty values. The writer then inserts the row, or updates only the
 * columns the file supplies, found by the stored code.
 */
#include "registers/ContactImport.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "registers/ContactFields.h"
#include "registers/CreditTerms.h"
#include "registers/CustomerRegister.h"
#include "registers/SupplierRegister.h"

namespace ContactImport {

namespace {

using CsvImport::Kind;

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

CsvImport::Column column(const char *key, Kind kind, int width, std::initializer_list<const char *> headers,
                         const char *th, const char *en, const char *lo)
{
    CsvImport::Column c;
    c.key = QString::fromLatin1(key);
    c.kind = kind;
    c.width = width;
    // The key itself is appended as the last header, so a file may also name a column by its
    // stored column name.
    for (const char *h : headers)
        c.headers << s(h);
    c.headers << c.key;
    c.th = s(th);
    c.en = s(en);
    c.lo = s(lo);
    return c;
}

// The columns customers and suppliers share, in the order a file usually gives them.
QList<CsvImport::Column> contactColumns(bool customer)
{
    // cust_no must stay first: CsvImport takes column 0 as a row's code, and toWrite never updates
    // it.
    return {
        customer ? column("cust_no", Kind::Text, 10, {"รหัสลูกค้า", "รหัสสมาชิก", "รหัส", "code", "customer code"}, "รหัสลูกค้า",
                          "Code", "ລະຫັດລູກຄ້າ")
                 : column("cust_no", Kind::Text, 10, {"รหัสผู้ขาย", "รหัส", "code", "supplier code", "vendor code"},
                          "รหัสผู้ขาย", "Code", "ລະຫັດຜູ້ຂາຍ"),
        customer ? column("cust_name", Kind::Text, 100, {"ชื่อลูกค้า", "ชื่อสมาชิก", "ชื่อ", "name", "customer name"}, "ชื่อลูกค้า",
                          "Name", "ຊື່ລູກຄ້າ")
                 : column("cust_name", Kind::Text, 100, {"ชื่อผู้ขาย", "ชื่อ", "name", "supplier name", "vendor name"},
                          "ชื่อผู้ขาย", "Name", "ຊື່ຜູ້ຂາຍ"),
        column("cust_card", Kind::TaxId, 13,
               {"เลขประจำตัวผู้เสียภาษี", "เลขผู้เสียภาษี", "เลขบัตรประชาชน", "tax id", "tax number", "taxid"},
               "เลขประจำตัวผู้เสียภาษี", "Tax ID", "ເລກປະຈຳຕົວຜູ້ເສຍອາກອນ"),
        column("cust_attn", Kind::Text, 50, {"สาขา", "สำนักงาน", "branch", "office"}, "สาขา", "Branch", "ສາຂາ"),
        column("cust_add1", Kind::Text, 80, {"ที่อยู่", "ที่อยู่1", "ที่อยู่ 1", "address", "address1", "address 1"}, "ที่อยู่",
               "Address", "ທີ່ຢູ່"),
        column("cust_add2", Kind::Text, 80, {"ที่อยู่2", "ที่อยู่ 2", "address2", "address 2"}, "ที่อยู่ 2", "Address 2", "ທີ່ຢູ່ 2"),
        column("cust_add4", Kind::Text, 80, {"จังหวัด", "province", "city"}, "จังหวัด", "Province", "ແຂວງ"),
        column("cust_zip", Kind::Text, 5, {"รหัสไปรษณีย์", "zip", "post code", "postcode", "postal code"}, "รหัสไปรษณีย์",
               "Post code", "ລະຫັດໄປສະນີ"),
        column("cust_tel", Kind::Text, 25, {"โทรศัพท์", "โทร", "tel", "telephone", "phone"}, "โทรศัพท์", "Telephone",
               "ໂທລະສັບ"),
        column("cust_fax", Kind::Text, 25, {"แฟกซ์", "โทรสาร", "fax"}, "แฟกซ์", "Fax", "ແຟັກ"),
        column("cust_cre", Kind::Credit, 6, {"เครดิต", "เงื่อนไขชำระ", "credit", "credit term", "term"}, "เครดิต", "Credit",
               "ເຄຣດິດ"),
        column("cust_disc", Kind::Number, 0, {"ส่วนลด", "discount", "discount %"}, "ส่วนลด", "Discount", "ສ່ວນຫຼຸດ"),
    };
}

const CsvImport::Table &customerTable()
{
    // Built once on first use and kept for the life of the program. The customer layout adds
    // e-mail, grade and the membership dates after the shared columns.
    static const CsvImport::Table t = [] {
        CsvImport::Table t;
        t.name = QStringLiteral("customer");
        t.columns = contactColumns(true);
        t.columns << column("cust_email", Kind::Text, 100, {"อีเมล", "email", "e-mail"}, "อีเมล", "E-mail", "ອີເມວ")
                  << column("cust_group", Kind::Grade, 1, {"เกรด", "ระดับ", "grade"}, "เกรด", "Grade", "ເກຣດ")
                  << column("start", Kind::Date, 0, {"วันเริ่ม", "วันสมัคร", "start", "member since", "joined"},
                            "วันเริ่มเป็นสมาชิก", "Member since", "ວັນເລີ່ມ")
                  << column("expire", Kind::Date, 0, {"วันหมดอายุ", "หมดอายุ", "expire", "expiry", "expires"},
                            "วันหมดอายุสมาชิก", "Membership ends", "ວັນໝົດອາຍຸ");
        return t;
    }();
    return t;
}

const CsvImport::Table &supplierTable()
{
    static const CsvImport::Table t = [] {
        CsvImport::Table t;
        t.name = QStringLiteral("supplier");
        t.columns = contactColumns(false);
        // For a supplier, cust_group is free text of one character, whereas a customer's is a
        // grade that CsvImport checks.
        t.columns << column("cust_group", Kind::Text, 1, {"กลุ่ม", "group"}, "กลุ่ม", "Group", "ກຸ່ມ");
        return t;
    }();
    return t;
}

// The columns of one row to write: every column for a new row, and for an update those the
// file gives a value in.
RegisterStore::Columns toWrite(const CsvImport::Preview &p, const CsvImport::Row &r, const RegisterStore::Columns &all,
                               bool update)
{
    // A new row writes every column, defaults included.
    if (!update)
        return all;
    RegisterStore::Columns out;
    for (const auto &c : all) {
        const int i = p.table.indexOf(c.first);
        // Index 0, the code, is left out so an update never rewrites the key. A column absent from
        // the import table, such as cust_favorite, gets index -1 and is left out as well.
        if (i > 0 && p.has(i) && !r.value(i).isEmpty())
            out << c;
    }
    return out;
}

void writeRow(Database &db, const QString &table, const RegisterStore::Columns &cols, const QString &code, bool update)
{
    if (!update) {
        RegisterStore::insert(db, table, cols);
        return;
    }
    // An update with nothing to write touches no row.
    if (cols.isEmpty())
        return;
    // The stored code, which may differ from the file's in letter case.
    const QString stored =
        db.scalar(QStringLiteral("SELECT cust_no FROM %1 WHERE UPPER(cust_no) = UPPER(:c)").arg(table),
                  {{QStringLiteral("c"), code}})
            .toString();
    RegisterStore::update(db, table, QStringLiteral("cust_no"), stored, cols);
}

auto col(const char *name, const QVariant &v)
{
    return qMakePair(QString::fromLatin1(name), v);
}

void writeCustomer(Database &db, const CsvImport::Preview &p, const CsvImport::Row &r, bool update, const QDate &today)
{
    const CsvImport::Table &t = p.table;
    // The entry starts with the register's defaults for a new customer, so on insert the columns
    // the file leaves empty are written with those defaults.
    CustomerEntry e = CustomerRegister::newEntry(today, AppContext::instance().screenLanguage);
    // Only a non-empty value replaces the default; an empty cell never blanks a field.
    auto take = [&](const char *key, QString &field) {
        const QString v = r.value(t.indexOf(QString::fromLatin1(key)));
        if (!v.isEmpty())
            field = v;
    };
    take("cust_no", e.code);
    take("cust_card", e.card);
    take("cust_attn", e.attn);
    take("cust_name", e.name);
    take("cust_add1", e.add1);
    take("cust_add2", e.add2);
    take("cust_add4", e.add4);
    take("cust_zip", e.zip);
    take("cust_tel", e.tel);
    take("cust_fax", e.fax);
    take("cust_email", e.email);
    take("cust_cre", e.credit);
    take("cust_group", e.grade);
    take("start", e.start);
    take("expire", e.expire);
    const int disc = t.indexOf(QStringLiteral("cust_disc"));
    RegisterStore::Columns cols = ContactFields::columns(e);
    // These follow the ten shared columns. The discount comes from the parsed number, or 0.0 when
    // the file gives none, and the credit text is stored trimmed.
    cols << RegisterStore::Columns{
        col("cust_email", e.email),
        col("cust_cre", CreditTerms::stored(e.credit)),
        col("cust_disc", r.hasNumber(disc) ? r.number(disc).toDouble() : 0.0),
        col("cust_group", e.grade),
        col("cust_favorite", e.favorite),
        col("start", e.start),
        col("expire", e.expire),
    };
    writeRow(db, QStringLiteral("customer"), toWrite(p, r, cols, update), e.code, update);
}

void writeSupplier(Database &db, const CsvImport::Preview &p, const CsvImport::Row &r, bool update)
{
    const CsvImport::Table &t = p.table;
    // Supplier defaults depend only on the screen language, not on the date.
    SupplierEntry e = SupplierRegister::newEntry(AppContext::instance().screenLanguage);
    auto take = [&](const char *key, QString &field) {
        const QString v = r.value(t.indexOf(QString::fromLatin1(key)));
        if (!v.isEmpty())
            field = v;
    };
    take("cust_no", e.code);
    take("cust_card", e.card);
    take("cust_attn", e.attn);
    take("cust_name", e.name);
    take("cust_add1", e.add1);
    take("cust_add2", e.add2);
    take("cust_add4", e.add4);
    take("cust_zip", e.zip);
    take("cust_tel", e.tel);
    take("cust_fax", e.fax);
    take("cust_cre", e.credit);
    take("cust_group", e.group);
    const int disc = t.indexOf(QStringLiteral("cust_disc"));
    RegisterStore::Columns cols = ContactFields::columns(e);
    cols << RegisterStore::Columns{
        col("cust_cre", CreditTerms::stored(e.credit)),
        col("cust_group", e.group),
    };
    // The overall discount is written only when a supplier is added, as the register does.
    if (!update)
        cols.insert(11, col("cust_disc", r.hasNumber(disc) ? r.number(disc).toDouble() : 0.0));
    writeRow(db, QStringLiteral("supply"), toWrite(p, r, cols, update), e.code, update);
}

} // namespace

const CsvImport::Table &table(Register reg)
{
    // Both tables are built on the first call and returned by reference.
    return reg == Register::Customer ? customerTable() : supplierTable();
}

QString tableName(Register reg)
{
    return reg == Register::Customer ? QStringLiteral("customer") : QStringLiteral("supply");
}

// Codes come back trimmed and upper-cased, the form preview compares against.
QSet<QString> storedCodes(Database &db, Register reg)
{
    return CsvImport::storedCodes(db, tableName(reg), QStringLiteral("cust_no"));
}

CsvImport::Preview preview(Register reg, const QString &text, const QSet<QString> &existing)
{
    return CsvImport::preview(table(reg), text, existing);
}

CsvImport::Outcome import(Database &db, Register reg, const CsvImport::Preview &preview, CsvImport::Existing existing,
                          const QDate &today)
{
    // The customer writer needs today for its defaults, so it is wrapped in a lambda; the supplier
    // writer already fits the row signature.
    CsvImport::Writer w;
    if (reg == Register::Customer)
        w.row = [&today](Database &d, const CsvImport::Preview &p, const CsvImport::Row &r, bool update) {
            writeCustomer(d, p, r, update, today);
        };
    else
        w.row = writeSupplier;
    return CsvImport::import(db, preview, existing, w);
}

} // namespace ContactImport
