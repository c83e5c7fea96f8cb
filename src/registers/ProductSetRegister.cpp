/*
 * Keeps the product-set register: set headers in table suit and their lines in suit1, where each
 * line copies name, unit, group, tax rate and cut_stock from the product table. saveSet goes
 * through RegisterStore::save, and a failed Add becomes Duplicate when the code exists afterwards.
 * removeSet refuses a set while suit1 still holds lines for it. saveLine checks the typed quantity
 * and price, inserts or updates one line, and re-sums the whole set inside the same transaction,
 * committing only when every check passes. The message methods turn each outcome into Thai,
 * English or Lao text through Lang::pick.
 */
#include "registers/ProductSetRegister.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "core/Money.h"

#include <QSqlQuery>

ProductSetRegister::ProductSetRegister(Database &db)
    : m_db(db)
{ }

// True when suit holds a row under setNo. The code is compared as given, not trimmed.
bool ProductSetRegister::exists(const QString &setNo)
{
    return RegisterStore::exists(m_db, QStringLiteral("suit"), QStringLiteral("suit_no"), setNo);
}

QList<ProductSetLine> ProductSetRegister::lines(const QString &setNo)
{
    QList<ProductSetLine> list;
    QSqlQuery q = m_db.exec(
        QStringLiteral("SELECT auto, suit_no, pro_no, pro_name, pro_qty, pro_unit, pro_group, unit_price, sum, "
                       "tax_rate, cut_stock FROM suit1 WHERE suit_no = :s ORDER BY auto"),
        {{QStringLiteral("s"), setNo}});
    while (q.next()) {
        ProductSetLine l;
        l.autoKey = q.value(0).toLongLong();
        l.setNo = q.value(1).toString();
        l.proNo = q.value(2).toString();
        l.proName = q.value(3).toString();
        l.quantity = q.value(4).toDouble();
        l.unit = q.value(5).toString();
        l.group = q.value(6).toString();
        l.unitPrice = q.value(7).toDouble();
        l.sum = q.value(8).toDouble();
        l.taxRate = q.value(9).toDouble();
        // cut_stock is trimmed, so a padded flag compares equal to its bare text. The amount
        // columns are read as plain doubles, not as Money.
        l.cutStock = q.value(10).toString().trimmed();
        list << l;
    }
    return list;
}

std::optional<ProductSetProduct> ProductSetRegister::product(const QString &proNo)
{
    // The code is trimmed before the lookup, so " P01 " finds P01. The returned proNo is the
    // stored one, and saveLine writes that into the line.
    QSqlQuery q =
        m_db.exec(QStringLiteral("SELECT pro_no, pro_name, pro_unit, pro_group, tax_rate, cut_stock, pro_sprice "
                                 "FROM product WHERE pro_no = :p"),
                  {{QStringLiteral("p"), proNo.trimmed()}});
    if (!q.next())
        return std::nullopt;
    ProductSetProduct p;
    p.proNo = q.value(0).toString();
    p.proName = q.value(1).toString();
    p.unit = q.value(2).toString();
    p.group = q.value(3).toString();
    p.taxRate = q.value(4).toDouble();
    p.cutStock = q.value(5).toString().trimmed();
    p.sellingPrice = q.value(6).toDouble();
    return p;
}

RegisterSaveOutcome ProductSetRegister::saveSet(RegisterMode mode, const QString &keyBefore, const QString &setNo,
                                                const QString &name)
{
    // A blank code stops here with EmptyCode before any database access. The trimmed code is the
    // one checked, stored and returned.
    const QString code = setNo.trimmed();
    if (code.isEmpty())
        return RegisterSaveOutcome::fail(RegisterSaveOutcome::Status::EmptyCode, QStringLiteral("SUIT_NO"));
    RegisterSaveOutcome out =
        RegisterStore::save(m_db, QStringLiteral("suit"), QStringLiteral("suit_no"), QStringLiteral("SUIT_NO"), mode,
                            keyBefore, code, {{QStringLiteral("suit_no"), code}, {QStringLiteral("suit_name"), name}});
    if (out.status == RegisterSaveOutcome::Status::Failed && mode == RegisterMode::Add) {
        // Another workstation may have written the same code between the check and the insert:
        // the unique index refuses it, and the user is told it is a duplicate.
        try {
            // If this check itself throws, the error is swallowed and the original Failed outcome,
            // with its database text, is returned.
            if (exists(code))
                return RegisterSaveOutcome::fail(RegisterSaveOutcome::Status::Duplicate, QStringLiteral("SUIT_NO"));
        } catch (const DbError &) { }
    }
    return out;
}

ProductSetRegister::RemoveOutcome ProductSetRegister::removeSet(const QString &setNo)
{
    try {
        // The line check and the delete share one transaction. Returning HasLines leaves it
        // uncommitted, so nothing is deleted.
        Transaction t(m_db);
        if (m_db.scalar(QStringLiteral("SELECT 1 FROM suit1 WHERE suit_no = :s LIMIT 1"),
                        {{QStringLiteral("s"), setNo}})
                .isValid())
            return RemoveOutcome::HasLines;
        // Affected rows are not counted, so a code with no suit row still ends as Removed.
        m_db.exec(QStringLiteral("DELETE FROM suit WHERE suit_no = :s"), {{QStringLiteral("s"), setNo}});
        t.commit();
    } catch (const DbError &) {
        return RemoveOutcome::Failed;
    }
    return RemoveOutcome::Removed;
}

ProductSetRegister::LineOutcome ProductSetRegister::saveLine(const QString &setNo, qint64 autoKey, const QString &proNo,
                                                             const QString &quantityText, const QString &priceText)
{
    using S = LineOutcome::Status;
    LineOutcome out;
    // Validation stops at the first fault, in this order: set code, quantity text, price text, the
    // three AmountLimit bounds, then the product lookup. A transaction is opened only after all of
    // them pass.
    if (setNo.trimmed().isEmpty()) {
        out.status = S::NoSet;
        return out;
    }
    const std::optional<Money> quantity = Money::fromText(quantityText.trimmed());
    // The quantity must parse and be strictly above zero, so "0", "-2" and "abc" all give
    // BadQuantity.
    if (!quantity || !(*quantity > Money())) {
        out.status = S::BadQuantity;
        return out;
    }
    const std::optional<Money> price = Money::fromText(priceText.trimmed());
    // Zero is an allowed price, so a free item in a set is accepted. Only unparsable or negative
    // text is BadPrice.
    if (!price || *price < Money()) {
        out.status = S::BadPrice;
        return out;
    }
    // A value beyond the bound is never written: the set could not be read back nor sold (a
    // barcode scanned into the quantity box is the usual way to get there).
    auto tooLarge = [&out](AmountLimit::Field field) {
        out.status = S::TooLarge;
        out.field = field;
        return out;
    };
    // Each factor is bounded before their product is formed, so the reported field is the first
    // value out of range: quantity, then unit price, then quantity × price.
    if (!AmountLimit::fits(*quantity))
        return tooLarge(AmountLimit::Field::Quantity);
    if (!AmountLimit::fits(*price))
        return tooLarge(AmountLimit::Field::UnitPrice);
    // The product is computed in Money: quantity 2 and price 15.50 give a sum of 31.00. An empty
    // result means the product left the bound.
    const std::optional<Money> sum = AmountLimit::product(*quantity, *price);
    if (!sum)
        return tooLarge(AmountLimit::Field::QuantityTimesPrice);
    try {
        // The product is looked up by the typed code, and its stored fields, not the typed text,
        // fill the line.
        const std::optional<ProductSetProduct> p = product(proNo);
        if (!p) {
            out.status = S::UnknownProduct;
            return out;
        }
        // One bind map serves both the insert and the update. Money values are converted to
        // doubles for binding.
        const QVariantMap binds{{QStringLiteral("suit"), setNo.trimmed()},
                                {QStringLiteral("qty"), quantity->toDouble()},
                                {QStringLiteral("pro"), p->proNo},
                                {QStringLiteral("name"), p->proName},
                                {QStringLiteral("unit"), p->unit},
                                {QStringLiteral("grp"), p->group},
                                {QStringLiteral("price"), price->toDouble()},
                                {QStringLiteral("sum"), sum->toDouble()},
                                {QStringLiteral("rate"), p->taxRate},
                                {QStringLiteral("cut"), p->cutStock},
                                {QStringLiteral("auto"), autoKey}};
        Transaction t(m_db);
        if (autoKey == 0) {
            // The insert statement has no :auto placeholder, so the key is taken out of its copy
            // of the binds.
            QVariantMap insertBinds = binds;
            insertBinds.remove(QStringLiteral("auto"));
            // A new line gets earn, discount, tax and total of 0, an empty warn_date and stk_post
            // 1. Its tax rate and cut_stock come from the product row.
            m_db.exec(
                QStringLiteral(
                    "INSERT INTO suit1 (suit_no, pro_qty, pro_no, pro_name, pro_unit, pro_group, earn, warn_date, "
                    "unit_price, discount, sum, tax_rate, tax, total, cut_stock, stk_post) VALUES (:suit, :qty, "
                    ":pro, :name, :unit, :grp, 0, '', :price, 0, :sum, :rate, 0, 0, :cut, 1)"),
                insertBinds);
        } else {
            // The update also rewrites suit_no, so an edited line that belonged to another set is
            // moved to setNo.
            QSqlQuery u = m_db.exec(
                QStringLiteral("UPDATE suit1 SET suit_no = :suit, pro_qty = :qty, pro_no = :pro, pro_name = :name, "
                               "pro_unit = :unit, pro_group = :grp, earn = 0, warn_date = '', unit_price = :price, "
                               "discount = 0, sum = :sum, tax_rate = :rate, tax = 0, total = 0, cut_stock = :cut, "
                               "stk_post = 1 WHERE auto = :auto"),
                binds);
            // No row under autoKey means the line was deleted meanwhile. Returning Gone before the
            // commit leaves the transaction uncommitted.
            if (u.numRowsAffected() == 0) {
                out.status = S::Gone;
                return out;
            }
        }
        // The set's total, with this line as written, stays within the bound.
        Money total;
        // This runs after the write and inside the same transaction, so the SELECT sees the new or
        // changed line. For example, lines of 31.00 and 20.00 total 51.00. The first partial sum
        // that leaves AmountLimit returns TooLarge with field Total, without committing.
        QSqlQuery sums = m_db.exec(QStringLiteral("SELECT sum FROM suit1 WHERE suit_no = :s"),
                                   {{QStringLiteral("s"), setNo.trimmed()}});
        while (sums.next()) {
            const std::optional<Money> next = AmountLimit::sum(total, Money::fromDouble(sums.value(0).toDouble()));
            if (!next)
                return tooLarge(AmountLimit::Field::Total);
            total = *next;
        }
        // The commit comes only after the total check, so a line that would push the set over the
        // bound is never stored.
        t.commit();
    } catch (const DbError &e) {
        // The busy flag and the database text are carried in the outcome for the caller to show.
        out.status = S::Failed;
        out.busy = e.busy;
        out.error = e.message;
    } catch (const MoneyOverflow &) {
        // A stored line that holds more than an amount can.
        return tooLarge(AmountLimit::Field::Total);
    }
    return out;
}

bool ProductSetRegister::removeLine(qint64 autoKey, QString *error)
{
    try {
        Transaction t(m_db);
        // Deletes by auto key only. A key with no row still returns true.
        m_db.exec(QStringLiteral("DELETE FROM suit1 WHERE auto = :a"), {{QStringLiteral("a"), autoKey}});
        t.commit();
    } catch (const DbError &e) {
        if (error)
            *error = e.message;
        return false;
    }
    return true;
}

QString ProductSetRegister::duplicateMessage()
{
    return Lang::pick(QStringLiteral("รหัสซ้ำ..."), QStringLiteral("Duplicate code..."), QStringLiteral("ລະຫັດຊ້ຳ..."));
}

QString ProductSetRegister::emptyCodeMessage()
{
    return Lang::pick(QStringLiteral("ไม่มีรหัสข้อมูล..."), QStringLiteral("No code..."), QStringLiteral("ບໍ່ມີລະຫັດຂໍ້ມູນ..."));
}

QString ProductSetRegister::hasLinesMessage()
{
    return Lang::pick(QStringLiteral("ต้องลบรายการสินค้าย่อย ออกให้หมดก่อน..."),
                      QStringLiteral("Delete the lines of the set first..."),
                      QStringLiteral("ຕ້ອງລົບລາຍການສິນຄ້າຍ່ອຍອອກໃຫ້ໝົດກ່ອນ..."));
}

QString ProductSetRegister::deleteQuestion()
{
    return Lang::pick(QStringLiteral("ต้องการลบข้อมูลนี้ ?"), QStringLiteral("Delete ?"), QStringLiteral("ຕ້ອງການລົບຂໍ້ມູນນີ້ ?"));
}

QString ProductSetRegister::deletedMessage()
{
    return Lang::pick(QStringLiteral("ลบรายการสำเร็จ..."), QStringLiteral("Deleted..."),
                      QStringLiteral("ລົບລາຍການສຳເລັດ..."));
}

QString ProductSetRegister::deleteFailedMessage()
{
    return Lang::pick(QStringLiteral("ไม่สามารถลบรายการได้..."), QStringLiteral("Cannot delete..."),
                      QStringLiteral("ບໍ່ສາມາດລົບລາຍການໄດ້..."));
}

QString ProductSetRegister::noSetMessage()
{
    return Lang::pick(QStringLiteral("ไม่มีรายชื่อสินค้าจักเป็นชุด..."), QStringLiteral("No Product sets Name..."),
                      QStringLiteral("No Product sets Name..."));
}

QString ProductSetRegister::lineMessage(const LineOutcome &outcome)
{
    // For TooLarge the message names the field held in the outcome. Every other status uses the
    // status-only overload.
    if (outcome.status == LineOutcome::Status::TooLarge)
        return AmountLimit::message(outcome.field);
    return lineMessage(outcome.status);
}

QString ProductSetRegister::lineMessage(LineOutcome::Status status)
{
    using S = LineOutcome::Status;
    switch (status) {
    case S::NoSet:
        return noSetMessage();
    case S::UnknownProduct:
        return Lang::pick(QStringLiteral("ไม่พบรหัสนี้... "), QStringLiteral("Product code not found... "),
                          QStringLiteral("ບໍ່ພົບລະຫັດນີ້... "));
    case S::BadQuantity:
        return Lang::pick(QStringLiteral("จำนวนต้องเป็นตัวเลขมากกว่า 0"),
                          QStringLiteral("The quantity must be a number above 0"),
                          QStringLiteral("ຈຳນວນຕ້ອງເປັນຕົວເລກຫຼາຍກວ່າ 0"));
    case S::BadPrice:
        return Lang::pick(QStringLiteral("ราคาต่อหน่วยต้องเป็นตัวเลขไม่ติดลบ"),
                          QStringLiteral("The unit price must be a number, not negative"),
                          QStringLiteral("ລາຄາຕໍ່ໜ່ວຍຕ້ອງເປັນຕົວເລກບໍ່ຕິດລົບ"));
    // Called with the status alone, TooLarge has no field to name, so the set-total message is
    // used.
    case S::TooLarge:
        return AmountLimit::message(AmountLimit::Field::Total);
    case S::Gone:
        return Lang::pick(QStringLiteral("ไม่พบรายการนี้แล้ว..."), QStringLiteral("The line is gone..."),
                          QStringLiteral("ບໍ່ພົບລາຍການນີ້..."));
    case S::Failed:
        return Lang::pick(QStringLiteral("ขณะนี้ ไม่สามารถบันทึกข้อมูลได้ "), QStringLiteral("Cannot save data... "),
                          QStringLiteral("ບໍ່ສາມາດບັນທຶກຂໍ້ມູນໄດ້ "));
    // Saved has no message, so it leaves the switch and returns the empty string.
    case S::Saved:
        break;
    }
    return QString();
}
