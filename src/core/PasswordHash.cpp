/*
 * Wraps libsodium's Argon2 password-string functions: hash() makes a self-describing hash string
 * and verify() checks a password against one, each after a one-time library start.
 */
#include "PasswordHash.h"

#include <sodium.h>

#include <QByteArray>
#include <mutex>
#include <stdexcept>

namespace {

void ensureSodium()
{
    static std::once_flag once;
    static bool ok = false;
    // call_once runs the start once even when several threads call at the same time; a failed
    // start is remembered, so every later call throws.
    std::call_once(once, [] { ok = sodium_init() >= 0; });
    if (!ok)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

namespace PasswordHash {

QString hash(const QString &password)
{
    ensureSodium();
    QByteArray clear = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str(out, clear.constData(), static_cast<unsigned long long>(clear.size()),
                                     crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    // The UTF-8 copy of the password is wiped whether hashing worked or not.
    sodium_memzero(clear.data(), static_cast<size_t>(clear.size()));
    if (rc != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return QString::fromLatin1(out);
}

bool verify(const QString &stored, const QString &password)
{
    if (!isHash(stored))
        return false;
    ensureSodium();
    const QByteArray str = stored.toLatin1();
    // libsodium reads the stored hash as a NUL-terminated string that must fit in
    // crypto_pwhash_STRBYTES, so a longer one is refused before the call.
    if (str.size() >= crypto_pwhash_STRBYTES)
        return false;
    QByteArray clear = password.toUtf8();
    const int rc =
        crypto_pwhash_str_verify(str.constData(), clear.constData(), static_cast<unsigned long long>(clear.size()));
    sodium_memzero(clear.data(), static_cast<size_t>(clear.size()));
    return rc == 0;
}

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2id$")) || stored.startsWith(QLatin1String("$argon2i$"));
}

} // namespace PasswordHash
