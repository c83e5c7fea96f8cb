#pragma once

#include "core/Money.h"
#include "sales/CreditNoteSession.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// One bill of the day as the return page lists it.
struct CounterDayBill
{
    QString number;
    QString time;
    QString customer;
    Money net;
};

// Goods coming back over the counter: a paid counter bill (kind 1 or 2, with its cash taken)
// is found by its number or among the day's bills, the cashier chooses quantities per product
// and lot (never more than sold less earlier credit notes) and a reason, and the credit note
// is written by CreditNoteSession in one transaction with the cash paid back on its header.
class CounterReturn
{
public:
    explicit CounterReturn(Database &db);

    // Taking goods back needs the credit-note right AC10 of the logged-in user.
    static constexpr int Right = 10;
    static bool allowed(Database &db);
    static QString noRightMessage();

    enum class LoadStatus { Loaded, NotFound, NotPaid, NothingLeft };
    struct Loaded
    {
        LoadStatus status = LoadStatus::NotFound;
        std::optional<CreditOriginal> bill;
        Money net; // the bill's net, VAT included: what its customer paid
    };
    // The bill with what can still come back. Throws DbError.
    Loaded load(const QString &billNo);
    static QString loadMessage(LoadStatus status, const QString &billNo);

    // The value of the goods chosen (one quantity per line of the bill) and the cash that goes
    // back for them: the bill's net in the proportion of their value to the bill's lines.
    static Money goodsValue(const CreditOriginal &bill, const QList<Money> &quantities);
    static Money refund(const CreditOriginal &bill, Money net, const QList<Money> &quantities);

    // The paid counter bills of one day (both kinds), by number. Throws DbError.
    QList<CounterDayBill> dayBills(const QDate &day);

    // Returns `quantities` (one per line of the loaded bill, in its order) for `reason`.
    struct Outcome
    {
        CreditNoteSession::Result result;
        Money paidOut; // cash given back
        bool ok() const { return result.ok(); }
        QString message() const { return CreditNoteSession::message(result); }
    };
    Outcome save(const CreditOriginal &bill, const QList<Money> &quantities, const QString &reason,
                 const QDateTime &now);
    // What save() would refuse before it writes anything (no quantity, no reason), so the
    // counter can say so before it asks about the cash; Saved when there is nothing to refuse.
    static CreditNoteSession::Status check(const QList<Money> &quantities, const QString &reason);

    // The cash the counter holds for a day: what its paid bills took, less what returns paid
    // back. Throws DbError.
    static Money cashOfDay(Database &db, const QDate &day);

    // Reasons offered in the list (screen language); any other text may be typed.
    static QStringList reasons();

private:
    Database &m_db;
};
