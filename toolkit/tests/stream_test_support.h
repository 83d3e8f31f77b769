#pragma once
// Helpers of the stream tests: the bytes a writer produces, a reader over fixed bytes, and byte
// texts in od's form ("02 00 61 00") for readable comparisons.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/core/memory.h"
#include "toolkit/io/memory_stream.h"

namespace fxtest {

using Bytes = std::vector<uint8_t>;

// What `write` saves through a memory stream that grows its own buffer. The stream's status after
// closing goes to `status` when given.
inline Bytes savedBytes(const std::function<void(FXStream&)>& write, FXObject* container = nullptr,
                        FXStreamStatus* status = nullptr) {
  FXMemoryStream stream(container);
  stream.openUnsized(StreamWriting);
  write(stream);
  const uint32_t length = stream.position();
  uint8_t* buffer = nullptr;
  uint32_t space = 0;
  stream.yieldBuffer(buffer, space);
  Bytes bytes(buffer, buffer + std::min(length, space));
  fxfree(&buffer);
  stream.close();
  if (status) *status = stream.status();
  return bytes;
}

// A memory stream open for reading over its own copy of the bytes.
class Reader {
 public:
  explicit Reader(Bytes bytes, bool swap = false, FXObject* container = nullptr)
      : bytes_(std::move(bytes)), stream_(container) {
    stream_.open(bytes_.data(), uint32_t(bytes_.size()), StreamReading);
    stream_.swapBytes(swap);
  }
  FXMemoryStream& stream() { return stream_; }

 private:
  Bytes bytes_;
  FXMemoryStream stream_;
};

// "02 00 61 00": two lower-case hex digits a byte, one space between.
inline std::string hexText(const Bytes& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t byte : bytes) {
    if (!text.empty()) text += ' ';
    text += digits[byte >> 4];
    text += digits[byte & 15];
  }
  return text;
}

inline Bytes fromHex(const std::string& text) {
  Bytes bytes;
  size_t i = 0;
  while ((i = text.find_first_not_of(' ', i)) != std::string::npos) {
    bytes.push_back(uint8_t(std::stoul(text.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return bytes;
}

}  // namespace fxtest
