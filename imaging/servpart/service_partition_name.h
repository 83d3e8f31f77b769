#pragma once
// The names of the archives kept in the safehold's root: three letters that encode an archive
// index from 0 to 17575, an optional volume number, and ".VRK" (AAA.VRK, AAB2.VRK, ZZZ.VRK).

#include <cstdint>
#include <string>

namespace backupmedia {

// Indices run round a circle of 26^3.
inline constexpr uint32_t kServicePartitionIndexCount = 26 * 26 * 26;

// The name of volume number (0: the base name) of the archive at index. Returned by value: the
// backup job's thread and the GUI's listing make names at the same time.
std::u16string MakeServicePartitionName(uint32_t index, uint32_t number);

// Whether name is an archive name, letters and extension in either case; index and number are
// set when it is.
bool ParseServicePartitionName(const char16_t* name, uint32_t& index, uint32_t& number);

}  // namespace backupmedia
