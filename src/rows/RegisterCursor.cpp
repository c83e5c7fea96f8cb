/*
 * A cursor over a table's rows in code order. reload caches the row ids and codes in two parallel
 * lists, and m_pos indexes both. row() reads the full current row again by row id and drops
 * left-out columns. moveTo and locate change only the position.
 */
#include "rows/RegisterCursor.h"

#include "core/Database.h"

#include <QSqlRecord>

RegisterCursor::RegisterCursor(Database &db, const QString &table, const QString &codeColumn)
    : m_db(db)
    , m_table(table)
    , m_codeColumn(codeColumn)
{ }

void RegisterCursor::reload()
{
    m_codes.clear();
    m_rowIds.clear();
    QSqlQuery q = m_db.exec(
        QStringLiteral("SELECT %3, %1 FROM %2 ORDER BY %1").arg(m_codeColumn, m_table, m_db.dialect().rowIdColumn()));
    while (q.next()) {
        m_rowIds.append(q.value(0).toLongLong());
        m_codes.append(q.value(1).toString());
    }
    q.finish();
    // After a reload, the position is clamped: -1 on an empty table, 0 if none was set, and the
    // last row if it ran past the end. For example, position 7 with 5 codes becomes 4.
    if (m_codes.isEmpty())
        m_pos = -1;
    else if (m_pos < 0)
        m_pos = 0;
    else if (m_pos >= count())
        m_pos = count() - 1;
}

QString RegisterCursor::code() const
{
    return m_pos >= 0 ? m_codes.value(m_pos) : QString();
}

QVariantMap RegisterCursor::row() const
{
    if (m_pos < 0 || m_pos >= count())
        return {};
    // The row is read fresh on every call, keyed by row id, so edits made after the reload show
    // up.
    QVariantMap out = readRow(m_db, m_table, m_rowIds.at(m_pos));
    for (const QString &c : m_leftOut)
        out.remove(c);
    return out;
}

void RegisterCursor::leaveOut(const QStringList &columns)
{
    // Names are upper-cased to match the upper-cased field names that readRow produces.
    m_leftOut.clear();
    for (const QString &c : columns)
        m_leftOut << c.toUpper();
}

QVariantMap RegisterCursor::readRow(Database &db, const QString &table, qint64 rowId)
{
    QVariantMap out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM %1 WHERE %2 = :id").arg(table, db.dialect().rowIdColumn()),
                          {{QStringLiteral(":id"), rowId}});
    if (q.next()) {
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            out.insert(rec.fieldName(i).toUpper(), q.value(i));
    }
    q.finish();
    return out;
}

bool RegisterCursor::moveTo(int index)
{
    // An out-of-range index leaves the position unchanged and reports whether a current row
    // exists.
    if (index < 0 || index >= count())
        return m_pos >= 0;
    m_pos = index;
    return true;
}

int RegisterCursor::indexOf(const QString &code, Qt::CaseSensitivity cs) const
{
    for (int i = 0; i < m_codes.size(); ++i) {
        if (m_codes.at(i).compare(code, cs) == 0)
            return i;
    }
    return -1;
}

bool RegisterCursor::locate(const QString &code, Qt::CaseSensitivity cs)
{
    const int i = indexOf(code, cs);
    // A code that is not found leaves the position where it was.
    if (i < 0)
        return false;
    m_pos = i;
    return true;
}
