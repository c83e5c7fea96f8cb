#pragma once

#include "registers/RegisterStore.h"

#include <QVariantMap>

// The columns a customer and a supplier row have alike (code, tax id, branch, name, address,
// post code, telephone and fax), for entries with the matching members.
namespace ContactFields {

template <typename Entry>
void read(Entry &e, const QVariantMap &row)
{
    e.code = RegisterStore::text(row, "CUST_NO");
    e.card = RegisterStore::text(row, "CUST_CARD");
    e.attn = RegisterStore::text(row, "CUST_ATTN");
    e.name = RegisterStore::text(row, "CUST_NAME");
    e.add1 = RegisterStore::text(row, "CUST_ADD1");
    e.add2 = RegisterStore::text(row, "CUST_ADD2");
    e.add4 = RegisterStore::text(row, "CUST_ADD4");
    e.zip = RegisterStore::text(row, "CUST_ZIP");
    e.tel = RegisterStore::text(row, "CUST_TEL");
    e.fax = RegisterStore::text(row, "CUST_FAX");
}

// The shared columns, in table order, for an insert or update.
template <typename Entry>
RegisterStore::Columns columns(const Entry &e)
{
    auto col = [](const char *name, const QVariant &v) { return qMakePair(QString::fromLatin1(name), v); };
    return {
        col("cust_no", e.code),   col("cust_card", e.card), col("cust_attn", e.attn), col("cust_name", e.name),
        col("cust_add1", e.add1), col("cust_add2", e.add2), col("cust_add4", e.add4), col("cust_zip", e.zip),
        col("cust_tel", e.tel),   col("cust_fax", e.fax),
    };
}

} // namespace ContactFields
