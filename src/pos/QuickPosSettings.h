#pragma once

#include <QString>
#include <array>

class Database;

// The settings row as the quick counter reads it when it opens. Texts are kept as stored;
// flags are compared exactly ("0", "1" ...).
struct QuickPosSettings
{
    QString ofName; // shop name, trimmed
    QString ofAdd1;
    QString ofAdd2;
    std::array<QString, 4> prefixes; // prefix1 ... prefix4
    std::array<QString, 5> lines; // line1 ... line5
    QString view1; // "0" preview the slip after asking, "1" print it at once, other: no slip
    QString haveVat; // "1": the shop is VAT-registered
    QString typeVat; // "0" tax added on top, "1" tax included
    QString autoMix; // "1" mixed-sale repricing on
    QString posPass; // not "0": the salesperson is asked before every bill
    QString touch; // "1": entry boxes open the on-screen keypad
    QString appPath;
    QString comPort;
    QString langque = QStringLiteral("0"); // screen language "0" Thai, "1" English, "2" Lao
    QString langBill = QStringLiteral("0"); // bill language; "2" (Lao) makes kip the shop's currency
    QString posChkStk = QStringLiteral("1"); // "0": the counter does not check stock

    // The first settings row (by OF_ID). Throws DbError.
    static QuickPosSettings load(Database &db);

    // The kind the window works in: a request for kind 1 becomes kind 2 in a VAT-registered
    // shop; a request for kind 2 always stays 2. Anything but 2 counts as a request for 1.
    int kindFor(int requested) const;

    // True when the counter refuses sales beyond the stock on hand.
    bool checksStock() const { return posChkStk != QLatin1String("0"); }
};
