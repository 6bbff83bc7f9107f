#pragma once
// Operator passwords: stored as salted, slow hashes (Argon2id through
// libsodium). Rows written before this scheme hold the MD5 digest of the
// password as 32 hexadecimal digits; they still log in and are re-hashed.
#include <QString>

namespace core {

// MD5 of the text's UTF-8 bytes, 32 upper-case hexadecimal digits.
QString StringToMD5(const QString& text);

// A new salted hash of the password, in libsodium's self-describing form.
// Empty when hashing failed (out of memory).
QString hashPassword(const QString& password);

enum class PasswordCheck { Wrong, Right, RightLegacy };
// Checks a typed password against a stored value. RightLegacy means the
// stored value is an old MD5 digest that matched and should be re-hashed.
PasswordCheck verifyPassword(const QString& stored, const QString& typed);

bool isLegacyDigest(const QString& stored);

// Longest password accepted; longer input is refused before hashing.
constexpr int kMaxPasswordLength = 1024;

} // namespace core
