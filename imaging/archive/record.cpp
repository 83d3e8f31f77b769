#include "imaging/archive/record.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "fsproc/generic/error.h"

namespace resizer {

namespace {

const char kInvalidRecordId[] = "\001Internal error: invalid record id";
const char kRecordTooLong[] = "\001Internal error: record is greater then 32K";
const char kDuplicateRecordId[] = "\001Internal error: two records with the same id";

constexpr size_t kIdBytes = 2;
constexpr size_t kLongLengthFlag = 0x80;
constexpr size_t kMaxShortLength = 0x7F;

size_t LengthBytes(size_t length) { return length <= kMaxShortLength ? 1 : 2; }

size_t RecordSize(size_t length) { return kIdBytes + LengthBytes(length) + length; }

void StoreHeader(uint8_t* out, uint16_t id, size_t length) {
  Processor::StoreLe<uint16_t>(out, id);
  if (length <= kMaxShortLength) {
    out[kIdBytes] = static_cast<uint8_t>(length);
    return;
  }
  out[kIdBytes] = static_cast<uint8_t>(kLongLengthFlag | (length >> 8));
  out[kIdBytes + 1] = static_cast<uint8_t>(length & 0xFF);
}

// One record of a block: its id, where its value starts and how long it is.
struct RecordView {
  uint16_t id;
  size_t value_offset;
  size_t length;
};

// Decodes the record header at `offset`; nothing when the header or the value runs past `size`.
std::optional<RecordView> ReadRecord(const uint8_t* block, size_t size, size_t offset) {
  const size_t left = size - offset;
  if (left < kIdBytes + 1) return std::nullopt;
  const uint16_t id = Processor::LoadLe<uint16_t>(block + offset);
  const uint8_t first = block[offset + kIdBytes];
  size_t header = kIdBytes + 1;
  size_t length = first;
  if (first & kLongLengthFlag) {
    if (left < kIdBytes + 2) return std::nullopt;
    length = (size_t(first & kMaxShortLength) << 8) | block[offset + kIdBytes + 1];
    header = kIdBytes + 2;
  }
  if (length > left - header) return std::nullopt;
  return RecordView{id, offset + header, length};
}

size_t TrimTrailingZeros(const uint8_t* value, size_t length) {
  while (length > 0 && value[length - 1] == 0) --length;
  return length;
}

}  // namespace

void RecordWriter::Add(uint32_t id, const void* value, size_t length, bool force) {
  if (id > kMaxRecordId) throw Error(kInvalidRecordId);
  const auto* bytes = static_cast<const uint8_t*>(value);
  length = TrimTrailingZeros(bytes, length);
  if (length == 0 && !force) return;
  if (length > kMaxRecordLength) throw Error(kRecordTooLong);
  const size_t size = RecordSize(length);
  ByteBuffer::Reserve(buffer_, used_, used_ + size);
  uint8_t* out = buffer_.Data() + used_;
  StoreHeader(out, static_cast<uint16_t>(id), length);
  if (length) std::memcpy(out + size - length, bytes, length);
  used_ += size;
  ++count_;
}

void RecordWriter::Write(void* destination) const {
  // Sort a list of the records rather than the buffer, which stays as Add left it.
  struct Stored {
    uint16_t id;
    size_t offset;
    size_t size;
  };
  std::vector<Stored> records;
  records.reserve(count_);
  for (size_t offset = 0; offset < used_;) {
    // Add built every header here, so each one reads back whole.
    const RecordView record = *ReadRecord(buffer_.Data(), used_, offset);
    const size_t size = record.value_offset + record.length - offset;
    records.push_back({record.id, offset, size});
    offset += size;
  }
  std::sort(records.begin(), records.end(),
            [](const Stored& a, const Stored& b) { return a.id < b.id; });
  const auto same_id = [](const Stored& a, const Stored& b) { return a.id == b.id; };
  if (std::adjacent_find(records.begin(), records.end(), same_id) != records.end())
    throw Error(kDuplicateRecordId);
  auto* out = static_cast<uint8_t*>(destination);
  for (const Stored& record : records) {
    std::memcpy(out, buffer_.Data() + record.offset, record.size);
    out += record.size;
  }
}

void RecordReader::Parse(const void* block, size_t length) {
  index_.clear();
  consumed_.Allocate(0);
  if (length == 0) throw Error(kImageCorrupted);
  const auto* bytes = static_cast<const uint8_t*>(block);
  std::vector<Entry> index;
  for (size_t offset = 0; offset < length;) {
    const std::optional<RecordView> record = ReadRecord(bytes, length, offset);
    if (!record) throw Error(kImageCorrupted);
    if (!index.empty() && record->id <= index.back().id) throw Error(kImageCorrupted);
    const auto value_length = static_cast<uint16_t>(record->length);
    index.push_back({record->id, value_length, bytes + record->value_offset});
    offset = record->value_offset + record->length;
  }
  consumed_.Allocate(static_cast<uint32_t>(index.size()));
  index_ = std::move(index);
}

std::optional<std::span<const uint8_t>> RecordReader::Find(uint32_t id) {
  const auto before = [](const Entry& entry, uint32_t key) { return entry.id < key; };
  const auto found = std::lower_bound(index_.begin(), index_.end(), id, before);
  if (found == index_.end() || found->id != id) return std::nullopt;
  consumed_.Set(static_cast<uint32_t>(found - index_.begin()));
  return std::span<const uint8_t>(found->value, found->length);
}

bool RecordReader::Get(uint32_t id, void* destination, size_t size) {
  const std::optional<std::span<const uint8_t>> value = Find(id);
  if (size == 0) return value.has_value();
  auto* out = static_cast<uint8_t*>(destination);
  if (!value) {
    std::memset(out, 0, size);
    return false;
  }
  if (value->size() > size) throw Error(kUnsupportedImageVersion);
  if (!value->empty()) std::memcpy(out, value->data(), value->size());
  std::memset(out + value->size(), 0, size - value->size());
  return true;
}

void RecordReader::CheckAllUsed() const {
  for (uint32_t i = 0; i < RecordCount(); ++i)
    if (!consumed_.Test(i)) throw Error(kUnsupportedImageVersion);
}

}  // namespace resizer
