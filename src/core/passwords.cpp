/*
 * Creates and checks operator password hashes in libsodium's crypto_pwhash string form, and still
 * accepts old MD5 hex digests. verifyPassword picks the scheme from the stored value. A 32-digit
 * hex string is compared with StringToMD5 of the typed text, ignoring case, and a match reports
 * RightLegacy. A value starting with "$argon2" goes to libsodium's verifier, and anything else is
 * Wrong.
 */
#include "core/passwords.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <sodium.h>

namespace core {

namespace {
bool sodiumReady() {
    // sodium_init runs once and its result is kept in a static, so a failed init makes every later
    // hash come back empty and every check return Wrong.
    static const bool ok = sodium_init() >= 0;
    return ok;
}
}

QString StringToMD5(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex()).toUpper();
}

QString hashPassword(const QString& password) {
    if (!sodiumReady()) return {};
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool isLegacyDigest(const QString& stored) {
    static const QRegularExpression re(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    return re.match(stored).hasMatch();
}

PasswordCheck verifyPassword(const QString& stored, const QString& typed) {
    // The length limit counts UTF-16 units and is checked before any hashing.
    if (stored.isEmpty() || typed.size() > kMaxPasswordLength) return PasswordCheck::Wrong;
    if (isLegacyDigest(stored)) {
        return stored.compare(StringToMD5(typed), Qt::CaseInsensitive) == 0 ? PasswordCheck::RightLegacy
                                                                            : PasswordCheck::Wrong;
    }
    if (!sodiumReady() || !stored.startsWith(QLatin1String("$argon2"))) return PasswordCheck::Wrong;
    const QByteArray s = stored.toLatin1();
    const QByteArray pw = typed.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0
               ? PasswordCheck::Right
               : PasswordCheck::Wrong;
}

} // namespace core
