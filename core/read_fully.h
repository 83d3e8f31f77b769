#pragma once
// Reading a whole request from calls that may deliver less than asked.

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace Processor {

// Repeats readSome(at, left) until all count bytes came. An interrupted call is repeated; an error
// or an end of data fails.
template <class ReadSome>
bool FillAll(void* buffer, size_t count, ReadSome readSome) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    const ssize_t got = readSome(bytes, count);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    count -= static_cast<size_t>(got);
  }
  return true;
}

inline bool ReadFully(int fd, void* buffer, size_t count) {
  return FillAll(buffer, count, [fd](uint8_t* at, size_t left) { return ::read(fd, at, left); });
}

}  // namespace Processor
