#pragma once

#include <QString>

namespace login {

// The longest password, in characters: every password box takes this many, the login included,
// and no longer one is
// stored, so that every password that is set can be typed at the login.
inline constexpr int kPasswordLength = 20;

// Passwords are kept only as salted, slow one-way hashes (Argon2id through libsodium, in its own
// self-describing text form). The clear text is never stored, logged or shown.
// An empty result means the hash could not be made (out of memory).
QString HashPassword(const QString& password);

// The hash of `password` made with the cost and salt of a stored hash: `settings` is the stored
// hash without its last part (everything up to its last '$'), as the database hands it to a login
// on PostgreSQL, where the workstation never reads a stored hash itself. The result equals the
// stored hash exactly when the password is the one it was made of. Empty when `settings` is no
// Argon2id hash's of this program or the hash could not be made.
QString HashPasswordLike(const QString& password, const QString& settings);

// True when `password` matches `storedHash`. An empty stored hash never matches anything.
bool VerifyPassword(const QString& password, const QString& storedHash);

// For test programs only: hashes made from now on use Argon2id's minimum cost, so tests that set
// many passwords stay fast. The program never calls it and keeps the interactive cost; a hash
// names its own cost, so either kind verifies.
void UseMinimumHashCostForTests();

} // namespace login
