#pragma once
// The archive's password digest: MD5-crypt over raw bytes. A password record is 20 bytes, a 4-byte
// salt followed by the 16-byte digest; the caller stores the salt, Md5CryptHash fills the digest.
// Any thread may call these; they share no state.

#include <cstddef>
#include <cstdint>

namespace Processor {

constexpr size_t kPasswordSaltSize = 4;
constexpr size_t kPasswordDigestSize = 16;
constexpr size_t kPasswordRecordSize = kPasswordSaltSize + kPasswordDigestSize;

// Hashes length bytes of password (no terminator) with the record's salt into the record's digest.
void Md5CryptHash(uint8_t record[kPasswordRecordSize], const void* password, size_t length);

// Compares two 16-byte digests in time that does not depend on where they differ.
bool PasswordDigestsEqual(const uint8_t left[kPasswordDigestSize],
                          const uint8_t right[kPasswordDigestSize]);

// Clears a buffer that held a password or a digest of one; the clearing is never optimised away.
void WipeBytes(void* buffer, size_t count);

}  // namespace Processor
