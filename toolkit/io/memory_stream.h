#pragma once
// A stream over a memory buffer. A buffer the stream owns grows to fit each write; a caller's
// buffer is used in place, without copying, and bounds writes and reads alike. Owned buffers come
// from the toolkit's block allocator (fxmalloc), so that they can be handed over both ways.

#include <cstdint>

#include "toolkit/io/stream.h"

class FXMemoryStream : public FXStream {
 public:
  explicit FXMemoryStream(FXObject* container = nullptr) : FXStream(container) {}
  ~FXMemoryStream() override;

  // Opens on a new owned buffer of 1 byte, which writes grow.
  bool openUnsized(FXStreamDirection direction);
  // Opens on the caller's buffer of `size` bytes, or with none on a new zeroed owned buffer of
  // that size (at least 1 byte).
  bool open(uint8_t* buffer, uint32_t size, FXStreamDirection direction);
  // Frees an owned buffer and closes; take the bytes first with yieldBuffer.
  bool close();

  // The stream owns `buffer` (from fxmalloc) of `size` bytes from now on.
  void giveBuffer(uint8_t* buffer, uint32_t size);
  // Hands the buffer and its size to the caller, who owns it from now on; the stream keeps none.
  void yieldBuffer(uint8_t*& buffer, uint32_t& size);
  // Resizes an owned buffer; StreamNoMemory, and the size unchanged, when that fails.
  void setSpace(uint32_t size);
  uint32_t getSpace() const { return space_; }

  using FXStream::position;
  bool position(uint32_t offset) override;
  uint64_t bytesLeft() const override;

 protected:
  void saveItems(const void* bytes, uint32_t count) override;
  void loadItems(void* bytes, uint32_t count) override;

 private:
  bool grow(uint64_t size);
  void freeOwned();

  uint8_t* buffer_ = nullptr;
  uint32_t space_ = 0;
  bool owned_ = false;
};
