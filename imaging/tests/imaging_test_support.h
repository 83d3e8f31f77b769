#pragma once
// What the image engine's tests share: message texts for assertions, patterned sectors, the disk
// block of a plain test disk, scopes that put doubles of the processors' requests and a compress
// worker count in force, and the run of the independent archive checker.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "disk/simpledisk.h"
#include "fsproc/generic/error.h"
#include "fsproc/generic/job_queue.h"
#include "fsproc/generic/partition_parameters.h"
#include "imaging/archive/disk_parameters.h"
#include "imaging/archive/placement_record.h"
#include "imaging/backup/processor_requests.h"
#include "testing/checker.h"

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

// A loaded partition of the given type that fills disk (which may be null) from sector 0, in
// clusters of clusterSectors.
inline resizer::PartitionParameters TestPartitionBlock(simpledisk* disk, uint32_t sectorSize,
                                                       uint32_t sectors, uint32_t type,
                                                       uint32_t clusterSectors = 8) {
  resizer::PartitionParameters block{};
  resizer::InitPartitionParameters(block);
  block.disk = disk;
  block.sectorSize = sectorSize;
  block.regionSectors = sectors;
  block.fsSectors = sectors;
  block.blockSectors = clusterSectors;
  block.blockCount = sectors / clusterSectors;
  block.fsType = type;
  block.loaded = 1;
  return block;
}

// A placement with nothing set but whether the partition is imaged sector by sector.
inline resizer::PartitionPlacement Placement(bool sectorCopy) {
  resizer::PartitionPlacement placement = resizer::UnsetPartitionPlacement();
  placement.sectorCopy = sectorCopy;
  return placement;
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

// Compress workers for the scope of a test.
class ScopedWorkerLimit {
 public:
  explicit ScopedWorkerLimit(unsigned workers) { resizer::JobQueue::SetWorkerLimit(workers); }
  ~ScopedWorkerLimit() { resizer::JobQueue::SetWorkerLimit(0); }
  ScopedWorkerLimit(const ScopedWorkerLimit&) = delete;
  ScopedWorkerLimit& operator=(const ScopedWorkerLimit&) = delete;
};

// python3 and imaging/tests/archive_check.py; ctest tells where the sources are.
inline std::vector<std::string> ArchiveCheckCommand() {
  const char* sourceDir = std::getenv("VELMORA_SOURCE_DIR");
  if (!sourceDir) throw std::runtime_error("run through ctest: VELMORA_SOURCE_DIR is not set");
  return {"python3", std::string(sourceDir) + "/imaging/tests/archive_check.py"};
}

// Runs the archive checker with the arguments (the archive's path first).
inline CheckerResult RunArchiveCheck(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = ArchiveCheckCommand();
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunChecker(argv);
}

// Runs one check per argument list in a single run of the checker; a result per list, its err
// shared by all.
inline std::vector<CheckerResult> RunArchiveChecks(
    const std::vector<std::vector<std::string>>& cases) {
  std::string lines;
  for (const auto& arguments : cases) {
    for (const std::string& argument : arguments) {
      std::string quoted = "'";
      for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
      lines += quoted + "' ";
    }
    lines += '\n';
  }
  std::vector<std::string> argv = ArchiveCheckCommand();
  argv.push_back("--batch");
  const CheckerResult batch = RunChecker(argv, lines);
  std::vector<CheckerResult> results(cases.size(), CheckerResult{-1, {}, batch.err});
  size_t at = 0;
  while ((at = batch.out.find("@@case ", at)) != std::string::npos) {
    size_t number = 0;
    int code = -1;
    if (std::sscanf(batch.out.c_str() + at, "@@case %zu exit %d", &number, &code) != 2) break;
    const size_t body = batch.out.find('\n', at) + 1;
    const size_t next = batch.out.find("@@case ", body);
    if (number < results.size()) {
      results[number].exit_code = code;
      results[number].out = batch.out.substr(body, next == std::string::npos ? next : next - body);
    }
    at = body;
  }
  return results;
}

}  // namespace vtest
