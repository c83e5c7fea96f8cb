/*
 * Copies a shop's tables between a SQLite file and a PostgreSQL database. copy opens the source
 * and creates the target, which is either a file under a temporary .part- name or the server
 * database. It builds the program's tables there, then copies, table by table, the columns both
 * sides share through BatchInsert, which groups rows into multi-row INSERT statements. Row counts
 * are checked for each table before indexes and key sequences are set and the target commits. A
 * new file is renamed into place only on success and removed otherwise.
 */
#include "Migration.h"

#include "Database.h"
#include "Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QUuid>

#include <memory>

namespace Migration {

namespace {

// Rows written per INSERT statement: far fewer round trips to a server.
constexpr int kBatchRows = 100;

// Names are lowered so that source and target columns match whatever case each engine reports.
QStringList columnsOf(Database &db, const QString &table)
{
    QStringList out;
    // A query that returns no row still describes its columns, the same way on both engines.
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table));
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        out << rec.fieldName(i).toLower();
    return out;
}

// Collects rows for one table and column list and writes them kBatchRows at a time. The caller
// must call flush after the last add, or the rows still held are never written.
class BatchInsert
{
public:
    BatchInsert(Database &db, const QString &table, const QStringList &columns)
        : m_db(db)
        , m_table(table)
        , m_columns(columns)
    { }

    void add(const QVariantList &row)
    {
        m_rows.append(row);
        if (m_rows.size() == kBatchRows)
            flush();
    }

    void flush()
    {
        if (m_rows.isEmpty())
            return;
        // One "(?,?,…)" group per held row, joined by commas. For example, 3 columns and 100 rows
        // give 100 groups and 300 positional values, bound below in row order.
        const QString one = QLatin1Char('(') + QStringList(m_columns.size(), QStringLiteral("?")).join(QLatin1Char(','))
                            + QLatin1Char(')');
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(m_table, m_columns.join(QLatin1Char(',')))
                            + QStringList(m_rows.size(), one).join(QLatin1Char(','));
        QSqlQuery &q = m_db.cached(sql);
        int i = 0;
        for (const QVariantList &row : std::as_const(m_rows)) {
            for (const QVariant &v : row)
                q.bindValue(i++, v);
        }
        if (!q.exec())
            throw DbError(QStringLiteral("%1: %2").arg(m_table, q.lastError().text()), sql, false);
        m_rows.clear();
    }

private:
    Database &m_db;
    QString m_table;
    QStringList m_columns;
    QList<QVariantList> m_rows;
};

} // namespace

Result copy(const QString &from, const QString &to, const Progress &progress)
{
    Result result;
    const bool toServer = Database::isServerUri(to);
    // QFileInfo::exists follows links, so a link with a missing target reports false; isSymLink
    // catches that case, and nothing is written through the link.
    if (!toServer && (QFileInfo::exists(to) || QFileInfo(to).isSymLink())) {
        result.error = QStringLiteral("%1 already exists; it was left untouched.").arg(to);
        return result;
    }
    if (!Database::isServerUri(from) && !QFileInfo::exists(from)) {
        result.error = QStringLiteral("The database file %1 does not exist.").arg(from);
        return result;
    }

    Database source(from);
    QString error;
    if (!source.open(&error)) {
        result.error = error;
        result.sourceFailure = source.serverFailure();
        return result;
    }
    // A new file is built under a name of its own and renamed into place when complete.
    const QString partial =
        toServer ? QString() : to + QStringLiteral(".part-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    // Held by pointer so it can be destroyed after closing and before the rename or removal at the
    // end.
    auto target = std::make_unique<Database>(toServer ? to : partial);
    if (!target->create(&error)) {
        result.error = error;
        if (!toServer)
            QFile::remove(partial);
        return result;
    }

    try {
        // Checked before any table is created, so a server database that already has tables is
        // left untouched.
        if (!target->tableNames().isEmpty())
            throw DbError(QStringLiteral("The database %1 already has tables; it was left untouched.")
                              .arg(Database::displayName(to)),
                          QString(), false);
        // One consistent snapshot of the source for the whole copy.
        if (source.isServer())
            source.exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
        else
            source.exec(QStringLiteral("BEGIN"));

        Transaction tx(*target);
        // The target's tables come from the program's script in the target's dialect, and only
        // these are copied. Source tables missing from the script are reported as skipped, except
        // SQLite's own.
        target->execScript(target->dialect().tablesDdl(Schema::tablesScript()));
        const QStringList tables = target->tableNames();
        const QStringList sourceTables = source.tableNames();
        for (const QString &t : sourceTables) {
            if (!tables.contains(t) && !t.startsWith(QLatin1String("sqlite_")))
                result.skippedTables << t;
        }

        QList<TableCount> counts;
        qint64 total = 0;
        for (const QString &t : tables) {
            TableCount c;
            c.table = t;
            // A table the source lacks keeps a count of 0 and is passed over in the copy loop.
            if (sourceTables.contains(t))
                c.source = source.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(t)).toLongLong();
            total += c.source;
            counts << c;
        }

        // The row order key: SQLite's rowid on a file, rankha_row on the server (tables with a
        // key of their own carry it in that key column instead).
        const QString serverRow = QStringLiteral("rankha_row");
        qint64 done = 0;
        for (TableCount &c : counts) {
            if (c.source == 0)
                continue;
            const QStringList targetColumns = columnsOf(*target, c.table);
            const QStringList sourceColumns = columnsOf(source, c.table);
            QStringList selectColumns;
            QStringList insertColumns;
            for (const QString &col : targetColumns) {
                // rankha_row is never paired by name here; it is mapped to or from rowid below,
                // according to the two engines.
                if (col == serverRow)
                    continue;
                if (sourceColumns.contains(col)) {
                    selectColumns << col;
                    insertColumns << col;
                }
            }
            // Storage order moves with the row.
            if (targetColumns.contains(serverRow) && !source.isServer()) {
                // File to server: the SQLite rowid fills rankha_row. The following branches turn
                // rankha_row into rowid for server to file, and copy it unchanged for server to
                // server.
                selectColumns << QStringLiteral("rowid");
                insertColumns << serverRow;
            } else if (sourceColumns.contains(serverRow) && !toServer) {
                selectColumns << serverRow;
                insertColumns << QStringLiteral("rowid");
            } else if (sourceColumns.contains(serverRow) && targetColumns.contains(serverRow)) {
                selectColumns << serverRow;
                insertColumns << serverRow;
            }
            BatchInsert insert(*target, c.table, insertColumns);
            QSqlQuery rows =
                source.exec(QStringLiteral("SELECT %1 FROM %2").arg(selectColumns.join(QLatin1Char(',')), c.table));
            const int n = int(selectColumns.size());
            QVariantList row;
            while (rows.next()) {
                row.clear();
                for (int i = 0; i < n; ++i)
                    row << rows.value(i);
                insert.add(row);
                // Progress is reported every 5000 rows (kBatchRows * 50), counted over all tables,
                // and once more at the end with done equal to total.
                if (++done % (kBatchRows * 50) == 0 && progress)
                    progress(done, total);
            }
            insert.flush();
            c.target = target->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(c.table)).toLongLong();
            // A mismatch throws before tx.commit is reached, so the target's transaction is never
            // committed.
            if (c.target != c.source)
                throw DbError(QStringLiteral("Table %1: %2 rows in the source, %3 copied.")
                                  .arg(c.table)
                                  .arg(c.source)
                                  .arg(c.target),
                              QString(), false);
        }
        target->execScript(Schema::indexesScript());
        target->dialect().resetKeySequences(*target);
        tx.commit();
        if (progress)
            progress(total, total);
        result.counts = counts;
        result.ok = true;
    } catch (const DbError &e) {
        result.error = e.message;
    } catch (const std::exception &e) {
        result.error = QString::fromLocal8Bit(e.what());
    }
    // The source's snapshot transaction was begun with a plain exec, so it is ended here by a
    // ROLLBACK on its handle whether or not the copy succeeded.
    if (source.inTransaction() || source.isOpen()) {
        QSqlQuery end(source.handle());
        end.exec(QStringLiteral("ROLLBACK"));
    }
    source.close();
    target->close();
    target.reset();
    if (!toServer) {
        // The rename runs only after both databases are closed. If it fails, the partial file and
        // its SQLite journal are removed as for any other failure.
        if (result.ok && !QFile::rename(partial, to)) {
            result.ok = false;
            result.error = QStringLiteral("Cannot move the new database into place at %1.").arg(to);
        }
        if (!result.ok) {
            QFile::remove(partial);
            QFile::remove(partial + QStringLiteral("-journal"));
        }
    }
    return result;
}

} // namespace Migration
