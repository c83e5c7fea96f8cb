#pragma once

#include "core/Money.h"
#include "pos/QuickPosCustomer.h"
#include "pos/QuickPosLines.h"

#include <QList>
#include <QString>
#include <optional>

class Database;

// A bill taken up again: its header, its lines and its customer.
struct ResumedBill
{
    QString invNo;
    QString invDate;
    QString invTime;
    QString custNo;
    QString custName;
    QString custCre;
    QString dueDate;
    Money sumTotal;
    Money discount; // the header's cash discount (kind 1)
    std::optional<QuickPosCustomer> customer; // none when the customer row is gone
    QList<QuickPosLine> lines;
};

// Putting one open bill aside at the counter and taking it up again. Nothing is written: the
// held bill stays in the database as it is, under its own number, and only its number is kept
// here (in memory, so it is forgotten when the window closes). One bill at most is held.
class HeldBills
{
public:
    bool isHolding() const { return !m_held.isEmpty(); }
    QString heldNumber() const { return m_held; }
    // Hold is offered for a new bill only while no bill is held.
    bool canHold() const { return m_held.isEmpty(); }
    // Remembers `billNo`; false when a bill is already held or no bill is open.
    bool hold(const QString &billNo);
    // Settlement starts: the held number is forgotten.
    void forget() { m_held.clear(); }

    // The held bill as stored now; no value when none is held or its header is gone. The
    // number stays remembered until settlement starts. Throws DbError.
    std::optional<ResumedBill> resume(Database &db) const;

    // Any stored bill by number. Throws DbError.
    static std::optional<ResumedBill> load(Database &db, const QString &billNo);

    // "|| " + number, or empty when nothing is held.
    static QString indicator(const QString &heldNumber);

private:
    QString m_held;
};
