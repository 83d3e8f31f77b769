#pragma once
// Opening image files as sector devices and naming the partition region inside them, shared by
// the tool's commands.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "fsproc/generic/partition_parameters.h"
#include "testing/file_disk.h"

namespace fsproc_tool {

class Arguments;

inline constexpr uint32_t kDefaultSectorSize = 512;

struct Region {
  uint32_t start;
  uint32_t count;
};

// An image opened as a disk, with the region a command works on.
struct OpenedRegion {
  std::unique_ptr<vtest::FileDisk> disk;
  Region region;
};

// The image as a disk of sectorSize-byte sectors; ToolError when it cannot be opened.
std::unique_ptr<vtest::FileDisk> OpenImageDisk(const std::string& path, uint32_t sectorSize,
                                               bool readOnly);
// start defaults to 0 and count to the rest of the disk; a region past the end is a ToolError.
Region PlaceRegion(const simpledisk& disk, std::optional<uint32_t> start,
                   std::optional<uint32_t> count, const std::string& what);
// path with --sector-size (default defaultSectorSize), --start and --count.
OpenedRegion OpenRegion(const Arguments& arguments, const std::string& path, bool readOnly,
                        uint32_t defaultSectorSize = kDefaultSectorSize);
// A record that names the region of disk and nothing else yet.
resizer::PartitionParameters RegionRecord(simpledisk& disk, const Region& region);
// Format parameters with their defaults, for file-system type fsType.
resizer::FormatParameters NewFormat(uint32_t fsType);
// --type T opens type T only; --probe T tries T first and then every type; neither probes with
// no hint (a region nothing recognises is raw).
void ApplyTypeOption(const Arguments& arguments, resizer::PartitionParameters& record);
// The type code of an option, checked against the known codes.
std::optional<uint32_t> TypeCode(const Arguments& arguments, const char* name);
// A failure of the partition interface as a ToolError with the message's text.
void ThrowOnError(resizer::ErrorText message);
// Whether both paths exist and name one file (the same device and inode).
bool SameFile(const std::string& first, const std::string& second);

}  // namespace fsproc_tool
