#pragma once
// The 32-byte FAT directory entry: the fields the processors read and write, and the check of a
// long-name run that the directory walk and the directory conversion share.

#include <cstdint>

namespace resizer::fat {

inline constexpr uint32_t kEntryBytes = 32;
inline constexpr uint32_t kEntriesPerSector = 16;
inline constexpr uint8_t kEndOfDirectory = 0x00;
inline constexpr uint8_t kDeletedEntry = 0xE5;

// Offsets inside an entry.
inline constexpr uint32_t kNameOffset = 0;  // 11 bytes, 8.3 blank-padded
inline constexpr uint32_t kAttributeOffset = 11;
inline constexpr uint32_t kCreationTimeOffset = 14;  // time, then date at 16
inline constexpr uint32_t kAccessDateOffset = 18;
inline constexpr uint32_t kClusterHighOffset = 20;
inline constexpr uint32_t kWriteTimeOffset = 22;  // time, then date at 24
inline constexpr uint32_t kClusterLowOffset = 26;
inline constexpr uint32_t kSizeOffset = 28;
inline constexpr uint32_t kLongNameChecksumOffset = 13;

// Attribute bits.
inline constexpr uint8_t kAttributeVolumeLabel = 0x08;
inline constexpr uint8_t kAttributeDirectory = 0x10;
inline constexpr uint8_t kAttributeLongName = 0x0F;
inline constexpr uint8_t kLongNameLastFlag = 0x40;
inline constexpr uint32_t kMaxLongNameEntries = 20;

inline bool IsDirectoryEntry(const uint8_t* entry) {
  return (entry[kAttributeOffset] & kAttributeDirectory) != 0;
}

// The checksum a long-name run carries of its short entry's 11 name bytes.
uint8_t ShortNameChecksum(const uint8_t* name);

// entries[index] has the long-name attribute. Returns k, the number of long-name entries of a
// valid run (the short entry follows at index + k), or 0 when the run is to be rejected.
uint32_t AcceptedLongNameRun(const uint8_t* entries, uint32_t index, uint32_t count);

// Writes a volume-label entry: zeroed, the 11-byte label, attribute 0x08, timestamp (DOS date in
// the high 16 bits, time in the low) as creation, write and access date and time.
void WriteLabelEntry(uint8_t* entry, const uint8_t* label, uint32_t timestamp);

// Sets the creation, write and access date and time of an entry to timestamp (DOS date in the
// high 16 bits, time in the low).
void StampEntry(uint8_t* entry, uint32_t timestamp);

// True when the 11-byte label holds only blanks (or zero bytes): no label entry is written.
bool IsBlankLabel(const uint8_t* label11);

// The 11-byte label as a volume stores it: a 0 byte is a blank, a leading 0xE5 reads as 'x'.
void NormaliseLabel(uint8_t* label11);

}  // namespace resizer::fat
