/*
 * Writes products, receipt lines and customers straight into the product, order1 and customer
 * tables of a TestShop database, updates the tanisys settings row, and reads single values back
 * for assertions. Every helper goes through Database::exec or Database::scalar with named binds,
 * so a test seeds its data first and only then opens a window or computes totals over it.
 */
#pragma once

// Small fixtures shared by the quick counter tests: products and receipts written straight into
// a TestShop database.

#include "core/Database.h"
#include "core/Money.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace QuickPosFixture {

// Fields a test leaves unset keep these defaults, so each test names only the values it checks;
// typePrice, cutStock, lot and mix bind as text, the rest as numbers.
struct Product
{
    QString code;
    QString name;
    double price = 0; // level-1 price
    QString cutStock = QStringLiteral("0");
    QString lot = QStringLiteral("");
    double taxRate = 7;
    double proTotal = 0;
    double buyPrice = 0;
    QString mix = QStringLiteral("");
    QString typePrice = QStringLiteral("0");
    QString unit = QStringLiteral("ea");
};

inline void addProduct(Database &db, const Product &p)
{
    // The single :p bind fills all five sale-price columns, so every price level of the product
    // equals price; the scale columns, brand and inventory values are the same fixed literals for
    // every product.
    db.exec(QStringLiteral(
                "INSERT INTO product (pro_no, pro_name, pro_unit, pro_sprice, pro_sp2, pro_sp3, pro_sp4, pro_sp5,"
                " scale1, scale2, scale3, scale4, scale5, type_price, pro_mix, tax_rate, cut_stock,"
                " lot_default, pro_total, pro_bprice, pro_brand, inven_no)"
                " VALUES (:c, :n, :u, :p, :p, :p, :p, :p, 1, 6, 12, 24, 48, :t, :m, :r, :s, :l, :k, :b, 'B', 'S1')"),
            {{QStringLiteral("c"), p.code},
             {QStringLiteral("n"), p.name},
             {QStringLiteral("u"), p.unit},
             {QStringLiteral("p"), p.price},
             {QStringLiteral("t"), p.typePrice},
             {QStringLiteral("m"), p.mix},
             {QStringLiteral("r"), p.taxRate},
             {QStringLiteral("s"), p.cutStock},
             {QStringLiteral("l"), p.lot},
             {QStringLiteral("k"), p.proTotal},
             {QStringLiteral("b"), p.buyPrice}});
}

inline void addReceipt(Database &db, const QString &code, const QString &lot, double qty, double unitPrice,
                       double discount = 0, double stkPost = 2)
{
    // Every receipt line goes on the same fixed bill number, so repeated calls add lines to one
    // receipt rather than making new receipts.
    db.exec(QStringLiteral("INSERT INTO order1 (inv_no, pro_no, attrib, pro_qty, unit_price, discount, stk_post)"
                           " VALUES ('REC30000001', :c, :l, :q, :u, :d, :s)"),
            {{QStringLiteral("c"), code},
             {QStringLiteral("l"), lot},
             {QStringLiteral("q"), qty},
             {QStringLiteral("u"), unitPrice},
             {QStringLiteral("d"), discount},
             {QStringLiteral("s"), stkPost}});
}

inline void addCustomer(Database &db, const QString &code, const QString &name, const QString &tel,
                        const QString &cre = QStringLiteral("สด"), double disc = 0,
                        const QString &group = QStringLiteral("A"))
{
    // The address and fax columns always get the same literals; only the arguments vary from
    // customer to customer.
    db.exec(QStringLiteral(
                "INSERT INTO customer (cust_no, cust_name, cust_tel, cust_cre, cust_disc, cust_group,"
                " cust_add1, cust_add2, cust_add4, cust_fax) VALUES (:c, :n, :t, :r, :d, :g, 'A1', 'A2', 'A4', '')"),
            {{QStringLiteral("c"), code},
             {QStringLiteral("n"), name},
             {QStringLiteral("t"), tel},
             {QStringLiteral("r"), cre},
             {QStringLiteral("d"), disc},
             {QStringLiteral("g"), group}});
}

// `column` is a fixed settings column named by the test.
inline void setSetting(Database &db, const char *column, const QString &value)
{
    // The column name is pasted into the SQL text and the statement has no WHERE, so every row of
    // tanisys gets the value.
    db.exec(QStringLiteral("UPDATE tanisys SET %1 = :v").arg(QLatin1String(column)), {{QStringLiteral("v"), value}});
}

inline QVariant headerValue(Database &db, const QString &bill, const char *column)
{
    // Only the invoice header table is read; the column is pasted into the SQL while the bill
    // number is bound.
    return db.scalar(QStringLiteral("SELECT %1 FROM invoice WHERE inv_no = :b").arg(QLatin1String(column)),
                     {{QStringLiteral("b"), bill}});
}

inline QString money(const QVariant &v)
{
    // Goes through Money to round to two places, then drops the last two characters of the text
    // Money produces.
    return Money::fromDouble(v.toDouble()).round2().toString().chopped(2);
}

inline int count(Database &db, const QString &sql, const QVariantMap &binds = {})
{
    // Returns the scalar result of the query converted with toInt, so the query must yield a
    // single numeric value.
    return db.scalar(sql, binds).toInt();
}

} // namespace QuickPosFixture
