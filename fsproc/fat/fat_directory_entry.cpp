#include "fsproc/fat/fat_directory_entry.h"

#include <cstring>

#include "core/byte_order.h"

namespace resizer::fat {

uint8_t ShortNameChecksum(const uint8_t* name) {
  uint8_t sum = 0;
  for (uint32_t i = 0; i < 11; ++i)
    sum = static_cast<uint8_t>(((sum & 1) << 7) + (sum >> 1) + name[i]);
  return sum;
}

namespace {

bool IsFollowingLongEntry(const uint8_t* entry, uint32_t order, uint8_t checksum) {
  return entry[0] == order && entry[kAttributeOffset] == kAttributeLongName &&
         Processor::LoadLe<uint16_t>(entry + kClusterLowOffset) == 0 &&
         entry[kLongNameChecksumOffset] == checksum;
}

bool IsMatchingShortEntry(const uint8_t* entry, uint8_t checksum) {
  return entry[0] != kEndOfDirectory && entry[0] != kDeletedEntry &&
         (entry[kAttributeOffset] & kAttributeVolumeLabel) == 0 &&
         ShortNameChecksum(entry + kNameOffset) == checksum;
}

}  // namespace

uint32_t AcceptedLongNameRun(const uint8_t* entries, uint32_t index, uint32_t count) {
  const uint8_t* first = entries + index * kEntryBytes;
  if ((first[0] & kLongNameLastFlag) == 0) return 0;
  const uint32_t k = first[0] & 0x3F;
  const uint32_t left = count - index;
  if (k < 1 || k > kMaxLongNameEntries || k >= left) return 0;
  const uint8_t checksum = first[kLongNameChecksumOffset];
  for (uint32_t i = 1; i < k; ++i) {
    if (!IsFollowingLongEntry(first + i * kEntryBytes, k - i, checksum)) return 0;
  }
  return IsMatchingShortEntry(first + k * kEntryBytes, checksum) ? k : 0;
}

void WriteLabelEntry(uint8_t* entry, const uint8_t* label, uint32_t timestamp) {
  std::memset(entry, 0, kEntryBytes);
  std::memcpy(entry + kNameOffset, label, 11);
  entry[kAttributeOffset] = kAttributeVolumeLabel;
  StampEntry(entry, timestamp);
}

void StampEntry(uint8_t* entry, uint32_t timestamp) {
  const auto time = static_cast<uint16_t>(timestamp & 0xFFFF);
  const auto date = static_cast<uint16_t>(timestamp >> 16);
  Processor::StoreLe<uint16_t>(entry + kCreationTimeOffset, time);
  Processor::StoreLe<uint16_t>(entry + kCreationTimeOffset + 2, date);
  Processor::StoreLe<uint16_t>(entry + kAccessDateOffset, date);
  Processor::StoreLe<uint16_t>(entry + kWriteTimeOffset, time);
  Processor::StoreLe<uint16_t>(entry + kWriteTimeOffset + 2, date);
}

bool IsBlankLabel(const uint8_t* label11) {
  for (uint32_t i = 0; i < 11; ++i) {
    if (label11[i] != ' ' && label11[i] != 0) return false;
  }
  return true;
}

void NormaliseLabel(uint8_t* label11) {
  for (uint32_t i = 0; i < 11; ++i) {
    if (label11[i] == 0) label11[i] = ' ';
  }
  if (label11[0] == kDeletedEntry) label11[0] = 'x';
}

}  // namespace resizer::fat
