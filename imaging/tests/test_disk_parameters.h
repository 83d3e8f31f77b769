#pragma once
// The disk parameter block the tests hand the builder for a whole-disk item, as the disk engine
// fills it for a plain disk.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "disk/simpledisk.h"
#include "imaging/disk_parameters.h"

namespace vtest {

inline resizer::DiskParameters TestDiskParameters(const simpledisk& disk, uint32_t number = 1) {
  resizer::DiskParameters parameters{};
  parameters.diskNumber = number;
  parameters.lastSector = disk.last_sector;
  parameters.sectorsPerTrack = 63;
  parameters.highestHead = 15;
  parameters.sectorSize = disk.sector_size;
  parameters.interfaceType = 1;
  parameters.tableKind = 2;
  std::strcpy(parameters.model.data(), "VTEST DISK");
  const char16_t name[] = u"Test disk";
  std::copy(std::begin(name), std::end(name), parameters.name.begin());
  return parameters;
}

}  // namespace vtest
