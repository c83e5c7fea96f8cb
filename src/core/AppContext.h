#pragma once

#include <QString>

// The one process-wide record that start-up fills and every window reads.
struct AppContext
{
    // Paths read from the two path files.
    QString libraryPath;
    QString databasePath;

    QString databaseKind = QStringLiteral("3"); // always SQLite
    QString charSet = QStringLiteral("ISO 10646");
    double vatRate = 7.0;
    QString officeNo = QStringLiteral("000");

    // Logged-in user (set by login and logout).
    int userType = 1; // 1 administrator, 2 other user, 0 none
    QString loginName;
    QString staffNo;
    QString staffName;
    // Salesperson currently selling.
    QString salesNo;
    QString salesName;

    // From the settings row.
    QString shopName;
    QString shopPhone;
    QString screenLanguage = QStringLiteral("0");
    QString billLanguage = QStringLiteral("0");
    QString haveVat;
    QString typeVat;

    // Set by the menu just before a document window opens: 1 sale with flat-rate tax, 2 sale
    // with VAT, 3 purchase with flat-rate tax, 4 purchase with VAT.
    int documentMode = 0;

    // Report selectors set by the report menu items.
    int productWindowMode = 0; // product register mode (1 from the menu)
    int bestListSelector = -1; // 0 most bought, 1 best sold
    QString serialListSelector; // "0" purchases, "1" sales (listing by S/N)
    int vatReportSelector = -1; // 0 input VAT, 1 output VAT
    QString salesListSelector; // "1" sales listing

    // Window-open flags of the three document windows.
    bool salesDocumentOpen = false;
    bool quickPosOpen = false;
    bool stockInOpen = false;

    static AppContext &instance();
    // Puts every field back to its start value (used by tests).
    static void reset();
};
