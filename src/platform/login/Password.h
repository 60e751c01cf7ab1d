#pragma once

#include <QByteArray>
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

// True when `password` matches `storedHash`. An empty stored hash never matches anything.
bool VerifyPassword(const QString& password, const QString& storedHash);

// Where the workstations share one server role, a password is stored as a verifier and proved by
// answering a challenge, so that nothing a workstation sends or the server keeps lets anyone else
// log on: the Argon2id hash of the password (its "salted key") gives the client key
// HMAC-SHA-256(salted key, "Client Key"), the server keeps only the stored key SHA-256(client
// key), and a log-on answers the server's random nonce with the proof client key XOR
// HMAC-SHA-256(stored key, nonce). The server checks that the SHA-256 of proof XOR
// HMAC-SHA-256(stored key, nonce) is the stored key; the stored key alone cannot make a proof, and
// a proof answers its one nonce only.
//
// The verifier's text: the Argon2id hash's cost and salt ("settings", libsodium's text form up to
// its last '$': "$argon2id$v=19$m=<KiB>,t=<passes>,p=1$<salt>$"), then the stored key in padded
// base64 (44 characters ending in '='), which tells it from a hash (43 characters, no '=').
// Empty when the hash could not be made.
QString PasswordVerifier(const QString& password);

// The proof of `password` for the challenge `nonce`, made with `settings` (the cost and salt of
// the stored verifier, as the server hands them over), in padded base64. Empty when `settings`
// are no Argon2id settings of this program's or the hash could not be made.
QString PasswordProof(const QString& password, const QString& settings, const QByteArray& nonce);

// True when `password` is the one `stored` was made of, a hash or a verifier. Empty or unknown
// text never matches.
bool PasswordMatchesStored(const QString& password, const QString& stored);

// For test programs only: hashes made from now on use Argon2id's minimum cost, so tests that set
// many passwords stay fast. The program never calls it and keeps the interactive cost; a hash
// names its own cost, so either kind verifies.
void UseMinimumHashCostForTests();

} // namespace login
