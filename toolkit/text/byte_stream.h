#pragma once
// The byte side of an object stream as the string's stream form uses it: raw item writing, raw
// item reading with the stream's byte-swap flag. The object stream implements both.

#include <cstdint>

class FXByteSink {
 public:
  virtual ~FXByteSink() = default;
  // Writes count bytes in the host's byte order.
  virtual void saveItems(const void* bytes, uint32_t count) = 0;
};

class FXByteSource {
 public:
  virtual ~FXByteSource() = default;
  // Reads count bytes; false once the source has failed (then nothing more is read).
  virtual bool loadItems(void* bytes, uint32_t count) = 0;
  // True when the items were written on a host of the other byte order.
  virtual bool swapsBytes() const = 0;
};
