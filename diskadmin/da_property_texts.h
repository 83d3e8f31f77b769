#pragma once
// What the disk-administration property pages share: the browser's current item as a freshly
// loaded copy, the sector size and size texts of the engine's current objects, and the two
// queries that tell whether and how the file system was examined. GUI thread.

#include <cstdint>
#include <memory>

#include "toolkit/text/unicode_string.h"

class FXVDaBrowser;
class FXVDaDisk;
class FXVDaHolder;

namespace diskadmin::propertytexts {

// Non-zero once the engine has examined the current partition's file system.
inline constexpr int da_qry_examined = 24;
// The problem code of the last examination, 0 for none.
inline constexpr int da_qry_problem = 211;

// Copies of the browser's current item read from the engine now; null when there is none or it
// is not of the class.
std::unique_ptr<FXVDaHolder> currentHolder(FXVDaBrowser* browser);
std::unique_ptr<FXVDaDisk> currentDisk(FXVDaBrowser* browser);
// A query's answer as the 32-bit count the engine keeps.
uint32_t query32(int id);
// Bytes per sector of the current disk.
uint32_t sectorSize();
// The size with its unit and decimals chosen to fit.
FXUnicodeString sizeText(uint64_t bytes);

}  // namespace diskadmin::propertytexts
