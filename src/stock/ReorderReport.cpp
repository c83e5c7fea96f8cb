/*
 * Lists every product with its reorder quantity and its on-hand balance. Balances are read once
 * from StockModel::onHandList and kept in a hash by code, then joined to each product row in code
 * order. A name order is applied afterwards by sorting the finished rows.
 */
#include "stock/ReorderReport.h"

#include "core/Database.h"
#include "rows/ThaiOrder.h"
#include "stock/StockModel.h"

#include <QHash>

ReorderReport::ReorderReport(Database &db)
    : m_db(db)
{ }

ReportRows ReorderReport::run(bool onlyAtReorder, int order)
{
    StockModel stock(m_db);
    const QList<ProductQuantity> balances = stock.onHandList(LotScope::AllLots, LineCount::AnyPost, true);
    QHash<QString, Money> balance;
    balance.reserve(balances.size());
    for (const ProductQuantity &p : balances)
        balance.insert(p.proNo, p.quantity);

    QSqlQuery q = m_db.exec(QStringLiteral("SELECT pro_no, pro_name, pro_rorder FROM product ORDER BY pro_no"));
    ReportRows rows;
    rows.fields = {"PRO_NO", "PRO_NAME", "MPRO_RORDER", "MPRO_TOTAL"};
    while (q.next()) {
        const QString code = q.value(0).toString();
        bool ok = false;
        const double rorderValue = q.value(2).toDouble(&ok);
        Money rorder;
        try {
            rorder = ok ? Money::fromDouble(rorderValue) : Money();
        } catch (const std::exception &) {
            rorder = Money();
        }
        // A product with no balance row counts as 0, QHash::value's default. With onlyAtReorder, a
        // balance of 5 against a reorder quantity of 5 is listed, and a balance of 6 is skipped.
        const Money total = balance.value(code);
        if (onlyAtReorder && total > rorder)
            continue;
        rows.rows << QVariantList{code, q.value(1).toString(), rorder.toDouble(), total.toDouble()};
    }
    if (order == ByName)
        ThaiOrder::sortRows(rows, QStringLiteral("PRO_NAME"));
    return rows;
}
