#include "registers/ProductImport.h"

#include "core/Database.h"
#include "core/Lang.h"

#include <QHash>
#include <QStringDecoder>

namespace ProductImport {

namespace {

// Widths of the product columns a row fills.
constexpr int kCodeWidth = 15;
constexpr int kNameWidth = 50;
constexpr int kUnitWidth = 10;

QString squeezed(const QString &header)
{
    QString out;
    for (const QChar c : header)
        if (!c.isSpace() && c != u'_' && c != u'-' && c != u'.')
            out += c.toLower();
    return out;
}

} // namespace

QString fromWindows874(const QByteArray &bytes)
{
    // 0xA1 ... 0xFB are the Thai letters U+0E01 ... U+0E5B; 0x80 ... 0x9F hold the euro sign,
    // the ellipsis and the typographic quotes and dashes of the Windows code page.
    static const char16_t high[32] = {0x20AC, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0x2026, 0xFFFD, 0xFFFD,
                                      0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD};
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out += QChar(b);
        else if (b < 0xA0)
            out += QChar(high[b - 0x80]);
        else if (b == 0xA0)
            out += QChar(0x00A0);
        else if (b <= 0xDA || (b >= 0xDF && b <= 0xFB))
            out += QChar(0x0E00 + (b - 0xA0));
        else
            out += QChar(0xFFFD);
    }
    return out;
}

QString decode(const QByteArray &bytes, Encoding *detected)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (detected)
            *detected = Encoding::Utf8;
        return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    }
    if (detected)
        *detected = Encoding::Windows874;
    return fromWindows874(bytes);
}

std::optional<Field> fieldFor(const QString &header)
{
    static const QHash<QString, Field> names = [] {
        QHash<QString, Field> h;
        auto add = [&h](Field f, std::initializer_list<const char *> list) {
            for (const char *n : list)
                h.insert(squeezed(QString::fromUtf8(n)), f);
        };
        add(Field::Code, {"รหัสสินค้า", "รหัส", "code", "product code", "item code", "pro_no"});
        add(Field::Name, {"ชื่อสินค้า", "ชื่อ", "name", "product name", "description", "pro_name"});
        add(Field::Unit, {"หน่วย", "หน่วยนับ", "unit", "pro_unit"});
        add(Field::Price, {"ราคาขาย", "ราคา", "price", "selling price", "sale price", "pro_sprice"});
        add(Field::Cost, {"ราคาทุน", "ต้นทุน", "ราคาซื้อ", "cost", "purchase price", "pro_bprice"});
        add(Field::Quantity, {"จำนวน", "ยอดยกมา", "คงเหลือ", "quantity", "qty", "opening stock", "stock"});
        return h;
    }();
    const auto it = names.constFind(squeezed(header));
    if (it == names.constEnd())
        return std::nullopt;
    return it.value();
}

QList<QStringList> records(const QString &text)
{
    QList<QStringList> out;
    QStringList record;
    QString field;
    bool quoted = false;
    bool any = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c == u',') {
            record << field;
            field.clear();
            any = true;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            if (any || !field.isEmpty()) {
                record << field;
                out << record;
            } else {
                out << QStringList(); // a blank line keeps its line number
            }
            record.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (any || !field.isEmpty()) {
        record << field;
        out << record;
    }
    return out;
}

int Preview::accepted() const
{
    int n = 0;
    for (const Row &r : rows)
        n += r.accepted() ? 1 : 0;
    return n;
}

Preview preview(const QString &text, const QSet<QString> &existing)
{
    Preview out;
    const QList<QStringList> all = records(text);
    if (all.isEmpty())
        return out;
    QList<int> column(int(Field::Count), -1);
    const QStringList header = all.first();
    for (int i = 0; i < header.size(); ++i)
        if (const std::optional<Field> f = fieldFor(header.at(i)); f && column[int(*f)] < 0)
            column[int(*f)] = i;
    out.hasCodeColumn = column[int(Field::Code)] >= 0;
    out.hasQuantityColumn = column[int(Field::Quantity)] >= 0;
    auto cell = [&column](const QStringList &record, Field f) {
        const int i = column[int(f)];
        return i < 0 ? QString() : record.value(i).trimmed();
    };
    QSet<QString> seen;
    for (int line = 1; line < all.size(); ++line) {
        const QStringList &record = all.at(line);
        if (record.isEmpty() || (record.size() == 1 && record.first().trimmed().isEmpty()))
            continue;
        Row row;
        row.line = line + 1;
        row.code = cell(record, Field::Code);
        row.name = cell(record, Field::Name);
        row.unit = cell(record, Field::Unit);
        auto refuse = [&row](Row::Refusal why, const QString &field) {
            if (row.refusal == Row::Refusal::None) {
                row.refusal = why;
                row.refusedField = field;
            }
        };
        if (row.code.isEmpty())
            refuse(Row::Refusal::MissingCode, header.value(column[int(Field::Code)]));
        else if (seen.contains(row.code.toUpper()))
            refuse(Row::Refusal::DuplicateCode, header.value(column[int(Field::Code)]));
        seen.insert(row.code.toUpper());
        for (Field f : {Field::Price, Field::Cost, Field::Quantity}) {
            const QString t = cell(record, f);
            if (t.isEmpty())
                continue;
            QString plain = t;
            plain.remove(u',');
            const std::optional<Money> m = Money::fromText(plain);
            if (!m || *m < Money()) {
                refuse(Row::Refusal::PriceNotNumber, header.value(column[int(f)]));
                continue;
            }
            (f == Field::Price ? row.price : f == Field::Cost ? row.cost : row.quantity) = *m;
        }
        if (row.code.size() > kCodeWidth)
            refuse(Row::Refusal::TextTooLong, header.value(column[int(Field::Code)]));
        if (row.name.size() > kNameWidth)
            refuse(Row::Refusal::TextTooLong, header.value(column[int(Field::Name)]));
        if (row.unit.size() > kUnitWidth)
            refuse(Row::Refusal::TextTooLong, header.value(column[int(Field::Unit)]));
        row.exists = existing.contains(row.code.toUpper());
        out.rows << row;
    }
    return out;
}

QSet<QString> storedCodes(Database &db)
{
    QSet<QString> out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT pro_no FROM product"));
    while (q.next())
        out.insert(q.value(0).toString().trimmed().toUpper());
    return out;
}

Outcome import(Database &db, const Preview &preview, Existing existing)
{
    Outcome out;
    try {
        Transaction t(db);
        for (const Row &r : preview.rows) {
            if (!r.accepted())
                continue;
            const QVariantMap binds{{QStringLiteral("c"), r.code},
                                    {QStringLiteral("n"), r.name},
                                    {QStringLiteral("u"), r.unit},
                                    {QStringLiteral("p"), r.price.toDouble()},
                                    {QStringLiteral("b"), r.cost.toDouble()}};
            if (r.exists) {
                if (existing == Existing::Skip) {
                    ++out.skipped;
                    continue;
                }
                db.exec(
                    QStringLiteral("UPDATE product SET pro_name = :n, pro_unit = :u, pro_sprice = :p, pro_bprice = :b"
                                   " WHERE UPPER(pro_no) = UPPER(:c)"),
                    binds);
                ++out.updated;
                continue;
            }
            db.exec(
                QStringLiteral("INSERT INTO product (pro_no, pro_name, pro_unit, pro_sprice, pro_sp2, pro_sp3, pro_sp4,"
                               " pro_sp5, pro_bprice, tax_rate, cut_stock, type_price, pro_rorder, pro_total,"
                               " lot_default, pro_mix)"
                               " VALUES (:c, :n, :u, :p, :p, :p, :p, :p, :b, 7, '0', '0', 0, 0, '', '')"),
                binds);
            ++out.inserted;
        }
        t.commit();
        out.ok = true;
    } catch (const DbError &e) {
        out = Outcome();
        out.error = e.message;
    }
    return out;
}

QString refusalText(const Row &row)
{
    switch (row.refusal) {
    case Row::Refusal::None:
        return QString();
    case Row::Refusal::MissingCode:
        return Lang::pick(QStringLiteral("ไม่มีรหัสสินค้า"), QStringLiteral("no product code"),
                          QStringLiteral("ບໍ່ມີລະຫັດສິນຄ້າ"));
    case Row::Refusal::DuplicateCode:
        return Lang::pick(QStringLiteral("รหัสซ้ำในแฟ้ม"), QStringLiteral("code repeated in the file"),
                          QStringLiteral("ລະຫັດຊ້ຳໃນແຟ້ມ"));
    case Row::Refusal::PriceNotNumber:
        return Lang::pick(QStringLiteral("%1 ไม่ใช่ตัวเลข"), QStringLiteral("%1 is not a number"),
                          QStringLiteral("%1 ບໍ່ແມ່ນຕົວເລກ"))
            .arg(row.refusedField);
    case Row::Refusal::TextTooLong:
        return Lang::pick(QStringLiteral("%1 ยาวเกินไป"), QStringLiteral("%1 is too long"),
                          QStringLiteral("%1 ຍາວເກີນໄປ"))
            .arg(row.refusedField);
    }
    return QString();
}

} // namespace ProductImport
