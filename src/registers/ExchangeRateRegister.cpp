/*
 * Maps each money_ext key to the pair of currencies its rate converts between, formats that pair
 * as a one-line label, checks a typed rate, and updates one delivered row. save runs its checks in
 * a fixed order: both fields filled, then the rate, then the update. The first step that fails
 * decides the status, and the message functions give the screen-language text for those statuses.
 */
#include "registers/ExchangeRateRegister.h"

#include "core/Database.h"
#include "core/Lang.h"
#include "core/TextRoutines.h"

#include <QSqlQuery>

namespace ExchangeRateRegister {

std::optional<Direction> direction(const QString &monType)
{
    // Keys are trimmed, so " 2 " reads as "2"; any other key gives none, and directionText then
    // gives an empty text.
    const QString t = monType.trimmed();
    if (t == QLatin1String("1"))
        return Direction{QStringLiteral("THB"), QStringLiteral("LAK")};
    if (t == QLatin1String("2"))
        return Direction{QStringLiteral("USD"), QStringLiteral("LAK")};
    if (t == QLatin1String("3"))
        return Direction{QStringLiteral("USD"), QStringLiteral("THB")};
    return std::nullopt;
}

QString directionText(const QString &monType, std::optional<double> rate)
{
    const std::optional<Direction> d = direction(monType);
    if (!d)
        return QString();
    // Key "3" with rate 34 gives "1 USD = 34.00 THB"; the rate is rounded to two decimals.
    const QString value = rate ? QString::number(*rate, 'f', 2) : QStringLiteral("…");
    return QStringLiteral("1 %1 = %2 %3").arg(d->from, value, d->to);
}

std::optional<double> rate(const QString &text)
{
    const std::optional<double> r = ReadDecimalNumber(text);
    // !(*r > 0) refuses zero, negatives and NaN, since NaN compares false; an infinity is above
    // HighestRate. "1000000" passes, "1000000.01" does not.
    if (!r || !(*r > 0) || *r > HighestRate)
        return std::nullopt;
    return r;
}

SaveOutcome save(Database &db, const QString &monType, const QString &name, const QString &rateText)
{
    SaveOutcome out;
    // Blanks are judged after trimming, so "  " is incomplete; this check comes before the rate,
    // so an empty rate gives Incomplete rather than BadRate.
    if (name.trimmed().isEmpty() || rateText.trimmed().isEmpty()) {
        out.status = SaveOutcome::Status::Incomplete;
        return out;
    }
    const std::optional<double> r = rate(rateText);
    if (!r) {
        out.status = SaveOutcome::Status::BadRate;
        return out;
    }
    try {
        Transaction t(db);
        QSqlQuery q =
            db.exec(QStringLiteral("UPDATE money_ext SET mon_name = :name, mon_local = :rate WHERE mon_type = :type"),
                    {{QStringLiteral("name"), name}, {QStringLiteral("rate"), *r}, {QStringLiteral("type"), monType}});
        // No row has this key, so the method returns before commit and reports Gone.
        if (q.numRowsAffected() == 0) {
            out.status = SaveOutcome::Status::Gone;
            return out;
        }
        t.commit();
    } catch (const DbError &e) {
        out.status = SaveOutcome::Status::Failed;
        out.busy = e.busy;
        out.error = e.message;
    }
    return out;
}

QString incompleteMessage()
{
    return Lang::pick(QStringLiteral("ข้อมูลไม่ครบ ไม่สามารถบันทึกได้"), QStringLiteral("Data incomplete, cannot save"),
                      QStringLiteral("ຂໍ້ມູນບໍ່ຄົບ ບໍ່ສາມາດບັນທຶກໄດ້"));
}

QString badRateMessage()
{
    return Lang::pick(QStringLiteral("อัตราแลกเปลี่ยนต้องเป็นตัวเลขมากกว่า 0 และไม่เกิน 1,000,000"),
                      QStringLiteral("The rate must be a number above 0 and at most 1,000,000"),
                      QStringLiteral("ອັດຕາແລກປ່ຽນຕ້ອງເປັນຕົວເລກຫຼາຍກວ່າ 0 ແລະ ບໍ່ເກີນ 1,000,000"));
}

QString saveFailedMessage()
{
    return Lang::pick(QStringLiteral("ขณะนี้ ไม่สามารถบันทึกข้อมูลได้ "), QStringLiteral("Cannot save data... "),
                      QStringLiteral("ບໍ່ສາມາດບັນທຶກຂໍ້ມູນໄດ້ "));
}

} // namespace ExchangeRateRegister
