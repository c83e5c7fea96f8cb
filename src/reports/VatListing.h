#pragma once

#include "core/Money.h"
#include "rows/ReportRows.h"

#include <QString>
#include <QStringList>

class Database;

// The output-VAT (sales with VAT) or input-VAT (receipts with VAT) documents of one calendar
// month, one row per document, with the value and VAT rounded to two places and summed. A
// document whose customer or supplier is missing from the register is listed with the name and
// tax id written on the document itself. Reads only.
class VatListing
{
public:
    enum class Mode { Input = 0, Output = 1 };

    struct Query
    {
        QString month; // "7", "07" … as typed or chosen
        QString year; // "2026"
        QString branch; // empty, "ทั้งหมด" or "All": every branch
    };

    enum class Outcome { Listed, BadMonth, BadYear };

    struct Result
    {
        Outcome outcome = Outcome::Listed;
        ReportRows rows;
        Money valueSum; // Σ value rounded to two places
        Money vatSum; // Σ VAT rounded to two places
        Money grandTotal;
    };

    VatListing(Database &db, Mode mode);

    Result run(const Query &q);
    Mode mode() const { return m_mode; }

    // The branches of the listed kind's header table (receipts for input VAT), ascending.
    QStringList branches();
    // "07" for "7", "12" for "12"; empty when the text is no month 1 to 12.
    static QString monthKey(const QString &typed);
    static QString message(Outcome o);
    static QStringList fields();

private:
    Database &m_db;
    Mode m_mode;
};
