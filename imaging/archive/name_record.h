#pragma once
// The UTF-16 name record of disks and partitions (id 129): a count byte n, then the n low bytes
// of the characters, then their n high bytes. Splitting the planes lets the writer's trimming of
// trailing zeros drop the whole high plane of a Latin-1 name.

#include <cstddef>
#include <span>

#include "imaging/archive/record.h"

namespace resizer {

inline constexpr uint32_t kNameRecordId = 129;
inline constexpr size_t kMaxStoredNameLength = 255;
// A decoded name and its terminator.
inline constexpr size_t kNameCapacity = kMaxStoredNameLength + 1;

// Stores the text up to its first zero or the end of the span, at most 255 characters; an empty
// name adds no record.
void EncodeNameRecord(RecordWriter& writer, std::span<const char16_t> name);

// Fills `name` (at least kNameCapacity characters) with the stored text, zero-terminated and
// zero-filled; all zeros when absent. A value whose size does not fit its count is "Image
// corrupted".
void DecodeNameRecord(RecordReader& reader, std::span<char16_t> name);

}  // namespace resizer
