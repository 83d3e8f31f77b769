#include "core/md5_crypt.h"

#include <string.h>

#include <algorithm>
#include <cstring>

#include "core/md5.h"

namespace Processor {
namespace {

constexpr char kMagic[] = "$1$";
constexpr int kRounds = 1000;

using Digest = uint8_t[kPasswordDigestSize];

// D = MD5(P, S, P): the digest the main context is seeded with.
void AlternateDigest(const uint8_t* password, size_t length, const uint8_t* salt, Digest out) {
  MD5 context;
  context.Update(password, length);
  context.Update(salt, kPasswordSaltSize);
  context.Update(password, length);
  context.Final(out);
}

void InitialDigest(const uint8_t* password, size_t length, const uint8_t* salt, Digest digest) {
  AlternateDigest(password, length, salt, digest);
  MD5 context;
  context.Update(password, length);
  context.Update(kMagic, sizeof kMagic - 1);
  context.Update(salt, kPasswordSaltSize);
  for (size_t left = length; left > 0; left -= std::min(left, kPasswordDigestSize))
    context.Update(digest, std::min(left, kPasswordDigestSize));
  static constexpr uint8_t kZero = 0;
  for (size_t bits = length; bits != 0; bits >>= 1)
    context.Update((bits & 1) ? &kZero : password, 1);
  context.Final(digest);
}

// The rounds only make the digest slow to search; their order of parts is fixed by the scheme.
void StretchDigest(const uint8_t* password, size_t length, const uint8_t* salt, Digest digest) {
  for (int round = 0; round < kRounds; ++round) {
    MD5 context;
    if (round % 2 == 0)
      context.Update(digest, kPasswordDigestSize);
    else
      context.Update(password, length);
    if (round % 3 != 0) context.Update(salt, kPasswordSaltSize);
    if (round % 7 != 0) context.Update(password, length);
    if (round % 2 == 0)
      context.Update(password, length);
    else
      context.Update(digest, kPasswordDigestSize);
    context.Final(digest);
  }
}

}  // namespace

void Md5CryptHash(uint8_t record[kPasswordRecordSize], const void* password, size_t length) {
  const auto* bytes = static_cast<const uint8_t*>(password);
  const uint8_t* salt = record;
  Digest digest;
  InitialDigest(bytes, length, salt, digest);
  StretchDigest(bytes, length, salt, digest);
  std::memcpy(record + kPasswordSaltSize, digest, kPasswordDigestSize);
  WipeBytes(digest, sizeof digest);
}

bool PasswordDigestsEqual(const uint8_t left[kPasswordDigestSize],
                          const uint8_t right[kPasswordDigestSize]) {
  volatile uint8_t difference = 0;
  for (size_t i = 0; i < kPasswordDigestSize; ++i) difference = difference | (left[i] ^ right[i]);
  return difference == 0;
}

void WipeBytes(void* buffer, size_t count) {
  if (count != 0) explicit_bzero(buffer, count);
}

}  // namespace Processor
