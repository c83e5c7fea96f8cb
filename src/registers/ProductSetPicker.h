#pragma once

#include "core/Money.h"

#include <QString>
#include <QStringList>

class Database;

// What the set picker needs from the sales document it adds a set to. The sales-document
// window implements it; tests use a plain record.
class SetPickerDocument
{
public:
    virtual ~SetPickerDocument() = default;
    // The stored document number (its header row exists in invoice).
    virtual QString documentNumber() const = 0;
    // 1 sale with flat-rate tax, 2 sale with VAT.
    virtual int documentKind() const = 0;
    // The customer the lines are written for; empty takes the header's customer.
    virtual QString customerCode() const = 0;
    // The picker rewrote the document's lines and header totals: read them again and show them.
    virtual void reloadAfterSet() = 0;
};

// One line's amounts as a sales document computes them.
struct SalesLineAmounts
{
    Money price; // quantity × unit price less the line discount
    Money tax;
    Money total;
};

// The set picker: adds every line of a product set to the current sales document in one
// transaction.
class ProductSetPicker
{
public:
    explicit ProductSetPicker(Database &db);

    // Every set code in code order. Throws DbError.
    QStringList setCodes();

    // The amount, VAT and total of a sales-document line: the sales document's line formula
    // (kind 1: no VAT; kind 2: VAT added to prices without it, or taken out of prices that
    // include it, per typeVat).
    static SalesLineAmounts lineAmounts(int kind, const QString &typeVat, Money quantity, Money unitPrice,
                                        Money discountPercent, Money taxRate);

    struct Outcome
    {
        enum class Status {
            Added,
            NoDocument, // no stored header under the document number
            EmptySet, // the set has no lines
            Short, // proNo's quantity on hand (of the lot written to) is below the set's sum of it
            TooLarge, // a line's amount or the document's total would leave AmountLimit
            Failed, // the database refused; rolled back
        };
        Status status = Status::Added;
        QString proNo;
        Money available;
        int lines = 0;
        bool busy = false;
        QString error;
    };

    // In one transaction: sums the set's quantities per stock-tracked product and checks each
    // sum against the product's on-hand quantity of its default lot (the lot the lines are
    // written to); writes one invoice1 line per set line with the header's date and time;
    // rewrites the header totals from all the document's lines. Nothing is written on failure.
    Outcome addSet(const QString &setNo, const SetPickerDocument &document);

    static QString shortMessage(const QString &proNo);
    static QString noDocumentMessage();
    static QString failedMessage();

private:
    Database &m_db;
};
