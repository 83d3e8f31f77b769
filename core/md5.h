#pragma once
// The MD5 message digest (RFC 1321). The image engine keeps one per partition chunk, and the
// archive password digest is built on it. An object belongs to one caller at a time.

#include <cstddef>
#include <cstdint>

namespace Processor {

class MD5 {
 public:
  static constexpr size_t kDigestSize = 16;
  static constexpr size_t kBlockSize = 64;

  MD5();
  MD5(const MD5&) = delete;
  MD5& operator=(const MD5&) = delete;

  void Update(const void* data, size_t count);
  // Pads, writes the digest and wipes the whole state (which may have held a password): the
  // object must be constructed again before it hashes anything else.
  void Final(uint8_t out[kDigestSize]);
  // The compression function: folds one 64-byte block into the chaining words.
  void Transform(const uint8_t block[kBlockSize]);

 private:
  uint32_t state_[4];
  uint64_t byte_count_ = 0;
  uint8_t buffer_[kBlockSize] = {};
};

}  // namespace Processor
