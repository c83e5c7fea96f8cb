#pragma once

#include <QString>

// Salted one-way password hashes in libsodium's Argon2id string form ("$argon2id$v=19$m=...").
// The string carries its own salt and cost settings, so one column holds everything needed to
// check a password later.
namespace PasswordHash {

// A new hash of `password` (fresh random salt, interactive cost limits). Throws
// std::runtime_error when libsodium cannot start or runs out of memory.
QString hash(const QString &password);

// True when `password` matches the stored hash. A stored value that is not a hash string never
// matches here.
bool verify(const QString &stored, const QString &password);

// True when `stored` looks like an Argon2 hash string ("$argon2id$" or "$argon2i$") rather than
// a clear-text password.
bool isHash(const QString &stored);

} // namespace PasswordHash
