#include "core/SchemaUpkeep.h"

#include "core/Database.h"

#include <QSqlRecord>

namespace SchemaUpkeep {

namespace {

struct AddedColumn {
    const char *table;
    const char *column;
    const char *type;
};

// Newest last. The installer's table script holds them too.
constexpr AddedColumn kAdded[] = {
    {"tanisys", "PROMPTPAY_ID", "VARCHAR(20)"}, // the shop's PromptPay ID for payment QR codes
};

} // namespace

int addMissingColumns(Database &db)
{
    int added = 0;
    for (const AddedColumn &c : kAdded) {
        const QSqlRecord record = db.handle().record(QLatin1String(c.table));
        if (record.isEmpty() || record.contains(QLatin1String(c.column)))
            continue;
        db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                    .arg(QLatin1String(c.table), QLatin1String(c.column), QLatin1String(c.type)));
        ++added;
    }
    return added;
}

} // namespace SchemaUpkeep
