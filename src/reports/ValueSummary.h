#pragma once

#include "core/Money.h"

#include <QDate>
#include <QString>

class Database;

// Value sold against value bought over a date range, for one office or all: the net totals of
// the sale headers and of the receipt headers, each rounded to two places before it is added.
// Every sale header of the range counts, bills still open at the counter included (their lines
// have already left stock), and the credit notes of the range with their negative totals.
// Reads only.
class ValueSummary
{
public:
    struct Query
    {
        QDate from;
        QDate to;
        QString office; // empty: every office
    };

    struct Result
    {
        Money sales;
        Money purchases;
        Money difference;
        int salesDocuments = 0;
        int purchaseDocuments = 0;
    };

    explicit ValueSummary(Database &db)
        : m_db(db)
    { }

    Result run(const Query &q);

private:
    Database &m_db;
};
