#pragma once

#include <QString>
#include <optional>

// The counter's own number that its abbreviated tax invoices print ("POS ID"): a setting of
// the workstation, not of the shop, kept beside the cash-drawer port in the program folder as
// the one line of App_PosId.txt.
namespace PosId {

constexpr int MaxLength = 20;

// The stored POS ID; empty when the file is missing or empty.
QString read();

// The POS ID as it is kept: trimmed, up to MaxLength letters, digits, '-' and '/'; an empty text
// is allowed (no POS ID). No value for anything else.
std::optional<QString> checked(const QString &typed);

// Replaces the file with the one line `posId` (already checked). False, with the reason, when
// the file cannot be written.
bool write(const QString &posId, QString *error = nullptr);

} // namespace PosId
