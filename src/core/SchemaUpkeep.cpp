#include "core/SchemaUpkeep.h"

#include "core/Database.h"

#include <QSqlQuery>

namespace SchemaUpkeep {

namespace {

struct AddedColumn
{
    const char *table;
    const char *column;
    const char *type;
};

// Newest last. The installer's table script holds them too.
constexpr AddedColumn kAdded[] = {
    {"tanisys", "PROMPTPAY_ID", "VARCHAR(20)"}, // the shop's PromptPay ID for payment QR codes
    {"invoice", "PRN_COUNT", "INTEGER"}, // how often a sales document was printed: a reprint is a copy
    {"tanisys", "SCALE_LABELS", "VARCHAR(255)"}, // the rules of scale labels (ScaleLabel::format)
};

// True when the statement runs; a failed probe leaves nothing behind on either engine (no
// transaction is open while a database is being opened).
bool runs(Database &db, const QString &sql)
{
    QSqlQuery q(db.handle());
    return q.exec(sql);
}

} // namespace

bool hasColumn(Database &db, const QString &table, const QString &column)
{
    return runs(db, QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(column, table));
}

int addMissingColumns(Database &db)
{
    int added = 0;
    for (const AddedColumn &c : kAdded) {
        const QString table = QLatin1String(c.table);
        if (!runs(db, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table))
            || hasColumn(db, table, QLatin1String(c.column)))
            continue;
        db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                    .arg(QLatin1String(c.table), QLatin1String(c.column), QLatin1String(c.type)));
        ++added;
    }
    return added;
}

} // namespace SchemaUpkeep
