#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class Database;

// The row list of a register and its current row. Only the codes (with their row ids) are held
// in memory, in code order; the current row's columns are read when asked for, so a register
// of many thousands of rows opens at once and no statement stays open between calls (an open
// read would keep other workstations from writing).
//
// Table and column names are fixed by the register that owns the cursor, never user input.
class RegisterCursor
{
public:
    RegisterCursor(Database &db, const QString &table, const QString &codeColumn);

    // Re-reads the list in code order and keeps the current position (clamped to the list).
    void reload();

    int count() const { return int(m_codes.size()); }
    // 0-based position of the current row, -1 when the list is empty.
    int position() const { return m_pos; }
    bool isEmpty() const { return m_codes.isEmpty(); }
    bool atFirst() const { return m_pos <= 0; }
    bool atLast() const { return m_pos >= count() - 1; }

    // The current row's code, empty when there is none.
    QString code() const;
    QString codeAt(int index) const { return m_codes.value(index); }
    const QStringList &codes() const { return m_codes; }
    // Every column of the current row, keyed by upper-case column name; empty when none.
    QVariantMap row() const;
    // Columns row() never gives (a password hash): they are dropped as the row is read.
    void leaveOut(const QStringList &columns);

    // Moving; each returns whether the position is valid afterwards.
    bool moveTo(int index);
    bool first() { return moveTo(0); }
    bool prior() { return moveTo(m_pos - 1 < 0 ? 0 : m_pos - 1); }
    bool next() { return moveTo(m_pos + 1 >= count() ? count() - 1 : m_pos + 1); }
    bool last() { return moveTo(count() - 1); }
    // Makes the first row with this code current. Returns false (position unchanged) when no
    // row has it.
    bool locate(const QString &code, Qt::CaseSensitivity cs = Qt::CaseSensitive);
    int indexOf(const QString &code, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;

    QString table() const { return m_table; }
    QString codeColumn() const { return m_codeColumn; }

    // Reads one row of `table` by row id, keys upper-cased.
    static QVariantMap readRow(Database &db, const QString &table, qint64 rowId);

private:
    Database &m_db;
    QString m_table;
    QString m_codeColumn;
    QStringList m_codes;
    QList<qint64> m_rowIds;
    QStringList m_leftOut;
    int m_pos = -1;
};
