#include "imaging/archive/name_record.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "fsproc/generic/error.h"

namespace resizer {

namespace {

size_t StoredLength(std::span<const char16_t> name) {
  const size_t limit = std::min(name.size(), kMaxStoredNameLength);
  return static_cast<size_t>(std::find(name.begin(), name.begin() + limit, u'\0') - name.begin());
}

}  // namespace

void EncodeNameRecord(RecordWriter& writer, std::span<const char16_t> name) {
  const size_t length = StoredLength(name);
  if (length == 0) return;
  uint8_t value[1 + 2 * kMaxStoredNameLength];
  value[0] = static_cast<uint8_t>(length);
  for (size_t i = 0; i < length; ++i) {
    value[1 + i] = static_cast<uint8_t>(name[i] & 0xFF);
    value[1 + length + i] = static_cast<uint8_t>(name[i] >> 8);
  }
  writer.Add(kNameRecordId, value, 1 + 2 * length);
}

void DecodeNameRecord(RecordReader& reader, std::span<char16_t> name) {
  assert(name.size() >= kNameCapacity);
  std::fill(name.begin(), name.end(), u'\0');
  const auto value = reader.Find(kNameRecordId);
  if (!value) return;
  // The low plane is whole; the high plane may have lost its trailing zeros.
  const size_t stored = value->size();
  const size_t length = stored ? (*value)[0] : 0;
  if (stored == 0 || stored - 1 < length || stored - 1 > 2 * length) throw Error(kImageCorrupted);
  const uint8_t* low = value->data() + 1;
  const size_t highBytes = stored - 1 - length;
  for (size_t i = 0; i < length; ++i) {
    const unsigned high = i < highBytes ? low[length + i] : 0;
    name[i] = static_cast<char16_t>(low[i] | high << 8);
  }
}

}  // namespace resizer
