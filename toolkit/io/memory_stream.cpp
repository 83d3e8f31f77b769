#include "toolkit/io/memory_stream.h"

#include <cstring>

#include "toolkit/core/diagnostics.h"
#include "toolkit/core/memory.h"

FXMemoryStream::~FXMemoryStream() { freeOwned(); }

bool FXMemoryStream::openUnsized(FXStreamDirection direction) {
  return open(nullptr, 1, direction);
}

bool FXMemoryStream::open(uint8_t* buffer, uint32_t size, FXStreamDirection direction) {
  if (buffer != nullptr) {
    freeOwned();
    buffer_ = buffer;
    space_ = size;
    owned_ = false;
  } else {
    const uint32_t space = size > 0 ? size : 1;
    uint8_t* made = nullptr;
    if (fxcalloc(&made, space) == 0) {
      status_ = StreamNoMemory;
      return false;
    }
    freeOwned();
    buffer_ = made;
    space_ = space;
    owned_ = true;
  }
  return FXStream::open(direction);
}

bool FXMemoryStream::close() {
  freeOwned();
  buffer_ = nullptr;
  space_ = 0;
  owned_ = false;
  return FXStream::close();
}

void FXMemoryStream::giveBuffer(uint8_t* buffer, uint32_t size) {
  if (buffer == nullptr) fxfatal("FXMemoryStream::giveBuffer: NULL buffer argument.\n");
  freeOwned();
  buffer_ = buffer;
  space_ = size;
  owned_ = true;
}

void FXMemoryStream::yieldBuffer(uint8_t*& buffer, uint32_t& size) {
  buffer = buffer_;
  size = space_;
  buffer_ = nullptr;
  space_ = 0;
  owned_ = false;
}

void FXMemoryStream::setSpace(uint32_t size) {
  if (!owned_) fxfatal("FXMemoryStream::setSpace: cannot resize non-owned data buffer.\n");
  if (size == space_) return;
  if (fxresize(&buffer_, size) == 0) {
    setError(StreamNoMemory);
    return;
  }
  if (size > space_) std::memset(buffer_ + space_, 0, size - space_);
  space_ = size;
}

bool FXMemoryStream::position(uint32_t offset) {
  if (direction() == StreamClosed) fxfatal("FXMemoryStream::position: stream is not open.\n");
  if (status_ != StreamGood) return false;
  if (offset > space_) {
    if (direction() == StreamReading) {
      setError(StreamShortRead);
      return false;
    }
    if (!owned_) {
      setError(StreamWriteFailed);
      return false;
    }
    if (!grow(offset)) return false;
  }
  position_ = offset;
  return true;
}

uint64_t FXMemoryStream::bytesLeft() const { return position_ < space_ ? space_ - position_ : 0; }

void FXMemoryStream::saveItems(const void* bytes, uint32_t count) {
  if (direction() != StreamWriting) fxfatal("FXMemoryStream::saveItems: wrong stream direction.\n");
  if (status_ != StreamGood || count == 0) return;
  const uint64_t end = uint64_t(position_) + count;
  if (end > space_) {
    if (!owned_) {
      setError(StreamWriteFailed);
      return;
    }
    if (!grow(end)) return;
  }
  std::memcpy(buffer_ + position_, bytes, count);
}

void FXMemoryStream::loadItems(void* bytes, uint32_t count) {
  if (direction() != StreamReading) fxfatal("FXMemoryStream::loadItems: wrong stream direction.\n");
  if (status_ != StreamGood || count == 0) return;
  if (uint64_t(position_) + count > space_) {
    setError(StreamShortRead);
    return;
  }
  std::memcpy(bytes, buffer_ + position_, count);
}

// Grows an owned buffer to exactly `size` bytes, zeroing what is new, so that bytes skipped by a
// position() never carry stale memory into the output. A failure is recorded, never silent: the
// bytes of the write would otherwise be lost while the status still read good.
bool FXMemoryStream::grow(uint64_t size) {
  if (size > UINT32_MAX) {
    setError(StreamWriteFailed);
    return false;
  }
  if (fxresize(&buffer_, size_t(size)) == 0) {
    setError(StreamNoMemory);
    return false;
  }
  std::memset(buffer_ + space_, 0, size_t(size - space_));
  space_ = uint32_t(size);
  return true;
}

void FXMemoryStream::freeOwned() {
  if (owned_) fxfree(&buffer_);
  owned_ = false;
}
