/*
 * Builds one fixed counter bill in memory for the receipt tests, plus the PromptPay payload that
 * the tests recompute to check the QR. The fixtureBill function cycles its rows through the five
 * names and gives each row a quantity of 1 to 3. Each row's amount is added to a running total,
 * and that total feeds SUM_TOTAL, the cash, the change and the QR payload, so all of these agree
 * with one another.
 */
#pragma once

#include "core/PromptPay.h"
#include "print/PrintContext.h"

#include <QStringList>

// A counter bill in memory, as the slip reads it: `lines` lines of Thai names (some longer than
// a 58 mm column, with marks above and below), a PromptPay QR for the net total.
inline QString fixturePayload(double net)
{
    // The checked ID is dereferenced without a test, so this helper relies on checkId accepting
    // this number; the tests call this same helper to rebuild the expected payload.
    return PromptPay::payload(*PromptPay::checkId(QStringLiteral("0812345678")), Money::fromDouble(net));
}

inline DocumentPrintData fixtureBill(int lines, const QString &billLanguage = QStringLiteral("0"))
{
    static const QStringList names{
        QStringLiteral("กาแฟเย็น"),         QStringLiteral("น้ำดื่มตราช้าง ขนาดใหญ่ ที่นี่ราคาพิเศษสุด"),
        QStringLiteral("ขนมปังปิ้งเนยน้ำตาล"), QStringLiteral("ปู่ย่าตายาย กุ้งแห้ง"),
        QStringLiteral("Soap 3 pcs"),
    };
    DocumentPrintData d;
    d.settings.langBill = billLanguage;
    d.settings.ofTel = QStringLiteral("02-123-4567");
    d.context.caller = QStringLiteral("pos_quick");
    d.context.printKind = PrintKind::DeliveryNote;
    d.context.shopName = QStringLiteral("ร้านรุ่งเรืองพาณิชย์ สาขาหนึ่ง");
    d.context.cashPayment = true;
    double total = 0;
    for (int i = 0; i < lines; ++i) {
        const double qty = 1 + i % 3;
        // The second row (i == 1) gets the long name and an extra 12345, e.g. qty 2 × 35 + 12345 =
        // 12415, giving a wide amount beside a name that must wrap; three rows total 25 + 12415 +
        // 135 = 12575.
        const double amount = qty * (25 + 10 * (i % 7)) + (i == 1 ? 12345 : 0);
        total += amount;
        d.lines << QVariantMap{{QStringLiteral("PRO_QTY"), qty},
                               {QStringLiteral("PRO_NAME"), names.at(i % names.size())},
                               {QStringLiteral("PRICE"), amount}};
    }
    d.header = QVariantMap{{QStringLiteral("INV_NO"), QStringLiteral("POSA1000007")},
                           {QStringLiteral("INV_DATE"), QStringLiteral("03/03/2024")},
                           {QStringLiteral("CUST_NAME"), QStringLiteral("คุณมานี มีสุข")},
                           {QStringLiteral("DISCOUNT"), 0.0},
                           {QStringLiteral("SUM_TOTAL"), total}};
    // Cash is always the total plus 100, so the change shown is 100 whatever the number of rows.
    d.context.cash = total + 100;
    d.context.change = 100;
    d.context.paymentQr = fixturePayload(total);
    return d;
}
