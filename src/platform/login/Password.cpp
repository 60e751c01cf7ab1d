#include "platform/login/Password.h"

#include <QRegularExpression>

#include <sodium.h>

namespace login {

namespace {
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

unsigned long long gOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
size_t gMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

// The length of the hash libsodium's text form keeps.
constexpr size_t kStoredHashBytes = 32;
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
    const int rc =
        crypto_pwhash_str(out, clear.constData(), static_cast<unsigned long long>(clear.size()),
                          gOpsLimit, gMemLimit);
    sodium_memzero(clear.data(), static_cast<size_t>(clear.size()));
    if (rc != 0)
        return {};
    return QString::fromLatin1(out);
}

QString HashPasswordLike(const QString& password, const QString& settings) {
    if (!sodiumReady())
        return {};
    // $argon2id$v=19$m=<KiB>,t=<passes>,p=1$<salt>$ : libsodium's text form, the salt in
    // unpadded base64.
    static const QRegularExpression form(QStringLiteral(
        R"(^\$argon2id\$v=19\$m=([0-9]{1,9}),t=([0-9]{1,4}),p=1\$([A-Za-z0-9+/]{22})\$$)"));
    const QRegularExpressionMatch m = form.match(settings);
    if (!m.hasMatch())
        return {};
    const unsigned long long memKiB = m.captured(1).toULongLong();
    const unsigned long long passes = m.captured(2).toULongLong();
    const QByteArray saltText = m.captured(3).toLatin1();
    unsigned char salt[crypto_pwhash_SALTBYTES];
    size_t saltLength = 0;
    if (sodium_base642bin(salt, sizeof salt, saltText.constData(),
                          static_cast<size_t>(saltText.size()), nullptr, &saltLength, nullptr,
                          sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0 ||
        saltLength != sizeof salt)
        return {};
    if (passes < crypto_pwhash_OPSLIMIT_MIN || passes > crypto_pwhash_OPSLIMIT_MAX ||
        memKiB * 1024 < crypto_pwhash_MEMLIMIT_MIN || memKiB * 1024 > crypto_pwhash_MEMLIMIT_MAX)
        return {};
    unsigned char hash[kStoredHashBytes];
    QByteArray clear = password.toUtf8();
    const int rc = crypto_pwhash(hash, sizeof hash, clear.constData(),
                                 static_cast<unsigned long long>(clear.size()), salt, passes,
                                 static_cast<size_t>(memKiB * 1024), crypto_pwhash_ALG_ARGON2ID13);
    sodium_memzero(clear.data(), static_cast<size_t>(clear.size()));
    if (rc != 0)
        return {};
    char encoded[sodium_base64_ENCODED_LEN(sizeof hash, sodium_base64_VARIANT_ORIGINAL_NO_PADDING)];
    sodium_bin2base64(encoded, sizeof encoded, hash, sizeof hash,
                      sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    sodium_memzero(hash, sizeof hash);
    return settings + QString::fromLatin1(encoded);
}

bool VerifyPassword(const QString& password, const QString& storedHash) {
    if (storedHash.isEmpty() || !sodiumReady())
        return false;
    const QByteArray hash = storedHash.toLatin1();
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

} // namespace login
