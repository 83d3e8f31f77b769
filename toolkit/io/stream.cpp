#include "toolkit/io/stream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "toolkit/core/diagnostics.h"
#include "toolkit/core/object.h"

namespace {

constexpr uint32_t kStreamFirstTableSize = 32;
constexpr uint32_t kStreamReferenceBit = 0x80000000u;
// Bytes of a class name with its NUL.
constexpr uint32_t kStreamLongestClassName = 256;

void reverseEachItem(uint8_t* bytes, uint32_t count, uint32_t size) {
  for (uint32_t i = 0; i < count; ++i, bytes += size) std::reverse(bytes, bytes + size);
}

}  // namespace

FXStream::FXStream(FXObject* container) : container_(container) {}

FXStream::~FXStream() { delete[] table_; }

bool FXStream::open(FXStreamDirection direction) {
  if (direction_ != StreamClosed) fxfatal("FXStream::open: stream is already open.\n");
  direction_ = direction;
  status_ = StreamGood;
  position_ = 0;
  count_ = 0;
  if (!makeTable(std::max(sizeHint_, kStreamFirstTableSize))) {
    status_ = StreamNoMemory;
    return false;
  }
  if (container_ != nullptr) enterObject(container_);
  return true;
}

bool FXStream::close() {
  if (direction_ == StreamClosed) fxfatal("FXStream::close: stream is not open.\n");
  computeSizeHint();
  delete[] table_;
  table_ = nullptr;
  tableSize_ = 0;
  count_ = 0;
  direction_ = StreamClosed;
  return status_ == StreamGood;
}

void FXStream::setError(FXStreamStatus code) {
  if (status_ == StreamGood) status_ = code;
}

bool FXStream::position(uint32_t offset) {
  if (direction_ == StreamClosed) fxfatal("FXStream::position: stream is not open.\n");
  if (status_ != StreamGood) return false;
  position_ = offset;
  return true;
}

uint64_t FXStream::bytesLeft() const { return 0; }

void FXStream::saveItems(const void*, uint32_t) {}

void FXStream::loadItems(void* bytes, uint32_t count) { std::memset(bytes, 0, count); }

void FXStream::saveArray(const void* items, uint32_t count, uint32_t size) {
  const uint32_t bytes = count * size;
  saveItems(items, bytes);
  position_ += bytes;
}

// A read that failed, or was skipped after an earlier failure, leaves zeros: callers never see
// stale or uninitialised bytes.
void FXStream::loadArray(void* items, uint32_t count, uint32_t size) {
  const uint32_t bytes = count * size;
  loadItems(items, bytes);
  position_ += bytes;
  if (status_ != StreamGood) {
    std::memset(items, 0, bytes);
  } else if (swap_ && size > 1) {
    reverseEachItem(static_cast<uint8_t*>(items), count, size);
  }
}

void FXStream::saveObject(const FXObject* object) {
  if (direction_ != StreamWriting) fxfatal("FXStream::saveObject: wrong stream direction.\n");
  if (status_ != StreamGood) return;
  if (object == nullptr) {
    save32(0u);
    return;
  }
  const Entry* entry = slotOf(table_, tableSize_, object);
  if (entry->number != -1) {
    save32(kStreamReferenceBit | uint32_t(entry->number));
    return;
  }
  // Entered before its class is checked, as a reader would number it.
  enterObject(const_cast<FXObject*>(object));
  const FXClassInfo* info = object->getClassInfo()->record;
  const uint32_t nameLength = uint32_t(info->getClassNameLength());
  if (nameLength > kStreamLongestClassName) {
    setError(StreamBadFormat);
    return;
  }
  save32(nameLength);
  save32(0u);
  save8(reinterpret_cast<const uint8_t*>(info->getClassName()), nameLength);
  object->save(*this);
}

void FXStream::loadObject(FXObject*& object) {
  if (direction_ != StreamReading) fxfatal("FXStream::loadObject: wrong stream direction.\n");
  object = nullptr;
  if (status_ != StreamGood) return;
  uint32_t tag = 0;
  load32(tag);
  if (status_ != StreamGood || tag == 0) return;
  if (tag & kStreamReferenceBit) {
    const uint32_t number = tag & ~kStreamReferenceBit;
    if (number < count_) {
      object = table_[number].object;
    } else {
      setError(StreamBadFormat);
    }
    return;
  }
  if (tag > kStreamLongestClassName) {
    setError(StreamBadFormat);
    return;
  }
  loadNewObject(tag, object);
}

void FXStream::loadNewObject(uint32_t nameLength, FXObject*& object) {
  uint32_t zero = 0;
  load32(zero);
  char name[kStreamLongestClassName + 1];
  load8(reinterpret_cast<uint8_t*>(name), nameLength);
  name[nameLength] = 0;
  if (status_ != StreamGood) return;
  const FXClassSlot* slot = FXClassInfo::findByName(name);
  if (slot == nullptr) {
    setError(StreamNoSuchClass);
    return;
  }
  FXObject* made = FXClassInfo::makeInstance(slot);
  if (made == nullptr) {
    setError(StreamNoMemory);
    return;
  }
  enterObject(made);
  made->load(*this);
  object = made;
}

// Writing: a hash table on the object's address (double hashing; the size is a power of two, so
// the odd step reaches every slot). Reading: an array by object number.
FXStream::Entry* FXStream::slotOf(Entry* table, uint32_t size, const FXObject* object) {
  const uint32_t key = uint32_t(reinterpret_cast<uintptr_t>(object));
  const uint32_t step = ((key * 17u) % (size - 1)) | 1u;
  uint32_t slot = (key * 13u) % size;
  while (table[slot].number != -1 && table[slot].object != object) slot = (slot + step) % size;
  return &table[slot];
}

bool FXStream::makeTable(uint32_t size) {
  Entry* table = new (std::nothrow) Entry[size];
  if (table == nullptr) return false;
  std::fill(table, table + size, Entry{-1, nullptr});
  delete[] table_;
  table_ = table;
  tableSize_ = size;
  return true;
}

void FXStream::enterObject(FXObject* object) {
  Entry* entry = direction_ == StreamWriting ? slotOf(table_, tableSize_, object) : &table_[count_];
  *entry = Entry{int32_t(count_), object};
  ++count_;
  const bool full = direction_ == StreamWriting ? uint64_t(count_) * 100 >= uint64_t(tableSize_) * 80
                                                : count_ >= tableSize_;
  if (full) growTable();
}

// A failed doubling keeps the old table; the status stops every later object before it fills.
void FXStream::growTable() {
  const uint32_t size = tableSize_ * 2;
  Entry* table = new (std::nothrow) Entry[size];
  if (table == nullptr) {
    setError(StreamNoMemory);
    return;
  }
  std::fill(table, table + size, Entry{-1, nullptr});
  for (uint32_t i = 0; i < tableSize_; ++i) {
    const Entry& entry = table_[i];
    if (entry.number == -1) continue;
    if (direction_ == StreamWriting) {
      *slotOf(table, size, entry.object) = entry;
    } else {
      table[i] = entry;
    }
  }
  delete[] table_;
  table_ = table;
  tableSize_ = size;
}

// The next open starts near the size this session needed: a table less than half used is cut
// down towards its count.
void FXStream::computeSizeHint() {
  uint32_t size = tableSize_;
  if (count_ < size / 2) {
    while (count_ < size / 4) size /= 2;
    size /= 2;
  }
  sizeHint_ = size;
}
