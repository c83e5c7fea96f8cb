#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>
#include <optional>

class Database;

// A product and lot of the original document, as far as a credit note can take it back.
struct CreditableLine
{
    QString proNo;
    QString attrib; // the lot ("" for the no-lot lot)
    QString proName;
    QString unit;
    Money sold; // quantity on the original
    Money credited; // quantity taken back by earlier credit notes
    Money unitValue; // the original's amount per unit (line amount / quantity)
    Money left() const { return sold - credited; }
};

// The sales document or counter bill a credit note refers to.
struct CreditOriginal
{
    QString number;
    QString date;
    QString custNo;
    QString custName;
    QString custCard;
    bool vat = false;
    double taxRate = 0;
    Money total; // the original's line amounts before VAT (a VAT-inside line less its VAT)
    Money creditedValue; // line amounts of earlier credit notes
    QList<CreditableLine> lines;
    Money valueLeft() const { return total - creditedValue; }
};

// One product and lot coming back.
struct CreditReturn
{
    QString proNo;
    QString attrib;
    Money qty;
};

// What the user chose: quantities coming back, or a price reduction (an amount on the basis of
// the original's line amounts), never both; and the reason.
struct CreditRequest
{
    QString original;
    QList<CreditReturn> returns;
    Money priceReduction;
    QString reason;
    QString date; // dd/mm/yyyy
    QString time; // hh:mm:ss
    // The credit note's value was paid back in cash at the counter: its header's CASH holds
    // the (negative) amount paid out, so the day's cash counts it.
    bool paidOutInCash = false;
};

// Credit notes for sales documents and counter bills (kinds 1 and 2 in invoice / invoice1). A
// credit note is a document of its own series: the prefix PREFIX9 (or "CRNT" when that is not
// four characters), the kind digit 9 and a running number, the last one kept in que.QUE_RET_V.
// Its header is an invoice row (REF_BILL the original, REF_ORDER the reason) and its lines are
// invoice1 rows with INV_REF the original and negative quantities and amounts: a returned
// quantity is back in stock in its lot at once (the stock sums take sale lines with their
// sign), and the original's RET_NO names the newest credit note. Header amounts are negative
// too, in the proportion of the credited line amounts to the original's, VAT included.
class CreditNoteSession
{
public:
    explicit CreditNoteSession(Database &db);

    static constexpr char KindDigit = '9';

    // The original with what is left to credit; no value when the number is no sale of kind 1
    // or 2. Throws DbError.
    std::optional<CreditOriginal> load(const QString &original);

    enum class Status {
        Saved,
        NotFound, // no such original (or not a sale of kind 1 or 2)
        NothingCredited, // no quantity and no price reduction
        Mixed, // quantities and a price reduction together
        NotOnOriginal, // a product and lot the original does not hold (`proNo`, `attrib`)
        TooMany, // more than sold less earlier credit notes (`proNo`, `attrib`, `left`)
        TooMuch, // a price reduction above the value left to credit (`left`)
        NoReason,
        SeriesFull,
        Busy, // another workstation holds the lock; nothing written
        Failed, // any other database error (`error`); nothing written
    };
    struct Result
    {
        Status status = Status::Failed;
        QString number;
        QString proNo;
        QString attrib;
        Money left;
        QString error;
        Money paidOut; // the cash paid back (positive) when the request says so
        bool ok() const { return status == Status::Saved; }
    };

    // Checks the request against the original as stored at the moment of saving and writes the
    // credit note, its lines, the original's RET_NO and the series' last number in one
    // transaction.
    Result save(const CreditRequest &request);

    enum class DeleteStatus {
        Deleted,
        NotFound, // no credit note of that number
        Short, // a lot no longer holds the units the credit note took back (`proNo`, `attrib`, `left`)
        Busy, // another workstation holds the lock; nothing written
        Failed, // any other database error (`error`); nothing written
    };
    struct DeleteResult
    {
        DeleteStatus status = DeleteStatus::Failed;
        QString proNo;
        QString attrib;
        Money left; // what the lot holds
        QString error;
        bool ok() const { return status == DeleteStatus::Deleted; }
    };

    // Deletes a credit note in one transaction: refused while a lot its returned units went
    // back into holds fewer of them than that (they were sold again); otherwise its lines and
    // header go, which takes those units out of their lots again, the original's RET_NO names
    // the newest credit note still referring to it (empty when none does), and the series'
    // last number in que is rebuilt from the credit notes stored.
    DeleteResult deleteCreditNote(const QString &number);
    // The newest credit note of the original (its RET_NO), or empty. Throws DbError.
    QString newestFor(const QString &original);

    // The confirmation asked before a delete, and the outcome, in the screen language.
    static QString deleteQuestion(const QString &number);
    static QString message(const DeleteResult &result);

    // The series head: PREFIX9 (or "CRNT") and the kind digit.
    static QString seriesHead(Database &db);
    // The short list of reasons offered wherever a credit note is written, in the screen language.
    static QStringList reasons();
    // The message of an outcome in the screen language.
    static QString message(const Result &result);

private:
    Database &m_db;
};
