/*
 * Implements the counter's pricing: the unit price of a line being entered, the per-line price,
 * tax and total, and the repricing of a mixed-sale group after a line is added or removed.
 * PriceProduct::columns() and the fromQuery() reader agree on one fixed column order, so product
 * rows can be read out of any SELECT. RepriceMixGroup() reads the bill's lines joined with their
 * products, asks groupUnitPrices() for new prices, rewrites the repriced lines with LineAmounts(),
 * then recomputes and writes the header totals through BillTotals, all inside one transaction.
 */
#include "Pricing.h"

#include "core/SqlStatement.h"

#include "core/Database.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const Money hundred = Money::fromUnits(100 * Money::Scale);

// A NULL column reads as zero Money.
Money moneyOf(const QVariant &v)
{
    return v.isNull() ? Money() : Money::fromDouble(v.toDouble());
}

// The price of the highest level whose threshold `quantity` reaches; level 1 when none does.
Money levelPrice(const std::array<Money, 5> &prices, const std::array<Money, 5> &thresholds, Money quantity)
{
    // Scans from level 5 down so the first threshold reached is the highest; thresholds {1, 10,
    // 20, 50, 100} with quantity 25 give prices[2], while quantity 0.5 reaches none and gives
    // prices[0].
    for (int level = 4; level >= 0; --level) {
        if (quantity >= thresholds[level])
            return prices[level];
    }
    return prices[0];
}

} // namespace

QString PriceProduct::columns(const QString &alias)
{
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    // Seventeen columns in the order readPriceProduct() consumes them: code, five prices, five
    // thresholds, three mix prices, type_price, pro_mix, tax_rate. Changing one list without the
    // other shifts every later field.
    QStringList names{QStringLiteral("pro_no"),     QStringLiteral("pro_sprice"), QStringLiteral("pro_sp2"),
                      QStringLiteral("pro_sp3"),    QStringLiteral("pro_sp4"),    QStringLiteral("pro_sp5"),
                      QStringLiteral("scale1"),     QStringLiteral("scale2"),     QStringLiteral("scale3"),
                      QStringLiteral("scale4"),     QStringLiteral("scale5"),     QStringLiteral("price1_mix"),
                      QStringLiteral("price2_mix"), QStringLiteral("price3_mix"), QStringLiteral("type_price"),
                      QStringLiteral("pro_mix"),    QStringLiteral("tax_rate")};
    for (QString &n : names)
        n.prepend(a);
    return names.join(QStringLiteral(", "));
}

namespace {
// Shared by both fromQuery() overloads; Row needs only value(int).
template <class Row>
PriceProduct readPriceProduct(const Row &q, int first)
{
    PriceProduct p;
    int c = first;
    p.proNo = q.value(c++).toString();
    for (Money &m : p.prices)
        m = moneyOf(q.value(c++));
    for (Money &m : p.scales)
        m = moneyOf(q.value(c++));
    for (Money &m : p.mixPrices)
        m = moneyOf(q.value(c++));
    p.typePrice = q.value(c++).toString();
    p.proMix = q.value(c++).toString();
    p.taxRate = moneyOf(q.value(c++));
    return p;
}
} // namespace

PriceProduct PriceProduct::fromQuery(const QSqlQuery &q, int first)
{
    return readPriceProduct(q, first);
}

PriceProduct PriceProduct::fromQuery(const SqlStatement &q, int first)
{
    return readPriceProduct(q, first);
}

std::optional<PriceProduct> PriceProduct::load(Database &db, const QString &proNo)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM product WHERE pro_no = :p LIMIT 1").arg(columns()),
                          {{QStringLiteral("p"), proNo}});
    if (!q.next())
        return std::nullopt;
    return fromQuery(q, 0);
}

Money Pricing::EntryUnitPrice(const PriceProduct &product, Money quantity, const QString &grade,
                              const std::array<Money, 5> &shopThresholds)
{
    // type_price "0" ranks the entry quantity against the shop-wide thresholds, not the product's
    // own scale1 ... scale5.
    if (product.typePrice == QLatin1String("0"))
        return levelPrice(product.prices, shopThresholds, quantity);
    if (product.typePrice == QLatin1String("1")) {
        static const QStringList grades{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                        QStringLiteral("D"), QStringLiteral("E")};
        // Example: grade "B" is index 1 and gives prices[1]; "b", "" or "F" are not found and fall
        // through to prices[0].
        const qsizetype level = grades.indexOf(grade); // exact and case-sensitive
        if (level >= 0)
            return product.prices[level];
    }
    return product.prices[0];
}

Pricing::Amounts Pricing::LineAmounts(Money unitPrice, Money quantity, Money discountPercent, Money taxRate, int kind,
                                      const QString &typeVat)
{
    Amounts a;
    const Money gross = unitPrice * quantity;
    // Unit 107, quantity 1, no discount, rate 7 on a VAT kind: type_vat "0" gives price 107, tax
    // 7.49, total 114.49; type_vat "1" gives price 107, tax 107 − 100 = 7, total 107.
    a.price = gross - gross * (discountPercent / hundred);
    if (BillTotals::isVatKind(kind) && typeVat == QLatin1String("0")) {
        a.tax = a.price * taxRate / hundred;
        a.total = a.price + a.tax;
    } else if (BillTotals::isVatKind(kind) && typeVat == QLatin1String("1")) {
        a.tax = a.price - a.price / ((taxRate + hundred) / hundred);
        a.total = a.price;
    } else {
        a.tax = Money();
        a.total = a.price;
    }
    return a;
}

std::array<Money, 3> Pricing::groupThresholds(Database &db, const QString &group)
{
    std::array<Money, 3> steps{};
    QSqlQuery q = db.exec(QStringLiteral("SELECT pro_qty1, pro_qty2, pro_qty3 FROM scale_mix"
                                         " WHERE pro_mix = :g ORDER BY auto LIMIT 1"),
                          {{QStringLiteral("g"), group}});
    // Only the first scale_mix row by AUTO is used; without one the steps stay 0, so in
    // groupUnitPrices() any group quantity of 0 or more counts as mixed.
    if (q.next()) {
        for (int i = 0; i < 3; ++i)
            steps[i] = moneyOf(q.value(i));
    }
    return steps;
}

QHash<qint64, Money> Pricing::groupUnitPrices(const QList<PricedLine> &billLines, const QString &group,
                                              const std::array<Money, 3> &steps,
                                              const std::function<const PriceProduct *(const QString &)> &product)
{
    Money groupQuantity;
    QHash<QString, Money> wholePieces;
    // One pass sums the group's quantity Q and, for every product code on the bill whatever its
    // group, its whole pieces, each line rounded half to even (2.5 gives 2, 3.5 gives 4).
    for (const PricedLine &l : billLines) {
        if (l.proMix == group)
            groupQuantity += l.proQty;
        wholePieces[l.proNo] += l.proQty.roundWholeHalfEven();
    }
    const bool mixed = steps[0] <= groupQuantity;

    QHash<qint64, Money> prices;
    for (const PricedLine &l : billLines) {
        if (l.proMix != group)
            continue;
        const PriceProduct *p = product(l.proNo);
        if (!p) {
            prices.insert(l.lineAuto, l.unitPrice);
            continue;
        }
        if (mixed) {
            // Steps {10, 20, 30}: Q = 12 picks price1_mix, Q = 25 price2_mix, Q = 30 price3_mix.
            const int step = steps[2] <= groupQuantity ? 2 : steps[1] <= groupQuantity ? 1 : 0;
            prices.insert(l.lineAuto, p->mixPrices[step]);
        } else {
            // Below the first step each line is priced by its product's own thresholds against the
            // whole pieces of that product on the bill, so two lines of 3 of the same code count
            // as 6.
            prices.insert(l.lineAuto, levelPrice(p->prices, p->scales, wholePieces.value(l.proNo)));
        }
    }
    return prices;
}

RepriceOutcome Pricing::RepriceMixGroup(Database &db, const RepriceContext &context, const QString &billNo,
                                        const QString &group)
{
    RepriceOutcome outcome;
    // Returns NotApplicable before touching the database.
    if (context.autoMix != QLatin1String("1") || group.isEmpty())
        return outcome;
    const QString lines = BillTotals::lineTable(context.kind);
    if (lines.isEmpty()) {
        outcome.status = RepriceOutcome::Status::Failed;
        outcome.error = QStringLiteral("unknown document kind %1").arg(context.kind);
        return outcome;
    }
    // A DbError or any other std::exception thrown before commit() lands in the handlers below,
    // which report Failed with the message and empty totals; the transaction is then not
    // committed.
    try {
        Transaction transaction(db);
        const std::array<Money, 3> steps = groupThresholds(db, group);

        struct Stored
        {
            PricedLine line;
            QVariant proQty, discount, sPrice, taxRate; // written back exactly as read
        };
        QList<Stored> stored;
        QHash<QString, PriceProduct> products;
        QSet<qint64> seen;
        // The LEFT JOIN keeps lines whose product row is absent; for them p.pro_no in column 8 is
        // NULL, and the product columns start at column 9.
        QSqlQuery q = db.exec(QStringLiteral("SELECT l.auto, l.pro_no, l.pro_mix, l.pro_qty, l.unit_price,"
                                             " l.discount, l.s_price, l.tax_rate, p.pro_no, %1"
                                             " FROM %2 l LEFT JOIN product p ON p.pro_no = l.pro_no"
                                             " WHERE l.inv_no = :b ORDER BY l.auto")
                                  .arg(PriceProduct::columns(QStringLiteral("p")), lines),
                              {{QStringLiteral("b"), billNo}});
        while (q.next()) {
            const qint64 lineAuto = q.value(0).toLongLong();
            // A line AUTO met again, as when one code matches more than one product row, is taken
            // once, with the product of its first row.
            if (seen.contains(lineAuto))
                continue;
            seen.insert(lineAuto);
            Stored s;
            s.line = {lineAuto,
                      q.value(1).toString(),
                      q.value(2).toString(),
                      moneyOf(q.value(3)),
                      moneyOf(q.value(4)),
                      moneyOf(q.value(5)),
                      moneyOf(q.value(7))};
            s.proQty = q.value(3);
            s.discount = q.value(5);
            s.sPrice = q.value(6);
            s.taxRate = q.value(7);
            if (!q.value(8).isNull() && !products.contains(s.line.proNo))
                products.insert(s.line.proNo, PriceProduct::fromQuery(q, 9));
            stored.append(s);
        }
        // Ends the SELECT's result before the prepared UPDATE runs on the same connection.
        q.finish();

        QList<PricedLine> billLines;
        billLines.reserve(stored.size());
        for (const Stored &s : stored)
            billLines.append(s.line);
        const QHash<qint64, Money> prices =
            groupUnitPrices(billLines, group, steps, [&products](const QString &code) -> const PriceProduct * {
                auto it = products.constFind(code);
                return it == products.constEnd() ? nullptr : &it.value();
            });

        QSqlQuery update(db.handle());
        const QString updateSql = QStringLiteral("UPDATE %1 SET pro_qty = ?, unit_price = ?, discount = ?, price = ?,"
                                                 " s_price = ?, tax_rate = ?, tax = ?, total = ? WHERE auto = ?")
                                      .arg(lines);
        if (!update.prepare(updateSql))
            throw DbError(update.lastError().text(), updateSql, false);
        QList<BillTotalsLine> totalsLines;
        totalsLines.reserve(stored.size());
        // Only lines with a new price are written, but every line, changed or not, goes into the
        // totals so the header covers the whole bill.
        for (Stored &s : stored) {
            auto it = prices.constFind(s.line.lineAuto);
            if (it != prices.constEnd()) {
                s.line.unitPrice = it.value();
                const Amounts a = LineAmounts(s.line.unitPrice, s.line.proQty, s.line.discount, s.line.taxRate,
                                              context.kind, context.typeVat);
                // Columns that are not repriced are bound back from the stored QVariants, keeping
                // NULLs and exact values; the positions follow the ? order of updateSql.
                const QVariantList values{s.proQty,         s.line.unitPrice.toDouble(),
                                          s.discount,       a.price.toDouble(),
                                          s.sPrice,         s.taxRate,
                                          a.tax.toDouble(), a.total.toDouble(),
                                          s.line.lineAuto};
                for (int i = 0; i < values.size(); ++i)
                    update.bindValue(i, values.at(i));
                if (!update.exec())
                    throw DbError(update.lastError().text(), updateSql, false);
            }
            totalsLines.append({s.line.proQty, s.line.unitPrice, s.line.discount, s.line.taxRate});
        }
        update.finish();

        // Totals are recomputed, with BillTotals' two-place rounding, from the lines as now
        // written, and the header is updated in the same transaction before commit().
        outcome.totals = BillTotals::compute(totalsLines, context.kind, context.typeVat, context.cashDiscount,
                                             context.previousDiscount);
        outcome.totals.writeHeader(db, context.kind, billNo);
        transaction.commit();
        outcome.status = RepriceOutcome::Status::Repriced;
    } catch (const DbError &e) {
        outcome.status = RepriceOutcome::Status::Failed;
        outcome.error = e.message;
        outcome.totals = BillTotals();
    } catch (const std::exception &e) {
        outcome.status = RepriceOutcome::Status::Failed;
        outcome.error = QString::fromUtf8(e.what());
        outcome.totals = BillTotals();
    }
    return outcome;
}

QString Pricing::lastLineGroup(Database &db, int kind, const QString &billNo)
{
    const QString lines = BillTotals::lineTable(kind);
    if (lines.isEmpty())
        return QString();
    // An empty result becomes the empty group, for which RepriceMixGroup() does nothing.
    return db
        .scalar(QStringLiteral("SELECT pro_mix FROM %1 WHERE inv_no = :b ORDER BY auto DESC LIMIT 1").arg(lines),
                {{QStringLiteral("b"), billNo}})
        .toString();
}

QString Pricing::failedMessage()
{
    return QStringLiteral("ไม่สามารถบันทึกข้อมูลได้ได้ ข้อมูลถูกยกเลิก...  ต้องทำรายการนี้ใหม่อีกครั้ง ... ");
}
