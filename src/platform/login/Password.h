#pragma once

#include <QString>

namespace login {

// Passwords are kept only as salted, slow one-way hashes (Argon2id through libsodium, in its own
// self-describing text form). The clear text is never stored, logged or shown.
// An empty result means the hash could not be made (out of memory).
QString HashPassword(const QString& password);

// True when `password` matches `storedHash`. An empty stored hash never matches anything.
bool VerifyPassword(const QString& password, const QString& storedHash);

} // namespace login
