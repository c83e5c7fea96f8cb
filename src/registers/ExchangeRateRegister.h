#pragma once

#include <QString>
#include <optional>

class Database;

// The rules of the exchange-rate register (table `money_ext`): the delivered rows, keyed by
// MON_TYPE, are only edited. MON_LOCAL is how many units of one currency one unit of the
// other is worth; the key fixes which way round.
namespace ExchangeRateRegister {

struct Direction
{
    QString from; // the currency of which one unit is priced ("USD")
    QString to; // the currency the rate is counted in ("THB")
};

// "1": one baht in kip; "2": one US dollar in kip; "3": one US dollar in baht.
std::optional<Direction> direction(const QString &monType);
// "1 USD = 34.00 THB"; "1 USD = … THB" without a rate; empty for an unknown key.
QString directionText(const QString &monType, std::optional<double> rate = std::nullopt);
// The highest rate the register keeps (a dollar is some tens of thousands of kip).
constexpr double HighestRate = 1000000;
// A rate typed as text: a number above 0 and at most HighestRate, or none (never NaN or an
// infinity, which would leave the counter with no amount due in that currency).
std::optional<double> rate(const QString &text);

struct SaveOutcome
{
    enum class Status { Saved, Incomplete, BadRate, Gone, Failed };
    Status status = Status::Saved;
    bool busy = false;
    QString error;
};

// Updates the name and rate of the row with this key in one transaction.
SaveOutcome save(Database &db, const QString &monType, const QString &name, const QString &rateText);

QString incompleteMessage();
QString badRateMessage();
QString saveFailedMessage();

} // namespace ExchangeRateRegister
