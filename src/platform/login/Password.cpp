/*
 * Turns passwords into Argon2id hashes or into verifiers, and checks or proves a password against
 * them. A hash goes through libsodium's own text functions. For a verifier, saltedKey repeats the
 * hash with the stored cost and salt, and keysOf derives the client key and the stored key from
 * it; PasswordVerifier, PasswordProof and PasswordMatchesStored share that derivation, so a change
 * to it would make every stored verifier useless. Failures come back as an empty text or false,
 * not as exceptions.
 */
#include "platform/login/Password.h"

#include <QRegularExpression>

#include <sodium.h>

#include <optional>

namespace login {

namespace {
bool sodiumReady() {
    // sodium_init gives 0 the first time, 1 when it was already done and -1 on failure, hence the
    // test for at least 0. The static runs it once and keeps the answer.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The cost of new hashes only; checking an old one takes the cost from its own text.
unsigned long long gOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
size_t gMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

// The length of the hash libsodium's text form keeps: the salted key.
constexpr size_t kSaltedKeyBytes = 32;

// A key of the proof's arithmetic, wiped when it goes.
struct Key {
    unsigned char bytes[crypto_hash_sha256_BYTES] = {};
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
};
// One Key type serves as salted key, HMAC key, HMAC result and SHA-256 result, which holds only
// while all of these are 32 bytes long.
static_assert(crypto_hash_sha256_BYTES == kSaltedKeyBytes);
static_assert(crypto_auth_hmacsha256_BYTES == kSaltedKeyBytes);
static_assert(crypto_auth_hmacsha256_KEYBYTES == kSaltedKeyBytes);

// "$argon2id$v=19$m=<KiB>,t=<passes>,p=1$<salt>$": libsodium's text form up to the hash, the salt
// in unpadded base64.
const QRegularExpression& settingsForm() {
    // The digit limits keep the later arithmetic in range: 999999999 KiB times 1024 fits easily in
    // 64 bits. The 22 base64 characters carry 132 bits, which is the 16 bytes of salt and 4 spare
    // bits.
    static const QRegularExpression form(QStringLiteral(
        R"(^\$argon2id\$v=19\$m=([0-9]{1,9}),t=([0-9]{1,4}),p=1\$([A-Za-z0-9+/]{22})\$$)"));
    return form;
}

// The stored text split at its last '$': the settings and what follows them.
std::pair<QString, QString> splitStored(const QString& stored) {
    // The settings keep their closing '$', as settingsForm demands: "a$b$c" gives "a$b$" and "c".
    // A text without '$' gives two empty ones, which the callers' form checks turn down.
    const qsizetype last = stored.lastIndexOf(QLatin1Char('$'));
    if (last < 0)
        return {};
    return {stored.left(last + 1), stored.mid(last + 1)};
}

// The salted key of `password` made with the cost and salt of `settings`.
bool saltedKey(const QString& password, const QString& settings, Key& out) {
    if (!sodiumReady())
        return false;
    const QRegularExpressionMatch m = settingsForm().match(settings);
    if (!m.hasMatch())
        return false;
    const unsigned long long memKiB = m.captured(1).toULongLong();
    const unsigned long long passes = m.captured(2).toULongLong();
    const QByteArray saltText = m.captured(3).toLatin1();
    unsigned char salt[crypto_pwhash_SALTBYTES];
    size_t saltLength = 0;
    if (sodium_base642bin(salt, sizeof salt, saltText.constData(),
                          static_cast<size_t>(saltText.size()), nullptr, &saltLength, nullptr,
                          sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0 ||
        saltLength != sizeof salt)
        return false;
    // The text counts memory in KiB and libsodium in bytes: m=65536 becomes 67108864. Values
    // outside the library's limits are refused before any hashing starts.
    if (passes < crypto_pwhash_OPSLIMIT_MIN || passes > crypto_pwhash_OPSLIMIT_MAX ||
        memKiB * 1024 < crypto_pwhash_MEMLIMIT_MIN || memKiB * 1024 > crypto_pwhash_MEMLIMIT_MAX)
        return false;
    QByteArray clear = password.toUtf8();
    const int rc = crypto_pwhash(out.bytes, sizeof out.bytes, clear.constData(),
                                 static_cast<unsigned long long>(clear.size()), salt, passes,
                                 static_cast<size_t>(memKiB * 1024), crypto_pwhash_ALG_ARGON2ID13);
    // Wipes the UTF-8 copy made here, whether or not the hash succeeded; the caller's QString is
    // left as it is.
    sodium_memzero(clear.data(), static_cast<size_t>(clear.size()));
    return rc == 0;
}

// The client key and the stored key of a salted key.
void keysOf(const Key& salted, Key& client, Key& stored) {
    static const char label[] = "Client Key";
    // The label goes in without its terminating zero, 10 bytes; counting the zero would give a
    // different client key and no stored verifier would match.
    crypto_auth_hmacsha256(client.bytes, reinterpret_cast<const unsigned char*>(label),
                           sizeof label - 1, salted.bytes);
    crypto_hash_sha256(stored.bytes, client.bytes, sizeof client.bytes);
}

QString base64(const unsigned char* bytes, size_t size) {
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size)).toBase64());
}

// The stored key of a verifier's text; nullopt for any other text.
std::optional<QByteArray> storedKeyOf(const QString& keyText) {
    // 43 characters and one '=' decode to exactly 32 bytes, the length that PasswordMatchesStored
    // compares without a further check.
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9+/]{43}=$"));
    if (!form.match(keyText).hasMatch())
        return std::nullopt;
    return QByteArray::fromBase64(keyText.toLatin1());
}

} // namespace

void UseMinimumHashCostForTests() {
    gOpsLimit = crypto_pwhash_OPSLIMIT_MIN;
    gMemLimit = crypto_pwhash_MEMLIMIT_MIN;
}

QString HashPassword(const QString& password) {
    if (!sodiumReady())
        return {};
    QByteArray clear = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // libsodium draws a new random salt on each call, so the same password gives a different text
    // each time and texts cannot be compared to check a password.
    const int rc =
        crypto_pwhash_str(out, clear.constData(), static_cast<unsigned long long>(clear.size()),
                          gOpsLimit, gMemLimit);
    sodium_memzero(clear.data(), static_cast<size_t>(clear.size()));
    if (rc != 0)
        return {};
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString& password, const QString& storedHash) {
    if (storedHash.isEmpty() || !sodiumReady())
        return false;
    const QByteArray hash = storedHash.toLatin1();
    // Leaves room for at least one zero after the text: the buffer starts all zero, and
    // crypto_pwhash_str_verify reads up to the terminator.
    if (hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    char buffer[crypto_pwhash_STRBYTES] = {};
    memcpy(buffer, hash.constData(), static_cast<size_t>(hash.size()));
    QByteArray clear = password.toUtf8();
    const bool ok = crypto_pwhash_str_verify(buffer, clear.constData(),
                                             static_cast<unsigned long long>(clear.size())) == 0;
    sodium_memzero(clear.data(), static_cast<size_t>(clear.size()));
    return ok;
}

QString PasswordVerifier(const QString& password) {
    // A hash with a fresh salt at the current cost, its salted key turned into the stored key.
    QString hash = HashPassword(password);
    const auto [settings, saltedText] = splitStored(hash);
    Key salted;
    size_t length = 0;
    const QByteArray text = saltedText.toLatin1();
    // Also covers a failed hash: its empty text has no settings, so the form does not match and
    // nothing is decoded.
    const bool read = settingsForm().match(settings).hasMatch() &&
                      sodium_base642bin(salted.bytes, sizeof salted.bytes, text.constData(),
                                        static_cast<size_t>(text.size()), nullptr, &length, nullptr,
                                        sodium_base64_VARIANT_ORIGINAL_NO_PADDING) == 0 &&
                      length == sizeof salted.bytes;
    hash.fill(QLatin1Char('0'));
    if (!read)
        return {};
    Key client;
    Key stored;
    keysOf(salted, client, stored);
    return settings + base64(stored.bytes, sizeof stored.bytes);
}

QString PasswordProof(const QString& password, const QString& settings, const QByteArray& nonce) {
    Key salted;
    // saltedKey is the slow step, as costly as making the hash, so an empty nonce is turned down
    // before it.
    if (nonce.isEmpty() || !saltedKey(password, settings, salted))
        return {};
    Key client;
    Key stored;
    keysOf(salted, client, stored);
    Key signature;
    crypto_auth_hmacsha256(signature.bytes, reinterpret_cast<const unsigned char*>(nonce.data()),
                           static_cast<unsigned long long>(nonce.size()), stored.bytes);
    Key proof;
    // XOR with the same signature undoes itself: a client byte 0x5A and a signature byte 0x0F give
    // 0x55, and 0x55 XOR 0x0F is 0x5A again. That is how the receiver gets the client key back.
    for (size_t i = 0; i < sizeof proof.bytes; ++i)
        proof.bytes[i] = client.bytes[i] ^ signature.bytes[i];
    return base64(proof.bytes, sizeof proof.bytes);
}

bool PasswordMatchesStored(const QString& password, const QString& stored) {
    const auto [settings, rest] = splitStored(stored);
    const std::optional<QByteArray> key = storedKeyOf(rest);
    // Whatever does not end in a stored key is tried as a plain hash; empty or unknown text fails
    // there.
    if (!key)
        return VerifyPassword(password, stored);
    Key salted;
    if (!saltedKey(password, settings, salted))
        return false;
    Key client;
    Key mine;
    keysOf(salted, client, mine);
    // Compares in constant time, so the time taken does not tell how many leading bytes agree.
    return sodium_memcmp(mine.bytes, key->constData(), sizeof mine.bytes) == 0;
}

} // namespace login
