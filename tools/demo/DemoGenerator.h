#pragma once

#include <QDate>
#include <QString>
#include <functional>

class Database;

// What a demonstration shop is made of.
struct DemoOptions
{
    int scale = 50; // number of products; about 100 line rows per product
    int years = 3; // sales history ending on endDate
    QDate endDate = QDate::currentDate(); // last day with sales
    quint64 seed = 20240601; // the same seed gives the same shop
};

// What was written.
struct DemoSummary
{
    int products = 0;
    int mixGroups = 0;
    int customers = 0;
    int suppliers = 0;
    int salespersons = 0;
    int receipts = 0;
    qint64 receiptLines = 0;
    int counterBills = 0;
    int officeDocuments = 0;
    qint64 saleLines = 0;
    qint64 refusedLines = 0; // counter entries refused by the stock guard (not written)
};

// Fills a delivered database with a realistic shop: products with Thai and English names
// (stock-tracked or not, some with lots and expiry dates, some in mixed-sale groups, prices by
// quantity or by customer grade), customers with grades, suppliers, salespersons, stock
// receipts and several years of counter and back-office sales.
//
// Every row is what the windows would write: lines are priced with the counter pricing rules
// (entry price, line arithmetic, mixed-group repricing, bill totals), stock-tracked sales pass
// the stock guard against the balance the rows give, lot products sell from their default
// lot, and documents carry consecutive numbers of their series with `que` left at the last
// number issued. Everything is written in one transaction with statements prepared once.
class DemoGenerator
{
public:
    explicit DemoGenerator(Database &db);

    // True when the database already holds a sale header or line.
    static bool holdsSales(Database &db);

    // Progress in percent (0 ... 100); returning false stops the work and rolls it back.
    using Progress = std::function<bool(int percent)>;

    // Throws DbError (database), std::runtime_error (sales already present, stopped) and
    // leaves the database as it was on any failure.
    DemoSummary generate(const DemoOptions &options, const Progress &progress = Progress());

private:
    Database &m_db;
};
