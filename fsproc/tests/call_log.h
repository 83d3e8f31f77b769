#pragma once
// Checks over a FileDisk's call log shared by the copy tests.

#include <cstdint>
#include <string>
#include <vector>

#include "testing/file_disk.h"

namespace fsproc_test {

// "" when no sector was read after the log wrote it, else the first such sector.
inline std::string FirstReadAfterWrite(const std::vector<vtest::FileDisk::Call>& calls,
                                       uint32_t diskSectors) {
  std::vector<bool> written(diskSectors);
  for (const vtest::FileDisk::Call& call : calls) {
    for (uint32_t sector = call.first; sector < call.first + call.count; ++sector) {
      if (call.op == kSectorWrite) written[sector] = true;
      if (call.op == kSectorRead && written[sector])
        return "sector " + std::to_string(sector) + " read after it was written";
    }
  }
  return "";
}

}  // namespace fsproc_test
