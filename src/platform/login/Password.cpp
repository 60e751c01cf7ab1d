#include "platform/login/Password.h"

#include <sodium.h>

namespace login {

namespace {
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

unsigned long long gOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
size_t gMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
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
