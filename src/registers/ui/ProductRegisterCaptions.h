#pragma once

#include <QString>

// The captions of the product register's fields, by caption key ("code", "name", "sell1" ...),
// in the screen language; empty for an unknown key.
namespace ProductRegisterCaptions {

QString field(const QString &key);

} // namespace ProductRegisterCaptions
