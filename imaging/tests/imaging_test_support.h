#pragma once
// What the image engine's tests share: message texts for assertions, patterned sectors, the disk
// block of a plain test disk, and a scope that puts doubles of the processors' requests in force.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "disk/simpledisk.h"
#include "fsproc/generic/error.h"
#include "imaging/disk_parameters.h"
#include "imaging/processor_requests.h"

namespace vtest {

// The text of an engine message, "(success)" for none: assertions then show what went wrong.
inline std::string Text(resizer::ErrorText message) {
  return message ? resizer::ErrorDescription(message) : "(success)";
}

// 512-byte sectors that differ from one another (each starts with its number) and compress a
// little.
inline std::vector<uint8_t> PatternSectors(uint32_t sectors, uint32_t seed) {
  constexpr uint32_t kSectorBytes = 512;
  std::vector<uint8_t> bytes(size_t(sectors) * kSectorBytes);
  std::mt19937 random(seed);
  for (uint32_t s = 0; s < sectors; ++s) {
    uint8_t* sector = &bytes[size_t(s) * kSectorBytes];
    std::memcpy(sector, &s, sizeof s);
    for (uint32_t i = sizeof s; i < kSectorBytes; ++i) sector[i] = uint8_t(1 + random() % 16);
  }
  return bytes;
}

// The disk parameter block the tests hand the builder for a whole-disk item, as the disk engine
// fills it for a plain disk.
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

// Puts a table of requests in force for a test and the previous one back afterwards.
class ScopedProcessorRequests {
 public:
  explicit ScopedProcessorRequests(const resizer::ProcessorRequests& requests)
      : previous_(resizer::ReplaceProcessorRequests(requests)) {}
  ~ScopedProcessorRequests() { resizer::ReplaceProcessorRequests(previous_); }
  ScopedProcessorRequests(const ScopedProcessorRequests&) = delete;
  ScopedProcessorRequests& operator=(const ScopedProcessorRequests&) = delete;

 private:
  resizer::ProcessorRequests previous_;
};

}  // namespace vtest
