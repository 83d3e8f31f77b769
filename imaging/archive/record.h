#pragma once
// Every piece of archive metadata is a block of id-length-value records: u16 id, a length of one
// byte (up to 127) or two (0x80 | high bits, low byte; at most 0x7FFF), then the value. Ids rise
// strictly within a block. Writers drop trailing zero bytes of each value, so readers zero-fill
// fixed-width fields. A reader refuses a block that carries a record its decoder never asked for:
// that is how an archive from a newer format version is recognised and refused.
//
// Failures are thrown as resizer::Error. Neither class locks; use each on one thread.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/byte_order.h"
#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/byte_buffer.h"

namespace resizer {

inline constexpr uint32_t kMaxRecordId = 0xFFFF;
inline constexpr size_t kMaxRecordLength = 0x7FFF;

// Collects the records of one block in any order; Write emits them sorted by id.
class RecordWriter {
 public:
  RecordWriter() = default;
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  // Appends a record with the value's trailing zero bytes removed. A value that trims to nothing
  // is left out unless `force` keeps it as an empty record (a marker, or a zero that must be
  // seen). Throws an internal error for an id above 0xFFFF or a trimmed value above 0x7FFF
  // bytes, and "Not enough memory".
  void Add(uint32_t id, const void* value, size_t length, bool force = false);

  // Adds an integer in its natural width, little-endian.
  template <std::unsigned_integral T>
  void AddInteger(uint32_t id, T value, bool force = false) {
    uint8_t bytes[sizeof(T)];
    Processor::StoreLe(bytes, value);
    Add(id, bytes, sizeof bytes, force);
  }

  // Bytes that Write produces.
  size_t UsedSize() const { return used_; }
  uint32_t RecordCount() const { return count_; }

  // Copies the records sorted by id into `destination`, which holds exactly UsedSize() bytes.
  // Two records with the same id throw an internal error and leave the destination untouched.
  void Write(void* destination) const;

 private:
  ByteBuffer buffer_;
  size_t used_ = 0;
  uint32_t count_ = 0;
};

// Indexes one block without copying it: the block must outlive the reader and every value
// span it hands out.
class RecordReader {
 public:
  // Indexes the block, replacing any earlier index. Throws "Image corrupted" unless the block
  // is a non-empty run of whole records with strictly rising ids.
  void Parse(const void* block, size_t length);

  // The record's value, or nothing when absent. A found record counts as used.
  std::optional<std::span<const uint8_t>> Find(uint32_t id);

  // Copies the value into a field of `size` bytes and zero-fills the rest; an absent record
  // zero-fills the whole field and answers false. A value longer than the field throws
  // "Unsupported image version". Size 0 only asks whether the record (a marker) is present.
  bool Get(uint32_t id, void* destination, size_t size);

  // Reads an integer stored in its natural width, little-endian; 0 when absent.
  template <std::unsigned_integral T>
  bool GetInteger(uint32_t id, T& value) {
    uint8_t bytes[sizeof(T)];
    const bool found = Get(id, bytes, sizeof bytes);
    value = Processor::LoadLe<T>(bytes);
    return found;
  }

  uint32_t RecordCount() const { return static_cast<uint32_t>(index_.size()); }

  // Throws "Unsupported image version" when a record of the block was never found.
  void CheckAllUsed() const;

 private:
  struct Entry {
    uint16_t id;
    uint16_t length;
    const uint8_t* value;
  };

  std::vector<Entry> index_;
  Bitmap consumed_;
};

}  // namespace resizer
