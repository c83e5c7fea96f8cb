#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// A count of the goods on the shelves (a stock take) and its approval.
//
// A count is a header in stock_take (number "STTK0" + six digits, date and time it began, state
// "O" open or "A" approved, who began it and where) and lines in stock_take1 (product, lot,
// counted quantity, who counted and on which workstation). Each entry is a line of its own;
// lines of one product and lot add up, so several workstations can count into one open count
// and a count can be left and continued later.
//
// When a count begins, the stock of every product and lot (posted receipt lines − posted sale
// lines, with the keyed quantity pro_total on the product's default lot, as StockModel::onHand
// sums it) is written to stock_take_base in the same transaction: the on-hand figure a counted
// line is compared with is the stock at that moment, whatever is sold, received, edited or
// back-dated afterwards.
//
// Approval posts, in one transaction, the difference of every counted product and lot as line
// rows every stock figure already reads: a surplus as receipt lines (order0 / order1, posted 2),
// a shortage as sale lines (invoice / invoice1, posted 1). Both are adjustment documents of
// their own series ("STAJ0" + six digits; kind digit 0, which no sales, purchase or VAT
// listing counts), dated when the count began, with the reason "stock take <count number>" and
// valued at the lot's cost (LotCost). Stock after approval is then the counted quantity less
// what moved since the count began. Products and lots that were not counted are not touched.
class StockTake
{
public:
    explicit StockTake(Database &db);

    static constexpr char KindDigit = '0';
    static QString countHead() { return QStringLiteral("STTK0"); }
    static QString adjustmentHead() { return QStringLiteral("STAJ0"); }
    // True when an order0/invoice document number is a stock-take adjustment.
    static bool isAdjustment(const QString &invNo);

    struct Count
    {
        QString number;
        QString date; // dd/mm/yyyy
        QString time; // hh:mm:ss
        bool approved = false;
        QString staff;
        QString workstation;
        QString surplusNo; // adjustment documents written by the approval (empty when none)
        QString shortageNo;
    };

    struct Difference
    {
        QString proNo;
        QString proName;
        QString lot;
        QString unit;
        Money onHand; // at the moment the count began
        Money counted;
        Money difference() const { return counted - onHand; }
        Money unitCost;
        Money value() const { return (difference() * unitCost).round2(); }
    };
    struct Differences
    {
        QList<Difference> rows; // by product code and lot
        Money onHand;
        Money counted;
        Money difference;
        Money value;
    };

    // A product found by a scanned or typed code, as the counter finds it (a scale label gives
    // its product and, for a weight label, the weight).
    struct Found
    {
        bool found = false;
        QString message; // why not, in the screen language
        QString proNo;
        QString proName;
        QString unit;
        QString defaultLot;
        QStringList lots; // lots to choose from; more than one or a named one: a lot product
        Money labelQuantity; // zero unless a weight label gave it
        bool lotProduct() const { return lots.size() > 1 || (lots.size() == 1 && !lots.first().isEmpty()); }
    };
    Found find(const QString &scanned);

    enum class Status {
        Done,
        NotFound, // no such count
        Approved, // the count is approved: nothing can change it
        NoLines, // approval of a count without lines
        NoProduct, // the line's product does not exist
        Negative, // the entry would leave the product and lot below zero
        SeriesFull,
        Busy, // another workstation holds the lock; nothing written
        Failed, // any other database error (`error`); nothing written
    };
    struct Result
    {
        Status status = Status::Failed;
        QString number; // the count begun, or the count approved
        QString error;
        bool ok() const { return status == Status::Done; }
    };

    // Begins a count at `date` / `time` and writes the stock of that moment.
    Result begin(const QString &staff, const QString &workstation, const QString &date, const QString &time);
    // Adds one counted entry (refused on an approved count).
    Result addLine(const QString &number, const QString &proNo, const QString &lot, Money quantity,
                   const QString &staff, const QString &workstation, const QString &date, const QString &time);
    // Posts the differences and marks the count approved, all or nothing.
    Result approve(const QString &number, const QString &staff, const QString &date, const QString &time);

    // The count, or an empty number when there is none.
    Count load(const QString &number);
    // Every count, newest first (open ones only when openOnly).
    QList<Count> counts(bool openOnly = false);
    // Per counted product and lot: on hand at the start, counted, difference and its value.
    Differences differences(const QString &number);
    // The cost of one unit of a product and lot: lot_cost (a named lot's cost, the mean of the
    // no-lot lines), else the product's buying price. Fixed point.
    Money unitCost(const QString &proNo, const QString &lot);
    // On hand × unit cost of a product and lot now (posted lines, keyed quantity on the default
    // lot), rounded to two places.
    Money stockValue(const QString &proNo, const QString &lot);

    // The message of an outcome in the screen language (empty for Done).
    static QString message(const Result &result);
    // The reason written on the adjustment documents.
    static QString reason(const QString &countNumber);

private:
    Money countedSoFar(const QString &number, const QString &proNo, const QString &lot);
    Database &m_db;
};
