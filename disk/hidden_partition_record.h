#pragma once
// The program's 14-byte record at bytes 426-439 of a partition-table sector: the real types of
// entries it hides, and in the MBR the recovery loader's record. Two older forms are still read.
// Pure functions over the first 512 bytes of a table sector.

#include <array>
#include <cstdint>

struct hidden_partition_record {
  bool present = false;
  // The value and flags are valid (their first flag byte has bit 7 set).
  bool valid = false;
  uint32_t value = 0;
  std::array<uint8_t, 3> flags{};
  // Real types of entries 0-3; 0 = none. Only the 14-byte and 16-byte forms carry them.
  bool has_real_types = false;
  std::array<uint8_t, 4> real_types{};
};

constexpr uint32_t kRecordOffset = 426;
constexpr uint32_t kRecordLength = 14;

// whole_head_byte: the disk's highest head is 64 or more, for the CHS address of the oldest form.
hidden_partition_record read_hidden_partition_record(const uint8_t* sector, bool whole_head_byte,
                                                     uint8_t sectors_per_track,
                                                     uint8_t highest_head);
// Writes value, real types, flags, length 14 and the checksum that makes bytes 426-439 sum to 0.
void write_hidden_partition_record(uint8_t* sector, uint32_t value,
                                   const std::array<uint8_t, 4>& real_types,
                                   const std::array<uint8_t, 3>& flags);
