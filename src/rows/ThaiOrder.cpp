/*
 * Orders text with one Thai-locale collator that ignores letter case and is built once, on first
 * use. sortRows reorders a ReportRows by one field, using precomputed sort keys and a stable sort
 * of row indices.
 */
#include "rows/ThaiOrder.h"

#include "rows/ReportRows.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <algorithm>
#include <numeric>
#include <vector>

namespace {

const QCollator &collator()
{
    static const QCollator c = [] {
        QCollator x{QLocale(QLocale::Thai, QLocale::Thailand)};
        x.setCaseSensitivity(Qt::CaseInsensitive);
        return x;
    }();
    return c;
}

} // namespace

namespace ThaiOrder {

int compare(const QString &a, const QString &b)
{
    return collator().compare(a, b);
}

void sortRows(ReportRows &rows, const QString &field)
{
    const int f = rows.field(field);
    if (f < 0 || rows.rowCount() < 2)
        return;
    // One sort key per row, then compare keys: far cheaper than collating pairs.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(rows.rows.size());
    for (const QVariantList &r : rows.rows)
        keys.push_back(collator().sortKey(f < r.size() ? r.at(f).toString() : QString()));
    std::vector<int> order(rows.rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorting indices and then moving each row once keeps every row whole and leaves rows with
    // equal keys in their first order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    QList<QVariantList> sorted;
    sorted.reserve(rows.rows.size());
    for (int i : order)
        sorted << std::move(rows.rows[i]);
    rows.rows = std::move(sorted);
}

} // namespace ThaiOrder
