#pragma once

#include "core/Database.h"
#include "core/Money.h"

#include <QString>

// A shop with products A and B received into lots L1 and L2 (10 each at 60.00 and 30.00), and
// the VAT sale IVVA2000001 of 03/03/2024 to customer C1: 3 x A in lot L1 at 100.00 (two lines)
// and 2 x B in lot L2 at 50.00; lines 400.00, VAT 28.00, 428.00. Credit notes are numbered
// CNVA9xxxxxx.
namespace CreditNoteShop {

inline const QString Original = QStringLiteral("IVVA2000001");

inline Money m(double v)
{
    return Money::fromDouble(v);
}

inline void add(Database &db)
{
    db.exec(QStringLiteral("UPDATE tanisys SET prefix9 = 'CNVA' WHERE of_id = 1"));
    for (const char *pro : {"A", "B"}) {
        db.exec(QStringLiteral("INSERT INTO product (pro_no, pro_name, pro_unit, pro_total, cut_stock) "
                               "VALUES (:p, :n, 'ชิ้น', 0, '1')"),
                {{QStringLiteral("p"), QString::fromLatin1(pro)},
                 {QStringLiteral("n"), QStringLiteral("สินค้า ") + QLatin1String(pro)}});
    }
    db.exec(QStringLiteral(
        "INSERT INTO order0 (inv_no, inv_type, inv_date, cust_no) VALUES ('RCVA4000001', '4', '01/03/2024', 'S1')"));
    db.exec(QStringLiteral(
        "INSERT INTO order1 (inv_no, pro_no, pro_name, attrib, pro_qty, price, stk_post) VALUES "
        "('RCVA4000001', 'A', 'สินค้า A', 'L1', 10, 600, 2), ('RCVA4000001', 'B', 'สินค้า B', 'L2', 10, 300, 2)"));
    db.exec(QStringLiteral(
                "INSERT INTO invoice (inv_no, inv_type, inv_date, cust_no, cust_name, cust_card, tax_rate, total, "
                "discount, after_discount, tax, sum_total, ret_no) VALUES (:no, '2', '03/03/2024', 'C1', "
                "'บริษัท ก จำกัด', '0105551234567', 7, 400, 0, 400, 28, 428, '')"),
            {{QStringLiteral("no"), Original}});
    db.exec(
        QStringLiteral(
            "INSERT INTO invoice1 (inv_no, inv_date, pro_no, pro_name, attrib, pro_qty, pro_unit, unit_price, price, "
            "cut_stock, stk_post) VALUES (:no, '03/03/2024', 'A', 'สินค้า A', 'L1', 2, 'ชิ้น', 100, 200, '1', 1), "
            "(:no, '03/03/2024', 'B', 'สินค้า B', 'L2', 2, 'ชิ้น', 50, 100, '1', 1), "
            "(:no, '03/03/2024', 'A', 'สินค้า A', 'L1', 1, 'ชิ้น', 100, 100, '1', 1)"),
        {{QStringLiteral("no"), Original}});
}

} // namespace CreditNoteShop
