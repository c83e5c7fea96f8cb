#include "core/SchemaUpkeep.h"

#include "core/Database.h"
#include "core/Schema.h"
#include "core/SqlDialect.h"

#include <QRegularExpression>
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

// Tables added after shops were delivered, newest last; their statements come from the table
// script.
constexpr const char *kAddedTables[] = {"lot_cost", "stock_take", "stock_take1", "stock_take_base"};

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

bool addTable(Database &db, const QString &table)
{
    // Asked of the catalogue: a failed probe would spoil a transaction the caller has open.
    if (db.hasTable(table))
        return false;
    const QRegularExpression statement(QStringLiteral("CREATE TABLE %1 \\((?:[^;])*?\\n\\);").arg(table));
    const QRegularExpressionMatch m = statement.match(Schema::tablesScript());
    if (!m.hasMatch())
        return false;
    QString ddl = db.dialect().tablesDdl(m.captured(0));
    ddl.truncate(ddl.indexOf(QLatin1String("\n);")) + 3); // the table alone, not what the engine adds after it
    db.execScript(ddl);
    return true;
}

int addMissingTables(Database &db)
{
    int added = 0;
    // Only a shop's database gets them: an empty one (being installed, or the target of a
    // migration) gets every table from the script.
    if (!runs(db, QStringLiteral("SELECT * FROM tanisys WHERE 1 = 0")))
        return 0;
    for (const char *name : kAddedTables) {
        if (addTable(db, QLatin1String(name)))
            ++added;
    }
    return added;
}

int addMissingColumns(Database &db)
{
    int added = addMissingTables(db);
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
