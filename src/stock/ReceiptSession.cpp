/*
 * Keeps purchase receipts of one kind (4 or 3) in order0 (one header per document) and order1 (its
 * lines), and shows every refusal or confirmation through Prompter. The constructor fixes the
 * kind, the VAT type and the five-character number head, and most reads filter documents by that
 * head. Saving a line runs readLine, loadLine, guardLine, settleProduct, priceLine and writeLine
 * in that order, all sharing one LineInput and one LinePlan. Every write runs inside a
 * Transaction: it locks the products concerned, checks stock again, refreshes LotCost and rewrites
 * the header totals from the stored lines before it commits. Deleting a line or a document also
 * needs the document-edit authority that grantAuthority turns on.
 */
#include "ReceiptSession.h"

#include "core/AmountLimit.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/DateRoutines.h"
#include "core/Lang.h"
#include "core/LotCost.h"
#include "core/NumberSeries.h"
#include "core/Prompter.h"
#include "core/SqlDialect.h"
#include "core/TextRoutines.h"
#include "core/Users.h"
#include "stock/StockGuard.h"
#include "stock/StockModel.h"

#include <QSqlRecord>
#include <QTime>
#include <map>

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Column names are lowercased, so text(row, "inv_no") finds a column whatever case the driver
// reports for it.
QVariantMap rowOf(const QSqlQuery &q)
{
    QVariantMap m;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        m.insert(r.fieldName(i).toLower(), r.value(i));
    return m;
}

// A NULL column reads as zero rather than failing. Any other value goes through double into fixed
// point.
Money money(const QVariant &v)
{
    return v.isNull() ? Money() : Money::fromDouble(v.toDouble());
}

// A column missing from the row gives an empty text, because QVariantMap::value returns an invalid
// QVariant.
QString text(const QVariantMap &row, const char *column)
{
    return row.value(QLatin1String(column)).toString();
}

// A typed date of either era as a date, or no value.
std::optional<QDate> readDate(const QString &typed)
{
    if (!IsValidDateText(typed))
        return std::nullopt;
    const QDate d = ThaiTextToDate(typed);
    // A parsed date that IsZeroDate accepts is treated the same as text that cannot be read.
    if (!d.isValid() || IsZeroDate(d))
        return std::nullopt;
    return d;
}

// Builds a ReceiptLine from an order1 row. NULL amounts become zero, sell holds pro_sprice and
// pro_sp2..pro_sp5 in that order, and stk_post stays a double because the guards compare it with
// 2.0.
ReceiptLine lineOf(const QVariantMap &r)
{
    ReceiptLine l;
    l.lineAuto = r.value(QStringLiteral("auto")).toLongLong();
    l.proNo = text(r, "pro_no");
    l.proName = text(r, "pro_name");
    l.attrib = text(r, "attrib");
    l.attrib2 = text(r, "attrib2");
    l.expDate = text(r, "exp_date");
    l.warnDate = text(r, "warn_date");
    l.proUnit = text(r, "pro_unit");
    l.cutStock = text(r, "cut_stock");
    l.typePrice = text(r, "type_price");
    l.quantity = money(r.value(QStringLiteral("pro_qty")));
    l.unitPrice = money(r.value(QStringLiteral("unit_price")));
    l.discount = money(r.value(QStringLiteral("discount")));
    l.price = money(r.value(QStringLiteral("price")));
    l.taxRate = money(r.value(QStringLiteral("tax_rate")));
    l.tax = money(r.value(QStringLiteral("tax")));
    l.total = money(r.value(QStringLiteral("total")));
    l.sell = {money(r.value(QStringLiteral("pro_sprice"))), money(r.value(QStringLiteral("pro_sp2"))),
              money(r.value(QStringLiteral("pro_sp3"))), money(r.value(QStringLiteral("pro_sp4"))),
              money(r.value(QStringLiteral("pro_sp5")))};
    l.stkPost = r.value(QStringLiteral("stk_post")).toDouble();
    return l;
}

// There are 32 columns, and their order is a contract. priceLine fills plan.values in exactly this
// order, writeLine's INSERT has 32 placeholders, and its UPDATE splits this text on ", " and skips
// the first column (inv_no).
const char *const lineColumns =
    "inv_no, of_no, inv_date, inv_time, cust_no, pro_no, pro_name, pro_unit, attrib, attrib2, pro_qty, unit_price, "
    "discount, type_price, pro_sprice, pro_sp2, pro_sp3, pro_sp4, pro_sp5, price, tax_rate, tax, total, warn_date, "
    "exp_date, cut_stock, stk_post, earn, v_status, s_price, fg_bill, p_bill";

// Messages of the line panel.
QString noProductMessage()
{
    // Every message goes through Lang::pick with its texts in the same order. Some calls give only
    // two texts.
    return Lang::pick(s("ยังไม่มีรายกา สินค้า ...."), QStringLiteral("No product data ...."), s("ຍິງໄມ່ມີຮາຍກາຮສຶນຕ້າ ...."));
}
QString notFoundMessage()
{
    return Lang::pick(s(" ไม่พบรายการนี้ .."), QStringLiteral(" Not Found .."));
}
QString priceZeroMessage()
{
    return Lang::pick(s("มีข้อมูลราคา 0 บาท ...."), QStringLiteral("Found price as 0 ...."), s("ມີຊ້ອມຼລຊາຍຮາຕາ 0...."));
}
QString priceZeroQuestion()
{
    return priceZeroMessage() + QLatin1Char('\n')
           + Lang::pick(s("ต้องการบันทึกราคา 0 ลงในข้อมูลสินค้าหรือไม่ ?"),
                        QStringLiteral("Write the 0 prices into the product ?"), s("ຕ້ອງການບັນທຶກລາຄາ 0 ລົງໃນຂໍ້ມູນສິນຄ້າບໍ່ ?"));
}
// The message names both the product code and the lot, so the user can see which pair already
// exists.
QString duplicateMessage(const QString &code, const QString &lot)
{
    return Lang::pick(s("รหัสสินค้า และ Lot-NO. หรือ SN ซ้ำ ") + code + QStringLiteral("  ") + lot
                          + s(" ไม่สามารถบันทึกได้ ตรวจสอบด้วย... "),
                      QStringLiteral("Duplicate Lot-NO. or SN : ") + code + QStringLiteral("  ") + lot
                          + QStringLiteral(" Cannot save... "),
                      QStringLiteral("Duplicate  Lot-NO. or  SN : ") + code + QStringLiteral("  ") + lot
                          + QStringLiteral(" Cannot save... "));
}
QString quantityShortMessage()
{
    return Lang::pick(s("จำนวนไม่พอ..."), QStringLiteral("Quantity not enauge..."));
}
QString deleteShortMessage()
{
    return Lang::pick(s("Product not enought ไม่สามารถลบได้ จำนวนที่เหลือไม่พอ... "),
                      QStringLiteral("Cannot Delete... Product not enought."),
                      s("Product not enought ໄມ່ສາມາຮຸລບໄດ້ ຂຳນວນທີ່ເຫລືອໄມ່ພອ"));
}
QString lotDefaultQuestion()
{
    return Lang::pick(s("ต้องการให้ Lot No. หรือ S/N นี้ เป็น ค่าปริยาย ที่จะขายหรือไม่... "),
                      QStringLiteral("Use Lot No. or S/N as lot default ?... "));
}
QString lotDefaultMessage(const QString &lot)
{
    return Lang::pick(s("ใช้  ") + lot + s("  เป็น Lot Default..."),
                      QStringLiteral("Use  ") + lot + QStringLiteral("  as Lot Default..."),
                      s("ໃຊ້  ") + lot + s("  ເປັນ Lot Default..."));
}
QString dateMessage()
{
    return Lang::pick(s("รายละเอียดข้อมูลวันที่ ไม่สามรถบันทึกได้ "), QStringLiteral("Date incorrect..."));
}
// Every DbError caught in this file reports this text. It is the database's own lock message
// followed by a space.
QString lockMessage()
{
    return Database::lockMessage() + QLatin1Char(' ');
}

} // namespace

// Any kind other than 4 becomes 3. type_vat comes from the first tanisys row by of_id and stays
// unset when that table is empty. m_head is this kind's number prefix. The five thresholds come
// from the first scale row by auto.
ReceiptSession::ReceiptSession(Database &db, int kind)
    : m_db(db)
    , m_kind(kind == 4 ? 4 : 3)
    , m_stock(std::make_unique<StockModel>(db))
{
    const AppContext &ctx = AppContext::instance();
    m_officeNo = ctx.officeNo;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT type_vat FROM tanisys ORDER BY of_id LIMIT 1"));
    if (q.next())
        m_typeVat = q.value(0).toString().trimmed();
    m_head = NumberSeries::head(m_db, m_kind);
    QSqlQuery sc =
        m_db.exec(QStringLiteral("SELECT scale1, scale2, scale3, scale4, scale5 FROM scale ORDER BY auto LIMIT 1"));
    if (sc.next())
        for (int i = 0; i < 5; ++i)
            m_thresholds[i] = money(sc.value(i));
}

ReceiptSession::~ReceiptSession() = default;

// Example: documentMode 3 with haveVat " 1 " gives 4, because haveVat is trimmed. Mode 3 with any
// other haveVat gives 3.
int ReceiptSession::kindFor(int documentMode, const QString &haveVat)
{
    if (documentMode == 4 || haveVat.trimmed() == QLatin1String("1"))
        return 4;
    return 3;
}

// --- documents ------------------------------------------------------------------------------

QStringList ReceiptSession::documentNumbers()
{
    // Only documents of this session's series are listed, meaning those whose inv_no begins with
    // m_head, sorted by number.
    QStringList out;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT inv_no FROM order0 WHERE SUBSTR(inv_no, 1, 5) = :h ORDER BY inv_no"),
                            {{QStringLiteral("h"), m_head}});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Reads the whole order0 row. It keeps the row in h.row and copies the common columns into typed
// fields. Other methods call this just to check that the document exists, and an unknown number
// gives no value.
std::optional<ReceiptHeader> ReceiptSession::header(const QString &invNo)
{
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT * FROM order0 WHERE inv_no = :n"), {{QStringLiteral("n"), invNo}});
    if (!q.next())
        return std::nullopt;
    ReceiptHeader h;
    h.row = rowOf(q);
    const QVariantMap &r = h.row;
    h.invNo = text(r, "inv_no");
    h.ofNo = text(r, "of_no");
    h.invType = text(r, "inv_type");
    h.invDate = text(r, "inv_date");
    h.invTime = text(r, "inv_time");
    h.custNo = text(r, "cust_no");
    h.custName = text(r, "cust_name");
    h.custCard = text(r, "cust_card");
    h.saleNo = text(r, "sale_no");
    h.saleName = text(r, "sale_name");
    h.refOrder = text(r, "ref_order");
    h.dueDate = text(r, "due_date");
    h.custCre = text(r, "cust_cre");
    h.taxRate = money(r.value(QStringLiteral("tax_rate")));
    h.totals.total = money(r.value(QStringLiteral("total")));
    h.totals.discount = money(r.value(QStringLiteral("discount")));
    h.totals.afterDiscount = money(r.value(QStringLiteral("after_discount")));
    h.totals.tax = money(r.value(QStringLiteral("tax")));
    h.totals.sumTotal = money(r.value(QStringLiteral("sum_total")));
    return h;
}

// The lines come in auto order, which is the order their rows were inserted.
QList<ReceiptLine> ReceiptSession::lines(const QString &invNo)
{
    QList<ReceiptLine> out;
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT * FROM order1 WHERE inv_no = :n ORDER BY auto"),
                            {{QStringLiteral("n"), invNo}});
    while (q.next())
        out << lineOf(rowOf(q));
    return out;
}

// The totals are worked out again from the stored lines, with the given bill discount, rather than
// read from order0. So they follow any line change before the header is rewritten.
ReceiptDocumentTotals ReceiptSession::totals(const QString &invNo, Money billDiscount)
{
    QList<ReceiptTotalsLine> rows;
    QSqlQuery q = m_db.exec(
        QStringLiteral("SELECT pro_qty, unit_price, discount, tax_rate FROM order1 WHERE inv_no = :n ORDER BY auto"),
        {{QStringLiteral("n"), invNo}});
    while (q.next())
        rows << ReceiptTotalsLine{money(q.value(0)), money(q.value(1)), money(q.value(2)), money(q.value(3))};
    return ReceiptTotals::document(m_kind, m_typeVat, rows, billDiscount);
}

// Matches the cleaned text as a case-sensitive prefix of the chosen column: it compares the first
// len characters with the text. Example: "IV0" binds len 3 and matches numbers that start with
// those three characters. An empty text lists the whole series, sorted by the column and then by
// number.
QList<ReceiptSearchRow> ReceiptSession::search(SearchBy by, const QString &text)
{
    const QString typed = CleanSearchText(text);
    // Fixed column names by choice; the typed text is only ever bound.
    const QString column = by == SearchBy::Number ? QStringLiteral("inv_no")
                           : by == SearchBy::Date ? QStringLiteral("inv_date")
                                                  : QStringLiteral("cust_name");
    QString sql = QStringLiteral("SELECT inv_no, inv_date, cust_name FROM order0 WHERE SUBSTR(inv_no, 1, 5) = :h");
    QVariantMap binds{{QStringLiteral("h"), m_head}};
    if (!typed.isEmpty()) {
        sql += QStringLiteral(" AND SUBSTR(") + column + QStringLiteral(", 1, :len) = :t");
        binds.insert(QStringLiteral("len"), qlonglong(typed.size()));
        binds.insert(QStringLiteral("t"), typed);
    }
    sql += QStringLiteral(" ORDER BY ") + column + QStringLiteral(", inv_no");
    QList<ReceiptSearchRow> out;
    QSqlQuery q = m_db.exec(sql, binds);
    while (q.next())
        out << ReceiptSearchRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    return out;
}

// --- header ---------------------------------------------------------------------------------

std::optional<ReceiptSupplier> ReceiptSession::supplier(const QString &code)
{
    // Looks up the cleaned code exactly. The supplier's discount is dropped for kind 4.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT * FROM supply WHERE cust_no = :c"),
                            {{QStringLiteral("c"), CleanSearchText(code)}});
    if (!q.next())
        return std::nullopt;
    const QVariantMap r = rowOf(q);
    ReceiptSupplier sp;
    sp.code = text(r, "cust_no");
    sp.name = text(r, "cust_name");
    sp.attn = text(r, "cust_attn");
    sp.add1 = text(r, "cust_add1");
    sp.add2 = text(r, "cust_add2");
    sp.add4 = text(r, "cust_add4");
    sp.zip = text(r, "cust_zip");
    sp.tel = text(r, "cust_tel");
    sp.fax = text(r, "cust_fax");
    sp.card = text(r, "cust_card");
    sp.credit = text(r, "cust_cre");
    sp.discount = m_kind == 4 ? Money() : money(r.value(QStringLiteral("cust_disc")));
    // cust_cre holds either a term index or a term label. A number within the label count is used
    // as the index. Otherwise Thai and then English labels are compared case-insensitively, and
    // the first match wins, since later ones are taken only while termIndex is still negative.
    const QString credit = sp.credit.trimmed();
    bool isNumber = false;
    const int pos = credit.toInt(&isNumber);
    if (isNumber && pos >= 0 && pos < termLabels().size()) {
        sp.termIndex = pos;
    } else {
        for (const QStringList &labels : {PaymentTermLabelsThai(), PaymentTermLabelsEnglish()})
            for (int i = 0; i < labels.size(); ++i)
                if (labels.at(i).trimmed().compare(credit, Qt::CaseInsensitive) == 0 && sp.termIndex < 0)
                    sp.termIndex = i;
    }
    return sp;
}

bool ReceiptSession::addSupplier(const ReceiptSupplier &sp)
{
    Prompter &prompter = Prompter::instance();
    const QString code = sp.code.trimmed();
    // Both the code and the name are required. Both are trimmed before the check.
    if (code.isEmpty() || sp.name.trimmed().isEmpty()) {
        prompter.info(Lang::pick(s("ไม่มีข้อมูลรหัสลูกค้า ... "), QStringLiteral("Incorrect Customer No ... ")));
        return false;
    }
    try {
        Transaction tx(m_db);
        // The duplicate check runs inside the same transaction as the insert, and a duplicate
        // returns before commit.
        if (m_db.scalar(QStringLiteral("SELECT 1 FROM supply WHERE cust_no = :c"), {{QStringLiteral("c"), code}})
                .isValid()) {
            prompter.info(Lang::pick(s("รหัสข้อมูลซ้ำ ..."), QStringLiteral("Duplicate Data ...")));
            return false;
        }
        // Every text is cut to its column's width; for example, the code is cut to 10 characters
        // and the name to 100. A negative term index is stored as "0", the discount as 0 and the
        // group as empty.
        m_db.exec(QStringLiteral("INSERT INTO supply (cust_no, cust_name, cust_card, cust_attn, cust_add1, cust_add2, "
                                 "cust_add4, cust_zip, cust_tel, cust_fax, cust_cre, cust_disc, cust_group) "
                                 "VALUES (:c, :n, :card, :attn, :a1, :a2, :a4, :z, :t, :f, :cre, 0, :g)"),
                  {{QStringLiteral("c"), code.left(10)},
                   {QStringLiteral("n"), sp.name.trimmed().left(100)},
                   {QStringLiteral("card"), sp.card.left(13)},
                   {QStringLiteral("attn"), sp.attn.left(50)},
                   {QStringLiteral("a1"), sp.add1.left(80)},
                   {QStringLiteral("a2"), sp.add2.left(80)},
                   {QStringLiteral("a4"), sp.add4.left(80)},
                   {QStringLiteral("z"), sp.zip.left(5)},
                   {QStringLiteral("t"), sp.tel.left(25)},
                   {QStringLiteral("f"), sp.fax.left(25)},
                   {QStringLiteral("cre"), QString::number(qMax(0, sp.termIndex))},
                   {QStringLiteral("g"), QString()}});
        tx.commit();
        return true;
    } catch (const DbError &) {
        prompter.info(lockMessage());
        return false;
    }
}

QString ReceiptSession::staffCode(const QString &name)
{
    // Finds the staff code by exact match on the cleaned name. It gives an empty text when no
    // staff matches, because scalar then returns an invalid value, as the isValid test in
    // addSupplier relies on.
    return m_db
        .scalar(QStringLiteral("SELECT sale_no FROM sale WHERE sale_name = :n"),
                {{QStringLiteral("n"), CleanSearchText(name)}})
        .toString();
}

QStringList ReceiptSession::termLabels()
{
    // A screen language of "1" picks the English labels. Any other value picks the Thai ones.
    return AppContext::instance().screenLanguage == QLatin1String("1") ? PaymentTermLabelsEnglish()
                                                                       : PaymentTermLabelsThai();
}

QString ReceiptSession::dueDate(const QString &date, int termIndex)
{
    // A negative term or an unreadable date returns the date unchanged. Otherwise DueDateFromTerm
    // gets the term index as text.
    if (termIndex < 0 || !IsValidDateText(date))
        return date;
    return DueDateFromTerm(date, QString::number(termIndex));
}

// A missing term or staff name stops the save at once. The supplier code, date and discount are
// each checked and reported before the save returns, so the user sees all three faults together.
ReceiptSession::HeaderOutcome ReceiptSession::saveHeader(const ReceiptHeaderDraft &d)
{
    Prompter &prompter = Prompter::instance();
    HeaderOutcome out;
    out.status = HeaderOutcome::Status::Invalid;
    if (d.termIndex < 0) {
        prompter.info(Lang::pick(s("ข้อมูล กำหนดชำระเงิน ไม่ถูกต้อง ..."), QStringLiteral("Data Credit Error ...")));
        return out;
    }
    if (d.saleName.trimmed().isEmpty()) {
        prompter.info(Lang::pick(s("ข้อมูล พนักงาน ไม่ถูกต้อง ..."), QStringLiteral("Data Sales Error ...")));
        return out;
    }
    bool bad = false;
    if (d.custNo.trimmed().isEmpty()) {
        prompter.info(Lang::pick(s("ขาดรายละเอียดผู้ขาย ไม่สามรถบันทึกได้ "), QStringLiteral("Sales incorrect...")));
        bad = true;
    }
    if (!IsValidDateText(d.invDate)) {
        prompter.info(dateMessage());
        bad = true;
    }
    std::optional<Money> discount = Money::fromText(d.billDiscount.isEmpty() ? QStringLiteral("0") : d.billDiscount);
    if (!discount) {
        prompter.info(numberMessage());
        bad = true;
    }
    if (bad)
        return out;
    // A negative discount, or any discount on kind 4, is saved as zero rather than refused.
    if (*discount < Money() || m_kind == 4)
        discount = Money();
    // A value beyond the bound is never written: the document could not be read back.
    if (!AmountLimit::fits(*discount)) {
        prompter.info(AmountLimit::message(AmountLimit::Field::BillDiscount));
        return out;
    }

    try {
        // The supplier is read again by code, so the header always takes the supplier's current
        // name and card.
        const std::optional<ReceiptSupplier> sp = supplier(d.custNo.trimmed());
        if (!sp) {
            prompter.info(Lang::pick(s("ไม่พบ รหัสลูกค้านี้.."), QStringLiteral("Cannot find Data..")));
            return out;
        }
        const bool isNew = d.invNo.isEmpty();
        std::optional<ReceiptHeader> stored;
        if (!isNew) {
            stored = header(d.invNo);
            if (!stored) {
                prompter.info(notFoundMessage());
                return out;
            }
        }
        // A new document has no lines yet, so its totals hold only the discount applied to an
        // empty list. An existing one recomputes its stored lines with the new discount.
        const ReceiptDocumentTotals t =
            isNew ? ReceiptTotals::document(m_kind, m_typeVat, {}, *discount) : totals(d.invNo, *discount);
        if (!fitsBound(t)) {
            prompter.info(AmountLimit::message(AmountLimit::Field::Total));
            return out;
        }
        const QString due = dueDate(d.invDate.trimmed(), d.termIndex);
        // For a due text dd/mm/yyyy this gives "0", then yy (the last two year digits), then mm,
        // then the kind, then the supplier code. Example: kind 4 and code S01 give "0" + yy + mm +
        // "4S01".
        const QString pBill = QStringLiteral("0") + due.mid(8, 2) + due.mid(3, 2) + QString::number(m_kind) + sp->code;

        QVariantMap cols;
        // An existing document keeps its office number and tax rate. A new one takes the session's
        // office and 7 or 0 by kind. Its time is taken now, while an edited one keeps the draft's
        // time.
        cols.insert(QStringLiteral("OF_NO"), stored ? stored->ofNo : m_officeNo);
        cols.insert(QStringLiteral("INV_DATE"), d.invDate.trimmed());
        cols.insert(QStringLiteral("INV_TIME"),
                    isNew ? QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) : d.invTime);
        cols.insert(QStringLiteral("CUST_NO"), sp->code);
        cols.insert(QStringLiteral("CUST_NAME"), sp->name);
        cols.insert(QStringLiteral("CUST_CARD"), sp->card);
        cols.insert(QStringLiteral("SALE_NO"), staffCode(d.saleName.trimmed()));
        cols.insert(QStringLiteral("SALE_NAME"), d.saleName.trimmed());
        cols.insert(QStringLiteral("REF_ORDER"), d.refOrder.left(20));
        cols.insert(QStringLiteral("TAX_RATE"), stored ? stored->taxRate.toDouble() : (m_kind == 4 ? 7.0 : 0.0));
        cols.insert(QStringLiteral("TOTAL"), t.total.toDouble());
        cols.insert(QStringLiteral("DISCOUNT"), t.discount.toDouble());
        cols.insert(QStringLiteral("AFTER_DISCOUNT"), t.afterDiscount.toDouble());
        cols.insert(QStringLiteral("TAX"), t.tax.toDouble());
        cols.insert(QStringLiteral("SUM_TOTAL"), t.sumTotal.toDouble());
        cols.insert(QStringLiteral("CUST_DISC"), t.discount.toDouble());
        cols.insert(QStringLiteral("DUE_DATE"), due);
        cols.insert(QStringLiteral("CUST_CRE"), QString::number(d.termIndex));
        // FG_OK is 1 only for term index 0. CUST_DISC repeats the total discount.
        cols.insert(QStringLiteral("FG_OK"), qlonglong(d.termIndex == 0 ? 1 : 0));
        cols.insert(QStringLiteral("P_BILL"), pBill);
        cols.insert(QStringLiteral("FG_BILL"), qlonglong(0));

        if (isNew) {
            // When no next number is available, the result is NotNumbered with no message from
            // this method.
            const NumberSeries::Next next = NumberSeries::next(m_db, m_kind);
            if (!next.valid) {
                out.status = HeaderOutcome::Status::NotNumbered;
                return out;
            }
            Transaction tx(m_db);
            const NumberSeries::Issue issue = NumberSeries::insertHeaderWithNextNumber(m_db, m_kind, cols, next.number);
            if (!issue.ok()) {
                if (issue.status == NumberSeries::Issue::Status::SeriesFull)
                    prompter.info(NumberSeries::seriesFullMessage(m_head));
                else if (issue.status == NumberSeries::Issue::Status::NotStarted)
                    prompter.info(NumberSeries::cannotProcessMessage());
                else
                    prompter.info(lockMessage());
                // Busy or Failed mean another writer got in the way, so the result is Locked.
                // SeriesFull and NotStarted give NotNumbered.
                out.status = issue.status == NumberSeries::Issue::Status::Busy
                                     || issue.status == NumberSeries::Issue::Status::Failed
                                 ? HeaderOutcome::Status::Locked
                                 : HeaderOutcome::Status::NotNumbered;
                return out;
            }
            tx.commit();
            out.number = issue.number;
        } else {
            // The UPDATE is built from cols in key order. The column names are the fixed keys
            // above, and each value is bound as c0, c1 and so on.
            QString sql = QStringLiteral("UPDATE order0 SET ");
            QVariantMap binds;
            int i = 0;
            for (auto it = cols.cbegin(); it != cols.cend(); ++it, ++i) {
                if (i)
                    sql += QStringLiteral(", ");
                const QString b = QStringLiteral("c%1").arg(i);
                sql += it.key() + QStringLiteral(" = :") + b;
                binds.insert(b, it.value());
            }
            sql += QStringLiteral(" WHERE inv_no = :n");
            binds.insert(QStringLiteral("n"), d.invNo);
            Transaction tx(m_db);
            m_db.exec(sql, binds);
            tx.commit();
            out.number = d.invNo;
        }
        out.status = HeaderOutcome::Status::Saved;
        return out;
    } catch (const DbError &) {
        prompter.info(lockMessage());
        out.status = HeaderOutcome::Status::Locked;
        return out;
    } catch (const MoneyOverflow &) {
        // Stored lines whose sum leaves what an amount holds.
        prompter.info(AmountLimit::message(AmountLimit::Field::Total));
        return out;
    }
}

// --- line panel -----------------------------------------------------------------------------

std::optional<ReceiptProduct> ReceiptSession::product(const QString &code)
{
    // Looks up the cleaned code exactly. sell[0..4] come from result columns 9 to 13, in the same
    // order as a line's sell prices.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT pro_no, pro_name, pro_unit, cut_stock, type_price, warn_term, "
                                           "lot_default, tax_rate, pro_bprice, pro_sprice, pro_sp2, pro_sp3, pro_sp4, "
                                           "pro_sp5 FROM product WHERE pro_no = :c"),
                            {{QStringLiteral("c"), CleanSearchText(code)}});
    if (!q.next())
        return std::nullopt;
    ReceiptProduct p;
    p.proNo = q.value(0).toString();
    p.proName = q.value(1).toString();
    p.proUnit = q.value(2).toString();
    p.cutStock = q.value(3).toString();
    p.typePrice = q.value(4).toString();
    p.warnTerm = q.value(5).toString();
    p.lotDefault = q.value(6).toString();
    p.taxRate = money(q.value(7));
    p.buyPrice = money(q.value(8));
    for (int i = 0; i < 5; ++i)
        p.sell[i] = money(q.value(9 + i));
    return p;
}

std::optional<QString> ReceiptSession::findProduct(ProductColumn column, const QString &typed)
{
    // A text that is empty after cleaning finds nothing.
    const QString t = CleanSearchText(typed).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    QSqlQuery q;
    if (column == ProductColumn::Code) {
        // A code must match the whole code, ignoring case, because the pattern is built as Exact.
        // A name or group is a case-sensitive prefix, ordered by that column and then by code.
        // Only the first hit's code is returned.
        q = m_db.exec(QStringLiteral("SELECT pro_no FROM product WHERE ")
                          + m_db.dialect().likeInsensitive(QStringLiteral("pro_no"), QStringLiteral(":t"))
                          + QStringLiteral(" ORDER BY pro_no LIMIT 1"),
                      {{QStringLiteral("t"), SqlDialect::likePattern(t, SqlDialect::Match::Exact)}});
    } else {
        const QString col = column == ProductColumn::Name ? QStringLiteral("pro_name") : QStringLiteral("pro_group");
        q = m_db.exec(QStringLiteral("SELECT pro_no FROM product WHERE SUBSTR(") + col
                          + QStringLiteral(", 1, :len) = :t ORDER BY ") + col + QStringLiteral(", pro_no LIMIT 1"),
                      {{QStringLiteral("len"), qlonglong(t.size())}, {QStringLiteral("t"), t}});
    }
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

QList<QVariantMap> ReceiptSession::productList(ProductColumn order)
{
    return ProductLookUp(m_db).list(order);
}

Money ReceiptSession::onHand(const QString &proNo, const QString &lot)
{
    // Stock on hand counts posted lines only.
    return m_stock->onHand(proNo, lot, LineCount::Posted);
}

QStringList ReceiptSession::lots(const QString &proNo)
{
    return m_stock->lotList(proNo);
}

QList<Money> ReceiptSession::oldPrices(const QString &proNo, const QString &custNo)
{
    QList<Money> out;
    // Lists each price this product was received at from this supplier, lowest first. The query
    // reads order1 across all documents, with no filter by number series.
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT DISTINCT unit_price FROM order1 WHERE pro_no = :p AND cust_no = :c "
                                           "ORDER BY unit_price"),
                            {{QStringLiteral("p"), proNo}, {QStringLiteral("c"), custNo}});
    while (q.next())
        out << money(q.value(0));
    return out;
}

QString ReceiptSession::warrantyEnd(const QString &warnTerm, const QDate &today)
{
    // The warranty end is counted from today, written as Thai date text, using the trimmed term.
    return WarrantyEndDate(DateToThaiText(today), warnTerm.trimmed());
}

QString ReceiptSession::dateOnScreen(const QString &stored)
{
    // Blank text is returned as it is. Readable text is rewritten as dd/MM/yyyy from the parsed
    // date. Unreadable text is shown exactly as stored.
    if (stored.trimmed().isEmpty())
        return stored;
    const std::optional<QDate> d = readDate(stored.trimmed());
    return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : stored;
}

// The draft after readLine: numbers parsed and within bounds, dates normalised and texts cut to
// their widths. An empty proNo marks a free line.
struct ReceiptSession::LineInput
{
    QString proNo;
    bool freeLine = false;
    Money qty;
    Money unit;
    Money disc;
    std::array<Money, 5> sell{};
    QString expDate; // dd/MM/yyyy, Gregorian year; empty when none was typed
    QString warnDate; // Buddhist-era year; empty when none was typed
    QString lot;
    QString attrib2;
    QString freeName; // a free line's name and unit
    QString freeUnit;
};

// Filled step by step by loadLine, settleProduct and priceLine. writeLine then runs it without
// asking anything more.
struct ReceiptSession::LinePlan
{
    std::optional<ReceiptProduct> prod;
    std::optional<ReceiptLine> old; // the stored line being edited
    // When newRow is true, guardLine checks the removal of the old line and the adding of the new
    // lot separately.
    bool newRow = true; // a new row: no stored line, or its product or lot changed
    QString warnDate;
    bool updateProduct = false;
    // The buying price followed by the five selling prices, as writeLine stores them in product.
    std::array<Money, 6> productPrices{};
    QString lotDefault;
    bool lotDefaultChanged = false;
    // Must hold 32 values, one for each column in lineColumns.
    QVariantList values; // the line's columns, in lineColumns order
};

namespace {

ReceiptSession::LineOutcome refusedLine(ReceiptSession::LineOutcome::Status status, const QString &message)
{
    // An empty message refuses without prompting. The outcome carries only the status.
    if (!message.isEmpty())
        Prompter::instance().info(message);
    ReceiptSession::LineOutcome out;
    out.status = status;
    return out;
}

} // namespace

ReceiptSession::LineOutcome ReceiptSession::acceptLine(const QString &invNo, const ReceiptLineDraft &d,
                                                       const QDate &today)
{
    // The steps run in this order. Parsing comes first, and the stock guards run before
    // settleProduct, so nobody is asked about zero prices or the default lot for a line that is
    // going to be refused anyway. writeLine repeats the guards under lock. A database failure in
    // any step gives Locked, and an amount overflow gives BadNumber.
    LineOutcome out;
    LineInput in;
    if (!readLine(d, in, out))
        return out;
    try {
        LinePlan plan;
        if (!loadLine(invNo, d, in, today, plan, out))
            return out;
        if (auto refused = guardLine(in, plan))
            return *refused;
        settleProduct(in, plan);
        if (!priceLine(invNo, in, plan, out))
            return out;
        writeLine(invNo, in, plan, out);
        return out;
    } catch (const DbError &) {
        return refusedLine(LineOutcome::Status::Locked, lockMessage());
    } catch (const MoneyOverflow &) {
        return refusedLine(LineOutcome::Status::BadNumber, AmountLimit::message(AmountLimit::Field::Total));
    }
}

bool ReceiptSession::readLine(const ReceiptLineDraft &d, LineInput &in, LineOutcome &out)
{
    using Status = LineOutcome::Status;
    // Every refusal stores its outcome in out and makes readLine return false.
    auto refuse = [&](Status st, const QString &message) {
        out = refusedLine(st, message);
        return false;
    };
    in.proNo = d.proNo.trimmed();
    // A line without a product code is a free line, and it needs a name instead.
    in.freeLine = in.proNo.isEmpty();
    if (in.freeLine && d.freeName.trimmed().isEmpty())
        return refuse(Status::NoProduct, noProductMessage());

    // Numbers: a quantity above 0, prices and the discount not negative.
    const std::optional<Money> qty = Money::fromText(d.quantity);
    const std::optional<Money> unit = Money::fromText(d.unitPrice);
    // An empty discount or empty selling price reads as 0. The discount may not go above 100:
    // "100" passes, "100.01" is refused.
    const std::optional<Money> disc =
        Money::fromText(d.discount.trimmed().isEmpty() ? QStringLiteral("0") : d.discount);
    bool numbersOk = qty && unit && disc && *qty > Money() && *unit >= Money() && *disc >= Money()
                     && *disc <= Money::fromUnits(100 * Money::Scale);
    for (int i = 0; i < 5 && numbersOk; ++i) {
        const std::optional<Money> v = Money::fromText(d.sell[i].trimmed().isEmpty() ? QStringLiteral("0") : d.sell[i]);
        numbersOk = v && *v >= Money();
        if (numbersOk)
            in.sell[i] = *v;
    }
    if (!numbersOk)
        return refuse(Status::BadNumber, numberMessage());
    in.qty = *qty;
    in.unit = *unit;
    in.disc = *disc;
    // A value beyond the bound is never written: the line could not be read back, nor its
    // product sold at the selling prices it gives the product.
    auto tooLarge = [&](AmountLimit::Field field) { return refuse(Status::BadNumber, AmountLimit::message(field)); };
    if (!AmountLimit::fits(in.qty))
        return tooLarge(AmountLimit::Field::Quantity);
    if (!AmountLimit::fits(in.unit))
        return tooLarge(AmountLimit::Field::UnitPrice);
    if (!std::all_of(in.sell.begin(), in.sell.end(), [](Money m) { return AmountLimit::fits(m); }))
        return tooLarge(AmountLimit::Field::SellingPrice);
    // Each value can fit on its own while quantity times unit price does not, so the product is
    // checked as well.
    if (!AmountLimit::product(in.qty, in.unit))
        return tooLarge(AmountLimit::Field::QuantityTimesPrice);

    // Dates: either era typed, the expiry stored with the Gregorian year (the expiry list
    // compares it with a Gregorian bound), the warranty end with the Buddhist-era year as every
    // line's warranty date is.
    if (!d.expDate.trimmed().isEmpty()) {
        const std::optional<QDate> e = readDate(d.expDate);
        if (!e)
            return refuse(Status::BadDate, dateMessage());
        in.expDate = e->toString(QStringLiteral("dd/MM/yyyy"));
    }
    if (!d.warnDate.trimmed().isEmpty()) {
        const std::optional<QDate> w = readDate(d.warnDate);
        if (!w)
            return refuse(Status::BadDate, dateMessage());
        in.warnDate = DateToThaiText(*w);
    }
    // The lot is trimmed before it is cut to 20 characters, so newRow and the duplicate guard
    // compare it without spaces. attrib2 is cut but not trimmed.
    in.lot = d.lot.trimmed().left(20);
    in.attrib2 = d.attrib2.left(40);
    in.freeName = d.freeName.trimmed().left(50);
    in.freeUnit = d.freeUnit.trimmed().left(10);
    return true;
}

bool ReceiptSession::loadLine(const QString &invNo, const ReceiptLineDraft &d, const LineInput &in, const QDate &today,
                              LinePlan &plan, LineOutcome &out)
{
    using Status = LineOutcome::Status;
    // The document must still exist. An edit must also find its line inside this same document,
    // not just by auto.
    if (!header(invNo)) {
        out = refusedLine(Status::NotFound, notFoundMessage());
        return false;
    }
    if (!in.freeLine) {
        plan.prod = product(in.proNo);
        if (!plan.prod) {
            out = refusedLine(Status::NotFound, notFoundMessage());
            return false;
        }
    }
    // When no warranty date is typed, one is counted from the product's term. A free line has no
    // term.
    plan.warnDate =
        in.warnDate.isEmpty() ? warrantyEnd(plan.prod ? plan.prod->warnTerm : QString(), today) : in.warnDate;
    if (d.editAuto) {
        QSqlQuery q = m_db.exec(QStringLiteral("SELECT * FROM order1 WHERE auto = :a AND inv_no = :n"),
                                {{QStringLiteral("a"), d.editAuto}, {QStringLiteral("n"), invNo}});
        if (!q.next()) {
            out = refusedLine(Status::NotFound, notFoundMessage());
            return false;
        }
        plan.old = lineOf(rowOf(q));
    }
    // A changed product or lot is the removal of the stored line and the adding of a new one.
    plan.newRow = !plan.old || plan.old->proNo != in.proNo || plan.old->attrib.trimmed() != in.lot;
    return true;
}

std::optional<ReceiptSession::LineOutcome> ReceiptSession::guardLine(const LineInput &in, const LinePlan &plan)
{
    using Status = LineOutcome::Status;
    const std::optional<ReceiptLine> &old = plan.old;
    // When the stored line is replaced, the stock must still hold what it received. Its stk_post
    // is passed on, so StockGuard can decide how much that line counts.
    if (old && plan.newRow) {
        if (auto shortOf = StockGuard::receiptDelete(*m_stock, old->proNo, old->attrib, old->quantity, old->stkPost)) {
            LineOutcome o = refusedLine(Status::QuantityShort, deleteShortMessage());
            o.available = shortOf->available;
            return o;
        }
    }
    // A new row for a product may not reuse a product and lot pair that the guard already finds.
    if (!in.freeLine && plan.newRow) {
        if (StockGuard::receiptAdd(*m_stock, in.proNo, in.lot))
            return refusedLine(Status::DuplicateLot, duplicateMessage(in.proNo, in.lot));
    }
    // An in-place edit of a line with stk_post 2 must leave enough stock for the change from the
    // old quantity to the new one. available reports what is on hand.
    if (!in.freeLine && old && !plan.newRow && old->stkPost == 2.0) {
        if (auto shortOf = StockGuard::receiptEdit(*m_stock, in.proNo, in.lot, old->quantity, in.qty)) {
            LineOutcome o = refusedLine(Status::QuantityShort, quantityShortMessage());
            o.available = shortOf->available;
            return o;
        }
    }
    return std::nullopt;
}

void ReceiptSession::settleProduct(const LineInput &in, LinePlan &plan)
{
    Prompter &prompter = Prompter::instance();
    // The product takes the line's prices when the line is new or is its newest receipt.
    if (!in.freeLine) {
        // A replaced or new row always updates the product. An edited row updates it only when it
        // is the product's newest order1 line by auto, so an edit to an older receipt does not
        // overwrite the current prices.
        plan.updateProduct = plan.newRow;
        if (!plan.updateProduct) {
            const qlonglong newest = m_db.scalar(QStringLiteral("SELECT MAX(auto) FROM order1 WHERE pro_no = :p"),
                                                 {{QStringLiteral("p"), in.proNo}})
                                         .toLongLong();
            plan.updateProduct = newest == plan.old->lineAuto;
        }
    }
    plan.productPrices = {in.unit, in.sell[0], in.sell[1], in.sell[2], in.sell[3], in.sell[4]};
    const bool anyZero =
        std::any_of(in.sell.begin(), in.sell.end(), [](Money m) { return m.isZero(); }) || in.unit.isZero();
    // Any zero price gets a warning. Only when the product would lose a non-zero price is the user
    // asked. Any answer but Yes keeps the product's current value wherever the line's value is
    // zero. Otherwise the zero price warning is shown on its own.
    if (anyZero) {
        bool wouldClear = false;
        // For a free line updateProduct stays false, so plan.prod, which is empty then, is never
        // dereferenced.
        if (plan.updateProduct) {
            const ReceiptProduct &prod = *plan.prod;
            const std::array<Money, 6> current{prod.buyPrice, prod.sell[0], prod.sell[1],
                                               prod.sell[2],  prod.sell[3], prod.sell[4]};
            for (int i = 0; i < 6; ++i)
                wouldClear = wouldClear || (plan.productPrices[i].isZero() && !current[i].isZero());
            if (wouldClear && prompter.ask(priceZeroQuestion()) != Prompter::Answer::Yes) {
                for (int i = 0; i < 6; ++i)
                    if (plan.productPrices[i].isZero())
                        plan.productPrices[i] = current[i];
            }
        }
        if (!wouldClear)
            prompter.info(priceZeroMessage());
    }

    plan.lotDefault = plan.prod ? plan.prod->lotDefault : QString();
    // Only a new row whose lot differs from the product's trimmed default lot asks whether to make
    // that lot the default.
    if (!in.freeLine && plan.newRow && in.lot != plan.prod->lotDefault.trimmed()
        && prompter.ask(lotDefaultQuestion()) == Prompter::Answer::Yes) {
        plan.lotDefault = in.lot;
        plan.lotDefaultChanged = true;
    }
}

bool ReceiptSession::priceLine(const QString &invNo, const LineInput &in, LinePlan &plan, LineOutcome &out)
{
    // The header is read again for the document's office, date, time and supplier that the line
    // copies. A blank office falls back to the session's office.
    const std::optional<ReceiptHeader> h = header(invNo);
    if (!h) {
        out = refusedLine(LineOutcome::Status::NotFound, notFoundMessage());
        return false;
    }
    const std::optional<ReceiptProduct> &prod = plan.prod;
    // A free line uses the application's VAT rate. A product line uses the product's own rate.
    const Money taxRate = in.freeLine ? Money::fromDouble(AppContext::instance().vatRate) : prod->taxRate;
    const ReceiptLineAmounts a = ReceiptTotals::line(m_kind, m_typeVat, in.qty, in.unit, in.disc, taxRate);
    // Price and total are checked on their own, because discount and tax can change them after the
    // quantity times price check.
    if (!AmountLimit::fits(a.price) || !AmountLimit::fits(a.total)) {
        out = refusedLine(LineOutcome::Status::BadNumber, AmountLimit::message(AmountLimit::Field::QuantityTimesPrice));
        return false;
    }
    plan.values = {invNo,
                   h->ofNo.isEmpty() ? m_officeNo : h->ofNo,
                   h->invDate,
                   h->invTime,
                   h->custNo,
                   in.proNo,
                   in.freeLine ? in.freeName : prod->proName,
                   in.freeLine ? in.freeUnit : prod->proUnit,
                   in.lot,
                   in.attrib2,
                   in.qty.toDouble(),
                   in.unit.toDouble(),
                   in.disc.toDouble(),
                   prod ? prod->typePrice : QString(),
                   in.sell[0].toDouble(),
                   in.sell[1].toDouble(),
                   in.sell[2].toDouble(),
                   in.sell[3].toDouble(),
                   in.sell[4].toDouble(),
                   a.price.toDouble(),
                   taxRate.toDouble(),
                   a.tax.toDouble(),
                   a.total.toDouble(),
                   plan.warnDate,
                   in.expDate,
                   prod ? prod->cutStock : QString(),
                   in.freeLine ? 0.0 : 2.0,
                   1.0,
                   QStringLiteral("0"),
                   0.0,
                   qlonglong(0),
                   QString()};
    return true;
}

bool ReceiptSession::writeLine(const QString &invNo, const LineInput &in, const LinePlan &plan, LineOutcome &out)
{
    const std::optional<ReceiptLine> &old = plan.old;
    // Locks the old and new products first. Then the guards run again, because stock may have
    // changed since acceptLine checked it. A refusal here returns before commit.
    Transaction tx(m_db);
    // The guards again, with the products' rows held where the engine locks rows.
    StockGuard::lockProducts(m_db, {old ? old->proNo : QString(), in.proNo});
    if (auto refused = guardLine(in, plan)) {
        out = *refused;
        return false;
    }
    const QString insert =
        QStringLiteral("INSERT INTO order1 (") + QLatin1String(lineColumns)
        + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                         "?, ?, ?, ?, ?)");
    // There are three paths. A replaced row deletes the old auto and inserts with a new key. An
    // edit in place updates every column but inv_no and binds auto last. A new line is inserted.
    if (old && plan.newRow) {
        m_db.exec(QStringLiteral("DELETE FROM order1 WHERE auto = :a"), {{QStringLiteral("a"), old->lineAuto}});
        out.lineAuto = m_db.insertReturningKey(insert, plan.values);
    } else if (old) {
        const QStringList cols = QString::fromLatin1(lineColumns).split(QStringLiteral(", "));
        QString sql = QStringLiteral("UPDATE order1 SET ");
        for (int i = 1; i < cols.size(); ++i) // every column but inv_no
            sql += (i > 1 ? QStringLiteral(", ") : QString()) + cols.at(i) + QStringLiteral(" = ?");
        sql += QStringLiteral(" WHERE auto = ?");
        // plan.values without its first element lines up with the columns from index 1 on, which
        // gives 31 values and then the auto.
        QVariantList binds = plan.values.mid(1);
        binds << old->lineAuto;
        m_db.execPositional(sql, binds);
        out.lineAuto = old->lineAuto;
    } else {
        out.lineAuto = m_db.insertReturningKey(insert, plan.values);
    }
    const std::array<Money, 6> &prices = plan.productPrices;
    // A product update writes the default lot with the prices. Without a product update, only a
    // changed default lot is written.
    if (plan.updateProduct) {
        m_db.exec(QStringLiteral("UPDATE product SET lot_default = :ld, pro_bprice = :b, pro_sprice = :s1, "
                                 "pro_sp2 = :s2, pro_sp3 = :s3, pro_sp4 = :s4, pro_sp5 = :s5, type_price = :tp "
                                 "WHERE pro_no = :p"),
                  {{QStringLiteral("ld"), plan.lotDefault},
                   {QStringLiteral("b"), prices[0].toDouble()},
                   {QStringLiteral("s1"), prices[1].toDouble()},
                   {QStringLiteral("s2"), prices[2].toDouble()},
                   {QStringLiteral("s3"), prices[3].toDouble()},
                   {QStringLiteral("s4"), prices[4].toDouble()},
                   {QStringLiteral("s5"), prices[5].toDouble()},
                   {QStringLiteral("tp"), plan.prod->typePrice},
                   {QStringLiteral("p"), in.proNo}});
    } else if (plan.lotDefaultChanged) {
        m_db.exec(QStringLiteral("UPDATE product SET lot_default = :ld WHERE pro_no = :p"),
                  {{QStringLiteral("ld"), plan.lotDefault}, {QStringLiteral("p"), in.proNo}});
    }
    // Costs are refreshed for both the old and the new product, since a replaced line may have
    // moved stock between them.
    LotCost::refresh(m_db, {old ? old->proNo : QString(), in.proNo});
    // Out-of-bound document totals give BadNumber, and nothing of this line is committed.
    if (!writeHeaderTotals(invNo)) {
        out = refusedLine(LineOutcome::Status::BadNumber, AmountLimit::message(AmountLimit::Field::Total));
        return false;
    }
    tx.commit();
    out.productUpdated = plan.updateProduct;
    out.status = LineOutcome::Status::Written;
    // The default lot message comes only after commit, so it appears only when the change is
    // stored.
    if (plan.lotDefaultChanged)
        Prompter::instance().info(lotDefaultMessage(in.lot));
    return true;
}

Money ReceiptSession::storedBillDiscount(const QString &invNo)
{
    // Kind 4 always has a zero bill discount, as saveHeader enforces.
    if (m_kind == 4)
        return Money();
    return money(
        m_db.scalar(QStringLiteral("SELECT discount FROM order0 WHERE inv_no = :n"), {{QStringLiteral("n"), invNo}}));
}

bool ReceiptSession::fitsBound(const ReceiptDocumentTotals &t)
{
    // All five document totals must fit AmountLimit, or nothing is written.
    return AmountLimit::fits(t.total) && AmountLimit::fits(t.discount) && AmountLimit::fits(t.afterDiscount)
           && AmountLimit::fits(t.tax) && AmountLimit::fits(t.sumTotal);
}

bool ReceiptSession::writeHeaderTotals(const QString &invNo)
{
    // Recomputed from the lines just written, with the header's stored discount.
    const ReceiptDocumentTotals t = totals(invNo, storedBillDiscount(invNo));
    if (!fitsBound(t))
        return false;
    m_db.exec(
        QStringLiteral("UPDATE order0 SET total = :t, discount = :d, after_discount = :a, tax = :x, sum_total = :s "
                       "WHERE inv_no = :n"),
        {{QStringLiteral("t"), t.total.toDouble()},
         {QStringLiteral("d"), t.discount.toDouble()},
         {QStringLiteral("a"), t.afterDiscount.toDouble()},
         {QStringLiteral("x"), t.tax.toDouble()},
         {QStringLiteral("s"), t.sumTotal.toDouble()},
         {QStringLiteral("n"), invNo}});
    return true;
}

ReceiptSession::DeleteOutcome ReceiptSession::deleteLine(const QString &invNo, qint64 lineAuto)
{
    Prompter &prompter = Prompter::instance();
    // Without authority nothing is read and no message is shown.
    if (!hasAuthority())
        return DeleteOutcome::NoAuthority;
    try {
        QSqlQuery q = m_db.exec(QStringLiteral("SELECT * FROM order1 WHERE auto = :a AND inv_no = :n"),
                                {{QStringLiteral("a"), lineAuto}, {QStringLiteral("n"), invNo}});
        if (!q.next()) {
            prompter.info(Lang::pick(s("ไม่มีรายการลบ..."), QStringLiteral("No Data...")));
            return DeleteOutcome::Nothing;
        }
        const ReceiptLine l = lineOf(rowOf(q));
        // Done with the read: on a file, a read still open would hold an old snapshot into the
        // write below, which then fails as busy once another workstation has written meanwhile.
        q.finish();
        // The same guard runs twice: before the confirmation, so a refused line asks nothing, and
        // again under the product lock, because another workstation may have sold from the lot in
        // between.
        auto guard = [&] { return StockGuard::receiptDelete(*m_stock, l.proNo, l.attrib, l.quantity, l.stkPost); };
        if (guard()) {
            prompter.info(deleteShortMessage());
            return DeleteOutcome::Short;
        }
        if (prompter.ask(Lang::pick(s("ต้องการลบข้อมูลนี้ ?"), QStringLiteral("Confirm Delete ?"), s("ຍືນຍິນກາຮລບ ?")))
            != Prompter::Answer::Yes)
            return DeleteOutcome::Declined;
        Transaction tx(m_db);
        // A free line has no product to lock.
        if (!l.proNo.isEmpty())
            m_db.dialect().lockProduct(m_db, l.proNo);
        if (guard()) {
            prompter.info(deleteShortMessage());
            return DeleteOutcome::Short;
        }
        m_db.exec(QStringLiteral("DELETE FROM order1 WHERE auto = :a"), {{QStringLiteral("a"), lineAuto}});
        LotCost::refresh(m_db, {l.proNo});
        // Out-of-bound totals are reported but return Locked, and the delete is not committed.
        if (!writeHeaderTotals(invNo)) {
            prompter.info(AmountLimit::message(AmountLimit::Field::Total));
            return DeleteOutcome::Locked;
        }
        tx.commit();
        prompter.info(Lang::pick(s("ลบรายการแล้ว..."), QStringLiteral("Deleted...")));
        return DeleteOutcome::Deleted;
    } catch (const DbError &) {
        prompter.info(Lang::pick(s("ไม่สามารถดำเนินการได้...กดแก้ไช แล้วทำรายการนี้ใหม่..."),
                                 QStringLiteral("Not Complete ... Try again.")));
        return DeleteOutcome::Locked;
    }
}

ReceiptSession::DeleteOutcome ReceiptSession::deleteDocument(const QString &invNo)
{
    Prompter &prompter = Prompter::instance();
    if (!hasAuthority())
        return DeleteOutcome::NoAuthority;
    try {
        // The user is asked twice, and the stock guard runs between the two questions.
        if (!header(invNo)) {
            prompter.info(Lang::pick(s("ไม่มีรายการลบ..."), QStringLiteral("No Data...")));
            return DeleteOutcome::Nothing;
        }
        if (prompter.ask(s("การลบ จะลบใบสำคัญออกจากระบบ อาจทำให้เลขใบสำคัญกระโดดไม่ต่อเนื่องได้... ยืนยันการลบหรือไม่ ? "))
            != Prompter::Answer::Yes)
            return DeleteOutcome::Declined;
        // Each lot must still hold all that this document received into it.
        auto guard = [&]() -> bool {
            // Quantities are summed per product and lot over lines with stk_post 2. Example: two
            // lines of lot L with 5 and 3 are checked as 8 together, so two guards that each pass
            // cannot together remove more than the lot holds.
            std::map<std::pair<QString, QString>, Money> received;
            for (const ReceiptLine &l : lines(invNo))
                if (l.stkPost == 2.0)
                    received[{l.proNo, l.attrib}] += l.quantity;
            for (const auto &[key, quantity] : received)
                if (StockGuard::receiptDelete(*m_stock, key.first, key.second, quantity))
                    return true;
            return false;
        };
        if (guard()) {
            prompter.info(deleteShortMessage());
            return DeleteOutcome::Short;
        }
        if (prompter.ask(s("ยืนยันการลบใบสำคัญ .. ")) != Prompter::Answer::Yes)
            return DeleteOutcome::Declined;
        Transaction tx(m_db);
        // The numbering lock is taken before the product locks, and the guard runs again once both
        // are held.
        m_db.dialect().lockNumbering(m_db);
        // The products of the lines are the locks a sale of the same lots queues on.
        QStringList products;
        for (const ReceiptLine &l : lines(invNo))
            products << l.proNo;
        StockGuard::lockProducts(m_db, products);
        if (guard()) {
            prompter.info(deleteShortMessage());
            return DeleteOutcome::Short;
        }
        // Lines go first and costs are refreshed without them. Then the header is deleted and the
        // numbering rebuilt, all in one commit.
        m_db.exec(QStringLiteral("DELETE FROM order1 WHERE inv_no = :n"), {{QStringLiteral("n"), invNo}});
        LotCost::refresh(m_db, products);
        m_db.exec(QStringLiteral("DELETE FROM order0 WHERE inv_no = :n"), {{QStringLiteral("n"), invNo}});
        NumberSeries::rebuildAfterDelete(m_db);
        tx.commit();
        return DeleteOutcome::Deleted;
    } catch (const DbError &) {
        prompter.info(lockMessage());
        return DeleteOutcome::Locked;
    }
}

// --- authority ------------------------------------------------------------------------------

bool ReceiptSession::hasAuthority()
{
    return Users::documentEditPermission();
}

bool ReceiptSession::grantAuthority(const QString &name, const QString &password)
{
    try {
        // The name matches case-insensitively. The user must also hold right 9 before the edit
        // permission is set in Users.
        const std::optional<UserRow> user = Users::check(m_db, name, password, Users::NameMatch::CaseInsensitive);
        if (user && user->rights.has(9)) {
            Users::setDocumentEditPermission(true);
            return true;
        }
    } catch (const DbError &) {
        // A database error gives the lock message. Any other failure gives the refused message
        // below.
        Prompter::instance().info(lockMessage());
        return false;
    }
    Prompter::instance().info(authorityRefusedMessage());
    return false;
}

void ReceiptSession::revokeAuthority()
{
    Users::setDocumentEditPermission(false);
}

// --- texts ----------------------------------------------------------------------------------

QString ReceiptSession::title() const
{
    // The title depends only on the kind: 4 has its own texts, and every other kind uses the
    // second set.
    if (m_kind == 4)
        return Lang::pick(s("ซื้อสินค้า/วัตถุดิบ โดยภาษีมูลค่าเพิ่ม"), QStringLiteral("Buy VAT  "), s("ຊື້ສິນຄ້າໂດຍພາສີມູນຄ່າເພີ່ມ"));
    return Lang::pick(s("ซื้อสินค้า/วัตถุดิบ โดยภาษีเหมาจ่าย"), QStringLiteral("Buy No VAT  "), s("ຊື້ສິນຄ້າໂດຍພາສີເຫມາຈ່າຍ"));
}

QString ReceiptSession::printCaption() const
{
    if (m_kind == 4)
        return Lang::pick(s("ใบนำเข้า"), QStringLiteral("Purchase"), QStringLiteral("Purchase"));
    return Lang::pick(s("ใบนำเข้า"), QStringLiteral("Purchase"), s("ໃບນຳເຂ້າ"));
}

// This text goes through no Lang::pick, so it is the same in every screen language.
QString ReceiptSession::numberMessage()
{
    return s("ตัวเลข...ไม่ถูกต้อง ");
}

QString ReceiptSession::addProductHint()
{
    return Lang::pick(s("กดปุ่มเพิ่มสินค้า (ด้านขวา)  หากต้องการเพิ่มสินค้าให้กับบิลใบนี้..."),
                      QStringLiteral("Click Button Add Product (on right) To add Product in Bill..."));
}

QString ReceiptSession::authorityRefusedMessage()
{
    return s("ไม่พบข้อมูลผู้มีอำนาจนี้...");
}

QString ReceiptSession::authorityGrantedCaption()
{
    return s("อนุญาตให้แก้ไขข้อมูลได้       กดปุ่มนี้เพื่อยกเลิกการอนุญาต...");
}
